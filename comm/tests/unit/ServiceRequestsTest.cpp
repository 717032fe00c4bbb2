// The request values, the request blocks of the ten codes as the service receives them,
// the date lines and the service settings.

#include "comm/ServiceRequests.h"
#include "comm/ExchangeSettings.h"
#include "comm/ServiceExchange.h"
#include "testkit/ScopedEnv.h"
#include "testkit/TempDir.h"
#include "tools/standin/ExchangeStandIn.h"

#include <QHostAddress>
#include <QTcpServer>

#include <gtest/gtest.h>

#include <memory>

namespace {

const QString kId = QStringLiteral("ABCDEFGHIJKL");
const QString kSerial = QStringLiteral("SN-0001");
const QString kCompany = QStringLiteral(u"株式会社　山田商店");
// Must equal EncodeQueryValue(kCompany); the encoding table below lists the same pair.
const QString kCompanyQuery = QStringLiteral("5qCq5byP5Lya56S%2b44CA5bGx55Sw5ZWG5bqX");
const QString kOpName = EncodeQueryValue(QStringLiteral(u"1234山田"));
const QString kPcName = EncodeQueryValue(QStringLiteral("PC-01"));

// Fixed upload values whose query form is spelled out in uploadKeys: Nendo 5, Kishu 2024-04-01 as
// 202404010000, Kimatu 2025-03-31 as 202503310000, password pw12 and Yobi "1701" from version
// 17.1.
TUploadValues upload(const QString& AName, int AFolder)
{
    TUploadValues v;
    v.Id = kId;
    v.Folder = AFolder;
    v.DataName = AName;
    v.Nendo = 5;
    v.Kishu = QDate(2024, 4, 1);
    v.Kimatu = QDate(2025, 3, 31);
    v.Password = QStringLiteral("pw12");
    v.Yobi = QueryDataVersionText(17, 1);
    return v;
}

// The request line and the three headers, without the blank line that ends the head; each golden
// case appends "\r\n" or "\r\n\r\n" itself, so a golden copy also pins down how the request ends.
QByteArray head(const char* AQuery)
{
    return QByteArray("GET /request.php?") + AQuery +
           " HTTP/1.0\r\nHost: localhost\r\nUser-Agent: Bellora\r\n"
           "Connection: Close\r\n";
}

struct TGoldenCase {
    const char* name;
    TServiceRequest request;
    QByteArray bytes;
};

} // namespace

