// Data sets travelling through the loopback stand-in of the data-exchange service and its
// FTP side between two installations (two data roots, two computer names): the cloud-share
// send and receive, the share-state updates, and what is left behind when the service or
// its FTP server answers wrongly or goes away halfway.

#include "CommDbFixture.h"

#include "comm/ExchangeSettings.h"
#include "comm/TransferPassword.h"
#include "data/BalanceEngineSeams.h"
#include "platform/IniFile.h"
#include "platform/PasswordZip.h"
#include "tools/standin/ExchangeStandIn.h"
#include "ui/GridRecords.h"
#include "ui/GridView.h"
#include "ui/KeyStyleControls.h"
#include "ui/MessageBoxDialog.h"
#include "ui/PlButton.h"

#include <QApplication>
#include <QFile>
#include <QJsonObject>
#include <QPointer>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

#include <unistd.h>

namespace {

const QString kId = QStringLiteral("VELMAR000001");
const QString kName = QStringLiteral(u"株式会社さくら");
const QString kPassword = QStringLiteral("ab12");
const QString kClock = QStringLiteral("2026-12-13 10:20:30");
const QString kClosedAfterUpload = QStringLiteral(
    u"　\r\n完了処理の結果を受け取る前にサーバーが接続を終了しました。\r\nデータの送信は完了しています。\r\n ");
constexpr int kArea = 3;

// The balance engine's set-up, which reading a data set's information asks for.
struct QuietBalanceEngine : IBalanceEngineSeams {
    void pcSetLayoutTables(bool) override {}
    void SetSikinguriRecord(bool) override {}
};

class LoopbackTransferTest : public CommDbTest {
protected:
    static void SetUpTestSuite()
    {
        s_certs = std::make_unique<testkit::TempDir>();
        ASSERT_TRUE(standin::makeCertificates(s_certs->path()));
    }
    static void TearDownTestSuite() { s_certs.reset(); }

    void SetUp() override
    {
        CommDbTest::SetUp();
        installBalanceEngineSeams(&engine);
        ASSERT_TRUE(standIn.start(s_certs->path(), dir.file(QStringLiteral("service"))));
        standIn.account(kId, QStringLiteral("ftp-secret"), {QStringLiteral("SN-A"), QStringLiteral("SN-B")});
        standIn.clock(kClock);
        SystemDef.DataSeigenNasi = 1;
        setDataTusinStepPause([] {});
        // Each installation starts as on a fresh machine: no temporary or work folder yet.
        for (const QString& r : {QStringLiteral("rootA"), QStringLiteral("rootB")}) {
            const QString root = dir.file(r);
            QDir().mkpath(root);
            testkit::writeBytes(root + QStringLiteral("/exchange.ini"),
                                QStringLiteral("[Service]\nHost=localhost\nPort=%1\nCaFile=%2\nClientId=SN-%3\n"
                                               "ConnectTimeout=10\nReadTimeout=10\nFtpPort=%4\n")
                                    .arg(standIn.tlsPort())
                                    .arg(s_certs->path() + QStringLiteral("/ca.pem"))
                                    .arg(r.right(1))
                                    .arg(standIn.ftpPort())
                                    .toUtf8());
        }
        a = company(QStringLiteral("rootA/data/0001"), QStringLiteral("A"));
        b = company(QStringLiteral("rootB/data/0002"), QStringLiteral("B"));
        execDef(QStringLiteral("INSERT INTO DATALIST (REC, GROUPID, ENTTEXT, PASNAME) VALUES (1, 1, '%1', '%2')")
                    .arg(kName, a));
        execDef(QStringLiteral("INSERT INTO DATALIST (REC, GROUPID, ENTTEXT, PASNAME) VALUES (2, 1, '%1', '%2')")
                    .arg(kName, b));
    }
    void TearDown() override
    {
        setDataTusinStepPause({});
        setDataTusinComputerName({});
        installation.reset();
        standIn.stop();
        CommDbTest::TearDown();
        installBalanceEngineSeams(nullptr);
    }

    // A cloud-shared data set of area kArea whose settings row carries AMark.
    QString company(const QString& AFolder, const QString& AMark)
    {
        const QString folder = dataSet(QStringLiteral("../") + AFolder);
        execData(
            folder,
            {QStringLiteral("INSERT INTO ACCDEF1 (REC, DATATYPE, CODETYPE, SHOUGOU, ENTTEXT, NENDO, KISHU, KIMATU, "
                            "KAISI, KAISINO, SIME, SITEN, PASWORD, WEB_HOLDER, CLOUD_LINE) VALUES (1, 1, 1, '%1', "
                            "'%1', 12, '2024-04-01', '2025-03-31', '2024-04-01', 4, 31, 0, '%2', '%3', %4)")
                 .arg(kName, kPassword, kId)
                 .arg(kArea),
             QStringLiteral("UPDATE OR INSERT INTO ACCVERSION (REC, MAJOR, MINOR1, MINOR2) VALUES (1, 12, 0, 0) "
                            "MATCHING (REC)"),
             QStringLiteral("INSERT INTO ACCREG (AGROUP, ACODE, ATYPE, ATEXT) VALUES ('試験', '目印', '文字', '%1')")
                 .arg(AMark)});
        return folder;
    }

    // Works as the installation of ARoot ("rootA", "rootB") on computer APc.
    void useInstallation(const QString& ARoot, const QString& APc)
    {
        installation.reset();
        installation = std::make_unique<testkit::ScopedEnv>("VELMAR_DATA_ROOT", dir.file(ARoot));
        SystemDef.TEMP = dir.file(ARoot + QStringLiteral("/temp"));
        SystemDef.APPTEMP = dir.file(ARoot + QStringLiteral("/apptemp"));
        setDataTusinComputerName([APc] { return APc; });
    }

    QString mark(const QString& AFolder)
    {
        return rowsData(AFolder, QStringLiteral("SELECT ATEXT FROM ACCREG WHERE AGROUP='試験'")).value(0);
    }
    QString cloudTime(const QString& AFolder)
    {
        return rowsData(AFolder, QStringLiteral("SELECT CLOUD_TIME FROM ACCDEF1")).value(0);
    }
    void setCloudTime(const QString& AFolder, const QString& ATime)
    {
        execData(AFolder, {QStringLiteral("UPDATE ACCDEF1 SET CLOUD_TIME='%1'").arg(ATime)});
    }
    // B's data set as before any receive (its own mark, an old cloud time), and the area free.
    void readyToReceiveAtB()
    {
        execData(b, {QStringLiteral("UPDATE ACCREG SET ATEXT='B' WHERE AGROUP='試験'")});
        setCloudTime(b, QStringLiteral("2020-01-01 00:00:00"));
        standIn.folder(kId, QStringLiteral("cloud"), kArea, {{QStringLiteral("share"), QStringLiteral("1")}});
    }
    QJsonObject area() { return standIn.state(kId, QStringLiteral("cloud"), kArea); }
    QString areaFile(const QString& AName) const
    {
        return dir.file(QStringLiteral("service/ftp/") + kId + QStringLiteral("/03/") + AName);
    }
    // The request codes the service received, in order.
    QStringList codes()
    {
        QStringList out;
        static const QRegularExpression re(QStringLiteral("Scode=(\\d{4})"));
        for (const QByteArray& r : standIn.requests())
            out << re.match(QString::fromLatin1(r)).captured(1);
        return out;
    }
    QStringList workFiles() const
    {
        QStringList out;
        for (const QString& r : {QStringLiteral("rootA"), QStringLiteral("rootB")})
            for (const QString& w : {QStringLiteral("ComS"), QStringLiteral("ComR")})
                out << QDir(dir.file(r + QStringLiteral("/temp/") + w)).entryList(QDir::Files);
        return out;
    }
    // The next request is answered as usual (the fault after it is for the one after).
    void passNextRequest() { standIn.fault({{QStringLiteral("mode"), QStringLiteral("pass")}}); }
    QByteArray areaPackage() const { return testkit::readBytes(areaFile(QStringLiteral("zodov.wen3"))); }
    // Whether the area's package opens and holds a backup (a refusal says so in messages).
    bool areaPackageOpens() const
    {
        testkit::TempDir unpacked;
        return platform::UnzipWithPassword(areaFile(QStringLiteral("zodov.wen3")), unpacked.path(),
                                           TransferZipPassword(kPassword), QStringLiteral("zodov.fbk3"));
    }
    // A folder of this user alone (0700).
    static bool isPrivate(const QString& AFolder)
    {
        const QFileInfo fi(AFolder);
        return fi.isDir() && !fi.isSymLink() && fi.ownerId() == ::geteuid() &&
               (fi.permissions() & 0x7777) ==
                   (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadUser |
                    QFileDevice::WriteUser | QFileDevice::ExeUser);
    }
    QString allTexts() const { return messages.texts().join(QLatin1Char('|')); }
    // The data set's status in its per-data ini.
    static QString iniStatus(const QString& AFolder)
    {
        platform::IniFile ini(AFolder + QStringLiteral("/vsacc2.ini"));
        return ini.readString(QStringLiteral("DATASTS"), QStringLiteral("STATUS"), QString());
    }

    // A sends its data set into the area.
    void sendFromA()
    {
        useInstallation(QStringLiteral("rootA"), QStringLiteral("PC-A"));
        SystemDef.OPCODE = 10003;
        SystemDef.OPNAME = QStringLiteral(u"佐藤");
        TfmDataTusin form;
        ASSERT_EQ(form.Cloud_Sousin(a, QString(), 0), 0) << allTexts().toStdString();
        messages.clear();
        standIn.resetRequests();
    }

