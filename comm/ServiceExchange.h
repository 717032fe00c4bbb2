#pragma once

// One request exchange with the data-exchange service, and the error of a failed one.

#include "comm/CommError.h"
#include "comm/ExchangeSettings.h"
#include "comm/ServiceRequests.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>
#include <stdexcept>

// One request exchange with the data-exchange service: one TLS connection per request,
// the request block written, the reply read line by line, the connection closed. Nothing
// links one exchange to the next.

// Why an exchange failed. Connect: no connection was made (no host set, a request that
// cannot be written, refused, time-out, a certificate that is not accepted): nothing of
// the request reached the service. Exchange: the connection was made and then failed
// (closed early, reset, a read time-out, an over-long line, a reply that cannot be read).
class EServiceExchange : public ECommError {
public:
    enum class Stage { Connect, Exchange };
    // Why no connection was made, as far as the operator can do something about it.
    enum class Cause {
        Other,
        NoHost,      // the settings name no service
        NoAnswer,    // the host has no address, refuses or does not answer
        Certificate, // the service's certificate is not accepted
        HostName,    // the certificate is good but issued to another host than the one set
    };
    EServiceExchange(Stage AStage, const QString& AWhat, bool AClosedByPeer = false, Cause ACause = Cause::Other,
                     QString AHint = QString())
        : ECommError(AWhat), FStage(AStage), FClosedByPeer(AClosedByPeer), FCause(ACause), FHint(std::move(AHint))
    {
    }
    Stage GetStage() const { return FStage; }
    // The service ended the connection in an orderly way between two lines: for a reply
    // with a date line, right after it (the result line missing). A reset, a line broken
    // off or an earlier end is a failure like any other.
    bool ClosedByPeer() const { return FClosedByPeer; }
    // The date line read before the service's orderly close; empty otherwise.
    const QString& DateLine() const { return FDateLine; }
    void SetDateLine(const QString& ALine) { FDateLine = ALine; }
    Cause GetCause() const { return FCause; }
    // What the operator should check (a line of Japanese text); empty when nothing helps.
    const QString& Hint() const { return FHint; }

private:
    Stage FStage;
    bool FClosedByPeer = false;
    Cause FCause = Cause::Other;
    QString FHint;
    QString FDateLine;
};

// The connection of one exchange: the seam between the exchange and the network. Each
// call raises EServiceExchange on failure.
class IServiceConnection {
public:
    virtual ~IServiceConnection() = default;
    virtual void Connect() = 0;
    virtual void Write(const QByteArray& ABytes) = 0;
    // The next line without its line end (LF, and a CR before it).
    virtual QByteArray ReadLine() = 0;
};

using TServiceConnectionFactory = std::function<std::unique_ptr<IServiceConnection>(const TExchangeSettings&)>;
// Installs the factory of the connections (tests); an empty one restores the TLS client.
void SetServiceConnectionFactory(TServiceConnectionFactory AFactory);
// A new connection to the service of the settings.
std::unique_ptr<IServiceConnection> NewServiceConnection(const TExchangeSettings& ASettings);

// The head of a reply: the date line (requests that have one) and the result line, with
// the result code at characters 11 to 13 (shorter or empty when the line is short).
struct TServiceReply {
    QString DateLine;
    QString ResultLine;
    QString Code;
    bool Ok() const { return Code == QLatin1String("000"); }
};

// A service time from a date line: the raw value (characters 8 on), the value rebuilt as
// "yyyy/mm/dd hh:nn:ss", and that text as a date-time.
struct TServiceTime {
    QString Raw;
    QString Text;
    QDateTime Time;
};
// Long form (2024-05-01 13:45:10; one separator of any kind between the fields) and
// compact form (20240501134510). Raise EServiceReply when the text is no date and time.
TServiceTime ParseLongDateLine(const QString& ALine);
TServiceTime ParseCompactDateLine(const QString& ALine);

// The texts one operation shows for its exchange.
struct TExchangeTexts {
    QString ConnectFailed;     // no connection could be made
    QString Failed;            // any other failure during the exchange
    QString UnknownId;         // result "920"; empty: "920" is a server error like any other
    QString ServerErrorPrefix; // followed by the code, ")", CR, LF and a space

    // The text for a failure raised by an exchange; a connection that was not made names
    // what to check (the settings file, host and port, the certificate) before the end.
    QString FailureText(const std::exception& AError) const;
    // The text for a result code other than "000".
    QString ResultText(const QString& ACode) const;
};

namespace ExchangeTexts {
// The list request (1721, 1726).
extern const TExchangeTexts List;
// The deletion of a folder's or area's data (1752, 1754).
extern const TExchangeTexts Delete;
// The share state of an area (1731).
extern const TExchangeTexts ShareState;
// The send's start (1834) and completion (1810, 1821, 1824).
extern const TExchangeTexts SendStart;
extern const TExchangeTexts SendDone;
// The receive's start (1834), its relay completion (1831) and the cloud receive's
// completion (1834).
extern const TExchangeTexts ReceiveStart;
extern const TExchangeTexts ReceiveDone;
} // namespace ExchangeTexts

// One exchange. The connection is freed when the object goes, on every path.
class TServiceExchange {
public:
    explicit TServiceExchange(TExchangeSettings ASettings);
    ~TServiceExchange();
    TServiceExchange(const TServiceExchange&) = delete;
    TServiceExchange& operator=(const TServiceExchange&) = delete;

    // Writes the request's block over a new connection. The block is made before anything
    // is contacted, so a request that cannot be written never reaches the network.
    void Open(const TServiceRequest& ARequest, const QString& AClientId);
    // Skips empty lines up to the first line that is not empty (reply line 1), reads
    // four more (lines 2 to 5), and, for a request with a date line, one more: the date
    // line is then line 5 and the result line line 6. The service's orderly close in place of
    // the result line raises EServiceExchange with ClosedByPeer() and the date line read.
    TServiceReply ReadReply();
    // The next reply line (text read as UTF-8).
    QString ReadLine();
    void Close();

private:
    TExchangeSettings FSettings;
    std::unique_ptr<IServiceConnection> FConnection;
    bool FDateLine = false;
};
