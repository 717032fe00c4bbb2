// The medical balance-and-budget reading with canned procedures: which balance and budget
// procedure it calls with which arguments for every layout and scope, the carried-forward
// tax kind, the direct reading of balance type 6, the clearing of the supplied slots, the
// expense classification, the openings of a department group, and its failures.

#include "ZandakaMedicalFixture.h"

#include "common/AccInf.h"
#include "ledger/medical/ReadZandakaMedical.h"
#include "ledger/shared/LedgerError.h"

#include <optional>

namespace {

// Drives the medical balance-and-budget reading against canned database procedures and checks the
// procedure calls it makes, the rows it fills and how it fails. The fixture seeds facilities,
// departments and groups, and sets the ledger globals in AccInf. It also swaps in a recording
// direct reader, so a balance type 6 reading can be seen without running it. Each test then calls
// readWith and inspects zandakaCalls(), the shared rows array, the shown messages and the DATSS
// transaction. readingMoney converts the expected plain numbers to Currency for comparison.
Currency readingMoney(double v) { return Currency::fromDouble(v); }

class ReadZandakaMedicalTest : public ZandakaMedicalFixture {
protected:
    void SetUp() override
    {
        MedicalFixture::SetUp();
        // A fatal failure in the base setup leaves no database to seed, so the rest is skipped.
        if (HasFatalFailure())
            return;
        cannedZandakaProcedures();
        // Facility F1 holds departments 10 and 30 but not 20, so group G1 (10, 20, 30) narrows to
        // 10 and 30 inside F1. Group GE (20 only) narrows to nothing.
        const char* statements[] = {
            "INSERT INTO SISETUMST (SCODE, SNAME, DH_JIGYOU) VALUES ('F1', '', 4)",
            "INSERT INTO SISETUGROUP (GCODE) VALUES ('FG')",
            "INSERT INTO BUMONMST (BCODE) VALUES ('10')",
            "INSERT INTO BUMONMST (BCODE) VALUES ('20')",
            "INSERT INTO BUMONMST (BCODE) VALUES ('30')",
            "INSERT INTO GROUPMST (GCODE) VALUES ('G1')",
            "INSERT INTO GROUPMST (GCODE) VALUES ('GE')",
            "INSERT INTO GROUPLIST (GCODE, BCODE) VALUES ('G1', '10')",
            "INSERT INTO GROUPLIST (GCODE, BCODE) VALUES ('G1', '20')",
            "INSERT INTO GROUPLIST (GCODE, BCODE) VALUES ('G1', '30')",
            "INSERT INTO GROUPLIST (GCODE, BCODE) VALUES ('GE', '20')",
            "INSERT INTO SISETUBUM (SCODE, BCODE) VALUES ('F1', '10')",
            "INSERT INTO SISETUBUM (SCODE, BCODE) VALUES ('F1', '30')",
        };
        for (const char* s : statements)
            exec(QString::fromUtf8(s));
        // KAISINO 4 is the default the slot-clearing test changes per case; the dates set the
        // current year and the two before it.
        AccInf.SIME = 99;
        AccInf.KISHU = QDate(2026, 4, 1);
        AccInf.zKISHU = QDate(2025, 4, 1);
        AccInf.zzKISHU = QDate(2024, 4, 1);
        AccInf.KAISINO = 4;
        // The previous reader is kept so TearDown can restore it, and the lambda only records the
        // settings it is given. Without the restore the capture of this fixture, and a dangling
        // this, would outlive the test.
        previousDirect = installZandakaDirectReaderMedical(
            [this](rtl::DynArray<TBALANCE>&, rtl::DynArray<TQSORT>&, TCalcSisanhyoSettingRec s) { direct = s; });
    }
    void TearDown() override
    {
        // Restored before the base teardown, which may still run code that reaches the reader.
        installZandakaDirectReaderMedical(previousDirect);
        ZandakaMedicalFixture::TearDown();
    }

