// The general input edit (TVostelEdit) for amounts, codes and names.
#include "ui/VostelEdit.h"

#include "common/RtlNumbers.h"
#include "common/StringHelpers.h"
#include "platform/Currency.h"
#include "ui/PasteBlockFilter.h"

#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>

#include <algorithm>

namespace {

// The line edit's maxLength when no limit applies; 32767 is also QLineEdit's default.
constexpr int kNoLimit = 32767;
// A reading longer than this is cut (never inside a surrogate pair).
constexpr int kKanaMax = 1025;

// Keys reach KeyPress as these control characters, as keyChar produces them.
const QChar kBackspace(8);
const QChar kTab(9);
const QChar kEnter(13);
const QChar kEscape(27);
// KeyPress lets the middle dot through like Backspace, with no byte or length check.
const QChar kNakaguro(0x30FB); // ・

// Value parsing and length counting both ignore the grouping commas.
QString withoutCommas(QString s) { return s.remove(QLatin1Char(',')); }

int commaCount(const QString& s) { return static_cast<int>(s.count(QLatin1Char(','))); }

// Text that does not parse gives 0: "1,234.5" gives 1234.5, and "abc" gives 0.
long double floatValue(const QString& s)
{
    long double v = 0;
    return rtl::tryStrToFloat(withoutCommas(s), v) ? v : 0;
}

// Text that does not parse gives a default Currency.
Currency currValue(const QString& s)
{
    Currency v;
    return rtl::tryStrToCurr(withoutCommas(s), v) ? v : Currency();
}

// The longest start of `s` that takes at most `ABytes` bytes in code page 932 (a
// double-byte character that would be split is left out, and so is a surrogate pair).
QString cutToBytes(const QString& s, int ABytes)
{
    int used = 0;
    qsizetype i = 0;
    while (i < s.size()) {
        // A surrogate pair is measured as one unit, so it is kept or dropped whole. With 5 bytes,
        // "あいう" keeps あ and い (4 bytes); う would make 6.
        const qsizetype len = (s.at(i).isHighSurrogate() && i + 1 < s.size()) ? 2 : 1;
        const int w = fnAnsiLength(s.mid(i, len));
        if (used + w > ABytes)
            break;
        used += w;
        i += len;
    }
    return s.left(i);
}

// zkNone gives a null QChar, and KeyPress returns early on a null key, so it never triggers.
QChar zeroKeyChar(TZeroKey k)
{
    switch (k) {
    case zkDot: return QLatin1Char('.');
    case zkPlus: return QLatin1Char('+');
    case zkMinus: return QLatin1Char('-');
    case zkAsterisk: return QLatin1Char('*');
    case zkSlash: return QLatin1Char('/');
    case zkNone: break;
    }
    return {};
}

bool isRealFocusChange(const QFocusEvent* e)
{
    // Focus that comes back on window activation or when a popup closes is not a real change, so
    // the focus handlers skip formatting and resetting for it.
    return e->reason() != Qt::ActiveWindowFocusReason && e->reason() != Qt::PopupFocusReason;
}

// The character a key gives as the edit sees it: Backspace, Tab, Enter and Escape as
// their control characters, Ctrl with a letter as its control character; empty for a
// key that types nothing.
QString keyChar(const QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Backspace: return QString(kBackspace);
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return QString(kTab);
    case Qt::Key_Return:
    case Qt::Key_Enter: return QString(kEnter);
    case Qt::Key_Escape: return QString(kEscape);
    default: break;
    }
    const auto mods = e->modifiers();
    // Ctrl+A gives character 1 and Ctrl+Z gives 26. With Alt held as well, the key types nothing.
    if ((mods & Qt::ControlModifier) && !(mods & Qt::AltModifier) && e->key() >= Qt::Key_A && e->key() <= Qt::Key_Z)
        return QString(QChar(e->key() - Qt::Key_A + 1));
    // Other combinations type nothing, so the line edit's own shortcuts handle them.
    if (mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return {};
    const QString t = e->text();
    // DEL (0x7F) counts as typing nothing, so Delete reaches the line edit's handler.
    if (t.isEmpty() || t.at(0).unicode() == 0x7F)
        return {};
    return t;
}

} // namespace

