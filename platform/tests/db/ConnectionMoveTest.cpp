// Moving a database, a transaction or a statement: the partners follow the object that
// moved, the object moved from holds nothing, and every engine object is released once.
#include "platform/firebird/Database.h"
#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"
#include "testkit/FbTest.h"
#include "testkit/TempDir.h"

#include <utility>

#include <gtest/gtest.h>

namespace {

class ConnectionMoveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = dir.file(QStringLiteral("move.fdb"));
        testkit::createEmptyDatabase(path);
        fb::Database setup;
        setup.setDatabaseName(path);
        setup.params() = testkit::sysdbaParams();
        setup.connect();
        setup.executeImmediate(
            QStringLiteral("CREATE TABLE ITEM (ID INTEGER NOT NULL PRIMARY KEY, MEMO BLOB SUB_TYPE TEXT)"));
        setup.executeImmediate(QStringLiteral("INSERT INTO ITEM (ID, MEMO) VALUES (1, 'one')"));
        setup.executeImmediate(QStringLiteral("INSERT INTO ITEM (ID, MEMO) VALUES (2, 'two')"));
        setup.executeImmediate(QStringLiteral("INSERT INTO ITEM (ID, MEMO) VALUES (3, 'three')"));
    }

    fb::Database connected()
    {
        fb::Database db;
        db.setDatabaseName(path);
        db.params() = testkit::sysdbaParams();
        db.connect();
        return db; // moved out
    }

    testkit::TempDir dir;
    QString path;
};

TEST_F(ConnectionMoveTest, ADatabaseMovesWithItsTransactionsAndStatements)
{
    fb::Database first = connected();
    fb::Transaction tr(&first);
    first.setDefaultTransaction(&tr);
    fb::Query q(&first, &tr);
    q.setSql(QStringLiteral("SELECT ID FROM ITEM ORDER BY ID"));
    q.open();
    EXPECT_EQ(q.field(0).asInteger(), 1);

    // Moving constructs a new database from one whose query still has an open cursor on row 1.
    // Everything that pointed at `first` (its default transaction, the transaction's default
    // database, the query) must now point at `moved`, and `first` must be left empty and
    // disconnected.
    fb::Database moved(std::move(first));
    EXPECT_FALSE(first.connected()); // NOLINT(bugprone-use-after-move): the moved-from state is the point
    EXPECT_TRUE(first.databaseName().isEmpty());
    EXPECT_TRUE(moved.connected());
    EXPECT_EQ(moved.databaseName(), path);
    EXPECT_EQ(moved.defaultTransaction(), &tr);
    EXPECT_EQ(tr.defaultDatabase(), &moved);
    EXPECT_EQ(q.database(), &moved);
    q.next();
    // Row 2 comes from the same cursor opened before the move. A cursor reopened during the move
    // would start again at row 1.
    EXPECT_EQ(q.field(0).asInteger(), 2) << "the open cursor keeps going";

    // The transaction and the statement now hear from the moved object: its disconnect
    // ends them.
    moved.disconnect();
    // The disconnect of `moved` reaching `tr` and `q` shows that the move re-registered them with
    // the new object. If they still pointed at `first`, they would stay active here.
    EXPECT_FALSE(tr.inTransaction());
    EXPECT_FALSE(q.active());
    moved.connect();
    // After reconnecting, the query opens again and sees the three rows inserted in SetUp.
    q.open();
    EXPECT_EQ(q.recordCount(), 3);
}

TEST_F(ConnectionMoveTest, MoveAssignmentClosesTheConnectionItReplaces)
{
    // `target` has an active transaction, `oldTr`, when another connection is move-assigned into
    // it. The connection being replaced must end that work and let go of `oldTr`, so `oldTr` is
    // left with no default database.
    fb::Database target = connected();
    fb::Transaction oldTr(&target);
    oldTr.startTransaction();
    fb::Database source = connected();
    target = std::move(source);
    EXPECT_FALSE(oldTr.inTransaction()) << "the replaced connection ended its work";
    EXPECT_EQ(oldTr.defaultDatabase(), nullptr);
    EXPECT_TRUE(target.connected());
    EXPECT_FALSE(source.connected()); // NOLINT(bugprone-use-after-move)
    // The count of 3 is read through `target`. It now holds `source`'s attachment, which sees the
    // same file and its three SetUp rows.
    EXPECT_EQ(testkit::queryRows(target, QStringLiteral("SELECT COUNT(*) FROM ITEM")), QStringList{"3"});
}

