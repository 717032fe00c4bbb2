/*
 * Checks the input checking behind the date edit without widgets. An input record and an era table
 * go in with an explicit today, and the result reports success, the value, the error kinds, the
 * message and the field to focus. The tests also cover the helpers that narrow the era table to a
 * date range, find the era of a date, and count the years and months between two dates.
 */
#include "ui/DateEditCheck.h"

#include <gtest/gtest.h>

namespace {

class DateEditCheck : public ::testing::Test {
protected:
    // Every test works on the same loaded era table, which is reset afterwards.
    void SetUp() override { pcLoadGengoTable(); }
    void TearDown() override { resetGengoTable(); }

    // Fills only the era setting, the chosen list index and the date texts; every other field
    // keeps its default.
    static TDateEditInput ymd(TVostelExRekiSet gengo, int era, const char* y, const char* m, const char* d)
    {
        TDateEditInput in;
        in.Gengo = gengo;
        in.GengoIndex = era;
        in.YearText = QString::fromLatin1(y);
        in.MonthText = QString::fromLatin1(m);
        in.DayText = QString::fromLatin1(d);
        return in;
    }

    // Passed to each check, so two-digit years do not depend on the real clock.
    const QDate today{2025, 6, 15};
};

// An era year maps to the era's first year plus the year minus one: Heisei 31 is 1989 + 30 = 2019,
// Showa 64 is 1926 + 63 = 1989, and Meiji 6 is 1868 + 5 = 1873.
TEST_F(DateEditCheck, EraYearsReadAsGregorian)
{
    struct Case {
        TVostelExRekiSet gengo;
        int index; // in the era list: "西暦" first unless era only
        const char* year;
        QDate expected;
    };
    // With both calendars the Gregorian entry takes index 0, so Reiwa moves to index 1; with
    // Gregorian only, index 0 is the Gregorian entry.
    const Case cases[] = {
        {rsWareki, 0, "6", {2024, 5, 1}},                                       // 令和 6
        {rsWareki, 1, "31", {2019, 5, 1}},                                      // 平成 31
        {rsWareki, 2, "64", {1989, 5, 1}},                                      // 昭和 64
        {rsBoth, 1, "6", {2024, 5, 1}},                                         // 令和 after 西暦
        {rsBoth, 0, "2024", {2024, 5, 1}},                                      // 西暦
        {rsSeireki, 0, "2024", {2024, 5, 1}}, {rsWareki, 4, "6", {1873, 5, 1}}, // 明治 6
    };
    for (const Case& c : cases) {
        const auto r = fnCheckDateEditInput(ymd(c.gengo, c.index, c.year, "5", "1"), GengoTable, today);
        ASSERT_TRUE(r.Ok) << c.year << " " << r.Message.toStdString();
        EXPECT_EQ(r.Value, QDateTime(c.expected, QTime(0, 0))) << c.year;
    }
}

// A two-digit year is put in the century of today, 2025, so 24 reads as 2024.
TEST_F(DateEditCheck, TwoDigitYearTakesTodaysCentury)
{
    TDateEditInput in = ymd(rsSeireki, -1, "24", "3", "9");
    in.EditGengo = false;
    in.Yeardigit = yddigit2;
    const auto r = fnCheckDateEditInput(in, GengoTable, today);
    ASSERT_TRUE(r.Ok);
    EXPECT_EQ(r.Value.date(), QDate(2024, 3, 9));
}

TEST_F(DateEditCheck, InputErrors)
{
    struct Case {
        const char* name;
        TDateEditInput in;
        TVostelExDateEditErrors errors;
        QString message;
        TDateEditField focus;
    };
    // A Gregorian-only input with no era chosen and the era list off.
    auto gregorian = [this](const char* y, const char* m, const char* d) {
        TDateEditInput in = ymd(rsSeireki, -1, y, m, d);
        in.EditGengo = false;
        return in;
    };
    // An ampm of -2 turns the morning/afternoon list off, -1 leaves it on with nothing chosen, and
    // 0 and 1 choose morning and afternoon; the date is Reiwa 6 May 1.
    auto timed = [this](int ampm, const char* h, const char* n) {
        TDateEditInput in = ymd(rsWareki, 0, "6", "5", "1");
        in.EditStyle = desYearMonthDayHM;
        in.EditAmpm = ampm != -2;
        in.AmpmIndex = ampm == -2 ? -1 : ampm;
        in.HourText = QString::fromLatin1(h);
        in.MinuteText = QString::fromLatin1(n);
        return in;
    };
    // A default input has every field empty.
    TDateEditInput allEmpty;
    allEmpty.CanEmpty = false;
    // Era years with no era chosen count as an empty year, and the focus goes to the era list.
    TDateEditInput noEra = ymd(rsWareki, -1, "6", "5", "1");
    TDateEditInput noDay = ymd(rsWareki, 0, "6", "5", "");
    TDateEditInput era3000 = ymd(rsBoth, 0, "3000", "1", "1");
    // Reiwa 982 is 2019 + 981 = 3000, the same year as the Gregorian 3000 case, and both fail with
    // the change-era error.
    TDateEditInput reiwa3000 = ymd(rsWareki, 0, "982", "1", "1");

    // Date errors focus the year and time errors the field at fault; the time message follows
    // whether the list is on, so minute 60 in the afternoon gets the same message as hour 12 in
    // the morning.
    const Case cases[] = {
        {"all empty, not allowed", allEmpty, {derAllEmpty}, dateedit::kMsgAllEmpty, TDateEditField::Gengo},
        {"no era chosen", noEra, {derYearEmpty}, dateedit::kMsgEmptyField, TDateEditField::Gengo},
        {"empty day", noDay, {derDayEmpty}, dateedit::kMsgEmptyField, TDateEditField::Day},
        {"1872", gregorian("1872", "12", "31"), {derBeforeBaseDate}, dateedit::kMsgBeforeBase, TDateEditField::Year},
        {"30 February", gregorian("2025", "2", "30"), {derDateError}, dateedit::kMsgDateInvalid, TDateEditField::Year},
        {"month 13", gregorian("2025", "13", "1"), {derDateError}, dateedit::kMsgDateInvalid, TDateEditField::Year},
        {"3000 with eras", era3000, {derChangeGengo}, dateedit::kMsgChangeGengo, TDateEditField::Year},
        {"令和 982", reiwa3000, {derChangeGengo}, dateedit::kMsgChangeGengo, TDateEditField::Year},
        {"12 o'clock in the morning", timed(0, "12", "0"), {derTimeError}, dateedit::kMsgTime11, TDateEditField::Hour},
        {"24 o'clock", timed(-2, "24", "0"), {derTimeError}, dateedit::kMsgTime23, TDateEditField::Hour},
        {"minute 60", timed(-2, "10", "60"), {derTimeError}, dateedit::kMsgTime23, TDateEditField::Minute},
        {"minute 60 in the afternoon",
         timed(1, "10", "60"),
         {derTimeError},
         dateedit::kMsgTime11,
         TDateEditField::Minute},
        {"no morning or afternoon",
         timed(-1, "10", "0"),
         {derAMPMEmpty},
         dateedit::kMsgEmptyField,
         TDateEditField::Ampm},
    };
    for (const Case& c : cases) {
        const auto r = fnCheckDateEditInput(c.in, GengoTable, today);
        EXPECT_FALSE(r.Ok) << c.name;
        EXPECT_TRUE(r.Errors == c.errors) << c.name << " " << r.Errors.mask();
        EXPECT_EQ(r.Message, c.message) << c.name;
        EXPECT_EQ(r.Focus, c.focus) << c.name;
    }
}

// All empty fields are reported together, not only the first; the hour is filled, so the focus
// goes to the month, the first empty field.
TEST_F(DateEditCheck, EveryEmptyFieldIsReportedAndTheFirstTakesTheFocus)
{
    TDateEditInput in = ymd(rsWareki, 0, "6", "", "");
    in.EditStyle = desYearMonthDayHMS;
    in.HourText = QStringLiteral("10");
    const auto r = fnCheckDateEditInput(in, GengoTable, today);
    EXPECT_TRUE(r.Errors == (TVostelExDateEditErrors{derMonthEmpty, derDayEmpty, derMinuteEmpty, derSecondEmpty}));
    EXPECT_EQ(r.Focus, TDateEditField::Month);
}

// A default input allows empty, so nothing filled in is a success with no value.
TEST_F(DateEditCheck, EmptyInputIsNoValueWhenAllowed)
{
    const auto r = fnCheckDateEditInput(TDateEditInput(), GengoTable, today);
    EXPECT_TRUE(r.Ok);
    EXPECT_TRUE(r.Empty);
    EXPECT_TRUE(r.Value.isNull());
}

TEST_F(DateEditCheck, AfternoonAndClamping)
{
    TDateEditInput in = ymd(rsWareki, 0, "6", "5", "1");
    in.EditStyle = desYearMonthDayHMS;
    in.EditAmpm = true;
    in.AmpmIndex = 1;
    in.HourText = QStringLiteral("11");
    in.MinuteText = QStringLiteral("59");
    in.SecondText = QStringLiteral("59");
    auto r = fnCheckDateEditInput(in, GengoTable, today);
    ASSERT_TRUE(r.Ok);
    // Afternoon 11 adds 12 hours, giving 23:59:59.
    EXPECT_EQ(r.Value, QDateTime(QDate(2024, 5, 1), QTime(23, 59, 59)));

    // A value after MaxDate is clamped to it rather than refused.
    in.MaxDate = QDateTime(QDate(2024, 4, 30), QTime(0, 0));
    r = fnCheckDateEditInput(in, GengoTable, today);
    EXPECT_EQ(r.Value, in.MaxDate);

    TDateEditInput timeOnly;
    timeOnly.EditStyle = desHourMinute;
    timeOnly.HourText = QStringLiteral("7");
    timeOnly.MinuteText = QStringLiteral("5");
    r = fnCheckDateEditInput(timeOnly, GengoTable, today);
    // A time-only style fixes the date part at 30 December 1899.
    EXPECT_EQ(r.Value, QDateTime(QDate(1899, 12, 30), QTime(7, 5)));
}

TEST_F(DateEditCheck, EraListNarrowedToTheDateRange)
{
    auto names = [](const TGengoArray& a) {
        QStringList out;
        for (const auto& g : a)
            out << g.Name;
        return out.join(QLatin1Char(' '));
    };
    const QDateTime none;
    auto at = [](int y, int m, int d) { return QDateTime(QDate(y, m, d), QTime(0, 0)); };
    EXPECT_EQ(names(NarrowGengoTable(GengoTable, none, none)), QStringLiteral(u"令和 平成 昭和 大正 明治"));
    // An era stays when any part of it lies in the range, so from 2019-01-01 Heisei remains beside
    // Reiwa.
    EXPECT_EQ(names(NarrowGengoTable(GengoTable, at(2019, 1, 1), none)), QStringLiteral(u"令和 平成"));
    EXPECT_EQ(names(NarrowGengoTable(GengoTable, at(1990, 1, 1), at(2000, 1, 1))), QStringLiteral(u"平成"));
    // An upper bound at the end of 1988 drops Heisei and Reiwa.
    EXPECT_EQ(names(NarrowGengoTable(GengoTable, none, at(1988, 12, 31))), QStringLiteral(u"昭和 大正 明治"));
    // Crossed bounds take the whole table.
    EXPECT_EQ(names(NarrowGengoTable(GengoTable, at(2020, 1, 1), at(2000, 1, 1))),
              QStringLiteral(u"令和 平成 昭和 大正 明治"));
}

// The boundary day, 1 May 2019, is Reiwa year 1, and the day before is Heisei 31; an empty table
// gives index -1 with the Gregorian year.
TEST_F(DateEditCheck, EraOfADate)
{
    const TDateEditEra a = DateEditEraOf(GengoTable, {2019, 5, 1});
    EXPECT_EQ(a.Name, QStringLiteral(u"令和"));
    EXPECT_EQ(a.Year, 1);
    const TDateEditEra b = DateEditEraOf(GengoTable, {2019, 4, 30});
    EXPECT_EQ(b.Name, QStringLiteral(u"平成"));
    EXPECT_EQ(b.Year, 31);
    const TDateEditEra none = DateEditEraOf(TGengoArray(), {2019, 4, 30});
    EXPECT_EQ(none.Index, -1);
    EXPECT_EQ(none.Year, 2019);
}

TEST(DateEditGetAge, YearsAndMonths)
{
    struct Case {
        QDate d1, d2;
        int type;
        bool ok;
        int age, months;
    };
    // With type 0 a month or year is reached on the anniversary day, with type 1 a day earlier, as
    // 16 March to 15 March shows; an end date before the start, or a null end, fails.
    const Case cases[] = {
        {{2000, 3, 31}, {2024, 2, 29}, 1, true, 23, 11},  {{2000, 3, 31}, {2024, 2, 29}, 0, true, 23, 10},
        {{2000, 3, 15}, {2024, 3, 15}, 0, true, 24, 0},   {{2000, 3, 16}, {2024, 3, 15}, 0, true, 23, 11},
        {{2000, 3, 16}, {2024, 3, 15}, 1, true, 24, 0}, // the day before counts
        {{2000, 1, 1}, {2023, 12, 31}, 1, true, 24, 0}, // 31 December: day 0 of January
        {{2000, 1, 31}, {2023, 12, 31}, 1, true, 23, 11}, {{2024, 3, 15}, {2024, 3, 14}, 0, false, 0, 0},
        {{2024, 3, 15}, QDate(), 0, false, 0, 0},
    };
    for (const Case& c : cases) {
        // The outputs start at -1, so the failing cases also show that both are reset to 0.
        int age = -1, months = -1;
        EXPECT_EQ(fnDateEditGetAge(c.d1, c.d2, c.type, age, months), c.ok)
            << c.d1.toString().toStdString() << " " << c.d2.toString().toStdString();
        EXPECT_EQ(age, c.age) << c.d1.toString().toStdString() << " type " << c.type;
        EXPECT_EQ(months, c.months) << c.d1.toString().toStdString() << " type " << c.type;
    }
}

} // namespace
