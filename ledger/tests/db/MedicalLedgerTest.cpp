// The medical trial-balance procedures against the direct computation over a small medical
// ledger worked by hand: for every procedure and scope the rows that the medical mapping
// takes from the procedure's result set equal, field by field, the rows of the direct
// reading pass with the same scope. Fields one path alone fills: on the lines of the A4, A3
// and financial-statement layouts the mapping gives GROUPR1/GROUPR2 the line's code, the
// direct pass leaves them empty (not compared there).
//
// Medical corporation (a foundation), code kind 1, KAISINO 4, departments kept (BUMON 2). Facilities F1
// (division 1, keeps departments), F2 (division 2, keeps departments), F4 (division 4), F3
// (two bits: division 3, no division); facility group FG = F1, F4. Departments 00, 10, 20;
// department group G1 = 10, 20, both departments of F1; allocation ratios of the own-part
// rows: 10 33.33 %, 20 66.67 %.
//
//   account  groups M1/R1/M3     class  lines A4/A3/KS  balances (facility/department: opening)
//   K111     1110 / 1210 / 1100  B 1    1 / 1 / 1       F1/10 1000, F1/00 300, F2/20 500, F4/00 70, F3/00 9
//   K131     1130 / 1230 / 1100  B 1    2 / 2 / 1       H01 F1/10 2000 (1800 without tax), H02 F2/20 700
//   K311     3110 / 3110 / 3100  B 3    3 / 3 / 2       F1/00 5000
//   K410     4100 / 4200 / 4100  P 3    4 / 4 / 3       F1/10, F1/00, F2/20, F4/00
//   K610     6100 / 6200 / 6100  P 1    5 / 5 / 4       F1/10, F4/00
// Period sums: K111 F1/10 p1 debit 300, p2 credit 100; F1/00 p1 debit 100; F2/20 p5 debit
// 200; F4/00 p3 debit 40. K131 H01 F1/10 p1 debit 1000 + 100 tax; H02 F2/20 p2 debit 400 +
// 40 (lump 4). K410 F1/10 p1 credit 1000 + 100; F1/00 p1 credit 300 + 30; F2/20 p2 credit
// 500; F4/00 p4 credit 90. K610 F1/10 p1 debit 400 + 40; F4/00 p6 debit 11.

#include "HandLedger.h"
#include "MedicalFixture.h"

#include "ledger/DirectPass.h"
#include "ledger/KamokuRowsMedical.h"
#include "ledger/LedgerError.h"
#include "ledger/SisanhyoMedical.h"

