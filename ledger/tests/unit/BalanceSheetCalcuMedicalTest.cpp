// The statement period calculation of the medical variant on rows set up by hand: the group
// field by business division, the range and its presets, the short year, the carried-forward
// restatement, the sub-lines, the collection into the total rows, the layout's formulas and
// the ratios. No row carries a sign-dependent line code, so nothing reads the database.

#include "ledger/medical/BalanceSheetCalcuMedical.h"

#include "common/AccInf.h"
#include "ledger/medical/ReadingMedical.h"
#include "testkit/ScriptedMessages.h"

#include <QDate>

#include <gtest/gtest.h>

namespace {

Currency cur(double n) { return Currency::fromDouble(n); }

const QString kRangeText = QStringLiteral(u"期間番号は「1～16」です。 [%1-%2]");

class BalanceSheetCalcuMedicalTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetAccInf();
        AccInf.ZaimuDataType = brztDunholt;
        AccInf.KISHU = QDate(2024, 4, 1);
        AccInf.KIMATU = QDate(2025, 3, 31);
        AccInf.SIME = 99;
        AccInf.KAISINO = 1;
        AccInf.ZENKIKURIKOSI = QStringLiteral("K900");
        rows.setLength(MEDICAL_FIRST_ACCOUNT_ROW + 12);
    }
    void TearDown() override { resetAccInf(); }

    // The next account row: code, group (GROUPM1 and GROUPR1 alike unless r1 is given), class,
    // B/P and opening.
    TBALANCE& acc(const char* kcode, const char* group, int dac, const char* bp = "B", double opening = 0,
                  const char* r1 = nullptr)
    {
        TBALANCE& r = rows[next++];
        r.KAMOKU.KCODE = QLatin1String(kcode);
        r.KAMOKU.GROUPM1 = QLatin1String(group);
        r.KAMOKU.GROUPR1 = QLatin1String(r1 ? r1 : group);
        r.KAMOKU.DAC = dac;
        r.KAMOKU.BPFLG = QLatin1String(bp);
        r.KAISIZAN = cur(opening);
        return r;
    }
    // Total row n with its line code (GROUPM1 and GROUPR1 alike unless r1 is given).
    void total(int n, const char* group, const char* r1 = nullptr)
    {
        rows[n].KAMOKU.GROUPM1 = QLatin1String(group);
        rows[n].KAMOKU.GROUPR1 = QLatin1String(r1 ? r1 : group);
        rows[n].KAMOKU.KNAME = QStringLiteral("L%1").arg(n);
    }
    static THOJOUTIWAKE& sub(TBALANCE& r, double opening)
    {
        r.HOJOUTIWAKE.setLength(r.HOJONUM + 1);
        THOJOUTIWAKE& h = r.HOJOUTIWAKE[r.HOJONUM++];
        h.KAISIZAN = cur(opening);
        return h;
    }
    static void expectWork(const TBALANCE& r, double w1, double w2, double w3, double w4)
    {
        EXPECT_EQ(r.WNUM1, cur(w1));
        EXPECT_EQ(r.WNUM2, cur(w2));
        EXPECT_EQ(r.WNUM3, cur(w3));
        EXPECT_EQ(r.WNUM4, cur(w4));
    }

    rtl::DynArray<TBALANCE> rows;
    int next = MEDICAL_FIRST_ACCOUNT_ROW;
    testkit::ScriptedMessages messages;
};

