// The medical trial-balance reading with canned procedures: which procedure it calls with
// which arguments for every layout and scope, the departments of a group, the period lines
// of layout 4, the hidden row 17, the sort, the fresh snapshot and a failing procedure.

#include "MedicalFixture.h"

#include "ledger/medical/ReadSisanhyoMedical.h"
#include "ledger/shared/LedgerError.h"

namespace {

// Runs pcReadSisanhyoMedical through readWith against the canned procedures the fixture installs,
// and compares calls() with the expected call text before inspecting rows and keys. SetUp seeds
// facility F1 (division 4) with departments 10 and 30, and facility F2 (division 8) in facility
// group FG. It also seeds department groups G1 (10, 20, 30) and GE (20 only), plus total lines in
// ACCTOTALNAME. twoAccounts gives four procedures the same two result rows, K2 first, so the
// reading has to reorder their keys. Tests that read more than once call clearCalls() before each
// reading.
class ReadSisanhyoMedicalTest : public MedicalFixture {
protected:
    void SetUp() override
    {
        MedicalFixture::SetUp();
        // A failed base setup leaves no database to seed, so the rest is skipped.
        if (HasFatalFailure())
            return;
        cannedTrialBalanceProcedures();
        // F1 shares departments 10 and 30 with G1 and none with GE, which is why group G1 yields
        // two calls for F1 and GE none.
        const char* statements[] = {
            "INSERT INTO SISETUMST (SCODE, SNAME, DH_JIGYOU) VALUES ('F1', '', 4)",
            "INSERT INTO SISETUMST (SCODE, SNAME, DH_JIGYOU) VALUES ('F2', '', 8)",
            "INSERT INTO SISETUGROUP (GCODE) VALUES ('FG')",
            "INSERT INTO SISETUGROUPLIST (GCODE, SCODE) VALUES ('FG', 'F2')",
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
            // Total lines: the whole corporation's and division 4's.
            "INSERT INTO ACCTOTALNAME (ARRAYNUM, KGROUP, PLUSNAME, KESKUBUN, DH_JIGYOU) VALUES (1, '1000', 'a', 0, 16)",
            "INSERT INTO ACCTOTALNAME (ARRAYNUM, KGROUP, PLUSNAME, KESKUBUN, DH_JIGYOU) VALUES (10, '1800', 'b0', 0, "
            "16)",
            "INSERT INTO ACCTOTALNAME (ARRAYNUM, KGROUP, PLUSNAME, KESKUBUN, DH_JIGYOU) VALUES (11, '1900', 'b', 0, "
            "16)",
            "INSERT INTO ACCTOTALNAME (ARRAYNUM, KGROUP, PLUSNAME, KESKUBUN, DH_JIGYOU) VALUES (17, '3450', 'c', 0, "
            "20)",
            "INSERT INTO ACCTOTALNAME (ARRAYNUM, KGROUP, PLUSNAME, KESKUBUN, DH_JIGYOU) VALUES (26, '4610', 'd', 0, "
            "16)",
            "INSERT INTO ACCTOTALNAME (ARRAYNUM, KGROUP, PLUSNAME, KESKUBUN, DH_JIGYOU) VALUES (28, '4620', 'e', 0, "
            "16)",
            "INSERT INTO ACCTOTALNAME (ARRAYNUM, KGROUP, PLUSNAME, KESKUBUN, DH_JIGYOU) VALUES (30, '4630', 'f', 0, "
            "16)",
            "INSERT INTO ACCTOTALNAME (ARRAYNUM, KGROUP, PLUSNAME, KESKUBUN, DH_JIGYOU) VALUES (32, '4700', 'g', 0, "
            "16)",
            "INSERT INTO ACCTOTALNAME (ARRAYNUM, KGROUP, PLUSNAME, KESKUBUN, DH_JIGYOU) VALUES (40, '6800', 'h', 0, 4)",
            "INSERT INTO ACCTOTALNAME (ARRAYNUM, KGROUP, PLUSNAME, KESKUBUN, DH_JIGYOU) VALUES (47, '7100', 'i', 0, "
            "20)",
        };
        for (const char* s : statements)
            exec(QString::fromUtf8(s));
    }

