// The data-version gate and the update runner on real embedded databases: the gate's
// answers for versions around the newest step and the ceiling 17.0.0, and runs with
// steps that succeed, fail, miss a file or raise, with backup and restore.
#include "datasets/migration/DbUpdateBox.h"
#include "common/AppInfo.h"
#include "common/AppTerminate.h"
#include "common/ConstantTables.h"
#include "common/ProcessValues.h"
#include "common/SystemDef.h"
#include "data/BalanceEngineSeams.h"
#include "data/DataInfomation.h"
#include "data/DataModule.h"
#include "data/DataModuleSeams.h"
#include "datasets/lists/DataSentakuListCtl.h"
#include "ledger/BalanceEngineSetup.h"
#include "platform/firebird/Database.h"
#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"
#include "testkit/FbTest.h"
#include "testkit/SchemaDb.h"
#include "testkit/ScopedEnv.h"
#include "testkit/ScriptedMessages.h"
#include "testkit/TempDir.h"
#include "ui/KeyStyleControls.h"
#include "ui/MessageBoxDialog.h"
#include "ui/PlButton.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

// The final error text of a failed data-set run. The backup and restore failure messages start
// with it and append their details.
const QString kDatFailed = QStringLiteral(u"会計データの更新に失敗しました。");
// The information message shown when another attachment holds the data set. Each \r starts a new
// line in the box.
const QString kDatInUse = QStringLiteral(u"現在、他のオペレータが会計データを利用中です。\rデータベースの更新を行うには"
                                         u"会計データの利用を停止するようにご連絡して下さい。");

// A database file opened by a second attachment, as another program (or an update
// step) would open it.
class Attachment {
public:
    // Connects as SYSDBA with UTF8 on construction. Tests keep one alive to hold a file open, as
    // DataSetInUseIsRefused and stepHoldingTheDatabase do, and use temporaries for one-off
    // statements.
    explicit Attachment(const QString& path)
    {
        db.setDatabaseName(path);
        db.params() << QStringLiteral("user_name=SYSDBA") << QStringLiteral("lc_ctype=UTF8");
        db.connect();
    }
    void exec(const QString& sql) { db.executeImmediate(sql); }
    // Rows come back with their columns joined by '|', for example "17|1" for MAJOR and MINOR1.
    QStringList rows(const QString& query) { return testkit::queryRows(db, query); }
    fb::Database db;
};

class DbUpdateBoxTest : public ::testing::Test {
protected:
    // Every test starts from prepare and ends with finish. RunnerTable also calls both between its
    // cases for a fresh start.
    void SetUp() override { prepare(); }
    void TearDown() override { finish(); }

    // A fresh system database and data set in a folder of their own, with a new data
    // module and dialog.
    void prepare()
    {
        // caseNo grows on each prepare, so each one works in a new folder (c1, c2, …). A backup or
        // file left by an earlier case is never seen by the next.
        const QString base = dir.file(QStringLiteral("c%1").arg(++caseNo));
        ran.clear();
        backupSeen.clear();
        nextStep = 0;
        messages.clear();
        // Every global the box and data module read is reset and its seams reinstalled. The empty
        // terminate handler is set back to nullptr in finish.
        resetProcessValues();
        resetSystemDef();
        resetAppInfo();
        resetProductConstants();
        resetDataModule();
        installDataInfomation();
        installDataListRows();
        installBalanceEngine();
        setTerminateApplicationHandler([] {});
        // Standalone connection with operator group 1, code 10003. The system and data-set paths,
        // temp, user and log folders all lie inside this case's folder.
        AppConType = bratSA;
        SystemDef.GROUPID = 1;
        SystemDef.OPCODE = 10003;
        SystemDef.OPNAME = QStringLiteral(u"山田");
        SystemDef.IBUSER = QStringLiteral("SYSDBA");
        SystemDef.PASWORD = QStringLiteral("masterkey");
        SystemDef.IBPATHDEF = base + QStringLiteral("/def");
        SystemDef.IBPATHDAT = base + QStringLiteral("/DATA/0001");
        SystemDef.APPTEMP = base + QStringLiteral("/temp");
        SystemDef.USER = base + QStringLiteral("/user");
        SystemDef.LOG = base + QStringLiteral("/log");
        for (const QString& d :
             {SystemDef.IBPATHDEF, SystemDef.IBPATHDAT, SystemDef.APPTEMP, SystemDef.USER, SystemDef.LOG})
            QDir().mkpath(d);
        // The system database and the data set are copied fresh from their schemas.
        testkit::copySchemaDatabase(defFile(), dbschema::DatabaseKind::System);
        testkit::copySchemaDatabase(datFile(), dbschema::DatabaseKind::DataSet);
        // The basic information that the reconnection after a run reads.
        Attachment(datFile()).exec(QStringLiteral("INSERT INTO ACCDEF1 (REC, DATATYPE, CODETYPE, SIME, KAISINO, KISHU, "
                                                  "KIMATU, KAISI) VALUES (1, 1, 1, 99, 1, '2024-04-01', '2025-03-31', "
                                                  "'2024-04-01')"));
        box = std::make_unique<TDbUpdateBox>();
    }
    // The box goes first, then the data module, which is deleted and nulled. Only then are the
    // seams and globals reset.
    void finish()
    {
        box.reset();
        delete DM;
        DM = nullptr;
        resetDataModuleSeams();
        installBalanceEngineSeams(nullptr);
        setTerminateApplicationHandler(nullptr);
        resetProcessValues();
        resetSystemDef();
        resetAppInfo();
        resetProductConstants();
    }