TEST_F(BalanceSheetCalcuMedicalTest, TheBusinessDivisionChoosesTheGroupField)
{
    // Row 1 collects by GROUPM1 what lies below 1500, by GROUPR1 what lies below 1600.
    total(1, "1500", "1600");
    acc("K1", "1400", 1, "B", 10, "9000");
    acc("K2", "9000", 1, "B", 200, "1550");
    struct Case {
        int jigyo;
        double collected;
        bool message;
    } cases[] = {
        {0, 10, false},  {1, 10, false},  {8, 10, false}, {16, 10, false}, {255, 10, false},
        {2, 200, false}, {4, 200, false}, {3, 10, true},  {5, 10, true},   {-1, 10, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.jigyo);
        messages.clear();
        pcBalanceSheet_CalcuMedical(rows, 0, 0, 1, 16, c.jigyo);
        EXPECT_EQ(rows[1].WCNT, 1);
        EXPECT_EQ(rows[1].WNUM4, cur(c.collected));
        if (c.message) {
            ASSERT_EQ(messages.messages().size(), 1u);
            EXPECT_EQ(messages.messages()[0].kind, platform::MessageKind::Error);
            EXPECT_EQ(messages.texts().at(0).trimmed(), kJigyoKbnMessage);
            EXPECT_EQ(kJigyoKbnMessage, QStringLiteral(u"事業区分の設定が必要です。"));
        } else {
            EXPECT_TRUE(messages.messages().empty());
        }
    }
}

// Period k of account K1 moves 2^(k-1) on the debit side, so the movements name the range.
TEST_F(BalanceSheetCalcuMedicalTest, PresetsShortYearAndTheBandOfPeriods)
{
    TBALANCE& a = acc("K1", "1110", 1, "B", 1000);
    for (int k = 1; k <= 16; ++k)
        a.KARSUM[k] = cur(1 << (k - 1));
    const auto before = [](int first) { return 1000 + (1 << (first - 1)) - 1; };
    const auto moved = [](int first, int last) { return (1 << last) - (1 << (first - 1)); };
    const QDate fullYear(2025, 3, 31), sixMonths(2024, 9, 30);
    struct Case {
        QDate kimatu;
        int kikan, first, last;
        int effFirst, effLast; // 0: refused
    } cases[] = {
        {fullYear, 1, 9, 9, 1, 4},
        {fullYear, 2, 1, 16, 5, 8},
        {fullYear, 3, 1, 16, 9, 12},
        {fullYear, 4, 1, 16, 13, 16},
        {fullYear, 5, 9, 16, 1, 8},
        {fullYear, 6, 1, 4, 9, 16},
        {fullYear, 0, 3, 5, 3, 5},
        {fullYear, 7, 2, 16, 2, 16},
        {fullYear, 0, 1, 16, 1, 16},
        {fullYear, 0, 16, 16, 16, 16},
        // A six-month year ends in period 7: a preset range past it runs to the closing period.
        {sixMonths, 2, 1, 16, 5, 16},
        {sixMonths, 1, 9, 9, 1, 4},
        {sixMonths, 7, 1, 8, 1, 16},
        {sixMonths, 0, 5, 8, 5, 8},
        // A preset replaces a range outside the band before it is checked.
        {fullYear, 1, 0, 99, 1, 4},
        // Outside the band after the preset and the short year: refused.
        {fullYear, 0, 0, 8, 0, 0},
        {fullYear, 0, 1, 17, 0, 0},
        {fullYear, 8, 0, 5, 0, 0},
        {sixMonths, 7, 0, 16, 0, 0},
        {fullYear, 0, 17, 17, 0, 0},
        {fullYear, -1, -3, 2, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kimatu.toString(Qt::ISODate).toStdString() << " preset " << c.kikan << " "
                                        << c.first << ".." << c.last);
        AccInf.KIMATU = c.kimatu;
        messages.clear();
        for (TBALANCE& r : rows)
            r.WNUM1 = r.WNUM2 = r.WNUM3 = r.WNUM4 = r.WNUM5 = r.ZENKI = cur(-5);
        pcBalanceSheet_CalcuMedical(rows, 0, c.kikan, c.first, c.last, 0);
        if (c.effFirst == 0) {
            ASSERT_EQ(messages.messages().size(), 1u);
            EXPECT_EQ(messages.messages()[0].kind, platform::MessageKind::Error);
            EXPECT_EQ(messages.texts().at(0).trimmed(), kRangeText.arg(c.first).arg(c.last));
            for (int i : {0, 1, 11, 54, MEDICAL_FIRST_ACCOUNT_ROW}) {
                expectWork(rows[i], 0, 0, 0, 0);
                EXPECT_EQ(rows[i].ZENKI, Currency());
            }
            continue;
        }
        EXPECT_TRUE(messages.messages().empty());
        expectWork(a, before(c.effFirst), moved(c.effFirst, c.effLast), 0,
                   before(c.effFirst) + moved(c.effFirst, c.effLast));
    }
}