    // tax and zenki default to 1 and 0, which most cases use; the literal 1 and 2 are passed
    // unchanged on every call.
    void readWith(const char* scode, const char* bcode, int balanceType, int layout, int jigyo, int tax = 1,
                  int zenki = 0)
    {
        pcReadZandakaMedical(rows, keys, QString::fromLatin1(scode), QString::fromLatin1(bcode), tax, balanceType,
                             layout, 1, jigyo, 2, zenki);
    }

    // Empty unless a reading reached the installed direct reader; tests reset it before each case
    // that checks it.
    std::optional<TCalcSisanhyoSettingRec> direct;
    TZandakaDirectReader previousDirect;
};

TEST_F(ReadZandakaMedicalTest, TheStatementsFollowLayoutScopeAndDepartment)
{
    struct Case {
        int layout, balanceType;
        const char* scode;
        const char* bcode;
        int jigyo;
        QStringList calls;
    };
    // Turns a list of C strings into the QStringList that zandakaCalls() is compared against.
    const auto l = [](std::initializer_list<const char*> c) {
        QStringList out;
        for (const char* s : c)
            out << QString::fromLatin1(s);
        return out;
    };
    // Each expected list pairs a balance procedure with its budget procedure, except that layout 2
    // reads balances only. Balance type 0 blanks SCODE and sends JIGYOU=0 even with division 4,
    // while type 1 passes the division. For types 4, 3 and 5, a blank or whitespace BCODE reads as
    // no department.
    const Case cases[] = {
        {0, 0, "F1", "", 4, l({"SP_KANENDO_ZANDAKA SCODE= TAX=1 JIGYOU=0", "SP_YOSAN TAX=1 SCODE= JIGYOU=0"})},
        {0, 0, "F1", " \t", 4, l({"SP_KANENDO_ZANDAKA SCODE= TAX=1 JIGYOU=0", "SP_YOSAN TAX=1 SCODE= JIGYOU=0"})},
        {0, 0, "F1", "10", 4,
         l({"SP_KANENDO_BUMONGOKEI TAX=1 BCODE=10 JIGYOU=0", "SP_YOSAN_BUMONGOKEI TAX=1 BCODE=10 JIGYOU=0"})},
        {0, 1, "", "", 4, l({"SP_KANENDO_ZANDAKA SCODE= TAX=1 JIGYOU=4", "SP_YOSAN TAX=1 SCODE= JIGYOU=4"})},
        {0, 1, "", "10", 4,
         l({"SP_KANENDO_BUMONGOKEI TAX=1 BCODE=10 JIGYOU=4", "SP_YOSAN_BUMONGOKEI TAX=1 BCODE=10 JIGYOU=4"})},
        {0, 2, "F1", "", 0, l({"SP_KANENDO_ZANDAK_SISETU SCODE=F1 TAX=1", "SP_YOSAN_SISETU TAX=1 SCODE=F1"})},
        {0, 3, "F1", "10", 0,
         l({"SP_KANENDO_BUMON_ZANDAKA SCODE=F1 BCODE=10 TAX=1 HAIBUN=1",
            "SP_YOSAN_BUMON TAX=1 SCODE=F1 BCODE=10 HAIBUN=1"})},
        {0, 4, "F1", "G1", 0,
         l({"SP_KANENDO_BUMON_ZANDAKA SCODE=F1 BCODE=10 TAX=1 HAIBUN=1",
            "SP_YOSAN_BUMON TAX=1 SCODE=F1 BCODE=10 HAIBUN=1",
            "SP_KANENDO_BUMON_ZANDAKA SCODE=F1 BCODE=30 TAX=1 HAIBUN=1",
            "SP_YOSAN_BUMON TAX=1 SCODE=F1 BCODE=30 HAIBUN=1"})},
        {0, 4, "F1", "GE", 0, {}}, // no department of the group in the facility
        {0, 5, "FG", "", 0, l({"SP_KANENDO_ZANDAKA_GROUP GCODE=FG TAX=1", "SP_YOSAN_GROUP TAX=1 GCODE=FG"})},
        {1, 0, "", "", 0, {}},
        {1, 1, "", "", 4, l({"SP_KANENDO_ZANDAKA_A4 SCODE= TAX=1 JIGYOU=4", "SP_YOSAN_A4 SCODE= JIGYOU=4"})},
        {1, 1, "", "10", 4,
         l({"SP_KANENDO_JIGYOBETUBUMON_A4 TAX=1 BCODE=10 JIGYOU=4", "SP_YOSAN_JIGYOBETUBUMON_A4 BCODE=10 JIGYOU=4"})},
        {1, 2, "F1", "", 4, l({"SP_KANENDO_ZANDAKA_A4 SCODE=F1 TAX=1 JIGYOU=0", "SP_YOSAN_A4 SCODE=F1 JIGYOU=0"})},
        {1, 3, "F1", "10", 0,
         l({"SP_KANENDO_BUMON_ZANDAKA_A4 SCODE=F1 BCODE=10 TAX=1 HAIBUN=1",
            "SP_YOSAN_BUMON_A4 SCODE=F1 BCODE=10 HAIBUN=1"})},
        {1, 4, "F1", "G1", 0,
         l({"SP_KANENDO_BUMON_ZANDAKA_A4 SCODE=F1 BCODE=10 TAX=1 HAIBUN=1",
            "SP_YOSAN_BUMON_A4 SCODE=F1 BCODE=10 HAIBUN=1",
            "SP_KANENDO_BUMON_ZANDAKA_A4 SCODE=F1 BCODE=30 TAX=1 HAIBUN=1",
            "SP_YOSAN_BUMON_A4 SCODE=F1 BCODE=30 HAIBUN=1"})},
        {1, 5, "FG", "", 0, {}},
        {2, 0, "F1", "", 0, l({"SP_KANENDO_ZANDAKA_A3 TAX=1 SCODE="})}, // the facility is not bound
        {2, 1, "", "10", 4, l({"SP_KANENDO_JIGYOBETU_A3 TAX=1 JIGYOU=4"})},
        {2, 2, "F1", "", 0, l({"SP_KANENDO_ZANDAKA_A3 TAX=1 SCODE=F1"})},
        {2, 3, "F1", "10", 0, {}},
        {3, 0, "F1", "", 4,
         l({"SP_KANENDO_ZANDAKA_KESSAN SCODE= GCODE= TAX=1 JIGYOU=0", "SP_YOSAN_KESSAN SCODE= GCODE= JIGYOU=0"})},
        {3, 0, "", "10", 4, l({"SP_KANENDO_BUMONGOKEI_KS TAX=1 BCODE=10 JIGYOU=4", "SP_YOSAN_BUMONGOKEI_KS BCODE=10"})},
        {4, 1, "", "", 4,
         l({"SP_KANENDO_ZANDAKA_KESSAN SCODE= GCODE= TAX=1 JIGYOU=4", "SP_YOSAN_KESSAN SCODE= GCODE= JIGYOU=4"})},
        {3, 3, "F1", "10", 4,
         l({"SP_KANENDO_ZANDAKA_KESSAN SCODE=F1 GCODE= TAX=1 JIGYOU=0", "SP_YOSAN_KESSAN SCODE=F1 GCODE= JIGYOU=0"})},
        {4, 5, "FG", "", 0,
         l({"SP_KANENDO_ZANDAKA_KESSAN SCODE= GCODE=FG TAX=1 JIGYOU=0", "SP_YOSAN_KESSAN SCODE= GCODE=FG JIGYOU=0"})},
        {3, 2, "F1", "", 0, {}},
        {5, 0, "", "", 0, {}},
        {0, 7, "", "", 0, {}},
    };
    // Each case clears the recorded calls first, so a list holds only that reading's statements.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "layout " << c.layout << " balance type " << c.balanceType << " SCODE '"
                                        << c.scode << "' BCODE '" << c.bcode << "' division " << c.jigyo);
        clearCalls();
        readWith(c.scode, c.bcode, c.balanceType, c.layout, c.jigyo);
        EXPECT_EQ(zandakaCalls(), c.calls);
        // No layout and balance type combination in the table goes to the direct reader; only type
        // 6 does.
        EXPECT_FALSE(direct.has_value());
        // A case that throws or reads nothing must still leave the transaction closed, since the
        // next case reuses it.
        EXPECT_FALSE(DM->IBTransactionDATSS.inTransaction()) << "the reading commits what it started";
    }
}

