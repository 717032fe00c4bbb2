// The medical past-year balance and budget procedures against the direct balance reading over
// a small medical ledger: for every procedure and scope, the rows that the medical row
// readers fill from the procedure's result set equal, field by field, the rows the direct
// reading fills for the same scope from the same trial balance. Where the two paths are meant
// to differ, the fields are left out of the comparison and checked on their own:
// - YOSAN[16]: the direct reading adds period 16's budget; the procedures carry periods 1 to
//   15 only;
// - TOUKI_KISHU outside the standard layout: the readers replace the trial balance's current
//   opening by the procedure's (cleared once per reading), the direct reading adds to it;
// - a sub-account line's TOUKI_KISHU: the readers clear it once per reading and add the
//   records they find the line of (none outside the standard layout), the direct reading
//   fills the lines in every layout;
// - an actual figure of a closing period (4, 8, 12, 16): the readers add it to the month
//   before only while that month's figure is not rewritten, the direct reading always (the
//   ledger rewrites no month before a closing period);
// - the profit carried forward ("9301") shows its opening as its first period's movement in
//   the readers only (the ledger has no such account);
// - short earlier years: the readers cut back the rows, the direct reading the sub-account
//   lines too (the ledger's years are full).
// Both paths put a sub-account without a line of the trial balance on the account's row and
// read nothing for an empty facility group; with allocation over several facilities both
// share out each facility's common department by that facility's own ratio record.
//
// Medical corporation, KAISINO 4 (periods 1 to 4 of the current year come from the past
// balances). Facilities F1 (division 1), F2 (division 2), F4 (division 4); group FG = F1, F4.
// Departments 00, 10, 20; F1's ratio records: 10 33.33 %, 20 66.67 %, 00 50 %; F4's of 10 in
// the previous year 25 %.
//
//   account  groups M1/R1/M3     class   lines A4/A3/KS   balance rows
//   K111     1110 / 1210 / 1100  B 1     1 / 1 / 1        F1/10, F1/20, F1/00, F2/20, F4/00, F4/10
//   K131     1130 / 1230 / 1100  B 1     2 / 2 / 1        F1/10 " " and H01, F2/20 H02
//   K132     1140 / 1240 / 1100  B 2     2 / 2 / 1        F1/10 (subtracted in KS line 1)
//   K410     4100 / 4200 / 4100  P 3     4 / 4 / 3        F1/10, F1/00, F2/20
//   K610     6100 / 6200 / 6100  P 1     5 / 5 / 4        F1/10, F1/00

#include "MedicalFixture.h"

#include "common/AccInf.h"
#include "ledger/medical/ReadSisanhyoMedical.h"
#include "ledger/medical/ZandakaRowsMedical.h"
#include "ledger/shared/ZandakaDirect.h"

#include <QRegularExpression>

