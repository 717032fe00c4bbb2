#pragma once

#include "platform/firebird/Database.h"
#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"
#include "testkit/FbTest.h"
#include "testkit/TempDir.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstring>

// Rows in data-set databases and damage done to their files, for the backup, restore and
// validation tests. `name` is a database name: a local path, or "host/port:path".
namespace dsfiles {

// Runs statements in one committed transaction.
inline void execute(const QString& name, const QStringList& statements,
                    const QString& password = QStringLiteral("masterkey"))
{
    fb::Database db;
    db.setDatabaseName(name);
    db.params() = testkit::sysdbaParams(password);
    db.connect();
    fb::Transaction tr;
    tr.setDefaultDatabase(&db);
    tr.startTransaction();
    fb::Sql sql(&db, &tr);
    for (const QString& s : statements) {
        sql.setSql(s);
        sql.execute();
        sql.close();
    }
    tr.commit();
    db.disconnect();
}

// The rows of a query, each row's columns joined with "|".
inline QStringList rows(const QString& name, const QString& query,
                        const QString& password = QStringLiteral("masterkey"))
{
    return testkit::queryRows(name, query, password);
}

// Departments and operators working in the data set: the rows a backup must carry.
inline void addRows(const QString& name, const QString& password = QStringLiteral("masterkey"))
{
    execute(name,
            {QStringLiteral("DELETE FROM BUMONMST"),
             QStringLiteral(u"INSERT INTO BUMONMST (BCODE, BNAME) VALUES ('10', '本社営業部')"),
             QStringLiteral(u"INSERT INTO BUMONMST (BCODE, BNAME) VALUES ('20', '大阪支店①')"),
             QStringLiteral(u"INSERT INTO BUMONMST (BCODE, BNAME) VALUES ('30', '名古屋')"),
             QStringLiteral(u"INSERT INTO OPINF (OPCODE, JOBNAME, PCNAME) VALUES (10003, '仕訳入力', 'pc-1')"),
             QStringLiteral(u"INSERT INTO OPINF (OPCODE, JOBNAME, PCNAME) VALUES (10004, '残高', 'pc-2')")},
            password);
}

inline QStringList departments(const QString& name, const QString& password = QStringLiteral("masterkey"))
{
    return rows(name, QStringLiteral("SELECT BCODE, BNAME FROM BUMONMST ORDER BY BCODE"), password);
}

inline int opinfCount(const QString& name, const QString& password = QStringLiteral("masterkey"))
{
    return rows(name, QStringLiteral("SELECT COUNT(*) FROM OPINF"), password).value(0).toInt();
}

// Overwrites the line index (the offsets and lengths of the first records) of the first
// data page of a user table with 0xFF bytes. The header page stays as it is, so the file
// still opens; the validation finds the page broken. False when no such page was found.
inline bool corruptDataPage(const QString& path)
{
    QByteArray bytes = testkit::readBytes(path);
    if (bytes.size() < 64)
        return false;
    auto u16 = [&](qsizetype at) {
        std::uint16_t v;
        std::memcpy(&v, bytes.constData() + at, 2);
        return v;
    };
    const qsizetype pageSize = u16(16);
    if (pageSize < 1024)
        return false;
    constexpr char dataPage = 5;
    constexpr std::uint16_t firstUserTable = 128;
    for (qsizetype page = 1; (page + 1) * pageSize <= bytes.size(); ++page) {
        const qsizetype at = page * pageSize;
        if (bytes.at(at) != dataPage || u16(at + 20) < firstUserTable || u16(at + 22) == 0)
            continue;
        for (int i = 0; i < 8; ++i)
            bytes[at + 24 + i] = static_cast<char>(0xFF);
        testkit::writeBytes(path, bytes);
        return true;
    }
    return false;
}

} // namespace dsfiles
