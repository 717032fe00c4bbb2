// The general balance-and-budget reading over the hand-worked ledger: its trial balance
// comes from the general engine's procedures, its past balances and budgets from canned
// procedures that log the arguments they were called with (in an autonomous transaction, so
// that a failed reading keeps the log) and return the records the test put into a fixture
// table, every record or only those meant for one call. The statement chosen, the tax kind,
// what the readers add where, the totals and the failures are checked against figures
// worked out by hand.

#include "HandLedger.h"

#include "common/AccInf.h"
#include "ledger/general/ReadZandakaGeneral.h"
#include "ledger/shared/LedgerError.h"
#include "platform/firebird/Error.h"
#include "testkit/FbTest.h"
#include "testkit/ScriptedMessages.h"

#include <QtGlobal>

namespace {

Currency zg(double n) { return Currency::fromDouble(n); }

struct CannedZandaka {
    const char* name;
    const char* params; // declaration of the inputs
    const char* args;   // the logged inputs
    bool budget;
    bool standard; // records carry KCODE/HCODE (else KGROUP/SUBREC)
};

const CannedZandaka kCannedZandaka[] = {
    {"SP_KANENDO_ZANDAKA", "TAX INTEGER, SCODE VARCHAR(10)", "TAX, SCODE", false, true},
    {"SP_KANENDO_ZANDAKA_A4", "TAX INTEGER, SCODE VARCHAR(10)", "TAX, SCODE", false, false},
    {"SP_KANENDO_ZANDAKA_A3", "TAX INTEGER, SCODE VARCHAR(10)", "TAX, SCODE", false, false},
    {"SP_KANENDO_BUMONGOKEI", "TAX INTEGER, BCODE VARCHAR(10)", "TAX, BCODE", false, true},
    {"SP_KANENDO_BUMONGOKEI_A4", "TAX INTEGER, BCODE VARCHAR(10)", "TAX, BCODE", false, false},
    {"SP_KANENDO_GROUPZANDAKA", "TAX INTEGER, GCODE VARCHAR(10)", "TAX, GCODE", false, true},
    {"SP_KANENDO_GROUPZANDAKA_A4", "TAX INTEGER, GCODE VARCHAR(10)", "TAX, GCODE", false, false},
    {"SP_KANENDO_BUMON_ZANDAKA", "TAX INTEGER, SCODE VARCHAR(10), BCODE VARCHAR(10), HAIBUN INTEGER",
     "TAX, SCODE, BCODE, HAIBUN", false, true},
    {"SP_KANENDO_BUMON_ZANDAKA_A4", "TAX INTEGER, SCODE VARCHAR(10), BCODE VARCHAR(10), HAIBUN INTEGER",
     "TAX, SCODE, BCODE, HAIBUN", false, false},
    {"SP_YOSAN", "TAX INTEGER, SCODE VARCHAR(10)", "TAX, SCODE", true, true},
    {"SP_YOSAN_A4", "SCODE VARCHAR(10)", "SCODE", true, false},
    {"SP_YOSAN_BUMONGOKEI", "TAX INTEGER, BCODE VARCHAR(10)", "TAX, BCODE", true, true},
    {"SP_YOSAN_BUMONGOKEI_A4", "BCODE VARCHAR(10)", "BCODE", true, false},
    {"SP_YOSAN_GROUP", "TAX INTEGER, GCODE VARCHAR(10)", "TAX, GCODE", true, true},
    {"SP_YOSAN_GROUP_A4", "GCODE VARCHAR(10)", "GCODE", true, false},
    {"SP_YOSAN_BUMON", "TAX INTEGER, SCODE VARCHAR(10), BCODE VARCHAR(10), HAIBUN INTEGER", "TAX, SCODE, BCODE, HAIBUN",
     true, true},
    {"SP_YOSAN_BUMON_A4", "SCODE VARCHAR(10), BCODE VARCHAR(10), HAIBUN INTEGER", "SCODE, BCODE, HAIBUN", true, false},
};

// "PREFIX01" to "PREFIXnn".
QStringList numberedColumns(const char* prefix, int count)
{
    // With "YOSAN2" and 15 this yields YOSAN201 to YOSAN215, the names the budget records in the
    // tests fill in, and with "ZAN" and 16 it yields ZAN01 to ZAN16.
    QStringList l;
    for (int n = 1; n <= count; ++n)
        l << QString::asprintf("%s%.2d", prefix, n);
    return l;
}

// The fixture for the tests below. It puts a call log and two fixture tables beside the
// hand-worked ledger, replaces every procedure in kCannedZandaka with a canned one, and offers
// lookups that find a row, a layout line or a sub-line, throwing std::logic_error when one is
// missing.
class ReadZandakaGeneralTest : public HandLedger {
protected:
    void SetUp() override
    {
        // If the ledger's own setup failed, the tables below are not created and the test stops at
        // once.
        HandLedger::SetUp();
        if (HasFatalFailure())
            return;
        // The sequence numbers the log entries, so calls() gets them back in the order the
        // procedures ran.
        exec(QStringLiteral("CREATE SEQUENCE T_SPSEQ"));
        exec(QStringLiteral("CREATE TABLE T_SPCALL (N INTEGER, CALL_TEXT VARCHAR(200))"));
        const auto amounts = [](const QStringList& names, const char* type) {
            QStringList l;
            for (const QString& n : names)
                l << n + QLatin1Char(' ') + QLatin1String(type) + QStringLiteral(" DEFAULT 0");
            return l.join(QStringLiteral(", "));
        };
        // Every amount column defaults to 0, so a record names only the columns it sets. T_KANENDO
        // has the standard and the layout key columns side by side, which lets one table serve
        // both kinds of procedure.
        exec(QStringLiteral("CREATE TABLE T_KANENDO (N INTEGER, CALLS VARCHAR(200), KCODE VARCHAR(10), HCODE "
                            "VARCHAR(10), KGROUP VARCHAR(10), SUBREC INTEGER, NENDO INTEGER, KISHU NUMERIC(18,4) "
                            "DEFAULT 0, %1)")
                 .arg(amounts(numberedColumns("ZAN", 16), "NUMERIC(18,4)")));
        // The budget table takes the standard budget columns, the widest set, so the A4
        // procedures, which return only YOSAN01 to YOSAN15, can select from the same rows.
        exec(
            QStringLiteral("CREATE TABLE T_YOSAN (N INTEGER, CALLS VARCHAR(200), KCODE VARCHAR(10), HCODE "
                           "VARCHAR(10), KGROUP VARCHAR(10), SUBREC INTEGER, %1, %2)")
                .arg(amounts(budgetColumns(true), "NUMERIC(18,4)"), amounts(numberedColumns("JKUBUN", 16), "INTEGER")));
        for (const CannedZandaka& c : kCannedZandaka)
            canned(c);
        // The year starts on 2025-04-01 for every test; the short-previous-year test moves only
        // zKISHU against it.
        AccInf.KISHU = QDate(2025, 4, 1);
        AccInf.SIME = 99;
    }