    QString defFile() const { return SystemDef.IBPATHDEF + QStringLiteral("/vsaccdef2.fdb"); }
    QString datFile() const { return SystemDef.IBPATHDAT + QStringLiteral("/vsacc2.fdb"); }

    // A step that puts its version row into the data set, as a real step raises the data
    // version, and answers `answer`. It notes its number in `ran`, and whether the backup
    // file existed while it ran.
    TDbUpdateListRec step(int major, int minor, int rev, int answer, int dbHenko = 1)
    {
        TDbUpdateListRec rec;
        rec.Major = major;
        rec.Minor = minor;
        rec.Rev = rev;
        rec.DbHenko = dbHenko;
        rec.Comment1 = QStringLiteral("step %1.%2.%3").arg(major).arg(minor).arg(rev);
        rec.Comment2 = QStringLiteral("long text of %1.%2.%3").arg(major).arg(minor).arg(rev);
        // Numbers restart at 0 on each prepare, so `ran` lists steps in creation order; {0, 1, 2}
        // means the first three.
        const int number = nextStep++;
        // REC is 10 plus the step number, so step 0 writes REC 10, the row
        // FailedRestoreIsTheRunsFailure reads back.
        rec.UpdateFunc = [this, major, minor, rev, answer, number] {
            ran.push_back(number);
            // Records whether the backup file exists at the moment the step runs. RunnerTable
            // expects that only when the steps carry a DbHenko weight.
            backupSeen.push_back(QFileInfo::exists(box->BackupFilePath()));
            Attachment a(datFile());
            a.exec(QStringLiteral("INSERT INTO ACCVERSION (REC, MAJOR, MINOR1, MINOR2) VALUES (%1, %2, %3, %4)")
                       .arg(10 + number)
                       .arg(major)
                       .arg(minor)
                       .arg(rev));
            // -99 throws instead of answering. Any other value is returned as is. In RunnerTable,
            // 1 marks the row done, 0 and 7 mark it failed, and 18 gives the file-missing status.
            if (answer == -99)
                throw std::runtime_error("step broke");
            return answer;
        };
        return rec;
    }

    // A failing step (17.1.0, answer 0) that leaves the database open in `AHeld`
    // afterwards, so that the restore after it cannot replace the database.
    TDbUpdateListRec stepHoldingTheDatabase(std::unique_ptr<Attachment>& AHeld)
    {
        // Built on the plain failing step 17.1.0, which writes REC 10 and answers 0.
        TDbUpdateListRec failing = step(17, 1, 0, 0);
        // The attachment is opened after the inner step wrote its row and is stored through the
        // caller's reference. The caller's unique_ptr therefore holds the file open past the
        // runner's restore and must outlive the run.
        failing.UpdateFunc = [this, &AHeld, inner = failing.UpdateFunc] {
            const int answer = inner();
            AHeld = std::make_unique<Attachment>(datFile());
            return answer;
        };
        return failing;
    }

    QStringList versionRows()
    {
        return Attachment(datFile()).rows(
            QStringLiteral("SELECT REC, MAJOR, MINOR1, MINOR2 FROM ACCVERSION ORDER BY REC"));
    }

    // Each row's status text and image index joined by '/'. A finished row ends in "/0", a failed
    // one in "/1", and a row never reached reads "/-1" with empty text.
    QStringList statuses() const
    {
        QStringList out;
        for (int r = 0; r < box->ListView1->rowCount(); ++r)
            out << box->RowStatus(r) + QLatin1Char('/') + QString::number(box->RowImage(r));
        return out;
    }

    // Ticks the agree box and clicks OK, as the operator does.
    void agreeAndRun()
    {
        // setChecked emits no click, so the click handler is called directly to enable OK.
        box->cboxAgree->setChecked(true);
        box->cboxAgreeClick();
        ASSERT_TRUE(box->btnOk->isEnabled());
        // The click runs the whole update before returning, so result() and the files can be
        // checked right after.
        box->btnOk->click();
    }

    testkit::TempDir dir;
    // Points the data-root variable at the temp folder for the life of the fixture.
    testkit::ScopedEnv root{"VELMAR_DATA_ROOT", dir.path()};
    testkit::ScriptedMessages messages;
    std::unique_ptr<TDbUpdateBox> box;
    std::vector<int> ran;
    std::vector<bool> backupSeen;
    int nextStep = 0;
    int caseNo = 0;
};

