/*
 * Implements a combo box whose drop-down list holds checkable items, with the checked items
 * summarised as text in a label. A click on the drop image, or F4, calls DropDown, which sizes and
 * shows the popup list form. Checks change either through the public setters or through user
 * clicks, which arrive as itemChanged and go to CheckClicked. Each path keeps FResult, the item
 * check states and the label text in step, then fires OnChange. FUpdating is raised around
 * programmatic setCheckState calls so that only user clicks reach CheckClicked. When the form
 * hides, it records where the list closed and calls ListDeactivate, which decides whether the next
 * DropDown call should be swallowed.
 */
#include "ui/CheckedComboBox.h"

#include "ui/KeyStyles.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QStyledItemDelegate>

#include <algorithm>

namespace {

// These names pick a face in DropDownBitmap and are kept in FButtonImage; AdjustLayout turns a
// kept kGray back into kNormal once the control is enabled again.
const QString kNormal = QStringLiteral("DROPDOWN_NORMAL");
const QString kHot = QStringLiteral("DROPDOWN_HOT");
const QString kPress = QStringLiteral("DROPDOWN_PRESS");
const QString kGray = QStringLiteral("DROPDOWN_GRAY");

// A focus change caused by switching windows or by a popup does not raise OnEnter or OnExit; other
// reasons, such as Tab or a mouse click, do.
bool isRealFocusChange(const QFocusEvent* e)
{
    return e->reason() != Qt::ActiveWindowFocusReason && e->reason() != Qt::PopupFocusReason;
}

// Every line of the list is one item height high.
class CheckedItemDelegate : public QStyledItemDelegate {
public:
    explicit CheckedItemDelegate(TxCheckedComboBox* ACombo) : QStyledItemDelegate(ACombo), m_combo(ACombo) {}
    // The width comes from the base delegate, but the height is replaced by ItemHeight, so
    // DropDown's list height of itemHeight times the line count plus 4 fits whole rows.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize s = QStyledItemDelegate::sizeHint(option, index);
        s.setHeight(m_combo->ItemHeight());
        return s;
    }

private:
    TxCheckedComboBox* m_combo;
};

} // namespace

// Draws a square of side max(ASize, 4) with a one-pixel edge and a downward triangle placed half a
// pixel below centre; a name that matches none of the branches keeps the normal colours. Example:
// ASize 16 gives a triangle 7.2 wide and 3.52 high, centred at (8, 8.5).
QPixmap DropDownBitmap(const QString& AName, int ASize)
{
    const int s = std::max(ASize, 4);
    QPixmap pm(s, s);
    QColor face(0xF0, 0xF0, 0xF0), arrow(0x40, 0x40, 0x40), edge(0xA0, 0xA0, 0xA0);
    if (AName == kHot) {
        face = QColor(0xE5, 0xF1, 0xFB);
        edge = QColor(0x3C, 0x7F, 0xB1);
    } else if (AName == kPress) {
        face = QColor(0xCC, 0xE4, 0xF7);
        edge = QColor(0x2C, 0x62, 0x8B);
    } else if (AName == kGray) {
        arrow = QColor(0xA0, 0xA0, 0xA0);
        edge = QColor(0xC8, 0xC8, 0xC8);
    }
    pm.fill(face);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(edge);
    p.drawRect(0, 0, s - 1, s - 1);
    const qreal w = s * 0.45, h = s * 0.22;
    const QPointF c(s / 2.0, s / 2.0 + 0.5);
    QPainterPath tri;
    tri.moveTo(c.x() - w / 2, c.y() - h / 2);
    tri.lineTo(c.x() + w / 2, c.y() - h / 2);
    tri.lineTo(c.x(), c.y() + h / 2);
    tri.closeSubpath();
    p.fillPath(tri, arrow);
    return pm;
}

// As a Qt::Popup the frame is its own window and closes when the user presses outside it; its
// white background shows in the 2-pixel border around the list.
TxCheckedListForm::TxCheckedListForm(TxCheckedComboBox* AOwner)
    : QFrame(AOwner, Qt::Popup | Qt::FramelessWindowHint), FOwner(AOwner)
{
    setFrameShape(QFrame::Box);
    setLineWidth(1);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);
}

