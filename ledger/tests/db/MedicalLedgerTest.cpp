// The medical trial-balance procedures against the direct computation over a small medical
// ledger worked by hand: for every procedure and scope the rows that the medical mapping
// takes from the procedure's result set equal, field by field, the rows of the direct
// reading pass with the same scope. Fields one path alone fills: on the lines of the A4, A3
// and financial-statement layouts the mapping gives GROUPR1/GROUPR2 the line's code, the
// direct pass leaves them empty (not compared there).
//
// The ledger: MedicalLedger.h.

#include "MedicalLedger.h"

#include "ledger/medical/ReadZandakaMedical.h"
#include "ledger/shared/DirectPass.h"
#include "ledger/shared/LedgerError.h"

namespace {

// Whole-unit amounts: u(1879) is the Currency of 1879 units, which keeps the hand-worked sums
// readable.
Currency u(std::int64_t n) { return Currency::fromUnits(n); }

class MedicalLedgerTest : public MedicalLedger {};

// One row of the comparison table. The first six fields are what readProcedure binds for the
// procedure: layout, balance type, facility or facility-group code, department code, allocation
// flag and division. The d fields are the matching setting of the direct pass: its codes, each
// with a group flag, and its own balance type.
struct Scope {
    int layout, balanceType;
    const char *scode, *bcode;
    int haibun, jigyo;
    // the direct pass's setting
    const char* dScode;
    int dSgroup;
    const char* dBcode;
    int dBgroup;
    int dBalanceType;
};

TEST_F(MedicalLedgerTest, EveryProcedureAndScopeEqualsTheDirectComputation)
{
    // Each entry's comment names the procedure its layout and balance type reach. readProcedure
    // binds the facility code to SCODE and GCODE alike, whichever the statement names, so "FG"
    // with balance type 5 reads the facility group F1 + F4. The division 8 entry checks the empty
    // case.
    const Scope scopes[] = {
        {0, 0, "", "", 0, 0, "", 1, "", 1, 0},         // SP_SISANHYO, the whole corporation
        {0, 1, "", "", 0, 1, "", 0, "", 1, 1},         // division 1: F1
        {0, 1, "", "", 0, 2, "", 0, "", 1, 1},         // division 2: F2, medical groups GROUPR
        {0, 1, "", "", 0, 8, "", 0, "", 1, 1},         // division 8: no facility, nothing
        {0, 2, "F1", "", 0, 0, "F1", 1, "", 1, 0},     // SP_SISANHYO_SISETU
        {0, 3, "F1", "10", 0, 1, "F1", 1, "10", 1, 0}, // SP_SISANHYO_BUMON
        {0, 3, "F1", "10", 1, 1, "F1", 1, "10", 1, 0},
        {0, 3, "F1", "00", 1, 1, "F1", 1, "00", 1, 0},
        {0, 3, "F2", "20", 1, 2, "F2", 1, "20", 1, 0},
        {0, 5, "FG", "", 0, 0, "FG", 0, "", 1, 0}, // SP_SISANHYO_GROUP
        {0, 0, "", "10", 0, 0, "", 1, "10", 1, 0}, // SP_SISANHYO_BUMONGOKEI
        {0, 1, "", "20", 0, 2, "", 0, "20", 1, 1},
        {1, 2, "F1", "", 0, 1, "F1", 1, "", 1, 0},     // SP_SISANHYO_A4 of a facility
        {1, 1, "", "", 0, 1, "", 0, "", 1, 1},         // SP_SISANHYO_A4 of a division
        {1, 3, "F1", "10", 1, 1, "F1", 1, "10", 1, 0}, // SP_SISANHYO_BUMON_A4
        {1, 1, "", "10", 0, 1, "", 0, "10", 1, 1},     // SP_SISANHYO_JIGYOBETUBUMON_A4
        {2, 2, "F2", "", 0, 2, "F2", 1, "", 1, 0},     // SP_SISANHYO_A3
        {2, 1, "", "", 0, 4, "", 0, "", 1, 1},
        {2, 3, "F2", "20", 1, 2, "F2", 1, "20", 1, 0}, // SP_SISANHYO_BUMON_A3
        {2, 1, "", "20", 0, 2, "", 0, "20", 1, 1},     // SP_SISANHYO_JIGYOBETUBUMON_A3
        {3, 0, "", "", 0, 0, "", 1, "", 1, 0},         // SP_SISETUHIKAKU_SISANHYO
        {3, 0, "", "10", 0, 0, "", 1, "10", 1, 0},     // SP_SISANHYO_BUMONGOKEI_KS
        {3, 1, "", "", 0, 4, "", 0, "", 1, 1},
        {3, 2, "F1", "", 0, 0, "F1", 1, "", 1, 0},
        {3, 5, "FG", "", 0, 0, "FG", 0, "", 1, 0},
        {4, 2, "F4", "", 0, 0, "F4", 1, "", 1, 0},
    };
    // Every scope runs with tax flag 0 and with tax flag 1, so the 26 scopes give 52 comparisons.
    for (const Scope& c : scopes)
        for (int tax : {0, 1}) {
            SCOPED_TRACE(testing::Message()
                         << "layout " << c.layout << " balance type " << c.balanceType << " '" << c.scode << "' '"
                         << c.bcode << "' allocation " << c.haibun << " division " << c.jigyo << " tax " << tax);
            // Both paths start from cleared rows and a fresh snapshot, so neither sees figures the
            // other left behind.
            clearRows();
            freshSnapshot();
            // The returned value is the last row the mapping filled. Account rows start at 61, so
            // 60 means no account was read.
            const int last = readProcedure(c.layout, c.balanceType, QString::fromLatin1(c.scode),
                                           QString::fromLatin1(c.bcode), tax, c.haibun, c.jigyo);
            // Every other division in the table has a facility with at least one account record,
            // so it must reach row 61 or beyond.
            EXPECT_EQ(last > 60, c.jigyo != 8) << "only division 8 has no facility";
            rtl::DynArray<TBALANCE> procRows = rows;
            rtl::DynArray<TQSORT> procKeys = keys;
            // The direct pass reuses the fixture's rows and keys, so they are cleared again once
            // the procedure's have been set aside.
            clearRows();
            freshSnapshot();
            TCalcSisanhyoSettingRec s;
            s.LayoutKbn = c.layout;
            s.ZeiKbn = tax;
            s.SCODE = QString::fromLatin1(c.dScode);
            s.SGROUP = c.dSgroup;
            s.BCODE = QString::fromLatin1(c.dBcode);
            s.BGROUP = c.dBgroup;
            s.BumonHaifu = c.haibun;
            s.BalanceType = c.dBalanceType;
            s.JigyoKbn = c.jigyo;
            // The setting mirrors the scope field by field. The direct pass fills rows and keys in
            // place and returns its last row, as the mapping does.
            const int directLast = fnReadSisanhyoDirectPass(rows, keys, s, 1);
            // The counts must agree before rows are compared index by index. On a mismatch, both
            // row ranges from 61 are dumped.
            ASSERT_EQ(last, directLast) << "procedure:\n"
                                        << dumpRows(procRows, procKeys, 61, last).toStdString() << "\ndirect:\n"
                                        << dumpRows(rows, keys, 61, directLast).toStdString();
            for (int i = 61; i <= last; ++i) {
                QStringList d = rowDifferences(procRows[i], rows[i]);
                // Only on layout 0 do both paths fill GROUPR1 and GROUPR2, so only there are they
                // added to the field differences.
                if (c.layout == 0) {
                    if (procRows[i].KAMOKU.GROUPR1 != rows[i].KAMOKU.GROUPR1)
                        d << QStringLiteral("GROUPR1");
                    if (procRows[i].KAMOKU.GROUPR2 != rows[i].KAMOKU.GROUPR2)
                        d << QStringLiteral("GROUPR2");
                }
                EXPECT_TRUE(d.isEmpty()) << "row " << i << " (procedure / direct):\n  " << d.join("\n  ").toStdString()
                                         << "\nprocedure: " << dumpRow(procRows[i], procKeys[i]).toStdString()
                                         << "\ndirect:    " << dumpRow(rows[i], keys[i]).toStdString();
                // The sort keys must agree as well as the row fields.
                EXPECT_EQ(procKeys[i].Key, keys[i].Key) << "row " << i;
            }
        }
}

TEST_F(MedicalLedgerTest, TheFiguresOfTheWholeCorporationAreThoseWorkedByHand)
{
    clearRows();
    // Whole corporation with tax flag 0: the five accounts K111 to K610 fill rows 61 to 65.
    EXPECT_EQ(readProcedure(0, 0, QString(), QString(), 0, 0, 0), 65);
    const TBALANCE& k111 = rows[61];
    EXPECT_EQ(k111.KAMOKU.KCODE, QStringLiteral("K111"));
    EXPECT_EQ(k111.KAISIZAN, u(1879)); // 1000 + 300 + 500 + 70 + 9
    // The period-1 debits of K111: 300 on F1/10 and 100 on F1/00.
    EXPECT_EQ(k111.KARSUM[1], u(400));
    // Index 16 carries every period's movement: 1879 + 400 − 100 + 200 + 40 = 2419.
    EXPECT_EQ(k111.TZANDAKA[16], u(1879 + 400 - 100 + 200 + 40));
    const TBALANCE& k131 = rows[62];
    ASSERT_EQ(k131.HOJONUM, 2) << dumpRow(k131, keys[62]).toStdString(); // the own part has no figures
    // Tax flag 0 counts tax in. H01's period-1 debit is 1000 + 100 = 1100, and H02's period-2
    // debit is 400 + 40 = 440.
    EXPECT_EQ(k131.HOJOUTIWAKE[0].KARSUM[1], u(1100));
    EXPECT_EQ(k131.HOJOUTIWAKE[1].KARSUM[2], u(440));
    EXPECT_EQ(rows[63].KAMOKU.KNAME, QStringLiteral(u"資本金")) << "a foundation";
    // K410's credits with tax over all facilities: 1100 (F1/10) + 330 (F1/00) + 500 (F2/20) + 90
    // (F4/00) = 2020.
    EXPECT_EQ(rows[64].TZANDAKA[16], u(1100 + 330 + 500 + 90));
    // The key is GROUPM1 "4100" followed by the user code "410", padded to four characters with a
    // space.
    EXPECT_EQ(keys[64].Key, QStringLiteral("4100410 "));

    // Division 2 (F2) by its medical groups, without tax.
    clearRows();
    freshSnapshot();
    // Division 2 is F2 alone, whose records cover K111, K131 and K410, so rows 61 to 63 are
    // filled. Tax flag 1 leaves tax out.
    EXPECT_EQ(readProcedure(0, 1, QString(), QString(), 1, 0, 2), 63);
    // In division 2 the mapping puts K111's medical group 1210, its GROUPR1, into GROUPM1.
    EXPECT_EQ(rows[61].KAMOKU.GROUPM1, QStringLiteral("1210"));
    EXPECT_EQ(rows[61].KAISIZAN, u(500));
    EXPECT_EQ(rows[62].HOJOUTIWAKE[0].KARSUM[2], u(396)); // 400 - 4 of lump-sum tax
    EXPECT_EQ(rows[63].KAMOKU.KCODE, QStringLiteral("K410"));
}

TEST_F(MedicalLedgerTest, TheReadingAddsTheDepartmentsOfAGroupWithinAFacilityAsTheDirectPassDoes)
{
    for (int tax : {0, 1}) {
        SCOPED_TRACE(tax);
        clearRows();
        freshSnapshot();
        // Balance type 4 reads G1's departments 10 and 20 of F1 one by one into the same rows.
        pcReadSisanhyoMedical(rows, keys, QStringLiteral("F1"), QStringLiteral("G1"), tax, 4, 0, 2, 0, 0);
        rtl::DynArray<TBALANCE> readRows = rows;
        clearRows();
        freshSnapshot();
        TCalcSisanhyoSettingRec s;
        s.ZeiKbn = tax;
        s.SCODE = QStringLiteral("F1");
        s.SGROUP = 1;
        s.BCODE = QStringLiteral("G1");
        s.BGROUP = 0;
        // The direct pass gets F1 with SGROUP 1 and G1 with BGROUP 0, as in the comparison table's
        // facility and group entries.
        const int last = fnReadSisanhyoDirectPass(rows, keys, s, 1);
        // Every account has a record on F1, so all five rows from 61 to 65 are filled.
        ASSERT_EQ(last, 65);
        for (int i = 61; i <= last; ++i) {
            const QStringList d = rowDifferences(readRows[i], rows[i]);
            EXPECT_TRUE(d.isEmpty()) << "row " << i << " (reading / direct):\n  " << d.join("\n  ").toStdString();
        }
    }
    EXPECT_EQ(rows[61].KAISIZAN, u(1000)); // F1/10; F1/00 is not in the group
}

TEST_F(MedicalLedgerTest, BalanceType6ReadsTheDepartmentGroupDirectlyAndHidesTheDepartmentLines)
{
    // A total line on row 47 for selector 16 gives the hiding of rows 46 to 53 something to erase.
    exec(QStringLiteral("INSERT INTO ACCTOTALNAME (ARRAYNUM, KGROUP, PLUSNAME, KESKUBUN, DH_JIGYOU) VALUES "
                        "(47, '7100', 'x', 0, 16)"));
    clearRows();
    freshSnapshot();
    // No facility, group G1 and balance type 6: the group's departments are read across every
    // facility straight from the tables.
    pcReadSisanhyoMedical(rows, keys, QString(), QStringLiteral("G1"), 0, 6, 0, 2, 0, 0);
    // K111 of departments 10 and 20 of every facility: 1000 + 500.
    int k111 = -1;
    // K111 is searched for among rows 61 to 65 rather than taken from a fixed index.
    for (int i = 61; i <= 65; ++i)
        if (rows[i].KAMOKU.KCODE == QStringLiteral("K111"))
            k111 = i;
    ASSERT_GE(k111, 61);
    // F1/00, F4/00 and F3/00 lie outside G1 and add nothing.
    EXPECT_EQ(rows[k111].KAISIZAN, u(1500));
    EXPECT_EQ(rows[47].KAMOKU.GROUPM1, QString()) << "rows 46 to 53 hidden";
    EXPECT_EQ(keys[1].Key.left(4), QStringLiteral("1110")) << "sorted from entry 1";
    // The reading must leave no transaction open on DATSS when it returns.
    EXPECT_FALSE(DM->IBTransactionDATSS.inTransaction());
}

// A department group's balance reading within a facility, department by department through
// the procedures (balance type 4) and straight from the tables (balance type 6): the same
// lines in the same order (code order, the own part first) whichever department the group
// reads first, each line's openings the sum of its departments' past-balance records, and
// the lines adding up to the row.
TEST_F(MedicalLedgerTest, ADepartmentGroupsBalanceReadingGivesTheDirectLinesInEitherOrder)
{
    // K132 sits in the same groups and lines as K131. Besides its own part, it gets the three
    // sub-accounts J01 to J03.
    account("K132", "132", "1130", "1230", "1100", "未収入金", "B", 1, 2, 2, 1);
    for (const char* h : {"J01", "J02", "J03"})
        exec(QStringLiteral("INSERT INTO HOJOMST (KCODE, HCODE, HNAME) VALUES ('K132', '%1', '%1')")
                 .arg(QLatin1String(h)));
    // G2 holds the same departments as G1 but lists 20 before 10, so the two groups can read the
    // departments in opposite orders.
    exec(QStringLiteral("INSERT INTO GROUPMST (GCODE) VALUES ('G2')"));
    exec(QStringLiteral("INSERT INTO GROUPLIST (GCODE, BCODE) VALUES ('G2', '20')"));
    exec(QStringLiteral("INSERT INTO GROUPLIST (GCODE, BCODE) VALUES ('G2', '10')"));
    // Each holding gives one F1 record of K132: its opening, set the same with and without tax,
    // and a past-year opening for NENDO 1. J02 is stored first, out of code order.
    const struct {
        const char *hcode, *bcode;
        int amount, pastYear;
    } holdings[] = {{"J02", "10", 100, 60},
                    {"J01", "20", 200, 5},
                    {"J02", "20", 300, 830},
                    {"J03", "20", 400, 0},
                    {" ", "20", 50, 7}};
    for (const auto& h : holdings) {
        balance("F1", "K132", h.hcode, h.bcode, h.amount, h.amount);
        // Writes the past-year opening into the KAKOZAN record for the same facility, account,
        // sub-account and department.
        exec(QStringLiteral("UPDATE KAKOZAN SET KISHU = %1 WHERE SCODE = 'F1' AND KCODE = 'K132' AND HCODE = '%2' "
                            "AND BCODE = '%3' AND NENDO = 1")
                 .arg(h.pastYear)
                 .arg(QLatin1String(h.hcode), QLatin1String(h.bcode)));
    }
    // The period dates: KISHU_A entries 1 to 3 hold the current, previous and earlier year starts
    // in turn.
    AccInf.SIME = 31;
    AccInf.KISHU = QDate(2026, 4, 1);
    AccInf.zKISHU = QDate(2025, 4, 1);
    AccInf.zzKISHU = QDate(2024, 4, 1);
    AccInf.KISHU_A[1] = AccInf.KISHU;
    AccInf.KISHU_A[2] = AccInf.zKISHU;
    AccInf.KISHU_A[3] = AccInf.zzKISHU;

    // Reads one group with one balance type into cleared rows and returns K132's row. If that row
    // is missing, it adds a failure and returns a default row.
    const auto read = [&](const char* group, int balanceType) {
        clearRows();
        freshSnapshot();
        pcReadZandakaMedical(rows, keys, QStringLiteral("F1"), QLatin1String(group), 0, balanceType, 0, 2, 0, 0, 0);
        for (int i = 61; i <= rows.high(); ++i)
            if (rows[i].KAMOKU.KCODE == QLatin1String("K132"))
                return rows[i];
        ADD_FAILURE() << "no row for K132";
        return TBALANCE();
    };
    // Joins the line codes with '|' so the order shows in one string, for example " |J01|J02|J03".
    const auto codes = [](const TBALANCE& r) {
        QStringList c;
        for (const THOJOUTIWAKE& l : r.HOJOUTIWAKE)
            c << l.HCODE;
        return c.join(QLatin1Char('|')).toStdString();
    };
    // G1 and G2 differ only in the order of their departments, so both must give the same lines.
    for (const char* group : {"G1", "G2"}) {
        SCOPED_TRACE(group);
        const TBALANCE byDepartment = read(group, 4);
        const TBALANCE direct = read(group, 6);
        // The own part comes first and the sub-accounts follow in code order, even though J02 was
        // stored first.
        EXPECT_EQ(codes(direct), " |J01|J02|J03");
        EXPECT_EQ(codes(byDepartment), codes(direct));
        // The loop is bounded by both lengths, so a count mismatch, already reported above, cannot
        // index past either list.
        for (int i = 0; i < byDepartment.HOJOUTIWAKE.length() && i < direct.HOJOUTIWAKE.length(); ++i) {
            const THOJOUTIWAKE& a = byDepartment.HOJOUTIWAKE[i];
            const THOJOUTIWAKE& b = direct.HOJOUTIWAKE[i];
            SCOPED_TRACE(a.HCODE.toStdString());
            EXPECT_EQ(a.KAISIZAN, b.KAISIZAN);
            EXPECT_EQ(a.TZANDAKA[16], b.TZANDAKA[16]);
            for (int y = 0; y <= 2; ++y)
                EXPECT_EQ(a.KAISIZAN_A[y], b.KAISIZAN_A[y]) << "year " << y;
            EXPECT_EQ(a.TOUKI_KISHU, b.TOUKI_KISHU);
        }
        // The past-year openings of all five records: 60 + 5 + 830 + 0 + 7 = 902.
        EXPECT_EQ(byDepartment.KAISIZAN_A[1], u(902));
        // On both paths, the lines' openings and past-year openings add up to the row's own.
        for (const TBALANCE* row : {&byDepartment, &direct}) {
            Currency opening, pastYear;
            for (const THOJOUTIWAKE& l : row->HOJOUTIWAKE) {
                opening += l.KAISIZAN;
                pastYear += l.KAISIZAN_A[1];
            }
            EXPECT_EQ(opening, row->KAISIZAN);
            EXPECT_EQ(pastYear, row->KAISIZAN_A[1]);
        }
    }
}

} // namespace
