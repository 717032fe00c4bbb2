// Reading a data set's basic information prepares the installed engine for its kind: the
// statement layout and the fund-category table of a corporation or of a medical
// corporation.

#include "data/tests/DataSetFixture.h"

#include "ledger/BalanceEngineSetup.h"
#include "ledger/shared/FundCategoryTable.h"
#include "ledger/shared/LayoutTables.h"

namespace {

struct KindCase {
    dbschema::DataSetVariant variant;
    int dataType;
    int sumNum5900;    // where the line 5900 adds its amounts
    const char* plEnd; // the last line of the profit-and-loss statement
    int fundEntries;
    const char16_t* fund12; // caption of fund category 12
};

void PrintTo(const KindCase& c, std::ostream* os) { *os << "data type " << c.dataType; }

class AccInfoEngineTest : public DataSetFixture, public ::testing::WithParamInterface<KindCase> {
protected:
    void SetUp() override
    {
        setUpWith(GetParam().variant);
        if (HasFatalFailure())
            return;
        resetLayoutTables();
        resetSikinguriRecord();
        installBalanceEngine(); // in place of the fixture's recording double
    }
    void TearDown() override
    {
        DataSetFixture::TearDown();
        resetLayoutTables();
        resetSikinguriRecord();
    }
};

TEST_P(AccInfoEngineTest, TheDataKindChoosesTheLayoutAndTheFundTable)
{
    const KindCase& c = GetParam();
    exec(QStringLiteral("INSERT INTO ACCDEF1 (REC, DATATYPE, CODETYPE, SIME, KAISINO, KISHU, KIMATU, KAISI) "
                        "VALUES (1, %1, 1, 99, 1, '2024-04-01', '2025-03-31', '2024-04-01')")
             .arg(c.dataType));
    ASSERT_TRUE(DM->fnGetAccInfo()) << messages.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(AccInf.ZaimuDataType, c.dataType == 3 ? brztDunholt : brztBasic);
    EXPECT_EQ(SUMNUM_5900, c.sumNum5900);
    EXPECT_EQ(KEYGROUP_PLEND, QString::fromLatin1(c.plEnd));
    ASSERT_EQ(SikinguriRecord.length(), c.fundEntries);
    EXPECT_EQ(SikinguriRecord[2][1], QString::fromUtf16(c.fund12));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, AccInfoEngineTest,
    ::testing::Values(KindCase{dbschema::DataSetVariant::General, 1, 36, "8400", 39, u"売掛金回収"},
                      KindCase{dbschema::DataSetVariant::Medical, 3, 32, "9600", 38, u"医業未収金回収"}));

} // namespace
