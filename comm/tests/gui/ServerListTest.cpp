// The list request of the communication form: the list reply copied into the per-folder
// arrays, played from bytes (every sound and broken form) and over TLS against the
// loopback stand-in of the service (round trips and its faults).

#include "CommFormFixture.h"
#include "ScriptedService.h"

#include "comm/ExchangeSettings.h"
#include "comm/ServiceRequests.h"
#include "common/Eras.h"
#include "testkit/Patience.h"
#include "testkit/ScopedEnv.h"
#include "testkit/TempDir.h"
#include "tools/standin/ExchangeStandIn.h"

#include <QElapsedTimer>
#include <QTcpServer>

#include <memory>
#include <optional>

namespace {

const QString kId = QStringLiteral("ABCDEFGHIJKL");
const QString kNoConnection = QStringLiteral(u"　\r\nサーバーに接続出来ません。\r\n ");
const QString kCheckId = QStringLiteral(u"　\r\nサーバーに接続出来ません、通信IDを確認して下さい。\r\n ");

// The connection text when no connection was made, with what to check on its own line.
QString noConnection(const QString& AHint) { return kNoConnection.chopped(1) + AHint + QStringLiteral("\r\n "); }
// The no-connection text with a line that names the settings file, the host and the port.
QString checkHostAndPort(const QString& AHost, int APort)
{
    return noConnection(
        QStringLiteral(u"通信サービスの設定ファイル(%1)のホスト名(%2)とポート番号(%3)を確認して下さい。")
            .arg(ExchangeSettingsPath(), AHost)
            .arg(APort));
}
// The no-connection text for a server certificate that the configured CaFile cannot verify.
QString checkCertificate()
{
    return noConnection(
        QStringLiteral(u"サーバーの証明書を確認出来ません。通信サービスの設定ファイル(%1)の証明書(CaFile)を"
                       u"確認して下さい。")
            .arg(ExchangeSettingsPath()));
}
// The no-connection text for a certificate that is valid but issued to a name other than the
// configured host.
QString checkHostName(const QString& AHost)
{
    return noConnection(
        QStringLiteral(u"サーバーの証明書は別のホスト名に発行されています。通信サービスの設定ファイル(%1)"
                       u"のホスト名(%2)を確認して下さい。")
            .arg(ExchangeSettingsPath(), AHost));
}
// The no-connection text for a settings file that is missing or sets no Host.
QString checkHostIsSet()
{
    return noConnection(QStringLiteral(u"通信サービスの設定ファイル(%1)にホスト名(Host)が設定されていません。")
                            .arg(ExchangeSettingsPath()));
}

// One folder block of the list reply, values as the service writes them.
struct TBlock {
    // With dataName left empty, a default TBlock reads as an empty folder; every other default is
    // a well-formed value.
    QString name = QStringLiteral("FOLDER");
    QString dataName; // clear text; Base64 in the reply
    QString year = QStringLiteral("5");
    QString start = QStringLiteral("2024-04-01 00:00");
    QString end = QStringLiteral("2025-03-31 00:00");
    QString up = QStringLiteral("2024-05-01 13:45:10");
    QString password = QStringLiteral("pw12");
    QString version = QStringLiteral("1701");
    QString down = QStringLiteral("2024-05-02 08:30:00");
    QString share = QStringLiteral("1");
    QString op = QStringLiteral(u"1234山田");
    QString pc = QStringLiteral("PC-01");
    // When set, this value is written verbatim instead of the Base64 of dataName, which lets a
    // test place a broken value.
    std::optional<QString> rawDataName; // the reply's value as it stands
};

QByteArray b64(const QString& AText) { return AText.toUtf8().toBase64(); }

QByteArray labelled(int AWidth, const QByteArray& AValue)
{
    // "LABEL:" is padded or cut to AWidth characters, so the value starts at column AWidth + 1.
    // For example, labelled(10, "5") gives "LABEL:    5\r\n". In the same way, "RESULTCD: " is ten
    // characters, which puts the code at columns 11 to 13.
    return QByteArray("LABEL:").leftJustified(AWidth, ' ', true) + AValue + "\r\n";
}

// A relay block is nine lines: name, data name, year, start, end, upload, password, version and
// download. A cloud block adds share, holder and PC for twelve; the data name, holder and PC are
// Base64.
QByteArray blockBytes(const TBlock& b, bool ACloud)
{
    QByteArray out = labelled(13, b.name.toUtf8());
    out += labelled(10, b.rawDataName ? b.rawDataName->toUtf8() : b64(b.dataName));
    out += labelled(10, b.year.toUtf8()) + labelled(11, b.start.toUtf8()) + labelled(11, b.end.toUtf8());
    out += labelled(10, b.up.toUtf8()) + labelled(10, b.password.toUtf8()) + labelled(12, b.version.toUtf8());
    out += labelled(10, b.down.toUtf8());
    if (ACloud)
        out += labelled(13, b.share.toUtf8()) + labelled(14, b64(b.op)) + labelled(14, b64(b.pc));
    return out;
}

// The four head lines; with the result line that listReply adds, the head is five lines.
const QByteArray kHead = "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\nVELMAR-EXCHANGE\r\n";

// Always writes ten blocks and pads missing ones with empty TBlocks. APrefix comes before the HTTP
// head.
QByteArray listReply(const std::vector<TBlock>& ABlocks, bool ACloud, const QByteArray& APrefix = {})
{
    // The FTP address, the FTP password and the FOLDERS marker are the three lines between the
    // head and the blocks.
    QByteArray out = APrefix + kHead + "RESULTCD: 000\r\nFTPADD:ftp.example.jp\r\nFTPPAS:ftp-secret\r\nFOLDERS\r\n";
    for (int i = 0; i < 10; ++i)
        out += blockBytes(i < int(ABlocks.size()) ? ABlocks[i] : TBlock{}, ACloud);
    return out;
}

TBlock filled(const QString& AName)
{
    TBlock b;
    b.dataName = AName;
    return b;
}

class ServerListTest : public CommFormTest {
protected:
    void SetUp() override
    {
        CommFormTest::SetUp();
        m_root = std::make_unique<testkit::ScopedEnv>("VELMAR_DATA_ROOT", m_dir.path());
        // Port 443 with no CA file. Tests that build a TScriptedService take their reply bytes
        // from its reply field and see the request in written.
        writeSettings(QStringLiteral("localhost"), 443, QString());
        AccInf.WEB_HOLDER = kId;
    }
    void TearDown() override
    {
        // Undoes the era table loaded by the era tests, so later tests show Gregorian dates.
        resetGengoTable();
        m_root.reset();
        CommFormTest::TearDown();
    }
    void writeSettings(const QString& AHost, int APort, const QString& ACaFile, int AReadTimeout = 10)
    {
        testkit::writeBytes(ExchangeSettingsPath(),
                            QStringLiteral("[Service]\nHost=%1\nPort=%2\nCaFile=%3\n"
                                           "ClientId=SN-0001\nConnectTimeout=10\nReadTimeout=%4\n")
                                .arg(AHost)
                                .arg(APort)
                                .arg(ACaFile)
                                .arg(AReadTimeout)
                                .toUtf8());
    }
    // Only the type is set; the list is requested by each test.
    std::unique_ptr<TfmDataTusin> form(int AProcType)
    {
        auto f = std::make_unique<TfmDataTusin>();
        f->SetProcType(AProcType);
        return f;
    }

