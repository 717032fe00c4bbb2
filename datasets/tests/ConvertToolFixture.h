#pragma once

// The stand-in migration tool (BrDataPump.exe) and the built initial databases set up for a
// test: the program root's "bin_convert" with links to the built tool and its "init" folder,
// the tool's settings and the record of its runs, the registry value of the installed
// product, and old data sets standing for what the tool exports.

#include "common/AppInfo.h"
#include "platform/firebird/Database.h"
#include "testkit/FbTest.h"
#include "testkit/SchemaDb.h"
#include "testkit/TempDir.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <algorithm>

#include <gtest/gtest.h>

class ConvertToolSetup {
public:
    // The tool and the initial databases linked into `root`/bin_convert; the registry file
    // of the data root `dataRoot` says the product is installed. The tool's settings and its
    // record of arguments lie beside the link.
    void prepare(const QString& root, const QString& dataRoot)
    {
        bin = root + QStringLiteral("/bin_convert");
        registry = dataRoot + QStringLiteral("/registry.ini");
        QDir().mkpath(bin);
        ASSERT_TRUE(QFile::link(QStringLiteral(VELMAR_BIN_CONVERT "/BrDataPump.exe"), tool()));
        ASSERT_TRUE(QFile::link(QStringLiteral(VELMAR_BIN_CONVERT "/init"), bin + QStringLiteral("/init")));
        AppInfo.ComRegKey = QStringLiteral("SOFTWARE\\Velmar");
        AppInfo.RegKey = QStringLiteral("Accounts");
        writeRegistry(true);
    }

    QString tool() const { return bin + QStringLiteral("/BrDataPump.exe"); }

    void writeRegistry(bool installed) const
    {
        testkit::writeBytes(
            registry, installed ? QByteArray("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Velmar\\Accounts160]\nVersion=16.1.0\n")
                                : QByteArray("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Velmar\\Accounts170]\nVersion=17.0.0\n"));
    }

    // The tool's settings: the old data set `source`, the [export] lines and the finalize
    // run's exit code.
    void settings(const QString& source, const QStringList& exportLines, int finalizeExit = 1) const
    {
        testkit::writeBytes(bin + QStringLiteral("/BrDataPump.ini"),
                            (QStringLiteral("[export]\nsource=%1\n").arg(source) + exportLines.join(QLatin1Char('\n')) +
                             QStringLiteral("\n[finalize]\nexitcode=%1\n").arg(finalizeExit))
                                .toUtf8());
    }

    // The tool's runs so far, each as its list of arguments.
    QList<QStringList> runs() const
    {
        QFile f(bin + QStringLiteral("/BrDataPump.args"));
        QList<QStringList> out;
        if (!f.open(QIODevice::ReadOnly))
            return out;
        for (const QString& line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            out << line.split(QLatin1Char('\t'));
        return out;
    }

    static void execOn(const QString& database, const QStringList& statements)
    {
        fb::Database db;
        db.setDatabaseName(database);
        db.params() << QStringLiteral("user_name=SYSDBA") << QStringLiteral("lc_ctype=UTF8");
        db.connect();
        for (const QString& sql : statements)
            db.executeImmediate(sql);
        db.disconnect();
    }

    // An old data set in `folder`: masters, menu rows, a binary picture, amounts, the
    // identity that the data list shows (code M001, `name`), and texts with quotes, line
    // breaks and ");" inside.
    static void makeOldDataSet(const QString& folder, const QString& name)
    {
        QDir().mkpath(folder);
        const QString db = folder + QStringLiteral("/vsacc2.fdb");
        testkit::copySchemaDatabase(db, dbschema::DatabaseKind::DataSet);
        execOn(
            db,
            {QStringLiteral("INSERT INTO KAMOKUMST (KCODE) VALUES ('K100')"),
             QStringLiteral(u"INSERT INTO HOJOMST (KCODE,HCODE,HNAME,XSTR,RTIME) VALUES ('K100','H1','%1',"
                            u"'O''Neil' || ASCII_CHAR(13) || ASCII_CHAR(10) || '二行目' || ASCII_CHAR(10) || "
                            u"'x);' || ASCII_CHAR(13) || 'y','2024-05-06 07:08:09.123')")
                 .arg(name),
             QStringLiteral("INSERT INTO OPMENU (CLASS,OPTIONS) VALUES ('BrKeep','a:b;c);')"),
             QStringLiteral("INSERT INTO OPMENU (CLASS,OPTIONS) VALUES ('%1',NULL)").arg(name),
             QStringLiteral(u"INSERT INTO ACCREG_BLOB_BINARY (FGROUP,FKEY,FTYPE,FVALUE) VALUES ('画像','logo',"
                            u"'png',X'00FF0D0A27')"),
             QStringLiteral(u"UPDATE OR INSERT INTO ACCDEF1 (REC, OLD_TAX_RATE1, ENTTEXT, SHOUGOU, SCODE1, DATATYPE, "
                            u"CODETYPE, NENDO, KISHU, KIMATU) VALUES (1, -12.3456, '%1', '%1', 'M001', 1, 1, 6, "
                            u"'2024-04-01', '2025-03-31') MATCHING (REC)")
                 .arg(name),
             // Settings the program writes whenever it opens a data set, as an old data
             // set that was in use holds them.
             QStringLiteral(
                 u"INSERT INTO ACCREG (AGROUP,ACODE,ATYPE,ATEXT) VALUES ('基本設定','合算データ区分','整数','0')"),
             QStringLiteral(u"INSERT INTO ACCREG (AGROUP,ACODE,ATYPE,ATEXT) VALUES ('基本設定','＃USE','整数','0')")});
    }

    // Every row of every table but the version table (which the migration writes anew), as
    // "TABLE|values", sorted, one a line. `database` is a file, or a server's "host/port:path"
    // with the server's password.
    static std::string allRows(const QString& database, const QString& password = QStringLiteral("masterkey"))
    {
        fb::Database db;
        db.setDatabaseName(database);
        db.params() = testkit::sysdbaParams(password);
        db.connect();
        QStringList out;
        for (const QString& table : testkit::queryRows(
                 db,
                 QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE RDB$VIEW_SOURCE IS NULL AND "
                                "RDB$SYSTEM_FLAG = 0 AND RDB$RELATION_NAME <> 'ACCVERSION' ORDER BY 1"))) {
            QStringList rows = testkit::queryRows(db, QStringLiteral("SELECT * FROM \"%1\"").arg(table));
            for (QString& r : rows)
                r = table + QLatin1Char('|') + r;
            out << rows;
        }
        db.disconnect();
        std::sort(out.begin(), out.end());
        return out.join(QLatin1Char('\n')).toStdString();
    }

    QString bin, registry;
};
