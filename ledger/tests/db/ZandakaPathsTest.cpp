// The balance reading of a sub-account on a data set as the schema makes it: every balance row
// of the hand-worked ledger (HandLedger.h) came with the past-balance records the schema's
// trigger adds (years 0 to 2, opening 0), and they stay. Read through the engine's door with
// the procedures (balance type 0) and straight from the tables (balance type 6), the account
// with sub-accounts (K131: lines H01 and H02, and H09 without a line) has the same row and the
// same lines, field for field. A department group read department by department (balance
// type 4) gives the direct path's lines too, whichever department holds which sub-account,
// their past-balance openings added up over the departments.

#include "HandLedger.h"

#include "common/AccInf.h"
#include "ledger/BalanceEngineOperations.h"
#include "testkit/FbTest.h"

#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

using TFields = std::vector<std::pair<QString, QString>>;

// Every figure of a row or of a sub-account line that a balance reading fills, by name: the
// one table both comparisons use. The row adds its codes, its class and its breakdown count.
template <class T>
TFields balanceFields(const T& t)
{
    TFields f;
    const auto text = [&f](const QString& name, const QString& value) { f.emplace_back(name, value); };
    const auto money = [&f](const QString& name, Currency value) {
        f.emplace_back(name, QString::number(value.raw()));
    };
    const auto series = [&](const char* name, const auto& a, int first, int last) {
        for (int i = first; i <= last; ++i)
            money(QStringLiteral("%1[%2]").arg(QLatin1String(name)).arg(i), a[i]);
    };
    if constexpr (std::is_same_v<T, TBALANCE>) {
        text(QStringLiteral("KCODE"), t.KAMOKU.KCODE);
        text(QStringLiteral("GROUPM1"), t.KAMOKU.GROUPM1);
        text(QStringLiteral("GROUPM2"), t.KAMOKU.GROUPM2);
        text(QStringLiteral("USERCODE"), t.KAMOKU.USERCODE);
        text(QStringLiteral("KNAME"), t.KAMOKU.KNAME);
        text(QStringLiteral("BPFLG"), t.KAMOKU.BPFLG);
        text(QStringLiteral("DAC"), QString::number(t.KAMOKU.DAC));
        text(QStringLiteral("HOJONUM"), QString::number(t.HOJONUM));
        text(QStringLiteral("lines"), QString::number(t.HOJOUTIWAKE.length()));
        money(QStringLiteral("KKousei"), t.KKousei);
        series("KOUSEI", t.KOUSEI, -32, 16);
        series("YKOUSEI", t.YKOUSEI, 0, 16);
    } else {
        text(QStringLiteral("HCODE"), t.HCODE);
        text(QStringLiteral("HNAME"), t.HNAME);
    }
    money(QStringLiteral("KAISIZAN"), t.KAISIZAN);
    money(QStringLiteral("TOUKI_KISHU"), t.TOUKI_KISHU);
    series("KAISIZAN_A", t.KAISIZAN_A, 0, 2);
    series("KARSUM", t.KARSUM, 1, 16);
    series("KASSUM", t.KASSUM, 1, 16);
    series("EZANDAKA", t.EZANDAKA, -32, 16);
    series("TZANDAKA", t.TZANDAKA, -32, 16);
    series("YOSAN", t.YOSAN, 0, 16);
    for (int y = 0; y <= 2; ++y)
        series(qPrintable(QStringLiteral("PROYOSAN%1").arg(y)), t.PROYOSAN[y], 0, 15);
    series("PROJISSEKI", t.PROJISSEKI, 0, 15);
    for (int i = 0; i <= 15; ++i)
        text(QStringLiteral("PROJISSEKIKBN[%1]").arg(i), QString::number(t.PROJISSEKIKBN[i]));
    return f;
}

// "name: procedures / direct" for every field that differs, under the row or line's label.
QStringList fieldDifferences(const QString& label, const TFields& procedures, const TFields& direct)
{
    QStringList d;
    for (std::size_t i = 0; i < procedures.size() && i < direct.size(); ++i)
        if (procedures[i].second != direct[i].second)
            d << QStringLiteral("%1 %2: %3 / %4")
                     .arg(label, procedures[i].first, procedures[i].second, direct[i].second);
    return d;
}

