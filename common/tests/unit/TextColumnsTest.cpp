/*
 * Checks column and character counting over UTF-16 text. Half-width katakana take one column,
 * while full-width characters, surrogate pairs and control characters take two. The Width helpers
 * cut or pad by character count and the Columns helpers by display columns, and in these tests
 * neither splits a pair. Tests of lead units, wide-space trimming and 1-based cuts complete the
 * file.
 */
#include "common/TextColumns.h"
#include "common/StringHelpers.h"

#include <gtest/gtest.h>

namespace {

// U+20BB7 (𠮷, outside the basic plane) as its surrogate pair.
const QString kPair = QString::fromUtf16(u"\U00020BB7");

TEST(TextColumnsTest, CharacterWidths)
{
    struct Case {
        QString text;
        int width;
    } cases[] = {
        {QString(), 0},
        {QStringLiteral("ab"), 2},
        {QStringLiteral(u"ｱ"), 1},  // half-width katakana
        {QStringLiteral(u"ｱﾞ"), 2}, // with its voiced mark
        {QStringLiteral(u"ア"), 2}, // full-width katakana
        {QStringLiteral(u"｡ﾟ"), 2}, // both ends of the half-width block
        {kPair, 2},                 // a pair: two columns
        {QStringLiteral("a") + kPair + QStringLiteral(u"漢"), 5},
        {QStringLiteral("\t"), 2}, // control characters count two
        {QStringLiteral(u"～"), 2},
    };
    // The half-width ｡ and ﾟ count one column each; the tab counts two, like other control
    // characters.
    for (const Case& c : cases)
        EXPECT_EQ(fnTextWidth(c.text), c.width) << c.text.toStdString();
    // A pair counts as one character, so a, pair, b gives 3.
    EXPECT_EQ(fnCharCount(QStringLiteral("a") + kPair + QStringLiteral("b")), 3);
    EXPECT_EQ(fnCharCount(kPair.right(1)), 0); // a stray low surrogate counts not at all
}

TEST(TextColumnsTest, PaddingByCharactersKeepsPairsWhole)
{
    const QString text = kPair + QStringLiteral("xyz");
    // The width here is a character count, so 2 keeps the pair and x, four units in all. With the
    // flag true, spaces are trimmed first and the trimmed text comes back unpadded. fnPadLeftWidth
    // keeps the right end and pads on the left.
    EXPECT_EQ(fnPadRightWidth(text, 2, false), kPair + QStringLiteral("x"));
    EXPECT_EQ(fnPadRightWidth(QStringLiteral("ab"), 4, false), QStringLiteral("ab  "));
    EXPECT_EQ(fnPadRightWidth(QStringLiteral(" ab"), 5, true), QStringLiteral("ab"));
    EXPECT_EQ(fnPadRightWidth(QStringLiteral("ab"), 0, false), QString());
    EXPECT_EQ(fnPadLeftWidth(QStringLiteral("xyz") + kPair, 2, false), QStringLiteral("z") + kPair);
    EXPECT_EQ(fnPadLeftWidth(QStringLiteral("ab"), 4, false), QStringLiteral("  ab"));
    EXPECT_EQ(fnPadLeftWidth(QStringLiteral("abcdef"), 3, false), QStringLiteral("def"));
    // Lone halves are dropped, never passed on as broken text.
    EXPECT_EQ(fnTrimChars(QStringLiteral(" a") + kPair.right(1) + QStringLiteral("b ")), QStringLiteral("ab"));
    EXPECT_EQ(fnTrimChars(QStringLiteral("a") + kPair.left(1)), QStringLiteral("a"));
}

TEST(TextColumnsTest, PaddingByColumnsNeverSplitsAWideCharacter)
{
    const QString three = QStringLiteral(u"漢字列");
    // The first text needs 6 columns, and 5 holds only the first two characters (4 columns); the
    // spare column is not filled with a space.
    EXPECT_EQ(fnPadRightColumns(three, 5, false), QStringLiteral(u"漢字")); // one column short
    EXPECT_EQ(fnPadRightColumns(QStringLiteral("ab"), 4, false), QStringLiteral("ab  "));
    EXPECT_EQ(fnPadRightColumns(QStringLiteral(u"ｱｲ漢"), 4, false), QStringLiteral(u"ｱｲ漢"));
    EXPECT_EQ(fnPadRightColumns(QStringLiteral(u"ｱｲｳ"), 5, false), QStringLiteral(u"ｱｲｳ  "));
    // With 2 columns, a takes one and the pair needs two, so the pair is left out; with 3 columns
    // the pair fits but b does not.
    EXPECT_EQ(fnPadRightColumns(QStringLiteral("a") + kPair + QStringLiteral("b"), 2, false), QStringLiteral("a"));
    EXPECT_EQ(fnPadRightColumns(QStringLiteral("a") + kPair + QStringLiteral("b"), 3, false),
              QStringLiteral("a") + kPair);
    EXPECT_EQ(fnPadRightColumns(QStringLiteral(" ab"), 6, true), QStringLiteral("ab"));
    // fnRightColumns keeps the right end by the same rule, and 1 column cannot hold the pair.
    EXPECT_EQ(fnRightColumns(three, 5, false), QStringLiteral(u"字列"));
    EXPECT_EQ(fnRightColumns(QStringLiteral("a") + kPair, 2, false), kPair);
    EXPECT_EQ(fnRightColumns(QStringLiteral("a") + kPair, 1, false), QString());
    EXPECT_EQ(fnRightColumns(QStringLiteral("abc"), 0, false), QString());
    EXPECT_EQ(fnRightColumns(QStringLiteral("abc"), 10, false), QStringLiteral("abc"));
}

TEST(TextColumnsTest, LeadUnits)
{
    // Two lead units in a row: the second is the trailing half of the first.
    const QString text = QString(QChar(0x81)) + QChar(0x82) + QStringLiteral("a");
    // Positions count from 1, and 0 or any position past the end is never a lead position. A unit
    // that follows a lead unit is read as its trailing half. In the pair text the high surrogates
    // at 2 and 4 are leads.
    EXPECT_TRUE(fnIsLeadPos(text, 1));
    EXPECT_FALSE(fnIsLeadPos(text, 2));
    EXPECT_FALSE(fnIsLeadPos(text, 3));
    EXPECT_FALSE(fnIsLeadPos(text, 0));
    EXPECT_FALSE(fnIsLeadPos(text, 4));
    const QString pairs = QStringLiteral("a") + kPair + kPair;
    EXPECT_FALSE(fnIsLeadPos(pairs, 1));
    EXPECT_TRUE(fnIsLeadPos(pairs, 2));
    EXPECT_FALSE(fnIsLeadPos(pairs, 3));
    EXPECT_TRUE(fnIsLeadPos(pairs, 4));
    EXPECT_TRUE(fnIsLeadChar(QChar(0xE0)));
    EXPECT_FALSE(fnIsLeadChar(QChar(0xFD)));
    EXPECT_FALSE(fnIsLeadChar(QChar(u'漢')));
}

TEST(TextColumnsTest, SpacesAndCuts)
{
    // Half-width and ideographic spaces are trimmed at the ends but kept inside; tabs are not
    // trimmed.
    EXPECT_EQ(fnTrimWide(QStringLiteral(u"\u3000 a\u3000b \u3000")), QStringLiteral(u"a\u3000b"));
    EXPECT_EQ(fnTrimWide(QStringLiteral("\ta\t")), QStringLiteral("\ta\t"));
    EXPECT_EQ(fnDeleteSpaceAll(QStringLiteral(u" a\u3000b c ")), QStringLiteral("abc"));
    // Positions count from 1 and include both ends, so 2 to 4 gives bcd. An end past the text is
    // clamped, and a start past the end, or after the end position, gives empty text.
    EXPECT_EQ(fnCopyFromTo(QStringLiteral("abcdef"), 2, 4), QStringLiteral("bcd"));
    EXPECT_EQ(fnCopyFromTo(QStringLiteral("abcdef"), 5, 99), QStringLiteral("ef"));
    EXPECT_EQ(fnCopyFromTo(QStringLiteral("abcdef"), 4, 3), QString());
    EXPECT_EQ(fnCopyFromTo(QStringLiteral("abcdef"), 9, 12), QString());
    EXPECT_EQ(fnSpaces(3), QStringLiteral("   "));
    // 510 is the largest count that returns spaces; 511 gives empty text.
    EXPECT_EQ(fnSpaces(510).size(), 510);
    EXPECT_EQ(fnSpaces(511), QString());
    EXPECT_EQ(fnSpaces(0), QString());
}

} // namespace