TEST_F(ReadZandakaMedicalTest, TheCarriedForwardTaxKindComesFromTheDataSetAndOnly0Or1IsRead)
{
    struct Case {
        int zenki, kurikosi;
        const char* tax; // the kind the statements get; nullptr: refused
    };
    // With ZenkiZeiAtukai 1, KURIKOSI1 0 or 1 becomes the tax kind, and 2 or -1 is refused. With
    // ZenkiZeiAtukai 0, KURIKOSI1 2 is never read, and the caller's 1 is used.
    const Case cases[] = {{1, 0, "0"}, {1, 1, "1"}, {1, 2, nullptr}, {1, -1, nullptr}, {0, 2, "1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ZenkiZeiAtukai " << c.zenki << " KURIKOSI1 " << c.kurikosi);
        // The upsert on REC 1 keeps a single ACCDEF1 row whatever the previous case wrote.
        exec(QStringLiteral("UPDATE OR INSERT INTO ACCDEF1 (REC, KURIKOSI1) VALUES (1, %1) MATCHING (REC)")
                 .arg(c.kurikosi));
        // A new snapshot is taken so the reading sees the KURIKOSI1 just written rather than an
        // earlier one.
        freshSnapshot();
        clearCalls();
        if (c.tax) {
            readWith("", "", 0, 0, 0, 1, c.zenki);
            const QString t = QString::fromLatin1(c.tax);
            EXPECT_EQ(zandakaCalls(), (QStringList{QStringLiteral("SP_KANENDO_ZANDAKA SCODE= TAX=%1 JIGYOU=0").arg(t),
                                                   QStringLiteral("SP_YOSAN TAX=%1 SCODE= JIGYOU=0").arg(t)}));
        } else {
            // The refusal happens before any balance or budget statement and must not leave a
            // transaction open.
            EXPECT_THROW(readWith("", "", 0, 0, 0, 1, c.zenki), ELedgerError);
            EXPECT_TRUE(zandakaCalls().isEmpty()) << "refused before any statement";
            EXPECT_FALSE(DM->IBTransactionDATSS.inTransaction());
        }
        // calls() also holds the trial balance. It runs first with the caller's tax kind, even in
        // refused cases, so the refusal comes after it.
        EXPECT_EQ(calls().value(0), QStringLiteral("SP_SISANHYO SCODE= TAX=1 JIGYOU=0"))
            << "the trial balance has the caller's kind";
    }
}

