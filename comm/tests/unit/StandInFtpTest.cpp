// The FTP side of the service's stand-in as the package transfers will use it: a user per
// communication ID with the folders "01" to "10", packages deleted by the delete requests,
// and the hook that cuts a stored package short.

#include "comm/ServiceExchange.h"
#include "comm/ServiceRequests.h"
#include "testkit/Patience.h"
#include "testkit/TempDir.h"
#include "tools/standin/ExchangeStandIn.h"

#include <curl/curl.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

const QString kId = QStringLiteral("ABCDEFGHIJKL");

// The bytes to send and how many of them curl has already taken.
struct TUpload {
    QByteArray data;
    qsizetype at = 0;
};

// Copies at most ASize * ACount bytes from the current offset; once all are taken it returns 0,
// which ends the upload.
size_t readUpload(char* ABuffer, size_t ASize, size_t ACount, void* AUser)
{
    auto* u = static_cast<TUpload*>(AUser);
    const size_t n = std::min<size_t>(ASize * ACount, size_t(u->data.size() - u->at));
    std::memcpy(ABuffer, u->data.constData() + u->at, n);
    u->at += qsizetype(n);
    return n;
}

// Returns the full count it was given; libcurl aborts a transfer whose write callback returns
// less.
size_t writeDownload(char* AData, size_t ASize, size_t ACount, void* AUser)
{
    static_cast<QByteArray*>(AUser)->append(AData, qsizetype(ASize * ACount));
    return ASize * ACount;
}

class StandInFtpTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_dir = std::make_unique<testkit::TempDir>();
        ASSERT_TRUE(standin::makeCertificates(s_dir->file(QStringLiteral("ca"))));
        s_standIn = std::make_unique<standin::ExchangeStandIn>();
        ASSERT_TRUE(s_standIn->start(s_dir->file(QStringLiteral("ca")), s_dir->file(QStringLiteral("state"))));
        ASSERT_GT(s_standIn->ftpPort(), 0);
        s_standIn->account(kId, QStringLiteral("ftp-secret"));
    }
    static void TearDownTestSuite()
    {
        s_standIn.reset();
        s_dir.reset();
    }

    static QByteArray url(const QString& APath)
    {
        return QStringLiteral("ftp://127.0.0.1:%1/%2").arg(s_standIn->ftpPort()).arg(APath).toLatin1();
    }
    // libcurl copies string options, so the local user and password buffers may end with this
    // function; the caller must clean up the handle.
    static CURL* session(const QString& APath, const QString& APassword = QStringLiteral("ftp-secret"))
    {
        CURL* c = curl_easy_init();
        curl_easy_setopt(c, CURLOPT_URL, url(APath).constData());
        const QByteArray user = kId.toLatin1(), pass = APassword.toLatin1();
        curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, pass.constData());
        curl_easy_setopt(c, CURLOPT_FTP_USE_EPSV, 0L);
        curl_easy_setopt(c, CURLOPT_TRANSFERTEXT, 0L);
        curl_easy_setopt(c, CURLOPT_TIMEOUT, 20L);
        return c;
    }
    static CURLcode upload(const QString& APath, const QByteArray& AData,
                           const QString& APassword = QStringLiteral("ftp-secret"))
    {
        TUpload u{AData, 0};
        CURL* c = session(APath, APassword);
        curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(c, CURLOPT_READFUNCTION, readUpload);
        curl_easy_setopt(c, CURLOPT_READDATA, &u);
        // The declared size lets the transfer check that every byte was sent.
        curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, curl_off_t(AData.size()));
        const CURLcode r = curl_easy_perform(c);
        curl_easy_cleanup(c);
        return r;
    }
    // The transfer result is not checked: on failure it returns whatever arrived, possibly
    // nothing, and the comparison in the test fails instead.
    static QByteArray download(const QString& APath)
    {
        QByteArray out;
        CURL* c = session(APath);
        curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, writeDownload);
        curl_easy_setopt(c, CURLOPT_WRITEDATA, &out);
        curl_easy_perform(c);
        curl_easy_cleanup(c);
        return out;
    }
    static QString request(const TServiceRequest& ARequest)
    {
        TExchangeSettings s;
        s.Host = QStringLiteral("localhost");
        s.Port = s_standIn->tlsPort();
        s.CaFile = s_dir->file(QStringLiteral("ca/ca.pem"));
        TServiceExchange x(s);
        x.Open(ARequest, QStringLiteral("SN"));
        return x.ReadReply().Code;
    }

    static inline std::unique_ptr<testkit::TempDir> s_dir;
    static inline std::unique_ptr<standin::ExchangeStandIn> s_standIn;
};

} // namespace

