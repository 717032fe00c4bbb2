// Private folders on POSIX: made with mode 0700, then opened without following a link and
// checked by the open handle, so that a name another user put there first is never taken.

#include "platform/PrivateFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

bool makePrivateFolder(const QString& AFolder)
{
    if (AFolder.trimmed().isEmpty())
        return false;
    // Resolving to a clean absolute path first means a trailing slash or ".." cannot change which
    // parent is made: "a/b/" becomes "<cwd>/a/b", with parent "<cwd>/a".
    const QString folder = QDir::cleanPath(QFileInfo(AFolder).absoluteFilePath());
    const QString parent = QFileInfo(folder).absolutePath();
    if (!QFileInfo(parent).isDir() && !QDir().mkpath(parent))
        return false;
    const QByteArray path = QFile::encodeName(folder);
    // EEXIST is let through; the checks on the opened handle below decide whether an existing name
    // is acceptable.
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    // O_NOFOLLOW fails on a link and O_DIRECTORY on a non-folder. fstat on this handle checks the
    // very object opened, not whatever the name points to later.
    const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
    // All permission bits, including setuid, setgid and sticky, must be exactly 0700; for example,
    // 0755 or 01700 is reset.
    if (ok && (st.st_mode & 07777) != 0700)
        ok = ::fchmod(fd, 0700) == 0;
    ::close(fd);
    return ok;
}

bool isOwnFolder(const QString& AFolder)
{
    struct stat st {};
    if (AFolder.isEmpty() || ::stat(QFile::encodeName(AFolder).constData(), &st) != 0)
        return false;
    // Others may read but not write: 0755 passes, 0775 or a world-writable /tmp fails. stat
    // follows a link to what it names.
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

QString userTempFolder()
{
    QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (cache.isEmpty())
        cache = QDir::homePath() + QStringLiteral("/.cache");
    return QDir::cleanPath(cache) + QStringLiteral("/velmar/temp");
}

QString programTempFolder()
{
    // Only the first variable that is set is consulted; a TEMP that is set but not the user's own
    // goes straight to userTempFolder(), without trying TMPDIR.
    for (const char* name : {"TEMP", "TMPDIR"}) {
        const QString dir = qEnvironmentVariable(name);
        if (!dir.isEmpty())
            return isOwnFolder(dir) ? QDir::cleanPath(dir) + QStringLiteral("/velmar") : userTempFolder();
    }
    return userTempFolder();
}

} // namespace platform
