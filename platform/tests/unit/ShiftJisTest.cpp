/*
 * Tests CP932 conversion. Strict encoding returns no value when a character has no code, while
 * lenient encoding writes ? and clears an ok flag. The file also checks byte-length counting, and
 * decoding that marks bad bytes with U+FFFD. The encoding cases are parameters, compared as
 * space-separated hex.
 */
#include "platform/ShiftJis.h"

#include <gtest/gtest.h>

namespace {

struct Cp932Case {
    const char16_t* text;
    const char* hex;
};

class Cp932Encode : public ::testing::TestWithParam<Cp932Case> {};

TEST_P(Cp932Encode, BytesAreThoseOfWindows)
{
    const QString text = QString::fromUtf16(GetParam().text);
    const auto bytes = platform::toCp932Strict(text);
    ASSERT_TRUE(bytes.has_value());
    // toHex(' ') writes lowercase pairs separated by spaces, the form of the expected strings.
    EXPECT_EQ(bytes->toHex(' '), QByteArray(GetParam().hex));
}

// The Windows table: the wave dash and full-width tilde both give 81 60, NEC and IBM
// extensions are there, backslash and tilde stay ASCII.
INSTANTIATE_TEST_SUITE_P(Table, Cp932Encode,
                         ::testing::Values(Cp932Case{u"株式会社", "8a 94 8e ae 89 ef 8e d0"},
                                           Cp932Case{u"\u301C\uFF5E", "81 60 81 60"},
                                           Cp932Case{u"\u2212\uFF0D", "81 7c 81 7c"}, Cp932Case{u"\u2225", "81 61"},
                                           Cp932Case{u"①Ⅰ㈱", "87 40 87 54 87 8a"}, Cp932Case{u"髙", "fb fc"},
                                           Cp932Case{u"C:\\a~b", "43 3a 5c 61 7e 62"}, Cp932Case{u"ｱｲｳ", "b1 b2 b3"},
                                           Cp932Case{u"", ""}));

TEST(Cp932, CharactersOutsideTheCodePageAreNeverDroppedSilently)
{
    const QString text = QStringLiteral("A€B😀C");
    EXPECT_FALSE(platform::toCp932Strict(text).has_value());
    EXPECT_FALSE(platform::isCp932Encodable(text));
    bool ok = true;
    // The euro sign and the emoji each become a single ?, the emoji even though it takes two
    // UTF-16 units.
    EXPECT_EQ(platform::toCp932(text, &ok), QByteArray("A?B?C"));
    EXPECT_FALSE(ok);
    // The half-width katakana and the ASCII letter take one byte each and the kanji two, which
    // gives 4.
    EXPECT_EQ(platform::cp932Length(QStringLiteral("ｱ漢a")), 4);
}

TEST(Cp932, DecodingRoundTripsAndMarksBadBytes)
{
    const QString text = QStringLiteral("減価償却資産①～ｶﾅ\\~");
    bool ok = false;
    EXPECT_EQ(platform::fromCp932(platform::toCp932(text), &ok), text);
    EXPECT_TRUE(ok);
    // Decoding gives the full-width tilde, so a wave dash does not survive the round trip.
    EXPECT_EQ(platform::fromCp932(QByteArray("\x81\x60")), QString(QChar(0xFF5E)));
    // The literal is split so the hex escape before B stops at \x20 instead of swallowing the B.
    const QString bad = platform::fromCp932(QByteArray("A\x81\x20"
                                                       "B\x82",
                                                       5),
                                            &ok);
    EXPECT_FALSE(ok);
    // The lead byte followed by a space gives one U+FFFD and keeps the space; the lone final byte
    // gives another U+FFFD.
    EXPECT_EQ(bad, QStringLiteral("A\uFFFD B\uFFFD"));
}

} // namespace
