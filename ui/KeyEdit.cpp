// The system's single-line edit (TxEdit).
#include "ui/KeyEdit.h"

#include "common/RtlNumbers.h"
#include "common/StringHelpers.h"
#include "platform/Currency.h"
#include "platform/ShiftJis.h"
#include "ui/KanaReading.h"
#include "ui/PasteBlockFilter.h"

#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QValidator>

namespace {

// A key's text counts as a typed character only when it starts with a code of space or above other
// than DEL, so Backspace, Escape and similar control codes are excluded.
bool isTypedChar(const QString& t) { return !t.isEmpty() && t.at(0).unicode() >= 0x20 && t.at(0).unicode() != 0x7F; }

} // namespace

// Holds every change of the text that does not come from a typed key (paste, input
// method, drop) within the byte limit: the inserted piece is cut to what still fits.
class TxEditByteLimit : public QValidator {
public:
    explicit TxEditByteLimit(TxEdit* AEdit) : QValidator(AEdit), m_edit(AEdit) {}

    // Finds the inserted piece by stripping the common prefix and suffix of the old and new text,
    // then keeps as much of it as fits. Example: old "AB" (2 bytes), limit 4, pasting "あい" at the
    // end gives "ABあい" (6 bytes); prefix 2, suffix 0, room 2, "あ" (2 bytes) is kept and "い" is
    // dropped, giving "ABあ" with the caret at 3.
    State validate(QString& input, int& pos) const override
    {
        const int limit = m_edit->FMaxLengthB;
        if (limit <= 0 || m_edit->FTyping)
            return Acceptable;
        const int bytes = TxEdit::ByteLength(input);
        const QString& old = m_edit->FLastText;
        // A change that does not grow the byte count is accepted as is, so deleting from a text
        // that is already over the limit is never refused.
        if (bytes <= limit || bytes <= TxEdit::ByteLength(old))
            return Acceptable;
        qsizetype prefix = 0;
        while (prefix < old.size() && prefix < input.size() && old.at(prefix) == input.at(prefix))
            ++prefix;
        // Backing off a high surrogate keeps a surrogate pair from being split between the head
        // and the inserted piece.
        if (prefix > 0 && input.at(prefix - 1).isHighSurrogate())
            --prefix;
        // The suffix is bounded by what the prefix leaves, so the two never overlap on either
        // string.
        qsizetype suffix = 0;
        while (suffix < old.size() - prefix && suffix < input.size() - prefix &&
               old.at(old.size() - 1 - suffix) == input.at(input.size() - 1 - suffix))
            ++suffix;
        if (suffix > 0 && input.at(input.size() - suffix).isLowSurrogate())
            --suffix;
        const QString head = input.left(prefix);
        const QString tail = input.right(suffix);
        const QString inserted = input.mid(prefix, input.size() - prefix - suffix);
        int room = limit - TxEdit::ByteLength(head + tail);
        QString kept;
        // Walks the inserted piece one code point at a time and stops at the first one that does
        // not fit, dropping the rest even if later characters would be narrower.
        for (qsizetype i = 0; i < inserted.size();) {
            const qsizetype len = (inserted.at(i).isHighSurrogate() && i + 1 < inserted.size()) ? 2 : 1;
            const QString ch = inserted.mid(i, len);
            const int w = TxEdit::ByteLength(ch);
            if (w > room)
                break;
            kept += ch;
            room -= w;
            i += len;
        }
        input = head + kept + tail;
        // The caret goes right after the kept part of the insertion.
        pos = static_cast<int>(head.size() + kept.size());
        return Acceptable;
    }

private:
    TxEdit* m_edit;
};

TxEdit::TxEdit(QWidget* AParent) : QLineEdit(AParent)
{
    // The validator is created once and owned by the edit; ApplyCharLimit installs it only while a
    // byte limit is set.
    FByteLimit = new TxEditByteLimit(this);
    // The filter asks PasteBlocked at each paste, so later KillPaste or ImeMode changes take
    // effect without re-creating it.
    new TPasteBlockFilter(this, [this] { return PasteBlocked(); });
    // FLastText follows every change, so while the validator runs it still holds the text before
    // the pending change.
    connect(this, &QLineEdit::textChanged, this, [this](const QString& t) { FLastText = t; });
    ApplyCharLimit();
}

void TxEdit::SetAlignment(TAlignment AValue)
{
    FAlignment = AValue;
    Qt::Alignment a = Qt::AlignLeft;
    if (AValue == TAlignment::taRightJustify)
        a = Qt::AlignRight;
    else if (AValue == TAlignment::taCenter)
        a = Qt::AlignHCenter;
    setAlignment(a | Qt::AlignVCenter);
}

void TxEdit::SetKeyEdit3D(TBorderStyle AValue)
{
    FKeyEdit3D = AValue;
    setFrame(AValue == TBorderStyle::bsSingle);
}

Currency TxEdit::Curr() const
{
    Currency value;
    return rtl::tryStrToCurr(text(), value) ? value : Currency();
}

void TxEdit::SetCurr(Currency AValue)
{
    // Writing zero leaves the current text; an empty edit reads back as zero anyway.
    if (!AValue.isZero())
        setText(rtl::currToStr(AValue));
}

