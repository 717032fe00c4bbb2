// An allocation ratio as an exact decimal, and the weighting of an amount by it.
#include "ledger/shared/HaibunWeight.h"

#include "common/RtlErrors.h"

#include <cmath>
#include <limits>

namespace {

__extension__ typedef __int128 i128;

// q = n / d rounded half to even (d > 0).
i128 divHalfEven(i128 n, i128 d)
{
    // Truncating division, after which the size of the remainder decides: more than half moves q
    // one step away from zero, and exactly half moves it only when q is odd. So 25/10 gives 2,
    // 35/10 gives 4 and -35/10 gives -4.
    i128 q = n / d;
    i128 r = n % d;
    if (r < 0)
        r = -r;
    const i128 twice = r * 2;
    if (twice > d || (twice == d && (q % 2 != 0)))
        q += n < 0 ? -1 : 1;
    return q;
}

// This is the one path from the 128-bit intermediates back to 64 bits, used by both fromText and
// fnHaibunWeight.
std::int64_t narrow(i128 v)
{
    if (v > std::numeric_limits<std::int64_t>::max() || v < std::numeric_limits<std::int64_t>::min())
        throw CurrencyOverflow("weighted amount out of range");
    return static_cast<std::int64_t>(v);
}

} // namespace

THaibunRatio::THaibunRatio(double AFraction)
{
    // 0.25 gives 250,000. The 9.2e18 bound keeps m under the int64 limit, so the cast below cannot
    // overflow.
    const double m = std::nearbyint(AFraction * 1e6);
    if (!std::isfinite(m) || std::fabs(m) >= 9.2e18)
        throw CurrencyOverflow("allocation ratio out of range");
    Micro = static_cast<std::int64_t>(m);
}

THaibunRatio THaibunRatio::fromText(const QString& AText)
{
    const QString t = AText.trimmed();
    bool negative = false;
    qsizetype i = 0;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+')))
        negative = t[i++] == QLatin1Char('-');
    i128 digits = 0;
    int decimals = 0;
    bool point = false, any = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        // A second '.' falls through to the digit test below and raises ConvertError.
        if (c == QLatin1Char('.') && !point) {
            point = true;
            continue;
        }
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            throw rtl::ConvertError(QStringLiteral("'%1' is not an allocation ratio").arg(AText));
        // Checked before each digit, so the 128-bit accumulator cannot overflow however long the
        // text is.
        if (digits > i128(1) << 100)
            throw rtl::ConvertError(QStringLiteral(u"配賦率「%1」が範囲外です。").arg(AText));
        digits = digits * 10 + (c.unicode() - '0');
        any = true;
        if (point)
            ++decimals;
    }
    // An empty or blank text, a lone sign or a lone '.' gives a zero ratio, not an error.
    if (!any)
        return {};
    if (negative)
        digits = -digits;
    i128 micro = digits;
    // For "1.5", the digits are 15 with one decimal, multiplied by 10 five times to give
    // 1,500,000.
    if (decimals <= 6) {
        for (int k = decimals; k < 6; ++k)
            micro *= 10;
    } else {
        i128 d = 1;
        for (int k = 6; k < decimals; ++k)
            d *= 10;
        // For "0.3333335", 3,333,335 over 10 is 333,333.5, which rounds to the even 333,334.
        micro = divHalfEven(digits, d);
    }
    // An out-of-range result is reported as a conversion error that names the text, like the other
    // parse failures.
    try {
        return fromMicro(narrow(micro));
    } catch (const CurrencyOverflow&) {
        throw rtl::ConvertError(QStringLiteral(u"配賦率「%1」が範囲外です。").arg(AText));
    }
}

Currency fnHaibunWeight(Currency AAmount, THaibunRatio ARatio)
{
    // raw units of 1/10,000 times millionths: 1/10^10; kept to 1/10,000 half to even.
    const i128 exact = static_cast<i128>(AAmount.raw()) * ARatio.Micro;
    // Amount 100 (raw 1,000,000) at 333,300 millionths: exact is 333,300,000,000, a millionth of
    // that is 333,300, and dividing by the scale gives 33 whole units.
    const i128 fourDecimals = divHalfEven(exact, 1000000);
    const i128 units = fourDecimals / Currency::kScale; // toward zero
    return Currency::fromRaw(narrow(units * Currency::kScale));
}
