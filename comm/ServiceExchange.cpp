// One request exchange with the data-exchange service over the TLS line client.

#include "comm/ServiceExchange.h"

#include "platform/Error.h"
#include "platform/TlsLineClient.h"

namespace {

// More empty lines than this before the first line of a reply is no reply.
constexpr int kMaxLeadingEmptyLines = 1000;

// Every text here keeps one shape: a first line of one full-width space, the message, then CR, LF
// and a space; FailureText splices a hint only into a text that ends this way.
const QString kNoConnection = QStringLiteral(u"　\r\nサーバーに接続出来ません。\r\n ");
const QString kCheckId = QStringLiteral(u"　\r\nサーバーに接続出来ません、通信IDを確認して下さい。\r\n ");
const QString kServerError = QStringLiteral(u"　\r\nサーバーエラー(");

class TTlsServiceConnection : public IServiceConnection {
public:
    // Only builds the client from the settings; nothing is contacted until Connect.
    explicit TTlsServiceConnection(const TExchangeSettings& ASettings) : FClient(endpoint(ASettings)) {}

    void Connect() override
    {
        try {
            FClient.connect();
        } catch (const platform::TlsError& e) {
            using Kind = platform::TlsError::Kind;
            // Resolve or connect failures map to NoAnswer, certificate or handshake failures to
            // Certificate, a host-name mismatch to HostName, and anything else to Other, which
            // connectionHint leaves without a hint.
            const EServiceExchange::Cause cause =
                e.kind() == Kind::Resolve || e.kind() == Kind::Connect         ? EServiceExchange::Cause::NoAnswer
                : e.kind() == Kind::Certificate || e.kind() == Kind::Handshake ? EServiceExchange::Cause::Certificate
                : e.kind() == Kind::HostName                                   ? EServiceExchange::Cause::HostName
                                                                               : EServiceExchange::Cause::Other;
            // Raised without a hint; Open adds the hint, because only it holds the settings the
            // hint names.
            throw EServiceExchange(EServiceExchange::Stage::Connect, platform::detailText(e), false, cause);
        }
    }
    void Write(const QByteArray& ABytes) override
    {
        try {
            FClient.write(ABytes);
        } catch (const platform::TlsError& e) {
            // A write fails after the connection was made, so it is an Exchange failure, never
            // ClosedByPeer.
            throw EServiceExchange(EServiceExchange::Stage::Exchange, platform::detailText(e));
        }
    }
    QByteArray ReadLine() override
    {
        try {
            return FClient.readLine();
        } catch (const platform::TlsError& e) {
            // Only an orderly end between two lines can be the service's close; a reset or a
            // line broken off never is.
            throw EServiceExchange(EServiceExchange::Stage::Exchange, platform::detailText(e),
                                   e.kind() == platform::TlsError::Kind::Closed);
        }
    }

private:
    static platform::TlsEndpoint endpoint(const TExchangeSettings& s)
    {
        platform::TlsEndpoint ep;
        ep.host = s.Host;
        ep.port = s.Port;
        ep.caFile = s.CaFile;
        // The settings hold seconds, the client milliseconds: a ReadTimeout of 30 becomes 30000.
        ep.connectTimeoutMs = s.ConnectTimeout * 1000;
        ep.readTimeoutMs = s.ReadTimeout * 1000;
        return ep;
    }
    platform::TlsLineClient FClient;
};

// A function-local static, so the factory exists at its first use; it starts empty, which makes
// NewServiceConnection use the TLS client.
TServiceConnectionFactory& factory()
{
    static TServiceConnectionFactory f;
    return f;
}

// What to check when no connection was made, for the settings of the exchange.
QString connectionHint(EServiceExchange::Cause ACause, const TExchangeSettings& ASettings)
{
    const QString file = ExchangeSettingsPath();
    switch (ACause) {
    case EServiceExchange::Cause::NoHost:
        return QStringLiteral(u"通信サービスの設定ファイル(%1)にホスト名(Host)が設定されていません。").arg(file);
    case EServiceExchange::Cause::NoAnswer:
        return QStringLiteral(u"通信サービスの設定ファイル(%1)のホスト名(%2)とポート番号(%3)を確認して下さい。")
            .arg(file, ASettings.Host)
            .arg(ASettings.Port);
    case EServiceExchange::Cause::Certificate:
        return QStringLiteral(u"サーバーの証明書を確認出来ません。通信サービスの設定ファイル(%1)の証明書(CaFile)を"
                              u"確認して下さい。")
            .arg(file);
    case EServiceExchange::Cause::HostName:
        return QStringLiteral(u"サーバーの証明書は別のホスト名に発行されています。通信サービスの設定ファイル(%1)の"
                              u"ホスト名(%2)を確認して下さい。")
            .arg(file, ASettings.Host);
    // Other falls through to the empty hint, and FailureText then shows ConnectFailed unchanged.
    case EServiceExchange::Cause::Other: break;
    }
    return QString();
}

// AFrom counts from 1. A part that is too short or holds a non-digit gives 0 and clears *AOk;
// nothing sets it back to true, so one bad field marks the whole time bad. Example: "2024-05-01
// 13:45:10" with AFrom 6 and ACount 2 gives 5.
int digits(const QString& AText, int AFrom, int ACount, bool* AOk)
{
    const QString part = AText.mid(AFrom - 1, ACount);
    bool ok = part.size() == ACount;
    for (const QChar c : part)
        ok = ok && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    if (!ok)
        *AOk = false;
    return ok ? part.toInt() : 0;
}

TServiceTime makeTime(const QString& ARaw, const int (&APos)[6])
{
    bool ok = true;
    int v[6];
    // The year takes four digits, each other field two.
    for (int i = 0; i < 6; ++i)
        v[i] = digits(ARaw, APos[i], i == 0 ? 4 : 2, &ok);
    TServiceTime t;
    t.Raw = ARaw;
    // The date and the time each must be one: a date-time made of a valid date and a time
    // such as 17:91 would stand for midnight of that day.
    const QDate date = ok ? QDate(v[0], v[1], v[2]) : QDate();
    const QTime time = ok ? QTime(v[3], v[4], v[5]) : QTime();
    if (date.isValid() && time.isValid()) {
        t.Text = QString::asprintf("%04d/%02d/%02d %02d:%02d:%02d", v[0], v[1], v[2], v[3], v[4], v[5]);
        t.Time = QDateTime(date, time);
    }
    // Raised when any field is not digits or the values make no real date or time, for example
    // 2024/02/30 or 25:00:00.
    if (!t.Time.isValid())
        throw EServiceReply(QStringLiteral(u"応答の日付行に日付がありません。"));
    return t;
}

} // namespace

