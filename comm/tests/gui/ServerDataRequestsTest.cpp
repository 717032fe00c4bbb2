// The requests on the data the service keeps, against the loopback stand-in of the service:
// deleting a relay folder's (1752) or a cloud-share area's (1754) data, and setting an
// area's share state (1731).

#include "CommFormFixture.h"

#include "comm/ExchangeSettings.h"
#include "comm/ServiceExchange.h"
#include "comm/TusinSettiPas.h"
#include "testkit/ScopedEnv.h"
#include "testkit/TempDir.h"
#include "tools/standin/ExchangeStandIn.h"
#include "ui/GridRecords.h"
#include "ui/GridView.h"
#include "ui/KeyEdit.h"
#include "ui/KeyStyleControls.h"
#include "ui/tests/gui/ModalScript.h"

#include <QJsonObject>
#include <QLabel>
#include <QTest>

#include <algorithm>
#include <memory>

namespace {

// The account ID registered with the service. It is sent as sFName in every expected query.
const QString kId = QStringLiteral("ABCDEFGHIJKL");
// Shown when the share-state request meets an unknown ID. A delete with an unknown ID shows the
// server-error text with code 920 instead.
const QString kCheckId = QStringLiteral(u"　\r\nサーバーに接続出来ません、通信IDを確認して下さい。\r\n ");
const QString kNoConnection = QStringLiteral(u"　\r\nサーバーに接続出来ません。\r\n ");

// Builds the exact HTTP/1.0 request bytes the service is expected to receive, headers included, so
// whole requests can be compared.
QByteArray request(const QByteArray& AQuery)
{
    return "GET /request.php?" + AQuery +
           " HTTP/1.0\r\nHost: localhost\r\nUser-Agent: Bellora\r\nConnection: Close\r\n\r\n";
}

// Runs one TLS service for the whole suite, with its certificates in a temporary directory. Each
// test gets its own data root, a settings file pointing at that service, and freshly registered
// folders.
class ServerDataRequestsTest : public CommFormTest {
protected:
    static void SetUpTestSuite()
    {
        s_dir = std::make_unique<testkit::TempDir>();
        ASSERT_TRUE(standin::makeCertificates(s_dir->file(QStringLiteral("ca"))));
        s_standIn = std::make_unique<standin::ExchangeStandIn>();
        // The certificate directory made on the line above is the one the service starts with;
        // "state" names its state file.
        ASSERT_TRUE(s_standIn->start(s_dir->file(QStringLiteral("ca")), s_dir->file(QStringLiteral("state")), false));
        // SN-0001 is the serial that the settings' ClientId also gives, and it appears as sSno in
        // every query.
        s_standIn->account(kId, QStringLiteral("ftp-secret"), {QStringLiteral("SN-0001")});
    }
    static void TearDownTestSuite()
    {
        s_standIn.reset();
        s_dir.reset();
    }
    void SetUp() override
    {
        CommFormTest::SetUp();
        // The data root is set before the settings are written to ExchangeSettingsPath() on the
        // next line.
        m_root = std::make_unique<testkit::ScopedEnv>("VELMAR_DATA_ROOT", m_dir.path());
        // ConnectTimeout and ReadTimeout are in seconds, and the port is the service's TLS port.
        testkit::writeBytes(ExchangeSettingsPath(),
                            QStringLiteral("[Service]\nHost=localhost\nPort=%1\nCaFile=%2\nClientId=SN-0001\n"
                                           "ConnectTimeout=10\nReadTimeout=10\n")
                                .arg(s_standIn->tlsPort())
                                .arg(s_dir->file(QStringLiteral("ca/ca.pem")))
                                .toUtf8());
        AccInf.WEB_HOLDER = kId;
        // Folders are registered again for every test because earlier tests delete their data.
        registerFolders();
    }
    // Relay folder 2 with data, and cloud area 3 with its password, held by another operator.
    static void registerFolders()
    {
        // Relay folder 2 becomes fSname=02 in queries and grid row 1 in formOn; cloud area 3
        // becomes fSname=03 and grid row 2.
        s_standIn->folder(kId, QStringLiteral("relay"), 2,
                          {{QStringLiteral("data_name"), QStringLiteral(u"中継データ")}});
        s_standIn->folder(kId, QStringLiteral("cloud"), 3,
                          {{QStringLiteral("data_name"), QStringLiteral(u"株式会社さくら")},
                           {QStringLiteral("password"), QStringLiteral("pw12")},
                           {QStringLiteral("share"), QStringLiteral("2")},
                           {QStringLiteral("op"), QStringLiteral(u"  12山田")},
                           {QStringLiteral("pc"), QStringLiteral("PC-01")}});
        // Clears the request log so the registration traffic is not counted by any test.
        s_standIn->resetRequests();
    }
    void TearDown() override
    {
        m_root.reset();
        CommFormTest::TearDown();
    }

