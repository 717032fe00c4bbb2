#pragma once

// A small general ledger, worked by hand, built on a data set created from db/ (with the
// general engine's procedures), and the tools to read its trial balances through the
// procedures and through the direct computation and to compare them.
//
// Corporation, code kind 1, entries start in month 4 (KAISINO 4), departments kept for
// every account (BUMON 2). Branches S1 and S2 keep departments, S3 does not; branch group
// SG = S1, S2. Departments 00 (common), 10, 20; department group G1 = 10, 20; GE has none.
// Allocation ratios (own-part rows): department 10 33.33 % (50 % in period 4), department
// 20 66.67 % (29 % in period 4), department 00 none.
//
//   account  group  class  lines A4/A3/KS  balances (branch/dept: opening incl./excl. tax)
//   K111     1110   B 1    1 / 1 / 1       S1/10 1000/1000, S1/00 300/300, S2/20 500/500, S2/00 100/100
//   K131     1130   B 1    2 / 2 / 2       sub-accounts H01 "A社" S1/10 2000/1800, S1/00 100/100;
//                                          H02 "B社" S2/20 700/700; H09 (no HOJOMST row) S1/10 50/50;
//                                          own part S1/10, S2/20 0
//   K190     1190   B 1    2 / 3 / 2       S1/10 (suspense tax paid)
//   K310     2110   B 2    3 / 4 / 3       S1/10, S1/00 (suspense tax received)
//   K410     4100   P 2/1  4 / 5 / 4       S1/10, S2/20, S1/00
//   K610     6100   P 1    5 / 6 / 4       S1/10
//   K990     9900   B 1    6 / 7 / 5       S1/10 (never shown)
//
// Period sums (excluding tax, tax, lump-sum tax):
//   K111 S1/10 p1 debit 300, p2 credit 100; S1/00 p1 debit 100; S2/20 p5 debit 200
//   K131 H01 S1/10 p1 debit 1000 + 100, p16 credit 500; H01 S1/00 p1 debit 100;
//        H02 S2/20 p2 debit 400 + 40 (lump 4); H09 S1/10 p1 debit 77; own S1/10 p3 debit 10
//   K410 S1/10 p1 credit 1000 + 100; S2/20 p2 credit 500 + 50 (lump 5); S1/00 p1 credit 300 + 30
//   K610 S1/10 p1 debit 400 + 40
//   K990 S1/10 p1 debit 5
// Tax sums: received S1/10 p1 credit 100, S2/20 p2 credit 50, S1/00 p1 credit 30;
//           paid S1/10 p1 debit 40.
// Past balances (KAKOZAN) of K111 S1/10: year 1 opening 800, period 1 +100 (90 without
// tax), period 16 +5; year 0 opening 900, period 1 +10, period 2 +20.

#include "LedgerFixture.h"

#include "ledger/general/KamokuRowsGeneral.h"

#include <QRegularExpression>
#include <QTextStream>

#include <functional>

class HandLedger : public LedgerFixture {
protected:
    void SetUp() override
    {
        LedgerFixture::SetUp();
        if (HasFatalFailure())
            return;
        build();
    }