TEST_F(ConnectionMoveTest, AnActiveTransactionMovesWithItsHandleAndCursors)
{
    fb::Database db = connected();
    // The transaction lives on the heap so that `tr.reset()` below can destroy the object moved
    // from while `moved` is still in use. If that destructor still held the handle, it would roll
    // back the insert and close the cursor.
    auto tr = std::make_unique<fb::Transaction>(&db);
    db.setDefaultTransaction(tr.get());
    tr->startTransaction();
    fb::Sql ins(&db, tr.get());
    ins.setSql(QStringLiteral("INSERT INTO ITEM (ID) VALUES (4)"));
    ins.execute();
    fb::Query q(&db, tr.get());
    q.setSql(QStringLiteral("SELECT ID FROM ITEM ORDER BY ID"));
    q.open();

    fb::Transaction moved(std::move(*tr));
    // The moved-from object reports no active transaction and no databases. This is the state in
    // which destroying it has nothing left to end.
    EXPECT_FALSE(tr->inTransaction());
    EXPECT_TRUE(tr->databases().empty());
    tr.reset(); // destroying the object moved from ends nothing
    EXPECT_TRUE(moved.inTransaction());
    EXPECT_EQ(db.defaultTransaction(), &moved);
    EXPECT_EQ(q.transaction(), &moved);
    EXPECT_EQ(ins.transaction(), &moved);
    // 4 = the three SetUp rows plus ID 4. That row is only visible because the insert and the
    // query share the moved, still active transaction.
    EXPECT_EQ(q.recordCount(), 4) << "the insert is in the moved transaction";
    moved.commit();
    EXPECT_FALSE(q.active()) << "the commit closed the cursor through the moved registration";
    EXPECT_EQ(testkit::queryRows(db, QStringLiteral("SELECT COUNT(*) FROM ITEM")), QStringList{"4"});
}

TEST_F(ConnectionMoveTest, AStatementMovesWithItsCursorFieldsAndParameters)
{
    fb::Database db = connected();
    fb::Transaction tr(&db);
    tr.startTransaction();
    fb::Sql s(&db, &tr);
    s.setSql(QStringLiteral("SELECT ID, MEMO FROM ITEM WHERE ID >= :LOW ORDER BY ID"));
    s.paramByName(QStringLiteral("LOW")).setInteger(2);
    s.execQuery();
    ASSERT_FALSE(s.eof());

    // `s` is mid-cursor, with LOW = 2, when it is moved. The moved-from statement must lose its
    // SQL, prepared state, database and transaction, while `moved` keeps the cursor at row 2 and
    // can still read its BLOB column.
    fb::Sql moved(std::move(s));
    EXPECT_TRUE(s.sql().isEmpty()); // NOLINT(bugprone-use-after-move)
    EXPECT_FALSE(s.prepared());
    EXPECT_EQ(s.database(), nullptr);
    EXPECT_EQ(s.transaction(), nullptr);
    EXPECT_TRUE(moved.prepared());
    EXPECT_EQ(moved.fieldByName(QStringLiteral("ID")).asInteger(), 2);
    EXPECT_EQ(moved.fieldByName(QStringLiteral("MEMO")).asString(), QStringLiteral("two"))
        << "BLOB read through the moved statement";
    moved.next();
    // With LOW = 2, the rows are 2 and 3, so one `next()` lands on 3.
    EXPECT_EQ(moved.field(0).asInteger(), 3);

    fb::Query q(&db, &tr);
    q.setSql(QStringLiteral("SELECT ID FROM ITEM ORDER BY ID"));
    q.open();
    fb::Query assigned;
    // Move assignment into a default-constructed Query carries over the open cursor. Its three
    // rows are still there and `first()` can go back to ID 1.
    assigned = std::move(q);
    EXPECT_EQ(assigned.recordCount(), 3);
    assigned.first();
    EXPECT_EQ(assigned.field(0).asInteger(), 1);

    // The moved statements, not the ones moved from, hear the transaction end.
    tr.commit();
    // The commit reached `moved` and `assigned`, not the objects they were moved from, so their
    // registrations with `tr` followed the move.
    EXPECT_FALSE(moved.active());
    EXPECT_TRUE(moved.eof());
    EXPECT_FALSE(assigned.active());

    // A moved statement runs again with its parameters.
    moved.paramByName(QStringLiteral("LOW")).setInteger(3);
    // The commit above ended `tr`, so a new transaction is started before running again. With LOW
    // now 3, the first row returned is 3.
    tr.startTransaction();
    moved.execQuery();
    EXPECT_EQ(moved.field(0).asInteger(), 3);
    tr.commit();
}

} // namespace
