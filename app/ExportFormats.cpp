#include "app/ExportFormats.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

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

// The common library's rounding of an amount to whole units: 0 truncates, 2 rounds away
// from zero whenever a fraction remains, 1 and every other value round half away from zero.
Currency hasuuSyori(int mode, Currency value)
{
    std::int64_t units = value.truncUnits();
    const std::int64_t frac = value.fractionRaw();
    const int sign = value.raw() < 0 ? -1 : 1;
    if (frac != 0) {
        if (mode == 2)
            units += sign;
        else if (mode != 0 && (frac < 0 ? -frac : frac) >= Currency::kScale / 2)
            units += sign;
    }
    return Currency::fromUnits(units);
}

// Whole units, half away from zero.
std::int64_t roundedUnits(Currency value) { return hasuuSyori(1, value).truncUnits(); }

// The shortest decimal form of a finite double as digits and a power of ten:
// value = digits x 10^exponent.
struct Decimal {
    bool negative = false;
    std::string digits; // without leading zeros; "0" for zero
    int exponent = 0;
};

Decimal shortestDecimal(double v)
{
    if (!std::isfinite(v))
        throw std::domain_error("a rate that is not a finite number");
    std::array<char, 64> buf{};
    const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), v, std::chars_format::scientific);
    const std::string s(buf.data(), res.ptr);
    Decimal d;
    std::size_t i = 0;
    if (s[i] == '-') {
        d.negative = true;
        ++i;
    }
    const std::size_t e = s.find('e');
    for (; i < e; ++i)
        if (s[i] != '.')
            d.digits += s[i];
    const int exp10 = std::stoi(s.substr(e + 1));
    // digits d0.d1d2... x 10^exp10
    d.exponent = exp10 - static_cast<int>(d.digits.size()) + 1;
    while (d.digits.size() > 1 && d.digits.back() == '0') {
        d.digits.pop_back();
        ++d.exponent;
    }
    if (d.digits == "0")
        d.negative = false;
    return d;
}

QString scaledText(bool negative, i128 scaled, int decimals)
{
    const i128 p = pow10(decimals);
    const i128 whole = scaled / p;
    const i128 frac = scaled % p;
    QString s = (negative && scaled != 0) ? QStringLiteral("-") : QString();
    s += QString::number(static_cast<qint64>(whole));
    if (decimals > 0)
        s += QLatin1Char('.') + QStringLiteral("%1").arg(static_cast<qint64>(frac), decimals, 10, QLatin1Char('0'));
    return s;
}

} // namespace

QString fnExportPadName(const QString& text)
{
    constexpr int kCount = 16;
    QString out;
    int count = 0;
    const QString padded = text + QString(kCount, QLatin1Char(' '));
    for (qsizetype i = 0; i < padded.size() && count < kCount; ++i) {
        if (padded.at(i).isHighSurrogate() && i + 1 < padded.size() && padded.at(i + 1).isLowSurrogate()) {
            out += padded.mid(i, 2);
            ++i;
        } else {
            out += padded.at(i);
        }
        ++count;
    }
    return out;
}

QStringList fnExportSplitName(const QString& text)
{
    constexpr qsizetype kLength = 16;
    QStringList pieces;
    qsizetype pos = 0;
    do {
        qsizetype len = std::min(kLength, text.size() - pos);
        if (len == kLength && text.at(pos + len - 1).isHighSurrogate())
            --len;
        pieces << text.mid(pos, len);
        pos += len;
    } while (pos < text.size());
    return pieces;
}

TExportWareki fnExportWareki(const QDate& date)
{
    // The built-in era list, newest first: name, first day, Gregorian year of era year 1.
    struct Era {
        const char16_t* name;
        QDate start;
    };
    static const Era eras[] = {
        {u"令和", QDate(2019, 5, 1)}, {u"平成", QDate(1989, 1, 8)}, {u"昭和", QDate(1926, 12, 25)},
        {u"大正", QDate(1912, 7, 30)}, {u"明治", QDate(1868, 9, 8)},
    };
    TExportWareki w;
    if (!date.isValid())
        return w;
    w.mm = date.month();
    w.dd = date.day();
    if (date == QDate(1899, 12, 30)) { // the zero date
        w.ee = date.year();
        return w;
    }
    for (const Era& e : eras) {
        const int offset = e.start.year();
        if (date.year() >= offset - 1) {
            w.Gengo = QString::fromUtf16(e.name);
            w.ee = date.year() - offset + 1;
            if (e.start <= date)
                break;
        }
    }
    if (w.Gengo.isEmpty())
        w.ee = date.year();
    return w;
}

Currency fnExportTruncate(Currency value) { return hasuuSyori(0, value); }

Currency fnExportRoundTotal(int SDAI_HASUU1, Currency value)
{
    // The data set's mode numbers the roundings otherwise than the common routine does:
    // its 1 (away from zero whenever a fraction remains) is the routine's 2, its 2 and
    // above (half away from zero) the routine's 1.
    const int mode = SDAI_HASUU1 == 0 ? 0 : (SDAI_HASUU1 == 1 ? 2 : 1);
    return hasuuSyori(mode, value);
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
    if (d.digits.size() > 17)
        throw std::domain_error("rate out of range");
    i128 mantissa = std::stoll(d.digits);
    if (d.negative)
        mantissa = -mantissa;
    i128 product = static_cast<i128>(amount.raw()) * mantissa;
    if (d.exponent >= 0) {
        for (int i = 0; i < d.exponent; ++i) {
            product *= 10;
            if (product > std::numeric_limits<std::int64_t>::max() || product < std::numeric_limits<std::int64_t>::min())
                overflow();
        }
        return Currency::fromRaw(narrow(product));
    }
    // |product| < 10^36, so a divisor beyond 10^37 leaves less than half a unit.
    if (-d.exponent > 37)
        return Currency();
    return Currency::fromRaw(narrow(divRoundEven(product, pow10(-d.exponent))));
}

QString fnExportAmount(Currency value)
{
    const std::int64_t units = roundedUnits(value);
    return units == 0 ? QString() : QString::number(units);
}

QString fnExportAmountZero(Currency value) { return QString::number(roundedUnits(value)); }

QString fnExportRate(double rate, int decimals)
{
    if (decimals < 0 || decimals > 9)
        throw std::invalid_argument("rate decimals out of range");
    const Decimal d = shortestDecimal(rate);
    // digits x 10^exponent scaled by 10^decimals, rounded half away from zero.
    const int shift = d.exponent + decimals;
    i128 scaled = 0;
    if (shift >= 0) {
        if (static_cast<int>(d.digits.size()) + shift > 30)
            throw std::domain_error("rate out of range");
        scaled = static_cast<i128>(std::stoll(d.digits)) * pow10(shift);
    } else {
        const int drop = -shift;
        const std::string& s = d.digits;
        if (drop <= static_cast<int>(s.size())) {
            const std::string kept = s.substr(0, s.size() - static_cast<std::size_t>(drop));
            scaled = kept.empty() ? 0 : std::stoll(kept);
            if (s[s.size() - static_cast<std::size_t>(drop)] >= '5')
                scaled += 1;
        }
    }
    return scaledText(d.negative, scaled, decimals);
}

QString fnExportScaledRate(std::int64_t value, int decimals)
{
    if (decimals < 0 || decimals > 18)
        throw std::invalid_argument("rate decimals out of range");
    return scaledText(value < 0, value < 0 ? -static_cast<i128>(value) : value, decimals);
}