    // A form of AProcType whose grid row AIndex shows the folder's data and has the focus.
    std::unique_ptr<TfmDataTusin> formOn(int AProcType, int AIndex)
    {
        // Builds a form of the given type and fetches the list, which must succeed. It then fills
        // row AIndex's columns colCs to colVer with "x" so that rowCleared can detect an emptied
        // row, and focuses that row.
        auto f = std::make_unique<TfmDataTusin>();
        f->SetProcType(AProcType);
        EXPECT_EQ(f->RequestServerList(), 1);
        TcxGridDataController* rows = f->cxgDt1Tbl1->DataController();
        for (int c = TfmDataTusin::colCs; c <= TfmDataTusin::colVer; ++c)
            rows->SetValue(AIndex, c, QStringLiteral("x"));
        rows->SetValue(AIndex, TfmDataTusin::colName, f->Data_Name[AIndex]);
        rows->SetValue(AIndex, TfmDataTusin::colNo, QString::number(AIndex + 1));
        f->cxgDt1Tbl1->SetFocusedRecordIndex(AIndex);
        // The list request and its messages are dropped, so only the action under test is counted.
        s_standIn->resetRequests();
        messages.clear();
        return f;
    }
    static bool rowCleared(TfmDataTusin& AForm, int AIndex)
    {
        // A row counts as cleared only when every column from colCs to colVer reads as empty text.
        for (int c = TfmDataTusin::colCs; c <= TfmDataTusin::colVer; ++c)
            if (!TfmDataTusin::VariantToText(AForm.cxgDt1Tbl1->DataController()->Value(AIndex, c)).isEmpty())
                return false;
        return true;
    }

    testkit::TempDir m_dir;
    std::unique_ptr<testkit::ScopedEnv> m_root;
    // The directory and the service are static, shared by every test of the suite and released in
    // TearDownTestSuite.
    static inline std::unique_ptr<testkit::TempDir> s_dir;
    static inline std::unique_ptr<standin::ExchangeStandIn> s_standIn;
};

} // namespace

TEST_F(ServerDataRequestsTest, ARelayFolderIsEmptiedAfterTheOperatorsYes)
{
    auto f = formOn(2, 1);
    // No to the confirmation: no request reaches the service and the row keeps its values.
    messages.answer(platform::MbNo);
    EXPECT_TRUE(f->DeleteServerData());
    EXPECT_EQ(s_standIn->count(), 0);
    EXPECT_FALSE(rowCleared(*f, 1));

    messages.clear();
    messages.answer(platform::MbYes);
    EXPECT_TRUE(f->DeleteServerData());
    ASSERT_EQ(s_standIn->requests().size(), 1);
    // The folder number is sent with two digits, so folder 2 is sent as "02".
    EXPECT_EQ(s_standIn->requests()[0], request("Scode=1752&sSno=SN-0001&sFName=ABCDEFGHIJKL&fSname=02"));
    EXPECT_EQ(messages.texts(),
              (QStringList{QStringLiteral(u"　\r\n選択した中継サーバーのデータを削除します。実行しますか？\r\n "),
                           QStringLiteral(u"　\r\n中継サーバーのデータを削除しました。\r\n ")}));
    EXPECT_TRUE(rowCleared(*f, 1));
    // The No. column survives the clearing, while the data columns do not.
    EXPECT_EQ(TfmDataTusin::VariantToText(f->cxgDt1Tbl1->DataController()->Value(1, TfmDataTusin::colNo)),
              QStringLiteral("2"));
    // A fresh list shows the folder really emptied on the service.
    ASSERT_EQ(f->RequestServerList(), 1);
    EXPECT_TRUE(f->Data_Name[1].isEmpty());
}

