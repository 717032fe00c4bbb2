// Account rows of the general trial balance from a trial-balance result set. The result
// sets come from a table of canned records (T_TBRESULT) with the procedures' columns, read
// in the order of SEQ; DEPT tells the result sets of two departments apart.

#include "LedgerFixture.h"

#include "ledger/general/KamokuRowsGeneral.h"
#include "ledger/general/TegataSosaiGeneral.h"

#include <map>

namespace {

// Builds expected amounts in whole units, so the tests compare whole numbers rather than the
// scaled NUMERIC(18,4) values of the table.
Currency units(std::int64_t n) { return Currency::fromUnits(n); }

using Columns = std::map<QString, QString>; // column -> SQL literal

// Each test fills T_TBRESULT with records, maps one result set per department through map(), then
// checks the rows and keys the fixture provides. Row 51 is the first row that the account records
// fill.
class KamokuRowsGeneralTest : public LedgerFixture {
protected:
    void SetUp() override
    {
        LedgerFixture::SetUp();
        // A fatal failure in the base setup leaves no database to create the table in, so the
        // table step is skipped.
        if (HasFatalFailure())
            return;
        // SEQ orders the records, and DEPT picks the department's result set. TAISHAKU defaults to
        // 1, the debit-natured class, so a record that gives no class is read as debit-natured.
        QStringList cols{QStringLiteral("SEQ INTEGER"),
                         QStringLiteral("DEPT INTEGER DEFAULT 1"),
                         QStringLiteral("GROUPM1 VARCHAR(10)"),
                         QStringLiteral("GROUPM2 VARCHAR(10)"),
                         QStringLiteral("USERCODE VARCHAR(10)"),
                         QStringLiteral("KCODE VARCHAR(10)"),
                         QStringLiteral("KNAME VARCHAR(40)"),
                         QStringLiteral("BSPL VARCHAR(1)"),
                         QStringLiteral("TAISHAKU INTEGER DEFAULT 1"),
                         QStringLiteral("HOJCNT INTEGER DEFAULT 0"),
                         QStringLiteral("MSTREC INTEGER DEFAULT 0"),
                         QStringLiteral("SUBREC INTEGER DEFAULT 0"),
                         QStringLiteral("HCODE VARCHAR(10)"),
                         QStringLiteral("HNAME VARCHAR(40)")};
        // The money columns are KAISIZAN, KISHU1, KISHU0 and KAR01..KAR16/KAS01..KAS16 for debit
        // and credit. They also include ZANM00..ZANM15 and ZANP01..ZANP14, each two-digit padded.
        // All of them default to 0, so a record only names the amounts it needs.
        QStringList money{QStringLiteral("KAISIZAN"), QStringLiteral("KISHU1"), QStringLiteral("KISHU0")};
        for (int k = 1; k <= 16; ++k)
            money << QStringLiteral("KAR%1").arg(k, 2, 10, QLatin1Char('0'))
                  << QStringLiteral("KAS%1").arg(k, 2, 10, QLatin1Char('0'));
        for (int k = 0; k <= 15; ++k)
            money << QStringLiteral("ZANM%1").arg(k, 2, 10, QLatin1Char('0'));
        for (int k = 1; k <= 14; ++k)
            money << QStringLiteral("ZANP%1").arg(k, 2, 10, QLatin1Char('0'));
        for (const QString& m : money)
            cols << m + QStringLiteral(" NUMERIC(18,4) DEFAULT 0");
        exec(QStringLiteral("CREATE TABLE T_TBRESULT (%1)").arg(cols.join(QLatin1Char(','))));
    }

