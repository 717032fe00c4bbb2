/*
 * Tests two pieces that coordinate processes: a named mutex backed by a lock file at the path
 * lockPath gives, and a caller window that sends requests to a listener. The mutex tests check
 * that exists follows whether any process holds the lock, including an outside flock holder. They
 * also check that leftover files in the lock's place do not block create, and where the lock
 * folder goes when XDG_RUNTIME_DIR is unset. The window tests use a FakeCaller under the same id
 * as the listener and compare the lines it records.
 */
#include "platform/CallerWindow.h"
#include "platform/NamedMutex.h"
#include "testkit/FakeCaller.h"
#include "testkit/Patience.h"
#include "testkit/ScopedEnv.h"
#include "testkit/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <QUuid>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Each call adds a fresh random 128-bit id, so tests and repeated runs do not share a lock file.
QString uniqueName() { return QStringLiteral("VELMAR_TEST_") + QUuid::createUuid().toString(QUuid::Id128); }

TEST(NamedMutexTest, ExistsOnlyWhileHeld)
{
    const QString name = uniqueName();
    EXPECT_FALSE(platform::NamedMutex::exists(name));
    {
        platform::NamedMutex m;
        ASSERT_TRUE(m.create(name));
        EXPECT_TRUE(platform::NamedMutex::exists(name));
        platform::NamedMutex second;
        // A second NamedMutex in the same process is refused too, so the lock is exclusive between
        // objects and not only between processes.
        EXPECT_FALSE(second.create(name)) << "a held mutex cannot be taken twice";
    }
    // Leaving the scope destroys m, and the test expects that to release the lock.
    EXPECT_FALSE(platform::NamedMutex::exists(name)) << "released with its owner";
}

TEST(NamedMutexTest, AnotherProcessHoldingItIsSeen)
{
    const QString name = uniqueName();
    // The path is needed because the outside flock command locks a file by path, and it must be
    // the same file NamedMutex checks.
    const QString path = platform::NamedMutex::lockPath(name);
    QProcess holder;
    // flock -x takes an exclusive lock and, with --no-fork, runs sleep in its own process, so
    // killing holder ends the lock's owner directly.
    holder.start(QStringLiteral("flock"), {QStringLiteral("-x"), QStringLiteral("--no-fork"), path,
                                           QStringLiteral("sleep"), QStringLiteral("30")});
    ASSERT_TRUE(holder.waitForStarted());
    // The holder takes the lock once it runs, which on a busy machine may take a while.
    EXPECT_TRUE(QTest::qWaitFor([&] { return platform::NamedMutex::exists(name); }, testkit::kPatienceMs));
    holder.kill();
    holder.waitForFinished();
    // Once the holder is killed its lock is gone, so exists must turn false even though the file
    // is still there; the file is removed by hand afterwards.
    EXPECT_FALSE(platform::NamedMutex::exists(name));
    QFile::remove(path);
}