namespace {

class PastBalanceProceduresTest : public MedicalFixture {
protected:
    void SetUp() override
    {
        MedicalFixture::SetUp();
        if (HasFatalFailure())
            return;
        const char* statements[] = {
            "UPDATE OR INSERT INTO ACCDEF1 (REC, DATATYPE, CODETYPE, KAISINO, BUMON) VALUES (1, 3, 1, 4, 2) MATCHING "
            "(REC)",
            "INSERT INTO SISETUMST (SCODE, BUMEX, DH_JIGYOU) VALUES ('F1', 1, 1)",
            "INSERT INTO SISETUMST (SCODE, BUMEX, DH_JIGYOU) VALUES ('F2', 1, 2)",
            "INSERT INTO SISETUMST (SCODE, BUMEX, DH_JIGYOU) VALUES ('F4', 0, 4)",
            "INSERT INTO SISETUGROUP (GCODE) VALUES ('FG')",
            "INSERT INTO SISETUGROUPLIST (GCODE, SCODE) VALUES ('FG', 'F1')",
            "INSERT INTO SISETUGROUPLIST (GCODE, SCODE) VALUES ('FG', 'F4')",
            "INSERT INTO BUMONMST (BCODE) VALUES ('00')",
            "INSERT INTO BUMONMST (BCODE) VALUES ('10')",
            "INSERT INTO BUMONMST (BCODE) VALUES ('20')",
            "INSERT INTO EXTERA4 (REC, KGROUP, SUBREC, KNAME1) VALUES (1, '1110', 1, '')",
            "INSERT INTO EXTERA4 (REC, KGROUP, SUBREC, KNAME1) VALUES (2, '1130', 1, '')",
            "INSERT INTO EXTERA4 (REC, KGROUP, SUBREC, KNAME1) VALUES (4, '4100', 1, '')",
            "INSERT INTO EXTERA4 (REC, KGROUP, SUBREC, KNAME1) VALUES (5, '6100', 1, '')",
            "INSERT INTO EXTERA3 (REC, KGROUP, SUBREC, KNAME1) VALUES (1, '1110', 1, '')",
            "INSERT INTO EXTERA3 (REC, KGROUP, SUBREC, KNAME1) VALUES (2, '1130', 1, '')",
            "INSERT INTO EXTERA3 (REC, KGROUP, SUBREC, KNAME1) VALUES (4, '4100', 1, '')",
            "INSERT INTO EXTERA3 (REC, KGROUP, SUBREC, KNAME1) VALUES (5, '6100', 1, '')",
            "INSERT INTO EXTERKS (REC, KGROUP, SUBREC, KNAME1) VALUES (1, '1100', 1, '')",
            "INSERT INTO EXTERKS (REC, KGROUP, SUBREC, KNAME1) VALUES (3, '4100', 1, '')",
            "INSERT INTO EXTERKS (REC, KGROUP, SUBREC, KNAME1) VALUES (4, '6100', 1, '')",
        };
        for (const char* s : statements)
            exec(QString::fromUtf8(s));
        account("K111", "1110", "1210", "1100", "B", 1, 1, 1, 1);
        account("K131", "1130", "1230", "1100", "B", 1, 2, 2, 1);
        account("K132", "1140", "1240", "1100", "B", 2, 2, 2, 1);
        account("K410", "4100", "4200", "4100", "P", 3, 4, 4, 3);
        account("K610", "6100", "6200", "6100", "P", 1, 5, 5, 4);
        exec(QString::fromUtf8("INSERT INTO HOJOMST (KCODE, HCODE, HNAME) VALUES ('K131', 'H01', 'A')"));
        exec(QString::fromUtf8("INSERT INTO HOJOMST (KCODE, HCODE, HNAME) VALUES ('K131', 'H02', 'B')"));

        for (const char* sk :
             {"F1 K111 10", "F1 K111 20", "F1 K111 00", "F2 K111 20", "F4 K111 00", "F4 K111 10", "F1 K131 10",
              "F1 K132 10", "F1 K410 10", "F1 K410 00", "F2 K410 20", "F1 K610 10", "F1 K610 00"}) {
            const QStringList p = QString::fromLatin1(sk).split(' ');
            balance(p[0], p[1], QStringLiteral(" "), p[2]);
        }
        balance(QStringLiteral("F1"), QStringLiteral("K131"), QStringLiteral("H01"), QStringLiteral("10"));
        balance(QStringLiteral("F2"), QStringLiteral("K131"), QStringLiteral("H02"), QStringLiteral("20"));

        // Past balances (KOMIZAN including tax, NUKIZAN excluding it).
        past(0, "F1", "K111", " ", "10", "KISHU = 1000, KOMIZAN_1 = 30, NUKIZAN_1 = 27, KOMIZAN_4 = 7, NUKIZAN_4 = 7");
        past(0, "F1", "K111", " ", "00", "KISHU = 300, KOMIZAN_2 = 60, NUKIZAN_2 = 50");
        past(0, "F2", "K111", " ", "20", "KISHU = 500, KOMIZAN_3 = 11, NUKIZAN_3 = 10");
        past(0, "F1", "K131", "H01", "10", "KISHU = 2000, KOMIZAN_1 = 110, NUKIZAN_1 = 100");
        past(0, "F1", "K131", " ", "10", "KISHU = 5");
        past(0, "F1", "K132", " ", "10", "KISHU = 40, KOMIZAN_2 = 4, NUKIZAN_2 = 4");
        past(0, "F1", "K410", " ", "10", "KOMIZAN_1 = 1100, NUKIZAN_1 = 1000");
        past(1, "F1", "K111", " ", "10",
             "KISHU = 900, KOMIZAN_1 = 100, NUKIZAN_1 = 90, KOMIZAN_16 = -50, NUKIZAN_16 = -50");
        past(1, "F1", "K111", " ", "20", "KISHU = 10");
        past(1, "F1", "K111", " ", "00", "KISHU = 200, KOMIZAN_5 = 1001, NUKIZAN_5 = 999");
        past(1, "F4", "K111", " ", "00", "KISHU = 70, KOMIZAN_8 = 3, NUKIZAN_8 = 3");
        past(1, "F1", "K131", "H01", "10", "KISHU = 1500, KOMIZAN_16 = 500, NUKIZAN_16 = 450");
        past(1, "F2", "K131", "H02", "20", "KISHU = 600");
        past(1, "F1", "K132", " ", "10", "KISHU = 30");
        past(1, "F1", "K410", " ", "00", "KOMIZAN_7 = 333, NUKIZAN_7 = 300");
        past(2, "F1", "K111", " ", "10", "KISHU = 800, KOMIZAN_1 = 1, NUKIZAN_1 = 1");
        past(2, "F1", "K610", " ", "00", "KOMIZAN_12 = 999, NUKIZAN_12 = 990");
        // F1's ratio records.
        for (const auto& [b, ratio] : {std::pair{"10", "33.33"}, std::pair{"20", "66.67"}, std::pair{"00", "50"}}) {
            QStringList set;
            for (int n = 1; n <= 16; ++n)
                set << QStringLiteral("HAIBUN_%1 = %2").arg(n).arg(QLatin1String(ratio));
            exec(QStringLiteral("UPDATE KAKOZAN SET %1 WHERE SCODE = 'F1' AND BCODE = '%2' AND HCODE = ' '")
                     .arg(set.join(QStringLiteral(", ")), QLatin1String(b)));
        }
        // F4's one ratio record, of department 10 in the previous year: F4 shares out its own
        // common department by 25 %, not by F1's third.
        {
            QStringList set;
            for (int n = 1; n <= 16; ++n)
                set << QStringLiteral("HAIBUN_%1 = 25").arg(n);
            past(1, "F4", "K111", " ", "10", set.join(QStringLiteral(", ")).toLatin1().constData());
        }
        // Budgets and actual figures.
        month("F1", "K410", " ", "10", 1, "BYOSAN = 1000, BYOSAN2 = 1100, BYOSAN3 = 1200");
        month("F1", "K410", " ", "10", 2, "KAS_NUK = 500, KAS_TAX = 50, KAS_IKKATSU = 5");
        month("F1", "K410", " ", "10", 4, "BYOSAN = 10, KAS_NUK = 8");
        month("F1", "K410", " ", "10", 5, "RW_JISSEKI = 77, RW_JISSEKI_KBN = 1, KAS_NUK = 1000");
        month("F1", "K410", " ", "10", 16, "BYOSAN = 7, KAS_NUK = 6");
        month("F2", "K410", " ", "20", 1, "BYOSAN = 300");
        month("F1", "K610", " ", "10", 2, "BYOSAN = 40, KAR_NUK = 20, KAR_TAX = 2");
        month("F1", "K111", " ", "10", 1, "BYOSAN = 5");

        AccInf.DATATYPE = 3;
        AccInf.KAISINO = 4;
        AccInf.SIME = 99;
        AccInf.KISHU = AccInf.KISHU_A[1] = QDate(2026, 4, 1);
        AccInf.zKISHU = AccInf.KISHU_A[2] = QDate(2025, 4, 1);
        AccInf.zzKISHU = AccInf.KISHU_A[3] = QDate(2024, 4, 1);
        profile(QStringLiteral(u"財団社団"), QStringLiteral(u"財団"));
    }

