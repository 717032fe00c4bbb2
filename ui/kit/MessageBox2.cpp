// The form of the extended message box and the sink that shows messages in it.
#include "ui/kit/MessageBox2.h"

#include "platform/MessageSink.h"
#include "print/JapaneseFonts.h"
#include "ui/kit/DialogMessageSink.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QColor>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace {

// Link lines are drawn in this blue and turn this purple once clicked.
const QColor kLinkBlue(0x00, 0x00, 0xFF);
const QColor kVisitedPurple(0x80, 0x00, 0x80);

// A colour as the settings carry it ($BBGGRR); a system colour (negative) shows black.
QColor colorOf(int bgr)
{
    // Negative values have the system-colour bit set; they show black here rather than being
    // looked up in the palette.
    if (bgr < 0)
        return QColor(Qt::black);
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

// Tops of the fifteen lines: a step of 24, with 32 between the twelfth and the thirteenth.
int lineTop(int i) { return i < 12 ? 24 + 24 * i : 320 + 24 * (i - 12); }

// The consent box: Enter moves on to the next control, Up back to the previous one.
class AgreeCheckBox : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        // "Plain" ignores the keypad and Shift modifiers, so Shift+Enter also moves forward, while
        // Ctrl+Enter or Alt+Enter falls through to the box.
        const bool plain = (e->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)) == Qt::NoModifier;
        if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && plain) {
            e->accept();
            // Enter moves focus forward instead of reaching the dialog's default-button handling.
            focusNextPrevChild(true);
            return;
        }
        if (e->key() == Qt::Key_Up) {
            e->accept();
            // Up is always swallowed, but focus moves back only when no modifier other than keypad
            // is held.
            if ((e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier)
                focusNextPrevChild(false);
            return;
        }
        QCheckBox::keyPressEvent(e);
    }
};

// A line of the message; a link line reports its click.
class MessageLabel : public QLabel {
public:
    using QLabel::QLabel;
    // Null for lines without a link; LayOut resets it on every layout.
    std::function<void()> onClick;

protected:
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        QLabel::mouseReleaseEvent(e);
        // The base handler runs first. The callback fires only for a left-button release that ends
        // inside the label, so dragging off cancels the click.
        if (onClick && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
            onClick();
    }
};

// QLabel draws its text in the WindowText role, so that role carries the line's colour.
void setLabelColour(QLabel* l, const QColor& c)
{
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, c);
    l->setPalette(p);
}

class Message2Sink : public platform::MessageSink {
public:
    int show(const platform::MessageRequest& request) override
    {
        // A request with no lines goes to the plain dialog sink.
        if (request.lines.empty())
            return m_plain.show(request);
        // Without a given parent, the active window owns the box; this may be null when no window
        // is active.
        QWidget* owner = request.parent ? request.parent : QApplication::activeWindow();
        TMessageBox2 box(owner);
        // Proc type 0 lets SetPrepare fall back to the record's own MessageType for canned text.
        box.SetProcType(0);
        // SetMessageRec lays the form out once; SetPrepare then settles the consent panel and lays
        // it out again with the panel's height.
        box.SetMessageRec(Message2InfoFromRequest(request));
        box.SetPrepare(true);
        const int result = box.exec();
        // The consent state is written back only when the caller passed a place for it, whichever
        // button closed the box.
        if (request.consentResult)
            *request.consentResult = box.AgreeCheck();
        return result;
    }

private:
    DialogMessageSink m_plain;
};

} // namespace

void installMessage2Sink()
{
    // A function-local static, so the sink handed to setMessageSink lives until the program ends.
    static Message2Sink sink;
    platform::setMessageSink(&sink);
}

// ---------------------------------------------------------------- the form

