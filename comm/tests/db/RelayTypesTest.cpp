// The relay processing types of the communication form against a scripted service: the
// checks before the list, the unattended sends and receives, and the relay-folder screen.

#include "CloudDataFixture.h"
#include "ListReplyBytes.h"
#include "ScriptedService.h"
#include "testkit/Patience.h"

#include "comm/ExchangeSettings.h"
#include "comm/TransferFolders.h"
#include "platform/MessageSink.h"
#include "ui/GridView.h"
#include "ui/PlButton.h"

#include <QApplication>
#include <QDir>
#include <QHostAddress>
#include <QTcpServer>
#include <QTest>
#include <QTimer>

namespace {

using listreply::TFolder;

// A port on this machine where nothing listens: an upload to it is refused at once.
int closedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

// The list reply of AFolders naming this machine as the FTP host.
QByteArray localList(const std::vector<TFolder>& AFolders)
{
    return listreply::list(AFolders, false).replace("ftp.example.jp", "127.0.0.1");
}

TFolder folder(const QString& AName, const QString& APassword = QStringLiteral("cb1"))
{
    TFolder f;
    f.dataName = AName;
    f.password = APassword;
    return f;
}

// With each message, the windows shown at that moment (passed on to the sink before it).
class TWindowsAtMessage : public platform::MessageSink {
public:
    TWindowsAtMessage() : m_previous(&platform::messageSink()) { platform::setMessageSink(this); }
    ~TWindowsAtMessage() override { platform::setMessageSink(m_previous); }
    int show(const platform::MessageRequest& ARequest) override
    {
        QStringList shown;
        for (const QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                shown << QString::fromLatin1(w->metaObject()->className());
        windows << shown.join(QLatin1Char(','));
        return m_previous->show(ARequest);
    }
    QStringList windows;

private:
    platform::MessageSink* m_previous;
};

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
        SystemDef.TEMP = dir.file(QStringLiteral("temp"));
        SystemDef.APPTEMP = dir.file(QStringLiteral("apptemp"));
        testkit::writeBytes(
            ExchangeSettingsPath(),
            QStringLiteral("[Service]\nHost=localhost\nPort=443\nClientId=SN-0001\nConnectTimeout=10\nReadTimeout=10\n"
                           "FtpPort=%1\n")
                .arg(closedPort())
                .toUtf8());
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

// The unattended sends run through to the upload (refused here: no FTP server listens),
// which shows that the screen started them.
TEST_F(RelayTypesTest, SendsStopOnUnreceivedDataAndOtherwiseSendWithoutAScreen)
{
    const QString ask = QStringLiteral(u"  \r\n中継サーバーにデータを送信します。\r\n ");
    const QString refused = QStringLiteral(u"　\r\nサーバーの接続に失敗しました。\r\n ");
    const struct {
        int type;
        std::vector<TFolder> folders;
        std::vector<int> answers;
        int result;
        QStringList texts;
    } cases[] = {
        // The automatic send asks before it sends and ends without a message of its own.
        {7, {}, {platform::MbYes}, 1, {ask, refused}},
        {9, {}, {platform::MbYes}, 1, {ask, refused, QStringLiteral(u"　\r\n送信処理が終了しました。\r\n　")}},
        {3, {}, {platform::MbNo}, -1, {ask}},
        {7,
         {TFolder{}, TFolder{}, folder(QStringLiteral(u"マスター"))},
         {platform::MbYes},
         -1,
         {ask, QStringLiteral(u"　\r\n中継サーバーに未受信の全データが存在しますので送信できません。\r\n ")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        messages.clear();
        for (int a : c.answers)
            messages.answer(a);
        service.reply = localList(c.folders);
        TfmDataTusin form;
        EXPECT_EQ(show(form, c.type), c.result);
        EXPECT_EQ(messages.texts(), c.texts);
        EXPECT_TRUE(QDir(SendWorkFolder()).entryList(QDir::Files).isEmpty());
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
    AccInf.WEB_HOLDER = QStringLiteral("abcd12345678");
    AccInf.PASWORD = QStringLiteral("pw12");
    service.reply = localList({folder(QStringLiteral(u"株式会社さくら"))});
    TfmDataTusin form;
    const QString ask = QStringLiteral(u"　\r\n中継サーバーの No.2 フォルダに、現在利用中のデータを送信します。"
                                       u"実行しますか？\r\n ");
    QTimer::singleShot(0, &form, [&] {
        EXPECT_EQ(form.windowTitle(), QStringLiteral(u"データ送信"));
        // The screen asks for the list again once it is first active; the operator's keys
        // come after that, as they do on a screen the operator can see.
        ASSERT_TRUE(QTest::qWaitFor([&] { return service.written.size() == 2; }, testkit::kPatienceMs));
        form.cxgDt1Tbl1->SetFocusedRecordIndex(1);
        // Declined, then refused at the upload: the screen stays open for another try.
        messages.answer(platform::MbNo);
        QTest::mouseClick(form.F12, Qt::LeftButton);
        messages.answer(platform::MbYes);
        QTest::mouseClick(form.F12, Qt::LeftButton);
        EXPECT_TRUE(form.isVisible());
        QTest::mouseClick(form.ESC, Qt::LeftButton);
    });
    EXPECT_EQ(show(form, 1), 0);
    EXPECT_EQ(messages.texts(), (QStringList{ask, ask, QStringLiteral(u"　\r\nサーバーの接続に失敗しました。\r\n ")}));
    // The list was asked for before the screen, again on its first activation and before the
    // upload.
    EXPECT_EQ(service.written.size(), 3);
    EXPECT_TRUE(QDir(SendWorkFolder()).entryList(QDir::Files).isEmpty());
}

TEST_F(RelayTypesTest, ACashBookSendEndsSilentlyWhileTheProgramsVersionUpWindowIsOpen)
{
    QWidget versionUp;
    versionUp.setWindowTitle(QStringLiteral(u"現金出納帳バージョンアップ"));
    versionUp.show();
    TfmDataTusin form;
    EXPECT_EQ(show(form, 9), -1);
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_TRUE(service.written.isEmpty());
    // A hidden window of that title does not count.
    versionUp.hide();
    messages.answer(platform::MbNo);
    TfmDataTusin again;
    EXPECT_EQ(show(again, 9), -1);
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral(u"  \r\n中継サーバーにデータを送信します。\r\n ")});
}

// Pictures of the relay-folder screens of the send, the receive and the server check, for a
// look by eye (written only when VELMAR_SHOT_DIR names a folder).
TEST_F(RelayTypesTest, Screenshots)
{
    AccInf.WEB_HOLDER = QStringLiteral("abcd12345678");
    AccInf.PASWORD = QStringLiteral("pw12");
    service.reply = localList({folder(QStringLiteral(u"株式会社あおば")), folder(QStringLiteral(u"株式会社さくら"))});
    const QString out = qEnvironmentVariable("VELMAR_SHOT_DIR");
    for (const int type : {1, 2, 8}) {
        SCOPED_TRACE(type);
        TfmDataTusin form;
        bool shown = false;
        QTimer::singleShot(0, &form, [&] {
            form.cxgDt1Tbl1->SetFocusedRecordIndex(1);
            QApplication::processEvents();
            shown = form.isVisible();
            if (!out.isEmpty())
                form.grab().save(out + QStringLiteral("/DataTusin%1.png").arg(type));
            QTest::mouseClick(form.ESC, Qt::LeftButton);
        });
        show(form, type);
        EXPECT_TRUE(shown);
    }
}

// What a relay type meets (a list that fails, folders that refuse, a send that fails) is told
// once its wait window has gone.
TEST_F(RelayTypesTest, WhatTheRelayTypesMeetIsToldWithNoWaitWindowShown)
{
    const QString ask = QStringLiteral(u"  \r\n中継サーバーにデータを送信します。\r\n ");
    const QString noConnection = QStringLiteral(u"　\r\nサーバーに接続出来ません。\r\n ");
    const struct {
        const char* name;
        int type;
        bool refuse;
        std::vector<TFolder> folders;
        int result;
        QStringList texts;
    } cases[] = {
        {"the list fails", 4, true, {}, 0, {noConnection}},
        {"nothing to receive", 10, false, {}, 0, {QStringLiteral(u"　\r\n受信データがありません。\r\n ")}},
        {"the upload fails",
         9,
         false,
         {},
         1,
         {ask, QStringLiteral(u"　\r\nサーバーの接続に失敗しました。\r\n "),
          QStringLiteral(u"　\r\n送信処理が終了しました。\r\n　")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        messages.answer(platform::MbYes);
        service.refuse = c.refuse;
        service.reply = localList(c.folders);
        TWindowsAtMessage at;
        TfmDataTusin form;
        EXPECT_EQ(show(form, c.type), c.result);
        ASSERT_EQ(messages.texts().size(), c.texts.size());
        EXPECT_TRUE(messages.texts()[0].startsWith(c.texts[0].chopped(3))) << messages.texts()[0].toStdString();
        EXPECT_EQ(messages.texts().mid(1), c.texts.mid(1));
        EXPECT_EQ(at.windows, QStringList(c.texts.size(), QString()));
        EXPECT_TRUE(form.isEnabled());
    }
}
