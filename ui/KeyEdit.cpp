#include "ui/KeyEdit.h"

#include "platform/Currency.h"
#include "platform/ShiftJis.h"
#include "ui/KanaReading.h"

#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QValidator>

#include <limits>
#include <optional>

namespace {

// Text to amount and back with the fixed format settings ('.' as the decimal point, no
// thousands separator, an optional exponent). Kept here until the common library's
// conversion routines are at hand.
std::optional<Currency> strToCurr(const QString& s)
{
    static const QRegularExpression re(QStringLiteral("^([+-])?(\\d*)(?:\\.(\\d*))?(?:[eE]([+-]?\\d{1,4}))?$"));
    int b = 0, e = s.size();
    while (b < e && s.at(b).unicode() <= 0x20)
        ++b;
    while (e > b && s.at(e - 1).unicode() <= 0x20)
        --e;
    const auto m = re.match(s.mid(b, e - b));
    if (!m.hasMatch())
        return std::nullopt;
    QString digits = m.captured(2) + m.captured(3);
    if (digits.isEmpty())
        return std::nullopt;
    // The value is digits × 10^exp in units of 1/10,000.
    const int exp = m.captured(4).toInt() - static_cast<int>(m.captured(3).size()) + 4;
    while (digits.size() > 1 && digits.startsWith(QLatin1Char('0')))
        digits.remove(0, 1);
    QString whole = digits;
    QString dropped;
    if (exp >= 0) {
        if (digits != QLatin1String("0"))
            whole += QString(exp, QLatin1Char('0'));
    } else {
        const qsizetype k = -exp;
        if (k >= digits.size()) {
            whole = QStringLiteral("0");
            dropped = QString(k - digits.size(), QLatin1Char('0')) + digits;
        } else {
            whole = digits.left(digits.size() - k);
            dropped = digits.right(k);
        }
    }
    if (whole.size() > 19)
        return std::nullopt;
    bool ok = false;
    qulonglong mag = whole.toULongLong(&ok);
    if (!ok)
        return std::nullopt;
    // Half to even, as the platform's conversion rounds.
    if (!dropped.isEmpty()) {
        const int first = dropped.at(0).unicode() - '0';
        const bool rest = dropped.mid(1).contains(QRegularExpression(QStringLiteral("[1-9]")));
        if (first > 5 || (first == 5 && (rest || (mag & 1))))
            ++mag;
    }
    if (mag > static_cast<qulonglong>(std::numeric_limits<std::int64_t>::max()))
        return std::nullopt;
    const auto raw = static_cast<std::int64_t>(mag);
    return Currency::fromRaw(m.captured(1) == QLatin1String("-") ? -raw : raw);
}

QString currToStr(Currency v)
{
    const std::int64_t raw = v.raw();
    const bool neg = raw < 0;
    const unsigned long long mag = neg ? 0ULL - static_cast<unsigned long long>(raw) : static_cast<unsigned long long>(raw);
    QString out = QString::number(mag / 10000ULL);
    QString frac = QStringLiteral("%1").arg(mag % 10000ULL, 4, 10, QLatin1Char('0'));
    while (frac.endsWith(QLatin1Char('0')))
        frac.chop(1);
    if (!frac.isEmpty())
        out += QLatin1Char('.') + frac;
    return neg ? QLatin1Char('-') + out : out;
}

// Integer text: leading blanks, a sign, decimal digits or hexadecimal after "$" or "0x".
std::optional<int> strToInt(const QString& s)
{
    int i = 0;
    while (i < s.size() && s.at(i) == QLatin1Char(' '))
        ++i;
    bool neg = false;
    if (i < s.size() && (s.at(i) == QLatin1Char('-') || s.at(i) == QLatin1Char('+')))
        neg = s.at(i++) == QLatin1Char('-');
    int base = 10;
    if (s.mid(i, 1) == QLatin1String("$")) {
        base = 16;
        i += 1;
    } else if (s.mid(i, 2).compare(QLatin1String("0x"), Qt::CaseInsensitive) == 0) {
        base = 16;
        i += 2;
    }
    const QString body = s.mid(i);
    if (body.isEmpty())
        return std::nullopt;
    bool ok = false;
    const qlonglong v = body.toLongLong(&ok, base);
    if (!ok || body.startsWith(QLatin1Char('+')) || body.startsWith(QLatin1Char('-')))
        return std::nullopt;
    const qlonglong signedV = neg ? -v : v;
    if (signedV < std::numeric_limits<int>::min() || signedV > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(signedV);
}

bool isTypedChar(const QString& t)
{
    return !t.isEmpty() && t.at(0).unicode() >= 0x20 && t.at(0).unicode() != 0x7F;
}

} // namespace

// Holds every change of the text that does not come from a typed key (paste, input
// method, drop) within the byte limit: the inserted piece is cut to what still fits.
class TxEditByteLimit : public QValidator {
public:
    explicit TxEditByteLimit(TxEdit* AEdit) : QValidator(AEdit), m_edit(AEdit) {}

