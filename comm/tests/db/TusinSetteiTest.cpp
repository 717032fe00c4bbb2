// The communication-settings dialog on embedded data sets: the ID as the mask shows it,
// the cloud-share settings closed every way the operator can, the share button with an
// area screen double, the cash-book settings and the approval test.

#include "CloudDataFixture.h"

#include "comm/TusinSettei.h"
#include "ui/KeyEdit.h"
#include "ui/KeyStyleControls.h"
#include "ui/PlButton.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include <functional>

// Drives the communication-settings dialog against data sets made by cloudDataSet, and checks what
// it shows, what it writes to ACCDEF1 and TUSIN_ID, and which messages the scripted sink records.
// Each test gets a dialog from dialog() and queues its operator steps with whenShown. The steps
// then run from the event loop once the modal Cloud_Set or ShowDisplay call has shown the dialog,
// and the stored rows are read back with accdef1 or rowsData after that call returns. Answers to
// confirmations are queued on messages before the dialog opens, in the order they will be asked.
class TusinSetteiTest : public CloudDataTest {
protected:
    // The dialog as the data-selection dialog keeps it; AStep runs once it is shown.
    std::unique_ptr<TfrmTusinSettei> dialog()
    {
        // HistAdd and ManualFree are set before anything is shown. The caller owns the dialog
        // through the unique_ptr, so each test or loop pass destroys its own dialog.
        auto d = std::make_unique<TfrmTusinSettei>();
        d->HistAdd = false;
        d->ManualFree = true;
        return d;
    }
    // Types each character as the keyboard would, letters outside ASCII included.
    static void type(QWidget* AEdit, const QString& AText)
    {
        // Each character gets its own press and release. An ASCII character carries its upper-case
        // code as the key, as Qt's letter keys do, and anything else carries Key_unknown, so only
        // the event text holds it. For example 'Ｃ' arrives as Key_unknown with text 'Ｃ', which
        // tests the filter on the text alone.
        for (QChar c : AText) {
            QKeyEvent press(QEvent::KeyPress,
                            c.unicode() < 128 ? int(QChar(c).toUpper().unicode()) : int(Qt::Key_unknown),
                            Qt::NoModifier, QString(c));
            QApplication::sendEvent(AEdit, &press);
            // The release repeats the press's key so the two events form a matching pair.
            QKeyEvent release(QEvent::KeyRelease, press.key(), Qt::NoModifier, QString(c));
            QApplication::sendEvent(AEdit, &release);
        }
    }
    static void whenShown(TfrmTusinSettei& D, std::function<void()> AStep)
    {
        // A zero-delay single shot runs AStep only when the event loop turns, which happens inside
        // the modal call the test makes next. D is the context object, so the step is dropped if
        // the dialog is destroyed first.
        QTimer::singleShot(0, &D, std::move(AStep));
    }
};

TEST_F(TusinSetteiTest, AStoredIdOfTwelveCharactersShowsInThreeGroups)
{
    // Only a stored ID of exactly twelve characters is split into three groups of four. An
    // eight-character ID, an empty one and one holding a space all show the blank mask.
    const struct {
        const char* stored;
        const char* shown;
    } cases[] = {
        {"abcd12345678", "abcd-1234-5678"},
        {"ABCD1234", "    -    -    "},
        {"", "    -    -    "},
        {"abcd 1234567", "    -    -    "},
    };
    // One data set is opened once and its ACCDEF1 row 1 is rewritten for each case, so each fresh
    // dialog reads the new WEB_HOLDER. The password is expected to be the same every time because
    // only WEB_HOLDER is updated.
    const QString folder = cloudDataSet(QStringLiteral("0001"));
    open(folder);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        execData(folder,
                 {QStringLiteral("UPDATE ACCDEF1 SET WEB_HOLDER='%1' WHERE REC=1").arg(QLatin1String(c.stored))});
        auto d = dialog();
        // Process type 1 with SetPrepare(true) loads the settings into the fields without showing
        // the dialog, so they can be read directly.
        d->SetProcType(1);
        d->SetPrepare(true);
        EXPECT_EQ(d->ConIdText(), QLatin1String(c.shown));
        EXPECT_EQ(d->txtConPasswd->text(), QStringLiteral("pw12"));
    }
}