void TxCheckedListForm::resizeEvent(QResizeEvent* e)
{
    QFrame::resizeEvent(e);
    // The list fills the window inside a border of 2 pixels.
    for (QObject* o : children())
        if (auto* w = qobject_cast<QWidget*>(o); w && !w->isWindow())
            w->setGeometry(rect().adjusted(2, 2, -2, -2));
}

void TxCheckedListForm::showEvent(QShowEvent* e)
{
    // Cleared on each showing, so a press recorded during an earlier showing cannot decide how
    // this one closes.
    FPressClosed = false;
    QFrame::showEvent(e);
}

void TxCheckedListForm::mousePressEvent(QMouseEvent* e)
{
    // A press outside closes the list; remember where it was.
    if (!rect().contains(e->position().toPoint())) {
        FClosePoint = e->globalPosition().toPoint();
        FPressClosed = true;
    }
    QFrame::mousePressEvent(e);
}

void TxCheckedListForm::hideEvent(QHideEvent* e)
{
    QFrame::hideEvent(e);
    // The list closed without a press outside it (by Escape, Enter, Tab or CloseUp), so the cursor
    // position is taken instead; if that cursor lies over the drop image, ListDeactivate still
    // sets FButtonTag.
    if (!FPressClosed)
        FClosePoint = QCursor::pos();
    FPressClosed = false;
    // The flag is cleared before the owner is told, so the owner always sees a form ready for its
    // next showing.
    FOwner->ListDeactivate();
}

TxCheckedComboBox::TxCheckedComboBox(QWidget* AParent) : QFrame(AParent)
{
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::NoFrame);
    resize(120, 20);

    FEdit = new QLabel(this);
    FEdit->setObjectName(QStringLiteral("FEdit"));
    FEdit->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    FEdit->setAutoFillBackground(true);
    FEdit->setFocusPolicy(Qt::NoFocus);
    FEdit->installEventFilter(this);

    // The drop image is a child of the label, so it lies over the text and gets its own mouse
    // events through the filter; AdjustLayout replaces this first geometry at the end of the
    // constructor.
    FButtonDown = new QLabel(FEdit);
    FButtonDown->setObjectName(QStringLiteral("FButtonDown"));
    FButtonDown->setScaledContents(true);
    FButtonDown->setCursor(Qt::ArrowCursor);
    FButtonDown->setGeometry(0, 0, 16, height() - 4);
    FButtonDown->installEventFilter(this);
    ShowButtonImage(kNormal);

    // The form gets this control as its parent, but its Qt::Popup flag makes it a separate window,
    // which DropDown places in global coordinates.
    FPrivForm = new TxCheckedListForm(this);
    FListBox = new QListWidget(FPrivForm);
    FListBox->setFrameShape(QFrame::NoFrame);
    FListBox->setAttribute(Qt::WA_InputMethodEnabled, false);
    FListBox->setUniformItemSizes(true);
    FListBox->setContextMenuPolicy(Qt::CustomContextMenu);
    FListBox->installEventFilter(this);
    FListBox->setItemDelegate(new CheckedItemDelegate(this));

    // Menu actions pass themselves as the unused Sender; DropDown reapplies their captions and the
    // Select-all enabled state each time the list opens, so caption changes made after
    // construction still show.
    FPopup = new QMenu(FListBox);
    FSelectAll = FPopup->addAction(FCapSelectAll, this, [this] { SetCheckedAll(FSelectAll); });
    FDeSelectAll = FPopup->addAction(FCapDeSelectAll, this, [this] { SetUnCheckedAll(FDeSelectAll); });
    connect(FListBox, &QListWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { FPopup->exec(FListBox->viewport()->mapToGlobal(p)); });
    // itemChanged also fires for programmatic setCheckState calls; each such call runs with
    // FUpdating set, so only user clicks reach CheckClicked.
    connect(FListBox, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (!FUpdating)
            CheckClicked(item);
    });

    UpdateText();
    AdjustLayout();
}

TxCheckedComboBox::~TxCheckedComboBox()
{
    // The list closing while the control goes away reports nothing.
    FDestroying = true;
    // Hiding runs the form's hideEvent, which calls ListDeactivate; that call returns at once
    // because FDestroying is already set.
    FPrivForm->hide();
}

// The width is fixed at 120, while the height follows the current one, which AdjustLayout sets to
// the font height plus 6.
QSize TxCheckedComboBox::sizeHint() const { return {120, height()}; }