    static inline std::unique_ptr<testkit::TempDir> s_certs;
    QuietBalanceEngine engine;
    standin::ExchangeStandIn standIn;
    std::unique_ptr<testkit::ScopedEnv> installation;
    QString a, b;
};

TEST_F(LoopbackTransferTest, ADataSetTravelsFromOneInstallationToAnotherAndBack)
{
    useInstallation(QStringLiteral("rootA"), QStringLiteral("PC-A-WITH-A-LONG-NAME"));
    SystemDef.OPCODE = 10003;
    SystemDef.OPNAME = QStringLiteral(u"佐藤");
    {
        TfmDataTusin form;
        ASSERT_EQ(form.Cloud_Sousin(a, QString(), 0), 0) << allTexts().toStdString();
        // The computer name is cut to 15 characters.
        EXPECT_EQ(form.fPcNameM, QStringLiteral("PC-A-WITH-A-LON"));
        EXPECT_EQ(form.fOpNameM, QStringLiteral(u"0003佐藤"));
    }
    EXPECT_TRUE(messages.texts().isEmpty()) << allTexts().toStdString();
    EXPECT_EQ(codes(), (QStringList{QStringLiteral("1726"), QStringLiteral("1834"), QStringLiteral("1726"),
                                    QStringLiteral("1824")}));
    // The package lies in the area and opens with the transfer password.
    EXPECT_EQ(standIn.ftpFiles(kId), QStringList{QStringLiteral("03/zodov.wen3")});
    testkit::TempDir unpacked;
    EXPECT_TRUE(platform::UnzipWithPassword(areaFile(QStringLiteral("zodov.wen3")), unpacked.path(),
                                            TransferZipPassword(kPassword), QStringLiteral("zodov.fbk3")));
    EXPECT_EQ(area().value(QStringLiteral("data_name")).toString(), kName);
    EXPECT_EQ(area().value(QStringLiteral("share")).toString(), QStringLiteral("1"));
    EXPECT_EQ(area().value(QStringLiteral("version")).toString(), QStringLiteral("1200"));
    EXPECT_TRUE(cloudTime(a).startsWith(QStringLiteral("2026/12/13 10:20:30"))) << cloudTime(a).toStdString();
    EXPECT_FALSE(DM->IBDatabaseDAT.connected());
    EXPECT_TRUE(workFiles().isEmpty()) << workFiles().join(QLatin1Char(',')).toStdString();
    // The send made its work folder, the user's alone.
    EXPECT_TRUE(isPrivate(dir.file(QStringLiteral("rootA/temp/ComS"))));

    // B, on another computer, receives it over its own data set and takes the area.
    standIn.resetRequests();
    useInstallation(QStringLiteral("rootB"), QStringLiteral("PC-B"));
    SystemDef.OPCODE = 10007;
    SystemDef.OPNAME = QStringLiteral(u"鈴木");
    {
        TfmDataTusin form;
        ASSERT_EQ(form.Cloud_Jyusin(b, 0, 0), 0) << allTexts().toStdString();
    }
    EXPECT_EQ(mark(b), QStringLiteral("A"));
    EXPECT_EQ(mark(a), QStringLiteral("A"));
    EXPECT_TRUE(cloudTime(b).startsWith(QStringLiteral("2026/12/13 10:20:30"))) << cloudTime(b).toStdString();
    EXPECT_EQ(codes(), (QStringList{QStringLiteral("1726"), QStringLiteral("1834")}));
    EXPECT_EQ(area().value(QStringLiteral("share")).toString(), QStringLiteral("2"));
    EXPECT_EQ(area().value(QStringLiteral("pc")).toString(), QStringLiteral("PC-B"));
    EXPECT_EQ(area().value(QStringLiteral("op")).toString(), QStringLiteral(u"0007鈴木"));
    EXPECT_FALSE(DM->IBDatabaseDAT.connected());
    EXPECT_TRUE(workFiles().isEmpty()) << workFiles().join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(isPrivate(dir.file(QStringLiteral("rootB/temp/ComR"))));
    EXPECT_TRUE(isPrivate(dir.file(QStringLiteral("rootB/apptemp"))));
    EXPECT_TRUE(QDir(dir.file(QStringLiteral("rootB/apptemp"))).entryList(QDir::Files).isEmpty());

    // B works on it and sends it back; the area is free again.
    execData(b, {QStringLiteral("UPDATE ACCREG SET ATEXT='B2' WHERE AGROUP='試験'")});
    standIn.clock(QStringLiteral("2026-12-13 11:00:00"));
    {
        TfmDataTusin form;
        ASSERT_EQ(form.Cloud_Sousin(b, QString(), 1), 0) << allTexts().toStdString();
    }
    EXPECT_EQ(area().value(QStringLiteral("share")).toString(), QStringLiteral("1"));

    // A's copy is older now: A downloads B's work.
    useInstallation(QStringLiteral("rootA"), QStringLiteral("PC-A"));
    SystemDef.OPCODE = 10003;
    {
        TfmDataTusin form;
        ASSERT_EQ(form.Cloud_Jyusin(a, 0, 0), 0) << allTexts().toStdString();
        // Released again for a copy that was only taken for a backup.
        EXPECT_EQ(form.Cloud_Kousin(a), 0);
    }
    EXPECT_EQ(mark(a), QStringLiteral("B2"));
    EXPECT_EQ(area().value(QStringLiteral("share")).toString(), QStringLiteral("1"));
    EXPECT_TRUE(messages.texts().isEmpty()) << allTexts().toStdString();
}

// What decides whether Cloud_Jyusin downloads, refuses or only takes the area.
TEST_F(LoopbackTransferTest, TheReceiveDecidesByTheAreasTimeAndHolder)
{
    sendFromA();
    const QString up = QStringLiteral("2026-12-13 10:20:30");
    const QString inUse = QStringLiteral(u"現在使用中のため選択できません。\r\nオペレータコード: [ 12 ]\r\n"
                                         u"オペレータ名:     [ 山田 ]\r\nコンピュータ名:   [ PC-X ]");
    const QString later = QStringLiteral("2026-12-13 10:20:31");
    // Who holds the area: nobody, another operator on another computer, B's operator on
    // B's computer (a receive that did not end), B's operator on another computer.
    enum Holder { Free, Other, Self, SelfElsewhere };
    const struct {
        const char* name;
        QString localTime; // B's CLOUD_TIME
        Holder holder;
        int copy;
        int result;
        QStringList codes;
        bool downloaded;
        QString message;
    } cases[] = {
        {"current to the fraction", up + QStringLiteral(".0000"), Free, 0, 0, {"1726", "1834"}, false, {}},
        {"a tenth of a second off", up + QStringLiteral(".1000"), Free, 0, 0, {"1726", "1834"}, true, {}},
        {"one second off", later, Free, 0, 0, {"1726", "1834"}, true, {}},
        {"held, not current", later, Other, 0, 1, {"1726"}, false, inUse},
        {"held, current, for a copy",
         up,
         Other,
         2,
         5,
         {"1726"},
         false,
         QStringLiteral(u"現在使用中のため、先にデータを選択して、クラウドシェア領域へ送信してください。")},
        // Stand-alone too: a current copy is not taken from another computer's hold.
        {"held, current", up, Other, 0, 1, {"1726"}, false, inUse},
        {"held, copy mode", later, Other, 1, 1, {"1726"}, false, inUse},
        // B's own hold left by a receive that did not end: B takes the area back.
        {"held here, not current", later, Self, 0, 0, {"1726", "1834"}, true, {}},
        {"held here, current", up, Self, 0, 0, {"1726", "1834"}, false, {}},
        {"held by B's operator elsewhere",
         later,
         SelfElsewhere,
         0,
         1,
         {"1726"},
         false,
         QStringLiteral(u"現在使用中のため選択できません。\r\nオペレータコード: [ 7 ]\r\n"
                        u"オペレータ名:     [ 鈴木 ]\r\nコンピュータ名:   [ PC-X ]")},
    };
    useInstallation(QStringLiteral("rootB"), QStringLiteral("PC-B"));
    SystemDef.OPCODE = 10007;
    SystemDef.OPNAME = QStringLiteral(u"鈴木");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        execData(b, {QStringLiteral("UPDATE ACCREG SET ATEXT='B' WHERE AGROUP='試験'")});
        setCloudTime(b, c.localTime);
        const QString op = c.holder == Other  ? QStringLiteral(u"  12山田")
                           : c.holder == Free ? QString()
                                              : QStringLiteral(u"0007鈴木");
        const QString pc = c.holder == Self   ? QStringLiteral("PC-B")
                           : c.holder == Free ? QString()
                                              : QStringLiteral("PC-X");
        standIn.folder(kId, QStringLiteral("cloud"), kArea,
                       {{QStringLiteral("share"), c.holder == Free ? QStringLiteral("1") : QStringLiteral("2")},
                        {QStringLiteral("op"), op},
                        {QStringLiteral("pc"), pc}});
        standIn.resetRequests();
        messages.clear();
        TfmDataTusin form;
        EXPECT_EQ(form.Cloud_Jyusin(b, 0, c.copy), c.result) << allTexts().toStdString();
        EXPECT_EQ(codes(), c.codes);
        EXPECT_EQ(mark(b), c.downloaded ? QStringLiteral("A") : QStringLiteral("B"));
        EXPECT_EQ(messages.texts().value(0), c.message);
        EXPECT_FALSE(DM->IBDatabaseDAT.connected());
        // The holder is never changed by a refusal.
        if (c.result == 1) {
            EXPECT_EQ(area().value(QStringLiteral("pc")).toString(), pc);
        }
    }
}

TEST_F(LoopbackTransferTest, OperationsThatCannotStartAskNothingOfTheService)
{
    useInstallation(QStringLiteral("rootB"), QStringLiteral("PC-B"));
    TfmDataTusin form;
    // An empty path: nothing at all.
    EXPECT_EQ(form.Cloud_Jyusin(QString(), 0, 0), 1);
    EXPECT_EQ(form.Cloud_Sousin(QString(), QString(), 0), 1);
    EXPECT_EQ(form.Cloud_Kousin(QString()), 1);
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_TRUE(codes().isEmpty());

    // No area: the list is asked, nothing else.
    execData(b, {QStringLiteral("UPDATE ACCDEF1 SET CLOUD_LINE=0")});
    EXPECT_EQ(form.Cloud_Jyusin(b, 0, 0), 1);
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral(u"クラウド領域を選択していません。")});
    EXPECT_EQ(codes(), QStringList{QStringLiteral("1726")});
    // The receive into the receive folder refuses before any request.
    messages.clear();
    standIn.resetRequests();
    EXPECT_EQ(form.Cloud_Jyusin2(b, 0), 1);
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral(u"クラウド領域を選択していません。")});
    EXPECT_TRUE(codes().isEmpty());
    messages.clear();
    EXPECT_EQ(form.Cloud_Sousin(b, QString(), 0), 1);
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral(u"クラウドシェア領域が選択されていません。")});
    EXPECT_FALSE(DM->IBDatabaseDAT.connected());

    // An area that holds nothing.
    execData(b, {QStringLiteral("UPDATE ACCDEF1 SET CLOUD_LINE=%1").arg(kArea)});
    messages.clear();
    standIn.resetRequests();
    EXPECT_EQ(form.Cloud_Jyusin(b, 0, 0), 1);
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral(u"設定された領域にはデータがありません。 ")});
    EXPECT_EQ(codes(), QStringList{QStringLiteral("1726")});
    EXPECT_FALSE(DM->IBDatabaseDAT.connected());
}

TEST_F(LoopbackTransferTest, TheReceiveIntoTheReceiveFolderLeavesTheDataSetAndItsTime)
{
    sendFromA();
    useInstallation(QStringLiteral("rootB"), QStringLiteral("PC-B"));
    const QString before = cloudTime(b);
    TfmDataTusin form;
    ASSERT_EQ(form.Cloud_Jyusin2(b, 0), 0) << allTexts().toStdString();
    EXPECT_EQ(form.JDPath(), SystemDef.APPTEMP + QStringLiteral("/receive"));
    EXPECT_EQ(mark(form.JDPath()), QStringLiteral("A"));
    EXPECT_EQ(mark(b), QStringLiteral("B"));
    EXPECT_EQ(cloudTime(b), before);
    EXPECT_EQ(area().value(QStringLiteral("share")).toString(), QStringLiteral("2"));
    EXPECT_TRUE(workFiles().isEmpty()) << workFiles().join(QLatin1Char(',')).toStdString();
}

