/*
 * Checks the period-button arithmetic: the closing date of a month, the button a date falls on,
 * the layouts of sixteen, twelve and four buttons, and the pixel geometry of a button row.
 * Sixteen-button layouts give the fourth, eighth and twelfth buttons a separator caption and keep
 * the last for the closing period, so months skip those slots. captions16 and enabled16 flatten a
 * layout into one string each, so a whole row of buttons is compared in one check.
 */
#include "ui/KikanSlots.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

// An empty caption is written as _ so blank buttons stay visible in the joined string.
QString captions16(const TKikanLayout16& l)
{
    QStringList out;
    for (const auto& b : l.Buttons)
        out << (b.Caption.isEmpty() ? QStringLiteral("_") : b.Caption);
    return out.join(QLatin1Char(' '));
}

QString enabled16(const TKikanLayout16& l)
{
    QString out;
    for (const auto& b : l.Buttons)
        out += b.Enabled ? QLatin1Char('1') : QLatin1Char('0');
    return out;
}

// GetSimeDate moves k months on from d and returns that month's closing date: with sime 99 the
// expected dates are month ends, with 20 the 20th. A date past the closing day belongs to the next
// month's closing, and sime 31 and 0 return d unchanged in the cases here.
TEST(KikanSlots, ClosingDateOfAMonth)
{
    struct Case {
        int k;
        int sime;
        QDate d;
        QDate expected;
    };
    const Case cases[] = {
        {0, 99, {2024, 4, 15}, {2024, 4, 30}}, {0, 20, {2024, 4, 20}, {2024, 4, 20}},
        {0, 20, {2024, 4, 25}, {2024, 5, 20}}, // past the closing day: the next month's
        {1, 99, {2024, 1, 31}, {2024, 2, 29}}, // leap February
        {1, 99, {2023, 1, 31}, {2023, 2, 28}}, {11, 99, {2024, 4, 1}, {2025, 3, 31}},
        {2, 31, {2024, 4, 15}, {2024, 4, 15}}, // no such closing day: the date unchanged
        {0, 0, {2024, 4, 15}, {2024, 4, 15}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetSimeDate(c.k, c.sime, c.d), c.expected)
            << c.k << " " << c.sime << " " << c.d.toString().toStdString();
}

// From a kishu of 1 April 2024, GetKikanNo counts months into sixteen slots that skip 3, 7 and 11,
// so July is 4 and January 12, while GetKikanNo12 counts them straight, July 3. Dates before kishu
// or from the next 1 April on go to the last button, 15 or 11.
TEST(KikanSlots, ButtonOfADate)
{
    const QDate kishu(2024, 4, 1);
    struct Case {
        QDate d;
        int slot16;
        int slot12;
    };
    const Case cases[] = {
        {{2024, 4, 10}, 0, 0},  {{2024, 6, 30}, 2, 2},   {{2024, 7, 1}, 4, 3},   {{2024, 10, 5}, 8, 6},
        {{2025, 1, 31}, 12, 9}, {{2025, 3, 31}, 14, 11}, {{2025, 4, 1}, 15, 11}, {{2025, 6, 30}, 15, 11},
        {{2026, 1, 1}, 15, 11}, {{2024, 3, 31}, 15, 11},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetKikanNo(99, c.d, kishu), c.slot16) << c.d.toString().toStdString();
        EXPECT_EQ(GetKikanNo12(99, c.d, kishu), c.slot12) << c.d.toString().toStdString();
    }
}

