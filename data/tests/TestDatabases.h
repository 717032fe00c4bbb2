#pragma once

#include "platform/firebird/Database.h"
#include "testkit/FbTest.h"

#include <QDir>
#include <QFileInfo>

// Databases of the data module's tests, created empty with the tables the tests use.
namespace testdb {

inline void create(const QString& name, std::initializer_list<const char*> ddl, const QString& password)
{
    fb::Database db;
    db.setDatabaseName(name);
    db.params() = testkit::sysdbaParams(password);
    db.createDatabase();
    for (const char* statement : ddl)
        db.executeImmediate(QString::fromUtf8(statement));
    db.disconnect();
}

// The system database (`name` a local path or a server name).
inline void createSystem(const QString& name, const QString& password = QStringLiteral("masterkey"))
{
    create(name,
           {"CREATE TABLE SYSREG (OPCODE INTEGER NOT NULL, SCODE VARCHAR(20) NOT NULL, STYPE VARCHAR(10), "
            "STEXT VARCHAR(1024), CONSTRAINT PK_SYSREG PRIMARY KEY (OPCODE, SCODE))",
            "CREATE PROCEDURE SP_SETEVENT (EVENTNO INTEGER, OPCODE INTEGER, TXT VARCHAR(1024)) AS "
            "BEGIN POST_EVENT 'EVENT' || COALESCE(EVENTNO, 0); END"},
           password);
}

// A data set's database.
inline void createDataSet(const QString& name, const QString& password = QStringLiteral("masterkey"))
{
    create(name,
           {"CREATE TABLE SISETREG (SCODE VARCHAR(10) NOT NULL, RGROUP VARCHAR(40) NOT NULL, RCODE VARCHAR(40) NOT NULL, "
            "RTYPE VARCHAR(10), RTEXT VARCHAR(1024), CONSTRAINT PK_SISETREG PRIMARY KEY (SCODE, RGROUP, RCODE))"},
           password);
}

// The file-transfer database.
inline void createFileMan(const QString& name, const QString& password = QStringLiteral("masterkey"))
{
    create(name, {"CREATE TABLE FILETRANS (ID INTEGER)"}, password);
}

} // namespace testdb
