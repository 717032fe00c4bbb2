// The medical past-year balance and budget row readers on result sets of a test table: the
// period slots of the three years, the profit carried forward, the sub-account lines, the
// records of unknown accounts, the year check, the short earlier years, the openings of a
// reading's several statements, and the budget series and actual figures.

#include "ZandakaMedicalFixture.h"

#include "common/AccInf.h"
#include "ledger/medical/ZandakaRowsMedical.h"
#include "ledger/shared/LedgerError.h"

namespace {

// Builds test amounts as Currency from a double, so expected figures read as plain numbers.
Currency rowsMoney(double v) { return Currency::fromDouble(v); }

// The readers are fed straight from the result tables through place, bypassing the canned
// procedures; the procedures and tables are only created in SetUp.
class ZandakaRowsMedicalTest : public ZandakaMedicalFixture {
protected:
    void SetUp() override
    {
        MedicalFixture::SetUp();
        // After a fatal failure in the base setup there is nothing to build the procedures on, so
        // setup stops there.
        if (HasFatalFailure())
            return;
        cannedZandakaProcedures();
        prepareRows();
    }

    // Fresh rows: "9301" (form line 3100/1) with sub-account H1 in row 61, K2 (form line
    // 1200/3, or 2200/3 for divisions 2 and 4) in row 62; full years before the current one,
    // whose entries start in the fourth month.
    void prepareRows()
    {
        pcInitBalanceRecs(rows, keys);
        AccInf.SIME = 99;
        AccInf.KISHU = QDate(2026, 4, 1);
        AccInf.zKISHU = QDate(2025, 4, 1);
        AccInf.zzKISHU = QDate(2024, 4, 1);
        // The tests that vary KAISINO set it after each prepareRows, which resets it to 4.
        AccInf.KAISINO = 4;
        TKMKREC& a = rows[61].KAMOKU;
        a.KCODE = QStringLiteral("9301");
        a.GROUPM2 = QStringLiteral("3100");
        rows[61].WSUBREC = 1;
        // Shrinking to 0 before growing to 1 drops the lines a previous case left, so H1 starts
        // with default figures.
        rows[61].HOJOUTIWAKE.setLength(0);
        rows[61].HOJOUTIWAKE.setLength(1);
        rows[61].HOJOUTIWAKE[0].HCODE = QStringLiteral("H1");
        TKMKREC& b = rows[62].KAMOKU;
        b.KCODE = QStringLiteral("K2");
        b.GROUPM2 = QStringLiteral("1200");
        b.GROUPR2 = QStringLiteral("2200");
        rows[62].WSUBREC = 3;
    }

