// Carrying a data set of the test server's list out to this computer's stand-alone list
// and back in, through the data-selection dialog and a second dialog of processing type 5
// opened by name: the server row locked while the data set is out, unlocked when it came
// back, locked again when it did not, and the connection always switched back.
#include "ServerSystemFixture.h"

#include "common/ProgramSeams.h"
#include "datasets/operations/CarryOutController.h"
#include "datasets/selection/DataMochidashiBox.h"
#include "datasets/selection/DataSentakuBox.h"
#include "datasets/selection/DataSentakuOperationView.h"
#include "testkit/FbTest.h"
#include "testkit/Patience.h"
#include "testkit/ScopedEnv.h"
#include "ui/GridProcedures.h"
#include "ui/GridRecords.h"
#include "ui/GridView.h"
#include "ui/KeyStyleControls.h"
#include "ui/MessageBoxDialog.h"
#include "ui/PlButton.h"
#include "ui/kit/WindowHelpers.h"

#include <QApplication>
#include <QFile>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Chooses carry-out (0) or carry-in (1) in the carry-out dialog and closes the dialog's
// message boxes with OK.
class CarryScript : public QObject {
public:
    // Installed on the application object, the filter sees the Show event of every object, so
    // dialogs opened inside nested modal loops are answered without a handle on them; the
    // destructor removes it so no later object is scripted by a destroyed filter.
    CarryScript() { qApp->installEventFilter(this); }
    ~CarryScript() override { qApp->removeEventFilter(this); }
    // 0 checks the carry-out button and any other value the carry-in one; it is read when the
    // carry-out dialog shows, so set it before the run that opens the dialog.
    int choice = 0;
    // Main captions of every message box shown, in order, printed when an expectation fails.
    QStringList boxes;

protected:
    bool eventFilter(QObject* AObject, QEvent* AEvent) override
    {
        // Every path returns false, so the Show event still reaches its target and the dialog is
        // shown normally.
        if (AEvent->type() != QEvent::Show)
            return false;
        if (auto* dialog = qobject_cast<TDataMochidashiBox*>(AObject)) {
            // The answer is queued with a zero-delay timer so it runs from the dialog's own modal
            // event loop after the dialog is up; the guard turns null if the dialog is deleted
            // first, and the lambda then does nothing.
            QPointer<TDataMochidashiBox> guard(dialog);
            // Copied at show time, so changing `choice` afterwards does not alter the answer given
            // to this dialog.
            const int c = choice;
            QTimer::singleShot(0, dialog, [guard, c] {
                if (!guard)
                    return;
                (c == 0 ? guard->btnMochidashi : guard->btnMochikaeri)->setChecked(true);
                guard->btnOK->click();
            });
        } else if (auto* box = qobject_cast<TMessageBox*>(AObject)) {
            // The caption is recorded when the box shows, before it is closed.
            boxes << box->MainCaption;
            QPointer<TMessageBox> guard(box);
            QTimer::singleShot(0, box, [guard] {
                if (!guard)
                    return;
                // A box with an agreement check box gets it ticked before closing, so the box is
                // answered as agreed; done(1) ends its modal loop with result 1.
                if (guard->cboxAgree)
                    guard->cboxAgree->setChecked(true);
                guard->done(1);
            });
        }
        return false;
    }
};

