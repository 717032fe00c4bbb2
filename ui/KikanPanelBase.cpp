/*
 * Implements the shared period-button row. Each TxKikanButton forwards its mouse events to the
 * panel, which keeps two runs: the committed run FStno..FEdno and a working run
 * iMousStartNo..iMousLastNo. A left press on a button within the year sets both working ends and
 * starts a drag, moves extend the moving end while FKikanMove is on, and the release commits the
 * ordered run and raises OnMouseUp. Arrow keys edit the working run and copy it into FStno/FEdno
 * as they go. RefreshColors paints from the committed run and PaintRange from the working one;
 * both go through PaintButton, which keeps FBtnBack/FBtnFont in step with each button's palette.
 */
#include "ui/KikanPanelBase.h"

#include "ui/KeyStyles.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <qdrawutil.h>

#include <algorithm>

namespace {

// Focus changes from window activation or a popup are ignored. Switching windows or opening a menu
// therefore neither recolours the panel, nor raises OnEnter/OnExit, nor finishes a keyboard
// selection.
bool isRealFocusChange(const QFocusEvent* e)
{
    return e->reason() != Qt::ActiveWindowFocusReason && e->reason() != Qt::PopupFocusReason;
}

const QColor kFocusedPanel(0x80, 0x80, 0x80);
const QColor kDisabledInside(0xC0, 0xC0, 0xC0);
const QColor kDisabledText(0x80, 0x80, 0x80);

} // namespace

// Buttons take no focus, so keyboard input always reaches the panel; the object names number them
// from 1.
TxKikanButton::TxKikanButton(TxKikanPanelBase* APanel, int AIndex) : QLabel(APanel), FPanel(APanel), FIndex(AIndex)
{
    setObjectName(QStringLiteral("No%1").arg(AIndex + 1));
    setAlignment(Qt::AlignCenter);
    setAutoFillBackground(true);
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
}

void TxKikanButton::mousePressEvent(QMouseEvent* e)
{
    FPanel->ButtonMouseDown(this, e->button(), e->modifiers(), e->position().toPoint());
}

void TxKikanButton::mouseMoveEvent(QMouseEvent* e)
{
    FPanel->ButtonMouseMove(this, e->modifiers(), e->position().toPoint());
}

void TxKikanButton::mouseReleaseEvent(QMouseEvent* e)
{
    FPanel->ButtonMouseUp(this, e->button(), e->modifiers(), e->position().toPoint());
}

// Qt delivers the second press of a double click as this event instead of a press, so it is passed
// on as a press too; otherwise the second click would not start a new selection.
void TxKikanButton::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton)
        FPanel->ButtonDblClick(this);
    FPanel->ButtonMouseDown(this, e->button(), e->modifiers(), e->position().toPoint());
}

// Each button starts at 18×18 pixels in a row from x = 4, and resizeEvent later snaps the width
// and lays them out again. The five per-button vectors are filled in step here and are indexed
// together afterwards.
TxKikanPanelBase::TxKikanPanelBase(int ACount, QWidget* AParent) : QFrame(AParent), FColor(BtnFace())
{
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    resize(242, 22);
    for (int i = 0; i < ACount; ++i) {
        auto* b = new TxKikanButton(this, i);
        b->setGeometry(4 + 18 * i, 4, 18, 18);
        FButton.push_back(b);
        FRECT.emplace_back(4 + 18 * i, 4, 18, 18);
        FWired.push_back(false);
        FBtnBack.push_back(FBackColor);
        FBtnFont.push_back(FFontColor);
    }
}

QColor TxKikanPanelBase::BtnFace() { return {0xF0, 0xF0, 0xF0}; }

QColor TxKikanPanelBase::WindowText() { return {0x00, 0x00, 0x00}; }

// at() throws std::out_of_range for an index outside the buttons, as do the other per-button
// accessors below.
TxKikanButton* TxKikanPanelBase::Button(int AIndex) const { return FButton.at(static_cast<std::size_t>(AIndex)); }

QString TxKikanPanelBase::ButtonCaption(int AIndex) const { return Button(AIndex)->text(); }