// A consolidated stand-alone data set keeps its own consolidation count, whatever the
// package held.
TEST_F(LoopbackTransferTest, AConsolidatedDataSetKeepsItsOwnCountAcrossAReceive)
{
    auto consolidation = [this](const QString& AFolder, const QString& ACount) {
        execData(AFolder, {QStringLiteral("UPDATE OR INSERT INTO ACCREG (AGROUP, ACODE, ATYPE, ATEXT) VALUES "
                                          "('基本設定', '合算データ区分', '整数', '1') MATCHING (AGROUP, ACODE)"),
                           QStringLiteral("UPDATE OR INSERT INTO ACCREG (AGROUP, ACODE, ATYPE, ATEXT) VALUES "
                                          "('基本設定', '合算データ数', '整数', '%1') MATCHING (AGROUP, ACODE)")
                               .arg(ACount)});
    };
    consolidation(a, QStringLiteral("5"));
    consolidation(b, QStringLiteral("3"));
    sendFromA();
    useInstallation(QStringLiteral("rootB"), QStringLiteral("PC-B"));
    setCloudTime(b, QStringLiteral("2020-01-01 00:00:00"));
    TfmDataTusin form;
    ASSERT_EQ(form.Cloud_Jyusin(b, 0, 0), 0) << allTexts().toStdString();
    EXPECT_EQ(mark(b), QStringLiteral("A"));
    auto setting = [this](const QString& ACode) {
        return rowsData(b, QStringLiteral("SELECT ATEXT FROM ACCREG WHERE AGROUP='基本設定' AND ACODE='%1'").arg(ACode))
            .value(0);
    };
    EXPECT_EQ(setting(QStringLiteral(u"合算データ区分")), QStringLiteral("1"));
    EXPECT_EQ(setting(QStringLiteral(u"合算データ数")), QStringLiteral("3"));
}

// A send that does not complete keeps the previous package and gives the area back.
TEST_F(LoopbackTransferTest, AFailedUploadKeepsThePreviousPackage)
{
    sendFromA();
    QFile previous(areaFile(QStringLiteral("zodov.wen3")));
    ASSERT_TRUE(previous.open(QIODevice::ReadOnly));
    const QByteArray old = previous.readAll();
    previous.close();
    execData(a, {QStringLiteral("UPDATE ACCREG SET ATEXT='A2' WHERE AGROUP='試験'")});

    const struct {
        const char* name;
        std::function<void(standin::ExchangeStandIn&)> fault;
        QString message;
    } cases[] = {
        {"size mismatch", [](standin::ExchangeStandIn& s) { s.truncateNextUpload(10); },
         QStringLiteral(
             u"送信処理に失敗しました。ウイルス対策ソフトを実行中の場合は、終了してから再度送信を行ってください。")},
        {"cut mid-upload", [](standin::ExchangeStandIn& s) { s.breakNextTransfer(QStringLiteral("cut")); },
         QStringLiteral(u"　\r\nデータの送信に失敗しました。\r\n ")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.fault(standIn);
        messages.clear();
        standIn.resetRequests();
        TfmDataTusin form;
        EXPECT_EQ(form.Cloud_Sousin(a, QString(), 0), 1);
        EXPECT_EQ(messages.texts(), QStringList{c.message});
        EXPECT_EQ(standIn.ftpFiles(kId), QStringList{QStringLiteral("03/zodov.wen3")});
        QFile now(areaFile(QStringLiteral("zodov.wen3")));
        ASSERT_TRUE(now.open(QIODevice::ReadOnly));
        EXPECT_EQ(now.readAll(), old);
        // The area taken by the send is given back.
        EXPECT_EQ(codes().last(), QStringLiteral("1731"));
        EXPECT_EQ(area().value(QStringLiteral("share")).toString(), QStringLiteral("1"));
        EXPECT_TRUE(workFiles().isEmpty());
        EXPECT_FALSE(DM->IBDatabaseDAT.connected());
    }
}

TEST_F(LoopbackTransferTest, TheServiceGoneMidUploadLeavesThePreviousPackageAndTheDataSet)
{
    sendFromA();
    execData(a, {QStringLiteral("UPDATE ACCREG SET ATEXT='A2' WHERE AGROUP='試験'")});
    standIn.breakNextTransfer(QStringLiteral("kill"));
    TfmDataTusin form;
    EXPECT_EQ(form.Cloud_Sousin(a, QString(), 0), 1);
    EXPECT_EQ(messages.texts().value(0), QStringLiteral(u"　\r\nデータの送信に失敗しました。\r\n "));
    // The previous package is still under its name: the new one went to a work name.
    EXPECT_TRUE(areaPackageOpens());
    EXPECT_EQ(mark(a), QStringLiteral("A2"));
    EXPECT_TRUE(workFiles().isEmpty());
    EXPECT_FALSE(DM->IBDatabaseDAT.connected());
}

// An upload killed half-way leaves the area's last complete package parked as "…bak" and a
// part of the new one under the name. The next send keeps the parked package: when it fails
// too, that package is back under its name; when it succeeds, the new one is there alone.
TEST_F(LoopbackTransferTest, AnUploadAfterAKilledOneKeepsTheLastCompletePackage)
{
    sendFromA();
    const QByteArray complete = areaPackage();
    execData(a, {QStringLiteral("UPDATE ACCREG SET ATEXT='A2' WHERE AGROUP='試験'")});

    ASSERT_TRUE(standIn.leavePartialUpload(kId, kArea, QStringLiteral("zodov.wen3"), 100));
    standIn.truncateNextUpload(10);
    {
        TfmDataTusin form;
        EXPECT_EQ(form.Cloud_Sousin(a, QString(), 0), 1);
    }
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral(u"送信処理に失敗しました。ウイルス対策ソフトを実行中の場合は、"
                                         u"終了してから再度送信を行ってください。")});
    EXPECT_EQ(standIn.ftpFiles(kId), QStringList{QStringLiteral("03/zodov.wen3")});
    EXPECT_EQ(areaPackage(), complete);
    EXPECT_EQ(area().value(QStringLiteral("share")).toString(), QStringLiteral("1"));
    EXPECT_EQ(mark(a), QStringLiteral("A2"));
    EXPECT_TRUE(workFiles().isEmpty());

    ASSERT_TRUE(standIn.leavePartialUpload(kId, kArea, QStringLiteral("zodov.wen3"), 100));
    messages.clear();
    {
        TfmDataTusin form;
        ASSERT_EQ(form.Cloud_Sousin(a, QString(), 0), 0) << allTexts().toStdString();
    }
    EXPECT_EQ(standIn.ftpFiles(kId), QStringList{QStringLiteral("03/zodov.wen3")});
    EXPECT_NE(areaPackage(), complete);
    EXPECT_TRUE(areaPackageOpens());

    // The other computer receives the new package.
    useInstallation(QStringLiteral("rootB"), QStringLiteral("PC-B"));
    TfmDataTusin form;
    ASSERT_EQ(form.Cloud_Jyusin(b, 0, 0), 0) << allTexts().toStdString();
    EXPECT_EQ(mark(b), QStringLiteral("A2"));
}

// A send that dies at any point of its upload (the service then hears nothing more from it)
// leaves a complete package for the others: under the name, or parked beside it while the
// name is empty. Another computer receives a complete package every time, and the next send
// leaves the new package alone under its name.
TEST_F(LoopbackTransferTest, AnUploadThatDiesAnywhereLeavesACompletePackage)
{
    sendFromA();
    const QByteArray first = areaPackage();
    const struct {
        const char* point;
        QString halt;
        QString received; // the mark of the package the other computer restores
    } cases[] = {
        {"mid-STOR", QStringLiteral("STOR"), QStringLiteral("A")},
        {"after STOR, before the size check", QStringLiteral("after STOR"), QStringLiteral("A")},
        {"after the previous package was parked", QStringLiteral("after RNTO zodov.wen3bak"), QStringLiteral("A")},
        {"after the rename over the name", QStringLiteral("after RNTO zodov.wen3"), QStringLiteral("A2")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.point);
        // The area holds A's first package alone, and nobody holds it.
        for (const QString& f : standIn.ftpFiles(kId))
            QFile::remove(dir.file(QStringLiteral("service/ftp/") + kId + QLatin1Char('/') + f));
        testkit::writeBytes(areaFile(QStringLiteral("zodov.wen3")), first);
        standIn.folder(kId, QStringLiteral("cloud"), kArea,
                       {{QStringLiteral("share"), QStringLiteral("1")},
                        {QStringLiteral("op"), QString()},
                        {QStringLiteral("pc"), QString()}});

        useInstallation(QStringLiteral("rootA"), QStringLiteral("PC-A"));
        execData(a, {QStringLiteral("UPDATE ACCREG SET ATEXT='A2' WHERE AGROUP='試験'")});
        standIn.haltFtpAt(c.halt);
        messages.clear();
        {
            TfmDataTusin form;
            EXPECT_EQ(form.Cloud_Sousin(a, QString(), 0), 1);
        }
        EXPECT_EQ(messages.texts().value(0), QStringLiteral(u"　\r\nデータの送信に失敗しました。\r\n "));
        standIn.resumeFtp();

        useInstallation(QStringLiteral("rootB"), QStringLiteral("PC-B"));
        readyToReceiveAtB();
        messages.clear();
        {
            TfmDataTusin form;
            ASSERT_EQ(form.Cloud_Jyusin(b, 0, 0), 0) << allTexts().toStdString();
        }
        EXPECT_EQ(mark(b), c.received);
        standIn.folder(kId, QStringLiteral("cloud"), kArea, {{QStringLiteral("share"), QStringLiteral("1")}});

        useInstallation(QStringLiteral("rootA"), QStringLiteral("PC-A"));
        messages.clear();
        {
            TfmDataTusin form;
            ASSERT_EQ(form.Cloud_Sousin(a, QString(), 0), 0) << allTexts().toStdString();
        }
        EXPECT_EQ(standIn.ftpFiles(kId), QStringList{QStringLiteral("03/zodov.wen3")});
        EXPECT_TRUE(areaPackageOpens());
        EXPECT_TRUE(workFiles().isEmpty());
        execData(a, {QStringLiteral("UPDATE ACCREG SET ATEXT='A' WHERE AGROUP='試験'")});
    }
}

