/*
 * Runs the built program end to end from a fixture and checks how it starts or refuses to start.
 * Each case first prepares the fixture's files or environment, then calls `runProgram` with the
 * command-line arguments and scripted clicks, and reads back the windows shown, the message boxes
 * and the log. A `testkit::FakeCaller` built with the same number as an argument's first field
 * records the lines the program sends its caller. Refusals are checked both for their message text
 * and for the end state the caller is told.
 */
#include "ProgramRun.h"

#include "platform/NamedMutex.h"
#include "testkit/FakeCaller.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

#include <gtest/gtest.h>

namespace {

// The expected message-box line for rejected arguments: its kind word, then the text with its
// escaped `\r` separators as it appears in the run's messages.
const QString kBadArguments =
    QStringLiteral("error 不正な引数が渡されました。\\r\\rアプリケーションを強制終了します。");
// The scripted action for runs that reach the log-on dialog: pressing its cancel button lets the
// run finish instead of waiting there.
const QStringList kCancelLogOn = {QStringLiteral("click LogonBox CancelBtn")};

class StartupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        f.writeAppInfo();
        f.writeRegistry(QStringLiteral("17.2.5"));
        f.writeLocalIni(0);
    }
    ProgramFixture f;
};

TEST_F(StartupTest, NoArgumentRunsWithoutCallerAndCancelledLogOnEnds)
{
    const ProgramRun r = runProgram(f, {}, kCancelLogOn);
    ASSERT_TRUE(r.finished);
    EXPECT_TRUE(r.shows(QStringLiteral("Form1")));
    EXPECT_TRUE(r.shows(QStringLiteral("LogonBox")));
    // An empty message list means nothing was shown. The log is printed only if this fails.
    EXPECT_TRUE(r.messages().isEmpty()) << r.log.join(QLatin1Char('\n')).toStdString();
}