TEST_F(TusinSetteiTest, TheCloudSettingsStoreWhatTheWayOfClosingSays)
{
    struct TCase {
        const char* name;
        int line;                                  // the data set's area when the dialog opens
        std::function<void(TfrmTusinSettei&)> act; // what the operator does
        // Replies queued on the message sink, one per confirmation the dialog asks, in the order
        // asked.
        std::vector<int> answers;
        // The value Cloud_Set returns: 9 in the cases that end by escape, 0 in those that end by
        // F12.
        int result;
        // The area the dialog reports after it closes; 0 where the area was dropped.
        int cloudLine;
        QString stored; // WEB_HOLDER|PASWORD|CLOUD_LINE afterwards
    };
    const std::vector<TCase> cases = {
        {"escape stores nothing",
         3,
         [](TfrmTusinSettei& d) {
             // The new password is only typed into the field; escape must not store it, so the row
             // keeps pw12.
             d.txtConPasswd->setText(QStringLiteral("zz99"));
             d.ESCClick();
         },
         {},
         9,
         3,
         QStringLiteral("abcd12345678|pw12|3")},
        {"no longer used, confirmed",
         3,
         [](TfrmTusinSettei& d) {
             // Choosing the second radio button and confirming with Yes stores area 0, while the
             // ID and password stay as they were.
             d.RadioButton2->setChecked(true);
             d.F12Click();
         },
         {platform::MbYes},
         0,
         0,
         QStringLiteral("abcd12345678|pw12|0")},
        {"no longer used, declined then cancelled",
         3,
         [](TfrmTusinSettei& d) {
             d.RadioButton2->setChecked(true);
             d.F12Click();
             // A No answer leaves the dialog open, so the ESCClick after it is what closes the
             // dialog, with the same result and row as plain escape.
             EXPECT_TRUE(d.isVisible());
             d.ESCClick();
         },
         {platform::MbNo},
         9,
         3,
         QStringLiteral("abcd12345678|pw12|3")},
        {"kept area, new password",
         5,
         [](TfrmTusinSettei& d) {
             // The same ID keeps area 5; only the password changes.
             d.txtConPasswd->setText(QStringLiteral("new1"));
             d.F12Click();
         },
         {},
         0,
         5,
         QStringLiteral("abcd12345678|new1|5")},
        {"another ID forgets the area",
         5,
         [](TfrmTusinSettei& d) {
             // Leaving the ID field with a different ID resets the area label to no area. F12 then
             // stores the new ID without dashes, with area 0.
             d.txtConID->setText(QStringLiteral("wxyz-0000-1111"));
             d.txtConIDExit();
             EXPECT_EQ(d.Label5->text(), QStringLiteral(u"領域選択：　　 No. --"));
             d.F12Click();
         },
         {},
         0,
         0,
         QStringLiteral("wxyz00001111|pw12|0")},
    };
    // Each case gets its own data set named by zero-padding ++n to four digits: the first case
    // gets 0011, the next 0012. No case therefore sees another case's stored row.
    int n = 10;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = cloudDataSet(QStringLiteral("%1").arg(++n, 4, 10, QLatin1Char('0')),
                                            QStringLiteral("abcd12345678"), QStringLiteral("pw12"), c.line);
        // The sink is cleared and refilled for each case, so an answer left over from one case
        // cannot answer the next.
        messages.clear();
        for (int a : c.answers)
            messages.answer(a);
        auto d = dialog();
        // Capturing by reference works because d and c outlive the step: Cloud_Set returns only
        // after the step has closed the dialog.
        whenShown(*d, [&] {
            EXPECT_EQ(d->windowTitle(), QStringLiteral(u"クラウドシェア設定"));
            // The first radio button is checked exactly when the data set opened with an area
            // other than 0. Every case here starts with area 3 or 5.
            EXPECT_EQ(d->RadioButton1->isChecked(), c.line != 0);
            c.act(*d);
        });
        // Cloud_Set shows the dialog modally and returns once the step has closed it. On failure
        // the recorded message texts are printed, joined by slashes.
        EXPECT_EQ(d->Cloud_Set(folder), c.result) << messages.texts().join(QLatin1Char('/')).toStdString();
        EXPECT_EQ(d->CLOUD_LINE(), c.cloudLine);
        EXPECT_FALSE(d->isVisible());
        EXPECT_EQ(accdef1(folder), QStringList{c.stored});
        // The dialog connected the data set for itself and leaves it closed.
        EXPECT_FALSE(DM->IBDatabaseDAT.connected());
    }
}

