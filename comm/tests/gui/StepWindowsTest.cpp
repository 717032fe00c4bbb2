/*
 * These are GUI tests for the password confirmation dialog, the two wait windows and the Escape
 * key hook, all driven through real Qt events. Message boxes raised by the forms are read back
 * from the fixture's messages record through texts() and messages(), and tests clear it before
 * each case. Modal dialogs are driven through execWith, which queues the test's step so it runs
 * inside the dialog's own loop. Wait windows get their parent from the globals WaitMessOwner and
 * WaitMess2Owner, so tests set these before building a window and set them back to nullptr
 * afterwards.
 */
#include "CommFormFixture.h"

#include "comm/EscKeyHook.h"
#include "comm/TusinSettiPas.h"
#include "comm/WaitMess.h"
#include "common/SystemDef.h"
#include "ui/KeyEdit.h"
#include "ui/KeyStyleControls.h"
#include "ui/ProgressSpinner.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>

namespace {

// Runs AStep inside the dialog's modal loop and answers the loop's result.
int execWith(QDialog& ADialog, std::function<void()> AStep)
{
    // A zero-delay timer runs the step only once exec() has entered its loop. Calling it directly
    // would act before the dialog is modal. The step must close the dialog, or exec() never
    // returns.
    QTimer::singleShot(0, &ADialog, std::move(AStep));
    return ADialog.exec();
}

} // namespace

using StepWindowsTest = CommFormTest;

TEST_F(StepWindowsTest, PasswordDialogAsDesigned)
{
    TfmTusinSettiPas dlg;
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral(u"削除"));
    EXPECT_EQ(dlg.txtConPasswd->maxLength(), 6);
    EXPECT_EQ(dlg.CheckBox1->text(), QStringLiteral(u"削除処理を実行します"));
    EXPECT_TRUE(dlg.Label2->isHidden());
    EXPECT_EQ(dlg.HintArea->toPlainText(),
              QStringLiteral(u"「削除処理を実行します」 にチェックをして、パスワードを入力します。"));
    EXPECT_EQ(dlg.btnOK->CaptionA()->Caption(), QStringLiteral(u"ＯＫ"));
    EXPECT_EQ(dlg.btnESC->CaptionA()->Caption(), QStringLiteral(u"ESC:ｷｬﾝｾﾙ"));
    // Without tab focus, tabbing through the dialog passes over the ESC button.
    EXPECT_FALSE(dlg.btnESC->focusPolicy() & Qt::TabFocus);
}

TEST_F(StepWindowsTest, PasswordDialogOkDecidesByTheBoxAndTheExactPassword)
{
    // The cases show that the typed text must equal the expected password exactly. "Abc123" fails
    // on case and "ABC12" fails on length. The unticked message quotes whatever caption the box
    // carries.
    const struct {
        const char16_t* boxCaption;
        bool ticked;
        const char16_t* typed;
        const char16_t* message; // empty: the dialog closes with OK
    } cases[] = {
        {u"削除処理を実行します", false, u"ABC123", u"「削除処理を実行します」をチェックしてください。"},
        {u"解除処理を実行します", false, u"ABC123", u"「解除処理を実行します」をチェックしてください。"},
        {u"削除処理を実行します", true, u"Abc123", u"パスワードが違います。"},
        {u"削除処理を実行します", true, u"ABC12", u"パスワードが違います。"},
        {u"解除処理を実行します", true, u"ABC123", u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.typed).toStdString());
        messages.clear();
        TfmTusinSettiPas dlg;
        dlg.ManualFree = true;
        // Label2 is hidden and holds the password that OK compares against.
        dlg.Label2->setText(QStringLiteral("ABC123"));
        dlg.CheckBox1->setText(QString::fromUtf16(c.boxCaption));
        bool stayedOpen = false;
        const int result = execWith(dlg, [&] {
            if (c.ticked)
                QTest::mouseClick(dlg.CheckBox1, Qt::LeftButton, {}, QPoint(8, dlg.CheckBox1->height() / 2));
            QTest::keyClicks(dlg.txtConPasswd, QString::fromUtf16(c.typed));
            QTest::mouseClick(dlg.btnOK, Qt::LeftButton);
            // The OK handler's message and close are allowed to settle before visibility is read.
            QCoreApplication::processEvents();
            stayedOpen = dlg.isVisible();
            // A refused OK leaves the dialog open, so ESC closes it to let exec() return, here
            // with result 2.
            if (stayedOpen)
                QTest::mouseClick(dlg.btnESC, Qt::LeftButton);
        });
        const QString expected = QString::fromUtf16(c.message);
        if (expected.isEmpty()) {
            EXPECT_EQ(result, 1);
            EXPECT_TRUE(messages.texts().isEmpty());
        } else {
            EXPECT_TRUE(stayedOpen);
            EXPECT_EQ(result, 2);
            ASSERT_EQ(messages.texts().size(), 1);
            EXPECT_EQ(messages.texts()[0], expected);
            EXPECT_EQ(messages.messages()[0].kind, platform::MessageKind::Information);
        }
    }
}