// --- The gate ------------------------------------------------------------------------

TEST_F(DbUpdateBoxTest, GateWithoutStepsRestsOnTheCeiling)
{
    // kind 1 is the data set and kind 0 the system database. connect is DataConnectFlg's expected
    // value. read is the version as DBVersion() reports it.
    struct Case {
        int kind;
        const char* version;
        int connect;
        const char* read;
    };
    // With no steps the ceiling 17.0.0 decides. Versions up to it give 1, a higher revision within
    // 17.0 gives 2, and 17.1.0 or above gives 0. The system kind gives 1 even for 18.0.0.
    const Case cases[] = {
        {1, "16.2.1", 1, "16.2.1"},
        {1, "17.0.0", 1, "17.0.0"},
        {1, "17.0.3", 2, "17.0.3"},
        {1, "17.1.0", 0, "17.1.0"},
        {1, "18.0.0", 0, "18.0.0"},
        {1, "16.9.9", 1, "16.9.9"},
        // Malformed texts are 0.0.0, or 0 in a part that is no number.
        {1, "17.0", 1, "0.0.0"},
        {1, "17.0.0.1", 1, "0.0.0"},
        {1, "abc", 1, "0.0.0"},
        {1, "17.x.3", 2, "17.0.3"},
        {1, "18..", 0, "18.0.0"},
        // The system database is always usable.
        {0, "18.0.0", 1, "18.0.0"},
        {0, "17.0.3", 1, "17.0.3"},
    };
    // Without steps no update is ever needed and the list stays empty.
    for (const Case& c : cases) {
        box->DbUpdateInit(static_cast<std::uint8_t>(c.kind), QString::fromLatin1(c.version));
        EXPECT_FALSE(box->DataUpdateJikkoFlg()) << c.version;
        EXPECT_EQ(box->DataConnectFlg(), c.connect) << c.kind << " " << c.version;
        EXPECT_EQ(box->DBVersion(), QString::fromLatin1(c.read)) << c.version;
        EXPECT_EQ(box->ListView1->rowCount(), 0);
    }
    // A run with nothing listed returns -1 and shows no message.
    EXPECT_EQ(box->DbUpdateJikkou(1), -1);
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(DbUpdateBoxTest, GateFindsTheFirstNewerStep)
{
    // Five steps, two with DbHenko 0 and 2, so the version order alone decides what is listed.
    TArrayDbUpdateListRec list{step(16, 5, 0, 1), step(17, 0, 5, 1), step(17, 1, 2, 1, 0), step(17, 1, 9, 1, 2),
                               step(17, 2, 0, 1)};
    box->SetDbUpdateList(1, list);
    struct Case {
        const char* version;
        bool update;
        int connect;
        QStringList rows;
        int backupWeight; // shown through a run's decision below
    };
    // Listed are the first step newer than the database and every step after it; for example,
    // 17.1.5 lists 17.1.9 and 17.2.0. The newest step acts as the ceiling: 17.2.1 gives 2 and
    // 17.3.0 gives 0. "17.1" reads as 0.0.0, so all five are listed.
    const Case cases[] = {
        {"0.0.0", true, 1, {"16.5.0", "17.0.5", "17.1.2", "17.1.9", "17.2.0"}, 5},
        {"16.4.9", true, 1, {"16.5.0", "17.0.5", "17.1.2", "17.1.9", "17.2.0"}, 5},
        {"16.9.0", true, 1, {"17.0.5", "17.1.2", "17.1.9", "17.2.0"}, 4},
        {"17.0.5", true, 1, {"17.1.2", "17.1.9", "17.2.0"}, 3},
        {"17.1.5", true, 1, {"17.1.9", "17.2.0"}, 3},
        {"17.1.9", true, 1, {"17.2.0"}, 1},
        {"17.2.0", false, 1, {}, 0},
        {"17.2.1", false, 2, {}, 0},
        {"17.3.0", false, 0, {}, 0},
        {"18.0.0", false, 0, {}, 0},
        {"17.1", true, 1, {"16.5.0", "17.0.5", "17.1.2", "17.1.9", "17.2.0"}, 5},
    };
    for (const Case& c : cases) {
        box->DbUpdateInit(1, QString::fromLatin1(c.version));
        EXPECT_EQ(box->DataUpdateJikkoFlg(), c.update) << c.version;
        EXPECT_EQ(box->DataConnectFlg(), c.connect) << c.version;
        QStringList rows;
        for (int r = 0; r < box->ListView1->rowCount(); ++r)
            rows << box->ListView1->item(r, 0)->text();
        EXPECT_EQ(rows, c.rows) << c.version;
    }

    // The first row is selected and its long text shown; another row shows its own.
    box->DbUpdateInit(1, QStringLiteral("17.1.5"));
    EXPECT_EQ(box->ListView1->currentRow(), 0);
    EXPECT_EQ(box->ListView1->item(0, 1)->text(), QStringLiteral("step 17.1.9"));
    EXPECT_EQ(box->RichEdit1->toPlainText(), QStringLiteral("long text of 17.1.9"));
    box->ListView1->setCurrentCell(1, 0);
    EXPECT_EQ(box->RichEdit1->toPlainText(), QStringLiteral("long text of 17.2.0"));
    EXPECT_EQ(box->ListView1->horizontalHeaderItem(0)->text(), QStringLiteral("Ver."));
    EXPECT_EQ(box->ListView1->horizontalHeaderItem(1)->text(), QStringLiteral(u"説明"));
    EXPECT_EQ(box->ListView1->horizontalHeaderItem(2)->text(), QStringLiteral(u"状況"));
}

TEST_F(DbUpdateBoxTest, DialogOfEachDatabaseKindAndTheAgreeRule)
{
    // The data-set kind shows the three warning lines, Cancel, the agree box and the green image.
    // OK stays disabled until the box is ticked.
    box->DbUpdateInit(1, QStringLiteral("17.0.0"));
    EXPECT_EQ(box->windowTitle(), QStringLiteral(u"データベースの更新"));
    EXPECT_EQ(box->lblTitle1->text(), QStringLiteral(u"会計データの更新を行います。"));
    EXPECT_EQ(box->lblTitle2->text(),
              QStringLiteral(u"バックアップを取得せずに、この処理を行うと元に戻すことが出来ません。"));
    EXPECT_EQ(box->lblTitle3->text(), QStringLiteral(u"必ずバックアップを取得後に実行することを強く推奨します。"));
    EXPECT_FALSE(box->btnCancel->isHidden());
    EXPECT_FALSE(box->cboxAgree->isHidden());
    EXPECT_FALSE(box->ImageGrn->isHidden());
    EXPECT_TRUE(box->ImageRed->isHidden());
    EXPECT_FALSE(box->btnOk->isEnabled());
    box->cboxAgree->click();
    EXPECT_TRUE(box->btnOk->isEnabled());
    box->cboxAgree->click();
    EXPECT_FALSE(box->btnOk->isEnabled());
    // The selection dialog keeps the box for the next data set: consent given once is asked
    // for again.
    box->cboxAgree->click();
    // Re-initialising clears the tick and disables OK again.
    box->DbUpdateInit(1, QStringLiteral("17.0.0"));
    EXPECT_FALSE(box->cboxAgree->isChecked());
    EXPECT_FALSE(box->btnOk->isEnabled());

    // The system kind has no warning lines, Cancel or agree box, and OK is enabled at once.
    box->DbUpdateInit(0, QStringLiteral("17.0.0"));
    EXPECT_EQ(box->lblTitle1->text(), QStringLiteral(u"システムデータの更新を行います。"));
    EXPECT_TRUE(box->lblTitle2->text().isEmpty());
    EXPECT_TRUE(box->lblTitle3->text().isEmpty());
    EXPECT_TRUE(box->btnCancel->isHidden());
    EXPECT_TRUE(box->cboxAgree->isHidden());
    EXPECT_TRUE(box->ImageGrn->isHidden());
    EXPECT_FALSE(box->ImageRed->isHidden());
    EXPECT_TRUE(box->btnOk->isEnabled());
}

TEST_F(DbUpdateBoxTest, VersionReadFromTheDatabaseOrReportedWhenItCannotBe)
{
    // Not connected: the reporter gets the failure and the version stays 0.0.0.
    box->DbUpdateInit(1);
    EXPECT_EQ(box->DBVersion(), QStringLiteral("0.0.0"));
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.texts()[0].startsWith(QStringLiteral(u"データベースバージョンの取得に失敗しました。")))
        << messages.texts()[0].toStdString();
    messages.clear();

    // The newest row counts, not the first one.
    Attachment(datFile()).exec(
        QStringLiteral("INSERT INTO ACCVERSION (REC, MAJOR, MINOR1, MINOR2) VALUES (2, 17, 0, 4)"));
    Attachment(datFile()).exec(
        QStringLiteral("INSERT INTO ACCVERSION (REC, MAJOR, MINOR1, MINOR2) VALUES (3, 16, 9, 9)"));
    // The data set must be connected through the data module for the read to succeed, unlike at
    // the start of this test.
    ASSERT_TRUE(DM->fnAccDatConnected(QString(), QString(), false));
    box->DbUpdateInit(1);
    EXPECT_EQ(box->DBVersion(), QStringLiteral("17.0.4"));
    // 17.0.4 is above the ceiling but within 17.0, hence 2.
    EXPECT_EQ(box->DataConnectFlg(), 2);
    // The read leaves the box's data-set transaction closed.
    EXPECT_FALSE(box->IBTransactionDAT.inTransaction());

    ASSERT_TRUE(DM->fnAccDefConnected(QString(), true));
    // An empty VERSION table reads as 0.0.0 without a message, as the final check shows.
    Attachment(defFile()).exec(QStringLiteral("DELETE FROM VERSION"));
    box->DbUpdateInit(0);
    EXPECT_EQ(box->DBVersion(), QStringLiteral("0.0.0"));
    Attachment(defFile()).exec(QStringLiteral("INSERT INTO VERSION (MAJOR, MINOR1, MINOR2) VALUES (18, 2, 1)"));
    box->DbUpdateInit(0);
    EXPECT_EQ(box->DBVersion(), QStringLiteral("18.2.1"));
    EXPECT_EQ(box->DataConnectFlg(), 1);
    EXPECT_TRUE(messages.messages().empty()) << messages.texts().join(QLatin1Char('|')).toStdString();
}