namespace {

Currency u(std::int64_t n) { return Currency::fromUnits(n); }

class MedicalLedgerTest : public MedicalFixture {
protected:
    void SetUp() override
    {
        MedicalFixture::SetUp();
        if (HasFatalFailure())
            return;
        const char* statements[] = {
            "INSERT INTO ACCDEF1 (REC, DATATYPE, CODETYPE, KAISINO, BUMON, KURIKOSI1) VALUES (1, 3, 1, 4, 2, 1)",
            "INSERT INTO SISETUMST (SCODE, BUMEX, DH_JIGYOU) VALUES ('F1', 1, 1)",
            "INSERT INTO SISETUMST (SCODE, BUMEX, DH_JIGYOU) VALUES ('F2', 1, 2)",
            "INSERT INTO SISETUMST (SCODE, BUMEX, DH_JIGYOU) VALUES ('F4', 0, 4)",
            "INSERT INTO SISETUMST (SCODE, BUMEX, DH_JIGYOU) VALUES ('F3', 0, 3)",
            "INSERT INTO SISETUGROUP (GCODE) VALUES ('FG')",
            "INSERT INTO SISETUGROUPLIST (GCODE, SCODE) VALUES ('FG', 'F1')",
            "INSERT INTO SISETUGROUPLIST (GCODE, SCODE) VALUES ('FG', 'F4')",
            "INSERT INTO BUMONMST (BCODE) VALUES ('00')",
            "INSERT INTO BUMONMST (BCODE) VALUES ('10')",
            "INSERT INTO BUMONMST (BCODE) VALUES ('20')",
            "INSERT INTO GROUPMST (GCODE) VALUES ('G1')",
            "INSERT INTO GROUPLIST (GCODE, BCODE) VALUES ('G1', '10')",
            "INSERT INTO GROUPLIST (GCODE, BCODE) VALUES ('G1', '20')",
            "INSERT INTO SISETUBUM (SCODE, BCODE) VALUES ('F1', '10')",
            "INSERT INTO SISETUBUM (SCODE, BCODE) VALUES ('F1', '20')",
            "INSERT INTO EXTERA4 (REC, KGROUP, SUBREC, KNAME1) VALUES (1, '1110', 1, '')",
            "INSERT INTO EXTERA4 (REC, KGROUP, SUBREC, KNAME1) VALUES (2, '1130', 1, '')",
            "INSERT INTO EXTERA4 (REC, KGROUP, SUBREC, KNAME1) VALUES (3, '3110', 1, '')",
            "INSERT INTO EXTERA4 (REC, KGROUP, SUBREC, KNAME1) VALUES (4, '4100', 1, '医業収益')",
            "INSERT INTO EXTERA4 (REC, KGROUP, SUBREC, KNAME1) VALUES (5, '6100', 1, '')",
            "INSERT INTO EXTERA3 (REC, KGROUP, SUBREC, KNAME1) VALUES (1, '1110', 1, '')",
            "INSERT INTO EXTERA3 (REC, KGROUP, SUBREC, KNAME1) VALUES (2, '1130', 1, '')",
            "INSERT INTO EXTERA3 (REC, KGROUP, SUBREC, KNAME1) VALUES (3, '3110', 1, '')",
            "INSERT INTO EXTERA3 (REC, KGROUP, SUBREC, KNAME1) VALUES (4, '4100', 1, '')",
            "INSERT INTO EXTERA3 (REC, KGROUP, SUBREC, KNAME1) VALUES (5, '6100', 1, '')",
            "INSERT INTO EXTERKS (REC, KGROUP, SUBREC, KNAME1) VALUES (1, '1100', 1, '')",
            "INSERT INTO EXTERKS (REC, KGROUP, SUBREC, KNAME1) VALUES (2, '3100', 1, '')",
            "INSERT INTO EXTERKS (REC, KGROUP, SUBREC, KNAME1) VALUES (3, '4100', 1, '')",
            "INSERT INTO EXTERKS (REC, KGROUP, SUBREC, KNAME1) VALUES (4, '6100', 1, '')",
        };
        for (const char* s : statements)
            exec(QString::fromUtf8(s));
        account("K111", "111", "1110", "1210", "1100", "現金", "B", 1, 1, 1, 1);
        account("K131", "131", "1130", "1230", "1100", "売掛金", "B", 1, 2, 2, 1);
        account("K311", "311", "3110", "3110", "3100", "資本金", "B", 3, 3, 3, 2);
        account("K410", "410", "4100", "4200", "4100", "医業収益", "P", 3, 4, 4, 3);
        account("K610", "610", "6100", "6200", "6100", "給与費", "P", 1, 5, 5, 4);
        exec(QString::fromUtf8("INSERT INTO HOJOMST (KCODE, HCODE, HNAME) VALUES ('K131', 'H01', 'A社')"));
        exec(QString::fromUtf8("INSERT INTO HOJOMST (KCODE, HCODE, HNAME) VALUES ('K131', 'H02', 'B社')"));

        balance("F1", "K111", " ", "10", 1000, 1000);
        balance("F1", "K111", " ", "00", 300, 300);
        balance("F2", "K111", " ", "20", 500, 500);
        balance("F4", "K111", " ", "00", 70, 70);
        balance("F3", "K111", " ", "00", 9, 9);
        balance("F1", "K131", " ", "10", 0, 0);
        balance("F1", "K131", "H01", "10", 2000, 1800);
        balance("F2", "K131", "H02", "20", 700, 700);
        balance("F1", "K311", " ", "00", 5000, 5000);
        balance("F1", "K410", " ", "10", 0, 0);
        balance("F1", "K410", " ", "00", 0, 0);
        balance("F2", "K410", " ", "20", 0, 0);
        balance("F4", "K410", " ", "00", 0, 0);
        balance("F1", "K610", " ", "10", 0, 0);
        balance("F4", "K610", " ", "00", 0, 0);
        QStringList d10, d20;
        for (int k = 1; k <= 16; ++k) {
            d10 << QStringLiteral("HAIBUN%1 = 33.33").arg(k, 2, 10, QLatin1Char('0'));
            d20 << QStringLiteral("HAIBUN%1 = 66.67").arg(k, 2, 10, QLatin1Char('0'));
        }
        exec(QStringLiteral("UPDATE KAMOKU_SZ SET %1 WHERE BCODE = '10' AND HCODE = ' '").arg(d10.join(',')));
        exec(QStringLiteral("UPDATE KAMOKU_SZ SET %1 WHERE BCODE = '20' AND HCODE = ' '").arg(d20.join(',')));

        month("F1", "K111", " ", "10", 1, "KAR_NUK = 300");
        month("F1", "K111", " ", "10", 2, "KAS_NUK = 100");
        month("F1", "K111", " ", "00", 1, "KAR_NUK = 100");
        month("F2", "K111", " ", "20", 5, "KAR_NUK = 200");
        month("F4", "K111", " ", "00", 3, "KAR_NUK = 40");
        month("F1", "K131", "H01", "10", 1, "KAR_NUK = 1000, KAR_TAX = 100");
        month("F2", "K131", "H02", "20", 2, "KAR_NUK = 400, KAR_TAX = 40, KAR_IKKATSU = 4");
        month("F1", "K410", " ", "10", 1, "KAS_NUK = 1000, KAS_TAX = 100");
        month("F1", "K410", " ", "00", 1, "KAS_NUK = 300, KAS_TAX = 30");
        month("F2", "K410", " ", "20", 2, "KAS_NUK = 500");
        month("F4", "K410", " ", "00", 4, "KAS_NUK = 90");
        month("F1", "K610", " ", "10", 1, "KAR_NUK = 400, KAR_TAX = 40");
        month("F4", "K610", " ", "00", 6, "KAR_NUK = 11");
        AccInf.KAISINO = 4;
        AccInf.BUMON_KANRI = 2;
        // A foundation: the mapping keeps the capital account's name, as the direct pass does
        // (the renaming of the other corporations is the mapping's own, see MedicalRowsTest).
        profile(QStringLiteral(u"財団社団"), QStringLiteral(u"財団"));
    }

