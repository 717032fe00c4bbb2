/*
 * Converts between numbers and text for the runtime. Hand-written parsers read integers through a
 * 128-bit accumulator with range checks, and read floating-point numbers and four-decimal Currency
 * amounts through parseDecimal, which yields exact digits and a power of ten. tryStrToFloat passes
 * those digits to strtold; tryStrToCurr scales and rounds them itself. Picture formatting goes
 * formatFloat/formatCurr → formatNumber, which chooses a section with splitSections, reduces the
 * value to DecimalDigits, and lets formatSection round through roundedDigits and fill the
 * placeholders. The throwing variants wrap the try-variants and raise ConvertError.
 */
#include "common/RtlNumbers.h"

#include "common/RtlErrors.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace rtl {

namespace {

// Wide enough to hold one more digit past any qint64 bound without overflowing, so parseInteger
// can compare against min and max directly.
__extension__ typedef __int128 i128;

// ASCII 0-9 only; digits from other scripts are rejected.
bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

int hexValue(QChar c)
{
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// Accepts leading spaces but no trailing ones, an optional sign, then decimal digits or
// hexadecimal introduced by '$', '0x'/'0X' or a bare 'x'/'X'. out is written only on success.
bool parseInteger(const QString& s, i128 min, i128 max, i128& out)
{
    qsizetype i = 0;
    while (i < s.size() && s[i] == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == QLatin1Char('-') || s[i] == QLatin1Char('+'))) {
        negative = s[i] == QLatin1Char('-');
        ++i;
    }
    int base = 10;
    if (i < s.size() && s[i] == QLatin1Char('$')) {
        base = 16;
        ++i;
    } else if (i + 1 < s.size() && s[i] == QLatin1Char('0') &&
               (s[i + 1] == QLatin1Char('x') || s[i + 1] == QLatin1Char('X'))) {
        base = 16;
        i += 2;
    } else if (i < s.size() && (s[i] == QLatin1Char('x') || s[i] == QLatin1Char('X'))) {
        base = 16;
        ++i;
    }
    // A sign or prefix with no digits after it, such as "-" or "$", fails here.
    if (i >= s.size())
        return false;
    i128 v = 0;
    for (; i < s.size(); ++i) {
        const int d = base == 10 ? (isDigit(s[i]) ? s[i].unicode() - '0' : -1) : hexValue(s[i]);
        if (d < 0)
            return false;
        v = v * base + d;
        // Stopping once the magnitude passes max + 1 keeps the accumulator bounded and still lets
        // the most negative value through: for int, "-2147483648" reaches 2147483648 = max + 1, is
        // negated and then passes the bounds check, while "2147483648" fails it.
        if (v > max + 1)
            return false;
    }
    if (negative)
        v = -v;
    if (v < min || v > max)
        return false;
    out = v;
    return true;
}

// A decimal number split into its digits (no leading zeros), the power of ten of the
// last digit and the sign.
struct Decimal {
    bool negative = false;
    QByteArray digits; // empty for zero
    long exponent = 0; // value = digits * 10^exponent
};

// Reads spaces, a sign, integer digits, an optional fraction after the given separator, an
// optional exponent and trailing spaces, and fails on anything else. Leading zeros are dropped
// from digits but still counted, so "0.0" parses as zero with empty digits, while "." or "-" alone
// fails.
bool parseDecimal(const QString& s, QChar decimalSeparator, Decimal& out)
{
    qsizetype i = 0;
    while (i < s.size() && s[i] == QLatin1Char(' '))
        ++i;
    Decimal d;
    if (i < s.size() && (s[i] == QLatin1Char('-') || s[i] == QLatin1Char('+'))) {
        d.negative = s[i] == QLatin1Char('-');
        ++i;
    }
    // mantissaDigits counts every mantissa digit, including dropped zeros; fraction counts only
    // those after the separator.
    int mantissaDigits = 0;
    long fraction = 0;
    for (; i < s.size() && isDigit(s[i]); ++i, ++mantissaDigits)
        if (!(d.digits.isEmpty() && s[i] == QLatin1Char('0')))
            d.digits.append(static_cast<char>(s[i].unicode()));
    if (i < s.size() && s[i] == decimalSeparator) {
        ++i;
        for (; i < s.size() && isDigit(s[i]); ++i, ++mantissaDigits) {
            // Each fraction digit lowers the exponent by one, even a dropped leading zero: "0.05"
            // keeps digits "5" with fraction 2.
            ++fraction;
            if (!(d.digits.isEmpty() && s[i] == QLatin1Char('0')))
                d.digits.append(static_cast<char>(s[i].unicode()));
        }
    }
    if (mantissaDigits == 0)
        return false;
    long exponent = 0;
    if (i < s.size() && (s[i] == QLatin1Char('e') || s[i] == QLatin1Char('E'))) {
        ++i;
        bool negExp = false;
        if (i < s.size() && (s[i] == QLatin1Char('-') || s[i] == QLatin1Char('+'))) {
            negExp = s[i] == QLatin1Char('-');
            ++i;
        }
        if (i >= s.size() || !isDigit(s[i]))
            return false;
        // Digits past the cap are still consumed but no longer added, so a huge exponent cannot
        // overflow long.
        for (; i < s.size() && isDigit(s[i]); ++i)
            if (exponent < 100000)
                exponent = exponent * 10 + (s[i].unicode() - '0');
        if (negExp)
            exponent = -exponent;
    }
    while (i < s.size() && s[i] == QLatin1Char(' '))
        ++i;
    if (i != s.size())
        return false;
    // Example: "12.5E1" gives digits "125", fraction 1 and exponent 1, so the final exponent is 0
    // and the value is 125.
    d.exponent = exponent - fraction;
    out = d;
    return true;
}

} // namespace