TVostelEdit::TVostelEdit(QWidget* AParent) : QLineEdit(AParent)
{
    setContextMenuPolicy(Qt::DefaultContextMenu);
    // The filter asks PasteBlocked() at each paste, so later changes to KillPaste or the IME mode
    // take effect at once.
    new TPasteBlockFilter(this, [this] { return PasteBlocked(); });
    connect(this, &QLineEdit::textChanged, this, [this](const QString&) { TextChanged(); });
    // Sets the first maxLength from the default limits.
    ApplyLimit();
}

void TVostelEdit::SetAlignment(TAlignment AValue)
{
    FAlignment = AValue;
    // Any alignment other than right or centre gives left; the text is always centred vertically.
    Qt::Alignment a = Qt::AlignLeft;
    if (AValue == TAlignment::taRightJustify)
        a = Qt::AlignRight;
    else if (AValue == TAlignment::taCenter)
        a = Qt::AlignHCenter;
    setAlignment(a | Qt::AlignVCenter);
}

void TVostelEdit::SetBrush(const QBrush& AValue)
{
    // The brush is stored apart from the palette, so turning transparency off restores it.
    FBrush = AValue;
    SetTransparent(FTransparent);
}

void TVostelEdit::SetTransparent(bool AValue)
{
    FTransparent = AValue;
    QPalette pal = palette();
    pal.setBrush(QPalette::Base, AValue ? QBrush(Qt::transparent) : FBrush);
    setPalette(pal);
    setAutoFillBackground(false);
    update();
}

void TVostelEdit::SetKillPaste(bool AValue)
{
    FKillPaste = AValue;
    // Drops follow PasteBlocked(), so dragging text in is refused whenever pasting is.
    setAcceptDrops(!PasteBlocked());
}

void TVostelEdit::SetImeMode(TImeMode AValue)
{
    FImeMode = AValue;
    // imDisable switches input methods off for this widget.
    setAttribute(Qt::WA_InputMethodEnabled, AValue != TImeMode::imDisable);
    setAcceptDrops(!PasteBlocked());
}

void TVostelEdit::SetComma(bool AValue)
{
    FComma = AValue;
    // Turning commas off restores the plain limit and drops the comma allowance that FormatText
    // added. Turning them on waits for the next FormatText.
    if (!AValue)
        ApplyLimit();
}

void TVostelEdit::SetMaxLengthB(int AValue)
{
    FMaxLengthB = AValue;
    ApplyLimit();
}

void TVostelEdit::SetMaxLength(int AValue)
{
    FMaxLength = AValue;
    ApplyLimit();
}

// The window's own limit on typing: none in byte mode, else `MaxLength`. Like the
// platform's edit, it refuses typing beyond the limit but never cuts a longer text set
// by the program.
void TVostelEdit::ApplyLimit()
{
    // In byte mode FMaxLengthB is kept by Change, InsertText and CheckInputLimit, not by the line
    // edit.
    FWindowLimit = ByteMode() ? 0 : FMaxLength;
    SyncLimit();
}

void TVostelEdit::SyncLimit()
{
    // The limit never falls below the current length: with MaxLength 5 and the text "1234567",
    // maxLength becomes 7. A window limit of 0 gives kNoLimit.
    const int limit = FWindowLimit > 0 ? std::max(FWindowLimit, static_cast<int>(text().size())) : kNoLimit;
    if (limit == maxLength())
        return;
    // A new limit resets the caret and the selection of the line edit: keep them.
    const int caret = cursorPosition();
    const int start = selectionStart();
    const int length = static_cast<int>(selectedText().size());
    setMaxLength(limit);
    if (start >= 0 && length > 0) {
        // A caret at the selection start means the selection was made backwards; the negative
        // length reselects it with the caret at the start again.
        if (caret == start)
            setSelection(start + length, -length);
        else
            setSelection(start, length);
    } else {
        setCursorPosition(caret);
    }
}

void TVostelEdit::SetTextRaw(const QString& AText)
{
    // The limit is raised first so that setText cannot cut the text; SyncLimit then narrows it to
    // the larger of the limit and the new length.
    if (maxLength() < AText.size())
        setMaxLength(kNoLimit);
    setText(AText);
    SyncLimit();
}

// Styles that are not numeric give 0, and so does text that does not parse.
double TVostelEdit::NumericValue() const { return Numeric() ? static_cast<double>(floatValue(text())) : 0.0; }

int TVostelEdit::InputLength(const QString& AText, bool AByteMode) const
{
    const QString t = FComma ? withoutCommas(AText) : AText;
    // Commas are not counted when FComma is set; byte mode counts code-page bytes.
    return AByteMode ? fnAnsiLength(t) : static_cast<int>(t.size());
}

