// The folders a test program's main() gives each run: a private runtime folder, and a
// temporary folder and a server database folder of the run's own that go with a normal
// end and, after a run killed half way, with the next run.
#include "testkit/FbTest.h"
#include "testkit/TempDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>

#include <sys/stat.h>

namespace {

// The run that the test below starts as a child of its own: it makes a temporary folder
// and a database folder, says where they are, and is killed (or ends) before it cleans up.
// Disabled: it runs only when the test below asks for it.
TEST(RunFoldersChild, DISABLED_LeavesItsFolders)
{
    const QByteArray how = qgetenv("VELMAR_RUN_FOLDERS_CHILD");
    if (how.isEmpty())
        GTEST_SKIP() << "only as the child of RunFoldersTest";
    testkit::TempDir temp;
    testkit::writeBytes(temp.file(QStringLiteral("work")), "half done");
    const QString database = testkit::serverDataDir() + QStringLiteral("/set");
    QDir().mkpath(database);
    std::printf("TEMP %s\nDATA %s\n", qPrintable(temp.path()), qPrintable(database));
    std::fflush(stdout);
    if (how == "kill")
        std::raise(SIGKILL);
}

struct ChildRun {
    QString temp, database;
    int exitStatus = -1;
};

ChildRun runChild(const char* how)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VELMAR_RUN_FOLDERS_CHILD"), QString::fromLatin1(how));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=RunFoldersChild.*"),
                                                          QStringLiteral("--gtest_also_run_disabled_tests")});
    ChildRun r;
    if (!child.waitForFinished(60000))
        return r;
    r.exitStatus = child.exitStatus();
    for (const QString& line : QString::fromLocal8Bit(child.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("TEMP ")))
            r.temp = line.mid(5);
        if (line.startsWith(QLatin1String("DATA ")))
            r.database = line.mid(5);
    }
    return r;
}

TEST(RunFoldersTest, AKilledRunsFoldersGoWithTheNextRun)
{
    const ChildRun killed = runChild("kill");
    ASSERT_EQ(killed.exitStatus, QProcess::CrashExit);
    ASSERT_FALSE(killed.temp.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(killed.temp + QStringLiteral("/work"))) << "left behind by the killed run";
    EXPECT_TRUE(QFileInfo(killed.database).isDir());

    const ChildRun next = runChild("end");
    ASSERT_EQ(next.exitStatus, QProcess::NormalExit);
    EXPECT_FALSE(QFileInfo::exists(killed.temp)) << killed.temp.toStdString();
    EXPECT_FALSE(QFileInfo::exists(killed.database)) << killed.database.toStdString();
    // A run that ends normally takes its own folders with it.
    EXPECT_FALSE(QFileInfo::exists(next.temp)) << next.temp.toStdString();
    EXPECT_FALSE(QFileInfo::exists(next.database)) << next.database.toStdString();
    // This run's are still there.
    EXPECT_TRUE(QFileInfo(QDir::tempPath()).isDir());
}

TEST(RunFoldersTest, TheRuntimeFolderIsPrivate)
{
    struct stat st {};
    ASSERT_EQ(::stat(qgetenv("XDG_RUNTIME_DIR").constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

} // namespace