QColor TxKikanPanelBase::ButtonColor(int AIndex) const { return FBtnBack.at(static_cast<std::size_t>(AIndex)); }

QColor TxKikanPanelBase::ButtonFontColor(int AIndex) const { return FBtnFont.at(static_cast<std::size_t>(AIndex)); }

// isEnabledTo asks only about the button's own flag up to the panel, so a disabled panel does not
// make its buttons read as disabled here.
bool TxKikanPanelBase::ButtonEnabled(int AIndex) const
{
    return Button(AIndex)->isEnabledTo(const_cast<TxKikanPanelBase*>(this));
}

QRect TxKikanPanelBase::ButtonHitRect(int AIndex) const { return FRECT.at(static_cast<std::size_t>(AIndex)); }

void TxKikanPanelBase::SetButtonCaption(int AIndex, const QString& ACaption) { Button(AIndex)->setText(ACaption); }

void TxKikanPanelBase::SetButtonEnabled(int AIndex, bool AEnabled) { Button(AIndex)->setEnabled(AEnabled); }

void TxKikanPanelBase::SetBackColor(const QColor& AValue)
{
    FBackColor = AValue;
    RefreshColors();
}

void TxKikanPanelBase::SetFontColor(const QColor& AValue)
{
    FFontColor = AValue;
    RefreshColors();
}

void TxKikanPanelBase::SetDisabelColor(const QColor& AValue)
{
    FDisabelColor = AValue;
    RefreshColors();
}

// The owner's selection is where the next arrow key starts from.
void TxKikanPanelBase::SetStno(int AValue)
{
    // Setting either end resets the working run to the committed one, so the next drag or arrow
    // key begins from what the owner set. An unchanged value returns early and skips the repaint.
    if (AValue == FStno)
        return;
    FStno = AValue;
    iMousStartNo = FStno;
    iMousLastNo = FEdno;
    RefreshColors();
}

void TxKikanPanelBase::SetEdno(int AValue)
{
    if (AValue == FEdno)
        return;
    FEdno = AValue;
    iMousStartNo = FStno;
    iMousLastNo = FEdno;
    RefreshColors();
}

void TxKikanPanelBase::SetKikanMove(bool AValue)
{
    if (AValue == FKikanMove)
        return;
    FKikanMove = AValue;
    // Without KikanMove only one button may be selected, so the run collapses onto its start.
    if (!AValue)
        SetEdno(FStno);
    RefreshColors();
}

void TxKikanPanelBase::SetKakuteiMode(bool AValue)
{
    FKakuteiMode = AValue;
    RefreshColors();
}

void TxKikanPanelBase::SetKakuteiMNo(int AValue)
{
    FKakuteiMNo = AValue;
    RefreshColors();
}

void TxKikanPanelBase::SetKakuteiBackColor(const QColor& AValue)
{
    FKakuteiBackColor = AValue;
    RefreshColors();
}

void TxKikanPanelBase::SetKakuteiFontColor(const QColor& AValue)
{
    FKakuteiFontColor = AValue;
    RefreshColors();
}

// The same colours go to all three palette groups, so a button looks the same when the window
// loses activation; disabled text always uses the fixed grey.
void TxKikanPanelBase::PaintButton(int AIndex, const QColor& ABack, const QColor& AFont)
{
    const auto i = static_cast<std::size_t>(AIndex);
    FBtnBack.at(i) = ABack;
    FBtnFont.at(i) = AFont;
    TxKikanButton* b = FButton.at(i);
    QPalette pal = b->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        pal.setColor(group, QPalette::Window, ABack);
        pal.setColor(group, QPalette::WindowText, group == QPalette::Disabled ? kDisabledText : AFont);
    }
    b->setPalette(pal);
}

void TxKikanPanelBase::UnselectedColors(int AIndex, QColor& ABack, QColor& AFont) const
{
    // In KakuteiMode the buttons below FKakuteiMNo take the confirmed colours: for FKakuteiMNo = 3
    // that is buttons 0 to 2, and a value of 0 marks none.
    if (FKakuteiMode && AIndex <= FKakuteiMNo - 1) {
        ABack = FKakuteiBackColor;
        AFont = FKakuteiFontColor;
    } else {
        ABack = BtnFace();
        AFont = WindowText();
    }
}