int TxEdit::Long() const
{
    int value = 0;
    return rtl::tryStrToInt(text(), value) ? value : 0;
}

void TxEdit::SetLong(int AValue)
{
    if (AValue != 0)
        setText(QString::number(AValue));
}

// The reading is first mapped to katakana, then to half-width forms.
QString TxEdit::kana() const { return fnLCMapString(LCMAP_HALFWIDTH, fnLCMapString(LCMAP_KATAKANA, FBuff)); }

void TxEdit::Setkana(const QString& AValue)
{
    if (!AValue.isEmpty())
        FBuff = AValue;
}

void TxEdit::SetImeMode(TImeMode AValue)
{
    FImeMode = AValue;
    setAttribute(Qt::WA_InputMethodEnabled, AValue != TImeMode::imDisable);
    // Drops follow the same rule as paste, so blocking paste also blocks dropping text.
    setAcceptDrops(!PasteBlocked());
}

void TxEdit::SetMaxLengthB(int AValue)
{
    FMaxLengthB = AValue;
    ApplyCharLimit();
}

void TxEdit::SetMaxLength(int AValue)
{
    FMaxLength = AValue;
    ApplyCharLimit();
}

void TxEdit::ApplyCharLimit()
{
    // 32767 serves as the no-limit character count; while a byte limit is set, the character limit
    // is lifted and the validator enforces bytes instead.
    constexpr int kNone = 32767;
    setMaxLength(FMaxLengthB > 0 ? kNone : (FMaxLength > 0 ? FMaxLength : kNone));
    setValidator(FMaxLengthB > 0 ? FByteLimit : nullptr);
}

int TxEdit::ByteLength(const QString& AText) { return platform::cp932Length(AText); }

bool TxEdit::CheckByteLength(const QString& AChar)
{
    // The selection is deleted first so the check measures the text as it would be once the key
    // replaces the selection.
    if (hasSelectedText())
        del();
    return ByteLength(text() + AChar) <= FMaxLengthB;
}

bool TxEdit::ArrowActs(TKeyStyle AStyle) const
{
    switch (AStyle) {
    case ksLeft:
        // Left moves the focus when the caret is at the start with nothing selected, or when the
        // whole text is selected.
        if (hasSelectedText())
            return selectionStart() == 0 && selectedText().size() == text().size();
        return cursorPosition() == 0;
    // Right moves only when the whole text is selected, which is also true of an empty edit.
    case ksRight: return selectedText().size() == text().size();
    case ksUp:
    case ksDown: return true;
    default: return false;
    }
}

void TxEdit::keyPressEvent(QKeyEvent* e)
{
    const QString typed = e->text();
    if (FCapturing && isTypedChar(typed))
        FBuff += typed;

    const TKeyStyle s = keystyle::StyleOfKey(e);
    if (s == ksEnter) {
        // Enter moves the focus only when no dialog default button would take it, the Enter style
        // is set, Enter comes alone or with Shift, and the edit is not a window of its own;
        // otherwise QLineEdit handles it.
        if (!keystyle::DefaultButtonTakesEnter(this) && (FKeyStyles & ksEnter) && keystyle::GivesCarriageReturn(e) &&
            !isWindow()) {
            e->accept();
            focusNextPrevChild(true);
            return;
        }
        QLineEdit::keyPressEvent(e);
        return;
    }
    if (s != 0 && (FKeyStyles & s) && keystyle::ShiftStateEmpty(e) && ArrowActs(s)) {
        e->accept();
        if (!isWindow())
            focusNextPrevChild(keystyle::MovesForward(s));
        return;
    }

    const bool typedChar = isTypedChar(typed) && !(e->modifiers() & (Qt::ControlModifier | Qt::MetaModifier));
    // Characters above space are checked against the byte limit before insertion; one that would
    // overflow is swallowed.
    if (typedChar && FMaxLengthB > 0 && typed.at(0).unicode() > 0x20 && !isReadOnly() && !CheckByteLength(typed)) {
        e->accept();
        return;
    }
    // FTyping makes the validator skip this change, since the key rule has already judged it.
    FTyping = typedChar;
    QLineEdit::keyPressEvent(e);
    FTyping = false;
}

void TxEdit::inputMethodEvent(QInputMethodEvent* e)
{
    // Characters committed by the input method add their reading to the buffer before the edit
    // takes the text.
    if (FCapturing)
        FBuff += FReading.Feed(*e);
    QLineEdit::inputMethodEvent(e);
}

void TxEdit::focusInEvent(QFocusEvent* e)
{
    QLineEdit::focusInEvent(e);
    // Focus coming back from window activation or a popup is not an entry: the caret stays where
    // it was and the reading is kept.
    if (e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason)
        return;
    switch (FCursorPos) {
    case TCursorPos::cpAllSel: selectAll(); break;
    case TCursorPos::cpLeft: setCursorPosition(0); break;
    case TCursorPos::cpRight: end(false); break;
    }
    // Each real entry starts a new reading, captured only when KanaSw is on.
    FBuff.clear();
    FReading.Reset();
    FCapturing = FKANABOOL;
}

void TxEdit::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    if (e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason)
        return;
    // Capture stops only on a real exit, so a popup such as the context menu does not cut the
    // reading.
    FCapturing = false;
}
