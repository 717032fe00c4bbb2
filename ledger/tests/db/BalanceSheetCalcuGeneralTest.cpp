// The statement period calculation of the general variant on rows set up by hand: the
// range and its presets, the accounts' work fields, the total lines, the profit lines'
// names, the ratios and the restated openings. The figures are worked out by hand.

#include "LedgerFixture.h"

#include "common/AccInf.h"
#include "common/SystemDef.h"
#include "ledger/general/BalanceSheetCalcuGeneral.h"
#include "ledger/general/ReadSisanhyoGeneral.h"
#include "ledger/shared/BalanceSheetCalcu.h"
#include "platform/firebird/Statement.h"
#include "testkit/FbTest.h"
#include "testkit/ScriptedMessages.h"

#include <QFile>
#include <QtGlobal>

namespace {

// Every expected figure goes through fromDouble, so each check compares Currency with Currency and
// not with a raw double.
Currency u(double n) { return Currency::fromDouble(n); }

// Group codes of the general layout's rows 1 to 45, as the reading gives them.
const char* const kLineGroups[46] = {"",     "1120", "1180", "1280", "1380", "1390", "1580", "1680", "1780", "1790",
                                     "1880", "1900", "2180", "2280", "2380", "2800", "3180", "3210", "3270", "3280",
                                     "3310", "3330", "3340", "3480", "3580", "3680", "3800", "3900", "4800", "5250",
                                     "5400", "5580", "5680", "5780", "5830", "5880", "5900", "6180", "6200", "7180",
                                     "7280", "7300", "8180", "8280", "8290", "8400"};

// SetUp labels rows 1 to 45 as layout lines. acc then fills account rows upward from
// KAMOKU_STARTNUM, one row per call, so the first account of a test is K51 (see the log test
// below). Tests that reuse the fixture within one body reset next themselves.
class BalanceSheetCalcuGeneralTest : public LedgerFixture {
protected:
    void SetUp() override
    {
        LedgerFixture::SetUp();
        if (HasFatalFailure())
            return;
        // Both group fields get the line's code. The name "L<n>" lets a test see whether the
        // calculation replaced a line's name or kept it, as row 41 does when no name row exists.
        for (int n = 1; n <= 45; ++n) {
            rows[n].KAMOKU.GROUPM1 = rows[n].KAMOKU.GROUPM2 = QLatin1String(kLineGroups[n]);
            rows[n].KAMOKU.KNAME = QStringLiteral("L%1").arg(n);
        }
        // The defaults are DATATYPE 2 and entries starting at period 1. Tests about corporations
        // or late-starting data overwrite these before calling calc.
        AccInf.DATATYPE = 2;
        AccInf.KAISINO = 1;
        next = KAMOKU_STARTNUM;
    }

