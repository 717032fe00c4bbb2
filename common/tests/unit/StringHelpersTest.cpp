/*
 * Checks the general text helpers. fnLCMapString converts between kana scripts, widths and letter
 * case under flag bits and caps its result. Small formatting routines and line splitting follow,
 * then TStringList2's comma text is checked both ways: CommaText2 writes the items, and
 * setCommaText2 or setDelimitedText2 reads text back into them.
 */
#include "common/StringHelpers.h"
#include "common/RtlErrors.h"
#include "common/StringList2.h"

#include <gtest/gtest.h>

namespace {

TEST(StringHelpersTest, KanaAndWidthMapping)
{
    struct Case {
        int flags;
        const char16_t* in;
        const char16_t* out;
    } cases[] = {
        // the reading of typed text: katakana, half width
        {LCMAP_KATAKANA | LCMAP_HALFWIDTH, u"やまだ　たろう", u"ﾔﾏﾀﾞ ﾀﾛｳ"},
        {LCMAP_KATAKANA | LCMAP_HALFWIDTH, u"パソコン・ヴァイオ", u"ﾊﾟｿｺﾝ･ｳﾞｧｲｵ"},
        {LCMAP_HALFWIDTH, u"ＡＢＣ１２３！", u"ABC123!"},
        {LCMAP_HALFWIDTH, u"ひらがな", u"ひらがな"}, // no half-width hiragana
        {LCMAP_FULLWIDTH, u"ﾊﾟｿｺﾝ abc", u"パソコン　ａｂｃ"},
        {LCMAP_FULLWIDTH | LCMAP_HIRAGANA, u"ｶﾞｯｺｳ", u"がっこう"},
        {LCMAP_FULLWIDTH, u"ｳﾞ", u"ヴ"},
        {LCMAP_KATAKANA, u"ゝゞ", u"ヽヾ"},
        {LCMAP_UPPERCASE, u"abcｘ", u"ABCＸ"},
        {0, u"そのまま", u"そのまま"},
    };
    // Half-width conversion splits a voiced katakana into its base and a separate mark and turns
    // the ideographic space into a plain space. Full-width conversion joins them back, and the
    // hiragana flag can act in the same call.
    for (const Case& c : cases)
        EXPECT_EQ(fnLCMapString(c.flags, QString::fromUtf16(c.in)), QString::fromUtf16(c.out))
            << QString::fromUtf16(c.in).toStdString();
    // The result is capped at 256 UTF-16 units, so 300 in gives 256 out.
    EXPECT_EQ(fnLCMapString(0, QString(300, QLatin1Char('a'))).size(), 256);
    // A pair that would straddle the limit is left out whole.
    const QString tail = QString(255, QLatin1Char('a')) + QString::fromUtf16(u"\U00020BB7");
    // 255 units plus a two-unit pair would make 257, so the pair is dropped rather than split,
    // leaving 255.
    EXPECT_EQ(fnLCMapString(0, tail), QString(255, QLatin1Char('a')));
    EXPECT_THROW(fnLCMapString(-1, QStringLiteral("a")), rtl::RangeError);
}

TEST(StringHelpersTest, SmallTextRoutines)
{
    // Only full-width letters are raised to upper case; the half-width a is left as it is.
    EXPECT_EQ(fnUpperCaseZenkaku(QStringLiteral(u"ａｚＡa")), QStringLiteral(u"ＡＺＡa"));
    EXPECT_EQ(fnIntToCommaStr(-1234567), QStringLiteral("-1,234,567"));
    EXPECT_EQ(fnIntToCommaStr(999), QStringLiteral("999"));
    // Items count from 1. Asking for item 0, for one past the end or for an empty last item gives
    // an empty string.
    EXPECT_EQ(fnGetNthLine(QStringLiteral("a|b|c"), QStringLiteral("|"), 3), QStringLiteral("c"));
    EXPECT_EQ(fnGetNthLine(QStringLiteral("a|b|c"), QStringLiteral("|"), 4), QString());
    EXPECT_EQ(fnGetNthLine(QStringLiteral("a|b|c"), QStringLiteral("|"), 0), QString());
    EXPECT_EQ(fnGetNthLine(QStringLiteral("a|b|"), QStringLiteral("|"), 3), QString());
    // A CR LF also ends an item here, so the second item is b.
    EXPECT_EQ(fnGetNthLine(QStringLiteral("a\r\nb|c"), QStringLiteral("|"), 2), QStringLiteral("b"));
    // Centring puts the odd spare column on the right: 5 minus 2 leaves 3, so one space goes
    // before and two after. When the text is too long, R keeps the right end, L keeps the left end
    // and C returns the text whole. An unknown letter returns the text unchanged.
    EXPECT_EQ(fnAlignStr(QStringLiteral("ab"), 5, QStringLiteral("C")), QStringLiteral(" ab  "));
    EXPECT_EQ(fnAlignStr(QStringLiteral("ab"), 5, QStringLiteral("R")), QStringLiteral("   ab"));
    EXPECT_EQ(fnAlignStr(QStringLiteral("abcdef"), 3, QStringLiteral("R")), QStringLiteral("def"));
    EXPECT_EQ(fnAlignStr(QStringLiteral("ab"), 5, QStringLiteral("L")), QStringLiteral("ab   "));
    EXPECT_EQ(fnAlignStr(QStringLiteral("abcdef"), 3, QStringLiteral("L")), QStringLiteral("abc"));
    EXPECT_EQ(fnAlignStr(QStringLiteral("abcdef"), 3, QStringLiteral("C")), QStringLiteral("abcdef"));
    EXPECT_EQ(fnAlignStr(QStringLiteral("ab"), 5, QStringLiteral("X")), QStringLiteral("ab"));
    EXPECT_EQ(fnZeroPad(QStringLiteral("123"), 5), QStringLiteral("00123"));
    // When the text is too long, the leftmost digits are dropped and the last five are kept.
    EXPECT_EQ(fnZeroPad(QStringLiteral("123456"), 5), QStringLiteral("23456"));
    EXPECT_EQ(fnDeleteTabCrLf(QStringLiteral("a\tb\r\nc d")), QStringLiteral("abc d"));
    const QString pair = QString::fromUtf16(u"\U00020BB7");
    // The surrogate pair moves as one unit, so the reversed text stays valid.
    EXPECT_EQ(fnReverseStr(QStringLiteral("ab") + pair), pair + QStringLiteral("ba"));
    EXPECT_EQ(fnReverseStr(QString()), QString());
}

// CR LF, CR and LF each end a line; a break at the very end opens no further line.
TEST(StringHelpersTest, TextLinesSplitAtEveryKindOfLineBreak)
{
    struct Case {
        const char16_t* text;
        QStringList lines;
    } cases[] = {
        {u"", {}},
        {u"a", {QStringLiteral("a")}},
        {u"a\r\n", {QStringLiteral("a")}},
        {u"a\rb\nc\r\nd", {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")}},
        {u"\r\n\r\n", {QString(), QString()}},
        {u"a\r\r\nb\n", {QStringLiteral("a"), QString(), QStringLiteral("b")}},
        {u"a\n\rb", {QStringLiteral("a"), QString(), QStringLiteral("b")}},
    };
    // In a CR, CR LF, b, LF the lone CR ends a, the CR LF ends an empty line and the final LF
    // opens nothing. An LF followed by a CR counts as two breaks.
    for (const Case& c : cases)
        EXPECT_EQ(fnTextLines(QString::fromUtf16(c.text)), c.lines) << QString::fromUtf16(c.text).toStdString();
}

TEST(StringList2Test, WritesItemsQuotedOnlyWhenNeeded)
{
    TStringList2 list;
    for (const char* s : {"a", "b c", "d,e", "f\"g"})
        list.add(QString::fromLatin1(s));
    // Items holding a comma, a quote or a tab are quoted, with inner quotes doubled, while spaces
    // and kanji alone stay bare. A lone empty item becomes "" so it is kept.
    EXPECT_EQ(list.CommaText2(), QStringLiteral("a,b c,\"d,e\",\"f\"\"g\""));
    TStringList2 one;
    one.add(QString());
    EXPECT_EQ(one.CommaText2(), QStringLiteral("\"\""));
    TStringList2 none;
    EXPECT_EQ(none.CommaText2(), QString());
    TStringList2 wide;
    wide.add(QStringLiteral(u"漢 字"));
    wide.add(QStringLiteral("x\ty"));
    EXPECT_EQ(wide.CommaText2(), QStringLiteral(u"漢 字,\"x\ty\""));
}

TEST(StringList2Test, ReadsTextByItsOwnRules)
{
    struct Case {
        const char* text;
        std::uint8_t trim;
        QStringList items;
    } cases[] = {
        {"a,b,", 0, {"a", "b", ""}},
        {",a", 0, {"", "a"}},
        {"a b,c", 0, {"a b", "c"}},
        {"\"ab\"cd,ef", 0, {"ab", "cd", "ef"}},
        {"\"x,\"\"y\"\",z\",w", 0, {"x,\"y\",z", "w"}},
        {" a , b ", 1, {"a", "b"}},
        {" a , b ", 0, {" a ", " b "}},
        {"\r\n\ta,\r\n b", 0, {"a", " b"}},
        {"", 0, {}},
        {"\"open", 0, {"open"}},
    };
    // Text after a closing quote starts a new item. A trailing comma adds an empty item. CR, LF
    // and tab before an item are skipped, but spaces are kept unless the trim is 1. An unclosed
    // quote takes the rest of the text.
    for (const Case& c : cases) {
        TStringList2 list;
        list.setItemTrim(c.trim);
        list.setCommaText2(QString::fromLatin1(c.text));
        EXPECT_EQ(list.items(), c.items) << c.text;
    }
    TStringList2 tab;
    // The quoting follows the delimiter that was set, so 2;3 stays one item.
    tab.setDelimiter(QLatin1Char(';'));
    tab.setDelimitedText2(QStringLiteral("1;\"2;3\";4"));
    EXPECT_EQ(tab.items(), (QStringList{"1", "2;3", "4"}));
    EXPECT_THROW(tab.item(3), rtl::RangeError);
}

} // namespace
