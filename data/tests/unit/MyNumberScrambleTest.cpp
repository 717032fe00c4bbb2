/*
 * Checks fnMyNumberScramble and fnMyNumberUnscramble as a pair. Each text tried comes back from
 * its stored form, which never equals or contains the plain text, and an empty text stays empty
 * both ways. Repeated digits must not give a repeating stored form. Text that is not a stored form
 * unscrambles to an empty string rather than throwing, and an input over the length limit throws
 * rtl::RangeError.
 */
#include "data/MyNumberScramble.h"
#include "common/RtlErrors.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

TEST(MyNumberScrambleTest, StoredFormReadsBack)
{
    for (const QString& plain : {QStringLiteral("123456789012"), QStringLiteral("pass"), QStringLiteral(u"管理者パス①"),
                                 QStringLiteral("a"), QString(127, QLatin1Char('x'))}) {
        const QString stored = fnMyNumberScramble(plain);
        EXPECT_NE(stored, plain);
        EXPECT_FALSE(stored.contains(plain));
        EXPECT_EQ(fnMyNumberUnscramble(stored), plain) << plain.toStdString();
    }
    EXPECT_EQ(fnMyNumberScramble(QString()), QString());
    EXPECT_EQ(fnMyNumberUnscramble(QString()), QString());
}

TEST(MyNumberScrambleTest, TheSameDigitsDoNotShowAsAPattern)
{
    const QString stored = fnMyNumberScramble(QStringLiteral("111111111111"));
    EXPECT_GT(QSet<QChar>(stored.begin(), stored.end()).size(), 4);
}

TEST(MyNumberScrambleTest, ValuesNotInTheStoredFormAreNotUsed)
{
    const QString stored = fnMyNumberScramble(QStringLiteral("123456789012"));
    for (const QString& bad : {QStringLiteral("!!"), QStringLiteral("ab-12"), stored.left(stored.size() - 1),
                               QStringLiteral("123456789012"), QStringLiteral("zz")})
        EXPECT_EQ(fnMyNumberUnscramble(bad), QString()) << bad.toStdString();
}

TEST(MyNumberScrambleTest, ATooLongValueIsRefused)
{
    EXPECT_THROW(fnMyNumberScramble(QString(128, QLatin1Char('x'))), rtl::RangeError);
    // 43 characters of three UTF-8 bytes each make 129 bytes, while 127 ASCII letters pass above,
    // so the limit is counted in bytes, not characters.
    EXPECT_THROW(fnMyNumberScramble(QString(43, QChar(0x7BA1))), rtl::RangeError); // 129 bytes
}

} // namespace
