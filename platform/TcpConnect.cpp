// A TCP connection within a deadline: getaddrinfo, then each address with a non-blocking
// connect and poll().
#include "platform/TcpConnect.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

namespace {

int msUntil(std::chrono::steady_clock::time_point deadline)
{
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    // The value is clamped to poll's int range; a deadline that has passed gives 0, and poll then
    // returns at once.
    return left <= 0 ? 0 : (left > 0x7fffffff ? 0x7fffffff : int(left));
}

} // namespace

TcpConnection connectTcp(const QString& host, int port, std::chrono::steady_clock::time_point deadline)
{
    TcpConnection c;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* list = nullptr;
    // The port goes in as a numeric service string, and AF_UNSPEC lets both IPv4 and IPv6
    // addresses come back, which are tried in the order getaddrinfo returns them.
    const int gai = ::getaddrinfo(host.toUtf8().constData(), QByteArray::number(port).constData(), &hints, &list);
    if (gai != 0) {
        c.resolved = false;
        c.error = QString::fromLocal8Bit(gai_strerror(gai));
        return c;
    }
    // This text stays when the list yields no socket; otherwise each failure overwrites it, so the
    // error returned belongs to the last address tried.
    c.error = QStringLiteral("no address");
    for (addrinfo* a = list; a && c.fd < 0; a = a->ai_next) {
        const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) {
            c.error = QString::fromLocal8Bit(std::strerror(errno));
            continue;
        }
        int r = ::connect(fd, a->ai_addr, a->ai_addrlen);
        // A non-blocking connect normally answers EINPROGRESS, and the wait for writability is
        // retried after EINTR under the same deadline.
        if (r < 0 && errno == EINPROGRESS) {
            pollfd p{fd, POLLOUT, 0};
            int pr;
            do {
                pr = ::poll(&p, 1, msUntil(deadline));
            } while (pr < 0 && errno == EINTR);
            // A time-out ends the whole attempt, not just this address, because the deadline is
            // shared and later addresses would get no time.
            if (pr == 0) {
                ::close(fd);
                c.error = QStringLiteral("connect time-out");
                break;
            }
            int err = 0;
            socklen_t len = sizeof err;
            ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len);
            // A socket turning writable does not prove success; SO_ERROR holds the outcome, and it
            // is copied into errno for the error text below.
            r = err == 0 ? 0 : -1;
            errno = err;
        }
        if (r < 0) {
            c.error = QString::fromLocal8Bit(std::strerror(errno));
            ::close(fd);
            continue;
        }
        c.fd = fd;
    }
    ::freeaddrinfo(list);
    return c;
}

bool tcpPortAnswers(const QString& host, int port, int timeoutMs)
{
    if (host.isEmpty() || port <= 0 || port > 65535)
        return false;
    const TcpConnection c =
        connectTcp(host, port, std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs));
    if (c.fd < 0)
        return false;
    ::close(c.fd);
    return true;
}

} // namespace platform
