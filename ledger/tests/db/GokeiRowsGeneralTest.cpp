// Total-line rows of the general trial balance from the data set's ACCTOTALNAME, and the
// two transactions of the data module that the engine's readings rely on.

#include "LedgerFixture.h"

#include "ledger/general/GokeiRowsGeneral.h"

namespace {

class GokeiRowsGeneralTest : public LedgerFixture {
protected:
    // Total lines: rows 1 and 2 balance-sheet lines, 5/6/11/19 with names of their own
    // for the financial statements, 26 and 30 either side of "4000", 28 only in trial
    // balances, 29 and 35 the cost-of-sales and manufacturing lines, 40 twice (one line per
    // statement kind), 42 and 45 P/L lines a department statement leaves out, 47 the line
    // only the financial statements show.
    void seedTotalLines()
    {
        const char* lines[] = {
            "1, '1120', 'P1', 0, NULL, 0",   "2, '1180', 'P2', 0, NULL, 0",    "5, '1390', 'P5', 1, 'K5', 0",
            "6, '1580', 'P6', 1, 'K6', 0",   "11, '1900', 'P11', 1, 'K11', 0", "19, '3280', 'P19', 1, 'K19', 0",
            "26, '3999', 'P26', 0, NULL, 0", "30, '4000', 'P30', 0, NULL, 0",  "28, '4800', 'P28', 0, NULL, 2",
            "29, '5250', 'P29', 0, NULL, 0", "35, '5880', 'P35', 0, NULL, 0",  "40, '7280', 'A40', 0, NULL, 1",
            "40, '7281', 'B40', 0, NULL, 2", "42, '8180', 'P42', 0, NULL, 0",  "45, '8400', 'P45', 0, NULL, 0",
            "47, '9000', 'P47', 0, NULL, 0",
        };
        for (const char* l : lines)
            exec(QStringLiteral("INSERT INTO ACCTOTALNAME (ARRAYNUM, KGROUP, PLUSNAME, KESSAN_USE, KESSAN_TEXT, "
                                "KESKUBUN) VALUES (%1)")
                     .arg(QString::fromUtf8(l)));
    }
    void setDepartments(int bumon)
    {
        exec(QStringLiteral("INSERT INTO ACCDEF1 (REC, BUMON) VALUES (1, %1)").arg(bumon));
    }
    QString key(int n) { return keys[n].Key; }
    QString name(int n) { return rows[n].KAMOKU.KNAME; }
};

const QString hidden = QStringLiteral(u"\uFF9F");

TEST_F(GokeiRowsGeneralTest, TrialBalanceLinesTakeCodesNamesFlagsAndKeys)
{
    seedTotalLines();
    TReadingGeneral r = reading(0, 0, 2);
    pcSetGokeiRowsGeneral(r, false);

    EXPECT_EQ(rows[1].KAMOKU.GROUPM1, QStringLiteral("1120"));
    EXPECT_EQ(rows[1].KAMOKU.GROUPM2, QStringLiteral("1120"));
    EXPECT_EQ(key(1), QStringLiteral("1120"));
    EXPECT_EQ(keys[1].Rec, 1);
    EXPECT_EQ(rows[26].KAMOKU.BPFLG, QStringLiteral("B"));
    EXPECT_EQ(rows[30].KAMOKU.BPFLG, QStringLiteral("P"));
    EXPECT_EQ(name(5), QStringLiteral("P5"));   // no financial-statement names outside 10/30
    EXPECT_EQ(key(28), QStringLiteral("4800")); // a trial-balance line
    // Two lines on row 40: the later one in code order wins codes and name; the key is
    // set by the line of this statement kind.
    EXPECT_EQ(rows[40].KAMOKU.GROUPM1, QStringLiteral("7281"));
    EXPECT_EQ(name(40), QStringLiteral("B40"));
    EXPECT_EQ(key(40), QStringLiteral("7281"));
    // The cost-of-sales line takes the manufacturing line's name.
    EXPECT_EQ(name(29), QStringLiteral("P35"));
    EXPECT_EQ(name(35), QStringLiteral("P35"));
    // Row 47 is hidden in every statement but the financial statements.
    EXPECT_EQ(key(47), hidden);
    EXPECT_TRUE(rows[47].KAMOKU.GROUPM1.isEmpty());
    EXPECT_EQ(name(47), QStringLiteral("P47"));
    // Lines 1180/1280/1380 stay in a trial balance.
    EXPECT_EQ(key(2), QStringLiteral("1180"));
    // A row no line names keeps the high key.
    EXPECT_EQ(key(3), hidden);
}

TEST_F(GokeiRowsGeneralTest, FinancialStatementNamesAndHiddenLinesByBalanceType)
{
    const struct {
        int balanceType;
        const char16_t *n5, *n6, *n11, *n19;
    } cases[] = {
        {10, u"【K5】", u"（K6）", u"P11", u"K19"},
        {30, u"【K5】", u"（K6）", u"P11", u"K19"},
        {20, u"P5", u"P6", u"P11", u"P19"},
    };
    seedTotalLines();
    for (const auto& c : cases) {
        pcInitBalanceRecs(rows, keys);
        TReadingGeneral r = reading(4, c.balanceType, 1);
        pcSetGokeiRowsGeneral(r, false);
        SCOPED_TRACE(c.balanceType);
        EXPECT_EQ(name(5), QString::fromUtf16(c.n5));
        EXPECT_EQ(name(6), QString::fromUtf16(c.n6));
        EXPECT_EQ(name(11), QString::fromUtf16(c.n11));
        EXPECT_EQ(name(19), QString::fromUtf16(c.n19));
        EXPECT_EQ(key(28), hidden);                 // a trial-balance line
        EXPECT_EQ(key(40), QStringLiteral("7280")); // the statement's own line keys row 40
        EXPECT_EQ(rows[40].KAMOKU.GROUPM1, QStringLiteral("7281"));
        EXPECT_EQ(key(47), QStringLiteral("9000"));
        for (int n : {2, 3, 4}) { // lines 1180, 1280, 1380
            EXPECT_EQ(key(n), hidden) << n;
            EXPECT_TRUE(rows[n].KAMOKU.GROUPM1.isEmpty() && rows[n].KAMOKU.GROUPM2.isEmpty()) << n;
        }
        EXPECT_EQ(name(2), QStringLiteral("P2"));
    }
}

TEST_F(GokeiRowsGeneralTest, DepartmentStatementsLeaveOutBalanceSheetAndClosingLines)
{
    const struct {
        bool scope;
        int bumon;
        bool hides;
    } cases[] = {{true, 1, true}, {true, 0, false}, {false, 1, false}};
    seedTotalLines();
    bool seeded = false;
    for (const auto& c : cases) {
        if (!seeded || c.bumon != 1) {
            exec(QStringLiteral("DELETE FROM ACCDEF1"));
            setDepartments(c.bumon);
            seeded = true;
        }
        if (DM->IBTransactionDATSS.inTransaction()) // a reading ends its snapshot
            DM->IBTransactionDATSS.commit();
        pcInitBalanceRecs(rows, keys);
        TReadingGeneral r = reading(0, c.scope ? 3 : 0, 2);
        pcSetGokeiRowsGeneral(r, c.scope);
        SCOPED_TRACE(testing::Message() << c.scope << " " << c.bumon);
        for (int n : {1, 26, 42, 45}) {
            EXPECT_EQ(key(n) == hidden, c.hides) << n;
            EXPECT_EQ(name(n).isEmpty(), c.hides) << n;
            EXPECT_EQ(rows[n].KAMOKU.GROUPM1.isEmpty(), c.hides) << n;
        }
        for (int n : {28, 30, 35, 40}) // P/L lines outside 8180..8400 stay
            EXPECT_NE(key(n), hidden) << n;
    }
}

TEST_F(GokeiRowsGeneralTest, ALineOutsideTheArraysIsARangeError)
{
    for (int n : {500, -1}) {
        exec(QStringLiteral("DELETE FROM ACCTOTALNAME"));
        exec(QStringLiteral("INSERT INTO ACCTOTALNAME (ARRAYNUM, KGROUP, PLUSNAME) VALUES (%1, '1120', 'X')").arg(n));
        TReadingGeneral r = reading(0, 0, 2);
        EXPECT_THROW(pcSetGokeiRowsGeneral(r, false), rtl::RangeError) << n;
        EXPECT_FALSE(query->active()) << n; // closed on the way out
    }
    // A key array shorter than the rows counts too.
    exec(QStringLiteral("DELETE FROM ACCTOTALNAME"));
    exec(QStringLiteral("INSERT INTO ACCTOTALNAME (ARRAYNUM, KGROUP, PLUSNAME) VALUES (45, '8400', 'X')"));
    keys.setLength(40);
    TReadingGeneral r = reading(0, 0, 2);
    EXPECT_THROW(pcSetGokeiRowsGeneral(r, false), rtl::RangeError);
    EXPECT_TRUE(rows[45].KAMOKU.GROUPM1.isEmpty()); // checked before anything was written
}

// The readings run in the snapshot transaction: what another program commits meanwhile
// stays out of the reading until the snapshot ends, while the ordinary transaction sees
// it; a query opened after a commit starts a new snapshot.
TEST_F(GokeiRowsGeneralTest, SnapshotTransactionKeepsItsViewUntilItEnds)
{
    auto count = [](fb::Query& q) {
        q.close();
        q.setSql(QStringLiteral("SELECT COUNT(*) AS N FROM ACCTOTALNAME"));
        q.open();
        const int n = q.fieldByName(QStringLiteral("N")).asInteger();
        q.close();
        return n;
    };
    auto plain = fnNewQuery(QStringLiteral("ACCDAT"), false);
    ASSERT_TRUE(plain);
    EXPECT_EQ(count(*query), 0);
    ASSERT_TRUE(DM->IBTransactionDATSS.inTransaction()); // started by the open
    exec(QStringLiteral("INSERT INTO ACCTOTALNAME (ARRAYNUM, KGROUP) VALUES (1, '1120')"));
    EXPECT_EQ(count(*query), 0);
    EXPECT_EQ(count(*plain), 1);
    DM->IBTransactionDATSS.commit();
    EXPECT_EQ(count(*query), 1);
    EXPECT_TRUE(DM->IBTransactionDATSS.inTransaction());
    if (DM->IBTransactionDAT.inTransaction())
        DM->IBTransactionDAT.commit();
}

} // namespace
