#include "app/DepreciationRates.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct TellingRow {
    int life;
    int revised250, guarantee250, revised200, guarantee200;
};

// The rows that the export's description of the declining-balance schedule prints.
const TellingRow kTellingRows[] = {
    {2, 0, 0, 0, 0},
    {3, 1000, 2789, 1000, 11089},
    {4, 1000, 5274, 1000, 12499},
    {5, 1000, 6249, 500, 10800},
    {6, 500, 5776, 334, 9911},
    {10, 334, 4448, 250, 6552},
    {20, 143, 2517, 112, 3486},
    {50, 53, 1072, 42, 1440},
    {100, 26, 546, 20, 742},
};

TEST(DepreciationRatesTest, TellingRowsMatch)
{
    for (const TellingRow& r : kTellingRows) {
        SCOPED_TRACE(r.life);
        EXPECT_EQ(fnTeirituRate(false, r.life).Kaitei, r.revised250);
        EXPECT_EQ(fnTeirituRate(false, r.life).Hosyou, r.guarantee250);
        EXPECT_EQ(fnTeirituRate(true, r.life).Kaitei, r.revised200);
        EXPECT_EQ(fnTeirituRate(true, r.life).Hosyou, r.guarantee200);
    }
}

TEST(DepreciationRatesTest, EveryEntryIsItsOwnLifeAndTheFirstTwoAreZero)
{
    for (bool rate200 : {false, true}) {
        for (int n = 0; n <= 100; ++n) {
            const TTeirituRateRec& e = fnTeirituRate(rate200, n);
            EXPECT_EQ(e.Taiyou, n);
            if (n < 2) {
                EXPECT_EQ(e.Teigaku + e.Teiritu + e.Kaitei + e.Hosyou + e.OldTeigaku + e.OldTeiritu, 0) << n;
            }
        }
    }
}

// Cross-checks of the transcription by the rules the published tables follow: the
// straight-line rate is 1/n rounded up at the third decimal; the declining-balance rate is
// 2.5/n or 2/n rounded half up (at most 1.000); and in the model year k in which r x (1-r)^(k-1)
// first falls below the guarantee rate, the revised rate is the straight-line rate of the
// n - k + 1 years then left.
TEST(DepreciationRatesTest, RatesFollowThePublishedRules)
{
    auto slRate = [](int years) {
        return years == 1 ? 1000 : Teiritu250Rates[static_cast<std::size_t>(years)].Teigaku;
    };
    for (bool rate200 : {false, true}) {
        for (int n = 2; n <= 100; ++n) {
            SCOPED_TRACE(testing::Message() << (rate200 ? "200% " : "250% ") << n);
            const TTeirituRateRec& e = fnTeirituRate(rate200, n);
            EXPECT_EQ(e.Teigaku, (1000 + n - 1) / n);
            const int db = static_cast<int>(std::min<long>(1000, std::lround((rate200 ? 2000.0 : 2500.0) / n)));
            EXPECT_EQ(e.Teiritu, db);
            if (n == 2)
                continue;
            const long double r = e.Teiritu / 1000.0L;
            const long double g = e.Hosyou / 100000.0L;
            int k = 1;
            while (k <= n && r * std::pow(1 - r, k - 1) >= g)
                ++k;
            ASSERT_LE(k, n);
            EXPECT_EQ(e.Kaitei, slRate(n - k + 1));
        }
    }
}

TEST(DepreciationRatesTest, LifeOutsideTheTableIsAnError)
{
    EXPECT_THROW(fnTeirituRate(false, -1), std::out_of_range);
    EXPECT_THROW(fnTeirituRate(true, 101), std::out_of_range);
}

} // namespace
