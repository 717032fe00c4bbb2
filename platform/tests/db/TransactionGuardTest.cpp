// The guard's two end rules and runInTransaction on a real database: work that throws,
// a caller's transaction that is left alone, and a commit that itself fails.
#include "platform/firebird/Database.h"
#include "platform/firebird/ReadOnlyStarts.h"
#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"
#include "testkit/FbTest.h"
#include "testkit/TempDir.h"

#include <optional>

#include <gtest/gtest.h>

namespace {

// The work's own failure, distinct from any database error.
struct WorkFailed {};

// Each test gets a fresh database in its own temporary folder, with ITEM for the rows the tests
// count and REFUSE plus a commit trigger for making a commit fail; tr is bound to db but never
// started here, so every test begins with no active transaction.
class TransactionGuardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db.setDatabaseName(dir.file(QStringLiteral("guard.fdb")));
        db.params() = testkit::sysdbaParams();
        db.createDatabase();
        db.executeImmediate(QStringLiteral("CREATE TABLE ITEM (ID INTEGER NOT NULL PRIMARY KEY)"));
        // A row in REFUSE makes the commit of its transaction fail.
        db.executeImmediate(QStringLiteral("CREATE TABLE REFUSE (X INTEGER)"));
        db.executeImmediate(QStringLiteral("CREATE EXCEPTION NO_COMMIT 'commit refused'"));
        // The trigger runs at every commit and raises NO_COMMIT while REFUSE holds a row, so
        // inserting into REFUSE makes that transaction's commit fail; the tests then count REFUSE
        // rows to show that the transaction was rolled back, since a rollback is what removes the
        // row.
        db.executeImmediate(QStringLiteral("CREATE TRIGGER REFUSE_COMMIT ON TRANSACTION COMMIT AS BEGIN "
                                           "IF (EXISTS (SELECT 1 FROM REFUSE)) THEN EXCEPTION NO_COMMIT; END"));
        // Every guard, helper and runInTransaction call in the tests works on tr, so it must know
        // its database before any statement runs.
        tr.setDefaultDatabase(&db);
    }

    // Executes one statement through tr, whose state (started, ended, handed over) is what the
    // tests check.
    void run(const QString& sql)
    {
        fb::Sql s(&db, &tr);
        s.setSql(sql);
        s.execute();
    }

    // Reads through db, not tr, and the tests call it once tr is ended or rolled back; ordering by
    // ID makes the list comparable with the expected one.
    QStringList items() { return testkit::queryRows(db, QStringLiteral("SELECT ID FROM ITEM ORDER BY ID")); }

    testkit::TempDir dir;
    fb::Database db;
    fb::Transaction tr;
};

// One case of the throwing test: the end rule, and the ITEM rows expected to remain after the work
// throws.
struct ThrowCase {
    fb::EndRule rule;
    QStringList kept;
};

TEST_F(TransactionGuardTest, WorkThatThrowsIsCommittedByAReaderAndRolledBackByAWriter)
{
    // Only Commit keeps row 1 although the work threw; HandOver passes the transaction on only
    // when the work succeeds, so on a throw it loses the row like RollBack.
    const ThrowCase cases[] = {
        {fb::EndRule::Commit, {QStringLiteral("1")}},
        {fb::EndRule::RollBack, {}},
        {fb::EndRule::HandOver, {}},
    };
    for (const ThrowCase& c : cases) {
        SCOPED_TRACE(c.rule == fb::EndRule::Commit     ? "reader"
                     : c.rule == fb::EndRule::RollBack ? "writer"
                                                       : "hand-over");
        // Empties ITEM before each case; on success runInTransaction commits under the RollBack
        // rule too (see the test further down), so the delete is kept.
        fb::runInTransaction(tr, fb::EndRule::RollBack, [&] { run(QStringLiteral("DELETE FROM ITEM")); });
        EXPECT_THROW(fb::runInTransaction(tr, c.rule,
                                          [&] {
                                              run(QStringLiteral("INSERT INTO ITEM (ID) VALUES (1)"));
                                              throw WorkFailed{};
                                          }),
                     WorkFailed);
        // The guard ends its transaction under every rule, HandOver included, once the work
        // throws.
        EXPECT_FALSE(tr.inTransaction()) << "what the guard started is ended";
        EXPECT_EQ(items(), c.kept);
    }
}

