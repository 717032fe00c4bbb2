/*
 * Runs the data module against a Firebird server reached over loopback TCP, checking where
 * connections go, how a second attachment is detected, dropping a database, and how connection
 * failures are reported. For each test the fixture builds a fresh folder tree under the server's
 * data directory, points SystemDef at it, and turns application termination into a counter. Tests
 * then create the system database and data set 01 before calling DM. Failures are observed through
 * the scripted message sink, the ErrFbAccess log read back as CP932, and the AppTerminating flag.
 * The last test starts and stops its own server process to cut connections that hold an open
 * transaction.
 */
#include "DataModuleDoubles.h"
#include "TestDatabases.h"

#include "common/AppTerminate.h"
#include "common/ProcessValues.h"
#include "common/SystemDef.h"
#include "data/DataModule.h"
#include "platform/ShiftJis.h"
#include "testkit/FbTest.h"
#include "testkit/ScriptedMessages.h"
#include "testkit/TempDir.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QUuid>

#include <gtest/gtest.h>

namespace {

// Exact text expected when the server is lost; tests compare it whole, including the doubled and
// single \r breaks, so it must match the module's message character for character.
const QString kNetworkText = QStringLiteral(
    u"何らかの原因でネットワークが物理的に切断されている か Firebirdサービス(RDBMS)との通信が切断されました。\r\r"
    u"[OK]ボタンを押すとアプリケーションの終了処理に入ります。（[OK]後、何回かメッセージが表示される場合があります）\r"
    u"アプリケーションが終了しましたら再起動して下さい。\r");

class ServerDataModuleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The globals are reset before anything is set, because every test writes into SystemDef,
        // process values and the module's state.
        resetProcessValues();
        resetSystemDef();
        resetDataModule(); // FbPort: the test server's
        // Counting instead of ending the process lets a test assert that the module asked to
        // terminate exactly once.
        setTerminateApplicationHandler([this] { ++terminations; });
        AppConType = bratCS;
        // A new UUID folder per test keeps tests from seeing each other's databases; TearDown
        // removes the whole tree.
        root = testkit::serverDataDir() + QLatin1Char('/') + QUuid::createUuid().toString(QUuid::WithoutBraces);
        SystemDef.IBPATHDEF = root + QStringLiteral("/def");
        data01 = root + QStringLiteral("/data/01");
        data02 = root + QStringLiteral("/data/02");
        // mkpath creates the missing parent folders as well, so def, data/01 and data/02 all exist
        // before any database is created.
        for (const QString& d : {SystemDef.IBPATHDEF, data01, data02})
            QDir().mkpath(d);
        // The access log stays in a local temporary folder, while the databases live where the
        // server can open them.
        SystemDef.LOG = logDir.path();
        SystemDef.SERVERNAME = QStringLiteral("127.0.0.1");
        SystemDef.IBUSER = QStringLiteral("SYSDBA");
        SystemDef.PASWORD = testkit::serverPassword();
        SystemDef.OPCODE = 10003;
        // IBPATHDAT starts at data set 01, the folder that createDatabases fills; data02 stays
        // empty unless a test creates a database there.
        SystemDef.IBPATHDAT = data01;
    }
    void TearDown() override
    {
        // The termination handler captures this fixture, so DM is deleted and the handler cleared
        // before the fixture goes away.
        delete DM;
        DM = nullptr;
        setTerminateApplicationHandler(nullptr);
        resetProcessValues();
        resetSystemDef();
        QDir(root).removeRecursively();
    }

    // The system database and data set 01 in folders of the server.
    void createDatabases()
    {
        // These are the file names the tests expect the module to open in IBPATHDEF and IBPATHDAT.
        testdb::createSystem(SystemDef.IBPATHDEF + QStringLiteral("/vsaccdef2.fdb"));
        testdb::createDataSet(data01 + QStringLiteral("/vsacc2.fdb"));
    }

    QStringList accessLog() const
    {
        // The log is CP932 text split on CRLF with empty lines dropped; tests read the error entry
        // at index 1.
        return platform::fromCp932(testkit::readBytes(SystemDef.LOG + QStringLiteral("/ErrFbAccess.txt")))
            .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }

    QString remoteProtocol(fb::Database& db)
    {
        // The query runs in its own transaction on the given database, so it does not touch the
        // module's transactions.
        fb::Transaction t(&db);
        fb::Query q(&db, &t);
        // A loopback attachment reports TCPv4 here, which shows the connection really went over
        // the network.
        q.setSql(QStringLiteral(
            "SELECT MON$REMOTE_PROTOCOL FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION"));
        q.open();
        return q.field(0).asString();
    }

    testkit::TempDir logDir;
    doubles::Installed fakes;
    testkit::ScriptedMessages messages;
    QString root, data01, data02;
    int terminations = 0;
};

