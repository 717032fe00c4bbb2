/*
 * Checks the export's text forms for amounts, whole numbers and rates, and its rate products on
 * Currency values, against fixed cases and against the runtime's own formatter. Amounts enter as
 * doubles through yen. Rates enter either as doubles or as an integer with a count of decimals.
 * Products are checked at raw Currency precision, four decimals, before fnHasuuSyori or
 * fnExportRoundTotal cuts them to whole units. The tests share no state and may run in any order.
 */
#include "app/core/ExportFormats.h"

#include "common/Rounding.h"
#include "common/RtlFormat.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Lets the cases be written as plain double literals, fractions included.
Currency yen(double v) { return Currency::fromDouble(v); }

TEST(ExportFormatsTest, AmountFormats)
{
    // The hash column is what fnExportAmount gives and the zero column what fnExportAmountZero
    // gives. They differ only where the amount rounds to zero (0, 0.4, -0.4): empty text under the
    // first, "0" under the second. Halves round away from zero (2.5 to 3, -2.5 to -3).
    // 922337203685477 is the int64 maximum divided by 10,000 and truncated, so every digit at the
    // top of the range must survive.
    struct Case {
        double value;
        const char* hash; // "#"
        const char* zero; // "0"
    } cases[] = {
        {0, "", "0"},
        {1234567, "1234567", "1234567"},
        {-15, "-15", "-15"},
        {2.5, "3", "3"},
        {-2.5, "-3", "-3"},
        {2.4999, "2", "2"},
        {0.4, "", "0"},
        {-0.4, "", "0"},
        {922337203685477.0, "922337203685477", "922337203685477"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(fnExportAmount(yen(c.value)), QString::fromLatin1(c.hash));
        EXPECT_EQ(fnExportAmountZero(yen(c.value)), QString::fromLatin1(c.zero));
    }
}

// The cases include both int64 extremes, so the minimum's sign and all its digits must come out
// just as QString::number writes them.
TEST(ExportFormatsTest, DecimalIsQStringNumbersText)
{
    for (const std::int64_t v : {std::int64_t{0}, std::int64_t{7}, std::int64_t{-7}, std::int64_t{60},
                                 std::int64_t{-1000}, std::int64_t{2147483647}, std::int64_t{-2147483648LL},
                                 std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::min()})
        EXPECT_EQ(fnExportDecimal(v), QString::number(v));
}

TEST(ExportFormatsTest, RateFormats)
{
    // Three decimals, rounded to nearest: 0.0624999 gives 0.062, and 0.9996 carries up to 1.000.
    struct Case {
        double rate;
        const char* text;
    } cases[] = {
        {0.167, "0.167"}, {0.25, "0.250"}, {1, "1.000"}, {0, "0.000"}, {0.0624999, "0.062"}, {0.9996, "1.000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        EXPECT_EQ(fnExportRate(c.rate), QString::fromLatin1(c.text));
    }
    // The same text as the runtime's "%1.3f", over the rates a register holds and beyond.
    for (int i = -2000; i <= 2000; ++i) {
        // Four rates per step: thousandths, half-thousandths (which land on the halfway points
        // where rounding direction shows), a half-thousandth nudged up by 1e-9, and large
        // multiples up to ±14,600.
        for (const double rate : {i / 1000.0, i / 2000.0, i * 0.0005 + 1e-9, i * 7.3}) {
            SCOPED_TRACE(rate);
            EXPECT_EQ(fnExportRate(rate), rtl::format(QStringLiteral("%1.3f"), {rate}));
        }
    }
    // Negative zero and 1e300 are compared too, so the sign of zero and a very long integer part
    // must match the runtime.
    EXPECT_EQ(fnExportRate(-0.0), rtl::format(QStringLiteral("%1.3f"), {-0.0}));
    EXPECT_EQ(fnExportRate(1e300), rtl::format(QStringLiteral("%1.3f"), {1e300}));
    // The integer's digits get a decimal point the given count of places from the right, with
    // zeros padded in front: 6552 at 5 gives 0.06552, -5 at 3 gives -0.005, and a count of 0
    // leaves the bare integer.
    EXPECT_EQ(fnExportScaledRate(6552, 5), QStringLiteral("0.06552"));
    EXPECT_EQ(fnExportScaledRate(1000, 3), QStringLiteral("1.000"));
    EXPECT_EQ(fnExportScaledRate(0, 5), QStringLiteral("0.00000"));
    EXPECT_EQ(fnExportScaledRate(-5, 3), QStringLiteral("-0.005"));
    EXPECT_EQ(fnExportScaledRate(-1234567, 3), QStringLiteral("-1234.567"));
    EXPECT_EQ(fnExportScaledRate(42, 0), QStringLiteral("42"));
    EXPECT_EQ(fnExportScaledRate(-42, 0), QStringLiteral("-42"));
    EXPECT_EQ(fnExportScaledRate(1, 18), QStringLiteral("0.000000000000000001"));
}

TEST(ExportFormatsTest, ProductsKeepFourDecimalsBeforeTruncation)
{
    // 0.167 x 1,234,567 = 206,172.689: exactly, not 206,172.68899999...
    EXPECT_EQ(fnExportMulRate(Currency::fromUnits(1234567), 0.167).raw(), 2061726890);
    // Mode 0 cuts 206,172.689 to 206,172; with -1.9 below giving -1, it truncates toward zero.
    EXPECT_EQ(fnHasuuSyori(0, fnExportMulRate(Currency::fromUnits(1234567), 0.167)), Currency::fromUnits(206172));
    // A double product would give 0.1 x 3 = 0.30000000000000004; here it is 0.3000.
    EXPECT_EQ(fnExportMulRate(Currency::fromUnits(3), 0.1).raw(), 3000);
    // 0.06552 of 1,000,001: 65,520.06552 kept as 65,520.0655.
    EXPECT_EQ(fnExportMulRate(Currency::fromUnits(1000001), 6552, 5).raw(), 655200655);
    // the fifth decimal rounds half to even, as every Currency product does
    EXPECT_EQ(fnExportMulRate(Currency::fromRaw(5), 5, 1).raw(), 2);  // 0.00025 -> 0.0002
    EXPECT_EQ(fnExportMulRate(Currency::fromRaw(15), 5, 1).raw(), 8); // 0.00075 -> 0.0008
    // 999 × 0.05 = 49.95, cut to 49.
    EXPECT_EQ(fnHasuuSyori(0, fnExportMulRate(Currency::fromUnits(999), 5, 2)), Currency::fromUnits(49)); // 49.95
    EXPECT_EQ(fnHasuuSyori(0, yen(-1.9)), Currency::fromUnits(-1));
    // The rate at its shortest decimal form, whatever its power of ten.
    const struct {
        // For example, 2.5e-5 × 10,000 = 0.25, raw 2500; 1e-7 × 1,000 = 0.0001, raw 1; 1e-40
        // leaves nothing at four decimals.
        std::int64_t units;
        double rate;
        std::int64_t raw;
    } rates[] = {
        {10000, 2.5e-5, 2500}, {3, -0.167, -5010}, {7, 120.0, 8400000},
        {1, 1e-40, 0},         {2, 0.5, 10000},    {1000, 1e-7, 1},
        {1, 0.0, 0},           {1, -0.0, 0},       {5, 1.2345678901234567, 61728},
    };
    for (const auto& r : rates)
        EXPECT_EQ(fnExportMulRate(Currency::fromUnits(r.units), r.rate).raw(), r.raw) << r.rate;
    // Tripling or multiplying 900 trillion by 11 leaves the Currency range, and both the double
    // and the scaled form throw.
    EXPECT_THROW(fnExportMulRate(Currency::fromUnits(900000000000000), 3.0), CurrencyOverflow);
    EXPECT_THROW(fnExportMulRate(Currency::fromUnits(900000000000000), 11, 0), CurrencyOverflow);
}

TEST(ExportFormatsTest, LumpSumRoundingModes)
{
    // 601 / 3 held at four decimals is 200.3333.
    const Currency third = Currency::fromUnits(601) / Currency::fromUnits(3); // 200.3333
    // Mode 0 and the unknown mode 7 both drop the fraction. Mode 1 raises any fraction (2.0001 to
    // 3) but leaves an exact 2. Mode 2 rounds halves away from zero (2.5 to 3, -2.5 to -3).
    EXPECT_EQ(fnExportRoundTotal(0, third), Currency::fromUnits(200));
    EXPECT_EQ(fnExportRoundTotal(1, third), Currency::fromUnits(201));
    EXPECT_EQ(fnExportRoundTotal(2, third), Currency::fromUnits(200));
    EXPECT_EQ(fnExportRoundTotal(7, third), Currency::fromUnits(200));
    EXPECT_EQ(fnExportRoundTotal(0, yen(2.5)), Currency::fromUnits(2));
    EXPECT_EQ(fnExportRoundTotal(1, yen(2.0001)), Currency::fromUnits(3));
    EXPECT_EQ(fnExportRoundTotal(1, yen(2)), Currency::fromUnits(2));
    EXPECT_EQ(fnExportRoundTotal(2, yen(2.5)), Currency::fromUnits(3));
    EXPECT_EQ(fnExportRoundTotal(2, yen(-2.5)), Currency::fromUnits(-3));
    EXPECT_EQ(fnExportRoundTotal(2, yen(2.4999)), Currency::fromUnits(2));
}

} // namespace