// A plain guard, with the fb::Error of the second insert leaving its scope: its destructor must
// end the transaction by the rule without raising a second exception during unwinding.
TEST_F(TransactionGuardTest, AGuardLeftByAnErrorEndsByItsRuleAndNeverThrows)
{
    for (const fb::EndRule rule : {fb::EndRule::Commit, fb::EndRule::RollBack}) {
        try {
            fb::TransactionGuard guard(tr, rule);
            EXPECT_TRUE(guard.startedHere());
            run(QStringLiteral("INSERT INTO ITEM (ID) VALUES (7)"));
            // Key 7 is already in ITEM within this transaction, so the primary key refuses the
            // second insert.
            run(QStringLiteral("INSERT INTO ITEM (ID) VALUES (7)")); // a duplicate key
            ADD_FAILURE() << "the duplicate was accepted";
        } catch (const fb::Error& e) {
            // The duplicate may be reported under either code, so either one counts.
            EXPECT_TRUE(e.hasGdsCode(fb::gds::uniqueKeyViolation) || e.hasGdsCode(fb::gds::noDup)) << e.what();
        }
        EXPECT_FALSE(tr.inTransaction());
        // Under Commit the first insert of 7 survives the error; under RollBack nothing does.
        EXPECT_EQ(items(), rule == fb::EndRule::Commit ? QStringList{QStringLiteral("7")} : QStringList{});
        // Clears ITEM so the next rule starts from an empty table.
        fb::runInTransaction(tr, fb::EndRule::RollBack, [&] { run(QStringLiteral("DELETE FROM ITEM")); });
    }
}

TEST_F(TransactionGuardTest, AHandedOverTransactionStaysOpenForTheCaller)
{
    {
        fb::TransactionGuard guard(tr, fb::EndRule::RollBack);
        run(QStringLiteral("INSERT INTO ITEM (ID) VALUES (3)"));
        // handOver releases the transaction from the guard without ending it, so leaving the scope
        // neither commits nor rolls back row 3.
        guard.handOver();
    }
    ASSERT_TRUE(tr.inTransaction()) << "the caller received the transaction";
    // The caller ends the handed-over transaction; its commit is what makes row 3 visible to
    // items().
    tr.commit();
    EXPECT_EQ(items(), QStringList{QStringLiteral("3")});
    fb::runInTransaction(tr, fb::EndRule::RollBack, [&] { run(QStringLiteral("DELETE FROM ITEM")); });
}

// tr is active before each guard, so startedHere() is false and nothing the guard or
// runInTransaction does may end it.
TEST_F(TransactionGuardTest, ACallersTransactionIsNeitherCommittedNorRolledBack)
{
    for (const fb::EndRule rule : {fb::EndRule::Commit, fb::EndRule::RollBack}) {
        tr.startTransaction();
        run(QStringLiteral("INSERT INTO ITEM (ID) VALUES (1)"));
        // Even when the work throws, the caller's transaction with its uncommitted row 1 must stay
        // as it was.
        EXPECT_THROW(fb::runInTransaction(tr, rule, [] { throw WorkFailed{}; }), WorkFailed);
        {
            fb::TransactionGuard guard(tr, rule);
            EXPECT_FALSE(guard.startedHere());
            guard.commit();
            // Both calls are expected to do nothing: had either ended tr, the inTransaction check
            // or the empty items() below would fail.
            guard.rollback();
        }
        EXPECT_EQ(fb::runInTransaction(tr, rule, [&] { return 42; }), 42);
        ASSERT_TRUE(tr.inTransaction()) << "the caller's transaction stays open";
        tr.rollback();
        // The caller's rollback removes row 1, which proves that no step above committed it.
        EXPECT_EQ(items(), QStringList{});
    }
}

