// The TLS line client: a non-blocking socket driven by poll(), with OpenSSL working on
// memory buffers in between, so that every wait has a deadline and no signal is raised
// when the peer goes away in the middle of a write.

#include "platform/TlsLineClient.h"

#include "platform/TcpConnect.h"

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

// Drains OpenSSL's per-thread error queue and joins every entry, which also leaves the queue empty
// for the next operation.
QString sslErrorText()
{
    QString text;
    while (const unsigned long e = ERR_get_error()) {
        char buf[256];
        ERR_error_string_n(e, buf, sizeof buf);
        if (!text.isEmpty())
            text += QStringLiteral("; ");
        text += QString::fromLatin1(buf);
    }
    return text.isEmpty() ? QStringLiteral("no detail") : text;
}

QString errnoText(int e) { return QString::fromLocal8Bit(std::strerror(e)); }

// The value is clamped to poll's int range; it is 0 once the deadline has passed, and the callers
// treat 0 as a time-out.
int remainingMs(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left <= 0 ? 0 : (left > 0x7fffffff ? 0x7fffffff : int(left));
}

// Decides in connect() between verifying an IP address and verifying a host name with SNI; the
// buffer is sized for the larger IPv6 address.
bool isAddressLiteral(const QByteArray& host)
{
    unsigned char buf[sizeof(in6_addr)];
    return inet_pton(AF_INET, host.constData(), buf) == 1 || inet_pton(AF_INET6, host.constData(), buf) == 1;
}

} // namespace

// The state of one connection: the socket, the TLS objects on memory BIOs, and flags that readLine
// uses to tell an orderly end from a reset or a cut one.
struct TlsLineClient::Impl {
    TlsEndpoint ep;
    int fd = -1;
    SSL_CTX* ctx = nullptr;
    SSL* ssl = nullptr;
    BIO* rbio = nullptr; // network -> TLS (owned by ssl)
    BIO* wbio = nullptr; // TLS -> network (owned by ssl)
    QByteArray buffer;   // plain bytes received and not yet returned as lines
    bool socketEof = false;
    bool socketReset = false; // the end of the stream was a reset, not an orderly close
    // Set by readLine once a read returned 0; later calls then report the end from the flags
    // instead of reading again.
    bool peerClosed = false;
    bool closeNotified = false; // the peer ended the TLS session with its close_notify
    // True only after a finished handshake; write and close check it, while readLine checks only
    // ssl.
    bool connected = false;

    ~Impl() { release(); }

    // SSL_free also frees both BIOs, and it runs before the context is freed; the pointers are
    // nulled so that a second call, such as the destructor's after close, does nothing.
    void release()
    {
        if (ssl)
            SSL_free(ssl);
        ssl = nullptr;
        rbio = wbio = nullptr;
        if (ctx)
            SSL_CTX_free(ctx);
        ctx = nullptr;
        if (fd >= 0)
            ::close(fd);
        fd = -1;
        connected = false;
    }

    // Sends what TLS has produced. False when the socket refused it.
    bool flushOut(Clock::time_point deadline, bool* timedOut = nullptr)
    {
        char buf[16384];
        // Everything TLS has queued in wbio is pushed out; after a partial send, the rest of buf
        // is sent once poll reports the socket writable.
        while (BIO_ctrl_pending(wbio) > 0) {
            const int n = BIO_read(wbio, buf, sizeof buf);
            if (n <= 0)
                break;
            int sent = 0;
            while (sent < n) {
                // MSG_NOSIGNAL makes a vanished peer answer with an error instead of SIGPIPE, and
                // that error ends in the `return false` below.
                const ssize_t w = ::send(fd, buf + sent, size_t(n - sent), MSG_NOSIGNAL);
                if (w > 0) {
                    sent += int(w);
                    continue;
                }
                if (w < 0 && errno == EINTR)
                    continue;
                if (w < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                    pollfd p{fd, POLLOUT, 0};
                    const int ms = remainingMs(deadline);
                    // A deadline that has passed, or a poll that ran out of time, counts as a
                    // time-out and is reported through timedOut.
                    if (ms == 0 || ::poll(&p, 1, ms) == 0) {
                        if (timedOut)
                            *timedOut = true;
                        return false;
                    }
                    continue;
                }
                return false;
            }
        }
        return true;
    }

