// The print library's edit control and the key filter of its number fields.

#include "print/EditTarvello.h"

#include "common/RtlNumbers.h"

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QTimer>

namespace {

bool isDigit(QChar C) { return C >= QLatin1Char('0') && C <= QLatin1Char('9'); }

// The value of a text as the field reads it: 0 for anything that is not a number.
double textValue(const QString& Text)
{
    long double v = 0;
    return rtl::tryStrToFloat(Text, v) ? static_cast<double>(v) : 0.0;
}

// Full-width katakana and the half-width forms they take (voiced ones as two characters).
QString halfWidthOf(QChar C)
{
    // The tables are matched by position: index i of kFull maps to index i of kHalf, and likewise
    // kVoiced to kVoicedBase and kSemi to kSemiBase. Each pair must keep the same length and
    // order.
    static const QString kFull = QStringLiteral("。「」、・ヲァィゥェォャュョッーアイウエオカキクケコサシスセソタチツテ"
                                                "トナニヌネノハヒフヘホマミムメモヤユヨラリルレロワン゛゜");
    static const QString kHalf = QStringLiteral("｡｢｣､･ｦｧｨｩｪｫｬｭｮｯｰｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾅﾆﾇﾈﾉﾊﾋﾌﾍﾎﾏﾐﾑﾒﾓﾔﾕﾖﾗﾘﾙﾚﾛﾜﾝﾞﾟ");
    static const QString kVoiced = QStringLiteral("ガギグゲゴザジズゼゾダヂヅデドバビブベボ");
    static const QString kVoicedBase = QStringLiteral("ｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾊﾋﾌﾍﾎ");
    static const QString kSemi = QStringLiteral("パピプペポ");
    static const QString kSemiBase = QStringLiteral("ﾊﾋﾌﾍﾎ");
    // Plain katakana is tried first. A voiced form is not in kFull, so it falls through to the
    // next table and comes out as its base followed by the separate mark.
    if (const qsizetype i = kFull.indexOf(C); i >= 0)
        return QString(kHalf.at(i));
    if (const qsizetype i = kVoiced.indexOf(C); i >= 0)
        return QString(kVoicedBase.at(i)) + QStringLiteral("ﾞ");
    if (const qsizetype i = kSemi.indexOf(C); i >= 0)
        return QString(kSemiBase.at(i)) + QStringLiteral("ﾟ");
    // U+30F4 is in none of the tables and gets its two-character half-width form here; anything
    // else, kanji and ASCII included, passes unchanged.
    if (C == QChar(0x30F4))
        return QStringLiteral("ｳﾞ");
    return QString(C);
}

} // namespace

QChar FilterNumberKey(const QString& Text, QChar Key, int Mode, bool WholeSelected)
{
    const QChar backspace(8);
    const QChar minus(QLatin1Char('-'));
    const QChar dot(QLatin1Char('.'));
    const QChar zero(QLatin1Char('0'));
    // The key is first checked against the mode's alphabet: digits in every mode, backspace from
    // mode 1, dot in modes 2 and 4, minus in modes 3 and 4. Any other key is swallowed.
    bool allowed = isDigit(Key);
    if (Mode >= 1 && Key == backspace)
        allowed = true;
    if ((Mode == 2 || Mode == 4) && Key == dot)
        allowed = true;
    if ((Mode == 3 || Mode == 4) && Key == minus)
        allowed = true;
    if (!allowed)
        return QChar();
    switch (Mode) {
    case 0:
    case 1:
        // A further zero is refused while the text reads as zero or is not a number. For example,
        // Text "00" with Key '0' answers QChar(), while an empty Text accepts it.
        if (Key == zero && !Text.isEmpty() && textValue(Text) == 0)
            return QChar();
        break;
    case 2:
        // A dot is refused when the text already holds one or is empty, whether or not the text is
        // selected.
        if (Key == dot && (Text.contains(dot) || Text.isEmpty()))
            return QChar();
        // A zero after a lone "0" or "." is refused only while part of the text stays unselected.
        // Over a whole selection the key replaces the text.
        if (!WholeSelected && Key == zero && (Text == QStringLiteral("0") || Text == QStringLiteral(".")))
            return QChar();
        break;
    case 3:
        // A minus is accepted only into an empty text or over a whole selection, so it can only
        // stand first.
        if (!WholeSelected && Key == minus && (Text.contains(minus) || !Text.isEmpty()))
            return QChar();
        if (!WholeSelected && Key == zero && (Text == QStringLiteral("0") || Text == QStringLiteral("-")))
            return QChar();
        break;
    case 4:
        if (Key == dot && (Text.contains(dot) || Text.isEmpty()))
            return QChar();
        if (!WholeSelected && Key == minus && (Text.contains(minus) || !Text.isEmpty()))
            return QChar();
        if (!WholeSelected && Key == zero &&
            (Text == QStringLiteral("0") || Text == QStringLiteral(".") || Text == QStringLiteral("-")))
            return QChar();
        break;
    default: break;
    }
    return Key;
}

