// The hand-worked general ledger (HandLedger.h) read through the real procedures and turned
// into statement figures for the year, a quarter and the financial statements. Every figure
// below is worked out by hand from the ledger's rows; the ledger gets a retained-earnings
// account K334 (group 3340, opening 500 on S1/10, a financial-statement line of its own) and
// the total lines of the general layout.
//
// Whole company, including tax (K990 of group 9900 is never shown):
//   K111 1110 DAC 1  opening 1900  p1 +400  p2 -100  p5 +200       closing 2400
//   K131 1130 DAC 1  opening 2850  p1 +1277 p2 +440  p3 +10 p16 -500 closing 4077
//        breakdown: own part 0 (p3 10), H01 2100 (p1 1200, p16 -500), H02 700 (p2 440)
//   K190 1190, K310 2110 (DAC 2): nothing
//   K334 3340 DAC 3  opening 500
//   K410 4100 DAC 2  credits p1 1430, p2 550                        closing 1980
//   K610 6100 DAC 1  debit p1 440                                   closing 440

#include "HandLedger.h"

#include "common/AccInf.h"
#include "ledger/general/BalanceSheetCalcuGeneral.h"
#include "ledger/general/ReadSisanhyoGeneral.h"

#include <algorithm>

namespace {

Currency u(double n) { return Currency::fromDouble(n); }

const char* const kLineGroups[46] = {"",     "1120", "1180", "1280", "1380", "1390", "1580", "1680", "1780", "1790",
                                     "1880", "1900", "2180", "2280", "2380", "2800", "3180", "3210", "3270", "3280",
                                     "3310", "3330", "3340", "3480", "3580", "3680", "3800", "3900", "4800", "5250",
                                     "5400", "5580", "5680", "5780", "5830", "5880", "5900", "6180", "6200", "7180",
                                     "7280", "7300", "8180", "8280", "8290", "8400"};

struct Work {
    double w1, w2, w3, w4, w5, zenki;
};

class GeneralStatementTest : public HandLedger {
protected:
    void SetUp() override
    {
        HandLedger::SetUp();
        if (HasFatalFailure())
            return;
        exec(QStringLiteral("INSERT INTO EXTERKS (REC, KGROUP, SUBREC, KNAME1) VALUES (6, '3340', 1, '')"));
        account("K334", "334", "3340", "繰越利益", "B", 3, 3, 3, 4, 6);
        balance("S1", "K334", " ", "10", 500, 500);
        for (int n = 1; n <= 45; ++n) {
            const bool profit = n == 36 || n == 38 || n == 41 || n == 44 || n == 45;
            exec(QStringLiteral("INSERT INTO ACCTOTALNAME (ARRAYNUM, KGROUP, PLUSNAME, MINUSNAME, MODIFY) VALUES "
                                "(%1, '%2', 'L%1', 'M%1', %3)")
                     .arg(n)
                     .arg(QLatin1String(kLineGroups[n]))
                     .arg(profit ? 1 : 0));
        }
        exec(QStringLiteral("INSERT INTO ACCTOTALNAME (ARRAYNUM, KGROUP, PLUSNAME) VALUES (46, '5685', 'L46')"));
    }

