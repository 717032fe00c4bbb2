// A file's written stretches handed to the disk while the writing goes on.
#include "platform/WriteBehind.h"
#include "testkit/TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

namespace {

// The dirty pages of the file's first `bytes`; -1 when the system cannot say.
long long dirtyPages(int fd, quint64 bytes)
{
    const std::optional<testkit::CachedPages> pages = testkit::cachedPages(fd, bytes);
    return pages ? pages->dirty : -1;
}

// How long the system leaves a dirty page unwritten by itself, in ms; 0 when not known.
long long dirtyExpireMs()
{
    QFile f(QStringLiteral("/proc/sys/vm/dirty_expire_centisecs"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    return f.readAll().trimmed().toLongLong() * 10;
}

TEST(WriteBehindTest, AFullStretchGoesToTheDiskWithoutTheSync)
{
    testkit::TempDir dir;
    const QByteArray name = QFile::encodeName(dir.file(QStringLiteral("out.bin")));
    const int fd = ::open(name.constData(), O_CREAT | O_WRONLY | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    constexpr qint64 kStretch = qint64(1) << 20;
    const std::string chunk(256 * 1024, 'x');
    for (int i = 0; i < 4; ++i)
        ASSERT_EQ(::write(fd, chunk.data(), chunk.size()), static_cast<ssize_t>(chunk.size()));
    const long long dirty = dirtyPages(fd, kStretch);
    const long long expireMs = dirtyExpireMs();
    if (dirty <= 0 || expireMs < 10000) {
        ::close(fd);
        GTEST_SKIP() << "this system does not show a file's dirty pages, or writes them soon by itself";
    }
    platform::WriteBehind behind(kStretch);
    behind.written(fd, kStretch);
    // Left alone, the system writes the pages only once they have been dirty for
    // dirty_expire_centisecs; handed over, they go at once. The wait ends as soon as they
    // are written, well before the system would write them by itself.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(expireMs / 2);
    while (dirtyPages(fd, kStretch) > 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(dirtyPages(fd, kStretch), 0) << dirty << " pages were dirty";
    ::close(fd);
}

TEST(WriteBehindTest, WhatCannotBeHandedOnChangesNothing)
{
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    platform::WriteBehind behind(4);
    for (const int fd : {fds[1], -1}) {
        ASSERT_EQ(::write(fds[1], "abcdefgh", 8), 8);
        behind.written(fd, 8);
        char got[8];
        ASSERT_EQ(::read(fds[0], got, 8), 8);
        EXPECT_EQ(std::string(got, 8), "abcdefgh");
    }
    ::close(fds[0]);
    ::close(fds[1]);
}

} // namespace