    void account(const char* code, const char* user, const char* m1, const char* r1, const char* m3, const char* name,
                 const char* bp, int dac, int a4, int a3, int ks)
    {
        exec(QStringLiteral(
                 "INSERT INTO KAMOKUMST (KCODE, USERCODE, GROUPM1, GROUPM2, GROUPR1, GROUPR2, GROUPM3, KNAME, "
                 "BPFLG, DAC, BLDAC, USE, EXT1_A4, EXT1_A3, EXT1_KS) VALUES ('%1', '%2', '%3', '%3', '%4', "
                 "'%4', '%5', '%6', '%7', %8, %8, 1, %9, %10, %11)")
                 .arg(QString::fromLatin1(code), QString::fromLatin1(user), QString::fromLatin1(m1),
                      QString::fromLatin1(r1), QString::fromLatin1(m3), QString::fromUtf8(name),
                      QString::fromLatin1(bp))
                 .arg(dac)
                 .arg(a4)
                 .arg(a3)
                 .arg(ks));
        exec(QStringLiteral("INSERT INTO HOJOMST (KCODE, HCODE) VALUES ('%1', ' ')").arg(QString::fromLatin1(code)));
    }
    void balance(const char* s, const char* k, const char* h, const char* b, int komi, int nuki)
    {
        exec(QStringLiteral("INSERT INTO KAMOKU_SZ (SCODE, KCODE, HCODE, BCODE, KISHU_KOMI, KISHU_NUKI) "
                            "VALUES ('%1', '%2', '%3', '%4', %5, %6)")
                 .arg(QString::fromLatin1(s), QString::fromLatin1(k), QString::fromLatin1(h), QString::fromLatin1(b))
                 .arg(komi)
                 .arg(nuki));
    }
    void month(const char* s, const char* k, const char* h, const char* b, int m, const char* set)
    {
        exec(QStringLiteral("UPDATE KAMOKU_MS SET %1 WHERE SCODE = '%2' AND KCODE = '%3' AND HCODE = '%4' AND "
                            "BCODE = '%5' AND MNUM = %6")
                 .arg(QString::fromLatin1(set), QString::fromLatin1(s), QString::fromLatin1(k), QString::fromLatin1(h),
                      QString::fromLatin1(b))
                 .arg(m));
    }

