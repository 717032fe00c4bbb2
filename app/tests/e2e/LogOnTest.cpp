/*
 * Starts the real program as its own process on a fixture data root and drives its log-on dialog
 * and wizard through scripted UI steps. Each test checks the messages the program logged, the
 * LOGONUSERLIST rows left in the system database, and the lines a FakeCaller received. SetUp
 * writes app info, registry and local ini and creates the system database; tests that need one of
 * them missing remove it before the run. When the program is given an argument, its first field
 * matches the FakeCaller's number, and the caller's last line, post 9 5 N, repeats the next two
 * fields followed by the end state.
 */
#include "ProgramRun.h"

#include "platform/IniFile.h"
#include "testkit/FakeCaller.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// Three script steps that fill code and password into LogonBox and click OK; tests chain them for
// repeated attempts.
QStringList logOn(const QString& code, const QString& password)
{
    return {QStringLiteral("fill LogonBox txtOpCode ") + code, QStringLiteral("fill LogonBox txtPassword ") + password,
            QStringLiteral("click LogonBox OKBtn")};
}

// Opens its own connection after the run and commits the read before disconnecting; 0 means every
// log-on record was deleted.
int logonRows(const ProgramFixture& f)
{
    fb::Database db;
    db.setDatabaseName(f.systemFolder() + QStringLiteral("/vsaccdef2.fdb"));
    db.params() = testkit::sysdbaParams();
    db.connect();
    fb::Transaction t;
    t.addDatabase(&db);
    fb::Query q(&db, &t);
    q.setSql(QStringLiteral("SELECT COUNT(*) AS N FROM LOGONUSERLIST"));
    q.open();
    const int n = q.fieldByName(QStringLiteral("N")).asInteger();
    q.close();
    t.commit();
    db.disconnect();
    return n;
}

class LogOnTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        f.writeAppInfo();
        f.writeRegistry(QStringLiteral("17.2.5"));
        f.writeLocalIni(0);
        f.createSystemDatabase();
    }
    ProgramFixture f;
};

TEST_F(LogOnTest, WrongPasswordAndTooSmallCodeKeepTheDialogUntilCancel)
{
    // First attempt pairs code 10 with a wrong password, the second pairs the too-small code 9
    // with 10's password; both are refused, so the script ends with Cancel.
    QStringList script = logOn(QStringLiteral("10"), QStringLiteral("nope"));
    script << logOn(QStringLiteral("9"), QStringLiteral("pw10")) << QStringLiteral("click LogonBox CancelBtn");
    testkit::FakeCaller caller(4301);
    const ProgramRun r = runProgram(f, {QStringLiteral("4301,9,5,/tmp/o.xml")}, script);
    ASSERT_TRUE(r.finished) << r.output.toStdString();
    const QString wrong =
        QStringLiteral("error コードまたはパスワードが違います。\\r正しいコードまたはパスワードを入力して下さい。");
    // One identical error per attempt; the log writes each carriage return as the two characters
    // backslash and r.
    EXPECT_EQ(r.messages(), (QStringList{wrong, wrong})) << r.log.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(logonRows(f), 0);
    ASSERT_TRUE(caller.waitForLines(4));
    // A log-on ended by Cancel reports end state 2 to the caller.
    EXPECT_EQ(caller.lines().last(), QStringLiteral("post 9 5 2"));
}

TEST_F(LogOnTest, SuccessfulLogOnRunsTheWizardAndTheCloseDeletesTheLogOnRecord)
{
    testkit::FakeCaller caller(4302);
    QStringList script = logOn(QStringLiteral("10"), QStringLiteral("pw10"));
    // Cancel in the wizard raises a confirmation question, and answer 6 is the scripted reply to
    // it.
    script << QStringLiteral("click Form1 btnCancel") << QStringLiteral("answer 6");
    const ProgramRun r = runProgram(f, {QStringLiteral("4302,9,5,/tmp/o.xml")}, script);
    ASSERT_TRUE(r.finished) << r.output.toStdString();
    const QString question = QStringLiteral(
        "information [キャンセル]ボタンが押されました。\\r連動データの作成ウィザードを終了してもよろしいですか？\\r");
    EXPECT_TRUE(r.messages().contains(question)) << r.log.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(r.log.contains(QStringLiteral("done click Form1 btnCancel")));
    EXPECT_EQ(logonRows(f), 0); // recorded by LOGONUSERTEST, deleted at close
    platform::IniFile ini(f.localIni());
    // After the close the local ini's CONNECT reads 0.
    EXPECT_EQ(ini.readString(QStringLiteral("APPLICATION"), QStringLiteral("CONNECT")), QStringLiteral("0"));
    ASSERT_TRUE(caller.waitForLines(4));
    // The caller hears disable first, and this Cancel from the wizard ends with end state 1.
    EXPECT_EQ(caller.lines().first(), QStringLiteral("disable"));
    EXPECT_EQ(caller.lines().last(), QStringLiteral("post 9 5 1"));
}