    // Two accounts in every canned result set, in the order of the keys they get reversed.
    void twoAccounts()
    {
        // Result 1 (K2, group 1200, opening 10, KAR03 5) lands on row 61 and result 2 (K1, group
        // 1100, opening 1) on row 62; K1's key must sort first. On layout 4, row 11 then shows 10
        // + 1 = 11 in slot 0 and 11 + 5 = 16 in slot 16.
        for (const char* tag : {"SP_SISANHYO", "SP_SISANHYO_SISETU", "SP_SISANHYO_A4", "SP_SISETUHIKAKU_SISANHYO"}) {
            result(QLatin1String(tag), 1,
                   QStringLiteral("GROUPM1='1200'; GROUPM2='1200'; GROUPR1='1200'; GROUPR2='1200'; GROUPM3='1200'; "
                                  "USERCODE='20'; KCODE='K2'; TAISHAKU=1; SUBREC=2; KAISIZAN=10; KAR03=5"));
            result(QLatin1String(tag), 2,
                   QStringLiteral("GROUPM1='1100'; GROUPM2='1100'; GROUPR1='1100'; GROUPR2='1100'; GROUPM3='1100'; "
                                  "USERCODE='10'; KCODE='K1'; TAISHAKU=1; SUBREC=1; KAISIZAN=1"));
        }
    }