// The larger of the font's line height and the check indicator's height, plus 2: a 16-pixel font
// with a 13-pixel indicator gives 18.
int TxCheckedComboBox::ItemHeight() const
{
    const int indicator = style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, FListBox);
    return std::max(QFontMetrics(font()).height(), indicator) + 2;
}

void TxCheckedComboBox::ShowButtonImage(const QString& AName)
{
    FButtonImage = AName;
    // The pixmap is drawn at least 8 pixels square and then scaled to the label, because
    // setScaledContents is on.
    FButtonDown->setPixmap(DropDownBitmap(AName, std::max(FButtonDown->height(), 8)));
}

// ItemsChange rebuilds the list from scratch, so every check made before is dropped.
void TxCheckedComboBox::SetItems(const QStringList& AValue)
{
    FItems = AValue;
    if (FSorted)
        FItems.sort();
    ItemsChange();
}

// Turning sorting off keeps the current order; turning it on re-sorts and rebuilds the list, which
// also clears all checks.
void TxCheckedComboBox::SetSorted(bool AValue)
{
    FSorted = AValue;
    if (AValue) {
        FItems.sort();
        ItemsChange();
    }
}

// With one column, the top-to-bottom flow without wrapping gives a single list; from 2 columns on,
// the items wrap into further columns, whose cell width DropDown sets from FColumns.
void TxCheckedComboBox::SetColumns(int AValue)
{
    FColumns = AValue;
    // Several columns: the items run down a column, then on to the next.
    FListBox->setFlow(QListView::TopToBottom);
    FListBox->setWrapping(AValue >= 2);
    FListBox->setResizeMode(QListView::Adjust);
}

void TxCheckedComboBox::SetDropDownLines(int AValue)
{
    // Values outside 1 to 20 are ignored and the previous count stays.
    if (AValue >= 1 && AValue <= 20)
        FDropDownLines = AValue;
}

void TxCheckedComboBox::SetEmptyValue(const QString& AValue)
{
    if (AValue == FEmptyValue)
        return;
    FEmptyValue = AValue;
    // Also a control not shown yet takes the new text, so that it shows once it is shown.
    UpdateText();
    if (isVisible() && !hasFocus())
        update();
}

void TxCheckedComboBox::SetSortDisplay(bool AValue)
{
    FSortDisplay = AValue;
    UpdateText();
}

void TxCheckedComboBox::SetDispStyle(TCHBDispStyle AValue)
{
    FDispStyle = AValue;
    UpdateText();
}

void TxCheckedComboBox::SetKensuValueFormat(const QString& AValue)
{
    FKensuValueFormat = AValue;
    UpdateText();
}

void TxCheckedComboBox::SetMultiSelect(bool AValue)
{
    FMultiSelect = AValue;
    // Only the menu action follows the new mode; items that are already checked stay checked.
    FSelectAll->setEnabled(AValue);
}

void TxCheckedComboBox::UpdateText()
{
    FEdit->setText(CheckedDisplayText(FResult, FDispStyle, FSortDisplay, FItems, FEmptyValue, FKensuValueFormat));
}