void SetServiceConnectionFactory(TServiceConnectionFactory AFactory) { factory() = std::move(AFactory); }

std::unique_ptr<IServiceConnection> NewServiceConnection(const TExchangeSettings& ASettings)
{
    if (factory())
        return factory()(ASettings);
    return std::make_unique<TTlsServiceConnection>(ASettings);
}

TServiceTime ParseLongDateLine(const QString& ALine)
{
    // Positions in the text after the 7-character label: "2024-05-01 13:45:10" has the year at 1,
    // month 6, day 9, hour 12, minute 15 and second 18. The separators are never checked.
    static const int pos[6] = {1, 6, 9, 12, 15, 18};
    return makeTime(ALine.mid(7), pos);
}

TServiceTime ParseCompactDateLine(const QString& ALine)
{
    // "20240501134510" has the fields at 1, 5, 7, 9, 11 and 13.
    static const int pos[6] = {1, 5, 7, 9, 11, 13};
    return makeTime(ALine.mid(7), pos);
}

QString TExchangeTexts::FailureText(const std::exception& AError) const
{
    // Anything that is not a Connect-stage exchange failure gets the general Failed text.
    const auto* e = dynamic_cast<const EServiceExchange*>(&AError);
    if (!e || e->GetStage() != EServiceExchange::Stage::Connect)
        return Failed;
    // chopped(1) drops only the final space: "…\r\n " becomes "…\r\n" + hint + "\r\n ", so the
    // hint stands on a line of its own.
    if (e->Hint().isEmpty() || !ConnectFailed.endsWith(QStringLiteral("\r\n ")))
        return ConnectFailed;
    // "…サーバーに接続出来ません。(…)", then the hint on a line of its own, then the end.
    return ConnectFailed.chopped(1) + e->Hint() + QStringLiteral("\r\n ");
}

QString TExchangeTexts::ResultText(const QString& ACode) const
{
    // Texts with an empty UnknownId (Delete and the send and receive texts) show "920" as
    // ServerErrorPrefix + "920" + ")\r\n ".
    if (ACode == QLatin1String("920") && !UnknownId.isEmpty())
        return UnknownId;
    return ServerErrorPrefix + ACode + QStringLiteral(")\r\n ");
}