    // Every budget procedure returns YOSAN01 to YOSAN15; only the standard ones add the second and
    // third budgets and JISSEKI01 to JISSEKI16.
    static QStringList budgetColumns(bool standard)
    {
        QStringList l = numberedColumns("YOSAN", 15);
        if (standard)
            l << numberedColumns("YOSAN2", 15) << numberedColumns("YOSAN3", 15) << numberedColumns("JISSEKI", 16);
        return l;
    }

    // The columns a canned procedure returns, with their types.
    static QStringList resultColumns(const CannedZandaka& c, bool withTypes)
    {
        const auto typed = [withTypes](const QStringList& names, const char* type) {
            QStringList l;
            for (const QString& n : names)
                l << (withTypes ? n + QLatin1Char(' ') + QLatin1String(type) : n);
            return l;
        };
        // The key columns come first: KCODE and HCODE for a standard procedure, KGROUP and SUBREC
        // for a layout one. Budget procedures then add their amounts, plus JKUBUN01 to JKUBUN16 if
        // standard; past-balance procedures add NENDO, KISHU and ZAN01 to ZAN16.
        QStringList l = c.standard ? typed({"KCODE", "HCODE"}, "VARCHAR(10)")
                                   : typed({"KGROUP"}, "VARCHAR(10)") + typed({"SUBREC"}, "INTEGER");
        if (c.budget) {
            l << typed(budgetColumns(c.standard), "NUMERIC(18,4)");
            if (c.standard)
                l << typed(numberedColumns("JKUBUN", 16), "INTEGER");
        } else {
            l << typed({"NENDO"}, "INTEGER")
              << typed(QStringList{"KISHU"} + numberedColumns("ZAN", 16), "NUMERIC(18,4)");
        }
        return l;
    }

    // The procedure made one that logs "NAME(arg|arg|...)" and returns the fixture
    // records meant for every call (CALLS null) or for this one; AColumns in place of its
    // result columns, a failing one divides by zero after logging.
    void canned(const CannedZandaka& c, const QStringList& AColumns = {}, bool failing = false)
    {
        QStringList args;
        // Each input is logged as its value, or as "<null>" when null, and the values are joined
        // with "|". So SP_YOSAN_BUMON with tax 0, S1, department 10 and HAIBUN 1 logs
        // "SP_YOSAN_BUMON(0|S1|10|1)".
        for (const QString& a : QString::fromLatin1(c.args).split(QStringLiteral(", ")))
            args << QStringLiteral("COALESCE(:%1, '<null>')").arg(a);
        const QStringList names = AColumns.isEmpty() ? resultColumns(c, false) : AColumns;
        QStringList typed, into;
        // NENDO and ZAN16 are added to the list of known types so that an override list can name
        // them even on a procedure whose own result columns lack them.
        const QStringList all = resultColumns(c, true) + QStringList{"NENDO INTEGER", "ZAN16 NUMERIC(18,4)"};
        for (const QString& n : names) {
            for (const QString& t : all)
                if (t.section(QLatin1Char(' '), 0, 0) == n) {
                    typed << t;
                    break;
                }
            into << QLatin1Char(':') + n;
        }
        // The log insert runs in an autonomous transaction and commits on its own. A reading that
        // fails or rolls back, or the division by zero that follows in a failing procedure, still
        // leaves the call in T_SPCALL. Records are selected in N order, so they come back in the
        // order the test inserted them.
        exec(QStringLiteral("CREATE OR ALTER PROCEDURE %1 (%2) RETURNS (%3) AS "
                            "DECLARE C VARCHAR(200); DECLARE X INTEGER; "
                            "BEGIN "
                            "C = '%1(' || %4 || ')'; "
                            "IN AUTONOMOUS TRANSACTION DO "
                            "INSERT INTO T_SPCALL (N, CALL_TEXT) VALUES (NEXT VALUE FOR T_SPSEQ, :C); "
                            "%5 "
                            "FOR SELECT %6 FROM %7 WHERE CALLS IS NULL OR CALLS = :C ORDER BY N INTO %8 DO SUSPEND; "
                            "END")
                 .arg(QString::fromLatin1(c.name), QString::fromLatin1(c.params), typed.join(QStringLiteral(", ")),
                      args.join(QStringLiteral(" || '|' || ")), failing ? QStringLiteral("X = 1 / 0;") : QString(),
                      names.join(QStringLiteral(", ")),
                      c.budget ? QStringLiteral("T_YOSAN") : QStringLiteral("T_KANENDO"),
                      into.join(QStringLiteral(", "))));
    }

