// The restore below the data-selection dialog, against a recording dialog: its refusals,
// what it asks, the worker runs and what it leaves, over a real embedded data set and a
// backup file with or without its summary.
#include "../RecordingSelectionView.h"
#include "DataListFixture.h"

#include <QFile>
#include <QFileInfo>

namespace {

// The company put in the backup's summary in SetUp; the comparison step logs it, so the expected
// "compare" lines end with it.
const QString kCompany = QStringLiteral(u"株式会社青葉商事");
const QString kChecking = QStringLiteral(u"progress-info 照合チェック中、しばらくお待ちください…");
const QString kRestoring = QStringLiteral(u"progress-info 復元中、しばらくお待ちください…");
const QString kDamagedQuestion = QStringLiteral(
    u"confirm このデータは破損データのため、データ間の照合チェックは行わずに復元を行います。/よろしいですか？");

// Where a case's backup folder lies: "" the operator chooses, "backups" the folder with the
// backup, "work" the program's work folder, "empty" a folder without a backup.
struct RestoreCase {
    // Becomes the test's name through the instantiation's name generator, so it has to be a valid
    // identifier with no spaces.
    const char* name;
    // Marks the row damaged (brdbHason rather than brdbOK). Damaged cases log no second "gate" and
    // no "compare"; they log the damaged-data question instead.
    bool damaged;
    // Index of the focused row. With -1 the run stops before anything is logged and returns 0.
    int focused;
    // The folder handed to Run, as a kind that folder() resolves. Empty makes the controller show
    // the folder dialog, which logs "folder?".
    QString given;
    // The folder dialog's answers, in order. An empty answer cancels; "work" is refused and the
    // dialog is shown again.
    std::deque<QString> chosen;
    // Folder statuses the view reports. brdsExec makes the run refuse right after the first
    // "gate".
    std::deque<TBrDataStatus> statuses;
    // Answers to confirmations, in order. 2 declines the damaged-data question, and the run then
    // returns -1 without restoring.
    std::deque<int> confirmations;
    // The view's answer to the summary comparison. false ends the run at -1 after "compare", with
    // the lock released and the row refreshed.
    bool destOk;
    // What each worker run returns, in order. false logs "worker-error" and leads to a row
    // refresh.
    std::deque<bool> workerResults;
    // Run's expected return: 1 once restored, 0 when refused or cancelled before the row is
    // locked, -1 when it stops after "lock 0 on".
    int result;
    // The expected sequence of view calls, compared whole, so order and count both matter.
    QStringList log;
};

class DataRestoreControllerTest : public DataListFixture, public ::testing::WithParamInterface<RestoreCase> {
protected:
    void SetUp() override
    {
        DataListFixture::SetUp();
        AppConType = bratSA;
        // Sets the operator's level for every case.
        SystemDef.OPLevel = 9;
        // "backups" holds the backup, "empty" has none, "area" is the row's data-set folder, and
        // "apptemp" is the work folder.
        for (const char* name : {"apptemp", "backups", "empty", "area"})
            QDir().mkpath(dir.file(QLatin1String(name)));
        // The work folder is where the restore puts its work copies; the cases that choose or give
        // "work" point here and are refused.
        SystemDef.APPTEMP = dir.file(QStringLiteral("apptemp"));
        area = dir.file(QStringLiteral("area"));
        // The row's folder holds a real data set, so the restore has a target to act on.
        testkit::copySchemaDatabase(area + QStringLiteral("/vsacc2.fdb"), dbschema::DatabaseKind::DataSet);
        // A backup file with the summary of the company's data set.
        backup = dir.file(QStringLiteral("backups/")) + PrdTransferBackupFile;
        // The backup's content is plain bytes: only the summary added below is read by the
        // comparison.
        testkit::writeBytes(backup, QByteArray("the database's backup"));
        // The thread object is built only to append a summary to the backup file; no worker is run
        // through it.
        TBackupRestoreThread trailer(true);
        trailer.Inf_Shougou = kCompany;
        // Appends the summary carrying kCompany to the backup, which the expected "compare" log
        // lines then show.
        trailer.AddZaimuInfToBackupFile(backup);
    }

