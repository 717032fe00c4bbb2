// The TLS line client against the loopback stand-in of the data-exchange service:
// verification of the chain and the name before any byte of a request, line reading, and
// every wait bounded by the time-outs.

#include "platform/TlsLineClient.h"
#include "testkit/Patience.h"
#include "testkit/TempDir.h"
#include "tools/standin/ExchangeStandIn.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>

namespace {

using platform::TlsEndpoint;
using platform::TlsError;
using platform::TlsLineClient;

const QByteArray kRequest = "GET /request.php?Scode=1721&sSno=S1&sFName=ABCDEFGHIJKL HTTP/1.0\r\n"
                            "Host: localhost\r\nUser-Agent: Bellora\r\nConnection: Close\r\n\r\n";

// A loopback port that listens (backlog only) and never says anything, or a closed one.
class Listener {
public:
    explicit Listener(bool AListen)
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t len = sizeof a;
        ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&a), &len);
        m_port = ntohs(a.sin_port);
        if (AListen) {
            ::listen(m_fd, 4);
        } else {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~Listener()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int port() const { return m_port; }

private:
    int m_fd = -1;
    int m_port = 0;
};

class TlsLineClientTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_dir = std::make_unique<testkit::TempDir>();
        ASSERT_TRUE(standin::makeCertificates(s_dir->file(QStringLiteral("ca")), QStringLiteral("localhost")));
        ASSERT_TRUE(standin::makeCertificates(s_dir->file(QStringLiteral("other")), QStringLiteral("localhost"),
                                              QStringLiteral("Another CA")));
        s_standIn = std::make_unique<standin::ExchangeStandIn>();
        ASSERT_TRUE(s_standIn->start(s_dir->file(QStringLiteral("ca")), s_dir->file(QStringLiteral("state")), false));
        s_standIn->account(QStringLiteral("ABCDEFGHIJKL"), QStringLiteral("ftp"));
    }
    static void TearDownTestSuite()
    {
        s_standIn.reset();
        s_dir.reset();
    }
    void SetUp() override { s_standIn->resetRequests(); }

    static TlsEndpoint endpoint(const QString& AHost = QStringLiteral("localhost"))
    {
        TlsEndpoint ep;
        ep.host = AHost;
        ep.port = s_standIn->tlsPort();
        ep.caFile = s_dir->file(QStringLiteral("ca/ca.pem"));
        // Generous: the stand-in answers slowly on a loaded machine, and the cases that
        // expect a time-out set their own.
        ep.connectTimeoutMs = 30000;
        ep.readTimeoutMs = 30000;
        return ep;
    }
    static TlsError::Kind failureOf(TlsLineClient& AClient)
    {
        try {
            AClient.connect();
        } catch (const TlsError& e) {
            return e.kind();
        }
        return TlsError::Kind::Io;
    }

    static inline std::unique_ptr<testkit::TempDir> s_dir;
    static inline std::unique_ptr<standin::ExchangeStandIn> s_standIn;
};

} // namespace

TEST_F(TlsLineClientTest, AVerifiedServerAnswersLineByLine)
{
    TlsLineClient c(endpoint());
    c.connect();
    EXPECT_TRUE(c.isConnected());
    c.write(kRequest);
    EXPECT_EQ(c.readLine(), QByteArray("HTTP/1.0 200 OK"));
    for (int i = 0; i < 3; ++i)
        c.readLine();
    EXPECT_EQ(c.readLine(), QByteArray("RESULTCD: 000"));
    c.close();
    EXPECT_FALSE(c.isConnected());
    ASSERT_EQ(s_standIn->requests().size(), 1);
    EXPECT_EQ(s_standIn->requests().first(), kRequest);
}

TEST_F(TlsLineClientTest, LinesEndWithLfAndLoseOnlyTheCrBeforeIt)
{
    s_standIn->rawReply("one\r\ntwo\n\r\n\nthree\rfour\r\r\ntail without end");
    TlsLineClient c(endpoint());
    c.connect();
    c.write(kRequest);
    EXPECT_EQ(c.readLine(), QByteArray("one"));
    EXPECT_EQ(c.readLine(), QByteArray("two"));
    EXPECT_EQ(c.readLine(), QByteArray(""));
    EXPECT_EQ(c.readLine(), QByteArray(""));
    EXPECT_EQ(c.readLine(), QByteArray("three\rfour\r"));
    try {
        c.readLine();
        FAIL() << "a line without its end was returned";
    } catch (const TlsError& e) {
        EXPECT_EQ(e.kind(), TlsError::Kind::Truncated);
    }
}

// How the server ended the connection is told apart: the TLS session closed (close_notify)
// between two lines, the stream ended there without it, an end in the middle of a line, a
// reset. The lines before the end are read first.
TEST_F(TlsLineClientTest, TheWayTheConnectionEndedIsTold)
{
    const struct {
        const char* name;
        QJsonObject fault;
        TlsError::Kind kind;
    } cases[] = {
        {"close_notify",
         {{QStringLiteral("mode"), QStringLiteral("notify")}, {QStringLiteral("after"), 2}},
         TlsError::Kind::Closed},
        {"TCP close without close_notify",
         {{QStringLiteral("mode"), QStringLiteral("cut")}, {QStringLiteral("after"), 2}},
         TlsError::Kind::Cut},
        {"reset",
         {{QStringLiteral("mode"), QStringLiteral("reset")}, {QStringLiteral("after"), 2}},
         TlsError::Kind::Reset},
        {"line broken off",
         {{QStringLiteral("mode"), QStringLiteral("raw")},
          {QStringLiteral("reply"), QString::fromLatin1(QByteArray("HTTP/1.0 200 OK\r\nX\r\nRESU").toBase64())}},
         TlsError::Kind::Truncated},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        s_standIn->fault(c.fault);
        TlsLineClient client(endpoint());
        client.connect();
        client.write(kRequest);
        EXPECT_EQ(client.readLine(), QByteArray("HTTP/1.0 200 OK"));
        client.readLine();
        try {
            client.readLine();
            FAIL() << "a line came after the end";
        } catch (const TlsError& e) {
            EXPECT_EQ(e.kind(), c.kind) << e.what();
        }
    }
}