    void clearRows()
    {
        for (TBALANCE& r : rows) {
            r.HOJOUTIWAKE.setLength(0);
            r.WMSTREC = r.WSUBREC = 0;
            r.KAMOKU = TKMKREC();
        }
        pcInitBalanceRecs(rows, keys);
    }

    // The reading's statement for the scope, bound as the reading binds it, mapped onto the rows.
    int readProcedure(int layout, int balanceType, const QString& scode, const QString& bcode, int tax, int haibun,
                      int jigyo)
    {
        const QString sql = fnSisanhyoMedicalStatement(layout, balanceType, bcode.trimmed().isEmpty());
        query->close();
        query->setSql(sql);
        const auto bind = [&](const char* name, const QVariant& v) {
            if (sql.contains(QRegularExpression(QStringLiteral(":%1\\b").arg(QLatin1String(name))))) {
                if (v.typeId() == QMetaType::Int)
                    query->paramByName(QLatin1String(name)).setInteger(v.toInt());
                else
                    query->paramByName(QLatin1String(name)).setString(v.toString());
            }
        };
        bind("TAX", tax);
        bind("JIGYOU", jigyo);
        bind("HAIBUN", haibun);
        bind("SCODE", scode);
        bind("BCODE", bcode);
        bind("GCODE", scode);
        TMedicalReading R = reading(layout, jigyo);
        return fnSetKamokuRowsMedical(R);
    }
};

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
    for (const Scope& c : scopes)
        for (int tax : {0, 1}) {
            SCOPED_TRACE(testing::Message()
                         << "layout " << c.layout << " balance type " << c.balanceType << " '" << c.scode << "' '"
                         << c.bcode << "' allocation " << c.haibun << " division " << c.jigyo << " tax " << tax);
            clearRows();
            freshSnapshot();
            const int last = readProcedure(c.layout, c.balanceType, QString::fromLatin1(c.scode),
                                           QString::fromLatin1(c.bcode), tax, c.haibun, c.jigyo);
            EXPECT_EQ(last > 60, c.jigyo != 8) << "only division 8 has no facility";
            rtl::DynArray<TBALANCE> procRows = rows;
            rtl::DynArray<TQSORT> procKeys = keys;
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
            const int directLast = fnReadSisanhyoDirectPass(rows, keys, s, 1);
            ASSERT_EQ(last, directLast) << "procedure:\n"
                                        << dumpRows(procRows, procKeys, 61, last).toStdString() << "\ndirect:\n"
                                        << dumpRows(rows, keys, 61, directLast).toStdString();
            for (int i = 61; i <= last; ++i) {
                QStringList d = rowDifferences(procRows[i], rows[i]);
                if (c.layout == 0) {
                    if (procRows[i].KAMOKU.GROUPR1 != rows[i].KAMOKU.GROUPR1)
                        d << QStringLiteral("GROUPR1");
                    if (procRows[i].KAMOKU.GROUPR2 != rows[i].KAMOKU.GROUPR2)
                        d << QStringLiteral("GROUPR2");
                }
                EXPECT_TRUE(d.isEmpty()) << "row " << i << " (procedure / direct):\n  " << d.join("\n  ").toStdString()
                                         << "\nprocedure: " << dumpRow(procRows[i], procKeys[i]).toStdString()
                                         << "\ndirect:    " << dumpRow(rows[i], keys[i]).toStdString();
                EXPECT_EQ(procKeys[i].Key, keys[i].Key) << "row " << i;
            }
        }
}