void TxKikanPanelBase::RefreshColors()
{
    // Only CountedButtons are painted, so the two unused buttons of the half-year panel keep their
    // last colours. A disabled panel shows the committed run in kDisabledInside and the rest in
    // BtnFace instead of the selection colours.
    for (int i = 0; i < CountedButtons(); ++i) {
        const bool inside = i >= FStno && i <= FEdno;
        if (!isEnabled()) {
            PaintButton(i, inside ? kDisabledInside : BtnFace(), kDisabledText);
        } else if (!inside) {
            QColor back, font;
            UnselectedColors(i, back, font);
            PaintButton(i, back, font);
        } else {
            PaintButton(i, FBackColor, FFontColor);
        }
    }
    update();
}

void TxKikanPanelBase::PaintRange()
{
    // The anchor may lie after the moving end (after a leftward drag or Shift+Left), so the ends
    // are ordered first: for anchor 5 and moving end 2, buttons 2 to 5 are painted selected.
    const int lo = std::min(iMousStartNo, iMousLastNo);
    const int hi = std::max(iMousStartNo, iMousLastNo);
    for (int i = 0; i < CountedButtons(); ++i) {
        if (i >= lo && i <= hi) {
            PaintButton(i, FBackColor, FFontColor);
        } else {
            QColor back, font;
            UnselectedColors(i, back, font);
            PaintButton(i, back, font);
        }
    }
}

void TxKikanPanelBase::ArrangeButtons()
{
    // Each button's bounds and hit rectangle come from KikanButtonGeometry. FRECT must be
    // refreshed here because ButtonMouseMove tests the drag against it, and FBtnWidth/FBtnHeight
    // record the first button's size.
    const auto geometry = KikanButtonGeometry(width(), height(), CountedButtons());
    for (int j = 0; j < CountedButtons(); ++j) {
        const auto& g = geometry[static_cast<std::size_t>(j)];
        FRECT[static_cast<std::size_t>(j)] = g.Hit;
        TxKikanButton* b = Button(j);
        b->setGeometry(g.Bounds);
        b->setFont(font());
    }
    if (!geometry.empty()) {
        FBtnWidth = geometry.front().Bounds.width();
        FBtnHeight = geometry.front().Bounds.height();
    }
    RefreshColors();
}

void TxKikanPanelBase::MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, QPoint Pos)
{
    if (OnMouseDown)
        OnMouseDown(this, Button, Shift, Pos);
}

void TxKikanPanelBase::MouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, QPoint Pos)
{
    if (OnMouseUp)
        OnMouseUp(this, Button, Shift, Pos);
}

void TxKikanPanelBase::ButtonDblClick(TxKikanButton* /*Sender*/)
{
    if (OnDblClick)
        OnDblClick(this);
}

void TxKikanPanelBase::ButtonMouseDown(TxKikanButton* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift,
                                       QPoint Pos)
{
    if (Button == Qt::LeftButton) {
        setFocus(Qt::MouseFocusReason);
        const int index = Sender->Index();
        // FFlag is set only for a press within the year, so a press past FKikan starts no drag and
        // ButtonMouseMove ignores the later moves.
        if (index > FKikan) {
            // A button beyond the year keeps the current selection.
            iMousStartNo = FStno;
            iMousLastNo = FEdno;
        } else {
            iMousStartNo = index;
            iMousLastNo = index;
            FFlag = true;
            // Every counted button is first repainted unselected, then only the pressed one
            // selected; FStno/FEdno stay unchanged until the release.
            for (int i = 0; i < CountedButtons(); ++i) {
                QColor back, font;
                UnselectedColors(i, back, font);
                PaintButton(i, back, font);
            }
            PaintButton(index, FBackColor, FFontColor);
        }
    }
    // OnMouseDown is raised for every press, whatever the button and whether or not the press lies
    // inside the year.
    MouseDown(Button, Shift, Pos);
}

