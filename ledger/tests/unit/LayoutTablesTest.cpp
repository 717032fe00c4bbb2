// The statement layout: the general and medical layouts as the engine's readings use
// them, and the texts that other parts of the system read.

#include "ledger/shared/LayoutTables.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

struct Pair {
    int code;
    std::uint16_t* arrayNum;
    std::uint16_t* sumNum;
};
struct MedRow {
    int n;
    std::uint16_t* arrayNum;
};
struct MedCode {
    QString digits; // the four digits of the variable's name
    QString* var;
};

#define P(c)                                                                                                           \
    Pair { c, &ARRAYNUM_##c, &SUMNUM_##c }
#define M(n)                                                                                                           \
    MedRow { n, &ARRAYNUM_MED##n }
#define G(c)                                                                                                           \
    MedCode { QStringLiteral(#c).left(4), &MEDGROUP_##c }

// The 45 total lines of the general layout, in declaration order (pair k is line k).
const std::vector<Pair> kPairs = {P(1120), P(1180), P(1280), P(1380), P(1390), P(1580), P(1680), P(1780), P(1790),
                                  P(1880), P(1900), P(2180), P(2280), P(2380), P(2800), P(3180), P(3210), P(3270),
                                  P(3280), P(3310), P(3330), P(3340), P(3480), P(3580), P(3680), P(3800), P(3900),
                                  P(4800), P(5250), P(5400), P(5580), P(5680), P(5780), P(5830), P(5880), P(5900),
                                  P(6180), P(6200), P(7180), P(7280), P(7300), P(8180), P(8280), P(8290), P(8400)};
const std::vector<MedRow> kMedRows = {M(18), M(19), M(20), M(25), M(26), M(27), M(28), M(29), M(30),
                                      M(31), M(34), M(35), M(36), M(37), M(38), M(39), M(40), M(41),
                                      M(42), M(48), M(49), M(50), M(51), M(52), M(53)};
const std::vector<MedCode> kMedCodes = {
    G(3450),  G(3460),  G(3470),  G(4115),  G(4180),  G(4215),  G(4280),  G(4315),  G(4380),  G(4480),  G(6110A),
    G(6110B), G(6120A), G(6180B), G(6130A), G(6210B), G(6180A), G(6220B), G(6210A), G(6230B), G(6280A), G(6280B),
    G(6310A), G(6310B), G(6380A), G(6380B), G(6410A), G(6410B), G(6480A), G(6480B), G(6510A), G(6510B), G(6580A),
    G(6580B), G(6610A), G(6610B), G(6680A), G(6680B), G(6710A), G(6710B), G(6780A), G(6780B), G(6810A), G(6810B),
    G(6880A), G(6880B), G(6900A), G(6950B), G(8300),  G(9280),  G(9380),  G(9480),  G(9580),  G(9600)};

#undef P
#undef M
#undef G

class LayoutTablesTest : public ::testing::Test {
protected:
    void SetUp() override { resetLayoutTables(); }
    void TearDown() override { resetLayoutTables(); }
};

TEST_F(LayoutTablesTest, TheListsCoverEveryVariable)
{
    EXPECT_EQ(kPairs.size(), 45u);
    EXPECT_EQ(kMedRows.size(), 25u);
    EXPECT_EQ(kMedCodes.size(), 54u);
}

TEST_F(LayoutTablesTest, LoadValuesAreTheGeneralRowsWithTheMedicalCodes)
{
    for (std::size_t k = 0; k < kPairs.size(); ++k) {
        EXPECT_EQ(*kPairs[k].arrayNum, k + 1) << kPairs[k].code;
        EXPECT_EQ(*kPairs[k].sumNum, k + 1) << kPairs[k].code;
    }
    for (const MedRow& m : kMedRows)
        EXPECT_EQ(*m.arrayNum, 0) << m.n;
    for (const MedCode& c : kMedCodes)
        EXPECT_EQ(*c.var, c.digits);
    EXPECT_EQ(KGROUP_8400, QStringLiteral("8400"));
    EXPECT_EQ(KEYGROUP_PLEND, QStringLiteral("8400"));
    EXPECT_EQ(KEYGROUP_5510, QStringLiteral("5510"));
}

// Flag 1 is the only medical flag; every other byte gives the general layout.
class GeneralFlagTest : public LayoutTablesTest, public ::testing::WithParamInterface<int> {};

TEST_P(GeneralFlagTest, EveryLineHasItsOwnRowAndNoMedicalCodeMatches)
{
    pcSetLayoutTables(1); // the general layout must replace the medical one completely
    pcSetLayoutTables(static_cast<std::uint8_t>(GetParam()));
    for (std::size_t k = 0; k < kPairs.size(); ++k) {
        EXPECT_EQ(*kPairs[k].arrayNum, k + 1) << kPairs[k].code;
        EXPECT_EQ(*kPairs[k].sumNum, k + 1) << kPairs[k].code;
    }
    for (const MedRow& m : kMedRows)
        EXPECT_EQ(*m.arrayNum, 0) << m.n;
    for (const MedCode& c : kMedCodes)
        EXPECT_EQ(*c.var, QStringLiteral("****")) << c.digits.toStdString();
    EXPECT_EQ(KGROUP_6200, QStringLiteral("6200"));
    EXPECT_EQ(KGROUP_8290, QStringLiteral("8290"));
    EXPECT_EQ(KGROUP_8400, QStringLiteral("8400"));
    EXPECT_EQ(KEYGROUP_PLEND, QStringLiteral("8400"));
    EXPECT_EQ(KEYGROUP_5510, QStringLiteral("5510"));
    EXPECT_EQ(KEYGROUP_5820, QStringLiteral("5820"));
    EXPECT_EQ(KEYGROUP_3900, QStringLiteral("3900"));
}

INSTANTIATE_TEST_SUITE_P(Flags, GeneralFlagTest, ::testing::Values(0, 2, 255));

TEST_F(LayoutTablesTest, MedicalLayoutPlacesEachOfItsFiftyThreeLinesOnce)
{
    pcSetLayoutTables(1);
    // Every row 1..53 belongs to exactly one line: a general line kept by the medical
    // layout or a line of the medical layout alone.
    std::multiset<int> rows;
    for (const Pair& p : kPairs)
        if (*p.arrayNum != 0)
            rows.insert(*p.arrayNum);
    for (const MedRow& m : kMedRows) {
        EXPECT_EQ(*m.arrayNum, m.n);
        rows.insert(*m.arrayNum);
    }
    std::multiset<int> expected;
    for (int r = 1; r <= 53; ++r)
        expected.insert(r);
    EXPECT_EQ(rows, expected);

    // A line adds into its own row, except three lines without a row of their own.
    for (const Pair& p : kPairs) {
        if (p.code == 5900 || p.code == 6200 || p.code == 8290)
            continue;
        EXPECT_EQ(*p.sumNum, *p.arrayNum) << p.code;
    }
    EXPECT_EQ(ARRAYNUM_5900, 0);
    EXPECT_EQ(SUMNUM_5900, 32);
    EXPECT_EQ(SUMNUM_5900, ARRAYNUM_4800);
    EXPECT_EQ(ARRAYNUM_6200, 0);
    EXPECT_EQ(SUMNUM_6200, 42);
    EXPECT_EQ(SUMNUM_6200, ARRAYNUM_MED42);
    EXPECT_EQ(ARRAYNUM_8290, 0);
    EXPECT_EQ(SUMNUM_8290, 48);
    EXPECT_EQ(SUMNUM_8290, ARRAYNUM_MED48);
    // Lines the medical statements do not have.
    EXPECT_EQ(ARRAYNUM_2380, 0);
    EXPECT_EQ(SUMNUM_2380, 0);
    EXPECT_EQ(ARRAYNUM_8400, 0);
    EXPECT_EQ(ARRAYNUM_3340, 17);
    EXPECT_EQ(ARRAYNUM_7300, 45);
}

TEST_F(LayoutTablesTest, MedicalLayoutRecodesSevenLinesAndItsKeyCopies)
{
    pcSetLayoutTables(1);
    for (const MedCode& c : kMedCodes)
        EXPECT_EQ(*c.var, c.digits);
    const std::pair<QString*, const char*> recoded[] = {
        {&KGROUP_6200, "6950"}, {&KGROUP_7100, "7110"}, {&KGROUP_7200, "7210"}, {&KGROUP_8100, "8110"},
        {&KGROUP_8200, "8210"}, {&KGROUP_8290, "8300"}, {&KGROUP_8400, "9280"}};
    for (const auto& [var, code] : recoded)
        EXPECT_EQ(*var, QString::fromLatin1(code));
    EXPECT_EQ(KGROUP_3340, QStringLiteral("3340"));
    EXPECT_EQ(KEYGROUP_PLEND, QStringLiteral("9600"));
    EXPECT_EQ(KEYGROUP_5510, QStringLiteral("****"));
    EXPECT_EQ(KEYGROUP_5820, QStringLiteral("****"));
    EXPECT_EQ(KEYGROUP_1900, QStringLiteral("1900"));
    EXPECT_EQ(KEYGROUP_7300, QStringLiteral("7300"));
}

TEST_F(LayoutTablesTest, CallingTwiceWithTheSameFlagGivesTheSameState)
{
    pcSetLayoutTables(1);
    pcSetLayoutTables(1);
    EXPECT_EQ(KGROUP_8400, QStringLiteral("9280")); // not re-coded a second time
    EXPECT_EQ(KEYGROUP_PLEND, QStringLiteral("9600"));
    EXPECT_EQ(SUMNUM_5900, 32);
}

// The codes that the data module and the journal interchange read hold the same value at
// load time and in both layouts, so they may be read before a data set is opened.
TEST_F(LayoutTablesTest, CodesReadOutsideTheEngineNeverChange)
{
    const std::pair<QString*, const char*> shared[] = {
        {&KGROUP_4100, "4100"}, {&KGROUP_5510, "5510"}, {&KGROUP_5580, "5580"},
        {&KGROUP_5680, "5680"}, {&KGROUP_5688, "5688"}, {&KGROUP_5780, "5780"},
        {&KGROUP_5790, "5790"}, {&KGROUP_5880, "5880"}, {&KGROUP_5685, "5685"}};
    for (int flag : {-1, 1, 0, 1}) {
        if (flag >= 0)
            pcSetLayoutTables(static_cast<std::uint8_t>(flag));
        for (const auto& [var, code] : shared)
            EXPECT_EQ(*var, QString::fromLatin1(code)) << "flag " << flag;
    }
}

TEST(PeriodTablesTest, SlotsMonthsAndClosingPeriodsAgree)
{
    // A month's period slot (period - 1) maps back to that month; closing slots are the
    // fourth of each quarter and give the quarter's last month.
    for (int m = 1; m <= 12; ++m)
        EXPECT_EQ(KIKAN_MONTH[MONTH_KIKAN[m] - 1], m) << m;
    EXPECT_EQ(MONTH_KIKAN[3], 4);
    EXPECT_EQ(MONTH_KIKAN[12], 16);
    EXPECT_EQ(MONTH_KIKAN[1], 1);
    for (int slot = 0; slot <= 15; ++slot) {
        EXPECT_EQ(KIKAN_KESSAN[slot], slot % 4 == 3 ? 1 : 0) << slot;
        if (KIKAN_KESSAN[slot] == 1) {
            EXPECT_EQ(KIKAN_MONTH[slot], KIKAN_MONTH[slot - 1]) << slot;
        }
    }
    EXPECT_EQ(KIKAN_MONTH[15], 12);
    EXPECT_THROW(MONTH_KIKAN[0], rtl::RangeError);
    EXPECT_THROW(KIKAN_MONTH[16], rtl::RangeError);
}

} // namespace
