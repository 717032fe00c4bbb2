/*
 * Tests the rtl text routines: date formatting and parsing, integer and exact currency parsing,
 * number formatting with patterns, printf-style formatting, trimming and variant-to-text
 * conversion. Calls without a settings argument use the process-wide rtl::formatSettings().
 * FixedFormatSettings keeps a fixed yyyy/MM/dd form whatever those become. The fixture restores
 * the process values after each test, so a test that changes them does not affect the next.
 */
#include "common/NumberHelpers.h"
#include "common/ProcessValues.h"
#include "common/RtlDateTime.h"
#include "common/RtlErrors.h"
#include "common/RtlFormat.h"
#include "common/RtlNumbers.h"
#include "common/RtlStrings.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

class RuntimeTextTest : public ::testing::Test {
protected:
    // Without this reset the dotted date settings set in one test would make later parses of slash
    // dates fail.
    void TearDown() override { resetProcessValues(); }
};

TEST_F(RuntimeTextTest, FormatsDatesWithTheFixedFormats)
{
    // 5 March 2024 at 09:07:04.012 is a Tuesday, which the ddd case shows as 火.
    const QDateTime dt(QDate(2024, 3, 5), QTime(9, 7, 4, 12));
    struct Case {
        const char16_t* format;
        const char16_t* expected;
    } cases[] = {
        {u"yyyy/MM/dd", u"2024/03/05"},
        {u"yyyy年MM月dd日", u"2024年03月05日"},
        {u"yy/m/d", u"24/3/5"},
        {u"hh:nn:ss", u"09:07:04"},
        {u"yyyy/mm/dd hh:mm", u"2024/03/05 09:07"}, // m after an hour means minutes
        {u"h:n:s.zzz", u"9:7:4.012"},
        {u"ddddd", u"2024/03/05"},
        {u"dddddd", u"2024年03月05日"},
        {u"t", u"09:07"},
        {u"tt", u"09:07:04"},
        {u"c", u"2024/03/05 09:07:04"},
        {u"'yyyy'yyyy", u"yyyy2024"},
        {u"hh ampm", u"09 午前"},
        {u"ddd", u"火"},
    };
    // Doubled letters pad to two digits and single letters do not. Text in single quotes is copied
    // literally, and zzz writes milliseconds as three digits.
    for (const Case& c : cases)
        EXPECT_EQ(rtl::formatDateTime(QString::fromUtf16(c.format), dt), QString::fromUtf16(c.expected))
            << QString::fromUtf16(c.format).toStdString();
    // The am/pm form uses a 12-hour clock and copies the marker's lower case, so 13:00 is "01 pm".
    EXPECT_EQ(rtl::formatDateTime(QStringLiteral("hh am/pm"), QDateTime(QDate(2024, 1, 1), QTime(13, 0))),
              QStringLiteral("01 pm"));
    // A null value is the zero date.
    EXPECT_EQ(rtl::formatDateTime(QStringLiteral("yyyy/mm/dd"), QDate()), QStringLiteral("1899/12/30"));
}

TEST_F(RuntimeTextTest, FixedFormatSettingsHoldWhateverTheProcessSettingsBecome)
{
    // Another locale's settings in the process: the fixed copy still reads and writes
    // "yyyy/MM/dd".
    rtl::formatSettings().shortDateFormat = QStringLiteral("dd.MM.yyyy");
    // The date separator is changed along with the pattern, so the process settings fully describe
    // a dotted date.
    rtl::formatSettings().dateSeparator = QLatin1Char('.');
    QDate d;
    ASSERT_TRUE(rtl::tryStrToDate(QStringLiteral("2024/03/31"), d, FixedFormatSettings));
    EXPECT_EQ(d, QDate(2024, 3, 31));
    EXPECT_EQ(rtl::formatDateTime(FixedFormatSettings.shortDateFormat, d, FixedFormatSettings),
              QStringLiteral("2024/03/31"));
    // Without a settings argument the process settings apply, so the slash form is rejected and
    // the dotted form accepted.
    EXPECT_FALSE(rtl::tryStrToDate(QStringLiteral("2024/03/31"), d));
    ASSERT_TRUE(rtl::tryStrToDate(QStringLiteral("31.03.2024"), d));
    EXPECT_EQ(d, QDate(2024, 3, 31));
}