TEST_F(ReadZandakaMedicalTest, BalanceType6ReadsDirectlyWithItsOwnSettings)
{
    exec(QStringLiteral("UPDATE OR INSERT INTO ACCDEF1 (REC, KURIKOSI1) VALUES (1, 0) MATCHING (REC)"));
    struct Case {
        int layout, zenki;
        int yousiki, zenkiPassed, tax;
    };
    // Fields: layout, ZenkiZeiAtukai passed in, expected YousikiKbn, expected ZenkiZeiAtukai and
    // expected ZeiKbn. Layouts 0 and 2 get YousikiKbn 2 and ZenkiZeiAtukai -1; layouts 3 and 4 get
    // 1 and keep the caller's value. ZeiKbn becomes KURIKOSI1's 0 only where ZenkiZeiAtukai 1 is
    // given.
    const Case cases[] = {{0, 0, 2, -1, 1}, {2, 1, 2, -1, 0}, {3, 1, 1, 1, 0}, {4, 0, 1, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "layout " << c.layout << " ZenkiZeiAtukai " << c.zenki);
        direct.reset();
        clearCalls();
        // F1 and division 4 are passed, but the settings below show the facility blanked, JigyoKbn
        // 0 and the department group code kept as BCODE.
        readWith("F1", "G1", 6, c.layout, 4, 1, c.zenki);
        ASSERT_TRUE(direct.has_value());
        EXPECT_EQ(direct->SCODE, QString());
        EXPECT_EQ(direct->SGROUP, 0);
        EXPECT_EQ(direct->BCODE, QStringLiteral("G1"));
        EXPECT_EQ(direct->BGROUP, 0);
        EXPECT_EQ(direct->BalanceType, 6);
        EXPECT_EQ(direct->ZeiKbn, c.tax);
        EXPECT_EQ(direct->BumonHaifu, 1);
        EXPECT_EQ(direct->LayoutKbn, c.layout);
        EXPECT_EQ(direct->YousikiKbn, c.yousiki);
        EXPECT_EQ(direct->ZenkiZeiAtukai, c.zenkiPassed);
        EXPECT_EQ(direct->JigyoKbn, 0);
        EXPECT_TRUE(zandakaCalls().isEmpty());
    }
    direct.reset();
    // Layout 5 takes no path to the direct reader, so direct stays empty.
    readWith("F1", "G1", 6, 5, 4);
    EXPECT_FALSE(direct.has_value()) << "no layout 5";
}