    void build()
    {
        const char* statements[] = {
            "INSERT INTO ACCDEF1 (REC, DATATYPE, CODETYPE, KAISINO, BUMON, KURIKOSI1) VALUES (1, 1, 1, 4, 2, 1)",
            "INSERT INTO SISETUMST (SCODE, BUMEX) VALUES ('S1', 1)",
            "INSERT INTO SISETUMST (SCODE, BUMEX) VALUES ('S2', 1)",
            "INSERT INTO SISETUMST (SCODE, BUMEX) VALUES ('S3', 0)",
            "INSERT INTO SISETUGROUP (GCODE) VALUES ('SG')",
            "INSERT INTO SISETUGROUPLIST (GCODE, SCODE) VALUES ('SG', 'S1')",
            "INSERT INTO SISETUGROUPLIST (GCODE, SCODE) VALUES ('SG', 'S2')",
            "INSERT INTO BUMONMST (BCODE) VALUES ('00')",
            "INSERT INTO BUMONMST (BCODE) VALUES ('10')",
            "INSERT INTO BUMONMST (BCODE) VALUES ('20')",
            "INSERT INTO GROUPMST (GCODE) VALUES ('G1')",
            "INSERT INTO GROUPMST (GCODE) VALUES ('GE')",
            "INSERT INTO GROUPLIST (GCODE, BCODE) VALUES ('G1', '10')",
            "INSERT INTO GROUPLIST (GCODE, BCODE) VALUES ('G1', '20')",
            "INSERT INTO EXTERA4 (REC, KGROUP, SUBREC, KNAME1) VALUES (1, '1110', 1, '')",
            "INSERT INTO EXTERA4 (REC, KGROUP, SUBREC, KNAME1) VALUES (2, '1130', 1, '')",
            "INSERT INTO EXTERA4 (REC, KGROUP, SUBREC, KNAME1) VALUES (3, '2110', 1, '仮受消費税等')",
            "INSERT INTO EXTERA4 (REC, KGROUP, SUBREC, KNAME1) VALUES (4, '4100', 1, '売上高')",
            "INSERT INTO EXTERA4 (REC, KGROUP, SUBREC, KNAME1) VALUES (5, '6100', 1, '')",
            "INSERT INTO EXTERA4 (REC, KGROUP, SUBREC, KNAME1) VALUES (6, '9900', 1, '')",
            "INSERT INTO EXTERA3 (REC, KGROUP, SUBREC, KNAME1) VALUES (1, '1110', 1, '')",
            "INSERT INTO EXTERA3 (REC, KGROUP, SUBREC, KNAME1) VALUES (2, '1130', 1, '')",
            "INSERT INTO EXTERA3 (REC, KGROUP, SUBREC, KNAME1) VALUES (3, '1190', 1, '')",
            "INSERT INTO EXTERA3 (REC, KGROUP, SUBREC, KNAME1) VALUES (4, '2110', 1, '')",
            "INSERT INTO EXTERA3 (REC, KGROUP, SUBREC, KNAME1) VALUES (5, '4100', 1, '')",
            "INSERT INTO EXTERA3 (REC, KGROUP, SUBREC, KNAME1) VALUES (6, '6100', 1, '')",
            "INSERT INTO EXTERA3 (REC, KGROUP, SUBREC, KNAME1) VALUES (7, '9900', 1, '')",
            "INSERT INTO EXTERKS (REC, KGROUP, SUBREC, KNAME1) VALUES (1, '1110', 1, '')",
            "INSERT INTO EXTERKS (REC, KGROUP, SUBREC, KNAME1) VALUES (2, '1130', 1, '')",
            "INSERT INTO EXTERKS (REC, KGROUP, SUBREC, KNAME1) VALUES (3, '2110', 1, '')",
            "INSERT INTO EXTERKS (REC, KGROUP, SUBREC, KNAME1) VALUES (4, '4100', 1, '売上総利益')",
            "INSERT INTO EXTERKS (REC, KGROUP, SUBREC, KNAME1) VALUES (5, '9900', 1, '')",
        };
        for (const char* s : statements)
            exec(QString::fromUtf8(s));
        // Data sets of older versions carry balance rows of sub-accounts that the sub-account
        // master no longer holds; this one does too (H09).
        exec(QStringLiteral("ALTER TABLE KAMOKU_SZ DROP CONSTRAINT KAMOKU_SZ_C03"));
        account("K111", "111", "1110", "現金", "B", 1, 1, 1, 1, 1);
        account("K131", "131", "1130", "売掛金", "B", 1, 1, 2, 2, 2);
        account("K190", "190", "1190", "仮払消費税", "B", 1, 1, 2, 3, 2);
        account("K310", "310", "2110", "仮受消費税", "B", 2, 2, 3, 4, 3);
        account("K410", "410", "4100", "売上高", "P", 2, 1, 4, 5, 4);
        account("K610", "610", "6100", "仕入高", "P", 1, 1, 5, 6, 4);
        account("K990", "990", "9900", "諸口", "B", 1, 1, 6, 7, 5);
        exec(QString::fromUtf8("INSERT INTO ACCDEF2 (KCODE, KNAME) VALUES ('K190', '仮払消費税')"));
        exec(QString::fromUtf8("INSERT INTO ACCDEF2 (KCODE, KNAME) VALUES ('K310', '仮受消費税')"));
        exec(QString::fromUtf8("INSERT INTO HOJOMST (KCODE, HCODE, HNAME) VALUES ('K131', 'H01', 'A社')"));
        exec(QString::fromUtf8("INSERT INTO HOJOMST (KCODE, HCODE, HNAME) VALUES ('K131', 'H02', 'B社')"));

        balance("S1", "K111", " ", "10", 1000, 1000);
        balance("S1", "K111", " ", "00", 300, 300);
        balance("S2", "K111", " ", "20", 500, 500);
        balance("S2", "K111", " ", "00", 100, 100);
        balance("S1", "K131", " ", "10", 0, 0);
        balance("S2", "K131", " ", "20", 0, 0);
        balance("S1", "K131", "H01", "10", 2000, 1800);
        balance("S1", "K131", "H01", "00", 100, 100);
        balance("S2", "K131", "H02", "20", 700, 700);
        balance("S1", "K131", "H09", "10", 50, 50);
        balance("S1", "K190", " ", "10", 0, 0);
        balance("S1", "K310", " ", "10", 0, 0);
        balance("S1", "K310", " ", "00", 0, 0);
        balance("S1", "K410", " ", "10", 0, 0);
        balance("S2", "K410", " ", "20", 0, 0);
        balance("S1", "K410", " ", "00", 0, 0);
        balance("S1", "K610", " ", "10", 0, 0);
        balance("S1", "K990", " ", "10", 0, 0);
        // Allocation ratios of the departments' own-part rows.
        QStringList d10, d20;
        for (int k = 1; k <= 16; ++k) {
            d10 << QStringLiteral("HAIBUN%1 = %2").arg(k, 2, 10, QLatin1Char('0')).arg(k == 4 ? "50" : "33.33");
            d20 << QStringLiteral("HAIBUN%1 = %2").arg(k, 2, 10, QLatin1Char('0')).arg(k == 4 ? "29" : "66.67");
        }
        exec(QStringLiteral("UPDATE KAMOKU_SZ SET %1 WHERE BCODE = '10' AND HCODE = ' '").arg(d10.join(',')));
        exec(QStringLiteral("UPDATE KAMOKU_SZ SET %1 WHERE BCODE = '20' AND HCODE = ' '").arg(d20.join(',')));

        month("S1", "K111", " ", "10", 1, "KAR_NUK = 300");
        month("S1", "K111", " ", "10", 2, "KAS_NUK = 100");
        month("S1", "K111", " ", "00", 1, "KAR_NUK = 100");
        month("S2", "K111", " ", "20", 5, "KAR_NUK = 200");
        month("S1", "K131", "H01", "10", 1, "KAR_NUK = 1000, KAR_TAX = 100");
        month("S1", "K131", "H01", "10", 16, "KAS_NUK = 500");
        month("S1", "K131", "H01", "00", 1, "KAR_NUK = 100");
        month("S2", "K131", "H02", "20", 2, "KAR_NUK = 400, KAR_TAX = 40, KAR_IKKATSU = 4");
        month("S1", "K131", "H09", "10", 1, "KAR_NUK = 77");
        month("S1", "K131", " ", "10", 3, "KAR_NUK = 10");
        month("S1", "K410", " ", "10", 1, "KAS_NUK = 1000, KAS_TAX = 100");
        month("S2", "K410", " ", "20", 2, "KAS_NUK = 500, KAS_TAX = 50, KAS_IKKATSU = 5");
        month("S1", "K410", " ", "00", 1, "KAS_NUK = 300, KAS_TAX = 30");
        month("S1", "K610", " ", "10", 1, "KAR_NUK = 400, KAR_TAX = 40");
        month("S1", "K990", " ", "10", 1, "KAR_NUK = 5");
        tax("S1", "10", 1, 1, "KAS = 100");
        tax("S2", "20", 1, 2, "KAS = 50");
        tax("S1", "00", 1, 1, "KAS = 30");
        tax("S1", "10", 2, 1, "KAR = 40");
        exec(QStringLiteral("UPDATE KAKOZAN SET KISHU = 800, KOMIZAN_1 = 100, NUKIZAN_1 = 90, KOMIZAN_16 = 5, "
                            "NUKIZAN_16 = 5 WHERE NENDO = 1 AND SCODE = 'S1' AND KCODE = 'K111' AND BCODE = '10'"));
        exec(QStringLiteral("UPDATE KAKOZAN SET KISHU = 900, KOMIZAN_1 = 10, NUKIZAN_1 = 10, KOMIZAN_2 = 20, "
                            "NUKIZAN_2 = 20 WHERE NENDO = 0 AND SCODE = 'S1' AND KCODE = 'K111' AND BCODE = '10'"));

        AccInf.DATATYPE = 1;
        AccInf.CODETYPE = 1;
        AccInf.ZaimuDataType = brztBasic;
        AccInf.KAISINO = 4;
        AccInf.BUMON_KANRI = 2;
        AccInf.KARIHARAIZ = QStringLiteral("K190");
        AccInf.KARIUKEZ = QStringLiteral("K310");
    }

