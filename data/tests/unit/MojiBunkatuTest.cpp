/*
 * Tests TMojiBunkatu, which cuts a string into items, either at a delimiter with double-quote
 * quoting or into fixed-length pieces that keep surrogate pairs whole. Each test sets the
 * delimiter and the list2 flag, calls Execute, then reads the items back through ItemCount and
 * ItemGetter.
 */
#include "data/MojiBunkatu.h"
#include "common/RtlErrors.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

// Collects every item in index order, so a whole cut compares as one list.
QStringList items(const TMojiBunkatu& m)
{
    QStringList l;
    for (int i = 0; i < m.ItemCount(); ++i)
        l << m.ItemGetter(i);
    return l;
}

struct SplitCase {
    const char* text;
    char delimiter;
    bool stringList2;
    QStringList expected;
};

// Lets gtest print a failing case as its text, delimiter and list2 flag.
void PrintTo(const SplitCase& c, std::ostream* os)
{
    *os << '[' << c.text << "] '" << c.delimiter << "'" << (c.stringList2 ? " list2" : "");
}

class DelimitedCutTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(DelimitedCutTest, Items)
{
    const SplitCase& c = GetParam();
    TMojiBunkatu m;
    m.setDelimiter(QLatin1Char(c.delimiter));
    m.setUseStringList2(c.stringList2);
    m.Execute(QString::fromLatin1(c.text));
    EXPECT_EQ(items(m), c.expected);
}

// Quotes keep delimiters inside an item, a doubled quote gives one quote, an unclosed quote runs
// to the end, spaces stay, and an empty text gives one empty item; with list2 a control character
// such as a tab also ends an item.
INSTANTIATE_TEST_SUITE_P(
    Quoting, DelimitedCutTest,
    ::testing::Values(
        SplitCase{"", ',', false, {""}}, SplitCase{"a,b,", ',', false, {"a", "b", ""}},
        SplitCase{"a,,b", ',', false, {"a", "", "b"}}, SplitCase{"\"x,y\",z", ',', false, {"x,y", "z"}},
        SplitCase{"\"say \"\"hi\"\"\",2", ',', false, {"say \"hi\"", "2"}},
        SplitCase{"12.0.3", '.', false, {"12", "0", "3"}}, SplitCase{" a , b ", ',', false, {" a ", " b "}},
        SplitCase{"\"ab\"cd,ef", ',', false, {"ab", "cd", "ef"}}, SplitCase{"\"unclosed,x", ',', false, {"unclosed,x"}},
        SplitCase{"a\tb,c", ',', false, {"a\tb", "c"}}, SplitCase{"", ',', true, {""}},
        SplitCase{"a\tb,c", ',', true, {"a", "b", "c"}}, // a control character ends an item there
        SplitCase{"\"x,y\",z,", ',', true, {"x,y", "z", ""}}, SplitCase{"1;\"2;3\"", ';', true, {"1", "2;3"}}));

TEST(MojiBunkatuTest, FixedLengthPieces)
{
    TMojiBunkatu m;
    m.Execute(QStringLiteral("0123456789"), 4);
    EXPECT_EQ(items(m), (QStringList{"0123", "4567", "89"}));

    const QString pair = QString::fromUtf16(u"\U00020BB7");
    // "abc" plus the pair is five code units, so the first piece stops at 3 rather than splitting
    // the pair.
    m.Execute(QStringLiteral("abc") + pair + QStringLiteral("de"), 4);
    EXPECT_EQ(items(m), (QStringList{QStringLiteral("abc"), pair + QStringLiteral("de")}));

    // A Latin-1 letter in the lead range must not make a piece end inside a pair.
    m.Execute(QStringLiteral(u"é") + pair, 2);
    EXPECT_EQ(items(m), (QStringList{QStringLiteral(u"é"), pair}));

    // A pair that alone does not fit a piece makes a piece of its own.
    m.Execute(QStringLiteral("a") + pair + QStringLiteral("b"), 1);
    EXPECT_EQ(items(m), (QStringList{QStringLiteral("a"), pair, QStringLiteral("b")}));

    m.Execute(QString(), 3);
    EXPECT_EQ(items(m), QStringList{QString()});
    EXPECT_THROW(m.Execute(QStringLiteral("abc"), 0), rtl::RangeError);
}

TEST(MojiBunkatuTest, ItemsOutsideTheCutAreEmpty)
{
    TMojiBunkatu m;
    m.Execute(QStringLiteral("a,b"));
    // Indexes below zero or at ItemCount give an empty string instead of failing.
    EXPECT_EQ(m.ItemGetter(-1), QString());
    EXPECT_EQ(m.ItemGetter(m.ItemCount()), QString());
    m.Clear();
    EXPECT_EQ(m.ItemCount(), 0);
    EXPECT_EQ(m.ItemGetter(0), QString());
}

} // namespace