// Client/server with the host 127.0.0.1 goes through the server (over loopback TCP), so
// that no file the server holds is ever opened by the embedded engine as well.
TEST_F(ServerDataModuleTest, ClientServerConnectsThroughTheServer)
{
    createDatabases();
    ASSERT_TRUE(DM->fnAccDefConnected(QString(), true));
    EXPECT_EQ(DM->IBDatabaseDEF.databaseName(),
              QStringLiteral("127.0.0.1/%1:%2/vsaccdef2.fdb").arg(FbPort).arg(SystemDef.IBPATHDEF));
    EXPECT_EQ(remoteProtocol(DM->IBDatabaseDEF), QStringLiteral("TCPv4"));

    ASSERT_TRUE(DM->fnAccDatConnected(QString(), QString(), true));
    EXPECT_EQ(remoteProtocol(DM->IBDatabaseDAT), QStringLiteral("TCPv4"));
    EXPECT_TRUE(fakes.iniWrites.empty()); // no per-data ini for server data
    // The server is on this machine: its files are tested here.
    EXPECT_EQ(fakes.files.calls.last(), data01 + QStringLiteral("/vsacc2.fdb 0"));
    // The server answers on FbPort, so the running check succeeds; compare the unanswered-port
    // test.
    EXPECT_TRUE(DM->IsFirebirdRunning());
    // Disconnecting also writes no per-data ini and raises no message.
    EXPECT_TRUE(DM->fnAccDatDisConnected(QString(), true, false, false));
    EXPECT_TRUE(fakes.iniWrites.empty());
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(ServerDataModuleTest, InUseTestSeesASecondAttachment)
{
    createDatabases();
    ASSERT_TRUE(DM->fnAccDatConnected(QString(), data01, false));
    // With only the module's own attachment the data set counts as not in use, so that connection
    // is not counted against it.
    EXPECT_FALSE(DM->AccDatInConnection(1, QString(), data01, false));
    EXPECT_TRUE(DM->IBDatabaseDAT.connected());

    // A second attachment, named exactly as the module names a server database, makes data set 01
    // look in use.
    fb::Database second;
    second.setDatabaseName(
        TDM::fnServerDatabaseName(QStringLiteral("127.0.0.1"), data01, QStringLiteral("vsacc2.fdb")));
    second.params() = testkit::sysdbaParams(testkit::serverPassword());
    second.connect();
    EXPECT_TRUE(DM->AccDatInConnection(1, QString(), data01, false));
    EXPECT_TRUE(DM->AccDatInConnection(1, QString(), data01.toUpper(), false)); // names compared without case
    // The call with 0 and the system folder answers false while the second attachment is open on
    // data 01.
    EXPECT_FALSE(DM->AccDatInConnection(0, QString(), SystemDef.IBPATHDEF, false));
    second.disconnect();
    // Once the second attachment is gone the answer is false again, and none of these checks
    // closed the module's own connection.
    EXPECT_FALSE(DM->AccDatInConnection(1, QString(), data01, false));
    EXPECT_TRUE(DM->IBDatabaseDAT.connected());
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(ServerDataModuleTest, DropThroughTheServer)
{
    createDatabases();
    testdb::createDataSet(data02 + QStringLiteral("/vsacc2.fdb"));
    // The drop goes through the server, but the test checks the file directly because the server
    // runs on this machine.
    EXPECT_TRUE(DM->AccDatDropDatabase(QString(), data02));
    EXPECT_FALSE(QFile::exists(data02 + QStringLiteral("/vsacc2.fdb")));
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(ServerDataModuleTest, WrongPasswordIsReportedAndTheModuleConnectsAfterwards)
{
    createDatabases();
    SystemDef.PASWORD = QStringLiteral("wrong");
    EXPECT_FALSE(DM->fnAccDefConnected(QString(), true));
    // Exactly one message: the failure text with the IBX error code, ending with the server's
    // detail.
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_TRUE(messages.messages().front().text.startsWith(
        QStringLiteral(u"システムデータベースの接続処理に失敗しました。\r\r[詳細情報]\rIBXエラーコード:335544472\r")));
    EXPECT_TRUE(
        messages.messages().front().text.endsWith(QStringLiteral(u"（ユーザー名とパスワードが定義されていません。）")));
    EXPECT_TRUE(accessLog().at(1).startsWith(QStringLiteral(
        u"Error=TDM.fnAccDefConnected [335544472] (-902) （ユーザー名とパスワードが定義されていません。）,")));
    // An authentication failure does not start termination, unlike a server that cannot be
    // reached.
    EXPECT_FALSE(AppTerminating);

    // With the right password the same call succeeds, so the failed attempt left the module able
    // to connect.
    SystemDef.PASWORD = testkit::serverPassword();
    EXPECT_TRUE(DM->fnAccDefConnected(QString(), true));
}

// A server that does not answer: the connection routine's report ends the application
// (the network-loss text), and the module itself is left able to connect again.
TEST_F(ServerDataModuleTest, ServerThatDoesNotAnswer)
{
    createDatabases();
    // The real port is kept so it can be restored for the final connect.
    const int port = FbPort;
    {
        // The probe takes a free local port and closes when the block ends, leaving FbPort on a
        // port where nothing listens.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        FbPort = probe.serverPort();
    }
    EXPECT_FALSE(DM->IsFirebirdRunning());
    // Only messages from the connect below are counted.
    messages.clear();
    EXPECT_FALSE(DM->fnAccDatConnected(QString(), data01, false));
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages().front().text, kNetworkText);
    EXPECT_TRUE(AppTerminating);
    EXPECT_EQ(terminations, 1);
    // The detail part between the two spaces and the comma is empty for this error.
    EXPECT_TRUE(accessLog().at(1).startsWith(QStringLiteral("Error=TDM.fnAccDatConnected [335544721] (-902)  ,")));

    // The flag is cleared by hand and the port restored; the connect must then succeed.
    AppTerminating = false;
    FbPort = port;
    EXPECT_TRUE(DM->fnAccDatConnected(QString(), data01, false));
}

// A private server of this test, stopped while the module holds connections to it.
class PrivateServer {
public:
    // Gets a free loopback port by listening and closing, then starts the server script on it. ok
    // records whether the start worked, and the destructor stops the server.
    PrivateServer()
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost);
        port = probe.serverPort();
        probe.close();
        ok = run(QStringLiteral("start"));
    }
    ~PrivateServer() { run(QStringLiteral("stop")); }
    // Passes directory, port and password to the script through the environment; true only if it
    // exits normally with code 0 within 180 seconds.
    bool run(const QString& verb)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("VELMAR_FBSERVER_DIR"), dir.path());
        env.insert(QStringLiteral("VELMAR_FBSERVER_PORT"), QString::number(port));
        env.insert(QStringLiteral("VELMAR_FBSERVER_PASSWORD"), testkit::serverPassword());
        p.setProcessEnvironment(env);
        p.start(qEnvironmentVariable("VELMAR_SOURCE_DIR") + QStringLiteral("/scripts/fbserver.sh"), {verb});
        return p.waitForFinished(180000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }
    testkit::TempDir dir;
    int port = 0;
    bool ok = false;
};