// Sets up one server data-list row and a local stand-alone system database with two rows, and
// routes the launcher seam to `secondDialog`, so the carry-out and carry-in run in this process.
class CarryOutInServerTest : public ServerSystemTest {
protected:
    void SetUp() override
    {
        ServerSystemTest::SetUp();
        // If the base set-up failed fatally, the server parts below would be missing, so the rest
        // is skipped.
        if (HasFatalFailure())
            return;
        // The operator's second code; after a carry-out the server row's DATALOCK is expected to
        // hold this value (15).
        SystemDef.OPCODE2 = 15;
        SystemDef.OPNAME = QStringLiteral(u"山田");
        SystemDef.TEMP = local.file(QStringLiteral("temp"));
        SystemDef.SERVER_TEMP = root + QStringLiteral("/srvtemp");
        QDir().mkpath(SystemDef.TEMP);
        // Saved before any switch, so `expectServerContext` can check that the system database
        // path came back to it.
        serverDef = SystemDef.IBPATHDEF;
        serverFolder = addDataSet(1);
        describe(testkit::serverPath(serverFolder + QStringLiteral("/vsacc2.fdb")), {QStringLiteral(u"本社")});
        // Server row REC 1 with DATALOCK 0, pointing at the server data set; `open` focuses grid
        // row 0, which is this row.
        DM->IBDatabaseDEF.executeImmediate(
            QStringLiteral("INSERT INTO DATALIST (REC, GROUPID, ENTTEXT, PASNAME, DATACODE, SHOUGOU, DATATYPE, "
                           "CODETYPE, VER_MAJOR, VER_TEXT, NENDO, DATALOCK) "
                           "VALUES (1, 2, '%1', '%2', 'C1', '%1', 1, 1, 17, '17.0.0', 3, 0)")
                .arg(kCompany, serverFolder));
        // This computer's stand-alone area: its system database with one empty area and
        // one data set of the same company.
        AppInfo.HomeDir = QStringLiteral("brisko\\vostelzaimu2");
        // The tests expect the process, while switched to stand-alone, to use this folder as its
        // system database path.
        localDef = local.path() + QStringLiteral("/brisko/vostelzaimu2/data");
        QDir().mkpath(localDef);
        testkit::copySchemaDatabase(localDef + QStringLiteral("/vsaccdef2.fdb"), dbschema::DatabaseKind::System);
        // Local REC 1 is an empty slot (carry-out restores into it); REC 2 holds the same company
        // with one extra department, which carry-in must bring to the server.
        localEmpty = local.file(QStringLiteral("sa/0001"));
        localData = local.file(QStringLiteral("sa/0002"));
        QDir().mkpath(localEmpty);
        QDir().mkpath(localData);
        testkit::copySchemaDatabase(localData + QStringLiteral("/vsacc2.fdb"), dbschema::DatabaseKind::DataSet);
        describe(localData + QStringLiteral("/vsacc2.fdb"), {QStringLiteral(u"本社"), QStringLiteral(u"持出先で追加")});
        fb::Database def;
        def.setDatabaseName(localDef + QStringLiteral("/vsaccdef2.fdb"));
        def.params() << QStringLiteral("user_name=SYSDBA") << QStringLiteral("lc_ctype=UTF8");
        def.connect();
        // An empty ENTTEXT marks the row as an empty area.
        def.executeImmediate(
            QStringLiteral("INSERT INTO DATALIST (REC, GROUPID, ENTTEXT, PASNAME) VALUES (1, 2, '', '%1')")
                .arg(localEmpty));
        def.executeImmediate(QStringLiteral("INSERT INTO DATALIST (REC, GROUPID, ENTTEXT, PASNAME, SHOUGOU) "
                                            "VALUES (2, 2, '%1', '%2', '%1')")
                                 .arg(kCompany, localData));
        def.disconnect();
        // The launcher seam replaces starting another program: the second dialog runs in-process
        // and its modal result is returned as the launch result.
        installProgramSeams({.Launcher = [this](const QString& id, int style, const QString& options) {
            return secondDialog(id, style, options);
        }});
    }
    void TearDown() override
    {
        installProgramSeams({});
        // `box` is a QPointer, so this is a no-op if no dialog was opened; processEvents flushes
        // queued timers and deletions before the base tear-down.
        delete box.data();
        QApplication::processEvents();
        ServerSystemTest::TearDown();
    }

    static inline const QString kCompany = QStringLiteral(u"株式会社青葉商事");

