// A new data set in an empty row below the data-selection dialog, against a recording dialog
// on a real stand-alone place: the folder marked before the new-data screen, what the screen
// made read back from the data list, and after a cancel only the creation's own work taken
// out; the row's lock released and the row refreshed whatever happened.
#include "../RecordingSelectionView.h"
#include "DataListFixture.h"

#include "datasets/operations/NewDataController.h"

#include <QFileInfo>

namespace {

// The info message expected as the second and last log line when the view has no new-data screen;
// the controller stops right after the gate, with result -1 and no folder made.
const QString kNoScreen = QStringLiteral(u"info このプログラムではデータの新規作成は行えません。/"
                                         u"新しいデータは会計プログラムで作成して下さい。");

// One table row: the view's inputs (screen, statuses, answers, folderThere, shareState) followed
// by what Run must return and leave behind.
struct NewDataCase {
    const char* name;
    bool screen;
    // Queued into view.statuses; a leading brdsExec makes the gate refuse, so the log stops at
    // "gate" and Run returns -1.
    std::deque<TBrDataStatus> statuses;
    // The screen's answers, matched to the cases: front 1 yields result 1 and a named entry, 2
    // yields 2 with the made folder taken out, 0 yields 0 with the folder kept and still marked
    // brdsInit.
    std::deque<int> answers;
    bool folderThere; // the row's folder holds the operator's note before
    // Share state of row 0; 2 adds "put-back 0" to the log after a creation, and otherwise
    // requires KYOYULOCK to still read 1.
    int shareState;
    int result;
    // Exact sequence of calls the controller made on the view, compared whole.
    QStringList log;
    bool folderAfter;
    TBrDataStatus iniStatus; // of the folder afterwards (when it is there)
    QString listedName;      // the row's entry read back
};

// Stand-alone place with list row 1 pointing at IBPATHDEF/0001; the folder itself is not created
// here, so each case decides whether it exists beforehand.
class NewDataControllerTest : public DataListFixture, public ::testing::WithParamInterface<NewDataCase> {
protected:
    void SetUp() override
    {
        DataListFixture::SetUp();
        AppConType = bratSA;
        folder = SystemDef.IBPATHDEF + QStringLiteral("/0001");
        // The row starts with an empty name, so listedName stays empty unless the pre-run UPDATE
        // below renames it.
        addArea(1, QString(), folder);
    }