// Cash K1, a loan K2, capital K3, revenue R (DAC 3), expense E and the carried-forward
// account K900 (a P/L-section account holding last year's result). Periods 1 to 4: sale of
// 300 for cash (p2), a loan of 100 (p3), an expense of 40 paid (p4); period 6 a sale of 50;
// period 10 a payment of 20 from cash.
TEST_F(BalanceSheetCalcuMedicalTest, ALaterRangeRestatesTheCarriedForwardAccount)
{
    TBALANCE& k1 = acc("K1", "1110", 1, "B", 1000);
    TBALANCE& k2 = acc("K2", "2110", 3, "B", 400);
    TBALANCE& k3 = acc("K3", "3110", 3, "B", 523);
    TBALANCE& r = acc("R", "4100", 3, "P");
    TBALANCE& e = acc("E", "6100", 1, "P");
    TBALANCE& kk = acc("K900", "9100", 3, "B", 77);
    k1.KARSUM[2] = cur(300);
    r.KASSUM[2] = cur(300);
    k1.KARSUM[3] = cur(100);
    k2.KASSUM[3] = cur(100);
    e.KARSUM[4] = cur(40);
    k1.KASSUM[4] = cur(40);
    k1.KARSUM[6] = cur(50);
    r.KASSUM[6] = cur(50);
    k1.KASSUM[10] = cur(20);
    k1.TZANDAKA[-8] = cur(900);
    r.TZANDAKA[-8] = cur(999);
    for (int k = 5; k <= 8; ++k)
        r.EZANDAKA[k - 16] = cur(k);
    struct Case {
        int kikan, first, last, kaisino;
        const char* kurikosi;
        double k1w1, rw1, ew1, kkw1, row0, rZenki;
    } cases[] = {
        // Periods 5..8: the profit and loss so far (300 - 40) moves into K900 (77 + 260):
        // debit side 1360, credit side 500 + 523.
        {2, 1, 16, 1, "K900", 1360, 0, 0, 337, 0, 26},
        // No restatement for a range given as it is.
        {0, 5, 8, 1, "K900", 1360, 300, 40, 77, 0, 999},
        // Periods 9..12 without the carried-forward account in the rows: row 0 takes it.
        {3, 1, 16, 1, "NONE", 1410, 0, 0, 77, 387, 9 + 10 + 11 + 12},
        // The financial statements: from period 5 the profit and loss restarts only when the
        // data set's entries start before it.
        {7, 5, 16, 5, "K900", 1360, 300, 40, 337, 0, 26 + 9 + 10 + 11 + 12 + 13 + 14 + 15 + 16},
        {7, 5, 16, 4, "K900", 1360, 0, 0, 337, 0, 26 + 9 + 10 + 11 + 12 + 13 + 14 + 15 + 16},
    };
    for (int k = 9; k <= 16; ++k)
        r.EZANDAKA[k - 16] = cur(k);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "preset " << c.kikan << " " << c.first << ".." << c.last);
        AccInf.KAISINO = c.kaisino;
        AccInf.ZENKIKURIKOSI = QLatin1String(c.kurikosi);
        pcBalanceSheet_CalcuMedical(rows, 0, c.kikan, c.first, c.last, 0);
        EXPECT_EQ(k1.WNUM1, cur(c.k1w1));
        EXPECT_EQ(k2.WNUM1, cur(500));
        EXPECT_EQ(k3.WNUM1, cur(523));
        EXPECT_EQ(r.WNUM1, cur(c.rw1));
        EXPECT_EQ(e.WNUM1, cur(c.ew1));
        EXPECT_EQ(kk.WNUM1, cur(c.kkw1));
        EXPECT_EQ(kk.WNUM4, cur(c.kkw1));
        EXPECT_EQ(rows[0].WNUM1, cur(c.row0));
        EXPECT_EQ(r.ZENKI, cur(c.rZenki));
    }
    // Periods 5..8 in full: the movements of the range and the closing from the restated start.
    pcBalanceSheet_CalcuMedical(rows, 0, 2, 1, 16, 0);
    expectWork(k1, 1360, 50, 0, 1410);
    EXPECT_EQ(k1.ZENKI, cur(900));
    expectWork(r, 0, 0, 50, 50);
    expectWork(kk, 337, 0, 0, 337);
}