    void account(const char* code, const char* m1, const char* r1, const char* m3, const char* bp, int dac, int a4,
                 int a3, int ks)
    {
        exec(QStringLiteral("INSERT INTO KAMOKUMST (KCODE, USERCODE, GROUPM1, GROUPM2, GROUPR1, GROUPR2, GROUPM3, "
                            "KNAME, BPFLG, DAC, BLDAC, USE, EXT1_A4, EXT1_A3, EXT1_KS) VALUES ('%1', '%1', '%2', "
                            "'%2', '%3', '%3', '%4', '%1', '%5', %6, %6, 1, %7, %8, %9)")
                 .arg(QLatin1String(code), QLatin1String(m1), QLatin1String(r1), QLatin1String(m3), QLatin1String(bp))
                 .arg(dac)
                 .arg(a4)
                 .arg(a3)
                 .arg(ks));
        exec(QStringLiteral("INSERT INTO HOJOMST (KCODE, HCODE) VALUES ('%1', ' ')").arg(QLatin1String(code)));
    }
    void balance(const QString& s, const QString& k, const QString& h, const QString& b)
    {
        exec(QStringLiteral("INSERT INTO KAMOKU_SZ (SCODE, KCODE, HCODE, BCODE, KISHU_KOMI, KISHU_NUKI) "
                            "VALUES ('%1', '%2', '%3', '%4', 1, 1)")
                 .arg(s, k, h, b));
    }
    void past(int nendo, const char* s, const char* k, const char* h, const char* b, const char* set)
    {
        exec(QStringLiteral("UPDATE KAKOZAN SET %1 WHERE NENDO = %2 AND SCODE = '%3' AND KCODE = '%4' AND HCODE = "
                            "'%5' AND BCODE = '%6'")
                 .arg(QLatin1String(set))
                 .arg(nendo)
                 .arg(QLatin1String(s), QLatin1String(k), QLatin1String(h), QLatin1String(b)));
    }
    void month(const char* s, const char* k, const char* h, const char* b, int m, const char* set)
    {
        exec(QStringLiteral("UPDATE KAMOKU_MS SET %1 WHERE SCODE = '%2' AND KCODE = '%3' AND HCODE = '%4' AND "
                            "BCODE = '%5' AND MNUM = %6")
                 .arg(QLatin1String(set), QLatin1String(s), QLatin1String(k), QLatin1String(h), QLatin1String(b))
                 .arg(m));
    }

