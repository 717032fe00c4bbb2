// Offsetting of discounted and endorsed notes against notes receivable, on rows alone
// (the balance reading's form finds the notes rows by account code).

#include "ledger/general/TegataSosaiGeneral.h"

#include "common/AccInf.h"
#include "ledger/shared/BalanceRows.h"
#include "ledger/shared/LayoutTables.h"
#include "platform/firebird/Statement.h"

#include <gtest/gtest.h>

namespace {

// Amounts are built from whole units, so the expected figures below read as plain integers.
Currency units(std::int64_t n) { return Currency::fromUnits(n); }

class TegataSosaiGeneralTest : public ::testing::Test {
protected:
    // Rows and keys are sized to 500 so that rows 48 to 60 and fnFindTegataRow's limit of 499 fall
    // inside them. The three notes codes are the single letters that account() writes into KCODE,
    // which is how the offsetting finds its rows.
    void SetUp() override
    {
        resetAccInf();
        AccInf.UKETORI_TEGATA = QStringLiteral("U");
        AccInf.WARIBIKI_TEGATA = QStringLiteral("W");
        AccInf.URAGAKI_TEGATA = QStringLiteral("E");
        rows.setLength(500);
        keys.setLength(500);
        pcInitBalanceRecs(rows, keys);
    }
    void TearDown() override { resetAccInf(); }

    // An account row with an opening, sums of periods 1 and 2 and previous-year balances.
    void account(int r, const char* code, int dac, std::int64_t opening, std::int64_t base)
    {
        // Example for the debit-natured base 100: period 1 moves 100 - 50 = 50 and period 2 moves
        // 10 - 0 = 10, so TZANDAKA[16] is TZANDAKA[0] + 60. Each previous-year slot gets base + k
        // or opening + k, so every slot differs and the tests can compare them one by one.
        TBALANCE& row = rows[r];
        row.KAMOKU.KCODE = QString::fromLatin1(code);
        row.KAMOKU.USERCODE = row.KAMOKU.KCODE + QStringLiteral("1");
        row.KAMOKU.GROUPM1 = row.KAMOKU.GROUPM2 = QStringLiteral("1200");
        row.KAMOKU.KNAME = QStringLiteral("N") + row.KAMOKU.KCODE;
        row.KAMOKU.BPFLG = QStringLiteral("B");
        row.KAMOKU.DAC = dac;
        row.KAISIZAN = units(opening);
        row.KARSUM[1] = units(base);
        row.KASSUM[1] = units(base / 2);
        row.KARSUM[2] = units(base / 10);
        for (int k = -15; k <= 0; ++k) {
            row.EZANDAKA[k] = units(base + k);
            row.TZANDAKA[k] = units(opening + k);
        }
        // Only classes 1 and 4 count as debit-natured here. A credit-natured base of 40 gives 20 -
        // 40 = -20 in period 1 and 0 - 4 = -4 in period 2.
        const bool debit = dac == 1 || dac == 4;
        for (int k = 1; k <= 16; ++k) {
            row.EZANDAKA[k] = debit ? row.KARSUM[k] - row.KASSUM[k] : row.KASSUM[k] - row.KARSUM[k];
            row.TZANDAKA[k] = row.TZANDAKA[k - 1] + row.EZANDAKA[k];
        }
        // The key is GROUPM1 followed by USERCODE, so "U" on row 51 gets "1200U1", the key checked
        // after the move.
        keys[r] = {row.KAMOKU.GROUPM1 + row.KAMOKU.USERCODE, r};
    }

    // The tests read the fixture's rows and keys after calling on the reading, so its changes show
    // there.
    TReadingGeneral reading() { return TReadingGeneral{rows, keys, query, 0, 0, 3}; }

