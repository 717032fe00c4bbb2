// The rebuild of the data-details dialog on a client/server installation, through the
// private server: a data set someone else has open is refused; otherwise the data-list
// row is locked while the rebuild runs and released afterwards.
#include "ServerSystemFixture.h"

#include "data/DataInfomation.h"
#include "data/DataModuleSeams.h"
#include "datasets/selection/DataSyosaiInfoBox.h"
#include "testkit/FbTest.h"

#include <QDir>
#include <QSet>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Fixture for the rebuild tests. It sets up one data set in DATA/0001, listed as row 1 of group 2
// in DATALIST with PASNAME pointing at that folder, holding one ACCDEF1 row, and described to the
// dialog by a TDataListRec.
class DataSyosaiInfoServerTest : public ServerSystemTest {
protected:
    void SetUp() override
    {
        ServerSystemTest::SetUp();
        if (HasFatalFailure())
            return;
        data01 = addDataSet(1);
        DM->IBDatabaseDEF.executeImmediate(
            QStringLiteral("INSERT INTO DATALIST (REC, GROUPID, ENTTEXT, PASNAME, SHOUGOU, DATATYPE, CODETYPE) "
                           "VALUES (1, 2, 'Aoba', '%1', 'Aoba', 1, 1)")
                .arg(data01));
        // A separate SYSDBA attachment writes the ACCDEF1 row straight into the data-set database.
        // It disconnects at once, so no extra attachment is open when a test runs the rebuild.
        fb::Database db;
        db.setDatabaseName(dataName());
        db.params() = testkit::sysdbaParams(testkit::serverPassword());
        db.connect();
        db.executeImmediate(QStringLiteral("INSERT INTO ACCDEF1 (REC, SHOUGOU) VALUES (1, 'Aoba')"));
        db.disconnect();
        // Only Rec and Shougou are filled here; the place test also sets Group before each
        // prepare.
        row.Rec = 1;
        row.Shougou = QStringLiteral("Aoba");
    }
    void TearDown() override
    {
        // The dialog is freed first, following the fixture's rule that screens go before its
        // TearDown deletes the data module and removes the installation folder.
        box.reset();
        ServerSystemTest::TearDown();
    }

    // Connection name of the data set's vsacc2.fdb on the local test server. The tests use it to
    // attach to that database as another user would.
    QString dataName() const
    {
        return TDM::fnServerDatabaseName(QStringLiteral("127.0.0.1"), data01, QStringLiteral("vsacc2.fdb"));
    }
    // Reads DATALOCK of row 1 through the data module's own connection; a single unlocked row
    // reads as {"0"}.
    QStringList dataListLock()
    {
        return testkit::queryRows(DM->IBDatabaseDEF, QStringLiteral("SELECT DATALOCK FROM DATALIST WHERE REC = 1"));
    }
    // Creates a fresh dialog for data set 1 with process type 0 and prepares it. Assigning to the
    // unique_ptr destroys any earlier dialog, so each case of the place test starts with a new
    // one.
    void prepare()
    {
        box = std::make_unique<TDataSyosaiInfoBox>();
        box->ProcType = 0;
        box->DataListRec = &row;
        box->DataPath = data01;
        box->FormEnabled = true;
        box->SetPrepar(true);
    }

    QString data01;
    TDataListRec row;
    std::unique_ptr<TDataSyosaiInfoBox> box;
};

TEST_F(DataSyosaiInfoServerTest, ADataSetOpenElsewhereIsNotRebuilt)
{
    prepare();
    // This precondition must hold, so a false result below can only come from the other
    // attachment.
    ASSERT_TRUE(box->SaikotikuFlg());
    // A second SYSDBA attachment to the data set stands for another user; it stays open while
    // Saikotiku runs.
    fb::Database other;
    other.setDatabaseName(dataName());
    other.params() = testkit::sysdbaParams(testkit::serverPassword());
    other.connect();
    EXPECT_FALSE(box->Saikotiku());
    other.disconnect();
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral(u"現在、他のユーザーがデータに接続中です。他のユーザーがデータに"
                                         u"接続している間はデータの再構築は行えません。")});
    // The refused rebuild leaves no lock behind on the data-list row.
    EXPECT_EQ(dataListLock(), QStringList{QStringLiteral("0")});
}

TEST_F(DataSyosaiInfoServerTest, TheRowIsLockedDuringTheRebuildAndReleasedAfterwards)
{
    prepare();
    // Another program watches the row while the rebuild keeps the message loop running.
    fb::Database watcher;
    watcher.setDatabaseName(
        TDM::fnServerDatabaseName(QStringLiteral("127.0.0.1"), SystemDef.IBPATHDEF, QStringLiteral("vsaccdef2.fdb")));
    watcher.params() = testkit::sysdbaParams(testkit::serverPassword());
    // The watcher has its own connection to the system database, so its reads do not go through
    // the data module's connection that the rebuild uses.
    watcher.connect();
    QStringList locks;
    // On every pass of the events (a period could fall between the rebuild's passes).
    QTimer watch;
    // An interval of 0 fires on each pass of the event loop, so the watch sees only the states
    // that exist while Saikotiku keeps that loop running.
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        locks += testkit::queryRows(watcher, QStringLiteral("SELECT DATALOCK FROM DATALIST WHERE REC = 1"));
    });
    watch.start();
    // The scripted message boxes answer OK, so the rebuild runs to its end without a user.
    messages.answer(platform::MbOk);
    EXPECT_TRUE(box->Saikotiku()) << messages.texts().join(QLatin1Char('\n')).toStdString();
    watch.stop();
    watcher.disconnect();
    // At least one pass must have seen the lock value 15; the values collected are printed on
    // failure.
    EXPECT_TRUE(locks.contains(QStringLiteral("15")))
        << "operator 15 of group 2: " << locks.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(messages.texts().last(), QStringLiteral(u"データの再構築は適正に行われました。"));
    // Once the rebuild is over, the data module's connection reads DATALOCK 0 again.
    EXPECT_EQ(dataListLock(), QStringList{QStringLiteral("0")});
    // The ACCDEF1 row written in SetUp survives the rebuild, and the folder afterwards holds
    // vsacc2.fdb alone, with no other files beside it.
    EXPECT_EQ(testkit::queryRows(dataName(), QStringLiteral("SELECT SHOUGOU FROM ACCDEF1"), testkit::serverPassword()),
              QStringList{QStringLiteral("Aoba")});
    EXPECT_EQ(QDir(data01).entryList(QDir::Files), QStringList{QStringLiteral("vsacc2.fdb")});
}

