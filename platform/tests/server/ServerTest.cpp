/*
 * Tests the database layer against a running server reached over the network, and the script that
 * starts and stops that server. The ServerTest fixture creates a new, uniquely named database in
 * the server's data folder for each test, with a table ITEM holding row 1. It drops that database
 * afterwards. Those tests cover the remote protocol, attachment counts read from MON$ATTACHMENTS,
 * handles released when objects are destroyed in either order, backup and restore, and a refused
 * login. The script tests read the server's pid file, and the ServerStopped test must run last
 * because it stops the shared server and starts it again.
 */
#include "platform/firebird/Database.h"
#include "platform/firebird/Services.h"
#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"
#include "testkit/FbTest.h"
#include "testkit/Patience.h"
#include "testkit/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QProcess>
#include <QTcpServer>
#include <QTest>
#include <QUuid>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A random UUID name keeps runs and tests from meeting each other's files, for example "<data
// folder>/<uuid>.fdb" for the suffix ".fdb".
QString uniqueServerFile(const QString& suffix)
{
    return testkit::serverDataDir() + QStringLiteral("/") + QUuid::createUuid().toString(QUuid::WithoutBraces) + suffix;
}

class ServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // file stays the bare path as the server sees it, because gbak and the service manager
        // take it that way; only the connection name goes through serverPath.
        file = uniqueServerFile(QStringLiteral(".fdb"));
        db.setDatabaseName(testkit::serverPath(file));
        // The params are replaced whole; the other tests copy db.params() to open further
        // attachments with the same login.
        db.params() = testkit::sysdbaParams(testkit::serverPassword());
        // createDatabase leaves db connected, so the statements below run on this attachment
        // without the fixture's transaction.
        db.createDatabase();
        db.executeImmediate(QStringLiteral("CREATE TABLE ITEM (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(30))"));
        // A non-ASCII name lets the tests check that text comes back unchanged through the server
        // and through a backup and restore.
        db.executeImmediate(QStringLiteral("INSERT INTO ITEM VALUES (1, '売掛金')"));
        tr.setDefaultDatabase(&db);
    }
    void TearDown() override
    {
        // Rolling back first means the drop below never runs while the fixture's transaction is
        // still open on the attachment.
        if (tr.inTransaction())
            tr.rollback();
        tr.setDefaultDatabase(nullptr);
        // Errors are swallowed so that teardown finishes even when a test has left the server or
        // the attachment unusable; connected() skips the drop after a lost connection.
        try {
            if (db.connected())
                db.dropDatabase();
        } catch (...) {
        }
    }

    QString file;
    fb::Database db;
    fb::Transaction tr;
};

TEST_F(ServerTest, ConnectsAndSelectsThroughTheServer)
{
    fb::Query q(&db, &tr);
    // The CURRENT_CONNECTION filter leaves one monitoring row, this attachment's own, so the cross
    // join with row 1 gives a single row holding both the name and the protocol.
    q.setSql(QStringLiteral("SELECT NAME, MON$REMOTE_PROTOCOL AS PROTO FROM ITEM "
                            "CROSS JOIN MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION AND ID = :ID"));
    q.paramByName("ID").setInteger(1);
    q.open();
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.fieldByName("NAME").asString(), QStringLiteral("売掛金"));
    // "TCPv4" shows that the attachment went over the network rather than through a local
    // connection.
    EXPECT_EQ(q.fieldByName("PROTO").asString(), QStringLiteral("TCPv4"));
}

