// The medical trial balance's row set-up on a medical data set: the facility and
// department look-ups, the total lines by business-division selector and statement kind,
// the keys of the business-division lines, and the account rows mapped from a result set.

#include "MedicalFixture.h"

#include "ledger/medical/GokeiRowsMedical.h"
#include "ledger/medical/KamokuRowsMedical.h"
#include "ledger/medical/LookupsMedical.h"
#include "ledger/shared/LedgerError.h"

namespace {

// Currency from a decimal amount, for example money(20) for 20.
Currency money(double v) { return Currency::fromDouble(v); }

class MedicalRowsTest : public MedicalFixture {
protected:
    // Inserts total lines as ARRAYNUM, KGROUP, PLUSNAME, KESKUBUN, DH_JIGYOU. Row 12 gets two
    // lines, with KESKUBUN 2 and 1. Row 8 has KESKUBUN 1, so the statement kind decides what these
    // rows show.
    void totals()
    {
        const char* lines[] = {
            "1, '1000', '資産の部', 0, 31",
            "2, '1108', '預金', 0, 16",
            "5, '3180', '出資金合計', 0, 16",
            "6, '4180', '医業収益（臨時）', 0, 16",
            "7, '4200', '医業費用', 0, 16",
            "8, '4300', '臨時収益', 1, 16",
            "9, '4480', 'その他医業収益合計', 0, 16",
            "10, '4500', '医業利益', 0, 1",
            "12, '5000', '前', 2, 16",
            "12, '5100', '後', 1, 16",
            "18, '3400', '行18', 0, 16",
            "26, '4610', '病院', 0, 24",
            "28, '4620', '診療所', 0, 20",
            "30, '4630', '介護', 0, 18",
            "31, '4640', 'その他', 0, 17",
            "32, '4700', '事業計', 0, 16",
            "39, '6700', '行39', 0, 16",
            "46, '7000', '行46', 0, 16",
            "53, '7300', '行53', 0, 16",
        };
        for (const char* l : lines)
            exec(
                QStringLiteral("INSERT INTO ACCTOTALNAME (ARRAYNUM, KGROUP, PLUSNAME, KESKUBUN, DH_JIGYOU) VALUES (%1)")
                    .arg(QString::fromUtf8(l)));
    }
    // Doubles single quotes so a code such as S'2 fits in the SQL literal. The facility name is
    // left empty.
    void facility(const char* code, int division)
    {
        exec(QStringLiteral("INSERT INTO SISETUMST (SCODE, SNAME, DH_JIGYOU) VALUES ('%1', '', %2)")
                 .arg(QString::fromLatin1(code).replace(QLatin1Char('\''), QStringLiteral("''")))
                 .arg(division));
    }
    QString name(int r) const { return rows[r].KAMOKU.KNAME; }
    QString key(int r) const { return keys[r].Key; }
};

TEST_F(MedicalRowsTest, LookUpsBindTheirCodesAndListOnlyTheFacilitysDepartments)
{
    // S1 is in division 2 and S'2 in division 8. G1 holds 10, 20 and 30, but S1 keeps only 10 and
    // 30 and S'2 only 20.
    facility("S1", 2);
    facility("S'2", 8);
    exec(QStringLiteral("INSERT INTO GROUPMST (GCODE) VALUES ('G1')"));
    for (const char* b : {"10", "20", "30"})
        exec(QStringLiteral("INSERT INTO BUMONMST (BCODE) VALUES ('%1')").arg(QString::fromLatin1(b)));
    for (const char* b : {"10", "20", "30"})
        exec(QStringLiteral("INSERT INTO GROUPLIST (GCODE, BCODE) VALUES ('G1', '%1')").arg(QString::fromLatin1(b)));
    exec(QStringLiteral("INSERT INTO SISETUBUM (SCODE, BCODE) VALUES ('S1', '10')"));
    exec(QStringLiteral("INSERT INTO SISETUBUM (SCODE, BCODE) VALUES ('S1', '30')"));
    exec(QStringLiteral("INSERT INTO SISETUBUM (SCODE, BCODE) VALUES ('S''2', '20')"));

    // The stale entry shows that the look-up replaces the list rather than appending to it.
    QStringList list{QStringLiteral("stale")};
    // The list is sorted before the check, since the order of the departments isn't tested.
    pcGetGroupBumonList(list, QStringLiteral("S1"), QStringLiteral("G1"));
    list.sort();
    EXPECT_EQ(list, (QStringList{QStringLiteral("10"), QStringLiteral("30")}));
    pcGetGroupBumonList(list, QStringLiteral("S'2"), QStringLiteral("G1"));
    EXPECT_EQ(list, QStringList{QStringLiteral("20")}) << "a quote in a code is bound, not written into the text";
    // An empty facility code or an empty group code leaves the list empty.
    pcGetGroupBumonList(list, QString(), QStringLiteral("G1"));
    EXPECT_TRUE(list.isEmpty());
    pcGetGroupBumonList(list, QStringLiteral("S1"), QString());
    EXPECT_TRUE(list.isEmpty());

    // The facility's DH_JIGYOU value is returned. An empty or unknown code gives 0.
    EXPECT_EQ(fnGetSisetuJigyou(QStringLiteral("S1")), 2);
    EXPECT_EQ(fnGetSisetuJigyou(QStringLiteral("S'2")), 8);
    EXPECT_EQ(fnGetSisetuJigyou(QString()), 0);
    EXPECT_EQ(fnGetSisetuJigyou(QStringLiteral("S9")), 0);
}

TEST_F(MedicalRowsTest, TotalLinesBySelectorAndStatementKind)
{
    totals();
    // The selector and statement kind go straight to pcSetGokeiRowsMedical. The flags say whether
    // rows 2 and 10 get codes and whether entries 1 and 8 keep a key.
    struct Case {
        int selector, kind;
        QString row7, row9;
        bool row2, row10, row1Key, row8Key;
    };
    // Selectors 0 and 255 give rows 7 and 9 other words than the stored PLUSNAME, while 16 and 3
    // keep the stored ones. Selector 1 fills row 10 (DH_JIGYOU 1) instead of row 2. Only statement
    // kind 1 keeps keys on entries 1 and 8.
    const Case cases[] = {
        {0, 2, QStringLiteral(u"事業費用"), QStringLiteral(u"その他事業収益合計"), true, false, false, false},
        {255, 2, QStringLiteral(u"事業費用"), QStringLiteral(u"その他事業収益合計"), true, false, false, false},
        {16, 2, QStringLiteral(u"医業費用"), QStringLiteral(u"その他医業収益合計"), true, false, false, false},
        {3, 1, QStringLiteral(u"医業費用"), QStringLiteral(u"その他医業収益合計"), true, false, true, true},
        {1, 2, QString(), QString(), false, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selector);
        // Codes and keys are reset for each case, so every check sees only what that case's call
        // wrote.
        for (TBALANCE& r : rows)
            r.KAMOKU = TKMKREC();
        pcInitBalanceRecs(rows, keys);
        // The last argument, false, keeps rows 46 to 53.
        pcSetGokeiRowsMedical(rows, keys, c.selector, c.kind, false);
        EXPECT_EQ(name(7), c.row7);
        EXPECT_EQ(name(9), c.row9);
        EXPECT_EQ(!rows[2].KAMOKU.GROUPM1.isEmpty(), c.row2);
        EXPECT_EQ(!rows[10].KAMOKU.GROUPM1.isEmpty(), c.row10);
        EXPECT_EQ(key(1) != HIGH_KEY, c.row1Key) << "statement kind 2 hides entry 1";
        EXPECT_EQ(key(8) != HIGH_KEY, c.row8Key) << "a line of the other statement kind stays hidden";
        if (c.row2) {
            EXPECT_EQ(name(2), QStringLiteral(u"現金及び預金"));
            EXPECT_EQ(rows[2].KAMOKU.BPFLG, QStringLiteral("B"));
            EXPECT_EQ(name(6), QStringLiteral(u"医業収益（臨時）")) << "4180 keeps its words";
            EXPECT_EQ(name(8), QStringLiteral(u"臨時収益")) << "a hidden line keeps its name";
            EXPECT_EQ(rows[8].KAMOKU.GROUPM1, QStringLiteral("4300")) << "a hidden line keeps its codes";
            EXPECT_EQ(rows[7].KAMOKU.BPFLG, QStringLiteral("P"));
            EXPECT_EQ(key(7), QStringLiteral("4200"));
            EXPECT_EQ(keys[7].Rec, 7);
            // Two lines on row 12: the later one's codes and name, the earlier one's key.
            EXPECT_EQ(rows[12].KAMOKU.GROUPM1, QStringLiteral("5100"));
            EXPECT_EQ(name(12), QStringLiteral(u"後"));
            // For statement kind 1, the key is the later line's 5100.
            EXPECT_EQ(key(12), c.kind == 2 ? QStringLiteral("5000") : QStringLiteral("5100"));
        }
        // Rows 18, 32 and 39 get GROUPM1 codes other than the table's: 3400 becomes 3460, 4700
        // becomes 4800, and 6700 becomes 6780.
        EXPECT_EQ(rows[18].KAMOKU.GROUPM1, QStringLiteral("3460"));
        EXPECT_EQ(rows[18].KAMOKU.GROUPR1, QStringLiteral("3460"));
        EXPECT_EQ(rows[32].KAMOKU.GROUPM1, QStringLiteral("4800"));
        EXPECT_EQ(rows[32].KAMOKU.GROUPR1, QStringLiteral("4800"));
        EXPECT_EQ(rows[39].KAMOKU.GROUPM1, QStringLiteral("6780"));
        // Row 39's GROUPR1 keeps the table's 6700 only where row 2 is shown. It stays empty for
        // selector 1.
        EXPECT_EQ(rows[39].KAMOKU.GROUPR1, c.row2 ? QStringLiteral("6700") : QString());
    }
}

TEST_F(MedicalRowsTest, TheCapitalTotalIsNamedByTheCorporateProfile)
{
    totals();
    // The three profile values for 財団社団, 医療法人 and 基金, and the name that row 5 (group 3180) is
    // expected to get.
    struct Case {
        const char16_t* zaidan;
        const char16_t* houjin;
        const char16_t* kikin;
        const char16_t* expected;
    } cases[] = {
        {u"", u"", u"無", u"出資金合計"},     {u"", u"", u"有", u"基金合計"},
        {u"財団", u"", u"有", u"出資金合計"}, {u"", u"社会", u"有", u"出資金合計"},
        {u"", u"特定", u"無", u"出資金合計"},
    };
    // Only the case with 基金 set to 有 and no 財団 or 医療法人 entry renames row 5. Every other mix keeps
    // the stored 出資金合計.
    for (const Case& c : cases) {
        profile(QStringLiteral(u"財団社団"), QString::fromUtf16(c.zaidan));
        profile(QStringLiteral(u"医療法人"), QString::fromUtf16(c.houjin));
        profile(QStringLiteral(u"基金"), QString::fromUtf16(c.kikin));
        // Selector 16 and statement kind 2, without hiding. Only row 5's name is checked, so the
        // rows aren't reset between cases.
        pcSetGokeiRowsMedical(rows, keys, 16, 2, false);
        EXPECT_EQ(name(5), QString::fromUtf16(c.expected)) << QString::fromUtf16(c.kikin).toStdString();
    }
}

TEST_F(MedicalRowsTest, TheHideFlagEmptiesRows46To53)
{
    totals();
    // With the hide flag true, every row from 46 to 53 loses its key, codes and name, while row 7
    // keeps its key.
    pcSetGokeiRowsMedical(rows, keys, 0, 2, true);
    for (int r = 46; r <= 53; ++r) {
        EXPECT_EQ(key(r), HIGH_KEY) << r;
        EXPECT_TRUE(rows[r].KAMOKU.GROUPM1.isEmpty()) << r;
        EXPECT_TRUE(rows[r].KAMOKU.GROUPM2.isEmpty()) << r;
        EXPECT_TRUE(name(r).isEmpty()) << r;
    }
    EXPECT_EQ(key(7), QStringLiteral("4200"));
}

TEST_F(MedicalRowsTest, ALineBeyondTheArraysIsARangeError)
{
    // ARRAYNUM 700 lies past the last index of the 700-row arrays.
    exec(QStringLiteral("INSERT INTO ACCTOTALNAME (ARRAYNUM, KGROUP, PLUSNAME, KESKUBUN, DH_JIGYOU) VALUES "
                        "(700, '9000', 'x', 0, 16)"));
    EXPECT_THROW(pcSetGokeiRowsMedical(rows, keys, 0, 2, false), ELedgerError);
}

TEST_F(MedicalRowsTest, DivisionKeysFollowTheFacilitiesThatExist)
{
    // Rows 26, 28, 30 and 31 stand for divisions 8, 4, 2 and 1. The cases show the total row 32
    // only where two or more of those rows keep a key.
    struct Case {
        std::vector<std::pair<const char*, int>> facilities;
        QStringList shown; // of rows 26, 28, 30, 31, 32
    } cases[] = {
        {{}, {}},
        {{{"A", 8}, {"B", 8}}, {QStringLiteral("26")}},
        {{{"A", 8}, {"B", 4}}, {QStringLiteral("26"), QStringLiteral("28"), QStringLiteral("32")}},
        {{{"A", 12}}, {}}, // two bits count for neither division
        {{{"A", 2}, {"B", 1}, {"C", 12}}, {QStringLiteral("30"), QStringLiteral("31"), QStringLiteral("32")}},
    };
    for (const Case& c : cases) {
        // The facilities are replaced for each case, and the snapshot is refreshed after each
        // change so the reading sees the new table.
        exec(QStringLiteral("DELETE FROM SISETUMST"));
        freshSnapshot();
        for (const auto& [code, division] : c.facilities)
            facility(code, division);
        freshSnapshot();
        TReadingMedical R = reading(0);
        QStringList shown;
        for (const auto& [row, division] : {std::pair{26, 8}, {28, 4}, {30, 2}, {31, 1}}) {
            // The key is set first: fnJigyoRowKey gives it back as it is when a facility has that
            // division, and HIGH_KEY otherwise.
            keys[row].Key = QStringLiteral("46%1").arg(row);
            keys[row].Key = fnJigyoRowKey(R, division, keys[row].Key);
            if (keys[row].Key != HIGH_KEY)
                shown << QString::number(row);
        }
        keys[32].Key = QStringLiteral("4800");
        // The total row's key is derived from the keys already set on the division rows.
        keys[32].Key = fnJigyoTotalRowKey(keys);
        if (keys[32].Key != HIGH_KEY)
            shown << QStringLiteral("32");
        EXPECT_EQ(shown, c.shown) << c.facilities.size();
    }
}

TEST_F(MedicalRowsTest, DivisionKeysWithinAFacilityGroupBindTheGroup)
{
    // Group G'X holds only B (division 2), while A (division 8) stays outside it.
    facility("A", 8);
    facility("B", 2);
    exec(QStringLiteral("INSERT INTO SISETUGROUP (GCODE) VALUES ('G''X')"));
    exec(QStringLiteral("INSERT INTO SISETUGROUPLIST (GCODE, SCODE) VALUES ('G''X', 'B')"));
    TReadingMedical R = reading(0);
    // Inside the group, division 2 keeps the key and division 8 gets HIGH_KEY. The quoted group
    // code is bound as a parameter, and without a group, A still shows division 8.
    EXPECT_EQ(fnJigyoRowKeyInGroup(R, 2, QStringLiteral("G'X"), QStringLiteral("k")), QStringLiteral("k"));
    EXPECT_EQ(fnJigyoRowKeyInGroup(R, 8, QStringLiteral("G'X"), QStringLiteral("k")), HIGH_KEY);
    EXPECT_EQ(fnJigyoRowKey(R, 8, QStringLiteral("k")), QStringLiteral("k"));
}

// ---- account rows

class MedicalAccountRowsTest : public MedicalFixture {
protected:
    void SetUp() override
    {
        MedicalFixture::SetUp();
        if (HasFatalFailure())
            return;
        // read() maps the T_SPRESULT rows of one TAG, in SEQ order, through the same mapping that
        // readProcedure uses for the procedures' result sets.
        createCannedTables();
    }
    int read(const char* tag, int layout, int jigyo = 0)
    {
        query->close();
        query->setSql(QStringLiteral("SELECT * FROM T_SPRESULT WHERE TAG = '%1' ORDER BY SEQ").arg(QLatin1String(tag)));
        TReadingMedical R = reading(layout, jigyo);
        return fnSetKamokuRowsMedical(R);
    }
};

TEST_F(MedicalAccountRowsTest, AnEmptyResultSetFillsNothing)
{
    // With no result rows the mapping returns 60, the row before the first account row, and leaves
    // row 61 blank with HIGH_KEY.
    EXPECT_EQ(read("NONE", 0), 60);
    EXPECT_TRUE(rows[61].KAMOKU.KCODE.isEmpty());
    EXPECT_EQ(keys[61].Key, HIGH_KEY);
}

TEST_F(MedicalAccountRowsTest, GroupCodesByLayoutAndDivision)
{
    // One result row with a distinct code in every group column, so each case shows which column
    // fills which field.
    result(QStringLiteral("G"), 1,
           QStringLiteral("GROUPM1='1100'; GROUPM2='1110'; GROUPR1='2100'; GROUPR2='2110'; GROUPM3='3100'; "
                          "USERCODE='12'; KCODE='K1'; KNAME='a'; BSPL='B'; TAISHAKU=1; SUBREC=7; MSTREC=3"));
    // Layout 0 takes the M1/M2 codes for divisions 0 and 255, the R1/R2 codes for division 2, and
    // none for division 3. Layout 2 with division 4 also takes R1/R2, and layouts 3 and 4 take
    // GROUPM3 for all four fields. The key is the group code plus the padded user code on layout
    // 0, and the second group code plus SUBREC otherwise, for example "2110" + "07".
    struct Case {
        int layout, jigyo;
        const char *m1, *m2, *r1, *r2, *key;
    } cases[] = {
        {0, 0, "1100", "1110", "1100", "1110", "110012  "},
        {0, 255, "1100", "1110", "1100", "1110", "110012  "},
        {0, 2, "2100", "2110", "2100", "2110", "210012  "},
        {2, 4, "2100", "2110", "2100", "2110", "211007"},
        {0, 3, "", "", "", "", "12  "},
        {1, 8, "1100", "1110", "1100", "1110", "111007"},
        {3, 2, "3100", "3100", "3100", "3100", "310007"},
        {4, 0, "3100", "3100", "3100", "3100", "310007"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "layout " << c.layout << " division " << c.jigyo);
        rows[61].KAMOKU = TKMKREC();
        rows[61].WSUBREC = 0;
        EXPECT_EQ(read("G", c.layout, c.jigyo), 61);
        const TKMKREC& k = rows[61].KAMOKU;
        EXPECT_EQ(k.GROUPM1, QLatin1String(c.m1));
        EXPECT_EQ(k.GROUPM2, QLatin1String(c.m2));
        EXPECT_EQ(k.GROUPR1, QLatin1String(c.r1));
        EXPECT_EQ(k.GROUPR2, QLatin1String(c.r2));
        EXPECT_EQ(keys[61].Key, QLatin1String(c.key));
        EXPECT_EQ(keys[61].Rec, 61);
        // SUBREC goes into WSUBREC on every layout except 0.
        EXPECT_EQ(rows[61].WSUBREC, c.layout == 0 ? 0 : 7);
    }
}

TEST_F(MedicalAccountRowsTest, KeysCutOrPadTheUserCodeAndKeepThreeDigitLines)
{
    // Layout 0 keys GROUPM1 with the user code cut or padded to four characters: "123456" gives
    // "1234" and "ab" gives "ab  ". Layout 1 keys GROUPM2 with SUBREC as at least two digits: 123
    // stays "123" and 7 becomes "07".
    result(QStringLiteral("K"), 1,
           QStringLiteral("GROUPM1='1100'; GROUPM2='5100'; USERCODE='123456'; KCODE='K1'; SUBREC=123"));
    result(QStringLiteral("K"), 2,
           QStringLiteral("GROUPM1='1100'; GROUPM2='5100'; USERCODE='ab'; KCODE='K2'; SUBREC=7"));
    read("K", 0);
    EXPECT_EQ(keys[61].Key, QStringLiteral("11001234"));
    EXPECT_EQ(keys[62].Key, QStringLiteral("1100ab  "));
    // The rows are reinitialised before the second read, because the mapping adds into rows that
    // already hold accounts.
    pcInitBalanceRecs(rows, keys);
    read("K", 1);
    EXPECT_EQ(keys[61].Key, QStringLiteral("5100123"));
    EXPECT_EQ(keys[62].Key, QStringLiteral("510007"));
}

TEST_F(MedicalAccountRowsTest, BalancesFollowTheNatureAndDepartmentsAddUp)
{
    // K2 with TAISHAKU 2 is credit-natured: period 1 gives 50 − 30 = 20 on an opening of 100,
    // making 120, and the period-16 debit of 5 brings it to 115. K1 with TAISHAKU 4 is
    // debit-natured: 7 − 2 = 5.
    result(QStringLiteral("D"), 1,
           QStringLiteral("GROUPM1='2100'; KCODE='K2'; KNAME='b'; BSPL='B'; TAISHAKU=2; KAISIZAN=100; KAR01=30; "
                          "KAS01=50; KAR16=5"));
    result(
        QStringLiteral("D"), 2,
        QStringLiteral("GROUPM1='1100'; KCODE='K1'; KNAME='a'; BSPL='B'; TAISHAKU=4; KAISIZAN=10; KAR02=7; KAS02=2"));
    // The rows follow the result order, so K2 (SEQ 1) lands on row 61 ahead of K1.
    EXPECT_EQ(read("D", 0), 62);
    const TBALANCE& c = rows[61];
    EXPECT_EQ(c.KAMOKU.DAC, 2);
    EXPECT_EQ(c.KAMOKU.BPFLG, QStringLiteral("B"));
    EXPECT_EQ(c.EZANDAKA[1], money(20));
    EXPECT_EQ(c.TZANDAKA[1], money(120));
    EXPECT_EQ(c.TZANDAKA[16], money(115));
    EXPECT_EQ(c.EZANDAKA[0], money(100));
    EXPECT_EQ(c.TOUKI_KISHU, money(100));
    EXPECT_EQ(c.KAISIZAN_A[0], money(100));
    EXPECT_EQ(rows[62].EZANDAKA[2], money(5)) << "class 4 is debit-natured";

    // A second department's result set on the same rows adds up.
    EXPECT_EQ(read("D", 0), 62);
    // Reading the same result set again adds onto the filled rows: opening 100 + 100, period-1
    // debits 30 + 30, and balance 120 + 120.
    EXPECT_EQ(rows[61].KAISIZAN, money(200));
    EXPECT_EQ(rows[61].KARSUM[1], money(60));
    EXPECT_EQ(rows[61].TZANDAKA[1], money(240));
    EXPECT_EQ(rows[61].TOUKI_KISHU, money(200));
}

TEST_F(MedicalAccountRowsTest, TheCapitalAccountIsNamedByTheCorporateProfile)
{
    // Two accounts named 資本金, in groups 3110 and 3120. Only the 3110 one may be renamed.
    result(QStringLiteral("C"), 1, QStringLiteral("GROUPM1='3110'; KCODE='K1'; KNAME='資本金'"));
    result(QStringLiteral("C"), 2, QStringLiteral("GROUPM1='3120'; KCODE='K2'; KNAME='資本金'"));
    struct Case {
        const char16_t *zaidan, *kikin, *name;
    } cases[] = {{u"", u"無", u"出資金"}, {u"", u"有", u"基金"}, {u"財団", u"有", u"資本金"}};
    // Without 財団, 基金 無 gives 出資金 and 基金 有 gives 基金. With 財団, the name 資本金 stays.
    for (const Case& c : cases) {
        profile(QStringLiteral(u"財団社団"), QString::fromUtf16(c.zaidan));
        profile(QStringLiteral(u"基金"), QString::fromUtf16(c.kikin));
        read("C", 0);
        EXPECT_EQ(rows[61].KAMOKU.KNAME, QString::fromUtf16(c.name));
        EXPECT_EQ(rows[62].KAMOKU.KNAME, QStringLiteral(u"資本金")) << "only group 3110";
    }
}

TEST_F(MedicalAccountRowsTest, BreakdownsCountTheOwnPartAndKeepOnlyFilledLines)
{
    // K1: HOJCNT 2 and its own part first: three lines. K2: HOJCNT 3 but one record only.
    result(QStringLiteral("B"), 1,
           QStringLiteral("GROUPM1='1100'; KCODE='K1'; TAISHAKU=1; HOJCNT=2; KAISIZAN=60; KAR01=6"));
    result(QStringLiteral("B"), 2, QStringLiteral("KCODE='K1'; HCODE=' '; HNAME=''; KAISIZAN=10; KAR01=1"));
    result(QStringLiteral("B"), 3, QStringLiteral("KCODE='K1'; HCODE='H1'; HNAME='一'; KAISIZAN=20; KAR01=2"));
    result(QStringLiteral("B"), 4, QStringLiteral("KCODE='K1'; HCODE='H2'; HNAME='二'; KAISIZAN=30; KAS01=3"));
    result(QStringLiteral("B"), 5, QStringLiteral("GROUPM1='1200'; KCODE='K2'; TAISHAKU=1; HOJCNT=3; KAISIZAN=5"));
    result(QStringLiteral("B"), 6, QStringLiteral("KCODE='K2'; HCODE='H1'; HNAME='x'; KAISIZAN=5"));
    result(QStringLiteral("B"), 7, QStringLiteral("GROUPM1='1300'; KCODE='K3'; TAISHAKU=1; KAISIZAN=1"));

    // K1 with HOJCNT 2 takes its own part plus H1 and H2 as three lines. K2 claims three but has
    // one record, so it gets one line. K3 lands on row 63.
    EXPECT_EQ(read("B", 0), 63);
    const TBALANCE& k1 = rows[61];
    ASSERT_EQ(k1.HOJONUM, 3);
    ASSERT_EQ(k1.HOJOUTIWAKE.length(), 3);
    EXPECT_EQ(k1.HOJOUTIWAKE[0].HCODE, QStringLiteral(" "));
    EXPECT_EQ(k1.HOJOUTIWAKE[1].HNAME, QStringLiteral(u"一"));
    // H2's opening of 30, less its period-1 credit of 3, gives 27 for the debit-natured K1.
    EXPECT_EQ(k1.HOJOUTIWAKE[2].TZANDAKA[1], money(27));
    // TOUKI_KISHU of H1 is its opening, 20.
    EXPECT_EQ(k1.HOJOUTIWAKE[1].TOUKI_KISHU, money(20));
    const TBALANCE& k2 = rows[62];
    EXPECT_EQ(k2.HOJONUM, 1) << "only the filled line stays";
    EXPECT_EQ(k2.HOJOUTIWAKE.length(), 1);
    EXPECT_EQ(rows[63].KAMOKU.KCODE, QStringLiteral("K3")) << "the next account is not lost";

    // A later department adds into the lines in the same order.
    read("B", 0);
    // H1's opening of 20 is added twice, giving 40, while the line count stays 3.
    EXPECT_EQ(rows[61].HOJOUTIWAKE[1].KAISIZAN, money(40));
    EXPECT_EQ(rows[61].HOJONUM, 3);
}

TEST_F(MedicalAccountRowsTest, AnAccountBeyondTheLastUsableRowIsARangeError)
{
    // 700 rows: rows 61 to 698 take 638 accounts; the last row never takes one.
    exec(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 639) DO BEGIN "
                        "INSERT INTO T_SPRESULT (TAG, SEQ, KCODE, GROUPM1) VALUES ('M', :I, 'K' || :I, '1100'); "
                        "I = I + 1; END END"));
    // The error is caught by hand rather than with EXPECT_THROW, so its text can be checked for
    // the account that didn't fit.
    try {
        read("M", 0);
        FAIL() << "the 639th account was dropped silently";
    } catch (const ELedgerError& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("K639"))) << e.what();
    }
    // Rows up to 698 keep what fitted before the error, and row 699 stays empty.
    EXPECT_EQ(rows[698].KAMOKU.KCODE, QStringLiteral("K638"));
    EXPECT_TRUE(rows[699].KAMOKU.KCODE.isEmpty());

    // With the 639th record gone, 638 accounts remain, and they fill rows 61 to 698.
    exec(QStringLiteral("DELETE FROM T_SPRESULT WHERE SEQ = 639"));
    freshSnapshot();
    // The rows are reinitialised because the mapping adds into rows still holding the previous
    // read.
    pcInitBalanceRecs(rows, keys);
    EXPECT_EQ(read("M", 0), 698);
}

} // namespace
