// Facility and department filters of the direct trial balance, and the consumption-tax
// sums it adds per period.

#include "LedgerFixture.h"

#include "ledger/shared/DirectFilters.h"
#include "platform/firebird/Transaction.h"

namespace {

Currency units(std::int64_t n) { return Currency::fromUnits(n); }

class DirectFiltersTest : public LedgerFixture {
protected:
    void SetUp() override
    {
        LedgerFixture::SetUp();
        if (HasFatalFailure())
            return;
        // The code '0''4' is an SQL-escaped quote, so the stored facility code is 0'4. G1's
        // members are inserted 03 before 01, which lets the cases check that group members keep
        // the order the database returns rather than code order.
        const char* statements[] = {
            "INSERT INTO SISETUMST (SCODE, DH_JIGYOU) VALUES ('01', 2)",
            "INSERT INTO SISETUMST (SCODE, DH_JIGYOU) VALUES ('02', 4)",
            "INSERT INTO SISETUMST (SCODE, DH_JIGYOU) VALUES ('03', 2)",
            "INSERT INTO SISETUMST (SCODE, DH_JIGYOU) VALUES ('0''4', 6)",
            "INSERT INTO SISETUGROUP (GCODE) VALUES ('G1')",
            "INSERT INTO SISETUGROUP (GCODE) VALUES ('GX')",
            "INSERT INTO GROUPMST (GCODE) VALUES ('BG')",
            "INSERT INTO BUMONMST (BCODE) VALUES ('00')",
            "INSERT INTO BUMONMST (BCODE) VALUES ('10')",
            "INSERT INTO BUMONMST (BCODE) VALUES ('20')",
            "INSERT INTO SISETUGROUPLIST (GCODE, SCODE) VALUES ('G1', '03')",
            "INSERT INTO SISETUGROUPLIST (GCODE, SCODE) VALUES ('G1', '01')",
            "INSERT INTO GROUPLIST (GCODE, BCODE) VALUES ('BG', '20')",
            "INSERT INTO GROUPLIST (GCODE, BCODE) VALUES ('BG', '10')",
        };
        for (const char* s : statements)
            exec(QString::fromUtf8(s));
        // The transaction stays open through each test body; TaxSumsTest::restart commits it and
        // starts a new one.
        DM->IBTransactionDATSS.startTransaction();
        aux = fnNewSql(QStringLiteral("ACCDAT"), true);
        // A null query fails the setup here, so no test body runs without aux.
        ASSERT_TRUE(aux);
    }
    void TearDown() override
    {
        // aux is released before the base fixture's teardown runs.
        aux.reset();
        LedgerFixture::TearDown();
    }

    // The facilities a filter lets through, in code order.
    QStringList facilities(const TCodeFilter& f)
    {
        // With an empty filter no WHERE clause is added, so every facility is read. ORDER BY SCODE
        // makes the result independent of the order in which the filter binds its values.
        auto q = fnNewSql(QStringLiteral("ACCDAT"), true);
        q->setSql(QStringLiteral("SELECT SCODE FROM SISETUMST") +
                  (f.empty() ? QString() : QStringLiteral(" WHERE ") + f.Condition) +
                  QStringLiteral(" ORDER BY SCODE"));
        // Binding follows setSql because the values fill the named parameters that f.Condition
        // puts into the statement.
        f.bind(*q);
        QStringList codes;
        for (q->execQuery(); !q->eof(); q->next())
            codes << q->field(0).asString();
        return codes;
    }

