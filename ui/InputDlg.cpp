// The small modal input dialog and the data module's prompt through it.
#include "ui/InputDlg.h"
#include "ui/InputDlgSetup.h"

#include "common/RtlDateTime.h"
#include "common/TextColumns.h"
#include "data/InputDlgSeams.h"
#include "platform/MessageSink.h"
#include "ui/FormModalResult.h"
#include "ui/KeyComboBox.h"
#include "ui/KeyStyleControls.h"
#include "ui/MainForm.h"
#include "ui/PlButton.h"
#include "ui/ScreenCursor.h"
#include "ui/SilentAbort.h"
#include "ui/VostelEdit.h"
#include "ui/VostelExDateEdit.h"
#include "ui/kit/GridStyles.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QRegularExpression>

#include <tuple>

namespace {

// Masked input shows "*" for every character.
class TAsteriskStyle : public QProxyStyle {
public:
    // Hands the style hint for the password character to Qt as the code of "*"; every other hint
    // goes to the base style. It takes effect once txtInput gets this style and btnFusejiClick
    // puts the edit in Password echo mode.
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_LineEdit_PasswordCharacter)
            return '*';
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// Both a null date and a zero date become a null QDateTime, so the date edits get one value for
// "none"; any other date becomes that day at midnight.
QDateTime toEditValue(const QDate& ADate)
{
    return ADate.isNull() || rtl::isZeroDate(ADate) ? QDateTime() : rtl::atMidnight(ADate);
}

// The reverse of toEditValue: the time part is dropped and a null value stays a null date, so a
// date sent to the edit at midnight comes back as the same date.
QDate fromEditValue(const QDateTime& AValue) { return AValue.isNull() ? QDate() : AValue.date(); }

} // namespace