int TVostelEdit::FormatDecimals(const QString& AOutputFormat)
{
    const qsizetype dot = AOutputFormat.indexOf(QLatin1Char('.'));
    // The digits after the first point: "#,##0.00" gives 2, and a format without a point gives 0.
    return dot < 0 ? 0 : static_cast<int>(AOutputFormat.size() - dot - 1);
}

QString TVostelEdit::FormattedText(const QString& AText, const QString& AOutputFormat)
{
    // The value passes through fnCutDecimals with the format's decimal count before
    // rtl::formatFloat formats it.
    const long double value = fnCutDecimals(FormatDecimals(AOutputFormat), floatValue(AText));
    return rtl::formatFloat(AOutputFormat, value);
}

void TVostelEdit::FormatText(const QString& AText)
{
    // Nothing changes for a style that is not numeric or when there is no output format; with
    // FAllowBlank an empty field stays empty.
    if (!Numeric() || FOutputFormat.isEmpty())
        return;
    if (FAllowBlank && AText.isEmpty())
        return;
    const QString formatted = FormattedText(AText, FOutputFormat);
    SetTextRaw(formatted);
    // Grouping commas do not count against the character limit.
    if (FMaxLength > 0 && !ByteMode()) {
        // With MaxLength 7, "1,234,567" has two commas, so the window limit becomes 9.
        FWindowLimit = FMaxLength + commaCount(formatted);
        SyncLimit();
    }
}

bool TVostelEdit::CheckNumericRange()
{
    // Both bounds 0 means there is no range. The result is true only when the value was outside
    // the range.
    if (!Numeric() || (FNumericMax == 0 && FNumericMin == 0))
        return false;
    const long double value = floatValue(text());
    double bound = 0;
    // A value above the maximum takes the maximum; with a maximum of 999, an output format of "0"
    // and the text "1500", the text becomes "999" and the caret goes to the end.
    if (value > FNumericMax)
        bound = FNumericMax;
    else if (value < FNumericMin)
        bound = FNumericMin;
    else
        return false;
    // Without an output format the text is left as it is.
    if (!FOutputFormat.isEmpty())
        FormatText(rtl::formatFloat(FOutputFormat, bound));
    deselect();
    end(false);
    return true;
}

void TVostelEdit::TextChanged()
{
    // Every change resyncs the limit. Change runs only for changes made outside an FInChange
    // guard; the guarded callers call Change themselves once their work is done.
    SyncLimit();
    if (FInChange)
        return;
    Change();
}

void TVostelEdit::Change()
{
    // The flag is saved and restored rather than cleared, so a nested call does not end an outer
    // one's guard early.
    const bool nested = FInChange;
    FInChange = true;
    CheckNumericRange();
    // KeyDown sets FCommaOut for each key and navigation keys clear it, so the text is reformatted
    // at most once per typed key. A lone "-" is left unformatted so that a negative number can be
    // started.
    if (FComma && FCommaOut && text() != QLatin1String("-")) {
        FCommaOut = false;
        int caret = cursorPosition();
        const bool wasEmpty = text().isEmpty();
        const int before = commaCount(text());
        FormatText(text());
        const int after = commaCount(text());
        // Typing 4 after "123" gives "1,234": one comma more moves the caret from 4 to 5, so it
        // stays after the 4. An empty text that formatting fills also moves the caret one on.
        if (wasEmpty || after > before)
            ++caret;
        else if (after < before)
            --caret;
        setCursorPosition(std::clamp(caret, 0, static_cast<int>(text().size())));
    }
    // In byte mode, text over FMaxLengthB (pasted or set by the program) is cut to whole
    // characters and the caret goes to the end.
    if (ByteMode() && fnAnsiLength(text()) > FMaxLengthB) {
        SetTextRaw(cutToBytes(text(), FMaxLengthB));
        deselect();
        end(false);
    }
    FInChange = nested;
    if (OnChange)
        OnChange(this);
}

