#pragma once

#include "platform/IniFile.h"
#include "platform/firebird/Database.h"
#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"
#include "testkit/FbTest.h"
#include "testkit/SchemaDb.h"
#include "testkit/TempDir.h"

#include <QDir>
#include <QList>
#include <QPair>

#include <QString>
#include <QStringList>

// A data root of its own for one run of the wizard: "AppInfo.ini" in a folder of its own
// (VELMAR_APPINFO_DIR), the registry file with the installed accounting product, and the
// application's home folder with its local connection file and system database.
class ProgramFixture {
public:
    ProgramFixture() { QDir().mkpath(appInfoDir()); }

    QString root() const { return m_dir.path(); }
    QString appInfoDir() const { return m_dir.file(QStringLiteral("bin")); }
    QString appInfoFile() const { return appInfoDir() + QStringLiteral("/AppInfo.ini"); }
    // The application's home folder under the root ("brisko/vostelzaimu2").
    QString appData() const { return m_dir.file(QStringLiteral("brisko/vostelzaimu2")); }
    QString localIni() const { return appData() + QStringLiteral("/vostelzaimu2.ini"); }
    QString velmarIni() const { return appData() + QStringLiteral("/ini/Velmar.ini"); }
    QString systemFolder() const { return appData() + QStringLiteral("/data"); }

    // "AppInfo.ini" with the main key (or without it).
    void writeAppInfo(bool withMainKey = true, const QString& oem = QStringLiteral("Velmar"))
    {
        platform::IniFile ini;
        if (withMainKey)
            ini.writeString(QStringLiteral("Application"), QStringLiteral("OEM"), oem);
        ini.writeString(QStringLiteral("Application"), QStringLiteral("RegKey"), QStringLiteral("SOFTWARE\\Brisko"));
        const QStringList zaimu = {
            QStringLiteral("AppName=vostelzaimu2"), QStringLiteral("AppTitle=Corvane財務"),
            QStringLiteral("RegKey=VOSTELZAIMU"), QStringLiteral("HomeDir=brisko\\vostelzaimu2"),
            QStringLiteral("ShareDir=vostelzaimu2"), QStringLiteral("ServerDir=\\vostelzaimu2\\data"),
            QStringLiteral("ServerTempDir=\\vostelzaimu2\\temp"), QStringLiteral("DataDefFile=vsaccdef2.fdb"),
            QStringLiteral("DataFile=vsacc2.fdb"), QStringLiteral("DataBackupFile=vsacc2.fbk"),
            QStringLiteral("DataInitFile=init_acc%d.fbk"), QStringLiteral("DataIniFile=vsacc2.ini")};
        for (const QString& line : zaimu)
            ini.writeString(QStringLiteral("Zaimu"), line.section(QLatin1Char('='), 0, 0), line.section(QLatin1Char('='), 1));
        ini.writeString(QStringLiteral("RIdivo"), QStringLiteral("DataDir"), QStringLiteral("devuziv"));
        ini.save(appInfoFile(), platform::IniFile::Encoding::Utf16Le);
    }
    // The registry file naming the installed product's version; an empty list of
    // subkeys writes no product at all. Each entry: subkey name and version.
    void writeRegistry(const QList<QPair<QString, QString>>& subkeys)
    {
        QByteArray text = "; installed products\n";
        for (const auto& [name, version] : subkeys)
            text += "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Brisko\\" + name.toUtf8() + "]\nProduct=Corvane財務 " +
                    name.toUtf8() + "\nVersion=" + version.toUtf8() + "\n";
        testkit::writeBytes(root() + QStringLiteral("/registry.ini"), text);
    }
    void writeRegistry(const QString& version) { writeRegistry({{QStringLiteral("vostelzaimu170"), version}}); }
    // The local connection file: CONNECT and the LOCAL section on the fixture's system
    // folder (user SYSDBA: the embedded engine checks rights, not passwords), and a
    // SERVER section when given.
    void writeLocalIni(int connect, const QString& serverHost = QString(), const QString& serverDir = QString(),
                       const QString& serverPassword = QString())
    {
        platform::IniFile ini;
        ini.writeString(QStringLiteral("APPLICATION"), QStringLiteral("CONNECT"), QString::number(connect));
        const QString l = QStringLiteral("LOCAL");
        ini.writeString(l, QStringLiteral("HOSTNAME"), QString());
        ini.writeString(l, QStringLiteral("GOGLOBAL"), QStringLiteral("NO"));
        ini.writeString(l, QStringLiteral("GROUP"), QStringLiteral("NO"));
        ini.writeString(l, QStringLiteral("SYSDIR"), systemFolder());
        ini.writeString(l, QStringLiteral("USER"), QStringLiteral("SYSDBA"));
        ini.writeString(l, QStringLiteral("PASSWORD"), QStringLiteral("masterkey"));
        if (!serverHost.isNull()) {
            const QString s = QStringLiteral("SERVER");
            ini.writeString(s, QStringLiteral("HOSTNAME"), serverHost);
            ini.writeString(s, QStringLiteral("GOGLOBAL"), QStringLiteral("NO"));
            ini.writeString(s, QStringLiteral("GROUP"), QStringLiteral("NO"));
            ini.writeString(s, QStringLiteral("SYSDIR"), serverDir);
            ini.writeString(s, QStringLiteral("USER"), QStringLiteral("SYSDBA"));
            ini.writeString(s, QStringLiteral("PASSWORD"), serverPassword);
        }
        QDir().mkpath(appData());
        ini.save(localIni(), platform::IniFile::Encoding::Utf16Le);
    }
    // The system database from the schema, with operators: code 10 "山田" password
    // "pw10" level 5 (JIMUSHO 1), code 25 "佐藤" password "" (MYNUMBER_ADM 1, SHONIN 1).
    void createSystemDatabase()
    {
        QDir().mkpath(systemFolder());
        const QString path = systemFolder() + QStringLiteral("/vsaccdef2.fdb");
        testkit::copySchemaDatabase(path, dbschema::DatabaseKind::System);
        addOperators(path, testkit::sysdbaParams());
    }
    static void addOperators(const QString& database, const QStringList& params)
    {
        fb::Database db;
        db.setDatabaseName(database);
        db.params() = params;
        db.connect();
        fb::Transaction t;
        t.addDatabase(&db);
        t.startTransaction();
        fb::Sql sql(&db, &t);
        sql.setSql(QStringLiteral("INSERT INTO OPERATOR (GROUPID, OPCODE, OPNAME, JOBLEVEL, PASWORD, JIMUSHO, MYNUMBER_ADM, SHONIN) "
                                  "VALUES (10000, 10, '山田', 5, 'pw10', 1, 0, 0)"));
        sql.execute();
        sql.setSql(QStringLiteral("INSERT INTO OPERATOR (GROUPID, OPCODE, OPNAME, JOBLEVEL, PASWORD, JIMUSHO, MYNUMBER_ADM, SHONIN) "
                                  "VALUES (10000, 25, '佐藤', 2, '', 0, 1, 1)"));
        sql.execute();
        t.commit();
        db.disconnect();
    }

private:
    testkit::TempDir m_dir;
};