QString HalfWidthKatakana(const QString& Text)
{
    QString out;
    for (QChar c : Text) {
        // Hiragana U+3041..U+3096 sits 0x60 below the matching katakana. For example, U+3042
        // becomes U+30A2 before the half-width lookup.
        if (c.unicode() >= 0x3041 && c.unicode() <= 0x3096)
            c = QChar(c.unicode() + 0x60);
        out += halfWidthOf(c);
    }
    return out;
}

TEditTarvello::TEditTarvello(QWidget* Owner) : QLineEdit(Owner)
{
    SetKeyStyles(ksEnter | ksUp);
    FCursorPos = TCursorPoss::cpAllSel;
}

void TEditTarvello::SetAlignment(Qt::Alignment Value)
{
    FAlignment = Value;
    // Vertical centring is always added for the widget, while FAlignment keeps the value as given.
    setAlignment(Value | Qt::AlignVCenter);
}

void TEditTarvello::SetKeyEdit3D(TBorderStyle Value)
{
    FKeyEdit3D = Value;
    // bsSingle clears the style sheet and keeps the default frame; any other value draws a
    // one-pixel grey border on white.
    if (Value == TBorderStyle::bsSingle)
        setStyleSheet(QString());
    else
        setStyleSheet(QStringLiteral("TEditTarvello { border: 1px solid #808080; background: white; }"));
}

Currency TEditTarvello::Curr() const
{
    Currency c;
    return rtl::tryStrToCurr(text(), c) ? c : Currency();
}

void TEditTarvello::SetCurr(Currency Value)
{
    if (!Value.isZero())
        setText(rtl::currToStr(Value));
}

int TEditTarvello::Long() const
{
    int v = 0;
    return rtl::tryStrToInt(text(), v) ? v : 0;
}

void TEditTarvello::SetLong(int Value)
{
    if (Value != 0)
        setText(QString::number(Value));
}

QString TEditTarvello::kana()
{
    QString kata;
    // FBuff is rewritten as full-width katakana, so later typing appends to katakana. The
    // half-width form is only returned.
    for (QChar c : FBuff)
        kata += (c.unicode() >= 0x3041 && c.unicode() <= 0x3096) ? QChar(c.unicode() + 0x60) : c;
    FBuff = kata;
    return HalfWidthKatakana(kata);
}

void TEditTarvello::SetKana(const QString& Value)
{
    if (!Value.isEmpty())
        FBuff = Value;
}

void TEditTarvello::SetImeMode(TImeMode Value)
{
    FImeMode = Value;
    // Both imDisable and imClose turn input methods off, but pasteBlocked reacts to imDisable
    // alone.
    const bool noIme = Value == TImeMode::imDisable || Value == TImeMode::imClose;
    setAttribute(Qt::WA_InputMethodEnabled, !noIme);
}

void TEditTarvello::focusInEvent(QFocusEvent* Event)
{
    QLineEdit::focusInEvent(Event);
    // Qt selects on tab focus by itself; the caret is placed once the focus has settled.
    QTimer::singleShot(0, this, [this] {
        switch (FCursorPos) {
        case TCursorPoss::cpAllSel: selectAll(); break;
        case TCursorPoss::cpLeft: setCursorPosition(0); break;
        case TCursorPoss::cpRight: setCursorPosition(static_cast<int>(text().size())); break;
        }
    });
    // The reading restarts with each focus gain, so kana() covers what was typed or committed
    // since the field was entered.
    FBuff.clear();
}

