// The medical budget total lines of one period (bands of accounts between total lines by
// GROUPM1, then the income-statement formulas on the five budget figures), the balance-sheet
// formulas of the opening balances, and the wording look-up of lines whose wording does not
// follow the sign.

#include "ledger/medical/ReadZandakaMedical.h"
#include "ledger/medical/TotalLineNameMedical.h"
#include "ledger/medical/ZandakaRowsMedical.h"

#include "ledger/shared/LedgerError.h"

#include <gtest/gtest.h>

#include <array>

namespace {

Currency budgetMoney(double v) { return Currency::fromDouble(v); }

class BudgetLinesMedicalTest : public ::testing::Test {
protected:
    void SetUp() override { rows.setLength(700); }

    void total(int row, const char* m1) { rows[row].KAMOKU.GROUPM1 = QString::fromLatin1(m1); }
    // An account whose five budget figures of period p are v, 2v, 3v, 4v and 5v.
    int account(const char* m1, int dac, double v, int period = 5)
    {
        const int r = next++;
        TBALANCE& a = rows[r];
        a.KAMOKU.GROUPM1 = QString::fromLatin1(m1);
        a.KAMOKU.DAC = dac;
        a.YOSAN[period] = budgetMoney(v);
        for (int s = 0; s < 3; ++s)
            a.PROYOSAN[s][period] = budgetMoney(v * (s + 2));
        a.PROJISSEKI[period] = budgetMoney(v * 5);
        return r;
    }
    std::array<Currency, 5> figures(int row, int period = 5) const
    {
        const TBALANCE& r = rows[row];
        return {r.YOSAN[period], r.PROYOSAN[0][period], r.PROYOSAN[1][period], r.PROYOSAN[2][period],
                r.PROJISSEKI[period]};
    }
    static std::array<Currency, 5> times(double v)
    {
        return {budgetMoney(v), budgetMoney(2 * v), budgetMoney(3 * v), budgetMoney(4 * v), budgetMoney(5 * v)};
    }

