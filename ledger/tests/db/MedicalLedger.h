#pragma once

// A small medical ledger worked by hand, built on a medical data set created from db/ (with the
// medical engine's procedures), with the tools to read it through the procedures. The
// rows that the medical mapping takes from a procedure's result set equal those of the direct
// reading pass with the same scope (MedicalLedgerTest).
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

#include "ledger/medical/KamokuRowsMedical.h"
#include "ledger/medical/ReadSisanhyoMedical.h"

#include <QRegularExpression>

class MedicalLedger : public MedicalFixture {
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

    // A few total lines of the medical statement, for every division: 10 "1900" current
    // assets, 11 "1990" assets, 24 "3900" liabilities and net assets, 26 "4300" medical
    // revenue, and the sign-worded 42 "6950" medical profit and 48 "9280" profit of the year.
    void addStatementLines()
    {
        struct Line {
            int row;
            const char *code, *plus, *minus;
            int modify;
        } lines[] = {
            {10, "1900", "流動資産合計", "", 0},     {11, "1990", "資産合計", "", 0},
            {24, "3900", "負債純資産合計", "", 0},   {26, "4300", "医業収益合計", "", 0},
            {42, "6950", "医業利益", "医業損失", 1}, {48, "9280", "当期純利益", "当期純損失", 1},
        };
        for (const Line& l : lines)
            exec(QStringLiteral("INSERT INTO ACCTOTALNAME (ARRAYNUM, KGROUP, PLUSNAME, MINUSNAME, MODIFY, KESKUBUN, "
                                "DH_JIGYOU) VALUES (%1, '%2', '%3', '%4', %5, 0, 31)")
                     .arg(l.row)
                     .arg(QLatin1String(l.code), QString::fromUtf8(l.plus), QString::fromUtf8(l.minus))
                     .arg(l.modify));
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
        TReadingMedical R = reading(layout, jigyo);
        return fnSetKamokuRowsMedical(R);
    }
};