bool tryStrToInt(const QString& text, int& result)
{
    i128 v;
    if (!parseInteger(text, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), v))
        return false;
    result = static_cast<int>(v);
    return true;
}

bool tryStrToInt64(const QString& text, qint64& result)
{
    i128 v;
    if (!parseInteger(text, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max(), v))
        return false;
    result = static_cast<qint64>(v);
    return true;
}

int strToIntDef(const QString& text, int defaultValue)
{
    int v;
    return tryStrToInt(text, v) ? v : defaultValue;
}

qint64 strToInt64Def(const QString& text, qint64 defaultValue)
{
    qint64 v;
    return tryStrToInt64(text, v) ? v : defaultValue;
}

int strToInt(const QString& text)
{
    int v;
    if (!tryStrToInt(text, v))
        throw ConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return v;
}

qint64 strToInt64(const QString& text)
{
    qint64 v;
    if (!tryStrToInt64(text, v))
        throw ConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return v;
}

// Zero is answered directly because empty digits would leave no mantissa; "-0" therefore gives
// plain 0.
bool tryStrToFloat(const QString& text, long double& result, const FormatSettings& settings)
{
    Decimal d;
    if (!parseDecimal(text, settings.decimalSeparator, d))
        return false;
    if (d.digits.isEmpty()) {
        result = 0;
        return true;
    }
    // Rebuilds the number in a locale-free form for strtold: "-1,5" with ',' as separator becomes
    // "-15e-1".
    const QByteArray c =
        (d.negative ? "-" : "") + d.digits + "e" + QByteArray::number(static_cast<qlonglong>(d.exponent));
    const long double v = std::strtold(c.constData(), nullptr);
    if (!std::isfinite(v))
        return false;
    result = v;
    return true;
}

bool tryStrToCurr(const QString& text, Currency& result, const FormatSettings& settings)
{
    Decimal d;
    if (!parseDecimal(text, settings.decimalSeparator, d))
        return false;
    if (d.digits.isEmpty()) {
        result = Currency();
        return true;
    }
    // raw units = digits * 10^(exponent + 4); intLen digits of it lie before the point.
    const long shift = d.exponent + 4;
    // Raw units with more than 19 integer digits can never fit qint64, so this returns early
    // before the accumulator grows; values of 19 digits are checked exactly once the sign is
    // applied.
    const long intLen = static_cast<long>(d.digits.size()) + shift;
    if (intLen > 19)
        return false;
    i128 units = 0;
    // Places past the end of digits count as zeros: "12" has intLen 6, so units becomes 120000.
    for (long k = 0; k < intLen; ++k)
        units = units * 10 + (k < d.digits.size() ? d.digits[static_cast<qsizetype>(k)] - '0' : 0);
    // Round the rest half to even; digits wholly below the first dropped place only
    // decide a tie.
    if (intLen >= 0 && intLen < d.digits.size()) {
        const int lead = d.digits[static_cast<qsizetype>(intLen)] - '0';
        bool restNonZero = false;
        for (long k = intLen + 1; k < d.digits.size(); ++k)
            if (d.digits[static_cast<qsizetype>(k)] != '0')
                restNonZero = true;
        // Example: "0.00025" has digits "25", exponent -5 and intLen 1, so units is 2 and lead is
        // 5 with nothing after it; 2 is even, so the result stays 0.0002, while "0.00035" rounds 3
        // up to 4. When intLen is negative, the value is below half a unit and units stays 0.
        if (lead > 5 || (lead == 5 && (restNonZero || (units % 2) != 0)))
            ++units;
    }
    if (d.negative)
        units = -units;
    // The check comes after the sign, so the most negative raw value still fits.
    if (units > std::numeric_limits<qint64>::max() || units < std::numeric_limits<qint64>::min())
        return false;
    result = Currency::fromRaw(static_cast<qint64>(units));
    return true;
}