TEST_F(ReadZandakaMedicalTest, TheSlotsTheProceduresSupplyAreClearedBeforeTheFirstMonthOfEntries)
{
    // HOJCNT 1 with a second row carrying HCODE H1 makes one breakdown line on account 9301. The
    // account row opens at 100 with 5 in slot 1 and 7 in slot 5; the line opens at 40 with 2 and
    // 3.
    result(QStringLiteral("SP_SISANHYO"), 1,
           QStringLiteral("GROUPM1='3100'; KCODE='9301'; TAISHAKU=1; HOJCNT=1; KAISIZAN=100; KAR01=5; KAR05=7"));
    result(QStringLiteral("SP_SISANHYO"), 2,
           QStringLiteral("GROUPM1='3100'; KCODE='9301'; HCODE='H1'; TAISHAKU=1; KAISIZAN=40; KAR01=2; KAR05=3"));
    struct Case {
        int kaisino;
        double ez0, ez1, tz1, tz4, ez5, lineEz0, lineTz1, lineTz5;
    };
    // Fields: KAISINO, then the expected balances. With KAISINO 1, slot 0 is cleared and slot 1
    // shows 100 + 5 = 105. With KAISINO 4, slots 0 to 4 are zero, and the line's running balance
    // in slot 5 is still 40 + 2 + 3 = 45. KAISINO 0 and 13 clear nothing.
    const Case cases[] = {
        {1, 0, 105, 105, 105, 7, 0, 42, 45}, // slot 0; the profit carried forward shows its first balance
        {4, 0, 0, 0, 0, 7, 0, 0, 45},        // slots 0 to 4, on the line too
        {0, 100, 5, 105, 105, 7, 40, 42, 45},
        {13, 100, 5, 105, 105, 7, 40, 42, 45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kaisino);
        AccInf.KAISINO = c.kaisino;
        readWith("", "", 0, 0, 0);
        // Row 61 is the first account row the reading fills.
        const TBALANCE& r = rows[61];
        ASSERT_EQ(r.HOJOUTIWAKE.length(), 1);
        const THOJOUTIWAKE& h = r.HOJOUTIWAKE[0];
        EXPECT_EQ(r.EZANDAKA[0], readingMoney(c.ez0));
        EXPECT_EQ(r.TZANDAKA[0], readingMoney(c.ez0));
        EXPECT_EQ(r.EZANDAKA[1], readingMoney(c.ez1));
        EXPECT_EQ(r.TZANDAKA[1], readingMoney(c.tz1));
        EXPECT_EQ(r.TZANDAKA[4], readingMoney(c.tz4));
        EXPECT_EQ(r.EZANDAKA[5], readingMoney(c.ez5));
        // Slot 5's running balance is 100 + 5 + 7 = 112 for every KAISINO, since the clearing
        // stops before slot 5.
        EXPECT_EQ(r.TZANDAKA[5], readingMoney(112));
        EXPECT_EQ(h.EZANDAKA[0], readingMoney(c.lineEz0));
        EXPECT_EQ(h.TZANDAKA[1], readingMoney(c.lineTz1));
        EXPECT_EQ(h.TZANDAKA[5], readingMoney(c.lineTz5));
    }
}

