/*
 * Tests the data module's services that need no database. These are how database connection
 * strings are built for each connection kind and port, how its components are wired, how UNC paths
 * are split, and how the server reachability probe and its messages work. Further tests cover what
 * happens when other parts' seams are absent and how reset takes a port from the environment. The
 * fixture resets process values and system definitions, recreates DM and pins FbPort to 3051,
 * which the expected connection names rely on; TearDown deletes DM and resets again.
 */
#include "DataModuleDoubles.h"

#include "common/ProcessValues.h"
#include "common/SystemDef.h"
#include "data/DataModule.h"
#include "testkit/ScriptedMessages.h"

#include <QTcpServer>

#include <gtest/gtest.h>

namespace {

class DataModuleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetProcessValues();
        resetSystemDef();
        resetDataModule();
        FbPort = 3051;
    }
    void TearDown() override
    {
        delete DM;
        DM = nullptr;
        resetProcessValues();
        resetSystemDef();
    }
    testkit::ScriptedMessages messages;
};

// Stand-alone uses the bare folder and file, even for 127.0.0.1. Client-server and SBC prefix
// "host/port:"; for example srv1, port 3051, "/data/01" and "vsacc2.fdb" give
// "srv1/3051:/data/01/vsacc2.fdb".
TEST_F(DataModuleTest, DatabaseNameRule)
{
    struct Case {
        TBrAppType kind;
        const char* host;
        const char* name;
    };
    const Case cases[] = {
        {bratSA, "srv1", "/data/01/vsacc2.fdb"},
        {bratSA, "127.0.0.1", "/data/01/vsacc2.fdb"},
        {bratCS, "srv1", "srv1/3051:/data/01/vsacc2.fdb"},
        {bratSBC, "srv1", "srv1/3051:/data/01/vsacc2.fdb"},
        // The server on this machine is reached through loopback, never opened embedded.
        {bratCS, "127.0.0.1", "127.0.0.1/3051:/data/01/vsacc2.fdb"},
        {bratSBC, "127.0.0.1", "127.0.0.1/3051:/data/01/vsacc2.fdb"},
    };
    for (const Case& c : cases) {
        AppConType = c.kind;
        EXPECT_EQ(TDM::fnDatabaseName(QLatin1String(c.host), QStringLiteral("/data/01"), QStringLiteral("vsacc2.fdb")),
                  QLatin1String(c.name))
            << int(c.kind) << " " << c.host;
    }
    // The server name is built from the current FbPort, so 3057 shows up in it.
    FbPort = 3057;
    AppConType = bratCS;
    EXPECT_EQ(TDM::fnServerDatabaseName(QStringLiteral("srv1"), QStringLiteral("/d"), QStringLiteral("f.fdb")),
              QStringLiteral("srv1/3057:/d/f.fdb"));
}

TEST_F(DataModuleTest, ComponentsAreBoundAsTheModuleDefinesThem)
{
    // While the module exists it is the installed database seam; after deletion the seam is null.
    EXPECT_EQ(databaseSeams(), DM);
    EXPECT_EQ(DM->IBDatabaseDEF.defaultTransaction(), &DM->IBTransactionDEF);
    EXPECT_EQ(DM->IBDatabaseDAT.defaultTransaction(), &DM->IBTransactionDAT);
    EXPECT_EQ(DM->IBTransactionDATSS.params(), (QStringList{QStringLiteral("concurrency"), QStringLiteral("nowait")}));
    EXPECT_EQ(DM->IBTransactionZENStable.params(),
              (QStringList{QStringLiteral("write"), QStringLiteral("consistency")}));
    EXPECT_EQ(DM->IBQACC2.transaction(), &DM->IBTransactionDAT);
    EXPECT_EQ(DM->IBSQL1.database(), &DM->IBDatabaseZEN);
    EXPECT_FALSE(DM->IBSQL1.paramCheck());
    EXPECT_EQ(DM->IBStoredProcPUTEVENT.storedProcName(), QStringLiteral("SP_SETEVENT"));
    EXPECT_FALSE(DM->TimerFormClose.isActive());
    EXPECT_EQ(DM->TimerSyoriKidou.interval(), 100);

    // Deleting here leaves DM null, so TearDown's delete of a null pointer does nothing.
    delete DM;
    DM = nullptr;
    EXPECT_EQ(databaseSeams(), nullptr);
}

TEST_F(DataModuleTest, ServerConnectionWithoutAHostGivesFalseSilently)
{
    AppConType = bratCS;
    // Without a host, client-server connection fails whichever way the flag is set, shows no
    // message and leaves the database parameters empty.
    EXPECT_FALSE(DM->fnAccDefConnected(QString(), true));
    EXPECT_FALSE(DM->fnAccDefConnected(QString(), false));
    EXPECT_TRUE(messages.messages().empty());
    EXPECT_TRUE(DM->IBDatabaseDEF.params().isEmpty());
}

