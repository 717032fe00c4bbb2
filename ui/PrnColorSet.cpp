// The report colour dialog.
#include "ui/PrnColorSet.h"

#include "common/SystemDef.h"
#include "data/DataModule.h"
#include "platform/MessageSink.h"
#include "ui/FormModalResult.h"
#include "ui/PlButton.h"
#include "ui/ScreenCursor.h"

#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QRegularExpression>

namespace {

// The key under which SetPrepare reads, and FormClose writes, the colour dialog's custom colours
// for the operator in SystemDef.OPCODE.
const QString kCustomColorKey = QStringLiteral("Pallet_CustomColor");

// A label that acts when clicked with the left button.
class TLinkLabel : public QLabel {
public:
    using QLabel::QLabel;
    // Runs only for a left-button release inside the label; when it is empty a click does nothing.
    std::function<void()> OnClick;

protected:
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        QLabel::mouseReleaseEvent(e);
        // The release must fall inside the label's rectangle, so pressing on the link and dragging
        // off it cancels the click.
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && OnClick)
            OnClick();
    }
};

// A QLabel draws its text in the WindowText role of its palette, so this recolours the link text:
// blue when prepared, purple once used.
void setLinkColor(QLabel* ALabel, const QColor& AColor)
{
    QPalette pal = ALabel->palette();
    pal.setColor(QPalette::WindowText, AColor);
    ALabel->setPalette(pal);
}

} // namespace

// Lays out four rows 36 pixels apart starting at y = 16 (rows at 16, 52, 88 and 124). Each row has
// a caption, a sample frame and a change button. The link goes at 162 and OK and Cancel at 192.
TPrnColorSetBox::TPrnColorSetBox(QWidget* AOwner) : TBSDI(AOwner, bsDialog)
{
    RunFormCreate([this] {
        setObjectName(QStringLiteral("PrnColorSetBox"));
        setWindowTitle(QStringLiteral(u"帳票色の選択"));
        resize(333, 231);
        // Row order matches FColors and the getters: 0 frame lines, 1 ruled lines, 2 heading
        // shading, 3 total shading.
        const QString captions[4] = {QStringLiteral(u"枠線:"), QStringLiteral(u"縦横線:"), QStringLiteral(u"見出し行:"),
                                     QStringLiteral(u"合計行:")};
        const char* panelNames[4] = {"pnlLineColor1", "pnlLineColor2", "pnlNetColor1", "pnlNetColor2"};
        const char* buttonNames[4] = {"btnLineColor1", "btnLineColor2", "btnNetColor1", "btnNetColor2"};
        TxPlButton* buttons[4] = {};
        for (int row = 0; row < 4; ++row) {
            const int y = 16 + row * 36;
            auto* caption = new QLabel(captions[row], this);
            caption->setGeometry(24, y + 4, 80, 18);
            auto* panel = new QFrame(this);
            panel->setObjectName(QLatin1String(panelNames[row]));
            panel->setGeometry(108, y, 110, 26);
            panel->setFrameShape(QFrame::Box);
            // Without background filling, the Window colour that SetSample puts in the palette
            // would not be painted.
            panel->setAutoFillBackground(true);
            FPanels[static_cast<std::size_t>(row)] = panel;
            auto* button = new TxPlButton(this);
            button->setObjectName(QLatin1String(buttonNames[row]));
            button->setGeometry(232, y, 76, 26);
            button->SetButtonStyle(TxPlButtonStyle::bsRoundRect);
            SetButtonCaption(button, QStringLiteral(u"変更"));
            // The row index travels in the Tag property so one handler serves all four buttons;
            // the third button carries 2 and changes the NetColor1 sample.
            button->setProperty("Tag", row);
            connect(button, &QAbstractButton::clicked, this,
                    [this, button] { btnColorClick(button->property("Tag").toInt()); });
            buttons[row] = button;
        }
        pnlLineColor1 = FPanels[0];
        pnlLineColor2 = FPanels[1];
        pnlNetColor1 = FPanels[2];
        pnlNetColor2 = FPanels[3];
        btnLineColor1 = buttons[0];
        btnLineColor2 = buttons[1];
        btnNetColor1 = buttons[2];
        btnNetColor2 = buttons[3];

        auto* link = new TLinkLabel(QStringLiteral(u"環境設定の色に戻す"), this);
        link->setObjectName(QStringLiteral("lblKankyoColor"));
        link->setGeometry(24, 162, 160, 18);
        link->setCursor(Qt::PointingHandCursor);
        link->OnClick = [this] { lblKankyoColorClick(); };
        lblKankyoColor = link;

        btnOK = new TxPlButton(this);
        btnOK->setObjectName(QStringLiteral("btnOK"));
        btnOK->setGeometry(132, 192, 86, 28);
        btnOK->SetButtonStyle(TxPlButtonStyle::bsRoundRect);
        SetButtonCaption(btnOK, QStringLiteral("OK"));
        // OK also runs btnOKClick, which commits the samples before setting result 1; Cancel only
        // sets result 2, so the samples are never committed.
        btnOK->SetModalResult(1);
        btnCancel = new TxPlButton(this);
        btnCancel->setObjectName(QStringLiteral("btnCancel"));
        btnCancel->setGeometry(226, 192, 86, 28);
        btnCancel->SetButtonStyle(TxPlButtonStyle::bsRoundRect);
        SetButtonCaption(btnCancel, QStringLiteral(u"キャンセル"));
        btnCancel->SetModalResult(2);
        connect(btnOK, &QAbstractButton::clicked, this, [this] { btnOKClick(); });

        // Registers btnOK as the base form's OK button.
        Child_OKButton = btnOK;
        ProcType = 0;
        // The first colours are the system settings'; each setter stores the committed colour and
        // paints its sample.
        SetLineColor1(SystemDef.LineColor1);
        SetLineColor2(SystemDef.LineColor2);
        SetNetColor1(SystemDef.NetColor1);
        SetNetColor2(SystemDef.NetColor2);
        InitFlg = true;
    });
}