// A package under the name that is short or does not open (what an older upload killed
// half-way left) gives way to the complete package parked beside it.
TEST_F(LoopbackTransferTest, AReceiveTakesTheParkedPackageWhenTheNamedOneIsBroken)
{
    sendFromA();
    const QByteArray complete = areaPackage();
    const struct {
        const char* name;
        QByteArray named;
    } cases[] = {
        {"short", complete.left(complete.size() / 2)},
        {"not a zip", QByteArray(complete.size(), 'x')},
    };
    useInstallation(QStringLiteral("rootB"), QStringLiteral("PC-B"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testkit::writeBytes(areaFile(QStringLiteral("zodov.wen3bak")), complete);
        testkit::writeBytes(areaFile(QStringLiteral("zodov.wen3")), c.named);
        readyToReceiveAtB();
        messages.clear();
        TfmDataTusin form;
        ASSERT_EQ(form.Cloud_Jyusin(b, 0, 0), 0) << allTexts().toStdString();
        EXPECT_TRUE(messages.texts().isEmpty()) << allTexts().toStdString();
        EXPECT_EQ(mark(b), QStringLiteral("A"));
        EXPECT_TRUE(workFiles().isEmpty());
    }
}

// A package whose backup the engine cannot restore (no backup at all, or one cut short) is
// refused with its reason in Japanese words; the data set stays as it was.
TEST_F(LoopbackTransferTest, ARestoreThatFailsSaysWhyInJapanese)
{
    sendFromA();
    testkit::TempDir unpacked;
    ASSERT_TRUE(platform::UnzipWithPassword(areaFile(QStringLiteral("zodov.wen3")), unpacked.path(),
                                            TransferZipPassword(kPassword), QStringLiteral("zodov.fbk3")));
    const QByteArray backup = testkit::readBytes(unpacked.file(QStringLiteral("zodov.fbk3")));
    const struct {
        const char* name;
        QByteArray backup;
    } cases[] = {
        {"no backup", QByteArray(4096, '\0')},
        {"cut short", backup.left(backup.size() / 3)},
    };
    useInstallation(QStringLiteral("rootB"), QStringLiteral("PC-B"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testkit::TempDir packing;
        testkit::writeBytes(packing.file(QStringLiteral("zodov.fbk3")), c.backup);
        ASSERT_TRUE(platform::ZipWithPassword(packing.file(QStringLiteral("zodov.fbk3")),
                                              areaFile(QStringLiteral("zodov.wen3")), TransferZipPassword(kPassword)));
        readyToReceiveAtB();
        messages.clear();
        TfmDataTusin form;
        EXPECT_EQ(form.Cloud_Jyusin(b, 0, 0), 1);
        ASSERT_FALSE(messages.texts().isEmpty());
        static const QRegularExpression english(QStringLiteral("[A-Za-z]{3,}"));
        for (const QString& text : messages.texts())
            EXPECT_FALSE(english.match(text).hasMatch()) << text.toStdString();
        EXPECT_TRUE(allTexts().contains(QStringLiteral(u"バックアップファイル"))) << allTexts().toStdString();
        EXPECT_EQ(mark(b), QStringLiteral("B"));
        EXPECT_TRUE(workFiles().isEmpty());
    }
}

// A send never takes over an area that another operator or another computer holds: it is
// refused before the start request, with the receive's in-use message. Nobody holding it,
// or this operator holding it on this computer (a receive that a crash left), it goes on.
TEST_F(LoopbackTransferTest, ASendTakesOnlyAnAreaNobodyElseHolds)
{
    const QStringList sent{QStringLiteral("1726"), QStringLiteral("1834"), QStringLiteral("1726"),
                           QStringLiteral("1824")};
    const QString inUse = QStringLiteral(u"現在使用中のため選択できません。\r\nオペレータコード: [ %1 ]\r\n"
                                         u"オペレータ名:     [ %2 ]\r\nコンピュータ名:   [ %3 ]");
    const struct {
        const char* holder;
        QString share, op, pc;
        QStringList codes;
        QStringList messages;
        QString heldBy; // the computer holding the area afterwards
    } cases[] = {
        {"nobody", QStringLiteral("1"), QString(), QString(), sent, {}, QString()},
        {"another computer",
         QStringLiteral("2"),
         QStringLiteral(u"0003佐藤"),
         QStringLiteral("PC-B"),
         {QStringLiteral("1726")},
         {inUse.arg(QStringLiteral("3"), QStringLiteral(u"佐藤"), QStringLiteral("PC-B"))},
         QStringLiteral("PC-B")},
        {"another operator",
         QStringLiteral("2"),
         QStringLiteral(u"0007鈴木"),
         QStringLiteral("PC-A"),
         {QStringLiteral("1726")},
         {inUse.arg(QStringLiteral("7"), QStringLiteral(u"鈴木"), QStringLiteral("PC-A"))},
         QStringLiteral("PC-A")},
        {"this operator on this computer",
         QStringLiteral("2"),
         QStringLiteral(u"0003佐藤"),
         QStringLiteral("PC-A"),
         sent,
         {},
         QString()},
    };
    useInstallation(QStringLiteral("rootA"), QStringLiteral("PC-A"));
    SystemDef.OPCODE = 10003;
    SystemDef.OPNAME = QStringLiteral(u"佐藤");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.holder);
        standIn.folder(
            kId, QStringLiteral("cloud"), kArea,
            {{QStringLiteral("share"), c.share}, {QStringLiteral("op"), c.op}, {QStringLiteral("pc"), c.pc}});
        messages.clear();
        standIn.resetRequests();
        TfmDataTusin form;
        EXPECT_EQ(form.Cloud_Sousin(a, QString(), 0), c.messages.isEmpty() ? 0 : 1);
        EXPECT_EQ(codes(), c.codes);
        EXPECT_EQ(messages.texts(), c.messages);
        EXPECT_EQ(area().value(QStringLiteral("pc")).toString(), c.heldBy);
        EXPECT_TRUE(workFiles().isEmpty());
    }
}

