#pragma once

#include "platform/Currency.h"

#include <QDate>
#include <QDateTime>
#include <QString>

// The program's fixed conversions between texts and values. None of them raises.

int fnBoolToInt(bool b);               // 1 or 0
QString fnBoolToStr(bool b);           // "TRUE" or "FALSE"
bool fnStrToBool(const QString& text); // false only for "FALSE" in any letter case
bool fnStrIsTrue(const QString& text); // true only for "TRUE" in any letter case
bool fnNotEmpty(const QString& text);

// The runtime's amount conversion with the process's format settings; 0 when it fails.
Currency fnStrToCurr(const QString& text);
// The runtime's date and date-time conversions with FixedFormatSettings; the zero date
// (a null value) when they fail.
QDate fnStrToDateFs(const QString& text);
QDateTime fnStrToDateTimeFs(const QString& text);

// Empty for the zero date; else "yy/mm/dd" for kind 2, "yyyy/mm/dd" for kind 4 and
// "yyyy/mm/dd hh:nn" for every other kind, with the process's format settings.
QString fnDateToStrKind(int aKind, const QDateTime& aDate);
QString fnDateToStrKind(int aKind, const QDate& aDate);
