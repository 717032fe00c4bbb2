/*
 * Checks how dates are written as slash, kanji and range texts, and how text is read back into a
 * date, under both the era form and the Gregorian form. SetUp loads the era table, and TearDown
 * clears it together with the system definition. This keeps the global switch that eraForm sets
 * from carrying over into the next test.
 */
#include "common/DateTexts.h"
#include "common/Eras.h"
#include "common/SystemDef.h"

#include <gtest/gtest.h>

namespace {

class DateTextsTest : public ::testing::Test {
protected:
    void SetUp() override { pcLoadGengoTable(); }
    void TearDown() override
    {
        resetGengoTable();
        resetSystemDef();
    }
    // The tests toggle this global flag to switch the date texts between era years and Gregorian
    // years.
    static void eraForm(bool on) { SystemDef.NengoSwitch = on ? 1 : 0; }
};

// 7 May 2024 is year 6 of 令和 (sign R), which is where the 06 in the era-form texts comes from.
const QDate kDate(2024, 5, 7);

TEST_F(DateTextsTest, SlashTextsInEraForm)
{
    eraForm(true);
    // In era form the kind picks the prefix: 2 gives the sign and a space, 3 the sign alone, 1 and
    // 9 the era name and a space, and 0 nothing. Single y, m and d pad to two places with spaces.
    // A keyword not in the list gives an empty text.
    struct Case {
        const char* keyword;
        int kind;
        const char16_t* expected;
    } cases[] = {
        {"yy/mm/dd", 2, u"R 06/05/07"},
        {"yy/mm/dd", 0, u"06/05/07"},
        {"yy/mm/dd", 1, u"令和 06/05/07"},
        {"yy/mm/dd", 3, u"R06/05/07"},
        {"yyyy/mm/dd", 9, u"令和 06/05/07"},
        {"yy2/mm/dd", 2, u"R06/05/07"},
        {"yyyy/mm", 2, u"R 06/05"},
        {"yy", 2, u"R 06"},
        {"y/m/d", 2, u"R  6/ 5/ 7"},
        {"y/m/d", 3, u"R6/5/7"},
        {"y/m", 2, u"R  6/ 5"},
        {"y", 2, u"R  6"},
        {"dd.mm.yyyy", 2, u""}, // unknown keyword
    };
    for (const Case& c : cases)
        EXPECT_EQ(fnDateToStrSlash(QString::fromLatin1(c.keyword), c.kind, kDate), QString::fromUtf16(c.expected))
            << c.keyword << " " << c.kind;
}

TEST_F(DateTextsTest, SlashTextsInGregorianForm)
{
    // With the kind fixed at 2, the keyword alone decides the text. yy drops the century, and a
    // single m or d pads with a space. dd.mm.yyyy is accepted here even though it is unknown in
    // era form.
    eraForm(false);
    struct Case {
        const char* keyword;
        const char* expected;
    } cases[] = {
        {"yyyy/mm/dd", "2024/05/07"}, {"yy/mm/dd", "24/05/07"}, {"yyyy/m/d", "2024/ 5/ 7"}, {"yy/m/d", "24/ 5/ 7"},
        {"y/m/d", "24/ 5/ 7"},        {"yyyy/m", "2024/ 5"},    {"yy/m", "24/ 5"},          {"yy2/mm/dd", "24/05/07"},
        {"dd.mm.yyyy", "07.05.2024"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fnDateToStrSlash(QString::fromLatin1(c.keyword), 2, kDate), QString::fromLatin1(c.expected))
            << c.keyword;
}

TEST_F(DateTextsTest, KanjiTexts)
{
    struct Case {
        bool era;
        const char16_t* keyword;
        int kind;
        const char16_t* expected;
    } cases[] = {
        {true, u"y", 1, u"令和 6年"},
        {true, u"yyyy年mm月dd日", 1, u"令和 06年05月07日"},
        {true, u"yyyy年mm月dd日", 3, u"令和 06年05月07日"},
        {true, u"yyyy年mm月dd日", 2, u"R 06年05月07日"},
        {true, u"y年m月d日", 0, u"6年 5月 7日"},
        {true, u"yyyy年 m月 d日", 1, u"令和  6年 5月 7日"},
        {true, u"yy年 mm月", 1, u"令和 06年 05月"},
        {false, u"y", 1, u"2024年"},
        {false, u"yyyy年m月d日", 1, u"2024年 5月 7日"},
        {false, u"yy年m月", 1, u"24年 5月"},
        {false, u"yy年 m月 d日", 1, u"24年 5月 7日"},
        {false, u"yyyy年 m月", 1, u"2024年 5月"},
        {false, u"yyyy年mm月dd日", 1, u"2024年05月07日"},
    };
    for (const Case& c : cases) {
        // The cases mix both forms, so the switch is set for each one. The expected texts show the
        // keywords act as whole patterns: the spaces inside "yy年 m月 d日" are not copied twice.
        eraForm(c.era);
        EXPECT_EQ(fnDateToStrKanji(QString::fromUtf16(c.keyword), c.kind, kDate), QString::fromUtf16(c.expected))
            << QString::fromUtf16(c.keyword).toStdString() << " era " << c.era;
    }
}

TEST_F(DateTextsTest, DatesBeforeTheFirstEraKeepTheirYear)
{
    eraForm(true);
    // Before the first era, kind 2 puts a space where the sign would go and keeps the four-digit
    // year, while kind 0 leaves the space out. 1 January 1868 comes before the era's first day but
    // is in its year, so it shows as M 01.
    EXPECT_EQ(fnDateToStrSlash(QStringLiteral("yyyy/mm/dd"), 2, QDate(1850, 1, 2)), QStringLiteral(" 1850/01/02"));
    EXPECT_EQ(fnDateToStrSlash(QStringLiteral("yyyy/mm/dd"), 0, QDate(1850, 1, 2)), QStringLiteral("1850/01/02"));
    EXPECT_EQ(fnDateToStrSlash(QStringLiteral("yyyy/mm/dd"), 2, QDate(1868, 1, 1)), QStringLiteral("M 01/01/01"));
}

TEST_F(DateTextsTest, RangeText)
{
    eraForm(false);
    // Both ends are written in the kind 2 form and joined by a full-width tilde. In era form each
    // end gets its own era, so one range can run from H 31 to R 02.
    EXPECT_EQ(fnDateRangeText(QDate(2024, 4, 1), QDate(2025, 3, 31)), QStringLiteral(u"2024/04/01 ～ 2025/03/31"));
    eraForm(true);
    EXPECT_EQ(fnDateRangeText(QDate(2019, 4, 1), QDate(2020, 3, 31)), QStringLiteral(u"H 31/04/01 ～ R 02/03/31"));
}

TEST_F(DateTextsTest, TextToDate)
{
    // Dash, dot and slash separators are all accepted. Unlike fnStrToDateFs, non-dates and days
    // that do not exist give a null date here.
    EXPECT_EQ(fnTextToDate(QStringLiteral("2024-05-07")), kDate);
    EXPECT_EQ(fnTextToDate(QStringLiteral("2024.05.07")), kDate);
    EXPECT_EQ(fnTextToDate(QStringLiteral("2024/05/07")), kDate);
    EXPECT_TRUE(fnTextToDate(QStringLiteral("abc")).isNull());
    EXPECT_TRUE(fnTextToDate(QStringLiteral("2024-02-30")).isNull());
}

} // namespace
