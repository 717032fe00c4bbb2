// The relay processing types of the communication form against a scripted service: the
// checks before the list, the unattended sends and receives, and the relay-folder screen.

#include "CloudDataFixture.h"
#include "ListReplyBytes.h"
#include "ScriptedService.h"

#include "comm/DataTusinTransfers.h"
#include "comm/ExchangeSettings.h"

#include <QTimer>

namespace {

using listreply::TFolder;

// The transfers, recorded and answered as told.
class TRecordedTransfers : public IDataTusinTransfers {
public:
    QStringList calls;
    int sendResult = 0;
    bool unattendedResult = true;
    int SendData(TfmDataTusin& F) override
    {
        calls << QStringLiteral("send %1 row %2").arg(F.ProcType()).arg(F.cxgDt1Tbl1->FocusedRecordIndex());
        return sendResult;
    }
    int ReceiveData(TfmDataTusin& F) override
    {
        calls << QStringLiteral("receive %1").arg(F.ProcType());
        F.RestoreSW = true;
        return 0;
    }
    bool SendDataUnattended(TfmDataTusin& F) override
    {
        calls << QStringLiteral("unattended send %1").arg(F.ProcType());
        return unattendedResult;
    }
    bool ReceiveRelayUnattended(TfmDataTusin&, int AGroup) override
    {
        calls << QStringLiteral("unattended receive %1").arg(AGroup);
        return unattendedResult;
    }
    bool FinishRelayGroup(TfmDataTusin&, int AGroup) override
    {
        calls << QStringLiteral("finish %1").arg(AGroup);
        return true;
    }
};

TFolder folder(const QString& AName, const QString& APassword = QStringLiteral("cb1"))
{
    TFolder f;
    f.dataName = AName;
    f.password = APassword;
    return f;
}

} // namespace

class RelayTypesTest : public CloudDataTest {
protected:
    void SetUp() override
    {
        CloudDataTest::SetUp();
        data = cloudDataSet(QStringLiteral("0001"));
        open(data);
        AccInf.WEB_HOLDER2[1] = QStringLiteral("cash00000001");
        AccInf.PASWORD2[1] = QStringLiteral("cb1");
        testkit::writeBytes(
            ExchangeSettingsPath(),
            "[Service]\nHost=localhost\nPort=443\nClientId=SN-0001\nConnectTimeout=10\nReadTimeout=10\n");
    }
    void TearDown() override
    {
        setDataTusinTransfers(nullptr);
        CloudDataTest::TearDown();
    }
    int show(TfmDataTusin& AForm, int AType)
    {
        AForm.HistAdd = false;
        AForm.ManualFree = true;
        AForm.SetOptions({QStringLiteral("SyoriType=%1").arg(AType)});
        return AForm.ShowDisplay(istShowModal);
    }

    QString data;
    TScriptedService service;
};

TEST_F(RelayTypesTest, ACashBookReceiveFromAnEmptyFolderSaysThereIsNothing)
{
    service.reply = listreply::list({TFolder{}, folder(QStringLiteral(u"株式会社さくら"))}, false);
    TfmDataTusin form;
    EXPECT_EQ(show(form, 4), 0);
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral(u"　\r\n受信データがありません。\r\n ")});
    ASSERT_EQ(service.written.size(), 1);
    EXPECT_TRUE(service.written[0].contains("1721"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral(u"現金出納帳受信"));
}

TEST_F(RelayTypesTest, ACashBookSendIsRefusedOnDataWithApprovedEntries)
{
    execData(data, {QStringLiteral("INSERT INTO SIWAKE (REC, SWKREC, TAISHAKU, SCODE) VALUES (1, 1, 1, '0')"),
                    QStringLiteral("UPDATE SIWAKE2 SET SHONIN_OPCODE=10003 WHERE REC=1")});
    TfmDataTusin form;
    EXPECT_EQ(show(form, 3), -1);
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral(u"現在ご利用中のデータは承認済み仕訳が含まれます。\r\n"
                                                           u"現金出納帳通信処理は行えません。")});
    EXPECT_TRUE(service.written.isEmpty());
}

