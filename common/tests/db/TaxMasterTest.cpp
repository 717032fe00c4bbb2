// Reading the tax master of a data set's database, with the transaction rule of the system.

#include "common/TaxMaster.h"
#include "common/AccInf.h"
#include "common/ConsumptionTax.h"
#include "common/DatabaseSeams.h"
#include "common/SystemDef.h"
#include "platform/firebird/Database.h"
#include "platform/firebird/Error.h"
#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"
#include "testkit/FbTest.h"
#include "testkit/SchemaDb.h"
#include "testkit/ScriptedMessages.h"
#include "testkit/TempDir.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

namespace {

// A data set's database with the data module's ordinary transaction and a query on it.
class TaxMasterDbTest : public ::testing::Test {
protected:
    // Each test starts from a fresh copy of the data set schema with an empty TAXMST, so the only
    // rows are the ones the test inserts itself.
    void SetUp() override
    {
        testkit::copySchemaDatabase(dir.file(QStringLiteral("data.fdb")), dbschema::DatabaseKind::DataSet);
        open(dir.file(QStringLiteral("data.fdb")));
    }

    // Uses the same read-committed, record-version, no-wait parameters as the data module's
    // ordinary transaction but does not start it, so fnReadTaxMst meets an idle transaction just
    // as it does in the system.
    void open(const QString& path)
    {
        db.setDatabaseName(path);
        db.params() = testkit::sysdbaParams();
        db.connect();
        tr.setDefaultDatabase(&db);
        tr.params() =
            QStringList{QStringLiteral("read_committed"), QStringLiteral("rec_version"), QStringLiteral("nowait")};
    }

    // Inserts codes 714, 110, 610 and 810 in one block; row 810 sets only TAX_CODE, so every other
    // column of it is null.
    void insertRows()
    {
        // Out of code order, one with empty names, so that the ORDER BY and nulls show.
        db.executeImmediate(QStringLiteral(
            "EXECUTE BLOCK AS BEGIN "
            "INSERT INTO TAXMST (TAX_CODE, TAX_REC, TAX_GNAM, TAX_NAME, TAX_HOUSIKI, TAX_UH, TAX_DAC, TAX_NAME2) "
            "VALUES (714, 3, '仮払', '仮払消費税80%', 1, 2, 1, 'x'); "
            "INSERT INTO TAXMST (TAX_CODE, TAX_REC, TAX_GNAM, TAX_NAME, TAX_HOUSIKI, TAX_UH, TAX_DAC) "
            "VALUES (110, 1, '課税売上', '課税売上', 1, 1, 2); "
            "INSERT INTO TAXMST (TAX_CODE, TAX_REC, TAX_GNAM, TAX_NAME, TAX_HOUSIKI, TAX_UH, TAX_DAC) "
            "VALUES (610, 2, '仮受', '仮受消費税', 2, 1, 2); "
            "INSERT INTO TAXMST (TAX_CODE) VALUES (810); "
            "END"));
    }

    // Fills TAX_NAME_OLD rather than TAX_NAME, for a table whose TAX_NAME column has been renamed,
    // so any read that names TAX_NAME fails.
    void insertRowsWithOldName()
    {
        db.executeImmediate(QStringLiteral(
            "INSERT INTO TAXMST (TAX_CODE, TAX_GNAM, TAX_NAME_OLD, TAX_UH) VALUES (610, '仮受', '仮受消費税', 1)"));
    }

