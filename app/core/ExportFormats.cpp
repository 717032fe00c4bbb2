// The texts of amounts and rates in the intermediate file, and their arithmetic.
#include "app/core/ExportFormats.h"

#include "common/Rounding.h"
#include "common/RtlFormat.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace {

__extension__ typedef __int128 i128;

[[noreturn]] void overflow() { throw CurrencyOverflow("amount out of range"); }

std::int64_t narrow(i128 v)
{
    if (v > std::numeric_limits<std::int64_t>::max() || v < std::numeric_limits<std::int64_t>::min())
        overflow();
    return static_cast<std::int64_t>(v);
}

i128 pow10(int n)
{
    i128 p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

// n / d (d > 0) rounded half to even, the rounding of every Currency product.
i128 divRoundEven(i128 n, i128 d)
{
    i128 q = n / d;
    const i128 r = n % d;
    if (r == 0)
        return q;
    const i128 twice = (r < 0 ? -r : r) * 2;
    if (twice > d || (twice == d && q % 2 != 0))
        q += (r < 0 ? -1 : 1);
    return q;
}

// Whole units, half away from zero.
std::int64_t roundedUnits(Currency value) { return fnHasuuSyori(1, value).truncUnits(); }

// The shortest decimal form of a finite double as digits and a power of ten:
// value = mantissa x 10^exponent, read from the shortest scientific text without a
// string of its own (the declining-balance schedule takes one per asset).
struct Decimal {
    bool negative = false;
    std::uint64_t mantissa = 0; // without trailing zeros; 0 for zero
    int digits = 0;             // of the mantissa as written
    int exponent = 0;
};

Decimal shortestDecimal(double v)
{
    if (!std::isfinite(v))
        throw std::domain_error("a rate that is not a finite number");
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    const char* p = buf;
    const char* const end = res.ptr;
    Decimal d;
    if (*p == '-') {
        d.negative = true;
        ++p;
    }
    // The shortest form has at most 17 digits: the mantissa fits.
    for (; p < end && *p != 'e'; ++p) {
        if (*p == '.')
            continue;
        d.mantissa = d.mantissa * 10 + static_cast<unsigned>(*p - '0');
        ++d.digits;
    }
    int exp10 = 0;
    bool expNegative = false;
    if (p < end)
        ++p; // 'e'
    if (p < end && (*p == '-' || *p == '+'))
        expNegative = *p++ == '-';
    for (; p < end; ++p)
        exp10 = exp10 * 10 + (*p - '0');
    if (expNegative)
        exp10 = -exp10;
    // digits d0.d1d2... x 10^exp10
    d.exponent = exp10 - d.digits + 1;
    while (d.digits > 1 && d.mantissa % 10 == 0) {
        d.mantissa /= 10;
        --d.digits;
        ++d.exponent;
    }
    if (d.mantissa == 0)
        d.negative = false;
    return d;
}

// The digits written from the end of buf; answers where they begin.
char* digitsBefore(char* end, std::uint64_t v)
{
    do {
        *--end = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v);
    return end;
}

// Sign, up to 20 digits of the whole part, point, up to 18 decimals: at most 40 bytes,
// written to the end of buf; answers where they begin.
char* scaledBefore(char* end, bool negative, std::uint64_t scaled, int decimals)
{
    char* p = end;
    std::uint64_t whole = scaled;
    if (decimals > 0) {
        for (int i = 0; i < decimals; ++i) {
            *--p = static_cast<char>('0' + whole % 10);
            whole /= 10;
        }
        *--p = '.';
    }
    p = digitsBefore(p, whole);
    if (negative && scaled != 0)
        *--p = '-';
    return p;
}

// Moves the bytes from p to end to out; answers their count.
std::size_t moveTo(char* out, const char* p, const char* end)
{
    const auto n = static_cast<std::size_t>(end - p);
    std::memcpy(out, p, n);
    return n;
}

} // namespace

Currency fnExportRoundTotal(int SDAI_HASUU1, Currency value)
{
    // The lump-sum totals number the roundings otherwise than fnHasuuSyori does: their 1
    // (away from zero whenever a fraction remains) is the routine's 2, their 2 and above
    // (half away from zero) the routine's 1.
    const int mode = SDAI_HASUU1 == 0 ? 0 : (SDAI_HASUU1 == 1 ? 2 : 1);
    return fnHasuuSyori(mode, value);
}