TEST_F(StandInFtpTest, PackagesTravelAndTheDeleteRequestsRemoveThem)
{
    const QByteArray package(70000, 'p');
    ASSERT_EQ(upload(QStringLiteral("03/zodov.wen3"), package), CURLE_OK);
    ASSERT_EQ(upload(QStringLiteral("10/vsacc.wen3"), package), CURLE_OK);
    EXPECT_EQ(s_standIn->ftpFiles(kId),
              (QStringList{QStringLiteral("03/zodov.wen3"), QStringLiteral("10/vsacc.wen3")}));
    EXPECT_EQ(download(QStringLiteral("03/zodov.wen3")), package);

    // Each delete request removes only its own folder: 1754 for folder 03, then 1752 for folder
    // 10.
    EXPECT_EQ(request(ServiceRequests::DeleteCloudData(kId, 3)), QStringLiteral("000"));
    EXPECT_EQ(s_standIn->ftpFiles(kId), QStringList{QStringLiteral("10/vsacc.wen3")});
    EXPECT_EQ(request(ServiceRequests::DeleteRelayData(kId, 10)), QStringLiteral("000"));
    EXPECT_TRUE(s_standIn->ftpFiles(kId).isEmpty());
}

TEST_F(StandInFtpTest, TheTruncationHookCutsTheNextStoredPackage)
{
    // The hook applies to one upload only: the first 5000-byte upload keeps 100 bytes, the next
    // one is stored whole.
    s_standIn->truncateNextUpload(100);
    ASSERT_EQ(upload(QStringLiteral("05/zodov.wen3"), QByteArray(5000, 'z')), CURLE_OK);
    EXPECT_EQ(download(QStringLiteral("05/zodov.wen3")).size(), 100);
    ASSERT_EQ(upload(QStringLiteral("05/zodov.wen3"), QByteArray(5000, 'z')), CURLE_OK);
    EXPECT_EQ(download(QStringLiteral("05/zodov.wen3")).size(), 5000);
    EXPECT_EQ(request(ServiceRequests::DeleteCloudData(kId, 5)), QStringLiteral("000"));
}

TEST_F(StandInFtpTest, AWrongPasswordIsRefused)
{
    EXPECT_NE(upload(QStringLiteral("01/zodov.wen3"), QByteArray("x"), QStringLiteral("wrong")), CURLE_OK);
    // This check relies on the earlier tests having deleted what they stored.
    EXPECT_TRUE(s_standIn->ftpFiles(kId).isEmpty());
}

TEST(StandInLifetimeTest, TheStandInEndsOnItsOwn)
{
    testkit::TempDir dir;
    ASSERT_TRUE(standin::makeCertificates(dir.file(QStringLiteral("ca"))));

    // After its bounded time.
    standin::ExchangeStandIn bounded;
    ASSERT_TRUE(bounded.start(dir.file(QStringLiteral("ca")), dir.file(QStringLiteral("a")), false, 1));
    EXPECT_TRUE(bounded.waitForExit(testkit::kPatienceMs));

    // When the process that started it is gone: a stand-in for a process that runs until it
    // is ended here, once the stand-in is up.
    QProcess parent;
    parent.start(QStringLiteral("sleep"), {QStringLiteral("600")});
    ASSERT_TRUE(parent.waitForStarted(testkit::kPatienceMs));
    standin::ExchangeStandIn orphan;
    ASSERT_TRUE(
        orphan.start(dir.file(QStringLiteral("ca")), dir.file(QStringLiteral("b")), false, 600, parent.processId()));
    parent.kill();
    ASSERT_TRUE(parent.waitForFinished(testkit::kPatienceMs));
    EXPECT_TRUE(orphan.waitForExit(testkit::kPatienceMs));
}