// --- The runner ----------------------------------------------------------------------

TEST_F(DbUpdateBoxTest, RunnerTable)
{
    // answers are fed to the three steps in order. modal is the dialog's result: 1 on success, 4
    // on failure. restored says the version rows match those before the run. backup says each step
    // saw the backup file.
    struct Case {
        const char* name;
        std::vector<int> answers; // of the steps 17.1.0, 17.2.0, 17.3.0
        int dbHenko;
        std::vector<int> ran;
        QStringList statuses;
        int modal;
        bool restored; // the data set is as it was before the run
        bool backup;
    };
    // In the last case DbHenko 0 means no backup is taken and nothing is restored. The two steps
    // that ran leave their version rows behind.
    const Case cases[] = {
        {"all succeed",
         {1, 1, 1},
         1,
         {0, 1, 2},
         {QStringLiteral(u"完了/0"), QStringLiteral(u"完了/0"), QStringLiteral(u"完了/0")},
         1,
         false,
         true},
        {"second fails",
         {1, 0, 1},
         1,
         {0, 1},
         {QStringLiteral(u"完了/0"), QStringLiteral(u"失敗/1"), QStringLiteral(u"/-1")},
         4,
         true,
         true},
        {"file missing",
         {1, 18, 1},
         1,
         {0, 1},
         {QStringLiteral(u"完了/0"), QStringLiteral(u"ﾌｧｲﾙ不足/1"), QStringLiteral(u"/-1")},
         4,
         true,
         true},
        {"first raises",
         {-99, 1, 1},
         1,
         {0},
         {QStringLiteral(u"失敗/1"), QStringLiteral(u"/-1"), QStringLiteral(u"/-1")},
         4,
         true,
         true},
        {"no weight, fails",
         {1, 7, 1},
         0,
         {0, 1},
         {QStringLiteral(u"完了/0"), QStringLiteral(u"失敗/1"), QStringLiteral(u"/-1")},
         4,
         false,
         false},
    };
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp already prepared the first case, so only later cases tear down and start again.
        if (!first) {
            finish();
            prepare();
        }
        first = false;
        const QStringList before = versionRows();
        // Both databases are connected before the gate reads the version and before the run.
        ASSERT_TRUE(DM->fnAccDefConnected(QString(), true));
        ASSERT_TRUE(DM->fnAccDatConnected(QString(), QString(), false));
        box->SetDbUpdateList(1, TArrayDbUpdateListRec{step(17, 1, 0, c.answers[0], c.dbHenko),
                                                      step(17, 2, 0, c.answers[1], c.dbHenko),
                                                      step(17, 3, 0, c.answers[2], c.dbHenko)});
        box->DbUpdateInit(1);
        ASSERT_TRUE(box->DataUpdateJikkoFlg());
        // Cleared so only the run's own messages are checked below.
        messages.clear();

        agreeAndRun();
        EXPECT_EQ(ran, c.ran);
        EXPECT_EQ(statuses(), c.statuses);
        EXPECT_EQ(box->result(), c.modal);
        for (bool seen : backupSeen)
            EXPECT_EQ(seen, c.backup);
        // The backup file goes after the run.
        EXPECT_FALSE(QFileInfo::exists(box->BackupFilePath()));
        EXPECT_EQ(box->BackupFilePath(), SystemDef.APPTEMP + QStringLiteral("/dataup.fbk"));
        EXPECT_TRUE(box->pnlProgress->isHidden());
        // The bar's maximum is the step count and its value the number of rows marked done;
        // "second fails", for example, ends at 1 of 3.
        EXPECT_EQ(box->ProgressBar1->maximum(), 3);
        EXPECT_EQ(box->ProgressBar1->value(),
                  std::count(c.statuses.begin(), c.statuses.end(), QStringLiteral(u"完了/0")));

        const QStringList after = versionRows();
        // A restored run matches exactly. Otherwise each step that ran added one version row.
        if (c.restored)
            EXPECT_EQ(after, before);
        else
            EXPECT_EQ(after.size(), before.size() + static_cast<qsizetype>(c.ran.size()));
        // The data set is connected again afterwards.
        EXPECT_TRUE(DM->IBDatabaseDAT.connected());

        // Success shows no message. Re-initialising then reads 17.3.0 and finds no step left.
        if (c.modal == 1) {
            EXPECT_TRUE(box->DataUpdateKekkaFlg());
            EXPECT_EQ(box->DBVersion(), QStringLiteral("17.3.0"));
            EXPECT_TRUE(messages.messages().empty()) << messages.texts().join(QLatin1Char('|')).toStdString();
            // The steps wrote their versions: the gate now has nothing left to do.
            box->DbUpdateInit(1);
            EXPECT_EQ(box->DBVersion(), QStringLiteral("17.3.0"));
            EXPECT_FALSE(box->DataUpdateJikkoFlg());
        } else {
            EXPECT_FALSE(box->DataUpdateKekkaFlg());
            ASSERT_FALSE(messages.messages().empty());
            // The failure message is the last one, without error details: the restore
            // (or the run without backup) did not fail.
            const platform::MessageRequest& last = messages.messages().back();
            EXPECT_EQ(last.kind, platform::MessageKind::Error);
            EXPECT_EQ(last.text, kDatFailed);
        }
    }
}