    // The query handed to fnMakeCodeFilter, which uses it to read the members of a group code.
    std::unique_ptr<fb::Sql> aux;
};

TEST_F(DirectFiltersTest, FacilityAndDepartmentFilters)
{
    // In these cases group 1 means a single code and group 0 means a group code. values lists the
    // bound values in bind order.
    const struct {
        const char* kind;
        const char* code;
        int group, dataType, balanceType, jigyo;
        const char* condition;
        QStringList values;
    } cases[] = {
        {"SCODE", "  ", 1, 1, 0, 0, "", {}},
        {"SCODE", "01 ", 1, 1, 0, 0, "(SCODE=:FLTS1)", {"01 "}},
        {"SCODE", "0'4", 1, 1, 0, 0, "(SCODE=:FLTS1)", {"0'4"}},
        // Group members in the order the database returns them (here: as stored).
        {"SCODE", "G1", 0, 1, 0, 0, "(SCODE IN (:FLTS1,:FLTS2))", {"03", "01"}},
        {"SCODE", "GX", 0, 1, 0, 0, "(1=0)", {}},
        {"SCODE", "", 0, 1, 0, 0, "", {}},
        {"SCODE", "G1", 0, 3, 1, 2, "(SCODE IN (:FLTS1,:FLTS2))", {"01", "03"}},
        {"SCODE", "G1", 0, 3, 1, 4, "(SCODE IN (:FLTS1))", {"02"}},
        {"SCODE", "G1", 0, 3, 1, 8, "(1=0)", {}},
        {"SCODE", "G1", 0, 3, 1, 3, "(SCODE IN (:FLTS1,:FLTS2))", {"03", "01"}}, // not a division
        {"SCODE", "G1", 0, 3, 0, 2, "(SCODE IN (:FLTS1,:FLTS2))", {"03", "01"}}, // not balance type 1
        {"SCODE", "G1", 0, 1, 1, 2, "(SCODE IN (:FLTS1,:FLTS2))", {"03", "01"}}, // not medical data
        {"BCODE", "10", 1, 1, 0, 0, "(BCODE=:FLTB1)", {"10"}},
        {"BCODE", "BG", 0, 3, 1, 2, "(BCODE IN (:FLTB1,:FLTB2))", {"20", "10"}},
        {"BCODE", "SCODE", 0, 1, 0, 0, "(1=0)", {}},
        {"KCODE", "01", 1, 1, 0, 0, "", {}},
    };
    // The cases show these rules. A blank single code gives no condition, and "01 " keeps its
    // trailing space. The empty group GX gives (1=0) so that nothing matches. An empty group code
    // gives no filter. With data type 3, balance type 1 and division 2, the members become the
    // facilities whose DH_JIGYOU is 2 (01, 03 in code order), and G1 is then ignored. For example,
    // division 4 yields 02, which is not in G1, and division 8 yields nothing. Departments always
    // keep their group order. The kind KCODE gets no filter.
    for (const auto& c : cases) {
        TCalcSisanhyoSettingRec s;
        const QString code = QString::fromUtf8(c.code);
        s.SCODE = s.BCODE = code;
        s.SGROUP = s.BGROUP = c.group;
        s.BalanceType = c.balanceType;
        s.JigyoKbn = c.jigyo;
        // AccInf is set for each case because the filter depends on the data type. Only data type
        // 3 uses brztDunholt.
        AccInf.DATATYPE = c.dataType;
        AccInf.ZaimuDataType = c.dataType == 3 ? brztDunholt : brztBasic;
        const TCodeFilter f = fnMakeCodeFilter(QString::fromLatin1(c.kind), s, *aux);
        SCOPED_TRACE(testing::Message() << c.kind << " '" << c.code << "' " << c.group << " " << c.dataType << " "
                                        << c.balanceType << " " << c.jigyo);
        EXPECT_EQ(f.Condition, QString::fromLatin1(c.condition));
        QStringList values;
        // Values holds name/value pairs, and only the values are compared.
        for (const auto& [name, v] : f.Values)
            values << v;
        EXPECT_EQ(values, c.values);
    }
}

TEST_F(DirectFiltersTest, FiltersSelectTheirFacilities)
{
    TCalcSisanhyoSettingRec s;
    s.SGROUP = 1;
    s.SCODE = QStringLiteral("0'4"); // a quote in a code is only a character
    EXPECT_EQ(facilities(fnMakeCodeFilter(QStringLiteral("SCODE"), s, *aux)), QStringList{QStringLiteral("0'4")});
    s.SGROUP = 0;
    s.SCODE = QStringLiteral("G1");
    // The filter binds 03 before 01, but facilities() sorts by code.
    EXPECT_EQ(facilities(fnMakeCodeFilter(QStringLiteral("SCODE"), s, *aux)),
              (QStringList{QStringLiteral("01"), QStringLiteral("03")}));
    s.SCODE = QStringLiteral("GX"); // an empty group reads nothing, not everything
    EXPECT_TRUE(facilities(fnMakeCodeFilter(QStringLiteral("SCODE"), s, *aux)).isEmpty());
    s.SCODE = QString();
    // An empty code reads all four seeded facilities.
    EXPECT_EQ(facilities(fnMakeCodeFilter(QStringLiteral("SCODE"), s, *aux)).size(), 4);

    // Combined filters keep both sets of values apart.
    s.SCODE = QStringLiteral("G1");
    s.BGROUP = 1;
    s.BCODE = QStringLiteral("10");
    const TCodeFilter both =
        fnMakeCodeFilter(QStringLiteral("SCODE"), s, *aux) && fnMakeCodeFilter(QStringLiteral("BCODE"), s, *aux);
    // The two conditions are joined with AND. Each parameter name is distinct (FLTS1, FLTS2,
    // FLTB1), so the two sides cannot overwrite each other's values.
    EXPECT_EQ(both.Condition, QStringLiteral("(SCODE IN (:FLTS1,:FLTS2)) AND (BCODE=:FLTB1)"));
    // Three values: two facilities of G1 and one department.
    EXPECT_EQ(both.Values.size(), 3u);
}

// Adds a second query, sql2, for the pass state. KAMOKU_TAX rows are inserted per test.
class TaxSumsTest : public DirectFiltersTest {
protected:
    void SetUp() override
    {
        DirectFiltersTest::SetUp();
        if (HasFatalFailure())
            return;
        sql2 = fnNewSql(QStringLiteral("ACCDAT"), true);
        ASSERT_TRUE(sql2);
    }
    void TearDown() override
    {
        sql2.reset();
        DirectFiltersTest::TearDown();
    }
    // kar and kas are spliced into the SQL as numeric literals, so decimals such as "5.5" can be
    // stored.
    void tax(const char* scode, const char* bcode, int kubun, int mnum, const char* kar, const char* kas)
    {
        exec(QStringLiteral("INSERT INTO KAMOKU_TAX (SCODE, BCODE, KKUBUN, MNUM, KAR, KAS) "
                            "VALUES ('%1', '%2', %3, %4, %5, %6)")
                 .arg(QString::fromLatin1(scode), QString::fromLatin1(bcode))
                 .arg(kubun)
                 .arg(mnum)
                 .arg(QString::fromLatin1(kar), QString::fromLatin1(kas)));
    }
    // Builds a pass state for facility 01 and the given department. SFilter is kept apart from the
    // combined Filter: the common-department case below expects the facility filter to be used
    // with department 00.
    TDirectPassState pass(const char* bcode)
    {
        // Aggregate initialisation: sql2 goes into the first member and the rest are
        // value-initialised.
        TDirectPassState p{*sql2, {}, {}, {}, {}, {}, {}};
        p.Setting.SGROUP = 1;
        p.Setting.SCODE = QStringLiteral("01");
        p.Setting.BGROUP = 1;
        p.Setting.BCODE = QString::fromLatin1(bcode);
        p.SFilter = fnMakeCodeFilter(QStringLiteral("SCODE"), p.Setting, *aux);
        p.Filter = p.SFilter && fnMakeCodeFilter(QStringLiteral("BCODE"), p.Setting, *aux);
        return p;
    }
    // Commits the inserted tax rows and opens a fresh transaction before they are summed.
    void restart()
    {
        DM->IBTransactionDATSS.commit();
        DM->IBTransactionDATSS.startTransaction();
    }
    std::unique_ptr<fb::Sql> sql2;
};

TEST_F(TaxSumsTest, SumsOfTheKindAndTheFiltersAreAddedPerPeriod)
{
    // The row for 01/10, kind 1, period 1 is the only one matched in that period, so KarSum[1] = 1
    // + 100 = 101 and KasSum[1] = 30. The rows for the other department, the other facility, the
    // other kind and department 00 are all left out.
    tax("01", "10", 1, 1, "100", "30");
    tax("01", "10", 1, 16, "5.5", "0");
    tax("01", "20", 1, 1, "1000", "1000"); // another department
    tax("02", "10", 1, 1, "1000", "1000"); // another facility
    tax("01", "10", 2, 1, "7", "7");       // the other kind
    tax("01", "00", 1, 2, "40", "10");     // the common department
    restart();
    TDirectPassState p = pass("10");
    p.KarSum[1] = units(1);
    pcAddTaxSums(p, 1, QStringLiteral("10"), false);
    EXPECT_EQ(p.KarSum[1], units(101));
    EXPECT_EQ(p.KasSum[1], units(30));
    EXPECT_EQ(p.KarSum[16], units(5)); // truncated to whole units
    EXPECT_TRUE(p.KarSum[2].isZero());

    // The common department of an allocating pass: facility filter and department "00",
    // weighted by the pass's ratios.
    TDirectPassState q = pass("10");
    // Only period 2 has a ratio, and department 00's only row is in period 2: 40 × 0.3333 = 13.332
    // becomes 13, and 10 × 0.3333 = 3.333 becomes 3.
    q.Haibun.fill(0.0);
    q.Haibun[2] = 0.3333;
    pcAddTaxSums(q, 1, QStringLiteral("00"), true);
    EXPECT_EQ(q.KarSum[2], units(13)); // 13.332
    EXPECT_EQ(q.KasSum[2], units(3));  // 3.333
    // Department 10's period-1 row is not read in a call for department 00.
    EXPECT_TRUE(q.KarSum[1].isZero());
}

TEST_F(TaxSumsTest, WeightedSumsAreTruncatedTowardZero)
{
    const struct {
        const char* sum;
        double weight;
        std::int64_t added;
    } cases[] = {{"100", 0.999999, 99}, {"-1", 0.5, 0}, {"-100", 0.999999, -99}, {"3", 1.0, 3}, {"0.9999", 1.0, 0}};
    for (const auto& c : cases) {
        // Each case starts from an empty table, so exactly one row is summed.
        exec(QStringLiteral("DELETE FROM KAMOKU_TAX"));
        tax("01", "10", 2, 3, c.sum, "0");
        restart();
        TDirectPassState p = pass("10");
        // Every period gets the same weight, so the row's period 3 is weighted too.
        p.Haibun.fill(c.weight);
        pcAddTaxSums(p, 2, QStringLiteral("10"), true);
        EXPECT_EQ(p.KarSum[3], units(c.added)) << c.sum << " x " << c.weight;
    }
}

TEST_F(TaxSumsTest, APeriodOutsideTheYearAndAnOverflowAreErrors)
{
    // Period 17 lies outside the 16 periods of the year.
    tax("01", "10", 1, 17, "1", "1");
    restart();
    TDirectPassState p = pass("10");
    EXPECT_THROW(pcAddTaxSums(p, 1, QStringLiteral("10"), false), rtl::RangeError);

    exec(QStringLiteral("DELETE FROM KAMOKU_TAX"));
    tax("01", "10", 1, 1, "900000000000000", "0");
    restart();
    TDirectPassState big = pass("10");
    // 900000000000000 × 100 exceeds what Currency can hold.
    big.Haibun.fill(100.0);
    EXPECT_THROW(pcAddTaxSums(big, 1, QStringLiteral("10"), true), CurrencyOverflow);
    TDirectPassState sum = pass("10");
    // Adding the row's one unit to a raw value one below the int64 maximum overflows the sum.
    sum.KarSum[1] = Currency::fromRaw(std::numeric_limits<std::int64_t>::max() - 1);
    EXPECT_THROW(pcAddTaxSums(sum, 1, QStringLiteral("10"), false), CurrencyOverflow);
}

} // namespace