TEST_F(StepWindowsTest, PasswordEditTakesOnlyLettersAndDigitsAndRefusesASpaceWhenLeft)
{
    EXPECT_TRUE(TfmTusinSettiPas::PasswordKeyAllowed(QLatin1Char('a')));
    EXPECT_TRUE(TfmTusinSettiPas::PasswordKeyAllowed(QLatin1Char('Z')));
    EXPECT_TRUE(TfmTusinSettiPas::PasswordKeyAllowed(QLatin1Char('7')));
    EXPECT_TRUE(TfmTusinSettiPas::PasswordKeyAllowed(QChar(22))); // Ctrl+V
    // The refused keys are a space, punctuation, a kana letter, the ideographic space and control
    // code 24.
    for (QChar c : {QChar(u' '), QChar(u'-'), QChar(u'@'), QChar(u'あ'), QChar(0x3000), QChar(24)})
        EXPECT_FALSE(TfmTusinSettiPas::PasswordKeyAllowed(c)) << int(c.unicode());

    TfmTusinSettiPas dlg;
    dlg.show();
    dlg.activateWindow();
    dlg.txtConPasswd->setFocus();
    // Filtering happens per keystroke, so "a b-1@Z" keeps only "ab1Z".
    QTest::keyClicks(dlg.txtConPasswd, QStringLiteral("a b-1@Z"));
    EXPECT_EQ(dlg.txtConPasswd->text(), QStringLiteral("ab1Z"));

    // A space can still arrive by pasting; leaving the edit refuses it.
    dlg.txtConPasswd->setText(QStringLiteral(u"ab　1"));
    // Calling the exit handler directly stands in for focus leaving. The pasted text holds an
    // ideographic space, which the exit check also refuses.
    dlg.txtConPasswdExit();
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_EQ(messages.texts()[0], QStringLiteral(u"パスワードはスペース（空白）なしの英数６桁以内で入力して下さい。"));
    // The refusal offers a single Yes button.
    EXPECT_EQ(messages.messages()[0].buttons, std::vector<int>{platform::MbYes});
    messages.clear();
    dlg.txtConPasswd->setText(QStringLiteral("ab1"));
    dlg.txtConPasswdExit();
    EXPECT_TRUE(messages.texts().isEmpty());
    dlg.ManualFree = true;
    dlg.hide();
}

TEST_F(StepWindowsTest, LeavingThePasswordEditWithASpaceSaysSoOnce)
{
    TfmTusinSettiPas dlg;
    dlg.show();
    QApplication::setActiveWindow(&dlg);
    dlg.txtConPasswd->setFocus();
    QApplication::processEvents();
    // If the edit does not hold focus, moving focus would not count as leaving it, and the test
    // would prove nothing.
    ASSERT_TRUE(dlg.txtConPasswd->hasFocus());
    dlg.txtConPasswd->setText(QStringLiteral("ab 1"));

    // A real focus change: the form's own look at every event of the application and its
    // watch over the edit must not both answer it.
    dlg.CheckBox1->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(messages.texts().size(), 1);
    // After the refusal, focus is pulled back into the edit.
    EXPECT_TRUE(dlg.txtConPasswd->hasFocus());
    dlg.ManualFree = true;
    dlg.hide();
}

TEST_F(StepWindowsTest, WaitWindowHasItsStepLinesAndFollowsItsOwner)
{
    QWidget owner;
    // The TfmWaitMess constructor takes this global as its parent, as the next check confirms.
    WaitMessOwner = &owner;
    auto wait = std::make_unique<TfmWaitMess>();
    TfmWaitMess* fmWaitMess = wait.get();
    EXPECT_EQ(fmWaitMess->parentWidget(), &owner);
    EXPECT_EQ(fmWaitMess->size(), QSize(419, 175));
    const struct {
        QCheckBox* line;
        const char16_t* caption;
        int top;
        bool checked;
    } lines[] = {{fmWaitMess->CheckBox1, u"送信用データ保存", 16, true},
                 {fmWaitMess->CheckBox2, u"送信用データ圧縮", 48, false},
                 {fmWaitMess->CheckBox3, u"送信用データ暗号化", 80, false},
                 {fmWaitMess->CheckBox4, u"中継サーバーへデータ送信", 112, false},
                 {fmWaitMess->CheckBox5, u"経営Tolvaren（クラウド）へデータ送信", 140, false}};
    for (const auto& l : lines) {
        EXPECT_EQ(l.line->text(), QString::fromUtf16(l.caption));
        EXPECT_EQ(l.line->geometry().topLeft(), QPoint(144, l.top));
        EXPECT_EQ(l.line->isChecked(), l.checked);
    }
    EXPECT_TRUE(fmWaitMess->CheckBox5->isHidden());
    EXPECT_EQ(fmWaitMess->Timer1.interval(), 100);
    EXPECT_TRUE(fmWaitMess->Timer1.isActive());
    // The spinner sits at (40, 68), 20 above 88, in a 32-by-32 square.
    EXPECT_EQ(fmWaitMess->FAnimate1->geometry(), QRect(40, 88 - 20, 32, 32));
    // The window is destroyed while its owner still exists, and then the global is cleared so
    // later windows get no parent.
    wait.reset();
    WaitMessOwner = nullptr;

    // No owner is set here, so this window is built without one.
    TfmWaitMess2 cloudWait;
    EXPECT_EQ(cloudWait.CheckBox1->text(), QStringLiteral(u"クラウドシェア認証チェック"));
    EXPECT_EQ(cloudWait.CheckBox1->y(), 75);
    EXPECT_TRUE(cloudWait.CheckBox1->isChecked());
}