    const CannedZandaka& cannedNamed(const char* name)
    {
        for (const CannedZandaka& c : kCannedZandaka)
            if (qstrcmp(c.name, name) == 0)
                return c;
        // A name missing from the table is a mistake in the test itself, so it throws rather than
        // returning a default.
        throw std::logic_error("no such canned procedure");
    }

    // A past-balance or budget record: its columns and values, for every call or for one.
    void kanendo(const char* columns, const char* values, const char* call = nullptr)
    {
        record("T_KANENDO", columns, values, call);
    }
    void yosan(const char* columns, const char* values, const char* call = nullptr)
    {
        record("T_YOSAN", columns, values, call);
    }
    // N comes from a running count, so records reach the procedures in insertion order. A null
    // CALLS makes a record go to every call; otherwise it goes only to the call whose logged text
    // matches exactly, as in "SP_KANENDO_BUMON_ZANDAKA(0|S1|10|0)".
    void record(const char* table, const char* columns, const char* values, const char* call)
    {
        exec(QStringLiteral("INSERT INTO %1 (N, CALLS, %2) VALUES (%3, %4, %5)")
                 .arg(QLatin1String(table), QLatin1String(columns))
                 .arg(++m_records)
                 .arg(call ? QStringLiteral("'%1'").arg(QLatin1String(call)) : QStringLiteral("NULL"),
                      QLatin1String(values)));
    }

    // The log is read over the other connection and then emptied, so each call of this returns
    // only the procedures run since the previous one.
    QStringList calls()
    {
        const QStringList l = testkit::queryRows(other, QStringLiteral("SELECT CALL_TEXT FROM T_SPCALL ORDER BY N"));
        exec(QStringLiteral("DELETE FROM T_SPCALL"));
        return l;
    }

    // The arguments come in a different order than pcReadZandakaGeneral takes them: layout and
    // balance type come first here, and tax, haibun and kurikosi default to 0.
    void read(int layout, int balanceType, const char* scode, const char* bcode, int tax = 0, int haibun = 0,
              int kurikosi = 0)
    {
        clearRows();
        pcReadZandakaGeneral(rows, keys, QString::fromUtf8(scode), QString::fromUtf8(bcode), tax, balanceType, layout,
                             haibun, kurikosi);
    }

    TBALANCE& account(const char* kcode)
    {
        // Only rows from KAMOKU_STARTNUM up are searched, so the total lines and row 0 are never
        // taken for an account.
        for (int i = KAMOKU_STARTNUM; i <= rows.high(); ++i)
            if (rows[i].KAMOKU.KCODE == QLatin1String(kcode))
                return rows[i];
        throw std::logic_error("no row for the account");
    }
    TBALANCE& line(int group, int subrec)
    {
        // A layout line is matched on its GROUPM2 as a number string plus its WSUBREC. Group 1110
        // with subrec 1 is the line the layout records fill.
        for (int i = KAMOKU_STARTNUM; i <= rows.high(); ++i)
            if (rows[i].KAMOKU.GROUPM2 == QString::number(group) && rows[i].WSUBREC == subrec)
                return rows[i];
        throw std::logic_error("no row for the layout line");
    }
    // Returns null rather than throwing, so the tests can assert on it themselves and can check by
    // address which sub-line a figure went to.
    static THOJOUTIWAKE* subLine(TBALANCE& r, const char* hcode)
    {
        for (int j = 0; j < r.HOJOUTIWAKE.length(); ++j)
            if (r.HOJOUTIWAKE[j].HCODE == QLatin1String(hcode))
                return &r.HOJOUTIWAKE[j];
        return nullptr;
    }