// Captions run from kishu's month; kessan false leaves the last button blank and disabled while
// LastNo stays 15 and FKikan drops to 14. A six-month year puts the closing button right after its
// last month and disables the rest. A kaisi in August disables the five buttons before slot 5, and
// with sime 20 a kishu of 25 March closes on 20 April, so the first button is April.
TEST(KikanSlots, YearsLaidOutOnSixteenButtons)
{
    struct Case {
        const char* name;
        QDate kishu, kimatu, kaisi;
        int sime;
        bool kessan;
        const char* captions;
        const char* enabled;
        int fkikan, lastNo, stMonth;
    };
    const Case cases[] = {
        {"calendar year",
         {2024, 1, 1},
         {2024, 12, 31},
         {2024, 1, 1},
         99,
         true,
         "1 2 3 ・ 4 5 6 ・ 7 8 9 ・ 10 11 12 決",
         "1111111111111111",
         15,
         15,
         0},
        {"April year",
         {2024, 4, 1},
         {2025, 3, 31},
         {2024, 4, 1},
         99,
         true,
         "4 5 6 ・ 7 8 9 ・ 10 11 12 ・ 1 2 3 決",
         "1111111111111111",
         15,
         15,
         0},
        {"six months from April",
         {2024, 4, 1},
         {2024, 9, 30},
         {2024, 4, 1},
         99,
         true,
         "4 5 6 ・ 7 8 9 決 _ _ _ _ _ _ _ _",
         "1111111100000000",
         7,
         7,
         0},
        {"no closing period",
         {2024, 4, 1},
         {2025, 3, 31},
         {2024, 4, 1},
         99,
         false,
         "4 5 6 ・ 7 8 9 ・ 10 11 12 ・ 1 2 3 _",
         "1111111111111110",
         14,
         15,
         0},
        {"start in the fifth month",
         {2024, 4, 1},
         {2025, 3, 31},
         {2024, 8, 1},
         99,
         true,
         "4 5 6 ・ 7 8 9 ・ 10 11 12 ・ 1 2 3 決",
         "0000011111111111",
         15,
         15,
         5},
        {"closing day 20, year from the 25th",
         {2024, 3, 25},
         {2025, 3, 20},
         {2024, 3, 25},
         20,
         true,
         "4 5 6 ・ 7 8 9 ・ 10 11 12 ・ 1 2 3 決",
         "1111111111111111",
         15,
         15,
         0},
    };
    for (const Case& c : cases) {
        const TKikanLayout16 l = KikanLayout16(c.kishu, c.kimatu, c.kaisi, c.sime, c.kessan, true);
        EXPECT_EQ(captions16(l), QString::fromUtf8(c.captions)) << c.name;
        EXPECT_EQ(enabled16(l), QString::fromLatin1(c.enabled)) << c.name;
        EXPECT_EQ(l.FKikan, c.fkikan) << c.name;
        EXPECT_EQ(l.LastNo, c.lastNo) << c.name;
        EXPECT_EQ(l.FStMonth, c.stMonth) << c.name;
        // With the last argument true, Stno runs from the start slot and Edno reaches FKikan.
        EXPECT_EQ(l.Stno, c.stMonth) << c.name;
        EXPECT_EQ(l.Edno, c.fkikan) << c.name;
        // Whichever button ends the year carries Num 15.
        EXPECT_EQ(l.Buttons[static_cast<std::size_t>(c.lastNo)].Num, 15) << c.name;
    }
}

TEST(KikanSlots, SixMonthYearMapsItsClosingButtonToTheYearEnd)
{
    const TKikanLayout16 l = KikanLayout16({2024, 4, 1}, {2024, 9, 30}, {2024, 4, 1}, 99, true, false);
    // The first seven buttons keep their own index as Num, the closing button at index 7 takes 15,
    // and unused buttons take -1.
    const int nums[] = {0, 1, 2, 3, 4, 5, 6, 15, -1, -1, -1, -1, -1, -1, -1, -1};
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(l.Buttons[static_cast<std::size_t>(i)].Num, nums[i]) << i;
    EXPECT_EQ(l.Edno, l.Stno); // single period without KikanMove
}

// A year of thirteen to fifteen months, or one that ends before it starts, once indexed
// past the sixteen buttons; it now ends on the last button.
TEST(KikanSlots, OverlongYearStaysWithinTheButtons)
{
    const QDate ends[] = {{2025, 4, 30}, {2025, 6, 30}, {2026, 12, 31}, {2024, 1, 31}};
    for (const QDate& end : ends) {
        // Each end is tried with and without the closing period.
        for (const bool kessan : {true, false}) {
            TKikanLayout16 l;
            ASSERT_NO_THROW(l = KikanLayout16({2024, 4, 1}, end, {2024, 4, 1}, 99, kessan, true))
                << end.toString().toStdString();
            EXPECT_EQ(l.LastNo, 15);
            EXPECT_EQ(l.Buttons[15].Num, 15);
        }
    }
}