// The text replaces the selection, or goes in at the caret, and is cut so that the text without
// commas fits the limit. With MaxLength 5, "123" and the caret at the end, inserting "000" has an
// excess of 1, so "00" goes in and the text becomes "12300".
void TVostelEdit::InsertText(const QString& s)
{
    const QString t = text();
    const int start = hasSelectedText() ? selectionStart() : cursorPosition();
    const int length = hasSelectedText() ? static_cast<int>(selectedText().size()) : 0;
    const int commasBefore = commaCount(t);
    QString work = t;
    work.remove(start, length);
    QString piece = s;
    if (ByteMode()) {
        // With a 10-byte limit, 8 bytes kept and the piece "ああ" (4 bytes), the excess is 2, so the
        // piece is cut to 2 bytes: "あ".
        const int excess = std::max(0, fnAnsiLength(withoutCommas(work + piece)) - FMaxLengthB);
        piece = cutToBytes(piece, fnAnsiLength(piece) - excess);
    } else if (FMaxLength > 0) {
        const int excess = std::max(0, static_cast<int>(withoutCommas(work + piece).size()) - FMaxLength);
        piece = piece.left(std::max<qsizetype>(0, piece.size() - excess));
        // A trailing high surrogate is dropped so that a pair is never split.
        if (!piece.isEmpty() && piece.back().isHighSurrogate())
            piece.chop(1);
    }
    // The guard keeps TextChanged from running Change here, so Change runs once, after the fill
    // flags are set.
    FInChange = true;
    SetTextRaw(work.left(start) + piece + work.mid(start));
    FInChange = false;
    const int limit = ByteMode() ? FMaxLengthB : FMaxLength;
    if (limit > 0 && InputLength(text(), ByteMode()) >= limit) {
        FAutoNextCtls_Result.insert(acMaxLength);
        if (FAutoNextCtls.contains(acSendEnter))
            FAutoNextCtls_Result.insert(acSendEnter);
    }
    Change();
    // The caret goes after the inserted piece, plus any commas that formatting added.
    const int caret = start + static_cast<int>(piece.size()) + (commaCount(text()) - commasBefore);
    setCursorPosition(std::clamp(caret, 0, static_cast<int>(text().size())));
}

void TVostelEdit::MoveFocus(bool ANext)
{
    // A top-level window has no sibling to move to.
    if (!isWindow())
        focusNextPrevChild(ANext);
}

bool TVostelEdit::KeyDown(QKeyEvent* e)
{
    // Set for every key; each navigation key clears it so that moving does not reformat the text.
    FCommaOut = true;
    const auto mods = e->modifiers() & ~Qt::KeypadModifier;
    switch (e->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        FCommaOut = false;
        // Backtab, or Tab with Shift, moves back only when Shift is the sole modifier; any other
        // combination goes on.
        if (e->key() == Qt::Key_Backtab || mods == Qt::ShiftModifier) {
            if (mods == Qt::ShiftModifier) {
                MoveFocus(false);
                return true;
            }
            return false;
        }
        // A plain Tab moves forward unless acTabKey is set; Tab with other modifiers goes on.
        if (mods == Qt::NoModifier && !FAutoNextCtls.contains(acTabKey)) {
            MoveFocus(true);
            return true;
        }
        return false; // with acTabKey the Tab reaches the character rules
    case Qt::Key_Return:
    case Qt::Key_Enter:
        FCommaOut = false;
        if (FKeyStyles & ksEnter) {
            MoveFocus(true);
            return true;
        }
        return false;
    case Qt::Key_Up:
        FCommaOut = false;
        if (FKeyStyles & ksUp) {
            MoveFocus(false);
            return true;
        }
        return false;
    case Qt::Key_Down:
        FCommaOut = false;
        if (mods == Qt::NoModifier && FAutoNextCtls.contains(acDownKey)) {
            // The owner moves: the edit only reports.
            FAutoNextCtls_Result.insert(acDownKey);
            FAutoNextCtls_Result.insert(acSendEnter);
            return true;
        }
        if (FKeyStyles & ksDown) {
            MoveFocus(true);
            return true;
        }
        return false;
    case Qt::Key_Left:
        FCommaOut = false;
        // Left moves to the previous control only at position 0 with nothing selected; otherwise
        // the caret moves as usual.
        if ((FKeyStyles & ksLeft) && !hasSelectedText() && cursorPosition() == 0) {
            MoveFocus(false);
            return true;
        }
        return false;
    case Qt::Key_Right:
        FCommaOut = false;
        // Right moves to the next control only at the end of the text with nothing selected.
        if ((FKeyStyles & ksRight) && !hasSelectedText() && cursorPosition() == text().size()) {
            MoveFocus(true);
            return true;
        }
        return false;
    default: return false;
    }
}

