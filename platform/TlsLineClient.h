#pragma once

// A TLS client that exchanges lines with one host, and its error.

#include "platform/Error.h"
#include <QByteArray>
#include <QString>

#include <memory>
#include <stdexcept>

namespace platform {

// Where and how a TLS line client connects. The host is a name or an address; the
// certificate chain is verified against the system's CA store, or against the CA file when
// one is named, and the certificate must be issued to the host (its name, or its address
// when the host is an address). TLS 1.2 is the oldest version accepted.
struct TlsEndpoint {
    QString host;
    int port = 443;
    QString caFile;                // empty: the system CA store
    int connectTimeoutMs = 100000; // TCP connect and TLS handshake together
    int readTimeoutMs = 500000;    // each line (and each write) must complete within it
    int maxLineBytes = 16384;      // a longer line is refused
};

// Why a TLS exchange failed. The text names the step and the system's or the TLS library's
// reason; it never holds any byte that was sent or received.
class TlsError : public platform::Error {
public:
    QString kindText() const override { return QStringLiteral(u"通信エラー"); }
    enum class Kind {
        Resolve,     // the host name has no address
        Connect,     // refused, unreachable, or the connect time-out fired
        Handshake,   // the TLS handshake failed (protocol, version)
        Certificate, // the chain did not verify (or the CA certificates cannot be read)
        HostName,    // the chain verified, but the certificate is issued to another host
        Timeout,     // a read or write did not complete within the read time-out
        Closed,      // the peer ended the connection in an orderly way (TLS close_notify), between two lines
        Cut,         // the stream ended between two lines without a TLS close_notify: a cut line looks so
        Truncated,   // the peer ended the connection in the middle of a line
        Reset,       // the peer reset the connection (no orderly end)
        LineTooLong, // a line exceeded the bound
        Io           // any other socket or TLS failure
    };
    TlsError(Kind kind, const QString& text) : platform::Error(text), m_kind(kind) {}
    Kind kind() const { return m_kind; }

private:
    Kind m_kind;
};

// A TLS client that talks in lines: one connection, plain bytes written, lines read back.
// A line ends with LF; a CR just before the LF is dropped. Every wait is bounded by the
// endpoint's time-outs, so no call blocks longer than they allow. Not thread-safe; the
// connection closes when the object is destroyed.
class TlsLineClient {
public:
    explicit TlsLineClient(TlsEndpoint endpoint);
    ~TlsLineClient();
    TlsLineClient(const TlsLineClient&) = delete;
    TlsLineClient& operator=(const TlsLineClient&) = delete;

    // Connects and completes the handshake with verification; nothing is written before
    // the peer's certificate has been accepted. Raises TlsError.
    void connect();
    // Writes all bytes. Raises TlsError.
    void write(const QByteArray& bytes);
    // The next line without its line end. Raises TlsError: Closed when the peer closed the
    // TLS session (close_notify) with no byte of a further line, Cut when the stream ended
    // there without one, Truncated when it ended after some bytes of a line, Reset when the
    // peer reset it (the lines received before the end are returned first).
    QByteArray readLine();
    // Ends the connection (a close notification is attempted, without waiting long).
    void close();
    bool isConnected() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace platform