    void account(const char* code, const char* user, const char* group, const char* name, const char* bp, int dac,
                 int bldac, int a4, int a3, int ks)
    {
        exec(QStringLiteral("INSERT INTO KAMOKUMST (KCODE, USERCODE, GROUPM1, GROUPM2, KNAME, BPFLG, DAC, BLDAC, USE, "
                            "EXT1_A4, EXT1_A3, EXT1_KS) VALUES ('%1', '%2', '%3', '%3', '%4', '%5', %6, %7, 1, %8, %9, "
                            "%10)")
                 .arg(QString::fromLatin1(code), QString::fromLatin1(user), QString::fromLatin1(group),
                      QString::fromUtf8(name), QString::fromLatin1(bp))
                 .arg(dac)
                 .arg(bldac)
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
    // The balance row made the sixteen period rows; a period's sums are set on its row.
    void month(const char* s, const char* k, const char* h, const char* b, int m, const char* set)
    {
        exec(QStringLiteral("UPDATE KAMOKU_MS SET %1 WHERE SCODE = '%2' AND KCODE = '%3' AND HCODE = '%4' AND "
                            "BCODE = '%5' AND MNUM = %6")
                 .arg(QString::fromLatin1(set), QString::fromLatin1(s), QString::fromLatin1(k), QString::fromLatin1(h),
                      QString::fromLatin1(b))
                 .arg(m));
    }
    void tax(const char* s, const char* b, int kind, int m, const char* set)
    {
        exec(
            QStringLiteral("UPDATE KAMOKU_TAX SET %1 WHERE SCODE = '%2' AND BCODE = '%3' AND KKUBUN = %4 AND MNUM = %5")
                .arg(QString::fromLatin1(set), QString::fromLatin1(s), QString::fromLatin1(b))
                .arg(kind)
                .arg(m));
    }

    static TCalcSisanhyoSettingRec setting(int layout, int tax, const char* scode, int sgroup, const char* bcode,
                                           int bgroup, int haibun = 0, int balanceType = 6)
    {
        TCalcSisanhyoSettingRec s;
        s.LayoutKbn = layout;
        s.ZeiKbn = tax;
        s.SCODE = QString::fromLatin1(scode);
        s.SGROUP = sgroup;
        s.BCODE = QString::fromLatin1(bcode);
        s.BGROUP = bgroup;
        s.BumonHaifu = haibun;
        s.BalanceType = balanceType;
        return s;
    }

    // Reads a procedure's result set onto the rows as the general reading maps it; binds the
    // parameters that the statement names. Returns the last row.
    int readProcedure(const QString& sql, int layout, int tax, const QString& scode, const QString& bcode,
                      int haibun = 0, bool kessan = false, int zentax = 1, int balanceType = 0)
    {
        query->close();
        query->setSql(sql);
        for (const auto& [name, value] : std::initializer_list<std::pair<const char*, QString>>{
                 {"SCODE", scode}, {"SITENGROUP", scode}, {"BCODE", bcode}})
            if (sql.contains(QRegularExpression(QStringLiteral(":%1\\b").arg(QLatin1String(name)))))
                query->paramByName(QString::fromLatin1(name)).setString(value);
        if (sql.contains(QStringLiteral(":TAX")))
            query->paramByName(QStringLiteral("TAX")).setInteger(tax);
        if (sql.contains(QStringLiteral(":HAIBUN")))
            query->paramByName(QStringLiteral("HAIBUN")).setInteger(haibun);
        if (sql.contains(QStringLiteral(":ZENTAX")))
            query->paramByName(QStringLiteral("ZENTAX")).setInteger(zentax);
        TReadingGeneral r = reading(layout, balanceType, 2);
        return fnSetKamokuRowsGeneral(r, kessan, false);
    }

    void clearRows()
    {
        for (TBALANCE& r : rows) {
            r.HOJOUTIWAKE.setLength(0);
            r.WMSTREC = r.WSUBREC = 0;
        }
        pcInitBalanceRecs(rows, keys);
    }
};

// One row as text, to read a statement by eye: codes, class, opening and the periods that
// move, then the breakdown.
inline QString dumpRow(const TBALANCE& r, const TQSORT& key)
{
    QString out;
    QTextStream t(&out);
    const auto money = [](Currency c) { return QString::number(c.toDouble(), 'f', 0); };
    t << key.Key << " | " << r.KAMOKU.GROUPM1 << '/' << r.KAMOKU.GROUPM2 << ' ' << r.KAMOKU.USERCODE << ' '
      << r.KAMOKU.KCODE << ' ' << r.KAMOKU.KNAME << ' ' << r.KAMOKU.BPFLG << r.KAMOKU.DAC << " line " << r.WMSTREC
      << '/' << r.WSUBREC << " open " << money(r.KAISIZAN);
    for (int m = 1; m <= 16; ++m)
        if (!r.KARSUM[m].isZero() || !r.KASSUM[m].isZero())
            t << " p" << m << ' ' << money(r.KARSUM[m]) << '/' << money(r.KASSUM[m]);
    t << " close " << money(r.TZANDAKA[16]);
    for (int i = 0; i < r.HOJOUTIWAKE.length(); ++i) {
        const THOJOUTIWAKE& e = r.HOJOUTIWAKE[i];
        t << "\n    [" << e.HCODE << "] " << e.HNAME << " open " << money(e.KAISIZAN);
        for (int m = 1; m <= 16; ++m)
            if (!e.KARSUM[m].isZero() || !e.KASSUM[m].isZero())
                t << " p" << m << ' ' << money(e.KARSUM[m]) << '/' << money(e.KASSUM[m]);
        t << " close " << money(e.TZANDAKA[16]);
    }
    return out;
}

inline QString dumpRows(const rtl::DynArray<TBALANCE>& rows, const rtl::DynArray<TQSORT>& keys, int from, int to)
{
    QStringList l;
    for (int i = from; i <= to; ++i)
        l << QStringLiteral("%1: ").arg(i) + dumpRow(rows[i], keys[i]);
    return l.join(QLatin1Char('\n'));
}

// The differences between two rows field by field (empty when they agree). The fields are
// those both paths fill; GROUPR1/GROUPR2 only the direct one does.
inline QStringList rowDifferences(const TBALANCE& a, const TBALANCE& b)
{
    QStringList d;
    const auto text = [&](const char* name, const QString& x, const QString& y) {
        if (x != y)
            d << QStringLiteral("%1: '%2' / '%3'").arg(QLatin1String(name), x, y);
    };
    const auto money = [&](const QString& name, Currency x, Currency y) {
        if (x != y)
            d << QStringLiteral("%1: %2 / %3").arg(name).arg(x.toDouble(), 0, 'f', 4).arg(y.toDouble(), 0, 'f', 4);
    };
    text("GROUPM1", a.KAMOKU.GROUPM1, b.KAMOKU.GROUPM1);
    text("GROUPM2", a.KAMOKU.GROUPM2, b.KAMOKU.GROUPM2);
    text("USERCODE", a.KAMOKU.USERCODE, b.KAMOKU.USERCODE);
    text("KCODE", a.KAMOKU.KCODE, b.KAMOKU.KCODE);
    text("KNAME", a.KAMOKU.KNAME, b.KAMOKU.KNAME);
    text("BPFLG", a.KAMOKU.BPFLG, b.KAMOKU.BPFLG);
    text("DAC", QString::number(a.KAMOKU.DAC), QString::number(b.KAMOKU.DAC));
    text("WMSTREC", QString::number(a.WMSTREC), QString::number(b.WMSTREC));
    text("WSUBREC", QString::number(a.WSUBREC), QString::number(b.WSUBREC));
    money(QStringLiteral("KAISIZAN"), a.KAISIZAN, b.KAISIZAN);
    money(QStringLiteral("TOUKI_KISHU"), a.TOUKI_KISHU, b.TOUKI_KISHU);
    money(QStringLiteral("KAISIZAN_A[0]"), a.KAISIZAN_A[0], b.KAISIZAN_A[0]);
    for (int m = -16; m <= 16; ++m) {
        if (m >= 1) {
            money(QStringLiteral("KARSUM[%1]").arg(m), a.KARSUM[m], b.KARSUM[m]);
            money(QStringLiteral("KASSUM[%1]").arg(m), a.KASSUM[m], b.KASSUM[m]);
        }
        money(QStringLiteral("EZANDAKA[%1]").arg(m), a.EZANDAKA[m], b.EZANDAKA[m]);
        money(QStringLiteral("TZANDAKA[%1]").arg(m), a.TZANDAKA[m], b.TZANDAKA[m]);
    }
    money(QStringLiteral("KKousei"), a.KKousei, b.KKousei);
    text("HOJONUM", QString::number(a.HOJONUM), QString::number(b.HOJONUM));
    for (int i = 0; i < std::min(a.HOJOUTIWAKE.length(), b.HOJOUTIWAKE.length()); ++i) {
        const THOJOUTIWAKE& x = a.HOJOUTIWAKE[i];
        const THOJOUTIWAKE& y = b.HOJOUTIWAKE[i];
        const QString e = QStringLiteral("entry %1 ").arg(i);
        text("entry HCODE", x.HCODE, y.HCODE);
        text("entry HNAME", x.HNAME, y.HNAME);
        money(e + QStringLiteral("KAISIZAN"), x.KAISIZAN, y.KAISIZAN);
        for (int m = 0; m <= 16; ++m) {
            if (m >= 1) {
                money(e + QStringLiteral("KARSUM[%1]").arg(m), x.KARSUM[m], y.KARSUM[m]);
                money(e + QStringLiteral("KASSUM[%1]").arg(m), x.KASSUM[m], y.KASSUM[m]);
            }
            money(e + QStringLiteral("EZANDAKA[%1]").arg(m), x.EZANDAKA[m], y.EZANDAKA[m]);
            money(e + QStringLiteral("TZANDAKA[%1]").arg(m), x.TZANDAKA[m], y.TZANDAKA[m]);
        }
    }
    text("HOJOUTIWAKE length", QString::number(a.HOJOUTIWAKE.length()), QString::number(b.HOJOUTIWAKE.length()));
    return d;
}
