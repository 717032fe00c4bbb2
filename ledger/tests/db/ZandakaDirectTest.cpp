// The direct balance reading and the general set's past-balance and budget procedures over
// the hand-worked ledger (HandLedger.h) extended with two past years, budgets and actual
// figures. The figures below are worked out by hand from the rows the fixture writes.
//
// Past balances (KAKOZAN, amounts with tax; without tax the same unless noted):
//   K111 ' '  year 0 S1/10 opening 900, p1 10, p2 20             (from HandLedger)
//             year 1 S1/10 opening 800, p1 100 (90), p16 5        (from HandLedger)
//             year 2 S1/10 opening 700, p1 50, p8 40
//             year 1 S2/20 opening 400, p2 30; S1/00 200, p1 60; S2/00 100, p3 10; S2/10 0
//             ratio records of year 1: S1/10 33.33 %, S2/20 66.67 %, S2/10 50 %, S1/00 25 %
//   K131 H01  year 1 S1/10 opening 1000, p1 100, p8 40
//        H02  year 1 S2/20 opening 500
//        ' '  year 1 S1/10 opening 30 (the row has lines for H01 and H02 only)
//   K410 ' '  year 1 S1/10 p1 300 (280)
// Budgets and actual figures (KAMOKU_MS) of the profit-and-loss accounts:
//   K410 (credit nature) S1/10 p1 budgets 1000/1100/1200, p3 rewritten to 777, p4 budget 50
//        and credit 40, p16 budget 70; S2/20 p1 budget 500; actual sums of HandLedger
//        (S1/10 p1 credit 1000 + 100, S2/20 p2 500 + 50 lump 5, S1/00 p1 300 + 30)
//   K610 (debit nature)  S1/10 p1 budget 300; debit 400 + 40
// Entries start in month 4, so the current year's periods 1 to 4 come from the past
// balances. Years are twelve months unless a test shortens the previous one.

#include "HandLedger.h"

#include "common/AccInf.h"
#include "ledger/shared/LedgerError.h"
#include "ledger/shared/ZandakaDirect.h"
#include "platform/firebird/Error.h"

#include <map>
#include <set>