TEST_F(ServerDataModuleTest, ServerStoppedUnderAnOpenConnection)
{
    PrivateServer server;
    ASSERT_TRUE(server.ok);
    FbPort = server.port;
    // The fixture's folders are removed and root is moved into the private server's directory, so
    // the databases belong to the server that gets stopped.
    QDir(root).removeRecursively();
    root = server.dir.file(QStringLiteral("data/") + QUuid::createUuid().toString(QUuid::WithoutBraces));
    SystemDef.IBPATHDEF = root + QStringLiteral("/def");
    data01 = root + QStringLiteral("/data/01");
    QDir().mkpath(SystemDef.IBPATHDEF);
    QDir().mkpath(data01);
    SystemDef.IBPATHDAT = data01;
    createDatabases();

    ASSERT_TRUE(DM->fnAccDefConnected(QString(), true));
    ASSERT_TRUE(DM->fnAccDatConnected(QString(), data01, false));
    DM->funcPutSysReg(QStringLiteral("SAVED"), QStringLiteral(u"整数"), 41); // committed
    // This transaction is left open on the system database; its row must be gone after the
    // restart.
    DM->IBTransactionDEF.startTransaction();
    DM->IBSQLDEF.setSql(QStringLiteral("INSERT INTO SYSREG (OPCODE, SCODE, STEXT) VALUES (1, 'OPEN', 'x')"));
    DM->IBSQLDEF.execute(); // still open when the server goes
    ASSERT_TRUE(messages.messages().empty());

    ASSERT_TRUE(server.run(QStringLiteral("stop")));
    EXPECT_FALSE(DM->funcGetSysReg(QStringLiteral("SAVED"), QStringLiteral(u"整数"), QStringLiteral("0")).isValid());
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages().front().text, kNetworkText);
    EXPECT_TRUE(AppTerminating);
    EXPECT_EQ(terminations, 1);
    const QStringList log = accessLog();
    // Exactly two log lines, with the single error entry at index 1.
    ASSERT_EQ(log.size(), 2);
    // The client reports the stopped server as a failed read (335544726) or write
    // (335544727) on the connection, whichever it tried first.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Error=TDM\\.funcGetSysReg \\[33554472[67]\\] \\(-902\\)  ,"))
                    .match(log.at(1))
                    .hasMatch())
        << log.at(1).toStdString();

    // The rest of the failure path is silent while the application ends.
    EXPECT_FALSE(
        DM->fnGetSisetuItem(QStringLiteral("01"), QStringLiteral("G"), QStringLiteral("A"), QStringLiteral(u"整数"), 1)
            .isValid());
    EXPECT_TRUE(DM->fnAccDatDisConnected(QString(), false, false, false));
    // The count stays at one message and the log is unchanged.
    EXPECT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(accessLog(), log);

    // After a restart the module connects again; what was committed is there, what was
    // open when the server went is not.
    ASSERT_TRUE(server.run(QStringLiteral("start")));
    AppTerminating = false;
    // The system connection is already marked closed after the failure, so it must be opened anew.
    EXPECT_FALSE(DM->IBDatabaseDEF.connected());
    ASSERT_TRUE(DM->fnAccDefConnected(QString(), true));
    // The value committed before the stop reads back as a 64-bit integer.
    EXPECT_EQ(DM->funcGetSysReg(QStringLiteral("SAVED"), QStringLiteral(u"整数"), QStringLiteral("0")),
              QVariant(qint64(41)));
    fb::Transaction t(&DM->IBDatabaseDEF);
    fb::Query q(&DM->IBDatabaseDEF, &t);
    q.setSql(QStringLiteral("SELECT COUNT(*) FROM SYSREG WHERE SCODE='OPEN'"));
    q.open();
    // A count of zero shows the insert left open when the server stopped was not kept.
    EXPECT_EQ(q.field(0).asInteger(), 0);
    t.commit();
    EXPECT_TRUE(DM->fnAccDatConnected(QString(), data01, false));
    // Both connections are closed by hand before the private server is stopped at the end of this
    // scope.
    DM->IBDatabaseDEF.disconnect();
    DM->IBDatabaseDAT.disconnect();
}

} // namespace
