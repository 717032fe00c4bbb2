// The save below the data-selection dialog, against a recording dialog: its refusals, what
// it asks, the folder it makes and the worker it runs with the data set's summary.
#include "../RecordingSelectionView.h"
#include "DataListFixture.h"

#include "common/ProgramSeams.h"

#include <QFileInfo>

namespace {

// The overwrite question as the view logs it, a "confirm " prefix and then the message; the
// declining case answers it with 2, and the run ends with 0 right after this entry.
const QString kOverwrite =
    QStringLiteral(u"confirm この場所には、同じ名前のバックアップファイルが既に存在します。/上書きしますか？");

// A row without data is one the data validation finds damaged. The folders a case names: "backups" holds a backup already, "fresh" does not exist yet,
// "work" is the program's work folder; "" lets the operator choose.
struct SaveCase {
    // Becomes the test's name through the generator lambda, so it may hold only identifier
    // characters.
    const char* name;
    // Index of the focused row; -1 (no row) makes Run return 0 without logging anything.
    int focused;
    // False leaves no data file in the area and sets damaged, so the validation seam reports the
    // row damaged.
    bool withData;
    // False makes the shared fetch fail, and the log stops after "sync".
    bool syncOk;
    // Folder kind handed to Run; an empty one makes the controller open the folder dialog.
    QString given;
    // Dialog answers in the order they are consumed, each mapped through folder(); an empty entry
    // is a cancel.
    std::deque<QString> chosen;
    // Statuses the status gate reports; brdsExec makes it refuse without any question.
    std::deque<TBrDataStatus> statuses;
    std::deque<int> confirmations;
    std::deque<bool> workerResults;
    // Expected Run result: 1 saved, 0 nothing saved, -1 the worker failed.
    int result;
    // The exact sequence of entries the view must record.
    QStringList log;
};

class DataSaveControllerTest : public DataListFixture, public ::testing::WithParamInterface<SaveCase> {
protected:
    void SetUp() override
    {
        DataListFixture::SetUp();
        AppConType = bratSA;
        SystemDef.OPLevel = 9;
        // apptemp becomes the work folder, backups receives the earlier backup and area holds the
        // row's data set.
        for (const char* name : {"apptemp", "backups", "area"})
            QDir().mkpath(dir.file(QLatin1String(name)));
        SystemDef.APPTEMP = dir.file(QStringLiteral("apptemp"));
        area = dir.file(QStringLiteral("area"));
        // Plants a file with the name the save writes, so choosing "backups" through the dialog
        // brings up the overwrite question.
        testkit::writeBytes(dir.file(QStringLiteral("backups/")) + PrdTransferBackupFile, QByteArray("earlier"));
        SystemDef.DataHasonCheck = 1;
        // The lambda reads damaged when it is called, not when it is installed, so the test body
        // can still set it after SetUp.
        installProgramSeams(
            {.ValidateData = [this](const QString&, const QString&, int) { return QVariant(damaged ? 0 : 1); }});
    }

    void TearDown() override
    {
        // Empty seams drop the lambda that captured this fixture before the fixture is destroyed.
        installProgramSeams({});
        DataListFixture::TearDown();
    }

    // For example, "fresh/sub" becomes a two-level path under the test directory that does not
    // exist yet, which tests folder creation.
    QString folder(const QString& kind) const
    {
        if (kind.isEmpty())
            return kind;
        return kind == QStringLiteral("work") ? SystemDef.APPTEMP : dir.file(kind);
    }