TMessageBox2::TMessageBox2(QWidget* AOwner) : QDialog(AOwner)
{
    // A fixed-size, always-on-top dialog with title bar, system menu and close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint);
    setFont(jpfont::messageFont());

    FClientPanel = new QWidget(this);
    FBottomPanel = new QWidget(this);
    FAgreePanel = new QWidget(this);

    FImage = new QLabel(FClientPanel);
    // The icon occupies a fixed 41 by 41 square to the left of the lines.
    FImage->setGeometry(24, 16, 41, 41);
    for (int i = 0; i < kMessage2Lines; ++i) {
        auto* l = new MessageLabel(FClientPanel);
        l->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        // All lines start at x 80, right of the icon, with tops from lineTop.
        l->move(80, lineTop(i));
        // Plain text, so message text is never read as rich text or HTML.
        l->setTextFormat(Qt::PlainText);
        FLabels[std::size_t(i)] = l;
    }
    for (int i = 0; i < 3; ++i) {
        auto* b = new QPushButton(FBottomPanel);
        b->setObjectName(QStringLiteral("btnButton%1").arg(i + 1));
        // Every button starts at the same spot; LayOut sizes and places them.
        b->setGeometry(0, 3, 75, 25);
        // Filtering each button lets the form see Ctrl+C and Escape even while a button has focus.
        b->installEventFilter(this);
        connect(b, &QPushButton::clicked, this, [this, i] {
            // A button with no modal result (help) leaves the form open.
            const int r = FButtonResults[std::size_t(i)];
            // A result of 0 keeps the form open.
            if (r != 0)
                done(r);
        });
        FButtons[std::size_t(i)] = b;
    }
    FAgreeBox = new AgreeCheckBox(QStringLiteral("同意する"), FAgreePanel);
    FAgreeBox->setObjectName(QStringLiteral("btnAgree"));
    FAgreeBox->setGeometry(82, 3, 375, 26);
    FAgreeBox->installEventFilter(this);
    // Only a record with Agree 1 gates the first button on the tick.
    connect(FAgreeBox, &QCheckBox::toggled, this, [this](bool on) {
        if (FMessageRec.Agree == 1 && FButtons[0])
            FButtons[0]->setEnabled(on);
    });
    // Hidden until SetPrepare finds a non-blank consent caption.
    FAgreePanel->hide();
    // The form also filters its own events, for the keys that reach it directly.
    installEventFilter(this);
}

bool TMessageBox2::AgreeCheck() const { return FAgreeBox->isChecked(); }

void TMessageBox2::SetMessageRec(const TMessage2InfoRec& AValue)
{
    FMessageRec = AValue;
    // A non-zero MessageType fills the record from the canned message before the layout.
    if (FMessageRec.MessageType != 0)
        ApplyCannedMessage2(FMessageRec.MessageType, FMessageRec);
    LayOut();
}