// Only the service's orderly close (its TLS close_notify) right after the date line of the
// completion counts as sent; a TCP close without it, a reset, a line broken off or an end
// before the date line is a send error. The package is in the area in every case, and the
// area taken by the send is given back.
TEST_F(LoopbackTransferTest, TheCompletionCountsAsSentOnlyAfterAnOrderlyClose)
{
    const QString sendError = QStringLiteral(u"　\r\n送信エラー\r\n ");
    const struct {
        const char* name;
        QJsonObject fault;
        int result;
        QString message;
    } cases[] = {
        {"orderly close after the date line",
         {{QStringLiteral("mode"), QStringLiteral("notify")},
          {QStringLiteral("reply"),
           QString::fromLatin1(
               QByteArray("HTTP/1.0 200 OK\r\nX\r\n\r\nVELMAR\r\nDATE:  20261214111213\r\n").toBase64())}},
         0,
         kClosedAfterUpload},
        {"TCP close without close_notify after the date line",
         {{QStringLiteral("mode"), QStringLiteral("cut")}, {QStringLiteral("after"), 5}},
         1,
         sendError},
        {"reset after the date line",
         {{QStringLiteral("mode"), QStringLiteral("reset")}, {QStringLiteral("after"), 5}},
         1,
         sendError},
        {"the result line broken off",
         {{QStringLiteral("mode"), QStringLiteral("raw")},
          {QStringLiteral("reply"),
           QString::fromLatin1(
               QByteArray("HTTP/1.0 200 OK\r\nX\r\n\r\nVELMAR\r\nDATE:  20261213102030\r\nRESULTCD: 0").toBase64())}},
         1,
         sendError},
        {"orderly close before the date line",
         {{QStringLiteral("mode"), QStringLiteral("notify")}, {QStringLiteral("after"), 4}},
         1,
         sendError},
    };
    useInstallation(QStringLiteral("rootA"), QStringLiteral("PC-A"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        standIn.resetRequests();
        // The list, the start and the list again pass; the completion meets the fault.
        for (int i = 0; i < 3; ++i)
            passNextRequest();
        standIn.fault(c.fault);
        TfmDataTusin form;
        EXPECT_EQ(form.Cloud_Sousin(a, QString(), 0), c.result);
        EXPECT_EQ(messages.texts(), QStringList{c.message});
        // A completion counted as sent stores the time its date line gave, so that the next
        // receive finds its own package current; one that failed keeps the start's time.
        EXPECT_EQ(cloudTime(a),
                  c.result == 0 ? QStringLiteral("2026/12/14 11:12:13") : QStringLiteral("2026/12/13 10:20:30"));
        EXPECT_EQ(codes(), (QStringList{QStringLiteral("1726"), QStringLiteral("1834"), QStringLiteral("1726"),
                                        QStringLiteral("1824"), QStringLiteral("1731")}));
        EXPECT_EQ(area().value(QStringLiteral("share")).toString(), QStringLiteral("1"));
        EXPECT_TRUE(areaPackageOpens());
        EXPECT_EQ(mark(a), QStringLiteral("A"));
        EXPECT_TRUE(workFiles().isEmpty());
        EXPECT_FALSE(DM->IBDatabaseDAT.connected());
    }
}

// The start request (1834) may have taken the area whenever its reply does not come whole: a
// reply closed before its first line, or a date line of ten characters with the result 000.
// The send and the receive whose copy is current (it only takes the area back) give the area
// back with 1731 then, as the download does, and leave the data set and its time alone.
TEST_F(LoopbackTransferTest, AStartReplyCutShortGivesTheAreaBackOnEveryPath)
{
    sendFromA();
    const QString up = cloudTime(a);
    ASSERT_FALSE(up.isEmpty());
    const QJsonObject closedBeforeAnyLine{{QStringLiteral("mode"), QStringLiteral("notify")},
                                          {QStringLiteral("after"), 0}};
    const QJsonObject shortDate{
        {QStringLiteral("mode"), QStringLiteral("raw")},
        {QStringLiteral("reply"),
         QString::fromLatin1(
             QByteArray("HTTP/1.0 200 OK\r\nX\r\n\r\nVELMAR\r\nDATE:  2026121310\r\nRESULTCD: 000\r\n").toBase64())}};
    const struct {
        const char* name;
        bool send; // else the receive of a current copy
        QJsonObject fault;
    } cases[] = {
        {"send, closed before any line", true, closedBeforeAnyLine},
        {"send, a ten-character date", true, shortDate},
        {"resumption, closed before any line", false, closedBeforeAnyLine},
        {"resumption, a ten-character date", false, shortDate},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        standIn.folder(kId, QStringLiteral("cloud"), kArea, {{QStringLiteral("share"), QStringLiteral("1")}});
        const QString folder = c.send ? a : b;
        if (c.send) {
            useInstallation(QStringLiteral("rootA"), QStringLiteral("PC-A"));
        } else {
            useInstallation(QStringLiteral("rootB"), QStringLiteral("PC-B"));
            execData(b, {QStringLiteral("UPDATE ACCREG SET ATEXT='B' WHERE AGROUP='試験'")});
            setCloudTime(b, up);
        }
        const QString timeBefore = cloudTime(folder);
        const QString markBefore = mark(folder);
        standIn.resetRequests();
        messages.clear();
        passNextRequest(); // the list
        standIn.fault(c.fault);
        TfmDataTusin form;
        const int result = c.send ? form.Cloud_Sousin(a, QString(), 0) : form.Cloud_Jyusin(b, 0, 0);
        EXPECT_EQ(result, 1) << allTexts().toStdString();
        EXPECT_FALSE(messages.texts().isEmpty());
        EXPECT_EQ(codes(), (QStringList{QStringLiteral("1726"), QStringLiteral("1834"), QStringLiteral("1731")}));
        EXPECT_EQ(area().value(QStringLiteral("share")).toString(), QStringLiteral("1"));
        EXPECT_EQ(cloudTime(folder), timeBefore);
        EXPECT_EQ(mark(folder), markBefore);
        EXPECT_TRUE(workFiles().isEmpty()) << workFiles().join(QLatin1Char(',')).toStdString();
        EXPECT_FALSE(DM->IBDatabaseDAT.connected());
    }
}

// The difference box that a send or a receive shows when the data set's name and the area's
// differ is answered as the operator answers it, by mouse: it is enabled, its consent box
// ticks, and OK and Cancel take the click. OK goes on (the send completes and frees the
// area); Cancel ends the transfer: the send leaves the area in use under this operator, the
// receive leaves it as it was.
TEST_F(LoopbackTransferTest, TheDifferenceBoxesAreAnsweredByMouse)
{
    sendFromA();
    const QStringList sent{QStringLiteral("1726"), QStringLiteral("1834"), QStringLiteral("1726"),
                           QStringLiteral("1824")};
    const struct {
        const char* name;
        bool send;
        bool ok;
        QString title;
        QStringList codes;
        QString share; // the area's share state afterwards
    } cases[] = {
        {"send, OK", true, true, QStringLiteral(u"送信データチェックの結果"), sent, QStringLiteral("1")},
        {"send, Cancel",
         true,
         false,
         QStringLiteral(u"送信データチェックの結果"),
         {QStringLiteral("1726"), QStringLiteral("1834")},
         QStringLiteral("2")},
        {"receive, OK",
         false,
         true,
         QStringLiteral(u"受信データチェックの結果"),
         {QStringLiteral("1726"), QStringLiteral("1834")},
         QStringLiteral("2")},
        {"receive, Cancel",
         false,
         false,
         QStringLiteral(u"受信データチェックの結果"),
         {QStringLiteral("1726")},
         QStringLiteral("1")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The area's copy carries another name than the data sets.
        standIn.folder(kId, QStringLiteral("cloud"), kArea,
                       {{QStringLiteral("data_name"), QStringLiteral(u"株式会社もみじ")},
                        {QStringLiteral("share"), QStringLiteral("1")},
                        {QStringLiteral("op"), QString()},
                        {QStringLiteral("pc"), QString()}});
        if (c.send) {
            useInstallation(QStringLiteral("rootA"), QStringLiteral("PC-A"));
        } else {
            useInstallation(QStringLiteral("rootB"), QStringLiteral("PC-B"));
            setCloudTime(b, QStringLiteral("2020-01-01 00:00:00"));
        }
        messages.clear();
        standIn.resetRequests();
        // The box is answered once its modal loop runs; a box that cannot be answered is
        // closed so that the test ends.
        bool answered = false;
        QString title;
        QTimer answer;
        answer.setInterval(20);
        QObject::connect(&answer, &QTimer::timeout, [&] {
            auto* box = qobject_cast<TMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            answer.stop();
            title = box->windowTitle();
            if (!box->isEnabled() || !box->cboxAgree->isEnabled()) {
                ADD_FAILURE() << "the box cannot be answered";
                box->done(2);
                return;
            }
            EXPECT_FALSE(box->btnOK->isEnabled());
            QTest::mouseClick(box->cboxAgree, Qt::LeftButton, {}, QPoint(8, box->cboxAgree->height() / 2));
            EXPECT_TRUE(box->cboxAgree->isChecked());
            EXPECT_TRUE(box->btnOK->isEnabled());
            EXPECT_TRUE(box->btnCancel->isEnabled());
            QTest::mouseClick(c.ok ? box->btnOK : box->btnCancel, Qt::LeftButton);
            // The click sets the box's result; the box closes when its loop next runs.
            answered = box->result() == (c.ok ? 1 : 2);
            if (!answered)
                box->done(2);
        });
        answer.start();
        TfmDataTusin form;
        const int result = c.send ? form.Cloud_Sousin(a, QString(), 0) : form.Cloud_Jyusin(b, 0, 0);
        answer.stop();
        EXPECT_TRUE(answered);
        EXPECT_EQ(title, c.title);
        EXPECT_EQ(result, c.ok ? 0 : 1) << allTexts().toStdString();
        EXPECT_EQ(codes(), c.codes);
        EXPECT_EQ(area().value(QStringLiteral("share")).toString(), c.share);
        EXPECT_TRUE(workFiles().isEmpty());
        EXPECT_FALSE(DM->IBDatabaseDAT.connected());
    }
}

// Packages that other zip writers put into the area (AE-2, 0 in the CRC field) are received
// like the program's own.
TEST_F(LoopbackTransferTest, AnotherWritersPackageIsReceived)
{
    sendFromA();
    useInstallation(QStringLiteral("rootB"), QStringLiteral("PC-B"));
    for (const bool deflate : {true, false}) {
        SCOPED_TRACE(deflate ? "deflated" : "stored");
        ASSERT_TRUE(standIn.repackAsOtherWriter(kId, kArea, QStringLiteral("zodov.wen3"),
                                                TransferZipPassword(kPassword), deflate));
        readyToReceiveAtB();
        messages.clear();
        TfmDataTusin form;
        ASSERT_EQ(form.Cloud_Jyusin(b, 0, 0), 0) << allTexts().toStdString();
        EXPECT_EQ(mark(b), QStringLiteral("A"));
        EXPECT_TRUE(messages.texts().isEmpty()) << allTexts().toStdString();
        EXPECT_TRUE(workFiles().isEmpty());
    }
}

// A receive that a crash cut short leaves the area held by this operator on this computer
// and the data set marked in use in its per-data ini. The same operator takes the area back
// without anyone releasing it, and the mark is repaired.
TEST_F(LoopbackTransferTest, AfterACrashTheOperatorTakesBackHisOwnArea)
{
    sendFromA();
    useInstallation(QStringLiteral("rootB"), QStringLiteral("PC-B"));
    SystemDef.OPCODE = 10007;
    SystemDef.OPNAME = QStringLiteral(u"鈴木");
    // What the crash left: the area taken under this operator and computer, the data set
    // marked in use, a part of the package in the receive folder.
    standIn.folder(kId, QStringLiteral("cloud"), kArea,
                   {{QStringLiteral("share"), QStringLiteral("2")},
                    {QStringLiteral("op"), QStringLiteral(u"0007鈴木")},
                    {QStringLiteral("pc"), QStringLiteral("PC-B")}});
    ASSERT_TRUE(DM->fnAccDatConnected(QString(), b, true));
    DM->fnAccDatDisConnected(b, false, false, false);
    ASSERT_EQ(iniStatus(b), QStringLiteral("2"));
    QDir().mkpath(SystemDef.TEMP + QStringLiteral("/ComR"));
    testkit::writeBytes(SystemDef.TEMP + QStringLiteral("/ComR/zodov.wen3"), "part of a package");

    TfmDataTusin form;
    ASSERT_EQ(form.Cloud_Jyusin(b, 0, 0), 0) << allTexts().toStdString();
    EXPECT_TRUE(messages.texts().isEmpty()) << allTexts().toStdString();
    EXPECT_EQ(mark(b), QStringLiteral("A"));
    EXPECT_EQ(codes(), (QStringList{QStringLiteral("1726"), QStringLiteral("1834")}));
    EXPECT_EQ(area().value(QStringLiteral("pc")).toString(), QStringLiteral("PC-B"));
    EXPECT_EQ(iniStatus(b), QStringLiteral("1"));
    EXPECT_TRUE(workFiles().isEmpty());
}

TEST_F(LoopbackTransferTest, AReceiveThatFailsLeavesTheDataSetAndGivesTheAreaBack)
{
    sendFromA();
    useInstallation(QStringLiteral("rootB"), QStringLiteral("PC-B"));
    setCloudTime(b, QStringLiteral("2020-01-01 00:00:00"));
    const struct {
        const char* name;
        std::function<void()> fault;
        QStringList messages;
        QStringList codes;
    } cases[] = {
        {"cut mid-download",
         [this] { standIn.breakNextTransfer(QStringLiteral("cut")); },
         {},
         {"1726", "1834", "1731"}},
        {"a start answer without its date",
         [this] {
             passNextRequest();
             standIn.rawReply("HTTP/1.0 200 OK\r\nX\r\n\r\nVELMAR\r\nDATE:\r\nRESULTCD: 000\r\n");
         },
         {},
         {"1726", "1834", "1731"}},
        {"no package",
         [this] { QFile::remove(areaFile(QStringLiteral("zodov.wen3"))); },
         {QStringLiteral(u"　\r\nダウンロードファイルが見つかりません。\r\n ")},
         {"1726", "1834", "1731"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.fault();
        messages.clear();
        standIn.resetRequests();
        TfmDataTusin form;
        EXPECT_EQ(form.Cloud_Jyusin(b, 0, 0), 1);
        EXPECT_EQ(messages.texts(), c.messages);
        EXPECT_EQ(codes(), c.codes);
        EXPECT_EQ(mark(b), QStringLiteral("B"));
        EXPECT_EQ(area().value(QStringLiteral("share")).toString(), QStringLiteral("1"));
        EXPECT_TRUE(workFiles().isEmpty()) << workFiles().join(QLatin1Char(',')).toStdString();
        EXPECT_FALSE(DM->IBDatabaseDAT.connected());
    }
}

// A receive that fails before it took the area (its work folder cannot be made) gives back
// nothing: the area may be another's by then.
TEST_F(LoopbackTransferTest, AReceiveThatNeverTookTheAreaReleasesNothing)
{
    sendFromA();
    useInstallation(QStringLiteral("rootB"), QStringLiteral("PC-B"));
    setCloudTime(b, QStringLiteral("2020-01-01 00:00:00"));
    // A file where the receive folder should be.
    QDir().mkpath(SystemDef.TEMP);
    testkit::writeBytes(SystemDef.TEMP + QStringLiteral("/ComR"), "not a folder");
    TfmDataTusin form;
    EXPECT_EQ(form.Cloud_Jyusin(b, 0, 0), 1);
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral(u"　\r\n受信用フォルダの作成に失敗しました。\r\n ")});
    EXPECT_EQ(codes(), QStringList{QStringLiteral("1726")});
    EXPECT_EQ(mark(b), QStringLiteral("B"));
    QFile::remove(SystemDef.TEMP + QStringLiteral("/ComR"));
}

TEST_F(LoopbackTransferTest, TheServiceGoneMidDownloadLeavesTheDataSet)
{
    sendFromA();
    useInstallation(QStringLiteral("rootB"), QStringLiteral("PC-B"));
    standIn.breakNextTransfer(QStringLiteral("kill"));
    TfmDataTusin form;
    EXPECT_EQ(form.Cloud_Jyusin(b, 0, 0), 1);
    EXPECT_EQ(mark(b), QStringLiteral("B"));
    EXPECT_TRUE(workFiles().isEmpty()) << workFiles().join(QLatin1Char(',')).toStdString();
    EXPECT_FALSE(DM->IBDatabaseDAT.connected());
}

TEST_F(LoopbackTransferTest, AStartRequestRefusedTakesNothingAndReleasesNothing)
{
    useInstallation(QStringLiteral("rootA"), QStringLiteral("PC-A"));
    // The list passes; the start request is answered 920.
    passNextRequest();
    standIn.fault({{QStringLiteral("mode"), QStringLiteral("code")}, {QStringLiteral("code"), QStringLiteral("920")}});
    TfmDataTusin form;
    EXPECT_EQ(form.Cloud_Sousin(a, QString(), 0), 1);
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral(u"　\r\n送信開始処理サーバーエラー(920)\r\n ")});
    EXPECT_EQ(codes(), (QStringList{QStringLiteral("1726"), QStringLiteral("1834")}));
    EXPECT_TRUE(standIn.ftpFiles(kId).isEmpty());
    EXPECT_TRUE(workFiles().isEmpty());
}

} // namespace