TEST_F(TransactionGuardTest, RunInTransactionCommitsWhatItStartedAndReturnsTheResult)
{
    for (const fb::EndRule rule : {fb::EndRule::Commit, fb::EndRule::RollBack}) {
        const QString text = fb::runInTransaction(tr, rule, [&] {
            // UPDATE OR INSERT lets the second pass write key 3 again without a duplicate; both
            // rules end in a commit because the work succeeded.
            run(QStringLiteral("UPDATE OR INSERT INTO ITEM (ID) VALUES (3)"));
            return QStringLiteral("done");
        });
        EXPECT_EQ(text, QStringLiteral("done"));
        EXPECT_FALSE(tr.inTransaction());
        EXPECT_EQ(items(), QStringList{QStringLiteral("3")});
    }
}

TEST_F(TransactionGuardTest, AHandOverLeavesWhatItStartedOpenForTheCallerOnlyOnSuccess)
{
    // With HandOver and work that succeeds, the transaction runInTransaction started stays open
    // and the caller must end it.
    fb::runInTransaction(tr, fb::EndRule::HandOver, [&] { run(QStringLiteral("INSERT INTO ITEM (ID) VALUES (4)")); });
    ASSERT_TRUE(tr.inTransaction()) << "the caller receives the open transaction";
    tr.rollback();
    EXPECT_EQ(items(), QStringList{});

    {
        // No handOver() call here, so leaving the scope rolls back and row 5 is lost.
        fb::TransactionGuard guard(tr, fb::EndRule::HandOver);
        run(QStringLiteral("INSERT INTO ITEM (ID) VALUES (5)"));
    }
    EXPECT_FALSE(tr.inTransaction()) << "a guard left without handOver() rolls back";
    EXPECT_EQ(items(), QStringList{});
}

TEST_F(TransactionGuardTest, AWatchingGuardEndsWhatTheWorkStartedAndLeavesTheCallersOpen)
{
    {
        // Watch starts nothing; whether it ends a transaction depends on whether tr was already
        // active when the guard was made.
        fb::TransactionGuard watch(tr, fb::EndRule::Commit, fb::Begin::Watch);
        EXPECT_FALSE(tr.inTransaction()) << "it starts nothing";
        tr.startTransaction(); // what a routine called by the work does
        run(QStringLiteral("INSERT INTO ITEM (ID) VALUES (6)"));
    }
    // tr was inactive when the guard was made, so the transaction the work started is committed by
    // the guard's rule and row 6 stays.
    EXPECT_FALSE(tr.inTransaction()) << "what the work started is ended by the guard's rule";
    EXPECT_EQ(items(), QStringList{QStringLiteral("6")});

    tr.startTransaction();
    {
        // Here tr is already the caller's, so the guard must leave it open; the caller's rollback
        // then restores row 6.
        fb::TransactionGuard watch(tr, fb::EndRule::Commit, fb::Begin::Watch);
        run(QStringLiteral("DELETE FROM ITEM"));
    }
    ASSERT_TRUE(tr.inTransaction()) << "the caller's transaction stays the caller's";
    tr.rollback();
    EXPECT_EQ(items(), QStringList{QStringLiteral("6")});
}

