// The message dialog of the base-form family.
#include "ui/MessageBoxDialog.h"

#include "platform/MessageSink.h"
#include "ui/FormModalResult.h"
#include "ui/KeyStyleControls.h"
#include "ui/MainForm.h"
#include "ui/PlButton.h"
#include "ui/ScreenCursor.h"
#include "ui/kit/GridStyles.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QSignalBlocker>

// Every field is reset to its default before the type, caption colour and placement are set, so a
// reused record carries nothing over.
void InitMessageInfoRec(TMessageInfoRec& ARec)
{
    ARec = TMessageInfoRec();
    ARec.MessageType = 0;
    ARec.MainCaptionColor = 0x0000FF;
    ARec.WindowPosition = poOwnerFormCenter;
}

int ShowMessageBox(const TMessageInfoRec& ARec)
{
    // The main form may be nullptr, and the dialog then has no owner.
    auto* box = new TMessageBox(ApplicationMainForm());
    box->ProcType = ARec.MessageType;
    box->WindowTitle = ARec.WindowTitle;
    box->MainCaption = ARec.MainCaption;
    box->MainCaptionColor = ARec.MainCaptionColor;
    box->MessageCaption = ARec.MessageCaption;
    box->AgreeCaption = ARec.AgreeCaption;
    box->Position = ARec.WindowPosition;
    // SetPrepare reads ProcType, the captions and the colour, so every field must be copied before
    // it is called; it resets the buttons, sizes the dialog and unticks the consent box. exec's
    // result is kept and returned after the dialog is freed.
    box->SetPrepare(true);
    const int result = box->exec();
    delete box;
    return result;
}

TMessageBox::TMessageBox(QWidget* AOwner) : TBSDI(AOwner, bsDialog)
{
    RunFormCreate([this] {
        setObjectName(QStringLiteral("MessageBox"));
        resize(504, 293);
        FClientPanel = new QWidget(this);
        FClientPanel->setObjectName(QStringLiteral("pnlClient"));
        FClientPanel->setGeometry(0, 0, 504, 252);
        lblMain = new QLabel(QStringLiteral(u"メッセージ"), FClientPanel);
        lblMain->setObjectName(QStringLiteral("lblMain"));
        lblMain->setGeometry(24, 16, 445, 49);
        lblMain->setWordWrap(true);
        lblMain->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        QFont bold = lblMain->font();
        bold.setBold(true);
        lblMain->setFont(bold);
        MessageArea = new QPlainTextEdit(FClientPanel);
        MessageArea->setObjectName(QStringLiteral("MessageArea"));
        MessageArea->setGeometry(24, 72, 465, 156);
        MessageArea->setReadOnly(true);
        MessageArea->setFocusPolicy(Qt::ClickFocus);
        MessageArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        cboxAgree = new TxCheckBox(QStringLiteral(u"同意する。"), FClientPanel);
        cboxAgree->setObjectName(QStringLiteral("cboxAgree"));
        cboxAgree->setGeometry(24, 234, 441, 17);
        FBottomPanel = new QWidget(this);
        FBottomPanel->setObjectName(QStringLiteral("pnlBottom"));
        FBottomPanel->setGeometry(0, 252, 504, 41);
        btnOK = new TxPlButton(FBottomPanel);
        btnOK->setObjectName(QStringLiteral("btnOK"));
        btnOK->setGeometry(295, 6, 90, 26);
        btnOK->SetButtonStyle(TxPlButtonStyle::bsRoundRect);
        SetButtonCaption(btnOK, QStringLiteral("OK"));
        btnOK->SetModalResult(1);
        btnCancel = new TxPlButton(FBottomPanel);
        btnCancel->setObjectName(QStringLiteral("btnCancel"));
        btnCancel->setGeometry(399, 6, 90, 26);
        btnCancel->SetButtonStyle(TxPlButtonStyle::bsRoundRect);
        SetButtonCaption(btnCancel, QStringLiteral(u"キャンセル"));
        btnCancel->SetModalResult(2);
        setTabOrder(cboxAgree, btnOK);
        setTabOrder(btnOK, btnCancel);

        // Ticking the consent box gates OK for the type that asks for consent.
        connect(cboxAgree, &QCheckBox::toggled, this, [this](bool checked) {
            if (ProcType == 2)
                btnOK->setEnabled(checked);
        });
        // OK's click sets the form's modal result from the button's own value, which SetPrepare
        // resets on each preparation.
        connect(btnOK, &QAbstractButton::clicked, this, [this] { SetFormModalResult(this, btnOK->ModalResult()); });

        MenuMin = false;
        MultiShow = false;
        FormSize = false;
        Zoom = false;
        Child_OKButton = btnOK;
        ProcType = 0;
        FPrepare = false;
        MainCaptionColor = tcolor::clWindowText;
        AgreeCaption = QStringLiteral(u"同意する");
        cboxAgree->setChecked(false);
        cboxAgree->hide();
        // The design size is recorded here so that SetPrepare can restore it before shrinking the
        // dialog for an empty message.
        FDesignWidth = width();
        FDesignHeight = height();
        // Focus goes to Cancel on showing unless BtnFocus is changed to mbOK.
        BtnFocus = TMsgDlgBtn::mbCancel;
        InitFlg = true;
    });
}