namespace {

class RelayTransferTest : public LoopbackTransferTest {
protected:
    // A send work file's place (installation rootA's) taken by a folder that cannot be deleted.
    std::function<void()> block(const QString& AName)
    {
        return [this, AName] {
            QDir().mkpath(dir.file(QStringLiteral("rootA/temp/ComS/") + AName + QStringLiteral("/kept")));
        };
    }
    // The completion after the upload failing in the stand-in's mode AMode.
    std::function<void()> completionFault(const QString& AMode)
    {
        return [this, AMode] {
            passNextRequest(); // the list before the upload
            standIn.fault({{QStringLiteral("mode"), AMode}, {QStringLiteral("after"), 5}});
        };
    }
    // The data set of AFolder opened as the relay screens find it: connected by the data
    // module, its information read.
    void open(const QString& AFolder)
    {
        DM->fnAccDatDisConnected(QString(), false, false, false);
        SystemDef.IBPATHDAT = AFolder;
        ASSERT_TRUE(DM->fnAccDatConnected(QString(), AFolder, false));
        ASSERT_TRUE(DM->fnGetAccInfo());
    }
    // A relay screen of AProcType with the list read and folder ANumber focused.
    std::unique_ptr<TfmDataTusin> screen(int AProcType, int ANumber)
    {
        auto f = std::make_unique<TfmDataTusin>();
        f->SetProcType(AProcType);
        EXPECT_EQ(f->RequestServerList(), 1);
        f->cxgDt1Tbl1->DataController()->SetValue(ANumber - 1, TfmDataTusin::colName, f->Data_Name[ANumber - 1]);
        f->cxgDt1Tbl1->SetFocusedRecordIndex(ANumber - 1);
        standIn.resetRequests();
        messages.clear();
        return f;
    }
};

TEST_F(RelayTransferTest, ADataSetTravelsThroughARelayFolder)
{
    useInstallation(QStringLiteral("rootA"), QStringLiteral("PC-A"));
    open(a);
    {
        auto f = screen(1, 5);
        messages.answer(platform::MbYes);
        ASSERT_EQ(f->SendData(), 0) << allTexts().toStdString();
        EXPECT_EQ(messages.texts().value(1), QStringLiteral(u"　\r\nデータ送信処理が終了しました。\r\n "));
        EXPECT_EQ(TfmDataTusin::VariantToText(f->cxgDt1Tbl1->DataController()->Value(4, TfmDataTusin::colName)), kName);
        EXPECT_EQ(TfmDataTusin::VariantToText(f->cxgDt1Tbl1->DataController()->Value(4, TfmDataTusin::colSendTime)),
                  QStringLiteral("2026/12/13 10:20"));
    }
    EXPECT_EQ(codes(), (QStringList{QStringLiteral("1721"), QStringLiteral("1821")}));
    EXPECT_EQ(standIn.ftpFiles(kId), QStringList{QStringLiteral("05/vsacc.wen3")});
    EXPECT_EQ(standIn.state(kId, QStringLiteral("relay"), 5).value(QStringLiteral("data_name")).toString(), kName);
    EXPECT_TRUE(workFiles().isEmpty());

    useInstallation(QStringLiteral("rootB"), QStringLiteral("PC-B"));
    open(b);
    {
        auto f = screen(2, 5);
        messages.answer(platform::MbYes);
        ASSERT_EQ(f->ReceiveData(), 0) << allTexts().toStdString();
        EXPECT_EQ(messages.texts().value(1), QStringLiteral(u"　\r\nデータ受信処理が終了しました。\r\n "));
    }
    DM->fnAccDatDisConnected(QString(), false, false, false);
    EXPECT_EQ(mark(b), QStringLiteral("A"));
    EXPECT_EQ(codes(), (QStringList{QStringLiteral("1721"), QStringLiteral("1831")}));
    EXPECT_TRUE(workFiles().isEmpty());
}

// A send that fails at any of its steps leaves no work file behind and the folder's last
// complete package on the service, never a part of one; a send whose completion is cut off
// after the upload leaves the new package.
TEST_F(RelayTransferTest, ASendFailingAtAnyStepLeavesNoWorkFileAndACompletePackage)
{
    useInstallation(QStringLiteral("rootA"), QStringLiteral("PC-A"));
    open(a);
    {
        auto f = screen(1, 5);
        messages.answer(platform::MbYes);
        ASSERT_EQ(f->SendData(), 0) << allTexts().toStdString();
    }
    const QString package = dir.file(QStringLiteral("service/ftp/") + kId + QStringLiteral("/05/vsacc.wen3"));
    const QString sendFolder = dir.file(QStringLiteral("rootA/temp/ComS"));
    const QString noData = dir.file(QStringLiteral("no data"));
    QDir().mkpath(noData);
    const struct {
        const char* step;
        std::function<void()> fault;
        int result;
        QString message; // the last one
        bool replaced;   // the service holds the new package
    } cases[] = {
        {"save", [&] { SystemDef.IBPATHDAT = noData; }, 1,
         QStringLiteral(u"データの保存に失敗しました。\r保存処理を中止しました。"), false},
        {"pack", block(QStringLiteral("vsacc.lzh")), 1, QStringLiteral(u"旧圧縮ファイルが削除出来ません。"), false},
        {"seal", block(QStringLiteral("vsacc.wen3")), 1, QStringLiteral(u"旧ワークファイルが削除出来ません。"), false},
        {"server list",
         [&] {
             standIn.fault({{QStringLiteral("mode"), QStringLiteral("close")}});
         },
         1, QStringLiteral(u"　\r\nサーバーに接続出来ません。\r\n "), false},
        {"short upload", [&] { standIn.truncateNextUpload(10); }, 1,
         QStringLiteral(u"送信処理に失敗しました。ウイルス対策ソフトを実行中の場合は、"
                        u"終了してから再度送信を行ってください。"),
         false},
        {"broken upload", [&] { standIn.breakNextTransfer(QStringLiteral("cut")); }, 1,
         QStringLiteral(u"　\r\nデータの送信に失敗しました。\r\n "), false},
        {"confirm reset", completionFault(QStringLiteral("reset")), 1, QStringLiteral(u"　\r\n送信エラー\r\n "), true},
        {"confirm cut after the date line", completionFault(QStringLiteral("cut")), 1,
         QStringLiteral(u"　\r\n送信エラー\r\n "), true},
        {"confirm closed", completionFault(QStringLiteral("notify")), 0,
         QStringLiteral(u"　\r\nデータ送信処理が終了しました。\r\n "), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        const QByteArray before = testkit::readBytes(package);
        auto f = screen(1, 5);
        c.fault();
        messages.answer(platform::MbYes);
        EXPECT_EQ(f->SendData(), c.result);
        EXPECT_EQ(messages.texts().value(messages.texts().size() - 1), c.message) << allTexts().toStdString();
        EXPECT_TRUE(workFiles().isEmpty()) << workFiles().join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(standIn.ftpFiles(kId), QStringList{QStringLiteral("05/vsacc.wen3")});
        EXPECT_EQ(testkit::readBytes(package) != before, c.replaced);
        EXPECT_TRUE(platform::UnzipWithPassword(package, testkit::TempDir().path(), TransferZipPassword(kPassword),
                                                PrdTransferBackupFile));
        SystemDef.IBPATHDAT = a;
        QDir(sendFolder).removeRecursively();
    }
    DM->fnAccDatDisConnected(QString(), false, false, false);
}

// A send whose completion the service closes in order right after its date line shows the
// time of that line in the folder's row, formatted as the list's rows, and no download since.
TEST_F(RelayTransferTest, AfterAnOrderlyCloseTheRowShowsTheCompletionsTime)
{
    useInstallation(QStringLiteral("rootA"), QStringLiteral("PC-A"));
    open(a);
    // The folder held an earlier upload that was downloaded since.
    standIn.folder(kId, QStringLiteral("relay"), 5,
                   {{QStringLiteral("data_name"), kName},
                    {QStringLiteral("up"), QStringLiteral("2026-01-02 13:01:00")},
                    {QStringLiteral("down"), QStringLiteral("2026-01-03 09:00:00")}});
    auto f = screen(1, 5);
    passNextRequest(); // the list before the upload
    standIn.fault({{QStringLiteral("mode"), QStringLiteral("notify")}, {QStringLiteral("after"), 5}});
    messages.answer(platform::MbYes);
    ASSERT_EQ(f->SendData(), 0) << allTexts().toStdString();
    EXPECT_EQ(messages.texts().value(1), kClosedAfterUpload);
    const auto cell = [&](int AColumn) {
        return TfmDataTusin::VariantToText(f->cxgDt1Tbl1->DataController()->Value(4, AColumn));
    };
    EXPECT_EQ(cell(TfmDataTusin::colSendTime), QStringLiteral("2026/12/13 10:20"));
    EXPECT_EQ(cell(TfmDataTusin::colRecvTime), QStringLiteral("-"));
    DM->fnAccDatDisConnected(QString(), false, false, false);
}

TEST_F(RelayTransferTest, AnUnattendedSendGoesToItsFixedFolderUnderTheCashBookId)
{
    useInstallation(QStringLiteral("rootA"), QStringLiteral("PC-A"));
    open(a);
    AccInf.WEB_HOLDER2[1] = kId;
    AccInf.PASWORD2[1] = QStringLiteral("cb99");
    auto f = screen(7, 1);
    EXPECT_TRUE(f->SendDataUnattended());
    EXPECT_TRUE(messages.texts().isEmpty()) << allTexts().toStdString();
    EXPECT_EQ(standIn.ftpFiles(kId), QStringList{QStringLiteral("01/vsacc.wen3")});
    const QStringList requests = codes();
    ASSERT_EQ(requests, QStringList{QStringLiteral("1810")});
    EXPECT_TRUE(QString::fromLatin1(standIn.requests().value(0)).contains(QStringLiteral("&fSname=01&")));
    EXPECT_TRUE(QString::fromLatin1(standIn.requests().value(0)).contains(QStringLiteral("&fPa=cb99&")));
    EXPECT_TRUE(workFiles().isEmpty());

    // The unattended receive steps have nothing to do in this system.
    EXPECT_FALSE(f->ReceiveRelayUnattended(1));
    EXPECT_FALSE(f->FinishRelayGroup(1));
    EXPECT_EQ(codes(), requests);
    DM->fnAccDatDisConnected(QString(), false, false, false);
}

} // namespace

namespace {

// The screen a transfer's job talks to, recorded: the list is read into arrays of its own,
// every question is answered yes (the overwrite as told), a restore only checks that the
// received backup is there.
class TRecordingScreen : public IRelayScreen {
public:
    QStringList events;
    int overwrite = 1;
    TServerFolderTexts names, data, year, start, start2, end, end2, up, up2, wp, password, version, down, down2, share,
        op, pc;
    QString host, ftpPassword;

