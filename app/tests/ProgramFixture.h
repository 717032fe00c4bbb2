#pragma once

#include "platform/IniFile.h"
#include "platform/firebird/Database.h"
#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"
#include "testkit/FbTest.h"
#include "testkit/SchemaDb.h"
#include "testkit/TempDir.h"
#include "tools/sampleset/DataRoot.h"

#include <QDir>
#include <QList>
#include <QPair>

#include <QString>
#include <QStringList>

// A data root of its own for one run of the wizard (the sample set's data root in a
// temporary folder): "AppInfo.ini" in a folder of its own (VELMAR_APPINFO_DIR), the registry
// file with the installed accounting product, and the application's home folder with its
// local connection file and system database.
class ProgramFixture {
public:
    ProgramFixture() : m_root(m_dir.path()) { QDir().mkpath(appInfoDir()); }

    const sampleset::DataRoot& dataRoot() const { return m_root; }
    QString root() const { return m_dir.path(); }
    QString appInfoDir() const { return m_root.appInfoDir(); }
    QString appInfoFile() const { return m_root.appInfoFile(); }
    // The application's home folder under the root ("brisko/vostelzaimu2").
    QString appData() const { return m_root.appData(); }
    QString localIni() const { return m_root.localIni(); }
    QString velmarIni() const { return m_root.velmarIni(); }
    QString systemFolder() const { return m_root.systemFolder(); }

    // "AppInfo.ini" with the main key (or without it).
    void writeAppInfo(bool withMainKey = true, const QString& oem = QStringLiteral("Velmar"))
    {
        m_root.writeAppInfo(withMainKey, oem);
    }
    // The registry file naming the installed product's version; an empty list of
    // subkeys writes no product at all. Each entry: subkey name and version.
    void writeRegistry(const QList<QPair<QString, QString>>& subkeys) { m_root.writeRegistry(subkeys); }
    void writeRegistry(const QString& version) { m_root.writeRegistry(version); }
    // The local connection file: CONNECT and the LOCAL section on the fixture's system
    // folder (user SYSDBA: the embedded engine checks rights, not passwords), and a
    // SERVER section when given.
    void writeLocalIni(int connect, const QString& serverHost = QString(), const QString& serverDir = QString(),
                       const QString& serverPassword = QString())
    {
        m_root.writeLocalIni(connect, serverHost, serverDir, serverPassword);
    }
    // The system database from the schema, with operators: code 10 "山田" password
    // "pw10" level 5 (JIMUSHO 1), code 25 "佐藤" password "" (MYNUMBER_ADM 1, SHONIN 1).
    // No data areas: the tests that need them put in their own.
    void createSystemDatabase() { m_root.createSystemDatabase(templateCopier(), operators(), 0); }
    static void addOperators(const QString& database, const QStringList& params)
    {
        fb::Database db;
        db.setDatabaseName(database);
        db.params() = params;
        db.connect();
        sampleset::DataRoot::addOperators(db, operators());
        db.disconnect();
    }
    static QList<sampleset::Operator> operators()
    {
        sampleset::Operator yamada{10, QStringLiteral("山田"), QStringLiteral("pw10"), 5, 1, 0, 0};
        sampleset::Operator sato{25, QStringLiteral("佐藤"), QString(), 2, 0, 1, 1};
        return {yamada, sato};
    }
    // Databases from the test kit's cached schema templates.
    static sampleset::CreateDatabase templateCopier()
    {
        return [](const QString& path, dbschema::DatabaseKind kind) { testkit::copySchemaDatabase(path, kind); };
    }

private:
    testkit::TempDir m_dir;
    sampleset::DataRoot m_root;
};