    // The map is taken by value, so setting SEQ does not touch the caller's map. std::map iterates
    // in key order, so names and values stay paired. The values are pasted in as SQL literals, so
    // strings must already carry their quotes.
    void record(int seq, Columns c)
    {
        c[QStringLiteral("SEQ")] = QString::number(seq);
        QStringList names, values;
        for (const auto& [n, v] : c) {
            names << n;
            values << v;
        }
        exec(QStringLiteral("INSERT INTO T_TBRESULT (%1) VALUES (%2)").arg(names.join(','), values.join(',')));
    }
    // An account record: group, user code, code, class, opening, debit and credit of period 1.
    void account(int seq, const char* group, const char* user, const char* code, int dac, int opening, int kar01,
                 int kas01, Columns more = {})
    {
        // GROUPM2 copies GROUPM1 unless the caller set it. The sort-key cases rely on this to make
        // the two groups differ.
        more[QStringLiteral("GROUPM1")] = QStringLiteral("'%1'").arg(QString::fromLatin1(group));
        if (!more.count(QStringLiteral("GROUPM2")))
            more[QStringLiteral("GROUPM2")] = more[QStringLiteral("GROUPM1")];
        more[QStringLiteral("USERCODE")] = QStringLiteral("'%1'").arg(QString::fromLatin1(user));
        more[QStringLiteral("KCODE")] = QStringLiteral("'%1'").arg(QString::fromLatin1(code));
        more[QStringLiteral("KNAME")] = QStringLiteral("'N%1'").arg(QString::fromLatin1(code));
        // The class is chosen by string comparison: "1110" < "4000" gives 'B', while "4100" and
        // "9900" give 'P'.
        more[QStringLiteral("BSPL")] = QString::fromLatin1(group) < QStringLiteral("4000") ? "'B'" : "'P'";
        more[QStringLiteral("TAISHAKU")] = QString::number(dac);
        more[QStringLiteral("KAISIZAN")] = QString::number(opening);
        more[QStringLiteral("KAR01")] = QString::number(kar01);
        more[QStringLiteral("KAS01")] = QString::number(kas01);
        record(seq, more);
    }
    void sub(int seq, const char* code, const char* hcode, int opening, int kar01, int kas01, int dept = 1)
    {
        record(seq, {{QStringLiteral("KCODE"), QStringLiteral("'%1'").arg(QString::fromLatin1(code))},
                     {QStringLiteral("HCODE"), QStringLiteral("'%1'").arg(QString::fromLatin1(hcode))},
                     {QStringLiteral("HNAME"), QStringLiteral("'H%1'").arg(QString::fromLatin1(hcode))},
                     {QStringLiteral("KAISIZAN"), QString::number(opening)},
                     {QStringLiteral("KAR01"), QString::number(kar01)},
                     {QStringLiteral("KAS01"), QString::number(kas01)},
                     {QStringLiteral("DEPT"), QString::number(dept)}});
    }