    testkit::TempDir m_dir;
    std::unique_ptr<testkit::ScopedEnv> m_root;
};

} // namespace

TEST_F(ServerListTest, ACloudListFillsTheAreas)
{
    TScriptedService service;
    std::vector<TBlock> blocks(4);
    blocks[0] = filled(QStringLiteral(u"株式会社　山田商店"));
    blocks[0].name = QStringLiteral(u"領域１");
    blocks[0].share = QStringLiteral("2");
    blocks[1] = filled(QStringLiteral(u"会社"));
    blocks[1].share = QStringLiteral("1"); // not in use: the holder is not taken
    blocks[2] = filled(QStringLiteral(u"会社３"));
    blocks[2].down = QStringLiteral("0000-00-00 00:00:00");
    // Empty lines before the HTTP head are skipped, and the list still parses.
    service.reply = listReply(blocks, true, "\r\n\n\r\n"); // empty lines before the reply

    auto f = form(25);
    // The serial comes from the settings' ClientId and is already set once the form exists, before
    // any request.
    EXPECT_EQ(f->Sserial, QStringLiteral("SN-0001"));
    EXPECT_EQ(f->RequestServerList(), 1);
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_EQ(f->Ftp_Add, QStringLiteral("ftp.example.jp"));
    EXPECT_EQ(f->Ftp_Pass, QStringLiteral("ftp-secret"));
    EXPECT_EQ(f->Fol_Name[0], QStringLiteral(u"領域１"));
    EXPECT_EQ(f->Data_Name[0], QStringLiteral(u"株式会社　山田商店"));
    EXPECT_EQ(f->Kaikei_Nend[0], QStringLiteral("5"));
    // Dashes become slashes: "2024-04-01 00:00" becomes "2024/04/01 00:00". With eras off the
    // shown copy is the same text.
    EXPECT_EQ(f->Sta_Kikan[0], QStringLiteral("2024/04/01 00:00"));
    EXPECT_EQ(f->Sta_Kikan2[0], QStringLiteral("2024/04/01 00:00"));
    EXPECT_EQ(f->End_Kikan[0], QStringLiteral("2025/03/31 00:00"));
    // Up_Day drops the seconds, while Wp_Day below keeps the full "13:45:10".
    EXPECT_EQ(f->Up_Day[0], QStringLiteral("2024/05/01 13:45"));
    EXPECT_EQ(f->Up_Day2[0], QStringLiteral("2024/05/01 13:45"));
    EXPECT_EQ(f->Wp_Day[0], QStringLiteral("2024/05/01 13:45:10"));
    EXPECT_EQ(f->Pas_Word[0], QStringLiteral("pw12"));
    EXPECT_EQ(f->Data_Ver[0], QStringLiteral("1701"));
    EXPECT_EQ(f->Dn_Day[0], QStringLiteral("2024/05/02 08:30"));
    EXPECT_EQ(f->Dn_Day2[0], QStringLiteral("2024/05/02 08:30"));
    EXPECT_EQ(f->Data_Share[0], QStringLiteral("2"));
    EXPECT_EQ(f->Op_Name[0], QStringLiteral(u"1234山田"));
    EXPECT_EQ(f->Pc_Name[0], QStringLiteral("PC-01"));
    EXPECT_EQ(f->Data_Share[1], QStringLiteral("1"));
    // A share state of 1 means not in use, so the holder and PC are left empty even though the
    // block carries them.
    EXPECT_TRUE(f->Op_Name[1].isEmpty() && f->Pc_Name[1].isEmpty());
    EXPECT_EQ(f->Dn_Day[2], QStringLiteral("0000/00/00 00:00"));
    // An all-zero download keeps its reformatted text in Dn_Day but shows "-".
    EXPECT_EQ(f->Dn_Day2[2], QStringLiteral("-"));
    EXPECT_TRUE(f->Data_Name[3].isEmpty() && f->Kaikei_Nend[3].isEmpty() && f->Wp_Day[9].isEmpty());
    ASSERT_EQ(service.written.size(), 1);
    EXPECT_TRUE(service.written[0].startsWith(
        "GET /request.php?Scode=1726&sSno=SN-0001&sFName=ABCDEFGHIJKL&sRendou=0 HTTP/1.0\r\nHost: localhost\r\n"));
}