TEST_F(ServerTest, SecondAttachmentIsSeenByTheFirst)
{
    // A new transaction for each count is needed because the monitoring tables keep one snapshot
    // for the life of a transaction; reusing one would hide the second attachment.
    auto countAttachments = [&] {
        fb::Transaction t(&db);
        fb::Query q(&db, &t);
        // A system flag of 0 leaves out the server's own attachments, so only client attachments
        // are counted, this one included.
        q.setSql(QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$SYSTEM_FLAG = 0"));
        q.open();
        return q.field(0).asInteger();
    };
    // The counts are relative to before, because other clients may already be attached.
    const int before = countAttachments();
    fb::Database second;
    second.setDatabaseName(db.databaseName());
    second.params() = db.params();
    second.connect();
    EXPECT_EQ(countAttachments(), before + 1);

    fb::ServiceManager svc;
    svc.attach(testkit::serverName(), QStringLiteral("SYSDBA"), testkit::serverPassword());
    int atts = 0;
    // attachedDatabases returns the database paths the server has open and writes the number of
    // attachments into atts.
    const QStringList names = svc.attachedDatabases(&atts);
    // The comparison ignores case because the server may report the path in a different case; on
    // failure the whole list is printed.
    EXPECT_TRUE(names.contains(file, Qt::CaseInsensitive)) << names.join(',').toStdString();
    // At least two, db and second; other clients can only raise the number.
    EXPECT_GE(atts, 2);
    second.disconnect();
    EXPECT_EQ(countAttachments(), before);
}

// The objects of the layer release the engine's attachment, transaction and cursor handles
// when they go, in whichever order they are destroyed, with a cursor open and a
// transaction active: the server sees the attachment end.
TEST_F(ServerTest, DestroyedObjectsReleaseTheirAttachmentInAnyOrder)
{
    auto attachments = [&] {
        fb::Transaction t(&db);
        fb::Query q(&db, &t);
        q.setSql(QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$SYSTEM_FLAG = 0"));
        q.open();
        return q.field(0).asInteger();
    };
    const int before = attachments();
    // Each object is destroyed twice over: once with the database first, which leaves the query
    // and the transaction behind it, and once in the natural order.
    for (const bool databaseFirst : {true, false}) {
        auto other = std::make_unique<fb::Database>();
        other->setDatabaseName(db.databaseName());
        other->params() = db.params();
        other->connect();
        auto t = std::make_unique<fb::Transaction>(other.get());
        t->params() = QStringList{"read_committed", "rec_version", "nowait"};
        auto q = std::make_unique<fb::Query>(other.get(), t.get());
        q->setSql(QStringLiteral("SELECT NAME FROM ITEM"));
        // Opening the query starts t, which the assert checks, so every handle kind is live before
        // destruction.
        q->open();
        ASSERT_TRUE(t->inTransaction());
        EXPECT_EQ(attachments(), before + 1);
        if (databaseFirst) {
            // With the database gone, the query and the transaction must already report themselves
            // closed, and resetting them afterwards must not touch the released handles.
            other.reset();
            EXPECT_FALSE(q->active());
            EXPECT_FALSE(t->inTransaction());
            q.reset();
            t.reset();
        } else {
            q.reset();
            t.reset();
            other.reset();
        }
        // Back to the starting count in both rounds; the label tells which round failed.
        EXPECT_EQ(attachments(), before) << (databaseFirst ? "database first" : "database last");
    }
}

TEST_F(ServerTest, GbakBackupAndRestoreThroughTheServer)
{
    // Both files are unique paths in the server's data folder, because gbak with -se runs the job
    // inside the server, which reads and writes paths on its side.
    const QString fbk = uniqueServerFile(QStringLiteral(".fbk"));
    const QString restored = uniqueServerFile(QStringLiteral(".fdb"));
    const QString user = QStringLiteral("SYSDBA"), pw = testkit::serverPassword();
    QProcess gbak;
    // -b backs up file into fbk through the server's service manager; the reply has 60 seconds,
    // and on failure gbak's stderr is printed.
    gbak.start(QStringLiteral("gbak"), {"-b", "-user", user, "-password", pw, "-se",
                                        testkit::serverName() + QStringLiteral(":service_mgr"), file, fbk});
    ASSERT_TRUE(gbak.waitForFinished(60000));
    ASSERT_EQ(gbak.exitCode(), 0) << gbak.readAllStandardError().toStdString();
    // -c creates a new database, restored, from the backup.
    gbak.start(QStringLiteral("gbak"), {"-c", "-user", user, "-password", pw, "-se",
                                        testkit::serverName() + QStringLiteral(":service_mgr"), fbk, restored});
    ASSERT_TRUE(gbak.waitForFinished(60000));
    ASSERT_EQ(gbak.exitCode(), 0) << gbak.readAllStandardError().toStdString();

    // The restored copy is opened with the same login so row 1 can be read back.
    fb::Database copy;
    copy.setDatabaseName(testkit::serverPath(restored));
    copy.params() = db.params();
    copy.connect();
    fb::Transaction t(&copy);
    fb::Query q(&copy, &t);
    q.setSql(QStringLiteral("SELECT NAME FROM ITEM WHERE ID = 1"));
    q.open();
    EXPECT_EQ(q.field(0).asString(), QStringLiteral("売掛金"));
    // The cursor is closed and the transaction committed before the drop, so copy has no open
    // work.
    q.close();
    t.commit();
    copy.dropDatabase();
    // Removing the backup, and the exists check in the next test, assume that the server's data
    // folder is reachable from this process.
    QFile::remove(fbk);
}

TEST_F(ServerTest, ServicesBackupAndValidateThroughTheServer)
{
    const QString fbk = uniqueServerFile(QStringLiteral(".fbk"));
    fb::ServiceManager svc;
    svc.attach(testkit::serverName(), QStringLiteral("SYSDBA"), testkit::serverPassword());
    // The backup runs through the service manager API, not through the gbak program.
    svc.backup(file, fbk);
    EXPECT_TRUE(QFile::exists(fbk));
    EXPECT_FALSE(svc.serverVersion().isEmpty());
    QFile::remove(fbk);
}

TEST_F(ServerTest, WrongPasswordIsRefusedWithItsCode)
{
    fb::Database other;
    other.setDatabaseName(db.databaseName());
    // Same database, wrong password.
    other.params() = testkit::sysdbaParams(QStringLiteral("wrong-password"));
    try {
        other.connect();
        // This is reached only if the connect succeeds.
        FAIL();
    } catch (const fb::Error& e) {
        // Both the login status code and a message naming the password are required.
        EXPECT_TRUE(e.hasGdsCode(fb::gds::login)) << e.text().toStdString();
        EXPECT_TRUE(e.text().contains(QStringLiteral("password"))) << e.text().toStdString();
    }
    // A refused connect leaves the object unconnected.
    EXPECT_FALSE(other.connected());
}

// No fixture: nothing is created, and the file must not exist on the server.
TEST(ServerBadInput, MissingFileOnTheServer)
{
    fb::Database db;
    db.setDatabaseName(testkit::serverPath(testkit::serverDataDir() + QStringLiteral("/nothing-here.fdb")));
    db.params() = testkit::sysdbaParams(testkit::serverPassword());
    EXPECT_THROW(db.connect(), fb::Error);
}

// The defaults, exit code -1 and empty output, are what runServerScript returns when the script
// does not finish in time.
struct ScriptRun {
    int exitCode = -1;
    QString out, err;
};

// Runs scripts/fbserver.sh under the source-folder variable with one command and the given
// environment, so a test can point it at another folder or port.
ScriptRun runServerScript(const QString& command, const QProcessEnvironment& env)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(qEnvironmentVariable("VELMAR_SOURCE_DIR") + QStringLiteral("/scripts/fbserver.sh"), {command});
    // Minutes, not seconds: on a busy machine the script's own checks wait for a core.
    if (!p.waitForFinished(180000))
        return {};
    // Both streams are returned because the script writes its verdicts to stdout and its reasons
    // to stderr.
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

qint64 runningServerPid()
{
    // A missing or garbled pid file reads as 0, which processRuns treats as not running.
    return testkit::readFile(qEnvironmentVariable("VELMAR_FBSERVER_DIR") + QStringLiteral("/server.pid"))
        .trimmed()
        .toLongLong();
}

// Whether the process runs: it is in /proc and not a zombie (a process that has ended but
// that its parent has not reaped yet is no server any more).
bool processRuns(qint64 pid)
{
    // This covers the 0 from an unreadable pid file.
    if (pid <= 0)
        return false;
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray stat = file.readAll();
    // "pid (name) S ...": the state follows the name's closing parenthesis.
    const qsizetype close = stat.lastIndexOf(')');
    // For "812 (a) b) S 1 ...", the last ")" is taken because a name may hold ")" or spaces; the
    // state letter comes two characters later, here 'S'. Z is a zombie and X is dead; the size
    // checks reject a short read.
    return close > 0 && stat.size() > close + 2 && stat.at(close + 2) != 'Z' && stat.at(close + 2) != 'X';
}

// Whether the process has gone, waited for: a stopped process leaves /proc some time after
// the signal, later on a busy machine.
bool processGone(qint64 pid)
{
    // Polls until the process stops running or the patience period ends.
    return QTest::qWaitFor([pid] { return !processRuns(pid); }, testkit::kPatienceMs);
}

// A server of this folder left running by a run killed half way (its pid file kept, or
// lost) is restarted by the next start, so that the next run does not stop at it.
TEST(ServerScript, StartRestartsTheServerOfItsOwnFolder)
{
    // The test's own environment points the script at the same server folder that the other tests
    // use.
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const bool pidFileLost : {false, true}) {
        SCOPED_TRACE(pidFileLost ? "pid file lost" : "pid file kept");
        // The pid is read fresh in each round; the second round starts from the server that the
        // first round started.
        const qint64 before = runningServerPid();
        ASSERT_TRUE(processRuns(before));
        if (pidFileLost) {
            // Deleting the pid file makes the script find its running server some other way than
            // through that file.
            ASSERT_TRUE(QFile::remove(qEnvironmentVariable("VELMAR_FBSERVER_DIR") + QStringLiteral("/server.pid")));
        }
        const ScriptRun r = runServerScript(QStringLiteral("start"), env);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        // "restarting" on stderr shows that the script found the running server and did not treat
        // it as a new start.
        EXPECT_TRUE(r.err.contains(QLatin1String("restarting"))) << r.err.toStdString();
        const qint64 after = runningServerPid();
        EXPECT_NE(after, before);
        EXPECT_TRUE(processGone(before)) << "the old server is gone";
        fb::Database db;
        // Creating a database shows that the new server accepts connections.
        db.setDatabaseName(testkit::serverPath(uniqueServerFile(QStringLiteral(".fdb"))));
        db.params() = testkit::sysdbaParams(testkit::serverPassword());
        db.createDatabase();
        EXPECT_TRUE(db.connected()) << "the restarted server answers";
        db.dropDatabase();
    }
}

// A server that is not the script's own is refused, with a message that says so, and left
// alone: the running server seen from another folder, the same server named by another
// folder's pid file (a process number reused by another checkout's server), and a program
// that is no server listening on the port.
TEST(ServerScript, RefusesAServerThatIsNotItsOwn)
{
    const QString script = qEnvironmentVariable("VELMAR_SOURCE_DIR") + QStringLiteral("/scripts/fbserver.sh");
    const qint64 server = runningServerPid();
    testkit::TempDir otherFolder;
    const QString foreignPidFolder = otherFolder.file(QStringLiteral("foreign"));
    ASSERT_TRUE(QDir().mkpath(foreignPidFolder));
    // The foreign folder's pid file names the real running server's pid, as a reused process
    // number would.
    testkit::writeBytes(foreignPidFolder + QStringLiteral("/server.pid"), QByteArray::number(server) + '\n');
    QTcpServer listener;
    // A plain TCP listener on localhost occupies a port without being a database server.
    ASSERT_TRUE(listener.listen(QHostAddress::LocalHost));
    struct Case {
        const char* what;
        QString folder;
        QString port; // empty: the running server's
    };
    const Case cases[] = {
        {"another folder", otherFolder.file(QStringLiteral("server")), QString()},
        {"another folder's pid file naming this server", foreignPidFolder, QString()},
        {"a program that is no server", otherFolder.file(QStringLiteral("listener")),
         QString::number(listener.serverPort())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Only the folder changes for the first two cases; the listener case also points the
        // script at the listener's port.
        env.insert(QStringLiteral("VELMAR_FBSERVER_DIR"), c.folder);
        if (!c.port.isEmpty())
            env.insert(QStringLiteral("VELMAR_FBSERVER_PORT"), c.port);
        const ScriptRun r = runServerScript(QStringLiteral("start"), env);
        // Exit code 1 is the refusal.
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.err.contains(QLatin1String("is taken by another program"))) << r.err.toStdString();
        // The other folders did not exist beforehand, so a refusal must not create them; the
        // foreign folder does exist, so there a stop must disown the pid instead.
        if (c.folder != foreignPidFolder) {
            EXPECT_FALSE(QFileInfo::exists(c.folder)) << "a refused start leaves nothing behind";
        } else {
            const ScriptRun stop = runServerScript(QStringLiteral("stop"), env);
            EXPECT_EQ(stop.out.trimmed(), QStringLiteral("fbserver: not running"));
        }
        // The real pid file is unchanged and its process is still alive.
        EXPECT_EQ(runningServerPid(), server);
        EXPECT_TRUE(processRuns(server)) << "the server was left alone";
    }
    // The listener was not killed either.
    EXPECT_TRUE(listener.isListening());

    fb::Database db;
    db.setDatabaseName(testkit::serverPath(uniqueServerFile(QStringLiteral(".fdb"))));
    db.params() = testkit::sysdbaParams(testkit::serverPassword());
    // After all the refusals the real server still serves.
    db.createDatabase();
    EXPECT_TRUE(db.connected()) << "the running server still answers";
    db.dropDatabase();

    // A process number left behind by a server that has gone, now another program's: the
    // script does not count it as its server and never stops it.
    QProcess other;
    // sleep stands for an unrelated program whose pid is left in a stale pid file.
    other.start(QStringLiteral("sleep"), {QStringLiteral("60")});
    ASSERT_TRUE(other.waitForStarted());
    const QString staleFolder = otherFolder.file(QStringLiteral("stale"));
    ASSERT_TRUE(QDir().mkpath(staleFolder));
    testkit::writeBytes(staleFolder + QStringLiteral("/server.pid"), QByteArray::number(other.processId()) + '\n');
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VELMAR_FBSERVER_DIR"), staleFolder);
    for (const QString& command : {QStringLiteral("status"), QStringLiteral("stop")}) {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(script, {command});
        ASSERT_TRUE(p.waitForFinished(180000));
        EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()).trimmed(), QStringLiteral("fbserver: not running"))
            << command.toStdString();
    }
    // Sleep still running shows that stop sent it no signal; it is killed here so it does not
    // outlive the test.
    EXPECT_EQ(other.state(), QProcess::Running) << "the other program was left alone";
    other.kill();
    other.waitForFinished();
}