void TMessageBox2::LayOut()
{
    const TMessage2InfoRec& rec = FMessageRec;
    setWindowTitle(rec.Title);

    // The icon of the kind.
    QStyle::StandardPixmap icon = QStyle::SP_CustomBase;
    // mtCustom, like any kind not listed, leaves the icon blank.
    switch (rec.DlgType) {
    case TMsgDlgType::mtWarning: icon = QStyle::SP_MessageBoxWarning; break;
    case TMsgDlgType::mtError: icon = QStyle::SP_MessageBoxCritical; break;
    case TMsgDlgType::mtInformation: icon = QStyle::SP_MessageBoxInformation; break;
    case TMsgDlgType::mtConfirmation: icon = QStyle::SP_MessageBoxQuestion; break;
    case TMsgDlgType::mtCustom: break;
    }
    if (icon == QStyle::SP_CustomBase)
        FImage->clear();
    else
        FImage->setPixmap(style()->standardIcon(icon, nullptr, this).pixmap(41, 41));

    // The lines.
    int width = 500;
    // The width starts at a 500-pixel minimum and grows to the rightmost line.
    for (int i = 0; i < kMessage2Lines; ++i) {
        auto* l = static_cast<MessageLabel*>(FLabels[std::size_t(i)]);
        const TMessage2CaptionRec& c = rec.Caption[std::size_t(i)];
        l->setText(c.Text);
        // Each line starts again from the form's font and cursor, because the same labels are
        // reused and would otherwise keep a previous layout's underline or hand cursor.
        QFont f = font();
        l->unsetCursor();
        l->onClick = nullptr;
        // A line's own colour applies unless it has a link, which forces link blue and underline.
        QColor colour = colorOf(c.Color);
        if (!c.LinkURL.isEmpty()) {
            l->onClick = [this, i] { LinkClicked(i); };
            l->setCursor(Qt::PointingHandCursor);
            colour = kLinkBlue;
            f.setUnderline(true);
        }
        l->setFont(f);
        setLabelColour(l, colour);
        l->adjustSize();
        // Empty lines are hidden but still sized and counted in the width.
        l->setVisible(!c.Text.isEmpty());
        width = std::max(width, l->x() + l->width());
    }
    // A message without any line is laid out as one empty line; lines after a gap still
    // count, so none is cut off.
    const int last = std::max(Message2LastLine(rec), 0);
    // The panel height comes from the last line: last index 2 gives 36 + 72 = 108, and last index
    // 12 gives 36 + 320 = 356.
    FClientPanelHeight = 36 + lineTop(last);
    // A 30-pixel margin is added to the widest line.
    FClientWidth = 30 + width;

    // The buttons.
    const auto shown = Message2ShownButtons(rec.DlgButtons);
    const QFontMetrics fm(font());
    for (int i = 0; i < 3; ++i) {
        QPushButton* b = FButtons[std::size_t(i)];
        // Every button is hidden, reset to 75 by 25 and given result 0, so nothing from an earlier
        // layout survives.
        b->hide();
        b->resize(75, 25);
        FButtonResults[std::size_t(i)] = 0;
        // Slots beyond the shown buttons stay hidden, and clicking them would do nothing.
        if (i >= int(shown.size()))
            continue;
        const TMsgDlgBtn button = shown[std::size_t(i)];
        QString caption = Message2ButtonCaption(button);
        const QString custom = rec.DlgButtonCaption[std::size_t(i)];
        if (!custom.isEmpty()) {
            caption = custom;
            // A custom caption widens its button to 1.3 times the text's advance but never below
            // 75: an 80-pixel caption gives 104.
            const int wanted = static_cast<int>(fm.horizontalAdvance(custom) * 1.3);
            if (wanted > b->width())
                b->resize(wanted, 25);
        }
        b->setText(caption);
        // The click handler passes this result to done().
        FButtonResults[std::size_t(i)] = Message2ButtonResult(button);
        b->show();
    }
    const int centre = FClientWidth / 2;
    switch (shown.size()) {
    // One button is centred. Two sit 10 pixels either side of the centre, a 20-pixel gap. With
    // three, the middle one is centred and the others sit 10 pixels from it.
    case 1: FButtons[0]->move(centre - FButtons[0]->width() / 2, 3); break;
    case 2:
        FButtons[0]->move(centre - 10 - FButtons[0]->width(), 3);
        FButtons[1]->move(centre + 10, 3);
        break;
    case 3:
        FButtons[1]->move(centre - FButtons[1]->width() / 2, 3);
        FButtons[0]->move(FButtons[1]->x() - 10 - FButtons[0]->width(), 3);
        FButtons[2]->move(FButtons[1]->x() + FButtons[1]->width() + 10, 3);
        break;
    default: break;
    }

    // isVisibleTo is used because the form may not be shown yet; SetPrepare shows the panel before
    // it calls LayOut.
    const bool agree = FAgreePanel->isVisibleTo(this);
    // For example, a 108-pixel panel with consent gives 108 + 32 + 38 = 178.
    const int height = FClientPanelHeight + (agree ? 32 : 0) + 38;
    FClientPanel->setGeometry(0, 0, FClientWidth, FClientPanelHeight);
    FAgreePanel->setGeometry(0, FClientPanelHeight, FClientWidth, 32);
    FBottomPanel->setGeometry(0, height - 38, FClientWidth, 38);
    setFixedSize(FClientWidth, height);
}