    // Moves received bytes into TLS. False at the end of the stream; raises on a time-out.
    bool fillIn(Clock::time_point deadline)
    {
        char buf[16384];
        for (;;) {
            pollfd p{fd, POLLIN, 0};
            const int ms = remainingMs(deadline);
            const int r = ms == 0 ? 0 : ::poll(&p, 1, ms);
            if (r < 0 && errno == EINTR)
                continue;
            if (r == 0)
                throw TlsError(TlsError::Kind::Timeout,
                               QStringLiteral("no answer from the server within the time-out"));
            if (r < 0)
                throw TlsError(TlsError::Kind::Io, QStringLiteral("waiting for the server: ") + errnoText(errno));
            const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n > 0) {
                BIO_write(rbio, buf, int(n));
                return true;
            }
            // A reset is treated as the end of the stream; socketReset remembers which one it was
            // so that readLine can give the right error.
            if (n == 0 || errno == ECONNRESET) {
                // A reset ends the stream as well; what was received before it is still read.
                socketReset = n < 0;
                socketEof = true;
                // From here on the empty memory BIO reports a clean end (0) instead of "retry"
                // (the -1 set in connect), so OpenSSL stops asking for more input.
                BIO_set_mem_eof_return(rbio, 0);
                return false;
            }
            if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)
                continue;
            throw TlsError(TlsError::Kind::Io, QStringLiteral("reading from the server: ") + errnoText(errno));
        }
    }

    enum class Step { Handshake, Read, Write };

    // Runs one TLS operation to completion. Returns its positive result, or 0 when the
    // peer closed the connection.
    template <typename Op>
    int drive(Op op, Clock::time_point deadline, Step step)
    {
        // Each turn runs the operation, sends whatever records it produced, then acts on the error
        // code.
        for (;;) {
            ERR_clear_error();
            const int r = op();
            const int e = r > 0 ? SSL_ERROR_NONE : SSL_get_error(ssl, r);
            bool timedOut = false;
            // The flush runs even when the operation failed, because a WANT_READ during the
            // handshake follows records that the server must receive before it can answer.
            const bool flushed = flushOut(deadline, &timedOut);
            if (r > 0) {
                if (!flushed)
                    throw TlsError(timedOut ? TlsError::Kind::Timeout : TlsError::Kind::Closed,
                                   QStringLiteral("the server did not take the data"));
                return r;
            }
            switch (e) {
            case SSL_ERROR_WANT_READ:
                if (!flushed && !timedOut && step == Step::Handshake)
                    throw TlsError(TlsError::Kind::Handshake, QStringLiteral("the server closed during the handshake"));
                if (timedOut)
                    throw TlsError(TlsError::Kind::Timeout, QStringLiteral("the server did not take the data"));
                if (socketEof) {
                    // The stream ended without a close notification.
                    if (step == Step::Handshake)
                        throw TlsError(TlsError::Kind::Handshake,
                                       QStringLiteral("the server closed during the handshake"));
                    return 0;
                }
                // When fillIn hits the end of the stream, the retried operation sees the clean EOF
                // that fillIn set and lands in one of the cases here.
                fillIn(deadline);
                continue;
            // With memory BIOs the write side never fills up, and the flush above has already
            // emptied wbio, so the operation is simply retried.
            case SSL_ERROR_WANT_WRITE: continue;
            // The peer sent close_notify: an orderly end for reads and writes, but a failure
            // during the handshake.
            case SSL_ERROR_ZERO_RETURN:
                if (step == Step::Handshake)
                    throw TlsError(TlsError::Kind::Handshake, QStringLiteral("the server closed during the handshake"));
                closeNotified = true;
                return 0;
            default: {
                if (step == Step::Handshake) {
                    // The verification result separates certificate failures from other handshake
                    // errors: a name mismatch first, then any other verify error, then the error
                    // queue.
                    const long v = SSL_get_verify_result(ssl);
                    if (v == X509_V_ERR_HOSTNAME_MISMATCH || v == X509_V_ERR_IP_ADDRESS_MISMATCH)
                        throw TlsError(TlsError::Kind::HostName,
                                       QStringLiteral("the server's certificate is issued to another host"));
                    if (v != X509_V_OK)
                        throw TlsError(TlsError::Kind::Certificate,
                                       QStringLiteral("the server's certificate was not accepted: ") +
                                           QString::fromLatin1(X509_verify_cert_error_string(v)));
                    throw TlsError(TlsError::Kind::Handshake,
                                   QStringLiteral("TLS handshake failed: ") + sslErrorText());
                }
                // Once the stream has ended, an OpenSSL error is taken as the peer closing without
                // close_notify, which readLine reports as Cut.
                if (socketEof) {
                    ERR_clear_error();
                    return 0;
                }
                throw TlsError(TlsError::Kind::Io, QStringLiteral("TLS failure: ") + sslErrorText());
            }
            }
        }
    }
};