TEST_F(TlsLineClientTest, AnotherCaOrAnotherNameFailsBeforeAnyRequestByte)
{
    TlsEndpoint foreign = endpoint();
    foreign.caFile = s_dir->file(QStringLiteral("other/ca.pem"));
    TlsLineClient byForeignCa(foreign);
    EXPECT_EQ(failureOf(byForeignCa), TlsError::Kind::Certificate);

    // The certificate names "localhost" only; the address is another name.
    TlsLineClient byAddress(endpoint(QStringLiteral("127.0.0.1")));
    EXPECT_EQ(failureOf(byAddress), TlsError::Kind::HostName);

    // The system store does not know the test CA.
    TlsEndpoint system = endpoint();
    system.caFile.clear();
    TlsLineClient bySystemStore(system);
    EXPECT_EQ(failureOf(bySystemStore), TlsError::Kind::Certificate);

    EXPECT_FALSE(byForeignCa.isConnected() || byAddress.isConnected() || bySystemStore.isConnected());
    EXPECT_EQ(s_standIn->count(), 0);
}

TEST_F(TlsLineClientTest, ARefusedPortAndAMissingCaFileFailToConnect)
{
    Listener closed(false);
    TlsEndpoint ep = endpoint(QStringLiteral("127.0.0.1"));
    ep.port = closed.port();
    TlsLineClient refused(ep);
    EXPECT_EQ(failureOf(refused), TlsError::Kind::Connect);

    TlsEndpoint noCa = endpoint();
    noCa.caFile = s_dir->file(QStringLiteral("missing.pem"));
    TlsLineClient missing(noCa);
    EXPECT_EQ(failureOf(missing), TlsError::Kind::Certificate);

    TlsEndpoint noHost = endpoint(QString());
    TlsLineClient empty(noHost);
    EXPECT_EQ(failureOf(empty), TlsError::Kind::Resolve);
}

// The waits end at the client's time-outs, long before the server would answer or close:
// the bounds below are the tests' patience, far from the 300 ms of the time-outs, so that a
// busy machine cannot fail them.
TEST_F(TlsLineClientTest, ASilentServerEndsAtTheTimeOuts)
{
    // A port that accepts the connection but never answers the handshake.
    Listener silent(true);
    TlsEndpoint ep = endpoint(QStringLiteral("127.0.0.1"));
    ep.port = silent.port();
    ep.connectTimeoutMs = 300;
    TlsLineClient handshake(ep);
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(failureOf(handshake), TlsError::Kind::Connect);
    EXPECT_LT(t.elapsed(), testkit::kPatienceMs);

    // A service that takes the request and then says nothing.
    s_standIn->fault({{QStringLiteral("mode"), QStringLiteral("stall")}, {QStringLiteral("seconds"), 600}});
    TlsEndpoint slow = endpoint();
    slow.readTimeoutMs = 300;
    TlsLineClient c(slow);
    c.connect();
    c.write(kRequest);
    t.restart();
    try {
        c.readLine();
        FAIL() << "a stalled reply gave a line";
    } catch (const TlsError& e) {
        EXPECT_EQ(e.kind(), TlsError::Kind::Timeout);
    }
    EXPECT_LT(t.elapsed(), testkit::kPatienceMs);
}

TEST_F(TlsLineClientTest, AnOverLongLineIsRefused)
{
    s_standIn->fault({{QStringLiteral("mode"), QStringLiteral("longline")}, {QStringLiteral("bytes"), 100000}});
    TlsLineClient c(endpoint());
    c.connect();
    c.write(kRequest);
    try {
        c.readLine();
        FAIL() << "an over-long line was returned";
    } catch (const TlsError& e) {
        EXPECT_EQ(e.kind(), TlsError::Kind::LineTooLong);
    }
}

// A server that goes without a word and without closing its TLS session has cut the line.
TEST_F(TlsLineClientTest, AConnectionClosedWithoutAReplyIsCut)
{
    s_standIn->fault({{QStringLiteral("mode"), QStringLiteral("close")}});
    TlsLineClient c(endpoint());
    c.connect();
    c.write(kRequest);
    try {
        c.readLine();
        FAIL() << "a closed connection gave a line";
    } catch (const TlsError& e) {
        EXPECT_EQ(e.kind(), TlsError::Kind::Cut);
    }
}

TEST_F(TlsLineClientTest, VersionsBeforeTls12AreRefused)
{
    standin::ExchangeStandIn old;
    old.setOldTls(true);
    ASSERT_TRUE(old.start(s_dir->file(QStringLiteral("ca")), s_dir->file(QStringLiteral("old")), false));
    TlsEndpoint ep = endpoint();
    ep.port = old.tlsPort();
    TlsLineClient c(ep);
    EXPECT_EQ(failureOf(c), TlsError::Kind::Handshake);
    EXPECT_FALSE(c.isConnected());
    EXPECT_EQ(old.count(), 0);
}