TEST_F(ServerListTest, ARelayFolderShowsItsDownloadOnlyWhenLaterThanItsUpload)
{
    TScriptedService service;
    std::vector<TBlock> blocks(3);
    blocks[0] = filled(QStringLiteral("A"));
    // Equal upload and download times count as not later, so the download is not shown.
    blocks[0].down = blocks[0].up; // the same time
    blocks[1] = filled(QStringLiteral("B"));
    blocks[1].down = QStringLiteral("2024-05-01 13:45:11");
    blocks[2] = filled(QStringLiteral("C"));
    blocks[2].down = QStringLiteral("0000-00-00 00:00:00");
    service.reply = listReply(blocks, false);
    auto f = form(1);
    // Values placed before the request reveal which arrays the relay list leaves alone.
    f->Dn_Day[0] = QStringLiteral("earlier");
    f->Dn_Day[2] = QStringLiteral("earlier");
    f->Op_Name[0] = QStringLiteral("kept");
    EXPECT_EQ(f->RequestServerList(), 1);
    EXPECT_EQ(f->Dn_Day2[0], QStringLiteral("-"));
    // When the download is not later, Dn_Day keeps its earlier value and only Dn_Day2 is set to
    // "-".
    EXPECT_EQ(f->Dn_Day[0], QStringLiteral("earlier"));
    // One second later than the upload is enough for the download to be taken and shown.
    EXPECT_EQ(f->Dn_Day[1], QStringLiteral("2024/05/01 13:45"));
    EXPECT_EQ(f->Dn_Day2[1], QStringLiteral("2024/05/01 13:45"));
    EXPECT_EQ(f->Dn_Day2[2], QStringLiteral("-"));
    EXPECT_EQ(f->Dn_Day[2], QStringLiteral("earlier"));
    // A relay list has no share state, holder or update time with seconds.
    EXPECT_TRUE(f->Wp_Day[0].isEmpty() && f->Data_Share[0].isEmpty());
    // A relay list leaves Op_Name as it was.
    EXPECT_EQ(f->Op_Name[0], QStringLiteral("kept"));
    ASSERT_EQ(service.written.size(), 1);
    EXPECT_TRUE(
        service.written[0].startsWith("GET /request.php?Scode=1721&sSno=SN-0001&sFName=ABCDEFGHIJKL HTTP/1.0\r\n"));
}

