// The general trial-balance procedures against the direct computation over the
// hand-worked ledger: for every procedure and scope the rows that the general reading maps
// from the procedure's result set equal, field by field, the rows of the direct reading
// pass with the same scope. Where the two paths are meant to differ the test says so:
// - the standard layout: the direct pass also writes GROUPR1/GROUPR2, which the mapping of
//   a result set leaves empty (not compared);
// - the financial statements: the mapping restates the periods before entries start from
//   KISHU0/ZANPnn (KAISINO 4), which the direct pass does not read (checked on their own);
// - individual data of code kind 3: the direct pass moves the financial-statement groups as
//   for code kind 1, the mapping does not (see KamokuRowsGeneralTest and DirectPassTest).

#include "HandLedger.h"

#include "ledger/shared/DirectDriver.h"
#include "ledger/shared/DirectPass.h"
#include "ledger/shared/LedgerError.h"

#include <map>

namespace {

Currency u(std::int64_t n) { return Currency::fromUnits(n); }

struct Scope {
    const char* sql;
    int layout;
    const char* scode; // bound to :SCODE or :SITENGROUP
    const char* bcode;
    int haibun;
    // the direct pass's setting
    const char* dScode;
    int dSgroup;
    const char* dBcode;
    int dBgroup;
};

class TrialBalanceProceduresTest : public HandLedger {
protected:
    // Reads the scope both ways and compares rows 51 to the last one.
    void compare(const Scope& c, int tax)
    {
        SCOPED_TRACE(testing::Message() << c.sql << " tax " << tax << " '" << c.scode << "' '" << c.bcode << "' "
                                        << c.haibun);
        clearRows();
        const int last = readProcedure(QString::fromLatin1(c.sql), c.layout, tax, QString::fromLatin1(c.scode),
                                       QString::fromLatin1(c.bcode), c.haibun);
        rtl::DynArray<TBALANCE> procRows = rows;
        rtl::DynArray<TQSORT> procKeys = keys;
        clearRows();
        TCalcSisanhyoSettingRec s = setting(c.layout, tax, c.dScode, c.dSgroup, c.dBcode, c.dBgroup, c.haibun, 0);
        const int directLast = fnReadSisanhyoDirectPass(rows, keys, s, 1);
        ASSERT_EQ(last, directLast) << "procedure:\n"
                                    << dumpRows(procRows, procKeys, 51, last).toStdString() << "\ndirect:\n"
                                    << dumpRows(rows, keys, 51, directLast).toStdString();
        for (int i = 51; i <= last; ++i) {
            const QStringList d = rowDifferences(procRows[i], rows[i]);
            EXPECT_TRUE(d.isEmpty()) << "row " << i << " (procedure / direct):\n  " << d.join("\n  ").toStdString()
                                     << "\nprocedure: " << dumpRow(procRows[i], procKeys[i]).toStdString()
                                     << "\ndirect:    " << dumpRow(rows[i], keys[i]).toStdString();
            EXPECT_EQ(procKeys[i].Key, keys[i].Key) << "row " << i;
        }
    }
};

TEST_F(TrialBalanceProceduresTest, EveryProcedureAndScopeEqualsTheDirectComputation)
{
    const Scope scopes[] = {
        {"SELECT * From SP_SISANHYO( :TAX, '' ,'' ) ", 0, "", "", 0, "", 1, "", 1},
        {"SELECT * From SP_SISANHYO( :TAX, :SCODE ,''  ) ", 0, "S1", "", 0, "S1", 1, "", 1},
        {"SELECT * From SP_SISANHYO( :TAX, '' , :SITENGROUP ) ", 0, "SG", "", 0, "SG", 0, "", 1},
        {"SELECT * FROM SP_SISANHYO_BUMONGOKEI( :TAX, :BCODE ) ", 0, "", "20", 0, "", 1, "20", 1},
        {"SELECT * From SP_SISANHYO_BUMON(  :TAX, :HAIBUN,  :SCODE, :BCODE ) ", 0, "S1", "10", 0, "S1", 1, "10", 1},
        {"SELECT * From SP_SISANHYO_BUMON(  :TAX, :HAIBUN,  :SCODE, :BCODE ) ", 0, "S1", "10", 1, "S1", 1, "10", 1},
        {"SELECT * From SP_SISANHYO_BUMON(  :TAX, :HAIBUN,  :SCODE, :BCODE ) ", 0, "S2", "20", 1, "S2", 1, "20", 1},
        {"SELECT * From SP_SISANHYO_BUMON(  :TAX, :HAIBUN,  :SCODE, :BCODE ) ", 0, "S1", "00", 1, "S1", 1, "00", 1},
        {"SELECT * From SP_SISANHYO_A4( :TAX, '' , '' ) ", 1, "", "", 0, "", 1, "", 1},
        {"SELECT * From SP_SISANHYO_A4( :TAX, :SCODE , '' ) ", 1, "S2", "", 0, "S2", 1, "", 1},
        {"SELECT * From SP_SISANHYO_A4( :TAX, '' ,:SITENGROUP ) ", 1, "SG", "", 0, "SG", 0, "", 1},
        {"SELECT * From SP_Sisanhyo_BumonGokei_A4( :TAX, :BCODE ) ", 1, "", "10", 0, "", 1, "10", 1},
        {"SELECT * From SP_SISANHYO_BUMON_A4( :TAX, :HAIBUN, :SCODE, :BCODE ) ", 1, "S1", "10", 1, "S1", 1, "10", 1},
        {"SELECT * From SP_SISANHYO_A3(:TAX, '', '' ) ", 2, "", "", 0, "", 1, "", 1},
        {"SELECT * From SP_SISANHYO_A3(:TAX, :SCODE , '' ) ", 2, "S1", "", 0, "S1", 1, "", 1},
        {"SELECT * From SP_SISANHYO_A3(:TAX, '', :SITENGROUP) ", 2, "SG", "", 0, "SG", 0, "", 1},
        {"SELECT * From SP_Sisanhyo_BumonGokei_A3( :TAX, :BCODE ) ", 2, "", "20", 0, "", 1, "20", 1},
        {"SELECT * From SP_SISANHYO_BUMON_A3( :TAX, :HAIBUN, :SCODE, :BCODE ) ", 2, "S2", "20", 1, "S2", 1, "20", 1},
    };
    for (const Scope& c : scopes)
        for (int tax : {0, 1})
            compare(c, tax);
}

TEST_F(TrialBalanceProceduresTest, AnEmptyBranchGroupReadsNothing)
{
    exec(QStringLiteral("INSERT INTO SISETUGROUP (GCODE) VALUES ('SX')"));
    compare({"SELECT * From SP_SISANHYO( :TAX, '' , :SITENGROUP ) ", 0, "SX", "", 0, "SX", 0, "", 1}, 0);
    EXPECT_TRUE(rows[51].KAMOKU.KCODE.isEmpty());
}

TEST_F(TrialBalanceProceduresTest, TheStandardLayoutCarriesTheBreakdownAfterItsAccount)
{
    clearRows();
    EXPECT_EQ(readProcedure(QStringLiteral("SELECT * From SP_SISANHYO( :TAX, '' ,'' ) "), 0, 0, QString(), QString()),
              56);
    const TBALANCE& k131 = rows[52];
    ASSERT_EQ(k131.HOJONUM, 3) << dumpRow(k131, keys[52]).toStdString();
    EXPECT_EQ(k131.HOJOUTIWAKE[0].HCODE, QStringLiteral(" "));
    EXPECT_EQ(k131.HOJOUTIWAKE[0].HNAME, QString::fromUtf8("売掛金"));
    EXPECT_EQ(k131.HOJOUTIWAKE[1].HNAME, QString::fromUtf8("A社"));
    EXPECT_EQ(k131.HOJOUTIWAKE[1].KAISIZAN, u(2100)); // 2000 of department 10, 100 of 00
    EXPECT_EQ(k131.HOJOUTIWAKE[2].KARSUM[2], u(440));
    EXPECT_EQ(rows[56].KAMOKU.KCODE, QStringLiteral("K610")); // K990 of group 9900 left out
}

TEST_F(TrialBalanceProceduresTest, TheDriverWithAllocationIsTheSumOfTheDepartmentProcedureOverItsPairs)
{
    for (int tax : {0, 1}) {
        SCOPED_TRACE(tax);
        // Every branch with departments and every department of the group, by account code.
        std::map<QString, TBALANCE> sum;
        for (const char* branch : {"S1", "S2"})
            for (const char* department : {"10", "20"}) {
                clearRows();
                const int last =
                    readProcedure(QStringLiteral("SELECT * From SP_SISANHYO_BUMON(  :TAX, :HAIBUN,  :SCODE, :BCODE ) "),
                                  0, tax, QString::fromLatin1(branch), QString::fromLatin1(department), 1);
                for (int i = 51; i <= last; ++i) {
                    TBALANCE& s = sum[rows[i].KAMOKU.KCODE];
                    s.KAISIZAN += rows[i].KAISIZAN;
                    for (int m = 1; m <= 16; ++m) {
                        s.KARSUM[m] += rows[i].KARSUM[m];
                        s.KASSUM[m] += rows[i].KASSUM[m];
                    }
                }
            }
        clearRows();
        const int last = pcReadSisanhyoDirect(rows, keys, setting(0, tax, "", 0, "G1", 0, 1));
        ASSERT_EQ(last, 56);
        for (int i = 51; i <= last; ++i) {
            const TBALANCE& d = rows[i];
            const TBALANCE& s = sum[d.KAMOKU.KCODE];
            EXPECT_EQ(d.KAISIZAN, s.KAISIZAN) << d.KAMOKU.KCODE.toStdString();
            for (int m = 1; m <= 16; ++m) {
                EXPECT_EQ(d.KARSUM[m], s.KARSUM[m]) << d.KAMOKU.KCODE.toStdString() << " period " << m;
                EXPECT_EQ(d.KASSUM[m], s.KASSUM[m]) << d.KAMOKU.KCODE.toStdString() << " period " << m;
            }
        }
        EXPECT_EQ(rows[51].KAISIZAN, u(1679)); // as worked by hand in DirectTrialBalanceTest
    }
}

TEST_F(TrialBalanceProceduresTest, EveryBranchSharesOutItsOwnCommonDepartmentByItsOwnRatios)
{
    // Department 10 in S2 as well, with ratios of 25 % where S1's are 33.33 % (50 % in period
    // 4, the ratio of the opening share); a group of department 10 alone for the driver.
    balance("S2", "K111", " ", "10", 0, 0);
    QStringList quarter;
    for (int k = 1; k <= 16; ++k)
        quarter << QStringLiteral("HAIBUN%1 = 25").arg(k, 2, 10, QLatin1Char('0'));
    exec(QStringLiteral("UPDATE KAMOKU_SZ SET %1 WHERE SCODE = 'S2' AND BCODE = '10' AND HCODE = ' '")
             .arg(quarter.join(',')));
    exec(QStringLiteral("INSERT INTO GROUPMST (GCODE) VALUES ('G10')"));
    exec(QStringLiteral("INSERT INTO GROUPLIST (GCODE, BCODE) VALUES ('G10', '10')"));
    for (int tax : {0, 1}) {
        SCOPED_TRACE(tax);
        clearRows();
        const int last =
            readProcedure(QStringLiteral("SELECT * From SP_SISANHYO_BUMON(  :TAX, :HAIBUN,  :SCODE, :BCODE ) "), 0, tax,
                          QString(), QStringLiteral("10"), 1);
        std::map<QString, TBALANCE> viaProcedure;
        for (int i = 51; i <= last; ++i)
            viaProcedure[rows[i].KAMOKU.KCODE] = rows[i];
        if (tax == 0) {
            // S1: 1000 + half of 300, S2: a quarter of 100; period 1: 300 + a third of 100.
            EXPECT_EQ(viaProcedure[QStringLiteral("K111")].KAISIZAN, u(1175));
            EXPECT_EQ(viaProcedure[QStringLiteral("K111")].KARSUM[1], u(333));
        }
        clearRows();
        const int directLast = pcReadSisanhyoDirect(rows, keys, setting(0, tax, "", 0, "G10", 0, 1));
        ASSERT_EQ(directLast - 51, static_cast<int>(viaProcedure.size()) - 1);
        for (int i = 51; i <= directLast; ++i) {
            const TBALANCE& d = rows[i];
            const TBALANCE& p = viaProcedure[d.KAMOKU.KCODE];
            EXPECT_EQ(d.KAISIZAN, p.KAISIZAN) << d.KAMOKU.KCODE.toStdString();
            for (int m = 1; m <= 16; ++m) {
                EXPECT_EQ(d.KARSUM[m], p.KARSUM[m]) << d.KAMOKU.KCODE.toStdString() << " period " << m;
                EXPECT_EQ(d.KASSUM[m], p.KASSUM[m]) << d.KAMOKU.KCODE.toStdString() << " period " << m;
            }
        }
    }
}

TEST_F(TrialBalanceProceduresTest, TheFinancialStatementsAddThePreviousYearAndTheYearBeforeEntries)
{
    // The current year equals the direct pass of layout 4; KISHU0/ZANPnn restate periods 1
    // to 4 (KAISINO 4) and KISHU1/ZANMnn fill the previous year for balance type 30.
    clearRows();
    const int last = readProcedure(QStringLiteral("SELECT * FROM SP_SISANHYO_KESSAN( :TAX , :ZENTAX ) "), 4, 0,
                                   QString(), QString(), 0, true, 1, 30);
    rtl::DynArray<TBALANCE> procRows = rows;
    clearRows();
    ASSERT_EQ(fnReadSisanhyoDirectPass(rows, keys, setting(4, 0, "", 1, "", 1), 1), last);
    for (int i = 51; i <= last; ++i) {
        EXPECT_EQ(procRows[i].KAMOKU.KCODE, rows[i].KAMOKU.KCODE) << i;
        EXPECT_EQ(procRows[i].KAMOKU.DAC, rows[i].KAMOKU.DAC) << i;
        EXPECT_EQ(procRows[i].KAISIZAN, rows[i].KAISIZAN) << i;
        for (int m = 1; m <= 16; ++m) {
            EXPECT_EQ(procRows[i].KARSUM[m], rows[i].KARSUM[m]) << i << " period " << m;
            EXPECT_EQ(procRows[i].KASSUM[m], rows[i].KASSUM[m]) << i << " period " << m;
        }
    }
    // Line 4100 carries K410 (credit) and K610 (debit): the line takes K410's BLDAC 1 and
    // K410's opening is negated.
    const TBALANCE& line = procRows[54];
    EXPECT_EQ(line.KAMOKU.KNAME, QString::fromUtf8("売上総利益"));
    EXPECT_EQ(line.KAMOKU.DAC, 1);
    // K111: year 0 opening 900, +10, +20: periods 1 to 4 restated.
    const TBALANCE& cash = procRows[51];
    EXPECT_EQ(cash.KKousei, u(900));
    EXPECT_EQ(cash.TZANDAKA[1], u(910));
    EXPECT_EQ(cash.TZANDAKA[4], u(930));
    // Previous year: opening 800, period 1 +100, period 16 +5 (including tax, ZENTAX 1 and TAX 0).
    EXPECT_EQ(cash.TZANDAKA[-15], u(900));
    EXPECT_EQ(cash.TZANDAKA[0], u(905));

    // ZENTAX -1 takes the carry-forward tax kind (1: without tax, 90 in period 1).
    clearRows();
    readProcedure(QStringLiteral("SELECT * FROM SP_SISANHYO_KESSAN( :TAX , :ZENTAX ) "), 4, 0, QString(), QString(), 0,
                  true, -1, 30);
    EXPECT_EQ(rows[51].TZANDAKA[-15], u(890));
}

TEST_F(TrialBalanceProceduresTest, ATaxKindOtherThan0Or1IsAClearException)
{
    for (const char* sql :
         {"SELECT * From SP_SISANHYO( :TAX, '' ,'' ) ", "SELECT * From SP_SISANHYO_A4( :TAX, '' , '' ) ",
          "SELECT * FROM SP_SISANHYO_KESSAN( :TAX , :ZENTAX ) "}) {
        clearRows();
        try {
            readProcedure(QString::fromLatin1(sql), 0, 2, QString(), QString());
            ADD_FAILURE() << sql;
        } catch (const fb::Error& e) {
            EXPECT_TRUE(QString::fromStdString(e.what()).contains(QStringLiteral("tax kind 2 is neither 0 nor 1")))
                << e.what();
        }
    }
}

} // namespace

namespace {

TEST_F(TrialBalanceProceduresTest, MoreAccountsThanRowsIsALedgerErrorWithContext)
{
    // Rows 51 to 54 only: the fifth account has no row (as the 450th has none in 500 rows).
    clearRows();
    rows.setLength(55);
    keys.setLength(55);
    try {
        readProcedure(QStringLiteral("SELECT * From SP_SISANHYO( :TAX, '' ,'' ) "), 0, 0, QString(), QString());
        FAIL();
    } catch (const ELedgerError& e) {
        EXPECT_EQ(e.text(), QStringLiteral(u"行55が行の範囲（0～54）またはキーの範囲（0～54）の外です。"));
        EXPECT_FALSE(e.context().isEmpty());
    }
}

} // namespace