TEST_F(TransactionGuardTest, ACommitThatFailsIsReportedAndLeavesNothingOpen)
{
    for (const fb::EndRule rule : {fb::EndRule::Commit, fb::EndRule::RollBack}) {
        SCOPED_TRACE(rule == fb::EndRule::Commit ? "reader" : "writer");
        try {
            fb::runInTransaction(tr, rule, [&] {
                run(QStringLiteral("INSERT INTO ITEM (ID) VALUES (5)"));
                // The REFUSE row makes the final commit fail under either rule, since on success
                // both rules commit.
                run(QStringLiteral("INSERT INTO REFUSE (X) VALUES (1)"));
            });
            ADD_FAILURE() << "a refused commit was reported as success";
        } catch (const fb::Error& e) {
            // The error raised is the trigger's own, carrying the NO_COMMIT message.
            EXPECT_TRUE(e.text().contains(QStringLiteral("commit refused"))) << e.what();
        }
        EXPECT_FALSE(tr.inTransaction()) << "the refused transaction is rolled back, not left open";
        EXPECT_EQ(items(), QStringList{});
        // A REFUSE count of zero shows the transaction was rolled back rather than left open or
        // half committed.
        EXPECT_EQ(testkit::queryRows(db, QStringLiteral("SELECT COUNT(*) FROM REFUSE")), QStringList{"0"});
    }
}

// Work that throws under Commit meets a commit that also fails: the guard is expected to drop the
// commit error, roll back, and let WorkFailed propagate.
TEST_F(TransactionGuardTest, AReaderWhoseQuietCommitFailsRollsBackAndKeepsTheWorksError)
{
    // Only WorkFailed is caught, so a commit error escaping the guard would fail the test.
    try {
        fb::TransactionGuard guard(tr, fb::EndRule::Commit);
        run(QStringLiteral("INSERT INTO ITEM (ID) VALUES (9)"));
        run(QStringLiteral("INSERT INTO REFUSE (X) VALUES (1)"));
        throw WorkFailed{};
    } catch (const WorkFailed&) {
    } // any other error would leave the test

    EXPECT_FALSE(tr.inTransaction());
    // Row 9 is gone, so the failed commit was followed by a rollback.
    EXPECT_EQ(items(), QStringList{});
}

// The few operations that end a transaction they did not start say so by how the guard
// takes the transaction in hand.
TEST_F(TransactionGuardTest, FreshRenewAndAdoptTakeTheCallersTransactionAsTheySay)
{
    struct Case {
        fb::Begin begin;
        bool endsTheNewOne; // the guard's rollback ends the transaction it holds
        QStringList kept;   // the caller's row after the guard's rollback
    };
    const Case cases[] = {
        {fb::Begin::IfInactive, false, {}},               // the caller's: left to the caller, who rolls back
        {fb::Begin::Fresh, true, {QStringLiteral("1")}},  // the caller's committed, then one of its own
        {fb::Begin::Renew, false, {QStringLiteral("1")}}, // the caller's committed, a new one for the caller
        {fb::Begin::Adopt, true, {}},                     // the caller's, ended here
    };
    for (const Case& c : cases) {
        // The enum is traced as a number, since no name for it is at hand.
        SCOPED_TRACE(static_cast<int>(c.begin));
        fb::runInTransaction(tr, fb::EndRule::RollBack, [&] { run(QStringLiteral("DELETE FROM ITEM")); });
        tr.startTransaction();
        run(QStringLiteral("INSERT INTO ITEM (ID) VALUES (1)"));
        {
            fb::TransactionGuard guard(tr, fb::EndRule::RollBack, c.begin);
            EXPECT_TRUE(tr.inTransaction());
            // The guard's rollback ends tr only when the guard holds a transaction it owns (Fresh
            // or Adopt); otherwise tr stays open.
            guard.rollback();
            EXPECT_EQ(tr.inTransaction(), !c.endsTheNewOne);
        }
        // Whatever is left open, the caller's or the renewed one, is rolled back so items() shows
        // only what was committed.
        if (tr.inTransaction())
            tr.rollback();
        EXPECT_EQ(items(), c.kept);
    }
}