    // Closing first lets the query take new SQL. Only the chosen department's records are read, in
    // SEQ order. The kessan flag becomes reading mode 1 (true) or 2 (false). The return value is
    // what fnSetKamokuRowsGeneral returns; the tests expect it to be the last filled row, or 50
    // when no row is filled.
    int map(int layout, int balanceType, bool kessan, bool balanceForm = false, int dept = 1)
    {
        query->close();
        query->setSql(QStringLiteral("SELECT * FROM T_TBRESULT WHERE DEPT=%1 ORDER BY SEQ").arg(dept));
        TReadingGeneral r = reading(layout, balanceType, kessan ? 1 : 2);
        return fnSetKamokuRowsGeneral(r, kessan, balanceForm);
    }
};

TEST_F(KamokuRowsGeneralTest, AnEmptyResultFillsNoRow)
{
    // With no records, nothing is filled. Row 51 keeps an empty code, and its key keeps the value
    // that marks an unfilled slot.
    EXPECT_EQ(map(0, 0, false), 50);
    EXPECT_TRUE(rows[51].KAMOKU.KCODE.isEmpty());
    EXPECT_EQ(keys[51].Key, QStringLiteral(u"\uFF9F"));
}

// K100 is debit-natured, so its period-1 balance is 300 - 100 = 200 and its running total is 1000
// + 200 = 1200. With no later movements, the total carries unchanged to period 16.
TEST_F(KamokuRowsGeneralTest, AccountsFillRowsWithBalancesByClass)
{
    account(1, "1110", "100", "K100", 1, 1000, 300, 100);
    account(2, "9900", "990", "K990", 1, 5, 5, 5); // excluded accounts take no row
    account(3, "2110", "200", "K200", 3, 500, 40, 90);
    EXPECT_EQ(map(0, 0, false), 52);

    const TBALANCE& a = rows[51];
    EXPECT_EQ(a.KAMOKU.KCODE, QStringLiteral("K100"));
    EXPECT_EQ(a.KAMOKU.KNAME, QStringLiteral("NK100"));
    EXPECT_EQ(a.KAMOKU.BPFLG, QStringLiteral("B"));
    EXPECT_EQ(a.KAMOKU.DAC, 1);
    EXPECT_EQ(a.KAISIZAN, units(1000));
    EXPECT_EQ(a.TOUKI_KISHU, units(1000));
    EXPECT_EQ(a.KAISIZAN_A[0], units(1000));
    EXPECT_EQ(a.EZANDAKA[0], units(1000));
    EXPECT_EQ(a.EZANDAKA[1], units(200));
    EXPECT_EQ(a.TZANDAKA[1], units(1200));
    EXPECT_EQ(a.TZANDAKA[16], units(1200));
    const TBALANCE& b = rows[52];
    EXPECT_EQ(b.KAMOKU.KCODE, QStringLiteral("K200"));
    // 90 - 40 = 50 for period 1, and 500 + 50 = 550 carried to period 16.
    EXPECT_EQ(b.EZANDAKA[1], units(50)); // credit-natured: credit - debit
    EXPECT_EQ(b.TZANDAKA[16], units(550));
    // The key is GROUPM1 followed by the user code, padded to eight characters: "1110" + "100" +
    // one space.
    EXPECT_EQ(keys[51].Key, QStringLiteral("1110100 "));
    EXPECT_EQ(keys[51].Rec, 51);
    EXPECT_TRUE(rows[53].KAMOKU.KCODE.isEmpty());
}

// map() runs once per department without resetting the rows in between. The second result set adds
// onto the row the first one filled.
TEST_F(KamokuRowsGeneralTest, TwoDepartmentResultSetsAddUp)
{
    account(1, "1110", "100", "K100", 1, 1000, 300, 100);
    account(2, "1110", "100", "K100", 1, 10, 30, 50, {{QStringLiteral("DEPT"), QStringLiteral("2")}});
    EXPECT_EQ(map(0, 0, false, false, 1), 51);
    EXPECT_EQ(map(0, 0, false, false, 2), 51);
    const TBALANCE& a = rows[51];
    // The amounts add across departments: opening 1000 + 10, debit 300 + 30, credit 100 + 50. This
    // gives a period-1 balance of 330 - 150 = 180 and a total of 1010 + 180 = 1190.
    EXPECT_EQ(a.KAISIZAN, units(1010));
    EXPECT_EQ(a.KARSUM[1], units(330));
    EXPECT_EQ(a.KASSUM[1], units(150));
    EXPECT_EQ(a.EZANDAKA[1], units(180));
    EXPECT_EQ(a.TZANDAKA[1], units(1190));
}

// The line count is HOJCNT plus the account's own part. Only the sub records that actually follow
// are taken, so the next account record still starts its own row.
TEST_F(KamokuRowsGeneralTest, SubAccountBreakdownOfTheStandardLayout)
{
    // K100 announces 2 sub-accounts, its own part comes first: 3 lines. K200 announces 3
    // but only one follows: the breakdown keeps the line it has.
    account(1, "1110", "100", "K100", 3, 1000, 300, 100, {{QStringLiteral("HOJCNT"), QStringLiteral("2")}});
    sub(2, "K100", " ", 100, 10, 0);
    sub(3, "K100", "H1", 400, 0, 20);
    sub(4, "K100", "H2", 500, 290, 80);
    account(5, "1120", "110", "K200", 1, 0, 0, 0, {{QStringLiteral("HOJCNT"), QStringLiteral("3")}});
    sub(6, "K200", "H9", 7, 1, 0);
    account(7, "1130", "120", "K300", 1, 0, 0, 0);
    EXPECT_EQ(map(0, 0, false), 53);

    const TBALANCE& a = rows[51];
    ASSERT_EQ(a.HOJONUM, 3);
    ASSERT_EQ(a.HOJOUTIWAKE.length(), 3);
    EXPECT_EQ(a.HOJOUTIWAKE[0].HCODE, QStringLiteral(" "));
    EXPECT_EQ(a.HOJOUTIWAKE[1].HNAME, QStringLiteral("HH1"));
    const THOJOUTIWAKE& h1 = a.HOJOUTIWAKE[1];
    EXPECT_EQ(h1.KAISIZAN, units(400));
    EXPECT_EQ(h1.TOUKI_KISHU, units(400));
    // The sub-account line uses the account's class (3), not a class of its own, so it takes 20 -
    // 0 = 20 and a total of 400 + 20 = 420.
    EXPECT_EQ(h1.EZANDAKA[1], units(20)); // the account's class (credit-natured)
    EXPECT_EQ(h1.TZANDAKA[16], units(420));
    // Credit-natured again: 80 - 290 = -210 for the period, on an opening of 500.
    EXPECT_EQ(a.HOJOUTIWAKE[2].TZANDAKA[1], units(500 - 210));

    const TBALANCE& b = rows[52];
    EXPECT_EQ(b.KAMOKU.KCODE, QStringLiteral("K200"));
    ASSERT_EQ(b.HOJONUM, 1);
    EXPECT_EQ(b.HOJOUTIWAKE.length(), 1);
    EXPECT_EQ(b.HOJOUTIWAKE[0].HCODE, QStringLiteral("H9"));
    EXPECT_EQ(rows[53].KAMOKU.KCODE, QStringLiteral("K300")); // the next account is not lost
}

TEST_F(KamokuRowsGeneralTest, SubAccountLinesAddUpAcrossDepartments)
{
    account(1, "1110", "100", "K100", 1, 10, 0, 0, {{QStringLiteral("HOJCNT"), QStringLiteral("1")}});
    sub(2, "K100", " ", 4, 1, 0);
    sub(3, "K100", "H1", 6, 2, 0);
    account(4, "1110", "100", "K100", 1, 1, 0, 0,
            {{QStringLiteral("HOJCNT"), QStringLiteral("1")}, {QStringLiteral("DEPT"), QStringLiteral("2")}});
    sub(5, "K100", " ", 1, 5, 0, 2); // the second department has no H1 record
    map(0, 0, false, false, 1);
    map(0, 0, false, false, 2);
    const TBALANCE& a = rows[51];
    ASSERT_EQ(a.HOJONUM, 2); // never shrunk by a later result set
    EXPECT_EQ(a.HOJOUTIWAKE[0].KAISIZAN, units(5));
    EXPECT_EQ(a.HOJOUTIWAKE[0].TZANDAKA[1], units(11));
    EXPECT_EQ(a.HOJOUTIWAKE[1].TZANDAKA[1], units(8));
}

// The key depends on the layout and the kessan flag. In layout 0 without kessan it is GROUPM2 +
// user code, cut to eight ("5110" + "1234"), and GROUPM1 "5300" is expected to become "5881". With
// kessan it is GROUPM1 + padded user code. Layout 1 adds SUBREC as two digits, and layout 2 adds
// SUBREC unpadded. Layout 3 with kessan leaves the unfilled-slot key.
TEST_F(KamokuRowsGeneralTest, SortKeysByLayout)
{
    const struct {
        int layout;
        bool kessan;
        const char *group1, *group2, *user;
        int subrec;
        const char16_t* key;
    } cases[] = {
        {0, false, "5300", "5300", "AB", 0, u"5881AB  "}, {0, false, "5100", "5110", "12345", 0, u"51101234"},
        {0, true, "5100", "5110", "12", 0, u"510012  "},  {1, false, "1100", "1110", "1", 5, u"111005"},
        {2, false, "1100", "1110", "1", 123, u"1110123"}, {3, true, "1100", "1110", "1", 5, u"\uFF9F"},
    };
    int seq = 0;
    for (const auto& c : cases) {
        exec(QStringLiteral("DELETE FROM T_TBRESULT"));
        // A mapping leaves the reading's transaction open. Committing it after the delete makes
        // the next reading see only this case's record.
        if (DM->IBTransactionDATSS.inTransaction())
            DM->IBTransactionDATSS.commit();
        // The rows and keys are reset before each case, so the keys[51] check is not affected by
        // the previous case's row.
        pcInitBalanceRecs(rows, keys);
        account(++seq, c.group1, c.user, "K1", 1, 0, 0, 0,
                {{QStringLiteral("GROUPM2"), QStringLiteral("'%1'").arg(QString::fromLatin1(c.group2))},
                 {QStringLiteral("SUBREC"), QString::number(c.subrec)},
                 {QStringLiteral("MSTREC"), QStringLiteral("9")}});
        map(c.layout, 0, c.kessan);
        SCOPED_TRACE(c.layout);
        EXPECT_EQ(keys[51].Key, QString::fromUtf16(c.key));
        EXPECT_EQ(keys[51].Rec, 51);
        // The fixture records carry MSTREC 9. The test expects layout 0 to leave these fields
        // unchecked, and the other layouts to copy SUBREC and MSTREC into the row.
        if (c.layout != 0) {
            EXPECT_EQ(rows[51].WSUBREC, c.subrec);
            EXPECT_EQ(rows[51].WMSTREC, 9);
        }
    }
}

// ZANMkk is set to k + 1 (1..16) and ZANPkk to 10k. Each case resets the rows, so only one mapping
// is seen per check.
TEST_F(KamokuRowsGeneralTest, FinancialStatementsTakeThePreviousYearAndTheRestatedPeriods)
{
    Columns more{{QStringLiteral("KISHU1"), QStringLiteral("1000")}, {QStringLiteral("KISHU0"), QStringLiteral("700")}};
    for (int k = 0; k <= 15; ++k)
        more[QStringLiteral("ZANM%1").arg(k, 2, 10, QLatin1Char('0'))] = QString::number(k + 1);
    for (int k = 1; k <= 14; ++k)
        more[QStringLiteral("ZANP%1").arg(k, 2, 10, QLatin1Char('0'))] = QString::number(10 * k);
    account(1, "1110", "100", "K100", 1, 500, 300, 100, more);

    const struct {
        int balanceType, kaisino;
    } cases[] = {{30, 4}, {30, 1}, {10, 4}};
    for (const auto& c : cases) {
        AccInf.KAISINO = c.kaisino;
        pcInitBalanceRecs(rows, keys);
        map(4, c.balanceType, true);
        const TBALANCE& a = rows[51];
        SCOPED_TRACE(testing::Message() << c.balanceType << " " << c.kaisino);
        if (c.balanceType == 30) {
            // For balance type 30, slots -15..0 take ZANM15..ZANM00, running on KISHU1. Slot -15
            // totals 1000 + 16, and slot 0 totals 1000 + (1 + 2 + ... + 16) = 1136.
            EXPECT_EQ(a.EZANDAKA[-15], units(16)); // ZANM15
            EXPECT_EQ(a.TZANDAKA[-15], units(1016));
            EXPECT_EQ(a.EZANDAKA[0], units(1)); // ZANM00
            EXPECT_EQ(a.TZANDAKA[0], units(1000 + 136));
        } else {
            // For other balance types, slot 0 is the opening 500 and the earlier slots stay zero.
            EXPECT_EQ(a.TZANDAKA[0], units(500));
            EXPECT_TRUE(a.TZANDAKA[-15].isZero());
        }
        // KAISINO 4 restates periods 1..4 from KISHU0 (700) with ZANP01..04: 700 + 10 = 710, and
        // then 700 + 10 + 20 + 30 + 40 = 800 by period 4.
        if (c.kaisino == 4) { // periods 1 to 4 restated from the data's own start
            EXPECT_EQ(a.KKousei, units(700));
            EXPECT_EQ(a.EZANDAKA[1], units(10));
            EXPECT_EQ(a.TZANDAKA[1], units(710));
            EXPECT_EQ(a.TZANDAKA[4], units(800));
            EXPECT_EQ(a.EZANDAKA[5], Currency()); // later periods keep the sums' values
        } else {
            EXPECT_TRUE(a.KKousei.isZero());
            EXPECT_EQ(a.EZANDAKA[1], units(200));
        }
    }
}

// With DATATYPE 2, the test expects CODETYPE and the layout line in MSTREC to decide the GROUPM1
// the row gets, while GROUPM2 keeps the record's group. The key is built from the resulting
// GROUPM1 plus SUBREC "03".
TEST_F(KamokuRowsGeneralTest, IndividualDataMovesIncomeLinesByCodeKind)
{
    const struct {
        int codeType;
        const char* group;
        int line;
        const char* expected;
    } cases[] = {
        {1, "4100", 98, "7100"}, {1, "4100", 97, "4100"}, {1, "6100", 98, "7200"}, {1, "7100", 97, "4100"},
        {1, "7200", 97, "6100"}, {1, "7200", 98, "7200"}, {2, "6100", 64, "7200"}, {2, "7200", 63, "6100"},
        {2, "4100", 99, "4100"}, {4, "4100", 79, "7100"}, {4, "7100", 78, "4100"}, {4, "6100", 79, "7200"},
        {4, "7200", 78, "6100"}, {3, "4100", 99, "4100"},
    };
    AccInf.DATATYPE = 2;
    int seq = 0;
    for (const auto& c : cases) {
        exec(QStringLiteral("DELETE FROM T_TBRESULT"));
        if (DM->IBTransactionDATSS.inTransaction())
            DM->IBTransactionDATSS.commit();
        pcInitBalanceRecs(rows, keys);
        AccInf.CODETYPE = c.codeType;
        account(++seq, c.group, "1", "K1", 1, 0, 0, 0,
                {{QStringLiteral("MSTREC"), QString::number(c.line)}, {QStringLiteral("SUBREC"), QStringLiteral("3")}});
        map(4, 10, true);
        SCOPED_TRACE(testing::Message() << c.codeType << " " << c.group << " " << c.line);
        EXPECT_EQ(rows[51].KAMOKU.GROUPM1, QString::fromLatin1(c.expected));
        EXPECT_EQ(rows[51].KAMOKU.GROUPM2, QString::fromLatin1(c.group));
        EXPECT_EQ(keys[51].Key, QString::fromLatin1(c.expected) + QStringLiteral("03"));
    }
}

TEST_F(KamokuRowsGeneralTest, MoreAccountsThanRowsIsARangeError)
{
    // Inserts 450 accounts, K0..K449, each with its own user code.
    exec(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 450) DO BEGIN "
                        "INSERT INTO T_TBRESULT (SEQ, GROUPM1, GROUPM2, USERCODE, KCODE) "
                        "VALUES (:I, '1110', '1110', :I, 'K' || :I); I = I + 1; END END"));
    // Filling starts at row 51, so K448 lands in row 499, the last one. K449 finds no row, and the
    // mapping throws.
    EXPECT_THROW(map(0, 0, false), rtl::RangeError);
    EXPECT_EQ(rows[499].KAMOKU.KCODE, QStringLiteral("K448"));
}