    // The company's data set: its identity and departments.
    static void describe(const QString& database, const QStringList& departments)
    {
        fb::Database db;
        db.setDatabaseName(database);
        // A path containing ':' is opened with the server password, any other with "masterkey".
        db.params() << QStringLiteral("user_name=SYSDBA") << QStringLiteral("lc_ctype=UTF8")
                    << QStringLiteral("password=") + (database.contains(QLatin1Char(':'))
                                                          ? testkit::serverPassword()
                                                          : QStringLiteral("masterkey"));
        db.connect();
        db.executeImmediate(
            QStringLiteral("INSERT INTO ACCDEF1 (REC, ENTTEXT, SHOUGOU, DATATYPE, CODETYPE, KISHU, KIMATU) "
                           "VALUES (1, '%1', '%1', 1, 1, '2024-04-01', '2025-03-31')")
                .arg(kCompany));
        // Codes are (i+1)*10, i.e. 10, 20, …, so the ORDER BY BCODE queries return departments in
        // the order given here.
        for (int i = 0; i < departments.size(); ++i)
            db.executeImmediate(QStringLiteral("INSERT INTO BUMONMST (BCODE, BNAME) VALUES ('%1', '%2')")
                                    .arg((i + 1) * 10)
                                    .arg(departments[i]));
        db.disconnect();
    }
    QStringList serverDepartments() const
    {
        return testkit::queryRows(testkit::serverPath(serverFolder + QStringLiteral("/vsacc2.fdb")),
                                  QStringLiteral("SELECT BNAME FROM BUMONMST ORDER BY BCODE"),
                                  testkit::serverPassword());
    }
    static QStringList localDepartments(const QString& folder)
    {
        return testkit::queryRows(folder + QStringLiteral("/vsacc2.fdb"),
                                  QStringLiteral("SELECT BNAME FROM BUMONMST ORDER BY BCODE"));
    }
    // Reads DATALOCK of row 1 straight from the server's system database as text: "0" when free,
    // the locking operator's code otherwise.
    QString serverLock()
    {
        return testkit::queryValue(DM->IBDatabaseDEF, QStringLiteral("SELECT DATALOCK FROM DATALIST WHERE REC=1"));
    }

    // The launcher's screen: the data-selection dialog on the stand-alone list, the row of
    // `localRec` chosen with F12; its modal result.
    int secondDialog(const QString& id, int style, const QString& options)
    {
        // Recorded as "id|style|options"; the seen* values snapshot the process state at launch
        // time, i.e. inside the switch, since it is undone once the launcher returns.
        launched << QStringLiteral("%1|%2|%3").arg(id).arg(style).arg(options);
        seenAppConType = AppConType;
        seenServer = SystemDef.SERVERNAME;
        seenDef = SystemDef.IBPATHDEF;
        seenSeigenNasi = SystemDef.DataSeigenNasi;
        // Thrown before any dialog is made, to test that an error inside the switched part still
        // switches back.
        if (throwInside)
            throw std::runtime_error("the second dialog failed");
        auto* second = new TDataSentakuBox(nullptr);
        second->ManualFree = true;
        // Options arrive as '\r'-separated lines; FormStyle=2 is appended for the second dialog.
        QStringList lines = options.split(QLatin1Char('\r'));
        lines << QStringLiteral("FormStyle=2");
        second->SetOptions(lines);
        second->SetPrepare(true);
        second->show();
        QApplication::setActiveWindow(second);
        (void)QTest::qWaitForWindowActive(second, testkit::kPatienceMs);
        second->cxGridView1->setFocus();
        QApplication::processEvents();
        // The row is found by its REC value, not by grid index, since the two need not agree.
        for (int i = 0; i < second->cxGridView1->DataController()->RecordCount(); ++i)
            if (second->cxGridView1->DataController()->Value(i, dscRec).toInt() == localRec)
                FocusGridRecord(second->cxGridView1, i, dscNo, -1);
        // F12 selects the focused row; processEvents lets the dialog finish closing before its
        // result is read.
        second->F12Click();
        QApplication::processEvents();
        const int result = second->result();
        // Deleted before returning, so the second dialog's window is gone before the controller
        // continues.
        delete second;
        // Runs between the second dialog and the rest of the operation; the failure test uses it
        // to remove or spoil the transfer file.
        if (afterSecond)
            afterSecond();
        return result;
    }