TEST_F(DbUpdateBoxTest, FailedBackupRunsNoStep)
{
    ASSERT_TRUE(DM->fnAccDefConnected(QString(), true));
    box->SetDbUpdateList(1, TArrayDbUpdateListRec{step(17, 1, 0, 1)});
    box->DbUpdateInit(1, QStringLiteral("17.0.0"));
    // The temporary folder is gone: the backup cannot be written.
    QDir(SystemDef.APPTEMP).removeRecursively();
    const QStringList before = versionRows();
    agreeAndRun();
    EXPECT_TRUE(ran.empty());
    // The run ends as a failure before any step, and the version rows are untouched.
    EXPECT_EQ(box->result(), 4);
    EXPECT_EQ(versionRows(), before);
    ASSERT_FALSE(messages.messages().empty());
    const platform::MessageRequest& last = messages.messages().back();
    // The worker's error, with the reason why the backup could not be written.
    EXPECT_TRUE(last.text.startsWith(kDatFailed + QStringLiteral(u"\r[エラー内容]\rデータベースの保存に失敗しました。\r"
                                                                 u"データベースの保存処理を中止しました。\r[詳細]\r")))
        << last.text.toStdString();
    EXPECT_TRUE(last.text.contains(QStringLiteral(u"フォルダ「%1」が見つかりません。").arg(SystemDef.APPTEMP)))
        << last.text.toStdString();
    // The worker's error number for the backup that could not be written.
    EXPECT_EQ(box->BackupRestoreErrInfo().ErrNo, QStringLiteral("100"));
}