TEST_F(ServerListTest, EraFormsWhenDatesAreShownInEras)
{
    pcLoadGengoTable();
    // With NengoSwitch 1 and the era table loaded, the shown copies use eras and the raw copies
    // stay Gregorian.
    SystemDef.NengoSwitch = 1;
    TScriptedService service;
    service.reply = listReply({filled(QStringLiteral("A"))}, true);
    auto f = form(21);
    EXPECT_EQ(f->RequestServerList(), 1);
    EXPECT_EQ(f->Sta_Kikan[0], QStringLiteral("2024/04/01 00:00"));
    // A period drops its time in era form, while the upload and download keep hours and minutes.
    EXPECT_EQ(f->Sta_Kikan2[0], QStringLiteral("R 06/04/01"));
    EXPECT_EQ(f->End_Kikan2[0], QStringLiteral("R 07/03/31"));
    EXPECT_EQ(f->Up_Day2[0], QStringLiteral("R 06/05/01 13:45"));
    EXPECT_EQ(f->Dn_Day2[0], QStringLiteral("R 06/05/02 08:30"));
}

TEST_F(ServerListTest, AFolderEmptiedSinceTheLastListKeepsNothingOfItsDataSet)
{
    TScriptedService service;
    TBlock held = filled(QStringLiteral(u"会社"));
    held.share = QStringLiteral("2");
    service.reply = listReply({TBlock{}, held}, true);
    auto f = form(25);
    ASSERT_EQ(f->RequestServerList(), 1);
    ASSERT_EQ(f->Data_Name[1], QStringLiteral(u"会社"));
    ASSERT_EQ(f->Op_Name[1], QStringLiteral(u"1234山田"));

    TBlock blank = held;
    // A data name of blanks counts as an emptied folder, even though the block's other values are
    // still present.
    blank.dataName = QStringLiteral("  ");
    service.reply = listReply({TBlock{}, blank}, true);
    ASSERT_EQ(f->RequestServerList(), 1);
    // Every one of the sixteen per-folder arrays must be empty at that index, including the holder
    // taken by the first list.
    for (const TfmDataTusin::TFolderTexts* a :
         {&f->Data_Name, &f->Kaikei_Nend, &f->Sta_Kikan, &f->Sta_Kikan2, &f->End_Kikan, &f->End_Kikan2, &f->Up_Day,
          &f->Up_Day2, &f->Wp_Day, &f->Pas_Word, &f->Data_Ver, &f->Dn_Day, &f->Dn_Day2, &f->Data_Share, &f->Op_Name,
          &f->Pc_Name})
        EXPECT_TRUE((*a)[1].isEmpty());
}

TEST_F(ServerListTest, ResultCodesOtherThanSuccess)
{
    const struct {
        const char* resultLine;
        const char16_t* text;
    } cases[] = {
        {"RESULTCD: 920", u"　\r\nサーバーに接続出来ません、通信IDを確認して下さい。\r\n "},
        {"RESULTCD: 900", u"　\r\nサーバーエラー(900)\r\n "},
        {"RESULTCD: 9", u"　\r\nサーバーエラー(9)\r\n "},
        {"RESULT", u"　\r\nサーバーエラー()\r\n "},
        {"", u"　\r\nサーバーエラー()\r\n "},
        {"RESULTCD: 0001", u"　\r\nサーバーエラー(000)\r\n "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.resultLine);
        TScriptedService service;
        // Each reply is the head plus one result line and nothing more.
        service.reply = kHead + c.resultLine + "\r\n";
        messages.clear();
        auto f = form(25);
        const int result = f->RequestServerList();
        if (QByteArray(c.resultLine) == "RESULTCD: 0001") {
            // "000" at 11 to 13: success, but the list that should follow is missing.
            EXPECT_EQ(result, 0);
            EXPECT_EQ(messages.texts(), QStringList{kNoConnection});
            continue;
        }
        EXPECT_EQ(result, 0);
        EXPECT_EQ(messages.texts(), QStringList{QString::fromUtf16(c.text)});
        // A server's result code shows as an error-kind message; a missing or unreadable code
        // shows as "()".
        EXPECT_EQ(messages.messages().front().kind, platform::MessageKind::Error);
        // A server's answer is no failed exchange: the keys stay on.
        EXPECT_TRUE(f->F5->isEnabled() && f->F12->isEnabled());
    }
}

