// The password confirmation that guards deleting a cloud-share area's data and releasing an
// area's in-use mark.
#include "comm/TusinSettiPas.h"

#include "common/TextColumns.h"
#include "platform/MessageSink.h"
#include "ui/KeyEdit.h"
#include "ui/KeyStyleControls.h"
#include "ui/PlButton.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>

// Builds every control inside RunFormCreate. The hidden Label2 is never shown; its text is what
// btnOKClick compares the typed password against.
TfmTusinSettiPas::TfmTusinSettiPas(QWidget* AOwner) : TBSDI(AOwner, bsDialog)
{
    RunFormCreate([this] {
        setObjectName(QStringLiteral("fmTusinSettiPas"));
        setWindowTitle(QStringLiteral(u"削除"));
        Position = poOwnerFormCenter;
        resize(392, 236);
        auto* pnlClient = new QWidget(this);
        pnlClient->setObjectName(QStringLiteral("pnlClient"));
        pnlClient->setGeometry(0, 0, 392, 236);
        Label16 = new QLabel(QStringLiteral(u"パスワード:"), pnlClient);
        Label16->setGeometry(24, 20, 80, 20);
        txtConPasswd = new TxEdit(pnlClient);
        txtConPasswd->setObjectName(QStringLiteral("txtConPasswd"));
        txtConPasswd->setGeometry(104, 18, 90, 24);
        // Six characters at most, as Label3 states; the key filter limits which characters get in.
        txtConPasswd->setMaxLength(6);
        txtConPasswd->setEchoMode(QLineEdit::Normal);
        // With input methods off, typed characters arrive as key presses, where eventFilter can
        // check them.
        txtConPasswd->setAttribute(Qt::WA_InputMethodEnabled, false);
        txtConPasswd->installEventFilter(this);
        Label3 = new QLabel(QStringLiteral(u"（英数半角６桁以内）"), pnlClient);
        Label3->setGeometry(200, 20, 170, 20);
        Label1 = new QLabel(QStringLiteral(u"例： ABC123"), pnlClient);
        Label1->setGeometry(104, 46, 200, 20);
        Label2 = new QLabel(pnlClient);
        Label2->setObjectName(QStringLiteral("Label2"));
        Label2->hide();
        CheckBox1 = new TxCheckBox(QStringLiteral(u"削除処理を実行します"), pnlClient);
        CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
        CheckBox1->setGeometry(104, 74, 250, 22);
        HintArea = new QPlainTextEdit(pnlClient);
        HintArea->setObjectName(QStringLiteral("HintArea"));
        HintArea->setGeometry(16, 106, 360, 64);
        HintArea->setReadOnly(true);
        HintArea->setFocusPolicy(Qt::NoFocus);
        HintArea->setPlainText(QStringLiteral(u"「削除処理を実行します」 にチェックをして、パスワードを入力します。"));
        btnOK = new TxPlButton(pnlClient);
        btnOK->setObjectName(QStringLiteral("btnOK"));
        btnOK->setGeometry(176, 186, 96, 30);
        btnOK->SetButtonStyle(TxPlButtonStyle::bsRoundRect);
        SetButtonCaption(btnOK, QStringLiteral(u"ＯＫ"));
        btnOK->SetModalResult(1);
        btnESC = new TxPlButton(pnlClient);
        btnESC->setObjectName(QStringLiteral("btnESC"));
        btnESC->setGeometry(280, 186, 96, 30);
        btnESC->SetButtonStyle(TxPlButtonStyle::bsRoundRect);
        SetButtonCaption(btnESC, QStringLiteral(u"ESC:ｷｬﾝｾﾙ"));
        btnESC->SetModalResult(2);
        // Click focus only, so Tab moves between the edit, the check box and OK without landing on
        // ESC.
        btnESC->setFocusPolicy(Qt::ClickFocus);
        // OK closes the dialog only when its check accepts: a refusal keeps it open.
        btnOK->SetClickCheck([this] { return btnOKClick(); });
        // ESC closes with result 2 without running btnOKClick's checks.
        connect(btnESC, &QAbstractButton::clicked, this, [this] { done(2); });
        HintObject = nullptr;
        InitFlg = true;
    });
}