TEST_F(ServerDataRequestsTest, ACloudAreaIsEmptiedOnlyAfterItsPassword)
{
    auto f = formOn(25, 2);
    // One script step per showing of the password dialog: the first step cancels with ESC, and the
    // second types the password, ticks the box and presses OK.
    ModalScript script("TfmTusinSettiPas",
                       {[](QWidget& w) { QTest::mouseClick(static_cast<TfmTusinSettiPas&>(w).btnESC, Qt::LeftButton); },
                        [](QWidget& w) {
                            auto& d = static_cast<TfmTusinSettiPas&>(w);
                            QTest::keyClicks(d.txtConPasswd, QStringLiteral("pw12"));
                            // The click goes to x = 8 at half height, on the left part of the
                            // widget, rather than to its centre.
                            QTest::mouseClick(d.CheckBox1, Qt::LeftButton, {}, QPoint(8, d.CheckBox1->height() / 2));
                            QTest::mouseClick(d.btnOK, Qt::LeftButton);
                        }});
    EXPECT_TRUE(f->DeleteServerData());
    // The cancelled dialog sends nothing, but its Label2 already shows the area password pw12.
    EXPECT_EQ(s_standIn->count(), 0);
    EXPECT_EQ(f->fmTusinSettiPas->Label2->text(), QStringLiteral("pw12"));

    EXPECT_TRUE(f->DeleteServerData());
    // Two runs mean the dialog was shown once for each delete.
    EXPECT_EQ(script.Ran(), 2u);
    ASSERT_EQ(s_standIn->requests().size(), 1);
    EXPECT_EQ(s_standIn->requests()[0], request("Scode=1754&sSno=SN-0001&sFName=ABCDEFGHIJKL&fSname=03"));
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral(u"　\r\nクラウドシェアのデータを削除しました。\r\n ")});
    EXPECT_TRUE(rowCleared(*f, 2));
    // After the area is emptied F5 is disabled.
    EXPECT_FALSE(f->F5->isEnabled());
}

// The area password as the operator meets it: the key pressed on the screen, the box ticked
// and the password typed in the real dialog, its OK clicked. A refusal says why, keeps the
// dialog open and sends nothing; only a ticked box with the exact password reaches the
// service, for the delete (F5, 1754) and the release of the in-use mark (F4, 1731) alike.
TEST_F(ServerDataRequestsTest, TheAreaPasswordStopsWhatItGuardsUntilItIsRight)
{
    // Only the ticked box with exactly "pw12" is accepted. The comparison is case-sensitive, so
    // "PW12" is refused.
    const struct {
        const char* name;
        bool tick;
        const char* typed;
        const char16_t* refusal; // nullptr: accepted
    } answers[] = {
        {"box unticked, right password", false, "pw12", nullptr},
        {"box ticked, wrong password", true, "pw13", u"パスワードが違います。"},
        {"box ticked, password in another case", true, "PW12", u"パスワードが違います。"},
        {"box ticked, right password", true, "pw12", nullptr},
    };
    const struct {
        Qt::Key key;
        const char* scode;
        const char16_t* unticked;
    } guards[] = {
        {Qt::Key_F5, "Scode=1754", u"「削除処理を実行します」をチェックしてください。"},
        {Qt::Key_F4, "Scode=1731", u"「解除処理を実行します」をチェックしてください。"},
    };
    for (const auto& g : guards) {
        for (const auto& a : answers) {
            SCOPED_TRACE(std::string(g.scode) + ": " + a.name);
            // The folders are registered again on every pass, so a delete accepted in an earlier
            // pass does not leave area 3 empty.
            registerFolders();
            auto f = formOn(25, 2);
            if (g.key == Qt::Key_F4)
                f->cxgDt1Tbl1->DataController()->SetValue(2, TfmDataTusin::colCs, QStringLiteral(u"使用中"));
            else
                f->F5->setEnabled(true);
            f->show();
            const bool accepted = a.tick && QString::fromLatin1(a.typed) == QStringLiteral("pw12");
            bool freshBox = false;
            bool stayedOpen = false;
            ModalScript script("TfmTusinSettiPas", {[&](QWidget& w) {
                                   auto& d = static_cast<TfmTusinSettiPas&>(w);
                                   // Checked on entry: each showing must start with the box
                                   // unticked and the password empty, even when an earlier pass
                                   // left them filled.
                                   freshBox = !d.CheckBox1->isChecked() && d.txtConPasswd->text().isEmpty();
                                   if (a.tick) // on the box itself, as a hand would
                                       QTest::mouseClick(d.CheckBox1, Qt::LeftButton, {},
                                                         QPoint(8, d.CheckBox1->height() / 2));
                                   QTest::keyClicks(d.txtConPasswd, QString::fromLatin1(a.typed));
                                   QTest::mouseClick(d.btnOK, Qt::LeftButton);
                                   // Lets the OK click's refusal finish before the dialog's
                                   // visibility is read.
                                   QCoreApplication::processEvents();
                                   stayedOpen = d.isVisible();
                                   if (stayedOpen)
                                       QTest::mouseClick(d.btnESC, Qt::LeftButton);
                               }});
            // The key goes to the grid, the way the operator's key would.
            QTest::keyClick(f->cxgDt1Tbl1, g.key);
            EXPECT_EQ(script.Ran(), 1u);
            EXPECT_TRUE(freshBox) << "every showing starts unticked and empty";
            EXPECT_EQ(stayedOpen, !accepted);
            const QList<QByteArray> requests = s_standIn->requests();
            // Only requests carrying the guard's Scode are counted, so other traffic cannot make a
            // refusal look sent.
            const auto sent = std::count_if(requests.begin(), requests.end(),
                                            [&](const QByteArray& r) { return r.contains(g.scode); });
            EXPECT_EQ(sent, accepted ? 1 : 0);
            if (!accepted) {
                // An unticked box with the right password gives the guard's own text; the other
                // refusals give the answer's text.
                EXPECT_TRUE(messages.texts().contains(QString::fromUtf16(a.refusal ? a.refusal : g.unticked)))
                    << messages.texts().join(QLatin1Char('|')).toStdString();
                EXPECT_FALSE(rowCleared(*f, 2));
            }
            f->hide();
        }
    }
}

