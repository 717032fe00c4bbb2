/*
 * Checks the conversion between typed values and their stored text, chosen by a TTypedStore and a
 * type word. fnTypedSettingText writes a value as text. It returns nullopt when the store does not
 * know the type word, and raises rtl::ConvertError when the value does not parse as that type.
 * fnTypedSettingValue reads text back, giving a zero value for unreadable text and the string
 * "Data Type Error" for an unknown word. The stores differ in which type words they know, how wide
 * their integers are and how they read Booleans.
 */
#include "common/TypedSettings.h"
#include "common/ProcessValues.h"
#include "common/RtlErrors.h"
#include "platform/Currency.h"

#include <QDate>
#include <QDateTime>

#include <gtest/gtest.h>

namespace {

using S = TTypedStore;

class TypedSettingsTest : public ::testing::Test {
protected:
    // Process values are reset before and after each test, so values changed elsewhere cannot
    // alter the results and none are left behind.
    void SetUp() override { resetProcessValues(); }
    void TearDown() override { resetProcessValues(); }
};

struct TextCase {
    S store;
    const char16_t* type;
    QVariant value;
    std::optional<QString> text; // nullopt: the store does not know the type word
};

TEST_F(TypedSettingsTest, ValuesAreStoredInTheTextFormOfTheirTypeWord)
{
    // Dates are written yyyy/MM/dd, and both the null date and 1899-12-30 give empty text. A
    // Currency with raw 12345678 is written 1234.5678, with four decimal places, and the text true
    // given for the Boolean word is written TRUE.
    const TextCase cases[] = {
        {S::AccReg, u"文字", QStringLiteral(u"株式会社"), QStringLiteral(u"株式会社")},
        {S::AccReg, u"論理", true, QStringLiteral("TRUE")},
        {S::SysReg, u"論理", false, QStringLiteral("FALSE")},
        {S::AccReg, u"論理", QStringLiteral("true"), QStringLiteral("TRUE")},
        {S::AccReg, u"日付", QDate(2024, 3, 31), QStringLiteral("2024/03/31")},
        {S::AccReg, u"日付", QDate(), QString()}, // the zero date
        {S::SisetReg, u"日付", QDate(1899, 12, 30), QString()},
        {S::AccReg, u"整数", 42, QStringLiteral("42")},
        {S::SysReg, u"整数", qint64(-9000000000), QStringLiteral("-9000000000")},
        {S::AccReg, u"整数", QStringLiteral("17"), QStringLiteral("17")},
        {S::AccReg, u"金額", QVariant::fromValue(Currency::fromRaw(12345678)), QStringLiteral("1234.5678")},
        {S::SisetReg, u"金額", 1500, QStringLiteral("1500")},
        {S::AccReg, u"実数", 0.25, QStringLiteral("0.25")},
        {S::AccReg, u"日時", QDateTime(QDate(2024, 4, 1), QTime(9, 5, 7)), QStringLiteral("2024/04/01 09:05:07")},
        {S::SisetReg, u"日時", QDateTime(QDate(2024, 4, 1), QTime(9, 5, 7)), QStringLiteral("2024/04/01 09:05:07")},
        // Type words a store does not know.
        {S::SysReg, u"日時", QDateTime(QDate(2024, 4, 1), QTime(9, 5, 7)), std::nullopt},
        {S::SysReg, u"実数", 0.25, std::nullopt},
        {S::SisetReg, u"実数", 0.25, std::nullopt},
        {S::MsdHoukoku, u"日時", QDateTime(QDate(2024, 4, 1), QTime()), std::nullopt},
        {S::AccReg, u"画像", QStringLiteral("x"), std::nullopt},
        {S::AccReg, u"", QStringLiteral("x"), std::nullopt},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(fnTypedSettingText(c.store, QString::fromUtf16(c.type), c.value), c.text)
            << int(c.store) << " " << QString::fromUtf16(c.type).toStdString();
}

TEST_F(TypedSettingsTest, AValueOfAnotherTypeIsAnError)
{
    // A value given as text that does not parse as the word's type raises an error instead of
    // being written.
    EXPECT_THROW(fnTypedSettingText(S::AccReg, QStringLiteral(u"整数"), QStringLiteral("abc")), rtl::ConvertError);
    EXPECT_THROW(fnTypedSettingText(S::AccReg, QStringLiteral(u"日付"), QStringLiteral("no date")), rtl::ConvertError);
    EXPECT_THROW(fnTypedSettingText(S::AccReg, QStringLiteral(u"金額"), QStringLiteral("1,2,3")), rtl::ConvertError);
}

struct ValueCase {
    S store;
    const char16_t* type;
    const char16_t* text;
    QVariant value;
};

TEST_F(TypedSettingsTest, TextsAreReadBackByTheCallersTypeWord)
{
    // S::AccReg reads the integer word as a 32-bit int, while S::SysReg and S::SisetReg read a
    // qint64. Unreadable or blank text gives 0, an empty Currency, a null date or a null
    // date-time, not an error.
    const ValueCase cases[] = {
        {S::AccReg, u"文字", u"0", QStringLiteral("0")},
        {S::AccReg, u"日付", u"2024/03/31", QDate(2024, 3, 31)},
        {S::AccReg, u"日付", u"31.03.2024", QDate()},
        {S::AccReg, u"整数", u"0", 0},
        {S::AccReg, u"整数", u" ", 0},
        {S::AccReg, u"整数", u"9999999999", 0}, // beyond 32 bits
        {S::SysReg, u"整数", u"9999999999", qint64(9999999999)},
        {S::SisetReg, u"整数", u"x", qint64(0)},
        {S::AccReg, u"金額", u"1234.5678", QVariant::fromValue(Currency::fromRaw(12345678))},
        {S::AccReg, u"金額", u"abc", QVariant::fromValue(Currency())},
        {S::AccReg, u"実数", u"0.25", 0.25},
        {S::AccReg, u"実数", u" ", 0.0},
        {S::AccReg, u"日時", u"2024/04/01 09:05:07", QDateTime(QDate(2024, 4, 1), QTime(9, 5, 7))},
        {S::SisetReg, u"日時", u"2024/04/01 09:05:07", QDateTime(QDate(2024, 4, 1), QTime(9, 5, 7))},
        {S::SisetReg, u"日時", u"", QDateTime()},
        {S::SysReg, u"日時", u"2024/04/01 09:05:07", QStringLiteral("Data Type Error")},
        {S::MsdHoukoku, u"実数", u"0.25", QStringLiteral("Data Type Error")},
        {S::AccReg, u"数値", u"1", QStringLiteral("Data Type Error")},
    };
    for (const ValueCase& c : cases) {
        const QVariant v = fnTypedSettingValue(c.store, QString::fromUtf16(c.type), QString::fromUtf16(c.text));
        // The meta type is compared as well as the value, so an int where a qint64 is expected
        // fails even when the numbers are equal.
        EXPECT_EQ(v.metaType(), c.value.metaType()) << QString::fromUtf16(c.text).toStdString();
        EXPECT_EQ(v, c.value) << int(c.store) << " " << QString::fromUtf16(c.type).toStdString() << " "
                              << QString::fromUtf16(c.text).toStdString();
    }
}

// The three Boolean rules side by side: ACCREG and MSD_HOUKOKU take "TRUE" in any letter
// case, SYSREG only exactly "TRUE", SISETREG everything but "FALSE" in any letter case.
TEST_F(TypedSettingsTest, BooleanRulesDifferBetweenTheStores)
{
    struct Case {
        const char* text;
        bool accReg, msd, sysReg, sisetReg;
    };
    const Case cases[] = {
        {"TRUE", true, true, true, true},      {"true", true, true, false, true},
        {"True", true, true, false, true},     {"FALSE", false, false, false, false},
        {"false", false, false, false, false}, {"yes", false, false, false, true},
        {"1", false, false, false, true},      {" ", false, false, false, true},
        {"", false, false, false, true},
    };
    // Each text is read through all four stores in one pass, so a row sets the rules side by side.
    const QString word = QStringLiteral(u"論理");
    for (const Case& c : cases) {
        const QString text = QString::fromLatin1(c.text);
        EXPECT_EQ(fnTypedSettingValue(S::AccReg, word, text), QVariant(c.accReg)) << c.text;
        EXPECT_EQ(fnTypedSettingValue(S::MsdHoukoku, word, text), QVariant(c.msd)) << c.text;
        EXPECT_EQ(fnTypedSettingValue(S::SysReg, word, text), QVariant(c.sysReg)) << c.text;
        EXPECT_EQ(fnTypedSettingValue(S::SisetReg, word, text), QVariant(c.sisetReg)) << c.text;
    }
}

} // namespace
