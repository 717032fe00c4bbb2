/*
 * Tests the field splitter, the single-field getter and the quicksort over key records. Fields
 * stop at a "//" comment, and out-of-range sizes or indexes raise rtl::RangeError. Sorting
 * compares keys by code units and carries each record number along with its key.
 */
#include "common/Fields.h"
#include "common/QSort.h"
#include "common/RtlErrors.h"

#include <gtest/gtest.h>

#include <array>

namespace {

TEST(FieldsTest, SplitsAtTheDelimiterUpToAComment)
{
    std::array<QString, 5> f;
    // Text after "//" is ignored, giving "a", an empty field, and "b " with its space kept. The
    // result is 2, the last index filled.
    EXPECT_EQ(fnSplitFields(QStringLiteral("a,,b // c,d"), QStringLiteral(","), f), 2);
    EXPECT_EQ(f[0], QStringLiteral("a"));
    EXPECT_EQ(f[1], QString());
    EXPECT_EQ(f[2], QStringLiteral("b "));
    std::array<QString, 2> g{QStringLiteral("keep"), QStringLiteral("keep")};
    // Nothing precedes the comment, so the result is 0 and the fields keep their old values.
    EXPECT_EQ(fnSplitFields(QStringLiteral("//only a comment"), QStringLiteral(","), g), 0);
    EXPECT_EQ(g[0], QStringLiteral("keep")); // an empty text sets no field
    // Three fields do not fit into an array of two.
    EXPECT_THROW(fnSplitFields(QStringLiteral("a,b,c"), QStringLiteral(","), g), rtl::RangeError);
}

TEST(FieldsTest, GetFieldTrimsAndChecksItsIndex)
{
    const QString line = QStringLiteral("a, b ,c // comment");
    // Unlike fnSplitFields, fnGetField trims, so " b " comes back as "b". An index past the last
    // field gives an empty string.
    EXPECT_EQ(fnGetField(line, QStringLiteral(","), 1), QStringLiteral("b"));
    EXPECT_EQ(fnGetField(line, QStringLiteral(","), 2), QStringLiteral("c"));
    EXPECT_EQ(fnGetField(line, QStringLiteral(","), 3), QString());
    EXPECT_EQ(fnGetField(QString(), QStringLiteral(","), 0), QString());
    // Index 100 is the highest accepted (see the "last" case); 101 and negative indexes throw.
    EXPECT_THROW(fnGetField(line, QStringLiteral(","), 101), rtl::RangeError);
    EXPECT_THROW(fnGetField(line, QStringLiteral(","), -1), rtl::RangeError);
    EXPECT_EQ(fnGetField(QString(100, QLatin1Char(',')) + QStringLiteral("last"), QStringLiteral(","), 100),
              QStringLiteral("last"));
    // 101 delimiters make 102 fields, which throws even when only index 0 is asked for.
    EXPECT_THROW(fnGetField(QString(101, QLatin1Char(',')), QStringLiteral(","), 0), rtl::RangeError);
}

// Rec numbers the keys 0, 1, 2… in the order given, so after sorting, Rec shows where each key
// came from.
rtl::DynArray<TQSORT> keys(std::initializer_list<const char16_t*> texts)
{
    rtl::DynArray<TQSORT> k;
    int rec = 0;
    for (const char16_t* t : texts)
        k.append(TQSORT{QString::fromUtf16(t), rec++});
    return k;
}

TEST(QSortTest, SortsByCodeUnitsAndMovesRecWithItsKey)
{
    // "ﾟ" (U+FF9F) marks hidden rows and sorts after every code; upper case before lower.
    rtl::DynArray<TQSORT> k = keys({u"ﾟ", u"b", u"B", u"0100", u"ﾟ", u"a", u"0099", u"漢"});
    pcQSort(k, 0, k.high());
    QStringList sorted;
    for (const TQSORT& e : k)
        sorted << e.Key;
    EXPECT_EQ(sorted,
              (QStringList{QStringLiteral("0099"), QStringLiteral("0100"), QStringLiteral("B"), QStringLiteral("a"),
                           QStringLiteral("b"), QStringLiteral(u"漢"), QStringLiteral(u"ﾟ"), QStringLiteral(u"ﾟ")}));
    // "0099" was given seventh, so its Rec is 6, and "B" was given third, so its Rec is 2.
    EXPECT_EQ(k[0].Rec, 6);
    EXPECT_EQ(k[2].Rec, 2);
    EXPECT_EQ(k[5].Rec, 7);
}

TEST(QSortTest, SortsOnlyTheGivenRangeAndChecksIt)
{
    rtl::DynArray<TQSORT> k = keys({u"d", u"c", u"b", u"a"});
    // Only indexes 1 and 2 are sorted; the first and last entries stay where they were.
    pcQSort(k, 1, 2);
    EXPECT_EQ(k[0].Key, QStringLiteral("d"));
    EXPECT_EQ(k[1].Key, QStringLiteral("b"));
    EXPECT_EQ(k[2].Key, QStringLiteral("c"));
    EXPECT_EQ(k[3].Key, QStringLiteral("a"));
    // 4 is past high(), which is 3, and -1 is before the start.
    EXPECT_THROW(pcQSort(k, 0, 4), rtl::RangeError);
    EXPECT_THROW(pcQSort(k, -1, 2), rtl::RangeError);
    rtl::DynArray<TQSORT> empty;
    // An empty array with the range 0 to -1 is accepted.
    EXPECT_NO_THROW(pcQSort(empty, 0, -1));
}

} // namespace
