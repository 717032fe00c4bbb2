/*
 * Numeric helpers: a power computed from exp and log, a rounding down to a number of decimals, bit
 * flags, a level number checked to 16 bits, and the grey of a colour.
 */
#include "common/NumberHelpers.h"

#include "common/RtlErrors.h"

#include <cmath>

long double fnPower(long double exponent, long double base)
{
    if (base == 0)
        return 0;
    if (base < 0)
        throw rtl::InvalidOpError(QStringLiteral("power of a negative base"));
    return std::exp(exponent * std::log(base));
}

long double fnRoundDownDigit(std::int16_t digits, long double x)
{
    const long double s = x * fnPower(digits - 1, 10);
    // With digits 3, x = 1.229999995 gives s = 122.9999995, and the offset lifts it past 123, so
    // it is cut to 123 rather than 122.
    const long double t = s + 0.000001L;
    long double r = 0;
    if (s > 0)
        r = std::trunc(t);
    else if (s < 0)
        r = std::trunc(t) - 1;
    return r * fnPower(1 - digits, 10);
}

void pcSetBitFlag(int& flags, int n)
{
    if (n >= 1 && n <= 24)
        flags |= 1 << (n - 1);
}

bool fnIsBitFlag(int flags, int n)
{
    // This wraps n into 0..31 even when n is not positive: n = 0 reads bit 31, and n = 33 reads
    // bit 0.
    const int bit = static_cast<int>(((static_cast<std::int64_t>(n) - 1) % 32 + 32) % 32);
    return (static_cast<std::uint32_t>(flags) >> bit) & 1u;
}

void pcMakeLevelNo(std::uint16_t& w, std::uint16_t a, std::uint16_t b, std::uint16_t c)
{
    const std::uint32_t v = static_cast<std::uint32_t>(a) * c + b;
    w = rtl::checkedNarrow<std::uint16_t>(v, "level number");
}

int fnGrayColor(int color)
{
    if (color < 0)
        return 0x808080;
    if (color == 0 || color == 0xFFFFFF)
        return color;
    const int r = color & 0xFF, g = (color >> 8) & 0xFF, b = (color >> 16) & 0xFF;
    // Pure red 0x0000FF gives (255 + 0 + 0) / 3 = 85, which yields 0x555555.
    const int grey = static_cast<int>(std::lround((r + g + b) / 3.0));
    if (grey > 0xFF)
        return 0x808080;
    return grey * 0x010101;
}