// The notes of a corporation's financial statements: the rows are remembered while they
// are mapped, or found through the layout line of the account in use.
class TegataSosaiDbTest : public KamokuRowsGeneralTest {
protected:
    // Three note accounts, each on its own layout line. K110 is debit-natured, and K120 and K130
    // are credit-natured discounted and endorsed notes.
    void SetUp() override
    {
        KamokuRowsGeneralTest::SetUp();
        if (HasFatalFailure())
            return;
        AccInf.DATATYPE = 1;
        AccInf.UKETORI_TEGATA = QStringLiteral("K110");
        AccInf.WARIBIKI_TEGATA = QStringLiteral("K120");
        AccInf.URAGAKI_TEGATA = QStringLiteral("K130");
        SystemDef.KessansyoTegataSosai = 1;
        account(1, "1110", "110", "K110", 1, 1000, 100, 0, {{QStringLiteral("MSTREC"), QStringLiteral("11")}});
        account(2, "1120", "120", "K120", 3, 200, 0, 20, {{QStringLiteral("MSTREC"), QStringLiteral("12")}});
        account(3, "1130", "130", "K130", 3, 300, 0, 30, {{QStringLiteral("MSTREC"), QStringLiteral("13")}});
    }
};

// The offset applies only with the flag set and DATATYPE 1. It also needs kessan or the balance
// form. When it applies, K120 and K130 are recorded at rows 48 and 49 and taken off K110: opening
// 1000 - 200 - 300 = 500, credit 20 + 30 = 50, debit unchanged.
TEST_F(TegataSosaiDbTest, OffsetOnlyForCorporationsThatAskForIt)
{
    const struct {
        int flag, dataType;
        bool kessan, balanceForm;
        bool moved;
    } cases[] = {
        {1, 1, true, false, true},   {0, 1, true, false, false}, {1, 2, true, false, false},
        {1, 1, false, false, false}, {1, 1, false, true, true},
    };
    for (const auto& c : cases) {
        SystemDef.KessansyoTegataSosai = c.flag;
        AccInf.DATATYPE = c.dataType;
        pcInitBalanceRecs(rows, keys);
        map(c.kessan ? 4 : 0, 10, c.kessan, c.balanceForm);
        SCOPED_TRACE(testing::Message() << c.flag << c.dataType << c.kessan << c.balanceForm);
        EXPECT_EQ(rows[51].KAISIZAN, units(c.moved ? 500 : 1000));
        EXPECT_EQ(rows[48].KAMOKU.KCODE, c.moved ? QStringLiteral("K120") : QString());
        EXPECT_EQ(rows[49].KAMOKU.KCODE, c.moved ? QStringLiteral("K130") : QString());
        EXPECT_EQ(rows[51].KARSUM[1], units(100));
        EXPECT_EQ(rows[51].KASSUM[1], units(c.moved ? 50 : 0));
    }
}