    testkit::TempDir dir;
    fb::Database db;
    fb::Transaction tr;
};

// Rows inserted as 714, 110, 610, 810 come back sorted as 110, 610, 714, 810, which shows the read
// orders by code and does not keep insertion order.
TEST_F(TaxMasterDbTest, ReadsEveryRowInCodeOrderAndCommitsWhatItStarted)
{
    insertRows();
    fb::Query q(&db, &tr);
    TTaxKbnList list;
    fnReadTaxMst(q, list);
    // tr was idle before the call, so the read started its own transaction and must also have
    // committed it.
    EXPECT_FALSE(tr.inTransaction());
    ASSERT_EQ(list.length(), 4);
    EXPECT_EQ(list[0].TCODE, 110);
    EXPECT_EQ(list[0].GNAME, QStringLiteral("課税売上"));
    EXPECT_EQ(list[0].KariukeKaribaraiKbn, 1);
    EXPECT_EQ(list[0].TaishakuKbn, 2);
    EXPECT_EQ(list[0].ClassKbn, 1);
    EXPECT_EQ(list[1].TCODE, 610);
    EXPECT_EQ(list[1].TNAME, QStringLiteral("仮受消費税"));
    EXPECT_EQ(list[1].SinkokuKbn, 2);
    EXPECT_EQ(list[2].TCODE, 714);
    EXPECT_EQ(list[2].ClassKbn, 2);
    EXPECT_EQ(list[3].TCODE, 810);
    EXPECT_EQ(list[3].GNAME, QString()); // null columns read as empty and 0
    EXPECT_EQ(list[3].KariukeKaribaraiKbn, 0);
    EXPECT_EQ(list[3].ClassKbn, 0);
}

TEST_F(TaxMasterDbTest, AFilledListIsKeptAndAnActiveTransactionStaysOpen)
{
    insertRows();
    fb::Query q(&db, &tr);
    TTaxKbnList list;
    // A list that is already filled counts as read, so the call makes no query; TCODE 999 is not
    // in the table, so any overwrite would show.
    list.setLength(1);
    list[0].TCODE = 999;
    fnReadTaxMst(q, list);
    ASSERT_EQ(list.length(), 1);
    EXPECT_EQ(list[0].TCODE, 999);

    list.clear();
    // Once the caller has started the transaction, the read uses it and leaves it open; the caller
    // has to commit it afterwards.
    tr.startTransaction();
    fnReadTaxMst(q, list);
    EXPECT_EQ(list.length(), 4);
    EXPECT_TRUE(tr.inTransaction()); // not started here: the caller ends it
    tr.commit();
}

// With no rows, the read still ends the transaction it started and leaves an empty list, so the
// next look-up reads the master again.
TEST_F(TaxMasterDbTest, AnEmptyMasterGivesAnEmptyList)
{
    fb::Query q(&db, &tr);
    TTaxKbnList list;
    fnReadTaxMst(q, list);
    EXPECT_TRUE(list.empty());
    EXPECT_FALSE(tr.inTransaction());
}

// Uses a database without TAXMST, so the SELECT itself fails; fnReadTaxMst passes the fb::Error on
// only after emptying the list and ending the transaction it started.
TEST(TaxMasterFailureTest, AFailedReadingLeavesNoHalfListAndEndsItsTransaction)
{
    testkit::TempDir dir;
    const QString path = dir.file(QStringLiteral("empty.fdb"));
    testkit::createEmptyDatabase(path); // no TAXMST table
    fb::Database db;
    db.setDatabaseName(path);
    db.params() = testkit::sysdbaParams();
    db.connect();
    fb::Transaction tr(&db);
    fb::Query q(&db, &tr);
    TTaxKbnList list;
    EXPECT_THROW(fnReadTaxMst(q, list), fb::Error);
    EXPECT_TRUE(list.empty()); // the next look-up reads the master again
    EXPECT_FALSE(tr.inTransaction());
}

// The look-ups of the tax rules read the master through the data module's connection to
// the open data set.
class TaxLookUpTest : public TaxMasterDbTest, public IDatabaseSeams {
protected:
    // SystemDef.LOG is pointed at a folder inside the test folder and created, so that a failed
    // look-up writes its error log there; the seams are installed last, so that look-ups reach db
    // and tr.
    void SetUp() override
    {
        TaxMasterDbTest::SetUp();
        resetConsumptionTax();
        resetSystemDef();
        SystemDef.LOG = dir.file(QStringLiteral("log"));
        QDir().mkpath(SystemDef.LOG);
        installDatabaseSeams(this);
    }
    void TearDown() override
    {
        // The seams are removed first because they point at this fixture, which is about to be
        // torn down.
        installDatabaseSeams(nullptr);
        resetConsumptionTax();
        resetSystemDef();
    }

    fb::Database& defDatabase() override { return def; }
    fb::Transaction& defTransaction() override { return defTr; }
    fb::Database& datDatabase() override { return db; }
    fb::Transaction& datTransaction() override { return tr; }
    // The snapshot transaction is the same tr, so that every look-up runs on the one transaction
    // whose state the tests check.
    fb::Transaction& datSnapshotTransaction() override { return tr; }

    // def and defTr are never connected; they exist only to satisfy the seam interface.
    fb::Database def;
    fb::Transaction defTr;
};

TEST_F(TaxLookUpTest, TheFirstLookUpReadsTheMasterWhichStaysUntilCleared)
{
    insertRows();
    // The first look-up fills the global TaxKbnList with all four rows, not just code 610, and
    // ends the transaction it started.
    EXPECT_EQ(fnGetKariukeKaribaraiKbn(610), 1);
    EXPECT_EQ(TaxKbnList.length(), 4);
    EXPECT_FALSE(tr.inTransaction());

    // The update changes TAX_UH of 610 from 1 to 2, yet the cached list keeps answering 1 until
    // pcClearTaxKbnList empties it; the next look-up then reads the master again and answers 2.
    db.executeImmediate(QStringLiteral("UPDATE TAXMST SET TAX_UH = 2 WHERE TAX_CODE = 610"));
    EXPECT_EQ(fnGetKariukeKaribaraiKbn(610), 1); // kept for the run
    pcClearTaxKbnList();                         // another data set is opened
    EXPECT_EQ(fnGetKariukeKaribaraiKbn(610), 2);
}

TEST_F(TaxLookUpTest, AFailedReadingIsReportedAndTriedAgainByTheNextLookUp)
{
    testkit::ScriptedMessages messages;
    // With TAX_NAME renamed, the master's SELECT fails, so the look-up for 610 answers 0, shows
    // one message, writes ErrFbAccess.log under SystemDef.LOG and leaves the list empty.
    db.executeImmediate(QStringLiteral("ALTER TABLE TAXMST ALTER COLUMN TAX_NAME TO TAX_NAME_OLD"));
    insertRowsWithOldName();
    EXPECT_EQ(fnGetKariukeKaribaraiKbn(610), 0);
    EXPECT_TRUE(TaxKbnList.empty());
    EXPECT_FALSE(tr.inTransaction());
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_TRUE(messages.texts()[0].startsWith(QStringLiteral("消費税区分マスタの取得に失敗しました。")));
    EXPECT_TRUE(QFileInfo::exists(SystemDef.LOG + QStringLiteral("/ErrFbAccess.log")));

    // Once the column is restored, the still empty list makes the next look-up read the master
    // again; this time it succeeds and shows no new message.
    db.executeImmediate(QStringLiteral("ALTER TABLE TAXMST ALTER COLUMN TAX_NAME_OLD TO TAX_NAME"));
    EXPECT_EQ(fnGetKariukeKaribaraiKbn(610), 1);
    EXPECT_EQ(messages.messages().size(), 1u);
}

} // namespace
