#pragma once

#include "common/FormatSettings.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <cstdint>

// Date arithmetic of the accounting year.
//
// The sixteen-period year: periods 1-3 are the first three months, 4 the first closing
// period, 5-7, 8, 9-11, 12, 13-15 and 16 (the year-end closing period).
// Closing day: 1 to 28 is the day of the month on which a month of the fiscal year ends;
// 99 the last day of the calendar month; any other value means no closing-day adjustment.
// Dates: a null QDate is the zero date 1899-12-30 (common/RtlDateTime.h). A result outside
// the years 1 to 9999 raises a RangeError; integer overflow raises an OverflowError.

// The runtime's date-time formatting under the given settings (not the process's).
QString fnFormatDateTimeFs(const QString& format, const rtl::FormatSettings& settings, const QDateTime& value);

// Month index 0..11 of the fiscal year to its period (0-2 -> 1-3, 3-5 -> 5-7, 6-8 -> 9-11,
// 9-11 -> 13-15); -1 for any other value.
int fnMonthToKikan(int monthIndex);
// Month number 1..12 to the zero-based slot of its period (1-3 -> 0-2, 4-6 -> 4-6,
// 7-9 -> 8-10, 10-12 -> 12-14); 0 for any other value.
int fnMonthToKikanIdx(int monthNo);

bool fnIsLeapYear(std::uint16_t year);
QDate fnAddDays(int days, const QDate& d);
// d moved by months months; a day beyond the new month's end becomes its last day.
QDate fnAddMonths(int months, const QDate& d);
// The first closing date on or after d (the end of d's fiscal month), moved by months
// months; d itself when the closing day means no adjustment.
QDate fnShimebiDate(int months, int closingDay, const QDate& d);
int fnDayOf(const QDate& d);
// Months from the closing month of d1 to that of d2 (negative when d2 lies before).
int fnMonthsBetween(int closingDay, const QDate& d1, const QDate& d2);
// The period 1..16 of d in the year yearStart..yearEnd, or -1 before the year's first
// month. A date after the last month counts in the last month; with closingFlag 1 the
// year end itself is period 16 and the last month of a quarter its closing period.
int fnKikanOfRange(int closingDay, int closingFlag, const QDate& yearStart, const QDate& yearEnd, const QDate& d);
// A period number from the month difference e between d1 and d2 (0-2 -> 1-3, 3-6 -> 5-8,
// 7-9 -> 10-12, 10-12 -> 14-16), or -1.
int fnKikanOfDate(int closingDay, const QDate& d1, const QDate& d2);