    // Counts inserted fixture records and gives each one its N.
    int m_records = 0;
};

TEST_F(ReadZandakaGeneralTest, TheStatementsFollowLayoutScopeAndDepartment)
{
    struct Case {
        int layout, balanceType;
        const char* scode;
        const char* bcode;
        QStringList expected;
    };
    // Each case lists the logged calls expected for a layout, a balance type and the codes. A
    // department of blanks counts as none. Layout 2 reads no budget, and with a department under
    // balance type 0 it reads nothing. Balance type 4 expands group G1 into departments 10 and 20,
    // each read in turn, while group GE yields no call. The quoted code "1'0" reaches the
    // procedures unchanged.
    const Case cases[] = {
        {0, 0, "", "", {"SP_KANENDO_ZANDAKA(0|)", "SP_YOSAN(0|)"}},
        {0, 0, "", "  ", {"SP_KANENDO_ZANDAKA(0|)", "SP_YOSAN(0|)"}},
        {0, 0, "", "10", {"SP_KANENDO_BUMONGOKEI(0|10)", "SP_YOSAN_BUMONGOKEI(0|10)"}},
        {1, 0, "", "", {"SP_KANENDO_ZANDAKA_A4(0|)", "SP_YOSAN_A4()"}},
        {1, 0, "", "10", {"SP_KANENDO_BUMONGOKEI_A4(0|10)", "SP_YOSAN_BUMONGOKEI_A4(10)"}},
        {2, 0, "", "", {"SP_KANENDO_ZANDAKA_A3(0|)"}},
        {2, 0, "", "10", {}},
        {0, 1, "SG", "", {"SP_KANENDO_GROUPZANDAKA(0|SG)", "SP_YOSAN_GROUP(0|SG)"}},
        {1, 1, "SG", "", {"SP_KANENDO_GROUPZANDAKA_A4(0|SG)", "SP_YOSAN_GROUP_A4(SG)"}},
        {2, 1, "SG", "", {"SP_KANENDO_GROUPZANDAKA_A4(0|SG)", "SP_YOSAN_GROUP_A4(SG)"}},
        {0, 2, "S1", "", {"SP_KANENDO_ZANDAKA(0|S1)", "SP_YOSAN(0|S1)"}},
        {1, 2, "S1", "", {"SP_KANENDO_ZANDAKA_A4(0|S1)", "SP_YOSAN_A4(S1)"}},
        {2, 2, "S1", "", {"SP_KANENDO_ZANDAKA_A3(0|S1)"}},
        {0, 3, "S1", "10", {"SP_KANENDO_BUMON_ZANDAKA(0|S1|10|1)", "SP_YOSAN_BUMON(0|S1|10|1)"}},
        {1, 3, "S1", "10", {"SP_KANENDO_BUMON_ZANDAKA_A4(0|S1|10|1)", "SP_YOSAN_BUMON_A4(S1|10|1)"}},
        {2, 3, "S1", "1'0", {"SP_KANENDO_BUMON_ZANDAKA_A4(0|S1|1'0|1)", "SP_YOSAN_BUMON_A4(S1|1'0|1)"}},
        {0,
         4,
         "S1",
         "G1",
         {"SP_KANENDO_BUMON_ZANDAKA(0|S1|10|1)", "SP_KANENDO_BUMON_ZANDAKA(0|S1|20|1)", "SP_YOSAN_BUMON(0|S1|10|1)",
          "SP_YOSAN_BUMON(0|S1|20|1)"}},
        {2,
         4,
         "S1",
         "G1",
         {"SP_KANENDO_BUMON_ZANDAKA_A4(0|S1|10|1)", "SP_KANENDO_BUMON_ZANDAKA_A4(0|S1|20|1)",
          "SP_YOSAN_BUMON_A4(S1|10|1)", "SP_YOSAN_BUMON_A4(S1|20|1)"}},
        {0, 4, "S1", "GE", {}},
        {0, 5, "", "", {}},
        {0, 7, "", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "layout " << c.layout << " type " << c.balanceType << " '" << c.bcode
                                        << "'");
        // HAIBUN is passed as 1, which is why every department call logs a trailing 1.
        read(c.layout, c.balanceType, c.scode, c.bcode, 0, 1);
        EXPECT_EQ(calls(), c.expected);
        // Whatever was read, including nothing at all, the reading must not leave the data
        // transaction open.
        EXPECT_FALSE(DM->IBTransactionDATSS.inTransaction());
        // The totals are computed whatever was read: the balance sheet balances.
        EXPECT_EQ(rows[SUMNUM_3900].TZANDAKA[16], rows[SUMNUM_1900].TZANDAKA[16]);
    }
}

TEST_F(ReadZandakaGeneralTest, TheCarryForwardSettingChoosesTheTaxKindOfThePastAndTheBudgets)
{
    struct Case {
        int kurikosiMode, kurikosi1, callersTax;
        const char* expected;
    };
    // Under mode 1 the KURIKOSI1 setting decides: 1 gives tax kind 1, while 0 and 2 give 0,
    // whatever the caller passed. Under mode 0 the caller's tax kind is used as given.
    const Case cases[] = {
        {1, 0, 1, "0"}, {1, 1, 0, "1"}, {1, 2, 1, "0"}, {0, 2, 1, "1"}, {0, 1, 0, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.kurikosiMode << " KURIKOSI1 " << c.kurikosi1);
        // The setting lives in ACCDEF1, so each case rewrites it before reading.
        exec(QStringLiteral("UPDATE ACCDEF1 SET KURIKOSI1 = %1").arg(c.kurikosi1));
        read(0, 2, "S1", "", c.callersTax, 0, c.kurikosiMode);
        const QString tax = QString::fromLatin1(c.expected);
        EXPECT_EQ(calls(), QStringList({"SP_KANENDO_ZANDAKA(" + tax + "|S1)", "SP_YOSAN(" + tax + "|S1)"}));
    }
}

TEST_F(ReadZandakaGeneralTest, PastBalancesFillTheSlotsOfTheirYearsOnRowsAndLines)
{
    // Entries start in month 4: the current year's periods 1 to 4 come from the past.
    kanendo("KCODE, HCODE, NENDO, KISHU, ZAN01", "'K111', 'HX', 2, 700, 50");
    // Three years of records for one sub-line: year 2 opens at 700, year 1 at 800, year 0 at 900.
    kanendo("KCODE, HCODE, NENDO, KISHU, ZAN01, ZAN10, ZAN16", "'K111', 'HX', 1, 800, 100, 3, 5");
    kanendo("KCODE, HCODE, NENDO, KISHU, ZAN01, ZAN02", "'K111', 'HX', 0, 900, 10, 20");
    kanendo("KCODE, HCODE, NENDO, KISHU, ZAN10", "'K131', 'H01', 1, 60, 3");
    // H77 exists on no line of K131, so its 40 counts only on the account row. The row opens the
    // year at 60 + 40 = 100, while every other sub-line stays at zero.
    kanendo("KCODE, HCODE, NENDO, KISHU", "'K131', 'H77', 1, 40"); // no line: the account row only
    read(0, 0, "", "");
    TBALANCE& cash = account("K111");
    EXPECT_EQ(cash.KAISIZAN_A[2], zg(700));
    EXPECT_EQ(cash.KAISIZAN_A[1], zg(800));
    EXPECT_EQ(cash.KAISIZAN_A[0], zg(900));
    EXPECT_EQ(cash.TOUKI_KISHU, zg(900));
    // Year 1's month n lands in slot n - 16 and year 2's in slot n - 32. Year 1's ZAN10 of 3
    // reaches slot -6, giving 800 + 100 + 3 = 903, and its ZAN16 of 5 reaches slot 0, giving 908.
    // Year 0's ZAN01 of 10 and ZAN02 of 20 give 910 and 930 in slots 1 and 2. Each pair is the
    // balance and that period's movement.
    const std::tuple<int, double, double> periodSlots[] = {
        {-32, 700, 0}, {-31, 750, 50}, {-16, 750, 0}, {-15, 900, 100}, {-7, 900, 0},
        {-6, 903, 3},  {0, 908, 5},    {1, 910, 10},  {2, 930, 20},    {4, 930, 0},
    };
    for (const auto& [k, balance, movement] : periodSlots) {
        EXPECT_EQ(cash.TZANDAKA[k], zg(balance)) << k;
        EXPECT_EQ(cash.EZANDAKA[k], zg(movement)) << k;
    }
    TBALANCE& receivable = account("K131");
    THOJOUTIWAKE* h01 = subLine(receivable, "H01");
    ASSERT_TRUE(h01);
    EXPECT_EQ(h01->KAISIZAN_A[1], zg(60));
    EXPECT_EQ(h01->TZANDAKA[-6], zg(63));
    EXPECT_EQ(receivable.KAISIZAN_A[1], zg(100));
    EXPECT_EQ(receivable.TZANDAKA[0], zg(103));
    for (int j = 0; j < receivable.HOJOUTIWAKE.length(); ++j)
        if (&receivable.HOJOUTIWAKE[j] != h01) {
            EXPECT_TRUE(receivable.HOJOUTIWAKE[j].KAISIZAN_A[1].isZero()) << j;
        }

    // The previous year's total lines and ratios: row 1 holds the cash, row 2 adds the
    // receivables to it; total assets 1,000 in the first period, 1,011 at its end.
    EXPECT_EQ(rows[SUMNUM_1120].TZANDAKA[-15], zg(900));
    EXPECT_EQ(rows[SUMNUM_1180].TZANDAKA[-15], zg(1000));
    EXPECT_EQ(rows[SUMNUM_1900].TZANDAKA[0], zg(1011));
    EXPECT_EQ(cash.KOUSEI[-15], zg(90));
    EXPECT_EQ(receivable.KOUSEI[-15], zg(10));
    // The ratio is 103 / 1,011 = 10.19 %, which rounds to 10.2.
    EXPECT_EQ(receivable.KOUSEI[0], zg(10.2)); // 103 / 1,011
    EXPECT_EQ(rows[SUMNUM_1900].KAISIZAN_A[1], zg(900));
    EXPECT_EQ(rows[SUMNUM_3900].KAISIZAN_A[1], zg(900));
}

TEST_F(ReadZandakaGeneralTest, TheMonthEntriesStartInDecidesWhatIsClearedAndFilled)
{
    // The year-0 record opens K111 at 900, with 10 in month 1 and 7 in month 5.
    kanendo("KCODE, HCODE, NENDO, KISHU, ZAN01, ZAN05", "'K111', ' ', 0, 900, 10, 7");
    struct Case {
        int kaisino;
        double touki, kaisizan0, slot1;
    };
    // The trial balance opens K111 at 1,900 and moves it by 400 in period 1. With entries from
    // the first month the year-0 record adds nothing: the trial balance's opening stands.
    for (const Case c : {Case{1, 1900, 1900, 2300}, Case{4, 900, 900, 910}, Case{2, 900, 900, 910}}) {
        SCOPED_TRACE(c.kaisino);
        AccInf.KAISINO = c.kaisino;
        read(0, 0, "", "");
        TBALANCE& cash = account("K111");
        EXPECT_EQ(cash.TOUKI_KISHU, zg(c.touki));
        EXPECT_EQ(cash.KAISIZAN_A[0], zg(c.kaisizan0));
        EXPECT_EQ(cash.TZANDAKA[1], zg(c.slot1));
        EXPECT_TRUE(cash.TZANDAKA[0].isZero());
    }
}

TEST_F(ReadZandakaGeneralTest, TheOpeningsOfADepartmentGroupAddUp)
{
    // Each record is meant for one department's call only. HAIBUN is 0 here because read() gets no
    // haibun argument.
    kanendo("KCODE, HCODE, NENDO, KISHU", "'K111', ' ', 0, 900", "SP_KANENDO_BUMON_ZANDAKA(0|S1|10|0)");
    kanendo("KCODE, HCODE, NENDO, KISHU", "'K111', ' ', 0, 500", "SP_KANENDO_BUMON_ZANDAKA(0|S1|20|0)");
    read(0, 4, "S1", "G1");
    TBALANCE& cash = account("K111");
    EXPECT_EQ(cash.KAISIZAN_A[0], zg(1400));
    EXPECT_EQ(cash.TOUKI_KISHU, zg(1400));
    EXPECT_EQ(rows[SUMNUM_1120].TOUKI_KISHU, zg(1400));
}

TEST_F(ReadZandakaGeneralTest, AShortPreviousYearIsCutBackOnTheRowsOnly)
{
    kanendo("KCODE, HCODE, NENDO, KISHU, ZAN01, ZAN10, ZAN16", "'K111', ' ', 1, 800, 100, 3, 5");
    kanendo("KCODE, HCODE, NENDO, KISHU, ZAN10", "'K131', 'H01', 1, 60, 3");
    struct Case {
        QDate previous;
        double slotMinus6, movement0;
    };
    // A previous year that began 2024-04-01, or no date at all, keeps all twelve months: slot -6
    // holds 903 with a movement of 3. A previous year that began 2024-10-01 clears slot -6, and
    // period 0's movement becomes 3 + 5 = 8. Slot -9 and the balance of 908 stay as they are.
    for (const Case& c : {Case{QDate(2024, 4, 1), 903, 5}, Case{QDate(), 903, 5}, Case{QDate(2024, 10, 1), 0, 8}}) {
        SCOPED_TRACE(c.previous.toString().toStdString());
        AccInf.zKISHU = c.previous;
        read(0, 0, "", "");
        TBALANCE& cash = account("K111");
        EXPECT_EQ(cash.TZANDAKA[-6], zg(c.slotMinus6));
        EXPECT_EQ(cash.EZANDAKA[-6], c.slotMinus6 == 0 ? Currency() : zg(3));
        EXPECT_EQ(cash.TZANDAKA[-9], zg(900));
        EXPECT_EQ(cash.TZANDAKA[0], zg(908));
        EXPECT_EQ(cash.EZANDAKA[0], zg(c.movement0));
        THOJOUTIWAKE* h01 = subLine(account("K131"), "H01");
        ASSERT_TRUE(h01);
        // The sub-line keeps its 63 in slot -6 in every case, because the cutting back applies to
        // account rows only.
        EXPECT_EQ(h01->TZANDAKA[-6], zg(63));
    }
}

TEST_F(ReadZandakaGeneralTest, BudgetsAndActualFiguresGoToRowsLinesAndTheBudgetLines)
{
    // K610 (class 1): month 3 not rewritten, so period 4's figure is folded into it; K410
    // (class 2): month 3 rewritten, so period 4's figure is left out.
    yosan("KCODE, HCODE, YOSAN01, YOSAN201, YOSAN301, JISSEKI03, JISSEKI04, JISSEKI16",
          "'K610', ' ', 100, 200, 300, 30, 7, 2");
    // JKUBUN03 = 1 marks K410's month 3 as rewritten. Its PROJISSEKI[3] stays at 30, while K610's
    // takes 30 + 7 = 37.
    yosan("KCODE, HCODE, YOSAN01, JISSEKI03, JKUBUN03, JISSEKI04", "'K410', ' ', 1000, 30, 1, 7");
    yosan("KCODE, HCODE, YOSAN05", "'K131', 'H01', 11");
    // As with the past balances, H77 matches no sub-line, so only the row's YOSAN[5] gets it: 11 +
    // 4 = 15.
    yosan("KCODE, HCODE, YOSAN05", "'K131', 'H77', 4");
    yosan("KCODE, HCODE, YOSAN01", "'KXX', ' ', 9"); // no row: row 0
    read(0, 0, "", "");
    TBALANCE& purchases = account("K610");
    EXPECT_EQ(purchases.YOSAN[1], zg(100));
    EXPECT_EQ(purchases.PROYOSAN[0][1], zg(100));
    EXPECT_EQ(purchases.PROYOSAN[1][1], zg(200));
    EXPECT_EQ(purchases.PROYOSAN[2][1], zg(300));
    EXPECT_EQ(purchases.PROJISSEKI[3], zg(37));
    // JISSEKI16 reaches PROJISSEKI[15], not index 16.
    EXPECT_EQ(purchases.PROJISSEKI[15], zg(2));
    TBALANCE& sales = account("K410");
    EXPECT_EQ(sales.PROJISSEKI[3], zg(30));
    EXPECT_EQ(sales.PROJISSEKIKBN[3], 1);
    TBALANCE& receivable = account("K131");
    EXPECT_EQ(receivable.YOSAN[5], zg(15));
    THOJOUTIWAKE* h01 = subLine(receivable, "H01");
    ASSERT_TRUE(h01);
    EXPECT_EQ(h01->YOSAN[5], zg(11));
    EXPECT_EQ(h01->PROYOSAN[0][5], zg(11));
    // A record for an account no row shows is added into row 0, not dropped.
    EXPECT_EQ(rows[0].YOSAN[1], zg(9));

    // Sales (class 2) are subtracted into line 4800; purchases of group 6100 reach line
    // 6180: 5900 = -1,000, 6200 = -1,100, and so on down to 8400.
    const std::pair<int, double> lines[] = {
        {SUMNUM_4800, -1000}, {SUMNUM_6180, 100}, {SUMNUM_5900, -1000}, {SUMNUM_6200, -1100}, {SUMNUM_8400, -1100}};
    for (const auto& [n, amount] : lines) {
        EXPECT_EQ(rows[n].YOSAN[1], zg(amount)) << n;
        EXPECT_EQ(rows[n].PROYOSAN[0][1], zg(amount)) << n;
    }
    EXPECT_EQ(rows[SUMNUM_6180].PROYOSAN[2][1], zg(300));
    EXPECT_EQ(rows[SUMNUM_6180].PROJISSEKI[3], zg(37));
    EXPECT_EQ(rows[SUMNUM_4800].PROJISSEKI[3], zg(-30));
}

TEST_F(ReadZandakaGeneralTest, TheLayoutsFindTheirLinesAndReadTheFirstBudgetOnly)
{
    // These are layout records, keyed by KGROUP and SUBREC instead of KCODE and HCODE.
    kanendo("KGROUP, SUBREC, NENDO, KISHU", "'1110', 1, 1, 800");
    kanendo("KGROUP, SUBREC, NENDO, KISHU", "'1110', 2, 1, 5"); // no such line: row 0
    // YOSAN201 and JISSEKI01 sit in the fixture table, but an A4 budget procedure returns only
    // YOSAN01 to YOSAN15, so they never reach the reader. That is why PROYOSAN and PROJISSEKI stay
    // zero below.
    yosan("KGROUP, SUBREC, YOSAN01, YOSAN201, JISSEKI01", "'4100', 1, 100, 200, 300");
    for (int layout : {1, 2}) {
        SCOPED_TRACE(layout);
        read(layout, 2, "S1", "");
        EXPECT_EQ(line(1110, 1).KAISIZAN_A[1], zg(800));
        EXPECT_EQ(line(1110, 1).TZANDAKA[0], zg(800));
        TBALANCE& sales = line(4100, 1);
        EXPECT_EQ(sales.YOSAN[1], layout == 1 ? zg(100) : Currency()); // A3 reads no budget
        EXPECT_TRUE(sales.PROYOSAN[1][1].isZero());
        EXPECT_TRUE(sales.PROJISSEKI[1].isZero());
    }
}

TEST_F(ReadZandakaGeneralTest, ProfitAndLossAccountsTakeTheirExpenseClass)
{
    // Every account gets a distinct class "E" plus its code, so each check shows whose class
    // landed where.
    exec(QStringLiteral("UPDATE KAMOKUMST SET KEIHKUBU = 'E' || KCODE"));
    read(0, 0, "", "");
    EXPECT_EQ(account("K610").KAMOKU.KEIHKUBU, QStringLiteral("EK610"));
    EXPECT_EQ(account("K410").KAMOKU.KEIHKUBU, QStringLiteral("EK410"));
    // K111 is a balance-sheet account and gets no expense class, though the master now holds one
    // for it.
    EXPECT_TRUE(account("K111").KAMOKU.KEIHKUBU.isEmpty());
}

TEST_F(ReadZandakaGeneralTest, AccountsNoTotalLineShowsAreLoggedOnce)
{
    // The handler must be a capture-less lambda to convert to a QtMessageHandler, so the collected
    // warnings live in a static that is cleared first.
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& m) {
            if (type == QtWarningMsg && m.startsWith(QStringLiteral("balance reading")))
                warnings << m;
        });
    // Group 3350 is one that no total line shows, so K310 becomes the only account left outside
    // every total.
    exec(QStringLiteral("UPDATE KAMOKUMST SET GROUPM1 = '3350', GROUPM2 = '3350' WHERE KCODE = 'K310'"));
    read(0, 0, "", "");
    // The previous handler is put back before the assertions, so an ASSERT that returns early
    // cannot leave this one installed.
    qInstallMessageHandler(previous);
    ASSERT_EQ(warnings.size(), 1) << warnings.join('\n').toStdString();
    // The warning names the account with its group, in the form "K310 (3350)", and leaves out
    // accounts that a total line shows.
    EXPECT_TRUE(warnings[0].contains(QStringLiteral("K310 (3350)")));
    EXPECT_FALSE(warnings[0].contains(QStringLiteral("K111")));
}