void TxKikanPanelBase::ButtonMouseMove(TxKikanButton* Sender, Qt::KeyboardModifiers /*Shift*/, QPoint Pos)
{
    // Buttons follow the mouse only while the panel has the focus, and only those that
    // were enabled when it got it.
    if (!hasFocus() || !FWired.at(static_cast<std::size_t>(Sender->Index())))
        return;
    // A drag needs both range mode and a press that set FFlag, so without KikanMove a
    // single-button selection cannot be stretched.
    if (!FKikanMove || !FFlag)
        return;
    // The pressed button holds the mouse: its coordinates are moved into those of the hit
    // rectangles by the left edge of the anchor's rectangle.
    const QPoint p(Pos.x() + FRECT.at(static_cast<std::size_t>(iMousStartNo)).left(), Pos.y());
    // The first hit rectangle containing the point decides. A disabled button there stops the
    // search without moving the end, and a point outside every rectangle leaves the end where it
    // was; PaintRange still runs on each move.
    for (int i = 0; i < CountedButtons(); ++i) {
        if (FRECT[static_cast<std::size_t>(i)].contains(p)) {
            if (ButtonEnabled(i))
                iMousLastNo = i;
            break;
        }
    }
    PaintRange();
}

void TxKikanPanelBase::ButtonMouseUp(TxKikanButton* /*Sender*/, Qt::MouseButton Button, Qt::KeyboardModifiers Shift,
                                     QPoint Pos)
{
    // Only the left button commits. The ends are ordered, so a drag from 6 back to 2 commits FStno
    // 2 and FEdno 6; OnMouseUp comes after the repaint, so owners read the committed run.
    if (Button != Qt::LeftButton)
        return;
    FFlag = false;
    FStno = std::min(iMousStartNo, iMousLastNo);
    FEdno = std::max(iMousStartNo, iMousLastNo);
    RefreshColors();
    MouseUp(Button, Shift, Pos);
}

// The step starts from the anchor, so a run built with Shift collapses to one button next to it:
// anchor 4 and moving end 7, then Right, gives 5 and 5. At FStMonth (left) or FKikan (right)
// nothing moves, and the working ends are copied and repainted through RefreshColors.
void TxKikanPanelBase::KeyStep(bool ALeft)
{
    bool painted = false;
    if (ALeft && iMousStartNo > FStMonth) {
        --iMousStartNo;
        iMousLastNo = iMousStartNo;
        PaintRange();
        painted = true;
    } else if (!ALeft && iMousStartNo < FKikan) {
        ++iMousStartNo;
        iMousLastNo = iMousStartNo;
        PaintRange();
        painted = true;
    }
    FStno = iMousStartNo;
    FEdno = iMousLastNo;
    if (!painted)
        RefreshColors();
}

void TxKikanPanelBase::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right: {
        e->accept();
        // FKbdMouse records that the selection changed from the keyboard, so focusOutEvent knows
        // to raise OnMouseUp for it.
        FKbdMouse = true;
        const bool left = e->key() == Qt::Key_Left;
        // Range mode needs KikanMove and Shift as the only modifier, ignoring the keypad flag; any
        // other combination, such as Ctrl+Shift, steps like a plain arrow.
        const bool rangeMode = FKikanMove && (e->modifiers() & ~Qt::KeypadModifier) == Qt::ShiftModifier;
        if (!rangeMode) {
            KeyStep(left);
        } else if (left ? iMousLastNo > FStMonth : iMousLastNo < FKikan) {
            // While Shift is held the start may lie after the end.
            iMousLastNo += left ? -1 : 1;
            // FStno/FEdno take the ends unordered here; releasing Shift puts them in order in
            // keyReleaseEvent.
            FStno = iMousStartNo;
            FEdno = iMousLastNo;
            PaintRange();
        }
        return;
    }
    case Qt::Key_Up:
        e->accept();
        // A top-level panel has no sibling to move to, so Up and Enter move the focus only when
        // the panel is embedded.
        if (!isWindow())
            focusNextPrevChild(false);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter finishes the selection only when the key style makes it a carriage return and no
        // default button claims it; otherwise it falls through to QFrame. FKbdMouse is cleared
        // first, so leaving the panel afterwards does not raise OnMouseUp a second time.
        if (keystyle::GivesCarriageReturn(e) && !keystyle::DefaultButtonTakesEnter(this)) {
            e->accept();
            FKbdMouse = false;
            MouseUp(Qt::LeftButton, Qt::NoModifier, QPoint(0, 0));
            if (!isWindow())
                focusNextPrevChild(true);
            return;
        }
        break;
    default: break;
    }
    QFrame::keyPressEvent(e);
}

