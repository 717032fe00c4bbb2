/*
 * A combo box that matches typed codes against its items and restores the last item chosen when
 * the popup closes or focus leaves. On each edit or activation, Change takes the code at the head
 * of the text, looks for an item whose text begins with it, and records the match in St_ItemNum
 * without selecting it. hidePopup, focusOutEvent and the Delete key then bring the selection or
 * the edit text back to St_ItemNum. This key search runs only while FKeyLen is above zero.
 */
#include "ui/KeyComboBox.h"

#include <QAbstractItemView>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

// Blanks and control characters off both ends (not the ideographic space).
QString trimBlanks(const QString& s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && s.at(b).unicode() <= 0x20)
        ++b;
    while (e > b && s.at(e - 1).unicode() <= 0x20)
        --e;
    return s.mid(b, e - b);
}

// The ranges of the double-byte lead bytes of Shift_JIS, applied to the first character
// of the text: a text that starts so is not a code, and the search is skipped.
bool IsLeadChar(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 129 && u <= 159) || (u >= 224 && u <= 252);
}

} // namespace

TxComboBox::TxComboBox(QWidget* AParent) : QComboBox(AParent)
{
    SetStyle(TComboBoxStyle::csOwnerDrawFixed);
    connect(this, &QComboBox::activated, this, [this](int) { Change(); });
}

void TxComboBox::SetStyle(TComboBoxStyle AValue)
{
    FStyle = AValue;
    setEditable(Editable());
    if (QLineEdit* le = lineEdit()) {
        // The text is the operator's: no completion, no new items on Enter.
        setCompleter(nullptr);
        setInsertPolicy(QComboBox::NoInsert);
        if (le != FConnectedEdit) {
            FConnectedEdit = le;
            connect(le, &QLineEdit::textEdited, this, [this](const QString&) { Change(); });
        }
    }
}

void TxComboBox::SetItemIndex(int AValue)
{
    setCurrentIndex(AValue);
    if (AValue >= 0)
        St_ItemNum = AValue;
}

void TxComboBox::SetText(const QString& AValue)
{
    if (lineEdit())
        setEditText(AValue);
    else
        setCurrentIndex(findText(AValue, Qt::MatchFixedString));
}

int TxComboBox::KeyLength(const QString& AText) const
{
    // The code ends at FKeyTerm when that appears within the first FKeyLen characters; otherwise
    // it is FKeyLen characters long. With FKeyLen 4 and FKeyTerm " ", "12 abc" gives 2 and "12345"
    // gives 4.
    const qsizetype pos = FKeyTerm.isEmpty() ? -1 : AText.indexOf(FKeyTerm);
    if (pos >= 0 && pos < FKeyLen)
        return static_cast<int>(pos);
    return FKeyLen;
}

int TxComboBox::FindPrefix(const QString& AKey, int AStartAfter) const
{
    // A case-insensitive prefix search that starts after the given item and wraps
    // around to it.
    const int n = count();
    for (int step = 1; step <= n; ++step) {
        // The double modulo keeps the index non-negative: with 5 items and AStartAfter -1, the
        // first step looks at item 0. An empty list skips the loop and returns -1, so the modulo
        // by zero is never reached.
        const int i = ((AStartAfter + step) % n + n) % n;
        if (itemText(i).startsWith(AKey, Qt::CaseInsensitive))
            return i;
    }
    return -1;
}

void TxComboBox::Change()
{
    if (FKeyLen > 0) {
        const QString text = currentText();
        const QString key = trimBlanks(text.left(KeyLength(text)));
        if (!key.isEmpty()) {
            if (IsLeadChar(text.at(0))) {
                St_ItemNum = currentIndex();
            } else {
                // Starting one before the current item means the current item is tried first. With
                // no current item, or when the first item is current, the search starts from item
                // 0.
                const int start = currentIndex() - 1 < 0 ? -1 : currentIndex() - 1;
                int found = FindPrefix(key, start);
                if (found < 0 && start >= 0)
                    found = FindPrefix(key, -1);
                if (found >= 0) {
                    St_ItemNum = found;
                } else {
                    // With no match, the selection is cleared and the edit keeps only the trimmed
                    // code, with the cursor at its end; St_ItemNum keeps its earlier value.
                    setCurrentIndex(-1);
                    if (QLineEdit* le = lineEdit()) {
                        le->setText(key);
                        le->setCursorPosition(static_cast<int>(key.size()));
                    }
                }
            }
        }
    }
    update();
}

void TxComboBox::showPopup()
{
    FDropped = true;
    if (view())
        view()->setMinimumWidth(FDropDownWidth);
    QComboBox::showPopup();
}

void TxComboBox::hidePopup()
{
    // With the key search on, a cleared selection goes back to St_ItemNum; otherwise the edit text
    // is replaced by that item's text. This happens before the base class hides the popup.
    if (FKeyLen > 0) {
        if (currentIndex() == -1 && St_ItemNum != -1)
            setCurrentIndex(St_ItemNum);
        else if (St_ItemNum >= 0 && lineEdit())
            setEditText(itemText(St_ItemNum));
    }
    QComboBox::hidePopup();
    FDropped = false;
}

int TxComboBox::CaretPosition() const
{
    const QLineEdit* le = lineEdit();
    if (!le)
        return 0;
    return le->hasSelectedText() ? le->selectionStart() : le->cursorPosition();
}

void TxComboBox::keyPressEvent(QKeyEvent* e)
{
    const TKeyStyle s = keystyle::StyleOfKey(e);
    // Delete, when the list is dropped, the caret is at the start or the text is empty, jumps to
    // the first item. The key is swallowed even when the list is empty.
    if (e->key() == Qt::Key_Delete && (FDropped || CaretPosition() == 0 || currentText().isEmpty())) {
        e->accept();
        if (count() > 0) {
            St_ItemNum = 0;
            setCurrentIndex(0);
            if (lineEdit())
                setEditText(itemText(0));
        }
        return;
    }
    if (!FDropped && s == ksEnter) {
        // Enter moves focus only when no default button takes it, ksEnter is among FKeyStyles, the
        // key gives a carriage return, and the box is not a window; in every other case the base
        // class gets the key.
        if (!keystyle::DefaultButtonTakesEnter(this) && (FKeyStyles & ksEnter) && keystyle::GivesCarriageReturn(e) &&
            !isWindow()) {
            e->accept();
            focusNextPrevChild(true);
            return;
        }
    } else if (!FDropped && s != 0 && (FKeyStyles & s) && keystyle::ShiftStateEmpty(e)) {
        e->accept();
        if (!isWindow())
            focusNextPrevChild(keystyle::MovesForward(s));
        return;
    }
    QComboBox::keyPressEvent(e);
}

void TxComboBox::focusInEvent(QFocusEvent* e)
{
    QComboBox::focusInEvent(e);
    // Focus that comes back from window activation or from the popup is not recorded, so
    // St_ItemNum keeps the index from before the drop-down.
    if (e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason)
        return;
    St_ItemNum = currentIndex();
}

void TxComboBox::focusOutEvent(QFocusEvent* e)
{
    // Focus leaving for any other reason puts back the recorded item; a St_ItemNum of -1 clears
    // the selection.
    if (e->reason() != Qt::ActiveWindowFocusReason && e->reason() != Qt::PopupFocusReason && FKeyLen > 0) {
        setCurrentIndex(St_ItemNum);
        if (St_ItemNum >= 0 && lineEdit())
            setEditText(itemText(St_ItemNum));
    }
    QComboBox::focusOutEvent(e);
}
