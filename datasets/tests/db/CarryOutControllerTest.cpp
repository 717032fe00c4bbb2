// The carry-out and carry-in below the data-selection dialog, against a recording dialog:
// the direction chosen, the save or restore through the transfer folder, the second list
// opened on this computer's stand-alone area, the connection switched back and the row's
// lock that follows what was carried.
#include "../RecordingSelectionView.h"
#include "DataListFixture.h"

#include "common/ProgramSeams.h"

namespace {

const QString kOutNotice =
    QStringLiteral(u"info 続いて、このコンピュータのデータリストを表示します。/持ち出し先を選んで下さい。");
const QString kInNotice =
    QStringLiteral(u"info このコンピュータのデータリストを表示します。/持ち帰ったデータを選んで下さい。");

// The embedded system database of the fixture's workstation stands in for the server's (the
// connection kind is the stand-alone one, so that it connects again without a server);
// localList is the second list's result (-1 not opened by the test).
struct CarryCase {
    const char* name;
    int focused;
    TBrAppType kind;
    std::deque<int> directions;
    std::deque<int> saves, restores;
    int localList;
    bool result;
    QStringList log;
};

class CarryOutControllerTest : public DataListFixture, public ::testing::WithParamInterface<CarryCase> {
protected:
    void SetUp() override
    {
        DataListFixture::SetUp();
        SystemDef.OPLevel = 9;
        SystemDef.TEMP = dir.file(QStringLiteral("temp"));
        QDir().mkpath(SystemDef.TEMP);
        // This computer's stand-alone area in the common application-data folder.
        AppInfo.HomeDir = QStringLiteral("brisko\\vostelzaimu2");
        localDef = dir.file(QStringLiteral("brisko/vostelzaimu2/data"));
        QDir().mkpath(localDef);
        testkit::copySchemaDatabase(localDef + QStringLiteral("/vsaccdef2.fdb"), dbschema::DatabaseKind::System);
        serverDef = SystemDef.IBPATHDEF;
        installProgramSeams({.Launcher = [this](const QString& id, int style, const QString& options) {
            // What the second list sees of the process while it is open.
            launched << QStringLiteral("%1 %2 %3").arg(id).arg(style).arg(options);
            launchedOn << QStringLiteral("%1 %2").arg(static_cast<int>(AppConType)).arg(SystemDef.IBPATHDEF);
            return localList;
        }});
    }

    void TearDown() override
    {
        installProgramSeams({});
        DataListFixture::TearDown();
    }

    QString localDef, serverDef;
    int localList = -1;
    QStringList launched, launchedOn;
};

TEST_P(CarryOutControllerTest, CarriesOutAndInAndLocksTheRow)
{
    const CarryCase& c = GetParam();
    AppConType = c.kind;
    localList = c.localList;
    RecordingSelectionView view;
    view.rows = {TDataListRec()};
    view.paths = {dir.file(QStringLiteral("server/0001"))};
    view.lockFlags = {1};
    view.lockOperators = {10003};
    view.focused = c.focused;
    view.directions = c.directions;
    view.saves = c.saves;
    view.restores = c.restores;

    EXPECT_EQ(TCarryOutController(view).Run(), c.result);
    QStringList log = view.log;
    log.replaceInStrings(SystemDef.TEMP, QStringLiteral("<temp>"));
    EXPECT_EQ(log, c.log);
    // The second list runs on this computer's area and the server's settings come back.
    for (const QString& options : launched) {
        EXPECT_TRUE(options.startsWith(QStringLiteral("BrDataSenkaku 1 SyoriType=5\rOnlySA_Syori=")));
        EXPECT_TRUE(options.endsWith(QStringLiteral("\rOnlySA_BackupPath=") + SystemDef.TEMP));
    }
    for (const QString& on : launchedOn)
        EXPECT_EQ(on, QStringLiteral("%1 %2").arg(static_cast<int>(bratSA)).arg(localDef));
    EXPECT_EQ(AppConType, c.kind);
    EXPECT_EQ(SystemDef.IBPATHDEF, serverDef);
    EXPECT_TRUE(DM->IBDatabaseDEF.connected());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CarryOutControllerTest,
    ::testing::Values(
        CarryCase{"NoRowNothingCarried", -1, bratSA, {}, {}, {}, -1, false, {}},
        CarryCase{"TheClientOfAServerCarriesNothing", 0, bratSBC, {}, {}, {}, -1, true, {}},
        CarryCase{"TheDirectionCancelled", 0, bratSA, {-1}, {}, {}, -1, false, {QStringLiteral("direction? 1")}},
        CarryCase{"AFailedSaveCarriesNothingOut",
                  0,
                  bratSA,
                  {0},
                  {-1},
                  {},
                  -1,
                  false,
                  {QStringLiteral("direction? 1"), QStringLiteral("save <temp>")}},
        CarryCase{"ACarriedOutRowIsLocked",
                  0,
                  bratSA,
                  {0},
                  {1},
                  {},
                  1,
                  true,
                  {QStringLiteral("direction? 1"), QStringLiteral("save <temp>"), kOutNotice,
                   QStringLiteral("data-lock 0 1 0")}},
        CarryCase{"NoPlaceChosenLeavesTheRowFree",
                  0,
                  bratSA,
                  {0},
                  {1},
                  {},
                  2,
                  true,
                  {QStringLiteral("direction? 1"), QStringLiteral("save <temp>"), kOutNotice,
                   QStringLiteral("data-lock 0 0 0")}},
        CarryCase{"NothingBroughtBackRestoresNothing",
                  0,
                  bratSA,
                  {1},
                  {},
                  {},
                  2,
                  false,
                  {QStringLiteral("direction? 1"), kInNotice}},
        CarryCase{"ACarriedInRowIsFreed",
                  0,
                  bratSA,
                  {1},
                  {},
                  {1},
                  1,
                  true,
                  {QStringLiteral("direction? 1"), kInNotice, QStringLiteral("data-lock 0 0 0"),
                   QStringLiteral("restore <temp> 0")}},
        CarryCase{"ACarryInThatRestoredNothingLocksTheRowAgain",
                  0,
                  bratSA,
                  {1},
                  {},
                  {0},
                  1,
                  true,
                  {QStringLiteral("direction? 1"), kInNotice, QStringLiteral("data-lock 0 0 0"),
                   QStringLiteral("restore <temp> 0"), QStringLiteral("data-lock 0 1 10003")}}),
    [](const ::testing::TestParamInfo<CarryCase>& p) { return std::string(p.param.name); });

} // namespace
