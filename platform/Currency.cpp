/*
 * Checked fixed-point arithmetic on raw values in units of 1/10,000. Products and quotients are
 * formed in 128 bits so that they cannot wrap, rounded half to even, and then narrowed back to 64
 * bits. Any result that does not fit raises CurrencyOverflow.
 */
#include "platform/Currency.h"

#include <cmath>
#include <limits>

namespace {

__extension__ typedef __int128 i128;

[[noreturn]] void overflow() { throw CurrencyOverflow("currency value out of range"); }

std::int64_t narrow(i128 v)
{
    // Range check on the wide value, so no silent truncation can happen in the static_cast below.
    if (v > std::numeric_limits<std::int64_t>::max() || v < std::numeric_limits<std::int64_t>::min())
        overflow();
    return static_cast<std::int64_t>(v);
}

// n / d rounded half to even (d > 0 or d < 0).
i128 divRoundEven(i128 n, i128 d)
{
    // The divisor is made positive first, so the remainder's sign is the quotient's sign. Example:
    // -35/10 gives q=-3, r=-5; the tie with odd q steps to -4, while 25/10 stays at even 2.
    if (d < 0) {
        n = -n;
        d = -d;
    }
    i128 q = n / d;
    i128 r = n % d;
    if (r == 0)
        return q;
    i128 twice = (r < 0 ? -r : r) * 2;
    int sign = (r < 0) ? -1 : 1;
    if (twice > d || (twice == d && (q % 2 != 0)))
        q += sign;
    return q;
}

} // namespace

Currency Currency::fromUnits(std::int64_t n)
{
    std::int64_t r;
    if (__builtin_mul_overflow(n, kScale, &r))
        overflow();
    return fromRaw(r);
}

Currency Currency::fromDouble(double v)
{
    if (!std::isfinite(v))
        overflow();
    // The bounds are ±2^63. A scaled value of exactly 2^63 does not fit an int64, hence >= on the
    // upper side and < on the lower.
    const double scaled = std::round(v * kScale); // std::round is half away from zero
    if (scaled >= 9.2233720368547758e18 || scaled < -9.2233720368547758e18)
        overflow();
    return fromRaw(static_cast<std::int64_t>(scaled));
}

Currency Currency::fromScaled(std::int64_t value, int decimals)
{
    if (decimals < 0 || decimals > 18)
        throw std::invalid_argument("currency: decimals out of range");
    i128 v = value;
    if (decimals <= 4) {
        for (int i = decimals; i < 4; ++i)
            v *= 10;
        return fromRaw(narrow(v));
    }
    // Example: value 123456, decimals 5 gives d=10. That is q=12345, r=6, and 6*2 >= 10 rounds
    // away from zero to 12346.
    i128 d = 1;
    for (int i = 4; i < decimals; ++i)
        d *= 10;
    i128 q = v / d, r = v % d;
    if ((r < 0 ? -r : r) * 2 >= d)
        q += (v < 0 ? -1 : 1);
    return fromRaw(narrow(q));
}

Currency Currency::operator-() const
{
    if (m_raw == std::numeric_limits<std::int64_t>::min())
        overflow();
    return fromRaw(-m_raw);
}

Currency Currency::operator+(Currency o) const
{
    std::int64_t r;
    if (__builtin_add_overflow(m_raw, o.m_raw, &r))
        overflow();
    return fromRaw(r);
}

Currency Currency::operator-(Currency o) const
{
    std::int64_t r;
    if (__builtin_sub_overflow(m_raw, o.m_raw, &r))
        overflow();
    return fromRaw(r);
}

Currency Currency::operator*(Currency o) const
{
    // Example: raw 1 times raw 5000 gives 5000/10000, an exact tie with even q=0, so the result is
    // 0.
    return fromRaw(narrow(divRoundEven(static_cast<i128>(m_raw) * o.m_raw, kScale)));
}

Currency Currency::operator/(Currency o) const
{
    if (o.m_raw == 0)
        throw std::domain_error("currency: division by zero");
    // The dividend is scaled up by kScale before dividing so the quotient keeps four decimals.
    // Example: raw 10000 / raw 30000 gives 100000000/30000, which rounds to 3333.
    return fromRaw(narrow(divRoundEven(static_cast<i128>(m_raw) * kScale, o.m_raw)));
}

Currency Currency::operator*(std::int64_t n) const
{
    std::int64_t r;
    if (__builtin_mul_overflow(m_raw, n, &r))
        overflow();
    return fromRaw(r);
}