namespace ExchangeTexts {

// List and ShareState show the same text whether the connection failed or a later step did.
const TExchangeTexts List{kNoConnection, kNoConnection, kCheckId, kServerError};
const TExchangeTexts Delete{kNoConnection, kNoConnection, QString(), kServerError};
const TExchangeTexts ShareState{kNoConnection, kNoConnection, kCheckId, kServerError};
const TExchangeTexts SendStart{QStringLiteral(u"　\r\nサーバーに接続出来ません。(送信開始処理)\r\n "),
                               QStringLiteral(u"　\r\n送信開始処理エラー\r\n "), QString(),
                               QStringLiteral(u"　\r\n送信開始処理サーバーエラー(")};
const TExchangeTexts SendDone{QStringLiteral(u"　\r\nサーバーに接続出来ません。(完了処理)\r\n "),
                              QStringLiteral(u"　\r\n送信エラー\r\n "), QString(), kServerError};
const TExchangeTexts ReceiveStart{QStringLiteral(u"　\r\nサーバーに接続出来ません。(受信開始処理)\r\n "),
                                  QStringLiteral(u"　\r\n受信開始処理エラー\r\n "), QString(),
                                  QStringLiteral(u"　\r\n受信開始処理サーバーエラー(")};
const TExchangeTexts ReceiveDone{QStringLiteral(u"　\r\nサーバーに接続出来ません。(完了処理)\r\n "),
                                 QStringLiteral(u"　\r\n受信完了処理エラー\r\n "), QString(),
                                 QStringLiteral(u"　\r\n完了処理サーバーエラー(")};

} // namespace ExchangeTexts

TServiceExchange::TServiceExchange(TExchangeSettings ASettings) : FSettings(std::move(ASettings)) {}

TServiceExchange::~TServiceExchange() { Close(); }

void TServiceExchange::Open(const TServiceRequest& ARequest, const QString& AClientId)
{
    // Drops any earlier connection first, so one object can run one request after another.
    Close();
    if (!FSettings.HasHost())
        throw EServiceExchange(
            EServiceExchange::Stage::Connect, QStringLiteral(u"接続先のサーバーが設定されていません。"), false,
            EServiceExchange::Cause::NoHost, connectionHint(EServiceExchange::Cause::NoHost, FSettings));
    QByteArray block;
    try {
        // A block that cannot be built is reported as a Connect failure, since nothing has been
        // sent.
        block = ARequest.Block(FSettings.Host, AClientId);
    } catch (const EServiceRequest& e) {
        throw EServiceExchange(EServiceExchange::Stage::Connect, platform::detailText(e));
    }
    // Kept for ReadReply, which reads one more line when the request has a date line.
    FDateLine = ARequest.HasDateLine;
    FConnection = NewServiceConnection(FSettings);
    try {
        FConnection->Connect();
    } catch (const EServiceExchange& e) {
        // Failures that already carry a hint, or that are not Connect-stage, pass unchanged; the
        // others are raised again with the hint for their cause and the settings.
        if (e.GetStage() != EServiceExchange::Stage::Connect || !e.Hint().isEmpty())
            throw;
        throw EServiceExchange(e.GetStage(), platform::detailText(e), false, e.GetCause(),
                               connectionHint(e.GetCause(), FSettings));
    }
    FConnection->Write(block);
}

TServiceReply TServiceExchange::ReadReply()
{
    QString line5;
    try {
        // More than 1000 empty lines before the first line that is not empty raise, so a stream of
        // empty lines cannot keep the read going forever.
        int empty = 0;
        while (ReadLine().isEmpty()) {
            if (++empty > kMaxLeadingEmptyLines)
                throw EServiceExchange(EServiceExchange::Stage::Exchange,
                                       QStringLiteral(u"応答に空の行しかありません。"));
        }
        for (int i = 2; i <= 5; ++i)
            line5 = ReadLine();
    } catch (const EServiceExchange& e) {
        // Only an end right after the date line is the service's orderly close; an end
        // before it is a reply that never came.
        if (!e.ClosedByPeer())
            throw;
        // Raised again without the ClosedByPeer flag, so a close before the date line is an
        // ordinary failure.
        throw EServiceExchange(e.GetStage(), platform::detailText(e));
    }
    TServiceReply r;
    if (FDateLine) {
        r.DateLine = line5;
        try {
            r.ResultLine = ReadLine();
        } catch (EServiceExchange& e) {
            // What the service said before it closed stays known to the caller.
            if (e.ClosedByPeer())
                e.SetDateLine(line5);
            throw;
        }
    } else {
        r.ResultLine = line5;
    }
    // A line of 10 characters or fewer gives an empty code, and Ok() is then false.
    r.Code = r.ResultLine.mid(10, 3);
    return r;
}

QString TServiceExchange::ReadLine()
{
    // Reading before Open, or after Close, raises instead of dereferencing an empty pointer.
    if (!FConnection)
        throw EServiceExchange(EServiceExchange::Stage::Exchange, QStringLiteral(u"サーバーに接続されていません。"));
    return QString::fromUtf8(FConnection->ReadLine());
}

void TServiceExchange::Close() { FConnection.reset(); }