void TxKikanPanelBase::keyReleaseEvent(QKeyEvent* e)
{
    // Releasing Shift ends a range edit by ordering the working ends into the committed run:
    // anchor 6 and moving end 3 give FStno 3 and FEdno 6.
    if (e->key() == Qt::Key_Shift) {
        FStno = std::min(iMousStartNo, iMousLastNo);
        FEdno = std::max(iMousStartNo, iMousLastNo);
        RefreshColors();
    }
    QFrame::keyReleaseEvent(e);
}

void TxKikanPanelBase::focusInEvent(QFocusEvent* e)
{
    QFrame::focusInEvent(e);
    if (!isRealFocusChange(e))
        return;
    FKbdMouse = false;
    FColor = kFocusedPanel;
    // FWired snapshots which buttons are enabled when focus arrives. ButtonMouseMove ignores moves
    // from a pressed button that was not enabled then, even if it has been enabled since.
    for (int i = 0; i < ButtonCount(); ++i)
        FWired[static_cast<std::size_t>(i)] = ButtonEnabled(i);
    update();
    if (OnEnter)
        OnEnter(this);
}

void TxKikanPanelBase::focusOutEvent(QFocusEvent* e)
{
    QFrame::focusOutEvent(e);
    if (!isRealFocusChange(e))
        return;
    // Leaving clears every FWired flag, so no drag follows the mouse without focus. A keyboard
    // selection not yet finished with Enter is finished here, by raising OnMouseUp after OnExit.
    FColor = BtnFace();
    std::fill(FWired.begin(), FWired.end(), false);
    update();
    if (OnExit)
        OnExit(this);
    if (FKbdMouse) {
        MouseUp(Qt::LeftButton, Qt::NoModifier, QPoint(0, 0));
        FKbdMouse = false;
    }
}

void TxKikanPanelBase::mousePressEvent(QMouseEvent* e)
{
    // This handles presses on the panel's border outside any button: they raise OnMouseDown
    // without touching the selection.
    MouseDown(e->button(), e->modifiers(), e->position().toPoint());
}

void TxKikanPanelBase::mouseReleaseEvent(QMouseEvent* e)
{
    MouseUp(e->button(), e->modifiers(), e->position().toPoint());
}

void TxKikanPanelBase::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // FColor is grey while the panel has the focus, and the two bevels are drawn over that fill.
    p.fillRect(rect(), FColor);
    // A lowered outer bevel around a raised inner one.
    qDrawShadePanel(&p, rect(), palette(), true, 1);
    qDrawShadePanel(&p, rect().adjusted(1, 1, -1, -1), palette(), false, 1);
}

void TxKikanPanelBase::resizeEvent(QResizeEvent* e)
{
    QFrame::resizeEvent(e);
    // Snapping keeps the width a whole number of buttons: a width of 242 with 16 buttons becomes
    // 16 × 14 + 8 = 232. The inner resize may bring another resize event, which finds the width
    // already snapped.
    const int snapped = KikanSnappedWidth(width(), CountedButtons());
    if (snapped != width()) {
        resize(snapped, height());
        updateGeometry();
    }
    ArrangeButtons();
}

QSize TxKikanPanelBase::sizeHint() const
{
    // The panel keeps the size its owner gives it (snapped to whole buttons).
    return size();
}

void TxKikanPanelBase::changeEvent(QEvent* e)
{
    // Enabling or disabling the panel switches between the normal colours and the fixed greys. A
    // new font goes to every button, counted or not, because ArrangeButtons gave each button a
    // font of its own, and such fonts no longer follow the parent's.
    if (e->type() == QEvent::EnabledChange) {
        RefreshColors();
    } else if (e->type() == QEvent::FontChange) {
        for (TxKikanButton* b : FButton)
            b->setFont(font());
        RefreshColors();
    }
    QFrame::changeEvent(e);
}