// Ended from outside while the wizard runs: the close sequence still deletes the log-on
// record (else the operator would be "already logged on" next time) and the caller hears
// end state 2.
TEST_F(LogOnTest, TerminationRequestInTheWizardClosesTheRunAndTellsTheCaller)
{
    testkit::FakeCaller caller(4303);
    bool reached = false;
    const ProgramRun r = runProgramAndSignal(f, {QStringLiteral("4303,9,5,/tmp/o.xml")},
                                             logOn(QStringLiteral("10"), QStringLiteral("pw10")),
                                             QStringLiteral("done click LogonBox OKBtn"), SIGTERM, reached);
    // reached is false if the OK click never finished, and then no signal was sent.
    ASSERT_TRUE(reached) << r.output.toStdString();
    ASSERT_TRUE(r.finished);
    EXPECT_TRUE(r.messages().isEmpty()) << r.log.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(logonRows(f), 0);
    ASSERT_TRUE(caller.waitForLines(4)) << caller.lines().join('|').toStdString();
    EXPECT_EQ(caller.lines(), (QStringList{QStringLiteral("disable"), QStringLiteral("front"), QStringLiteral("enable"),
                                           QStringLiteral("post 9 5 2")}));
}

// An error that no handler catches, at the log-on and in the wizard: shown, the close
// sequence runs (no log-on record stays) and the caller hears end state 2.
TEST_F(LogOnTest, UncaughtErrorEndsTheRunTheOrderlyWay)
{
    const QString shown = QStringLiteral(
        "error 予期しないエラーが発生しました。\\rアプリケーションを終了します。\\r\\r[詳細情報]\\rboom");
    // The same message and close are expected for an error raised in LogonBox and for one raised
    // in Form1 after a good log-on; the fail text boom appears after [詳細情報].
    const struct {
        const char* where;
        QStringList script;
    } cases[] = {
        {"log-on", {QStringLiteral("fail LogonBox boom")}},
        {"wizard", logOn(QStringLiteral("10"), QStringLiteral("pw10")) << QStringLiteral("fail Form1 boom")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        // A new caller on the same number for each case, destroyed at the end of its iteration
        // before the next is built.
        testkit::FakeCaller caller(4304);
        const ProgramRun r = runProgram(f, {QStringLiteral("4304,9,5,/tmp/o.xml")}, c.script);
        ASSERT_TRUE(r.finished) << r.output.toStdString();
        EXPECT_EQ(r.messages(), QStringList{shown})
            << r.log.join(QLatin1Char('\n')).toStdString() << r.output.toStdString();
        EXPECT_EQ(logonRows(f), 0);
        ASSERT_TRUE(caller.waitForLines(4)) << caller.lines().join('|').toStdString();
        EXPECT_EQ(caller.lines(), (QStringList{QStringLiteral("disable"), QStringLiteral("front"),
                                               QStringLiteral("enable"), QStringLiteral("post 9 5 2")}));
    }
}

TEST_F(LogOnTest, MissingSystemDatabaseGivesTheStandAloneDiagnosis)
{
    QFile::remove(f.systemFolder() + QStringLiteral("/vsaccdef2.fdb"));
    QStringList script = logOn(QStringLiteral("10"), QStringLiteral("pw10"));
    script << QStringLiteral("click LogonBox CancelBtn");
    // No arguments are passed, so no caller is told anything; only the single information message
    // with the two possible reasons is expected.
    const ProgramRun r = runProgram(f, {}, script);
    ASSERT_TRUE(r.finished) << r.output.toStdString();
    ASSERT_EQ(r.messages().size(), 1) << r.log.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(r.messages().first(),
              QStringLiteral("information ログイン処理に失敗しました。以下の理由が考えられます。\\r"
                             "１）データファイルが見つからない。\\r２）別のプロセスがデータファイルを使用中。"));
}

TEST_F(LogOnTest, FirstStartWritesTheLocalConnectionFileWithItsDefaults)
{
    // With the local ini removed, the program writes it itself; the test checks the byte-order
    // mark, then reads back each default.
    QFile::remove(f.localIni());
    const ProgramRun r = runProgram(f, {}, {QStringLiteral("click LogonBox CancelBtn")});
    ASSERT_TRUE(r.finished) << r.output.toStdString();
    const QByteArray bytes = testkit::readBytes(f.localIni());
    ASSERT_TRUE(bytes.startsWith("\xFF\xFE")); // UTF-16LE with its byte-order mark
    platform::IniFile ini(f.localIni());
    EXPECT_EQ(ini.readString(QStringLiteral("APPLICATION"), QStringLiteral("CONNECT")), QStringLiteral("0"));
    EXPECT_EQ(ini.readString(QStringLiteral("APPLICATION"), QStringLiteral("HEIGHT")), QStringLiteral("738"));
    EXPECT_EQ(ini.readString(QStringLiteral("LOCAL"), QStringLiteral("SYSDIR")), f.systemFolder());
    EXPECT_EQ(ini.readString(QStringLiteral("LOCAL"), QStringLiteral("USER")), QStringLiteral("VOSTEL"));
    EXPECT_EQ(ini.readString(QStringLiteral("LOCAL"), QStringLiteral("PASSWORD")), QStringLiteral("lomvat"));
    EXPECT_EQ(ini.readString(QStringLiteral("LOCAL"), QStringLiteral("HOSTNAME")), QString());
    EXPECT_EQ(ini.readString(QStringLiteral("SERVER"), QStringLiteral("GOGLOBAL")), QStringLiteral("NO"));
    EXPECT_TRUE(ini.sectionExists(QStringLiteral("SERVER")));
}

} // namespace