TEST_F(DbUpdateBoxTest, FailedRestoreIsTheRunsFailure)
{
    ASSERT_TRUE(DM->fnAccDefConnected(QString(), true));
    std::unique_ptr<Attachment> held;
    box->SetDbUpdateList(1, TArrayDbUpdateListRec{stepHoldingTheDatabase(held)});
    box->DbUpdateInit(1, QStringLiteral("17.0.0"));
    // Called directly without the dialog: the failed step and the refused restore give -1.
    EXPECT_EQ(box->DbUpdateJikkou(1), -1);
    EXPECT_FALSE(box->DataUpdateKekkaFlg());
    // The worker refuses to restore over a database another connection holds.
    EXPECT_EQ(box->BackupRestoreErrInfo().ErrNo, QStringLiteral("202"));
    EXPECT_EQ(box->BackupRestoreErrInfo().ErrMessage1,
              QStringLiteral(u"このデータは他のオペレータが使用中のため復元処理を行うことが出来ません。"));
    EXPECT_EQ(box->BackupRestoreErrInfo().ErrMessage2, QStringLiteral(u"データベースの復元処理を中止しました。"));
    // The database the step left stays in place.
    EXPECT_EQ(held->rows(QStringLiteral("SELECT MAJOR, MINOR1 FROM ACCVERSION WHERE REC = 10")), QStringList{"17|1"});
}

// When the database could not be brought back after a failed step, the backup taken
// before the run is the only copy of it as it was: it stays. A run that ends sound, or is
// brought back, leaves none (RunnerTable).
TEST_F(DbUpdateBoxTest, AFailedRestoreKeepsTheBackupFile)
{
    ASSERT_TRUE(DM->fnAccDefConnected(QString(), true));
    ASSERT_TRUE(DM->fnAccDatConnected(QString(), QString(), false));
    std::unique_ptr<Attachment> held;
    box->SetDbUpdateList(1, TArrayDbUpdateListRec{stepHoldingTheDatabase(held)});
    box->DbUpdateInit(1);
    ASSERT_TRUE(box->DataUpdateJikkoFlg());
    agreeAndRun();
    EXPECT_EQ(box->BackupRestoreErrInfo().ErrNo, QStringLiteral("202"));
    EXPECT_FALSE(box->DataUpdateKekkaFlg());
    // A size check in bytes that a real backup file was written and kept.
    EXPECT_TRUE(QFileInfo(box->BackupFilePath()).size() > 10000);
    // Released so the held file does not stay open into teardown.
    held.reset();
}