TEST_F(TusinSetteiTest, AnEmptyFolderAnswersOneWithoutShowingAnything)
{
    auto d = dialog();
    // An empty folder gives 1 from both entry points before any message can be recorded.
    EXPECT_EQ(d->Cloud_Set(QString()), 1);
    EXPECT_EQ(d->Cloud_Set2(QString()), 1);
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(TusinSetteiTest, TheShareButtonRefusesUntilTheSettingsAreCompleteThenChoosesTheArea)
{
    // The data set starts with no ID, no password and area 0, so the dialog opens with the "not
    // used" radio button selected.
    const QString folder = cloudDataSet(QStringLiteral("0001"), QStringLiteral(""), QStringLiteral(""), 0);
    auto d = dialog();
    int screens = 0;
    // The area-screen double counts its calls and checks the type 5 and the folder it is given.
    // Returning a choice with true and area 4 makes the dialog take area 4.
    d->AreaScreen = [&](QWidget*, int AType, const QString& AFolder) {
        ++screens;
        EXPECT_EQ(AType, 5);
        EXPECT_EQ(AFolder, folder);
        // The ID and password are stored before the area screen asks the service.
        EXPECT_EQ(accdef1(folder), QStringList{QStringLiteral("abcd00001111|ab12|0")});
        return TCloudAreaChoice{true, 4, QString()};
    };
    whenShown(*d, [&] {
        // Each of the first three clicks is refused with one message, in the order checked below,
        // and none of them reaches the area screen; only the fourth click does.
        d->btnKyouyuClick(); // "not used" is selected
        d->RadioButton1->setChecked(true);
        // 'abcd-0000-11' holds ten characters once the dashes are removed, two short of twelve.
        d->txtConID->setText(QStringLiteral("abcd-0000-11"));
        d->btnKyouyuClick(); // incomplete ID
        d->txtConID->setText(QStringLiteral("abcd-0000-1111"));
        d->btnKyouyuClick(); // no password
        d->txtConPasswd->setText(QStringLiteral("ab12"));
        d->btnKyouyuClick();
    });
    // Cloud_Set returns 0 although F12 is never clicked: the dialog closed after the area was
    // chosen.
    EXPECT_EQ(d->Cloud_Set(folder), 0);
    EXPECT_EQ(messages.texts(),
              (QStringList{
                  QStringLiteral(u"「クラウドシェアを利用する」を選択してください。"),
                  QStringLiteral(u"通信ＩＤを設定する場合はスペース無しの英数12桁で入力して下さい。(-を含めると14桁)"),
                  QStringLiteral(u"「パスワード」が入力されていません。")}));
    EXPECT_EQ(screens, 1);
    EXPECT_EQ(d->CLOUD_LINE(), 4);
    EXPECT_TRUE(d->Kara());
    // The row now holds area 4 beside the ID and password that were saved before the area screen
    // was asked.
    EXPECT_EQ(accdef1(folder), QStringList{QStringLiteral("abcd00001111|ab12|4")});
}

TEST_F(TusinSetteiTest, AnAreaHoldingDataIsNotEmptyAndNoChoiceKeepsTheDialogOpen)
{
    const QString folder =
        cloudDataSet(QStringLiteral("0001"), QStringLiteral("abcd12345678"), QStringLiteral("pw12"), 0);
    auto d = dialog();
    // The first answer carries false, which keeps the dialog open and leaves Kara() true. The
    // second picks area 2 with a non-empty name, after which Kara() is false.
    std::vector<TCloudAreaChoice> answers = {{false, 0, QString()}, {true, 2, QStringLiteral(u"株式会社さくら")}};
    std::size_t n = 0;
    // answers.at throws if the area screen were asked a third time.
    d->AreaScreen = [&](QWidget*, int, const QString&) { return answers.at(n++); };
    whenShown(*d, [&] {
        d->RadioButton1->setChecked(true);
        d->btnKyouyuClick();
        EXPECT_TRUE(d->isVisible());
        EXPECT_TRUE(d->Kara());
        d->btnKyouyuClick();
    });
    EXPECT_EQ(d->Cloud_Set(folder), 0);
    EXPECT_EQ(d->CLOUD_LINE(), 2);
    EXPECT_FALSE(d->Kara());
    EXPECT_EQ(accdef1(folder), QStringList{QStringLiteral("abcd12345678|pw12|2")});
}

TEST_F(TusinSetteiTest, ASaveTheDatabaseRefusesLeavesTheRecordAsStoredAndCountsAsCancelled)
{
    const QString folder =
        cloudDataSet(QStringLiteral("0001"), QStringLiteral("abcd12345678"), QStringLiteral("pw12"), 3);
    // The trigger raises an exception before any update of ACCDEF1, so every save through the
    // dialog fails at the database.
    execData(folder,
             {QStringLiteral("CREATE EXCEPTION E_REFUSED 'refused'"),
              QStringLiteral("CREATE TRIGGER T_REFUSE FOR ACCDEF1 BEFORE UPDATE AS BEGIN EXCEPTION E_REFUSED; END")});
    auto d = dialog();
    whenShown(*d, [&] {
        d->txtConPasswd->setText(QStringLiteral("new1"));
        d->F12Click();
    });
    // The refused save returns 9, the same value as escape. Both the row and AccInf still hold
    // pw12 and area 3.
    EXPECT_EQ(d->Cloud_Set(folder), 9);
    EXPECT_EQ(accdef1(folder), QStringList{QStringLiteral("abcd12345678|pw12|3")});
    EXPECT_EQ(AccInf.PASWORD, QStringLiteral("pw12"));
    EXPECT_EQ(AccInf.CLOUD_LINE, 3);
    ASSERT_FALSE(messages.texts().isEmpty()); // the database error was reported
}

TEST_F(TusinSetteiTest, TheSettingsLandInTheFolderGivenAndACallersDataSetIsLeftAsFound)
{
    const QString mine =
        cloudDataSet(QStringLiteral("0001"), QStringLiteral("abcd12345678"), QStringLiteral("pw12"), 0);
    const QString other =
        cloudDataSet(QStringLiteral("0002"), QStringLiteral("zzzz99998888"), QStringLiteral("oo11"), 0);
    // Another data set is open: it is closed and the settings go where they were asked.
    open(other);
    auto d = dialog();
    whenShown(*d, [&] {
        d->txtConPasswd->setText(QStringLiteral("x1"));
        d->F12Click();
    });
    // The settings are stored in mine, while other keeps its own row untouched.
    EXPECT_EQ(d->Cloud_Set(mine), 0);
    EXPECT_EQ(accdef1(mine), QStringList{QStringLiteral("abcd12345678|x1|0")});
    EXPECT_EQ(accdef1(other), QStringList{QStringLiteral("zzzz99998888|oo11|0")});
    EXPECT_FALSE(DM->IBDatabaseDAT.connected());
    // The same data set open already stays open afterwards.
    open(mine);
    // On this second run mine is already open: F12 with unchanged fields still returns 0, and the
    // connection stays up afterwards.
    whenShown(*d, [&] { d->F12Click(); });
    EXPECT_EQ(d->Cloud_Set(mine), 0);
    EXPECT_TRUE(DM->IBDatabaseDAT.connected());
}

TEST_F(TusinSetteiTest, KeysOutsideTheFilterCannotBeTypedOrPasted)
{
    const QString folder = cloudDataSet(QStringLiteral("0001"), QStringLiteral(""), QStringLiteral(""), 0);
    open(folder);
    auto d = dialog();
    d->SetProcType(1);
    d->SetPrepare(true);
    d->show();
    d->txtConPasswd->setFocus();
    // Of 'a b-1Ｃ2' only a, b, 1 and 2 pass the filter; the space, the dash and the full-width
    // letter are dropped.
    type(d->txtConPasswd, QStringLiteral(u"a b-1Ｃ2"));
    EXPECT_EQ(d->txtConPasswd->text(), QStringLiteral("ab12"));
    d->txtConPasswd->clear();
    // Pasting goes through the same filter, so 'x y＿9!' becomes 'xy9'.
    QApplication::clipboard()->setText(QStringLiteral(u"x y＿9!"));
    QTest::keyClick(d->txtConPasswd, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(d->txtConPasswd->text(), QStringLiteral("xy9"));
    d->txtConID->setFocus();
    // The cursor starts at the beginning of the mask, so the typed characters fill the first group
    // onward.
    d->txtConID->home(false);
    // Only a, b, c, d and 1 pass the filter. The mask puts the fifth accepted character after its
    // first dash, which gives 'abcd-1   -    '.
    type(d->txtConID, QStringLiteral(u"ab-あc d1"));
    EXPECT_EQ(d->ConIdText(), QStringLiteral("abcd-1   -    "));
    for (QChar c : {QChar(u' '), QChar(u'-'), QChar(u'＿'), QChar(u'あ')})
        EXPECT_FALSE(TfrmTusinSettei::SetteiKeyAllowed(c));
    // ASCII digits and letters of both cases pass, and so do the listed control characters and
    // carriage return.
    for (QChar c : {QChar(u'0'), QChar(u'Z'), QChar(u'a'), QChar(8), QChar(3), QChar(22), QChar(u'\r')})
        EXPECT_TRUE(TfrmTusinSettei::SetteiKeyAllowed(c));
    d->hide();
}

TEST_F(TusinSetteiTest, AnIncompleteIdIsNeverStoredAndABlankOneClearsIt)
{
    const QString folder = cloudDataSet(QStringLiteral("0001"));
    open(folder);
    auto d = dialog();
    d->SetProcType(1);
    d->SetPrepare(true);
    // 'wxyz-12' is short of twelve characters, so the save keeps the stored abcd12345678 while it
    // stores the password x1. SaveSettings still returns true.
    d->txtConID->setText(QStringLiteral("wxyz-12"));
    d->txtConPasswd->setText(QStringLiteral("x1"));
    EXPECT_TRUE(d->SaveSettings());
    EXPECT_EQ(accdef1(folder), QStringList{QStringLiteral("abcd12345678|x1|0")});
    // A blank ID clears the stored one.
    d->txtConID->clear();
    d->txtConPasswd->setText(QStringLiteral("ok9"));
    EXPECT_TRUE(d->SaveSettings());
    // A blank ID is stored as empty text, and AccInf follows the row.
    EXPECT_EQ(accdef1(folder), QStringList{QStringLiteral("|ok9|0")});
    EXPECT_EQ(AccInf.WEB_HOLDER, QString());
    EXPECT_EQ(AccInf.PASWORD, QStringLiteral("ok9"));
}

TEST_F(TusinSetteiTest, TheCashBookSaveMakesTheMissingRowAndTheApprovalTestRefusesApprovedData)
{
    const QString folder = cloudDataSet(QStringLiteral("0001"));
    open(folder);
    // With TUSIN_ID emptied the save has to insert the row itself; it is stored as REC 1.
    execData(folder, {QStringLiteral("DELETE FROM TUSIN_ID")});
    auto d = dialog();
    // Process type 2 is the cash-book mode, and its title is checked once the dialog is shown.
    d->SetProcType(2);
    whenShown(*d, [&] {
        EXPECT_EQ(d->windowTitle(), QStringLiteral(u"現金出納帳通信設定"));
        d->txtConID->setText(QStringLiteral("cash-0000-0001"));
        d->txtConPasswd->setText(QStringLiteral("cb1"));
        d->F12Click();
    });
    d->ShowDisplay(istShowModal);
    EXPECT_EQ(rowsData(folder, QStringLiteral("SELECT REC, HOLDER, PASWORD FROM TUSIN_ID")),
              QStringList{QStringLiteral("1|cash00000001|cb1")});
    // The ID is kept without dashes both in the table and in slot 1 of AccInf's WEB_HOLDER2 and
    // PASWORD2.
    EXPECT_EQ(AccInf.WEB_HOLDER2[1], QStringLiteral("cash00000001"));
    EXPECT_EQ(AccInf.PASWORD2[1], QStringLiteral("cb1"));
    // There is no approved journal yet, so the approval test returns false.
    EXPECT_FALSE(d->fnSyouninKakunin());

    // An approved journal is made by adding a SIWAKE row and setting SHONIN_OPCODE on SIWAKE2 row
    // 1. No step is queued, so ShowDisplay has to refuse with -1 and the one message without the
    // dialog waiting on input.
    execData(folder, {QStringLiteral("INSERT INTO SIWAKE (REC, SWKREC, TAISHAKU, SCODE) VALUES (1, 1, 1, '0')"),
                      QStringLiteral("UPDATE SIWAKE2 SET SHONIN_OPCODE=10003 WHERE REC=1")});
    messages.clear();
    EXPECT_EQ(d->ShowDisplay(istShowModal), -1);
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral(
                  u"現在ご利用中のデータは承認済み仕訳が含まれます。\r\n現金出納帳通信処理は行えません。")});
}

