// The total lines and composition ratios of one period of the medical statement: bands of
// accounts between total lines, the statement formulas, the openings of slot 16, the
// hidden lines and the limit of the ratios.

#include "ledger/medical/KikanLinesMedical.h"

#include "ledger/shared/BalanceRows.h"
#include "ledger/shared/LedgerError.h"

#include <gtest/gtest.h>

namespace {

Currency money(double v) { return Currency::fromDouble(v); }

class KikanLinesMedicalTest : public ::testing::Test {
protected:
    void SetUp() override { rows.setLength(700); }

    void total(int row, const char* m1, const char* r1 = nullptr)
    {
        rows[row].KAMOKU.GROUPM1 = QString::fromLatin1(m1);
        rows[row].KAMOKU.GROUPR1 = QString::fromLatin1(r1 ? r1 : m1);
    }
    // An account row with its balance and movement of slot p.
    void account(const char* m1, int dac, double tz, double ez = 0, const char* r1 = nullptr)
    {
        TBALANCE& r = rows[next++];
        r.KAMOKU.GROUPM1 = QString::fromLatin1(m1);
        r.KAMOKU.GROUPR1 = QString::fromLatin1(r1 ? r1 : m1);
        r.KAMOKU.DAC = dac;
        r.TZANDAKA[p] = money(tz);
        r.EZANDAKA[p] = money(ez);
    }
    Currency tz(int row) const { return rows[row].TZANDAKA[p]; }

