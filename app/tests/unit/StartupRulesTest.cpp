/*
 * Covers three start-up helpers: the text splitter TMojiBunkatu in its delimited and length-cut
 * modes, the version comparison startup::isVersionAtLeast, and fnChoseiPixcel. The delimited cases
 * run as a parameterised suite; each case gives a text, a delimiter and the expected items. The
 * other checks are plain tables or single asserts.
 */
#include "app/core/StartupRules.h"
#include "app/WizardForm.h"
#include "app/core/ExportTextSplitter.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

struct SplitCase {
    const char* text;
    char delimiter;
    QStringList items;
};

class ExportSplitterTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(ExportSplitterTest, DelimitedSplitIsNotStrict)
{
    ComDataExp::TMojiBunkatu s;
    s.setDelimiter(QLatin1Char(GetParam().delimiter));
    s.Execute(QString::fromUtf8(GetParam().text));
    QStringList got;
    for (int i = 0; i < s.ItemCount(); ++i)
        got << s.ItemGetter(i);
    EXPECT_EQ(got, GetParam().items);
    // Indexes outside 0 to ItemCount minus 1 give an empty string instead of throwing.
    EXPECT_EQ(s.ItemGetter(s.ItemCount()), QString());
    EXPECT_EQ(s.ItemGetter(-1), QString());
}

// Spaces around items are trimmed, and a space also separates items when the delimiter is a comma.
// Quotes keep a delimiter inside an item, and a doubled quote stands for one quote. A trailing
// delimiter adds an empty item, and an empty or blank text still gives one empty item.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExportSplitterTest,
    ::testing::Values(SplitCase{"17.2.15", '.', {"17", "2", "15"}}, SplitCase{"17.0", '.', {"17", "0"}},
                      SplitCase{"ab cd,ef", ',', {"ab", "cd", "ef"}}, SplitCase{"\"a,b\",c", ',', {"a,b", "c"}},
                      SplitCase{"\"say \"\"hi\"\"\",x", ',', {"say \"hi\"", "x"}}, SplitCase{"a,", ',', {"a", ""}},
                      SplitCase{"", ',', {""}}, SplitCase{"   ", ',', {""}}, SplitCase{"  a , b ", ',', {"a", "b"}},
                      SplitCase{"a,,b", ',', {"a", "", "b"}}));

TEST(ExportSplitterLength, PieceNeverEndsOnTheFirstHalfOfATwoUnitCharacter)
{
    ComDataExp::TMojiBunkatu s;
    // Cutting at 16 units, twenty letters give pieces of 16 and 4.
    s.Execute(QStringLiteral("abcdefghijklmnopqrst"), 16);
    ASSERT_EQ(s.ItemCount(), 2);
    EXPECT_EQ(s.ItemGetter(0).size(), 16);
    EXPECT_EQ(s.ItemGetter(1), QStringLiteral("qrst"));

    const QString emoji = QString::fromUcs4(U"\U0001F600");
    // With fifteen letters before a surrogate pair, the cut falls before the pair. The first piece
    // keeps 15 units and the pair starts the second.
    s.Execute(QStringLiteral("abcdefghijklmno") + emoji + QStringLiteral("xyz"), 16);
    ASSERT_EQ(s.ItemCount(), 2);
    EXPECT_EQ(s.ItemGetter(0), QStringLiteral("abcdefghijklmno"));
    EXPECT_EQ(s.ItemGetter(1), emoji + QStringLiteral("xyz"));

    // An empty text still gives one empty item, and a length of 1 is refused with
    // invalid_argument.
    s.Execute(QString(), 16);
    EXPECT_EQ(s.ItemCount(), 1);
    EXPECT_EQ(s.ItemGetter(0), QString());
    EXPECT_THROW(s.Execute(QStringLiteral("abc"), 1), std::invalid_argument);
}

TEST(VersionGate, InstalledAgainstRequired)
{
    const struct {
        const char* installed;
        const char* required;
        bool atLeast;
    } cases[] = {
        {"16.9.99", "17.0.0", false},  {"17.0.0", "17.0.0", true}, {"17", "17.0.0", true},
        {"17.2.15", "17.0.0", true},   {"", "17.0.0", false},      {"17.0.0.1", "17.0.0", false},
        {"abc", "17.0.0", false},      {"18.x", "17.0.0", true},   {"0.0.1", "0.0.0", true},
        {"0.0.0", "0.0.0", false},     // the installed version must be above 0
        {"16.100.0", "17.0.0", false}, // a part of 100 or more does not spill into the major
    };
    for (const auto& c : cases)
        EXPECT_EQ(startup::isVersionAtLeast(QString::fromUtf8(c.installed), QString::fromUtf8(c.required)), c.atLeast)
            << c.installed << " vs " << c.required;
}

TEST(ChoseiPixcel, FrameHeightsUpToFourGiveZero)
{
    // Heights up to 4 give 0; above that, 5 gives 2 and 8 gives 8.
    EXPECT_EQ(fnChoseiPixcel(0), 0);
    EXPECT_EQ(fnChoseiPixcel(4), 0);
    EXPECT_EQ(fnChoseiPixcel(5), 2);
    EXPECT_EQ(fnChoseiPixcel(8), 8);
}

} // namespace