TEST_F(BalanceSheetCalcuMedicalTest, SubLinesFollowTheirAccountAndShowTheirShareRoundedUp)
{
    TBALANCE& a = acc("K1", "1110", 1, "B", 1000);
    sub(a, 123.45);
    sub(a, 876.55);
    THOJOUTIWAKE& h1 = a.HOJOUTIWAKE[0];
    THOJOUTIWAKE& h2 = a.HOJOUTIWAKE[1];
    TBALANCE& z = acc("K2", "1120", 3, "B");
    THOJOUTIWAKE& hz = sub(z, 5);
    h1.KARSUM[2] = cur(10);
    h1.KASSUM[6] = cur(4);
    a.KARSUM[2] = cur(10);
    a.KASSUM[6] = cur(4);
    hz.KARSUM[6] = cur(5); // z closes at 0 (credit-natured: 5 - 5)
    struct Case {
        int syuukei;
        double aw1, h1w1, h1w4, h1w5, h2w5;
    } cases[] = {
        // From period 5 on: 1010 brought forward, 1006 at the close; 129.45 of it 12.9 % (12.86 up).
        {0, 1010, 133.45, 129.45, 12.9, 87.2},
        // Aggregation kind 1 brings nothing forward: only the movements of 5..16 remain.
        {1, 0, 0, -4, 100.0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.syuukei);
        pcBalanceSheet_CalcuMedical(rows, c.syuukei, 0, 5, 16, 0);
        EXPECT_EQ(a.WNUM1, cur(c.aw1));
        EXPECT_EQ(h1.WNUM1, cur(c.h1w1));
        EXPECT_EQ(h1.WNUM3, cur(4));
        EXPECT_EQ(h1.WNUM4, cur(c.h1w4));
        EXPECT_EQ(h1.WNUM5, cur(c.h1w5));
        EXPECT_EQ(h2.WNUM5, cur(c.h2w5));
        EXPECT_EQ(hz.WNUM5, Currency()); // an account at 0 gives its sub-lines no share
    }
    // A sub-line at 123.45 of an account at 1,000: 124 per mille after rounding up, 12.4 %.
    a.KARSUM.fill(Currency());
    a.KASSUM.fill(Currency());
    h1.KARSUM.fill(Currency());
    h1.KASSUM.fill(Currency());
    pcBalanceSheet_CalcuMedical(rows, 0, 0, 1, 16, 0);
    EXPECT_EQ(a.WNUM4, cur(1000));
    EXPECT_EQ(h1.WNUM4, cur(123.45));
    EXPECT_EQ(h1.WNUM5, cur(12.4));
    EXPECT_EQ(h2.WNUM5, cur(87.7)); // 876.55 per mille rounded up to 877
}