    void place(const QString& sql, int tax, const char* scode, const char* bcode, int haibun, int jigyo)
    {
        query->close();
        query->setSql(sql);
        const auto names = [&](const char* p) {
            return sql.contains(QRegularExpression(QStringLiteral(":%1\\b").arg(QLatin1String(p))));
        };
        if (names("TAX"))
            query->paramByName(QStringLiteral("TAX")).setInteger(tax);
        if (names("JIGYOU"))
            query->paramByName(QStringLiteral("JIGYOU")).setInteger(jigyo);
        if (names("HAIBUN"))
            query->paramByName(QStringLiteral("HAIBUN")).setInteger(haibun);
        if (names("SCODE"))
            query->paramByName(QStringLiteral("SCODE")).setString(QLatin1String(scode));
        if (names("BCODE"))
            query->paramByName(QStringLiteral("BCODE")).setString(QLatin1String(bcode));
        if (names("GCODE"))
            query->paramByName(QStringLiteral("GCODE")).setString(QLatin1String(scode));
    }

    // The fields both paths fill; TOUKI_KISHU only where both mean the same by it.
    template <class T>
    static QStringList differences(const T& a, const T& b, bool opening, bool budgets, bool line = false)
    {
        QStringList d;
        const auto cmp = [&](const QString& what, Currency x, Currency y) {
            if (x != y)
                d << QStringLiteral("%1 %2 / %3").arg(what).arg(x.toDouble()).arg(y.toDouble());
        };
        // A line's TOUKI_KISHU: outside the standard layout the readers find no line to add
        // to, the direct reading does.
        for (int n = 0; n <= 2; ++n)
            cmp(QStringLiteral("KAISIZAN_A[%1]").arg(n), a.KAISIZAN_A[n], b.KAISIZAN_A[n]);
        if (opening && !line)
            cmp(QStringLiteral("TOUKI_KISHU"), a.TOUKI_KISHU, b.TOUKI_KISHU);
        for (int k = -32; k <= 16; ++k) {
            cmp(QStringLiteral("EZANDAKA[%1]").arg(k), a.EZANDAKA[k], b.EZANDAKA[k]);
            cmp(QStringLiteral("TZANDAKA[%1]").arg(k), a.TZANDAKA[k], b.TZANDAKA[k]);
        }
        for (int n = 1; n <= 15 && budgets; ++n) {
            cmp(QStringLiteral("YOSAN[%1]").arg(n), a.YOSAN[n], b.YOSAN[n]);
            for (int s = 0; s <= 2; ++s)
                cmp(QStringLiteral("PROYOSAN[%1][%2]").arg(s).arg(n), a.PROYOSAN[s][n], b.PROYOSAN[s][n]);
            cmp(QStringLiteral("PROJISSEKI[%1]").arg(n), a.PROJISSEKI[n], b.PROJISSEKI[n]);
            if (a.PROJISSEKIKBN[n] != b.PROJISSEKIKBN[n])
                d << QStringLiteral("PROJISSEKIKBN[%1] %2 / %3").arg(n).arg(a.PROJISSEKIKBN[n]).arg(b.PROJISSEKIKBN[n]);
        }
        return d;
    }
};

struct PastScope {
    const char* balance;
    const char* budget;
    int layout;
    const char *scode, *bcode;
    int haibun, jigyo;
    // the direct reading's setting
    const char* dScode;
    int dSgroup;
    const char* dBcode;
    int dBgroup, dBalanceType;
};

TEST_F(PastBalanceProceduresTest, EveryProcedureAndScopeEqualsTheDirectReading)
{
    const PastScope scopes[] = {
        {"SELECT * From SP_KANENDO_ZANDAKA( '', :TAX , 0 ) ", "SELECT * FROM SP_YOSAN( :TAX, '' , 0 )", 0, "", "", 0, 0,
         "", 1, "", 1, 0},
        {"SELECT * From SP_KANENDO_ZANDAKA( '', :TAX , :JIGYOU ) ", "SELECT * FROM SP_YOSAN( :TAX ,'' ,:JIGYOU  )", 0,
         "", "", 0, 1, "", 0, "", 1, 1},
        {"SELECT * From SP_KANENDO_ZANDAK_SISETU( :SCODE , :TAX ) ", "SELECT * FROM SP_YOSAN_SISETU(:TAX, :SCODE )", 0,
         "F1", "", 0, 0, "F1", 1, "", 1, 2},
        {"SELECT * FROM SP_KANENDO_ZANDAKA_GROUP( :GCODE , :TAX ) ", "SELECT * FROM SP_YOSAN_GROUP( :TAX, :GCODE )", 0,
         "FG", "", 0, 0, "FG", 0, "", 1, 5},
        {"SELECT * FROM SP_KANENDO_BUMONGOKEI( :TAX, :BCODE, 0 ) ",
         "SELECT * FROM SP_YOSAN_BUMONGOKEI( :TAX, :BCODE, 0 )", 0, "", "10", 0, 0, "", 1, "10", 1, 0},
        {"SELECT * From SP_KANENDO_BUMON_ZANDAKA( :SCODE, :BCODE, :TAX  ,:HAIBUN ) ",
         "SELECT * FROM SP_YOSAN_BUMON( :TAX, :SCODE, :BCODE ,:HAIBUN )", 0, "F1", "10", 0, 0, "F1", 1, "10", 1, 3},
        {"SELECT * From SP_KANENDO_BUMON_ZANDAKA( :SCODE, :BCODE, :TAX  ,:HAIBUN ) ",
         "SELECT * FROM SP_YOSAN_BUMON( :TAX, :SCODE, :BCODE ,:HAIBUN )", 0, "F1", "10", 1, 0, "F1", 1, "10", 1, 3},
        {"SELECT * From SP_KANENDO_BUMON_ZANDAKA( :SCODE, :BCODE, :TAX  ,:HAIBUN ) ",
         "SELECT * FROM SP_YOSAN_BUMON( :TAX, :SCODE, :BCODE ,:HAIBUN )", 0, "F1", "20", 1, 0, "F1", 1, "20", 1, 3},
        {"SELECT * From SP_KANENDO_BUMON_ZANDAKA( :SCODE, :BCODE, :TAX  ,:HAIBUN ) ",
         "SELECT * FROM SP_YOSAN_BUMON( :TAX, :SCODE, :BCODE ,:HAIBUN )", 0, "F1", "00", 1, 0, "F1", 1, "00", 1, 3},
        // Every facility: each one's common department by its own ratio record.
        {"SELECT * From SP_KANENDO_BUMON_ZANDAKA( :SCODE, :BCODE, :TAX  ,:HAIBUN ) ",
         "SELECT * FROM SP_YOSAN_BUMON( :TAX, :SCODE, :BCODE ,:HAIBUN )", 0, "", "10", 1, 0, "", 1, "10", 1, 3},
        {"SELECT * From SP_KANENDO_BUMON_ZANDAKA( :SCODE, :BCODE, :TAX  ,:HAIBUN ) ",
         "SELECT * FROM SP_YOSAN_BUMON( :TAX, :SCODE, :BCODE ,:HAIBUN )", 0, "", "00", 1, 0, "", 1, "00", 1, 3},
        {"SELECT * From SP_KANENDO_ZANDAKA_A4( '' ,:TAX ,:JIGYOU ) ", "SELECT * FROM SP_YOSAN_A4( '' , :JIGYOU )", 1,
         "", "", 0, 0, "", 1, "", 1, 1},
        {"SELECT * From SP_KANENDO_ZANDAKA_A4( :SCODE ,:TAX ,0 ) ", "SELECT * FROM SP_YOSAN_A4( :SCODE , 0 )", 1, "F2",
         "", 0, 0, "F2", 1, "", 1, 2},
        {"SELECT * From SP_KANENDO_JIGYOBETUBUMON_A4(:TAX ,:BCODE, :JIGYOU ) ",
         "SELECT * FROM SP_YOSAN_JIGYOBETUBUMON_A4( :BCODE, :JIGYOU )", 1, "", "20", 0, 1, "", 0, "20", 1, 1},
        {"SELECT * From SP_KANENDO_BUMON_ZANDAKA_A4(  :SCODE, :BCODE, :TAX ,:HAIBUN )",
         "SELECT * FROM SP_YOSAN_BUMON_A4( :SCODE ,:BCODE ,:HAIBUN )", 1, "F1", "10", 1, 0, "F1", 1, "10", 1, 3},
        {"SELECT * From SP_KANENDO_ZANDAKA_A3( :TAX, :SCODE ) ", nullptr, 2, "", "", 0, 0, "", 1, "", 1, 0},
        {"SELECT * From SP_KANENDO_ZANDAKA_A3( :TAX, :SCODE ) ", nullptr, 2, "F1", "", 0, 0, "F1", 1, "", 1, 2},
        {"SELECT * From SP_KANENDO_JIGYOBETU_A3( :TAX, :JIGYOU ) ", nullptr, 2, "", "", 0, 2, "", 0, "", 1, 1},
        {"SELECT * FROM SP_KANENDO_ZANDAKA_KESSAN( '','' , :TAX , 0)", "SELECT * FROM SP_YOSAN_KESSAN( '','' , 0)", 3,
         "", "", 0, 0, "", 1, "", 1, 0},
        {"SELECT * FROM SP_KANENDO_ZANDAKA_KESSAN( :SCODE ,'', :TAX, 0) ",
         "SELECT * FROM SP_YOSAN_KESSAN( :SCODE,'' , 0)", 3, "F1", "", 0, 0, "F1", 1, "", 1, 3},
        {"SELECT * FROM SP_KANENDO_ZANDAKA_KESSAN( '', :GCODE , :TAX , 0) ",
         "SELECT * FROM SP_YOSAN_KESSAN( '',:GCODE ,0)", 3, "FG", "", 0, 0, "FG", 0, "", 1, 5},
        {"SELECT * FROM SP_KANENDO_BUMONGOKEI_KS( :TAX ,:BCODE, :JIGYOU)",
         "SELECT * FROM SP_YOSAN_BUMONGOKEI_KS( :BCODE )", 3, "", "10", 0, 0, "", 1, "10", 1, 0},
    };
    // The trial balance of every account or layout line, to which both paths add.
    rtl::DynArray<TBALANCE> base[4];
    for (int layout = 0; layout <= 3; ++layout) {
        pcReadSisanhyoMedical(rows, keys, QString(), QString(), 0, layout == 0 || layout == 3 ? 0 : 2, layout, 2, 0, 0);
        base[layout] = rows;
    }
    for (const PastScope& c : scopes)
        for (int tax : {0, 1}) {
            SCOPED_TRACE(testing::Message() << c.balance << " tax " << tax << " '" << c.scode << "' '" << c.bcode
                                            << "' allocation " << c.haibun << " division " << c.jigyo);
            rows = base[c.layout];
            TMedicalZandakaReading R{rows, *query, c.layout, c.jigyo};
            place(QString::fromLatin1(c.balance), tax, c.scode, c.bcode, c.haibun, c.jigyo);
            pcReadKanendoRowsMedical(R);
            if (c.budget) {
                // Outside the standard layout only the budgets are read, whatever the tax kind.
                place(QString::fromLatin1(c.budget), tax, c.scode, c.bcode, c.haibun, c.jigyo);
                pcReadYosanRowsMedical(R);
            }
            const rtl::DynArray<TBALANCE> viaProcedures = rows;

            rows = base[c.layout];
            TCalcSisanhyoSettingRec s;
            s.SCODE = QLatin1String(c.dScode);
            s.SGROUP = c.dSgroup;
            s.BCODE = QLatin1String(c.dBcode);
            s.BGROUP = c.dBgroup;
            s.BalanceType = c.dBalanceType;
            s.ZeiKbn = tax;
            s.BumonHaifu = c.haibun;
            s.LayoutKbn = c.layout;
            s.YousikiKbn = 2;
            s.ZenkiZeiAtukai = -1;
            s.JigyoKbn = c.jigyo;
            pcReadZandakaDirect(rows, keys, s);

            int compared = 0;
            for (int i = MEDICAL_FIRST_ACCOUNT_ROW; i <= rows.high() && !rows[i].KAMOKU.KCODE.isEmpty(); ++i) {
                ++compared;
                const QStringList d = differences(viaProcedures[i], rows[i], c.layout == 0, c.budget != nullptr);
                EXPECT_TRUE(d.isEmpty()) << "row " << i << " " << rows[i].KAMOKU.KCODE.toStdString()
                                         << " (procedures / direct):\n  " << d.join("\n  ").toStdString();
                for (int j = 0; j < rows[i].HOJOUTIWAKE.length(); ++j) {
                    const QStringList dl = differences(viaProcedures[i].HOJOUTIWAKE[j], rows[i].HOJOUTIWAKE[j], true,
                                                       c.budget != nullptr, true);
                    EXPECT_TRUE(dl.isEmpty())
                        << "row " << i << " line " << j << ":\n  " << dl.join("\n  ").toStdString();
                }
            }
            EXPECT_GE(compared, 3);
            EXPECT_TRUE(differences(viaProcedures[0], TBALANCE(), true, true).isEmpty()) << "nothing unplaced";
        }
}

TEST_F(PastBalanceProceduresTest, TheFiguresAreThoseWorkedByHand)
{
    const auto rowsOf = [&](const char* sql) { return testkit::queryRows(other, QString::fromLatin1(sql)); };
    // Department 10 of F1 with allocation, previous year: its own 900, 100 and -50, and a third
    // (33.33 %) of the common department's 200 and 1001, cut to whole units.
    EXPECT_EQ(rowsOf("SELECT CAST(KISHU AS INTEGER), CAST(ZAN01 AS INTEGER), CAST(ZAN05 AS INTEGER), CAST(ZAN16 AS "
                     "INTEGER) FROM SP_KANENDO_BUMON_ZANDAKA('F1', '10', 0, 1) WHERE KCODE = 'K111' AND NENDO = 1"),
              QStringList{QStringLiteral("966|100|333|-50")});
    // The common department keeps half of its own.
    EXPECT_EQ(rowsOf("SELECT CAST(KISHU AS INTEGER), CAST(ZAN05 AS INTEGER) FROM SP_KANENDO_BUMON_ZANDAKA('F1', "
                     "'00', 1, 1) WHERE KCODE = 'K111' AND NENDO = 1"),
              QStringList{QStringLiteral("100|499")});
    // Department 10 of every facility: 900 of its own, F1's common 200 by a third (66) and F4's
    // 70 by a quarter (17); the common department of every facility keeps F1's half of 200 and
    // nothing of F4's, which has no ratio record of its own.
    EXPECT_EQ(rowsOf("SELECT CAST(KISHU AS INTEGER), CAST(ZAN05 AS INTEGER), CAST(ZAN08 AS INTEGER) FROM "
                     "SP_KANENDO_BUMON_ZANDAKA('', '10', 0, 1) WHERE KCODE = 'K111' AND NENDO = 1"),
              QStringList{QStringLiteral("983|333|0")});
    EXPECT_EQ(rowsOf("SELECT CAST(KISHU AS INTEGER) FROM SP_KANENDO_BUMON_ZANDAKA('', '00', 0, 1) WHERE KCODE = "
                     "'K111' AND NENDO = 1"),
              QStringList{QStringLiteral("100")});
    // Financial statements, line 1100 of the current year: K111 and K131 added, K132 (kind 2)
    // subtracted; excluding tax the movements are 27 + 50 + 10 + 100 - 4 in periods 1 to 3.
    EXPECT_EQ(rowsOf("SELECT KGROUP, SUBREC, CAST(KISHU AS INTEGER), CAST(ZAN01 + ZAN02 + ZAN03 AS INTEGER) FROM "
                     "SP_KANENDO_ZANDAKA_KESSAN('', '', 1, 0) WHERE NENDO = 0 AND KGROUP = '1100'"),
              QStringList{QStringLiteral("1100|1|3765|183")});
    // Budgets and actual figures of K410 in department 10 of F1: the rewritten 77 in period 5,
    // credit less debit elsewhere (550 including tax, 495 excluding it, in period 2).
    EXPECT_EQ(rowsOf("SELECT CAST(YOSAN01 AS INTEGER), CAST(YOSAN201 AS INTEGER), CAST(YOSAN301 AS INTEGER), "
                     "CAST(JISSEKI02 AS INTEGER), CAST(JISSEKI04 AS INTEGER), CAST(JISSEKI05 AS INTEGER), JKUBUN05 "
                     "FROM SP_YOSAN_BUMON(0, 'F1', '10', 0) WHERE KCODE = 'K410'"),
              QStringList{QStringLiteral("1000|1100|1200|550|8|77|1")});
    EXPECT_EQ(rowsOf("SELECT CAST(JISSEKI02 AS INTEGER) FROM SP_YOSAN_BUMON(1, 'F1', '10', 0) WHERE KCODE = 'K410'"),
              QStringList{QStringLiteral("495")});
    EXPECT_TRUE(rowsOf("SELECT * FROM SP_YOSAN_BUMON(0, 'F1', '10', 0) WHERE KCODE = 'K111'").isEmpty())
        << "balance-sheet accounts have no budgets";
    EXPECT_TRUE(rowsOf("SELECT * FROM SP_KANENDO_ZANDAKA_GROUP('NONE', 0)").isEmpty())
        << "an empty group reads nothing";
    EXPECT_THROW(rowsOf("SELECT * FROM SP_KANENDO_ZANDAKA('', 2, 0)"), fb::Error) << "tax kind 2";
}

} // namespace
