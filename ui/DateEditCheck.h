#pragma once

#include "common/Eras.h"
#include "common/SmallSet.h"

#include <QDate>
#include <QDateTime>
#include <QString>

// The logic of the era-aware date edit that needs no window: which fields a style shows,
// the era list narrowed to a date range, the era of a date, the check of the typed parts
// and the age between two dates.

// Which fields the edit shows.
enum TVostelExDateEditStyle {
    desYearMonthDayHMS,
    desYearMonthDayHM,
    desYearMonthDayH,
    desYearMonthDay,
    desYearMonth,
    desYear,
    desHourMinuteSecond,
    desHourMinute,
    desHour,
};

// The calendar of the year field: Gregorian only, era only, or both ("西暦" first in the
// era list, then the eras).
enum TVostelExRekiSet { rsSeireki, rsWareki, rsBoth };

// Digits of a Gregorian year.
enum TVostelExYeardigitSet { yddigit2, yddigit4 };

enum TVostelExDateEditError {
    derAllEmpty,
    derYearEmpty,
    derMonthEmpty,
    derDayEmpty,
    derAMPMEmpty,
    derHourEmpty,
    derMinuteEmpty,
    derSecondEmpty,
    derBeforeBaseDate,
    derDateTimeError,
    derDateError,
    derTimeError,
    derSetDateTimeError,
    derSetDateError,
    derSetTimeError,
    derChangeGengo,
};
using TVostelExDateEditErrors = rtl::SmallSet<TVostelExDateEditError, 16>;

// The first day the edit accepts, and the day before it, which stands for no value.
inline QDate DateEditBaseDate() { return {1873, 1, 1}; }
inline QDate DateEditNoValue() { return {1872, 12, 31}; }

struct TDateEditParts {
    bool Year = false;
    bool Month = false;
    bool Day = false;
    bool Hour = false;
    bool Minute = false;
    bool Second = false;
};
TDateEditParts DateEditParts(TVostelExDateEditStyle AStyle);

// The eras of `ATable` (newest first) that a date between `AMinDate` and `AMaxDate` can
// fall in; a null bound is unset. When the bounds cross, the whole table.
TGengoArray NarrowGengoTable(const TGengoArray& ATable, const QDateTime& AMinDate, const QDateTime& AMaxDate);

// The era of d in `ATable`: walking from the newest era, the first whose start is not
// after d; the era's index, name, sign and era year. -1 (and the Gregorian year) when the
// table has no era.
struct TDateEditEra {
    int Index = -1;
    QString Name;
    QString Sign;
    int Year = 0;
};
TDateEditEra DateEditEraOf(const TGengoArray& ATable, const QDate& d);

// The fields in the order they are shown (the focus goes to the first one at fault).
enum class TDateEditField { None, Gengo, Year, Month, Day, Ampm, Hour, Minute, Second };

// What the operator has typed and chosen.
struct TDateEditInput {
    TVostelExDateEditStyle EditStyle = desYearMonthDay;
    bool EditGengo = true;
    bool EditAmpm = false;
    TVostelExRekiSet Gengo = rsWareki;
    TVostelExYeardigitSet Yeardigit = yddigit4;
    QString YearText, MonthText, DayText, HourText, MinuteText, SecondText;
    int GengoIndex = -1; // the chosen entry of the era list, -1 none
    int AmpmIndex = -1;  // 0 morning, 1 afternoon, -1 none
    QDateTime MinDate;   // null: unset
    QDateTime MaxDate;
    bool CanEmpty = true;
};

struct TDateEditCheckResult {
    bool Ok = true;
    bool Empty = false; // every field empty: no value
    TVostelExDateEditErrors Errors;
    QString Message; // the message of the error, empty when Ok
    TDateEditField Focus = TDateEditField::None;
    QDateTime Value; // the value when Ok and not Empty
};

// Checks the input. `AEras` are the eras of the era list in its order (after "西暦"
// where that is listed); `AToday` gives the century of a two-digit year.
TDateEditCheckResult fnCheckDateEditInput(const TDateEditInput& AInput, const TGengoArray& AEras, const QDate& AToday);

// The age from Date1 to Date2 in whole years and months. AgeType 0 counts a month once
// its day is reached; any other type treats the last day of Date2's month as day 0 of the
// next month and counts a month once the day before Date1's day is reached. False (and
// 0, 0) for a negative age or an invalid date.
bool fnDateEditGetAge(const QDate& Date1, const QDate& Date2, int AgeType, int& gAge, int& gMonth);

// The edit's messages.
namespace dateedit {
inline const QString kMsgAllEmpty = QStringLiteral(u"入力欄が全て空白です．　　");
inline const QString kMsgEmptyField = QStringLiteral(u"空白の入力欄があります．　　");
inline const QString kMsgTime11 = QStringLiteral(u"時刻の入力可能な値は11時59分59秒までです．　　");
inline const QString kMsgTime23 = QStringLiteral(u"時刻の入力可能な値は23時59分59秒までです．　　");
inline const QString kMsgTimeInvalid = QStringLiteral(u"時刻が正しくありません．　　");
inline const QString kMsgDateInvalid = QStringLiteral(u"日付が正しくありません（変換できません）．　　");
inline const QString kMsgBeforeBase =
    QStringLiteral(u"1873年01月01日(明治6年01月01日)より前の日付は処理できません．　　");
inline const QString kMsgChangeGengo = QStringLiteral(u"2999年以降は元号に変換できません．　　");
inline const QString kMsgDateTimeInvalid = QStringLiteral(u"日付または時刻が正しくありません．　　");
inline const QString kMsgSetInvalid = QStringLiteral(u"正しくない日付時刻型の値がセットされました．　　");
} // namespace dateedit