long double strToFloat(const QString& text, const FormatSettings& settings)
{
    long double v;
    if (!tryStrToFloat(text, v, settings))
        throw ConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
    return v;
}

Currency strToCurr(const QString& text, const FormatSettings& settings)
{
    Currency v;
    if (!tryStrToCurr(text, v, settings))
        throw ConvertError(QStringLiteral("'%1' is not a valid amount").arg(text));
    return v;
}

// Formats 15 significant digits with to_chars and drops trailing zeros. Decimal exponents from -5
// to 14 are laid out in plain notation and the rest as d.dddE±x, using the settings' decimal
// separator and never a thousands separator.
QString floatToStr(long double value, const FormatSettings& settings)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    if (value == 0)
        return QStringLiteral("0");
    char buf[64];
    // 15 significant digits: [-]d.ddddddddddddddde[+-]xx (locale-independent)
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 14);
    const QString s = QString::fromLatin1(buf, r.ptr - buf);
    const qsizetype e = s.indexOf(QLatin1Char('e'));
    // The exponent is read back from the text, so a rounding carry, such as 9.999…e14 becoming
    // 1.0e15, is already counted.
    const int exp10 = s.mid(e + 1).toInt();
    const bool negative = s.startsWith(QLatin1Char('-'));
    QString digits = s.left(e).remove(QLatin1Char('-')).remove(QLatin1Char('.'));
    while (digits.size() > 1 && digits.endsWith(QLatin1Char('0')))
        digits.chop(1);
    QString out;
    // Example: 1.5e20 has digits "15" and exp10 20, giving "1.5E20".
    if (exp10 >= 15 || exp10 < -5) {
        out = digits.left(1);
        if (digits.size() > 1)
            out += settings.decimalSeparator + digits.mid(1);
        out += QLatin1Char('E') + QString::number(exp10);
    } else if (exp10 < 0) {
        // Example: 0.00012 has exp10 -4, so three zeros follow "0" and the separator: "0.00012".
        out = QLatin1Char('0') + QString(settings.decimalSeparator) + QString(-exp10 - 1, QLatin1Char('0')) + digits;
    } else if (digits.size() <= exp10 + 1) {
        // Example: 120 has digits "12" and exp10 2, so one zero is padded: "120".
        out = digits + QString(exp10 + 1 - digits.size(), QLatin1Char('0'));
    } else {
        // Example: 12.5 has digits "125" and exp10 1, giving "12" + separator + "5".
        out = digits.left(exp10 + 1) + settings.decimalSeparator + digits.mid(exp10 + 1);
    }
    return negative ? QLatin1Char('-') + out : out;
}

QString currToStr(Currency value, const FormatSettings& settings)
{
    const qint64 raw = value.raw();
    const bool negative = raw < 0;
    // Working on the unsigned magnitude lets the most negative raw value be negated without
    // overflow.
    const quint64 mag = negative ? 0 - static_cast<quint64>(raw) : static_cast<quint64>(raw);
    QString out = QString::number(mag / 10000);
    // Example: raw -12500 gives "1" and a remainder of "2500", trimmed to "25", so the result is
    // "-1.25".
    QString frac = QStringLiteral("%1").arg(mag % 10000, 4, 10, QLatin1Char('0'));
    while (frac.endsWith(QLatin1Char('0')))
        frac.chop(1);
    if (!frac.isEmpty())
        out += settings.decimalSeparator + frac;
    return negative ? QLatin1Char('-') + out : out;
}