    // The next account row: code, group, class, B/P and opening.
    TBALANCE& acc(const char* group, int dac, const char* bp = "B", double opening = 0)
    {
        // The returned reference points into rows. acc never resizes rows, so references from
        // earlier acc calls stay usable.
        TBALANCE& r = rows[next];
        r.KAMOKU.KCODE = QStringLiteral("K%1").arg(next);
        r.KAMOKU.GROUPM1 = r.KAMOKU.GROUPM2 = QLatin1String(group);
        r.KAMOKU.DAC = dac;
        r.KAMOKU.BPFLG = QLatin1String(bp);
        r.KAISIZAN = u(opening);
        ++next;
        return r;
    }
    // Sets period k's debit (KARSUM) and credit (KASSUM), replacing any earlier values.
    static void move(TBALANCE& r, int k, double kar, double kas)
    {
        r.KARSUM[k] = u(kar);
        r.KASSUM[k] = u(kas);
    }
    // Grows HOJOUTIWAKE by one and advances HOJONUM in the same step, so the count always matches
    // the array length the calculation sees.
    static THOJOUTIWAKE& sub(TBALANCE& r, double opening)
    {
        r.HOJOUTIWAKE.setLength(r.HOJONUM + 1);
        THOJOUTIWAKE& h = r.HOJOUTIWAKE[r.HOJONUM++];
        h.KAISIZAN = u(opening);
        return h;
    }
    // The defaults give kikan 0 (use the range passed), the whole year 1 to 16, and aggregation
    // kind 0. Note that syuukei comes first in the real call.
    void calc(int kikan = 0, int first = 1, int last = 16, int syuukei = 0)
    {
        pcBalanceSheet_Calcu(rows, syuukei, kikan, first, last);
    }
    // Quotes in the group are doubled, so a code such as 59'0 is stored as that literal text.
    // MODIFY selects whether the line's name depends on its sign; see
    // ProfitLinesTakeTheirNameBySign.
    void totalName(const char* group, const char* plus, const char* minus, int modify)
    {
        exec(QStringLiteral("INSERT INTO ACCTOTALNAME (ARRAYNUM, KGROUP, PLUSNAME, MINUSNAME, MODIFY) VALUES (0, '%1', "
                            "'%2', '%3', %4)")
                 .arg(QString::fromLatin1(group).replace(QLatin1Char('\''), QStringLiteral("''")),
                      QString::fromUtf8(plus), QString::fromUtf8(minus))
                 .arg(modify));
    }

    int next = KAMOKU_STARTNUM;
};

// The result is the sub-line's share as a percentage with one decimal, rounded away from zero. For
// example, 123.45 / 1000 is 12.345, which becomes 12.4, and 1 / 3 gives 33.4. Shares are capped at
// 9999.0 above and -999.0 below, and an account of zero gives 0.
TEST_F(BalanceSheetCalcuGeneralTest, SubLineSharesRoundUpAndStayWithinTheirBounds)
{
    struct Case {
        double sub, account, expected;
    };
    const Case cases[] = {
        {123.45, 1000, 12.4}, {-123.45, 1000, -12.4}, {1, 3, 33.4}, {1000, 1000, 100.0}, {5, 0, 0},
        {100000, 1, 9999.0},  {-100000, 1, -999.0},   {0, 1000, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fnSubLineRatio(u(c.sub), u(c.account)), u(c.expected)) << c.sub << " / " << c.account;
}

TEST_F(BalanceSheetCalcuGeneralTest, PresetsChooseTheRangeAndThePreviousYearsFigure)
{
    // Period k moves k debit on both accounts; the previous year's period k moved 100 k, and
    // its balance at k was 1000 k.
    TBALANCE& b = acc("1110", 1, "B");
    TBALANCE& p = acc("6100", 1, "P");
    for (int k = 1; k <= 16; ++k) {
        move(b, k, k, 0);
        move(p, k, k, 0);
        // As the ZENKI checks show, index k - 16 (that is, -15 to 0) holds the previous year's
        // period k. Current-year periods use positive indexes, as in the offset-notes test.
        b.TZANDAKA[k - 16] = p.TZANDAKA[k - 16] = u(1000 * k);
        p.EZANDAKA[k - 16] = u(100 * k);
    }
    struct Case {
        int kikan, first, last;
        double moved, pBroughtForward, pZenki;
        int zenkiAt;
    };
    const Case cases[] = {
        {1, 9, 9, 10, 0, 4000, 4},        // 1..4, the balance at 4 for both
        {2, 1, 16, 26, 0, 2600, 8},       // 5..8, P from nothing, the movement of 5..8
        {3, 1, 16, 42, 0, 4200, 12},      // 9..12
        {4, 1, 16, 58, 0, 5800, 16},      // 13..16
        {5, 9, 16, 36, 0, 8000, 8},       // 1..8
        {6, 1, 1, 100, 0, 10000, 16},     // 9..16
        {0, 3, 5, 12, 3, 5000, 5},        // the range passed
        {-1, 16, 16, 16, 120, 16000, 16}, // the range passed
        {7, 2, 3, 5, 1, 500, 3},          // the range passed; P keeps what came before period 2
    };
    // Entries start at period 4 for every case. Traced examples: kikan 0 with range 3..5 moves
    // 3+4+5 = 12 and brings P forward 1+2 = 3. kikan -1 with 16..16 brings forward 1+2+...+15 =
    // 120. kikan 2 takes P's previous-year figure as 100·(5+6+7+8) = 2600.
    AccInf.KAISINO = 4;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kikan);
        calc(c.kikan, c.first, c.last);
        EXPECT_EQ(b.WNUM2, u(c.moved));
        EXPECT_EQ(p.WNUM2, u(c.moved));
        EXPECT_EQ(p.WNUM1, u(c.pBroughtForward));
        EXPECT_EQ(p.ZENKI, u(c.pZenki));
        EXPECT_EQ(b.ZENKI, u(1000 * c.zenkiAt));
    }
}

