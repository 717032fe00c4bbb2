// The engine's set-up as the data module reaches it: installed at start-up, it switches
// the layout and the fund table together with the medical flag.

#include "ledger/BalanceEngineSetup.h"
#include "data/BalanceEngineSeams.h"
#include "ledger/shared/FundCategoryTable.h"
#include "ledger/shared/LayoutTables.h"

#include <gtest/gtest.h>

namespace {

class BalanceEngineSetupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetLayoutTables();
        resetSikinguriRecord();
        installBalanceEngine();
    }
    void TearDown() override
    {
        installBalanceEngineSeams(nullptr);
        resetLayoutTables();
        resetSikinguriRecord();
    }
};

struct KindCase {
    bool medical;
    int sumNum5900;    // where the line 5900 adds its amounts
    const char* plEnd; // the last line of the profit-and-loss statement
    const char* kgroup8400;
    int fundEntries;
    const char16_t* fund12; // caption of fund category 12
};

void PrintTo(const KindCase& c, std::ostream* os) { *os << (c.medical ? "medical" : "general"); }

class BalanceEngineKindTest : public BalanceEngineSetupTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(BalanceEngineKindTest, DataModuleCallsSetUpTheLayoutAndTheFundTable)
{
    const KindCase& c = GetParam();
    // The other kind first, so that every value below comes from this kind's call.
    balanceEngineSeams().pcSetLayoutTables(!c.medical);
    balanceEngineSeams().SetSikinguriRecord(!c.medical);

    balanceEngineSeams().pcSetLayoutTables(c.medical);
    balanceEngineSeams().SetSikinguriRecord(c.medical);
    EXPECT_EQ(SUMNUM_5900, c.sumNum5900);
    EXPECT_EQ(KEYGROUP_PLEND, QString::fromLatin1(c.plEnd));
    EXPECT_EQ(KGROUP_8400, QString::fromLatin1(c.kgroup8400));
    ASSERT_EQ(SikinguriRecord.length(), c.fundEntries);
    EXPECT_EQ(SikinguriRecord[2][0], QStringLiteral("12"));
    EXPECT_EQ(SikinguriRecord[2][1], QString::fromUtf16(c.fund12));
}

INSTANTIATE_TEST_SUITE_P(Kinds, BalanceEngineKindTest,
                         ::testing::Values(KindCase{true, 32, "9600", "9280", 38, u"医業未収金回収"},
                                           KindCase{false, 36, "8400", "8400", 39, u"売掛金回収"}));

TEST_F(BalanceEngineSetupTest, LayoutAndFundTableAreIndependentCalls)
{
    balanceEngineSeams().pcSetLayoutTables(true);
    EXPECT_EQ(MEDGROUP_9600, QStringLiteral("9600"));
    EXPECT_TRUE(SikinguriRecord.empty()); // the fund table waits for its own call
}

} // namespace