TEST_F(RuntimeTextTest, ReadsDatesAndTimes)
{
    // A date without a year takes the current one, so the expected value is computed at run time.
    const int year = QDate::currentDate().year();
    struct Case {
        const char* text;
        QDate expected; // null: not a date
    } cases[] = {
        {"2024/03/31", QDate(2024, 3, 31)},
        {" 2024/3/5 ", QDate(2024, 3, 5)},
        {"2024 / 03 / 31", QDate(2024, 3, 31)},
        {"2024/02/29", QDate(2024, 2, 29)},
        {"2023/02/29", QDate()},
        {"2024/13/01", QDate()},
        {"2024/00/10", QDate()},
        {"2024-03-31", QDate()},
        {"2024/03/31x", QDate()},
        {"abc", QDate()},
        {"", QDate()},
        {"3/31", QDate(year, 3, 31)},
        {"0001/01/01", QDate(1, 1, 1)},
    };
    for (const Case& c : cases) {
        QDate d;
        const bool ok = rtl::tryStrToDate(QString::fromLatin1(c.text), d, FixedFormatSettings);
        EXPECT_EQ(ok, c.expected.isValid()) << c.text;
        if (ok) {
            EXPECT_EQ(d, c.expected) << c.text;
        }
    }
    // Two-digit years fall within the 50 years before the current one and after it.
    QDate d;
    // This call uses the process settings, which the fixture has reset to the slash form.
    ASSERT_TRUE(rtl::tryStrToDate(QStringLiteral("%1/01/01").arg((year - 10) % 100, 2, 10, QLatin1Char('0')), d));
    EXPECT_EQ(d.year(), year - 10);
    ASSERT_TRUE(rtl::tryStrToDate(QStringLiteral("%1/01/01").arg((year + 10) % 100, 2, 10, QLatin1Char('0')), d));
    EXPECT_EQ(d.year(), year + 10);

    QDateTime dt;
    ASSERT_TRUE(rtl::tryStrToDateTime(QStringLiteral("2024/05/07 10:30"), dt));
    EXPECT_EQ(dt, QDateTime(QDate(2024, 5, 7), QTime(10, 30)));
    // A PM marker adds 12 to the hour, and hour 24 and minute 60 are out of range.
    ASSERT_TRUE(rtl::tryStrToDateTime(QStringLiteral("2024/05/07 1:02:03 PM"), dt));
    EXPECT_EQ(dt, QDateTime(QDate(2024, 5, 7), QTime(13, 2, 3)));
    EXPECT_FALSE(rtl::tryStrToDateTime(QStringLiteral("2024/05/07 24:00"), dt));
    EXPECT_FALSE(rtl::tryStrToDateTime(QStringLiteral("2024/05/07 10:60"), dt));
    // strToDate raises a conversion error where tryStrToDate would return false.
    EXPECT_THROW(rtl::strToDate(QStringLiteral("x")), rtl::ConvertError);
}

