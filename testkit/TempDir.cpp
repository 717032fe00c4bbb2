// The tests' temporary folders and the reading and writing of whole files in them.
#include "testkit/TempDir.h"

#include <QDir>
#include <QFile>

#include <stdexcept>
#include <string>

#include <dirent.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace testkit {

// QTemporaryDir fills the XXXXXX with random characters under QDir::tempPath(), which follows
// TMPDIR; the folder and its contents are removed when the object goes.
TempDir::TempDir() : m_dir(QDir::tempPath() + QStringLiteral("/velmar-test-XXXXXX"))
{
    if (!m_dir.isValid())
        throw std::runtime_error("cannot create a temporary folder");
    m_path = m_dir.path();
}

// The name is joined as it stands: no folder is made for a name with slashes, and nothing checks
// that it exists.
QString TempDir::file(const QString& name) const { return m_path + QLatin1Char('/') + name; }

QByteArray readBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error((QStringLiteral("cannot read ") + path).toStdString());
    return f.readAll();
}

QString readFile(const QString& path) { return QString::fromUtf8(readBytes(path)); }

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // A short write counts as a failure too; an existing file is truncated first.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        throw std::runtime_error((QStringLiteral("cannot write ") + path).toStdString());
}

QStringList openFiles()
{
    QStringList files;
    DIR* fds = ::opendir("/proc/self/fd");
    if (!fds)
        return files;
    // The entries "." and "..", and any descriptor closed while the listing runs, fail readlink
    // and are skipped by the n > 0 test. The directory's own descriptor is listed with the rest.
    while (const dirent* e = ::readdir(fds)) {
        char target[4096];
        const std::string link = std::string("/proc/self/fd/") + e->d_name;
        // readlink writes no terminating zero, so exactly n bytes are kept; a target longer than
        // the buffer is cut at 4096 bytes.
        const ssize_t n = ::readlink(link.c_str(), target, sizeof target);
        if (n > 0)
            files << QFile::decodeName(QByteArray(target, static_cast<qsizetype>(n)));
    }
    ::closedir(fds);
    return files;
}

std::optional<CachedPages> cachedPages(int fd, quint64 bytes)
{
    // The system headers here may be older than the call, so its records are written out.
    struct {
        quint64 off, len;
    } range{0, bytes};
    struct {
        quint64 cache, dirty, writeback, evicted, recentlyEvicted;
    } stat{};
    constexpr long kCachestat = 451;
    // The last argument is the flags word, passed as 0. Any failure of the call, such as a kernel
    // without it or a bad descriptor, gives nullopt.
    if (::syscall(kCachestat, fd, &range, &stat, 0) != 0)
        return std::nullopt;
    // Only the cached and dirty page counts are kept; the writeback and eviction counts are
    // dropped.
    return CachedPages{static_cast<long long>(stat.cache), static_cast<long long>(stat.dirty)};
}

} // namespace testkit
