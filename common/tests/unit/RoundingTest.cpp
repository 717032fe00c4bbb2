#include "common/Rounding.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

struct RoundCase {
    int mode;
    std::int64_t raw;      // amount in 1/10,000
    std::int64_t expected; // whole units
};

void PrintTo(const RoundCase& c, std::ostream* os) { *os << "mode " << c.mode << ", " << c.raw / 10000.0; }

class HasuuSyoriTest : public ::testing::TestWithParam<RoundCase> {};

TEST_P(HasuuSyoriTest, RoundsToWholeUnits)
{
    const RoundCase& c = GetParam();
    const Currency r = fnHasuuSyori(c.mode, Currency::fromRaw(c.raw));
    EXPECT_EQ(r.raw(), c.expected * 10000);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, HasuuSyoriTest,
    ::testing::Values(
        // mode 0: toward zero
        RoundCase{0, 19000, 1}, RoundCase{0, -19000, -1}, RoundCase{0, 20000, 2}, RoundCase{0, 15000, 1},
        RoundCase{0, 9999, 0}, RoundCase{0, -9999, 0}, RoundCase{0, 0, 0},
        // mode 2: away from zero whenever a fraction remains
        RoundCase{2, 20001, 3}, RoundCase{2, -20001, -3}, RoundCase{2, 20000, 2}, RoundCase{2, -20000, -2},
        RoundCase{2, 12000, 2}, RoundCase{2, -12000, -2}, RoundCase{2, 1, 1}, RoundCase{2, -1, -1}, RoundCase{2, 0, 0},
        // mode 1: half away from zero
        RoundCase{1, 25000, 3}, RoundCase{1, -25000, -3}, RoundCase{1, 24999, 2}, RoundCase{1, -24999, -2},
        RoundCase{1, 15000, 2}, RoundCase{1, 14999, 1}, RoundCase{1, -15000, -2}, RoundCase{1, 30000, 3},
        RoundCase{1, 5000, 1}, RoundCase{1, 4999, 0}, RoundCase{1, -5000, -1}, RoundCase{1, 0, 0},
        // any other mode rounds as mode 1
        RoundCase{7, 25000, 3}, RoundCase{3, 14999, 1}, RoundCase{-1, -25000, -3}, RoundCase{-5, 24999, 2}));

TEST(HasuuSyoriEdgeTest, ExtremesRoundWithoutWrapping)
{
    const Currency max = Currency::fromRaw(std::numeric_limits<std::int64_t>::max()); // ...477.5807
    const Currency min = Currency::fromRaw(std::numeric_limits<std::int64_t>::min()); // ...477.5808-
    EXPECT_EQ(fnHasuuSyori(0, max).truncUnits(), max.truncUnits());
    EXPECT_EQ(fnHasuuSyori(0, min).truncUnits(), min.truncUnits());
    // Rounding up past the largest amount is an overflow, not a wrap to a negative amount.
    EXPECT_THROW(fnHasuuSyori(1, max), CurrencyOverflow);
    EXPECT_THROW(fnHasuuSyori(2, max), CurrencyOverflow);
    EXPECT_THROW(fnHasuuSyori(1, min), CurrencyOverflow);
}

} // namespace