bool TVostelEdit::WillBeFull() const
{
    // True when one more character reaches the limit: with MaxLength 5, "1234" and no selection, 4
    // + 1 ≥ 5. In byte mode the new character counts as one byte.
    const int selected = hasSelectedText() ? static_cast<int>(selectedText().size()) : 0;
    if (ByteMode())
        return fnAnsiLength(text()) - fnAnsiLength(selectedText()) + 1 >= FMaxLengthB;
    return FMaxLength > 0 && static_cast<int>(text().size()) - selected + 1 >= FMaxLength;
}

// Byte mode: a selection is replaced by the key (the whole text by the key alone), and a
// key that would take the text past the limit is dropped. True when the key was used up.
bool TVostelEdit::CheckInputLimit(QChar& Key)
{
    // The window limit is lifted so that only the byte count decides here.
    FWindowLimit = 0;
    SyncLimit();
    // Whole text selected: the key replaces it, so with "ABC" selected, typing "D" gives "D", and
    // the key is used up.
    if (hasSelectedText() && selectedText().size() == text().size()) {
        SetTextRaw(QString(Key));
        end(false);
        Key = QChar();
        return true;
    }
    if (hasSelectedText())
        del();
    // With a 4-byte limit and "あい" (4 bytes), typing "a" would make 5, so it is dropped.
    if (InputLength(text() + Key, true) > FMaxLengthB) {
        Key = QChar();
        return true;
    }
    return false;
}