TEST_F(BalanceSheetCalcuMedicalTest, AnAccountsClassSignsWhatItAddsToItsTotalRow)
{
    total(1, "1900");
    TBALANCE& a = acc("K1", "1110", 1, "B", 10);
    a.KARSUM[1] = cur(3);
    a.KASSUM[1] = cur(1);
    a.TZANDAKA[0] = cur(7);
    struct Case {
        int dac;
        double w1, w4, zenki;
    } cases[] = {
        {1, 10, 12, 7}, {2, -10, -8, -7}, {3, 10, 8, 7}, {4, -10, -12, -7}, {0, 0, 0, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dac);
        a.KAMOKU.DAC = c.dac;
        pcBalanceSheet_CalcuMedical(rows, 0, 0, 1, 16, 0);
        expectWork(rows[1], c.w1, 3, 1, c.w4);
        EXPECT_EQ(rows[1].ZENKI, cur(c.zenki));
        EXPECT_EQ(rows[1].KAMOKU.DAC, c.dac);
        EXPECT_EQ(rows[1].WCNT, 1);
    }
}

TEST_F(BalanceSheetCalcuMedicalTest, EachAccountGoesToTheFirstCodedRowAboveItsGroup)
{
    total(1, "1100");
    total(3, "1300"); // row 2 has no code: it collects nothing and row 3 starts after 1100
    total(4, "1400");
    struct Acc {
        const char* group;
        double opening;
    } accounts[] = {{"1000", 1}, {"0999", 2}, {"1050", 4}, {"1100", 8}, {"1200", 16}, {"1300", 32}, {"1350", 64}};
    for (const Acc& a : accounts)
        acc("K", a.group, 1, "B", a.opening);
    pcBalanceSheet_CalcuMedical(rows, 0, 0, 1, 16, 0);
    EXPECT_EQ(rows[1].WCNT, 1);
    EXPECT_EQ(rows[1].WNUM4, cur(4));
    EXPECT_EQ(rows[2].WCNT, 0);
    EXPECT_EQ(rows[3].WCNT, 1);
    EXPECT_EQ(rows[3].WNUM4, cur(16));
    EXPECT_EQ(rows[4].WCNT, 1);
    EXPECT_EQ(rows[4].WNUM4, cur(64));
}

// Total row t (1 to 53) has the code 1000 + 100 t and one account just below it that brings
// forward t, moves 10 t on the debit side and closed the previous year at 100 t.
TEST_F(BalanceSheetCalcuMedicalTest, TheLayoutsFormulasOverTheCollectedRows)
{
    rows.setLength(MEDICAL_FIRST_ACCOUNT_ROW + 53);
    for (int t = 1; t <= 53; ++t) {
        const QByteArray code = QByteArray::number(1000 + 100 * t), group = QByteArray::number(1000 + 100 * t - 50);
        total(t, code.constData());
        TBALANCE& a = acc("K", group.constData(), 1, "B", t);
        a.KARSUM[1] = cur(10 * t);
        a.TZANDAKA[0] = cur(100 * t);
    }
    pcBalanceSheet_CalcuMedical(rows, 0, 0, 1, 16, 0);
    struct Line {
        int row;
        double w1, w2, w3, w4;
        int wcnt;
    } lines[] = {
        {1, 1, 10, 0, 11, 1},         {2, 3, 30, 0, 33, 1},          {5, 10, 100, 0, 110, 1},
        {9, 21, 210, 0, 231, 1},      {11, 41, 410, 0, 451, 1},      {14, 25, 250, 0, 275, 1},
        {19, -72, 0, -720, -792, 1},  {21, -37, 350, -720, -407, 1}, {23, 16, 880, -720, 176, 1},
        {24, 41, 1130, -720, 451, 1}, {25, 25, 250, 0, 275, 1},      {26, 51, 510, 0, 561, 2},
        {28, 55, 550, 0, 605, 2},     {30, 59, 590, 0, 649, 2},      {31, 31, 310, 0, 341, 1},
        {32, 196, 1960, 0, 2156, 1},  {41, 292, 2920, 0, 3212, 1},   {42, -96, 0, -960, -1056, 1},
        {45, -97, 0, -970, -1067, 1}, {48, -98, 0, -980, -1078, 1},  {49, -147, 0, -1470, -1617, 1},
        {50, -97, 0, -970, -1067, 1}, {53, -98, 0, -980, -1078, 1},  {20, -147, 0, -1470, -1617, 1},
        {54, 0, 0, 0, -1056, 0},
    };
    for (const Line& l : lines) {
        SCOPED_TRACE(l.row);
        expectWork(rows[l.row], l.w1, l.w2, l.w3, l.w4);
        EXPECT_EQ(rows[l.row].WCNT, l.wcnt);
    }
    // The formulas leave the previous year's figure of the collection alone.
    for (int t : {2, 11, 19, 20, 32, 49})
        EXPECT_EQ(rows[t].ZENKI, cur(100 * t)) << t;
    EXPECT_EQ(rows[54].ZENKI, Currency());
    // The names of lines whose wording does not follow the sign stay as they were.
    EXPECT_EQ(rows[49].KAMOKU.KNAME, QStringLiteral("L49"));
}