void TxCheckedComboBox::ItemsChange()
{
    // The guard covers the setCheckState calls on the new items, whose itemChanged signals would
    // otherwise go to CheckClicked.
    FUpdating = true;
    FListBox->clear();
    FResult.Clear();
    UpdateText();
    for (const QString& text : FItems) {
        auto* item = new QListWidgetItem(text, FListBox);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    FUpdating = false;
}

void TxCheckedComboBox::Clear()
{
    FResult.Clear();
    UpdateText();
    FItems.clear();
    ItemsChange();
    // The remembered top index goes back to 0, because the list is now empty.
    FTopItemIndex = 0;
}

bool TxCheckedComboBox::IsChecked(int Index) const
{
    // An index outside the list gives false rather than failing.
    if (Index < 0 || Index >= FListBox->count())
        return false;
    return FListBox->item(Index)->checkState() == Qt::Checked;
}

void TxCheckedComboBox::SetChecked(int Index, bool Checked)
{
    if (Index < 0 || Index >= FListBox->count())
        return;
    QListWidgetItem* item = FListBox->item(Index);
    const bool was = item->checkState() == Qt::Checked;
    // Setting the state an item already has does nothing and fires no OnChange.
    if (Checked == was)
        return;
    if (Checked) {
        // In single-select mode every other check is cleared first; SetUnCheckedAll raises
        // OnChange on its own before this method raises it again.
        if (!FMultiSelect)
            SetUnCheckedAll();
        FResult.Add(item->text());
    } else {
        FResult.Remove(item->text());
    }
    FUpdating = true;
    item->setCheckState(Checked ? Qt::Checked : Qt::Unchecked);
    FUpdating = false;
    UpdateText();
    if (OnChange)
        OnChange(this);
}

void TxCheckedComboBox::SetCheckedAll(QObject* /*Sender*/)
{
    // Does nothing in single-select mode; otherwise every item is checked and FResult takes the
    // full item list.
    if (!FMultiSelect)
        return;
    FUpdating = true;
    for (int i = 0; i < FListBox->count(); ++i)
        FListBox->item(i)->setCheckState(Qt::Checked);
    FUpdating = false;
    FResult.Assign(FItems);
    UpdateText();
    // The label is repainted at once rather than on the next paint cycle.
    FEdit->repaint();
    if (OnChange)
        OnChange(this);
}

// Runs in either mode and fires OnChange even when nothing was checked.
void TxCheckedComboBox::SetUnCheckedAll(QObject* /*Sender*/)
{
    FUpdating = true;
    for (int i = 0; i < FListBox->count(); ++i)
        FListBox->item(i)->setCheckState(Qt::Unchecked);
    FUpdating = false;
    FResult.Clear();
    UpdateText();
    if (OnChange)
        OnChange(this);
}

QString TxCheckedComboBox::GetText() const { return CheckedQuotedText(FResult, FQuoteStyle); }

// Follows the list's order rather than the order in which items were checked; with FKeyUse set,
// each text is passed through CheckedItemKey with the key length and delimiter.
QStringList TxCheckedComboBox::CheckedItems() const
{
    QStringList out;
    if (FResult.Count() == 0)
        return out;
    for (int i = 0; i < FListBox->count(); ++i) {
        if (FListBox->item(i)->checkState() != Qt::Checked)
            continue;
        const QString text = FListBox->item(i)->text();
        out.append(FKeyUse ? CheckedItemKey(text, FKeyLength, FKeyDelimiter) : text);
    }
    return out;
}

void TxCheckedComboBox::SetTopItemIndex(int AValue)
{
    // -1 or an empty list is ignored, and an index past the end selects row 0: with 5 items,
    // AValue 7 selects row 0.
    if (AValue == -1 || FListBox->count() == 0)
        return;
    FListBox->setCurrentRow(AValue >= FListBox->count() ? 0 : AValue);
}

// Handles a user click on a check box, after which the item's check state has already changed.
void TxCheckedComboBox::CheckClicked(QListWidgetItem* AItem)
{
    FListBox->setCurrentItem(AItem);
    if (AItem->checkState() == Qt::Checked) {
        // In single-select mode the other checked items are unchecked under the guard, and FResult
        // is then emptied, so it holds only the clicked item.
        if (!FMultiSelect) {
            FUpdating = true;
            for (int i = 0; i < FListBox->count(); ++i) {
                QListWidgetItem* other = FListBox->item(i);
                if (other != AItem && other->checkState() == Qt::Checked) {
                    other->setCheckState(Qt::Unchecked);
                    FResult.Remove(other->text());
                }
            }
            FUpdating = false;
            FResult.Clear();
        }
        FResult.Add(AItem->text());
    } else {
        FResult.Remove(AItem->text());
    }
    // OnChange always fires before OnClickCheck.
    UpdateText();
    if (OnChange)
        OnChange(this);
    if (OnClickCheck)
        OnClickCheck(this);
}

bool TxCheckedComboBox::Dropped() const { return FPrivForm->isVisible(); }

void TxCheckedComboBox::DropDown()
{
    // The pressed image and the focus are set before the checks below, so even an empty list
    // briefly shows the press and takes the focus.
    ShowButtonImage(kPress);
    setFocus(Qt::OtherFocusReason);
    if (FListBox->count() == 0) {
        ShowButtonImage(kNormal);
        return;
    }
    // FButtonTag is set by ListDeactivate when the list closed at a point over the drop image.
    if (FButtonTag == 1) {
        // The list has just closed with a click on the drop image: that click closes it
        // and does not open it again.
        FButtonTag = 0;
        ShowButtonImage(kNormal);
        return;
    }
    if (OnClick)
        OnClick(this);
    FDropDownLinesReal = CheckedDropDownLines(FListBox->count(), FColumns, FDropDownLines);
    FPrivForm->setFont(font());
    FSelectAll->setText(FCapSelectAll);
    FDeSelectAll->setText(FCapDeSelectAll);
    FSelectAll->setEnabled(FMultiSelect);
    const int itemHeight = ItemHeight();
    // In multi-column mode, each cell's width is the wider of the control and FDropDownWidth,
    // divided by the column count: 200 wide with 2 columns gives cells 100 wide.
    if (FColumns >= 2)
        FListBox->setGridSize(QSize(std::max(width(), FDropDownWidth) / FColumns, itemHeight));
    const QRect control(mapToGlobal(QPoint(0, 0)), size());
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    // The screen's bottom plus 1 gives its height in pixels; 768 is used when no screen is found.
    const int screenHeight = s ? s->geometry().bottom() + 1 : 768;
    FPrivForm->setGeometry(
        CheckedDropDownGeometry(control, FDropDownWidth, itemHeight * FDropDownLinesReal + 4, screenHeight));
    FPrivForm->show();
    // PopupFocusReason makes this control's focusOutEvent return early, so it keeps its focused
    // look and raises no OnExit.
    FListBox->setFocus(Qt::PopupFocusReason);
    if (FListBox->currentRow() < 0 && FListBox->count() > 0)
        FListBox->setCurrentRow(0);
    update();
}

void TxCheckedComboBox::CloseUp()
{
    // close() hides the form, whose hideEvent then calls ListDeactivate.
    if (FPrivForm->isVisible())
        FPrivForm->close();
}

void TxCheckedComboBox::ListDeactivate()
{
    if (FDestroying)
        return;
    ShowButtonImage(kNormal);
    const QPoint p = FButtonDown->mapFromGlobal(FPrivForm->ClosePoint());
    // The tag is set only when the close point lies strictly inside the image, so its edges do not
    // count; the tag stays at 1 until the next DropDown call, which consumes it.
    FButtonTag = (p.x() > 0 && p.y() > 0 && p.x() < FButtonDown->width() && p.y() < FButtonDown->height()) ? 1 : 0;
    update();
    if (isVisible() && isEnabled())
        setFocus(Qt::PopupFocusReason);
    if (OnCloseUp)
        OnCloseUp(FPrivForm);
}

void TxCheckedComboBox::MoveFocus(bool ANext)
{
    // Focus moves to the next or previous widget only when this control is not itself a top-level
    // window.
    if (!isWindow())
        focusNextPrevChild(ANext);
}

bool TxCheckedComboBox::ListKeyDown(QKeyEvent* e)
{
    // The keypad modifier is ignored, so keypad Enter counts as plain Enter; true means the list
    // never sees the key.
    const auto mods = e->modifiers() & ~Qt::KeypadModifier;
    switch (e->key()) {
    case Qt::Key_Escape: CloseUp(); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
        if (mods != Qt::NoModifier)
            return false;
        CloseUp();
        // Focus goes back to the combo first, so focusNextPrevChild moves on from the combo rather
        // than from the list.
        setFocus(Qt::OtherFocusReason);
        MoveFocus(true);
        return true;
    case Qt::Key_Backtab:
        // Shift+Tab arrives as Key_Backtab with the Shift modifier, which moves focus backwards.
        if (mods != Qt::ShiftModifier)
            return false;
        CloseUp();
        setFocus(Qt::OtherFocusReason);
        MoveFocus(false);
        return true;
    default: return false;
    }
}

void TxCheckedComboBox::ButtonClick()
{
    DropDown();
    if (OnButtonClick)
        OnButtonClick(this);
}

bool TxCheckedComboBox::eventFilter(QObject* o, QEvent* e)
{
    if (o == FListBox && e->type() == QEvent::KeyPress) {
        if (ListKeyDown(static_cast<QKeyEvent*>(e)))
            return true;
    } else if (o == FButtonDown) {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
            // The press is consumed, so the label underneath never receives it.
            if (static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton && isEnabled()) {
                ButtonClick();
                return true;
            }
            break;
        case QEvent::Enter:
            // Hover images are skipped while the list is open, so the pressed image stays visible.
            if (!Dropped() && isEnabled())
                ShowButtonImage(kHot);
            break;
        case QEvent::Leave:
            if (!Dropped() && isEnabled())
                ShowButtonImage(kNormal);
            break;
        default: break;
        }
    } else if (o == FEdit) {
        // A press on the label focuses the combo, and a release raises OnPanelClick; both events
        // still pass on to the base filter.
        if (e->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
            setFocus(Qt::MouseFocusReason);
            update();
        } else if (e->type() == QEvent::MouseButtonRelease &&
                   static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
            update();
            if (OnPanelClick)
                OnPanelClick(this);
        }
    }
    return QFrame::eventFilter(o, e);
}