TEST_F(MedicalLedgerTest, TheFiguresOfTheWholeCorporationAreThoseWorkedByHand)
{
    clearRows();
    EXPECT_EQ(readProcedure(0, 0, QString(), QString(), 0, 0, 0), 65);
    const TBALANCE& k111 = rows[61];
    EXPECT_EQ(k111.KAMOKU.KCODE, QStringLiteral("K111"));
    EXPECT_EQ(k111.KAISIZAN, u(1879)); // 1000 + 300 + 500 + 70 + 9
    EXPECT_EQ(k111.KARSUM[1], u(400));
    EXPECT_EQ(k111.TZANDAKA[16], u(1879 + 400 - 100 + 200 + 40));
    const TBALANCE& k131 = rows[62];
    ASSERT_EQ(k131.HOJONUM, 2) << dumpRow(k131, keys[62]).toStdString(); // the own part has no figures
    EXPECT_EQ(k131.HOJOUTIWAKE[0].KARSUM[1], u(1100));
    EXPECT_EQ(k131.HOJOUTIWAKE[1].KARSUM[2], u(440));
    EXPECT_EQ(rows[63].KAMOKU.KNAME, QStringLiteral(u"資本金")) << "a foundation";
    EXPECT_EQ(rows[64].TZANDAKA[16], u(1100 + 330 + 500 + 90));
    EXPECT_EQ(keys[64].Key, QStringLiteral("4100410 "));

    // Division 2 (F2) by its medical groups, without tax.
    clearRows();
    freshSnapshot();
    EXPECT_EQ(readProcedure(0, 1, QString(), QString(), 1, 0, 2), 63);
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
        const int last = fnReadSisanhyoDirectPass(rows, keys, s, 1);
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
    exec(QStringLiteral("INSERT INTO ACCTOTALNAME (ARRAYNUM, KGROUP, PLUSNAME, KESKUBUN, DH_JIGYOU) VALUES "
                        "(47, '7100', 'x', 0, 16)"));
    clearRows();
    freshSnapshot();
    pcReadSisanhyoMedical(rows, keys, QString(), QStringLiteral("G1"), 0, 6, 0, 2, 0, 0);
    // K111 of departments 10 and 20 of every facility: 1000 + 500.
    int k111 = -1;
    for (int i = 61; i <= 65; ++i)
        if (rows[i].KAMOKU.KCODE == QStringLiteral("K111"))
            k111 = i;
    ASSERT_GE(k111, 61);
    EXPECT_EQ(rows[k111].KAISIZAN, u(1500));
    EXPECT_EQ(rows[47].KAMOKU.GROUPM1, QString()) << "rows 46 to 53 hidden";
    EXPECT_EQ(keys[1].Key.left(4), QStringLiteral("1110")) << "sorted from entry 1";
    EXPECT_FALSE(DM->IBTransactionDATSS.inTransaction());
}

} // namespace