class ZandakaPathsTest : public HandLedger {
protected:
    // The engine's balance reading of the whole company (standard layout, amounts including
    // tax) by the given path; the account row of K131.
    TBALANCE readK131(int balanceType) { return readAccount("K131", balanceType, QStringLiteral(" ")); }

    // The account's row of the reading of the given department (or department group).
    TBALANCE readAccount(const char* kcode, int balanceType, const QString& bcode)
    {
        clearRows();
        pcReadZandaka(rows, keys, QStringLiteral(" "), bcode, 0, balanceType, 0, 0, 0, 0, 2, 0);
        for (int i = KAMOKU_STARTNUM; i <= rows.high(); ++i)
            if (rows[i].KAMOKU.KCODE == QLatin1String(kcode))
                return rows[i];
        ADD_FAILURE() << "no row for " << kcode;
        return TBALANCE();
    }
};

TEST_F(ZandakaPathsTest, BothPathsGiveTheSameSubAccountRowOnTheSchemasOwnRows)
{
    // The trigger's records are there: every balance row has its three years, and the year-0
    // records of K131 open at 0.
    EXPECT_EQ(
        testkit::queryRows(other, QStringLiteral("SELECT COUNT(*) FROM KAKOZAN K JOIN KAMOKU_SZ Z ON "
                                                 "(Z.SCODE = K.SCODE AND Z.KCODE = K.KCODE AND Z.HCODE = K.HCODE "
                                                 "AND Z.BCODE = K.BCODE)")),
        QStringList{QString::number(3 * testkit::queryRows(other, QStringLiteral("SELECT * FROM KAMOKU_SZ")).size())});
    EXPECT_EQ(
        testkit::queryRows(other, QStringLiteral("SELECT COUNT(*), SUM(IIF(KISHU = 0, 1, 0)) FROM KAKOZAN "
                                                 "WHERE KCODE = 'K131' AND NENDO = 0")),
        testkit::queryRows(other, QStringLiteral("SELECT COUNT(*), COUNT(*) FROM KAMOKU_SZ WHERE KCODE = 'K131'")));

    // KAISINO 1: the year-0 records add nothing, the trial balance's openings stand on the row
    // and on the lines (H01: S1/10 2000 and S1/00 100; H02: 700). KAISINO 4: the current
    // opening is the year-0 records' (0 for K131) on both paths.
    struct Case {
        int kaisino;
        std::int64_t h01, h02;
    };
    for (const Case c : {Case{1, 2100, 700}, Case{4, 0, 0}}) {
        SCOPED_TRACE(c.kaisino);
        AccInf.KAISINO = c.kaisino;
        exec(QStringLiteral("UPDATE ACCDEF1 SET KAISINO = %1 WHERE REC = 1").arg(c.kaisino));
        const TBALANCE procedures = readK131(0);
        const TBALANCE direct = readK131(6);

        QStringList d = fieldDifferences(QStringLiteral("row"), balanceFields(procedures), balanceFields(direct));
        ASSERT_EQ(procedures.HOJOUTIWAKE.length(), direct.HOJOUTIWAKE.length());
        for (int j = 0; j < procedures.HOJOUTIWAKE.length(); ++j)
            d << fieldDifferences(QStringLiteral("line %1").arg(procedures.HOJOUTIWAKE[j].HCODE),
                                  balanceFields(procedures.HOJOUTIWAKE[j]), balanceFields(direct.HOJOUTIWAKE[j]));
        EXPECT_TRUE(d.isEmpty()) << d.join(QLatin1Char('\n')).toStdString();

        // The own part " " has a line of its own beside H01 and H02.
        const auto line = [&](const char* hcode) -> const THOJOUTIWAKE& {
            for (int j = 0; j < direct.HOJOUTIWAKE.length(); ++j)
                if (direct.HOJOUTIWAKE[j].HCODE == QLatin1String(hcode))
                    return direct.HOJOUTIWAKE[j];
            throw std::logic_error(std::string("no line ") + hcode);
        };
        ASSERT_EQ(direct.HOJOUTIWAKE.length(), 3);
        const THOJOUTIWAKE& h01 = line("H01");
        const THOJOUTIWAKE& h02 = line("H02");
        EXPECT_EQ(h01.TOUKI_KISHU, Currency::fromUnits(c.h01));
        EXPECT_EQ(h01.KAISIZAN_A[0], Currency::fromUnits(c.h01));
        EXPECT_EQ(h02.TOUKI_KISHU, Currency::fromUnits(c.h02));
        EXPECT_EQ(h02.KAISIZAN_A[0], Currency::fromUnits(c.h02));
        if (c.kaisino == 1) {
            EXPECT_EQ(direct.TOUKI_KISHU, direct.KAISIZAN);
            EXPECT_EQ(direct.KAISIZAN_A[0], direct.KAISIZAN);
            EXPECT_EQ(h01.TOUKI_KISHU, h01.KAISIZAN);
        }
    }
}