TEST_F(TegataSosaiDbTest, LookUpThroughTheLayoutLineOfTheAccountInUse)
{
    exec(QStringLiteral("INSERT INTO EXTERKS (REC, KGROUP) VALUES (12, '1120')"));
    exec(QStringLiteral("INSERT INTO EXTERKS (REC, KGROUP) VALUES (13, '1130')"));
    exec(QStringLiteral("INSERT INTO KAMOKUMST (KCODE, USE, EXT1_KS) VALUES ('K120', 1, 12)"));
    exec(QStringLiteral("INSERT INTO KAMOKUMST (KCODE, USE, EXT1_KS) VALUES ('K130', 0, 13)"));
    // With the flag cleared, the rows are not moved, so K120 sits in its own row 52.
    SystemDef.KessansyoTegataSosai = 0;
    map(4, 10, true); // rows to look up in; the reading's snapshot stays open
    ASSERT_TRUE(DM->IBTransactionDATSS.inTransaction());
    TReadingGeneral r = reading(4, 10, 1);
    // K120 is found in row 52 through its layout line. K130 gives 0 because it is not in use, and
    // an unknown code gives 0 too.
    EXPECT_EQ(fnFindTegataRow(r, QStringLiteral("K120"), false, 53), 52);
    EXPECT_EQ(fnFindTegataRow(r, QStringLiteral("K130"), false, 53), 0); // not in use
    EXPECT_EQ(fnFindTegataRow(r, QStringLiteral("K999"), false, 53), 0);
}

} // namespace