    TDataSentakuBox& open()
    {
        box = new TDataSentakuBox(nullptr);
        box->ManualFree = true;
        box->SetOptions({QStringLiteral("SyoriType=1")});
        box->SetPrepare(true);
        box->show();
        QApplication::setActiveWindow(box);
        // EXPECT rather than ASSERT, since a fatal assertion cannot return from a function that
        // returns a reference.
        EXPECT_TRUE(QTest::qWaitForWindowActive(box, testkit::kPatienceMs));
        box->cxGridView1->setFocus();
        FocusGridRecord(box->cxGridView1, 0, dscNo, -1);
        QApplication::processEvents();
        return *box;
    }
    // Checks that the process is back on the server: client/server type, the loopback server, the
    // saved system database path and DataSeigenNasi 0; a DATALIST count of 1 shows IBDatabaseDEF
    // is on the server list (the local list has 2 rows).
    void expectServerContext()
    {
        EXPECT_EQ(AppConType, bratCS);
        EXPECT_EQ(SystemDef.SERVERNAME, QStringLiteral("127.0.0.1"));
        EXPECT_EQ(SystemDef.IBPATHDEF, serverDef);
        EXPECT_EQ(SystemDef.DataSeigenNasi, 0);
        EXPECT_EQ(testkit::queryValue(DM->IBDatabaseDEF, QStringLiteral("SELECT COUNT(*) FROM DATALIST")),
                  QStringLiteral("1"));
    }

    // Points VELMAR_DATA_ROOT at the local root for the fixture's lifetime and restores it
    // afterwards.
    testkit::ScopedEnv dataRoot{"VELMAR_DATA_ROOT", local.path()};
    CarryScript script;
    QPointer<TDataSentakuBox> box;
    QString serverDef, serverFolder, localDef, localEmpty, localData;
    // The local REC the second dialog selects; 1 is the empty slot, 2 the data set worked on.
    int localRec = 1;
    bool throwInside = false;
    std::function<void()> afterSecond;
    QStringList launched;
    TBrAppType seenAppConType = bratCS;
    QString seenServer, seenDef;
    int seenSeigenNasi = 0;
};

// Carried out: the server data set restored into the chosen stand-alone row, the server
// row locked for the operator's second code (F3 "持ち出し"); carried back in: the
// stand-alone data set saved and restored over the server's, the row unlocked.
TEST_F(CarryOutInServerTest, CarryOutLocksAndCarryInUnlocksTheServerRow)
{
    open();
    ASSERT_EQ(ButtonCaption(box->F3), QStringLiteral(u"F3:持ち出し"));
    script.choice = 0;
    localRec = 1;
    // F3 starts the carry-out; the script answers the carry-out dialog with `choice` 0.
    QTest::keyClick(box->cxGridView1, Qt::Key_F3);
    QApplication::processEvents();
    ASSERT_EQ(launched.size(), 1) << messages.texts().join(QLatin1Char('|')).toStdString();
    // Carry-out launches the second dialog in processing type 5 with a restore, the transfer
    // file's folder being SystemDef.TEMP.
    EXPECT_EQ(launched[0],
              QStringLiteral("BrDataSenkaku|1|SyoriType=5\rOnlySA_Syori=Restore\rOnlySA_BackupPath=") + SystemDef.TEMP);
    // Inside the switch the process was stand-alone, with no server name, the local system
    // database and DataSeigenNasi 1.
    EXPECT_EQ(seenAppConType, bratSA);
    EXPECT_TRUE(seenServer.isEmpty());
    EXPECT_EQ(seenDef, localDef);
    EXPECT_EQ(seenSeigenNasi, 1);
    // The server data set's single department arrived in the local empty slot.
    EXPECT_EQ(localDepartments(localEmpty), QStringList{QStringLiteral(u"本社")});
    // The server row is locked with the operator's second code, and the grid's lock column shows
    // it.
    EXPECT_EQ(serverLock(), QStringLiteral("15"));
    EXPECT_EQ(box->cxGridView1->DataController()->Value(0, dscLock).toInt(), 1);
    expectServerContext();

    // Back in from the stand-alone data set that was worked on.
    script.choice = 1;
    localRec = 2;
    // The carry-in runs the controller directly on the dialog's operation view rather than through
    // F3.
    ASSERT_TRUE(TCarryOutController(box->OperationView()).Run())
        << messages.texts().join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(launched.size(), 2);
    EXPECT_EQ(launched[1],
              QStringLiteral("BrDataSenkaku|1|SyoriType=5\rOnlySA_Syori=Backup\rOnlySA_BackupPath=") + SystemDef.TEMP);
    // Both departments on the server show the stand-alone data set was restored over the server's.
    EXPECT_EQ(serverDepartments(), (QStringList{QStringLiteral(u"本社"), QStringLiteral(u"持出先で追加")}))
        << messages.texts().join(QLatin1Char('|')).toStdString() << script.boxes.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(serverLock(), QStringLiteral("0"));
    EXPECT_EQ(box->cxGridView1->DataController()->Value(0, dscLock).toInt(), 0);
    expectServerContext();
}