// A wait window has no title-bar buttons, the program's title and its place in the middle
// of the screen, whichever window opened it and wherever that stands.
TEST_F(StepWindowsTest, AWaitWindowIsTitledByTheProgramAndCentredWithoutButtons)
{
    // The title is read from this global when the window is built, so the global is set first.
    SystemDef.AppName = QStringLiteral(u"連動ウィザード");
    QWidget owner;
    // The owner sits in the screen's corner, so centring on it would fail the screen-centre check
    // below.
    owner.setGeometry(0, 0, 300, 200);
    owner.show();
    WaitMessOwner = &owner;
    for (const bool cloud : {false, true}) {
        SCOPED_TRACE(cloud ? "cloud check" : "transfer");
        std::unique_ptr<QDialog> wait;
        if (cloud)
            wait = std::make_unique<TfmWaitMess2>(&owner);
        else
            wait = std::make_unique<TfmWaitMess>();
        EXPECT_EQ(wait->windowTitle(), QStringLiteral(u"連動ウィザード"));
        const Qt::WindowFlags flags = wait->windowFlags();
        EXPECT_FALSE(flags & (Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                              Qt::WindowSystemMenuHint));
        wait->show();
        const QRect screen = owner.screen()->availableGeometry();
        // Up to 2 pixels of Manhattan distance allows for rounding when halving odd sizes.
        EXPECT_LE((wait->frameGeometry().center() - screen.center()).manhattanLength(), 2)
            << "at " << wait->x() << "," << wait->y();
    }
    WaitMessOwner = nullptr;
}

TEST_F(StepWindowsTest, StepLinesShowNotRunRunningAndDone)
{
    TfmWaitMess form;
    form.show();
    // Running and Done each add a suffix after a full-width space. NotRun is black and unticked,
    // Running is blue and Done is grey, and both of those are ticked.
    const struct {
        TWaitStepState state;
        const char16_t* text;
        bool checked;
        QColor colour;
    } cases[] = {{TWaitStepState::NotRun, u"認証チェック", false, QColor(0, 0, 0)},
                 {TWaitStepState::Running, u"認証チェック　実行中", true, QColor(0, 0, 255)},
                 {TWaitStepState::Done, u"認証チェック　終了", true, QColor(128, 128, 128)}};
    for (const auto& c : cases) {
        SetWaitStepLine(form.CheckBox2, QStringLiteral(u"認証チェック"), c.state);
        EXPECT_EQ(form.CheckBox2->text(), QString::fromUtf16(c.text));
        EXPECT_EQ(form.CheckBox2->isChecked(), c.checked);
        // The line's colour is read from its WindowText palette role.
        EXPECT_EQ(form.CheckBox2->palette().color(QPalette::WindowText), c.colour);
    }
    form.hide();
}

TEST_F(StepWindowsTest, EscapeIsDiscardedOnlyWhileTheHookIsInstalled)
{
    ASSERT_FALSE(EscKeyHookInstalled());
    // The lambda reports whether one Escape press hid a modal dialog. If it did not, accept() ends
    // the loop.
    auto escapeCloses = [] {
        QDialog dlg;
        bool closedByEscape = false;
        QTimer::singleShot(0, &dlg, [&] {
            QTest::keyClick(&dlg, Qt::Key_Escape);
            closedByEscape = !dlg.isVisible();
            if (!closedByEscape)
                dlg.accept();
        });
        dlg.exec();
        return closedByEscape;
    };
    EXPECT_TRUE(escapeCloses());
    EXPECT_TRUE(InstallEscKeyHook());
    EXPECT_FALSE(InstallEscKeyHook()); // a second installation keeps the one hook
    EXPECT_TRUE(EscKeyHookInstalled());
    // While the hook is installed, Escape never reaches the dialog.
    EXPECT_FALSE(escapeCloses());
    RemoveEscKeyHook();
    EXPECT_FALSE(EscKeyHookInstalled());
    EXPECT_TRUE(escapeCloses());
    RemoveEscKeyHook(); // harmless when none is installed
}

// This is a plain TEST with no fixture, so no message record is involved.
TEST(StepWindowOwnerTest, AWaitWindowAfterItsOwnersFormWasFreedHasNoOwner)
{
    auto* owner = new QWidget;
    WaitMessOwner = owner;
    WaitMess2Owner = owner;
    // The globals still point at the deleted widget and are not cleared. Both constructors are
    // still expected to come up without a parent.
    delete owner;
    TfmWaitMess wait;
    TfmWaitMess2 wait2;
    EXPECT_EQ(wait.parentWidget(), nullptr);
    EXPECT_EQ(wait2.parentWidget(), nullptr);
}