// Runs last in this program: it stops the server under an open connection and starts
// it again for whatever follows.
TEST(ServerStopped, OpenConnectionReportsTheLossAndCanConnectAgain)
{
    const QString script = qEnvironmentVariable("VELMAR_SOURCE_DIR") + QStringLiteral("/scripts/fbserver.sh");
    const QString file = uniqueServerFile(QStringLiteral(".fdb"));
    fb::Database db;
    db.setDatabaseName(testkit::serverPath(file));
    db.params() = testkit::sysdbaParams(testkit::serverPassword());
    // An open attachment with an active transaction is what the stop must cut.
    db.createDatabase();
    fb::Transaction tr(&db);
    tr.startTransaction();

    // QProcess::execute returns the script's exit code; 0 means the stop succeeded.
    ASSERT_EQ(QProcess::execute(script, {"stop"}), 0);
    fb::Sql q(&db, &tr);
    q.setSql(QStringLiteral("SELECT 1 FROM RDB$DATABASE"));
    try {
        q.execQuery();
        FAIL() << "a stopped server must give an error";
    } catch (const fb::Error& e) {
        // The error must be recognised as a lost connection, not as a plain SQL failure.
        EXPECT_TRUE(e.isConnectionLost()) << e.text().toStdString();
    }
    // After the loss the layer marks both the database and the transaction closed.
    EXPECT_FALSE(db.connected());
    EXPECT_FALSE(tr.inTransaction());

    fb::Database again;
    again.setDatabaseName(testkit::serverPath(file));
    again.params() = db.params();
    // A new connect fails while the server is down.
    EXPECT_THROW(again.connect(), fb::Error);

    // The server is started again for any later tests, and the database is dropped so nothing is
    // left behind.
    ASSERT_EQ(QProcess::execute(script, {"start"}), 0);
    again.connect();
    EXPECT_TRUE(again.connected());
    again.dropDatabase();
}

} // namespace