void TEditTarvello::focusOutEvent(QFocusEvent* Event)
{
    QLineEdit::focusOutEvent(Event);
    if (OnExit)
        OnExit();
}

void TEditTarvello::keyPressEvent(QKeyEvent* Event)
{
    // Only Shift, Ctrl and Alt count, so a keypad flag on an arrow key does not stop the focus
    // moves below.
    const Qt::KeyboardModifiers mods = Event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (Event->matches(QKeySequence::Paste) && pasteBlocked()) {
        Event->accept();
        return;
    }
    const int key = Event->key();
    // Enter moves the focus only when the field is not its own window. It never reaches QLineEdit,
    // so returnPressed is not emitted.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && (FKeyStyles & ksEnter) && window() != this) {
        Event->accept();
        focusNextChild();
        return;
    }
    if (mods == Qt::NoModifier) {
        // selStart is the selection's left end or the caret. whole is also true for an empty text
        // with nothing selected, since 0 == 0.
        const int selStart = hasSelectedText() ? selectionStart() : cursorPosition();
        const bool whole = selectedText().size() == text().size();
        bool move = false;
        bool next = false;
        // Left leaves only from position 0 with nothing or everything selected, and Right only
        // with the whole text selected, so caret moves inside the text still work. Up and Down
        // always leave.
        if (key == Qt::Key_Left && (FKeyStyles & ksLeft) && selStart == 0 && (!hasSelectedText() || whole))
            move = true;
        else if (key == Qt::Key_Up && (FKeyStyles & ksUp))
            move = true;
        else if (key == Qt::Key_Right && (FKeyStyles & ksRight) && whole)
            move = next = true;
        else if (key == Qt::Key_Down && (FKeyStyles & ksDown))
            move = next = true;
        if (move) {
            Event->accept();
            if (next)
                focusNextChild();
            else
                focusPreviousChild();
            return;
        }
    }
    QChar typed;
    // Backspace goes to the handler as U+0008 and a printable single character as itself. Control
    // characters and multi-character text skip the handler, the limit and the reading.
    if (key == Qt::Key_Backspace)
        typed = QChar(8);
    else if (Event->text().size() == 1 && Event->text().at(0).unicode() >= 0x20)
        typed = Event->text().at(0);
    if (!typed.isNull()) {
        if (OnKeyPress) {
            OnKeyPress(typed);
            // OnKeyPress takes typed by reference; setting it to null swallows the key.
            if (typed.isNull()) {
                Event->accept();
                return;
            }
        }
        // The limit counts what stays after the key replaces the selection. With FMaxTyped 5, text
        // "12345" and "34" selected, 5 - 2 = 3 < 5 lets the key through. Backspace is exempt.
        if (typed.unicode() >= 0x20 && FMaxTyped > 0 && text().size() - selectedText().size() >= FMaxTyped) {
            Event->accept();
            return;
        }
        if (FKANABOOL && typed.unicode() >= 0x20)
            FBuff += typed;
    }
    QLineEdit::keyPressEvent(Event);
}

void TEditTarvello::inputMethodEvent(QInputMethodEvent* Event)
{
    // Only committed text is known here: the reading of kana that was typed as kana.
    if (FKANABOOL && !Event->commitString().isEmpty())
        FBuff += Event->commitString();
    QLineEdit::inputMethodEvent(Event);
}

void TEditTarvello::contextMenuEvent(QContextMenuEvent* Event)
{
    QMenu* menu = createStandardContextMenu();
    // With paste blocked, the menu's paste action is disabled as well, matching the shortcut
    // refused in keyPressEvent. It is found by its object name.
    if (pasteBlocked())
        for (QAction* a : menu->actions())
            if (a->objectName() == QStringLiteral("edit-paste"))
                a->setEnabled(false);
    menu->exec(Event->globalPos());
    // The menu is built for each call and deleted once exec returns.
    delete menu;
}