TEST_F(ServerListTest, AReplyCutAfterTheFifthBlockKeepsTheFoldersReadBeforeIt)
{
    TScriptedService service;
    std::vector<TBlock> blocks;
    for (int i = 0; i < 10; ++i)
        blocks.push_back(filled(QStringLiteral("NEW%1").arg(i + 1)));
    const QByteArray whole = listReply(blocks, true);
    // Head (5 lines), FTP lines (3) and five blocks of twelve lines.
    qsizetype cut = 0;
    // Each pass moves past the next '\n', so after 5 + 3 + 60 = 68 lines the cut falls at the end
    // of the fifth block.
    for (int line = 0; line < 5 + 3 + 5 * 12; ++line)
        cut = whole.indexOf('\n', cut) + 1;
    service.reply = whole.left(cut);
    auto f = form(25);
    for (int i = 0; i < 10; ++i)
        f->Data_Name[i] = QStringLiteral("OLD");
    EXPECT_EQ(f->RequestServerList(), 0);
    EXPECT_EQ(messages.texts(), QStringList{kNoConnection});
    // A failed exchange disables F5 and F12, unlike a server's result code.
    EXPECT_FALSE(f->F5->isEnabled());
    EXPECT_FALSE(f->F12->isEnabled());
    // Blocks are copied one at a time as they are read, so the first five hold the new names and
    // the rest keep "OLD".
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(f->Data_Name[i], QStringLiteral("NEW%1").arg(i + 1));
    for (int i = 5; i < 10; ++i)
        EXPECT_EQ(f->Data_Name[i], QStringLiteral("OLD"));
}

TEST_F(ServerListTest, EveryBrokenReplyEndsInTheConnectionText)
{
    TBlock badBase64 = filled(QString());
    badBase64.rawDataName = QStringLiteral("****");
    TBlock badUtf8 = filled(QString());
    // Raw bytes that are not UTF-8, sent as valid Base64, so only the text decoding can fail.
    badUtf8.rawDataName = QString::fromLatin1(QByteArray("\xff\xfe\x80").toBase64());
    TBlock badHolder = filled(QStringLiteral("A"));
    badHolder.share = QStringLiteral("2");
    TBlock noDate = filled(QStringLiteral("A"));
    noDate.start = QStringLiteral("abcd-ef-gh 00:00");
    const QByteArray sound = listReply({filled(QStringLiteral("A"))}, true);
    QByteArray holderReply = listReply({badHolder}, true);
    // The holder line, width 14, is replaced by "%%%", which is not Base64.
    holderReply.replace(labelled(14, b64(QStringLiteral(u"1234山田"))), labelled(14, "%%%"));

    const struct {
        const char* name;
        QByteArray reply;
        int nengo;
    } cases[] = {
        {"nothing", QByteArray(), 0},
        {"only empty lines", QByteArray("\r\n").repeated(5000), 0},
        {"no line ends", QByteArray(sound).replace("\n", ""), 0},
        {"the last line without its end", sound.left(sound.size() - 2), 0},
        {"cut inside the head", sound.left(20), 0},
        {"cut after the result", kHead + "RESULTCD: 000\r\n", 0},
        {"bad Base64 in a data name", listReply({badBase64}, true), 0},
        {"a data name that is not UTF-8", listReply({badUtf8}, true), 0},
        {"bad Base64 in a holder", holderReply, 0},
        {"a period that is no date, shown in eras", listReply({noDate}, true), 1},
    };
    // The era table is loaded once for all cases; only the last case turns eras on through nengo.
    pcLoadGengoTable();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SystemDef.NengoSwitch = c.nengo;
        TScriptedService service;
        service.reply = c.reply;
        messages.clear();
        auto f = form(25);
        EXPECT_EQ(f->RequestServerList(), 0);
        EXPECT_EQ(messages.texts(), QStringList{kNoConnection});
        EXPECT_FALSE(f->F5->isEnabled() || f->F12->isEnabled());
    }
    // Shown Gregorian, a period is not converted and is kept as it stands.
    SystemDef.NengoSwitch = 0;
    TScriptedService service;
    service.reply = listReply({noDate}, true);
    auto f = form(25);
    EXPECT_EQ(f->RequestServerList(), 1);
    // With eras off, a period that is no date is not converted: only its dashes become slashes.
    EXPECT_EQ(f->Sta_Kikan2[0], QStringLiteral("abcd/ef/gh 00:00"));
}