// On a fresh machine the program makes the transfers' work folders itself, the user's
// alone: under TEMP when that is the user's own folder, under the user's cache when the
// temporary folder is shared with other users.
TEST_F(StartupTest, AFreshMachineGetsPrivateWorkFolders)
{
    const QString own = f.root() + QStringLiteral("/mytemp");
    QDir().mkpath(own);
    QFile::setPermissions(own, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                   QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    const QFile::Permissions ownMode = QFileInfo(own).permissions();
    const struct {
        const char* name;
        QStringList environment;
        QString temp; // where the work folders are expected
    } cases[] = {
        {"TEMP is the user's own folder",
         {QStringLiteral("TEMP=") + own, QStringLiteral("TMPDIR=")},
         own + QStringLiteral("/velmar")},
        {"the temporary folder is shared",
         {QStringLiteral("TEMP="), QStringLiteral("TMPDIR=/tmp"), QStringLiteral("XDG_CACHE_HOME=")},
         f.root() + QStringLiteral("/.cache/velmar/temp")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A longer time limit than the default, and this case's environment, are passed to
        // `runProgram`.
        const ProgramRun r = runProgram(f, {}, kCancelLogOn, 120000, c.environment);
        ASSERT_TRUE(r.finished);
        EXPECT_TRUE(r.shows(QStringLiteral("LogonBox"))) << r.output.toStdString();
        for (const QString& w : {QStringLiteral("/ComS"), QStringLiteral("/ComR")}) {
            const QFileInfo fi(c.temp + w);
            EXPECT_TRUE(fi.isDir() && !fi.isSymLink()) << fi.filePath().toStdString();
            EXPECT_EQ(fi.ownerId(), ::geteuid());
            // The mask 0x7077 keeps the owner, group and other bits and drops Qt's "user" bits,
            // which depend on who runs the test. A private folder masks to 0x7000, which is owner
            // read, write and execute only.
            EXPECT_EQ(fi.permissions() & 0x7077, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        // The folder the user named keeps its mode (0755); the program's own folder in it is private.
        EXPECT_EQ(QFileInfo(own).permissions(), ownMode);
        EXPECT_EQ(QFileInfo(c.temp).permissions() & 0x7077, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
}

TEST_F(StartupTest, CallerIsDisabledThenToldEndStateTwoWhenLogOnIsCancelled)
{
    testkit::FakeCaller caller(4242);
    // The argument has four comma-separated fields. The first field matches the fake caller, and
    // the second and third come back in the final "post 1025 5 2" line.
    const ProgramRun r = runProgram(f, {QStringLiteral("4242,1025,5,%1/out.xml").arg(f.root())}, kCancelLogOn);
    ASSERT_TRUE(r.finished);
    // The caller is told the end state after the run exits, so the test waits for the lines
    // instead of reading them at once.
    ASSERT_TRUE(caller.waitForLines(4));
    EXPECT_EQ(caller.lines(), (QStringList{QStringLiteral("disable"), QStringLiteral("front"), QStringLiteral("enable"),
                                           QStringLiteral("post 1025 5 2")}));
}

TEST_F(StartupTest, TwoArgumentsStopAndStillTellTheCallerNamedByTheFirst)
{
    testkit::FakeCaller caller(4243);
    // Unlike a run with good arguments, the caller never gets "disable". The first field is still
    // read, though, so "front", "enable" and the post still reach it.
    const ProgramRun r = runProgram(f, {QStringLiteral("4243,1025,0,/home/a"), QStringLiteral("b.xml")}, {});
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.messages(), QStringList{kBadArguments});
    EXPECT_FALSE(r.shows(QStringLiteral("LogonBox")));
    ASSERT_TRUE(caller.waitForLines(3));
    EXPECT_EQ(caller.lines(),
              (QStringList{QStringLiteral("front"), QStringLiteral("enable"), QStringLiteral("post 1025 0 2")}));
}

TEST_F(StartupTest, ArgumentWhoseNumbersAreNotNumbersStopsWithoutTouchingAnyWindow)
{
    testkit::FakeCaller caller(4244);
    const ProgramRun r = runProgram(f, {QStringLiteral("4244,x,0,/tmp/o.xml")}, {});
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.messages(), QStringList{kBadArguments});
    EXPECT_EQ(caller.settledLines(), QStringList());
}

TEST_F(StartupTest, FourthCommaEndsTheOutputPath)
{
    // The path reaches the export object: with function number 5 it is not replaced by the
    // settings file, and the summary would show it. Here the run only has to start.
    testkit::FakeCaller caller(4245);
    const ProgramRun r = runProgram(f, {QStringLiteral("4245,1025,5,/tmp/a,b.xml")}, kCancelLogOn);
    ASSERT_TRUE(r.finished);
    EXPECT_TRUE(r.shows(QStringLiteral("LogonBox")));
    ASSERT_TRUE(caller.waitForLines(4));
    EXPECT_EQ(caller.lines().last(), QStringLiteral("post 1025 5 2"));
}

// Ended from outside while the log-on dialog waits (the session ends, the caller stops
// the program): the run ends the orderly way and the caller is told end state 2.
TEST_F(StartupTest, TerminationRequestAtTheLogOnStillTellsTheCaller)
{
    for (const int signal : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        testkit::FakeCaller caller(4246);
        bool reached = false;
        // The signal is sent once the log "window LogonBox" line appears. `reached` reports
        // whether that happened before the run ended.
        const ProgramRun r = runProgramAndSignal(f, {QStringLiteral("4246,1025,5,/tmp/o.xml")}, {},
                                                 QStringLiteral("window LogonBox"), signal, reached);
        ASSERT_TRUE(reached) << r.output.toStdString();
        ASSERT_TRUE(r.finished);
        ASSERT_TRUE(caller.waitForLines(4)) << caller.lines().join('|').toStdString();
        EXPECT_EQ(caller.lines(), (QStringList{QStringLiteral("disable"), QStringLiteral("front"),
                                               QStringLiteral("enable"), QStringLiteral("post 1025 5 2")}));
        EXPECT_FALSE(platform::NamedMutex::exists(QStringLiteral("VELMAR_RENDO")));
    }
}

// The settings record cannot be filled (the local connection file can be neither read nor
// created): the initialisation message, no log-on, and the caller still hears end state 2.
TEST_F(StartupTest, SettingsThatCannotBeInitialisedStopWithEndStateTwo)
{
    // The file from SetUp is removed first so that a folder can take its path.
    QFile::remove(f.localIni());
    QDir().mkpath(f.localIni()); // a folder where the file should be
    testkit::FakeCaller caller(4247);
    const ProgramRun r = runProgram(f, {QStringLiteral("4247,1025,5,/tmp/o.xml")}, {});
    ASSERT_TRUE(r.finished);
    ASSERT_EQ(r.messages().size(), 1) << r.log.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(
        r.messages().first().startsWith(QStringLiteral("error アプリケーションの初期設定がおこなわれていないため\\r")))
        << r.messages().first().toStdString();
    EXPECT_FALSE(r.shows(QStringLiteral("LogonBox")));
    ASSERT_TRUE(caller.waitForLines(4));
    EXPECT_EQ(caller.lines(), (QStringList{QStringLiteral("disable"), QStringLiteral("front"), QStringLiteral("enable"),
                                           QStringLiteral("post 1025 5 2")}));
}

struct LockCase {
    const char* mutex;
    const char* message;
};

// Each `LockCase` names a lock held before the start and the information text the refused start
// must show.
class LockTest : public StartupTest, public ::testing::WithParamInterface<LockCase> {};

TEST_P(LockTest, HeldLockRefusesTheStartWithItsMessage)
{
    platform::NamedMutex held;
    // The lock is held by the test for as long as `held` lives, that is, through the whole run.
    ASSERT_TRUE(held.create(QLatin1String(GetParam().mutex)));
    const ProgramRun r = runProgram(f, {}, {});
    ASSERT_TRUE(r.finished);
    // The refusal is an "information" box, not an "error" one, and it is the only message shown.
    EXPECT_EQ(r.messages(), QStringList{QStringLiteral("information ") + QString::fromUtf8(GetParam().message)});
    // The box carries the program's title, not its file name.
    EXPECT_TRUE(r.log.contains(QStringLiteral(u"title 連動ﾃﾞｰﾀの作成"))) << r.log.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(r.shows(QStringLiteral("Form1")));
}

INSTANTIATE_TEST_SUITE_P(
    Locks, LockTest,
    ::testing::Values(LockCase{"BELLORA000", "Corvane財務が起動しています。同時に起動することは出来ません。"},
                      LockCase{"BELLORA2_TOOLS", "Corvane財務ツールが起動しています。同時に起動することは出来ません。"},
                      LockCase{"VELMAR_RENDO", "アプリケーションは既に起動しています。"}));

TEST_F(StartupTest, AppInfoProblemsStopWithTheirMessagesAndEndStateTwo)
{
    struct Case {
        const char* name;
        // Each case's prepare step changes the shared fixture and is not undone, so the order
        // counts. "missing" removes the file, "no main key" writes it again without the key, and
        // "unreadable" removes it once more to put a folder there.
        std::function<void()> prepare;
        QString message;
    };
    const QString tail = QStringLiteral("\\rアプリケーションを強制終了します。");
    const std::vector<Case> cases = {
        {"missing", [&] { QFile::remove(f.appInfoFile()); },
         QStringLiteral("error アプリケーションの設定ファイル(AppInfo.ini)が見つかりませんでした。") + tail},
        {"no main key", [&] { f.writeAppInfo(false); },
         QStringLiteral("error アプリケーションの設定ファイル(AppInfo.ini)の値を参照できませんでした。") + tail},
        {"unreadable",
         [&] {
             QFile::remove(f.appInfoFile());
             QDir().mkpath(f.appInfoFile()); // a folder where the file should be
         },
         QStringLiteral("error アプリケーションの設定ファイル(AppInfo.ini)を参照できませんでした。") + tail},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare();
        // A new caller on the same number for each case, so each case's lines are counted from
        // zero.
        testkit::FakeCaller caller(4250);
        // The second and third fields, 77 and 3, come back in the post line with end state 2.
        const ProgramRun r = runProgram(f, {QStringLiteral("4250,77,3,/tmp/x.xml")}, {});
        ASSERT_TRUE(r.finished);
        EXPECT_EQ(r.messages(), QStringList{c.message});
        ASSERT_TRUE(caller.waitForLines(4));
        EXPECT_EQ(caller.lines(), (QStringList{QStringLiteral("disable"), QStringLiteral("front"),
                                               QStringLiteral("enable"), QStringLiteral("post 77 3 2")}));
    }
}

TEST_F(StartupTest, InstalledProductVersionGate)
{
    const QString refusal = QStringLiteral(
        "error このアプリケーションはインストールされている「Corvane財務」のバージョンに対応していません。"
        "\\rバージョン:17.0.0以降をインストールしてください。\\r\\rアプリケーションを強制終了します。");
    const struct {
        QString version;
        bool starts;
    } cases[] = {
        {QStringLiteral("16.9.99"), false},  {QStringLiteral("17"), true},
        {QStringLiteral("17.0.0"), true},    {QString(), false},
        {QStringLiteral("17.0.0.1"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version.toStdString());
        f.writeRegistry(c.version);
        // Only runs expected to start need the cancel click. A refused run ends on its message
        // alone.
        const ProgramRun r = runProgram(f, {}, c.starts ? kCancelLogOn : QStringList{});
        ASSERT_TRUE(r.finished);
        EXPECT_EQ(r.shows(QStringLiteral("LogonBox")), c.starts);
        EXPECT_EQ(r.messages(), c.starts ? QStringList{} : QStringList{refusal});
    }
}

TEST_F(StartupTest, NoMatchingProductInTheRegistryRefusesTheStart)
{
    // The registry holds a single entry under a different product key with version 16.5.0. The
    // result is the version refusal, not a separate "not installed" message.
    f.writeRegistry({{QStringLiteral("vostelzaimu160"), QStringLiteral("16.5.0")}});
    const ProgramRun r = runProgram(f, {}, {});
    ASSERT_TRUE(r.finished);
    ASSERT_EQ(r.messages().size(), 1);
    EXPECT_TRUE(r.messages().first().contains(QStringLiteral("バージョンに対応していません")));
}

} // namespace