namespace {

// Splits at semicolons outside single- or double-quoted runs and keeps the quotes for
// formatSection. The result always has at least one section: "0;;" gives three, the last two
// empty.
QStringList splitSections(const QString& pattern)
{
    QStringList sections;
    QString cur;
    QChar quote;
    for (QChar c : pattern) {
        if (!quote.isNull()) {
            cur += c;
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
            cur += c;
        } else if (c == QLatin1Char(';')) {
            sections << cur;
            cur.clear();
        } else {
            cur += c;
        }
    }
    sections << cur;
    return sections;
}

// The decimal digits of a number's magnitude: value = digits x 10^exponent, digits without
// leading zeros (empty for zero).
struct DecimalDigits {
    std::string digits;
    long exponent = 0;
};

// A long double as the 18 significant digits it holds faithfully: the digits beyond them
// are noise of the binary form (1E20 cut to two decimals through powers of ten shows as
// 100000000000000000010.24 when printed in full).
DecimalDigits digitsOf(long double value)
{
    DecimalDigits d;
    if (value == 0)
        return d;
    // digits10 - 1 decimals after the first digit give digits10 significant digits, trailing zeros
    // included.
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific,
                                 std::numeric_limits<long double>::digits10 - 1);
    const std::string s(buf, r.ptr);
    const std::size_t e = s.find('e');
    for (std::size_t i = 0; i < e; ++i)
        if (s[i] != '.')
            d.digits += s[i];
    // Moves the exponent from the leading digit to the last one: with 18 digits, 12.5 gets 1 - 18
    // + 1 = -16.
    d.exponent = std::stol(s.substr(e + 1)) - static_cast<long>(d.digits.size()) + 1;
    return d;
}

// Exact: the raw magnitude's digits at 10^-4, so raw 12500 gives "12500" × 10^-4. The sign is
// dropped and callers pass it separately.
DecimalDigits digitsOf(Currency value)
{
    DecimalDigits d;
    const qint64 raw = value.raw();
    const quint64 mag = raw < 0 ? 0 - static_cast<quint64>(raw) : static_cast<quint64>(raw);
    if (mag != 0)
        d.digits = std::to_string(mag);
    d.exponent = -4;
    return d;
}

// The digits rounded half away from zero to `decimals` places, split at the point.
void roundedDigits(const DecimalDigits& d, int decimals, QString& intPart, QString& fracPart)
{
    std::string all;
    const long shift = d.exponent + decimals; // power of ten of the last digit once scaled
    if (shift >= 0) {
        all = d.digits.empty() ? std::string() : d.digits + std::string(static_cast<std::size_t>(shift), '0');
    } else {
        const long keep = static_cast<long>(d.digits.size()) + shift;
        // A negative keep means the value is under a tenth of the last kept place, so all stays
        // empty and the value becomes zero. A keep of 0 lets the first digit alone decide whether
        // the result is 1.
        if (keep >= 0) {
            all = d.digits.substr(0, static_cast<std::size_t>(keep));
            if (d.digits[static_cast<std::size_t>(keep)] >= '5') {
                qsizetype i = static_cast<qsizetype>(all.size()) - 1;
                // The carry runs through nines, and a run of nines only gains a leading 1: "999"
                // becomes "1000".
                for (; i >= 0 && all[static_cast<std::size_t>(i)] == '9'; --i)
                    all[static_cast<std::size_t>(i)] = '0';
                if (i >= 0)
                    ++all[static_cast<std::size_t>(i)];
                else
                    all.insert(all.begin(), '1');
            }
        }
    }
    // Pads on the left to decimals + 1 characters so there is always an integer digit: empty with
    // 2 decimals becomes "000", split into "0" and "00".
    if (static_cast<long>(all.size()) <= decimals)
        all = std::string(static_cast<std::size_t>(decimals) - all.size() + 1, '0') + all;
    const QString text = QString::fromLatin1(all.data(), static_cast<qsizetype>(all.size()));
    intPart = text.left(text.size() - decimals);
    fracPart = text.right(decimals);
}