    // Each call builds a new reading. The openings are cleared once per reading, so reading twice
    // through the same object adds up, while a new one starts afresh.
    TMedicalZandakaReading context(int layout = 0, int jigyo = 0)
    {
        return TMedicalZandakaReading{rows, *query, layout, jigyo};
    }
    // The query is closed before its SQL is set, so it can be opened again for each read; rows
    // come ordered by SEQ, as the procedures return them.
    void place(const char* table, const char* tag, const QString& columns = QStringLiteral("*"))
    {
        query->close();
        query->setSql(QStringLiteral("SELECT %1 FROM %2 WHERE TAG = '%3' ORDER BY SEQ")
                          .arg(columns, QLatin1String(table), QLatin1String(tag)));
    }
    void readKanendo(const char* tag, int layout = 0, int jigyo = 0)
    {
        place("T_KANRESULT", tag);
        TMedicalZandakaReading R = context(layout, jigyo);
        pcReadKanendoRowsMedical(R);
    }
    void readYosan(const char* tag, int layout = 0, int jigyo = 0, const QString& columns = QStringLiteral("*"))
    {
        place("T_YOSRESULT", tag, columns);
        TMedicalZandakaReading R = context(layout, jigyo);
        pcReadYosanRowsMedical(R);
    }
    const THOJOUTIWAKE& line() const { return rows[61].HOJOUTIWAKE[0]; }
};

TEST_F(ZandakaRowsMedicalTest, TheCurrentYearFillsThePeriodsBeforeTheFirstMonthOfEntries)
{
    struct Case {
        int kaisino;
        double touki, kaisizan0, ez1, tz1, tz4, ez5;
    };
    const Case cases[] = {
        {4, 100, 100, 1, 101, 110, 0}, // periods 1 to 4; the trial balance's opening is replaced
        {1, 7, 0, 0, 0, 0, 0},         // no period, and the opening the rows hold stands: nothing added
        {13, 100, 100, 0, 0, 0, 0},    // no month: nothing read into the periods
    };
    // With KAISINO 4, periods 1 to 4 take ZAN01 to ZAN04 on an opening of 100. So TZANDAKA[1] =
    // 101 and TZANDAKA[4] = 100 + 1 + 2 + 3 + 4 = 110, and ZAN05 = 50 never reaches period 5.
    put("T_KANRESULT", QStringLiteral("cur"), 1,
        QStringLiteral("KCODE='K2'; NENDO=0; KISHU=100; ZAN01=1; ZAN02=2; ZAN03=3; ZAN04=4; ZAN05=50"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kaisino);
        prepareRows();
        AccInf.KAISINO = c.kaisino;
        // The preset opening of 7 shows whether the reading replaces it (KAISINO 4 and 13 give
        // 100) or leaves it alone (KAISINO 1).
        rows[62].TOUKI_KISHU = rowsMoney(7);
        readKanendo("cur");
        const TBALANCE& r = rows[62];
        EXPECT_EQ(r.TOUKI_KISHU, rowsMoney(c.touki));
        EXPECT_EQ(r.KAISIZAN_A[0], rowsMoney(c.kaisizan0));
        EXPECT_EQ(r.EZANDAKA[1], rowsMoney(c.ez1));
        EXPECT_EQ(r.TZANDAKA[1], rowsMoney(c.tz1));
        EXPECT_EQ(r.TZANDAKA[4], rowsMoney(c.tz4));
        EXPECT_EQ(r.EZANDAKA[5], rowsMoney(c.ez5));
    }
}

TEST_F(ZandakaRowsMedicalTest, EarlierYearsFillTheirSlotsAndTheProfitCarriedForwardMovesItsOpening)
{
    // Year 1 maps period k to slot k - 16 and year 2 to slot k - 32. So year 1's ZAN01 lands in
    // slot -15 and its ZAN16 in slot 0.
    put("T_KANRESULT", QStringLiteral("past"), 1,
        QStringLiteral("KCODE='9301'; HCODE='H1'; NENDO=1; KISHU=100; ZAN01=5; ZAN16=2"));
    QString sixteen = QStringLiteral("KCODE='K2'; NENDO=1; KISHU=10");
    for (int k = 1; k <= 16; ++k)
        sixteen += QStringLiteral("; ZAN%1=1").arg(k, 2, 10, QLatin1Char('0'));
    put("T_KANRESULT", QStringLiteral("past"), 2, sixteen);
    put("T_KANRESULT", QStringLiteral("past"), 3, QStringLiteral("KCODE='K2'; NENDO=2; KISHU=20; ZAN01=1"));
    put("T_KANRESULT", QStringLiteral("past"), 4, QStringLiteral("KCODE='9301'; HCODE='H1'; NENDO=2; KISHU=3"));
    readKanendo("past");

    const TBALANCE& p = rows[61];
    // On 9301 the opening also shows in the first movement slot: EZANDAKA[-15] = 100 + 5, while
    // the line keeps the movement 5 alone. TZANDAKA[0] = 100 + 5 + 2 = 107.
    EXPECT_EQ(p.EZANDAKA[-15], rowsMoney(105)) << "opening and movement on the row";
    EXPECT_EQ(p.TZANDAKA[-15], rowsMoney(105));
    EXPECT_EQ(p.EZANDAKA[0], rowsMoney(2));
    EXPECT_EQ(p.TZANDAKA[0], rowsMoney(107));
    EXPECT_EQ(line().EZANDAKA[-15], rowsMoney(5)) << "the movement alone on the line";
    EXPECT_EQ(line().TZANDAKA[-15], rowsMoney(105));
    EXPECT_EQ(line().KAISIZAN_A[1], rowsMoney(100));
    // Year 2's opening of 3 sits in slot -32, and 9301 carries it into EZANDAKA[-31] as well.
    EXPECT_EQ(p.TZANDAKA[-32], rowsMoney(3));
    EXPECT_EQ(line().TZANDAKA[-32], rowsMoney(3));
    EXPECT_EQ(p.EZANDAKA[-31], rowsMoney(3)) << "the year before's first slot too";

    const TBALANCE& k = rows[62];
    EXPECT_EQ(k.EZANDAKA[-15], rowsMoney(1));
    // K2's year 1 gives 10 + sixteen movements of 1 = 26. Its year-2 record gives TZANDAKA[-31] =
    // 20 + 1 = 21.
    EXPECT_EQ(k.TZANDAKA[0], rowsMoney(26)) << "opening plus sixteen movements";
    EXPECT_EQ(k.KAISIZAN_A[1], rowsMoney(10));
    EXPECT_EQ(k.TZANDAKA[-32], rowsMoney(20));
    EXPECT_EQ(k.TZANDAKA[-31], rowsMoney(21));
    EXPECT_EQ(k.KAISIZAN_A[2], rowsMoney(20));
    EXPECT_EQ(k.EZANDAKA[1], Currency()) << "no current-year slot";
}

// Two records of one sub-account (two departments of a group): the line adds their
// openings as the row does, whichever comes last.
TEST_F(ZandakaRowsMedicalTest, RecordsAddUpOnTheRowAndOnTheLine)
{
    put("T_KANRESULT", QStringLiteral("two"), 1,
        QStringLiteral("KCODE='9301'; HCODE='H1'; NENDO=0; KISHU=10; ZAN02=1"));
    put("T_KANRESULT", QStringLiteral("two"), 2,
        QStringLiteral("KCODE='9301'; HCODE='H1'; NENDO=0; KISHU=30; ZAN02=2"));
    // An unknown sub-account adds to the row alone; an unknown account to row 0.
    put("T_KANRESULT", QStringLiteral("two"), 3, QStringLiteral("KCODE='9301'; HCODE='H9'; NENDO=0; KISHU=5"));
    // ZZ matches no account of the rows, so its opening of 6 lands on row 0.
    put("T_KANRESULT", QStringLiteral("two"), 4, QStringLiteral("KCODE='ZZ'; HCODE='H1'; NENDO=1; KISHU=6"));
    readKanendo("two");
    // The row's 45 is 10 + 30 + 5, with H9 included; the line's 40 is 10 + 30, and its period-2
    // movement is 1 + 2.
    EXPECT_EQ(rows[61].TOUKI_KISHU, rowsMoney(45));
    EXPECT_EQ(rows[61].KAISIZAN_A[0], rowsMoney(45));
    EXPECT_EQ(line().TOUKI_KISHU, rowsMoney(40));
    EXPECT_EQ(line().KAISIZAN_A[0], rowsMoney(40));
    EXPECT_EQ(line().EZANDAKA[2], rowsMoney(3)) << "movements add up on the line";
    EXPECT_EQ(rows[61].EZANDAKA[1], rowsMoney(45)) << "the profit carried forward shows each opening";
    EXPECT_EQ(rows[0].KAISIZAN_A[1], rowsMoney(6));
}

TEST_F(ZandakaRowsMedicalTest, AYearOutsideTheThreeIsARangeErrorBeforeAnythingOfItIsAdded)
{
    for (int nendo : {3, -1}) {
        SCOPED_TRACE(nendo);
        exec(QStringLiteral("DELETE FROM T_KANRESULT"));
        put("T_KANRESULT", QStringLiteral("bad"), 1, QStringLiteral("KCODE='K2'; NENDO=1; KISHU=10"));
        put("T_KANRESULT", QStringLiteral("bad"), 2,
            QStringLiteral("KCODE='K2'; NENDO=%1; KISHU=1000; ZAN01=1").arg(nendo));
        freshSnapshot();
        // The rows are not prepared again inside the loop, so the year-1 opening is cleared first.
        // The expected 10 then comes from this reading's first record alone.
        rows[62].KAISIZAN_A[1] = Currency();
        EXPECT_THROW(readKanendo("bad"), ELedgerError);
        // The failing record's opening of 1000 reaches neither TOUKI_KISHU nor KAISIZAN_A[0].
        EXPECT_EQ(rows[62].KAISIZAN_A[1], rowsMoney(10)) << "the record before stays";
        EXPECT_EQ(rows[62].TOUKI_KISHU, Currency());
        EXPECT_EQ(rows[62].KAISIZAN_A[0], Currency());
    }
}

TEST_F(ZandakaRowsMedicalTest, AShortEarlierYearEndsInItsClosingSlot)
{
    // ZAN k = k on an opening of 0, so each running balance is a triangular number; %1 later takes
    // the year.
    QString sixteen = QStringLiteral("KCODE='K2'; NENDO=%1; KISHU=0");
    for (int k = 1; k <= 16; ++k)
        sixteen += QStringLiteral("; ZAN%1=%2").arg(k, 2, 10, QLatin1Char('0')).arg(k);
    put("T_KANRESULT", QStringLiteral("years"), 1, sixteen.arg(1));
    put("T_KANRESULT", QStringLiteral("years"), 2, sixteen.arg(2));

    struct Case {
        QDate zKishu, zzKishu;
        int cutPrevious, cutBefore; // first cleared slot of each year, 0 for none
    };
    // Two six-month years clear year 1 from slot -8 and year 2 from slot -24. An empty date is
    // taken as twelve months back, which leaves that year whole.
    const Case cases[] = {
        {QDate(2025, 4, 1), QDate(2024, 4, 1), 0, 0},
        {QDate(2025, 10, 1), QDate(2025, 4, 1), -8, -24}, // two six-month years
        {QDate(2025, 10, 1), QDate(), -8, 0},             // the year before taken as twelve months back
        {QDate(), QDate(2024, 10, 1), 0, -24},            // the previous year twelve months back
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zKishu.toString().toStdString() + " " + c.zzKishu.toString().toStdString());
        prepareRows();
        AccInf.zKISHU = c.zKishu;
        AccInf.zzKISHU = c.zzKishu;
        readKanendo("years");
        const TBALANCE& r = rows[62];
        // Year 1 closes in slot 0 and year 2 in slot -16; each has sixteen slots ending at its
        // closing.
        for (const auto& [cut, closing] : {std::pair{c.cutPrevious, 0}, std::pair{c.cutBefore, -16}}) {
            const int firstSlot = closing - 15;
            // Full sums: slot s of the year holds 1 + ... + (s - firstSlot + 1).
            const auto full = [&](int s) {
                // For example, year 1 slot 0 gives n = 16 and full = 136, and slot -9 gives n = 7
                // and full = 28.
                const int n = s - firstSlot + 1;
                return rowsMoney(n * (n + 1) / 2.0);
            };
            if (cut == 0) {
                // An uncut year's closing slot holds period 16's own 16, and the slot before it
                // holds the running 120 (1 + ... + 15).
                EXPECT_EQ(r.EZANDAKA[closing], rowsMoney(16));
                EXPECT_EQ(r.TZANDAKA[closing - 1], full(closing - 1));
                continue;
            }
            for (int k = cut; k < closing; ++k) {
                EXPECT_EQ(r.TZANDAKA[k], Currency()) << k;
                EXPECT_EQ(r.EZANDAKA[k], Currency()) << k;
            }
            EXPECT_EQ(r.TZANDAKA[closing], full(closing));
            // With the cut at -8, the closing movement covers periods 8 to 16: 136 - 28 = 108.
            EXPECT_EQ(r.EZANDAKA[closing], full(closing) - full(cut - 1)) << "everything after the cut";
        }
    }
}