    QString folder(const QString& kind) const
    {
        // An empty kind and the view's default place pass through unchanged so the controller sees
        // them as they are.
        if (kind.isEmpty() || kind == RecordingSelectionView::kDefaultPlace)
            return kind;
        // For example, "work" gives SystemDef.APPTEMP and "backups" gives <tmp>/backups.
        return kind == QStringLiteral("work") ? SystemDef.APPTEMP : dir.file(kind);
    }

    // What the work folder still holds of a restore's work copies.
    QStringList workCopies() const
    {
        QStringList left;
        // Checks the three work-copy names in the work folder; every case expects none of them
        // left over, failures included.
        for (const QString& name : {PrdTransferBackupFile, PrdDataFile, PrdDataIniFile})
            if (QFileInfo::exists(SystemDef.APPTEMP + QLatin1Char('/') + name))
                left << name;
        return left;
    }

    QString area, backup;
};

TEST_P(DataRestoreControllerTest, RefusesAsksAndRestores)
{
    const RestoreCase& c = GetParam();
    RecordingSelectionView view;
    TDataListRec row;
    // The row's start of term.
    row.Kishu = QDateTime(QDate(2024, 4, 1), QTime());
    row.Data_Status = c.damaged ? brdbHason : brdbOK;
    view.rows = {row};
    // Row 0's folder is the area holding the data set from SetUp.
    view.paths = {area};
    view.focused = c.focused;
    for (const QString& kind : c.chosen)
        view.folders.push_back(folder(kind));
    view.statuses = c.statuses;
    view.confirmations = c.confirmations;
    view.destOk = c.destOk;
    view.workerResults = c.workerResults;

    // The controller's result is checked first, then the log, so a mismatch in either is reported.
    EXPECT_EQ(TDataRestoreController(view).Run(folder(c.given), false), c.result);
    EXPECT_EQ(view.log, c.log);
    // Whatever the outcome, the restore must delete its work copies.
    EXPECT_EQ(workCopies(), QStringList());
    // The operator's backup itself is never touched: the worker restores its work copy.
    EXPECT_TRUE(QFileInfo::exists(backup));
    // Each worker must be handed the copy in the work folder, never the backup in "backups".
    for (const RecordingSelectionView::Worker& worker : view.workers)
        EXPECT_EQ(worker.file, SystemDef.APPTEMP + QLatin1Char('/') + PrdTransferBackupFile);
}

// The run shows this message with %1 filled by PrdTransferBackupFile when the given folder holds
// no backup.
const QString kNoBackup = QStringLiteral(u"info この場所には、バックアップファイル(%1)がありませんでした。");

// Each case is named after its name field.
INSTANTIATE_TEST_SUITE_P(
    Cases, DataRestoreControllerTest,
    ::testing::Values(
        RestoreCase{"NoRowNoRestore", false, -1, QStringLiteral("backups"), {}, {}, {}, true, {}, 0, {}},
        RestoreCase{"AFolderInUseIsRefused",
                    false,
                    0,
                    QStringLiteral("backups"),
                    {},
                    {brdsExec},
                    {},
                    true,
                    {},
                    0,
                    {QStringLiteral("gate")}},
        RestoreCase{"TheFolderDialogCancelled",
                    false,
                    0,
                    QString(),
                    {QString()},
                    {},
                    {},
                    true,
                    {},
                    0,
                    {QStringLiteral("gate"), QStringLiteral("folder?")}},
        RestoreCase{"TheWorkFolderChosenIsRefusedAndTheDialogShowsAgain",
                    false,
                    0,
                    QString(),
                    {QStringLiteral("work"), QString()},
                    {},
                    {},
                    true,
                    {},
                    0,
                    {QStringLiteral("gate"), QStringLiteral("folder?"), RecordingSelectionView::kFolderRefused,
                     QStringLiteral("folder?")}},
        RestoreCase{"TheWorkFolderGivenIsRefused",
                    false,
                    0,
                    QStringLiteral("work"),
                    {},
                    {},
                    {},
                    true,
                    {},
                    0,
                    {QStringLiteral("gate"), RecordingSelectionView::kFolderRefused}},
        RestoreCase{"NoBackupInTheFolder",
                    false,
                    0,
                    QStringLiteral("empty"),
                    {},
                    {},
                    {},
                    true,
                    {},
                    0,
                    {QStringLiteral("gate"), QStringLiteral("gate"), kNoBackup.arg(PrdTransferBackupFile)}},
        RestoreCase{"TheSummaryIsComparedAndTheDataSetRestored",
                    false,
                    0,
                    QString(),
                    {QStringLiteral("backups")},
                    {},
                    {},
                    true,
                    {true},
                    1,
                    {QStringLiteral("gate"), QStringLiteral("folder?"), QStringLiteral("gate"),
                     QStringLiteral(u"progress 復元中"), QStringLiteral("lock 0 on"), kChecking,
                     QStringLiteral(u"compare 復元 ") + kCompany, kRestoring, RecordingSelectionView::status(brdsRest),
                     QStringLiteral("worker 1"), QStringLiteral("restored 0"), QStringLiteral("lock 0 off"),
                     RecordingSelectionView::status(brdsNone), QStringLiteral("end-progress")}},
        RestoreCase{"TheComparisonDeclinedRestoresNothing",
                    false,
                    0,
                    QStringLiteral("backups"),
                    {},
                    {},
                    {},
                    false,
                    {},
                    -1,
                    {QStringLiteral("gate"), QStringLiteral("gate"), QStringLiteral(u"progress 復元中"),
                     QStringLiteral("lock 0 on"), kChecking, QStringLiteral(u"compare 復元 ") + kCompany,
                     QStringLiteral("lock 0 off"), RecordingSelectionView::status(brdsNone),
                     QStringLiteral("refresh 0"), QStringLiteral("end-progress")}},
        RestoreCase{"AFailedRestoreShowsTheWorkersErrorAndRefreshesTheRow",
                    false,
                    0,
                    QStringLiteral("backups"),
                    {},
                    {},
                    {},
                    true,
                    {false},
                    -1,
                    {QStringLiteral("gate"), QStringLiteral("gate"), QStringLiteral(u"progress 復元中"),
                     QStringLiteral("lock 0 on"), kChecking, QStringLiteral(u"compare 復元 ") + kCompany, kRestoring,
                     RecordingSelectionView::status(brdsRest), QStringLiteral("worker 1"),
                     QStringLiteral("worker-error"), QStringLiteral("lock 0 off"),
                     RecordingSelectionView::status(brdsNone), QStringLiteral("refresh 0"),
                     QStringLiteral("end-progress")}},
        RestoreCase{"ADamagedRowAsksOnceAndDeclinedRestoresNothing",
                    true,
                    0,
                    QStringLiteral("backups"),
                    {},
                    {},
                    {2},
                    true,
                    {},
                    -1,
                    {QStringLiteral("gate"), QStringLiteral(u"progress 復元中"), QStringLiteral("lock 0 on"),
                     kDamagedQuestion, QStringLiteral("lock 0 off"), RecordingSelectionView::status(brdsNone),
                     QStringLiteral("refresh 0"), QStringLiteral("end-progress")}},
        RestoreCase{"ADamagedRowIsRestoredWithoutComparison",
                    true,
                    0,
                    QStringLiteral("backups"),
                    {},
                    {},
                    {},
                    true,
                    {true},
                    1,
                    {QStringLiteral("gate"), QStringLiteral(u"progress 復元中"), QStringLiteral("lock 0 on"),
                     kDamagedQuestion, kRestoring, RecordingSelectionView::status(brdsRest), QStringLiteral("worker 1"),
                     QStringLiteral("restored 0"), QStringLiteral("lock 0 off"),
                     RecordingSelectionView::status(brdsNone), QStringLiteral("end-progress")}}),
    [](const ::testing::TestParamInfo<RestoreCase>& p) { return std::string(p.param.name); });

} // namespace
