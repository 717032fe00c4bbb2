/*
 * Turns the typed parts of the era-aware date edit into a QDateTime and works out eras and ages,
 * with no widget involved. DateEditParts maps a style to the fields it shows. fnCheckDateEditInput
 * uses those fields to check for empty fields, then the year (Gregorian or through the era table),
 * the time and the date, stopping at the first failing check with an error kind, message and field
 * to focus. NarrowGengoTable and DateEditEraOf walk an era table ordered newest first.
 */
#include "ui/DateEditCheck.h"

#include <QTime>

#include <optional>

TDateEditParts DateEditParts(TVostelExDateEditStyle AStyle)
{
    TDateEditParts p;
    switch (AStyle) {
    case desYearMonthDayHMS: p = {true, true, true, true, true, true}; break;
    case desYearMonthDayHM: p = {true, true, true, true, true, false}; break;
    case desYearMonthDayH: p = {true, true, true, true, false, false}; break;
    case desYearMonthDay: p = {true, true, true, false, false, false}; break;
    case desYearMonth: p = {true, true, false, false, false, false}; break;
    case desYear: p = {true, false, false, false, false, false}; break;
    case desHourMinuteSecond: p = {false, false, false, true, true, true}; break;
    case desHourMinute: p = {false, false, false, true, true, false}; break;
    case desHour: p = {false, false, false, true, false, false}; break;
    }
    return p;
}

TGengoArray NarrowGengoTable(const TGengoArray& ATable, const QDateTime& AMinDate, const QDateTime& AMaxDate)
{
    const int n = ATable.length();
    if (n == 0)
        return {};
    // A MaxDate on or after this limit counts as unset, and a MinDate on or after it matches no
    // era, which leaves the oldest.
    const QDate limitDate(2101, 1, 1);
    // Lower bound: the era that holds MinDate (searched as the era list up to a date
    // is), the oldest era when MinDate is unset.
    int lower = n - 1;
    if (!AMinDate.isNull()) {
        const QDate d = AMinDate.date();
        QDate limit = limitDate;
        for (int i = 0; i < n; ++i) {
            // Era i runs from its start up to the start of the next newer era: with eras starting
            // 2019, 1989 and 1926, a MinDate in 1990 matches only i = 1.
            if (d < limit && d >= ATable[i].StartDate)
                lower = i;
            limit = ATable[i].StartDate;
        }
    }
    // Upper bound: the first era that has begun by MaxDate.
    int upper = 0;
    if (!AMaxDate.isNull() && AMaxDate.date() < limitDate) {
        for (int i = 0; i < n; ++i) {
            // Because the table is newest first, the first start not after MaxDate is the newest
            // era the range reaches; a MaxDate before every start leaves upper at 0.
            if (ATable[i].StartDate <= AMaxDate.date()) {
                upper = i;
                break;
            }
        }
    }
    if (upper > lower) {
        upper = 0;
        lower = n - 1;
    }
    TGengoArray out;
    for (int i = upper; i <= lower; ++i)
        out.append(ATable[i]);
    return out;
}

TDateEditEra DateEditEraOf(const TGengoArray& ATable, const QDate& d)
{
    TDateEditEra era;
    era.Year = d.year();
    // Each visited era overwrites the fields, so a date before every start ends with the oldest
    // era and an era year that can be 0 or below. For example, a YearOffSet of 1989 and a date in
    // 1991 give 3.
    for (int i = 0; i < ATable.length(); ++i) {
        const TGengoRec& g = ATable[i];
        era.Index = i;
        era.Name = g.Name;
        era.Sign = g.Sign;
        era.Year = d.year() - g.YearOffSet + 1;
        if (g.StartDate <= d)
            break;
    }
    return era;
}

namespace {

std::optional<int> number(const QString& s)
{
    bool ok = false;
    const int v = s.toInt(&ok);
    if (!ok)
        return std::nullopt;
    return v;
}

void fail(TDateEditCheckResult& r, TVostelExDateEditError AKind, const QString& AMessage, TDateEditField AFocus)
{
    r.Ok = false;
    r.Errors.insert(AKind);
    r.Message = AMessage;
    r.Focus = AFocus;
}

} // namespace