TEST_F(ServerListTest, EveryProcessingTypeAsksForItsOwnList)
{
    const struct {
        int procType;
        bool rendou;
        int edition;
        // Each query ends with the space before "HTTP/1.0", so the prefix match fixes the whole
        // query.
        const char* query;
    } cases[] = {
        {1, false, 0, "Scode=1721&sSno=SN-0001&sFName=ABCDEFGHIJKL "},
        {3, false, 0, "Scode=1721&sSno=SN-0001&sFName=ABCDEFGHIJKL "},
        {10, false, 1, "Scode=1721&sSno=SN-0001&sFName=ABCDEFGHIJKL&sTRKubn=10 "},
        {21, true, 0, "Scode=1726&sSno=SN-0001&sFName=ABCDEFGHIJKL&sRendou=1 "},
        {22, false, 0, "Scode=1726&sSno=SN-0001&sFName=ABCDEFGHIJKL&sRendou=0 "},
        {23, false, 0, "Scode=1726&sSno=SN-0001&sFName=ABCDEFGHIJKL&sRendou=0 "},
        {26, true, 1, "Scode=1726&sSno=SN-0001&sFName=ABCDEFGHIJKL&sTRKubn=10 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.procType);
        EditionKbn = std::uint8_t(c.edition);
        TScriptedService service;
        // Types from 20 up are given the twelve-line cloud blocks.
        service.reply = listReply({}, c.procType >= 20);
        auto f = form(c.procType);
        f->bRendou = c.rendou;
        EXPECT_EQ(f->RequestServerList(), 1);
        ASSERT_EQ(service.written.size(), 1);
        EXPECT_TRUE(service.written[0].startsWith(QByteArray("GET /request.php?") + c.query + "HTTP/1.0\r\n"))
            << service.written[0].toStdString();
    }
    // EditionKbn is a global, so it is restored for the tests that follow.
    EditionKbn = 0;
}

TEST_F(ServerListTest, WithoutAServiceHostNothingIsContacted)
{
    QFile::remove(ExchangeSettingsPath());
    TScriptedService service;
    auto f = form(25);
    // With no settings file there is no ClientId, so the serial is empty.
    EXPECT_TRUE(f->Sserial.isEmpty());
    EXPECT_EQ(f->RequestServerList(), 0);
    // Neither the missing file nor the empty Host reaches the service: connects stays 0.
    EXPECT_EQ(service.connects, 0);
    EXPECT_EQ(messages.texts(), QStringList{checkHostIsSet()});

    writeSettings(QString(), 443, QString());
    messages.clear();
    EXPECT_EQ(f->RequestServerList(), 0);
    EXPECT_EQ(service.connects, 0);
    EXPECT_EQ(messages.texts(), QStringList{checkHostIsSet()});
}

// --- Over TLS against the stand-in of the service --------------------------------------------

namespace {

// Runs one TLS service for the suite, with folders registered once: cloud area 3 and relay folder
// 10. The "other" certificates are issued for localhost by another CA.
class ServerListStandInTest : public ServerListTest {
protected:
    static void SetUpTestSuite()
    {
        s_dir = std::make_unique<testkit::TempDir>();
        ASSERT_TRUE(standin::makeCertificates(s_dir->file(QStringLiteral("ca"))));
        ASSERT_TRUE(standin::makeCertificates(s_dir->file(QStringLiteral("other")), QStringLiteral("localhost"),
                                              QStringLiteral("Another CA")));
        s_standIn = std::make_unique<standin::ExchangeStandIn>();
        ASSERT_TRUE(s_standIn->start(s_dir->file(QStringLiteral("ca")), s_dir->file(QStringLiteral("state")), false));
        s_standIn->account(kId, QStringLiteral("ftp-secret"), {QStringLiteral("SN-0001")});
        s_standIn->folder(kId, QStringLiteral("cloud"), 3,
                          {{QStringLiteral("data_name"), QStringLiteral(u"株式会社　山田商店")},
                           {QStringLiteral("year"), QStringLiteral("7")},
                           {QStringLiteral("start"), QStringLiteral("2024-04-01 00:00")},
                           {QStringLiteral("end"), QStringLiteral("2025-03-31 00:00")},
                           {QStringLiteral("up"), QStringLiteral("2024-05-01 13:45:10")},
                           {QStringLiteral("password"), QStringLiteral("pw12")},
                           {QStringLiteral("version"), QStringLiteral("1701")},
                           {QStringLiteral("share"), QStringLiteral("2")},
                           {QStringLiteral("op"), QStringLiteral(u"  12山田")},
                           {QStringLiteral("pc"), QStringLiteral("PC-01")}});
        // Relay folder 10 lands at index 9 of the arrays.
        s_standIn->folder(kId, QStringLiteral("relay"), 10,
                          {{QStringLiteral("data_name"), QStringLiteral(u"中継")},
                           {QStringLiteral("up"), QStringLiteral("2024-06-01 09:00:00")},
                           {QStringLiteral("down"), QStringLiteral("2024-06-02 10:00:00")}});
    }
    static void TearDownTestSuite()
    {
        s_standIn.reset();
        s_dir.reset();
    }
    void SetUp() override
    {
        ServerListTest::SetUp();
        s_standIn->resetRequests();
        // Each test starts pointing at the service's TLS port with the CA that signed its
        // certificate.
        writeSettings(QStringLiteral("localhost"), s_standIn->tlsPort(), s_dir->file(QStringLiteral("ca/ca.pem")));
    }
    // Installs one fault with the given read timeout. It expects a result of 0 within the timeout
    // plus the patience, only the connection text, and F5 and F12 disabled.
    void faultThenFail(const QJsonObject& AFault, int AReadTimeout = 10)
    {
        writeSettings(QStringLiteral("localhost"), s_standIn->tlsPort(), s_dir->file(QStringLiteral("ca/ca.pem")),
                      AReadTimeout);
        s_standIn->fault(AFault);
        messages.clear();
        auto f = form(25);
        QElapsedTimer t;
        t.start();
        EXPECT_EQ(f->RequestServerList(), 0);
        // Ended by the time-out, not by a wait without end (the bound is the tests' patience
        // beyond it: a busy machine stretches what takes moments).
        EXPECT_LT(t.elapsed(), AReadTimeout * 1000 + testkit::kPatienceMs);
        EXPECT_EQ(messages.texts(), QStringList{kNoConnection});
        EXPECT_FALSE(f->F5->isEnabled() || f->F12->isEnabled());
    }

    static inline std::unique_ptr<testkit::TempDir> s_dir;
    static inline std::unique_ptr<standin::ExchangeStandIn> s_standIn;
};

} // namespace

TEST_F(ServerListStandInTest, TheCloudListRoundTrip)
{
    auto f = form(25);
    ASSERT_EQ(f->RequestServerList(), 1) << messages.texts().join(QLatin1Char('|')).toStdString();
    // The FTP address and password come from the service's reply, not from the settings file.
    EXPECT_EQ(f->Ftp_Add, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(f->Ftp_Pass, QStringLiteral("ftp-secret"));
    EXPECT_EQ(f->Fol_Name[2], QStringLiteral("FOLDER03"));
    EXPECT_EQ(f->Data_Name[2], QStringLiteral(u"株式会社　山田商店"));
    EXPECT_EQ(f->Kaikei_Nend[2], QStringLiteral("7"));
    EXPECT_EQ(f->Wp_Day[2], QStringLiteral("2024/05/01 13:45:10"));
    // Area 3 has no download time, so "-" is shown.
    EXPECT_EQ(f->Dn_Day2[2], QStringLiteral("-"));
    // The holder keeps its leading blanks exactly as the service stores them.
    EXPECT_EQ(f->Op_Name[2], QStringLiteral(u"  12山田"));
    EXPECT_EQ(f->Pc_Name[2], QStringLiteral("PC-01"));
    EXPECT_TRUE(f->Data_Name[0].isEmpty());
    const QList<QByteArray> requests = s_standIn->requests();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0],
              QByteArray("GET /request.php?Scode=1726&sSno=SN-0001&sFName=ABCDEFGHIJKL&sRendou=0 "
                         "HTTP/1.0\r\nHost: localhost\r\nUser-Agent: Bellora\r\nConnection: Close\r\n\r\n"));
}