TEST_F(DataModuleTest, UncPathSplit)
{
    struct Case {
        const char* unc;
        bool ok;
        const char* host;
        const char* path;
    };
    // A "\\host\share\rest" path gives the host and maps the path under c:\bellora\sharedata
    // followed by the rest. Anything not starting with two backslashes returns false and empties
    // both outputs, which start as "old" to prove it.
    const Case cases[] = {
        {R"(\\srv\share\data\01)", true, "srv", R"(c:\bellora\sharedata\data\01)"},
        {R"(\\srv\share)", true, "srv", R"(c:\bellora\sharedata)"},
        {R"(\\ srv \ share \x)", true, "srv", R"(\\ srv \ share \x)"}, // the fields are trimmed, the path is not
        {R"(C:\data\01)", false, "", ""},
        {R"(\srv\share)", false, "", ""},
        {"", false, "", ""},
    };
    for (const Case& c : cases) {
        QString host = QStringLiteral("old"), path = QStringLiteral("old");
        EXPECT_EQ(DM->GetConectionTcp(QLatin1String(c.unc), host, path), c.ok) << c.unc;
        EXPECT_EQ(host, QLatin1String(c.host)) << c.unc;
        EXPECT_EQ(path, QLatin1String(c.path)) << c.unc;
    }
}

TEST_F(DataModuleTest, ReachabilityOfTheServer)
{
    AppConType = bratSA;
    SystemDef.SERVERNAME = QStringLiteral("127.0.0.1");
    // Stand-alone reports the server as running without probing, so even a port nobody listens on
    // passes.
    FbPort = 1; // nothing listens there; stand-alone does not look
    EXPECT_TRUE(DM->IsFirebirdRunning());

    QTcpServer listening;
    // A real loopback listener lets the client-server probe connect to SERVERNAME on FbPort.
    ASSERT_TRUE(listening.listen(QHostAddress::LocalHost));
    AppConType = bratCS;
    FbPort = listening.serverPort();
    EXPECT_TRUE(DM->IsFirebirdRunning());
    EXPECT_TRUE(messages.messages().empty());

    // A port that was free a moment ago and is closed now.
    listening.close();
    struct Case {
        TBrAppType kind;
        std::uint8_t sbc;
        std::vector<const char16_t*> lines;
    };
    // A failed probe shows one information message whose reasons depend on the kind. Client-server
    // lists three. SBC with SbcKind 2 adds the RDS line first, making four. SBC with SbcKind 0
    // gives a shorter list whose listed lines are only checked as far as the table goes.
    const Case cases[] = {
        {bratCS,
         0,
         {u"ログイン処理に失敗しました。以下の理由が考えられます。",
          u"１）サーバー上でFireBirdサービスが起動しているか確認して下さい。",
          u"２）ログイン画面の[サーバー設定]ボタンを押して正しい情報が設定されているか確認して下さい。",
          u"３）Windowsファイヤーウォール(市販のセキュリティソフト含む)"
          u"が有効の場合は、このアプリケーションがサーバーと通信できる状態か確認して下さい。"}},
        {bratSBC,
         2,
         {u"ログイン処理に失敗しました。以下の理由が考えられます。",
          u"１）RDSソリューションが正常に動作しているか確認して下さい。",
          u"２）サーバー上でFireBirdサービスが起動しているか確認して下さい。",
          u"３）ログイン画面の[サーバー設定]ボタンを押して正しい情報が設定されているか確認して下さい。",
          u"４）Windowsファイヤーウォール(市販のセキュリティソフト含む)"
          u"が有効の場合は、このアプリケーションがサーバーと通信できる状態か確認して下さい。"}},
        {bratSBC,
         0,
         {u"ログイン処理に失敗しました。以下の理由が考えられます。",
          u"１）ソリューションが正常に動作しているか確認して下さい。"}},
    };
    for (const Case& c : cases) {
        messages.clear();
        AppConType = c.kind;
        SbcKind = c.sbc;
        EXPECT_FALSE(DM->IsFirebirdRunning());
        ASSERT_EQ(messages.messages().size(), 1u);
        const auto& m = messages.messages().front();
        EXPECT_EQ(m.kind, platform::MessageKind::Information);
        for (std::size_t i = 0; i < c.lines.size(); ++i)
            EXPECT_EQ(m.lines.at(i).text, QString::fromUtf16(c.lines[i]));
    }
}

// Without doubles the module's own file tests serve: a missing data file is an ordinary
// false. Until their parts are installed, the steps of other parts say so plainly and the
// operation goes on without them.
TEST_F(DataModuleTest, StepsOfOtherPartsThatAreNotInstalledSaySo)
{
    // Removing the doubles leaves the module's own file checks and the "not installed" behaviour
    // of other parts.
    resetDataModuleSeams();
    SystemDef.IBPATHDAT = QStringLiteral("/nowhere/01");
    EXPECT_FALSE(DM->fnAccDatConnected(QString(), QString(), true));
    EXPECT_FALSE(DM->fnAccFileManConnected(QString()));
    EXPECT_TRUE(messages.messages().empty());

    // Disconnecting still succeeds, but exactly one message says the step is not yet available.
    EXPECT_TRUE(DM->fnAccDatDisConnected(QString(), true, false, false));
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_TRUE(messages.messages().front().text.contains(QStringLiteral(u"まだ利用できません")));
}

TEST_F(DataModuleTest, ResetTakesTheTestServersPort)
{
    // The caller's setting is saved so the test can set and clear it. Reset takes FbPort from
    // VELMAR_FBSERVER_PORT and falls back to 3051 when it is unset.
    const QByteArray saved = qgetenv("VELMAR_FBSERVER_PORT");
    qputenv("VELMAR_FBSERVER_PORT", "3999");
    resetDataModule();
    EXPECT_EQ(FbPort, 3999);
    qunsetenv("VELMAR_FBSERVER_PORT");
    resetDataModule();
    EXPECT_EQ(FbPort, 3051);
    qputenv("VELMAR_FBSERVER_PORT", saved);
}

} // namespace