TEST_F(BalanceSheetCalcuGeneralTest, LineRatiosAreHeldWithinTheirBounds)
{
    TBALANCE& big = acc("1110", 1, "B", 1000000);
    acc("1150", 2, "B", 999999);
    TBALANCE& below = acc("1160", 1, "B", -50000);
    acc("1170", 1, "B", 50000);
    calc();
    EXPECT_EQ(rows[SUMNUM_1900].WNUM4, u(1));
    EXPECT_EQ(big.WNUM5, u(9999.0));
    EXPECT_EQ(below.WNUM5, u(-999.0));
}

TEST_F(BalanceSheetCalcuGeneralTest, ADatabaseErrorOfTheNameLookUpIsReportedAndEndsWhatItStarted)
{
    // Dropping MODIFY makes the name look-up's query fail. The test expects fb::Error to reach the
    // caller, the transaction the calculation opened to be closed again, and the error log to name
    // pcBalanceSheet_Calcu.
    exec(QStringLiteral("ALTER TABLE ACCTOTALNAME DROP MODIFY"));
    EXPECT_THROW(calc(), fb::Error);
    EXPECT_FALSE(DM->IBTransactionDAT.inTransaction());
    QFile log(SystemDef.LOG + QStringLiteral("/ErrFbAccess.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("pcBalanceSheet_Calcu"));
}

TEST_F(BalanceSheetCalcuGeneralTest, AGroupCodeWithAQuoteIsLookedUpAsItIs)
{
    // A code containing a quote matches only its own row. A code built to look like extra SQL
    // matches nothing, so the fallback name x comes back unchanged.
    totalName("59'0", "引用", "引用", 0);
    EXPECT_EQ(fnTotalLineName(QStringLiteral("59'0"), QStringLiteral("x"), u(1)), QStringLiteral(u"引用"));
    EXPECT_EQ(fnTotalLineName(QStringLiteral("' OR ''='"), QStringLiteral("x"), u(1)), QStringLiteral("x"));
}

TEST_F(BalanceSheetCalcuGeneralTest, AQuarterPresetBringsForwardTheBalanceSheetOnly)
{
    TBALANCE& b = acc("1110", 1, "B", 100);
    move(b, 2, 10, 0);
    move(b, 9, 5, 2);
    move(b, 13, 7, 0);
    b.TZANDAKA[12 - 16] = u(44);
    THOJOUTIWAKE& h = sub(b, 60);
    h.KARSUM[2] = u(4);
    h.KARSUM[9] = u(5);
    TBALANCE& p = acc("4100", 3, "P");
    move(p, 1, 0, 50);
    move(p, 10, 0, 20);
    p.EZANDAKA[9 - 16] = u(3);
    p.EZANDAKA[12 - 16] = u(4);
    p.EZANDAKA[13 - 16] = u(100);
    // Traced: b brings forward 100 opening plus period 2's 10, giving 110. It moves 5 debit and 2
    // credit in period 9, so it closes at 113. The sub-line has 60 + 4 = 64 and closes at 69. The
    // P account brings nothing forward despite its 50 credit in period 1. Its ZENKI is 3 + 4 = 7;
    // the previous year's period 13 is outside 9 to 12 and is left out.
    calc(3); // periods 9 to 12 whatever the range passed

    EXPECT_EQ(b.WNUM1, u(110));
    EXPECT_EQ(b.WNUM2, u(5));
    EXPECT_EQ(b.WNUM3, u(2));
    EXPECT_EQ(b.WNUM4, u(113));
    EXPECT_EQ(b.ZENKI, u(44));
    EXPECT_EQ(h.WNUM1, u(64));
    EXPECT_EQ(h.WNUM4, u(69));
    EXPECT_EQ(h.WNUM5, u(61.1)); // 69 / 113 = 610.6 per mille, rounded up to 611
    EXPECT_EQ(p.WNUM1, u(0));
    EXPECT_EQ(p.WNUM3, u(20));
    EXPECT_EQ(p.WNUM4, u(20));
    EXPECT_EQ(p.ZENKI, u(7)); // the previous year's periods 9 to 12
}

TEST_F(BalanceSheetCalcuGeneralTest, AggregationKindOneBringsNothingForward)
{
    TBALANCE& b = acc("1110", 1, "B", 100);
    move(b, 1, 30, 0);
    move(b, 5, 8, 1);
    THOJOUTIWAKE& h = sub(b, 40);
    h.KARSUM[5] = u(8);
    // With kind 1 nothing comes forward, neither the opening of 100 nor period 1's 30. The closing
    // is just periods 5 to 8: 8 - 1 = 7 for the account and 8 for the sub-line.
    calc(0, 5, 8, 1);
    EXPECT_EQ(b.WNUM1, u(0));
    EXPECT_EQ(b.WNUM4, u(7));
    EXPECT_EQ(h.WNUM1, u(0));
    EXPECT_EQ(h.WNUM4, u(8));
}

TEST_F(BalanceSheetCalcuGeneralTest, ACreditNaturedContraIsSubtractedButItsMovementsAdd)
{
    // A DAC 2 account closes at 1000 - 100 + 300 = 1200. Its line subtracts the balances (-1000,
    // -1200, -900), adds the movements as they are, counts the account once, and takes DAC 2.
    TBALANCE& a = acc("1150", 2, "B", 1000);
    move(a, 3, 100, 300);
    a.TZANDAKA[16 - 16] = u(900);
    calc();
    EXPECT_EQ(a.WNUM4, u(1200));
    const TBALANCE& line = rows[SUMNUM_1180];
    EXPECT_EQ(line.WNUM1, u(-1000));
    EXPECT_EQ(line.WNUM2, u(100));
    EXPECT_EQ(line.WNUM3, u(300));
    EXPECT_EQ(line.WNUM4, u(-1200));
    EXPECT_EQ(line.ZENKI, u(-900));
    EXPECT_EQ(line.WCNT, 1);
    EXPECT_EQ(line.KAMOKU.DAC, 2);
}

TEST_F(BalanceSheetCalcuGeneralTest, GroupsOnABoundAddIntoNoLineAndWCNTGrowsWithEveryCall)
{
    acc("1120", 1, "B", 10);
    acc("3340", 3, "B", 10);
    acc("1110", 1, "B", 10);
    calc();
    EXPECT_EQ(rows[SUMNUM_1120].WCNT, 1);
    EXPECT_EQ(rows[SUMNUM_1180].WCNT, 0);
    EXPECT_EQ(rows[SUMNUM_1180].WNUM4, u(10)); // row 1 only
    // WCNT is never reset by the calculation, so a second call gives 2, while amounts are worked
    // out afresh and stay at 10. Tests that call calc again clear WCNT first.
    calc();
    EXPECT_EQ(rows[SUMNUM_1120].WCNT, 2);
    EXPECT_EQ(rows[SUMNUM_1120].WNUM4, u(10));
}

TEST_F(BalanceSheetCalcuGeneralTest, TheFinancialStatementsKeepProfitAndLossUpToTheFirstPeriodOfEntries)
{
    AccInf.KAISINO = 4;
    TBALANCE& p = acc("4100", 3, "P", 0);
    move(p, 1, 0, 50);
    // The P account's period 1 credit of 50 is brought forward when the range starts at period 4,
    // the first period of entries. It is not brought forward when the range starts at 5.
    calc(7, 4, 16);
    EXPECT_EQ(p.WNUM1, u(50));
    calc(7, 5, 16);
    EXPECT_EQ(p.WNUM1, u(0));
}

TEST_F(BalanceSheetCalcuGeneralTest, OffsetNotesShowTheirOwnBalanceAtTheLastPeriod)
{
    // With offsetting switched on, rows 48 and 49 show their own balance at the last period, 12,
    // as the closing. The 1000 debit in period 10 adds nothing to the opening or the movement.
    SystemDef.KessansyoTegataSosai = 1;
    rows[48].TZANDAKA[12] = u(77);
    rows[49].TZANDAKA[12] = u(-5);
    rows[48].KARSUM[10] = u(1000);
    calc(0, 1, 12);
    EXPECT_EQ(rows[48].WNUM4, u(77));
    EXPECT_EQ(rows[49].WNUM4, u(-5));
    EXPECT_EQ(rows[48].WNUM1, u(0));
    EXPECT_EQ(rows[48].WNUM2, u(0));
}

TEST_F(BalanceSheetCalcuGeneralTest, ARangeOutsideTheYearIsShownAndComputesNothing)
{
    for (const auto& [first, last, text] : std::vector<std::tuple<int, int, const char*>>{
             {0, 16, "期間番号は「1～16」です。 [0-16]"}, {1, 17, "期間番号は「1～16」です。 [1-17]"}}) {
        // The reference is taken before acc so it names the same row in both cases. The 9s planted
        // below show that an out-of-range call clears figures rather than leaving them. The
        // sub-line is dropped at the end so the second case starts alike.
        TBALANCE& a = rows[KAMOKU_STARTNUM];
        next = KAMOKU_STARTNUM;
        acc("1110", 1, "B", 100);
        a.WNUM1 = a.WNUM4 = a.ZENKI = u(9);
        THOJOUTIWAKE& h = sub(a, 0);
        h.WNUM4 = u(9);
        testkit::ScriptedMessages messages;
        calc(0, first, last);
        // Exactly one error message is expected, and its text ends with the range passed in
        // brackets.
        ASSERT_EQ(messages.messages().size(), 1u);
        EXPECT_EQ(messages.messages().at(0).kind, platform::MessageKind::Error);
        EXPECT_EQ(messages.texts().at(0).trimmed(), QString::fromUtf8(text));
        EXPECT_EQ(a.WNUM1, u(0));
        EXPECT_EQ(a.WNUM4, u(0));
        EXPECT_EQ(a.ZENKI, u(0));
        EXPECT_EQ(h.WNUM4, u(0));
        EXPECT_EQ(rows[SUMNUM_1120].WCNT, 0);
        a.HOJONUM = 0;
        a.HOJOUTIWAKE.setLength(0);
    }
}

TEST_F(BalanceSheetCalcuGeneralTest, ProfitLinesTakeTheirNameBySign)
{
    SystemDef.KingakuPlus = 1;
    totalName("5900", "営業利益", "営業損失", 1);
    totalName("6200", "経常利益", "経常損失", 0);
    acc("4100", 3, "P");
    move(rows[next - 1], 1, 0, 1000);
    acc("5300", 1, "P");
    move(rows[next - 1], 1, 1200, 0);
    calc();
    const TBALANCE& r36 = rows[SUMNUM_5900];
    EXPECT_EQ(rows[SUMNUM_4800].WNUM4, u(1000));
    EXPECT_EQ(rows[SUMNUM_5400].WNUM4, u(1200));
    EXPECT_EQ(r36.WNUM4, u(-200));
    EXPECT_EQ(r36.WNUM2, u(0));
    EXPECT_EQ(r36.WNUM3, u(-200));
    EXPECT_EQ(r36.KAMOKU.KNAME, QStringLiteral(u"営業損失金額"));
    EXPECT_EQ(rows[SUMNUM_6200].KAMOKU.KNAME, QStringLiteral(u"経常利益")); // MODIFY 0: no sign, no suffix
    EXPECT_EQ(rows[SUMNUM_7300].KAMOKU.KNAME, QStringLiteral("L41"));       // no row: kept
}

TEST_F(BalanceSheetCalcuGeneralTest, RatiosAgainstTheirTotalsRoundHalfAwayFromZero)
{
    TBALANCE& a = acc("1110", 1, "B", 750);
    TBALANCE& b = acc("1150", 1, "B", 250);
    TBALANCE& tiny = acc("1160", 1, "B", 0.4);
    TBALANCE& small = acc("1170", 1, "B", 0.6);
    TBALANCE& minus = acc("1171", 1, "B", -0.6);
    TBALANCE& none = acc("1900", 1, "B", 5);
    TBALANCE& sales = acc("4100", 3, "P");
    move(sales, 1, 0, 1000);
    TBALANCE& other = acc("8300", 1, "P");
    move(other, 1, 300, 0);
    calc();
    EXPECT_EQ(rows[SUMNUM_1900].WNUM4, u(1000.4));
    EXPECT_EQ(a.WNUM5, u(75.0));
    EXPECT_EQ(b.WNUM5, u(25.0));
    EXPECT_EQ(tiny.WNUM5, u(0.0));
    EXPECT_EQ(small.WNUM5, u(0.1));
    EXPECT_EQ(minus.WNUM5, u(-0.1));
    EXPECT_EQ(none.WNUM5, u(0));
    EXPECT_EQ(other.WNUM5, u(30.0));
    // Row 45 (8400) held its own account's 300 and becomes row 44 less it; its ratio is
    // against row 28.
    EXPECT_EQ(rows[SUMNUM_8290].WNUM4, u(1000));
    EXPECT_EQ(rows[SUMNUM_8400].WNUM4, u(700));
    EXPECT_EQ(rows[SUMNUM_8400].WNUM5, u(70.0));
    for (int n : {int(SUMNUM_1900), int(SUMNUM_3900), int(SUMNUM_4800)})
        EXPECT_EQ(rows[n].WNUM5, u(100.0)) << n;
}

TEST_F(BalanceSheetCalcuGeneralTest, AZeroBaseLeavesRatiosAtZeroButTheBaseShowsAHundred)
{
    TBALANCE& a = acc("1110", 1, "B", 100);
    acc("1150", 2, "B", 100);
    // 100 less the DAC 2 contra's 100 leaves a base of 0. Shares of a zero base stay 0, while the
    // base line itself still shows 100.0.
    calc();
    EXPECT_EQ(rows[SUMNUM_1900].WNUM4, u(0));
    EXPECT_EQ(a.WNUM5, u(0));
    EXPECT_EQ(rows[SUMNUM_1900].WNUM5, u(100.0));
}

TEST_F(BalanceSheetCalcuGeneralTest, LiabilitiesAndEquityEqualAssetsAfterTheBalanceSheetLines)
{
    for (int datatype : {1, 2}) {
        SCOPED_TRACE(datatype);
        AccInf.DATATYPE = datatype;
        // The WCNT clear is needed because counts grow with each call. next is reset so both kinds
        // refill the same rows.
        for (int i = 0; i <= rows.high(); ++i)
            rows[i].WCNT = 0;
        next = KAMOKU_STARTNUM;
        TBALANCE& cash = acc("1110", 1, "B", 1000);
        move(cash, 2, 500, 100);
        cash.TZANDAKA[0] = u(900);
        acc("2150", 3, "B", 300);
        TBALANCE& retained = acc("3340", 3, "B", 55);
        move(retained, 2, 0, 7);
        acc("3420", 3, "B", 100);
        calc();
        for (auto field : {&TBALANCE::WNUM1, &TBALANCE::WNUM4, &TBALANCE::ZENKI})
            EXPECT_EQ(rows[SUMNUM_3900].*field, rows[SUMNUM_1900].*field);
        if (datatype == 1) {
            // The plug: 1000 - (300 + 100) brought forward, 1400 - 400 closing.
            EXPECT_EQ(retained.WNUM1, u(600));
            EXPECT_EQ(retained.WNUM4, u(1000));
            EXPECT_EQ(retained.WNUM2, u(0));
            EXPECT_EQ(retained.WNUM3, u(400));
        } else {
            EXPECT_EQ(retained.WNUM4, u(0));
            EXPECT_EQ(rows[SUMNUM_3480].WNUM4, u(1100)); // 1400 - 300: its own account is replaced
            EXPECT_EQ(rows[SUMNUM_3480].WNUM2, u(0));
        }
    }
}

TEST_F(BalanceSheetCalcuGeneralTest, OpeningsAreRestatedFromTheirOwnFigureOnlyForDataStartingLate)
{
    TBALANCE& a = acc("1110", 1, "B", 1000);
    TBALANCE& contra = acc("1150", 2, "B", 0);
    contra.KKousei = u(50);
    a.KKousei = u(800);
    AccInf.KAISINO = 1;
    calc(7);
    EXPECT_EQ(a.WNUM1, u(1000));
    AccInf.KAISINO = 4;
    calc(0);
    EXPECT_EQ(a.WNUM1, u(1000));
    calc(7);
    EXPECT_EQ(a.WNUM1, u(800));
    EXPECT_EQ(contra.WNUM1, u(50));
    EXPECT_EQ(rows[SUMNUM_1900].WNUM1, u(750));
    EXPECT_EQ(rows[SUMNUM_1900].WNUM4, u(1000)); // closing amounts keep the main pass's values
}

TEST_F(BalanceSheetCalcuGeneralTest, IndividualDataMovesItsOwnersAccountsIntoOne)
{
    AccInf.KAISINO = 4;
    AccInf.DATATYPE = 2;
    // An owner row differs in its two group fields and carries a WSUBREC. The test expects some
    // such rows (the 1100 row and subrec 22) to end at 0, while the row with subrec 23 holds 590.
    const auto owner = [&](const char* g1, const char* g2, int subrec, int dac, double kousei) -> TBALANCE& {
        TBALANCE& r = acc(g2, dac);
        r.KAMOKU.GROUPM1 = QLatin1String(g1);
        r.WSUBREC = subrec;
        r.KKousei = u(kousei);
        return r;
    };
    TBALANCE& r1100 = owner("1100", "1110", 24, 1, 30);
    owner("1200", "1200", 1, 1, 970);
    TBALANCE& r22 = owner("2100", "2110", 22, 3, 20);
    TBALANCE& r23 = owner("2100", "2110", 23, 3, 100);
    owner("2200", "2200", 1, 3, 280);
    owner("2900", "2900", 1, 3, 100);
    calc(7);
    // Traced: assets 30 + 970 = 1000, and liabilities 20 + 100 + 280 = 400.
    EXPECT_EQ(rows[SUMNUM_1900].WNUM1, u(1000));
    EXPECT_EQ(rows[SUMNUM_2800].WNUM1, u(400));
    EXPECT_EQ(rows[SUMNUM_3180].WNUM1, u(100));
    EXPECT_EQ(r23.WNUM1, u(590));
    EXPECT_EQ(r22.WNUM1, u(0));
    EXPECT_EQ(r1100.WNUM1, u(0));
    // The total of liabilities and equity shows its restated parts.
    EXPECT_EQ(rows[SUMNUM_3900].WNUM1, rows[SUMNUM_2800].WNUM1 + rows[SUMNUM_3800].WNUM1);
    EXPECT_EQ(rows[SUMNUM_3900].WNUM1, u(400));
}

TEST_F(BalanceSheetCalcuGeneralTest, ACorporationsRestatedRetainedEarningsSetRow45sCredit)
{
    AccInf.KAISINO = 4;
    AccInf.DATATYPE = 1;
    // The 9 planted here shows that the calculation clears this slot.
    GROUP3340_EZANDAKA[3] = u(9);
    TBALANCE& cash = acc("1110", 1, "B", 1000);
    cash.KKousei = u(700);
    TBALANCE& debt = acc("2150", 3, "B", 300);
    debt.KKousei = u(200);
    TBALANCE& retained = acc("3340", 3, "B");
    // Restated: cash 700 less debt 200 gives retained earnings an opening of 500. Its closing is
    // 1000 - 300 = 700, and the difference of 200 becomes row 45's credit.
    calc(7);
    EXPECT_EQ(retained.WNUM4, u(700));
    EXPECT_EQ(retained.WNUM1, u(500));
    EXPECT_EQ(rows[SUMNUM_8400].WNUM3, u(200));
    EXPECT_EQ(rows[SUMNUM_3900].WNUM1, u(700));
    EXPECT_TRUE(GROUP3340_EZANDAKA[3].isZero());
}

TEST_F(BalanceSheetCalcuGeneralTest, AccountsNoLineShowsAreLoggedOnce)
{
    // The list is static because a captureless lambda is needed to convert to the QtMessageHandler
    // function pointer.
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& m) {
            if (type == QtWarningMsg)
                warnings << m;
        });
    acc("3350", 3, "B", 1);
    acc("1385", 1, "B", 1);
    acc("3340", 3, "B", 1);
    acc("1110", 1, "B", 1);
    calc();
    // The previous handler is restored before any assertion, so a failing check cannot leave this
    // one installed.
    qInstallMessageHandler(previous);
    // 3350 and 1385 match no line and share a single warning, each listed as its code with its
    // group. 3340 and 1110 are not listed.
    ASSERT_EQ(warnings.size(), 1) << warnings.join('\n').toStdString();
    EXPECT_TRUE(warnings[0].contains(QStringLiteral("K51 (3350)")));
    EXPECT_TRUE(warnings[0].contains(QStringLiteral("K52 (1385)")));
    EXPECT_FALSE(warnings[0].contains(QStringLiteral("3340")));
    EXPECT_FALSE(warnings[0].contains(QStringLiteral("1110")));
}

TEST_F(BalanceSheetCalcuGeneralTest, AnUncommittedInsertOfTheCallerSurvivesTheNameLookUp)
{
    // The caller's own transaction is open and its insert is uncommitted. The look-up must see the
    // insert, leave the transaction open, and not undo it; after the commit, the other connection
    // counts one row.
    DM->IBTransactionDAT.startTransaction();
    fb::Sql s(&DM->IBDatabaseDAT, &DM->IBTransactionDAT);
    s.setSql(QString::fromUtf8(
        "INSERT INTO ACCTOTALNAME (ARRAYNUM, KGROUP, PLUSNAME, MINUSNAME, MODIFY) VALUES (0, '5900', '仮', '仮', 0)"));
    s.execute();
    calc();
    EXPECT_TRUE(DM->IBTransactionDAT.inTransaction());
    EXPECT_EQ(rows[SUMNUM_5900].KAMOKU.KNAME, QStringLiteral(u"仮"));
    DM->IBTransactionDAT.commit();
    EXPECT_EQ(testkit::queryValue(other, QStringLiteral("SELECT COUNT(*) FROM ACCTOTALNAME WHERE KGROUP = '5900'")),
              QStringLiteral("1"));
}

} // namespace
