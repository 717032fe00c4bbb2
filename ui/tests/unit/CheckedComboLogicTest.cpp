/*
 * Checks the logic behind the checked combo box without widgets: the text shown for the checked
 * items, the quoted value list, the checked set itself, the key taken from an item text, and the
 * size and place of the drop-down list.
 */
#include "ui/CheckedComboLogic.h"

#include <gtest/gtest.h>

namespace {

// Builds a checked set in the given order; Add drops a duplicate.
TCheckedResult checked(std::initializer_list<const char16_t*> texts)
{
    TCheckedResult r;
    for (const char16_t* t : texts)
        r.Add(QString::fromUtf16(t));
    return r;
}

TEST(CheckedComboLogic, ShownText)
{
    const QStringList items{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
    const QString empty = QStringLiteral(u"未選択");
    // The count pattern's %d is replaced by the number of checked items.
    const QString kensu = QStringLiteral(u"%d件選択");
    struct Case {
        TCheckedResult result;
        TCHBDispStyle style;
        bool sortDisplay;
        QString expected;
    };
    // No item checked gives the empty text in both styles; one checked item shows its own text
    // even in the count style; the item style joins with commas in check order unless sortDisplay
    // asks for sorted order.
    const Case cases[] = {
        {checked({}), dsKensu, false, empty},
        {checked({u"B"}), dsKensu, false, QStringLiteral("B")},
        {checked({u"C", u"A", u"B"}), dsKensu, false, QStringLiteral(u"3件選択")},
        {checked({}), dsItems, true, empty},
        {checked({u"C", u"A", u"B"}), dsItems, false, QStringLiteral("C,A,B")},
        {checked({u"C", u"A", u"B"}), dsItems, true, QStringLiteral("A,B,C")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckedDisplayText(c.result, c.style, c.sortDisplay, items, empty, kensu), c.expected);
}

TEST(CheckedComboLogic, QuotedValueList)
{
    struct Case {
        TCheckedResult result;
        TCHBQuoteStyle style;
        QString expected;
    };
    // An empty set gives an empty text, with no quotes.
    const Case cases[] = {
        {checked({u"A", u"B"}), qsNone, QStringLiteral("A,B")},
        {checked({u"A", u"B"}), qsSingle, QStringLiteral("'A','B'")},
        {checked({u"A", u"B"}), qsDouble, QStringLiteral("\"A\",\"B\"")},
        {checked({}), qsSingle, QString()},
        // A quote inside a text is doubled, so the value stays one value.
        {checked({u"O'Neil", u"B"}), qsSingle, QStringLiteral("'O''Neil','B'")},
        {checked({u"6\" pipe"}), qsDouble, QStringLiteral("\"6\"\" pipe\"")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckedQuotedText(c.result, c.style), c.expected);
}

// Add and Remove report whether they changed the set; a duplicate is refused, and Joined keeps
// check order.
TEST(CheckedComboLogic, EachTextOnceInCheckOrder)
{
    TCheckedResult r;
    EXPECT_TRUE(r.Add(QStringLiteral("C")));
    EXPECT_TRUE(r.Add(QStringLiteral("A")));
    EXPECT_FALSE(r.Add(QStringLiteral("C")));
    EXPECT_EQ(r.Joined(), QStringLiteral("C,A"));
    EXPECT_TRUE(r.Remove(QStringLiteral("C")));
    EXPECT_FALSE(r.Remove(QStringLiteral("X")));
    EXPECT_EQ(r.Joined(), QStringLiteral("A"));
    EXPECT_EQ(r.Count(), 1);
}

// A text with a comma in it once matched its pieces: checking "A" after "A,B" was
// refused and the count went wrong.
TEST(CheckedComboLogic, TextWithACommaIsOneEntry)
{
    TCheckedResult r;
    EXPECT_TRUE(r.Add(QStringLiteral("A,B")));
    EXPECT_TRUE(r.Add(QStringLiteral("A")));
    EXPECT_EQ(r.Count(), 2);
    EXPECT_TRUE(r.Remove(QStringLiteral("A")));
    EXPECT_EQ(r.Joined(), QStringLiteral("A,B"));
}

TEST(CheckedComboLogic, KeyParts)
{
    struct Case {
        const char16_t* text;
        int keyLength;
        const char* delimiter;
        const char16_t* expected;
    };
    // Key length 0 takes the text up to the delimiter; a key length cuts the text, so "0123:" with
    // 2 gives "01", while 3 on "1:" still gives "1"; without the delimiter in the text, or with an
    // empty delimiter, the whole text is the key.
    const Case cases[] = {
        {u"01:東京", 0, ":", u"01"}, {u"02:大阪", 0, ":", u"02"}, {u"0123:名古屋", 2, ":", u"01"},
        {u"1:札幌", 3, ":", u"1"},   {u"福岡", 0, ":", u"福岡"},  {u"01:東京", 0, "", u"01:東京"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckedItemKey(QString::fromUtf16(c.text), c.keyLength, QString::fromLatin1(c.delimiter)),
                  QString::fromUtf16(c.expected));
}

TEST(CheckedComboLogic, DropDownLines)
{
    struct Case {
        int items, columns, lines, expected;
    };
    // Zero items still gives one line; with no columns the count is the item count capped at the
    // line limit.
    const Case cases[] = {
        {30, 0, 15, 15}, {3, 0, 15, 3}, {30, 2, 15, 16}, {0, 0, 15, 1}, {100, 3, 15, 20}, {5, 1, 20, 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckedDropDownLines(c.items, c.columns, c.lines), c.expected) << c.items << " " << c.columns;
}

// The control sits at y 200 and is 20 high; with a popup 274 high on a 768-high screen, below
// means a top at 200 + 20 = 220.
TEST(CheckedComboLogic, DropDownPlacement)
{
    // Room below: under the control, at least DropDownWidth wide.
    EXPECT_EQ(CheckedDropDownGeometry(QRect(100, 200, 120, 20), 200, 274, 768), QRect(100, 220, 200, 274));
    // A DropDownWidth of 0 keeps the control's width.
    EXPECT_EQ(CheckedDropDownGeometry(QRect(100, 200, 120, 20), 0, 274, 768), QRect(100, 220, 120, 274));
    // Near the bottom of the screen: above the control.
    EXPECT_EQ(CheckedDropDownGeometry(QRect(100, 700, 120, 20), 0, 274, 768), QRect(100, 426, 120, 274));
    // At 454 the popup bottom is 474 + 274 = 748 and it stays below; at 455 it would end at 749,
    // so it opens above at 455 - 274 = 181.
    EXPECT_EQ(CheckedDropDownGeometry(QRect(100, 454, 120, 20), 0, 274, 768), QRect(100, 474, 120, 274));
    EXPECT_EQ(CheckedDropDownGeometry(QRect(100, 455, 120, 20), 0, 274, 768), QRect(100, 181, 120, 274));
}

} // namespace