TEST_F(ReadZandakaMedicalTest, TheFirstOfSeveralRowsOfAnAccountTakesItsExpenseClassification)
{
    exec(QStringLiteral("INSERT INTO KAMOKUMST (KCODE, BPFLG, KEIHKUBU) VALUES ('K5', 'P', '2')"));
    exec(QStringLiteral("INSERT INTO KAMOKUMST (KCODE, BPFLG, KEIHKUBU) VALUES ('K6', 'B', '3')"));
    // Two result rows of the same account K5 land on rows 61 and 62.
    for (int seq : {1, 2})
        result(QStringLiteral("SP_SISANHYO"), seq, QStringLiteral("GROUPM1='5100'; KCODE='K5'; TAISHAKU=1"));
    result(QStringLiteral("SP_SISANHYO"), 3, QStringLiteral("GROUPM1='5100'; KCODE='K6'; TAISHAKU=1"));
    readWith("", "", 0, 0, 0);
    // Only the first of K5's rows takes its KEIHKUBU 2, and the repeat on row 62 stays blank. K6
    // is a balance-sheet account ('B'), so row 63 stays blank as well.
    EXPECT_EQ(rows[61].KAMOKU.KEIHKUBU, QStringLiteral("2"));
    EXPECT_EQ(rows[62].KAMOKU.KEIHKUBU, QString());
    EXPECT_EQ(rows[63].KAMOKU.KEIHKUBU, QString()) << "balance-sheet accounts keep none";
}

TEST_F(ReadZandakaMedicalTest, ADepartmentGroupsOpeningsAddUp)
{
    result(QStringLiteral("SP_SISANHYO_BUMON"), 1,
           QStringLiteral("GROUPM1='1100'; KCODE='K1'; TAISHAKU=1; KAISIZAN=9"));
    put("T_KANRESULT", QStringLiteral("SP_KANENDO_BUMON_ZANDAKA"), 1,
        QStringLiteral("KCODE='K1'; NENDO=0; KISHU=10; ZAN01=1"));
    put("T_KANRESULT", QStringLiteral("SP_KANENDO_BUMON_ZANDAKA"), 2, QStringLiteral("KCODE='K1'; NENDO=1; KISHU=3"));
    put("T_YOSRESULT", QStringLiteral("SP_YOSAN_BUMON"), 1, QStringLiteral("KCODE='K1'; YOSAN02=5"));
    // G1 inside F1 is departments 10 and 30, and the canned rows answer each department's call
    // alike. Every amount therefore arrives twice: openings 10 + 10 = 20, trial balance 9 + 9 =
    // 18, year-before 3 + 3 = 6, and budget 5 + 5 = 10.
    readWith("F1", "G1", 4, 0, 0);
    // Two departments times the balance and budget procedure each.
    ASSERT_EQ(zandakaCalls().size(), 4);
    const TBALANCE& r = rows[61];
    EXPECT_EQ(r.TOUKI_KISHU, readingMoney(20)) << "both departments' current-year openings";
    EXPECT_EQ(r.KAISIZAN_A[0], readingMoney(18 + 20)) << "the trial balance's and both departments'";
    EXPECT_EQ(r.KAISIZAN_A[1], readingMoney(6));
    // 20 of current-year openings plus ZAN01 1 from each department gives 22.
    EXPECT_EQ(r.TZANDAKA[1], readingMoney(22));
    EXPECT_EQ(r.YOSAN[2], readingMoney(10));
}