TDateEditCheckResult fnCheckDateEditInput(const TDateEditInput& in, const TGengoArray& AEras, const QDate& AToday)
{
    TDateEditCheckResult r;
    const TDateEditParts parts = DateEditParts(in.EditStyle);
    const bool gengoShown = parts.Year && in.EditGengo;
    const bool ampmShown = parts.Hour && in.EditAmpm;

    const QString year = in.YearText.trimmed();
    const QString month = in.MonthText.trimmed();
    const QString day = in.DayText.trimmed();
    const QString hour = in.HourText.trimmed();
    const QString minute = in.MinuteText.trimmed();
    const QString second = in.SecondText.trimmed();

    // Every number field of the style empty: no value.
    const bool allEmpty = (!parts.Year || year.isEmpty()) && (!parts.Month || month.isEmpty()) &&
                          (!parts.Day || day.isEmpty()) && (!parts.Hour || hour.isEmpty()) &&
                          (!parts.Minute || minute.isEmpty()) && (!parts.Second || second.isEmpty());
    if (allEmpty) {
        r.Empty = true;
        if (!in.CanEmpty) {
            const TDateEditField first = gengoShown   ? TDateEditField::Gengo
                                         : parts.Year ? TDateEditField::Year
                                         : ampmShown  ? TDateEditField::Ampm
                                                      : TDateEditField::Hour;
            fail(r, derAllEmpty, dateedit::kMsgAllEmpty, first);
        }
        return r;
    }

    // Empty fields, in the order they are shown.
    struct Shown {
        bool shown;
        bool empty;
        TVostelExDateEditError kind;
        TDateEditField field;
    };
    const Shown fields[] = {
        {gengoShown, in.GengoIndex < 0, derYearEmpty, TDateEditField::Gengo},
        {parts.Year, year.isEmpty(), derYearEmpty, TDateEditField::Year},
        {parts.Month, month.isEmpty(), derMonthEmpty, TDateEditField::Month},
        {parts.Day, day.isEmpty(), derDayEmpty, TDateEditField::Day},
        {ampmShown, in.AmpmIndex < 0, derAMPMEmpty, TDateEditField::Ampm},
        {parts.Hour, hour.isEmpty(), derHourEmpty, TDateEditField::Hour},
        {parts.Minute, minute.isEmpty(), derMinuteEmpty, TDateEditField::Minute},
        {parts.Second, second.isEmpty(), derSecondEmpty, TDateEditField::Second},
    };
    // Every empty shown field adds its kind, but the message and focus go to the first in display
    // order; an unchosen era reports derYearEmpty.
    for (const Shown& f : fields) {
        if (f.shown && f.empty) {
            r.Errors.insert(f.kind);
            if (r.Ok) {
                r.Ok = false;
                r.Message = dateedit::kMsgEmptyField;
                r.Focus = f.field;
            }
        }
    }
    if (!r.Ok)
        return r;

    // Year: "西暦" (position 0) takes the typed number as it stands, an era its era year.
    int y = 0;
    if (parts.Year) {
        const auto typed = number(year);
        if (!typed) {
            fail(r, derDateError, dateedit::kMsgDateInvalid, TDateEditField::Year);
            return r;
        }
        // The position in the era list: "西暦" is 0 where it is listed (every calendar
        // but era-only lists it first); a hidden list counts as "西暦".
        const int position = !in.EditGengo ? 0 : (in.Gengo == rsWareki ? in.GengoIndex + 1 : in.GengoIndex);
        if (position == 0) {
            y = *typed;
            // A two-digit year takes the current century: typed 5 with AToday in the 2000s gives
            // 2005. This applies only to the Gregorian position.
            if (in.Yeardigit == yddigit2)
                y += AToday.year() / 100 * 100;
        } else if (position - 1 < AEras.length()) {
            y = *typed + AEras[position - 1].YearOffSet - 1;
        } else {
            fail(r, derDateError, dateedit::kMsgDateInvalid, TDateEditField::Year);
            return r;
        }
    }

    // Time.
    QTime time(0, 0);
    if (parts.Hour) {
        // The 12-hour limit applies only when AM/PM is shown and chosen; otherwise hours run to
        // 23.
        const bool halfDay = ampmShown && in.AmpmIndex >= 0;
        const QString& limitMessage = halfDay ? dateedit::kMsgTime11 : dateedit::kMsgTime23;
        const auto h = number(hour);
        const auto n = parts.Minute ? number(minute) : std::optional<int>(0);
        const auto s = parts.Second ? number(second) : std::optional<int>(0);
        const TDateEditField invalidFocus = ampmShown ? TDateEditField::Ampm : TDateEditField::Hour;
        if (!h || !n || !s) {
            fail(r, derTimeError, dateedit::kMsgTimeInvalid, invalidFocus);
            return r;
        }
        if (*h >= (halfDay ? 12 : 24)) {
            fail(r, derTimeError, limitMessage, TDateEditField::Hour);
            return r;
        }
        if (*n > 59 || *s > 59) {
            fail(r, derTimeError, limitMessage, TDateEditField::Minute);
            return r;
        }
        // The afternoon adds 12 after the 0..11 check, so 3 in the afternoon becomes 15. Negative
        // numbers pass the upper checks and are rejected by the QTime validity test below.
        const int hh = *h + (halfDay && in.AmpmIndex == 1 ? 12 : 0);
        time = QTime(hh, *n, *s);
        if (!time.isValid()) {
            fail(r, derTimeError, dateedit::kMsgTimeInvalid, invalidFocus);
            return r;
        }
    }

    // Date.
    QDate date(1899, 12, 30);
    if (parts.Year) {
        // Hidden month and day default to 1, so desYear yields the first of January of the typed
        // year.
        const auto m = parts.Month ? number(month) : std::optional<int>(1);
        const auto d = parts.Day ? number(day) : std::optional<int>(1);
        if (!m || !d || y < 1 || y > 9999 || !QDate::isValid(y, *m, *d)) {
            fail(r, derDateError, dateedit::kMsgDateInvalid, TDateEditField::Year);
            return r;
        }
        // Comparing only the year is enough because the base date is the first day of its year.
        if (y < DateEditBaseDate().year()) {
            fail(r, derBeforeBaseDate, dateedit::kMsgBeforeBase, TDateEditField::Year);
            return r;
        }
        if (y >= 2999 && in.EditGengo && (in.Gengo == rsWareki || in.Gengo == rsBoth)) {
            fail(r, derChangeGengo, dateedit::kMsgChangeGengo, TDateEditField::Year);
            return r;
        }
        date = QDate(y, *m, *d);
    }

    QDateTime value(date, time);
    if (!value.isValid()) {
        fail(r, derDateTimeError, dateedit::kMsgDateTimeInvalid, TDateEditField::Year);
        return r;
    }
    if (!in.MinDate.isNull() && value < in.MinDate)
        value = in.MinDate;
    if (!in.MaxDate.isNull() && value > in.MaxDate)
        value = in.MaxDate;
    r.Value = value;
    return r;
}