TEST_F(ServerListStandInTest, TheRelayListRoundTrip)
{
    auto f = form(2);
    ASSERT_EQ(f->RequestServerList(), 1);
    // Folder 10 is read into index 9, and its download is shown because it is later than its
    // upload.
    EXPECT_EQ(f->Data_Name[9], QStringLiteral(u"中継"));
    EXPECT_EQ(f->Up_Day[9], QStringLiteral("2024/06/01 09:00"));
    EXPECT_EQ(f->Dn_Day2[9], QStringLiteral("2024/06/02 10:00"));
    EXPECT_TRUE(f->Data_Name[2].isEmpty());
    ASSERT_EQ(s_standIn->requests().size(), 1);
    EXPECT_TRUE(
        s_standIn->requests()[0].startsWith("GET /request.php?Scode=1721&sSno=SN-0001&sFName=ABCDEFGHIJKL HTTP/1.0"));
}

TEST_F(ServerListStandInTest, AnUnknownIdAndAServerError)
{
    AccInf.WEB_HOLDER = QStringLiteral("UNKNOWN00000");
    auto f = form(25);
    EXPECT_EQ(f->RequestServerList(), 0);
    // An unknown ID gives the check-ID text.
    EXPECT_EQ(messages.texts(), QStringList{kCheckId});
    AccInf.WEB_HOLDER = kId;
    messages.clear();
    s_standIn->fault(
        {{QStringLiteral("mode"), QStringLiteral("code")}, {QStringLiteral("code"), QStringLiteral("951")}});
    EXPECT_EQ(f->RequestServerList(), 0);
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral(u"　\r\nサーバーエラー(951)\r\n ")});
    // After a server-error code F5 and F12 stay enabled.
    EXPECT_TRUE(f->F5->isEnabled() && f->F12->isEnabled());
}

