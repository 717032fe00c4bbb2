// The account and sub-account lists: branch and whole-data-set fills, the balance-sheet,
// group and exclusion filters, extra fields (with those of the department list), the
// sub-account and department test, and the failure handling.
#include "SettingsFixture.h"

#include "data/BumonList.h"
#include "data/KamokuList.h"

#include <functional>

namespace {

// Fixture for the account and sub-account list tests: a connected data set with two branches, two
// department rows, five accounts, their sub-accounts, and the KAMOKU_SZ rows that tie each account
// to a branch.
class KamokuListTest : public SettingsDbTest {
protected:
    void SetUp() override
    {
        SettingsDbTest::SetUp();
        connectDataSet();
        // Accounts 100 and 200 (balance sheet, group 1000), 500 (profit and loss, group
        // 5000), 600 (profit and loss, 6000) and the sundry account 999 (9000, marked P).
        // Branch 01: 100, 200 with sub-accounts H1 and H2, 500, 999. Branch 02: 100 with
        // department 20, 200 with sub-account H3, 500 with department 20 and sub-account
        // H1, 600.
        const char* statements[] = {
            "INSERT INTO SISETUMST(SCODE,SNAME,BUMEX) VALUES('01','A',0)",
            "INSERT INTO SISETUMST(SCODE,SNAME,BUMEX) VALUES('02','B',1)",
            "INSERT INTO BUMONMST(BCODE,BNAME) VALUES(' ','')",
            "INSERT INTO BUMONMST(BCODE,BNAME) VALUES('20','D20')",
            "INSERT INTO KAMOKUMST(KCODE,USERCODE,GROUPM0,KNAME,KKANA,BPFLG,TAX_LCODE,TAX_RCODE,ZEIRITUKBN,XSTR) "
            "VALUES('K1','100','1000','Cash','KANA1','B',10,20,1,'x1')",
            "INSERT INTO KAMOKUMST(KCODE,USERCODE,GROUPM0,KNAME,KKANA,BPFLG,TAX_LCODE,TAX_RCODE,ZEIRITUKBN,XSTR) "
            "VALUES('K2','200','1000','Dep\"o','KA\"NA2','B',11,21,0,'x2')",
            "INSERT INTO KAMOKUMST(KCODE,USERCODE,GROUPM0,KNAME,KKANA,BPFLG,TAX_LCODE,TAX_RCODE,ZEIRITUKBN,XSTR) "
            "VALUES('K5','500','5000','Sales','KANA5','P',12,22,2,'x5')",
            "INSERT INTO KAMOKUMST(KCODE,USERCODE,GROUPM0,KNAME,KKANA,BPFLG,TAX_LCODE,TAX_RCODE,ZEIRITUKBN,XSTR) "
            "VALUES('K6','600','6000','Cost','KANA6','P',13,23,0,'x6')",
            "INSERT INTO KAMOKUMST(KCODE,USERCODE,GROUPM0,KNAME,KKANA,BPFLG,TAX_LCODE,TAX_RCODE,ZEIRITUKBN,XSTR) "
            "VALUES('K9','999','9000','Sundry','KANA9','P',NULL,NULL,0,'x9')",
            "INSERT INTO HOJOMST(KCODE,HCODE,HNAME) VALUES('K1',' ','')",
            "INSERT INTO HOJOMST(KCODE,HCODE,HNAME) VALUES('K2',' ','')",
            "INSERT INTO HOJOMST(KCODE,HCODE,HNAME,HKANA,TAX_LCODE,TAX_RCODE,ZEIRITUKBN,XSTR) "
            "VALUES('K2','H1','Bank \"A\"','HK\"1',30,40,1,'h1')",
            "INSERT INTO HOJOMST(KCODE,HCODE,HNAME,HKANA,TAX_LCODE,TAX_RCODE,ZEIRITUKBN,XSTR) "
            "VALUES('K2','H2','Bank B','HK2',31,41,0,'h2')",
            "INSERT INTO HOJOMST(KCODE,HCODE,HNAME,HKANA,TAX_LCODE,TAX_RCODE,ZEIRITUKBN,XSTR) "
            "VALUES('K2','H3','Bank C','HK3',32,42,0,'h3')",
            "INSERT INTO HOJOMST(KCODE,HCODE,HNAME) VALUES('K5',' ','')",
            "INSERT INTO HOJOMST(KCODE,HCODE,HNAME,XSTR) VALUES('K5','H1','Shop','s1')",
            "INSERT INTO HOJOMST(KCODE,HCODE,HNAME) VALUES('K6',' ','')",
            "INSERT INTO HOJOMST(KCODE,HCODE,HNAME) VALUES('K9',' ','')",
            "INSERT INTO KAMOKU_SZ(SCODE,KCODE,HCODE,BCODE) VALUES('01','K1',' ',' ')",
            "INSERT INTO KAMOKU_SZ(SCODE,KCODE,HCODE,BCODE) VALUES('01','K2',' ',' ')",
            "INSERT INTO KAMOKU_SZ(SCODE,KCODE,HCODE,BCODE) VALUES('01','K2','H1',' ')",
            "INSERT INTO KAMOKU_SZ(SCODE,KCODE,HCODE,BCODE) VALUES('01','K2','H2',' ')",
            "INSERT INTO KAMOKU_SZ(SCODE,KCODE,HCODE,BCODE) VALUES('01','K5',' ',' ')",
            "INSERT INTO KAMOKU_SZ(SCODE,KCODE,HCODE,BCODE) VALUES('01','K9',' ',' ')",
            "INSERT INTO KAMOKU_SZ(SCODE,KCODE,HCODE,BCODE) VALUES('02','K1',' ','20')",
            "INSERT INTO KAMOKU_SZ(SCODE,KCODE,HCODE,BCODE) VALUES('02','K2','H3',' ')",
            "INSERT INTO KAMOKU_SZ(SCODE,KCODE,HCODE,BCODE) VALUES('02','K5',' ','20')",
            "INSERT INTO KAMOKU_SZ(SCODE,KCODE,HCODE,BCODE) VALUES('02','K5','H1',' ')",
            "INSERT INTO KAMOKU_SZ(SCODE,KCODE,HCODE,BCODE) VALUES('02','K6',' ',' ')",
        };
        // One tax master row for each tax code that accounts K1 to K6 carry: 10 to 13 on the left
        // and 20 to 23 on the right. The sub-account codes 30 to 42 get no row.
        for (int code : {10, 11, 12, 13, 20, 21, 22, 23})
            testkit::execSql(dat(), QStringLiteral("INSERT INTO TAXMST(TAX_CODE,TAX_NAME) VALUES(%1,'T')").arg(code));
        // The statements run one at a time in array order, so each sub-account row and branch row
        // comes after the account it names.
        for (const char* s : statements)
            testkit::execSql(dat(), QString::fromUtf8(s));
        // K9 becomes the sundry account. Profit-and-loss fills then leave 999 out although it is
        // marked P, while fills with no balance-sheet flag keep it.
        AccInf.SHOKUTI = QStringLiteral("K9");
    }