void TxCheckedComboBox::keyPressEvent(QKeyEvent* e)
{
    // F4 without modifiers opens the list; Enter moves focus forward only when both keystyle tests
    // allow it, and every other key goes to the base class.
    if (e->key() == Qt::Key_F4 && (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        e->accept();
        ButtonClick();
        return;
    }
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && keystyle::GivesCarriageReturn(e) &&
        !keystyle::DefaultButtonTakesEnter(this)) {
        e->accept();
        MoveFocus(true);
        return;
    }
    QFrame::keyPressEvent(e);
}

void TxCheckedComboBox::ApplyEditColors()
{
    QColor back, fore;
    // When disabled, the control shows grey; when focused, the highlight colour with white text;
    // otherwise, white with the window text colour.
    if (!isEnabled()) {
        back = QColor(0xF0, 0xF0, 0xF0);
        fore = QColor(0x6D, 0x6D, 0x6D);
    } else if (FFocusedLook) {
        back = palette().color(QPalette::Active, QPalette::Highlight);
        fore = Qt::white;
    } else {
        back = Qt::white;
        fore = palette().color(QPalette::WindowText);
    }
    // A single border round the text, as an edit has.
    FEdit->setStyleSheet(QStringLiteral("QLabel#FEdit { border: 1px solid #7a7a7a; background: %1; color: %2; "
                                        "padding-left: 2px; }")
                             .arg(back.name(), fore.name()));
}