TlsLineClient::TlsLineClient(TlsEndpoint endpoint) : d(std::make_unique<Impl>()) { d->ep = std::move(endpoint); }

TlsLineClient::~TlsLineClient() { close(); }

bool TlsLineClient::isConnected() const { return d->connected; }

void TlsLineClient::connect()
{
    // Any earlier connection is shut down and freed first, so connect can be called again to
    // reconnect.
    close();
    // One deadline covers the name lookup, the TCP connect and the whole handshake.
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(d->ep.connectTimeoutMs);
    const QByteArray host = d->ep.host.toUtf8();
    if (host.isEmpty())
        throw TlsError(TlsError::Kind::Resolve, QStringLiteral("no server host is set"));
    if (d->ep.port <= 0 || d->ep.port > 65535)
        throw TlsError(TlsError::Kind::Connect, QStringLiteral("the port %1 is not valid").arg(d->ep.port));

    const TcpConnection tcp = connectTcp(d->ep.host, d->ep.port, deadline);
    if (!tcp.resolved)
        throw TlsError(TlsError::Kind::Resolve,
                       QStringLiteral("the host %1 has no address: %2").arg(d->ep.host, tcp.error));
    if (tcp.fd < 0)
        throw TlsError(
            TlsError::Kind::Connect,
            QStringLiteral("cannot connect to %1 port %2: %3").arg(d->ep.host).arg(d->ep.port).arg(tcp.error));
    d->fd = tcp.fd;

    d->ctx = SSL_CTX_new(TLS_client_method());
    if (!d->ctx) {
        d->release();
        throw TlsError(TlsError::Kind::Io, QStringLiteral("TLS set-up failed: ") + sslErrorText());
    }
    // TLS 1.2 is the lowest version accepted, and the peer's certificate is verified with
    // OpenSSL's default callback.
    SSL_CTX_set_min_proto_version(d->ctx, TLS1_2_VERSION);
    SSL_CTX_set_verify(d->ctx, SSL_VERIFY_PEER, nullptr);
    // An empty caFile means the system's default CA locations; otherwise only the certificates in
    // the given file are trusted.
    const int caLoaded = d->ep.caFile.isEmpty()
                             ? SSL_CTX_set_default_verify_paths(d->ctx)
                             : SSL_CTX_load_verify_locations(d->ctx, d->ep.caFile.toLocal8Bit().constData(), nullptr);
    if (caLoaded != 1) {
        d->release();
        throw TlsError(TlsError::Kind::Certificate,
                       QStringLiteral("the CA certificates cannot be read: ") + sslErrorText());
    }
    d->ssl = SSL_new(d->ctx);
    if (!d->ssl) {
        d->release();
        throw TlsError(TlsError::Kind::Io, QStringLiteral("TLS set-up failed: ") + sslErrorText());
    }
    // A wildcard must stand for a whole label, so a partial wildcard inside a label never matches.
    SSL_set_hostflags(d->ssl, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
    const bool literal = isAddressLiteral(host);
    // An address literal is matched against the certificate's IP entries and a name against its
    // DNS names; the match is checked during the handshake.
    const int named = literal ? X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(d->ssl), host.constData())
                              : SSL_set1_host(d->ssl, host.constData());
    if (named != 1) {
        d->release();
        throw TlsError(TlsError::Kind::Certificate, QStringLiteral("the host name cannot be checked"));
    }
    // SNI is sent only for host names, since an address is not a valid server name.
    if (!literal)
        SSL_set_tlsext_host_name(d->ssl, host.constData());
    d->rbio = BIO_new(BIO_s_mem());
    d->wbio = BIO_new(BIO_s_mem());
    // While the stream is open, an empty rbio answers "retry", so OpenSSL reports WANT_READ and
    // drive calls fillIn for more bytes.
    BIO_set_mem_eof_return(d->rbio, -1);
    SSL_set_bio(d->ssl, d->rbio, d->wbio);
    SSL_set_connect_state(d->ssl);
    d->socketEof = false;
    d->socketReset = false;
    d->peerClosed = false;
    d->closeNotified = false;
    d->buffer.clear();
    try {
        d->drive([this] { return SSL_do_handshake(d->ssl); }, deadline, Impl::Step::Handshake);
    } catch (const TlsError& e) {
        d->release();
        // A handshake time-out is reported as a connect failure, so the whole connect deadline
        // yields a single kind of error.
        if (e.kind() == TlsError::Kind::Timeout)
            throw TlsError(TlsError::Kind::Connect, QStringLiteral("TLS handshake time-out"));
        throw;
    }
    d->connected = true;
}