TEST_F(ReadZandakaGeneralTest, ATaxKindOtherThanZeroOrOneIsRefusedBeforeAnyRead)
{
    for (int tax : {2, -1}) {
        // A tax kind of 2 or -1 is refused with ELedgerError before any procedure runs: nothing is
        // logged, no trial balance is read and no transaction is left open.
        EXPECT_THROW(read(0, 0, "", "", tax), ELedgerError) << tax;
        EXPECT_EQ(calls(), QStringList());
        EXPECT_TRUE(rows[KAMOKU_STARTNUM].KAMOKU.KCODE.isEmpty()); // no trial balance either
        EXPECT_FALSE(DM->IBTransactionDATSS.inTransaction());
    }
}

TEST_F(ReadZandakaGeneralTest, AFailedTrialBalanceStopsTheReading)
{
    // The trial balance procedure is replaced by one that divides by zero, so the reading fails at
    // its first step.
    exec(QStringLiteral("CREATE OR ALTER PROCEDURE SP_SISANHYO (TAX INTEGER, SCODE VARCHAR(10), SITENGROUP "
                        "VARCHAR(10)) RETURNS (KCODE VARCHAR(10)) AS DECLARE X INTEGER; BEGIN X = 1 / 0; END"));
    // Had the past balances been read, this record for an account no row shows would have landed
    // in row 0.
    kanendo("KCODE, HCODE, NENDO, KISHU", "'KXX', ' ', 1, 5");
    testkit::ScriptedMessages messages;
    try {
        read(0, 0, "", "");
        FAIL() << "no error";
    } catch (const ELedgerError& e) {
        // The error has already been shown to the operator, exactly once as the message count
        // checks, so a caller must not show it again.
        EXPECT_TRUE(e.alreadyShown());
    }
    EXPECT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(calls(), QStringList());
    EXPECT_FALSE(DM->IBTransactionDATSS.inTransaction());
    // Row 0's slot -15 stays zero: no totals are worked out over rows that were only half read.
    EXPECT_TRUE(rows[0].TZANDAKA[-15].isZero()); // no totals over the half-read rows
}