// A kept backup is never overwritten: two runs in a row whose restore fails keep a backup
// each, the second beside the first, and each failure message says where its backup lies.
TEST_F(DbUpdateBoxTest, TwoFailedRunsInARowKeepBothBackups)
{
    ASSERT_TRUE(DM->fnAccDefConnected(QString(), true));
    ASSERT_TRUE(DM->fnAccDatConnected(QString(), QString(), false));
    // A kept backup blocks its name, so the second run writes a numbered file beside it.
    const QString first = SystemDef.APPTEMP + QStringLiteral("/dataup.fbk");
    const QString second = SystemDef.APPTEMP + QStringLiteral("/dataup-2.fbk");
    QByteArray firstBytes;
    for (const QString& expected : {first, second}) {
        SCOPED_TRACE(expected.toStdString());
        std::unique_ptr<Attachment> held;
        box->SetDbUpdateList(1, TArrayDbUpdateListRec{stepHoldingTheDatabase(held)});
        box->DbUpdateInit(1, QStringLiteral("17.0.0"));
        ASSERT_TRUE(box->DataUpdateJikkoFlg());
        messages.clear();
        agreeAndRun();
        // Released right after the run, so the next iteration's restore is not blocked by this
        // holder.
        held.reset();
        EXPECT_EQ(box->BackupRestoreErrInfo().ErrNo, QStringLiteral("202"));
        EXPECT_EQ(box->BackupFilePath(), expected);
        ASSERT_FALSE(messages.messages().empty());
        const QString text = messages.messages().back().text;
        EXPECT_TRUE(text.startsWith(kDatFailed + QStringLiteral(u"\r[エラー内容]\r"))) << text.toStdString();
        // The message ends with the path of the backup it kept.
        EXPECT_TRUE(text.endsWith(QStringLiteral(u"\r[更新前データのバックアップ]\r") + expected))
            << text.toStdString();
        if (expected == first)
            firstBytes = testkit::readBytes(first);
    }
    EXPECT_GT(firstBytes.size(), 10000);
    EXPECT_EQ(testkit::readBytes(first), firstBytes) << "the first run's backup is untouched";
    EXPECT_GT(QFileInfo(second).size(), 10000);

    // A later run that is brought back writes its own backup beside both and removes only
    // that one.
    box->SetDbUpdateList(1, TArrayDbUpdateListRec{step(17, 1, 0, 0)});
    box->DbUpdateInit(1, QStringLiteral("17.0.0"));
    agreeAndRun();
    EXPECT_EQ(box->BackupFilePath(), SystemDef.APPTEMP + QStringLiteral("/dataup-3.fbk"));
    EXPECT_FALSE(QFileInfo::exists(box->BackupFilePath()));
    EXPECT_EQ(testkit::readBytes(first), firstBytes);
    EXPECT_TRUE(QFileInfo::exists(second));
}

TEST_F(DbUpdateBoxTest, DataSetInUseIsRefused)
{
    ASSERT_TRUE(DM->fnAccDefConnected(QString(), true));
    box->SetDbUpdateList(1, TArrayDbUpdateListRec{step(17, 1, 0, 1)});
    box->DbUpdateInit(1, QStringLiteral("17.0.0"));
    {
        // The data set is held open for the whole run, so the run is refused before the backup or
        // any step.
        Attachment other(datFile());
        agreeAndRun();
    }
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(box->result(), 4);
    ASSERT_FALSE(messages.messages().empty());
    EXPECT_EQ(messages.messages().front().text, kDatInUse);
    EXPECT_EQ(messages.messages().front().kind, platform::MessageKind::Information);
    // The refusal is an information message with a single Yes button.
    EXPECT_EQ(messages.messages().front().buttons, std::vector<int>{platform::MbYes});
}