TEST_F(TusinSetteiTest, AnApprovalTestThatCannotRunRefusesTheCashBookModeAfterItsReport)
{
    // Pointing the data path at a folder with no data file makes the approval test fail to
    // connect. Its connection error is the only message, and the cash-book mode is refused with -1
    // just as for approved data.
    SystemDef.IBPATHDAT = dir.file(QStringLiteral("data/0099")); // no data file there
    auto d = dialog();
    d->SetProcType(2);
    EXPECT_EQ(d->ShowDisplay(istShowModal), -1);
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.texts()[0].startsWith(QStringLiteral(u"ユーザーデータベースの接続処理に失敗しました。")));
}

TEST_F(TusinSetteiTest, TheDialogIsRegisteredUnderItsScreenName)
{
    installTusinSetteiScreen();
    // The screen name BrTusinSettei creates the dialog through the registry with a show procedure
    // attached; the test owns the created form and deletes it.
    TPlugInFormRegistry::TCreated created = PlugInFormRegistry().CreatePlugInForm(QStringLiteral("BrTusinSettei"));
    ASSERT_NE(created.form, nullptr);
    EXPECT_NE(dynamic_cast<TfrmTusinSettei*>(created.form), nullptr);
    EXPECT_NE(created.procShow, nullptr);
    delete created.form;
}