void TxCheckedComboBox::focusInEvent(QFocusEvent* e)
{
    QFrame::focusInEvent(e);
    // The focused look is set for any reason, including focus returning from the list.
    FFocusedLook = true;
    AdjustLayout();
    update();
    if (isRealFocusChange(e) && OnEnter)
        OnEnter(this);
}

void TxCheckedComboBox::focusOutEvent(QFocusEvent* e)
{
    QFrame::focusOutEvent(e);
    // Focus passing to the list leaves the highlighted look in place.
    if (e->reason() == Qt::PopupFocusReason)
        return;
    FFocusedLook = false;
    AdjustLayout();
    update();
    if (isRealFocusChange(e) && OnExit)
        OnExit(this);
}

void TxCheckedComboBox::AdjustLayout()
{
    // The control's height is tied to the font: a 16-pixel font gives 22, and the image becomes 20
    // pixels square at x = width − 21, y = 1.
    const int h = QFontMetrics(font()).height() + 6;
    if (height() != h)
        setFixedHeight(h);
    FEdit->setGeometry(0, 0, width(), h);
    const int side = std::max(h - 2, 4);
    FButtonDown->setGeometry(std::max(0, width() - side - 1), 1, side, side);
    FButtonDown->setEnabled(isEnabled());
    // A disabled control shows the grey image; once it is enabled again, a kept grey image becomes
    // normal and any other image is kept.
    ShowButtonImage(isEnabled() ? (FButtonImage == kGray ? kNormal : FButtonImage) : kGray);
    ApplyEditColors();
}

void TxCheckedComboBox::resizeEvent(QResizeEvent* e)
{
    QFrame::resizeEvent(e);
    AdjustLayout();
}

void TxCheckedComboBox::changeEvent(QEvent* e)
{
    QFrame::changeEvent(e);
    // A change of the enabled state or the font changes colours and sizes, so the layout is
    // redone.
    if (e->type() == QEvent::EnabledChange || e->type() == QEvent::FontChange)
        AdjustLayout();
}
