/*
 * Date arithmetic for the accounting year. Dates are moved by days or months, mapped to their
 * closing dates, and counted in fiscal months. Those month counts become period numbers of the
 * sixteen-period year. fnShimebiDate builds on fnAddMonths, fnMonthsBetween builds on
 * fnShimebiDate, and both period functions build on fnMonthsBetween. Null dates become the zero
 * date, and results outside years 1 to 9999 raise a RangeError.
 */
#include "common/Periods.h"

#include "common/RtlDateTime.h"
#include "common/RtlErrors.h"

namespace {

QDate checkedDate(int y, int m, int d) { return rtl::encodeDate(y, m, d); }

} // namespace

QString fnFormatDateTimeFs(const QString& format, const rtl::FormatSettings& settings, const QDateTime& value)
{
    return rtl::formatDateTime(format, value, settings);
}

int fnMonthToKikan(int monthIndex)
{
    if (monthIndex >= 0 && monthIndex <= 2)
        return monthIndex + 1;
    if (monthIndex >= 3 && monthIndex <= 5)
        return monthIndex + 2;
    if (monthIndex >= 6 && monthIndex <= 8)
        return monthIndex + 3;
    if (monthIndex >= 9 && monthIndex <= 11)
        return monthIndex + 4;
    return -1;
}

int fnMonthToKikanIdx(int monthNo)
{
    if (monthNo >= 1 && monthNo <= 3)
        return monthNo - 1;
    if (monthNo >= 4 && monthNo <= 6)
        return monthNo;
    if (monthNo >= 7 && monthNo <= 9)
        return monthNo + 1;
    if (monthNo >= 10 && monthNo <= 12)
        return monthNo + 2;
    return 0;
}

bool fnIsLeapYear(std::uint16_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

QDate fnAddDays(int days, const QDate& d)
{
    const QDate r = rtl::dateOrZero(d).addDays(days);
    if (!r.isValid() || r.year() < 1 || r.year() > 9999)
        throw rtl::RangeError(QStringLiteral("date out of range"));
    return r;
}

QDate fnAddMonths(int months, const QDate& d)
{
    const QDate base = rtl::dateOrZero(d);
    // t counts months from year 0: 2024-03 moved by 11 gives 2024*12 + 11 + 3 = 24302, which is
    // year 2025, month 2.
    const int t = rtl::checkedAdd(rtl::checkedAdd(rtl::checkedMul(base.year(), 12), months), base.month());
    int year = t / 12;
    int month = t % 12;
    if (month <= 0) {
        // t mod 12 is 0 here for every year the runtime can hold; a negative remainder
        // belongs to a year before 1, which encodeDate refuses.
        month += 12;
        --year;
    }
    if (year < 1 || year > 9999)
        throw rtl::RangeError(QStringLiteral("year out of range: %1").arg(year));
    int day = base.day();
    const int last = rtl::daysInMonth(year, month);
    // February is settled by fnIsLeapYear, so January 31 plus one month is February 29 in 2024 and
    // February 28 in 2025.
    if (month == 2 && day > 28)
        day = fnIsLeapYear(static_cast<std::uint16_t>(year)) ? 29 : 28;
    else if (day > last)
        day = last;
    return checkedDate(year, month, day);
}

QDate fnShimebiDate(int months, int closingDay, const QDate& d)
{
    if (!((closingDay >= 1 && closingDay <= 28) || closingDay == 99))
        return d;
    const QDate base = rtl::dateOrZero(d);
    // A day past the closing day already belongs to the next fiscal month: with closing day 20,
    // March 25 ends on April 20.
    if (closingDay < base.day())
        months = rtl::checkedAdd(months, 1);
    const QDate moved = fnAddMonths(months, base);
    // Closing day 99 takes the last day of the moved month, so a date in February 2024 maps to
    // February 29.
    const int day = closingDay == 99 ? rtl::daysInMonth(moved.year(), moved.month()) : closingDay;
    return checkedDate(moved.year(), moved.month(), day);
}

int fnDayOf(const QDate& d) { return rtl::dateOrZero(d).day(); }

int fnMonthsBetween(int closingDay, const QDate& d1, const QDate& d2)
{
    // Both dates are first mapped to their closing dates, so dates in the same fiscal month count
    // as 0 months apart.
    const QDate c1 = rtl::dateOrZero(fnShimebiDate(0, closingDay, d1));
    const QDate c2 = rtl::dateOrZero(fnShimebiDate(0, closingDay, d2));
    return (c2.year() - c1.year()) * 12 + (c2.month() - c1.month());
}

int fnKikanOfRange(int closingDay, int closingFlag, const QDate& yearStart, const QDate& yearEnd, const QDate& d)
{
    const int f = fnMonthsBetween(closingDay, yearStart, yearEnd);
    int g = fnMonthsBetween(closingDay, yearStart, d);
    // A date after the year's last month counts in that last month.
    if (g > f)
        g = f;
    // With the flag, only a quarter's last month (g 2, 5, 8 or 11) gains one and moves into the
    // closing period: g = 2 gives period 4.
    int flag = closingFlag == 1 ? 1 : 0;
    if (flag == 1) {
        // The year end itself is period 16, checked before the month count is used.
        if (rtl::dateOrZero(d) == rtl::dateOrZero(yearEnd))
            return 16;
        if (g != 2 && g != 5 && g != 8 && g != 11)
            flag = 0;
    }
    if (g >= 0 && g <= 2)
        return g + flag + 1;
    if (g >= 3 && g <= 5)
        return g + flag + 2;
    if (g >= 6 && g <= 8)
        return g + flag + 3;
    if (g >= 9 && g <= 11)
        return g + flag + 4;
    return -1;
}

int fnKikanOfDate(int closingDay, const QDate& d1, const QDate& d2)
{
    const int e = fnMonthsBetween(closingDay, d1, d2);
    if (e >= 0 && e <= 2)
        return e + 1;
    // Here the second band is four months wide: e = 6 gives period 8.
    if (e >= 3 && e <= 6)
        return e + 2;
    if (e >= 7 && e <= 9)
        return e + 3;
    if (e >= 10 && e <= 12)
        return e + 4;
    return -1;
}
