// The total lines and ratios of the general balance reading on rows set up by hand: the
// collection of accounts by group, the balance-sheet chain with its balancing row, the
// profit lines, the ratios and the opening totals. The figures are worked out by hand.

#include "ledger/general/ZandakaTotalLinesGeneral.h"

#include "common/AccInf.h"
#include "ledger/shared/BalanceRows.h"
#include "ledger/shared/BalanceSheetCalcu.h"
#include "ledger/shared/LayoutTables.h"

#include <gtest/gtest.h>

namespace {

// Amounts are built from doubles, so fractional figures and ratios can be written directly.
Currency zt(double n) { return Currency::fromDouble(n); }

// Group codes of the general layout's rows 1 to 45 and 46, as the reading gives them.
const char* const kZandakaLineGroups[47] = {
    "",     "1120", "1180", "1280", "1380", "1390", "1580", "1680", "1780", "1790", "1880", "1900",
    "2180", "2280", "2380", "2800", "3180", "3210", "3270", "3280", "3310", "3330", "3340", "3480",
    "3580", "3680", "3800", "3900", "4800", "5250", "5400", "5580", "5680", "5780", "5830", "5880",
    "5900", "6180", "6200", "7180", "7280", "7300", "8180", "8280", "8290", "8400", "5685"};

// Rows 1 to 46 carry the line groups, and account rows follow from KAMOKU_STARTNUM. Judging by the
// listed codes, the first account row is 51.
class ZandakaTotalLinesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetAccInf();
        resetLayoutTables();
        // Data type 1 is the default. The balancing test switches to 2, where row 23 takes the
        // balancing figure.
        AccInf.DATATYPE = 1;
        rows.setLength(70);
        keys.setLength(70);
        pcInitBalanceRecs(rows, keys);
        // The total lines carry their group codes so that the calculation can find each line by
        // group.
        for (int n = 1; n <= 46; ++n)
            rows[n].KAMOKU.GROUPM1 = rows[n].KAMOKU.GROUPM2 = QLatin1String(kZandakaLineGroups[n]);
        next = KAMOKU_STARTNUM;
    }
    void TearDown() override
    {
        resetAccInf();
        resetLayoutTables();
    }

    // The next account row, with its balance at slot 16 (and movement there).
    TBALANCE& acc(const char* group, int dac, double balance = 0, double movement = 0)
    {
        // KCODE is "K" followed by the row index. AccountsNoLineShowsAreListed expects "K51" for
        // the first account, and OpeningsAreSummed reads the row back with mid(1).
        TBALANCE& r = rows[next];
        r.KAMOKU.KCODE = QStringLiteral("K%1").arg(next);
        r.KAMOKU.GROUPM1 = r.KAMOKU.GROUPM2 = QLatin1String(group);
        r.KAMOKU.DAC = dac;
        // Only slot 16 is set, the slot that totals() uses by default.
        r.TZANDAKA[16] = zt(balance);
        r.EZANDAKA[16] = zt(movement);
        ++next;
        return r;
    }
    Currency tz(int line, int slot = 16) { return rows[line].TZANDAKA[slot]; }

    // A fresh TZandakaTotals is built for each call. OpeningsAreSummed keeps one across calls
    // because RetainedRow is held on it.
    void totals(int slot = 16)
    {
        TZandakaTotals t{rows};
        pcZandakaTotalLines(t, slot);
    }

    rtl::DynArray<TBALANCE> rows;
    rtl::DynArray<TQSORT> keys;
    int next = KAMOKU_STARTNUM;
};

// A group that is itself a line's group gets 0, as "1120" and "3330" show, while "1385" falls into
// row 5 and "5685" into the extra row 46.
TEST(ZandakaTotalLineTableTest, TheFirstRangeThatHoldsTheGroupWinsWithBothBoundsExcluded)
{
    const std::pair<const char*, int> cases[] = {
        {"1100", 1},  {"1150", 2},  {"1120", 0},  {"1000", 0},  {"1385", 5},  {"2100", 12}, {"3340", 0},
        {"3350", 0},  {"3330", 0},  {"3380", 0},  {"3381", 23}, {"5685", 46}, {"5688", 0},  {"5780", 0},
        {"5790", 34}, {"5810", 34}, {"5830", 36}, {"5850", 36}, {"5900", 0},  {"8300", 45}, {"8400", 0},
    };
    for (const auto& [group, line] : cases)
        EXPECT_EQ(fnZandakaTotalLine(QLatin1String(group)), line) << group;
}

// Ratios are clamped to the range -999 to 9999, so 10,000 becomes 9,999 and -999.1 becomes -999.
TEST(ZandakaTotalLineTableTest, RatiosAreHeldWithinTheirBounds)
{
    const std::pair<double, double> cases[] = {{10000.0, 9999.0}, {9999.0, 9999.0}, {12.3, 12.3},
                                               {-999.0, -999.0},  {-999.1, -999.0}, {-5000, -999.0}};
    for (const auto& [in, out] : cases)
        EXPECT_EQ(fnClampKouseiRatio(zt(in)), zt(out)) << in;
}