// The lines of a row by code, in the order the row holds them.
QStringList lineCodes(const TBALANCE& row)
{
    QStringList codes;
    for (const THOJOUTIWAKE& l : row.HOJOUTIWAKE)
        codes << l.HCODE;
    return codes;
}

TEST_F(ZandakaPathsTest, ADepartmentGroupKeepsEverySubAccountOfEveryDepartment)
{
    // Department group G1 reads department 10, then department 20. Each account below holds
    // its sub-accounts in the departments its case names (branch S1 for 10, S2 for 20), with
    // an opening and a debit in period 2 of its own per balance row.
    struct Holding {
        const char* hcode;
        const char* bcode;
    };
    struct Case {
        const char* what;
        const char* kcode;
        std::vector<Holding> holdings;
        QStringList codes; // the lines the direct path gives, in its order
    };
    const Case cases[] = {
        {"sub-accounts in different departments (the ledger's own K131)", "K131", {}, {" ", "H01", "H02"}},
        {"the same sub-accounts, the second department's first in code order",
         "K132",
         {{"J02", "10"}, {"J01", "20"}, {"J02", "20"}},
         {"J01", "J02"}},
        {"a second department with more sub-accounts than the first",
         "K133",
         {{"L01", "10"}, {"L01", "20"}, {"L02", "20"}, {"L03", "20"}},
         {"L01", "L02", "L03"}},
        {"sub-accounts in one department, the account's own part alone in the other",
         "K134",
         {{"M02", "10"}, {"M01", "10"}, {" ", "20"}},
         {" ", "M01", "M02"}},
        {"the own part alone in the first department, a sub-account in the second",
         "K135",
         {{" ", "10"}, {"N01", "20"}},
         {" ", "N01"}},
    };
    AccInf.KAISINO = 1;
    exec(QStringLiteral("UPDATE ACCDEF1 SET KAISINO = 1 WHERE REC = 1"));
    account("K132", "132", "1130", "未収入金", "B", 1, 1, 2, 2, 2);
    account("K133", "133", "1130", "立替金", "B", 1, 1, 2, 2, 2);
    account("K134", "134", "1130", "仮払金", "B", 1, 1, 2, 2, 2);
    account("K135", "135", "1130", "前渡金", "B", 1, 1, 2, 2, 2);
    // G2 holds the departments of G1 in the other order.
    exec(QStringLiteral("INSERT INTO GROUPMST (GCODE) VALUES ('G2')"));
    exec(QStringLiteral("INSERT INTO GROUPLIST (GCODE, BCODE) VALUES ('G2', '20')"));
    exec(QStringLiteral("INSERT INTO GROUPLIST (GCODE, BCODE) VALUES ('G2', '10')"));
    int amount = 0;
    QStringList named;
    for (const Case& c : cases)
        for (const Holding& h : c.holdings) {
            const QString key = QLatin1String(c.kcode) + QLatin1Char('/') + QLatin1String(h.hcode);
            if (!named.contains(key) && qstrcmp(h.hcode, " ") != 0) {
                named << key;
                exec(QStringLiteral("INSERT INTO HOJOMST (KCODE, HCODE, HNAME) VALUES ('%1', '%2', '%3')")
                         .arg(QLatin1String(c.kcode), QLatin1String(h.hcode),
                              QString::fromUtf8("取引先") + QLatin1String(h.hcode)));
            }
            const char* branch = qstrcmp(h.bcode, "10") == 0 ? "S1" : "S2";
            amount += 100;
            balance(branch, c.kcode, h.hcode, h.bcode, amount, amount);
            month(branch, c.kcode, h.hcode, h.bcode, 2, qPrintable(QStringLiteral("KAR_NUK = %1").arg(amount + 7)));
        }

    for (const char* groupCode : {"G1", "G2"})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + ", group " + groupCode);
            const TBALANCE group = readAccount(c.kcode, 4, QLatin1String(groupCode));
            const TBALANCE direct = readAccount(c.kcode, 6, QLatin1String(groupCode));

            // The codes in the order the row holds them (code order, the own part first),
            // whatever the order of the group's departments.
            const auto codes = [](const TBALANCE& row) { return lineCodes(row).join(QLatin1Char('|')).toStdString(); };
            ASSERT_EQ(codes(direct), c.codes.join(QLatin1Char('|')).toStdString());
            EXPECT_EQ(codes(group), codes(direct));
            EXPECT_EQ(group.HOJONUM, group.HOJOUTIWAKE.length());

            QStringList d;
            for (int i = 0; i < group.HOJOUTIWAKE.length() && i < direct.HOJOUTIWAKE.length(); ++i)
                d << fieldDifferences(QStringLiteral("line %1").arg(group.HOJOUTIWAKE[i].HCODE),
                                      balanceFields(group.HOJOUTIWAKE[i]), balanceFields(direct.HOJOUTIWAKE[i]));
            EXPECT_TRUE(d.isEmpty()) << d.join(QLatin1Char('\n')).toStdString();
            // The rows' own figures agree as well: no record was read as an account of its own.
            EXPECT_EQ(group.KAISIZAN, direct.KAISIZAN);
            EXPECT_EQ(group.TZANDAKA[16], direct.TZANDAKA[16]);
            // The lines add up to the row on both paths (K131's H09, which the master does not
            // hold, is in the row only).
            if (qstrcmp(c.kcode, "K131") == 0)
                continue;
            for (const TBALANCE* row : {&group, &direct}) {
                Currency opening, closing;
                for (const THOJOUTIWAKE& l : row->HOJOUTIWAKE) {
                    opening += l.KAISIZAN;
                    closing += l.TZANDAKA[16];
                }
                EXPECT_EQ(opening, row->KAISIZAN);
                EXPECT_EQ(closing, row->TZANDAKA[16]);
            }
        }
}