TEST_F(TransactionGuardTest, FreshRollsTheCallersTransactionBackWhenItsCommitFails)
{
    tr.startTransaction();
    run(QStringLiteral("INSERT INTO ITEM (ID) VALUES (1)"));
    run(QStringLiteral("INSERT INTO REFUSE (X) VALUES (1)"));
    // Fresh commits the caller's transaction before starting its own; that commit hits the
    // trigger, so the guard's constructor throws.
    EXPECT_THROW({ fb::TransactionGuard guard(tr, fb::EndRule::RollBack, fb::Begin::Fresh); }, fb::Error);
    EXPECT_FALSE(tr.inTransaction());
    // The caller's transaction was rolled back, so row 1 is gone along with the REFUSE row.
    EXPECT_EQ(items(), QStringList{});
}

TEST_F(TransactionGuardTest, CommitOrRetainKeepsTheCallersTransactionOpen)
{
    tr.startTransaction();
    {
        // The one-argument guard uses the default end rule and start mode.
        fb::TransactionGuard guard(tr);
        run(QStringLiteral("INSERT INTO ITEM (ID) VALUES (2)"));
        // On a caller's transaction this commits the work done so far but keeps the transaction
        // open; row 2 therefore survives the caller's rollback below.
        guard.commitOrRetain();
    }
    ASSERT_TRUE(tr.inTransaction()) << "the caller's transaction stays open";
    tr.rollback();
    EXPECT_EQ(items(), QStringList{QStringLiteral("2")}) << "its work so far was committed";

    {
        fb::TransactionGuard guard(tr);
        run(QStringLiteral("INSERT INTO ITEM (ID) VALUES (3)"));
        // tr was inactive when this guard was made, so commitOrRetain ends it with a full commit.
        guard.commitOrRetain();
    }
    EXPECT_FALSE(tr.inTransaction()) << "one started here is committed";
    EXPECT_EQ(items(), (QStringList{QStringLiteral("2"), QStringLiteral("3")}));
}

TEST_F(TransactionGuardTest, EndQuietlyEndsWhatIsActiveAndStartsNothing)
{
    // With nothing active, endQuietly does nothing and starts no transaction.
    fb::endQuietly(tr, fb::EndRule::Commit);
    EXPECT_FALSE(tr.inTransaction());
    for (const fb::EndRule rule : {fb::EndRule::Commit, fb::EndRule::RollBack}) {
        tr.startTransaction();
        // UPDATE OR INSERT rewrites key 4 on the second pass; the Commit pass keeps it, so the
        // RollBack pass leaves it in place.
        run(QStringLiteral("UPDATE OR INSERT INTO ITEM (ID) VALUES (4)"));
        fb::endQuietly(tr, rule);
        EXPECT_FALSE(tr.inTransaction());
    }
    EXPECT_EQ(items(), QStringList{QStringLiteral("4")});
    // A commit that fails is rolled back, and nothing is raised.
    tr.startTransaction();
    run(QStringLiteral("INSERT INTO REFUSE (X) VALUES (1)"));
    // The trigger makes this commit fail: endQuietly is expected to roll back without throwing,
    // and the zero count shows the rollback.
    fb::endQuietly(tr, fb::EndRule::Commit);
    EXPECT_FALSE(tr.inTransaction());
    EXPECT_EQ(testkit::queryRows(db, QStringLiteral("SELECT COUNT(*) FROM REFUSE")), QStringList{"0"});
}