    // Collects Item(i) for every index below ItemCount(), the top row included. It serves any list
    // with those two members, here TKamokuList and THojoList.
    template <class L>
    static QStringList lines(const L& l)
    {
        QStringList out;
        for (int i = 0; i < l.ItemCount(); ++i)
            out << l.Item(i);
        return out;
    }
};

// Branch 01 holds K1, K2 (three view rows: blank, H1 and H2), K5 and K9. 600 is missing because
// only branch 02 lists K6.
TEST_F(KamokuListTest, FillsTheAccountsOfABranch)
{
    TKamokuList list;
    list.setTopItem(QStringLiteral(u"全科目"));
    // In this plain form each row is the user code, a colon and the name, and the double quote in
    // "Dep\"o" stays as it is.
    list.Execute(QStringLiteral("01"));
    // One row per account although the view has one per sub-account.
    EXPECT_EQ(lines(list),
              (QStringList{QStringLiteral(u"全科目"), QStringLiteral("100:Cash"), QStringLiteral("200:Dep\"o"),
                           QStringLiteral("500:Sales"), QStringLiteral("999:Sundry")}));
    // Five counts the top row: four accounts plus the text set by setTopItem.
    EXPECT_EQ(list.ItemCount(), 5);
    EXPECT_EQ(list.SCODE(), QStringLiteral("01"));
    // ItemStrings puts a CRLF after every item, so a non-empty list ends with a CRLF too.
    EXPECT_EQ(list.ItemStrings(), lines(list).join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    // The top row has no tax kind.
    EXPECT_EQ(list.ItemLTCODE(0), 910);
    // 910 is what both tax codes give for the top row and for any index outside the list, as the
    // loop below checks.
    EXPECT_EQ(list.ItemRTCODE(0), 910);
    EXPECT_EQ(list.ItemCode(0), QString());
    // Index 1 is account 100, so its group, KCODE, getter code and user code come from the K1
    // master row.
    EXPECT_EQ(list.ItemGCODE(1), QStringLiteral("1000"));
    EXPECT_EQ(list.ItemCode(1), QStringLiteral("K1"));
    EXPECT_EQ(list.ItemGetterCode(1), QStringLiteral("K1"));
    EXPECT_EQ(list.ItemUserCode(1), QStringLiteral("100"));
    // Index 3 is 500 (top row, 100, 200, 500), whose master row holds BPFLG P and ZEIRITUKBN 2.
    EXPECT_EQ(list.ItemBPFlg(3), QStringLiteral("P"));
    EXPECT_EQ(list.ItemLTCODE(1), 10);
    EXPECT_EQ(list.ItemRTCODE(1), 20);
    EXPECT_EQ(list.ItemZeirituKbn(3), 2);
    // Without setExFieldSansyoFlg(true) no extra field is read, so even K1's "x1" reads empty.
    EXPECT_EQ(list.ItemExField(1), QString()); // not asked for
    // Out of range: the defaults.
    for (int i : {-1, 5, 9}) {
        // -1, the count 5 and 9 all fall outside the list, so the item and the name read empty and
        // the rate kind reads 0.
        EXPECT_EQ(list.Item(i), QString());
        EXPECT_EQ(list.ItemName(i), QString());
        EXPECT_EQ(list.ItemLTCODE(i), 910);
        EXPECT_EQ(list.ItemRTCODE(i), 910);
        EXPECT_EQ(list.ItemZeirituKbn(i), 0);
    }
    // GetListIndex looks up a user code and GetListIndex2 a KCODE. Both count the top row, so 500
    // is 3 and K2 is 2.
    EXPECT_EQ(list.GetListIndex(QStringLiteral("500")), 3);
    EXPECT_EQ(list.GetListIndex2(QStringLiteral("K2")), 2);
    EXPECT_EQ(list.GetListIndex(QStringLiteral("777")), -1);
    // The conversions look only at the filled list: K6 is a real account but not in branch 01, so
    // it maps to an empty text.
    EXPECT_EQ(list.KCODEtoUC_KCODE(QStringLiteral("K5")), QStringLiteral("500"));
    EXPECT_EQ(list.UC_KCODEtoKCODE(QStringLiteral("999")), QStringLiteral("K9"));
    EXPECT_EQ(list.UC_KCODEtoKCODE(QStringLiteral("777")), QString());
    EXPECT_EQ(list.KCODEtoUC_KCODE(QStringLiteral("K6")), QString());
    // The fill leaves no transaction open on the data connection and shows no message.
    EXPECT_FALSE(DM->IBTransactionDAT.inTransaction());
    EXPECT_TRUE(messages.messages().empty());
}

// An empty branch lists every account once, 600 and 999 included.
TEST_F(KamokuListTest, WithoutABranchEveryAccountInTheFilterComboForm)
{
    TKamokuList list;
    // In the filter-combo form each row is the quoted user code, kana and name joined by tabs,
    // with double quotes inside a value turned into single quotes: "Dep\"o" reads "Dep'o".
    list.setUseFilterCombo(true);
    list.Execute(QString());
    EXPECT_EQ(
        lines(list),
        (QStringList{QStringLiteral("\"100\"\t\"KANA1\"\t\"Cash\""), QStringLiteral("\"200\"\t\"KA'NA2\"\t\"Dep'o\""),
                     QStringLiteral("\"500\"\t\"KANA5\"\t\"Sales\""), QStringLiteral("\"600\"\t\"KANA6\"\t\"Cost\""),
                     QStringLiteral("\"999\"\t\"KANA9\"\t\"Sundry\"")}));
    // A top item takes the same form, with an empty kana and an empty name.
    list.setTopItem(QStringLiteral("All"));
    list.Execute(QString());
    EXPECT_EQ(list.Item(0), QStringLiteral("\"All\"\t\"\"\t\"\""));
}

// Each case fills a fresh list with one branch, balance-sheet flag, group list and exclusion list,
// then compares the user codes it lists.
TEST_F(KamokuListTest, BalanceSheetGroupAndExclusionFilters)
{
    struct Case {
        QString scode, bp;
        QStringList groups, kinsi, expected;
    };
    // Traced: branch 02 with groups 1000, 5000 and 6000 gives 100, 200, 500 and 600. Groups 5000
    // and 9000 with no flag keep 999, since the sundry account is dropped by the P flag and not by
    // a group filter.
    const Case cases[] = {
        {QStringLiteral("01"), QStringLiteral("B"), {}, {}, {QStringLiteral("100"), QStringLiteral("200")}},
        // Profit and loss leaves out the sundry account without being told.
        {QStringLiteral("01"), QStringLiteral("P"), {}, {}, {QStringLiteral("500")}},
        {QString(), QStringLiteral("P"), {}, {}, {QStringLiteral("500"), QStringLiteral("600")}},
        {QStringLiteral("02"),
         QString(),
         {QStringLiteral("1000"), QStringLiteral("5000"), QStringLiteral("6000")},
         {},
         {QStringLiteral("100"), QStringLiteral("200"), QStringLiteral("500"), QStringLiteral("600")}},
        {QString(),
         QString(),
         {QStringLiteral("5000"), QStringLiteral("9000")},
         {},
         {QStringLiteral("500"), QStringLiteral("999")}},
        {QString(), QStringLiteral("B"), {QStringLiteral("1000")}, {QStringLiteral("K1")}, {QStringLiteral("200")}},
        {QStringLiteral("02"),
         QString(),
         {},
         {QStringLiteral("K1"), QStringLiteral("K6")},
         {QStringLiteral("200"), QStringLiteral("500")}},
        // A quote in a code stays inside its value.
        {QString(), QString(), {QStringLiteral("10'00")}, {}, {}},
        {QString(),
         QString(),
         {},
         {QStringLiteral("K'1"), QStringLiteral("K9")},
         {QStringLiteral("100"), QStringLiteral("200"), QStringLiteral("500"), QStringLiteral("600")}},
    };
    for (const Case& c : cases) {
        // A new list for each case, so no filter carries over from the case before.
        TKamokuList list;
        list.setSelectBP(c.bp);
        list.setSelectGroups(c.groups);
        // The exclusions are KCODEs, not user codes. In the last case K'1 matches nothing and the
        // quote does not break the statement, so only K9, user code 999, goes.
        list.setKinsiKamoku(c.kinsi);
        list.Execute(c.scode);
        QStringList codes;
        for (int i = 0; i < list.ItemCount(); ++i)
            codes << list.ItemUserCode(i);
        // The message prints all four inputs so that a failing case can be told apart.
        EXPECT_EQ(codes, c.expected) << c.scode.toStdString() << " " << c.bp.toStdString() << " "
                                     << c.groups.join(',').toStdString() << " " << c.kinsi.join(',').toStdString();
    }
    EXPECT_TRUE(messages.messages().empty());
}

// fnKamokuListConditions turns the branch, flag, groups and exclusions into condition lines. The
// first line starts with WHERE and each later one with AND.
TEST(KamokuListConditions, TheConditionLinesOfTheStatements)
{
    struct Case {
        QString scode, bp;
        QStringList groups, kinsi, expected;
    };
    const QStringList abc{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    // Traced: branch 01 with groups a, b and c gives the branch line, which uses the :SCODE
    // parameter, and one AND line with the three groups joined by OR. A flag other than B or P,
    // such as "x", adds no line. Quotes in codes are doubled, so K'2 becomes 'K''2'. No line names
    // the sundry account.
    const Case cases[] = {
        {QString(), QString(), {}, {}, {}},
        {QStringLiteral("01"), QString(), {}, {}, {QStringLiteral("WHERE (SCODE=:SCODE)")}},
        {QStringLiteral("01"),
         QString(),
         abc,
         {},
         {QStringLiteral("WHERE (SCODE=:SCODE)"),
          QStringLiteral("AND ((GROUPM0='a') OR(GROUPM0='b') OR(GROUPM0='c'))")}},
        {QStringLiteral("01"),
         QStringLiteral("P"),
         {QStringLiteral("a")},
         {QStringLiteral("K1"), QStringLiteral("K'2")},
         {QStringLiteral("WHERE (SCODE=:SCODE)"), QStringLiteral("AND (BPFLG='P')"),
          QStringLiteral("AND ((GROUPM0='a'))"), QStringLiteral("AND ((KCODE<>'K1') AND(KCODE<>'K''2'))")}},
        {QString(),
         QStringLiteral("B"),
         {},
         {QStringLiteral("K1")},
         {QStringLiteral("WHERE (BPFLG='B')"), QStringLiteral("AND ((KCODE<>'K1'))")}},
        {QString(),
         QStringLiteral("x"),
         abc,
         {},
         {QStringLiteral("WHERE ((GROUPM0='a') OR(GROUPM0='b') OR(GROUPM0='c'))")}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fnKamokuListConditions(c.scode, c.bp, c.groups, c.kinsi), c.expected)
            << c.scode.toStdString() << " " << c.bp.toStdString();
}

// The P flag drops 999. After the flag is cleared and the list filled again, the same list still
// leaves 999 out.
TEST_F(KamokuListTest, TheSundryAccountStaysExcludedAfterAProfitAndLossFill)
{
    TKamokuList list;
    list.setSelectBP(QStringLiteral("P"));
    list.Execute(QString());
    list.setSelectBP(QString());
    list.Execute(QString());
    EXPECT_EQ(list.GetListIndex(QStringLiteral("999")), -1);
    // Four rows, 100, 200, 500 and 600, with no top item.
    EXPECT_EQ(list.ItemCount(), 4);
}

// Branch 02 with a top row gives All, 100, 200, 500 and 600, so index 4 is 600 with "x6" and the
// top row reads empty.
TEST_F(KamokuListTest, ExtraFieldsAreReadAndWritten)
{
    TKamokuList list;
    list.setExFieldSansyoFlg(true);
    list.setTopItem(QStringLiteral("All"));
    list.Execute(QStringLiteral("02"));
    EXPECT_EQ(list.ItemExField(0), QString());
    EXPECT_EQ(list.ItemExField(1), QStringLiteral("x1"));
    EXPECT_EQ(list.ItemExField(2), QStringLiteral("x2"));
    EXPECT_EQ(list.ItemExField(4), QStringLiteral("x6"));

    // UpdateExField takes the user code 500 and writes the XSTR of K5, leaving no transaction
    // open. The list shows the new text only after the next fill, at index 3.
    list.UpdateExField(QStringLiteral("500"), QStringLiteral("COLOR=1\r\n"));
    EXPECT_EQ(testkit::queryValue(dat(), QStringLiteral("SELECT XSTR FROM KAMOKUMST WHERE KCODE='K5'")),
              QStringLiteral("COLOR=1\r\n"));
    EXPECT_FALSE(DM->IBTransactionDAT.inTransaction());
    list.Execute(QStringLiteral("02"));
    EXPECT_EQ(list.ItemExField(3), QStringLiteral("COLOR=1\r\n"));
}

// Each case fills one list with extra fields and compares code=text pairs, so a text on the wrong
// row shows up as a mismatch.
TEST_F(KamokuListTest, ExtraFieldsAreFoundByCodeInEveryList)
{
    // The balance view also lists an account and a sub-account that the masters lack
    // (both sort first), and department group G1 comes before the departments: under a
    // walk in list order each of them would leave the rows after it without a text.
    dat().executeImmediate(QStringLiteral(
        "RECREATE VIEW KAMOKU_VIEW2 AS "
        "SELECT SZ.SCODE, KM.GROUPM0, KM.KCODE, KM.USERCODE, KM.KNAME, KM.BPFLG, KM.KKANA, "
        "KM.TAX_LCODE AS KTAX_LCODE, KM.TAX_RCODE AS KTAX_RCODE, KM.ZEIRITUKBN AS KZEIRITUKBN, "
        "SZ.HCODE, HM.HNAME, HM.HKANA, HM.TAX_LCODE AS HTAX_LCODE, HM.TAX_RCODE AS HTAX_RCODE, "
        "HM.ZEIRITUKBN AS HZEIRITUKBN "
        "FROM KAMOKU_SZ SZ INNER JOIN KAMOKUMST KM ON (KM.KCODE = SZ.KCODE) "
        "INNER JOIN HOJOMST HM ON (HM.KCODE = SZ.KCODE AND HM.HCODE = SZ.HCODE) "
        "UNION SELECT '02', CAST(NULL AS VARCHAR(10)), 'K0', '000', 'Gone', 'B', 'GONE', 0, 0, 0, ' ', '', '', 0, 0, 0 "
        "FROM RDB$DATABASE "
        "UNION SELECT '02', KM.GROUPM0, KM.KCODE, KM.USERCODE, KM.KNAME, KM.BPFLG, KM.KKANA, KM.TAX_LCODE, "
        "KM.TAX_RCODE, KM.ZEIRITUKBN, 'H0', 'Gone', 'GONE', 0, 0, 0 FROM KAMOKUMST KM WHERE KM.KCODE = 'K2'"));
    // Department 10 gets text b10 and 20 gets b20, group G1 holds 10, and SISETUBUM ties 10 to
    // branch 02.
    for (const char* sql :
         {"INSERT INTO BUMONMST(BCODE,BNAME,XSTR) VALUES('10','D10','b10')",
          "UPDATE BUMONMST SET XSTR='b20' WHERE BCODE='20'", "INSERT INTO GROUPMST(GCODE,GNAME) VALUES('G1','Group')",
          "INSERT INTO GROUPLIST(GCODE,BCODE) VALUES('G1','10')",
          "INSERT INTO SISETUBUM(SCODE,BCODE) VALUES('02','10')"})
        testkit::execSql(dat(), QString::fromUtf8(sql));

    // Builds code=text for every row. It is generic, so one lambda serves TKamokuList, THojoList
    // and TBumonList.
    auto texts = [](const auto& l) {
        QStringList out;
        for (int i = 0; i < l.ItemCount(); ++i)
            out << l.ItemCode(i) + QLatin1Char('=') + l.ItemExField(i);
        return out;
    };
    // std::function lets each case build a different list type inside its own fill.
    struct Case {
        const char* what;
        std::function<QStringList()> fill;
        QStringList expected;
    };
    const Case cases[] = {
        {"accounts of branch 02",
         [&] {
             // Branch 02 gives K0 from the view, then K1, K2, K5 and K6. K0 has no master row, so
             // its text is empty.
             TKamokuList l;
             l.setExFieldSansyoFlg(true);
             l.Execute(QStringLiteral("02"));
             return texts(l);
         },
         {QStringLiteral("K0="), QStringLiteral("K1=x1"), QStringLiteral("K2=x2"), QStringLiteral("K5=x5"),
          QStringLiteral("K6=x6")}},
        {"accounts of every branch with a top row",
         [&] {
             // The top row's code and text are both empty, giving "=". K9 is listed because every
             // branch is read.
             TKamokuList l;
             l.setExFieldSansyoFlg(true);
             l.setTopItem(QStringLiteral("All"));
             l.Execute(QString());
             return texts(l);
         },
         {QStringLiteral("="), QStringLiteral("K0="), QStringLiteral("K1=x1"), QStringLiteral("K2=x2"),
          QStringLiteral("K5=x5"), QStringLiteral("K6=x6"), QStringLiteral("K9=x9")}},
        {"sub-accounts of 200 in branch 02",
         [&] {
             // Branch 02 gives H0 from the view, which has no HOJOMST text, then H3.
             THojoList l;
             l.setExFieldSansyoFlg(true);
             l.Execute(QStringLiteral("02"), QStringLiteral("200"));
             return texts(l);
         },
         {QStringLiteral("H0="), QStringLiteral("H3=h3")}},
        {"sub-accounts of 200 in every branch",
         [&] {
             // Every branch gives H0 to H3. K2's blank sub-account row of branch 01 is not listed.
             THojoList l;
             l.setExFieldSansyoFlg(true);
             l.Execute(QString(), QStringLiteral("200"));
             return texts(l);
         },
         {QStringLiteral("H0="), QStringLiteral("H1=h1"), QStringLiteral("H2=h2"), QStringLiteral("H3=h3")}},
        {"departments with their groups first",
         [&] {
             // setGroupAdd(true) puts group G1, with an empty text, before departments 10 and 20.
             // The blank department code is not listed.
             TBumonList l;
             l.setExFieldSansyoFlg(true);
             l.setGroupAdd(true);
             l.Execute(QStringLiteral("02"));
             return texts(l);
         },
         {QStringLiteral("G1="), QStringLiteral("10=b10"), QStringLiteral("20=b20")}},
        {"a branch's departments with their groups first",
         [&] {
             // Execute2 gives only 10, the department that SISETUBUM ties to branch 02, after its
             // group.
             TBumonList l;
             l.setExFieldSansyoFlg(true);
             l.setGroupAdd(true);
             l.Execute2(QStringLiteral("02"));
             return texts(l);
         },
         {QStringLiteral("G1="), QStringLiteral("10=b10")}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.fill(), c.expected) << c.what;
    EXPECT_TRUE(messages.messages().empty());
    EXPECT_FALSE(DM->IBTransactionDAT.inTransaction());
}

TEST_F(KamokuListTest, SubAccountsAndDepartmentsOfAnAccount)
{
    {
        // The answers fit 1 for sub-accounts, 2 for a department and 3 for both. Before any fill
        // no branch narrows the question, so 500 finds both kinds through branch 02.
        TKamokuList list;
        // Without a fill: any branch.
        EXPECT_EQ(list.IsHojoBumon(QStringLiteral("200")), 1);
        EXPECT_EQ(list.IsHojoBumon(QStringLiteral("500")), 3);
        list.Execute(QStringLiteral("02"));
        // In branch 02, 100 has department 20 and no sub-account, giving 2. 600 has only its blank
        // row, giving 0.
        EXPECT_EQ(list.IsHojoBumon(QStringLiteral("100")), 2);
        EXPECT_EQ(list.IsHojoBumon(QStringLiteral("200")), 1);
        EXPECT_EQ(list.IsHojoBumon(QStringLiteral("500")), 3);
        EXPECT_EQ(list.IsHojoBumon(QStringLiteral("600")), 0);
        // After a fill the branch of that fill is asked: in branch 01 account 100 has no
        // department row, so the answer is 0.
        list.Execute(QStringLiteral("01"));
        EXPECT_EQ(list.IsHojoBumon(QStringLiteral("100")), 0);
        EXPECT_FALSE(DM->IBTransactionDAT.inTransaction());
    }

    // An error gives 0 without a report.
    dat().executeImmediate(QStringLiteral("DROP VIEW KAMOKU_VIEW"));
    // With KAMOKU_VIEW gone the question fails on a fresh list, and the failure turns into 0 with
    // no transaction left open.
    TKamokuList list;
    EXPECT_EQ(list.IsHojoBumon(QStringLiteral("200")), 0);
    EXPECT_TRUE(messages.messages().empty());
    EXPECT_FALSE(DM->IBTransactionDAT.inTransaction());
}

TEST_F(KamokuListTest, FailuresAreReportedWhenTheFillStartedTheTransactionAndRaised)
{
    // With KAMOKU_VIEW2 gone both list fills fail. When a fill opened the transaction itself, it
    // shows one message, logs an "Error=" line, closes the transaction and rethrows fb::Error.
    dat().executeImmediate(QStringLiteral("DROP VIEW KAMOKU_VIEW2"));
    TKamokuList accounts;
    THojoList subAccounts;
    EXPECT_THROW(accounts.Execute(QStringLiteral("01")), fb::Error);
    ASSERT_EQ(messages.messages().size(), 1u);
    // The message starts with the account list's own failure sentence. The sub-account list has a
    // different one.
    EXPECT_TRUE(messages.messages()[0].text.startsWith(QStringLiteral(u"科目リストの取得に失敗しました。")));
    // The log entry at index 1 names the class and method of the fill that failed.
    EXPECT_TRUE(accessLog().at(1).startsWith(QStringLiteral("Error=TKamokuList.Execute [")));
    EXPECT_FALSE(DM->IBTransactionDAT.inTransaction());

    // Cleared so that the count below covers only the sub-account fill.
    messages.clear();
    EXPECT_THROW(subAccounts.Execute(QString(), QStringLiteral("200")), fb::Error);
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_TRUE(messages.messages()[0].text.startsWith(QStringLiteral(u"補助リストの取得に失敗しました。")));
    EXPECT_TRUE(accessLog().at(1).startsWith(QStringLiteral("Error=THojoList.Execute [")));

    // Inside a caller's transaction: no report, the transaction stays the caller's.
    messages.clear();
    // With the caller's transaction open neither fill reports anything, and the transaction is
    // still open afterwards for the caller to roll back.
    DM->IBTransactionDAT.startTransaction();
    EXPECT_THROW(accounts.Execute(QString()), fb::Error);
    EXPECT_THROW(subAccounts.Execute(QString(), QStringLiteral("200")), fb::Error);
    EXPECT_TRUE(messages.messages().empty());
    EXPECT_TRUE(DM->IBTransactionDAT.inTransaction());
    DM->IBTransactionDAT.rollback();

    // The update lets its error reach the caller without a report.
    dat().executeImmediate(QStringLiteral("ALTER TABLE KAMOKUMST DROP XSTR"));
    // With XSTR dropped from KAMOKUMST the write fails. It throws fb::Error, shows nothing and
    // leaves no transaction open.
    EXPECT_THROW(accounts.UpdateExField(QStringLiteral("100"), QStringLiteral("x")), fb::Error);
    EXPECT_TRUE(messages.messages().empty());
    EXPECT_FALSE(DM->IBTransactionDAT.inTransaction());
}

TEST_F(KamokuListTest, FillsTheSubAccountsOfAnAccount)
{
    THojoList list;
    list.setTopItem(QStringLiteral("All"));
    // Sub-accounts of 200 in branch 01 are H1 and H2. H3 belongs only to branch 02, and the blank
    // code is not listed.
    list.Execute(QStringLiteral("01"), QStringLiteral("200"));
    EXPECT_EQ(lines(list),
              (QStringList{QStringLiteral("All"), QStringLiteral("H1:Bank \"A\""), QStringLiteral("H2:Bank B")}));
    EXPECT_EQ(list.SCODE(), QStringLiteral("01"));
    EXPECT_EQ(list.USERCODE(), QStringLiteral("200"));
    // The top row gives 910 and rate kind 0. Index 3 is out of range and gives the same defaults
    // with an empty code.
    EXPECT_EQ(list.ItemLTCODE(0), 910);
    EXPECT_EQ(list.ItemRTCODE(0), 910);
    EXPECT_EQ(list.ItemZeirituKbn(0), 0);
    // H1's left tax code 30, H2's right code 41 and H1's rate kind 1 come from HOJOMST, not from
    // K2's master row.
    EXPECT_EQ(list.ItemLTCODE(1), 30);
    EXPECT_EQ(list.ItemRTCODE(2), 41);
    EXPECT_EQ(list.ItemZeirituKbn(1), 1);
    EXPECT_EQ(list.ItemLTCODE(3), 910);
    EXPECT_EQ(list.ItemCode(3), QString());
    // GetListIndex looks up sub-account codes and counts the top row, so H2 is 2. H3 is only in
    // branch 02, so it gives -1.
    EXPECT_EQ(list.GetListIndex(QStringLiteral("H2")), 2);
    EXPECT_EQ(list.GetListIndex(QStringLiteral("H3")), -1);
    EXPECT_FALSE(DM->IBTransactionDAT.inTransaction());

    // Every branch, the filter-combo form, the extra fields from HOJOMST.
    list.setTopItem(QString());
    list.setUseFilterCombo(true);
    list.setExFieldSansyoFlg(true);
    list.Execute(QString(), QStringLiteral("200"));
    // Double quotes inside values become single quotes, as in the account combo form.
    EXPECT_EQ(lines(list), (QStringList{QStringLiteral("\"H1\"\t\"HK'1\"\t\"Bank 'A'\""),
                                        QStringLiteral("\"H2\"\t\"HK2\"\t\"Bank B\""),
                                        QStringLiteral("\"H3\"\t\"HK3\"\t\"Bank C\"")}));
    EXPECT_EQ(list.ItemExField(0), QStringLiteral("h1"));
    EXPECT_EQ(list.ItemExField(2), QStringLiteral("h3"));

    // Unlike TKamokuList's UpdateExField, which takes a user code, this one takes the KCODE and
    // the sub-account code.
    list.UpdateExField(QStringLiteral("K2"), QStringLiteral("H2"), QStringLiteral("new"));
    list.Execute(QString(), QStringLiteral("200"));
    EXPECT_EQ(list.ItemExField(1), QStringLiteral("new"));

    // An account without sub-accounts.
    list.Execute(QString(), QStringLiteral("600"));
    // 600 has only its blank sub-account, so the list is empty and ItemStrings gives an empty text
    // with no lone CRLF.
    EXPECT_EQ(list.ItemCount(), 0);
    EXPECT_EQ(list.ItemStrings(), QString());
}

} // namespace
