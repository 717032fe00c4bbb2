/*
 * Tests FormCloseQuery on a communication form when the data module has no data set connected.
 * With a data path that has no data set, closing is still allowed, and the path is cleared with
 * one warning. A cloud form (type 21) reconnects its own HIBPATHDAT and reports to the host hooks
 * in a fixed order. The fixture installs the balance engine for each test, and TearDown resets the
 * host hooks and engine seams before the base teardown, so hooks set in one test do not reach the
 * next.
 */
#include "CommDbFixture.h"

#include "comm/HostDisplayCallbacks.h"
#include "data/BalanceEngineSeams.h"
#include "ledger/BalanceEngineSetup.h"

#include <vector>

// Closing the communication form when the data module has no data set connected: the
// data set is connected again, or the host is told to open its data selection.
class CloseQueryTest : public CommDbTest {
protected:
    void SetUp() override
    {
        CommDbTest::SetUp();
        installBalanceEngine();
    }
    void TearDown() override
    {
        resetHostDisplayCallbacks();
        installBalanceEngineSeams(nullptr);
        CommDbTest::TearDown();
    }
};

TEST_F(CloseQueryTest, AMissingDataSetIsReportedAndTheDataPathCleared)
{
    // No data set is created under "data/0077", so connecting to it fails.
    SystemDef.IBPATHDAT = dir.file(QStringLiteral("data/0077"));
    int hookCalls = 0;
    HostRefreshHook = [&](int) { ++hookCalls; };
    TfmDataTusin form;
    form.SetProcType(1);
    bool canClose = false;
    form.FormCloseQuery(canClose);
    EXPECT_TRUE(canClose);
    EXPECT_FALSE(form.FDatConnected);
    EXPECT_TRUE(SystemDef.IBPATHDAT.isEmpty());
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral(u"　\r\nデータの接続に失敗したため、データ選択画面を開きます。\r\n ")});
    EXPECT_EQ(messages.messages()[0].kind, platform::MessageKind::Warning);
    // A failed connection calls no refresh hook and leaves no DEF transaction open.
    EXPECT_EQ(hookCalls, 0);
    EXPECT_FALSE(DM->IBTransactionDEF.inTransaction());
}

TEST_F(CloseQueryTest, ACloudFormReconnectsItsOwnFolderAndTellsTheInstalledHostHooks)
{
    const QString folder = dataSet(QStringLiteral("0005"));
    // One ACCDEF1 row gives the name and period that the info hook reports below.
    execData(folder, {QStringLiteral("INSERT INTO ACCDEF1 (REC, DATATYPE, CODETYPE, SHOUGOU, NENDO, KISHU, KIMATU, "
                                     "KAISINO, SIME, SITEN) VALUES (1, 1, 1, '株式会社さくら', 12, '2024-04-01', "
                                     "'2025-03-31', 4, 31, 0)")});
    // The reconnect must use HIBPATHDAT and leave this process-wide path as it was.
    SystemDef.IBPATHDAT = dir.file(QStringLiteral("data/0001")); // not the folder a cloud form works on
    std::vector<QString> calls;
    HostRefreshHook = [&](int k) { calls.push_back(QStringLiteral("refresh %1").arg(k)); };
    HostDataInfoHook = [&](int k, const QString& t, int, const QString& t2) {
        calls.push_back(QStringLiteral("info %1 %2 %3").arg(k).arg(t, t2));
    };
    HostMenuDisplayHook = [&](int k, int v) { calls.push_back(QStringLiteral("menu %1 %2").arg(k).arg(v)); };
    TfmDataTusin form;
    form.SetProcType(21);
    form.HIBPATHDAT = folder;
    bool canClose = false;
    form.FormCloseQuery(canClose);
    EXPECT_TRUE(canClose);
    ASSERT_TRUE(form.FDatConnected) << messages.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(DM->IBDatabaseDAT.connected());
    ASSERT_TRUE(messages.texts().isEmpty())
        << messages.messages()[0].tag.toStdString() << " / " << messages.messages()[0].text.toStdString() << " / "
        << messages.messages()[0].detail.toStdString();
    EXPECT_EQ(SystemDef.IBPATHDAT, dir.file(QStringLiteral("data/0001")));
    // Five hook calls in a fixed order: refresh, info 0 with the name and the period "2024/04/01 ～
    // 2025/03/31", info 1 (only its prefix is checked), then the two menu calls.
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[0], QStringLiteral("refresh 0"));
    EXPECT_EQ(calls[1], QStringLiteral(u"info 0 株式会社さくら 2024/04/01 ～ 2025/03/31"));
    EXPECT_TRUE(calls[2].startsWith(QStringLiteral("info 1 ")));
    EXPECT_EQ(calls[3], QStringLiteral("menu 0 0"));
    EXPECT_EQ(calls[4], QStringLiteral("menu 1 0"));
    EXPECT_FALSE(DM->IBTransactionDEF.inTransaction());
    // A data set marked for disconnection (an operator without a default branch) is
    // disconnected again when the form closes.
    form.DisConectyoyaku = true;
    // The action starts as caFree and must not become caNone, so the close goes through.
    TCloseAction action = caFree;
    form.HistAdd = false;
    form.FormClose(&form, action);
    EXPECT_FALSE(DM->IBDatabaseDAT.connected());
    EXPECT_NE(action, caNone);
}