QString formatSection(const QString& section, const DecimalDigits& value, bool withSign, const FormatSettings& fs)
{
    // Placeholders of the integer and fraction parts.
    int minInt = 0, maxDec = 0, minDec = 0;
    // First pass, skipping quoted text: '0's before the point set minInt; '0' and '#' after it
    // count maxDec, and minDec marks the last '0' there. A ',' before the point turns on grouping.
    // A '#' before the point adds nothing, because integer digits are never cut.
    bool thousands = false, seenPoint = false;
    QChar quote;
    for (QChar c : section) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char('.')) {
            seenPoint = true;
        } else if (c == QLatin1Char(',')) {
            if (!seenPoint)
                thousands = true;
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            if (seenPoint) {
                ++maxDec;
                if (c == QLatin1Char('0'))
                    minDec = maxDec;
            } else if (c == QLatin1Char('0')) {
                ++minInt;
            }
        }
    }
    QString intDigits, fracDigits;
    roundedDigits(value, maxDec, intDigits, fracDigits);
    // Optional fraction digits lose trailing zeros: "0.0#" with 1.5 rounds to "1" and "50", which
    // is trimmed to "5".
    while (fracDigits.size() > minDec && fracDigits.endsWith(QLatin1Char('0')))
        fracDigits.chop(1);
    while (intDigits.size() > 1 && intDigits.startsWith(QLatin1Char('0')))
        intDigits.remove(0, 1);
    // With no '0' before the point, a zero integer part disappears: "#.##" formats 0.5 as ".5".
    if (intDigits == QLatin1String("0") && minInt == 0)
        intDigits.clear();
    if (intDigits.size() < minInt)
        intDigits = QString(minInt - intDigits.size(), QLatin1Char('0')) + intDigits;
    if (thousands) {
        // Groups from the right: "1234567" becomes "1,234,567" with the settings' separator.
        for (qsizetype p = intDigits.size() - 3; p > 0; p -= 3)
            intDigits.insert(p, fs.thousandSeparator);
    }
    // isZero looks at the rounded text, so a negative value that rounds to zero gets no minus
    // sign.
    const bool isZero = intDigits.count(QLatin1Char('0')) + intDigits.count(fs.thousandSeparator) == intDigits.size() &&
                        fracDigits.count(QLatin1Char('0')) == fracDigits.size();

    QString out;
    bool intWritten = false, pointWritten = false;
    qsizetype fracPos = 0;
    quote = QChar();
    // Second pass: literals are copied in place. The whole integer part is written at the first
    // integer placeholder or at the point, commas are skipped, and each fraction placeholder takes
    // the next fraction digit, so a long integer part needs no extra placeholders.
    for (QChar c : section) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                out += c;
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char(',') || c == QLatin1Char('.')) {
            if (c == QLatin1Char('.')) {
                if (!intWritten) {
                    out += intDigits;
                    intWritten = true;
                }
                // The separator appears only when a fraction digit survives, so "0.##" formats 2.0
                // as "2".
                if (!fracDigits.isEmpty() && !pointWritten)
                    out += fs.decimalSeparator;
                pointWritten = true;
            } else if (!pointWritten) {
                if (!intWritten && c != QLatin1Char(',')) {
                    out += intDigits;
                    intWritten = true;
                }
            } else if (c != QLatin1Char(',')) {
                if (fracPos < fracDigits.size())
                    out += fracDigits[fracPos++];
            }
        } else {
            out += c;
        }
    }
    // A section with no placeholders still shows the integer part, before its text.
    if (!intWritten)
        out = intDigits + out;
    if (withSign && !isZero)
        out = QLatin1Char('-') + out;
    return out;
}

// A negative value uses a non-empty second section, which adds no minus sign of its own, and zero
// uses a non-empty third; otherwise the first section is used, with a minus added for negatives.
// zero is judged on the exact value, not the rounded text.
template <class Number>
QString formatNumber(const QString& pattern, Number value, bool negative, bool zero, const FormatSettings& settings)
{
    const DecimalDigits digits = digitsOf(value);
    const QStringList sections = splitSections(pattern);
    if (negative && sections.size() >= 2 && !sections[1].isEmpty())
        return formatSection(sections[1], digits, false, settings);
    if (zero && sections.size() >= 3 && !sections[2].isEmpty())
        return formatSection(sections[2], digits, false, settings);
    return formatSection(sections[0], digits, negative, settings);
}

} // namespace

QString formatFloat(const QString& pattern, long double value, const FormatSettings& settings)
{
    if (pattern.isEmpty() || !std::isfinite(value))
        return floatToStr(value, settings);
    return formatNumber(pattern, value, value < 0, value == 0, settings);
}

QString formatCurr(const QString& pattern, Currency value, const FormatSettings& settings)
{
    if (pattern.isEmpty())
        return currToStr(value, settings);
    return formatNumber(pattern, value, value.raw() < 0, value.isZero(), settings);
}

} // namespace rtl