// A lock file left behind that no running copy holds, whatever it is and whoever owns it,
// never counts as held: the mutex is taken, and then it is held for everyone else. (Run as
// root, the cases of another user's file open anyway and still pass.)
TEST(NamedMutexTest, LeftoverLockFileThatNobodyHoldsDoesNotRefuse)
{
    testkit::TempDir dir;
    // Pointing XDG_RUNTIME_DIR at a temporary folder makes the leftovers this test creates land in
    // a throwaway place, which relies on lockPath following that variable.
    testkit::ScopedEnv runtime("XDG_RUNTIME_DIR", dir.path());
    const struct {
        const char* what;
        std::function<void(const QByteArray&)> leave;
    } cases[] = {
        {"a folder in its place", [](const QByteArray& p) { ASSERT_EQ(::mkdir(p.constData(), 0755), 0); }},
        {"a link to nowhere",
         [](const QByteArray& p) { ASSERT_EQ(::symlink("/nonexistent-velmar/x.lock", p.constData()), 0); }},
        {"another user's read-only file",
         [](const QByteArray& p) {
             // An empty file is written first so chmod and chown have something to act on; the
             // chown result is ignored because it fails without root.
             testkit::writeBytes(QFile::decodeName(p), QByteArray());
             ASSERT_EQ(::chmod(p.constData(), 0444), 0);
             (void)::chown(p.constData(), 65534, 65534);
         }},
        {"a file nobody may open",
         [](const QByteArray& p) {
             testkit::writeBytes(QFile::decodeName(p), QByteArray());
             ASSERT_EQ(::chmod(p.constData(), 0), 0);
             (void)::chown(p.constData(), 65534, 65534);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString name = uniqueName();
        // The leftover is placed at the exact path the mutex will use, encoded to local bytes for
        // the POSIX calls.
        c.leave(QFile::encodeName(platform::NamedMutex::lockPath(name)));
        EXPECT_FALSE(platform::NamedMutex::exists(name));
        platform::NamedMutex m;
        ASSERT_TRUE(m.create(name));
        EXPECT_TRUE(platform::NamedMutex::exists(name));
        platform::NamedMutex second;
        EXPECT_FALSE(second.create(name)) << "the lock taken over is held as any other";
    }
}

// Without a runtime folder the locks live in a folder of the user's own, not in the shared
// temporary folder; a folder of that name that is not the user's is not used.
TEST(NamedMutexTest, WithoutRuntimeFolderTheLocksAreTheUsers)
{
    testkit::TempDir tmp;
    testkit::TempDir home;
    testkit::ScopedEnv runtime("XDG_RUNTIME_DIR", std::nullopt);
    testkit::ScopedEnv tmpdir("TMPDIR", tmp.path());
    testkit::ScopedEnv homeDir("HOME", home.path());
    // The folder expected under TMPDIR is named by effective uid; for uid 1000 it is velmar-1000
    // inside tmp.
    const QString own = tmp.file(QStringLiteral("velmar-%1").arg(::geteuid()));
    // The false pass runs first and creates own. The true pass then deletes it and replaces it
    // with a world-writable folder given to another uid.
    for (const bool taken : {false, true}) {
        SCOPED_TRACE(taken ? "the name taken by another user" : "a fresh folder");
        if (taken) {
            QDir(own).removeRecursively();
            ASSERT_EQ(::mkdir(QFile::encodeName(own).constData(), 0777), 0);
            ASSERT_EQ(::chmod(QFile::encodeName(own).constData(), 0777), 0);
            // Without root chown fails, and the rest of the test is skipped rather than failed.
            if (::chown(QFile::encodeName(own).constData(), 65534, 65534) != 0)
                GTEST_SKIP() << "giving a folder to another user needs root";
        }
        const QString name = uniqueName();
        const QFileInfo lock(platform::NamedMutex::lockPath(name));
        const QString folder = lock.absolutePath();
        EXPECT_NE(folder, QStringLiteral("/tmp"));
        // When the TMPDIR folder belongs to someone else, the lock folder falls back to .cache
        // under HOME, again named by effective uid.
        EXPECT_EQ(folder, taken ? home.file(QStringLiteral(".cache/velmar-%1").arg(::geteuid())) : own);
        struct stat st {};
        // lstat rather than stat, so a symbolic link in the folder's place is judged as itself and
        // not by its target.
        ASSERT_EQ(::lstat(QFile::encodeName(folder).constData(), &st), 0);
        EXPECT_EQ(st.st_uid, ::geteuid());
        // Only the owner may enter the folder: the permission bits must be exactly 0700.
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        platform::NamedMutex m;
        ASSERT_TRUE(m.create(name));
        EXPECT_TRUE(platform::NamedMutex::exists(name));
    }
}

TEST(CallerWindowTest, SendsOneLinePerRequest)
{
    // The listener and the window are given the same id, which the test relies on to connect them.
    testkit::FakeCaller caller(424242);
    platform::CallerWindow w(424242);
    EXPECT_TRUE(w.enable(false));
    EXPECT_TRUE(w.bringToFront());
    EXPECT_TRUE(w.enable(true));
    EXPECT_TRUE(w.postMessage(1025, 5, 0));
    // Waits until four lines have arrived, one per call above, and only then compares them in
    // order.
    ASSERT_TRUE(caller.waitForLines(4));
    EXPECT_EQ(caller.lines(), (QStringList{"disable", "front", "enable", "post 1025 5 0"}));
}

TEST(CallerWindowTest, NoListenerIsNotAFailureOfTheProgram)
{
    platform::CallerWindow nobody(424243);
    // No listener exists for this id, so the call returns false rather than throwing; id 0
    // likewise gives false.
    EXPECT_FALSE(nobody.postMessage(1, 2, 3));
    platform::CallerWindow none(0);
    EXPECT_FALSE(none.enable(true));
}

} // namespace