namespace {

Currency zu(std::int64_t n) { return Currency::fromUnits(n); }

QString zdigits(const char* prefix, int n)
{
    return QString::fromLatin1(prefix) + QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// The slots a year's figures fill: the current periods before entries start (period 5 is
// the first of month 4), or the sixteen periods of an earlier year.
std::pair<int, int> zyearSlots(int year)
{
    if (year == 0)
        return {1, 4};
    return {year == 1 ? -15 : -31, 16};
}

class ZandakaDirectTest : public HandLedger {
protected:
    void SetUp() override
    {
        HandLedger::SetUp();
        if (HasFatalFailure())
            return;
        balance("S2", "K111", " ", "10", 0, 0);
        past(2, "S1", "K111", " ", "10", "KISHU = 700, KOMIZAN_1 = 50, NUKIZAN_1 = 50, KOMIZAN_8 = 40, NUKIZAN_8 = 40");
        past(1, "S2", "K111", " ", "20", "KISHU = 400, KOMIZAN_2 = 30, NUKIZAN_2 = 30");
        past(1, "S1", "K111", " ", "00", "KISHU = 200, KOMIZAN_1 = 60, NUKIZAN_1 = 60");
        past(1, "S2", "K111", " ", "00", "KISHU = 100, KOMIZAN_3 = 10, NUKIZAN_3 = 10");
        past(1, "S1", "K111", " ", "10", ratios("33.33"));
        past(1, "S2", "K111", " ", "20", ratios("66.67"));
        past(1, "S2", "K111", " ", "10", ratios("50"));
        past(1, "S1", "K111", " ", "00", ratios("25"));
        past(1, "S1", "K131", "H01", "10",
             "KISHU = 1000, KOMIZAN_1 = 100, NUKIZAN_1 = 100, KOMIZAN_8 = 40, NUKIZAN_8 = 40");
        past(1, "S2", "K131", "H02", "20", "KISHU = 500");
        past(1, "S1", "K131", " ", "10", "KISHU = 30");
        past(1, "S1", "K410", " ", "10", "KOMIZAN_1 = 300, NUKIZAN_1 = 280");
        month("S1", "K410", " ", "10", 1, "BYOSAN = 1000, BYOSAN2 = 1100, BYOSAN3 = 1200");
        month("S1", "K410", " ", "10", 3, "RW_JISSEKI = 777, RW_JISSEKI_KBN = 1");
        month("S1", "K410", " ", "10", 4, "BYOSAN = 50, KAS_NUK = 40");
        month("S1", "K410", " ", "10", 16, "BYOSAN = 70");
        month("S2", "K410", " ", "20", 1, "BYOSAN = 500");
        month("S1", "K610", " ", "10", 1, "BYOSAN = 300");

        AccInf.SIME = 99;
        AccInf.KISHU_A[1] = QDate(2024, 4, 1);
        AccInf.KISHU_A[2] = QDate(2023, 4, 1);
        AccInf.KISHU_A[3] = QDate(2022, 4, 1);
        AccInf.TAXDEFUH_A[2] = 0;
    }

    void past(int year, const char* s, const char* k, const char* h, const char* b, const QString& set)
    {
        exec(QStringLiteral("UPDATE KAKOZAN SET %1 WHERE NENDO = %2 AND SCODE = '%3' AND KCODE = '%4' AND HCODE = '%5' "
                            "AND BCODE = '%6'")
                 .arg(set)
                 .arg(year)
                 .arg(QString::fromLatin1(s), QString::fromLatin1(k), QString::fromLatin1(h), QString::fromLatin1(b)));
    }
    static QString ratios(const char* percent)
    {
        QStringList l;
        for (int n = 1; n <= 16; ++n)
            l << QStringLiteral("HAIBUN_%1 = %2").arg(n).arg(QString::fromLatin1(percent));
        return l.join(QStringLiteral(", "));
    }

    // The rows a balance reading has built before the direct reading runs: the accounts
    // (standard layout, K131 with lines for H01 and H02) or the lines of a layout.
    void buildRows(rtl::DynArray<TBALANCE>& r, int layout)
    {
        for (TBALANCE& row : r)
            row = TBALANCE();
        const auto line = [&](int i, const char* group, int mstrec) {
            r[i].KAMOKU.GROUPM1 = r[i].KAMOKU.GROUPM2 = QString::fromLatin1(group);
            r[i].WSUBREC = 1;
            r[i].WMSTREC = mstrec;
        };
        if (layout == 0) {
            const char* codes[] = {"K111", "K131", "K190", "K310", "K410", "K610"};
            for (int i = 0; i < 6; ++i)
                r[51 + i].KAMOKU.KCODE = QString::fromLatin1(codes[i]);
            r[52].HOJOUTIWAKE.setLength(2);
            r[52].HOJOUTIWAKE[0].HCODE = QStringLiteral("H01");
            r[52].HOJOUTIWAKE[1].HCODE = QStringLiteral("H02");
            r[52].HOJONUM = 2;
        } else if (layout == 1) {
            const char* groups[] = {"1110", "1130", "2110", "4100", "6100", "9900"};
            for (int i = 0; i < 6; ++i)
                line(51 + i, groups[i], i + 1);
        } else if (layout == 2) {
            const char* groups[] = {"1110", "1130", "1190", "2110", "4100", "6100", "9900"};
            for (int i = 0; i < 7; ++i)
                line(51 + i, groups[i], i + 1);
        } else {
            const char* groups[] = {"1110", "1130", "2110", "4100", "9900"};
            for (int i = 0; i < 5; ++i)
                line(51 + i, groups[i], i + 1);
        }
    }

    static TCalcSisanhyoSettingRec scope(int layout, int tax, const char* scode, int sgroup, const char* bcode,
                                         int haibun = 0, int balanceType = 3)
    {
        TCalcSisanhyoSettingRec s = setting(layout, tax, scode, sgroup, bcode, 1, haibun, balanceType);
        s.YousikiKbn = 2;
        s.ZenkiZeiAtukai = -1;
        return s;
    }

    void readDirect(const TCalcSisanhyoSettingRec& s)
    {
        buildRows(rows, s.LayoutKbn);
        pcReadZandakaDirect(rows, keys, s);
    }

    int rowOf(const rtl::DynArray<TBALANCE>& r, int layout, fb::Query& q, int& line)
    {
        line = -1;
        for (int i = KAMOKU_STARTNUM; i <= r.high(); ++i) {
            const TBALANCE& row = r[i];
            if (layout == 0 && row.KAMOKU.KCODE == q.fieldByName(QStringLiteral("KCODE")).asString()) {
                for (int j = 0; j < row.HOJOUTIWAKE.length(); ++j)
                    if (row.HOJOUTIWAKE[j].HCODE == q.fieldByName(QStringLiteral("HCODE")).asString())
                        line = j;
                return i;
            }
            if (layout != 0 && row.KAMOKU.GROUPM2 == q.fieldByName(QStringLiteral("KGROUP")).asString() &&
                row.WSUBREC == q.fieldByName(QStringLiteral("SUBREC")).asInteger())
                return i;
        }
        return 0;
    }

    // Reads a procedure's records onto fresh rows as the balance reading's row readers take
    // them: a record without a row counts on row 0, one without a line on the account row;
    // a closing period's actual figure joins the month before unless that month was
    // rewritten; budgets of periods 1 to 15.
    void readProcedures(rtl::DynArray<TBALANCE>& r, int layout, const QString& balances, const QString& budgets)
    {
        buildRows(r, layout);
        query->close();
        query->setSql(balances);
        query->open();
        while (!query->eof()) {
            int line = -1;
            const int i = rowOf(r, layout, *query, line);
            const int year = query->fieldByName(QStringLiteral("NENDO")).asInteger();
            const Currency o = query->fieldByName(QStringLiteral("KISHU")).asCurrency();
            const auto [first, count] = zyearSlots(year);
            const auto add = [&](auto& t) {
                t.KAISIZAN_A[year] += o;
                if (year == 0)
                    t.TOUKI_KISHU += o;
                if (year == 2)
                    t.TZANDAKA[-32] += o;
                for (int n = 1; n <= count; ++n) {
                    const int k = first + n - 1;
                    const Currency m = query->fieldByName(zdigits("ZAN", n)).asCurrency();
                    t.EZANDAKA[k] += m;
                    if (n == 1)
                        t.TZANDAKA[k] += o + m;
                    else
                        t.TZANDAKA[k] = t.TZANDAKA[k - 1] + t.EZANDAKA[k];
                }
            };
            add(r[i]);
            if (line >= 0)
                add(r[i].HOJOUTIWAKE[line]);
            query->next();
        }
        query->close();
        if (budgets.isEmpty())
            return;
        query->setSql(budgets);
        query->open();
        while (!query->eof()) {
            int line = -1;
            const int i = rowOf(r, layout, *query, line);
            const auto add = [&](auto& t) {
                for (int n = 1; n <= 15; ++n)
                    t.YOSAN[n] += query->fieldByName(zdigits("YOSAN", n)).asCurrency();
                if (layout != 0)
                    return;
                for (int n = 1; n <= 15; ++n) {
                    t.PROYOSAN[0][n] += query->fieldByName(zdigits("YOSAN", n)).asCurrency();
                    t.PROYOSAN[1][n] += query->fieldByName(zdigits("YOSAN2", n)).asCurrency();
                    t.PROYOSAN[2][n] += query->fieldByName(zdigits("YOSAN3", n)).asCurrency();
                }
                for (int n = 1; n <= 16; ++n) {
                    const int target = n % 4 == 0 ? n - 1 : n;
                    if (n % 4 == 0 && t.PROJISSEKIKBN[target] != 0)
                        continue;
                    t.PROJISSEKI[target] += query->fieldByName(zdigits("JISSEKI", n)).asCurrency();
                    t.PROJISSEKIKBN[target] += query->fieldByName(zdigits("JKUBUN", n)).asInteger();
                }
            };
            add(r[i]);
            if (line >= 0)
                add(r[i].HOJOUTIWAKE[line]);
            query->next();
        }
        query->close();
    }

    // The fields the two paths fill that differ, named "row.line field" (line -1: the row).
    static std::set<QString> differences(const rtl::DynArray<TBALANCE>& a, const rtl::DynArray<TBALANCE>& b)
    {
        std::set<QString> d;
        const auto compare = [&](int i, int line, const auto& x, const auto& y) {
            const auto note = [&](const QString& field, bool same) {
                if (!same)
                    d.insert(QStringLiteral("%1.%2 %3").arg(i).arg(line).arg(field));
            };
            note(QStringLiteral("TOUKI_KISHU"), x.TOUKI_KISHU == y.TOUKI_KISHU);
            for (int n = 0; n <= 2; ++n)
                note(QStringLiteral("KAISIZAN_A[%1]").arg(n), x.KAISIZAN_A[n] == y.KAISIZAN_A[n]);
            for (int k = -32; k <= 16; ++k) {
                note(QStringLiteral("EZANDAKA[%1]").arg(k), x.EZANDAKA[k] == y.EZANDAKA[k]);
                note(QStringLiteral("TZANDAKA[%1]").arg(k), x.TZANDAKA[k] == y.TZANDAKA[k]);
            }
            for (int n = 0; n <= 19; ++n)
                note(QStringLiteral("YOSAN[%1]").arg(n), x.YOSAN[n] == y.YOSAN[n]);
            for (int n = 0; n <= 15; ++n) {
                for (int p = 0; p <= 2; ++p)
                    note(QStringLiteral("PROYOSAN[%1][%2]").arg(p).arg(n), x.PROYOSAN[p][n] == y.PROYOSAN[p][n]);
                note(QStringLiteral("PROJISSEKI[%1]").arg(n), x.PROJISSEKI[n] == y.PROJISSEKI[n]);
                note(QStringLiteral("PROJISSEKIKBN[%1]").arg(n), x.PROJISSEKIKBN[n] == y.PROJISSEKIKBN[n]);
            }
        };
        for (int i = 0; i <= a.high(); ++i) {
            compare(i, -1, a[i], b[i]);
            for (int j = 0; j < std::min(a[i].HOJOUTIWAKE.length(), b[i].HOJOUTIWAKE.length()); ++j)
                compare(i, j, a[i].HOJOUTIWAKE[j], b[i].HOJOUTIWAKE[j]);
        }
        return d;
    }
};

// The three figures a scope's test names for one row: an opening, a slot and a budget or
// actual figure, read from the direct rows.
struct ZCell {
    int row, line;
    const char* field;
    std::int64_t value;
};

Currency zfield(const TBALANCE& r, int line, const QString& f)
{
    const auto get = [&](const auto& t) -> Currency {
        static const QRegularExpression re(QStringLiteral("^(\\w+)\\[(-?\\d+)\\]$"));
        const auto m = re.match(f);
        const QString name = m.captured(1);
        const int i = m.captured(2).toInt();
        if (name == QStringLiteral("KAISIZAN_A"))
            return t.KAISIZAN_A[i];
        if (name == QStringLiteral("EZANDAKA"))
            return t.EZANDAKA[i];
        if (name == QStringLiteral("TZANDAKA"))
            return t.TZANDAKA[i];
        if (name == QStringLiteral("YOSAN"))
            return t.YOSAN[i];
        if (name == QStringLiteral("PROJISSEKI"))
            return t.PROJISSEKI[i];
        if (name == QStringLiteral("PROYOSAN1"))
            return t.PROYOSAN[1][i];
        return t.TOUKI_KISHU;
    };
    return line < 0 ? get(r) : get(r.HOJOUTIWAKE[line]);
}

TEST_F(ZandakaDirectTest, EveryProcedureScopeGivesWhatTheDirectReadingGives)
{
    // Left out of the comparison, as the two paths differ there by design: period 16's
    // budget reaches only the direct rows (YOSAN[16]); the direct reading folds period 4's
    // actual figure into month 3 although month 3 was rewritten, the procedures' reading
    // does not.
    const std::set<QString> k410WithS1 = {QStringLiteral("55.-1 YOSAN[16]"), QStringLiteral("55.-1 PROJISSEKI[3]")};
    const std::set<QString> a4WithS1 = {QStringLiteral("54.-1 YOSAN[16]")};
    struct Case {
        const char* name;
        TCalcSisanhyoSettingRec direct;
        const char* balances;
        const char* budgets;
        std::set<QString> differ;
        std::vector<ZCell> figures;
    };
    const std::vector<Case> cases = {
        {"company with tax",
         scope(0, 0, "", 1, ""),
         "SELECT * FROM SP_KANENDO_ZANDAKA(0, '')",
         "SELECT * FROM SP_YOSAN(0, '')",
         k410WithS1,
         {{51, -1, "KAISIZAN_A[1]", 1500}, {51, -1, "TZANDAKA[-15]", 1660}, {51, -1, "TZANDAKA[0]", 1705},
          {51, -1, "KAISIZAN_A[2]", 700},  {51, -1, "TZANDAKA[-32]", 700},  {51, -1, "TZANDAKA[-16]", 790},
          {51, -1, "KAISIZAN_A[0]", 900},  {51, -1, "TOUKI_KISHU[0]", 900}, {51, -1, "TZANDAKA[4]", 930},
          {52, -1, "KAISIZAN_A[1]", 1530}, {52, -1, "TZANDAKA[0]", 1670},   {52, 0, "TZANDAKA[0]", 1140},
          {52, 1, "KAISIZAN_A[1]", 500},   {55, -1, "YOSAN[1]", 1500},      {55, -1, "YOSAN[16]", 70},
          {55, -1, "PROYOSAN1[1]", 1100},  {55, -1, "PROJISSEKI[1]", 1430}, {55, -1, "PROJISSEKI[2]", 550},
          {55, -1, "PROJISSEKI[3]", 817},  {56, -1, "PROJISSEKI[1]", 440}}},
        {"company without tax",
         scope(0, 1, "", 1, ""),
         "SELECT * FROM SP_KANENDO_ZANDAKA(1, '')",
         "SELECT * FROM SP_YOSAN(1, '')",
         k410WithS1,
         {{51, -1, "TZANDAKA[-15]", 1650},
          {55, -1, "TZANDAKA[0]", 280},
          {55, -1, "PROJISSEKI[1]", 1300},
          {55, -1, "PROJISSEKI[2]", 495},
          {56, -1, "PROJISSEKI[1]", 400}}},
        {"branch S1",
         scope(0, 0, "S1", 1, ""),
         "SELECT * FROM SP_KANENDO_ZANDAKA(0, 'S1')",
         "SELECT * FROM SP_YOSAN(0, 'S1')",
         k410WithS1,
         {{51, -1, "KAISIZAN_A[1]", 1000},
          {51, -1, "TZANDAKA[0]", 1165},
          {52, -1, "KAISIZAN_A[1]", 1030},
          {55, -1, "YOSAN[1]", 1000}}},
        {"branch group SG",
         scope(0, 0, "SG", 0, ""),
         "SELECT * FROM SP_KANENDO_GROUPZANDAKA(0, 'SG')",
         "SELECT * FROM SP_YOSAN_GROUP(0, 'SG')",
         k410WithS1,
         {{51, -1, "KAISIZAN_A[1]", 1500}, {55, -1, "YOSAN[1]", 1500}}},
        {"department 10 of S1 with allocation",
         scope(0, 0, "S1", 1, "10", 1),
         "SELECT * FROM SP_KANENDO_BUMON_ZANDAKA(0, 'S1', '10', 1)",
         "SELECT * FROM SP_YOSAN_BUMON(0, 'S1', '10', 1)",
         k410WithS1,
         {{51, -1, "KAISIZAN_A[1]", 866},
          {51, -1, "EZANDAKA[-15]", 119},
          {51, -1, "TZANDAKA[0]", 990},
          {55, -1, "PROJISSEKI[1]", 1100}}},
        {"the common department of S1 keeps its share",
         scope(0, 0, "S1", 1, "00", 1),
         "SELECT * FROM SP_KANENDO_BUMON_ZANDAKA(0, 'S1', '00', 1)",
         "SELECT * FROM SP_YOSAN_BUMON(0, 'S1', '00', 1)",
         {},
         {{51, -1, "KAISIZAN_A[1]", 50}, {51, -1, "EZANDAKA[-15]", 15}, {55, -1, "PROJISSEKI[1]", 330}}},
        // Every branch shares out its own common department by its own ratio record of the
        // department (S1/10 33.33 %, S2/10 50 %, S1/00 25 %, S2/00 none): the sum of the
        // branches' readings, 800 + 66 + 50 and 100 + 19.
        {"department 10 over every branch with allocation",
         scope(0, 0, "", 1, "10", 1),
         "SELECT * FROM SP_KANENDO_BUMON_ZANDAKA(0, '', '10', 1)",
         "SELECT * FROM SP_YOSAN_BUMON(0, '', '10', 1)",
         k410WithS1,
         {{51, -1, "KAISIZAN_A[1]", 916}, {51, -1, "EZANDAKA[-15]", 119}, {51, -1, "EZANDAKA[-13]", 5}}},
        {"the common department over every branch keeps each branch's share",
         scope(0, 0, "", 1, "00", 1),
         "SELECT * FROM SP_KANENDO_BUMON_ZANDAKA(0, '', '00', 1)",
         "SELECT * FROM SP_YOSAN_BUMON(0, '', '00', 1)",
         {},
         {{51, -1, "KAISIZAN_A[1]", 50}, {51, -1, "EZANDAKA[-15]", 15}, {51, -1, "EZANDAKA[-13]", 0}}},
        {"a branch group without members reads nothing",
         scope(0, 0, "XX", 0, ""),
         "SELECT * FROM SP_KANENDO_GROUPZANDAKA(0, 'XX')",
         "SELECT * FROM SP_YOSAN_GROUP(0, 'XX')",
         {},
         {{51, -1, "KAISIZAN_A[1]", 0}, {52, -1, "KAISIZAN_A[1]", 0}, {55, -1, "YOSAN[1]", 0}}},
        {"department 20 of S2",
         scope(0, 0, "S2", 1, "20"),
         "SELECT * FROM SP_KANENDO_BUMON_ZANDAKA(0, 'S2', '20', 0)",
         "SELECT * FROM SP_YOSAN_BUMON(0, 'S2', '20', 0)",
         {},
         {{51, -1, "KAISIZAN_A[1]", 400}, {51, -1, "TZANDAKA[-14]", 430}, {55, -1, "YOSAN[1]", 500}}},
        {"department 20 over every branch",
         scope(0, 0, "", 1, "20"),
         "SELECT * FROM SP_KANENDO_BUMONGOKEI(0, '20')",
         "SELECT * FROM SP_YOSAN_BUMONGOKEI(0, '20')",
         {},
         {{52, 1, "KAISIZAN_A[1]", 500}, {55, -1, "PROJISSEKI[2]", 550}}},
        {"A4 company",
         scope(1, 0, "", 1, ""),
         "SELECT * FROM SP_KANENDO_ZANDAKA_A4(0, '')",
         "SELECT * FROM SP_YOSAN_A4('')",
         a4WithS1,
         {{51, -1, "KAISIZAN_A[1]", 1500}, {52, -1, "KAISIZAN_A[1]", 1530}, {54, -1, "YOSAN[1]", 1500}}},
        {"A4 branch group SG",
         scope(1, 0, "SG", 0, ""),
         "SELECT * FROM SP_KANENDO_GROUPZANDAKA_A4(0, 'SG')",
         "SELECT * FROM SP_YOSAN_GROUP_A4('SG')",
         a4WithS1,
         {{55, -1, "YOSAN[1]", 300}}},
        {"A4 department 10 of S1 with allocation",
         scope(1, 0, "S1", 1, "10", 1),
         "SELECT * FROM SP_KANENDO_BUMON_ZANDAKA_A4(0, 'S1', '10', 1)",
         "SELECT * FROM SP_YOSAN_BUMON_A4('S1', '10', 1)",
         a4WithS1,
         {{51, -1, "KAISIZAN_A[1]", 866}, {52, -1, "KAISIZAN_A[1]", 1030}}},
        {"A4 department 20 over every branch",
         scope(1, 0, "", 1, "20"),
         "SELECT * FROM SP_KANENDO_BUMONGOKEI_A4(0, '20')",
         "SELECT * FROM SP_YOSAN_BUMONGOKEI_A4('20')",
         {},
         {{51, -1, "KAISIZAN_A[1]", 400}, {54, -1, "YOSAN[1]", 500}}},
        {"A3 branch S2",
         scope(2, 0, "S2", 1, ""),
         "SELECT * FROM SP_KANENDO_ZANDAKA_A3(0, 'S2')",
         "",
         // No budget procedure for A3: the direct budgets are all the difference.
         {QStringLiteral("55.-1 YOSAN[1]")},
         {{51, -1, "KAISIZAN_A[1]", 500}, {52, -1, "KAISIZAN_A[1]", 500}, {55, -1, "YOSAN[1]", 500}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        readDirect(c.direct);
        for (const ZCell& f : c.figures)
            EXPECT_EQ(zfield(rows[f.row], f.line, QString::fromLatin1(f.field)), zu(f.value))
                << f.row << '.' << f.line << ' ' << f.field;
        rtl::DynArray<TBALANCE> procedureRows;
        procedureRows.setLength(rows.length());
        readProcedures(procedureRows, c.direct.LayoutKbn, QString::fromLatin1(c.balances),
                       QString::fromLatin1(c.budgets));
        for (const ZCell& f : c.figures) {
            const std::set<QString>& d = c.differ;
            if (!d.count(QStringLiteral("%1.%2 %3")
                             .arg(f.row)
                             .arg(f.line)
                             .arg(QString::fromLatin1(f.field).replace(QStringLiteral("PROYOSAN1"),
                                                                       QStringLiteral("PROYOSAN[1]"))))) {
                EXPECT_EQ(zfield(procedureRows[f.row], f.line, QString::fromLatin1(f.field)), zu(f.value))
                    << "procedures " << f.row << '.' << f.line << ' ' << f.field;
            }
        }
        const std::set<QString> d = differences(rows, procedureRows);
        EXPECT_EQ(QStringList(d.begin(), d.end()).join(QStringLiteral(", ")).toStdString(),
                  QStringList(c.differ.begin(), c.differ.end()).join(QStringLiteral(", ")).toStdString());
    }
}

TEST_F(ZandakaDirectTest, TheProceduresSkipAClosingPeriodAfterARewrittenMonth)
{
    rtl::DynArray<TBALANCE> procedureRows;
    procedureRows.setLength(rows.length());
    readProcedures(procedureRows, 0, QStringLiteral("SELECT * FROM SP_KANENDO_ZANDAKA(0, 'S1')"),
                   QStringLiteral("SELECT * FROM SP_YOSAN(0, 'S1')"));
    EXPECT_EQ(procedureRows[55].PROJISSEKI[3], zu(777));
    EXPECT_EQ(procedureRows[55].PROJISSEKIKBN[3], 1);
    EXPECT_EQ(procedureRows[55].YOSAN[16], zu(0));
    readDirect(scope(0, 0, "S1", 1, ""));
    EXPECT_EQ(rows[55].PROJISSEKI[3], zu(817));
    EXPECT_EQ(rows[55].YOSAN[16], zu(70));
}

TEST_F(ZandakaDirectTest, AllocationOverTwoBranchesAndTwoDepartmentsCountsNoPastBalanceTwice)
{
    // Passes S1/10, S1/20, S2/10, S2/20 (S3 keeps no departments). K111 of year 1:
    // S1/10 800 + 33.33 % of S1/00's 200 = 866, period 1 100 + 19 (60 x 33.33 %);
    // S2/10 50 % of S2/00's 100 = 50, period 3 5; S2/20 400 + 66 (66.67 % of 100), period 2
    // 30, period 3 6 (66.67 % of 10, truncated).
    TCalcSisanhyoSettingRec group = scope(0, 0, "", 0, "G1", 1, 6);
    group.BGROUP = 0;
    readDirect(group);
    const TBALANCE& k111 = rows[51];
    SCOPED_TRACE(dumpRow(k111, keys[51]).toStdString());
    EXPECT_EQ(k111.KAISIZAN_A[1], zu(1382));
    EXPECT_EQ(k111.EZANDAKA[-15], zu(119));
    EXPECT_EQ(k111.TZANDAKA[-15], zu(1501));
    EXPECT_EQ(k111.EZANDAKA[-13], zu(11));
    EXPECT_EQ(k111.TZANDAKA[0], zu(1547));
    EXPECT_EQ(k111.KAISIZAN_A[2], zu(700));
    EXPECT_EQ(k111.TZANDAKA[-32], zu(700));
    EXPECT_EQ(k111.TZANDAKA[-16], zu(790));
    EXPECT_EQ(k111.KAISIZAN_A[0], zu(900));
    EXPECT_EQ(k111.TOUKI_KISHU, zu(900));
    EXPECT_EQ(k111.EZANDAKA[1], zu(10));
    EXPECT_EQ(k111.TZANDAKA[4], zu(930));
    // Sub-account lines are cleared and summed again like their rows.
    EXPECT_EQ(rows[52].HOJOUTIWAKE[0].TZANDAKA[0], zu(1140));
    EXPECT_EQ(rows[52].HOJOUTIWAKE[1].KAISIZAN_A[1], zu(500));
    // Budgets and actual figures of the group's departments only (S1/00 is not in G1).
    EXPECT_EQ(rows[55].YOSAN[1], zu(1500));
    EXPECT_EQ(rows[55].PROJISSEKI[1], zu(1100));
    EXPECT_EQ(rows[55].PROJISSEKI[2], zu(550));
}

TEST_F(ZandakaDirectTest, WithEntriesFromTheFirstMonthTheCurrentYearsRecordsAddNothing)
{
    // No current period lies before the entries, and the current opening is the one the rows
    // hold (the trial balance's): K111's year-0 record (900) adds nothing to it.
    AccInf.KAISINO = 1;
    buildRows(rows, 0);
    rows[51].TOUKI_KISHU = zu(5);
    rows[51].KAISIZAN_A[0] = zu(5);
    pcReadZandakaDirect(rows, keys, scope(0, 0, "", 1, ""));
    EXPECT_EQ(rows[51].KAISIZAN_A[0], zu(5));
    EXPECT_EQ(rows[51].TOUKI_KISHU, zu(5));
    for (int k = 1; k <= 4; ++k) {
        EXPECT_EQ(rows[51].EZANDAKA[k], zu(0)) << k;
        EXPECT_EQ(rows[51].TZANDAKA[k], zu(0)) << k;
    }
    EXPECT_EQ(rows[51].TZANDAKA[0], zu(1705));
}

TEST_F(ZandakaDirectTest, ASubAccountWithoutALineCountsOnTheAccountRow)
{
    // K131's own part (30) has no line: the row keeps it beside the lines' 1000 and 500.
    readDirect(scope(0, 0, "", 1, ""));
    EXPECT_EQ(rows[52].KAISIZAN_A[1], zu(1530));
    EXPECT_EQ(rows[52].HOJOUTIWAKE[0].KAISIZAN_A[1] + rows[52].HOJOUTIWAKE[1].KAISIZAN_A[1], zu(1500));
}

TEST_F(ZandakaDirectTest, AMixedStatementLineSubtractsItsCreditAccountEverywhere)
{
    // Line 4 holds K410 (credit nature, balance side 1) and K610 (debit nature): K410's
    // past balances, budgets and actual figures are taken off the line, K610's added.
    readDirect(scope(4, 0, "", 1, ""));
    const TBALANCE& line = rows[54];
    SCOPED_TRACE(dumpRow(line, keys[54]).toStdString());
    EXPECT_EQ(line.KAMOKU.DAC, 1);
    EXPECT_EQ(line.EZANDAKA[-15], zu(-300));
    EXPECT_EQ(line.TZANDAKA[0], zu(-300));
    EXPECT_EQ(line.YOSAN[1], zu(300 - 1500));
    EXPECT_EQ(line.YOSAN[4], zu(-50));
    EXPECT_EQ(line.YOSAN[16], zu(-70));
    // A line of debit accounts only adds them: K131 and K190.
    EXPECT_EQ(rows[52].KAISIZAN_A[1], zu(1530));
    EXPECT_EQ(rows[52].TZANDAKA[0], zu(1670));
}

TEST_F(ZandakaDirectTest, ASixMonthPreviousYearEndsInItsLastPeriodOnRowsAndLines)
{
    // The previous year ran from October to March: period 8 is its last; slots -8 to -1
    // are emptied and slot 0 takes the movement since slot -9.
    AccInf.KISHU_A[2] = QDate(2023, 10, 1);
    AccInf.KISHU_A[3] = QDate(2022, 10, 1);
    readDirect(scope(0, 0, "", 1, ""));
    const TBALANCE& row = rows[52];
    const THOJOUTIWAKE& h01 = row.HOJOUTIWAKE[0];
    for (int k = -8; k <= -1; ++k) {
        EXPECT_EQ(row.EZANDAKA[k], zu(0)) << k;
        EXPECT_EQ(row.TZANDAKA[k], zu(0)) << k;
        EXPECT_EQ(h01.EZANDAKA[k], zu(0)) << k;
        EXPECT_EQ(h01.TZANDAKA[k], zu(0)) << k;
    }
    EXPECT_EQ(row.TZANDAKA[-9], zu(1630));
    EXPECT_EQ(row.EZANDAKA[0], zu(40));
    EXPECT_EQ(row.TZANDAKA[0], zu(1670));
    EXPECT_EQ(h01.EZANDAKA[0], zu(40));
    EXPECT_EQ(h01.TZANDAKA[0], zu(1140));
    // The procedures give the year as it was kept; their reading cuts back rows only.
    query->close();
    query->setSql(QStringLiteral("SELECT ZAN08 FROM SP_KANENDO_ZANDAKA(0, '') WHERE KCODE = 'K131' AND HCODE = 'H01' "
                                 "AND NENDO = 1"));
    query->open();
    ASSERT_FALSE(query->eof());
    EXPECT_EQ(query->fieldByName(QStringLiteral("ZAN08")).asCurrency(), zu(40));
    query->close();
}

TEST_F(ZandakaDirectTest, AYearOrPeriodOutOfRangeStopsBothPathsNamingTheAccount)
{
    struct Case {
        const char* name;
        const char* insert;
        const char* undo;
        const char* procedure;
        const char* detail;
    };
    const Case cases[] = {
        {"year 3", "INSERT INTO KAKOZAN (NENDO, SCODE, KCODE, HCODE, BCODE) VALUES (3, 'S1', 'K111', ' ', '10')",
         "DELETE FROM KAKOZAN WHERE NENDO = 3", "SELECT * FROM SP_KANENDO_ZANDAKA(0, '')", "年度3が0～2の範囲外です。"},
        {"period 17", "INSERT INTO KAMOKU_MS (SCODE, KCODE, HCODE, BCODE, MNUM) VALUES ('S1', 'K410', ' ', '10', 17)",
         "DELETE FROM KAMOKU_MS WHERE MNUM = 17", "SELECT * FROM SP_YOSAN(0, '')", "期間17が1～16の範囲外です。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec(QString::fromLatin1(c.insert));
        if (DM->IBTransactionDATSS.inTransaction())
            DM->IBTransactionDATSS.commit();
        buildRows(rows, 0);
        try {
            pcReadZandakaDirect(rows, keys, scope(0, 0, "", 1, ""));
            ADD_FAILURE() << "no error";
        } catch (const ELedgerError& e) {
            EXPECT_EQ(e.text().toStdString(), c.detail);
            const QString frames = e.context().join(QLatin1Char(' '));
            EXPECT_TRUE(frames.contains(QStringLiteral("K1")) || frames.contains(QStringLiteral("K4"))) << e.what();
        }
        query->close();
        query->setSql(QString::fromLatin1(c.procedure));
        EXPECT_THROW(
            {
                query->open();
                while (!query->eof())
                    query->next();
            },
            fb::Error);
        query->close();
        exec(QString::fromLatin1(c.undo));
        if (DM->IBTransactionDATSS.inTransaction())
            DM->IBTransactionDATSS.commit();
    }
}

TEST_F(ZandakaDirectTest, BadSettingsAreRefusedBeforeAnyRead)
{
    struct Case {
        const char* name;
        TCalcSisanhyoSettingRec s;
    };
    TCalcSisanhyoSettingRec layout5 = scope(0, 0, "", 1, "");
    layout5.LayoutKbn = 5;
    TCalcSisanhyoSettingRec previousYearTax = scope(4, 0, "", 1, "");
    previousYearTax.ZenkiZeiAtukai = 0;
    AccInf.TAXDEFUH_A[2] = 2;
    for (const Case& c : {Case{"tax kind 2", scope(0, 2, "", 1, "")}, Case{"layout 5", layout5},
                          Case{"previous year's tax kind 2", previousYearTax}}) {
        SCOPED_TRACE(c.name);
        buildRows(rows, 0);
        rows[51].TOUKI_KISHU = zu(5);
        EXPECT_THROW(pcReadZandakaDirect(rows, keys, c.s), ELedgerError);
        EXPECT_EQ(rows[51].TOUKI_KISHU, zu(5));
    }
    // The procedures refuse a tax kind other than 0 or 1 as well.
    query->close();
    query->setSql(QStringLiteral("SELECT * FROM SP_KANENDO_ZANDAKA(2, '')"));
    EXPECT_THROW(query->open(), fb::Error);
    query->close();
}

} // namespace