// Uses at(), so a row outside 0..3 throws std::out_of_range instead of reading past the array.
int TPrnColorSetBox::SampleColor(int ARow) const { return FSamples.at(static_cast<std::size_t>(ARow)); }

// The sample is what the dialog shows and may differ from FColors until OK. If the row has no
// panel yet, only the value is kept.
void TPrnColorSetBox::SetSample(int ARow, int AValue)
{
    FSamples.at(static_cast<std::size_t>(ARow)) = AValue;
    QFrame* panel = FPanels.at(static_cast<std::size_t>(ARow));
    if (!panel)
        return;
    QPalette pal = panel->palette();
    // fnColorOf turns the stored $BBGGRR integer into the QColor the frame paints.
    pal.setColor(QPalette::Window, TColorDialog::fnColorOf(AValue));
    panel->setPalette(pal);
}

// Writes both the committed colour and the sample, so a caller's setter discards any unconfirmed
// choice on that row.
void TPrnColorSetBox::SetRowColor(int ARow, int AValue)
{
    FColors.at(static_cast<std::size_t>(ARow)) = AValue;
    SetSample(ARow, AValue);
}

void TPrnColorSetBox::SetPrepare(bool AValue)
{
    if (!AValue)
        return;
    // The samples are reset from the committed colours, so choices left by an earlier showing that
    // ended in Cancel are not shown again.
    for (int row = 0; row < 4; ++row)
        SetSample(row, FColors[static_cast<std::size_t>(row)]);
    QFont f = lblKankyoColor->font();
    f.setUnderline(true);
    lblKankyoColor->setFont(f);
    setLinkColor(lblKankyoColor, QColor(Qt::blue));
    // The link back to the environment colours appears only in mode 1, where the colours belong to
    // one report.
    lblKankyoColor->setVisible(ProcType == 1);
    ColorDialog1.CustomColors.clear();
    // Without a data module this behaves as if nothing were saved, and the default custom colours
    // are used.
    QString saved = DM ? DM->ZenkaiKeyValue(SystemDef.OPCODE, kCustomColorKey) : QString();
    if (saved.isEmpty()) {
        QStringList white;
        // When nothing is saved, sixteen entries "ColorA=FFFFFF" through "ColorP=FFFFFF" are
        // built, one for each letter from A to P.
        for (char16_t c = u'A'; c <= u'P'; ++c)
            white << QStringLiteral("Color%1=FFFFFF").arg(QChar(c));
        saved = white.join(QLatin1Char('\r'));
    }
    // Splitting on any line ending and dropping empty lines gives one entry per colour, both for
    // the CR-joined default and for the CR LF text that FormClose saves.
    ColorDialog1.CustomColors = saved.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")), Qt::SkipEmptyParts);
    FirstTimeFlg = false;
}