TEST_F(ReadZandakaGeneralTest, AFailingStatementPassesOnInTheReadingsFrameAfterTheCommit)
{
    struct Case {
        const char* what;
        std::function<void()> arrange;
        const char* expectedText;
    };
    const Case cases[] = {
        {"missing column",
         [&] {
             // The result columns leave out KISHU and ZAN16, so the reader's failure must name
             // KISHU.
             canned(cannedNamed("SP_KANENDO_ZANDAKA"),
                    QStringList{"KCODE", "HCODE", "NENDO"} + numberedColumns("ZAN", 15));
         },
         "KISHU"},
        {"database error", [&] { canned(cannedNamed("SP_KANENDO_ZANDAKA"), {}, true); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.arrange();
        kanendo("KCODE, HCODE, NENDO, KISHU", "'K111', ' ', 1, 5");
        testkit::ScriptedMessages messages;
        try {
            read(0, 0, "", "");
            FAIL() << "no error";
        } catch (const fb::Error& e) {
            // The engine's own words stay its text; the reading adds its frame in the
            // operator's words, never the statement.
            EXPECT_FALSE(e.text().isEmpty());
            EXPECT_TRUE(e.text().contains(QLatin1String(c.expectedText))) << e.what();
            // The frame is the reading's own words, one entry only, and holds no SQL.
            EXPECT_EQ(e.context(), QStringList{QStringLiteral(u"過年度残高の読込中")}) << e.what();
            EXPECT_FALSE(e.context().join(QString()).contains(QStringLiteral("SELECT"))) << e.what();
        }
        // Unlike a failed trial balance, this error is not shown here; it is left to the caller,
        // and the logged call survives through the autonomous insert.
        EXPECT_TRUE(messages.messages().empty());
        EXPECT_EQ(calls(), QStringList{QStringLiteral("SP_KANENDO_ZANDAKA(0|)")});
        EXPECT_FALSE(DM->IBTransactionDATSS.inTransaction());
        // The canned procedure and the fixture records are put back after each case, so the next
        // case starts from the standard procedure and an empty table.
        canned(cannedNamed("SP_KANENDO_ZANDAKA"));
        exec(QStringLiteral("DELETE FROM T_KANENDO"));
    }
}

TEST_F(ReadZandakaGeneralTest, AYearOutsideTheThreeYearsIsARangeErrorInTheReadingsFrame)
{
    kanendo("KCODE, HCODE, NENDO, KISHU", "'K111', ' ', 1, 800");
    // Year 3 lies outside 0 to 2. The record for year 1 comes first and is applied before the
    // error.
    kanendo("KCODE, HCODE, NENDO, KISHU", "'K111', ' ', 3, 5");
    try {
        read(0, 0, "", "");
        FAIL() << "no error";
    } catch (const ELedgerError& e) {
        // The frame says what was being read in the operator's words; the statement stays out.
        EXPECT_TRUE(e.context().contains(QStringLiteral(u"過年度残高の読込中"))) << e.what();
        // The error text names the year it found and the range it allows, and it keeps the
        // procedure's name out of what().
        EXPECT_EQ(e.text(), QStringLiteral(u"年度3が0～2の範囲外です。"));
        EXPECT_FALSE(QString::fromUtf8(e.what()).contains(QStringLiteral("SP_KANENDO_ZANDAKA"))) << e.what();
    }
    // The opening of 800 that was read before the bad record stays on the row; nothing is rolled
    // back on the rows.
    EXPECT_EQ(account("K111").KAISIZAN_A[1], zg(800)); // what came before stays
    EXPECT_EQ(calls(), QStringList{QStringLiteral("SP_KANENDO_ZANDAKA(0|)")});
    EXPECT_FALSE(DM->IBTransactionDATSS.inTransaction());
}

} // namespace
