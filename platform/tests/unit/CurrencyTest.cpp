/*
 * Tests a fixed-point currency type stored as a 64-bit count of ten-thousandths, so raw 12345 is
 * 1.2345. It covers arithmetic, conversion rounding and overflow, which raises instead of
 * wrapping.
 */
#include "platform/Currency.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

Currency c(std::int64_t raw) { return Currency::fromRaw(raw); }

TEST(CurrencyTest, ArithmeticKeepsFourDecimals)
{
    // 1.2345 + 0.0005 = 1.2350.
    EXPECT_EQ((c(12345) + c(5)).raw(), 12350);
    EXPECT_EQ((c(10000) - c(25000)).raw(), -15000);
    // 1.2345 * 2.0000 = 2.4690
    EXPECT_EQ((c(12345) * c(20000)).raw(), 24690);
    // 0.0001 * 0.5 = 0.00005, half to even gives 0.0000; 0.0003 * 0.5 = 0.00015 -> 0.0002
    EXPECT_EQ((c(1) * c(5000)).raw(), 0);
    // Ties in multiplication go to the even last digit.
    EXPECT_EQ((c(3) * c(5000)).raw(), 2);
    // 1 / 3 = 0.3333
    EXPECT_EQ((Currency::fromUnits(1) / Currency::fromUnits(3)).raw(), 3333);
    // -0.6666... rounds to -0.6667 rather than being truncated.
    EXPECT_EQ((Currency::fromUnits(-2) / Currency::fromUnits(3)).raw(), -6667);
}

TEST(CurrencyTest, ConversionsRoundHalfAwayFromZero)
{
    // Conversions send ties away from zero, unlike multiplication.
    EXPECT_EQ(Currency::fromDouble(1.23455).raw(), 12346);
    EXPECT_EQ(Currency::fromDouble(-1.23455).raw(), -12346);
    EXPECT_EQ(Currency::fromScaled(12345, 2).raw(), 1234500);
    EXPECT_EQ(Currency::fromScaled(123455, 5).raw(), 12346);
    EXPECT_EQ(Currency::fromScaled(-123455, 5).raw(), -12346);
    EXPECT_EQ(Currency::fromUnits(7).truncUnits(), 7);
    // -1.5 truncates toward zero to -1, and the fraction keeps the sign as -0.5.
    EXPECT_EQ(c(-15000).truncUnits(), -1);
    EXPECT_EQ(c(-15000).fractionRaw(), -5000);
}

TEST(CurrencyTest, OverflowRaisesInsteadOfWrapping)
{
    const auto max = Currency::fromRaw(std::numeric_limits<std::int64_t>::max());
    EXPECT_THROW(max + c(1), CurrencyOverflow);
    EXPECT_THROW(-Currency::fromRaw(std::numeric_limits<std::int64_t>::min()), CurrencyOverflow);
    // Scaling units by 10000 goes past the int64 range.
    EXPECT_THROW(Currency::fromUnits(std::numeric_limits<std::int64_t>::max() / 1000), CurrencyOverflow);
    EXPECT_THROW(max * Currency::fromUnits(2), CurrencyOverflow);
    EXPECT_THROW(Currency::fromDouble(1e300), CurrencyOverflow);
    // Division by zero raises domain_error, not CurrencyOverflow.
    EXPECT_THROW(Currency::fromUnits(1) / Currency(), std::domain_error);
}

} // namespace
