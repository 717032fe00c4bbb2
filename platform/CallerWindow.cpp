/*
 * Sends one-line text commands (enable, disable, front, or post with three numbers) to a Unix
 * stream socket whose path is derived from the caller handle. Each command opens a new connection,
 * writes the line plus a newline, and closes it. A handle of 0 sends nothing and returns false.
 */
#include "platform/CallerWindow.h"

#include <QDir>
#include <QFile>

#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {

QString CallerWindow::socketPath(qint64 handle)
{
    QString dir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // The runtime directory is used only if it is set and exists; otherwise the path falls back to
    // /tmp.
    if (dir.isEmpty() || !QDir(dir).exists())
        dir = QStringLiteral("/tmp");
    return dir + QStringLiteral("/velmar-caller-") + QString::number(handle);
}

bool CallerWindow::send(const QByteArray& line)
{
    if (m_handle == 0)
        return false;
    const QByteArray path = QFile::encodeName(socketPath(m_handle));
    sockaddr_un addr{};
    // Using >= keeps a byte free, so the zeroed address stays NUL-terminated after the copy.
    if (static_cast<std::size_t>(path.size()) >= sizeof addr.sun_path)
        return false;
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    if (ok) {
        const QByteArray data = line + '\n';
        // MSG_NOSIGNAL makes a closed peer fail the send instead of raising SIGPIPE. The whole
        // line must go out in one call.
        ok = ::send(fd, data.constData(), static_cast<std::size_t>(data.size()), MSG_NOSIGNAL) == data.size();
    }
    ::close(fd);
    return ok;
}

bool CallerWindow::enable(bool on) { return send(on ? QByteArrayLiteral("enable") : QByteArrayLiteral("disable")); }

bool CallerWindow::bringToFront() { return send(QByteArrayLiteral("front")); }

bool CallerWindow::postMessage(qint64 message, qint64 wParam, qint64 lParam)
{
    return send(QByteArrayLiteral("post ") + QByteArray::number(message) + ' ' + QByteArray::number(wParam) + ' ' +
                QByteArray::number(lParam));
}

} // namespace platform