bool fnDateEditGetAge(const QDate& Date1, const QDate& Date2, int AgeType, int& gAge, int& gMonth)
{
    gAge = 0;
    gMonth = 0;
    if (!Date1.isValid() || !Date2.isValid())
        return false;
    const int y1 = Date1.year(), m1 = Date1.month(), d1 = Date1.day();
    int y2 = Date2.year(), m2 = Date2.month(), d2 = Date2.day();
    if (AgeType == 0) {
        // Type 0: a month counts once Date2's day reaches Date1's, so going from day 15 to day 10
        // of a later month loses one month.
        if (d1 > d2)
            --m2;
    } else {
        if (d2 == Date2.daysInMonth()) {
            // The last day of the month counts as day 0 of the next one.
            d2 = 0;
            if (m2 == 12) {
                m2 = 1;
                ++y2;
            } else {
                ++m2;
            }
        }
        // With d2 now 0, a Date1 on day 1 keeps the advanced month, while day 2 or later drops it
        // again.
        if (d1 > d2 + 1)
            --m2;
    }
    int months = m2 - m1;
    int years = y2 - y1;
    // A negative month difference borrows a year: years 5 and months -2 become 4 years and 10
    // months.
    if (months >= -12 && months <= -1) {
        --years;
        months += 12;
    }
    // Date2 before Date1 gives a negative age, which returns false with both outputs left at 0.
    if (years < 0 || (years == 0 && months < 0)) {
        return false;
    }
    gAge = years;
    gMonth = months;
    return true;
}