// A sub-account held by two departments has past-balance records in each: the line's
// openings are the sum of its departments' records, as the row's are, on the group's path
// as on the direct one, whichever department the group reads first (year 1 always, year 0
// once entries start after the first month). With years of twelve months the two paths give
// the row and its lines field for field alike.
TEST_F(ZandakaPathsTest, ADepartmentGroupAddsItsDepartmentsOpeningsOnTheLines)
{
    account("K132", "132", "1130", "未収入金", "B", 1, 1, 2, 2, 2);
    // G2 holds the departments of G1 in the other order.
    exec(QStringLiteral("INSERT INTO GROUPMST (GCODE) VALUES ('G2')"));
    exec(QStringLiteral("INSERT INTO GROUPLIST (GCODE, BCODE) VALUES ('G2', '20')"));
    exec(QStringLiteral("INSERT INTO GROUPLIST (GCODE, BCODE) VALUES ('G2', '10')"));
    const struct {
        const char* hcode;
        const char* bcode;
        int amount;
    } holdings[] = {{"J01", "10", 100}, {"J02", "10", 200}, {"J02", "20", 300}, {"J03", "20", 400}};
    for (const char* hcode : {"J01", "J02", "J03"})
        exec(QStringLiteral("INSERT INTO HOJOMST (KCODE, HCODE, HNAME) VALUES ('K132', '%1', '%2')")
                 .arg(QLatin1String(hcode), QString::fromUtf8("取引先") + QLatin1String(hcode)));
    for (const auto& h : holdings)
        balance(qstrcmp(h.bcode, "10") == 0 ? "S1" : "S2", "K132", h.hcode, h.bcode, h.amount, h.amount);
    const struct {
        const char* hcode;
        const char* bcode;
        int nendo;
        int kishu;
    } openings[] = {{"J02", "10", 1, 60}, {"J02", "20", 1, 830},  {"J01", "10", 1, 5},
                    {"J02", "10", 0, 66}, {"J02", "20", 0, 1234}, {"J03", "20", 0, 7}};
    for (const auto& o : openings)
        exec(QStringLiteral("UPDATE KAKOZAN SET KISHU = %1 WHERE KCODE = 'K132' AND HCODE = '%2' AND BCODE = '%3' "
                            "AND NENDO = %4")
                 .arg(o.kishu)
                 .arg(QLatin1String(o.hcode), QLatin1String(o.bcode))
                 .arg(o.nendo));

    // Twelve-month years, so that neither path cuts a previous year back.
    AccInf.SIME = 31;
    AccInf.KISHU = QDate(2026, 4, 1);
    AccInf.zKISHU = QDate(2025, 4, 1);
    AccInf.zzKISHU = QDate(2024, 4, 1);
    AccInf.KISHU_A[1] = AccInf.KISHU;
    AccInf.KISHU_A[2] = AccInf.zKISHU;
    AccInf.KISHU_A[3] = AccInf.zzKISHU;
    for (const int kaisino : {1, 4})
        for (const char* group : {"G1", "G2"}) {
            SCOPED_TRACE("KAISINO " + std::to_string(kaisino) + ", group " + group);
            AccInf.KAISINO = kaisino;
            exec(QStringLiteral("UPDATE ACCDEF1 SET KAISINO = %1 WHERE REC = 1").arg(kaisino));
            const TBALANCE byDepartment = readAccount("K132", 4, QLatin1String(group));
            const TBALANCE direct = readAccount("K132", 6, QLatin1String(group));
            {
                // Field by field, the row and its lines in the order each path holds them.
                EXPECT_EQ(lineCodes(byDepartment), lineCodes(direct));
                QStringList d =
                    fieldDifferences(QStringLiteral("row"), balanceFields(byDepartment), balanceFields(direct));
                for (int i = 0; i < byDepartment.HOJOUTIWAKE.length() && i < direct.HOJOUTIWAKE.length(); ++i)
                    d << fieldDifferences(QStringLiteral("line %1").arg(byDepartment.HOJOUTIWAKE[i].HCODE),
                                          balanceFields(byDepartment.HOJOUTIWAKE[i]),
                                          balanceFields(direct.HOJOUTIWAKE[i]));
                EXPECT_TRUE(d.isEmpty()) << d.join(QLatin1Char('\n')).toStdString();
            }
            for (const THOJOUTIWAKE& l : byDepartment.HOJOUTIWAKE) {
                SCOPED_TRACE(l.HCODE.toStdString());
                for (const THOJOUTIWAKE& m : direct.HOJOUTIWAKE)
                    if (m.HCODE == l.HCODE) {
                        EXPECT_EQ(l.TOUKI_KISHU, m.TOUKI_KISHU);
                        for (int y = 0; y <= 2; ++y)
                            EXPECT_EQ(l.KAISIZAN_A[y], m.KAISIZAN_A[y]) << "year " << y;
                    }
            }
            const auto line = [&](const char* hcode) {
                for (const THOJOUTIWAKE& l : byDepartment.HOJOUTIWAKE)
                    if (l.HCODE == QLatin1String(hcode))
                        return l;
                ADD_FAILURE() << "no line " << hcode;
                return THOJOUTIWAKE();
            };
            EXPECT_EQ(line("J02").KAISIZAN_A[1], Currency::fromUnits(890));
            EXPECT_EQ(line("J01").KAISIZAN_A[1], Currency::fromUnits(5));
            if (kaisino > 1) {
                EXPECT_EQ(line("J02").KAISIZAN_A[0], Currency::fromUnits(1300));
                EXPECT_EQ(line("J02").TOUKI_KISHU, Currency::fromUnits(1300));
            }
            // The lines add up to the row.
            Currency year1;
            for (const THOJOUTIWAKE& l : byDepartment.HOJOUTIWAKE)
                year1 += l.KAISIZAN_A[1];
            EXPECT_EQ(year1, byDepartment.KAISIZAN_A[1]);
        }
}

} // namespace