// The character filter of the text input: typed characters and what the input method
// commits pass it one by one. It keeps its own settings, so that it never reaches into the
// dialog (which may be going away while its edit still gets events).
class TInputKeyFilter : public QObject {
public:
    using QObject::QObject;
    // These are copies of the dialog's input type, set by SetInputType. Active is false for type
    // 0, so the filter then lets every event through.
    int InputType = 0;
    bool Active = false;

protected:
    // Only key presses and input-method events are examined, and the event itself is never
    // consumed here except for a refused key. For a key press, one refused character drops the
    // whole key. For an input-method commit, only the refused characters are cut out and the rest
    // is committed; with type 10, a commit of "1a2" becomes "12".
    bool eventFilter(QObject* /*AObject*/, QEvent* AEvent) override
    {
        if (!Active)
            return false;
        if (AEvent->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(AEvent);
            const QString text = key->text();
            // Keys that type no text (cursor and function keys) and Enter or Return skip the
            // check, so they always reach the edit.
            if (text.isEmpty() || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
                return false;
            for (const QChar c : text)
                if (!TInputDlgBox::fnInputTypeAccepts(InputType, c))
                    return true; // dropped
            return false;
        }
        if (AEvent->type() == QEvent::InputMethod) {
            auto* im = static_cast<QInputMethodEvent*>(AEvent);
            QString kept;
            for (const QChar c : im->commitString())
                if (TInputDlgBox::fnInputTypeAccepts(InputType, c))
                    kept += c;
            // The commit string is rewritten only when something was removed, and the event's
            // replacement range is kept as it was.
            if (kept != im->commitString())
                im->setCommitString(kept, im->replacementStart(), im->replacementLength());
        }
        return false;
    }
};

// All building runs inside RunFormCreate. The four input panels (text, list, amount, dates) are
// placed on the same spot, and GamenSettei later shows just one of them. The property defaults set
// at the end are the values a caller starts from before Prepare.
TInputDlgBox::TInputDlgBox(QWidget* AOwner) : TBSDI(AOwner, bsDialog)
{
    RunFormCreate([this] {
        setObjectName(QStringLiteral("InputDlgBox"));
        resize(427, 251);

        auto* pnlClient = new QWidget(this);
        pnlClient->setObjectName(QStringLiteral("pnlClient"));
        pnlClient->setGeometry(0, 0, 427, 160);
        lblMain = new QLabel(pnlClient);
        lblMain->setObjectName(QStringLiteral("lblMain"));
        lblMain->setGeometry(16, 10, 395, 46);
        lblMain->setWordWrap(true);
        lblMain->setAlignment(Qt::AlignLeft | Qt::AlignTop);

        pnlText = new QWidget(pnlClient);
        pnlText->setObjectName(QStringLiteral("pnlText"));
        pnlText->setGeometry(16, 64, 395, 56);
        // The panel's position is taken before any other panel exists; GamenSettei moves whichever
        // panel it shows to this place.
        FInputPlace = pnlText->pos();
        txtInput = new TxEdit(pnlText);
        txtInput->setObjectName(QStringLiteral("txtInput"));
        txtInput->setGeometry(0, 0, 395, 24);
        txtInput->SetKillPaste(true);
        btnFuseji = new TxCheckBox(QStringLiteral(u"伏字にせず入力"), pnlText);
        btnFuseji->setObjectName(QStringLiteral("btnFuseji"));
        btnFuseji->setGeometry(0, 32, 220, 20);

        pnlCombo = new QWidget(pnlClient);
        pnlCombo->setObjectName(QStringLiteral("pnlCombo"));
        pnlCombo->setGeometry(16, 64, 395, 28);
        cmbInput = new TxComboBox(pnlCombo);
        cmbInput->setObjectName(QStringLiteral("cmbInput"));
        cmbInput->setGeometry(0, 0, 395, 24);
        cmbInput->setMaxVisibleItems(16);
        // An editable drop-down, not the resource's owner-drawn list.
        cmbInput->SetStyle(TComboBoxStyle::csDropDown);

        pnlKingaku = new QWidget(pnlClient);
        pnlKingaku->setObjectName(QStringLiteral("pnlKingaku"));
        pnlKingaku->setGeometry(16, 64, 220, 28);
        txtKingaku = new TVostelEdit(pnlKingaku);
        txtKingaku->setObjectName(QStringLiteral("txtKingaku"));
        txtKingaku->setGeometry(0, 0, 160, 24);
        txtKingaku->SetAlignment(TAlignment::taRightJustify);
        // The amount edit takes digits with a minus sign, up to 11 characters, with the IME off,
        // and shows "#,##0" grouping. It starts at "0", the same value btnOKClick puts back when
        // the edit is left blank.
        txtKingaku->SetEditStyle(esNumericMinus);
        txtKingaku->SetOutputFormat(QStringLiteral("#,##0"));
        txtKingaku->SetMaxLength(11);
        txtKingaku->SetImeMode(TImeMode::imDisable);
        txtKingaku->setText(QStringLiteral("0"));
        lblKingakuTani = new QLabel(QStringLiteral(u"円"), pnlKingaku);
        lblKingakuTani->setObjectName(QStringLiteral("lblKingakuTani"));
        lblKingakuTani->setGeometry(166, 3, 50, 18);

        pnlDate = new QWidget(pnlClient);
        pnlDate->setObjectName(QStringLiteral("pnlDate"));
        pnlDate->setGeometry(16, 64, 395, 64);
        auto* lblFrom = new QLabel(QStringLiteral(u"(自)"), pnlDate);
        lblFrom->setGeometry(0, 4, 32, 18);
        txtHizuke1 = new TVostelExDateEdit(pnlDate);
        txtHizuke1->setObjectName(QStringLiteral("txtHizuke1"));
        txtHizuke1->move(36, 0);
        auto* lblTo = new QLabel(QStringLiteral(u"(至)"), pnlDate);
        lblTo->setGeometry(0, 36, 32, 18);
        txtHizuke2 = new TVostelExDateEdit(pnlDate);
        txtHizuke2->setObjectName(QStringLiteral("txtHizuke2"));
        txtHizuke2->move(36, 32);
        for (TVostelExDateEdit* d : {txtHizuke1, txtHizuke2}) {
            d->SetEditStyle(desYearMonthDay);
            d->SetCanEmpty(true);
            d->SetDialogCaption(QStringLiteral(u"日付時刻入力"));
        }

        auto* pnlBottom = new QWidget(this);
        pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
        pnlBottom->setGeometry(0, 160, 427, 91);
        auto* pnlHint = new QFrame(pnlBottom);
        pnlHint->setObjectName(QStringLiteral("pnlHint"));
        pnlHint->setGeometry(8, 2, 411, 46);
        // Disabling the frame also disables the read-only hint area inside it, so the operator
        // cannot focus or scroll it.
        pnlHint->setEnabled(false);
        HintArea = new QPlainTextEdit(pnlHint);
        HintArea->setObjectName(QStringLiteral("HintArea"));
        HintArea->setGeometry(0, 0, 411, 46);
        HintArea->setReadOnly(true);
        HintArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        btnHelp = new TxPlButton(pnlBottom);
        btnHelp->setObjectName(QStringLiteral("btnHelp"));
        btnHelp->setGeometry(8, 56, 90, 28);
        btnHelp->SetButtonStyle(TxPlButtonStyle::bsRoundRect);
        SetButtonCaption(btnHelp, QStringLiteral(u"F1:ヘルプ"));
        btnHelp->hide();
        btnOK = new TxPlButton(pnlBottom);
        btnOK->setObjectName(QStringLiteral("btnOK"));
        btnOK->setGeometry(232, 56, 90, 28);
        btnOK->SetButtonStyle(TxPlButtonStyle::bsRoundRect);
        SetButtonCaption(btnOK, QStringLiteral("OK"));
        btnCancel = new TxPlButton(pnlBottom);
        btnCancel->setObjectName(QStringLiteral("btnCancel"));
        btnCancel->setGeometry(328, 56, 90, 28);
        btnCancel->SetButtonStyle(TxPlButtonStyle::bsRoundRect);
        SetButtonCaption(btnCancel, QStringLiteral(u"キャンセル"));
        // Only Cancel has a fixed modal result (2). OK has none: btnOKClick sets 1 itself, and
        // only after its checks pass.
        btnCancel->SetModalResult(2);

        // QWidget::setStyle does not take ownership of the style, so the next line gives it the
        // dialog as parent, and the dialog then deletes it. The order matters because style() must
        // already return the new style.
        txtInput->setStyle(new TAsteriskStyle);
        txtInput->style()->setParent(this);
        // The filter is parented to txtInput, so it lives exactly as long as the edit. This is why
        // it holds its own copy of the type rather than reading the dialog's.
        FKeyFilter = new TInputKeyFilter(txtInput);
        txtInput->installEventFilter(FKeyFilter);
        connect(btnFuseji, &QCheckBox::toggled, this, [this] { btnFusejiClick(); });
        connect(btnOK, &QAbstractButton::clicked, this, [this] { btnOKClick(); });
        InitPeriodPanels();

        MenuMin = false;
        MultiShow = false;
        FormSize = false;
        Zoom = false;
        HintObject = HintArea;
        Child_OKButton = btnOK;
        ProcType = 0;
        WindowTitle.clear();
        MainCaption.clear();
        InputText.clear();
        InputHint.clear();
        KinsiWordsMessage.clear();
        MainCaptionColor = palette().color(QPalette::WindowText);
        InputDate1 = InputDate2 = QDate();
        InputMaxLength = 0;
        InputImeMode = TImeMode::imDontCare;
        InputCheck = false;
        // This call comes after FKeyFilter exists, so the filter is set inactive for type 0 here.
        SetInputType(0);
        FComboItems.clear();
        FKinsiWords.clear();
        pnlCombo->hide();
        pnlKingaku->hide();
        pnlDate->hide();
        InitFlg = true;
    });
}

TInputDlgBox::~TInputDlgBox() = default;

// Backspace and carriage return pass for every type. Only ASCII digits and letters count, so a
// full-width "A" is refused by types 20 and 30. For type 40, the check looks the character up in
// the list of ten marks. Type 0, and any value not handled below, accepts everything.
bool TInputDlgBox::fnInputTypeAccepts(int AInputType, QChar AChar)
{
    const char16_t c = AChar.unicode();
    if (c == u'\b' || c == u'\r')
        return true;
    const bool digit = c >= u'0' && c <= u'9';
    const bool letter = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
    switch (AInputType) {
    case 10: return digit || c == u'-' || c == u'.';
    case 20: return letter;
    case 30: return digit || letter;
    case 40: return !QStringView(u"\"*,/:;<>?\\|").contains(AChar);
    default: return true;
    }
}

// When the filter has not been made yet, the type is only stored. GamenSettei calls this again
// with FInputType, and that call forwards the type to the filter.
void TInputDlgBox::SetInputType(int AValue)
{
    FInputType = AValue;
    if (FKeyFilter) {
        FKeyFilter->InputType = AValue;
        FKeyFilter->Active = AValue != 0;
    }
}

void TInputDlgBox::SetKingakuTani(int AValue)
{
    lblKingakuTani->setText(AValue == 1 ? QStringLiteral(u"千円") : QStringLiteral(u"円"));
}

// A value such as "a\r\nb\n" gives ["a","b"]: only the single empty entry left by a trailing line
// break is removed. A blank line inside the value stays as an empty entry, and it then forbids any
// input that trims to empty.
void TInputDlgBox::SetKinsiWords(const QString& AValue)
{
    // One value a line, however the lines are broken.
    FKinsiWords = AValue.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    if (!FKinsiWords.isEmpty() && FKinsiWords.last().isEmpty())
        FKinsiWords.removeLast();
}

// False does nothing, so the controls are filled only when a caller sets Prepare to true.
void TInputDlgBox::SetPrepare(bool AValue)
{
    if (!AValue)
        return;
    GamenSettei();
    FirstTimeFlg = false;
}

// Copies the public properties into the controls for the current ProcType and shows only that
// type's panel. A ProcType outside 2 to 4 is handled as the text input (0 or 1).
void TInputDlgBox::GamenSettei()
{
    setWindowTitle(WindowTitle);
    lblMain->setText(MainCaption);
    QPalette pal = lblMain->palette();
    // An invalid colour falls back to the form's own text colour.
    pal.setColor(QPalette::WindowText,
                 MainCaptionColor.isValid() ? MainCaptionColor : palette().color(QPalette::WindowText));
    lblMain->setPalette(pal);

    QWidget* shown = pnlText;
    switch (ProcType) {
    case 2:
        shown = pnlCombo;
        cmbInput->clear();
        cmbInput->addItems(FComboItems);
        cmbInput->SetText(InputText);
        cmbInput->setToolTip(InputHint);
        if (cmbInput->lineEdit()) {
            // InputMaxLength 0 means no limit, given here as 32767, which is also QLineEdit's own
            // default maximum.
            cmbInput->lineEdit()->setMaxLength(InputMaxLength > 0 ? InputMaxLength : 32767);
            cmbInput->lineEdit()->setAttribute(Qt::WA_InputMethodEnabled, InputImeMode != TImeMode::imDisable);
        }
        // The IME setting is applied to both the combo and its line edit, because either one may
        // hold focus.
        cmbInput->setAttribute(Qt::WA_InputMethodEnabled, InputImeMode != TImeMode::imDisable);
        break;
    case 3:
        shown = pnlKingaku;
        txtKingaku->setText(InputText);
        txtKingaku->setToolTip(InputHint);
        txtKingaku->SetMaxLength(InputMaxLength);
        // The amount edit always keeps the IME off, whatever InputImeMode says.
        txtKingaku->SetImeMode(TImeMode::imDisable);
        break;
    case 4:
        shown = pnlDate;
        // The tuples hold copies of the edit pointers and the dates, so both date edits get the
        // same settings from one loop. An unset limit or value reaches the edit as a null
        // QDateTime through toEditValue.
        for (auto [edit, min, max, value] : {std::tuple{txtHizuke1, MinDate1, MaxDate1, InputDate1},
                                             std::tuple{txtHizuke2, MinDate2, MaxDate2, InputDate2}}) {
            edit->SetEditGengo(true);
            edit->SetGengo(rsWareki);
            edit->SetMinDate(toEditValue(min));
            edit->SetMaxDate(toEditValue(max));
            edit->SetDateTime(toEditValue(value));
            edit->setToolTip(InputHint);
        }
        break;
    default:
        txtInput->setText(InputText);
        txtInput->setToolTip(InputHint);
        txtInput->SetMaxLength(InputMaxLength);
        txtInput->SetImeMode(InputImeMode);
        // The echo mode is reset to Normal and the check box hidden first, so a type-0 showing of
        // a reused dialog does not keep the password state. For type 1, an empty input is always
        // refused, the check box is shown, and btnFusejiClick sets the echo mode from the check
        // box's state.
        txtInput->setEchoMode(QLineEdit::Normal);
        btnFuseji->hide();
        if (ProcType == 1) {
            InputCheck = true;
            btnFuseji->show();
            btnFusejiClick();
        }
        break;
    }
    // All the panels share one place, but only the one that is shown is moved there; the others
    // are hidden.
    for (QWidget* panel : {pnlText, pnlCombo, pnlKingaku, pnlDate}) {
        if (panel == shown)
            panel->move(FInputPlace);
        panel->setVisible(panel == shown);
    }
    // Reapplied here so that a type set before the filter existed still reaches it.
    SetInputType(FInputType);
    btnFuseji->setToolTip(QStringLiteral(
        u"パスワードを伏字にせず入力します。|チェックを入れるとパスワードを伏字にしないで入力が行えます。"));
    btnOK->setToolTip(QStringLiteral(u"内容を確定します。|内容を確定します。"));
    btnCancel->setToolTip(QStringLiteral(u"画面を閉じます。|画面を閉じます。"));
}

void TInputDlgBox::btnFusejiClick()
{
    txtInput->setEchoMode(btnFuseji->isChecked() ? QLineEdit::Normal : QLineEdit::Password);
}

// This is the control that gets focus when the dialog is shown; for the date range it is the first
// date.
QWidget* TInputDlgBox::InputControl() const
{
    switch (ProcType) {
    case 2: return cmbInput;
    case 3: return txtKingaku;
    case 4: return txtHizuke1;
    default: return txtInput;
    }
}

// Shows an information box with an OK button, then returns focus to the control whose input was
// refused.
void TInputDlgBox::ShowInformation(const QString& AText, QWidget* AFocus)
{
    platform::showMessage(platform::MessageKind::Information, AText, {platform::MbOk}, platform::MbNone, this);
    if (AFocus)
        AFocus->setFocus(Qt::OtherFocusReason);
}

// The result is cleared first, so every early return leaves the dialog open without OK. The blank
// checks use fnTrimWide, but the text input stores its untrimmed text. For example, with forbidden
// words ["abc"], the input "  abc " is refused with KinsiWordsMessage, while "abcd" is accepted as
// typed. The forbidden-word comparison is case-sensitive.
void TInputDlgBox::btnOKClick()
{
    setResult(0);
    switch (ProcType) {
    case 2:
        if (InputCheck && fnTrimWide(cmbInput->currentText()).isEmpty()) {
            ShowInformation(QStringLiteral(u"入力または選択してから[OK]ボタンを押して下さい。"), cmbInput);
            return;
        }
        InputText = cmbInput->currentText();
        break;
    case 3:
        if (fnTrimWide(txtKingaku->text()).isEmpty())
            txtKingaku->setText(QStringLiteral("0"));
        InputText = txtKingaku->text();
        break;
    case 4:
        // Reading a date checks it: a wrong date has been shown and focused already.
        try {
            // Both dates are read into locals before either is stored, so a failure on the second
            // date leaves InputDate1 unchanged.
            const QDate from = fromEditValue(txtHizuke1->DateTime());
            const QDate to = fromEditValue(txtHizuke2->DateTime());
            InputDate1 = from;
            InputDate2 = to;
        } catch (const SilentAbort&) {
            return;
        }
        break;
    default: {
        const QString trimmed = fnTrimWide(txtInput->text());
        if (InputCheck && trimmed.isEmpty()) {
            ShowInformation(QStringLiteral(u"入力してから[OK]ボタンを押して下さい。"), txtInput);
            return;
        }
        if (FKinsiWords.contains(trimmed)) {
            ShowInformation(KinsiWordsMessage, txtInput);
            return;
        }
        InputText = txtInput->text();
        break;
    }
    }
    // 1 is the OK result that callers test for; in the prompt below, this is exec() == 1.
    SetFormModalResult(this, 1);
}

// Runs only when the dialog becomes visible. If the form's initialisation failed, it stops there;
// otherwise it repaints and focuses the input control of the current ProcType.
void TInputDlgBox::ShowingChanged()
{
    TBSDI::ShowingChanged();
    if (!isVisible())
        return;
    if (CloseIfInitFailed())
        return;
    update();
    InputControl()->setFocus(Qt::OtherFocusReason);
}

// The close action is forced to caHide, so the dialog is only hidden, not freed. The list items
// and forbidden words are emptied, so a reused dialog needs them set again before the next
// Prepare.
void TInputDlgBox::FormClose(QObject* Sender, TCloseAction& Action)
{
    TBSDI::FormClose(Sender, Action);
    Action = caHide;
    FComboItems.clear();
    FKinsiWords.clear();
}

// --- The data module's prompt -----------------------------------------------------------------

namespace {

// The data module's view of the dialog: the properties it sets are handed on at Prepare.
class TInputDlgBoxPrompt : public IInputDlgBox {
public:
    // The dialog has the main form as its Qt parent and is also held by this unique_ptr, so it is
    // deleted together with the prompt.
    TInputDlgBoxPrompt() : FBox(std::make_unique<TInputDlgBox>(ApplicationMainForm())) {}