TEST_F(ServerListStandInTest, TheServicesFaultsEndInTheConnectionText)
{
    for (int after : {0, 3, 5, 8, 20, 100})
        faultThenFail({{QStringLiteral("mode"), QStringLiteral("cut")}, {QStringLiteral("after"), after}});
    faultThenFail({{QStringLiteral("mode"), QStringLiteral("nolf")}});
    // A single 200000-byte line must fail like any other broken reply.
    faultThenFail({{QStringLiteral("mode"), QStringLiteral("longline")}, {QStringLiteral("bytes"), 200000}});
    faultThenFail({{QStringLiteral("mode"), QStringLiteral("close")}});
    // The service stalls for ten seconds against a one-second read timeout, so it is the timeout
    // that ends the wait.
    faultThenFail({{QStringLiteral("mode"), QStringLiteral("stall")}, {QStringLiteral("seconds"), 10}}, 1);
}

TEST_F(ServerListStandInTest, AForeignCertificateFailsBeforeAnyRequest)
{
    // The "other" CA cannot verify the service's certificate, which gives the certificate text.
    writeSettings(QStringLiteral("localhost"), s_standIn->tlsPort(), s_dir->file(QStringLiteral("other/ca.pem")));
    auto f = form(25);
    EXPECT_EQ(f->RequestServerList(), 0);
    EXPECT_EQ(messages.texts(), QStringList{checkCertificate()});
    // A good certificate issued to another name than the host set: the host setting is what
    // to check.
    writeSettings(QStringLiteral("127.0.0.1"), s_standIn->tlsPort(), s_dir->file(QStringLiteral("ca/ca.pem")));
    messages.clear();
    EXPECT_EQ(f->RequestServerList(), 0);
    EXPECT_EQ(messages.texts(), QStringList{checkHostName(QStringLiteral("127.0.0.1"))});
    // Neither failure sent a request: both end during the TLS setup.
    EXPECT_EQ(s_standIn->count(), 0);
}

TEST_F(ServerListStandInTest, ARefusedPortAndASilentServerEndInTheConnectionText)
{
    // A port that nothing listens on.
    quint16 closedPort = 0;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        // The port is taken while probe listens, and probe closes it when it goes out of scope,
        // leaving nothing listening there.
        closedPort = probe.serverPort();
    }
    // A refused connection names the host and the port to check.
    writeSettings(QStringLiteral("localhost"), closedPort, s_dir->file(QStringLiteral("ca/ca.pem")));
    auto f = form(25);
    EXPECT_EQ(f->RequestServerList(), 0);
    EXPECT_EQ(messages.texts(), QStringList{checkHostAndPort(QStringLiteral("localhost"), closedPort)});

    // A server that takes the connection and never answers the handshake: the connect
    // time-out of the settings (one second here) ends the wait.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    // This settings file sets one-second timeouts and no ClientId.
    testkit::writeBytes(ExchangeSettingsPath(), QStringLiteral("[Service]\nHost=localhost\nPort=%1\nCaFile=%2\n"
                                                               "ConnectTimeout=1\nReadTimeout=1\n")
                                                    .arg(silent.serverPort())
                                                    .arg(s_dir->file(QStringLiteral("ca/ca.pem")))
                                                    .toUtf8());
    messages.clear();
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(f->RequestServerList(), 0);
    EXPECT_LT(t.elapsed(), testkit::kPatienceMs);
    EXPECT_EQ(messages.texts(), QStringList{checkHostAndPort(QStringLiteral("localhost"), silent.serverPort())});
    // The silent server takes the TCP connection but never completes TLS, so no request reaches
    // the service.
    EXPECT_EQ(s_standIn->count(), 0);
}