// True when the caller should type the key. The key can be cleared here, and the auto-next results
// are updated.
bool TVostelEdit::KeyPress(QChar& Key, Qt::KeyboardModifiers AShift)
{
    if (Key.isNull())
        return false;
    update();
    const bool enter = Key == kEnter;
    const bool tab = Key == kTab;
    const bool floatStyle = FEditStyle == esFloat || FEditStyle == esFloatMinus;
    const bool minusStyle = FEditStyle == esNumericMinus || FEditStyle == esFloatMinus;
    bool zeroUsed = false;

    // Shift+Tab under acTabKey is neither typed nor reported.
    if (tab && FAutoNextCtls.contains(acTabKey) && (AShift & Qt::ShiftModifier))
        return false;
    if (!enter && !(tab && FAutoNextCtls.contains(acTabKey))) {
        // Zero keys (both off when the "00" key is a character of the style).
        const bool clash = (FZero2Key == zkDot && floatStyle) || (FZero2Key == zkMinus && minusStyle);
        // For example, zkDot with a float style is off, because the point is the style's decimal
        // point.
        if (Numeric() && !clash) {
            if (FZero2Key != zkNone && Key == zeroKeyChar(FZero2Key)) {
                Key = QChar();
                InsertText(QStringLiteral("00"));
                zeroUsed = true;
            } else if (FZero3Key != zkNone && Key == zeroKeyChar(FZero3Key)) {
                Key = QChar();
                InsertText(QStringLiteral("000"));
                zeroUsed = true;
            }
        }
        // Numeric styles let through digits, Backspace, Tab and Escape, plus the point or the
        // minus when the style allows them.
        if (!Key.isNull() && Numeric()) {
            const bool allowed = Key == kBackspace || Key == kTab || Key == kEscape ||
                                 (Key >= QLatin1Char('0') && Key <= QLatin1Char('9')) ||
                                 (Key == QLatin1Char('.') && floatStyle) || (Key == QLatin1Char('-') && minusStyle);
            if (!allowed)
                Key = QChar();
        }
        // A minus on a value that is not zero negates the whole value and puts the caret at the
        // end; on zero or empty text it is typed as usual.
        if (Key == QLatin1Char('-') && minusStyle) {
            const Currency value = currValue(text());
            if (!value.isZero()) {
                SetTextRaw(rtl::currToStr(-value));
                end(false);
                Key = QChar();
            }
        }
        // A point is not typed on empty text or when one is already there; for "12.5" the caret
        // jumps to 3, just after the point.
        if (Key == QLatin1Char('.') && floatStyle) {
            const qsizetype dot = text().indexOf(QLatin1Char('.'));
            if (text().isEmpty() || dot >= 0) {
                Key = QChar();
                setCursorPosition(dot >= 0 ? static_cast<int>(dot) + 1 : 0);
            }
        }
    }
    if (Key.isNull() && !zeroUsed)
        return false;

    const int limit = ByteMode() ? FMaxLengthB : FMaxLength;
    if (zeroUsed) {
        // The zeros are in; a field they filled moves on as a typed key would.
        FAutoNextCtls_Result.remove(acMaxLength);
        FAutoNextCtls_Result.remove(acSendEnter);
        // InsertText has already set the flags; they are cleared and set again only when
        // acMaxLength is asked for. Without acSendEnter the focus moves from here.
        if (FAutoNextCtls.contains(acMaxLength) && limit > 0 && InputLength(text(), ByteMode()) >= limit) {
            FAutoNextCtls_Result.insert(acMaxLength);
            if (FAutoNextCtls.contains(acSendEnter))
                FAutoNextCtls_Result.insert(acSendEnter);
            else
                MoveFocus(true);
        }
        return false;
    }
    // Backspace, Escape and the middle dot reset the results; Escape is never typed.
    if (Key == kBackspace || Key == kEscape || Key == kNakaguro) {
        FAutoNextCtls_Result = {};
        if (Key == kEscape)
            return false;
        // With "12." and the caret after the point, Backspace moves the caret to 2 instead of
        // deleting the point.
        if (Key == kBackspace && floatStyle && !hasSelectedText() && cursorPosition() > 0 &&
            text().at(cursorPosition() - 1) == QLatin1Char('.')) {
            // The point is never deleted by Backspace.
            setCursorPosition(cursorPosition() - 1);
            return false;
        }
        return true;
    }
    // Under acTabKey the Tab is reported to the owner and never typed.
    if (tab && FAutoNextCtls.contains(acTabKey)) {
        FAutoNextCtls_Result.insert(acTabKey);
        FAutoNextCtls_Result.insert(acSendEnter);
        return false;
    }
    if (enter) {
        // Enter is not content: it never fills the field.
        FAutoNextCtls_Result.remove(acMaxLength);
        FAutoNextCtls_Result.remove(acSendEnter);
        // The Enter key is typed unless FEnterKeyNoBeep is set; keyPressEvent then passes it to
        // the line edit.
        return !FEnterKeyNoBeep;
    }
    bool usedUp = false;
    if (ByteMode())
        usedUp = CheckInputLimit(Key);
    FAutoNextCtls_Result.remove(acMaxLength);
    FAutoNextCtls_Result.remove(acSendEnter);
    // When this key fills the field and acSendEnter is set, the owner is told and the key is
    // typed. Otherwise the key is inserted here, the focus moves, and false keeps the caller from
    // typing it again.
    if (FAutoNextCtls.contains(acMaxLength) && WillBeFull()) {
        FAutoNextCtls_Result.insert(acMaxLength);
        if (FAutoNextCtls.contains(acSendEnter)) {
            FAutoNextCtls_Result.insert(acSendEnter);
            return !usedUp;
        }
        if (!usedUp)
            InsertText(QString(Key));
        MoveFocus(true);
        return false;
    }
    return !usedUp;
}

void TVostelEdit::AddKana(const QString& AKanaWork)
{
    if (AKanaWork.isEmpty())
        return;
    // The reading is converted to katakana, and to half width in kmHankaku, before it is appended.
    QString mapped = fnLCMapString(LCMAP_KATAKANA, AKanaWork);
    if (FKanaMode == kmHankaku)
        mapped = fnLCMapString(LCMAP_HALFWIDTH, mapped);
    FKana += mapped;
    // The reading is capped at kKanaMax, dropping a trailing high surrogate.
    if (FKana.size() > kKanaMax) {
        FKana.truncate(kKanaMax);
        if (FKana.back().isHighSurrogate())
            FKana.chop(1);
    }
}

void TVostelEdit::ImeStatus(bool AOn)
{
    FImeOnFlg = AOn;
    if (OnImeStatusChange)
        OnImeStatusChange(this);
}

bool TVostelEdit::event(QEvent* e)
{
    // Tab belongs to the edit, not to the window's focus chain.
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Both Tab keys go to keyPressEvent before the base event handling, so KeyDown and
        // KeyPress decide on them.
        if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
            keyPressEvent(k);
            return true;
        }
    }
    return QLineEdit::event(e);
}