TEST(KikanSlots, TwelveMonthYear)
{
    // A nine-month year, April to December, on twelve buttons with no separators; kaisi in June
    // disables the first two, so Stno is 2, and the months run out at button 8. Num gives each
    // button's sixteen-slot index, so button 3, July, is slot 4 and button 11 is slot 14.
    const TKikanLayout12 l = KikanLayout12({2024, 4, 1}, {2024, 12, 31}, {2024, 6, 1}, 99, true);
    QStringList caps;
    QString en;
    for (const auto& b : l.Buttons) {
        caps << (b.Caption.isEmpty() ? QStringLiteral("_") : b.Caption);
        en += b.Enabled ? QLatin1Char('1') : QLatin1Char('0');
    }
    EXPECT_EQ(caps.join(QLatin1Char(' ')), QStringLiteral("4 5 6 7 8 9 10 11 12 _ _ _"));
    EXPECT_EQ(en, QStringLiteral("001111111000"));
    EXPECT_EQ(l.FKikan, 8);
    EXPECT_EQ(l.LastNo, 8);
    EXPECT_EQ(l.Stno, 2);
    EXPECT_EQ(l.Edno, 8);
    EXPECT_EQ(l.Buttons[3].Num, 4);
    EXPECT_EQ(l.Buttons[11].Num, 14);
}

// KikanLayout4 lays a year on btnCnt quarters or halves. Without kikanMove Stno and Edno cover
// kaisi to kimatu; with it Edno equals Stno. Enabled has four flags even for two buttons and runs
// from kaisi's button to kimatu's.
TEST(KikanSlots, QuartersAndHalves)
{
    struct Case {
        int btnCnt;
        QDate kaisi, kimatu;
        bool kikanMove;
        int stno, edno;
        const char* enabled;
    };
    const QDate kishu(2024, 4, 1);
    const Case cases[] = {
        {4, {2024, 4, 1}, {2025, 3, 31}, false, 0, 3, "1111"}, {4, {2024, 4, 1}, {2025, 3, 31}, true, 0, 0, "1111"},
        {4, {2024, 10, 1}, {2025, 3, 31}, true, 2, 2, "0011"}, {4, {2024, 7, 1}, {2024, 12, 31}, false, 1, 2, "0110"},
        {2, {2024, 4, 1}, {2025, 3, 31}, false, 0, 1, "1100"}, {2, {2024, 10, 1}, {2025, 3, 31}, false, 1, 1, "0100"},
    };
    for (const Case& c : cases) {
        const TKikanLayout4 l = KikanLayout4(kishu, c.kimatu, c.kaisi, 99, c.btnCnt, c.kikanMove);
        QString en;
        for (bool b : l.Enabled)
            en += b ? QLatin1Char('1') : QLatin1Char('0');
        EXPECT_EQ(l.Stno, c.stno);
        EXPECT_EQ(l.Edno, c.edno);
        EXPECT_EQ(en, QString::fromLatin1(c.enabled));
    }
}

TEST(KikanSlots, ButtonGeometry)
{
    // KikanSnappedWidth lowers a width to the nearest n * k + 8 not above it: 242 - 8 = 234, 234 /
    // 16 = 14.6 gives 14, so 16 * 14 + 8 = 232; 81 with 2 buttons gives 80.
    EXPECT_EQ(KikanSnappedWidth(242, 16), 232);
    EXPECT_EQ(KikanSnappedWidth(232, 16), 232);
    EXPECT_EQ(KikanSnappedWidth(80, 4), 80);
    EXPECT_EQ(KikanSnappedWidth(81, 2), 80);

    // A snapped width: equal buttons side by side, hit rectangles 4 pixels to the left.
    const auto snapped = KikanButtonGeometry(232, 22, 16);
    ASSERT_EQ(snapped.size(), 16u);
    for (int j = 0; j < 16; ++j) {
        EXPECT_EQ(snapped[j].Bounds, QRect(4 + 14 * j, 3, 14, 16)) << j;
        EXPECT_EQ(snapped[j].Hit, QRect(14 * j, 3, 14, 16)) << j;
    }
    // Pixels left over are handed out one per button from the left.
    const auto wide = KikanButtonGeometry(242, 22, 16);
    // 242 leaves 234 = 16 * 14 + 10, so buttons 0 to 9 are 15 wide: button 9 starts at 4 + 9 * 15
    // = 139 and button 10 at 154 with 14.
    EXPECT_EQ(wide[0].Bounds, QRect(4, 3, 15, 16));
    EXPECT_EQ(wide[9].Bounds, QRect(139, 3, 15, 16));
    EXPECT_EQ(wide[10].Bounds, QRect(154, 3, 14, 16));
}

} // namespace