TEST_F(DbUpdateBoxTest, SystemDatabaseRunRestoresAfterAFailedStep)
{
    ASSERT_TRUE(DM->fnAccDefConnected(QString(), true));
    const QStringList before = Attachment(defFile()).rows(QStringLiteral("SELECT MAJOR, MINOR1, MINOR2 FROM VERSION"));
    // Steps for the system database write VERSION rows there instead. Rev is left unset, so minor
    // 2 reads as 17.2.0 after the second run.
    auto defStep = [this](int minor, int answer) {
        TDbUpdateListRec rec;
        rec.Major = 17;
        rec.Minor = minor;
        rec.DbHenko = 1;
        rec.UpdateFunc = [this, minor, answer] {
            ran.push_back(minor);
            Attachment(defFile()).exec(
                QStringLiteral("INSERT INTO VERSION (MAJOR, MINOR1, MINOR2) VALUES (17, %1, 0)").arg(minor));
            return answer;
        };
        return rec;
    };
    box->SetDbUpdateList(0, TArrayDbUpdateListRec{defStep(1, 1), defStep(2, 0)});
    box->DbUpdateInit(0);
    ASSERT_TRUE(box->DataUpdateJikkoFlg());
    // The system kind needs no consent, so OK is clicked directly.
    box->btnOk->click();
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    EXPECT_EQ(box->result(), 4);
    // The second step failed, so the restore brought VERSION back to its rows before the run, and
    // the system database is connected again.
    EXPECT_EQ(Attachment(defFile()).rows(QStringLiteral("SELECT MAJOR, MINOR1, MINOR2 FROM VERSION")), before);
    EXPECT_TRUE(DM->IBDatabaseDEF.connected());
    ASSERT_FALSE(messages.messages().empty());
    EXPECT_EQ(messages.messages().back().text, QStringLiteral(u"システムデータの更新に失敗しました。"));

    // Run again with both steps succeeding.
    ran.clear();
    box->SetDbUpdateList(0, TArrayDbUpdateListRec{defStep(1, 1), defStep(2, 1)});
    box->DbUpdateInit(0);
    box->btnOk->click();
    EXPECT_EQ(box->result(), 1);
    box->DbUpdateInit(0);
    EXPECT_EQ(box->DBVersion(), QStringLiteral("17.2.0"));
    EXPECT_FALSE(box->DataUpdateJikkoFlg());
}

TEST_F(DbUpdateBoxTest, SilentRunAndKeys)
{
    // A silent run for the data set returns -1 and leaves the system database unconnected. For the
    // system kind it returns 1 and connects it.
    EXPECT_EQ(box->DbSilentUpdateJikkou(1), -1);
    EXPECT_FALSE(DM->IBDatabaseDEF.connected());
    EXPECT_EQ(box->DbSilentUpdateJikkou(0), 1);
    EXPECT_TRUE(DM->IBDatabaseDEF.connected());

    box->SetDbUpdateList(1, TArrayDbUpdateListRec{step(17, 1, 0, 1)});
    box->DbUpdateInit(1, QStringLiteral("17.0.0"));
    box->show();
    // F12 does nothing while the agree box is unticked; Escape cancels.
    QKeyEvent f12(QEvent::KeyPress, Qt::Key_F12, Qt::NoModifier);
    QApplication::sendEvent(box.get(), &f12);
    EXPECT_TRUE(ran.empty());
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(box.get(), &esc);
    QApplication::processEvents();
    EXPECT_FALSE(box->isVisible());
    // Escape closes the dialog with result 2.
    EXPECT_EQ(box->result(), 2);
}

TEST_F(DbUpdateBoxTest, SystemDatabaseInUseListsTheOtherOperators)
{
    // The other attachment holds the system database and adds two operators with their logon rows.
    Attachment other(defFile());
    for (const char* sql : {
             "INSERT INTO OPERATOR(GROUPID,OPCODE,OPNAME,JOBLEVEL) VALUES(1,3,'山田',5)",
             "INSERT INTO OPERATOR(GROUPID,OPCODE,OPNAME,JOBLEVEL) VALUES(1,11,'佐藤',5)",
             "INSERT INTO LOGONUSERLIST VALUES(1,3,10003,'PC-A')",
             "INSERT INTO LOGONUSERLIST VALUES(1,11,10011,'PC-C')",
         })
        other.exec(QString::fromUtf8(sql));
    box->SetDbUpdateList(0, TArrayDbUpdateListRec{step(17, 1, 0, 1)});
    box->DbUpdateInit(0, QStringLiteral("17.0.0"));

    TMessageBox* shown = nullptr;
    QString title, mainCaption;
    QStringList lines;
    int type = -1;
    // A timer with no receiver fires once the modal message box's own event loop is running. It
    // copies the box's fields and closes it with done(1).
    QTimer::singleShot(0, [&] {
        shown = qobject_cast<TMessageBox*>(QApplication::activeModalWidget());
        if (!shown)
            return;
        title = shown->WindowTitle;
        mainCaption = shown->MainCaption;
        lines = shown->MessageCaption;
        type = shown->ProcType;
        shown->done(1);
    });
    box->btnOk->click();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(title, QStringLiteral(u"情報"));
    EXPECT_EQ(mainCaption, QStringLiteral(u"現在、他のオペレータがシステムを利用中です。\rデータベースの更新を行うには"
                                          u"システムを終了するようにご連絡して下さい。"));
    EXPECT_EQ(lines, (QStringList{QStringLiteral(u"利用中のオペレータ (異常終了時のオペレータ含む)"), QString(),
                                  QStringLiteral(u"[ 0011 ]:  佐藤")}));
    // The box's ProcType is 1, and no step ran before the refusal.
    EXPECT_EQ(type, 1);
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(box->result(), 4);
    // The system database is connected again.
    EXPECT_TRUE(DM->IBDatabaseDEF.connected());
}

} // namespace