    QString folder;
};

TEST_P(NewDataControllerTest, MarksRunsAndReadsBackOrTakesOutOnlyItsOwnWork)
{
    const NewDataCase& c = GetParam();
    // A file of the operator's that must survive any outcome, proving a cancel removes only what
    // the creation added.
    const QString memo = folder + QStringLiteral("/memo.txt");
    if (c.folderThere) {
        QDir().mkpath(folder);
        testkit::writeBytes(memo, QByteArray("the operator's note"));
    }
    RecordingSelectionView view;
    TDataSentakuListCtl list;
    // A single row, path, data set and share state, all at index 0, which is why every expected
    // log line names row 0.
    view.rows = {TDataListRec()};
    view.rows[0].Rec = 1;
    view.rows[0].DataPath = folder;
    view.paths = {folder};
    view.dataSets = {TDataSentakuRec()};
    view.dataSets[0].Data = view.rows[0];
    view.shareStates = {c.shareState};
    view.newDataScreen = c.screen;
    view.statuses = c.statuses;
    view.newDataAnswers = c.answers;
    // What the screen writes when it creates: the area's list row.
    if (!c.answers.empty() && c.answers.front() == 1)
        execDef(QStringLiteral(u"UPDATE DATALIST SET ENTTEXT = '新会社', SHOUGOU = '株式会社新会社' WHERE REC = 1"));

    // Run is called on a temporary controller; each EXPECT is tagged with the case name so table
    // failures are identifiable.
    EXPECT_EQ(TNewDataController(view, list).Run(), c.result) << c.name;
    EXPECT_EQ(view.log, c.log) << c.name;
    // Distinguishes the two cancels: a folder absent before is gone afterwards, while a folder
    // that held the note is kept.
    EXPECT_EQ(QFileInfo(folder).isDir(), c.folderAfter) << c.name;
    if (c.folderThere) {
        EXPECT_EQ(testkit::readBytes(memo), QByteArray("the operator's note")) << c.name;
    }
    // The ini is only checked when present, since a kept operator's folder may have no ini left
    // after a cancel.
    if (c.folderAfter && QFileInfo::exists(fnDataIniFileName(folder))) {
        TDataInfomationRec ini;
        TDataInfomation::InitRecord(ini);
        TDataInfomation().ReadIniFile(folder, ini);
        EXPECT_EQ(ini.Status, c.iniStatus) << c.name;
        // The mark carries operator code 10003, the same code the folder test expects in its
        // marks.
        EXPECT_EQ(ini.OpCode, 10003) << c.name;
    }
    EXPECT_EQ(view.dataSets[0].Data.DataListName, c.listedName) << c.name;
    // Only a taken shared copy that was not created is checked here; after a creation the view's
    // put-back is expected instead.
    if (c.shareState == 2 && c.result != 1) {
        EXPECT_EQ(rowsDef(QStringLiteral("SELECT KYOYULOCK FROM DATALIST WHERE REC = 1")),
                  QStringList{QStringLiteral("1")})
            << c.name;
    }
}

// Common log prefix for every case that reaches the screen: gate passed, row 0 locked, screen
// opened; each case appends its own tail ending in unlock and refresh.
const QStringList kAround{QStringLiteral("gate"), QStringLiteral("lock 0 on"), QStringLiteral("new-data-screen 1")};

// The lambda turns each case's name into the generated test's suffix, so names must stay unique
// and valid identifiers.
INSTANTIATE_TEST_SUITE_P(
    Cases, NewDataControllerTest,
    ::testing::Values(NewDataCase{"Created",
                                  true,
                                  {},
                                  {1},
                                  false,
                                  0,
                                  1,
                                  kAround + QStringList{RecordingSelectionView::status(brdsNone),
                                                        QStringLiteral("lock 0 off"), QStringLiteral("refresh 0")},
                                  true,
                                  brdsInit,
                                  QStringLiteral(u"新会社")},
                      NewDataCase{"CancelledInAFolderItMade",
                                  true,
                                  {},
                                  {2},
                                  false,
                                  0,
                                  2,
                                  kAround + QStringList{QStringLiteral("lock 0 off"), QStringLiteral("refresh 0")},
                                  false,
                                  brdsNone,
                                  QString()},
                      NewDataCase{"CancelledInTheOperatorsFolder",
                                  true,
                                  {},
                                  {2},
                                  true,
                                  0,
                                  2,
                                  kAround + QStringList{QStringLiteral("lock 0 off"), QStringLiteral("refresh 0")},
                                  true,
                                  brdsNone,
                                  QString()},
                      NewDataCase{"NotFinished",
                                  true,
                                  {},
                                  {0},
                                  false,
                                  0,
                                  0,
                                  kAround + QStringList{QStringLiteral("lock 0 off"), QStringLiteral("refresh 0")},
                                  true,
                                  brdsInit,
                                  QString()},
                      NewDataCase{"ATakenSharedCopyCreatedIsPutBack",
                                  true,
                                  {},
                                  {1},
                                  false,
                                  2,
                                  1,
                                  kAround + QStringList{RecordingSelectionView::status(brdsNone),
                                                        QStringLiteral("lock 0 off"), QStringLiteral("put-back 0"),
                                                        QStringLiteral("refresh 0")},
                                  true,
                                  brdsInit,
                                  QStringLiteral(u"新会社")},
                      NewDataCase{"ATakenSharedCopyNotCreatedStaysTaken",
                                  true,
                                  {},
                                  {0},
                                  false,
                                  2,
                                  0,
                                  kAround + QStringList{QStringLiteral("lock 0 off"), QStringLiteral("refresh 0")},
                                  true,
                                  brdsInit,
                                  QString()},
                      NewDataCase{"WithoutTheScreenNoFolderIsMade",
                                  false,
                                  {},
                                  {},
                                  false,
                                  0,
                                  -1,
                                  QStringList{QStringLiteral("gate"), kNoScreen},
                                  false,
                                  brdsNone,
                                  QString()},
                      NewDataCase{"RefusedByTheGate",
                                  true,
                                  {brdsExec},
                                  {},
                                  false,
                                  0,
                                  -1,
                                  QStringList{QStringLiteral("gate")},
                                  false,
                                  brdsNone,
                                  QString()}),
    [](const ::testing::TestParamInfo<NewDataCase>& AInfo) { return std::string(AInfo.param.name); });

} // namespace
