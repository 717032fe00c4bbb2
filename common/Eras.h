#pragma once

#include "common/CheckedArray.h"

#include <QDate>
#include <QString>

#include <cstdint>

// The Japanese eras: the process-wide era table and the conversions between Gregorian
// dates and era form.

// One era: its name in kanji ("令和"), its one-letter Latin sign ("R"), its first day and
// the Gregorian year in which it began (era year 1 is that year).
struct TGengoRec {
    QString Name;
    QString Sign;
    QDate StartDate;
    std::int32_t YearOffSet = 0;
};
using TGengoArray = rtl::DynArray<TGengoRec>;

// The era table, newest era first (every search relies on that order). Empty at start;
// filled by pcLoadGengoTable or by the data module from the system database after log-on.
extern TGengoArray GengoTable;

// A date in era form: era name and sign (empty when no era applies), the era year (or
// the Gregorian year when no era applies), month and day.
struct TWarekiRec {
    QString Gengo;
    QString GengoSign;
    std::uint16_t ee = 0;
    std::uint16_t mm = 0;
    std::uint16_t dd = 0;
};

// Fills GengoTable with the built-in eras: 令和 2019/05/01, 平成 1989/01/08, 昭和 1926/12/25,
// 大正 1912/07/30, 明治 1868/09/08.
void pcLoadGengoTable();

// Tests: GengoTable emptied.
void resetGengoTable();

// The era form of d. The zero date keeps its Gregorian year 1899 without an era. Every
// other date takes the newest era whose first day is not after it; a date before that day
// but in the year before an era began or later counts in that era (year 0 or 1). A date
// before the oldest era's year before its start has no era and keeps its Gregorian year.
void pcDateToWareki(TWarekiRec& w, const QDate& d);

// The Gregorian date of an era form: the era is looked up by name or sign in GengoTable
// and the year is era year + YearOffSet - 1; without an era the year is taken as it
// stands. An unknown era or parts that form no date raise a RangeError.
QDate fnWarekiToDate(const TWarekiRec& w);

// The names (kind 0) or signs (kind 1) of the eras, newest first, each followed by a
// carriage return; other kinds give an empty text. With a date (not the zero date) the
// list ends at the era that contains it.
QString pcGetGengoList(int kind);
QString pcGetGengoListSince(int kind, const QDate& d);
