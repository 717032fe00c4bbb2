/*
 * Fixed inputs with exact expected results pin down the boolean, currency and date text
 * conversions and the computer-name lookup. The computer-name test writes global state, so it
 * resets SystemDef and ProcessValues before its last lookup.
 */
#include "common/Conversions.h"
#include "common/ProcessValues.h"
#include "common/RtlDateTime.h"

#include <gtest/gtest.h>

namespace {

TEST(ConversionsTest, BooleanTexts)
{
    // fnStrToBool gives false for "FALSE" and "false", but true for a null string, "0", "no" and "
    // false", so it neither trims nor reads "0" as false.
    EXPECT_TRUE(fnStrToBool(QString()));
    EXPECT_TRUE(fnStrToBool(QStringLiteral("0")));
    EXPECT_TRUE(fnStrToBool(QStringLiteral("no")));
    EXPECT_FALSE(fnStrToBool(QStringLiteral("FALSE")));
    EXPECT_FALSE(fnStrToBool(QStringLiteral("false")));
    EXPECT_TRUE(fnStrToBool(QStringLiteral(" false")));
    // fnStrIsTrue leans the other way: a null string and "1" are not true, while mixed-case "True"
    // is.
    EXPECT_FALSE(fnStrIsTrue(QString()));
    EXPECT_TRUE(fnStrIsTrue(QStringLiteral("True")));
    EXPECT_FALSE(fnStrIsTrue(QStringLiteral("1")));
    EXPECT_EQ(fnBoolToStr(true), QStringLiteral("TRUE"));
    EXPECT_EQ(fnBoolToStr(false), QStringLiteral("FALSE"));
    EXPECT_EQ(fnBoolToInt(true), 1);
    EXPECT_EQ(fnBoolToInt(false), 0);
    // Only emptiness counts, so a single space is not empty.
    EXPECT_FALSE(fnNotEmpty(QString()));
    EXPECT_TRUE(fnNotEmpty(QStringLiteral(" ")));
}

TEST(ConversionsTest, FailedConversionsGiveZero)
{
    // The raw value keeps four decimal places, so 12.5 is 125000. A comma decimal or a value too
    // large to hold gives zero instead of an error.
    EXPECT_EQ(fnStrToCurr(QStringLiteral("12.5")).raw(), 125000);
    EXPECT_TRUE(fnStrToCurr(QStringLiteral("12,5")).isZero());
    EXPECT_TRUE(fnStrToCurr(QStringLiteral("99999999999999999999")).isZero());
    EXPECT_EQ(fnStrToDateFs(QStringLiteral("2024/03/31")), QDate(2024, 3, 31));
    // An impossible day such as 30 February gives the zero date, not a null date or an exception.
    EXPECT_TRUE(rtl::isZeroDate(fnStrToDateFs(QStringLiteral("2024/02/30"))));
    EXPECT_EQ(fnStrToDateTimeFs(QStringLiteral("2024/03/31 23:59:59")),
              QDateTime(QDate(2024, 3, 31), QTime(23, 59, 59)));
    EXPECT_TRUE(rtl::isZeroDate(fnStrToDateTimeFs(QStringLiteral("yesterday"))));
}

TEST(ConversionsTest, DateTextByKind)
{
    const QDateTime dt(QDate(2024, 5, 7), QTime(14, 5, 9));
    // Kind 2 gives a two-digit year and kind 4 a four-digit year. Kinds 0 and 9 add hours and
    // minutes but no seconds.
    EXPECT_EQ(fnDateToStrKind(2, dt), QStringLiteral("24/05/07"));
    EXPECT_EQ(fnDateToStrKind(4, dt), QStringLiteral("2024/05/07"));
    EXPECT_EQ(fnDateToStrKind(0, dt), QStringLiteral("2024/05/07 14:05"));
    EXPECT_EQ(fnDateToStrKind(9, dt), QStringLiteral("2024/05/07 14:05"));
    // The zero date, as a null value or as 1899-12-30 0:00, gives an empty text.
    EXPECT_EQ(fnDateToStrKind(2, QDateTime()), QString());
    EXPECT_EQ(fnDateToStrKind(2, QDate(1899, 12, 30)), QString());
    // Only the zero date-time is empty: the same day at noon still prints its date.
    EXPECT_EQ(fnDateToStrKind(4, QDateTime(QDate(1899, 12, 30), QTime(12, 0))), QStringLiteral("1899/12/30"));
}

} // namespace

#include "common/ComputerName.h"
#include "common/SystemDef.h"

namespace {

TEST(ComputerNameTest, UserNameInServerBasedMode)
{
    // In server-based mode the name is the system user, or ANONYMOUS when the user is empty.
    AppConType = bratSBC;
    SystemDef.SYSUSER = QStringLiteral("tanaka");
    EXPECT_EQ(fnGetPCName(), QStringLiteral("tanaka"));
    SystemDef.SYSUSER.clear();
    EXPECT_EQ(fnGetPCName(), QStringLiteral("ANONYMOUS"));
    resetSystemDef();
    resetProcessValues();
    // After the reset the name comes from elsewhere, so only its shape is checked: non-empty,
    // upper case and at most 15 characters.
    const QString name = fnGetPCName();
    EXPECT_FALSE(name.isEmpty());
    EXPECT_LE(name.size(), 15);
    EXPECT_EQ(name, name.toUpper());
}

} // namespace