    // Copies the data module's properties to the dialog in one step and then applies them with
    // SetPrepare(true). A negative MainCaptionColor leaves the form's default colour in place, and
    // InputImeDisabled maps to imDisable, otherwise imDontCare.
    void Prepare() override
    {
        FBox->ProcType = ProcType;
        FBox->WindowTitle = WindowTitle;
        FBox->MainCaption = MainCaption;
        if (MainCaptionColor >= 0)
            FBox->MainCaptionColor = fnColorFromTColor(MainCaptionColor);
        FBox->InputText = InputText;
        FBox->InputMaxLength = InputMaxLength;
        FBox->InputImeMode = InputImeDisabled ? TImeMode::imDisable : TImeMode::imDontCare;
        FBox->SetInputType(InputType);
        FBox->InputHint = InputHint;
        FBox->SetDaialogShowPlace(0, 0, 0, 0, Position);
        FBox->SetPrepare(true);
    }

    // InputText is copied back only on OK (1); Cancel or closing leaves the prompt's own InputText
    // as it was.
    bool ShowModal() override
    {
        const bool ok = FBox->exec() == 1;
        if (ok)
            InputText = FBox->InputText;
        return ok;
    }

private:
    std::unique_ptr<TInputDlgBox> FBox;
};

} // namespace

// Each request from the data module gets a fresh prompt, and with it a fresh dialog. Passing
// nullptr to installInputDlgSeams removes the dialog as the prompt again.
void installInputDlgBox()
{
    installInputDlgSeams([] { return std::unique_ptr<IInputDlgBox>(std::make_unique<TInputDlgBoxPrompt>()); });
}

void uninstallInputDlgBox() { installInputDlgSeams(nullptr); }
