#pragma once

#include <QDate>
#include <QString>

// The date texts that screens and prints show: Gregorian, or Japanese era form when
// SystemDef.NengoSwitch is 1. They never raise: an error gives the Gregorian text
// ("yyyy/mm/dd", or "yyyy年mm月dd日" for the kanji forms).

// A date from a text with "-", "." or the date separator between its parts (process
// format settings); the zero date (null) when the text is no date.
QDate fnTextToDate(const QString& s);

// "from ～ to": each date as "yyyy/mm/dd", or in era form as "R 06/05/07".
QString fnDateRangeText(const QDate& dateFrom, const QDate& dateTo);

// The date by a keyword ("yyyy/mm/dd", "yy/m/d", "yy2/mm/dd", …). In era form kind
// chooses the prefix: 0 none (the text is then trimmed), 1 the era name, 2 the era sign,
// 3 the sign with every blank removed; an unknown keyword gives an empty text. In
// Gregorian form an unknown keyword is used as the format itself.
QString fnDateToStrSlash(const QString& keyword, int kind, const QDate& d);
// The same with the kanji keywords ("yyyy年mm月dd日", "y年", …); kind 3 prefixes the
// era name.
QString fnDateToStrKanji(const QString& keyword, int kind, const QDate& d);
