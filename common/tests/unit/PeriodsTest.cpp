/*
 * Tests period helpers for a fiscal year: closing dates for a closing day, month and day
 * arithmetic, counts of closing months, and the period number of a date. Closing day 99 means the
 * month end. Periods number 1 to 16: the ordinary months take 1, 2, 3, 5, 6, 7, 9, 10, 11, 13, 14
 * and 15, and closing entries of the 3rd, 6th, 9th and 12th month go to 4, 8, 12 and 16.
 */
#include "common/Periods.h"
#include "common/RtlErrors.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

QDate d(int y, int m, int day) { return QDate(y, m, day); }

// A date after the closing day belongs to the next month's closing, then the month offset is
// applied. With offset 1 and day 25, 26 Jan moves to 25 Feb and then 25 Mar. A 20 Dec-style
// rollover carries into the next year.
TEST(PeriodsTest, ClosingDates)
{
    struct Case {
        int months, closingDay;
        QDate in, out;
    } cases[] = {
        {0, 99, d(2023, 2, 10), d(2023, 2, 28)},  {0, 99, d(2024, 2, 10), d(2024, 2, 29)},
        {0, 99, d(2024, 2, 29), d(2024, 2, 29)},  {1, 25, d(2024, 1, 26), d(2024, 3, 25)},
        {0, 20, d(2024, 5, 21), d(2024, 6, 20)},  {0, 20, d(2024, 5, 20), d(2024, 5, 20)},
        {0, 31, d(2024, 5, 7), d(2024, 5, 7)}, // no closing-day adjustment
        {0, 0, d(2024, 5, 7), d(2024, 5, 7)},     {2, 99, d(2024, 4, 1), d(2024, 6, 30)},
        {-1, 99, d(2024, 3, 31), d(2024, 2, 29)}, {0, 28, d(2024, 12, 29), d(2025, 1, 28)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fnShimebiDate(c.months, c.closingDay, c.in), c.out)
            << c.months << " " << c.closingDay << " " << c.in.toString(Qt::ISODate).toStdString();
}

TEST(PeriodsTest, MonthArithmetic)
{
    // The day is clamped to the target month's end, as 31 Jan plus one month gives 29 Feb. A day
    // that fits stays, so 30 Apr plus one month gives 30 May, not 31 May.
    EXPECT_EQ(fnAddMonths(1, d(2024, 1, 31)), d(2024, 2, 29));
    EXPECT_EQ(fnAddMonths(13, d(2024, 1, 31)), d(2025, 2, 28));
    EXPECT_EQ(fnAddMonths(-1, d(2024, 3, 31)), d(2024, 2, 29));
    EXPECT_EQ(fnAddMonths(12, d(2024, 2, 29)), d(2025, 2, 28));
    EXPECT_EQ(fnAddMonths(-12, d(2024, 1, 15)), d(2023, 1, 15));
    EXPECT_EQ(fnAddMonths(11, d(2024, 1, 15)), d(2024, 12, 15));
    EXPECT_EQ(fnAddMonths(1, d(2024, 4, 30)), d(2024, 5, 30));
    EXPECT_EQ(fnAddDays(1, d(2024, 2, 28)), d(2024, 2, 29));
    // A null date counts as the zero date, 1899-12-30, so one day earlier is the 29th.
    EXPECT_EQ(fnAddDays(-1, QDate()), d(1899, 12, 29)); // from the zero date
    EXPECT_EQ(fnDayOf(d(2024, 2, 29)), 29);
    // An offset too large to add overflows. A result before year 1, or too far ahead, is a range
    // error.
    EXPECT_THROW(fnAddMonths(std::numeric_limits<int>::max(), d(2024, 1, 1)), rtl::OverflowError);
    EXPECT_THROW(fnAddMonths(-12 * 2024, d(2024, 1, 1)), rtl::RangeError);
    EXPECT_THROW(fnAddMonths(12 * 8000, d(2024, 1, 1)), rtl::RangeError);
    EXPECT_TRUE(fnIsLeapYear(2000));
    EXPECT_FALSE(fnIsLeapYear(1900));
    EXPECT_TRUE(fnIsLeapYear(2024));
    EXPECT_FALSE(fnIsLeapYear(2023));
}

TEST(PeriodsTest, MonthsBetweenClosingMonths)
{
    // Months are counted between the closing months that hold each date, and the sign follows the
    // order of the dates.
    EXPECT_EQ(fnMonthsBetween(99, d(2024, 4, 1), d(2025, 3, 31)), 11);
    EXPECT_EQ(fnMonthsBetween(99, d(2025, 3, 31), d(2024, 4, 1)), -11);
    // With closing day 20, 21 Mar to 20 Apr lies in one closing month, and the 21st starts the
    // next.
    EXPECT_EQ(fnMonthsBetween(20, d(2024, 3, 21), d(2024, 4, 20)), 0);
    EXPECT_EQ(fnMonthsBetween(20, d(2024, 3, 21), d(2024, 4, 21)), 1);
    EXPECT_EQ(fnMonthsBetween(0, d(2024, 3, 31), d(2024, 4, 1)), 1);
}

// The period of each date of a year, ordinary entries (flag 0) and closing entries (flag 1).
struct KikanCase {
    // Test name shown when a case fails.
    const char* name;
    int closingDay;
    QDate start, end, date;
    // Expected period for ordinary entries and for closing entries; -1 means the date is before
    // the year.
    int ordinary, closing;
};

// Googletest prints a failing parameter through this function, so a failure names the case and
// date.
void PrintTo(const KikanCase& c, std::ostream* os)
{
    *os << c.name << " " << c.date.toString(Qt::ISODate).toStdString();
}

class KikanOfRangeTest : public ::testing::TestWithParam<KikanCase> {};

TEST_P(KikanOfRangeTest, PeriodOfDate)
{
    const KikanCase& c = GetParam();
    EXPECT_EQ(fnKikanOfRange(c.closingDay, 0, c.start, c.end, c.date), c.ordinary);
    EXPECT_EQ(fnKikanOfRange(c.closingDay, 1, c.start, c.end, c.date), c.closing);
    EXPECT_EQ(fnKikanOfRange(c.closingDay, 2, c.start, c.end, c.date), c.ordinary); // only 1 is the flag
}

// Shared year bounds for the parameter cases below.
const QDate kAprStart = d(2024, 4, 1), kAprEnd = d(2025, 3, 31);
const QDate kJanStart = d(2024, 1, 1), kJanEnd = d(2024, 12, 31);
const QDate kShortStart = d(2024, 4, 1), kShortEnd = d(2024, 10, 31); // seven months
const QDate k20Start = d(2024, 3, 21), k20End = d(2025, 3, 20);       // months close on the 20th

// In a quarter's last month, closing entries go to the closing period on any day (1 Sep gives 8).
// Dates after the year map to the last month, and only the year-end date closes as 16 when the
// last month is not a quarter's end.
INSTANTIATE_TEST_SUITE_P(
    Years, KikanOfRangeTest,
    ::testing::Values(KikanCase{"april", 99, kAprStart, kAprEnd, d(2024, 4, 1), 1, 1},
                      KikanCase{"april", 99, kAprStart, kAprEnd, d(2024, 5, 15), 2, 2},
                      KikanCase{"april", 99, kAprStart, kAprEnd, d(2024, 6, 30), 3, 4},
                      KikanCase{"april", 99, kAprStart, kAprEnd, d(2024, 7, 1), 5, 5},
                      KikanCase{"april", 99, kAprStart, kAprEnd, d(2024, 8, 31), 6, 6},
                      KikanCase{"april", 99, kAprStart, kAprEnd, d(2024, 9, 1), 7, 8},
                      KikanCase{"april", 99, kAprStart, kAprEnd, d(2024, 10, 1), 9, 9},
                      KikanCase{"april", 99, kAprStart, kAprEnd, d(2024, 12, 31), 11, 12},
                      KikanCase{"april", 99, kAprStart, kAprEnd, d(2025, 1, 1), 13, 13},
                      KikanCase{"april", 99, kAprStart, kAprEnd, d(2025, 2, 28), 14, 14},
                      KikanCase{"april", 99, kAprStart, kAprEnd, d(2025, 3, 15), 15, 16},
                      KikanCase{"april", 99, kAprStart, kAprEnd, d(2025, 3, 31), 15, 16},
                      KikanCase{"april", 99, kAprStart, kAprEnd, d(2024, 3, 31), -1, -1}, // month before the year
                      KikanCase{"april", 99, kAprStart, kAprEnd, d(2025, 5, 10), 15, 16}, // after the year: last month
                      KikanCase{"january", 99, kJanStart, kJanEnd, d(2024, 1, 31), 1, 1},
                      KikanCase{"january", 99, kJanStart, kJanEnd, d(2024, 3, 31), 3, 4},
                      KikanCase{"january", 99, kJanStart, kJanEnd, d(2024, 4, 1), 5, 5},
                      KikanCase{"january", 99, kJanStart, kJanEnd, d(2024, 6, 30), 7, 8},
                      KikanCase{"january", 99, kJanStart, kJanEnd, d(2024, 9, 30), 11, 12},
                      KikanCase{"january", 99, kJanStart, kJanEnd, d(2024, 11, 30), 14, 14},
                      KikanCase{"january", 99, kJanStart, kJanEnd, d(2024, 12, 31), 15, 16},
                      KikanCase{"january", 99, kJanStart, kJanEnd, d(2023, 12, 31), -1, -1},
                      KikanCase{"short", 99, kShortStart, kShortEnd, d(2024, 4, 2), 1, 1},
                      KikanCase{"short", 99, kShortStart, kShortEnd, d(2024, 9, 30), 7, 8},
                      KikanCase{"short", 99, kShortStart, kShortEnd, d(2024, 10, 15), 9, 9},
                      KikanCase{"short", 99, kShortStart, kShortEnd, d(2024, 10, 31), 9, 16}, // year end closes as 16
                      KikanCase{"short", 99, kShortStart, kShortEnd, d(2025, 1, 31), 9, 9},
                      KikanCase{"closing day 20", 20, k20Start, k20End, d(2024, 4, 20), 1, 1},
                      KikanCase{"closing day 20", 20, k20Start, k20End, d(2024, 4, 21), 2, 2},
                      KikanCase{"closing day 20", 20, k20Start, k20End, d(2024, 6, 20), 3, 4},
                      KikanCase{"closing day 20", 20, k20Start, k20End, d(2025, 3, 20), 15, 16},
                      KikanCase{"closing day 20", 20, k20Start, k20End, d(2024, 3, 20), -1, -1}));

// The argument is the month difference from the start, applied with fnAddMonths. A difference of
// 13 or a date before the start gives -1.
TEST(PeriodsTest, PeriodFromMonthDifference)
{
    const int expected[] = {1, 2, 3, 5, 6, 7, 8, 10, 11, 12, 14, 15, 16, -1};
    for (int e = 0; e <= 13; ++e)
        EXPECT_EQ(fnKikanOfDate(99, d(2024, 4, 1), fnAddMonths(e, d(2024, 4, 1))), expected[e]) << e;
    EXPECT_EQ(fnKikanOfDate(99, d(2024, 4, 1), d(2024, 3, 1)), -1);
}

TEST(PeriodsTest, MonthsToPeriods)
{
    // fnMonthToKikan takes a 0-based month index and returns -1 outside 0 to 11.
    const int kikan[] = {1, 2, 3, 5, 6, 7, 9, 10, 11, 13, 14, 15};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(fnMonthToKikan(i), kikan[i]) << i;
    EXPECT_EQ(fnMonthToKikan(-1), -1);
    EXPECT_EQ(fnMonthToKikan(12), -1);
    // fnMonthToKikanIdx takes a 1-based month and returns the 0-based period slot, that is the
    // period minus 1. Out-of-range months give 0, not -1.
    const int slot[] = {0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14};
    for (int m = 1; m <= 12; ++m)
        EXPECT_EQ(fnMonthToKikanIdx(m), slot[m - 1]) << m;
    EXPECT_EQ(fnMonthToKikanIdx(0), 0);
    EXPECT_EQ(fnMonthToKikanIdx(13), 0);
}

} // namespace
