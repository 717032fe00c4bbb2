/*
 * Implements a printf-like formatter over a list of typed arguments. Each "%" directive takes an
 * optional argument index, a left-justify flag, a width and a precision, then a type letter that
 * selects integer, string or floating-point output. Arguments are taken in order by a cursor that
 * an explicit index moves. A malformed directive, a missing argument or an argument of the wrong
 * type raises ConvertError through invalid. Fixed-point text comes from fixed, which writes with
 * std::to_chars and then puts in the settings' decimal and thousands separators.
 */
#include "common/RtlFormat.h"

#include "common/RtlErrors.h"
#include "common/RtlNumbers.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <vector>

namespace rtl {

namespace {

[[noreturn]] void invalid(const QString& pattern)
{
    throw ConvertError(QStringLiteral("Format '%1' invalid or incompatible with argument").arg(pattern));
}

QString fixed(long double v, int decimals, bool thousands, const FormatSettings& fs)
{
    char buf[512];
    // A value whose digits do not fit the 512-character buffer makes to_chars fail, and that
    // becomes a ConvertError.
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    if (r.ec != std::errc())
        throw ConvertError(QStringLiteral("number too long to format"));
    QString s = QString::fromLatin1(buf, r.ptr - buf);
    // The minus sign is taken off before grouping so the separators count only digits, and is put
    // back last: -1234567.5 with two decimals becomes "1,234,567.50" and then "-1,234,567.50".
    const bool negative = s.startsWith(QLatin1Char('-'));
    if (negative)
        s.remove(0, 1);
    qsizetype point = s.indexOf(QLatin1Char('.'));
    if (point >= 0)
        s[point] = fs.decimalSeparator;
    else
        point = s.size();
    if (thousands)
        for (qsizetype p = point - 3; p > 0; p -= 3)
            s.insert(p, fs.thousandSeparator);
    return negative ? QLatin1Char('-') + s : s;
}

} // namespace

QString format(const QString& pattern, std::initializer_list<FormatArg> args, const FormatSettings& settings)
{
    const std::vector<FormatArg> list(args);
    QString out;
    std::size_t next = 0;
    qsizetype i = 0;
    const qsizetype n = pattern.size();
    const auto readNumber = [&](int& v) {
        bool any = false;
        v = 0;
        // Only ASCII digits are read; a value past 100000 counts as a malformed directive, which
        // bounds widths, precisions and indexes.
        while (i < n && pattern[i].isDigit() && pattern[i].unicode() < 128) {
            v = v * 10 + (pattern[i].unicode() - '0');
            if (v > 100000)
                invalid(pattern);
            ++i;
            any = true;
        }
        return any;
    };
    while (i < n) {
        const QChar c = pattern[i];
        if (c != QLatin1Char('%')) {
            out += c;
            ++i;
            continue;
        }
        ++i;
        if (i < n && pattern[i] == QLatin1Char('%')) {
            out += QLatin1Char('%');
            ++i;
            continue;
        }
        // [index ":"] ["-"] [width] ["." precision] type
        int number = 0;
        const qsizetype start = i;
        // Digits count as an index only when a colon follows; otherwise the scan restarts at
        // start, so the same digits are read again as the width. An index moves the cursor and
        // later directives go on from it, so "%1:s %s" uses arguments 1 and 2.
        if (readNumber(number) && i < n && pattern[i] == QLatin1Char(':')) {
            next = static_cast<std::size_t>(number);
            ++i;
        } else {
            i = start;
        }
        bool left = false;
        if (i < n && pattern[i] == QLatin1Char('-')) {
            left = true;
            ++i;
        }
        int width = 0, precision = -1;
        readNumber(width);
        if (i < n && pattern[i] == QLatin1Char('.')) {
            ++i;
            if (!readNumber(precision))
                precision = 0;
        }
        // A directive cut off before its type letter, such as a trailing "%5", is invalid.
        if (i >= n)
            invalid(pattern);
        const QChar type = pattern[i].toLower();
        ++i;
        if (next >= list.size())
            invalid(pattern);
        // The cursor advances after every directive, including one that gave an explicit index.
        const auto& arg = list[next++].value();
        QString text;
        switch (type.unicode()) {
        case 'd':
        case 'u':
        case 'x': {
            const qint64* v = std::get_if<qint64>(&arg);
            if (!v)
                invalid(pattern);
            const bool negative = *v < 0 && type != QLatin1Char('x');
            // The magnitude is computed in unsigned arithmetic, so the most negative qint64
            // formats without overflow.
            quint64 mag = negative ? 0 - static_cast<quint64>(*v) : static_cast<quint64>(*v);
            if (type == QLatin1Char('u') && *v < 0)
                mag = static_cast<quint32>(*v);
            // x shows a negative value from INT32_MIN upward as its low 32 bits (-1 ->
            // "FFFFFFFF"); lower values keep all 64 bits.
            if (type == QLatin1Char('x') && *v < 0 && *v >= INT32_MIN)
                mag = static_cast<quint32>(*v);
            QString digits = type == QLatin1Char('x') ? QString::number(mag, 16).toUpper() : QString::number(mag);
            // Zeros are added before the sign, so "%.4d" of -12 gives "-0012".
            if (precision > digits.size())
                digits = QString(precision - digits.size(), QLatin1Char('0')) + digits;
            text = negative ? QLatin1Char('-') + digits : digits;
            break;
        }
        case 's': {
            const QString* v = std::get_if<QString>(&arg);
            if (!v)
                invalid(pattern);
            // For s the precision is a maximum length: "%.3s" of "abcdef" gives "abc".
            text = precision >= 0 ? v->left(precision) : *v;
            break;
        }
        case 'f':
        case 'n':
        case 'e':
        case 'g': {
            long double v;
            if (const long double* f = std::get_if<long double>(&arg))
                v = *f;
            else
                invalid(pattern);
            if (type == QLatin1Char('f') || type == QLatin1Char('n')) {
                // f and n default to two decimals; n also groups thousands.
                text = fixed(v, precision < 0 ? 2 : precision, type == QLatin1Char('n'), settings);
            } else if (type == QLatin1Char('g')) {
                text = floatToStr(v, settings);
            } else {
                // For e the precision counts significant digits, one of them before the point,
                // with 14 after the point by default; "%.3e" of 1234.5 gives "1.23E+03".
                const int digits = precision < 0 ? 14 : std::max(precision - 1, 0);
                // Sign, point, exponent and its sign besides the digits ("-1.5E+4932").
                std::vector<char> buf(static_cast<std::size_t>(digits) + 16);
                const auto r =
                    std::to_chars(buf.data(), buf.data() + buf.size(), v, std::chars_format::scientific, digits);
                if (r.ec != std::errc())
                    throw ConvertError(QStringLiteral("number too long to format"));
                text = QString::fromLatin1(buf.data(), r.ptr - buf.data()).toUpper();
                text.replace(QLatin1Char('.'), settings.decimalSeparator);
            }
            break;
        }
        default: invalid(pattern);
        }
        // The width pads with blanks, on the right after "-" and on the left otherwise; text
        // longer than the width is never cut.
        if (text.size() < width) {
            const QString fill(width - text.size(), QLatin1Char(' '));
            text = left ? text + fill : fill + text;
        }
        out += text;
    }
    return out;
}

} // namespace rtl
