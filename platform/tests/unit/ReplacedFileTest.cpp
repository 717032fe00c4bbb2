// A replaced file let go by a thread of its own after the rename that replaces it.
#include "platform/ReplacedFile.h"
#include "testkit/TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The files this process holds open whose names are gone.
int heldDeletedFiles()
{
    const QStringList files = testkit::openFiles();
    return static_cast<int>(std::count_if(files.begin(), files.end(),
                                          [](const QString& f) { return f.endsWith(QStringLiteral(" (deleted)")); }));
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// The pages of a file's first `bytes` in the system's cache; -1 when the system cannot say.
long long cachedPages(const QString& path, quint64 bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const std::optional<testkit::CachedPages> pages = testkit::cachedPages(f.handle(), bytes);
    return pages ? pages->cached : -1;
}

void writeSynced(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
    ASSERT_TRUE(f.flush());
    ASSERT_EQ(::fsync(f.handle()), 0);
}

// Whether the file system of `folder` lets a synced file's pages go from the cache when asked
// (a file system in memory keeps them: they are the file) and the system can tell.
bool dropsCachedPages(const testkit::TempDir& folder)
{
    const QString probe = folder.file(QStringLiteral("probe"));
    writeSynced(probe, QByteArray(64 * 1024, 'p'));
    QFile f(probe);
    if (!f.open(QIODevice::ReadOnly) || ::posix_fadvise(f.handle(), 0, 0, POSIX_FADV_DONTNEED) != 0)
        return false;
    const bool dropped = cachedPages(probe, 64 * 1024) == 0;
    f.close();
    QFile::remove(probe);
    return dropped;
}

TEST(ReplacedFileTest, TheFileARenameReplacesIsHeldUntilTheBackgroundLetsItGo)
{
    testkit::TempDir dir;
    const bool checkCache = dropsCachedPages(dir);
    const QString target = dir.file(QStringLiteral("out.xml"));
    const QString fresh = dir.file(QStringLiteral("out.xml.new"));
    const QByteArray old(1 << 20, 'o');
    writeSynced(target, old);
    writeFile(fresh, "new");
    const int before = heldDeletedFiles();
    {
        platform::ReplacedFile replaced(target);
        ASSERT_TRUE(replaced.held());
        // While the new file is written the old one's pages leave the cache; it stays whole.
        replaced.dropCacheInBackground();
        platform::waitForReleasedFiles();
        EXPECT_EQ(heldDeletedFiles(), before);
        if (checkCache) {
            EXPECT_EQ(cachedPages(target, old.size()), 0);
        }
        {
            QFile reading(target);
            ASSERT_TRUE(reading.open(QIODevice::ReadOnly));
            EXPECT_EQ(reading.readAll(), old);
        }
        ASSERT_EQ(std::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(target).constData()), 0);
        EXPECT_EQ(heldDeletedFiles(), before + 1) << "the old file is still held after its name is gone";
        replaced.releaseInBackground();
        EXPECT_FALSE(replaced.held());
    }
    platform::waitForReleasedFiles();
    EXPECT_EQ(heldDeletedFiles(), before);
    QFile now(target);
    ASSERT_TRUE(now.open(QIODevice::ReadOnly));
    EXPECT_EQ(now.readAll(), QByteArray("new"));
}

TEST(ReplacedFileTest, OnlyARegularFileIsHeldAndAFileNotHandedOverIsClosedAtOnce)
{
    testkit::TempDir dir;
    const QString pipe = dir.file(QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const struct {
        const char* name;
        QString path;
    } notHeld[] = {
        {"missing", dir.file(QStringLiteral("missing.xml"))},
        {"folder", dir.path()},
        {"pipe without a writer", pipe},
    };
    for (const auto& c : notHeld) {
        SCOPED_TRACE(c.name);
        platform::ReplacedFile replaced(c.path);
        EXPECT_FALSE(replaced.held());
        replaced.releaseInBackground(); // nothing to let go
    }

    const QString kept = dir.file(QStringLiteral("kept.xml"));
    writeFile(kept, "kept");
    const int before = heldDeletedFiles();
    {
        platform::ReplacedFile replaced(kept);
        ASSERT_TRUE(replaced.held());
        ASSERT_TRUE(QFile::remove(kept));
        EXPECT_EQ(heldDeletedFiles(), before + 1);
    }
    EXPECT_EQ(heldDeletedFiles(), before) << "a replacement that failed closes the file in place";
}

} // namespace