    TStepFailure RefreshServerList(TDataTransfer& ATransfer) override
    {
        events << QStringLiteral("list");
        return ATransfer.ServerList(1, AccInf.WEB_HOLDER, false, EditionKbn, SystemDef.NengoSwitch,
                                    {host, ftpPassword, names, data, year, start, start2, end, end2, up, up2, wp,
                                     password, version, down, down2, share, op, pc});
    }
    bool ConfirmSendNames() override { return true; }
    void KeepServiceTime(const TServiceTime&) override {}
    bool WriteCloudTime(const QDateTime&) override { return true; }
    void UploadCompleted(const TSendPlan&, const TUploadCompletion& ACompletion) override
    {
        events << QStringLiteral("completed ") + ACompletion.Time.Raw + (ACompletion.ClosedByPeer ? " closed" : "");
    }
    void ShowSentFolder(int ANumber) override { events << QStringLiteral("row %1").arg(ANumber); }
    void HoldEscape(bool AHold) override { events << (AHold ? QStringLiteral("hold") : QStringLiteral("release")); }
    void DataWorkEnding() override { events << QStringLiteral("saved"); }
    void TransferEnded() override { events << QStringLiteral("ended"); }
    // The restore runs as a job of its own over the data set in use, as a relay receive's.
    bool RestoreReceived(const QString& ABackupName) override
    {
        events << QStringLiteral("restore ") + ABackupName;
        TRestorePlan plan;
        plan.ProcType = 2;
        plan.DataFolder = SystemDef.IBPATHDAT;
        plan.ReceiveFolder = ReceiveWorkFolder();
        plan.WorkFolder = SystemDef.APPTEMP;
        plan.BackupName = ABackupName;
        plan.Consolidation = AccInf.GassanDataKbn;
        TDataTransfer restore(ReadExchangeSettings(), QString());
        TTransferJob job = RestoreJob(restore, plan, *this);
        const bool restored = job.Run();
        restore.EndRestore(plan);
        if (!restored)
            restoreFailure = restore.Failure()->Code;
        return restored;
    }
    void KeepConsolidationSettings() override { events << QStringLiteral("settings"); }
    bool ReadRestoreDataList() override { return true; }
    void RestoreProgress(const QString& AText) override { events << AText; }
    bool CompareWithDataSet(const TDataInfomationRec& ASource, const QString&) override
    {
        events << QStringLiteral("compare ") + ASource.Shougou;
        return true;
    }
    bool CompareFolders(const QString&, const QString&, const QString&) override
    {
        events << QStringLiteral("compare folders");
        return true;
    }
    void DataSetRestored(const QString&) override { events << QStringLiteral("restored"); }
    int ConfirmOverwrite(int AIndex) override
    {
        events << QStringLiteral("overwrite %1").arg(AIndex + 1);
        return overwrite;
    }
    bool ConfirmMasterOverCashBook() override
    {
        events << QStringLiteral("master");
        return true;
    }
    bool ShowRelayDifferences(int AIndex, bool AQuestion, bool ACompanyDiffers, bool APeriodDiffers) override
    {
        events << QStringLiteral("differences %1%2%3%4")
                      .arg(AIndex + 1)
                      .arg(QLatin1String(AQuestion ? " ask" : ""), QLatin1String(ACompanyDiffers ? " company" : ""),
                           QLatin1String(APeriodDiffers ? " period" : ""));
        return AQuestion;
    }
    bool ConfirmRelayReceive() override
    {
        events << QStringLiteral("receive?");
        return true;
    }