// Row 1 gets 500 and row 2 gets 300 + 500 = 800. Row 5's formula gives 800 + row 3's 100 = 900 and
// drops the 70 it collected. Class 2 subtracts, so -400 becomes 400 and -40 becomes 40.
TEST_F(ZandakaTotalLinesTest, AccountsAddByTheirClassAndTheSubtotalsReplaceWhatTheyCollected)
{
    acc("1100", 1, 500, 50);
    acc("1150", 1, 300);
    acc("1200", 1, 100);
    acc("1385", 1, 70); // collected into row 5, which its formula then replaces
    acc("2100", 2, -400, -40);
    totals();
    EXPECT_EQ(tz(SUMNUM_1120), zt(500));
    EXPECT_EQ(tz(SUMNUM_1180), zt(800));
    EXPECT_EQ(tz(SUMNUM_1390), zt(900));
    EXPECT_EQ(tz(SUMNUM_1900), zt(900));
    EXPECT_EQ(tz(SUMNUM_2180), zt(400)); // class 2 is subtracted
    EXPECT_EQ(rows[SUMNUM_2180].EZANDAKA[16], zt(40));
    EXPECT_EQ(rows[SUMNUM_1180].EZANDAKA[16], zt(50));
    EXPECT_EQ(rows[SUMNUM_2180].KAMOKU.DAC, 2); // the class of the last account added
}

// Assets of 1,000 less 600 + 100 + 150 + 50 leave 100 for the balancing row, and row 3900 always
// ends equal to total assets.
TEST_F(ZandakaTotalLinesTest, TheBalanceSheetBalancesOnTheRetainedEarningsRowOrRow23)
{
    struct Case {
        int dataType;
        bool retainedAccount;
    };
    for (const Case c : {Case{1, true}, Case{1, false}, Case{2, false}}) {
        SCOPED_TRACE(testing::Message() << "data type " << c.dataType << " retained " << c.retainedAccount);
        SetUp();
        AccInf.DATATYPE = c.dataType;
        acc("1100", 1, 1000);
        acc("2100", 3, 600);
        acc("2900", 3, 100); // row 16
        acc("3300", 3, 150); // row 20
        acc("3400", 3, 50);  // row 23
        // If present, the retained-earnings account holds 7 beforehand, and the balancing figure
        // replaces it with 100.
        TBALANCE* retained = c.retainedAccount ? &acc("3340", 3, 7) : nullptr;
        totals();
        EXPECT_EQ(tz(SUMNUM_1900), zt(1000));
        EXPECT_EQ(tz(SUMNUM_2800), zt(600));
        EXPECT_EQ(tz(SUMNUM_3900), tz(SUMNUM_1900));
        if (c.dataType == 1) {
            // 1,000 - (600 + 100 + 150 + 50) = 100 balances the sheet.
            const Currency balancing = c.retainedAccount ? retained->TZANDAKA[16] : rows[0].TZANDAKA[16];
            EXPECT_EQ(balancing, zt(100));
            EXPECT_EQ(tz(SUMNUM_3330), zt(100));
            EXPECT_EQ(tz(SUMNUM_3340), zt(250)); // rows 20 + 21
            EXPECT_EQ(tz(SUMNUM_3480), zt(400)); // its own 50 + rows 16, 19, 22
            EXPECT_EQ(tz(SUMNUM_3800), zt(400));
        } else {
            // Row 23 takes the balancing figure whatever its accounts held.
            EXPECT_EQ(tz(SUMNUM_3480), zt(1000 - 600 - 100 - 150));
            EXPECT_EQ(tz(SUMNUM_3800), zt(400));
        }
    }
}

// The chain runs 1,000 - 600 = 400 gross, 400 - 50 = 350, 350 + 20 - 10 = 360, 360 + 5 - 15 = 350,
// and 350 - 100 = 250. Row 36's preset 999 is replaced by its formula's 200.
TEST_F(ZandakaTotalLinesTest, TheProfitLinesFollowTheIncomeStatement)
{
    acc("4100", 3, 1000, 1000); // row 28
    acc("4900", 1, 100, 100);   // row 29
    acc("5300", 1, 300, 300);   // row 30, its own group
    acc("5500", 1, 200, 200);   // row 31
    acc("6100", 1, 50, 50);     // row 37
    acc("7100", 3, 20, 20);     // row 39
    acc("7200", 1, 10, 10);     // row 40
    acc("8100", 3, 5, 5);       // row 42
    acc("8200", 1, 15, 15);     // row 43
    acc("8300", 1, 100, 100);   // row 45, its own group
    acc("5850", 1, 999, 999);   // row 36, which its formula replaces
    totals();
    const std::pair<int, double> expected[] = {{SUMNUM_5880, 200}, {SUMNUM_5400, 600}, {SUMNUM_5250, 200},
                                               {SUMNUM_5900, 400}, {SUMNUM_6200, 350}, {SUMNUM_7300, 360},
                                               {SUMNUM_8290, 350}, {SUMNUM_8400, 250}};
    for (const auto& [line, amount] : expected) {
        EXPECT_EQ(tz(line), zt(amount)) << line;
        // Each account's movement equals its balance, so the movement lines follow the same
        // figures.
        EXPECT_EQ(rows[line].EZANDAKA[16], zt(amount)) << line;
    }
}