    QString area;
    bool damaged = false;
};

TEST_P(DataSaveControllerTest, RefusesAsksAndSaves)
{
    const SaveCase& c = GetParam();
    // The data set is copied under the name vsacc2.fdb; without it the row points at an empty area
    // folder.
    if (c.withData)
        testkit::copySchemaDatabase(area + QStringLiteral("/vsacc2.fdb"), dbschema::DatabaseKind::DataSet);
    else
        damaged = true;
    RecordingSelectionView view;
    // A single default row whose path is the area folder, so "0" in the log entries refers to it.
    view.rows = {TDataListRec()};
    view.paths = {area};
    view.focused = c.focused;
    view.syncOk = c.syncOk;
    for (const QString& kind : c.chosen)
        view.folders.push_back(folder(kind));
    view.statuses = c.statuses;
    view.confirmations = c.confirmations;
    view.workerResults = c.workerResults;
    // The gate summary that each worker must carry; major 17 and minor 2 must come out as the
    // version "17.2.0".
    view.gateInfo.Shougou = QStringLiteral(u"株式会社青葉商事");
    view.gateInfo.VerMajor = 17;
    view.gateInfo.VerMinor = 2;

    EXPECT_EQ(TDataSaveController(view).Run(folder(c.given)), c.result);
    EXPECT_EQ(view.log, c.log);
    // The backup carries the summary the status gate read, and goes into the folder it
    // names (made when it was not there).
    for (const RecordingSelectionView::Worker& worker : view.workers) {
        EXPECT_EQ(worker.shougou, QStringLiteral(u"株式会社青葉商事"));
        EXPECT_EQ(worker.version, QStringLiteral("17.2.0"));
        // For the "fresh/sub" case, this proves that the controller made both missing folder
        // levels before the worker ran.
        EXPECT_TRUE(QFileInfo(QFileInfo(worker.file).path()).isDir()) << worker.file.toStdString();
        EXPECT_EQ(QFileInfo(worker.file).fileName(), PrdTransferBackupFile);
    }
}

// The full log of a successful save: the folder question, a status change to brdsBack, progress,
// then refresh, worker and focus on row 0, and the status reset to brdsNone before the progress
// ends.
const QStringList kSaved = {QStringLiteral("sync"),
                            QStringLiteral("gate"),
                            QStringLiteral("folder?"),
                            RecordingSelectionView::status(brdsBack),
                            QStringLiteral(u"progress 保存中"),
                            QStringLiteral("refresh 0"),
                            QStringLiteral("worker 0"),
                            QStringLiteral("focus 0"),
                            RecordingSelectionView::status(brdsNone),
                            QStringLiteral("end-progress")};

// Takes the list by value and removes every matching entry; used to drop "folder?" when a given
// folder skips the dialog.
QStringList without(QStringList ALog, const QString& AEntry)
{
    ALog.removeAll(AEntry);
    return ALog;
}

// The failed-save case shows that the worker error is logged and that the status reset and the end
// of progress still follow it.
INSTANTIATE_TEST_SUITE_P(
    Cases, DataSaveControllerTest,
    ::testing::Values(
        SaveCase{"NoRowNoSave", -1, true, true, QString(), {}, {}, {}, {}, 0, {}},
        SaveCase{
            "AFailedSharedFetchSavesNothing", 0, true, false, QString(), {}, {}, {}, {}, 0, {QStringLiteral("sync")}},
        SaveCase{"ADamagedDataSetIsMarkedAndNotSaved",
                 0,
                 false,
                 true,
                 QString(),
                 {},
                 {},
                 {},
                 {},
                 0,
                 {QStringLiteral("sync"), QStringLiteral("damaged 0")}},
        SaveCase{"AFolderInUseIsRefusedWithoutAQuestion",
                 0,
                 true,
                 true,
                 QString(),
                 {},
                 {brdsExec},
                 {},
                 {},
                 0,
                 {QStringLiteral("sync"), QStringLiteral("gate")}},
        SaveCase{"TheFolderDialogCancelled",
                 0,
                 true,
                 true,
                 QString(),
                 {QString()},
                 {},
                 {},
                 {},
                 0,
                 {QStringLiteral("sync"), QStringLiteral("gate"), QStringLiteral("folder?")}},
        SaveCase{"TheWorkFolderChosenIsRefusedAndTheDialogShowsAgain",
                 0,
                 true,
                 true,
                 QString(),
                 {QStringLiteral("work"), QString()},
                 {},
                 {},
                 {},
                 0,
                 {QStringLiteral("sync"), QStringLiteral("gate"), QStringLiteral("folder?"),
                  RecordingSelectionView::kFolderRefused, QStringLiteral("folder?")}},
        SaveCase{"TheWorkFolderGivenIsRefused",
                 0,
                 true,
                 true,
                 QStringLiteral("work"),
                 {},
                 {},
                 {},
                 {},
                 0,
                 {QStringLiteral("sync"), QStringLiteral("gate"), RecordingSelectionView::kFolderRefused}},
        SaveCase{"AnEarlierBackupKeptWhenTheOperatorDeclines",
                 0,
                 true,
                 true,
                 QString(),
                 {QStringLiteral("backups")},
                 {},
                 {2},
                 {},
                 0,
                 {QStringLiteral("sync"), QStringLiteral("gate"), QStringLiteral("folder?"), kOverwrite}},
        SaveCase{"ANewFolderIsMadeAndSavedInto",
                 0,
                 true,
                 true,
                 QString(),
                 {QStringLiteral("fresh/sub")},
                 {},
                 {},
                 {true},
                 1,
                 kSaved},
        SaveCase{"AGivenFolderIsSavedIntoWithoutAQuestion",
                 0,
                 true,
                 true,
                 QStringLiteral("backups"),
                 {},
                 {},
                 {},
                 {true},
                 1,
                 without(kSaved, QStringLiteral("folder?"))},
        SaveCase{"AFailedSaveShowsTheWorkersError",
                 0,
                 true,
                 true,
                 QStringLiteral("backups"),
                 {},
                 {},
                 {},
                 {false},
                 -1,
                 {QStringLiteral("sync"), QStringLiteral("gate"), RecordingSelectionView::status(brdsBack),
                  QStringLiteral(u"progress 保存中"), QStringLiteral("refresh 0"), QStringLiteral("worker 0"),
                  QStringLiteral("worker-error"), QStringLiteral("focus 0"), RecordingSelectionView::status(brdsNone),
                  QStringLiteral("end-progress")}}),
    [](const ::testing::TestParamInfo<SaveCase>& p) { return std::string(p.param.name); });

} // namespace
