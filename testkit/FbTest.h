#pragma once

// Firebird helpers for tests: the private test server's names, empty databases, and rows
// read or statements run in a transaction of their own.

#include <QString>
#include <QStringList>

namespace fb {
class Database;
}

namespace testkit {

// The private test server (scripts/fbserver.sh), as the test environment names it.
QString serverName();     // "127.0.0.1/3051"
QString serverPassword(); // SYSDBA's password on it
QString serverDataDir();  // a folder the server can write, for its database files (of this run)
// "127.0.0.1/3051:<path>"
QString serverPath(const QString& path);

// Connection parameters for SYSDBA (embedded: any password is accepted).
QStringList sysdbaParams(const QString& password = QStringLiteral("masterkey"));

// Creates an empty UTF8 dialect-3 database at `name` (a local path or a server name).
void createEmptyDatabase(const QString& name, const QString& password = QStringLiteral("masterkey"));

// How NULL reads in the rows below: "<null>", or the empty text of a NULL field.
enum class Nulls { Marked, Empty };

// The rows of a query, read in a transaction of its own; each row's columns joined with
// "|", NULL shown as "<null>" (or as nothing with Nulls::Empty).
QStringList queryRows(fb::Database& db, const QString& query, Nulls nulls = Nulls::Marked);
// The same on a database opened for the call as SYSDBA.
QStringList queryRows(const QString& name, const QString& query, const QString& password = QStringLiteral("masterkey"));
// The first of those rows; empty when there is none.
QString queryValue(fb::Database& db, const QString& query, Nulls nulls = Nulls::Marked);

// One statement in a transaction of its own, committed.
void execSql(fb::Database& db, const QString& statement);

} // namespace testkit