TEST_F(RuntimeTextTest, ReadsIntegers)
{
    struct Case {
        const char* text;
        bool ok;
        qint64 value;
    } cases[] = {
        {"12", true, 12},
        {" 12", true, 12},
        {"12 ", false, 0},
        {"-7", true, -7},
        {"+7", true, 7},
        {"$1F", true, 31},
        {"0x1f", true, 31},
        {"12x", false, 0},
        {"", false, 0},
        {"-", false, 0},
        {"2147483647", true, 2147483647},
        {"2147483648", false, 0},
        {"-2147483648", true, -2147483648LL},
        {"1.5", false, 0},
    };
    for (const Case& c : cases) {
        int v = -99;
        EXPECT_EQ(rtl::tryStrToInt(QString::fromLatin1(c.text), v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
    qint64 big = 0;
    EXPECT_TRUE(rtl::tryStrToInt64(QStringLiteral("9223372036854775807"), big));
    EXPECT_FALSE(rtl::tryStrToInt64(QStringLiteral("9223372036854775808"), big));
    EXPECT_EQ(rtl::strToIntDef(QStringLiteral("abc"), 120), 120);
}

TEST_F(RuntimeTextTest, ReadsAmountsExactly)
{
    struct Case {
        const char* text;
        bool ok;
        std::int64_t raw;
    } cases[] = {
        {"1.5", true, 15000},
        {" -12.3456 ", true, -123456},
        {"0.00005", true, 0}, // a tie rounds to even
        {"0.00015", true, 2},
        {"0.000151", true, 2},
        {"1.23455", true, 12346},
        {"1.23445", true, 12344},
        {"1E3", true, 10000000},
        {"2.5e-1", true, 2500},
        {"922337203685477.5807", true, std::numeric_limits<std::int64_t>::max()},
        {"922337203685477.5808", false, 0},
        {"1,000", false, 0},
        {"", false, 0},
        {"abc", false, 0},
        {".5", true, 5000},
        {"0.00000000000000000001", true, 0},
    };
    for (const Case& c : cases) {
        Currency v;
        EXPECT_EQ(rtl::tryStrToCurr(QString::fromLatin1(c.text), v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(v.raw(), c.raw) << c.text;
        }
    }
}

TEST_F(RuntimeTextTest, WritesNumbers)
{
    // Trailing zeros of the four decimals are dropped.
    EXPECT_EQ(rtl::currToStr(Currency::fromRaw(15000)), QStringLiteral("1.5"));
    EXPECT_EQ(rtl::currToStr(Currency::fromRaw(-120000)), QStringLiteral("-12"));
    EXPECT_EQ(rtl::currToStr(Currency::fromRaw(1)), QStringLiteral("0.0001"));
    EXPECT_EQ(rtl::floatToStr(1.5L), QStringLiteral("1.5"));
    EXPECT_EQ(rtl::floatToStr(-0.25L), QStringLiteral("-0.25"));
    EXPECT_EQ(rtl::floatToStr(100.0L), QStringLiteral("100"));
    // Large values switch to exponent form without a plus sign or padding.
    EXPECT_EQ(rtl::floatToStr(1e20L), QStringLiteral("1E20"));
    EXPECT_EQ(rtl::floatToStr(0.1L), QStringLiteral("0.1"));
    EXPECT_EQ(rtl::formatFloat(QStringLiteral("#,##0"), 1234567), QStringLiteral("1,234,567"));
    EXPECT_EQ(rtl::formatFloat(QStringLiteral("#,##0"), -1234), QStringLiteral("-1,234"));
    EXPECT_EQ(rtl::formatFloat(QStringLiteral("#,##0"), 0), QStringLiteral("0"));
    EXPECT_EQ(rtl::formatFloat(QStringLiteral("#,##0.00"), 1234.5), QStringLiteral("1,234.50"));
    EXPECT_EQ(rtl::formatFloat(QStringLiteral("0.##"), 1), QStringLiteral("1"));
    EXPECT_EQ(rtl::formatFloat(QStringLiteral("0.##"), 1.256), QStringLiteral("1.26"));
    // A second section is used for negatives and supplies its own sign, so no minus is added. A
    // third section is used for zero.
    EXPECT_EQ(rtl::formatFloat(QStringLiteral(u"#,##0円;▲#,##0円"), -1500), QStringLiteral(u"▲1,500円"));
    EXPECT_EQ(rtl::formatFloat(QStringLiteral("0;-0;'zero'"), 0), QStringLiteral("zero"));
}

TEST_F(RuntimeTextTest, FormatFloatShowsOnlyTheDigitsTheValueHolds)
{
    // Twenty nines cut to two decimals through powers of ten, as a numeric edit does.
    const long double cut = fnRoundDownDigit(3, rtl::strToFloat(QStringLiteral("99999999999999999999")));
    const long double inf = std::numeric_limits<long double>::infinity();
    struct Case {
        const char* pattern;
        long double value;
        const char* expected;
    } cases[] = {
        {"#,##0.00", cut, "100,000,000,000,000,000,000.00"},
        {"#,##0", 123456789012345678901234.0L, "123,456,789,012,345,679,000,000"},
        {"0.00", 1.005L, "1.01"},
        {"0.00", -2.675L, "-2.68"},
        {"0.##", 0.0049L, "0"},
        {"#,##0.0000", 0.00005L, "0.0001"},
        {"#,##0.00", inf, "INF"},
        {"#,##0.00", -inf, "-INF"},
        {"#,##0.00", std::numeric_limits<long double>::quiet_NaN(), "NAN"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rtl::formatFloat(QLatin1String(c.pattern), c.value), QLatin1String(c.expected)) << c.pattern;
    // An amount counts to its last digit.
    const Currency max = Currency::fromRaw(std::numeric_limits<qint64>::max());
    // Currency formatting works from the exact raw value, so all 19 digits are shown.
    EXPECT_EQ(rtl::formatCurr(QStringLiteral("#,##0.0000"), max), QStringLiteral("922,337,203,685,477.5807"));
    // -1.5 rounds away from zero to 2 and uses the bracketed negative section.
    EXPECT_EQ(rtl::formatCurr(QStringLiteral("#,##0;(#,##0)"), Currency::fromRaw(-15000)), QStringLiteral("(2)"));
    EXPECT_EQ(rtl::formatCurr(QStringLiteral("#,##0.00"), Currency::fromRaw(std::numeric_limits<qint64>::min())),
              QStringLiteral("-922,337,203,685,477.58"));
}

TEST_F(RuntimeTextTest, FormatsLikePrintf)
{
    // A precision on %d pads with zeros to that many digits, and the sign goes before the zeros
    // (-005).
    EXPECT_EQ(rtl::format(QStringLiteral("%s %.2d/%.2d/%.2d"), {QStringLiteral("R"), 6, 5, 7}),
              QStringLiteral("R 06/05/07"));
    EXPECT_EQ(rtl::format(QStringLiteral("%2d|%-3d|%d"), {5, 7, -3}), QStringLiteral(" 5|7  |-3"));
    EXPECT_EQ(rtl::format(QStringLiteral("%.3d"), {-5}), QStringLiteral("-005"));
    EXPECT_EQ(rtl::format(QStringLiteral("init_acc%d.fbk"), {11}), QStringLiteral("init_acc11.fbk"));
    // %x writes uppercase hex, %n writes thousands separators with two decimals, and %% writes a
    // percent sign.
    EXPECT_EQ(rtl::format(QStringLiteral("%x %.1f %n %%"), {255, 1.26, 1234.5}), QStringLiteral("FF 1.3 1,234.50 %"));
    // A long exponent form is written whole.
    const QString longE = rtl::format(QStringLiteral("%.200e"), {-1.5});
    EXPECT_EQ(longE.size(), 206); // 200 significant digits
    EXPECT_TRUE(longE.startsWith(QStringLiteral("-1.5000"))) << longE.toStdString();
    EXPECT_TRUE(longE.endsWith(QStringLiteral("0E+00"))) << longE.toStdString();
    // An index before the colon picks the argument, so arguments can be used out of order.
    EXPECT_EQ(rtl::format(QStringLiteral("%1:s-%0:s"), {QStringLiteral("a"), QStringLiteral("b")}),
              QStringLiteral("b-a"));
    // A type mismatch, too few arguments and a lone percent sign each raise a conversion error.
    EXPECT_THROW(rtl::format(QStringLiteral("%d"), {QStringLiteral("x")}), rtl::ConvertError);
    EXPECT_THROW(rtl::format(QStringLiteral("%s %s"), {QStringLiteral("x")}), rtl::ConvertError);
    EXPECT_THROW(rtl::format(QStringLiteral("%"), {1}), rtl::ConvertError);
}

TEST_F(RuntimeTextTest, TrimsBlanksAndControlCharacters)
{
    EXPECT_EQ(rtl::trim(QStringLiteral("\t a b \r\n")), QStringLiteral("a b"));
    // Only ASCII blanks and control characters are trimmed; the ideographic space U+3000 is kept.
    EXPECT_EQ(rtl::trim(QStringLiteral(u"\u3000a\u3000")), QStringLiteral(u"\u3000a\u3000"));
    EXPECT_EQ(rtl::trimLeft(QStringLiteral("  a ")), QStringLiteral("a "));
    EXPECT_EQ(rtl::trimRight(QStringLiteral("  a ")), QStringLiteral("  a"));
    // Upper-casing converts ASCII letters only, leaving full-width letters unchanged.
    EXPECT_EQ(rtl::upperCase(QStringLiteral(u"false ｆａｌｓｅ")), QStringLiteral(u"FALSE ｆａｌｓｅ"));
}

TEST_F(RuntimeTextTest, VariantTexts)
{
    // Both an invalid and a null variant give empty text.
    EXPECT_EQ(rtl::varToStr(QVariant()), QString());
    EXPECT_EQ(rtl::varToStr(QVariant::fromValue(nullptr)), QString());
    EXPECT_EQ(rtl::varToStr(QVariant(true)), QStringLiteral("True"));
    EXPECT_EQ(rtl::varToStr(QVariant(12)), QStringLiteral("12"));
    EXPECT_EQ(rtl::varToStr(QVariant(2.5)), QStringLiteral("2.5"));
    // Currency is written with its decimals and trailing zeros dropped.
    EXPECT_EQ(rtl::varToStr(QVariant::fromValue(Currency::fromRaw(12345))), QStringLiteral("1.2345"));
    EXPECT_EQ(rtl::varToStr(QVariant(QDate(2024, 5, 7))), QStringLiteral("2024/05/07"));
    // A date-time at midnight is written as the date alone, and any other time adds hh:nn:ss.
    EXPECT_EQ(rtl::varToStr(QVariant(QDateTime(QDate(2024, 5, 7), QTime(0, 0)))), QStringLiteral("2024/05/07"));
    EXPECT_EQ(rtl::varToStr(QVariant(QDateTime(QDate(2024, 5, 7), QTime(8, 1, 2)))),
              QStringLiteral("2024/05/07 08:01:02"));
}

} // namespace
