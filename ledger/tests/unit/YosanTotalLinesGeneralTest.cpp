// The budget and actual-figure total lines of the general balance reading on rows set up by
// hand: which line an account's group reaches, the class of an account, the
// income-statement formulas on all five figures, and that one period leaves the others.

#include "ledger/general/YosanTotalLinesGeneral.h"

#include "common/AccInf.h"
#include "ledger/shared/BalanceRows.h"
#include "ledger/shared/LayoutTables.h"
#include "ledger/shared/LedgerError.h"

#include <gtest/gtest.h>

namespace {

Currency yt(double n) { return Currency::fromDouble(n); }

class YosanTotalLinesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetAccInf();
        resetLayoutTables();
        rows.setLength(70);
        keys.setLength(70);
        pcInitBalanceRecs(rows, keys);
        next = KAMOKU_STARTNUM;
    }
    void TearDown() override { resetLayoutTables(); }

    // The next account row with the same amount in all five figures of period p.
    TBALANCE& acc(const char* group, int dac, double amount, int p = 3)
    {
        TBALANCE& r = rows[next++];
        r.KAMOKU.GROUPM2 = QLatin1String(group);
        r.KAMOKU.DAC = dac;
        r.YOSAN[p] = yt(amount);
        for (int s = 0; s <= 2; ++s)
            r.PROYOSAN[s][p] = yt(amount * (s + 2));
        r.PROJISSEKI[p] = yt(amount * 10);
        return r;
    }

    rtl::DynArray<TBALANCE> rows;
    rtl::DynArray<TQSORT> keys;
    int next = KAMOKU_STARTNUM;
};

TEST(YosanTotalLineTableTest, TheFirstRangeThatHoldsTheGroupWins)
{
    const std::pair<const char*, int> cases[] = {
        {"3900", 0},  {"4100", 28}, {"4800", 0}, {"5250", 0},  {"5251", 30}, {"5685", 46},
        {"5688", 0},  {"5810", 34}, {"5830", 0}, {"5850", 0},  {"5900", 0},  {"6190", 0},
        {"7250", 40}, {"7290", 0},  {"8285", 0}, {"8300", 45}, {"8400", 0},
    };
    for (const auto& [group, line] : cases)
        EXPECT_EQ(fnYosanTotalLine(QLatin1String(group)), line) << group;
}

TEST_F(YosanTotalLinesTest, TheAccountsClassAddsSubtractsOrPassesOver)
{
    const std::pair<int, double> cases[] = {{1, 100}, {2, -100}, {3, 100}, {4, -100}, {0, 0}, {5, 0}};
    for (const auto& [dac, expected] : cases) {
        SCOPED_TRACE(dac);
        SetUp();
        rows[SUMNUM_4800].KAMOKU.DAC = 9;
        acc("4100", dac, 100);
        pcYosanTotalLinesGeneral(rows, 3);
        const TBALANCE& line = rows[SUMNUM_4800];
        EXPECT_EQ(line.YOSAN[3], yt(expected));
        EXPECT_EQ(line.PROYOSAN[2][3], yt(expected * 4));
        EXPECT_EQ(line.PROJISSEKI[3], yt(expected * 10));
        EXPECT_EQ(line.KAMOKU.DAC, 9); // the line keeps its own class
    }
}

TEST_F(YosanTotalLinesTest, TheFormulasRunOnEveryFigureOfThePeriodOnly)
{
    acc("4100", 3, 1000);   // SUMNUM_4800 1,000
    acc("4900", 1, 100);    // SUMNUM_5250 100
    acc("5300", 1, 300);    // SUMNUM_5400 300, its own accounts
    acc("5500", 1, 50);     // SUMNUM_5580
    acc("5600", 1, 40);     // SUMNUM_5680
    acc("5685", 1, 30);     // row 46
    acc("5700", 1, 20);     // SUMNUM_5780
    acc("5810", 1, 60);     // SUMNUM_5830: lines 31, 32, 46, 33, 34 sum to 200
    acc("6100", 1, 30);     // SUMNUM_6180
    acc("8300", 1, 70);     // SUMNUM_8400, its own accounts
    acc("4100", 3, 555, 4); // another period
    pcYosanTotalLinesGeneral(rows, 3);
    const std::pair<int, double> expected[] = {{SUMNUM_5880, 200}, {SUMNUM_5400, 600}, {SUMNUM_5900, 400},
                                               {SUMNUM_6200, 370}, {SUMNUM_7300, 370}, {SUMNUM_8290, 370},
                                               {SUMNUM_8400, 300}};
    for (const auto& [line, amount] : expected) {
        SCOPED_TRACE(line);
        const TBALANCE& r = rows[line];
        EXPECT_EQ(r.YOSAN[3], yt(amount));
        for (int s = 0; s <= 2; ++s)
            EXPECT_EQ(r.PROYOSAN[s][3], yt(amount * (s + 2)));
        EXPECT_EQ(r.PROJISSEKI[3], yt(amount * 10));
    }
    EXPECT_TRUE(rows[SUMNUM_4800].YOSAN[4].isZero());
    EXPECT_TRUE(rows[SUMNUM_5900].PROJISSEKI[4].isZero());
}

TEST_F(YosanTotalLinesTest, APeriodOutsideOneToFifteenIsRefused)
{
    for (int p : {0, 16})
        EXPECT_THROW(pcYosanTotalLinesGeneral(rows, p), ELedgerError) << p;
}

} // namespace
