// Firebird helpers for tests (server names, empty databases, rows and statements).
#include "testkit/FbTest.h"

#include "platform/firebird/Database.h"
#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"

#include <QDir>

namespace testkit {

QString serverName()
{
    // The environment variable overrides the built-in server name; empty or unset falls back to
    // the default.
    const QString s = qEnvironmentVariable("VELMAR_FBSERVER");
    return s.isEmpty() ? QStringLiteral("127.0.0.1/3051") : s;
}

QString serverPassword()
{
    const QString s = qEnvironmentVariable("VELMAR_FBSERVER_PASSWORD");
    return s.isEmpty() ? QStringLiteral("vondelrip") : s;
}

QString serverDataDir()
{
    // Without VELMAR_FBSERVER_DIR the folder sits under the system temp folder. mkpath creates it
    // and its parents, so the server can write there on the first call.
    QString dir = qEnvironmentVariable("VELMAR_FBSERVER_DIR");
    if (dir.isEmpty())
        dir = QDir::tempPath() + QStringLiteral("/velmar-fbserver");
    // In the folder of this run of the test program, which the next run removes should
    // this one be killed half way ("data" itself is what the folder's own parent holds).
    const QString run = qEnvironmentVariable("VELMAR_TEST_RUN");
    if (!run.isEmpty())
        dir += QStringLiteral("/runs/") + run;
    dir += QStringLiteral("/data");
    QDir().mkpath(dir);
    return dir;
}

// The server's name and the file path are joined with ":".
QString serverPath(const QString& path) { return serverName() + QLatin1Char(':') + path; }

QStringList sysdbaParams(const QString& password)
{
    return {QStringLiteral("user_name=SYSDBA"), QStringLiteral("password=") + password,
            QStringLiteral("lc_ctype=UTF8")};
}

void createEmptyDatabase(const QString& name, const QString& password)
{
    // The database is created and then disconnected, so the file is not held open by this process
    // afterwards.
    fb::Database db;
    db.setDatabaseName(name);
    db.params() = sysdbaParams(password);
    db.createDatabase();
    db.disconnect();
}

QStringList queryRows(fb::Database& db, const QString& query, Nulls nulls)
{
    // Nulls::Empty makes a NULL column indistinguishable from an empty string.
    const QString null = nulls == Nulls::Marked ? QStringLiteral("<null>") : QString();
    fb::Transaction tr;
    tr.setDefaultDatabase(&db);
    // The rows are read in a transaction of their own that ends with a commit, and the collected
    // list is returned from the lambda.
    return fb::runInTransaction(tr, fb::EndRule::Commit, [&] {
        fb::Sql sql(&db, &tr);
        sql.setSql(query);
        sql.execQuery();
        QStringList out;
        while (!sql.eof()) {
            QStringList cols;
            for (int i = 0; i < sql.fieldCount(); ++i)
                cols << (sql.field(i).isNull() ? null : sql.field(i).asString());
            out << cols.join(QLatin1Char('|'));
            sql.next();
        }
        sql.close();
        return out;
    });
}

QString queryValue(fb::Database& db, const QString& query, Nulls nulls)
{
    const QStringList rows = queryRows(db, query, nulls);
    // Only the first row is returned, with its columns still joined by "|".
    return rows.isEmpty() ? QString() : rows.first();
}

void execSql(fb::Database& db, const QString& statement)
{
    fb::Transaction tr;
    tr.setDefaultDatabase(&db);
    // The statement runs with execute(), not execQuery(), in a transaction of its own, so no rows
    // are read.
    fb::runInTransaction(tr, fb::EndRule::RollBack, [&] {
        fb::Sql sql(&db, &tr);
        sql.setSql(statement);
        sql.execute();
        sql.close();
    });
}

QStringList queryRows(const QString& name, const QString& query, const QString& password)
{
    // A connection is opened for this one query as SYSDBA with the given password. NULLs are shown
    // as "<null>", and the connection is closed before the rows are returned.
    fb::Database db;
    db.setDatabaseName(name);
    db.params() = sysdbaParams(password);
    db.connect();
    QStringList out = queryRows(db, query);
    db.disconnect();
    return out;
}

} // namespace testkit