void TPrnColorSetBox::btnColorClick(int ATag)
{
    // Tags outside 0..3 are ignored.
    if (ATag < 0 || ATag > 3)
        return;
    // The colour dialog opens on the row's current sample. Only a confirmed choice repaints the
    // sample; FColors waits for OK.
    ColorDialog1.Color = SampleColor(ATag);
    if (ColorDialog1.Execute(this))
        SetSample(ATag, ColorDialog1.Color);
}

// Asks for confirmation and returns on anything but Yes. On Yes it turns the link purple and
// resets all four rows to the system settings' colours.
void TPrnColorSetBox::lblKankyoColorClick()
{
    if (platform::showMessage(platform::MessageKind::Confirmation,
                              QStringLiteral(u"帳票の色を環境設定の色に戻します。\r\nよろしいですか？"),
                              {platform::MbYes, platform::MbNo}, platform::MbNone, this) != platform::MbYes)
        return;
    setLinkColor(lblKankyoColor, QColor(0x80, 0x00, 0x80));
    // These setters write the committed colours as well as the samples, so the reset stands even
    // if the dialog is then cancelled.
    SetLineColor1(SystemDef.LineColor1);
    SetLineColor2(SystemDef.LineColor2);
    SetNetColor1(SystemDef.NetColor1);
    SetNetColor2(SystemDef.NetColor2);
}

void TPrnColorSetBox::btnOKClick()
{
    // The samples become the colours: with the four samples 1, 2, 3 and 4, LineColor1 through
    // NetColor2 read 1, 2, 3 and 4 afterwards.
    for (int row = 0; row < 4; ++row)
        FColors[static_cast<std::size_t>(row)] = FSamples[static_cast<std::size_t>(row)];
    // In mode 0 the chosen colours replace the system settings and are saved at once when a data
    // module exists. In mode 1 the caller reads them through the getters.
    if (ProcType == 0) {
        SystemDef.LineColor1 = LineColor1();
        SystemDef.LineColor2 = LineColor2();
        SystemDef.NetColor1 = NetColor1();
        SystemDef.NetColor2 = NetColor2();
        if (DM)
            DM->fnPutSysdef();
    }
    SetFormModalResult(this, 1);
}

void TPrnColorSetBox::FormShow(QObject* Sender)
{
    TBSDI::FormShow(Sender);
    CloseIfInitFailed(platform::MbOk);
}

void TPrnColorSetBox::FormActivate(QObject* Sender)
{
    TBSDI::FormActivate(Sender);
    // The focus goes to OK only while the form is visible.
    if (isVisible())
        btnOK->setFocus(Qt::OtherFocusReason);
    // This drops every override cursor, including any hour-glass left set.
    SetScreenCursorDefault();
}

void TPrnColorSetBox::FormClose(QObject* Sender, TCloseAction& Action)
{
    TBSDI::FormClose(Sender, Action);
    // The form is only hidden, not destroyed, so the caller can still read the colours after it
    // closes.
    Action = caHide;
    // The platform's list text: every line ended by CR LF.
    QString text;
    // Every line, including the last, ends in CR LF: sixteen entries give sixteen pairs. This runs
    // on every close, Cancel included, so custom colours chosen in the colour dialog are kept even
    // when the report colours are discarded.
    for (const QString& line : ColorDialog1.CustomColors)
        text += line + QStringLiteral("\r\n");
    if (DM)
        DM->KeyValueHozon(SystemDef.OPCODE, kCustomColorKey, text);
}