TEST_F(RelayTypesTest, SendsStopOnUnreceivedDataAndOtherwiseSendWithoutAScreen)
{
    auto transfers = std::make_shared<TRecordedTransfers>();
    setDataTusinTransfers(transfers);
    const struct {
        int type;
        std::vector<TFolder> folders;
        std::vector<int> answers;
        int result;
        QStringList calls;
        QStringList texts;
    } cases[] = {
        // The automatic send asks before it sends and ends silently.
        {7,
         {},
         {platform::MbYes},
         1,
         {QStringLiteral("unattended send 7")},
         {QStringLiteral(u"  \r\n中継サーバーにデータを送信します。\r\n ")}},
        {9,
         {},
         {platform::MbYes},
         1,
         {QStringLiteral("unattended send 9")},
         {QStringLiteral(u"  \r\n中継サーバーにデータを送信します。\r\n "),
          QStringLiteral(u"　\r\n送信処理が終了しました。\r\n　")}},
        {3, {}, {platform::MbNo}, -1, {}, {QStringLiteral(u"  \r\n中継サーバーにデータを送信します。\r\n ")}},
        {7,
         {TFolder{}, TFolder{}, folder(QStringLiteral(u"マスター"))},
         {platform::MbYes},
         -1,
         {},
         {QStringLiteral(u"  \r\n中継サーバーにデータを送信します。\r\n "),
          QStringLiteral(u"　\r\n中継サーバーに未受信の全データが存在しますので送信できません。\r\n ")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        messages.clear();
        transfers->calls.clear();
        for (int a : c.answers)
            messages.answer(a);
        service.reply = listreply::list(c.folders, false);
        TfmDataTusin form;
        EXPECT_EQ(show(form, c.type), c.result);
        EXPECT_EQ(transfers->calls, c.calls);
        EXPECT_EQ(messages.texts(), c.texts);
    }
}

TEST_F(RelayTypesTest, AnUnattendedReceiveEndsWithItsMessage)
{
    // Folder 03 holds this company's master data of the same year with the same password.
    TFolder master = folder(QStringLiteral(u"株式会社さくら"));
    service.reply = listreply::list({TFolder{}, TFolder{}, master}, false);
    TfmDataTusin form;
    EXPECT_EQ(show(form, 6), 0);
    EXPECT_EQ(form.SyoriG, 2);
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral(u"　\r\n受信処理が正常に終了していません。\r\n ")});
    // A wrong password stops it before the receive.
    messages.clear();
    service.reply =
        listreply::list({TFolder{}, TFolder{}, folder(QStringLiteral(u"株式会社さくら"), QStringLiteral("xx"))}, false);
    TfmDataTusin again;
    EXPECT_EQ(show(again, 6), -1);
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral(u"　\r\nパスワードが違います。\r\n ")});
}

TEST_F(RelayTypesTest, TheSendScreenSendsIntoTheFocusedFolderAndStaysOpenAfterAFailure)
{
    auto transfers = std::make_shared<TRecordedTransfers>();
    setDataTusinTransfers(transfers);
    AccInf.WEB_HOLDER = QStringLiteral("abcd12345678");
    AccInf.PASWORD = QStringLiteral("pw12");
    service.reply = listreply::list({folder(QStringLiteral(u"株式会社さくら"))}, false);
    TfmDataTusin form;
    QTimer::singleShot(0, &form, [&] {
        EXPECT_EQ(form.windowTitle(), QStringLiteral(u"データ送信"));
        form.cxgDt1Tbl1->SetFocusedRecordIndex(1);
        transfers->sendResult = 1;
        form.F1Click(form.F12);
        EXPECT_TRUE(form.isVisible());
        transfers->sendResult = 0;
        form.F1Click(form.F12);
    });
    EXPECT_EQ(show(form, 1), 0);
    EXPECT_EQ(transfers->calls, (QStringList{QStringLiteral("send 1 row 1"), QStringLiteral("send 1 row 1")}));
    // The list was asked for before the screen and again on its first activation.
    EXPECT_EQ(service.written.size(), 2);
}

TEST_F(RelayTypesTest, ACashBookSendEndsSilentlyWhileTheProgramsVersionUpWindowIsOpen)
{
    auto transfers = std::make_shared<TRecordedTransfers>();
    setDataTusinTransfers(transfers);
    QWidget versionUp;
    versionUp.setWindowTitle(QStringLiteral(u"現金出納帳バージョンアップ"));
    versionUp.show();
    TfmDataTusin form;
    EXPECT_EQ(show(form, 9), -1);
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_TRUE(service.written.isEmpty());
    EXPECT_TRUE(transfers->calls.isEmpty());
    // A hidden window of that title does not count.
    versionUp.hide();
    messages.answer(platform::MbNo);
    TfmDataTusin again;
    EXPECT_EQ(show(again, 9), -1);
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral(u"  \r\n中継サーバーにデータを送信します。\r\n ")});
}