TEST_F(ZandakaRowsMedicalTest, TheOpeningsAreClearedOncePerReadingSoItsStatementsAddUp)
{
    put("T_KANRESULT", QStringLiteral("dep"), 1, QStringLiteral("KCODE='K2'; NENDO=0; KISHU=10"));
    rows[62].TOUKI_KISHU = rowsMoney(500);
    place("T_KANRESULT", "dep");
    TMedicalZandakaReading R = context();
    // The same reading is used twice: the first pass replaces the preset 500 with 10, and the
    // second adds its own 10.
    pcReadKanendoRowsMedical(R);
    place("T_KANRESULT", "dep");
    pcReadKanendoRowsMedical(R);
    EXPECT_EQ(rows[62].TOUKI_KISHU, rowsMoney(20)) << "two departments' openings";

    TMedicalZandakaReading next = context();
    place("T_KANRESULT", "dep");
    pcReadKanendoRowsMedical(next);
    EXPECT_EQ(rows[62].TOUKI_KISHU, rowsMoney(10)) << "a new reading starts afresh";
}

TEST_F(ZandakaRowsMedicalTest, AClosingPeriodsActualJoinsItsMonthOnlyWhileThatIsNotRewritten)
{
    struct Case {
        int kind3;
        double slot3;
        int kindOf3;
    };
    // With kind 1, period 3 keeps its 30 and its kind 1. With kind 0, period 4's 4 and kind 2 join
    // it, giving 34 and kind 2.
    const Case cases[] = {{1, 30, 1}, {0, 34, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind3);
        exec(QStringLiteral("DELETE FROM T_YOSRESULT"));
        put("T_YOSRESULT", QStringLiteral("act"), 1,
            QStringLiteral("KCODE='K2'; JISSEKI03=30; JKUBUN03=%1; JISSEKI04=4; JKUBUN04=2; JISSEKI16=9; JISSEKI15=1")
                .arg(c.kind3));
        freshSnapshot();
        prepareRows();
        readYosan("act");
        EXPECT_EQ(rows[62].PROJISSEKI[3], rowsMoney(c.slot3));
        EXPECT_EQ(rows[62].PROJISSEKIKBN[3], c.kindOf3);
        EXPECT_EQ(rows[62].PROJISSEKI[15], rowsMoney(10)) << "period 16 joins period 15";
    }
}

