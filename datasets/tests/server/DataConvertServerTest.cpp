// "ﾃﾞｰﾀ移行" of the data-selection dialog on a client/server installation, through the
// private server: the empty area's row is locked for the operator while the migration runs
// and freed afterwards, and the migrated database on the server holds the old data set's
// rows.
#include "ServerSystemFixture.h"

#include "../ConvertToolFixture.h"

#include "data/DataInfomation.h"
#include "data/DataModuleSeams.h"
#include "datasets/lists/DataSentakuListCtl.h"
#include "datasets/migration/ConvertRunState.h"
#include "datasets/selection/DataSentakuBox.h"
#include "testkit/Patience.h"
#include "testkit/ScopedEnv.h"
#include "ui/GridProcedures.h"
#include "ui/GridRecords.h"
#include "ui/GridView.h"
#include "ui/PlButton.h"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>

namespace {

// A client/server migration test: one empty area row on the server, the operator registered, and
// the conversion tool prepared under SystemDef.ROOT.
class DataConvertServerTest : public ServerSystemTest {
protected:
    void SetUp() override
    {
        ServerSystemTest::SetUp();
        if (HasFatalFailure())
            return;
        // Reset in both SetUp and TearDown, so migration run state does not carry between tests.
        resetConvertRun();
        // The per-data ini files and the data list behind the data module, as the program
        // installs them at start.
        installDataInfomation();
        installDataListRows();
        SystemDef.OPNAME = QStringLiteral(u"山田");
        SystemDef.OPCODE2 = 15;
        SystemDef.PCNAME = QStringLiteral("WS01");
        SystemDef.ROOT = local.file(QStringLiteral("root"));
        SystemDef.USER = local.file(QStringLiteral("user"));
        QDir().mkpath(SystemDef.USER);
        // `pump` prepares the conversion tool and records each of its runs.
        pump.prepare(SystemDef.ROOT, local.path());
        // The target is the server folder of row 1, whose empty ENTTEXT marks an empty area.
        target = root + QStringLiteral("/DATA/0001");
        DM->IBDatabaseDEF.executeImmediate(
            QStringLiteral("INSERT INTO DATALIST (REC, GROUPID, ENTTEXT, PASNAME) VALUES (1, 2, '', '%1')")
                .arg(target));
        DM->IBDatabaseDEF.executeImmediate(
            QStringLiteral("INSERT INTO OPERATOR (GROUPID, OPCODE, OPNAME) VALUES (2, 15, '山田')"));
    }
    void TearDown() override
    {
        delete box.data();
        QApplication::processEvents();
        resetConvertRun();
        resetDataModuleSeams();
        ServerSystemTest::TearDown();
    }

    // Row 1 as "ENTTEXT|DATALOCK|VER_MAJOR".
    QStringList dataList()
    {
        return testkit::queryRows(DM->IBDatabaseDEF,
                                  QStringLiteral("SELECT ENTTEXT, DATALOCK, VER_MAJOR FROM DATALIST WHERE REC = 1"));
    }

    testkit::ScopedEnv dataRoot{"VELMAR_DATA_ROOT", local.path()};
    ConvertToolSetup pump;
    QString target;
    QPointer<TDataSentakuBox> box;
};

TEST_F(DataConvertServerTest, TheRowIsLockedWhileTheMigrationRunsAndTheDatabaseIsOnTheServer)
{
    const QString old = local.file(QStringLiteral("old/0001"));
    ConvertToolSetup::makeOldDataSet(old, QStringLiteral(u"旧データ商事"));
    pump.settings(old, {QStringLiteral("datatype=1"), QStringLiteral("codetype=1")});

    box = new TDataSentakuBox(nullptr);
    box->ManualFree = true;
    box->SetOptions({QStringLiteral("SyoriType=1")});
    box->SetPrepare(true);
    box->show();
    QApplication::setActiveWindow(box);
    ASSERT_TRUE(QTest::qWaitForWindowActive(box, testkit::kPatienceMs));
    ASSERT_EQ(box->cxGridView1->DataController()->RecordCount(), 1);
    box->cxGridView1->setFocus();
    FocusGridRecord(box->cxGridView1, 0, dscNo, -1);
    QApplication::processEvents();
    ASSERT_TRUE(box->btnDataConvert->isEnabled());

    QStringList whileRunning;
    // The timer fires from the event loop that runs during the migration and reads the row
    // mid-run; if no loop ran there, it would fire at the processEvents below, after the row was
    // freed, and the "|15|0" check would fail.
    QTimer::singleShot(0, box, [&] { whileRunning = dataList(); });
    box->btnDataConvert->click();
    QApplication::processEvents();

    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral(u"データ移行をおこないました。")})
        << messages.texts().join(QLatin1Char('|')).toStdString();
    // Mid-run the row was still empty, locked by code 15, with version 0.
    EXPECT_EQ(whileRunning, QStringList{QStringLiteral("|15|0")});
    // Afterwards the row carries the old data set's name, is unlocked, and has version 17.
    EXPECT_EQ(dataList(), QStringList{QStringLiteral(u"旧データ商事|0|17")});
    // Every row of the migrated database on the server equals the old data set's rows.
    EXPECT_EQ(ConvertToolSetup::allRows(testkit::serverPath(target + QStringLiteral("/vsacc2.fdb")),
                                        testkit::serverPassword()),
              ConvertToolSetup::allRows(old + QStringLiteral("/vsacc2.fdb")));
    // Two runs of the conversion tool were recorded for this one migration.
    EXPECT_EQ(pump.runs().size(), 2);
}

} // namespace