    rtl::DynArray<TBALANCE> rows;
    int next = 61;
};

TEST_F(BudgetLinesMedicalTest, EachTotalLineCollectsTheAccountsBetweenItsCodeAndThePreviousOnes)
{
    total(3, "1100");
    total(4, "1200");
    account("1150", 1, 10);  // -> row 4
    account("1100", 1, 100); // on the first line's code: neither
    account("1050", 3, 1);   // -> row 3
    account("1199", 4, 2);   // subtracted from row 4
    account("1150", 0, 500); // DAC 0 takes no part in the sums
    pcYosanTotalLinesMedical(rows, 5);
    EXPECT_EQ(figures(3), times(1));
    EXPECT_EQ(figures(4), times(8));
    EXPECT_EQ(rows[4].KAMOKU.DAC, 0) << "the line takes the DAC of the last account of its band";
}

TEST_F(BudgetLinesMedicalTest, ASubtractingAccountMakesItsLineNegativeAndGivesItsDac)
{
    total(5, "2000");
    account("1500", 2, 100);
    pcYosanTotalLinesMedical(rows, 5);
    EXPECT_EQ(figures(5), times(-100));
    EXPECT_EQ(rows[5].KAMOKU.DAC, 2);
}

TEST_F(BudgetLinesMedicalTest, ALineBelowThePreviousCodeCollectsNothingAndLowersTheBound)
{
    total(3, "3000");
    total(4, "2000"); // sorts below row 3's code
    total(6, "2600");
    account("1500", 1, 1); // -> row 3
    account("2500", 1, 7); // -> row 3, and again row 6 once row 4 has lowered the bound
    account("2800", 1, 9); // -> row 3 only: above "2600"
    pcYosanTotalLinesMedical(rows, 5);
    EXPECT_EQ(figures(3), times(17));
    EXPECT_EQ(figures(4), times(0));
    EXPECT_EQ(figures(6), times(7));
}

TEST_F(BudgetLinesMedicalTest, OnlyThePeriodsSlotChanges)
{
    total(3, "1100");
    account("1050", 1, 10, 1);
    account("1060", 1, 20, 2);
    pcYosanTotalLinesMedical(rows, 1);
    EXPECT_EQ(figures(3, 1), times(10));
    EXPECT_EQ(figures(3, 2), times(0));
}

TEST_F(BudgetLinesMedicalTest, TheIncomeStatementFormulasRunInOrderOnEveryFigure)
{
    // Total lines 25 to 53 with codes in ascending order; each collects one account.
    const std::pair<int, double> lines[] = {{25, 1},   {26, 2},   {27, 4},  {28, 8},  {29, 16},  {30, 32},
                                            {31, 64},  {32, 999}, {33, 3},  {40, 5},  {43, 100}, {44, 30},
                                            {46, 200}, {47, 7},   {49, 11}, {50, 13}, {51, 17},  {52, 19}};
    int code = 5000;
    for (const auto& [row, v] : lines) {
        code += 10;
        const QByteArray c = QByteArray::number(code);
        total(row, c.constData());
        account(QByteArray::number(code - 5).constData(), 1, v);
    }
    pcYosanTotalLinesMedical(rows, 5);
    const double r26 = 1 + 2, r28 = 4 + 8, r30 = 16 + 32, r32 = r26 + r28 + r30 + 64; // own 999 overwritten
    const double r41 = 3 + 5, r42 = r32 - r41, r45 = r42 + 100 - 30, r48 = r45 + 200 - 7;
    const double r49 = r48 - 11, r50 = r49 + 13, r53 = r50 + 17 - 19;
    const std::pair<int, double> expected[] = {{26, r26}, {28, r28}, {30, r30}, {32, r32}, {41, r41}, {42, r42},
                                               {45, r45}, {48, r48}, {49, r49}, {50, r50}, {53, r53}};
    for (const auto& [row, v] : expected)
        EXPECT_EQ(figures(row), times(v)) << "row " << row;
}

TEST_F(BudgetLinesMedicalTest, FewerRowsThanTheTotalLinesAreARangeError)
{
    rows.setLength(53); // rows 0 to 52
    EXPECT_THROW(pcYosanTotalLinesMedical(rows, 1), rtl::RangeError);
    EXPECT_NO_THROW(pcOpeningTotalsMedical(rows));
    rows.setLength(24); // rows 0 to 23
    EXPECT_THROW(pcOpeningTotalsMedical(rows), rtl::RangeError);
}

TEST(OpeningTotalsMedical, BalanceSheetFormulasOnTheCurrentAndEveryEarlierOpening)
{
    rtl::DynArray<TBALANCE> rows;
    rows.setLength(62);
    // Rows 1 to 22 hold 1, 2, 4, ...; the formulas then run in order.
    const auto fill = [&](auto&& v, double scale) {
        for (int r = 1; r <= 24; ++r)
            v(r) = budgetMoney(r <= 22 ? r * scale : 0);
    };
    fill([&](int r) -> Currency& { return rows[r].TOUKI_KISHU; }, 1);
    for (int n = 0; n <= 2; ++n)
        fill([&](int r) -> Currency& { return rows[r].KAISIZAN_A[n]; }, 10.0 * (n + 1));
    pcOpeningTotalsMedical(rows);

    for (int n = -1; n <= 2; ++n) {
        const double s = n < 0 ? 1 : 10.0 * (n + 1);
        const auto v = [&](int r) { return n < 0 ? rows[r].TOUKI_KISHU : rows[r].KAISIZAN_A[n]; };
        const double r2 = 3 * s, r5 = r2 + 3 * s + 4 * s, r9 = 21 * s, r11 = r5 + r9 + 10 * s, r14 = 25 * s;
        const double r19 = r11 - (r14 + 15 * s + 16 * s + 17 * s + 18 * s + 22 * s);
        const double r21 = 17 * s + 18 * s + r19, r23 = 15 * s + 16 * s + r21 + 22 * s, r24 = r14 + r23;
        const std::pair<int, double> expected[] = {{2, r2},   {5, r5},   {9, r9},   {11, r11}, {14, r14},
                                                   {19, r19}, {21, r21}, {23, r23}, {24, r24}, {22, 22 * s}};
        for (const auto& [row, value] : expected)
            EXPECT_EQ(v(row), budgetMoney(value)) << "opening " << n << " row " << row;
    }
}

TEST(TotalLineNameMedical, ACodeOutsideTheSignedLinesKeepsItsNameWithoutADatabase)
{
    // No data set is open here: a look-up would fail.
    for (const char* code : {"1000", "3481", "", "7300 "})
        EXPECT_EQ(fnTotalLineNameMedical(QString::fromLatin1(code), QStringLiteral(u"名"), budgetMoney(-1), 0),
                  QStringLiteral(u"名"))
            << code;
}

} // namespace