TEST(QueryValueTest, EncodingOfFreeTextValues)
{
    // Only '+' and '=' are escaped, as lowercase %2b and %3d; '/' stays as is.
    EXPECT_EQ(EscapeBase64Query(QStringLiteral("a+b=c/d==")), QStringLiteral("a%2bb%3dc/d%3d%3d"));
    EXPECT_EQ(EscapeBase64Query(QString()), QString());
    const struct {
        const char16_t* text;
        const char* query;
    } cases[] = {
        {u"", ""},
        {u"   ", ""},
        {u"会社", "5Lya56S%2b"},
        {u"株式会社　山田商店", "5qCq5byP5Lya56S%2b44CA5bGx55Sw5ZWG5bqX"},
        {u" テスト 会社 ", "44OG44K544OIIOS8muekvg%3d%3d"},
        {u"1234山田", "MTIzNOWxseeUsA%3d%3d"},
        {u"PC-01", "UEMtMDE%3d"},
        // Longer than one line of a line-breaking encoder: no line end inside the value.
        {u"あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほ",
         "44GC44GE44GG44GI44GK44GL44GN44GP44GR44GT44GV44GX44GZ44Gb44Gd44Gf44Gh44Gk44Gm44Go44Gq44Gr44Gs44Gt44Gu44Gv"
         "44Gy44G144G444G7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.text).toStdString());
        EXPECT_EQ(EncodeQueryValue(QString::fromUtf16(c.text)), QString::fromLatin1(c.query));
    }
}

TEST(QueryValueTest, NumbersAndDays)
{
    // Folder numbers are two digits, days are yyyyMMdd followed by "0000", and a version is two
    // digits of major then two of minor (9.12 → "0912").
    EXPECT_EQ(FolderNumberText(3), QStringLiteral("03"));
    EXPECT_EQ(FolderNumberText(10), QStringLiteral("10"));
    EXPECT_EQ(FolderNumberText(1), QStringLiteral("01"));
    EXPECT_EQ(FiscalDayText(QDate(2024, 4, 1)), QStringLiteral("202404010000"));
    EXPECT_EQ(QueryDataVersionText(17, 1), QStringLiteral("1701"));
    EXPECT_EQ(QueryDataVersionText(9, 12), QStringLiteral("0912"));
}

TEST(ReplyValueTest, Base64ValuesDecodeAsUtf8OrFail)
{
    EXPECT_EQ(DecodeReplyValue(QStringLiteral("5Lya56S+")), QStringLiteral(u"会社"));
    EXPECT_EQ(DecodeReplyValue(QString()), QString());
    // Truncated, non-Base64 and non-UTF-8 inputs all throw EServiceReply instead of giving a
    // partial text.
    for (const char* bad : {"5Lya56S", "****", "gA==", "5Lya\xc3\xa9"})
        EXPECT_THROW(DecodeReplyValue(QString::fromUtf8(bad)), EServiceReply) << bad;
    // The request's and the reply's errors are the communication's own: the operator reads
    // 「通信エラー」 as for every other failure of the exchange.
    try {
        DecodeReplyValue(QStringLiteral("****"));
        ADD_FAILURE() << "no error";
    } catch (const ECommError& e) {
        EXPECT_EQ(platform::kindText(e), QStringLiteral(u"通信エラー"));
    }
    EXPECT_EQ(platform::kindText(EServiceRequest(QStringLiteral("x"))), QStringLiteral(u"通信エラー"));
}

TEST(DateLineTest, BothFormsGiveTheServiceTime)
{
    const QDateTime expected(QDate(2024, 5, 1), QTime(13, 45, 10));
    // The slash form, the ISO form with 'T', and a compact dotted form behind seven filler
    // characters all give the same time; Raw is everything after the first seven characters and
    // Text is always the slash form.
    for (const char* line :
         {"DATE:  2024/05/01 13:45:10", "DATE:  2024-05-01T13:45:10", "XXXXXXX2024.05.01-13.45.10"}) {
        const TServiceTime t = ParseLongDateLine(QString::fromLatin1(line));
        EXPECT_EQ(t.Time, expected) << line;
        EXPECT_EQ(t.Text, QStringLiteral("2024/05/01 13:45:10"));
        EXPECT_EQ(t.Raw, QString::fromLatin1(line).mid(7));
    }
    EXPECT_EQ(ParseCompactDateLine(QStringLiteral("DATE:  20240501134510")).Time, expected);
    // A date with a time that is none (17:91, 24:00, second 60) is no date-time either.
    for (const char* bad :
         {"DATE:  ", "DATE:  2024-13-01 13:45:10", "DATE:  2024-05-01 13:45", "short", "DATE:  2024-05-0x 13:45:10",
          "DATE:  2024-03-15 17:91:38", "DATE:  2024-03-15 24:00:00", "DATE:  2024-03-15 12:00:60"})
        EXPECT_THROW(ParseLongDateLine(QString::fromLatin1(bad)), EServiceReply) << bad;
    // Thirteen digits, minute 91 and February 31 are rejected in the compact form too.
    for (const char* bad : {"DATE:  2024050113451", "DATE:  20240315179138", "DATE:  20240231120000"})
        EXPECT_THROW(ParseCompactDateLine(QString::fromLatin1(bad)), EServiceReply) << bad;
}

TEST(ExchangeTextsTest, EachOperationKeepsItsTexts)
{
    EXPECT_EQ(ExchangeTexts::List.ResultText(QStringLiteral("920")),
              QStringLiteral(u"　\r\nサーバーに接続出来ません、通信IDを確認して下さい。\r\n "));
    EXPECT_EQ(ExchangeTexts::Delete.ResultText(QStringLiteral("920")),
              QStringLiteral(u"　\r\nサーバーエラー(920)\r\n "));
    EXPECT_EQ(ExchangeTexts::List.ResultText(QStringLiteral("12")), QStringLiteral(u"　\r\nサーバーエラー(12)\r\n "));
    EXPECT_EQ(ExchangeTexts::SendStart.ResultText(QStringLiteral("900")),
              QStringLiteral(u"　\r\n送信開始処理サーバーエラー(900)\r\n "));
    EXPECT_EQ(ExchangeTexts::ReceiveDone.ResultText(QStringLiteral("900")),
              QStringLiteral(u"　\r\n完了処理サーバーエラー(900)\r\n "));
    const EServiceExchange connect(EServiceExchange::Stage::Connect, QStringLiteral("x"));
    const EServiceExchange lost(EServiceExchange::Stage::Exchange, QStringLiteral("x"));
    // A connect-stage failure names the server connection and the operation, and an exchange-stage
    // failure names the operation's error; List gives its connection text for an exchange failure
    // as well.
    EXPECT_EQ(ExchangeTexts::SendStart.FailureText(connect),
              QStringLiteral(u"　\r\nサーバーに接続出来ません。(送信開始処理)\r\n "));
    EXPECT_EQ(ExchangeTexts::SendStart.FailureText(lost), QStringLiteral(u"　\r\n送信開始処理エラー\r\n "));
    EXPECT_EQ(ExchangeTexts::ReceiveStart.FailureText(connect),
              QStringLiteral(u"　\r\nサーバーに接続出来ません。(受信開始処理)\r\n "));
    EXPECT_EQ(ExchangeTexts::List.FailureText(lost), QStringLiteral(u"　\r\nサーバーに接続出来ません。\r\n "));
}

TEST(ExchangeSettingsTest, ReadFromTheDataRootWithDefaults)
{
    testkit::TempDir dir;
    testkit::ScopedEnv root("VELMAR_DATA_ROOT", dir.path());
    // With no settings file there is no host, and ports and timeouts take their defaults: 443, 21,
    // 100 and 500.
    const TExchangeSettings none = ReadExchangeSettings();
    EXPECT_FALSE(none.HasHost());
    EXPECT_EQ(none.Port, 443);
    EXPECT_EQ(none.FtpPort, 21);
    EXPECT_EQ(none.ConnectTimeout, 100);
    EXPECT_EQ(none.ReadTimeout, 500);
    EXPECT_TRUE(none.CaFile.isEmpty());

    // The host is trimmed, a relative CaFile is resolved against the data root, a ConnectTimeout
    // of 0 and an FtpPort of 70000 fall back to their defaults, and ReadTimeout 30 is kept.
    testkit::writeBytes(
        ExchangeSettingsPath(),
        QStringLiteral(u"[Service]\r\nHost= exchange.example.jp \r\nPort=8443\r\nCaFile=certs/ca.pem\r\n"
                       u"ClientId=番号-01\r\nConnectTimeout=0\r\nReadTimeout=30\r\nFtpPort=70000\r\n")
            .toUtf8());
    const TExchangeSettings s = ReadExchangeSettings();
    EXPECT_EQ(s.Host, QStringLiteral("exchange.example.jp"));
    EXPECT_EQ(s.Port, 8443);
    EXPECT_EQ(s.CaFile, dir.path() + QStringLiteral("/certs/ca.pem"));
    EXPECT_EQ(s.ClientId, QStringLiteral(u"番号-01"));
    EXPECT_EQ(s.ConnectTimeout, 100); // out of range: the default
    EXPECT_EQ(s.ReadTimeout, 30);
    EXPECT_EQ(s.FtpPort, 21);
}

TEST(ServiceExchangeTest, NoHostOrAnUnwritableValueContactsNothing)
{
    int made = 0;
    // The factory only counts calls and returns null; made staying 0 shows each failure below is
    // raised before any connection is asked for.
    SetServiceConnectionFactory([&made](const TExchangeSettings&) -> std::unique_ptr<IServiceConnection> {
        ++made;
        return nullptr;
    });
    const TServiceRequest list = ServiceRequests::ServerList(1, kId, false, 0);
    TServiceExchange noHost{TExchangeSettings()};
    try {
        noHost.Open(list, kSerial);
        FAIL();
    } catch (const EServiceExchange& e) {
        EXPECT_EQ(e.GetStage(), EServiceExchange::Stage::Connect);
    }
    TExchangeSettings s;
    s.Host = QStringLiteral("localhost");
    // An id with a space, an '&', non-Latin characters or a line break each throw before a request
    // is built.
    for (const QString& id : {QStringLiteral("AB CD"), QStringLiteral("AB&x=1"), QStringLiteral(u"番号"),
                              QStringLiteral("AB\r\nHost: evil")}) {
        TServiceExchange x(s);
        EXPECT_THROW(x.Open(ServiceRequests::ServerList(1, id, false, 0), kSerial), EServiceExchange);
    }
    TServiceExchange badSerial(s);
    EXPECT_THROW(badSerial.Open(list, QStringLiteral("S N")), EServiceExchange);
    EXPECT_EQ(made, 0);
    // The default factory is restored so later tests connect for real.
    SetServiceConnectionFactory({});
}

TEST(ServiceExchangeTest, NoPasswordReachesAnErrorText)
{
    // Whatever fails, the texts that reach a log or the operator name the value's key, never
    // the password itself.
    const QString secret = QStringLiteral("Zq7#secret");
    // Listening, reading the port and closing again leaves a local port with nothing behind it, so
    // connecting there is refused.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 refusedPort = closed.serverPort();
    closed.close();
    struct Case {
        const char* what;
        QString password;
        quint16 port;
    };
    const Case cases[] = {
        {"a password that would break the line", secret + QStringLiteral("\r\nX: y"), 0},
        {"a refused connection", secret, refusedPort},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TExchangeSettings s;
        s.Host = QStringLiteral("localhost");
        // Both cases aim at the refused port; the first fails on its line-breaking password, the
        // second on the refused connection.
        s.Port = c.port == 0 ? refusedPort : c.port;
        s.ConnectTimeout = 5;
        s.ReadTimeout = 5;
        TUploadValues v = upload(kCompany, 3);
        v.Password = c.password;
        TServiceExchange x(s);
        try {
            x.Open(ServiceRequests::CloudUploadDone(v, kOpName, kPcName), kSerial);
            x.ReadReply();
            FAIL() << "the exchange went through";
        } catch (const std::exception& e) {
            const QString text = QString::fromStdString(e.what());
            // Neither the password text nor its fPa= key may appear in what() of whatever was
            // thrown.
            EXPECT_FALSE(text.contains(QStringLiteral("secret"))) << text.toStdString();
            EXPECT_FALSE(text.contains(QStringLiteral("fPa="))) << text.toStdString();
        }
    }
}

// The bytes of every request as the stand-in of the service received them.
class RequestBytesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_dir = std::make_unique<testkit::TempDir>();
        ASSERT_TRUE(standin::makeCertificates(s_dir->file(QStringLiteral("ca"))));
        s_standIn = std::make_unique<standin::ExchangeStandIn>();
        ASSERT_TRUE(s_standIn->start(s_dir->file(QStringLiteral("ca")), s_dir->file(QStringLiteral("state")), false));
        s_standIn->account(kId, QStringLiteral("ftp"));
    }
    static void TearDownTestSuite()
    {
        s_standIn.reset();
        s_dir.reset();
    }
    static TExchangeSettings settings()
    {
        TExchangeSettings s;
        s.Host = QStringLiteral("localhost");
        s.Port = s_standIn->tlsPort();
        s.CaFile = s_dir->file(QStringLiteral("ca/ca.pem"));
        s.ConnectTimeout = 10;
        s.ReadTimeout = 10;
        return s;
    }

    static inline std::unique_ptr<testkit::TempDir> s_dir;
    static inline std::unique_ptr<standin::ExchangeStandIn> s_standIn;
};

