// The fund-category table of the cash-flow statement for general and medical data.

#include "ledger/shared/FundCategoryTable.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class FundCategoryTableTest : public ::testing::Test {
protected:
    // Resetting in both SetUp and TearDown keeps the shared SikinguriRecord from carrying one
    // test's fill into the next, so every test starts from the empty table that
    // EmptyUntilFilledAndReplacedCompletelyByTheNextFill checks first.
    void SetUp() override { resetSikinguriRecord(); }
    void TearDown() override { resetSikinguriRecord(); }

    // Lists, in table order, the codes of the rows whose third column is filled; those rows carry
    // a section caption and close that section.
    static std::vector<int> sectionEnds()
    {
        std::vector<int> ends;
        for (int i = 0; i < SikinguriRecord.length(); ++i)
            if (!SikinguriRecord[i][2].isEmpty())
                ends.push_back(SikinguriRecord[i][0].toInt());
        return ends;
    }
};

// One expected table per data-kind flag: its row count, the caption of code 11, the
// section-closing codes and the caption of code 35.
struct ListCase {
    int flag;
    int length;
    const char16_t* first;        // caption of code 11
    std::vector<int> sectionEnds; // codes of the lines that close a section
    const char16_t* code35;       // caption of code 35
};

// Lets gtest name a failing parameter by its flag alone.
void PrintTo(const ListCase& c, std::ostream* os) { *os << "flag " << c.flag; }

class FundListTest : public FundCategoryTableTest, public ::testing::WithParamInterface<ListCase> {};

TEST_P(FundListTest, FillsTheListOfTheDataKind)
{
    const ListCase& c = GetParam();
    SetSikinguriRecord(static_cast<std::uint8_t>(c.flag));
    // ASSERT stops the test on a wrong length, because the indexed checks below would otherwise
    // read the wrong rows or past the end.
    ASSERT_EQ(SikinguriRecord.length(), c.length);

    // Row 0 is always a placeholder: code "0", a full-width dash and no section caption.
    EXPECT_EQ(SikinguriRecord[0][0], QStringLiteral("0"));
    EXPECT_EQ(SikinguriRecord[0][1], QString(QChar(0xFF0D))); // full-width hyphen-minus
    EXPECT_EQ(SikinguriRecord[0][2], QString());
    EXPECT_EQ(SikinguriRecord[1][0], QStringLiteral("11"));
    EXPECT_EQ(SikinguriRecord[1][1], QString::fromUtf16(c.first));
    const int last = SikinguriRecord.high();
    EXPECT_EQ(SikinguriRecord[last][0], QStringLiteral("99"));
    EXPECT_EQ(SikinguriRecord[last][1], QStringLiteral("流動性現預金"));

    EXPECT_EQ(sectionEnds(), c.sectionEnds);
    // Six section-closing rows are expected, two per section, and s steps through them each time a
    // captioned row is met.
    const QString sections[] = {QStringLiteral("（経常収支）"),   QStringLiteral("（経常収支）"),
                                QStringLiteral("（設備等収支）"), QStringLiteral("（設備等収支）"),
                                QStringLiteral("（財務収支）"),   QStringLiteral("（財務収支）")};
    int s = 0;
    for (int i = 0; i <= last; ++i) {
        if (SikinguriRecord[i][2].isEmpty())
            continue;
        EXPECT_EQ(SikinguriRecord[i][2], sections[s++]) << i;
        EXPECT_TRUE(SikinguriRecord[i][1].startsWith(QStringLiteral("その他の"))) << i;
    }
    // Codes are texts in ascending order ("0" before "11", "47" or "46" before "99").
    for (int i = 1; i <= last; ++i)
        EXPECT_LT(SikinguriRecord[i - 1][0], SikinguriRecord[i][0]) << i;
    // Code 35 is found by its text rather than an index, because flag 1 has one row fewer and its
    // rows sit at other positions.
    for (int i = 0; i <= last; ++i) {
        if (SikinguriRecord[i][0] == QStringLiteral("35")) {
            EXPECT_EQ(SikinguriRecord[i][1], QString::fromUtf16(c.code35));
        }
    }
}

// Flags 0 and 2 must give the same 39-row table; flag 1 gives 38 rows with its own captions and
// section ends.
INSTANTIATE_TEST_SUITE_P(Kinds, FundListTest,
                         ::testing::Values(ListCase{1, 38, u"窓口収入", {17, 30, 32, 35, 40, 46}, u"その他の支出"},
                                           ListCase{0, 39, u"現金売上", {18, 30, 32, 36, 42, 47}, u"法人税等"},
                                           ListCase{2, 39, u"現金売上", {18, 30, 32, 36, 42, 47}, u"法人税等"}));

// Filling with 1 and then 0 must leave only the flag-0 table: 39 rows, code 47 at index 37, and no
// flag-1 caption left behind.
TEST_F(FundCategoryTableTest, EmptyUntilFilledAndReplacedCompletelyByTheNextFill)
{
    EXPECT_TRUE(SikinguriRecord.empty());
    SetSikinguriRecord(1);
    SetSikinguriRecord(0);
    ASSERT_EQ(SikinguriRecord.length(), 39);
    EXPECT_EQ(SikinguriRecord[38 - 1][0], QStringLiteral("47"));
    for (int i = 0; i < SikinguriRecord.length(); ++i) {
        EXPECT_NE(SikinguriRecord[i][1], QStringLiteral("窓口収入")) << i;
        EXPECT_NE(SikinguriRecord[i][1], QStringLiteral("医業未収金回収")) << i;
    }
    // Refilling with 1 must shrink the table back to 38 rows, so no row of the longer table
    // survives.
    SetSikinguriRecord(1);
    ASSERT_EQ(SikinguriRecord.length(), 38);
    EXPECT_EQ(SikinguriRecord[36][0], QStringLiteral("46"));
}

} // namespace