Currency fnExportMulRate(Currency amount, std::int64_t numerator, int decimals)
{
    if (decimals < 0 || decimals > 30)
        throw std::invalid_argument("rate decimals out of range");
    const i128 product = static_cast<i128>(amount.raw()) * numerator;
    return Currency::fromRaw(narrow(divRoundEven(product, pow10(decimals))));
}

Currency fnExportMulRate(Currency amount, double rate)
{
    const Decimal d = shortestDecimal(rate);
    if (d.digits > 17)
        throw std::domain_error("rate out of range");
    i128 mantissa = static_cast<i128>(d.mantissa);
    if (d.negative)
        mantissa = -mantissa;
    i128 product = static_cast<i128>(amount.raw()) * mantissa;
    if (d.exponent >= 0) {
        for (int i = 0; i < d.exponent; ++i) {
            product *= 10;
            if (product > std::numeric_limits<std::int64_t>::max() ||
                product < std::numeric_limits<std::int64_t>::min())
                overflow();
        }
        return Currency::fromRaw(narrow(product));
    }
    // |product| < 10^36, so a divisor beyond 10^37 leaves less than half a unit.
    if (-d.exponent > 37)
        return Currency();
    return Currency::fromRaw(narrow(divRoundEven(product, pow10(-d.exponent))));
}

std::size_t fnExportDecimalChars(char* out, std::int64_t value)
{
    std::uint64_t v = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    // The digits counted first, then written from the last into their place.
    std::size_t digits = 1;
    for (std::uint64_t bound = 10; digits < 20 && v >= bound; bound *= 10)
        ++digits;
    const std::size_t size = digits + (value < 0 ? 1 : 0);
    char* p = out + size;
    do {
        *--p = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v);
    if (value < 0)
        *--p = '-';
    return size;
}

std::size_t fnExportAmountChars(char* out, Currency value)
{
    const std::int64_t units = roundedUnits(value);
    return units == 0 ? 0 : fnExportDecimalChars(out, units);
}

std::size_t fnExportAmountZeroChars(char* out, Currency value)
{
    return fnExportDecimalChars(out, roundedUnits(value));
}

std::size_t fnExportRateChars(char* out, std::size_t room, double rate)
{
    // "%1.3f" of the runtime's format without reading the pattern every time: the rate to
    // three decimals. The format converts the rate as a long double; a double holds the
    // same value, and both conversions round that exact value to three decimals (a tie to
    // even), so the digits are the same.
    if (rtl::formatSettings().decimalSeparator != QLatin1Char('.'))
        return 0;
    const auto r = std::to_chars(out, out + room, rate, std::chars_format::fixed, 3);
    return r.ec == std::errc() ? static_cast<std::size_t>(r.ptr - out) : 0;
}

std::size_t fnExportScaledRateChars(char* out, std::int64_t value, int decimals)
{
    if (decimals < 0 || decimals > 18)
        throw std::invalid_argument("rate decimals out of range");
    const std::uint64_t magnitude =
        value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    char buf[kExportScaledRateRoom];
    char* end = buf + sizeof buf;
    return moveTo(out, scaledBefore(end, value < 0, magnitude, decimals), end);
}

QString fnExportDecimal(std::int64_t value)
{
    char buf[kExportDecimalRoom];
    return QString::fromLatin1(buf, static_cast<qsizetype>(fnExportDecimalChars(buf, value)));
}

QString fnExportAmount(Currency value)
{
    char buf[kExportDecimalRoom];
    return QString::fromLatin1(buf, static_cast<qsizetype>(fnExportAmountChars(buf, value)));
}

QString fnExportAmountZero(Currency value)
{
    char buf[kExportDecimalRoom];
    return QString::fromLatin1(buf, static_cast<qsizetype>(fnExportAmountZeroChars(buf, value)));
}

QString fnExportRate(double rate)
{
    char buf[400];
    const auto r = std::to_chars(buf, buf + sizeof buf, rate, std::chars_format::fixed, 3);
    if (r.ec != std::errc())
        return rtl::format(QStringLiteral("%1.3f"), {rate});
    QString s = QString::fromLatin1(buf, r.ptr - buf);
    const QChar point = rtl::formatSettings().decimalSeparator;
    if (point != QLatin1Char('.'))
        s.replace(QLatin1Char('.'), point);
    return s;
}

QString fnExportScaledRate(std::int64_t value, int decimals)
{
    char buf[kExportScaledRateRoom];
    return QString::fromLatin1(buf, static_cast<qsizetype>(fnExportScaledRateChars(buf, value, decimals)));
}