TEST_F(RequestBytesTest, EveryCodeAsTheServiceReceivesIt)
{
    // The operator and computer names are already encoded query text, so Latin-1 gives their bytes
    // unchanged.
    const QByteArray op = kOpName.toLatin1(), pc = kPcName.toLatin1();
    const QByteArray uploadKeys = "&sFName=ABCDEFGHIJKL&fSname=03&fSg=" + kCompanyQuery.toLatin1() +
                                  "&fNe=5&fKis=202404010000&fKie=202503310000&fPa=pw12&fYobi=1701";
    // ServerList's first argument selects the code: 1, 2 and 7 give 1721, and 20, 21, 23 and 25
    // give 1726. For 1726, true with a last argument of 0 adds sRendou=1 and false adds sRendou=0;
    // a last argument of 1 adds sTRKubn=10 instead. The 18xx completions and the 1834 send start
    // end with an extra "\r\n".
    const TGoldenCase cases[] = {
        {"1721", ServiceRequests::ServerList(1, kId, false, 0),
         head("Scode=1721&sSno=SN-0001&sFName=ABCDEFGHIJKL") + "\r\n"},
        {"1721 edition 1", ServiceRequests::ServerList(2, kId, true, 1),
         head("Scode=1721&sSno=SN-0001&sFName=ABCDEFGHIJKL&sTRKubn=10") + "\r\n"},
        {"1721 for an unattended relay type", ServiceRequests::ServerList(7, kId, false, 0),
         head("Scode=1721&sSno=SN-0001&sFName=ABCDEFGHIJKL") + "\r\n"},
        {"1726 sRendou 0", ServiceRequests::ServerList(25, kId, false, 0),
         head("Scode=1726&sSno=SN-0001&sFName=ABCDEFGHIJKL&sRendou=0") + "\r\n"},
        {"1726 sRendou 1", ServiceRequests::ServerList(21, kId, true, 0),
         head("Scode=1726&sSno=SN-0001&sFName=ABCDEFGHIJKL&sRendou=1") + "\r\n"},
        {"1726 edition 1", ServiceRequests::ServerList(20, kId, true, 1),
         head("Scode=1726&sSno=SN-0001&sFName=ABCDEFGHIJKL&sTRKubn=10") + "\r\n"},
        {"1726 for the share state", ServiceRequests::ServerList(23, kId, false, 0),
         head("Scode=1726&sSno=SN-0001&sFName=ABCDEFGHIJKL&sRendou=0") + "\r\n"},
        {"1731", ServiceRequests::SetShareState(kId, 3, 2, kOpName, kPcName),
         head("Scode=1731&sSno=SN-0001&sFName=ABCDEFGHIJKL&fSname=03&fShare=2&fOpName=" + op + "&fPcName=" + pc) +
             "\r\n"},
        {"1752", ServiceRequests::DeleteRelayData(kId, 10),
         head("Scode=1752&sSno=SN-0001&sFName=ABCDEFGHIJKL&fSname=10") + "\r\n"},
        {"1754", ServiceRequests::DeleteCloudData(kId, 3),
         head("Scode=1754&sSno=SN-0001&sFName=ABCDEFGHIJKL&fSname=03") + "\r\n"},
        {"1810", ServiceRequests::UnattendedUploadDone(upload(kCompany, 3)),
         head(QByteArray("Scode=1810&sSno=SN-0001" + uploadKeys).constData()) + "\r\n\r\n"},
        {"1821", ServiceRequests::RelayUploadDone(upload(kCompany, 3)),
         head(QByteArray("Scode=1821&sSno=SN-0001" + uploadKeys).constData()) + "\r\n\r\n"},
        {"1821 with an empty name", ServiceRequests::RelayUploadDone(upload(QString(), 10)),
         head("Scode=1821&sSno=SN-0001&sFName=ABCDEFGHIJKL&fSname=10&fSg=&fNe=5&fKis=202404010000"
              "&fKie=202503310000&fPa=pw12&fYobi=1701") +
             "\r\n\r\n"},
        {"1824", ServiceRequests::CloudUploadDone(upload(kCompany, 3), kOpName, kPcName),
         head(QByteArray("Scode=1824&sSno=SN-0001" + uploadKeys + "&fOpName=" + op + "&fPcName=" + pc).constData()) +
             "\r\n\r\n"},
        {"1831", ServiceRequests::RelayDownloadDone(kId, 1),
         head("Scode=1831&sSno=SN-0001&sFName=ABCDEFGHIJKL&fSname=01") + "\r\n\r\n"},
        {"1834 send start", ServiceRequests::TakeArea(kId, 10, kOpName, kPcName, true),
         head("Scode=1834&sSno=SN-0001&sFName=ABCDEFGHIJKL&fSname=10&fOpName=" + op + "&fPcName=" + pc) + "\r\n\r\n"},
        {"1834 receive", ServiceRequests::TakeArea(kId, 3, kOpName, kPcName, false),
         head("Scode=1834&sSno=SN-0001&sFName=ABCDEFGHIJKL&fSname=03&fOpName=" + op + "&fPcName=" + pc) + "\r\n"},
    };
    for (const TGoldenCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing the log leaves exactly the one request of this case to compare.
        s_standIn->resetRequests();
        TServiceExchange x(settings());
        x.Open(c.request, kSerial);
        const TServiceReply reply = x.ReadReply();
        EXPECT_EQ(reply.Code, QStringLiteral("000")) << reply.ResultLine.toStdString();
        const QList<QByteArray> got = s_standIn->requests();
        ASSERT_EQ(got.size(), 1);
        EXPECT_EQ(got.first(), c.bytes);
    }
}