// Lets through letters and digits, Enter (CR, LF), Backspace (8), and the control codes of Ctrl+C
// (3) and Ctrl+V (22). For example 'a' and '7' pass, while a space or '-' is refused.
bool TfmTusinSettiPas::PasswordKeyAllowed(QChar AKey)
{
    const char16_t c = AKey.unicode();
    return c == u'\r' || c == u'\n' || c == 8 || c == 3 || c == 22 || (c >= u'0' && c <= u'9') ||
           (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

bool TfmTusinSettiPas::eventFilter(QObject* AObject, QEvent* AEvent)
{
    if (AObject == txtConPasswd) {
        if (AEvent->type() == QEvent::KeyPress) {
            const auto* k = static_cast<QKeyEvent*>(AEvent);
            // Only typed characters are filtered; keys without a character (arrows, Tab,
            // Delete) move and edit as usual.
            const QString text = k->text();
            if (!text.isEmpty() && k->key() != Qt::Key_Backspace && k->key() != Qt::Key_Return &&
                k->key() != Qt::Key_Enter && k->key() != Qt::Key_Tab && k->key() != Qt::Key_Backtab &&
                k->key() != Qt::Key_Delete && k->key() != Qt::Key_Escape) {
                // A single refused character drops the whole key press: returning true keeps it
                // from the edit.
                for (QChar ch : text)
                    if (!PasswordKeyAllowed(ch))
                        return true;
            }
        } else if (AEvent->type() == QEvent::FocusOut) {
            // Leaving the edit runs the space check, since pasted text can hold spaces that the
            // key filter never saw.
            txtConPasswdExit();
        }
    }
    // All other events, and keys that passed, go on to the base class.
    return TBSDI::eventFilter(AObject, AEvent);
}

void TfmTusinSettiPas::txtConPasswdExit()
{
    // FInExit stops re-entry: the message box takes focus from the edit, which fires another
    // FocusOut while this check is still running.
    if (FInExit)
        return;
    const QString text = txtConPasswd->text();
    // The lengths differ only when fnDeleteSpaceAll dropped characters. For example "AB 12" has 5
    // characters but 4 after the removal, so it gets the message, while "AB12" returns here.
    if (fnDeleteSpaceAll(text).size() == text.size())
        return;
    FInExit = true;
    platform::MessageRequest r;
    r.kind = platform::MessageKind::Information;
    r.text = QStringLiteral(u"パスワードはスペース（空白）なしの英数６桁以内で入力して下さい。");
    r.buttons = {platform::MbYes};
    r.parent = this;
    platform::messageSink().show(r);
    // Focus goes back to the edit so the operator corrects the text before going on.
    txtConPasswd->setFocus();
    FInExit = false;
}

bool TfmTusinSettiPas::btnOKClick()
{
    // The wording follows the check box caption, so the same dialog serves both the delete and the
    // release of an area's in-use mark.
    if (!CheckBox1->isChecked()) {
        platform::showMessage(platform::MessageKind::Information,
                              CheckBox1->text() == QStringLiteral(u"削除処理を実行します")
                                  ? QStringLiteral(u"「削除処理を実行します」をチェックしてください。")
                                  : QStringLiteral(u"「解除処理を実行します」をチェックしてください。"));
        txtConPasswd->setFocus();
        return false;
    }
    // An exact, case-sensitive match: "abc123" does not pass for "ABC123".
    if (txtConPasswd->text() != Label2->text()) {
        platform::showMessage(platform::MessageKind::Information, QStringLiteral(u"パスワードが違います。"));
        txtConPasswd->setFocus();
        return false;
    }
    return true;
}

void TfmTusinSettiPas::FormShow(QObject* Sender)
{
    // The base handler runs first, and the resets below then take effect after it.
    TBSDI::FormShow(Sender);
    // The dialog is kept for the next delete or release: every showing asks for the
    // consent and the password anew.
    CheckBox1->setChecked(false);
    txtConPasswd->clear();
    txtConPasswd->setFocus(Qt::OtherFocusReason);
}
