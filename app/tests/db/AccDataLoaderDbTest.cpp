/*
 * Checks, on a fresh data-set database, that the loader's own transaction runs read committed with
 * record versions and no lock wait, and that each of its three statements works inside it. Loader
 * exposes the protected transaction and statements; the test connects, starts the transaction,
 * asks the monitoring table about the current transaction through each statement, then commits.
 */
#include "app/core/AccDataLoader.h"

#include "platform/firebird/Database.h"
#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"
#include "testkit/FbTest.h"
#include "testkit/SchemaDb.h"
#include "testkit/TempDir.h"

#include <gtest/gtest.h>

namespace {

class Loader : public TZaimuDataLoad {
public:
    using TZaimuDataLoad::TZaimuDataLoad;
    fb::Transaction& transaction() { return *FIBTransaction1; }
    // Any index other than 1 or 2 gives the third statement, so both 3 and an out-of-range value
    // reach FIBSQL3.
    fb::Sql& sql(int i) { return i == 1 ? *FIBSQL1 : i == 2 ? *FIBSQL2 : *FIBSQL3; }
};

TEST(AccDataLoaderDbTest, OwnReadCommittedNowaitTransactionAndThreeStatementsOnTheDataSet)
{
    testkit::TempDir dir;
    fb::Database db;
    const QString path = dir.file(QStringLiteral("data.fdb"));
    testkit::copySchemaDatabase(path, dbschema::DatabaseKind::DataSet);
    db.setDatabaseName(path);
    db.params() = testkit::sysdbaParams();
    db.connect();
    Loader l(db);
    l.transaction().startTransaction();
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        fb::Sql& s = l.sql(i);
        // Isolation 2: read committed, record versions; lock timeout 0: no wait.
        s.setSql(QStringLiteral("SELECT MON$ISOLATION_MODE AS ISO, MON$LOCK_TIMEOUT AS WT FROM MON$TRANSACTIONS "
                                "WHERE MON$TRANSACTION_ID = CURRENT_TRANSACTION"));
        s.execQuery();
        ASSERT_FALSE(s.eof());
        EXPECT_EQ(s.fieldByName(QStringLiteral("ISO")).asInteger(), 2);
        EXPECT_EQ(s.fieldByName(QStringLiteral("WT")).asInteger(), 0);
        s.close();
    }
    l.transaction().commit();
}

} // namespace
