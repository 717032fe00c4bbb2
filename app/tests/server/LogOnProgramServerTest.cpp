// The program itself logging on client/server: through the private test server, and with
// no server answering (as when it is stopped).
#include "e2e/ProgramRun.h"

#include "testkit/FakeCaller.h"
#include "testkit/ScopedEnv.h"

#include <QDir>
#include <QUuid>

#include <gtest/gtest.h>

namespace {

// Builds the script lines that type the operator code and password into the log-on box and press
// its OK button, in that order; callers append the steps that follow.
QStringList logOn(const QString& code, const QString& password)
{
    return {QStringLiteral("fill LogonBox txtOpCode ") + code, QStringLiteral("fill LogonBox txtPassword ") + password,
            QStringLiteral("click LogonBox OKBtn")};
}

class LogOnProgramServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = testkit::serverDataDir() + QLatin1Char('/') + QUuid::createUuid().toString(QUuid::WithoutBraces);
        QDir().mkpath(root + QStringLiteral("/def"));
        database = root + QStringLiteral("/def/vsaccdef2.fdb");
        testkit::copySchemaDatabase(database, dbschema::DatabaseKind::System);
        ProgramFixture::addOperators(testkit::serverPath(database), testkit::sysdbaParams(testkit::serverPassword()));
        f.writeAppInfo();
        f.writeRegistry(QStringLiteral("17.2.5"));
        f.writeLocalIni(1, QStringLiteral("127.0.0.1"), root + QStringLiteral("/def"), testkit::serverPassword());
    }
    // Removes the per-test folder with the database in it, so no run sees another's log-on
    // records.
    void TearDown() override { QDir(root).removeRecursively(); }

    // Counts LOGONUSERLIST through the server as SYSDBA. If no row comes back, value(0) is an
    // empty string and the count reads as 0.
    int logonRows() const
    {
        fb::Database db;
        db.setDatabaseName(testkit::serverPath(database));
        db.params() = testkit::sysdbaParams(testkit::serverPassword());
        db.connect();
        const QStringList rows = testkit::queryRows(db, QStringLiteral("SELECT COUNT(*) FROM LOGONUSERLIST"));
        db.disconnect();
        return rows.value(0).toInt();
    }

    ProgramFixture f;
    QString root;
    QString database;
};

TEST_F(LogOnProgramServerTest, LogOnThroughTheServerAndTheCloseDeletesTheRecord)
{
    // The caller listens on the port given as the first field of the program's argument, and
    // receives the lines the program sends back.
    testkit::FakeCaller caller(4311);
    QStringList script = logOn(QStringLiteral("10"), QStringLiteral("pw10"));
    // After logging on, the run cancels the main form and gives the scripted answer to the
    // question that follows.
    script << QStringLiteral("click Form1 btnCancel") << QStringLiteral("answer 6");
    const ProgramRun r = runProgram(f, {QStringLiteral("4311,9,5,/tmp/o.xml")}, script);
    ASSERT_TRUE(r.finished) << r.output.toStdString() << r.log.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(r.log.contains(QStringLiteral("done click Form1 btnCancel"))) << r.log.join('\n').toStdString();
    EXPECT_EQ(r.messages().size(), 1) << r.log.join('\n').toStdString(); // the cancel question only
    // No log-on row is left once the program has closed.
    EXPECT_EQ(logonRows(), 0);
    EXPECT_EQ(platform::IniFile(f.localIni()).readString(QStringLiteral("APPLICATION"), QStringLiteral("CONNECT")),
              QStringLiteral("1"));
    ASSERT_TRUE(caller.waitForLines(4));
    // The last of the four lines carries end state 1, after the 9 and 5 from the argument.
    EXPECT_EQ(caller.lines().last(), QStringLiteral("post 9 5 1"));
}

TEST_F(LogOnProgramServerTest, ServerThatDoesNotAnswerGivesTheDiagnosisAndEndStateTwo)
{
    // Set only for this test's scope; the log-on then has no server to reach.
    testkit::ScopedEnv port("VELMAR_FBSERVER_PORT", QStringLiteral("1")); // nothing listens there
    testkit::FakeCaller caller(4312);
    QStringList script = logOn(QStringLiteral("10"), QStringLiteral("pw10"));
    script << QStringLiteral("click LogonBox CancelBtn");
    const ProgramRun r = runProgram(f, {QStringLiteral("4312,9,5,/tmp/o.xml")}, script);
    ASSERT_TRUE(r.finished) << r.output.toStdString() << r.log.join(QLatin1Char('\n')).toStdString();
    // The run reports a carriage return in the message as a backslash and an r, hence the escaped
    // literal. The in-process test compares against a real carriage return.
    ASSERT_EQ(r.messages().size(), 1) << r.log.join('\n').toStdString();
    EXPECT_TRUE(r.messages().first().startsWith(
        QStringLiteral("information ログイン処理に失敗しました。以下の理由が考えられます。\\r"
                       "１）サーバー上でFireBirdサービスが起動しているか確認して下さい。")))
        << r.messages().first().toStdString();
    ASSERT_TRUE(caller.waitForLines(4));
    // The whole sequence is checked in order, ending with end state 2.
    EXPECT_EQ(caller.lines(), (QStringList{QStringLiteral("disable"), QStringLiteral("front"), QStringLiteral("enable"),
                                           QStringLiteral("post 9 5 2")}));
}

} // namespace
