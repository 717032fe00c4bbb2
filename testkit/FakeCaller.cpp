/*
 * Pretends to be the caller of the wizard by listening on the Unix stream socket that
 * platform::CallerWindow derives from a handle. The constructor binds the socket and starts a
 * thread in run(), which polls every 50 ms, accepts one connection at a time, reads it to the end
 * and appends its non-empty lines to m_lines under m_mutex. lines() and waitForLines() read copies
 * under the same lock. settledLines() sends its own marker through the socket and waits for it to
 * come back. The destructor raises m_stop, joins the thread, and removes the socket file.
 */
#include "testkit/FakeCaller.h"

#include "platform/CallerWindow.h"

#include <QFile>

#include <chrono>
#include <cstring>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace testkit {

FakeCaller::FakeCaller(qint64 handle) : m_handle(handle)
{
    // A socket file left by an earlier run would make bind fail, so it is removed first.
    const QByteArray path = QFile::encodeName(platform::CallerWindow::socketPath(handle));
    ::unlink(path.constData());
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
    m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_fd < 0 || ::bind(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(m_fd, 8) != 0)
        throw std::runtime_error("fake caller: cannot listen on " + path.toStdString());
    m_thread = std::thread([this] { run(); });
}

FakeCaller::~FakeCaller()
{
    // run() checks m_stop after each poll, so join waits at most about one 50 ms timeout plus one
    // connection's read.
    m_stop = true;
    m_thread.join();
    ::close(m_fd);
    ::unlink(QFile::encodeName(platform::CallerWindow::socketPath(m_handle)).constData());
}

void FakeCaller::run()
{
    while (!m_stop) {
        pollfd p{m_fd, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0)
            continue;
        const int c = ::accept(m_fd, nullptr, nullptr);
        if (c < 0)
            continue;
        QByteArray data;
        char buf[256];
        ssize_t n;
        // A connection is read until the peer closes it, and the data is split only after that, so
        // a line cut across reads stays whole.
        while ((n = ::read(c, buf, sizeof buf)) > 0)
            data.append(buf, static_cast<qsizetype>(n));
        ::close(c);
        std::lock_guard lock(m_mutex);
        for (const QByteArray& line : data.split('\n'))
            if (!line.isEmpty())
                m_lines << QString::fromUtf8(line);
    }
}

QStringList FakeCaller::lines() const
{
    std::lock_guard lock(m_mutex);
    return m_lines;
}

QStringList FakeCaller::settledLines()
{
    static const QString marker = QStringLiteral("\x01settled");
    const QByteArray path = QFile::encodeName(platform::CallerWindow::socketPath(m_handle));
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
    const int c = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (c < 0 || ::connect(c, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        if (c >= 0)
            ::close(c);
        throw std::runtime_error("fake caller: cannot reach " + path.toStdString());
    }
    const QByteArray line = marker.toUtf8() + '\n';
    // The marker goes through the same listening socket after every earlier sender, so its arrival
    // means those lines were already recorded.
    const bool sent = ::write(c, line.constData(), static_cast<std::size_t>(line.size())) == line.size();
    ::close(c);
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPatienceMs);
    // Polls every 10 ms for up to kPatienceMs. If the write failed, it skips waiting and throws
    // below.
    while (sent && !lines().contains(marker) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::lock_guard lock(m_mutex);
    // Only the marker is removed, so the list returned is exactly the lines received before it.
    if (!m_lines.removeOne(marker))
        throw std::runtime_error("fake caller: its own line did not come back");
    return m_lines;
}

bool FakeCaller::waitForLines(int count, int ms) const
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < until) {
        if (lines().size() >= count)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // One last check after the deadline, so a line that arrived during the final sleep still
    // counts.
    return lines().size() >= count;
}

} // namespace testkit