    // Codes convert from Latin-1; tax defaults to 1 and the division goes last.
    void readWith(const char* scode, const char* bcode, int balanceType, int layout, int jigyo, int tax = 1)
    {
        pcReadSisanhyoMedical(rows, keys, QString::fromLatin1(scode), QString::fromLatin1(bcode), tax, balanceType,
                              layout, 2, 1, jigyo);
    }
};

TEST_F(ReadSisanhyoMedicalTest, TheStatementFollowsLayoutScopeAndDepartment)
{
    struct Case {
        int layout, balanceType;
        const char* bcode;
        int jigyo;
        QStringList calls;
    };
    const QString none;
    // Every case reads for F1. Type 0 binds JIGYOU=0 whatever the division, and type 1 binds the
    // division, with F1's division 4 replacing 0. A department code moves types 0 and 1 to
    // statements bound by BCODE. Layouts 3 and 4 use SP_SISETUHIKAKU_SISANHYO, with PERIODLINES=1
    // only on layout 4 for types 1, 2 and 5.
    const Case cases[] = {
        {0, 0, "  ", 8, {QStringLiteral("SP_SISANHYO SCODE= TAX=1 JIGYOU=0")}},
        {0, 0, "D1", 8, {QStringLiteral("SP_SISANHYO_BUMONGOKEI TAX=1 BCODE=D1 JIGYOU=0")}},
        {0, 1, "", 8, {QStringLiteral("SP_SISANHYO SCODE= TAX=1 JIGYOU=8")}},
        {0, 1, "", 0, {QStringLiteral("SP_SISANHYO SCODE= TAX=1 JIGYOU=4")}}, // F1's division replaces 0
        {0, 1, "D1", 2, {QStringLiteral("SP_SISANHYO_BUMONGOKEI TAX=1 BCODE=D1 JIGYOU=2")}},
        {0, 2, "", 8, {QStringLiteral("SP_SISANHYO_SISETU SCODE=F1 TAX=1")}},
        {0, 3, "D1", 8, {QStringLiteral("SP_SISANHYO_BUMON SCODE=F1 BCODE=D1 TAX=1 HAIBUN=1")}},
        {0,
         4,
         "G1",
         8,
         {QStringLiteral("SP_SISANHYO_BUMON SCODE=F1 BCODE=10 TAX=1 HAIBUN=1"),
          QStringLiteral("SP_SISANHYO_BUMON SCODE=F1 BCODE=30 TAX=1 HAIBUN=1")}},
        {0, 4, "GE", 8, {}}, // no department of the group in the facility
        {0, 5, "", 8, {QStringLiteral("SP_SISANHYO_GROUP GCODE=F1 TAX=1")}},
        {1, 0, "", 8, {}},
        {1, 1, "", 8, {QStringLiteral("SP_SISANHYO_A4 SCODE= TAX=1 JIGYOU=8")}},
        {1, 1, "D1", 8, {QStringLiteral("SP_SISANHYO_JIGYOBETUBUMON_A4 TAX=1 BCODE=D1 JIGYOU=8")}},
        {1, 2, "", 8, {QStringLiteral("SP_SISANHYO_A4 SCODE=F1 TAX=1 JIGYOU=0")}},
        {1, 3, "D1", 8, {QStringLiteral("SP_SISANHYO_BUMON_A4 SCODE=F1 BCODE=D1 TAX=1 HAIBUN=1")}},
        {1,
         4,
         "G1",
         8,
         {QStringLiteral("SP_SISANHYO_BUMON_A4 SCODE=F1 BCODE=10 TAX=1 HAIBUN=1"),
          QStringLiteral("SP_SISANHYO_BUMON_A4 SCODE=F1 BCODE=30 TAX=1 HAIBUN=1")}},
        {1, 5, "", 8, {}},
        {2, 1, "", 0, {QStringLiteral("SP_SISANHYO_A3 SCODE= TAX=1 JIGYOU=4")}},
        {2, 1, "D1", 8, {QStringLiteral("SP_SISANHYO_JIGYOBETUBUMON_A3 TAX=1 BCODE=D1 JIGYOU=8")}},
        {2, 2, "", 8, {QStringLiteral("SP_SISANHYO_A3 SCODE=F1 TAX=1 JIGYOU=0")}},
        {2, 3, "D1", 8, {QStringLiteral("SP_SISANHYO_BUMON_A3 SCODE=F1 BCODE=D1 TAX=1 HAIBUN=1")}},
        {2, 0, "", 8, {}},
        {3, 0, "", 8, {QStringLiteral("SP_SISETUHIKAKU_SISANHYO SCODE= GCODE= TAX=1 JIGYOU=0 PERIODLINES=0")}},
        {3, 0, "D1", 8, {QStringLiteral("SP_SISANHYO_BUMONGOKEI_KS TAX=1 BCODE=D1")}},
        {3, 1, "", 8, {QStringLiteral("SP_SISETUHIKAKU_SISANHYO SCODE= GCODE= TAX=1 JIGYOU=8 PERIODLINES=0")}},
        {3, 2, "", 8, {QStringLiteral("SP_SISETUHIKAKU_SISANHYO SCODE=F1 GCODE= TAX=1 JIGYOU=0 PERIODLINES=0")}},
        {3, 5, "", 8, {QStringLiteral("SP_SISETUHIKAKU_SISANHYO SCODE= GCODE=F1 TAX=1 JIGYOU=0 PERIODLINES=0")}},
        {3, 3, "D1", 8, {}},
        {4, 0, "", 8, {QStringLiteral("SP_SISETUHIKAKU_SISANHYO SCODE= GCODE= TAX=1 JIGYOU=0 PERIODLINES=0")}},
        {4, 1, "", 8, {QStringLiteral("SP_SISETUHIKAKU_SISANHYO SCODE= GCODE=F1 TAX=1 JIGYOU=8 PERIODLINES=1")}},
        {4, 2, "", 8, {QStringLiteral("SP_SISETUHIKAKU_SISANHYO SCODE=F1 GCODE= TAX=1 JIGYOU=0 PERIODLINES=1")}},
        {4, 5, "", 8, {QStringLiteral("SP_SISETUHIKAKU_SISANHYO SCODE= GCODE=F1 TAX=1 JIGYOU=0 PERIODLINES=1")}},
        {4, 3, "D1", 8, {}},
        {5, 0, "", 8, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "layout " << c.layout << " balance type " << c.balanceType << " BCODE '"
                                        << c.bcode << "' division " << c.jigyo);
        // Cleared before each reading so only that reading's calls are compared.
        clearCalls();
        readWith("F1", c.bcode, c.balanceType, c.layout, c.jigyo);
        EXPECT_EQ(calls(), c.calls);
        EXPECT_FALSE(DM->IBTransactionDATSS.inTransaction()) << "the reading commits what it started";
    }
}

TEST_F(ReadSisanhyoMedicalTest, PathCBindsTheFacilitysDivisionAndLaysOutItsLines)
{
    // Division 0 on type 1 binds F1's division 4, and rows 17 and 40 take the lines seeded for it.
    readWith("F1", "", 1, 1, 0);
    EXPECT_EQ(calls(), QStringList{QStringLiteral("SP_SISANHYO_A4 SCODE= TAX=1 JIGYOU=4")});
    EXPECT_EQ(rows[40].KAMOKU.GROUPM1, QStringLiteral("6800")) << "division 4's lines";
    EXPECT_TRUE(rows[1].KAMOKU.GROUPM1.isEmpty()) << "not the whole corporation's";
    EXPECT_EQ(rows[17].KAMOKU.GROUPM1, QStringLiteral("3450"));

    // A facility without a division binds 0.
    clearCalls();
    // F9 is not in SISETUMST, so no division replaces 0.
    readWith("F9", "", 1, 0, 0);
    EXPECT_EQ(calls(), QStringList{QStringLiteral("SP_SISANHYO SCODE= TAX=1 JIGYOU=0")});
}

TEST_F(ReadSisanhyoMedicalTest, RowsAreKeyedRow17HiddenOutsideTheExternalLayoutsAndSortedFromEntry1)
{
    twoAccounts();
    for (int layout : {0, 1, 4}) {
        SCOPED_TRACE(layout);
        // Layout 1 reads with type 2 (SP_SISANHYO_A4 for F1) and the others with type 0; each of
        // these procedures returns the two canned accounts.
        readWith("F1", "", layout == 1 ? 2 : 0, layout, 0);
        EXPECT_EQ(rows[61].KAMOKU.KCODE, QStringLiteral("K2"));
        EXPECT_EQ(rows[62].KAMOKU.KCODE, QStringLiteral("K1"));
        // Entry 0 stays; then the keys in order up to the last account row.
        EXPECT_EQ(keys[0].Rec, 0);
        QStringList order;
        // HIGH_KEY entries are skipped, so only keyed rows are listed, each as key:row.
        for (int i = 1; i <= 62; ++i)
            if (keys[i].Key != HIGH_KEY)
                order << QStringLiteral("%1:%2").arg(keys[i].Key).arg(keys[i].Rec);
        if (layout == 0) {
            // Layout 0 gives row 17 (3450) no key, while layout 1 keys it along with 6800 and
            // 7100. Layout 0's account keys also take a different form from those of layouts 1 and
            // 4.
            EXPECT_EQ(order.join(' ').toStdString(),
                      "110010  :62 120020  :61 1800:10 1900:11 4610:26 4620:28 4700:32 7100:47");
        }
        if (layout == 1) {
            EXPECT_EQ(order.join(' ').toStdString(), "110001:62 120002:61 3450:17 6800:40 7100:47");
        }
        if (layout == 4) {
            // Only division 4 and 8 facilities exist: rows 28 and 26 shown, and row 32.
            EXPECT_EQ(order.join(' ').toStdString(),
                      "110001:62 120002:61 1800:10 1900:11 4610:26 4620:28 4700:32 7100:47");
            // The period lines of every slot: row 10 takes both accounts, row 11 is row 10.
            EXPECT_EQ(rows[11].TZANDAKA[0], Currency::fromDouble(11));
            EXPECT_EQ(rows[11].TZANDAKA[16], Currency::fromDouble(16));
            EXPECT_EQ(rows[61].KOUSEI[3], Currency::fromDouble(93.8));
        }
    }
}

TEST_F(ReadSisanhyoMedicalTest, Layout4WithDepartmentsComputesThePeriodLinesOfTheTotalsAlone)
{
    // Departments on layout 4 call nothing, so only total lines are laid out, keys keep their
    // slots unsorted and the period balances stay zero.
    readWith("F1", "D1", 3, 4, 0);
    EXPECT_TRUE(calls().isEmpty());
    EXPECT_EQ(keys[11].Key, QStringLiteral("1900")) << "the total lines are laid out";
    EXPECT_EQ(keys[11].Rec, 11) << "nothing to sort";
    EXPECT_EQ(rows[11].TZANDAKA[16], Currency());
}

TEST_F(ReadSisanhyoMedicalTest, AnActiveSnapshotIsCommittedFirst)
{
    // An earlier reader holds a snapshot from before the procedure's rows exist.
    query->setSql(QStringLiteral("SELECT COUNT(*) FROM T_SPRESULT"));
    query->open();
    query->close();
    ASSERT_TRUE(DM->IBTransactionDATSS.inTransaction());
    twoAccounts();
    readWith("F1", "", 0, 0, 0);
    // Finding K2 shows the reading committed the old snapshot and read in a new one.
    EXPECT_EQ(rows[61].KAMOKU.KCODE, QStringLiteral("K2"));
    EXPECT_FALSE(DM->IBTransactionDATSS.inTransaction());
}

TEST_F(ReadSisanhyoMedicalTest, AFailingProcedureIsShownRolledBackAndRaisedAsShown)
{
    twoAccounts();
    exec(QStringLiteral("CREATE EXCEPTION E_SISANHYO_TEST 'canned failure'"));
    // The procedure has the stubs' result columns, so the failure comes from the raised exception
    // and not from the mapping.
    exec(QStringLiteral("CREATE OR ALTER PROCEDURE SP_SISANHYO_SISETU (SCODE VARCHAR(10), TAX INTEGER) RETURNS (%1) "
                        "AS BEGIN EXCEPTION E_SISANHYO_TEST; END")
             .arg(resultColumns()));
    try {
        readWith("F1", "", 2, 0, 0);
        FAIL() << "the failure was taken for a trial balance";
    } catch (const ELedgerError& e) {
        EXPECT_TRUE(e.alreadyShown());
    }
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_TRUE(messages.texts().join('\n').contains(QStringLiteral(u"試算表読込")))
        << messages.texts().join('\n').toStdString();
    EXPECT_FALSE(DM->IBTransactionDATSS.inTransaction()) << "rolled back";
}

TEST_F(ReadSisanhyoMedicalTest, ATaxKindOtherThan0Or1IsRefusedBeforeAnythingIsRead)
{
    // Both values are refused with an unshown error; the checks after the loop confirm no call was
    // logged and no message appeared.
    for (int tax : {2, -1}) {
        try {
            readWith("F1", "", 2, 0, 0, tax);
            FAIL() << tax;
        } catch (const ELedgerError& e) {
            EXPECT_FALSE(e.alreadyShown());
        }
    }
    EXPECT_TRUE(calls().isEmpty());
    EXPECT_TRUE(messages.messages().empty());
}

} // namespace