    std::optional<TTransferFault> restoreFailure;
};

// The send of installation A's data set into relay folder 5, as the relay screen plans it.
TSendPlan relaySendPlan(const QString& AFolder)
{
    TSendPlan p;
    p.Kind = TSendKind::Relay;
    p.Number = 5;
    p.FtpUser = AccInf.WEB_HOLDER;
    p.ZipPassword = TransferZipPassword(AccInf.PASWORD);
    p.StartName = AccInf.ENTTEXT;
    p.DataFolder = AFolder;
    p.DataVersion = QStringLiteral("0.0.0");
    p.SenderName = QStringLiteral(u"データ送信");
    p.DoneCode = 1821;
    p.Done.Id = AccInf.WEB_HOLDER;
    p.Done.Folder = 5;
    p.Done.DataName = AccInf.ENTTEXT;
    p.Done.Password = AccInf.PASWORD;
    return p;
}

std::unique_ptr<TDataTransfer> newTransfer()
{
    const TExchangeSettings settings = ReadExchangeSettings();
    auto t = std::make_unique<TDataTransfer>(settings, settings.ClientId);
    return t;
}

} // namespace

// The send runs as a job of the transfer with no screen: each failing step is named with
// what went wrong, nothing is shown, no work file stays and the folder keeps a complete
// package.
TEST_F(RelayTransferTest, TheSendJobNamesItsFailingStepWithoutAScreen)
{
    useInstallation(QStringLiteral("rootA"), QStringLiteral("PC-A"));
    open(a);
    const QString package = dir.file(QStringLiteral("service/ftp/") + kId + QStringLiteral("/05/vsacc.wen3"));
    const QString sendFolder = dir.file(QStringLiteral("rootA/temp/ComS"));
    const QString noData = dir.file(QStringLiteral("no data"));
    QDir().mkpath(noData);
    const QString sent = QStringLiteral("20261213102030");
    const QStringList allEvents{QStringLiteral("saved"),
                                QStringLiteral("hold"),
                                QStringLiteral("release"),
                                QStringLiteral("list"),
                                QStringLiteral("completed ") + sent,
                                QStringLiteral("row 5"),
                                QStringLiteral("ended")};
    const struct {
        const char* name;
        std::function<void(TSendPlan&)> fault;
        QString step; // empty: sent
        TTransferFault code;
        bool replaced; // the service holds the new package
        QStringList events;
    } cases[] = {
        {"sent", [](TSendPlan&) {}, QString(), TTransferFault::Declined, true, allEvents},
        {"save", [&](TSendPlan& p) { p.DataFolder = noData; }, QStringLiteral("save"), TTransferFault::SaveFailed,
         false, allEvents.mid(0, 1)},
        {"pack", [&](TSendPlan&) { block(QStringLiteral("vsacc.lzh"))(); }, QStringLiteral("pack"),
         TTransferFault::OldZipStuck, false, allEvents.mid(0, 3)},
        {"seal", [&](TSendPlan&) { block(QStringLiteral("vsacc.wen3"))(); }, QStringLiteral("seal"),
         TTransferFault::OldPackageStuck, false, allEvents.mid(0, 3)},
        {"server list",
         [&](TSendPlan&) {
             standIn.fault({{QStringLiteral("mode"), QStringLiteral("close")}});
         },
         QStringLiteral("server list"), TTransferFault::ServiceFailed, false, allEvents.mid(0, 4)},
        {"short upload", [&](TSendPlan&) { standIn.truncateNextUpload(10); }, QStringLiteral("upload"),
         TTransferFault::UploadShort, false, allEvents.mid(0, 4)},
        {"broken upload", [&](TSendPlan&) { standIn.breakNextTransfer(QStringLiteral("cut")); },
         QStringLiteral("upload"), TTransferFault::UploadBroken, false, allEvents.mid(0, 4)},
        {"confirm refused",
         [&](TSendPlan&) {
             passNextRequest(); // the list before the upload
             standIn.fault(
                 {{QStringLiteral("mode"), QStringLiteral("code")}, {QStringLiteral("code"), QStringLiteral("920")}});
         },
         QStringLiteral("confirm"), TTransferFault::ServiceRefused, true, allEvents.mid(0, 5)},
        {"confirm reset", [&](TSendPlan&) { completionFault(QStringLiteral("reset"))(); }, QStringLiteral("confirm"),
         TTransferFault::ServiceFailed, true, allEvents.mid(0, 4)},
        {"confirm closed after the date line", [&](TSendPlan&) { completionFault(QStringLiteral("notify"))(); },
         QString(), TTransferFault::Declined, true,
         QStringList(allEvents).replaceInStrings(QRegularExpression(QStringLiteral("^completed .*")),
                                                 QStringLiteral("completed ") + sent + QStringLiteral(" closed"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray before = QFileInfo::exists(package) ? testkit::readBytes(package) : QByteArray();
        standIn.resetRequests();
        TRecordingScreen screen;
        const std::unique_ptr<TDataTransfer> transfer = newTransfer();
        TSendPlan plan = relaySendPlan(a);
        c.fault(plan);
        bool areaTaken = false;
        TTransferJob job = SendJob(*transfer, plan, screen, areaTaken);
        EXPECT_EQ(job.Run(), c.step.isEmpty());
        EXPECT_EQ(job.FailedStep(), c.step);
        if (c.step.isEmpty()) {
            EXPECT_FALSE(transfer->Failure());
        } else {
            ASSERT_TRUE(transfer->Failure());
            EXPECT_EQ(transfer->Failure()->Step, c.step);
            EXPECT_EQ(transfer->Failure()->Code, c.code);
        }
        EXPECT_EQ(screen.events, c.events);
        // No window was made and the transfer said nothing: only the backup's worker reports
        // its own failure.
        EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty());
        if (c.code == TTransferFault::SaveFailed) {
            ASSERT_EQ(messages.texts().size(), 1);
            EXPECT_TRUE(messages.texts()[0].startsWith(QStringLiteral(u"データベースのバックアップに失敗しました。")));
        } else {
            EXPECT_TRUE(messages.texts().isEmpty()) << allTexts().toStdString();
        }
        messages.clear();
        EXPECT_TRUE(workFiles().isEmpty()) << workFiles().join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(standIn.ftpFiles(kId), QStringList{QStringLiteral("05/vsacc.wen3")});
        EXPECT_EQ(testkit::readBytes(package) != before, c.replaced);
        EXPECT_TRUE(platform::UnzipWithPassword(package, testkit::TempDir().path(), TransferZipPassword(kPassword),
                                                PrdTransferBackupFile));
        QDir(sendFolder).removeRecursively();
    }
    DM->fnAccDatDisConnected(QString(), false, false, false);
}

// The receive runs as a job of the transfer with no screen: the package comes down, is
// unsealed and unpacked and handed to the restore, itself a job that checks the backup's
// summary against the data set, and the folder is released; a folder without a package, a
// data set that cannot take the received kind or a service gone at the end names its step.
TEST_F(RelayTransferTest, TheReceiveJobNamesItsFailingStepWithoutAScreen)
{
    useInstallation(QStringLiteral("rootA"), QStringLiteral("PC-A"));
    open(a);
    {
        TRecordingScreen screen;
        const std::unique_ptr<TDataTransfer> transfer = newTransfer();
        bool areaTaken = false;
        TTransferJob job = SendJob(*transfer, relaySendPlan(a), screen, areaTaken);
        ASSERT_TRUE(job.Run());
    }
    // The data set is replaced while nobody has it open.
    DM->fnAccDatDisConnected(QString(), false, false, false);
    const QStringList allEvents{QStringLiteral("list"),
                                QStringLiteral("hold"),
                                QStringLiteral("release"),
                                QStringLiteral("restore vsacc2.fbk"),
                                QStringLiteral(u"照合チェック中、しばらくお待ちください…"),
                                QStringLiteral("compare ") + kName,
                                QStringLiteral(u"復元中、しばらくお待ちください…"),
                                QStringLiteral("restored"),
                                QStringLiteral("settings"),
                                QStringLiteral("ended")};
    const struct {
        const char* name;
        int folder;
        std::function<void()> fault;
        QString step;
        TTransferFault code;
        std::optional<TTransferFault> restoreCode;
        QStringList events;
    } cases[] = {
        {"received", 5, [] {}, QString(), TTransferFault::Declined, std::nullopt, allEvents},
        {"no package", 6, [] {}, QStringLiteral("download"), TTransferFault::NoDownload, std::nullopt,
         allEvents.mid(0, 1)},
        {"broken download", 5, [&] { standIn.breakNextTransfer(QStringLiteral("cut")); }, QStringLiteral("download"),
         TTransferFault::DownloadFailed, std::nullopt, allEvents.mid(0, 1)},
        {"a consolidated data set refuses a normal one", 5, [] { AccInf.GassanDataKbn = 1; }, QStringLiteral("restore"),
         TTransferFault::RestoreFailed, TTransferFault::KindRefused, allEvents.mid(0, 5)},
        {"service gone at the release", 5,
         [&] {
             passNextRequest(); // the list before the download
             standIn.fault({{QStringLiteral("mode"), QStringLiteral("close")}});
         },
         QStringLiteral("confirm"), TTransferFault::ServiceFailed, std::nullopt, allEvents},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        standIn.resetRequests();
        AccInf.GassanDataKbn = 0;
        c.fault();
        TRecordingScreen screen;
        const std::unique_ptr<TDataTransfer> transfer = newTransfer();
        TReceivePlan plan;
        plan.Number = c.folder;
        plan.Id = AccInf.WEB_HOLDER;
        plan.ZipPassword = TransferZipPassword(AccInf.PASWORD);
        TReceiveState state;
        TTransferJob job = ReceiveJob(*transfer, plan, screen, state);
        EXPECT_EQ(job.Run(), c.step.isEmpty());
        EXPECT_EQ(job.FailedStep(), c.step);
        if (!c.step.isEmpty()) {
            ASSERT_TRUE(transfer->Failure());
            EXPECT_EQ(transfer->Failure()->Code, c.code);
        }
        EXPECT_EQ(screen.events, c.events);
        EXPECT_EQ(screen.restoreFailure, c.restoreCode);
        EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty());
        EXPECT_TRUE(messages.texts().isEmpty()) << allTexts().toStdString();
        EXPECT_TRUE(workFiles().isEmpty()) << workFiles().join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(QDir(SystemDef.APPTEMP).entryList(QDir::Files).isEmpty());
        EXPECT_EQ(iniStatus(a), QStringLiteral("1"));
        EXPECT_EQ(codes(), c.step == QLatin1String("download") || c.step == QLatin1String("restore")
                               ? QStringList{QStringLiteral("1721")}
                               : (QStringList{QStringLiteral("1721"), QStringLiteral("1831")}));
    }
}

// The relay types that run without the relay screen are one job of the transfer with no
// screen: the folders of the list decide, the questions go to the screen, and the send types
// run the unattended send's steps into their fixed folder under the cash-book ID.
TEST_F(RelayTransferTest, TheRelayTypeJobDecidesByTheFoldersWithoutAScreen)
{
    useInstallation(QStringLiteral("rootA"), QStringLiteral("PC-A"));
    open(a);
    AccInf.WEB_HOLDER2[1] = kId;
    AccInf.PASWORD2[1] = QStringLiteral("cb99");
    const QString kishu = AccInf.KISHU.toString(QStringLiteral("yyyy/MM/dd"));
    // Folder ANumber holds the data set AName of the period starting AStart under APassword.
    const auto holding = [](int ANumber, QString AName, QString AStart, QString APassword) {
        return [=](TRelayPlan& p) {
            p.DataName[ANumber - 1] = AName;
            p.PeriodStart[ANumber - 1] = AStart + QStringLiteral(" 00:00");
            p.Password[ANumber - 1] = APassword;
        };
    };
    const auto none = [](TRelayPlan&) {};
    const QStringList sent{QStringLiteral("saved"), QStringLiteral("hold"), QStringLiteral("release"),
                           QStringLiteral("completed 20261213102030"), QStringLiteral("ended")};
    const struct {
        const char* name;
        int type;
        std::function<void(TRelayPlan&)> folders;
        int overwrite;
        QString step; // empty: done
        TTransferFault code;
        int result;
        QStringList events;
    } cases[] = {
        {"a cash-book send into an empty folder", 9, none, 1, QString(), TTransferFault::Declined, 1, sent},
        {"an automatic send over the folder's data after the yes", 7, holding(1, kName, kishu, QStringLiteral("cb99")),
         1, QString(), TTransferFault::Declined, 1, QStringList{QStringLiteral("overwrite 1")} + sent},
        {"unreceived data of the period",
         3,
         holding(3, kName, kishu, QStringLiteral("cb99")),
         1,
         QStringLiteral("folders"),
         TTransferFault::UnreceivedData,
         -1,
         {}},
        {"an overwrite declined",
         3,
         holding(2, kName, kishu, QStringLiteral("cb99")),
         -1,
         QStringLiteral("folders"),
         TTransferFault::Declined,
         -1,
         {QStringLiteral("overwrite 2")}},
        {"a master send with cash-book data to receive",
         5,
         holding(1, kName, kishu, QStringLiteral("cb99")),
         1,
         QStringLiteral("folders"),
         TTransferFault::ReceiveFirst,
         -1,
         {}},
        {"a cash-book receive with nothing there",
         4,
         none,
         1,
         QStringLiteral("folders"),
         TTransferFault::NoReceiveData,
         0,
         {}},
        {"an automatic receive with nothing there",
         6,
         none,
         1,
         QStringLiteral("folders"),
         TTransferFault::Declined,
         0,
         {}},
        {"another password",
         10,
         holding(2, kName, kishu, QStringLiteral("zz11")),
         1,
         QStringLiteral("password"),
         TTransferFault::WrongPassword,
         -1,
         {}},
        {"another company",
         4,
         holding(1, QStringLiteral(u"他社"), kishu, QStringLiteral("cb99")),
         1,
         QStringLiteral("differences"),
         TTransferFault::Declined,
         -1,
         {QStringLiteral("differences 1 company")}},
        {"master data of another period",
         10,
         holding(3, kName, QStringLiteral("2023/04/01"), QStringLiteral("cb99")),
         1,
         QStringLiteral("differences"),
         TTransferFault::Declined,
         -1,
         {QStringLiteral("differences 3 period")}},
        {"master data of another company and another period: both named",
         10,
         holding(3, QStringLiteral(u"他社"), QStringLiteral("2023/04/01"), QStringLiteral("cb99")),
         1,
         QStringLiteral("differences"),
         TTransferFault::Declined,
         -1,
         {QStringLiteral("differences 3 company period")}},
        {"an automatic receive asks nothing and never completes",
         6,
         holding(2, kName, kishu, QStringLiteral("cb99")),
         1,
         QStringLiteral("receive"),
         TTransferFault::ReceiveNotDone,
         0,
         {}},
        {"master data of another company after the yes",
         10,
         holding(3, QStringLiteral(u"他社"), kishu, QStringLiteral("cb99")),
         1,
         QStringLiteral("receive"),
         TTransferFault::ReceiveNotDone,
         1,
         {QStringLiteral("differences 3 ask company"), QStringLiteral("receive?")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TRecordingScreen screen;
        screen.overwrite = c.overwrite;
        const std::unique_ptr<TDataTransfer> transfer = newTransfer();
        // The list check before the job named the FTP server.
        ASSERT_FALSE(screen.RefreshServerList(*transfer));
        screen.events.clear();
        standIn.resetRequests();
        TRelayPlan plan;
        plan.ProcType = c.type;
        plan.Kishu = kishu;
        plan.Shougou = kName;
        plan.CashPassword = AccInf.PASWORD2[1];
        c.folders(plan);
        plan.Send = relaySendPlan(a);
        plan.Send.Kind = TSendKind::Unattended;
        plan.Send.Number = c.type == 3 ? 2 : 1;
        plan.Send.FtpUser = kId;
        plan.Send.DoneCode = 1810;
        plan.Send.Done.Folder = plan.Send.Number;
        plan.Send.Done.Password = AccInf.PASWORD2[1];
        TRelayOutcome outcome;
        TTransferJob job = RelayTypeJob(*transfer, plan, screen, outcome);
        EXPECT_EQ(job.Run(), c.step.isEmpty());
        EXPECT_EQ(job.FailedStep(), c.step);
        if (!c.step.isEmpty()) {
            ASSERT_TRUE(transfer->Failure());
            EXPECT_EQ(transfer->Failure()->Code, c.code);
        }
        EXPECT_EQ(outcome.Result, c.result);
        EXPECT_EQ(screen.events, c.events);
        EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty());
        EXPECT_TRUE(messages.texts().isEmpty()) << allTexts().toStdString();
        EXPECT_TRUE(workFiles().isEmpty()) << workFiles().join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(codes(),
                  c.events.contains(QStringLiteral("ended")) ? QStringList{QStringLiteral("1810")} : QStringList{});
    }
    EXPECT_EQ(standIn.ftpFiles(kId), QStringList{QStringLiteral("01/vsacc.wen3")});
    DM->fnAccDatDisConnected(QString(), false, false, false);
}

// The transfer's own checks outside a job name their failure as its steps do: the data set's
// name changed since the receive started, and the area taken back by a receive whose copy is
// current (refused, or the service gone after the request: then the area may be taken).
TEST_F(RelayTransferTest, TheNameCheckAndTheAreaTakenBackNameTheirFailure)
{
    useInstallation(QStringLiteral("rootA"), QStringLiteral("PC-A"));
    open(a);
    EXPECT_FALSE(TDataTransfer::CheckStartName(kName, TTransferFault::TargetNameChanged));
    const TStepFailure renamed =
        TDataTransfer::CheckStartName(QStringLiteral(u"旧名"), TTransferFault::TargetNameChanged);
    ASSERT_TRUE(renamed);
    EXPECT_EQ(renamed->Step, QStringLiteral("names"));
    EXPECT_EQ(renamed->Code, TTransferFault::TargetNameChanged);

    const struct {
        const char* name;
        std::function<void()> fault;
        std::optional<TTransferFault> code;
        QString serviceCode;
        bool mayHold; // the area may be taken: the caller gives it back after a failure
    } cases[] = {
        {"taken back", [] {}, std::nullopt, QString(), true},
        {"refused",
         [&] {
             standIn.fault(
                 {{QStringLiteral("mode"), QStringLiteral("code")}, {QStringLiteral("code"), QStringLiteral("920")}});
         },
         TTransferFault::ServiceRefused, QStringLiteral("920"), false},
        {"service gone",
         [&] {
             standIn.fault({{QStringLiteral("mode"), QStringLiteral("close")}});
         },
         TTransferFault::ServiceFailed, QString(), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        standIn.resetRequests();
        c.fault();
        const std::unique_ptr<TDataTransfer> transfer = newTransfer();
        TServiceTime time;
        bool mayHold = !c.mayHold;
        const TStepFailure f = transfer->ResumeArea(kId, kArea, time, mayHold);
        EXPECT_EQ(f ? std::optional<TTransferFault>(f->Code) : std::nullopt, c.code);
        EXPECT_EQ(mayHold, c.mayHold);
        if (f) {
            EXPECT_EQ(f->Step, QStringLiteral("resume area"));
            EXPECT_EQ(f->ServiceCode, c.serviceCode);
            ASSERT_TRUE(f->Texts);
        } else {
            EXPECT_TRUE(time.Time.isValid());
        }
        EXPECT_TRUE(messages.texts().isEmpty()) << allTexts().toStdString();
        EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty());
    }
}
