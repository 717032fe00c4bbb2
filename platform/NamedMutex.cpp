#include "platform/NamedMutex.h"

#include "platform/OsError.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// A folder that only this user can reach: made with mode 0700 when missing, refused when
// it is a link, another user's, or open to others (then another user could put or keep a
// lock file in it).
bool ownPrivateFolder(const QString& dir)
{
    const QByteArray path = QFile::encodeName(dir);
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return false;
    if ((st.st_mode & 077) != 0 && ::chmod(path.constData(), 0700) != 0)
        return false;
    return true;
}

// The session's runtime folder; without one a folder of the user's own, never the shared
// temporary folder itself, where another user's leftover file would stand in the way.
QString runtimeFolder()
{
    const QString dir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!dir.isEmpty() && QDir(dir).exists())
        return dir;
    const QString user = QStringLiteral("/velmar-%1").arg(::geteuid());
    const QString tmp = QDir::tempPath() + user;
    if (ownPrivateFolder(tmp))
        return tmp;
    // Someone else took the name in the temporary folder: the home folder is the user's.
    const QString home = QDir::homePath() + QStringLiteral("/.cache");
    QDir().mkpath(home);
    const QString inHome = home + user;
    ownPrivateFolder(inHome);
    return inHome;
}

int openForLock(const QByteArray& path, int flags)
{
    // No link is followed and a special file never blocks the open.
    return ::open(path.constData(), flags | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
}

} // namespace

QString NamedMutex::lockPath(const QString& name)
{
    return runtimeFolder() + QLatin1Char('/') + name + QStringLiteral(".lock");
}

bool NamedMutex::exists(const QString& name)
{
    const QByteArray path = QFile::encodeName(lockPath(name));
    const int fd = openForLock(path, O_RDONLY);
    if (fd < 0)
        return false; // never created, or a leftover that no running copy can hold either
    // A shared lock is refused only while a holder keeps the exclusive one.
    const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0;
    ::close(fd);
    return held;
}

bool NamedMutex::create(const QString& name)
{
    release();
    const QString file = lockPath(name);
    const QByteArray path = QFile::encodeName(file);
    int fd = openForLock(path, O_RDWR | O_CREAT);
    // A lock needs no right to write: a leftover file that may only be read still takes it.
    if (fd < 0)
        fd = openForLock(path, O_RDONLY);
    // A leftover that cannot be opened at all (a link to nowhere, a socket, a file nobody
    // may read) is held by no running copy: it is replaced.
    if (fd < 0 && (::unlink(path.constData()) == 0 || errno == ENOENT))
        fd = openForLock(path, O_RDWR | O_CREAT | O_EXCL);
    if (fd < 0) {
        const int code = errno;
        throw OsError(QStringLiteral("Cannot open the lock file \"%1\". %2")
                          .arg(file, QString::fromLocal8Bit(std::strerror(code))),
                      file, code);
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int code = errno;
        ::close(fd);
        if (code == EWOULDBLOCK)
            return false;
        throw OsError(QStringLiteral("Cannot lock \"%1\". %2").arg(file, QString::fromLocal8Bit(std::strerror(code))),
                      file, code);
    }
    m_fd = fd;
    return true;
}

void NamedMutex::release()
{
    if (m_fd >= 0) {
        ::flock(m_fd, LOCK_UN);
        ::close(m_fd);
        m_fd = -1;
    }
}

} // namespace platform
