#pragma once

#include "common/FormatSettings.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

// Dates and times as the system's code sees them, and the runtime's conversions between
// them and text.
//
// The zero date: the system's date-time value 0 is 30 December 1899, 0:00. It stands for
// "no date" (an empty database field, a failed conversion). Routines accept both a null
// QDate / QDateTime and 30 December 1899 (at 0:00) as the zero date; routines that answer
// "0" answer a null QDate / QDateTime.
namespace rtl {

QDate zeroDate(); // 1899-12-30
bool isZeroDate(const QDate& d);
bool isZeroDate(const QDateTime& d);
// The date itself, or 1899-12-30 for a null date (to split it into year, month and day).
QDate dateOrZero(const QDate& d);
// A date at 0:00, in the local time of the process; null for a null date.
QDateTime atMidnight(const QDate& d);

// The runtime's date-time formatting: specifiers as described in FormatSettings.h,
// quoted texts ('...' or "...") copied as they are, every other character copied.
// A null value formats as the zero date.
QString formatDateTime(const QString& format, const QDateTime& value,
                       const FormatSettings& settings = formatSettings());
QString formatDateTime(const QString& format, const QDate& value, const FormatSettings& settings = formatSettings());

// The runtime's text-to-date conversions. A date is read in the order of the settings'
// short date format, with its date separator; one or two-digit years take the century
// by the settings' window; two numbers are month and day of the current year. A time
// is hours, minutes and optional seconds and milliseconds, with an optional AM/PM text.
// Leading and trailing blanks are allowed. false (or a ConvertError) for anything else.
bool tryStrToDate(const QString& text, QDate& result, const FormatSettings& settings = formatSettings());
bool tryStrToTime(const QString& text, QTime& result, const FormatSettings& settings = formatSettings());
bool tryStrToDateTime(const QString& text, QDateTime& result, const FormatSettings& settings = formatSettings());
QDate strToDate(const QString& text, const FormatSettings& settings = formatSettings());
QDateTime strToDateTime(const QString& text, const FormatSettings& settings = formatSettings());

// A date from its parts; a RangeError when they form no date of the years 1 to 9999.
QDate encodeDate(int year, int month, int day);
int daysInMonth(int year, int month);

} // namespace rtl