TEST_F(ZandakaRowsMedicalTest, TwoBudgetRecordsOnOneLineKeepTheLastBudgetAndAddTheRest)
{
    put("T_YOSRESULT", QStringLiteral("two"), 1,
        QStringLiteral("KCODE='9301'; HCODE='H1'; YOSAN01=10; YOSAN201=1; YOSAN315=4; JISSEKI01=5; JKUBUN01=1"));
    put("T_YOSRESULT", QStringLiteral("two"), 2,
        QStringLiteral("KCODE='9301'; HCODE='H1'; YOSAN01=20; YOSAN201=2; YOSAN315=8; JISSEKI01=6; JKUBUN01=1"));
    readYosan("two");
    const TBALANCE& r = rows[61];
    // The line keeps the last record's YOSAN01 (20), while its series add up: 10 + 20, 1 + 2, 4 +
    // 8 and actuals 5 + 6. The row adds YOSAN as well, 10 + 20.
    EXPECT_EQ(line().YOSAN[1], rowsMoney(20));
    EXPECT_EQ(line().PROYOSAN[0][1], rowsMoney(30));
    EXPECT_EQ(line().PROYOSAN[1][1], rowsMoney(3));
    EXPECT_EQ(line().PROYOSAN[2][15], rowsMoney(12));
    EXPECT_EQ(line().PROJISSEKI[1], rowsMoney(11));
    EXPECT_EQ(line().PROJISSEKIKBN[1], 2);
    EXPECT_EQ(r.YOSAN[1], rowsMoney(30));
    EXPECT_EQ(r.PROYOSAN[0][1], rowsMoney(30));
    EXPECT_EQ(r.PROYOSAN[1][1], rowsMoney(3));
    EXPECT_EQ(r.PROJISSEKI[1], rowsMoney(11));
}