    rtl::DynArray<TBALANCE> rows;
    rtl::DynArray<TQSORT> keys;
    fb::Query query;
};

TEST_F(TegataSosaiGeneralTest, TheSourceIsCombinedIntoNotesReceivableAndMovedToItsRow)
{
    account(51, "U", 1, 1000, 100);
    account(52, "W", 3, 200, 40);
    // The target's previous-year slot is preset to show that the move leaves it alone.
    rows[48].TZANDAKA[-3] = units(77); // the target's previous year stays as it was
    // These copies are taken before the call so the results can be compared with the figures as
    // they were.
    const TBALANCE u = rows[51], s = rows[52];
    TReadingGeneral r = reading();
    // The notes-receivable row is 51, the source is 52 and the target is 48.
    pcTegataSosaiRow(r, 51, 52, 48);

    const TBALANCE& nu = rows[51];
    // The credit-natured source subtracts: 1,000 - 200 = 800.
    EXPECT_EQ(nu.KAISIZAN, units(800));
    for (int k = -15; k <= 0; ++k) {
        EXPECT_EQ(nu.TZANDAKA[k], u.TZANDAKA[k] - s.TZANDAKA[k]) << k;
        EXPECT_EQ(nu.EZANDAKA[k], u.EZANDAKA[k] - s.EZANDAKA[k]) << k;
    }
    // Period sums add whatever the class: 100 + 40 debits and 50 + 20 credits, so the
    // debit-natured balance moves by 140 - 70 = 70.
    EXPECT_EQ(nu.KARSUM[1], units(140));
    EXPECT_EQ(nu.KASSUM[1], units(70));
    EXPECT_EQ(nu.EZANDAKA[1], units(70));
    EXPECT_EQ(nu.TZANDAKA[1], nu.TZANDAKA[0] + units(70));
    // Period 2 adds 10 + 4 debits with no credits, so 70 + 14 on top of the previous-year balance.
    EXPECT_EQ(nu.TZANDAKA[16], nu.TZANDAKA[0] + units(70) + units(14));

    // The target takes the source's account data and period figures, while its previous-year slots
    // stay as they were.
    const TBALANCE& t = rows[48];
    EXPECT_EQ(t.KAMOKU.KCODE, QStringLiteral("W"));
    EXPECT_EQ(t.KAMOKU.USERCODE, QStringLiteral("W1"));
    EXPECT_EQ(t.KAMOKU.KNAME, QStringLiteral("NW"));
    EXPECT_EQ(t.KAMOKU.DAC, 3);
    EXPECT_EQ(t.KAISIZAN, units(200));
    for (int k = 1; k <= 16; ++k) {
        EXPECT_EQ(t.KARSUM[k], s.KARSUM[k]) << k;
        EXPECT_EQ(t.TZANDAKA[k], s.TZANDAKA[k]) << k;
    }
    EXPECT_EQ(t.TZANDAKA[-3], units(77));
    EXPECT_TRUE(t.TZANDAKA[0].isZero());

    // The source row is emptied and its key is set to HIGH_KEY. The notes receivable keeps its own
    // key.
    const TBALANCE& ns = rows[52];
    EXPECT_TRUE(ns.KAISIZAN.isZero());
    for (int k = -15; k <= 16; ++k)
        EXPECT_TRUE(ns.EZANDAKA[k].isZero() && ns.TZANDAKA[k].isZero()) << k;
    EXPECT_TRUE(ns.KARSUM[1].isZero() && ns.KASSUM[1].isZero());
    EXPECT_EQ(keys[52].Key, HIGH_KEY);
    EXPECT_EQ(keys[51].Key, QStringLiteral("1200U1"));
}

// A discounted-notes account kept as a contra inside the assets (DAC 2) is credit-natured
// as well: its opening and its previous-year balances both reduce the notes receivable.
TEST_F(TegataSosaiGeneralTest, ACreditNaturedSourceReducesOpeningAndPreviousYearAlike)
{
    // The sign is +1 only for class 1. For class 3 the opening is 1,000 - 200 = 800, and
    // TZANDAKA[0] is (1,000 + 0) - (200 + 0) = 800. For class 1 both are 1,200.
    for (int dac : {2, 3, 1}) {
        // Rows are reset on each pass so that one class's move does not carry into the next.
        pcInitBalanceRecs(rows, keys);
        account(51, "U", 1, 1000, 100);
        account(52, "W", dac, 200, 40);
        const TBALANCE u = rows[51], s = rows[52];
        TReadingGeneral r = reading();
        pcTegataSosaiRow(r, 51, 52, 48);
        const int sign = dac == 1 ? 1 : -1;
        EXPECT_EQ(rows[51].KAISIZAN, u.KAISIZAN + s.KAISIZAN * sign) << dac;
        EXPECT_EQ(rows[51].TZANDAKA[0], u.TZANDAKA[0] + s.TZANDAKA[0] * sign) << dac;
    }
}

// In each case, row 48 is filled from the discounted-notes account and row 49 from the endorsed
// one.
TEST_F(TegataSosaiGeneralTest, RowsAreFoundByCodeAndOneAccountForBothKindsCountsOnce)
{
    const struct {
        const char *waribiki, *uragaki;
        bool uketoriPresent;
        bool row48, row49;
    } cases[] = {
        {"W", "E", true, true, true},
        {"W", "W", true, true, false},   // the same account named twice: offset once, into 48
        {"X", "E", true, false, true},   // no discounted-notes row
        {"W", "E", false, false, false}, // no notes receivable: nothing moves
    };
    for (const auto& c : cases) {
        pcInitBalanceRecs(rows, keys);
        AccInf.WARIBIKI_TEGATA = QString::fromLatin1(c.waribiki);
        AccInf.URAGAKI_TEGATA = QString::fromLatin1(c.uragaki);
        if (c.uketoriPresent)
            account(51, "U", 1, 1000, 100);
        account(52, "W", 3, 200, 40);
        account(53, "E", 3, 300, 60);
        const TBALANCE w = rows[52];
        TReadingGeneral r = reading();
        // The last argument, 53, is the last filled row that is searched.
        pcTegataSosai(r, TTegataRows{}, true, 53);
        SCOPED_TRACE(testing::Message() << c.waribiki << c.uragaki << c.uketoriPresent);
        EXPECT_EQ(rows[48].KAMOKU.KCODE.isEmpty(), !c.row48);
        EXPECT_EQ(rows[49].KAMOKU.KCODE.isEmpty(), !c.row49);
        // A source's opening is zeroed exactly when it was moved to its target row.
        EXPECT_EQ(rows[52].KAISIZAN.isZero(), c.row48);
        EXPECT_EQ(rows[53].KAISIZAN.isZero(), c.row49);
        if (!c.uketoriPresent) {
            EXPECT_EQ(rows[52].KARSUM, w.KARSUM);
        }
    }
}

// A result of 0 means not found. The limit is inclusive: a limit of 60 finds the row at 60, but a
// limit of 59 does not.
TEST_F(TegataSosaiGeneralTest, RowsAboveTheLastFilledRowAreNotSearched)
{
    account(51, "U", 1, 1000, 100);
    account(60, "W", 3, 200, 40);
    TReadingGeneral r = reading();
    EXPECT_EQ(fnFindTegataRow(r, QStringLiteral("W"), true, 59), 0);
    EXPECT_EQ(fnFindTegataRow(r, QStringLiteral("W"), true, 60), 60);
    EXPECT_EQ(fnFindTegataRow(r, QStringLiteral("U"), true, 499), 51);
}

} // namespace