TEST_F(ZandakaTotalLinesTest, RatiosAreTakenAgainstTheirBaseLineWhenItIsNotZero)
{
    struct Case {
        const char* group;
        double amount, ratio;
    };
    const Case cases[] = {
        {"1100", 250, 25.0},  {"1100", 0.4, 0.0},       {"1100", 0.6, 0.1},
        {"1100", -0.6, -0.1}, {"1100", 150000, 9999.0}, {"1100", -20000, -999.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.group << " " << c.amount);
        SetUp();
        TBALANCE& a = acc(c.group, 1, c.amount);
        // The second account keeps total assets at 1,000 whatever the first one holds.
        acc("1100", 1, 1000 - c.amount); // total assets 1,000
        totals();
        ASSERT_EQ(tz(SUMNUM_1900), zt(1000));
        EXPECT_EQ(a.KOUSEI[16], zt(c.ratio));
    }
}

TEST_F(ZandakaTotalLinesTest, ARowWithoutBaseOrWithAZeroBaseKeepsItsRatio)
{
    TBALANCE& asset = acc("1100", 1, 0);
    TBALANCE& outside = acc("8400", 1, 500);
    acc("4100", 3, 1000);
    asset.KOUSEI[16] = zt(7);
    outside.KOUSEI[16] = zt(8);
    totals();
    EXPECT_EQ(asset.KOUSEI[16], zt(7));                  // total assets 0
    EXPECT_EQ(outside.KOUSEI[16], zt(8));                // "8400" takes no ratio
    EXPECT_EQ(rows[SUMNUM_1900].KOUSEI[16], Currency()); // nor does "1900"
    // 1,000 of sales over a base of 1,000 gives 100.
    EXPECT_EQ(rows[SUMNUM_4800].KOUSEI[16], zt(100));
}

TEST_F(ZandakaTotalLinesTest, OpeningsAreSummedOnceAndBalancedOnTheRecordedRow)
{
    TBALANCE& cash = acc("1100", 1);
    TBALANCE& debt = acc("2100", 3);
    TBALANCE& retained = acc("3340", 3);
    cash.TOUKI_KISHU = zt(900);
    debt.TOUKI_KISHU = zt(300);
    for (int y = 0; y <= 2; ++y) {
        cash.KAISIZAN_A[y] = zt(100 * (y + 5));
        debt.KAISIZAN_A[y] = zt(100);
    }
    TZandakaTotals t{rows};
    // Every slot from -32 to 16 runs on one TZandakaTotals. If TOUKI_KISHU added up across calls,
    // row 1 would hold 49 × 900 rather than 900.
    for (int i = -32; i <= 16; ++i)
        pcZandakaTotalLines(t, i);
    EXPECT_EQ(t.RetainedRow, retained.KAMOKU.KCODE.mid(1).toInt());
    // Only the slot-16 call sums the openings of the years, every call sums TOUKI_KISHU
    // afresh: each holds the group sums once.
    EXPECT_EQ(rows[SUMNUM_1120].TOUKI_KISHU, zt(900));
    // For year 2 this is 100 × 7 = 700, summed only once.
    EXPECT_EQ(rows[SUMNUM_1120].KAISIZAN_A[2], zt(700));
    // The opening totals balance on the recorded retained row: 900 - 300 = 600 in TOUKI_KISHU, and
    // 100 × (y + 5) - 100 in each year.
    pcZandakaOpeningTotals(t);
    EXPECT_EQ(rows[SUMNUM_1900].TOUKI_KISHU, zt(900));
    EXPECT_EQ(retained.TOUKI_KISHU, zt(600));
    EXPECT_EQ(rows[SUMNUM_3900].TOUKI_KISHU, zt(900));
    for (int y = 0; y <= 2; ++y) {
        EXPECT_EQ(retained.KAISIZAN_A[y], zt(100 * (y + 5) - 100)) << y;
        EXPECT_EQ(rows[SUMNUM_3900].KAISIZAN_A[y], zt(100 * (y + 5))) << y;
    }
}

TEST_F(ZandakaTotalLinesTest, AccountsNoLineShowsAreListed)
{
    acc("3350", 3);
    acc("1385", 1);
    acc("3340", 3);
    acc("1110", 1);
    acc("5850", 1);
    acc("3400", 3); // row 23 keeps its accounts for a corporation only
    // Accounts that appear are listed as "KCODE (group)". "1385" and "5850" are listed because
    // their rows' formulas replace what those rows collected, while "3340" and "1110" are not
    // listed.
    EXPECT_EQ(fnZandakaUnshownAccounts(rows), QStringList({"K51 (3350)", "K52 (1385)", "K55 (5850)"}));
    AccInf.DATATYPE = 2;
    // Under data type 2, row 23 takes the balancing figure, so its "3400" account joins the list.
    EXPECT_EQ(fnZandakaUnshownAccounts(rows), QStringList({"K51 (3350)", "K52 (1385)", "K55 (5850)", "K56 (3400)"}));
}

} // namespace