// A carry-in whose restore did not succeed (no transfer file: nothing restored; a spoiled
// one: the restore failed) locks the row again for the operator who had it, and the
// server's data set is as it was.
TEST_F(CarryOutInServerTest, AFailedCarryInLocksTheRowAgain)
{
    // The row starts locked by code 7, as if carried out earlier by that operator, so the relock
    // can be told apart from OPCODE2 15.
    DM->IBDatabaseDEF.executeImmediate(QStringLiteral("UPDATE DATALIST SET DATALOCK=7 WHERE REC=1"));
    open();
    ASSERT_EQ(box->cxGridView1->DataController()->Value(0, dscDataLock).toInt(), 7);
    // The transfer file written by the local backup and read by the server restore.
    const QString transfer = SystemDef.TEMP + QStringLiteral("/vsacc2.fbk");
    struct Case {
        const char* name;
        std::function<void()> spoil;
        bool noFileMessage;
    };
    const Case cases[] = {
        {"no transfer file", [&] { QFile::remove(transfer); }, true},
        {"spoiled transfer file", [&] { testkit::writeBytes(transfer, QByteArray(4096, 'z')); }, false},
    };
    script.choice = 1;
    localRec = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Runs after the local backup and before the server restore, so the restore finds no file
        // or a spoiled one.
        afterSecond = c.spoil;
        messages.clear();
        // Run still returns true when the restore does not succeed.
        EXPECT_TRUE(TCarryOutController(box->OperationView()).Run());
        EXPECT_EQ(messages.texts().filter(QStringLiteral(u"バックアップファイル(vsacc2.fbk)がありませんでした")).size(),
                  c.noFileMessage ? 1 : 0);
        // The lock goes back to 7, the code that held it, not to OPCODE2.
        EXPECT_EQ(serverLock(), QStringLiteral("7"));
        EXPECT_EQ(box->cxGridView1->DataController()->Value(0, dscLock).toInt(), 1);
        EXPECT_EQ(box->cxGridView1->DataController()->Value(0, dscDataLock).toInt(), 7);
        EXPECT_EQ(serverDepartments(), QStringList{QStringLiteral(u"本社")});
        expectServerContext();
    }
}

// An error inside the switched part still switches the process back to the server and
// its system database, and changes no lock.
TEST_F(CarryOutInServerTest, AnErrorInsideTheSwitchSwitchesBack)
{
    open();
    // The error is raised for both the carry-out and the carry-in choice.
    for (const int choice : {0, 1}) {
        SCOPED_TRACE(choice);
        script.choice = choice;
        throwInside = true;
        // The exception leaves Run; seenAppConType being stand-alone shows the switch had happened
        // before the throw.
        EXPECT_THROW(TCarryOutController(box->OperationView()).Run(), std::runtime_error);
        EXPECT_EQ(seenAppConType, bratSA);
        expectServerContext();
        // No lock was taken, so the row stays at 0.
        EXPECT_EQ(serverLock(), QStringLiteral("0"));
    }
}

} // namespace
