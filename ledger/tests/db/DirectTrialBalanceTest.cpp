// The direct trial balance of a department group over the hand-worked ledger (HandLedger.h):
// the figures below are worked out by hand from the ledger's rows, not read back from the
// code.

#include "HandLedger.h"

#include "ledger/shared/DirectDriver.h"
#include "ledger/shared/DirectPass.h"
#include "ledger/shared/LedgerError.h"

#include <cstdio>

namespace {

Currency u(std::int64_t n) { return Currency::fromUnits(n); }

struct Expected {
    int row;
    const char* kcode;
    std::int64_t opening;
    std::vector<std::tuple<int, std::int64_t, std::int64_t>> periods; // period, debit, credit
    std::int64_t closing;
};

class DirectTrialBalanceTest : public HandLedger {
protected:
    int read(int tax, int haibun = 0, const char* group = "G1", int layout = 0)
    {
        return pcReadSisanhyoDirect(rows, keys, setting(layout, tax, "", 0, group, 0, haibun));
    }
    void expectRows(const std::vector<Expected>& expected)
    {
        for (const Expected& e : expected) {
            const TBALANCE& r = rows[e.row];
            SCOPED_TRACE(dumpRow(r, keys[e.row]).toStdString());
            EXPECT_EQ(r.KAMOKU.KCODE, QString::fromLatin1(e.kcode));
            EXPECT_EQ(r.KAISIZAN, u(e.opening));
            EXPECT_EQ(r.TOUKI_KISHU, u(e.opening));
            EXPECT_EQ(r.KAISIZAN_A[0], u(e.opening));
            for (int m = 1; m <= 16; ++m) {
                std::int64_t kar = 0, kas = 0;
                for (const auto& [p, d, c] : e.periods)
                    if (p == m) {
                        kar = d;
                        kas = c;
                    }
                EXPECT_EQ(r.KARSUM[m], u(kar)) << "period " << m;
                EXPECT_EQ(r.KASSUM[m], u(kas)) << "period " << m;
            }
            EXPECT_EQ(r.TZANDAKA[16], u(e.closing));
        }
    }
    void expectEntry(int row, int i, const char* code, const char* name, std::int64_t opening,
                     std::vector<std::tuple<int, std::int64_t, std::int64_t>> periods, std::int64_t closing)
    {
        ASSERT_LT(i, rows[row].HOJOUTIWAKE.length()) << dumpRow(rows[row], keys[row]).toStdString();
        const THOJOUTIWAKE& e = rows[row].HOJOUTIWAKE[i];
        SCOPED_TRACE(dumpRow(rows[row], keys[row]).toStdString());
        EXPECT_EQ(e.HCODE, QString::fromLatin1(code));
        EXPECT_EQ(e.HNAME, QString::fromUtf8(name));
        EXPECT_EQ(e.KAISIZAN, u(opening));
        EXPECT_EQ(e.TOUKI_KISHU, u(opening));
        for (const auto& [p, d, c] : periods) {
            EXPECT_EQ(e.KARSUM[p], u(d)) << code << " period " << p;
            EXPECT_EQ(e.KASSUM[p], u(c)) << code << " period " << p;
        }
        EXPECT_EQ(e.TZANDAKA[16], u(closing));
    }
};

TEST_F(DirectTrialBalanceTest, StandardLayoutOfADepartmentGroupIncludingTax)
{
    EXPECT_EQ(read(0), 56);
    // Departments 10 and 20 only; K990 (group 9900) is never shown.
    expectRows({
        {51, "K111", 1500, {{1, 300, 0}, {2, 0, 100}, {5, 200, 0}}, 1900},
        {52, "K131", 2750, {{1, 1177, 0}, {2, 440, 0}, {3, 10, 0}, {16, 0, 500}}, 3877},
        {53, "K190", 0, {}, 0},
        {54, "K310", 0, {}, 0},
        {55, "K410", 0, {{1, 0, 1100}, {2, 0, 550}}, 1650}, // credit nature
        {56, "K610", 0, {{1, 440, 0}}, 440},
    });
    EXPECT_EQ(rows[55].EZANDAKA[1], u(1100));
    EXPECT_EQ(rows[51].TZANDAKA[2], u(1700));
    EXPECT_EQ(keys[51].Key, QStringLiteral("1110111 "));
    EXPECT_EQ(keys[55].Key, QStringLiteral("4100410 "));
    EXPECT_EQ(rows[52].KAMOKU.KNAME, QString::fromUtf8("売掛金"));
    // The own part first (it has figures), then the sub-accounts of HOJOMST; H09 has no
    // HOJOMST row, so its 50 and 77 stay in the account row only, and no empty entry is left.
    EXPECT_EQ(rows[52].HOJONUM, 3);
    EXPECT_EQ(rows[52].HOJOUTIWAKE.length(), 3);
    expectEntry(52, 0, " ", "売掛金", 0, {{3, 10, 0}}, 10);
    expectEntry(52, 1, "H01", "A社", 2000, {{1, 1100, 0}, {16, 0, 500}}, 2600);
    expectEntry(52, 2, "H02", "B社", 700, {{2, 440, 0}}, 1140);
    EXPECT_EQ(rows[51].HOJONUM, 0); // no sub-accounts besides the own part
    EXPECT_FALSE(DM->IBTransactionDATSS.inTransaction());
}

TEST_F(DirectTrialBalanceTest, ExcludingTaxTheSuspenseAccountsTakeTheTaxSums)
{
    EXPECT_EQ(read(1), 56);
    expectRows({
        {52, "K131", 2550, {{1, 1077, 0}, {2, 396, 0}, {3, 10, 0}, {16, 0, 500}}, 3533},
        {53, "K190", 0, {{1, 40, 0}}, 40},               // paid tax of department 10
        {54, "K310", 0, {{1, 0, 100}, {2, 0, 50}}, 150}, // received tax of departments 10 and 20
        {55, "K410", 0, {{1, 0, 1000}, {2, 0, 495}}, 1495},
        {56, "K610", 0, {{1, 400, 0}}, 400},
    });
    expectEntry(52, 1, "H01", "A社", 1800, {{1, 1000, 0}}, 2300);
}

TEST_F(DirectTrialBalanceTest, AllocationSharesTheCommonDepartmentOutByTheRatios)
{
    EXPECT_EQ(read(0, 1), 56);
    // K111: S1/10 1000 + 300 x 50 % (ratio number KAISINO 4) = 1150; S2/20 500 + 100 x 29 %
    // = 529. Period 1: 300 + 100 x 33.33 % = 333.
    // K131: S1/10 2050 + 100 x 50 % = 2100; S2/20 700. Period 1: 1177 + 100 x 33.33 % = 1210.
    // K410: period 1 1100 + 330 x 33.33 % = 1209 (109.989 truncated).
    expectRows({
        {51, "K111", 1679, {{1, 333, 0}, {2, 0, 100}, {5, 200, 0}}, 2112},
        {52, "K131", 2800, {{1, 1210, 0}, {2, 440, 0}, {3, 10, 0}, {16, 0, 500}}, 3960},
        {55, "K410", 0, {{1, 0, 1209}, {2, 0, 550}}, 1759},
    });
    // The breakdown keeps the build pass's three entries; each pass adds into its own codes.
    EXPECT_EQ(rows[52].HOJONUM, 3);
    expectEntry(52, 0, " ", "売掛金", 0, {{3, 10, 0}}, 10);
    expectEntry(52, 1, "H01", "A社", 2050, {{1, 1133, 0}, {16, 0, 500}}, 2683);
    expectEntry(52, 2, "H02", "B社", 700, {{2, 440, 0}}, 1140);
}

TEST_F(DirectTrialBalanceTest, AllocatedTaxSumsJustBelowAUnitAreTruncated)
{
    read(1, 1);
    // Received tax: department 00's 30 x 33.33 % = 9.999 -> 9, plus department 10's 100.
    // The pass of S2 does not reach K310, which has no balance rows there, so department
    // 20's 50 is not added.
    expectRows({{54, "K310", 0, {{1, 0, 109}}, 109}});
}

TEST_F(DirectTrialBalanceTest, TheOpeningShareUsesTheStartMonthAsRatioNumber)
{
    // KAISINO 1 without department management of every account: the accounts take no
    // opening share, the sub-accounts still do, with ratio number 1 (33.33 %).
    AccInf.KAISINO = 1;
    AccInf.BUMON_KANRI = 1;
    read(0, 1);
    expectRows({{51, "K111", 1500, {{1, 333, 0}, {2, 0, 100}, {5, 200, 0}}, 1933}});
    expectEntry(52, 1, "H01", "A社", 2033, {{1, 1133, 0}}, 2666);
    // KAISINO 1 with BUMON 2: the share with ratio 1: 300 x 33.33 % = 99, 100 x 66.67 % = 66.
    clearRows();
    AccInf.BUMON_KANRI = 2;
    read(0, 1);
    expectRows({{51, "K111", 1665, {{1, 333, 0}, {2, 0, 100}, {5, 200, 0}}, 2098}});
}

TEST_F(DirectTrialBalanceTest, SubAccountsAreGroupedByCodeWhateverPeriodsTheyHold)
{
    // H01 loses its middle periods and H02 every period but 2 (no period-16 row): each is
    // still completed on its own, with sums of its own.
    exec(QStringLiteral("DELETE FROM KAMOKU_MS WHERE KCODE = 'K131' AND HCODE = 'H01' AND MNUM BETWEEN 2 AND 15"));
    exec(QStringLiteral("DELETE FROM KAMOKU_MS WHERE KCODE = 'K131' AND HCODE = 'H02' AND MNUM <> 2"));
    read(0);
    EXPECT_EQ(rows[52].HOJONUM, 3);
    expectEntry(52, 0, " ", "売掛金", 0, {{3, 10, 0}}, 10);
    expectEntry(52, 1, "H01", "A社", 2000, {{1, 1100, 0}, {2, 0, 0}, {16, 0, 500}}, 2600);
    expectEntry(52, 2, "H02", "B社", 700, {{1, 0, 0}, {2, 440, 0}, {16, 0, 0}}, 1140);
}

TEST_F(DirectTrialBalanceTest, OwnPartWithoutFiguresGetsNoEntry)
{
    exec(QStringLiteral("UPDATE KAMOKU_MS SET KAR_NUK = 0 WHERE KCODE = 'K131' AND HCODE = ' '"));
    read(0);
    EXPECT_EQ(rows[52].HOJONUM, 2);
    expectEntry(52, 0, "H01", "A社", 2000, {}, 2600);
}

TEST_F(DirectTrialBalanceTest, ATaxKindOtherThan0Or1IsRefusedBeforeAnyRead)
{
    for (int tax : {2, -1}) {
        try {
            read(tax);
            FAIL() << tax;
        } catch (const ELedgerError& e) {
            EXPECT_TRUE(e.text().contains(QStringLiteral(u"税区分%1は").arg(tax))) << e.what();
        }
        EXPECT_TRUE(rows[51].KAMOKU.KCODE.isEmpty());
        EXPECT_FALSE(DM->IBTransactionDATSS.inTransaction());
    }
}

TEST_F(DirectTrialBalanceTest, RangeErrorsNameWhereTheyHappened)
{
    exec(QStringLiteral("UPDATE KAMOKU_MS SET MNUM = 17 WHERE KCODE = 'K610' AND MNUM = 1 AND BCODE = '10'"));
    try {
        read(0);
        FAIL();
    } catch (const ELedgerError& e) {
        EXPECT_TRUE(e.context().join(QLatin1Char(' ')).contains(QStringLiteral("K610"))) << e.what();
        EXPECT_EQ(e.text(), QStringLiteral(u"期間17が1～16の範囲外です。"));
    }
    EXPECT_FALSE(DM->IBTransactionDATSS.inTransaction()); // the driver's transaction is rolled back

    // More accounts than rows.
    clearRows();
    rows.setLength(53);
    keys.setLength(53);
    EXPECT_THROW(read(0), ELedgerError);
}

TEST_F(DirectTrialBalanceTest, LayoutLinesSumTheirAccounts)
{
    EXPECT_EQ(read(0, 0, "G1", 1), 55);
    // A4 line 1130 carries K131 and K190: no code, the first account's name.
    const TBALANCE& line = rows[52];
    EXPECT_EQ(line.KAMOKU.KCODE, QStringLiteral("-"));
    EXPECT_EQ(line.KAMOKU.KNAME, QString::fromUtf8("売掛金"));
    EXPECT_EQ(line.KAISIZAN, u(2750));
    EXPECT_EQ(line.KARSUM[1], u(1177));
    EXPECT_EQ(line.HOJONUM, 0);
    EXPECT_EQ(rows[53].KAMOKU.KNAME, QString::fromUtf8("仮受消費税等"));
    EXPECT_EQ(rows[54].KAMOKU.KCODE, QStringLiteral("K410")); // caption equal to the name
    EXPECT_EQ(keys[54].Key, QStringLiteral("410001"));
}

TEST_F(DirectTrialBalanceTest, WithoutAllocationNoBranchOrDepartmentListIsRead)
{
    // An empty group reads nothing, with or without allocation.
    EXPECT_EQ(read(0, 0, "GE"), 56);
    EXPECT_TRUE(rows[51].KAISIZAN.isZero());
    EXPECT_TRUE(rows[52].KARSUM[1].isZero());
    clearRows();
    EXPECT_EQ(read(0, 1, "GE"), 56);
    EXPECT_EQ(rows[51].KAMOKU.KCODE, QStringLiteral("K111"));
    EXPECT_TRUE(rows[51].KAISIZAN.isZero());
}

} // namespace

namespace {

// The statement as text, to read by eye (printed with the test's output).
TEST_F(DirectTrialBalanceTest, TheStatementCanBeReadByEye)
{
    const int last = read(0);
    const QString dump = dumpRows(rows, keys, 51, last);
    std::printf("%s\n", dump.toUtf8().constData());
    EXPECT_TRUE(dump.contains(QString::fromUtf8("52: 1130131  | 1130/1130 131 K131 売掛金 B1 line 0/0 open 2750 "
                                                "p1 1177/0 p2 440/0 p3 10/0 p16 0/500 close 3877")))
        << dump.toStdString();
    EXPECT_TRUE(dump.contains(QString::fromUtf8("    [H01] A社 open 2000 p1 1100/0 p16 0/500 close 2600")));
}

} // namespace