bool TMessageBox::AgreeCheck() const { return cboxAgree && cboxAgree->isChecked(); }

void TMessageBox::SetPrepare(bool AValue)
{
    FPrepare = AValue;
    const bool agree = ProcType == 2 || ProcType == 3;
    // FormShow fixes the size on each showing, so the limits are lifted first; otherwise restoring
    // the design size could not take effect.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    resize(FDesignWidth, FDesignHeight);
    btnOK->show();
    btnCancel->show();
    SetButtonCaption(btnOK, QStringLiteral("OK"));
    btnOK->SetModalResult(1);
    SetButtonCaption(btnCancel, QStringLiteral(u"キャンセル"));
    btnCancel->SetModalResult(2);
    // Type 1 has a single button: OK is hidden, and the Cancel slot reads OK and returns 1.
    if (ProcType == 1) {
        btnOK->hide();
        SetButtonCaption(btnCancel, QStringLiteral("OK"));
        btnCancel->SetModalResult(1);
    }
    setWindowTitle(WindowTitle);
    lblMain->setText(MainCaption);
    QPalette pal = lblMain->palette();
    pal.setColor(QPalette::WindowText, fnColorFromTColor(MainCaptionColor));
    lblMain->setPalette(pal);
    MessageArea->setPlainText(MessageCaption.join(QLatin1Char('\n')));
    MessageArea->setVisible(!MessageCaption.isEmpty());
    // Without message lines the dialog loses the message area's height, and LayoutPanels then
    // moves the bottom panel and the consent box up by that much.
    if (MessageCaption.isEmpty())
        resize(width(), height() - MessageArea->height());
    LayoutPanels();
    // The consent box shows for types 2 and 3; only type 2 also disables OK until the box is
    // ticked.
    cboxAgree->setVisible(agree);
    if (agree)
        cboxAgree->setText(AgreeCaption);
    ResetConsent();
    ShoweEventExecFlg = false;
}

void TMessageBox::ResetConsent()
{
    // The dialog is kept and shown again by its callers: a consent given to one question
    // must never stand for the next, so every showing starts unticked.
    const QSignalBlocker quiet(cboxAgree);
    cboxAgree->setChecked(false);
    // Signals are blocked while unticking, so the toggled handler does not run; OK's state is set
    // here directly, disabled for type 2 and enabled for every other type.
    btnOK->setEnabled(ProcType != 2);
}

void TMessageBox::LayoutPanels()
{
    // The bottom panel keeps its height at the bottom; the client panel takes the rest,
    // and the consent box keeps its distance from the client panel's bottom.
    const int bottomHeight = FBottomPanel->height();
    const int clientHeight = height() - bottomHeight;
    // agreeGap must be read before the client panel is resized. A client 252 high with the box at
    // 234 gives 18; after a 156-pixel shrink the dialog is 137 high, the client 96, and the box
    // moves to 78.
    const int agreeGap = FClientPanel->height() - cboxAgree->y();
    FClientPanel->setGeometry(0, 0, width(), clientHeight);
    FBottomPanel->setGeometry(0, clientHeight, width(), bottomHeight);
    cboxAgree->move(cboxAgree->x(), clientHeight - agreeGap);
}

void TMessageBox::resizeEvent(QResizeEvent* e)
{
    TBSDI::resizeEvent(e);
    // resize() runs in the constructor before the panels exist, so the layout waits until they do.
    if (FClientPanel)
        LayoutPanels();
}

void TMessageBox::FormShow(QObject* Sender)
{
    TBSDI::FormShow(Sender);
    // A failed form creation closes the dialog and skips the rest of the showing.
    if (CloseIfInitFailed())
        return;
    // ResetConsent runs here as well as in SetPrepare, which covers a showing that was not
    // prepared again.
    ResetConsent();
    // The size reached in SetPrepare is locked for this showing.
    setFixedSize(size());
    update();
    if (BtnFocus == TMsgDlgBtn::mbOK)
        btnOK->setFocus(Qt::OtherFocusReason);
    else
        btnCancel->setFocus(Qt::OtherFocusReason);
    SetScreenCursorDefault();
}

void TMessageBox::FormClose(QObject* Sender, TCloseAction& Action)
{
    TBSDI::FormClose(Sender, Action);
    // Closing only hides the dialog, whatever the base form chose, so the same object can be shown
    // again; ShowMessageBox deletes its own instance after exec.
    Action = caHide;
}