TEST_F(ServerDataRequestsTest, AnEmptyRowAsksNothingAndFailuresAreShown)
{
    auto f = formOn(2, 4);
    // Row 4 holds no data, so the form shows the no-data text without asking and sends nothing.
    EXPECT_TRUE(f->DeleteServerData());
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral(u"  \r\n選択したフォルダには、データは存在しません。\r\n ")});
    EXPECT_EQ(s_standIn->count(), 0);

    // An unknown ID is a server error like any other for a delete.
    f = formOn(2, 1);
    AccInf.WEB_HOLDER = QStringLiteral("UNKNOWN00000");
    messages.answer(platform::MbYes);
    EXPECT_TRUE(f->DeleteServerData());
    // For a delete, the unknown ID shows as server error 920 rather than the check-ID text.
    EXPECT_EQ(messages.texts().last(), QStringLiteral(u"　\r\nサーバーエラー(920)\r\n "));
    EXPECT_FALSE(rowCleared(*f, 1));

    AccInf.WEB_HOLDER = kId;
    messages.clear();
    messages.answer(platform::MbYes);
    // The service closes the connection: the delete still returns true, shows the connection text
    // and keeps the row.
    s_standIn->fault({{QStringLiteral("mode"), QStringLiteral("close")}});
    EXPECT_TRUE(f->DeleteServerData());
    EXPECT_EQ(messages.texts().last(), kNoConnection);
    EXPECT_FALSE(rowCleared(*f, 1));
}

TEST_F(ServerDataRequestsTest, TheShareStateOfAnArea)
{
    TfmDataTusin f;
    f.SetProcType(25);
    // Both names are query-encoded before use. Only the query up to "fOpName=" is compared, so
    // their encoded form is not fixed here.
    f.fOpName = EncodeQueryValue(QStringLiteral(u"  12山田"));
    f.fPcName = EncodeQueryValue(QStringLiteral("PC-01"));
    EXPECT_TRUE(f.RequestSetShareState(3, 1));
    ASSERT_EQ(s_standIn->requests().size(), 1);
    EXPECT_TRUE(s_standIn->requests()[0].startsWith(
        "GET /request.php?Scode=1731&sSno=SN-0001&sFName=ABCDEFGHIJKL&fSname=03&fShare=1&fOpName="));
    EXPECT_TRUE(messages.texts().isEmpty());

    AccInf.WEB_HOLDER = QStringLiteral("UNKNOWN00000");
    // An unknown ID returns false and shows the check-ID text, not a server-error code.
    EXPECT_FALSE(f.RequestSetShareState(3, 2));
    EXPECT_EQ(messages.texts(), QStringList{kCheckId});
    AccInf.WEB_HOLDER = kId;
    messages.clear();
    s_standIn->fault(
        {{QStringLiteral("mode"), QStringLiteral("code")}, {QStringLiteral("code"), QStringLiteral("951")}});
    EXPECT_FALSE(f.RequestSetShareState(3, 2));
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral(u"　\r\nサーバーエラー(951)\r\n ")});

    // A failed exchange is the caller's to handle.
    messages.clear();
    s_standIn->fault({{QStringLiteral("mode"), QStringLiteral("close")}});
    // A closed connection is not reported by the request itself: it throws EServiceExchange and
    // shows nothing.
    EXPECT_THROW(f.RequestSetShareState(3, 2), EServiceExchange);
    EXPECT_TRUE(messages.texts().isEmpty());
}