// X (group 1500) and Y (1800) make up row 10 and so row 11, the base of codes 1000 to 1900;
// P (4100) makes up row 26 and so row 32, the base of codes 4000 to 9500.
TEST_F(BalanceSheetCalcuMedicalTest, RatiosAgainstTheirSectionsBase)
{
    total(10, "1900");
    total(11, "1950");
    total(26, "4200");
    total(32, "4800");
    TBALANCE& x = acc("X", "1500", 1);
    TBALANCE& y = acc("Y", "1800", 1);
    TBALANCE& p = acc("P", "4100", 3, "P", 400);
    TBALANCE& n = acc("N", "ABC", 1, "B", 400); // not a number: no ratio
    struct Case {
        double x, y, rx, ry;
    } cases[] = {
        {250, 750, 25.0, 75.0},      {0.6, 999.4, 0.1, 99.9},                              // 0.06 % half away from zero
        {-0.6, 1000.6, -0.1, 100.1}, {200000, -199000, 9999.0, -999.0}, {500, -500, 0, 0}, // a base of 0 gives no ratio
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        x.KAISIZAN = cur(c.x);
        y.KAISIZAN = cur(c.y);
        pcBalanceSheet_CalcuMedical(rows, 0, 0, 1, 16, 0);
        EXPECT_EQ(x.WNUM5, cur(c.rx));
        EXPECT_EQ(y.WNUM5, cur(c.ry));
        EXPECT_EQ(rows[10].WNUM5, c.x + c.y == 0 ? Currency() : cur(100));
        EXPECT_EQ(rows[11].WNUM5, Currency()); // 1950 lies outside every section
        EXPECT_EQ(p.WNUM5, cur(100));
        EXPECT_EQ(rows[32].WNUM5, cur(100));
        EXPECT_EQ(n.WNUM5, Currency());
    }
}

TEST_F(BalanceSheetCalcuMedicalTest, TooFewRowsForTheLayoutIsARangeError)
{
    rows.setLength(40);
    EXPECT_THROW(pcBalanceSheet_CalcuMedical(rows, 0, 0, 1, 16, 0), rtl::RangeError);
}

TEST(FindKamokuRowMedicalTest, FirstAccountRowWithTheCode)
{
    rtl::DynArray<TBALANCE> rows;
    rows.setLength(MEDICAL_FIRST_ACCOUNT_ROW + 3);
    rows[5].KAMOKU.KCODE = QStringLiteral("K9"); // a total row is not searched
    rows[MEDICAL_FIRST_ACCOUNT_ROW + 1].KAMOKU.KCODE = QStringLiteral("K9");
    rows[MEDICAL_FIRST_ACCOUNT_ROW + 2].KAMOKU.KCODE = QStringLiteral("K9");
    EXPECT_EQ(fnFindKamokuRowMedical(QStringLiteral("K9"), rows), MEDICAL_FIRST_ACCOUNT_ROW + 1);
    EXPECT_EQ(fnFindKamokuRowMedical(QStringLiteral("k9"), rows), 0);
}

} // namespace