    int row(const char* kcode)
    {
        for (int i = KAMOKU_STARTNUM; i <= rows.high(); ++i)
            if (rows[i].KAMOKU.KCODE == QLatin1String(kcode))
                return i;
        ADD_FAILURE() << kcode << " not read";
        return 0;
    }
    // The first account row of a statement line.
    int line(const char* group)
    {
        for (int i = KAMOKU_STARTNUM; i <= rows.high(); ++i)
            if (rows[i].KAMOKU.GROUPM2 == QLatin1String(group))
                return i;
        ADD_FAILURE() << group << " not read";
        return 0;
    }
    void expectWork(int i, const Work& w, const char* what)
    {
        const TBALANCE& r = rows[i];
        SCOPED_TRACE(testing::Message() << what << " row " << i);
        EXPECT_EQ(r.WNUM1, u(w.w1));
        EXPECT_EQ(r.WNUM2, u(w.w2));
        EXPECT_EQ(r.WNUM3, u(w.w3));
        EXPECT_EQ(r.WNUM4, u(w.w4));
        EXPECT_EQ(r.WNUM5, u(w.w5));
        EXPECT_EQ(r.ZENKI, u(w.zenki));
    }
    // The keys of the shown rows, in their sorted order, each with its row's group.
    QStringList shownKeys()
    {
        QStringList l;
        for (int i = 0; i <= keys.high() && keys[i].Key != HIGH_KEY; ++i)
            l << keys[i].Key;
        return l;
    }
};

TEST_F(GeneralStatementTest, TheYear)
{
    pcReadSisanhyoGeneral(rows, keys, QString(), QString(), 0, 0, 0, 2, 0, 1);
    pcBalanceSheet_Calcu(rows, 0, 0, 1, 16);

    // Accounts. Ratios: K111 2400 / 6477 = 37.05 % -> 37.1; K131 4077 / 6477 = 62.946 % -> 62.9;
    // K610 440 / -1980 -> -22.2.
    expectWork(row("K111"), {1900, 600, 100, 2400, 37.1, 1900}, "K111");
    expectWork(row("K131"), {2850, 1727, 500, 4077, 62.9, 2850}, "K131");
    expectWork(row("K190"), {0, 0, 0, 0, 0, 0}, "K190");
    expectWork(row("K310"), {0, 0, 0, 0, 0, 0}, "K310");
    expectWork(row("K410"), {0, 0, 1980, 1980, -100.0, 0}, "K410");
    expectWork(row("K610"), {0, 440, 0, 440, -22.2, 0}, "K610");
    // The retained earnings take what the balance sheet leaves: 6477 against no liabilities.
    expectWork(row("K334"), {4750, 0, 1727, 6477, 100.0, 4750}, "K334");

    // Breakdown of K131: own 10 (2.45 per mille -> 3 -> 0.3), H01 2800 (686.8 -> 68.7),
    // H02 1140 (279.6 -> 28.0).
    const TBALANCE& k131 = rows[row("K131")];
    ASSERT_EQ(k131.HOJONUM, 3);
    const std::tuple<const char*, double, double, double, double, double> entries[] = {
        {" ", 0, 10, 0, 10, 0.3}, {"H01", 2100, 1200, 500, 2800, 68.7}, {"H02", 700, 440, 0, 1140, 28.0}};
    for (int j = 0; j < 3; ++j) {
        const auto& [code, w1, w2, w3, w4, w5] = entries[j];
        const THOJOUTIWAKE& h = k131.HOJOUTIWAKE[j];
        SCOPED_TRACE(code);
        EXPECT_EQ(h.HCODE, QLatin1String(code));
        EXPECT_EQ(h.WNUM1, u(w1));
        EXPECT_EQ(h.WNUM2, u(w2));
        EXPECT_EQ(h.WNUM3, u(w3));
        EXPECT_EQ(h.WNUM4, u(w4));
        EXPECT_EQ(h.WNUM5, u(w5));
    }

    // Total lines.
    expectWork(SUMNUM_1120, {1900, 600, 100, 2400, 37.1, 1900}, "1120");
    expectWork(SUMNUM_1180, {4750, 2327, 600, 6477, 100.0, 4750}, "1180");
    expectWork(SUMNUM_1280, {0, 0, 0, 0, 0, 0}, "1280");
    expectWork(SUMNUM_1390, {4750, 2327, 600, 6477, 100.0, 4750}, "1390");
    expectWork(SUMNUM_1900, {4750, 2327, 600, 6477, 100.0, 4750}, "1900");
    expectWork(SUMNUM_2800, {0, 0, 0, 0, 0, 0}, "2800");
    for (int n : {int(SUMNUM_3330), int(SUMNUM_3340), int(SUMNUM_3480), int(SUMNUM_3800), int(SUMNUM_3900)})
        expectWork(n, {4750, 0, 1727, 6477, 100.0, 4750}, kLineGroups[n]);
    expectWork(SUMNUM_4800, {0, 0, 1980, -1980, 100.0, 0}, "4800");
    expectWork(SUMNUM_5400, {0, 0, 0, 0, 0, 0}, "5400");
    expectWork(SUMNUM_5900, {0, 0, -1980, -1980, 100.0, 0}, "5900");
    expectWork(SUMNUM_6180, {0, 440, 0, 440, -22.2, 0}, "6180");
    // -2420 / -1980 = 122.2 %.
    for (int n : {int(SUMNUM_6200), int(SUMNUM_7300), int(SUMNUM_8290), int(SUMNUM_8400)})
        expectWork(n, {0, 0, -2420, -2420, 122.2, 0}, kLineGroups[n]);

    // WCNT and the class of the last account added.
    const std::tuple<int, int, int> counts[] = {{SUMNUM_1120, 1, 1}, {SUMNUM_1180, 1, 1}, {SUMNUM_1280, 1, 1},
                                                {SUMNUM_2180, 1, 2}, {SUMNUM_4800, 1, 2}, {SUMNUM_6180, 1, 1}};
    for (const auto& [n, wcnt, dac] : counts) {
        EXPECT_EQ(rows[n].WCNT, wcnt) << n;
        EXPECT_EQ(rows[n].KAMOKU.DAC, dac) << n;
    }
    for (int n : {int(SUMNUM_1380), int(SUMNUM_2800), int(SUMNUM_3340), int(SUMNUM_5400), int(SUMNUM_8400)})
        EXPECT_EQ(rows[n].WCNT, 0) << n;

    // Names of the profit lines: all are losses.
    for (int n : {36, 38, 41, 44, 45})
        EXPECT_EQ(rows[n].KAMOKU.KNAME, QStringLiteral("M%1").arg(n));
    EXPECT_EQ(rows[SUMNUM_5250].KAMOKU.KNAME, QStringLiteral("L35")); // the name of row 35

    // Keys: the lines' codes (5250 and, without manufacturing costs, 5880 hidden; 5400 as
    // "5882") and the accounts' group and user code, in code order.
    QStringList expected;
    for (int n = 1; n <= 45; ++n)
        if (n != 29 && n != 35)
            expected << (n == 30 ? QStringLiteral("5882") : QLatin1String(kLineGroups[n]));
    expected << QStringLiteral("5685");
    for (const char* k : {"1110111 ", "1130131 ", "1190190 ", "2110310 ", "3340334 ", "4100410 ", "6100610 "})
        expected << QLatin1String(k);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(shownKeys(), expected);
    for (int i = 0; i < expected.size(); ++i) {
        const TBALANCE& r = rows[keys[i].Rec];
        EXPECT_TRUE(keys[i].Key.startsWith(r.KAMOKU.GROUPM2) || keys[i].Key == QStringLiteral("5882"))
            << keys[i].Key.toStdString();
    }
}

TEST_F(GeneralStatementTest, TheSecondQuarter)
{
    pcReadSisanhyoGeneral(rows, keys, QString(), QString(), 0, 0, 0, 2, 0, 1);
    pcBalanceSheet_Calcu(rows, 0, 2, 1, 16); // periods 5 to 8

    // K111: 1900 + 400 - 100 brought forward, +200 in period 5. The standard layout reads no
    // previous year, so the comparison amounts are 0.
    expectWork(row("K111"), {2200, 200, 0, 2400, 34.4, 0}, "K111"); // 2400 / 6977 = 34.40 %
    // K131: 2850 + 1277 + 440 + 10 brought forward, nothing in 5 to 8.
    expectWork(row("K131"), {4577, 0, 0, 4577, 65.6, 0}, "K131"); // 4577 / 6977 = 65.60 %
    // Profit and loss starts from nothing in the quarter and has no movement there.
    expectWork(row("K410"), {0, 0, 0, 0, 0, 0}, "K410");
    expectWork(row("K610"), {0, 0, 0, 0, 0, 0}, "K610");
    expectWork(row("K334"), {6777, 0, 200, 6977, 100.0, 0}, "K334");
    expectWork(SUMNUM_1900, {6777, 200, 0, 6977, 100.0, 0}, "1900");
    expectWork(SUMNUM_3900, {6777, 0, 200, 6977, 100.0, 0}, "3900");
    // The profit lines close at 0: their plus names.
    for (int n : {36, 38, 41, 44, 45})
        EXPECT_EQ(rows[n].KAMOKU.KNAME, QStringLiteral("L%1").arg(n));
    EXPECT_EQ(rows[SUMNUM_4800].WNUM5, u(100.0));
    EXPECT_EQ(rows[SUMNUM_5900].WNUM5, u(0));
}

TEST_F(GeneralStatementTest, TheFinancialStatements)
{
    // Layout 4, form 10: one row per statement line (1110 K111; 1130 K131 and K190; 2110
    // K310; 3340 K334; 4100 K410 and K610, whose line takes K410's BLDAC 1). Entries start in
    // period 4, so the balance sheet's openings are restated from the year-0 balances
    // (K111 S1/10: 900; nothing else has any).
    pcReadSisanhyoGeneral(rows, keys, QString(), QString(), 0, 10, 4, 1, 0, 1);
    pcBalanceSheet_Calcu(rows, 0, 7, 1, 16);
    SCOPED_TRACE(dumpRows(rows, keys, KAMOKU_STARTNUM, KAMOKU_STARTNUM + 6).toStdString());

    // Brought forward restated; movements, closing and ratios as the main pass computed them.
    expectWork(line("1110"), {900, 600, 100, 2400, 37.1, 1900}, "1110");
    expectWork(line("1130"), {0, 1727, 500, 4077, 62.9, 2850}, "1130");
    expectWork(line("2110"), {0, 0, 0, 0, 0, 0}, "2110");
    // The retained earnings: the plug of the main pass (6477 closing, 4750 brought forward),
    // then restated to 900 against no liabilities.
    expectWork(line("3340"), {900, 0, 1727, 6477, 100.0, 4750}, "3340");
    // Profit and loss keeps what the periods before entries brought (first period 1 <= 4):
    // 440 debit, 1980 credit on a debit-natured line.
    expectWork(line("4100"), {0, 440, 1980, -1540, 100.0, 0}, "4100");

    EXPECT_EQ(rows[SUMNUM_1900].WNUM1, u(900));
    EXPECT_EQ(rows[SUMNUM_1900].WNUM4, u(6477));
    for (int n : {int(SUMNUM_3330), int(SUMNUM_3340), int(SUMNUM_3480), int(SUMNUM_3800), int(SUMNUM_3900)})
        EXPECT_EQ(rows[n].WNUM1, u(900)) << n;
    EXPECT_EQ(rows[SUMNUM_2800].WNUM1, u(0));
    // Row 45's credit: the retained earnings' closing less their restated opening.
    EXPECT_EQ(rows[SUMNUM_8400].WNUM3, u(6477 - 900));
    EXPECT_EQ(rows[SUMNUM_8400].WNUM4, u(-1540));
    for (int k = 0; k <= 16; ++k)
        EXPECT_TRUE(GROUP3340_EZANDAKA[k].isZero()) << k;

    // Keys: lines by group and line number, the form's own total keys among them.
    const QStringList shown = shownKeys();
    for (const char* k : {"110/", "111001", "113001", "211001", "334001", "410001", "410/"})
        EXPECT_TRUE(shown.contains(QLatin1String(k))) << k;
    EXPECT_LT(shown.indexOf(QStringLiteral("110/")), shown.indexOf(QStringLiteral("111001")));
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
}

TEST_F(GeneralStatementTest, AWholeCompanyAndAGroupOfEveryDepartmentGiveTheSameStatement)
{
    exec(QStringLiteral("INSERT INTO GROUPMST (GCODE) VALUES ('GA')"));
    for (const char* b : {"00", "10", "20"})
        exec(QStringLiteral("INSERT INTO GROUPLIST (GCODE, BCODE) VALUES ('GA', '%1')").arg(QLatin1String(b)));
    pcReadSisanhyoGeneral(rows, keys, QString(), QString(), 0, 0, 0, 2, 0, 1);
    pcBalanceSheet_Calcu(rows, 0, 0, 1, 16);
    const rtl::DynArray<TBALANCE> whole = rows;
    const rtl::DynArray<TQSORT> wholeKeys = keys;

    rows.setLength(0);
    keys.setLength(0);
    rows.setLength(fnBalanceRecMax());
    keys.setLength(fnBalanceRecMax());
    pcReadSisanhyoGeneral(rows, keys, QString(), QStringLiteral("GA"), 0, 6, 0, 2, 0, 1);
    pcBalanceSheet_Calcu(rows, 0, 0, 1, 16);

    for (int i = 0; i <= rows.high(); ++i) {
        SCOPED_TRACE(testing::Message() << "row " << i << " " << whole[i].KAMOKU.KCODE.toStdString());
        ASSERT_EQ(keys[i].Key, wholeKeys[i].Key);
        EXPECT_EQ(rows[i].KAMOKU.KNAME, whole[i].KAMOKU.KNAME);
        EXPECT_EQ(rows[i].WNUM1, whole[i].WNUM1);
        EXPECT_EQ(rows[i].WNUM2, whole[i].WNUM2);
        EXPECT_EQ(rows[i].WNUM3, whole[i].WNUM3);
        EXPECT_EQ(rows[i].WNUM4, whole[i].WNUM4);
        EXPECT_EQ(rows[i].WNUM5, whole[i].WNUM5);
        EXPECT_EQ(rows[i].ZENKI, whole[i].ZENKI);
        EXPECT_EQ(rows[i].WCNT, whole[i].WCNT);
    }
}

} // namespace
