// The engine's row arrays: their size by data kind, the clearing before a reading, the
// ratio rounding of the composition ratios and the rounding modes the engine asks for.

#include "ledger/shared/BalanceRows.h"

#include "common/AccInf.h"
#include "common/ConsumptionTax.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Builds amounts from decimal literals; expected values such as 12.3 are made the same way as the
// results they are compared with.
Currency money(double v) { return Currency::fromDouble(v); }

// The data kind lives in the global AccInf, so each test starts and ends with it reset.
class BalanceRowsTest : public ::testing::Test {
protected:
    void SetUp() override { resetAccInf(); }
    void TearDown() override { resetAccInf(); }
};

TEST_F(BalanceRowsTest, RowCountFollowsTheDataKind)
{
    const struct {
        int kind;
        int rows;
    } cases[] = {{0, 500}, {1, 700}, {2, 500}};
    for (const auto& c : cases) {
        // Setting AccInf is enough between calls because fnBalanceRecMax reads the kind each time.
        AccInf.ZaimuDataType = static_cast<TBrZaimuDataType>(c.kind);
        EXPECT_EQ(fnBalanceRecMax(), c.rows) << "kind " << c.kind;
    }
}

TEST(KouseiRatioTest, OneDecimalHalfAwayFromZero)
{
    // The ratio is multiplied by 100 and rounded to one decimal, with halves going away from zero.
    // 0.0625 becomes 6.25 and then 6.3, -0.0625 becomes -6.3, and 0.00049 becomes 0.049 and then
    // 0.0 with either sign. 0.0625 is exact in binary, so that case is a true tie.
    const struct {
        double ratio;
        double percent;
    } cases[] = {
        {0.12345, 12.3},   {-0.12355, -12.4}, {0.0625, 6.3},   {-0.0625, -6.3}, {1.0, 100.0},
        {12.3456, 1234.6}, {0.00049, 0.0},    {-0.00049, 0.0}, {0.0, 0.0},      {-1.0, -100.0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fnRoundKouseiRatio(c.ratio), money(c.percent)) << c.ratio;
}

TEST(KouseiRatioTest, ARatioBeyondTheAmountRangeIsAnOverflow)
{
    // A ratio of 1e15 is 1e17 as a percentage, beyond the amount range; infinity and NaN raise the
    // same OverflowError.
    for (double r : {1e15, -1e15, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()})
        EXPECT_THROW(fnRoundKouseiRatio(r), rtl::OverflowError) << r;
    // The largest ratios that still fit come through exactly.
    EXPECT_EQ(fnRoundKouseiRatio(9.1e11), Currency::fromUnits(91'000'000'000'000LL));
}

// The engine rounds its sub-line ratios up whenever a fraction remains, and truncates its
// weighted tax sums; these are the common routine's modes it passes for that.
TEST(EngineRoundingTest, TheModesTheEngineCallsRoundUpAndTruncate)
{
    // KOUSEI_ROUND_UP_MODE moves any remaining fraction away from zero: 123.45 to 124, -123.45 to
    // -124, 0.0001 to 1. It leaves whole amounts such as 2 alone. TRUNCATE_MODE drops the fraction
    // toward zero: 99.9999 to 99, -0.5 to 0, -123.45 to -123.
    const struct {
        int mode;
        double amount, result;
    } cases[] = {
        {KOUSEI_ROUND_UP_MODE, 123.45, 124}, {KOUSEI_ROUND_UP_MODE, 2.0, 2}, {KOUSEI_ROUND_UP_MODE, -123.45, -124},
        {KOUSEI_ROUND_UP_MODE, 0.0001, 1},   {TRUNCATE_MODE, 99.9999, 99},   {TRUNCATE_MODE, -0.5, 0},
        {TRUNCATE_MODE, -123.45, -123},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fnRoundTax(c.mode, money(c.amount)), money(c.result)) << c.mode << " " << c.amount;
}

// A row with every field set to something other than its zero value.
TBALANCE dirtyRow()
{
    // Every field is set to something other than its default, so the clearing test can tell
    // cleared fields from kept ones.
    TBALANCE r;
    const Currency one = Currency::fromUnits(1);
    r.SISETU = {QStringLiteral("S"),   QStringLiteral("SN"), 1,   QStringLiteral("CL"), 2, 3,
                QStringLiteral("ADD"), QStringLiteral("NO"), true};
    r.BUMON.BCODE = QStringLiteral("B");
    r.BUMON.BNAME = QStringLiteral("BN");
    r.BUMON.ACCCLAS = 4;
    r.BUMON.HAIBUNRITU.fill(one);
    TKMKREC& k = r.KAMOKU;
    for (QString* s : {&k.KCODE, &k.USERCODE, &k.GROUPM1, &k.GROUPM2, &k.GROUPR1, &k.GROUPR2, &k.KKANA, &k.KNAME,
                       &k.HOJOSW, &k.BPFLG, &k.KEIHKUBU})
        *s = QStringLiteral("x");
    // Each listed int is set to 7; the fields that clearing keeps are later expected to still hold
    // 7.
    for (int* n :
         {&k.REC,       &k.USE,     &k.BLDAC,     &k.DAC,       &k.ACCCLAS,   &k.CLASLOCK, &k.DELFLG,  &k.TAX_LCODE,
          &k.TAX_RCODE, &k.TAX_NUM, &k.FUN_LCODE, &k.FUN_RCODE, &k.CFCODE,    &k.EXT1_KS,  &k.EXT1_A4, &k.EXT1_A3,
          &k.EXT2_A4,   &k.EXT2_A3, &k.EXT3_A4,   &k.EXT3_A3,   &k.EXT4_A4,   &k.EXT4_A3,  &k.EXTER1,  &k.EXTER2,
          &k.EXTER3,    &k.EXTER4,  &k.HOJBAN,    &k.USEDEF,    &k.ZEIRITUKBN})
        *n = 7;
    // The last int, ZEIRITUKBN, is 8 here and survives clearing, while REC and both tax codes go
    // to 0.
    r.HOJO = {QStringLiteral("K"), QStringLiteral("H"), QStringLiteral("HK"), QStringLiteral("HN"), 5, 6, 7, 8};
    r.KAISIZAN = r.KKousei = one;
    // The count and the sub-line array length agree at 2. Clearing resets the count but leaves the
    // array and its lines.
    r.HOJONUM = 2;
    r.HOJOUTIWAKE.setLength(2);
    r.HOJOUTIWAKE[1].KAISIZAN = one;
    // The work record indexes, counter and REFER are set so that their survival through clearing
    // is visible.
    r.WMSTREC = 11;
    r.WSUBREC = 12;
    r.WCNT = 13;
    r.WFLG = 14;
    r.WNUM1 = r.WNUM2 = r.WNUM3 = r.WNUM4 = r.WNUM5 = one;
    // These previous-year amounts are not cleared.
    r.ZENKI = r.ZENKI_KOUSEI = r.SAGAKU = r.ZENKIHI = one;
    for (TPeriodAmounts* a : {&r.KARSUM, &r.KASSUM, &r.EZANDAKA, &r.TZANDAKA, &r.KOUSEI})
        a->fill(one);
    r.YOSAN.fill(one);
    r.YKOUSEI.fill(one);
    for (auto& s : r.PROYOSAN)
        s.fill(one);
    r.PROJISSEKI.fill(one);
    r.PROJISSEKIKBN.fill(1);
    r.REFER = 15;
    r.TOUKI_KISHU = one;
    r.KAISIZAN_A.fill(one);
    return r;
}

TEST(ClearBalanceRecTest, ClearsExactlyTheFieldsAReadingFills)
{
    // The dirty row stays unchanged as the base from which the expected row is built.
    const TBALANCE before = dirtyRow();
    TBALANCE row = before;
    pcClearBalanceRec(row);

    // The expected row: the dirty row with the cleared fields set by hand.
    TBALANCE expected = before;
    // Only SCODE, SNAME and BUMEX of SISETU are cleared; the class, address and number fields keep
    // their values.
    expected.SISETU.SCODE.clear();
    expected.SISETU.SNAME.clear();
    expected.SISETU.BUMEX = 0;
    expected.BUMON.BCODE.clear();
    expected.BUMON.BNAME.clear();
    expected.BUMON.HAIBUNRITU.fill(Currency());
    // In the account record every string and the listed ints are cleared. ACCCLAS, CLASLOCK,
    // CFCODE, the EXT2 to EXT4 codes, EXTER1 to EXTER4, HOJBAN and ZEIRITUKBN keep their values.
    TKMKREC& k = expected.KAMOKU;
    k.KCODE = k.USERCODE = k.GROUPM1 = k.GROUPM2 = k.GROUPR1 = k.GROUPR2 = k.KKANA = k.KNAME = k.HOJOSW = k.BPFLG =
        k.KEIHKUBU = QString();
    k.REC = k.USE = k.BLDAC = k.DAC = k.DELFLG = k.TAX_LCODE = k.TAX_RCODE = k.TAX_NUM = k.FUN_LCODE = k.FUN_RCODE =
        k.EXT1_A4 = k.EXT1_A3 = k.EXT1_KS = k.USEDEF = 0;
    expected.HOJO.KCODE = expected.HOJO.HCODE = expected.HOJO.HKANA = expected.HOJO.HNAME = QString();
    expected.HOJO.REC = expected.HOJO.TAX_LCODE = expected.HOJO.TAX_RCODE = 0;
    expected.HOJONUM = 0;
    expected.KAISIZAN = expected.KKousei = expected.TOUKI_KISHU = Currency();
    expected.WNUM1 = expected.WNUM2 = expected.WNUM3 = expected.WNUM4 = expected.WNUM5 = Currency();
    expected.KAISIZAN_A.fill(Currency());
    // WFLG is the only work int that is cleared; WMSTREC, WSUBREC, WCNT and REFER stay.
    expected.WFLG = 0;
    for (TPeriodAmounts* a :
         {&expected.KARSUM, &expected.KASSUM, &expected.EZANDAKA, &expected.TZANDAKA, &expected.KOUSEI})
        a->fill(Currency());
    expected.YOSAN.fill(Currency());
    expected.YKOUSEI.fill(Currency());
    for (auto& s : expected.PROYOSAN)
        s.fill(Currency());
    expected.PROJISSEKI.fill(Currency());
    expected.PROJISSEKIKBN.fill(0);

    // Field by field where the records have no comparison of their own.
    EXPECT_EQ(row.SISETU.SCODE, expected.SISETU.SCODE);
    // The SISETU fields outside the cleared three keep what dirtyRow set.
    EXPECT_EQ(row.SISETU.SCLASNAME, QStringLiteral("CL"));
    EXPECT_EQ(row.SISETU.ACCCLAS, 2);
    EXPECT_EQ(row.SISETU.SUBCLAS, 3);
    EXPECT_EQ(row.SISETU.SADD, QStringLiteral("ADD"));
    EXPECT_EQ(row.SISETU.SNUMBER, QStringLiteral("NO"));
    EXPECT_TRUE(row.SISETU.CLASBOOL);
    EXPECT_TRUE(row.SISETU.SNAME.isEmpty());
    EXPECT_EQ(row.SISETU.BUMEX, 0);
    EXPECT_TRUE(row.BUMON.BCODE.isEmpty() && row.BUMON.BNAME.isEmpty());
    EXPECT_EQ(row.BUMON.ACCCLAS, 4);
    // Amount arrays are compared whole, unlike the records.
    EXPECT_EQ(row.BUMON.HAIBUNRITU, expected.BUMON.HAIBUNRITU);
    const TKMKREC& a = row.KAMOKU;
    for (const QString* s : {&a.KCODE, &a.USERCODE, &a.GROUPM1, &a.GROUPM2, &a.GROUPR1, &a.GROUPR2, &a.KKANA, &a.KNAME,
                             &a.HOJOSW, &a.BPFLG, &a.KEIHKUBU})
        EXPECT_TRUE(s->isEmpty());
    for (const int* n : {&a.REC, &a.USE, &a.BLDAC, &a.DAC, &a.DELFLG, &a.TAX_LCODE, &a.TAX_RCODE, &a.TAX_NUM,
                         &a.FUN_LCODE, &a.FUN_RCODE, &a.EXT1_A4, &a.EXT1_A3, &a.EXT1_KS, &a.USEDEF})
        EXPECT_EQ(*n, 0);
    // Every kept int field of the account record still holds 7.
    for (const int* n : {&a.ACCCLAS, &a.CLASLOCK, &a.CFCODE, &a.EXT2_A4, &a.EXT2_A3, &a.EXT3_A4, &a.EXT3_A3, &a.EXT4_A4,
                         &a.EXT4_A3, &a.EXTER1, &a.EXTER2, &a.EXTER3, &a.EXTER4, &a.HOJBAN, &a.ZEIRITUKBN})
        EXPECT_EQ(*n, 7);
    EXPECT_TRUE(row.HOJO.KCODE.isEmpty() && row.HOJO.HCODE.isEmpty() && row.HOJO.HKANA.isEmpty() &&
                row.HOJO.HNAME.isEmpty());
    EXPECT_EQ(row.HOJO.REC, 0);
    EXPECT_EQ(row.HOJO.TAX_LCODE, 0);
    EXPECT_EQ(row.HOJO.TAX_RCODE, 0);
    EXPECT_EQ(row.HOJO.ZEIRITUKBN, 8);
    EXPECT_EQ(row.HOJONUM, 0);
    ASSERT_EQ(row.HOJOUTIWAKE.length(), 2); // kept, lines untouched
    EXPECT_EQ(row.HOJOUTIWAKE[1].KAISIZAN, Currency::fromUnits(1));
    EXPECT_EQ(row.WMSTREC, 11);
    EXPECT_EQ(row.WSUBREC, 12);
    EXPECT_EQ(row.WCNT, 13);
    EXPECT_EQ(row.WFLG, 0);
    EXPECT_EQ(row.REFER, 15);
    // Each single amount that clearing resets must now be zero.
    for (Currency c :
         {row.KAISIZAN, row.KKousei, row.WNUM1, row.WNUM2, row.WNUM3, row.WNUM4, row.WNUM5, row.TOUKI_KISHU})
        EXPECT_TRUE(c.isZero());
    // The four previous-year amounts keep the value one from dirtyRow.
    for (Currency c : {row.ZENKI, row.ZENKI_KOUSEI, row.SAGAKU, row.ZENKIHI})
        EXPECT_EQ(c, Currency::fromUnits(1));
    EXPECT_EQ(row.KAISIZAN_A, expected.KAISIZAN_A);
    EXPECT_EQ(row.KARSUM, expected.KARSUM);
    EXPECT_EQ(row.KASSUM, expected.KASSUM);
    EXPECT_EQ(row.EZANDAKA, expected.EZANDAKA);
    EXPECT_EQ(row.TZANDAKA, expected.TZANDAKA);
    EXPECT_EQ(row.KOUSEI, expected.KOUSEI);
    EXPECT_EQ(row.YOSAN, expected.YOSAN);
    EXPECT_EQ(row.YKOUSEI, expected.YKOUSEI);
    EXPECT_EQ(row.PROYOSAN, expected.PROYOSAN);
    EXPECT_EQ(row.PROJISSEKI, expected.PROJISSEKI);
    EXPECT_EQ(row.PROJISSEKIKBN, expected.PROJISSEKIKBN);
}

TEST(InitBalanceRecsTest, EveryKeyTakesTheHighKeyAndItsOwnRow)
{
    rtl::DynArray<TBALANCE> rows;
    rtl::DynArray<TQSORT> keys;
    // Both arrays hold 500 entries, the row count of the general kinds.
    rows.setLength(500);
    keys.setLength(500);
    // A dirty row and a preset key show that initialising overwrites what the arrays already hold.
    rows[7] = dirtyRow();
    keys[3] = {QStringLiteral("1100"), 99};
    pcInitBalanceRecs(rows, keys);
    // Every key gets the same key string and the index of its own row, so key i starts out
    // pointing at row i.
    for (int i = 0; i < 500; ++i) {
        ASSERT_EQ(keys[i].Key, QStringLiteral(u"\uFF9F")) << i;
        ASSERT_EQ(keys[i].Rec, i);
    }
    EXPECT_TRUE(rows[7].KAMOKU.KCODE.isEmpty());
    // Index -32 is valid in the period arrays, and the cleared row is zero there too.
    EXPECT_TRUE(rows[7].TZANDAKA[-32].isZero());
    // The fields checked here behave as in pcClearBalanceRec: the sub-line array, WSUBREC, WCNT
    // and ZENKI survive.
    EXPECT_EQ(rows[7].HOJOUTIWAKE.length(), 2);
    EXPECT_EQ(rows[7].WSUBREC, 12);
    EXPECT_EQ(rows[7].WCNT, 13);
    EXPECT_EQ(rows[7].ZENKI, Currency::fromUnits(1));
}

TEST(InitBalanceRecsTest, AShortKeyArrayIsARangeErrorAfterTheRowsBeforeIt)
{
    rtl::DynArray<TBALANCE> rows;
    rtl::DynArray<TQSORT> keys;
    rows.setLength(500);
    // The key array is one entry short, so index 499 has a row but no key.
    keys.setLength(499);
    for (int i : {0, 498, 499})
        rows[i] = dirtyRow();
    // The throw comes at index 499, after rows 0 to 498 and their keys were handled, so
    // initialising goes index by index rather than comparing lengths first.
    EXPECT_THROW(pcInitBalanceRecs(rows, keys), rtl::RangeError);
    EXPECT_TRUE(rows[0].KAMOKU.KCODE.isEmpty());
    EXPECT_TRUE(rows[498].KAMOKU.KCODE.isEmpty());
    // Key 498, the last one in range, was written before the failure.
    EXPECT_EQ(keys[498].Rec, 498);
    EXPECT_TRUE(rows[499].KAMOKU.KCODE.isEmpty()); // cleared before its key was found missing
}

} // namespace