// Areas of the same number: another group's in the same list, and this group's in other
// places. The rebuild locks and frees only the row of its group in the list table of its
// place (DATALIST for place 0, DATALIST_EX with the place number otherwise).
TEST_F(DataSyosaiInfoServerTest, TheRebuildLocksOnlyTheRowOfItsGroupAndPlace)
{
    // Group 3's row 1 in DATALIST starts locked with 7, so any change to it would show as a value
    // other than 7.
    DM->IBDatabaseDEF.executeImmediate(QStringLiteral(
        "INSERT INTO DATALIST (REC, GROUPID, ENTTEXT, PASNAME, DATALOCK) VALUES (1, 3, 'Other', '/x', 7)"));
    // DATALIST_EX rows given as (place, rec, group, lock). Place 3 has group 2 unlocked and group
    // 3 locked with 7; place 4 has group 2 unlocked.
    for (const char* values : {"(3, 1, 2, 0)", "(3, 1, 3, 7)", "(4, 1, 2, 0)"})
        DM->IBDatabaseDEF.executeImmediate(
            QStringLiteral("INSERT INTO DATALIST_EX (DATAPLACEREC, REC, GROUPID, DATALOCK) VALUES %1")
                .arg(QLatin1String(values)));
    // One query covers both tables and labels each row P plus its place, with P0 for DATALIST,
    // e.g. P3|2|0. ORDER BY 1, 2 fixes the row order, so the joined strings compare exactly.
    const QString all = QStringLiteral("SELECT 'P0', GROUPID, DATALOCK FROM DATALIST WHERE REC = 1 UNION ALL "
                                       "SELECT 'P' || DATAPLACEREC, GROUPID, DATALOCK FROM DATALIST_EX WHERE REC = 1 "
                                       "ORDER BY 1, 2");
    const QStringList before = testkit::queryRows(DM->IBDatabaseDEF, all);
    ASSERT_EQ(before, (QStringList{QStringLiteral("P0|2|0"), QStringLiteral("P0|3|7"), QStringLiteral("P3|2|0"),
                                   QStringLiteral("P3|3|7"), QStringLiteral("P4|2|0")}));
    // Each case gives the place the dialog opens on and the one state the watcher must see while
    // it is locked. For place 3 only P3|2|0 turns into P3|2|15.
    struct Case {
        int place;
        QStringList locked;
    };
    const Case cases[] = {
        {0,
         {QStringLiteral("P0|2|15"), QStringLiteral("P0|3|7"), QStringLiteral("P3|2|0"), QStringLiteral("P3|3|7"),
          QStringLiteral("P4|2|0")}},
        {3,
         {QStringLiteral("P0|2|0"), QStringLiteral("P0|3|7"), QStringLiteral("P3|2|15"), QStringLiteral("P3|3|7"),
          QStringLiteral("P4|2|0")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place);
        // Group 2 is the operator's group in the fixture, so only rows of group 2 may change.
        row.Group = 2;
        prepare();
        box->DataPlaceRec = c.place;
        fb::Database watcher;
        watcher.setDatabaseName(TDM::fnServerDatabaseName(QStringLiteral("127.0.0.1"), SystemDef.IBPATHDEF,
                                                          QStringLiteral("vsaccdef2.fdb")));
        watcher.params() = testkit::sysdbaParams(testkit::serverPassword());
        watcher.connect();
        // A set keeps each distinct state once. After the unlocked state is removed below, exactly
        // the expected locked state must remain, so a lock on any other row, or a second
        // intermediate state, fails the case.
        QSet<QString> seen;
        QTimer watch;
        watch.setInterval(0);
        QObject::connect(&watch, &QTimer::timeout,
                         [&] { seen.insert(testkit::queryRows(watcher, all).join(QLatin1Char(','))); });
        watch.start();
        messages.answer(platform::MbOk);
        EXPECT_TRUE(box->Saikotiku()) << messages.texts().join(QLatin1Char('\n')).toStdString();
        watch.stop();
        watcher.disconnect();
        seen.remove(before.join(QLatin1Char(',')));
        EXPECT_EQ(seen.values(), QStringList{c.locked.join(QLatin1Char(','))});
        // All rows are back as before after each case, so the next case starts from the same
        // state.
        EXPECT_EQ(testkit::queryRows(DM->IBDatabaseDEF, all), before);
    }
}

} // namespace
