/*
 * Tests number helpers (digit truncation, bit flags, level numbers, grey colours), version parsing
 * and comparison, and variant conversions with defaults. Out-of-range or invalid input is expected
 * to raise the rtl error types rather than wrap.
 */
#include "common/NumberHelpers.h"
#include "common/RtlErrors.h"
#include "common/VariantHelpers.h"
#include "common/Versions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(NumberHelpersTest, RoundDownDigit)
{
    struct Case {
        int digits;
        long double x;
        long double expected;
    } cases[] = {
        {1, 2.9L, 2},   {1, 2.9999995L, 3}, {3, 1.2345L, 1.23L},     {1, -2.5L, -3},
        {1, -2.0L, -2}, {1, 0.0L, 0},       {4, 1.3333333L, 1.333L}, {0, 123.0L, 120},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(static_cast<double>(fnRoundDownDigit(static_cast<std::int16_t>(c.digits), c.x)),
                    static_cast<double>(c.expected), 1e-9)
            << c.digits << " " << static_cast<double>(c.x);
    EXPECT_EQ(fnPower(3, 0), 0);
    EXPECT_NEAR(static_cast<double>(fnPower(3, 2)), 8.0, 1e-12);
    EXPECT_THROW(fnPower(2, -2), rtl::InvalidOpError);
}

TEST(NumberHelpersTest, FlagsLevelsAndGrey)
{
    int flags = 0;
    // Position n sets bit n - 1 for n from 1 to 24. Here 1 sets bit 0 and 24 sets bit 23, giving
    // 0x800001; 0 and 25 change nothing.
    pcSetBitFlag(flags, 1);
    pcSetBitFlag(flags, 24);
    pcSetBitFlag(flags, 25); // beyond 24: no change
    pcSetBitFlag(flags, 0);
    EXPECT_EQ(flags, 0x800001);
    EXPECT_TRUE(fnIsBitFlag(flags, 1));
    EXPECT_TRUE(fnIsBitFlag(flags, 33)); // (33 - 1) mod 32 is bit 0
    EXPECT_FALSE(fnIsBitFlag(flags, 2));
    EXPECT_TRUE(fnIsBitFlag(static_cast<int>(0x80000000u), 0));                               // bit 31
    EXPECT_TRUE(fnIsBitFlag(static_cast<int>(0x80000000u), std::numeric_limits<int>::min())); // no overflow of n - 1
    std::uint16_t w = 0;
    // The level number is the first value times the base plus the second: 3 * 1000 + 5 = 3005.
    pcMakeLevelNo(w, 3, 5, 1000);
    EXPECT_EQ(w, 3005);
    // 66 * 1000 exceeds what a 16-bit word holds, so the call throws and leaves the word at its
    // previous value.
    EXPECT_THROW(pcMakeLevelNo(w, 66, 0, 1000), rtl::RangeError);
    EXPECT_EQ(w, 3005);
    // Grey is the mean of the three colour bytes copied into each byte: 255 / 3 = 85 = 0x55,
    // giving 0x555555.
    EXPECT_EQ(fnGrayColor(0x0000FF), 0x555555);
    EXPECT_EQ(fnGrayColor(0xFFFFFF), 0xFFFFFF);
    EXPECT_EQ(fnGrayColor(0), 0);
    EXPECT_EQ(fnGrayColor(0x0201FF), 0x565656);  // (255 + 1 + 2) / 3 = 86
    EXPECT_EQ(fnGrayColor(-16777201), 0x808080); // a system colour
}

TEST(VersionsTest, ParsesAndCompares)
{
    TVersionRec v;
    // Parts are dot-separated. A part that is not a number reads as 0, as "x" does for Revision. A
    // fifth part is ignored, and StringVersion keeps the whole text.
    pcStrToVersion(QStringLiteral("12.1.x.7.9"), v);
    EXPECT_EQ(v.Major, 12u);
    EXPECT_EQ(v.Minor, 1u);
    EXPECT_EQ(v.Revision, 0u);
    EXPECT_EQ(v.Build, 7u);
    EXPECT_EQ(v.StringVersion, QStringLiteral("12.1.x.7.9"));
    // A negative part, a part above 32 bits, or a part too long to convert throws rather than
    // being cut.
    EXPECT_THROW(pcStrToVersion(QStringLiteral("1.-2.0"), v), rtl::RangeError);
    EXPECT_THROW(pcStrToVersion(QStringLiteral("4294967296.0.0"), v), rtl::RangeError);
    EXPECT_THROW(pcStrToVersion(QStringLiteral("1.99999999999999999999999"), v), rtl::RangeError);
    // Text around a number makes the part no number, not a number out of range.
    for (const char* text : {"1.2.3 ", "1.2.3\t", "1.2.3x", "1.2.-"}) {
        pcStrToVersion(QString::fromLatin1(text), v);
        EXPECT_EQ(v.Revision, 0u) << text;
        EXPECT_EQ(v.Minor, 2u) << text;
    }

    struct Case {
        const char* a;
        const char* b;
        bool newer;
        bool notOlder;
    } cases[] = {
        {"12.1.0", "12.0.9", true, true},  {"12.1.0.5", "12.1.0.4", false, true}, // build is not compared
        {"11.1.0", "11.1.0", false, true}, {"11.0.9", "11.1.0", false, false},
        {"1.256.0", "2.0.0", false, true}, // base-256 digits
        {"17", "17.0.0", false, true},     {"", "0.0.1", false, false},
    };
    // Only major, minor and revision are compared. They combine as base-256 digits, so minor 256
    // carries into the major: 1.256.0 equals 2.0.0, making it not older but not newer.
    for (const Case& c : cases) {
        EXPECT_EQ(fnVersionIsNewer(QString::fromLatin1(c.a), QString::fromLatin1(c.b)), c.newer) << c.a << " " << c.b;
        EXPECT_EQ(fnVersionIsNotOlder(QString::fromLatin1(c.a), QString::fromLatin1(c.b)), c.notOlder)
            << c.a << " " << c.b;
    }
    // A major of 65536 makes the combined value overflow, and this is reported as an error.
    EXPECT_THROW(fnVersionIsNewer(QStringLiteral("65536.0.0"), QStringLiteral("1.0.0")), rtl::OverflowError);
}

TEST(VariantHelpersTest, BlankAndDefaults)
{
    // Only an invalid or null variant is blank; an empty string and 0 both count as values.
    EXPECT_TRUE(fnVarIsBlank(QVariant()));
    EXPECT_TRUE(fnVarIsBlank(QVariant::fromValue(nullptr)));
    EXPECT_FALSE(fnVarIsBlank(QVariant(QString())));
    EXPECT_FALSE(fnVarIsBlank(QVariant(0)));
    EXPECT_EQ(fnVarToStrDef(QVariant(), QStringLiteral("d")), QStringLiteral("d"));
    // An empty string is not blank, so the text default is not used.
    EXPECT_EQ(fnVarToStrDef(QVariant(QString()), QStringLiteral("d")), QString());
    EXPECT_EQ(fnVarToStrDef(QVariant(42), QStringLiteral("d")), QStringLiteral("42"));
    EXPECT_EQ(fnVarToIntDef(QVariant(), 7), 7);
    // Text with trailing characters, a fractional double and a value beyond int range all fall
    // back to the default, while leading spaces are accepted.
    EXPECT_EQ(fnVarToIntDef(QVariant(QStringLiteral("12x")), 7), 7);
    EXPECT_EQ(fnVarToIntDef(QVariant(QStringLiteral(" 12")), 7), 12);
    EXPECT_EQ(fnVarToIntDef(QVariant(1.5), 7), 7);
    EXPECT_EQ(fnVarToIntDef(QVariant(qint64(1) << 40), 7), 7);
    // Currency stores ten-thousandths, so 1.25 has raw 12500.
    EXPECT_EQ(fnVarToCurrDef(QVariant(QStringLiteral("1.25")), Currency()).raw(), 12500);
    EXPECT_EQ(fnVarToCurrDef(QVariant(2.5), Currency()).raw(), 25000);
    // Unlike the text conversion, an empty string gives the currency default.
    EXPECT_EQ(fnVarToCurrDef(QVariant(QString()), Currency::fromUnits(3)).raw(), 30000);
    EXPECT_EQ(fnVarToFloatDef(QVariant(QStringLiteral("x")), 1.5L), 1.5L);
    EXPECT_EQ(fnVarToFloatDef(QVariant(QStringLiteral("0.25")), 1.5L), 0.25L);
}

} // namespace