void TMessageBox2::SetPrepare(bool AValue)
{
    FPrepare = AValue;
    // A non-zero ProcType overrides the record's MessageType for the canned text, applied again
    // after SetMessageRec's own application.
    const int canned = FProcType != 0 ? FProcType : FMessageRec.MessageType;
    if (canned != 0)
        ApplyCannedMessage2(canned, FMessageRec);
    FAgreePanel->hide();
    // A blank consent caption turns consent off, whatever Agree was.
    if (FMessageRec.AgreeCaption.trimmed().isEmpty())
        FMessageRec.Agree = 0;
    // The first button is re-enabled before consent decides whether to gate it again.
    FButtons[0]->setEnabled(true);
    if (FMessageRec.Agree != 0) {
        FAgreeBox->setText(FMessageRec.AgreeCaption);
        // Consent is given anew for every question: a record that comes back ticked from
        // an earlier showing does not tick a gating box again.
        FAgreeBox->setChecked(FMessageRec.Agree == 1 ? false : FMessageRec.AgreeCheck);
        // Agree values other than 0 and 1 show the box with the record's tick and leave the first
        // button enabled.
        FAgreePanel->setVisible(true);
        if (FMessageRec.Agree == 1)
            FButtons[0]->setEnabled(FAgreeBox->isChecked());
    }
    LayOut();
    // The result is cleared so exec() starts from 0.
    setResult(0);
}

void TMessageBox2::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // A gating consent box takes focus first, since the first button is disabled until it is
    // ticked.
    if (FMessageRec.Agree == 1 && FAgreePanel->isVisibleTo(this)) {
        FAgreeBox->setFocus();
        return;
    }
    const int i = FMessageRec.DlgButtonFocusIdx;
    // A focus index outside 0..2 falls back to the first button. A hidden or disabled button is
    // not focused, which leaves focus to Qt's default.
    QPushButton* b = (i >= 0 && i < 3) ? FButtons[std::size_t(i)] : FButtons[0];
    if (b->isVisibleTo(this) && b->isEnabled())
        b->setFocus();
}

QString TMessageBox2::ClipboardText() const
{
    // Lines end in CRLF. The title sits between two rules, then every caption line follows, empty
    // ones included.
    const QString crlf = QStringLiteral("\r\n");
    const QString rule = QStringLiteral("---------------------------");
    QString out = rule + crlf + FMessageRec.Title + crlf + rule + crlf;
    for (const TMessage2CaptionRec& c : FMessageRec.Caption)
        out += c.Text + crlf;
    return out;
}

void TMessageBox2::CopyToClipboard() { QGuiApplication::clipboard()->setText(ClipboardText()); }

void TMessageBox2::LinkClicked(int AIndex)
{
    QLabel* l = FLabels[std::size_t(AIndex)];
    // The desktop's handler opens the URL. The purple lasts only until the next LayOut resets the
    // colour.
    QDesktopServices::openUrl(QUrl(FMessageRec.Caption[std::size_t(AIndex)].LinkURL));
    setLabelColour(l, kVisitedPurple);
}

bool TMessageBox2::eventFilter(QObject* o, QEvent* e)
{
    // The form sees the keys before its controls.
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const bool ctrl = k->modifiers() & Qt::ControlModifier;
        // Ctrl+C copies, and so does Ctrl with keypad 3.
        if (ctrl && (k->key() == Qt::Key_C || (k->key() == Qt::Key_3 && (k->modifiers() & Qt::KeypadModifier)))) {
            CopyToClipboard();
            return true;
        }
        // Escape with no modifiers closes as cancel; Escape with a modifier passes on.
        if (k->key() == Qt::Key_Escape && k->modifiers() == Qt::NoModifier) {
            reject();
            return true;
        }
    }
    // All other events go on to their target as usual.
    return QDialog::eventFilter(o, e);
}

// Forwards to QDialog, so exec() returns r.
void TMessageBox2::done(int r) { QDialog::done(r); }

// Escape and the close button (which QDialog routes through reject) report MbCancel instead of
// QDialog's Rejected value.
void TMessageBox2::reject() { done(platform::MbCancel); }
