// The FTP client against the FTP side of the exchange service's stand-in: a user per
// communication ID whose root holds the folders "01" to "10".

#include "platform/FtpClient.h"
#include "testkit/TempDir.h"
#include "tools/standin/ExchangeStandIn.h"

#include <QFile>

#include <gtest/gtest.h>

#include <memory>

namespace {

const QString kId = QStringLiteral("FTPUSER00001");

class FtpClientTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_dir = std::make_unique<testkit::TempDir>();
        ASSERT_TRUE(standin::makeCertificates(s_dir->file(QStringLiteral("ca"))));
        s_standIn = std::make_unique<standin::ExchangeStandIn>();
        ASSERT_TRUE(s_standIn->start(s_dir->file(QStringLiteral("ca")), s_dir->file(QStringLiteral("state"))));
        s_standIn->account(kId, QStringLiteral("secret"));
    }
    static void TearDownTestSuite()
    {
        s_standIn.reset();
        s_dir.reset();
    }
    static platform::FtpSettings settings(const QString& APassword = QStringLiteral("secret"))
    {
        return {QStringLiteral("127.0.0.1"), s_standIn->ftpPort(), kId, APassword, 10, 10};
    }
    // Gives a path in this test's work folder. Bytes are written only when given, so a call
    // without bytes gives a target for a download.
    QString local(const QString& AName, const QByteArray& ABytes = {})
    {
        const QString path = m_work.file(AName);
        if (!ABytes.isEmpty())
            testkit::writeBytes(path, ABytes);
        return path;
    }

    // Fresh for each test, unlike the two statics below, which the whole suite shares.
    testkit::TempDir m_work;
    static inline std::unique_ptr<testkit::TempDir> s_dir;
    static inline std::unique_ptr<standin::ExchangeStandIn> s_standIn;
};

TEST_F(FtpClientTest, StoresRenamesSizesRetrievesAndDeletesInAnAbsoluteFolder)
{
    platform::FtpClient ftp(settings());
    ftp.connect();
    ftp.changeDir(QStringLiteral("/04"));
    // A missing file reads as size -1, not as an error.
    EXPECT_EQ(ftp.size(QStringLiteral("pack.wen3")), -1);
    const QByteArray bytes(300000, 'q');
    ftp.put(local(QStringLiteral("up"), bytes), QStringLiteral("pack.wen3"));
    EXPECT_EQ(ftp.size(QStringLiteral("pack.wen3")), bytes.size());
    ftp.rename(QStringLiteral("pack.wen3"), QStringLiteral("pack.wen3bak"));
    EXPECT_EQ(ftp.size(QStringLiteral("pack.wen3")), -1);
    EXPECT_EQ(s_standIn->ftpFiles(kId), QStringList{QStringLiteral("04/pack.wen3bak")});
    // Another folder, then back: every folder is taken from the root.
    ftp.changeDir(QStringLiteral("/05"));
    EXPECT_EQ(ftp.size(QStringLiteral("pack.wen3bak")), -1);
    ftp.changeDir(QStringLiteral("/04"));
    // get returns the number of bytes it received.
    EXPECT_EQ(ftp.get(QStringLiteral("pack.wen3bak"), local(QStringLiteral("down"))), bytes.size());
    QFile down(local(QStringLiteral("down")));
    ASSERT_TRUE(down.open(QIODevice::ReadOnly));
    EXPECT_EQ(down.readAll(), bytes);
    ftp.remove(QStringLiteral("pack.wen3bak"));
    EXPECT_TRUE(s_standIn->ftpFiles(kId).isEmpty());
    ftp.disconnect();
    EXPECT_FALSE(ftp.connected());
}

TEST_F(FtpClientTest, FailuresRaise)
{
    const struct {
        const char* name;
        std::function<void(platform::FtpClient&)> call;
    } cases[] = {
        {"a folder that is not there", [](platform::FtpClient& f) { f.changeDir(QStringLiteral("/99")); }},
        {"a file that is not there",
         [](platform::FtpClient& f) { f.get(QStringLiteral("none"), QStringLiteral("/dev/null")); }},
        {"a rename of nothing", [](platform::FtpClient& f) { f.rename(QStringLiteral("none"), QStringLiteral("x")); }},
        {"a delete of nothing", [](platform::FtpClient& f) { f.remove(QStringLiteral("none")); }},
    };
    // Each case gets its own client, connected and in /01, so one failure leaves nothing behind
    // for the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::FtpClient ftp(settings());
        ftp.connect();
        ftp.changeDir(QStringLiteral("/01"));
        EXPECT_THROW(c.call(ftp), platform::FtpError);
    }
    // A wrong password makes connect throw and leaves the client not connected.
    platform::FtpClient refused(settings(QStringLiteral("wrong")));
    EXPECT_THROW(refused.connect(), platform::FtpError);
    EXPECT_FALSE(refused.connected());
    platform::FtpClient nobody({QStringLiteral("127.0.0.1"), 1, kId, QStringLiteral("secret"), 2, 2});
    EXPECT_THROW(nobody.connect(), platform::FtpError);
}

} // namespace