void TVostelEdit::keyPressEvent(QKeyEvent* e)
{
    e->accept();
    // A navigation key that KeyDown used ends here.
    if (KeyDown(e))
        return;
    const QString ch = keyChar(e);
    if (ch.isEmpty()) {
        // Keys that type nothing (Delete, Home, the arrows that stay) keep their meaning.
        const QString before = text();
        FInChange = true;
        // The guard keeps TextChanged quiet; Change runs once afterwards, only if the text
        // changed.
        QLineEdit::keyPressEvent(e);
        FInChange = false;
        if (text() != before)
            Change();
        e->accept();
        return;
    }
    // Only printable characters are added to the reading.
    if (FKanaMode != kmNone && ch.at(0).unicode() > 31)
        AddKana(ch);
    QChar key = ch.at(0);
    const bool control = key.unicode() < 32;
    const bool typed = KeyPress(key, e->modifiers());
    // Tab and Escape are never inserted, even when KeyPress allows them.
    if (!typed || key == kTab || key == kEscape)
        return;
    const QString before = text();
    FInChange = true;
    // Enter and control keys other than Backspace go to the line edit, so Ctrl+C, Ctrl+A and the
    // like keep working.
    if (key == kEnter || (control && key != kBackspace)) {
        // Enter, and the control keys of free text (copy, select all…), as the line edit
        // handles them; the key never leaves the edit.
        QLineEdit::keyPressEvent(e);
    } else if (key == kBackspace) {
        backspace();
    } else {
        insert(ch);
    }
    FInChange = false;
    e->accept();
    if (text() != before)
        Change();
}

void TVostelEdit::inputMethodEvent(QInputMethodEvent* e)
{
    // A composition starting marks the input method as on.
    if (!e->preeditString().isEmpty() && !FImeOnFlg)
        ImeStatus(true);
    if (FKanaMode != kmNone)
        AddKana(FReading.Feed(*e));
    const QString commit = e->commitString();
    if (commit.isEmpty()) {
        QLineEdit::inputMethodEvent(e);
    } else {
        // The committed text comes in character by character, as typed keys do, so the
        // style, the limits and the moving on apply to it.
        QInputMethodEvent clear;
        // The empty event removes the current composition before the committed characters are
        // inserted.
        QLineEdit::inputMethodEvent(&clear);
        for (qsizetype i = 0; i < commit.size();) {
            const qsizetype len = (commit.at(i).isHighSurrogate() && i + 1 < commit.size()) ? 2 : 1;
            const QString ch = commit.mid(i, len);
            i += len;
            FCommaOut = true;
            QChar key = ch.at(0);
            // Characters that KeyPress refuses, and control characters, are skipped.
            if (!KeyPress(key, Qt::NoModifier) || key.unicode() < 32)
                continue;
            const QString before = text();
            FInChange = true;
            // A surrogate pair is inserted whole.
            insert(len == 2 ? ch : QString(key));
            FInChange = false;
            if (text() != before)
                Change();
        }
        if (!e->preeditString().isEmpty()) {
            // Any composition still in progress is shown again after the commit.
            QInputMethodEvent pre(e->preeditString(), e->attributes());
            QLineEdit::inputMethodEvent(&pre);
        }
    }
    // When no composition is left, the input method is reported as off.
    if (FImeOnFlg && e->preeditString().isEmpty())
        ImeStatus(false);
}

void TVostelEdit::focusInEvent(QFocusEvent* e)
{
    QLineEdit::focusInEvent(e);
    if (!isRealFocusChange(e))
        return;
    FAutoNextCtls_Result = {};
    // For a numeric field with a format but no live commas, the commas are removed on entry and
    // the text selected for overtyping: "1,234" becomes "1234".
    if (Numeric() && !FOutputFormat.isEmpty() && !FComma) {
        SetTextRaw(withoutCommas(text()));
        selectAll();
    }
    // The text as it stood on entry is kept in FOldText.
    FOldText = text();
}

void TVostelEdit::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    if (!isRealFocusChange(e))
        return;
    // The text is formatted on leaving, and the auto-next results are cleared.
    FormatText(text());
    FAutoNextCtls_Result = {};
}

void TVostelEdit::resizeEvent(QResizeEvent* e)
{
    QLineEdit::resizeEvent(e);
    // The text is also reformatted after each resize.
    FormatText(text());
    update();
}

void TVostelEdit::enterEvent(QEnterEvent* e)
{
    QLineEdit::enterEvent(e);
    // Passes the modifiers and the position within the edit to OnMouseEnter.
    if (OnMouseEnter)
        OnMouseEnter(this, e->modifiers(), e->position().toPoint());
}