TEST_F(RequestBytesTest, DateLinesOfTheCompletionAndStartRepliesConvert)
{
    s_standIn->clock(QStringLiteral("2024-05-01 13:45:10"));
    TServiceExchange done(settings());
    done.Open(ServiceRequests::CloudUploadDone(upload(kCompany, 4), kOpName, kPcName), kSerial);
    const TServiceReply r = done.ReadReply();
    ASSERT_TRUE(r.Ok());
    // The completion reply carries the compact date line and the take-area reply the long one;
    // both give 2024-05-01 13:45:10.
    EXPECT_EQ(ParseCompactDateLine(r.DateLine).Text, QStringLiteral("2024/05/01 13:45:10"));

    TServiceExchange take(settings());
    take.Open(ServiceRequests::TakeArea(kId, 4, kOpName, kPcName, false), kSerial);
    const TServiceReply t = take.ReadReply();
    ASSERT_TRUE(t.Ok());
    // The area holds data uploaded at that time: the service answers with it.
    EXPECT_EQ(ParseLongDateLine(t.DateLine).Time, QDateTime(QDate(2024, 5, 1), QTime(13, 45, 10)));
    const QJsonObject area = s_standIn->state(kId, QStringLiteral("cloud"), 4);
    EXPECT_EQ(area.value(QStringLiteral("data_name")).toString(), kCompany);
    EXPECT_EQ(area.value(QStringLiteral("share")).toString(), QStringLiteral("2"));
    EXPECT_EQ(area.value(QStringLiteral("op")).toString(), QStringLiteral(u"1234山田"));
    s_standIn->clock(QString());
}