TEST_F(ZandakaRowsMedicalTest, OtherLayoutsFindFormLinesAndReadTheBudgetsAlone)
{
    put("T_YOSRESULT", QStringLiteral("form"), 1, QStringLiteral("KGROUP='1200'; SUBREC=3; YOSAN02=7; YOSAN202=9"));
    put("T_YOSRESULT", QStringLiteral("form"), 2, QStringLiteral("KGROUP='2200'; SUBREC=3; YOSAN02=11"));
    put("T_KANRESULT", QStringLiteral("form"), 1, QStringLiteral("KGROUP='2200'; SUBREC=3; NENDO=1; KISHU=4"));
    QStringList budgets{QStringLiteral("KGROUP"), QStringLiteral("SUBREC")};
    for (int n = 1; n <= 15; ++n)
        budgets << QStringLiteral("YOSAN%1").arg(n, 2, 10, QLatin1Char('0'));

    struct Case {
        int jigyo;
        double k2, row0;
    };
    const Case cases[] = {{0, 7, 11}, {2, 11, 7}, {4, 11, 7}, {8, 7, 11}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.jigyo);
        prepareRows();
        // A result set of the budget columns alone is enough.
        readYosan("form", 1, c.jigyo, budgets.join(QStringLiteral(", ")));
        EXPECT_EQ(rows[62].YOSAN[2], rowsMoney(c.k2));
        EXPECT_EQ(rows[0].YOSAN[2], rowsMoney(c.row0));
        // The narrowed select holds no YOSAN202, so the first record's 9 never reaches
        // PROYOSAN[1][2].
        EXPECT_EQ(rows[62].PROYOSAN[1][2], Currency());
        readKanendo("form", 1, c.jigyo);
        // The T_KANRESULT record carries KGROUP 2200, so its opening of 4 lands on K2 only for
        // divisions 2 and 4, and on row 0 otherwise.
        EXPECT_EQ((c.k2 == 11 ? rows[62] : rows[0]).KAISIZAN_A[1], rowsMoney(4));
    }
}

} // namespace