    rtl::DynArray<TBALANCE> rows;
    int next = 61;
    int p = 5;
};

TEST_F(KikanLinesMedicalTest, BandsTakeTheAccountsBetweenTotalLinesStrictly)
{
    total(1, "1100");
    total(2, "1200");
    total(3, "1300");
    total(11, "1900");
    account("1050", 1, 100, 10);        // 61: row 1
    account("1150", 1, 50, 5);          // 62: row 2
    account("1150", 2, 20, 2);          // 63: row 2, subtracted
    account("1250", 3, 30, 3);          // 64: row 3
    account("1100", 1, 999);            // 65: equal to row 1's code: in no band
    account("1150", 5, 777);            // 66: a class that takes no part
    rows[1].TZANDAKA[p] = money(12345); // cleared before the bands

    pcCalcKikanLinesMedical(rows, p, 0);

    EXPECT_EQ(tz(1), money(100));
    EXPECT_EQ(rows[1].KAMOKU.DAC, 1);
    EXPECT_EQ(tz(2), money(130)); // its band 50 - 20, then R2 + R1
    EXPECT_EQ(rows[2].EZANDAKA[p], money(13));
    EXPECT_EQ(rows[2].KAMOKU.DAC, 5) << "a total line ends with the class of the last account it met";
    EXPECT_EQ(tz(3), money(30));
    EXPECT_EQ(tz(5), money(160));
    EXPECT_EQ(tz(11), money(160));
    EXPECT_EQ(tz(19), money(160));
    EXPECT_EQ(tz(24), money(160));
    // Ratios against the first section's total.
    EXPECT_EQ(rows[1].KOUSEI[p], money(62.5));
    EXPECT_EQ(rows[2].KOUSEI[p], money(81.3));
    EXPECT_EQ(rows[3].KOUSEI[p], money(18.8));
    EXPECT_EQ(rows[11].KOUSEI[p], money(100.0));
    EXPECT_EQ(rows[65].KOUSEI[p], money(624.4));
    EXPECT_EQ(rows[19].KOUSEI[p], Currency()) << "no code, no ratio";
}

TEST_F(KikanLinesMedicalTest, DivisionsTwoAndFourCompareTheAccountsByGROUPR1)
{
    // Row 39 keeps the table's code in GROUPR1 and "6780" in GROUPM1; the next band starts at
    // GROUPM1 whichever field the accounts are compared by.
    total(38, "6500");
    total(39, "6780", "6700");
    total(40, "6900");
    account("6600", 1, 10, 0, "6600"); // 61
    account("6750", 1, 20, 0, "6750"); // 62
    account("6850", 1, 40, 0, "6850"); // 63
    account("9000", 1, 80, 0, "6650"); // 64: its GROUPR1 puts it in row 39's band for division 2

    struct Case {
        int jigyo;
        double r39, r40;
    } cases[] = {{0, 30, 40}, {2, 90, 40}, {4, 90, 40}, {1, 30, 40}};
    for (const Case& c : cases) {
        pcCalcKikanLinesMedical(rows, p, c.jigyo);
        EXPECT_EQ(tz(39), money(c.r39)) << "division " << c.jigyo;
        EXPECT_EQ(tz(40), money(c.r40)) << "division " << c.jigyo;
    }
}

TEST_F(KikanLinesMedicalTest, SlotSixteenTotalsTheOpeningsOfThreeYears)
{
    total(1, "1100");
    account("1050", 1, 0);
    account("1060", 2, 0);
    rows[61].KAISIZAN_A[0] = money(100);
    rows[61].KAISIZAN_A[1] = money(200);
    rows[61].KAISIZAN_A[2] = money(300);
    rows[61].TOUKI_KISHU = money(100);
    rows[62].KAISIZAN_A[0] = money(10);
    rows[62].KAISIZAN_A[2] = money(30);
    rows[62].TOUKI_KISHU = money(10);
    rows[1].KAISIZAN_A[1] = money(5555);

    p = 5;
    pcCalcKikanLinesMedical(rows, p, 0);
    EXPECT_EQ(rows[1].KAISIZAN_A[1], money(5555)) << "other slots leave the openings alone";
    EXPECT_EQ(rows[1].TOUKI_KISHU, money(90));

    p = 16;
    pcCalcKikanLinesMedical(rows, p, 0);
    EXPECT_EQ(rows[1].KAISIZAN_A[0], money(90));
    EXPECT_EQ(rows[1].KAISIZAN_A[1], money(200));
    EXPECT_EQ(rows[1].KAISIZAN_A[2], money(270));
    EXPECT_EQ(rows[1].TOUKI_KISHU, money(90));
}

TEST_F(KikanLinesMedicalTest, HiddenLinesTakeNothingAndEnterTheFormulasAsZero)
{
    total(31, "4700");
    account("4500", 3, 80, 8);
    rows[46].TZANDAKA[p] = money(500); // hidden: no code, amounts left from before
    rows[47].TZANDAKA[p] = money(70);
    rows[52].TZANDAKA[p] = money(9);
    rows[46].KAMOKU.GROUPR1 = QStringLiteral("4600"); // a hidden line keeps its GROUPR1

    pcCalcKikanLinesMedical(rows, p, 2);

    EXPECT_EQ(tz(31), money(80));
    for (int r : {32, 42, 45, 48, 49, 50, 53, 20})
        EXPECT_EQ(tz(r), money(80)) << "row " << r;
    for (int r = 46; r <= 53; ++r)
        if (r != 48 && r != 49 && r != 50 && r != 53) {
            EXPECT_EQ(tz(r), Currency()) << "row " << r;
        }
    EXPECT_EQ(rows[53].EZANDAKA[p], money(8));
    EXPECT_EQ(rows[61].KOUSEI[p], money(100.0)) << "code 4500 against row 32, the third base";
}

TEST_F(KikanLinesMedicalTest, RatiosOutsideTheLimitBecomeZeroAndAZeroBaseKeepsThem)
{
    total(10, "1800");
    total(11, "1900");
    account("1050", 1, 9999);   // 61: 9999.0 %
    account("1060", 1, 9999.1); // 62: 9999.1 %
    account("1070", 1, -999);   // 63: -999.0 %
    account("1080", 1, -999.1); // 64: -999.1 %
    account("1090", 1, -17900); // 65: brings the section to 100
    account("4500", 3, 50);     // 66: profit and loss, row 32 is 0
    rows[66].KOUSEI[p] = money(12.3);

    pcCalcKikanLinesMedical(rows, p, 0);

    ASSERT_EQ(tz(11), money(100));
    EXPECT_EQ(rows[61].KOUSEI[p], money(9999.0));
    EXPECT_EQ(rows[62].KOUSEI[p], Currency());
    EXPECT_EQ(rows[63].KOUSEI[p], money(-999.0));
    EXPECT_EQ(rows[64].KOUSEI[p], Currency());
    EXPECT_EQ(rows[66].KOUSEI[p], money(12.3)) << "row 32 is 0: its section keeps its ratios";
}

TEST(KouseiLimitTest, KeepsMinus999To9999AndZeroesTheRest)
{
    const struct {
        double in, out;
    } cases[] = {{9999.0, 9999.0}, {9999.1, 0}, {-999.0, -999.0}, {-999.1, 0}, {0, 0}, {12.3, 12.3}, {100000, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(fnKouseiLimit(money(c.in)), money(c.out)) << c.in;
}

TEST(KikanLinesMedicalRangeTest, ASlotOutsideThePeriodArraysIsARangeError)
{
    rtl::DynArray<TBALANCE> rows;
    rows.setLength(700);
    EXPECT_THROW(pcCalcKikanLinesMedical(rows, 20, 0), ELedgerError);
    EXPECT_THROW(pcCalcKikanLinesMedical(rows, -33, 0), ELedgerError);
    rows.setLength(60);
    EXPECT_THROW(pcCalcKikanLinesMedical(rows, 1, 0), ELedgerError);
}

} // namespace