TEST_F(ReadZandakaMedicalTest, AFailedTrialBalanceStopsTheReadingAtOnce)
{
    exec(QStringLiteral("CREATE EXCEPTION E_ZANDAKA_TEST 'canned failure'"));
    // Every call of SP_SISANHYO now raises the new exception, so the trial balance, the first step
    // of the reading, fails.
    exec(QStringLiteral("CREATE OR ALTER PROCEDURE SP_SISANHYO (SCODE VARCHAR(10), TAX INTEGER, JIGYOU INTEGER) "
                        "RETURNS (%1) AS BEGIN EXCEPTION E_ZANDAKA_TEST; END")
             .arg(resultColumns()));
    try {
        readWith("", "", 0, 0, 0);
        FAIL() << "the reading went on";
    } catch (const ELedgerError& e) {
        // The error was already shown once, so the caller must not show it again.
        EXPECT_TRUE(e.alreadyShown());
    }
    EXPECT_TRUE(zandakaCalls().isEmpty());
    EXPECT_EQ(messages.messages().size(), 1u) << "shown once, by the trial balance";
    EXPECT_FALSE(DM->IBTransactionDATSS.inTransaction());
}

TEST_F(ReadZandakaMedicalTest, AFailingStatementPassesOutAfterTheCommitWithoutTotals)
{
    // ACCTOTALNAME entry 3 for group 1900 is the total line that rows[3] takes, for division
    // selector 16.
    exec(QStringLiteral("INSERT INTO ACCTOTALNAME (ARRAYNUM, KGROUP, PLUSNAME, KESKUBUN, DH_JIGYOU) VALUES (3, '1900', "
                        "'t', 0, 16)"));
    result(QStringLiteral("SP_SISANHYO"), 1, QStringLiteral("GROUPM1='1100'; KCODE='K1'; TAISHAKU=1"));
    put("T_KANRESULT", QStringLiteral("SP_KANENDO_ZANDAKA"), 1, QStringLiteral("KCODE='K1'; NENDO=1; KISHU=10"));
    // SEQ 2 makes the balance statement fail; it is deleted below to show the same data then
    // totals.
    put("T_KANRESULT", QStringLiteral("SP_KANENDO_ZANDAKA"), 2, QStringLiteral("KCODE='K1'; NENDO=5; KISHU=10"));
    EXPECT_THROW(readWith("", "", 0, 0, 0), ELedgerError);
    EXPECT_FALSE(DM->IBTransactionDATSS.inTransaction()) << "committed";
    EXPECT_EQ(rows[61].KAISIZAN_A[1], readingMoney(10)) << "what was read stays";
    EXPECT_EQ(rows[3].KAISIZAN_A[1], Currency()) << "no totals";
    EXPECT_TRUE(messages.messages().empty()) << "the reading shows nothing of its own";

    exec(QStringLiteral("DELETE FROM T_KANRESULT WHERE SEQ = 2"));
    readWith("", "", 0, 0, 0);
    EXPECT_EQ(rows[3].KAISIZAN_A[1], readingMoney(10)) << "the opening totals of the year before";
    // Slot -15 is the lowest period slot, so the total is written from there on.
    EXPECT_EQ(rows[3].TZANDAKA[-15], readingMoney(10)) << "the period lines of every slot";
}

} // namespace