// The two named forms that end or open a transaction the caller shares: what each leaves
// open and what reaches the database, with and without an active transaction.
TEST_F(TransactionGuardTest, CommitActiveAndOpenForCallerLeaveTheTransactionAsTheySay)
{
    struct Case {
        const char* name;
        // Each form takes only the transaction, so the same case table can call either one.
        void (*form)(fb::Transaction&);
        bool activeBefore;
        bool openAfter;
    };
    const Case cases[] = {
        {"commit what is active", fb::commitActive, true, false},
        {"commit with nothing active", fb::commitActive, false, false},
        {"open for the caller", fb::openForCaller, false, true},
        {"open what the caller has open", fb::openForCaller, true, true},
    };
    // Increments before each case, so the four cases write keys 11 to 14 and never collide.
    int id = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++id;
        if (c.activeBefore) {
            tr.startTransaction();
            run(QStringLiteral("INSERT INTO ITEM (ID) VALUES (%1)").arg(id));
        }
        c.form(tr);
        EXPECT_EQ(tr.inTransaction(), c.openAfter);
        if (tr.inTransaction())
            tr.rollback();
        // Only a commit keeps the row; what is left open is the caller's to end.
        const bool kept = c.activeBefore && c.form == fb::commitActive;
        // A rolled-back row and a row never inserted both leave its key absent from items().
        EXPECT_EQ(items().contains(QString::number(id)), kept);
    }
    // A commit that fails is rolled back and raised, so nothing stays open.
    tr.startTransaction();
    run(QStringLiteral("INSERT INTO REFUSE (X) VALUES (1)"));
    // Unlike endQuietly, commitActive raises the failed commit after rolling back.
    EXPECT_THROW(fb::commitActive(tr), fb::Error);
    EXPECT_FALSE(tr.inTransaction());
    EXPECT_EQ(testkit::queryRows(db, QStringLiteral("SELECT COUNT(*) FROM REFUSE")), QStringList{"0"});
}

// Defaults that a read-only reading finds missing: without a scope each is written in a
// writing transaction of its own; inside a MissingWrites scope all go into one, committed by
// the scope, a key written once; a scope left without its commit writes nothing.
TEST_F(TransactionGuardTest, MissingDefaultsOfAReadingGoIntoOneTransaction)
{
    // MON$NEXT_TRANSACTION is the number the next transaction will get, so the difference across a
    // reading counts the transactions started during it.
    const auto nextTransaction = [&] {
        return testkit::queryRows(db, QStringLiteral("SELECT MON$NEXT_TRANSACTION FROM MON$DATABASE"))
            .value(0)
            .toLongLong();
    };
    // Reads ids in one read-only transaction, writing each as a missing default; answers
    // how many transactions it took beyond the reading's own.
    const auto readWriting = [&](const QList<int>& ids, bool scoped, bool commitScope) {
        const qint64 before = nextTransaction();
        {
            // While reading is in scope, what runInTransaction starts on tr is read-only, as the
            // check inside the work confirms.
            const fb::ReadOnlyStarts reading(tr);
            // Kept optional so the MissingWrites scope exists only in the scoped runs.
            std::optional<fb::MissingWrites> missing;
            if (scoped)
                missing.emplace();
            fb::runInTransaction(tr, fb::EndRule::Commit, [&] {
                EXPECT_TRUE(tr.readOnly());
                for (const int id : ids)
                    fb::writeMissing(
                        tr, &db,
                        [&](fb::Transaction& writer) {
                            fb::Sql s(&db, &writer);
                            s.setSql(QStringLiteral("INSERT INTO ITEM (ID) VALUES (%1)").arg(id));
                            s.execute();
                        },
                        QString::number(id));
            });
            if (missing && commitScope)
                missing->keep();
        }
        // The reading's transaction and the count's own.
        return nextTransaction() - before - 2;
    };
    // Unscoped, each of the three ids takes a writing transaction of its own.
    EXPECT_EQ(readWriting({1, 2, 3}, false, false), 3);
    // One transaction for all four calls; the repeated 12 is not written again, which would
    // otherwise break the primary key.
    EXPECT_EQ(readWriting({11, 12, 13, 12}, true, true), 1);
    // The uncommitted scope still starts one transaction, but rows 21 and 22 are not kept.
    EXPECT_EQ(readWriting({21, 22}, true, false), 1);
    // Only the unscoped rows and those of the kept scope remain.
    EXPECT_EQ(items(), (QStringList{"1", "2", "3", "11", "12", "13"}));
}

} // namespace
