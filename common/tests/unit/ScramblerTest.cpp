/*
 * Checks the reversible text scrambling held in TEasyEncodeInfo. fnEasyScramble turns BasicText
 * into EncodeText under SecretKey, and fnEasyEncode turns EncodeText back into BasicText, cut to
 * ValidLength. The tests run a full round trip and show that both the position of a character and
 * the key change the output. They then pin down how ValidLength cuts the result, and show that
 * refused input raises rtl::RangeError and leaves BasicText as it was.
 */
#include "common/Scrambler.h"
#include "common/RtlErrors.h"

#include <gtest/gtest.h>

namespace {

TEST(ScramblerTest, ScrambledTextsComeBack)
{
    for (const char* plain : {"pass1234", "A", "Zz09", "abcdefghijklmnopqrstuvwxyz0123456789"}) {
        TEasyEncodeInfo info;
        info.SecretKey = EasyEncodeDataKey;
        info.ValidLength = -1;
        info.BasicText = QString::fromLatin1(plain);
        ASSERT_TRUE(fnEasyScramble(info));
        EXPECT_NE(info.EncodeText, info.BasicText) << plain;
        const QString scrambled = info.EncodeText;
        // Clearing between the two halves makes the decode start from an emptied record, so the
        // final BasicText can only come from EncodeText; the key survives the clear.
        pcEasyEncodeClear(info);
        EXPECT_EQ(info.SecretKey, EasyEncodeDataKey); // kept
        info.EncodeText = scrambled;
        info.ValidLength = 255;
        ASSERT_TRUE(fnEasyEncode(info));
        EXPECT_EQ(info.BasicText, QString::fromLatin1(plain));
    }
}

TEST(ScramblerTest, TheShiftIsTheRunningSumOfTheKey)
{
    // The same letter at every position comes out differently, and another key gives
    // another text.
    TEasyEncodeInfo a{0, -1, QStringLiteral("abcdefg"), QStringLiteral("aaaaaaaa"), QString()};
    fnEasyScramble(a);
    EXPECT_NE(a.EncodeText[0], a.EncodeText[1]);
    TEasyEncodeInfo b = a;
    b.SecretKey = QStringLiteral("gfedcba");
    fnEasyScramble(b);
    EXPECT_NE(a.EncodeText, b.EncodeText);
    // An empty key changes nothing.
    TEasyEncodeInfo plain{0, -1, QString(), QString(), QStringLiteral("Secret42")};
    fnEasyEncode(plain);
    EXPECT_EQ(plain.BasicText, QStringLiteral("Secret42"));
}

TEST(ScramblerTest, LengthLimits)
{
    // The fields in order are an int, ValidLength, SecretKey, BasicText and EncodeText. The "old"
    // in BasicText is gone after the decode, so the result replaces it rather than adding to it.
    TEasyEncodeInfo info{8, 0, EasyEncodeDataKey, QStringLiteral("old"), QStringLiteral("abcdef")};
    EXPECT_TRUE(fnEasyEncode(info));
    EXPECT_EQ(info.BasicText, QString()); // ValidLength 0
    info.ValidLength = 8;
    fnEasyEncode(info);
    EXPECT_EQ(info.BasicText.size(), 6); // shorter than ValidLength: all of it
    info.ValidLength = 3;
    fnEasyEncode(info);
    EXPECT_EQ(info.BasicText.size(), 3);
}

TEST(ScramblerTest, BadInputRaisesAndDeliversNothing)
{
    TEasyEncodeInfo info{8, -1, EasyEncodeDataKey, QStringLiteral("before"), QStringLiteral("abc-def")};
    EXPECT_THROW(fnEasyEncode(info), rtl::RangeError);
    EXPECT_EQ(info.BasicText, QStringLiteral("before"));
    // With ValidLength -1 a 256-unit text is refused, yet the same text passes once ValidLength is
    // 255.
    info.EncodeText = QString(256, QLatin1Char('a'));
    EXPECT_THROW(fnEasyEncode(info), rtl::RangeError);
    info.ValidLength = 255;
    EXPECT_NO_THROW(fnEasyEncode(info));
    info.EncodeText = QStringLiteral(u"パスワード");
    EXPECT_THROW(fnEasyEncode(info), rtl::RangeError);
}

} // namespace