    State validate(QString& input, int& pos) const override
    {
        const int limit = m_edit->FMaxLengthB;
        if (limit <= 0 || m_edit->FTyping)
            return Acceptable;
        const int bytes = TxEdit::ByteLength(input);
        const QString& old = m_edit->FLastText;
        if (bytes <= limit || bytes <= TxEdit::ByteLength(old))
            return Acceptable;
        qsizetype prefix = 0;
        while (prefix < old.size() && prefix < input.size() && old.at(prefix) == input.at(prefix))
            ++prefix;
        if (prefix > 0 && input.at(prefix - 1).isHighSurrogate())
            --prefix;
        qsizetype suffix = 0;
        while (suffix < old.size() - prefix && suffix < input.size() - prefix
               && old.at(old.size() - 1 - suffix) == input.at(input.size() - 1 - suffix))
            ++suffix;
        if (suffix > 0 && input.at(input.size() - suffix).isLowSurrogate())
            --suffix;
        const QString head = input.left(prefix);
        const QString tail = input.right(suffix);
        const QString inserted = input.mid(prefix, input.size() - prefix - suffix);
        int room = limit - TxEdit::ByteLength(head + tail);
        QString kept;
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
        pos = static_cast<int>(head.size() + kept.size());
        return Acceptable;
    }

private:
    TxEdit* m_edit;
};

TxEdit::TxEdit(QWidget* AParent) : QLineEdit(AParent)
{
    FByteLimit = new TxEditByteLimit(this);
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

Currency TxEdit::Curr() const { return strToCurr(text()).value_or(Currency()); }

void TxEdit::SetCurr(Currency AValue)
{
    if (!AValue.isZero())
        setText(currToStr(AValue));
}

int TxEdit::Long() const { return strToInt(text()).value_or(0); }

void TxEdit::SetLong(int AValue)
{
    if (AValue != 0)
        setText(QString::number(AValue));
}

QString TxEdit::kana() const { return kana::Reading(FBuff); }

void TxEdit::Setkana(const QString& AValue)
{
    if (!AValue.isEmpty())
        FBuff = AValue;
}

void TxEdit::SetImeMode(TImeMode AValue)
{
    FImeMode = AValue;
    setAttribute(Qt::WA_InputMethodEnabled, AValue != TImeMode::imDisable);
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
    constexpr int kNone = 32767;
    setMaxLength(FMaxLengthB > 0 ? kNone : (FMaxLength > 0 ? FMaxLength : kNone));
    setValidator(FMaxLengthB > 0 ? FByteLimit : nullptr);
}

int TxEdit::ByteLength(const QString& AText) { return platform::cp932Length(AText); }

bool TxEdit::CheckByteLength(const QString& AChar)
{
    if (hasSelectedText())
        del();
    return ByteLength(text() + AChar) <= FMaxLengthB;
}

bool TxEdit::ArrowActs(TKeyStyle AStyle) const
{
    switch (AStyle) {
    case ksLeft:
        if (hasSelectedText())
            return selectionStart() == 0 && selectedText().size() == text().size();
        return cursorPosition() == 0;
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

    if (PasteBlocked() && e->matches(QKeySequence::Paste)) {
        e->accept();
        return;
    }

    const TKeyStyle s = keystyle::StyleOfKey(e);
    if (s == ksEnter) {
        if (!keystyle::DefaultButtonTakesEnter(this) && (FKeyStyles & ksEnter) && keystyle::GivesCarriageReturn(e)
            && !isWindow()) {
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
    if (typedChar && FMaxLengthB > 0 && typed.at(0).unicode() > 0x20 && !isReadOnly() && !CheckByteLength(typed)) {
        e->accept();
        return;
    }
    FTyping = typedChar;
    QLineEdit::keyPressEvent(e);
    FTyping = false;
}

void TxEdit::inputMethodEvent(QInputMethodEvent* e)
{
    if (FCapturing) {
        // The input method does not tell the reading of what it commits; the last
        // composition that was still all kana stands for it.
        const QString pre = e->preeditString();
        const QString commit = e->commitString();
        if (kana::IsKanaText(pre))
            FLastKanaPreedit = pre;
        if (!commit.isEmpty()) {
            if (!FLastKanaPreedit.isEmpty())
                FBuff += FLastKanaPreedit;
            else if (kana::IsKanaText(commit))
                FBuff += commit;
            FLastKanaPreedit.clear();
        } else if (pre.isEmpty()) {
            FLastKanaPreedit.clear();
        }
    }
    QLineEdit::inputMethodEvent(e);
}

void TxEdit::focusInEvent(QFocusEvent* e)
{
    QLineEdit::focusInEvent(e);
    if (e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason)
        return;
    switch (FCursorPos) {
    case TCursorPos::cpAllSel: selectAll(); break;
    case TCursorPos::cpLeft: setCursorPosition(0); break;
    case TCursorPos::cpRight: end(false); break;
    }
    FBuff.clear();
    FLastKanaPreedit.clear();
    FCapturing = FKANABOOL;
}

void TxEdit::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    if (e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason)
        return;
    FCapturing = false;
}

void TxEdit::mousePressEvent(QMouseEvent* e)
{
    if (PasteBlocked() && e->button() == Qt::RightButton) {
        e->accept();
        return;
    }
    QLineEdit::mousePressEvent(e);
}

void TxEdit::mouseReleaseEvent(QMouseEvent* e)
{
    // A middle click pastes the selection on X11.
    if (PasteBlocked() && (e->button() == Qt::MiddleButton || e->button() == Qt::RightButton)) {
        e->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(e);
}

void TxEdit::contextMenuEvent(QContextMenuEvent* e)
{
    if (PasteBlocked()) {
        e->accept();
        return;
    }
    QLineEdit::contextMenuEvent(e);
}