void TlsLineClient::write(const QByteArray& bytes)
{
    if (!d->connected)
        throw TlsError(TlsError::Kind::Closed, QStringLiteral("not connected"));
    // The read time-out is used as the deadline for the whole write, however many chunks it takes.
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(d->ep.readTimeoutMs);
    qsizetype done = 0;
    while (done < bytes.size()) {
        // Each chunk is at most 16 KiB, the plaintext limit of one TLS record; without
        // partial-write mode, SSL_write returns the whole chunk or fails.
        const int chunk = int(std::min<qsizetype>(bytes.size() - done, 16384));
        const int n =
            d->drive([&] { return SSL_write(d->ssl, bytes.constData() + done, chunk); }, deadline, Impl::Step::Write);
        if (n <= 0)
            throw TlsError(TlsError::Kind::Closed, QStringLiteral("the server closed the connection"));
        done += n;
    }
}

QByteArray TlsLineClient::readLine()
{
    if (!d->ssl)
        throw TlsError(TlsError::Kind::Closed, QStringLiteral("not connected"));
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(d->ep.readTimeoutMs);
    const qsizetype bound = d->ep.maxLineBytes;
    for (;;) {
        const qsizetype lf = d->buffer.indexOf('\n');
        if (lf >= 0) {
            // The bound counts the bytes before the newline, including any '\r'; with a bound of
            // 4, "abcd\n" passes and "abcde\n" throws.
            if (lf > bound)
                throw TlsError(TlsError::Kind::LineTooLong,
                               QStringLiteral("a reply line is longer than %1 bytes").arg(bound));
            QByteArray line = d->buffer.left(lf);
            d->buffer.remove(0, lf + 1);
            if (line.endsWith('\r'))
                line.chop(1);
            return line;
        }
        // With no newline yet, a buffer already past the bound can only become a longer line, so
        // it fails before reading more.
        if (d->buffer.size() > bound)
            throw TlsError(TlsError::Kind::LineTooLong,
                           QStringLiteral("a reply line is longer than %1 bytes").arg(bound));
        // A reset is reported first, then leftover bytes, then a missing close_notify; only a
        // notified close with an empty buffer is a plain Closed.
        if (d->peerClosed) {
            if (d->socketReset)
                throw TlsError(TlsError::Kind::Reset, QStringLiteral("the server reset the connection"));
            if (!d->buffer.isEmpty())
                throw TlsError(TlsError::Kind::Truncated,
                               QStringLiteral("the server closed the connection in the middle of a line"));
            // Without the close notification the end cannot be told from a line cut on the way.
            if (!d->closeNotified)
                throw TlsError(TlsError::Kind::Cut,
                               QStringLiteral("the connection ended without the server's TLS close notification"));
            throw TlsError(TlsError::Kind::Closed, QStringLiteral("the server closed the connection"));
        }
        char buf[16384];
        // Each turn reads at most one buffer; lines are cut at the top of the loop, so bytes after
        // the first newline stay buffered for the next call.
        const int n = d->drive([&] { return SSL_read(d->ssl, buf, int(sizeof buf)); }, deadline, Impl::Step::Read);
        if (n <= 0)
            d->peerClosed = true;
        else
            d->buffer.append(buf, n);
    }
}

void TlsLineClient::close()
{
    // close_notify is sent only on a live connection whose stream has not ended; its flush gets
    // one second, and failures are ignored.
    if (d->ssl && d->connected && !d->socketEof) {
        ERR_clear_error();
        SSL_shutdown(d->ssl);
        d->flushOut(Clock::now() + std::chrono::milliseconds(1000));
    }
    ERR_clear_error();
    d->release();
    d->buffer.clear();
}

} // namespace platform
