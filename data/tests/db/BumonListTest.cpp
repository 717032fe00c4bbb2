// The department list: every department or a branch's own, department groups, the
// common and cost departments, extra fields, the row-type rules and the work groups.
#include "SettingsFixture.h"

#include "data/BumonList.h"

namespace {

class BumonListTest : public SettingsDbTest {
protected:
    void SetUp() override
    {
        SettingsDbTest::SetUp();
        // The inserts below go through dat(), so the base setup and connectDataSet must run before
        // them.
        connectDataSet();
        // Branches 01 and 03 keep departments, 02 does not. Departments " " (none), 00
        // (common), 10, 20 and the cost department 85. Groups G1 (10, 20), G2 (85) and the
        // hidden ^W (10). Branch 01 has 00 and 10, branch 03 has 20 and 85.
        const char* statements[] = {
            "INSERT INTO SISETUMST(SCODE,SNAME,BUMEX) VALUES('01','A',1)",
            "INSERT INTO SISETUMST(SCODE,SNAME,BUMEX) VALUES('02','B',0)",
            "INSERT INTO SISETUMST(SCODE,SNAME,BUMEX) VALUES('03','C',1)",
            "INSERT INTO BUMONMST(BCODE,BNAME) VALUES(' ','')",
            "INSERT INTO BUMONMST(BCODE,BNAME,XSTR) VALUES('00','Common','x00')",
            "INSERT INTO BUMONMST(BCODE,BNAME,XSTR) VALUES('10','Sales','x10')",
            "INSERT INTO BUMONMST(BCODE,BNAME,XSTR) VALUES('20','Ware\"house','x20')",
            "INSERT INTO BUMONMST(BCODE,BNAME,XSTR) VALUES('85','Cost','x85')",
            "INSERT INTO GROUPMST(GCODE,GNAME) VALUES('G1','Front')",
            "INSERT INTO GROUPMST(GCODE,GNAME) VALUES('G2','Back\"end')",
            "INSERT INTO GROUPMST(GCODE,GNAME) VALUES('^W','Work')",
            "INSERT INTO GROUPLIST(GCODE,BCODE) VALUES('G1','10')",
            "INSERT INTO GROUPLIST(GCODE,BCODE) VALUES('G1','20')",
            "INSERT INTO GROUPLIST(GCODE,BCODE) VALUES('G2','85')",
            "INSERT INTO GROUPLIST(GCODE,BCODE) VALUES('^W','10')",
            "INSERT INTO SISETUBUM(SCODE,BCODE) VALUES('01','00')",
            "INSERT INTO SISETUBUM(SCODE,BCODE) VALUES('01','10')",
            "INSERT INTO SISETUBUM(SCODE,BCODE) VALUES('03','20')",
            "INSERT INTO SISETUBUM(SCODE,BCODE) VALUES('03','85')",
        };
        // Statements run in array order, so each GROUPLIST and SISETUBUM row comes after the
        // group, department and branch rows it names.
        for (const char* s : statements)
            testkit::execSql(dat(), QString::fromUtf8(s));
    }

    // Collects Item(i) for each row in index order; an empty list gives an empty QStringList.
    static QStringList lines(const TBumonList& l)
    {
        QStringList out;
        for (int i = 0; i < l.ItemCount(); ++i)
            out << l.Item(i);
        return out;
    }
    // Appends each ItemType as a decimal number, which is one character per row while kinds stay 0
    // to 9; in GroupsComeFirst, "1001111" reads as the top item 1, the two groups 0 and the four
    // departments 1.
    static QString types(const TBumonList& l)
    {
        QString out;
        for (int i = 0; i < l.ItemCount(); ++i)
            out += QString::number(l.ItemType(i));
        return out;
    }
};

TEST_F(BumonListTest, EveryDepartmentOrTheBranchsOwn)
{
    TBumonList list;
    // Branch 01 holds only 00 and 10, yet Execute also lists 20 and 85 from branch 03, and leaves
    // out the blank " " department.
    list.Execute(QStringLiteral("01"));
    // Execute lists departments the branch does not have; never the empty code.
    EXPECT_EQ(lines(list), (QStringList{QStringLiteral("00:Common"), QStringLiteral("10:Sales"),
                                        QStringLiteral("20:Ware\"house"), QStringLiteral("85:Cost")}));
    // SCODE() keeps the branch code last passed to a fill.
    EXPECT_EQ(list.SCODE(), QStringLiteral("01"));
    // Execute2 narrows the list to the branch's SISETUBUM rows, here 00 and 10.
    list.Execute2(QStringLiteral("01"));
    EXPECT_EQ(lines(list), (QStringList{QStringLiteral("00:Common"), QStringLiteral("10:Sales")}));
    // Execute2 runs again after the flag is set, and 00, the common department, then drops out.
    list.setRemoveCommon(true);
    list.Execute2(QStringLiteral("01"));
    EXPECT_EQ(lines(list), (QStringList{QStringLiteral("10:Sales")}));
    // ItemStrings ends every item with CRLF, the last one included.
    EXPECT_EQ(list.ItemStrings(), QStringLiteral("10:Sales\r\n"));
    // A successful fill leaves no transaction open and shows no message.
    EXPECT_FALSE(DM->IBTransactionDAT.inTransaction());
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(BumonListTest, GroupsComeFirst)
{
    TBumonList list;
    // The top item becomes row 0 with its text as given.
    list.setTopItem(QStringLiteral(u"全部門"));
    // Groups come before the departments, each shown as "(code):name".
    list.setGroupAdd(true);
    list.Execute(QStringLiteral("01"));
    // Groups whose code begins with a caret are hidden.
    EXPECT_EQ(lines(list),
              (QStringList{QStringLiteral(u"全部門"), QStringLiteral("(G1):Front"), QStringLiteral("(G2):Back\"end"),
                           QStringLiteral("00:Common"), QStringLiteral("10:Sales"), QStringLiteral("20:Ware\"house"),
                           QStringLiteral("85:Cost")}));
    EXPECT_EQ(types(list), QStringLiteral("1001111"));
    // The branch's own: groups with one of its departments, caret or not.
    list.Execute2(QStringLiteral("01"));
    // Execute2 for 01 keeps G1 and ^W because both hold 10; G2 holds only 85, which belongs to
    // branch 03, so it is left out.
    EXPECT_EQ(lines(list),
              (QStringList{QStringLiteral(u"全部門"), QStringLiteral("(G1):Front"), QStringLiteral("(^W):Work"),
                           QStringLiteral("00:Common"), QStringLiteral("10:Sales")}));
    // GetListIndex compares the trimmed code and the kind.
    EXPECT_EQ(list.GetListIndex(QStringLiteral("10  "), 1), 4);
    // Kind 0 is the group kind, and the leading blank of " G1" is trimmed as well.
    EXPECT_EQ(list.GetListIndex(QStringLiteral(" G1"), 0), 1);
    // No department has the code G1, so kind 1 finds nothing and gives -1.
    EXPECT_EQ(list.GetListIndex(QStringLiteral("G1"), 1), -1);
    // An empty code of kind 1 matches the top item, whose type is 1.
    EXPECT_EQ(list.GetListIndex(QString(), 1), 0);
    // Out of range.
    EXPECT_EQ(list.ItemType(5), -1);
    EXPECT_EQ(list.ItemType(-1), -1);
    EXPECT_EQ(list.ItemCode(5), QString());

    // Each row becomes three quoted, tab-separated fields: the label (the top text, "(code)" for a
    // group, the bare code for a department), the group code, which is empty except on groups, and
    // the name, with a double quote turned into a single one, as in Back"end becoming Back'end.
    list.setUseFilterCombo(true);
    // For branch 03 the groups are G1, through 20, and G2, through 85; ^W holds only 10, so it is
    // not among them.
    list.Execute2(QStringLiteral("03"));
    EXPECT_EQ(lines(list),
              (QStringList{QStringLiteral(u"\"全部門\"\t\"\"\t\"\""), QStringLiteral("\"(G1)\"\t\"G1\"\t\"Front\""),
                           QStringLiteral("\"(G2)\"\t\"G2\"\t\"Back'end\""),
                           QStringLiteral("\"20\"\t\"\"\t\"Ware'house\""), QStringLiteral("\"85\"\t\"\"\t\"Cost\"")}));
}

TEST_F(BumonListTest, ABranchWithoutDepartmentsListsNothingUnlessWhole)
{
    TBumonList list;
    list.setTopItem(QStringLiteral("All"));
    list.setGroupAdd(true);
    // Branch 02 has BUMEX 0, so even the top item and the groups are left out.
    list.Execute(QStringLiteral("02"));
    EXPECT_EQ(list.ItemCount(), 0);
    list.Execute(QStringLiteral("99")); // no such branch
    EXPECT_EQ(list.ItemCount(), 0);
    // The empty fills leave no transaction open either.
    EXPECT_FALSE(DM->IBTransactionDAT.inTransaction());
    // With Zentai set, branch 02 lists the whole: 7 rows, made of the top item, G1, G2 and the
    // four departments, with ^W still hidden.
    list.setZentai(true);
    list.Execute(QStringLiteral("02"));
    EXPECT_EQ(list.ItemCount(), 7);
}

TEST_F(BumonListTest, CostDepartmentsAreLeftOutOnlyInMedicalDataSets)
{
    TBumonList list;
    list.setRemoveGenka(true);
    // The setter alone does not turn the flag on: while ZaimuDataType is not yet brztDunholt,
    // RemoveGenka() still reads false.
    EXPECT_FALSE(list.RemoveGenka());
    list.Execute(QStringLiteral("01"));
    // Without the flag, 85 stays at index 3, after 00, 10 and 20.
    EXPECT_EQ(list.GetListIndex(QStringLiteral("85"), 1), 3);

    AccInf.ZaimuDataType = brztDunholt;
    // Once ZaimuDataType is brztDunholt the same call sticks, and Execute's full list loses 85.
    list.setRemoveGenka(true);
    EXPECT_TRUE(list.RemoveGenka());
    list.Execute(QStringLiteral("01"));
    EXPECT_EQ(lines(list),
              (QStringList{QStringLiteral("00:Common"), QStringLiteral("10:Sales"), QStringLiteral("20:Ware\"house")}));
}

TEST_F(BumonListTest, ExtraFieldsAndAGroupCodeThatIsNoDepartment)
{
    TBumonList list;
    // Fills now also read XSTR, which ItemExField returns by row: row 0 is 00 and row 3 is 85.
    list.setExFieldSansyoFlg(true);
    list.Execute(QStringLiteral("01"));
    EXPECT_EQ(list.ItemExField(0), QStringLiteral("x00"));
    EXPECT_EQ(list.ItemExField(3), QStringLiteral("x85"));
    // With the groups first: a group code that is no department's finds no text, and the
    // departments after it still find theirs.
    list.setGroupAdd(true);
    list.Execute(QStringLiteral("01"));
    QStringList texts;
    // ItemCode gives a group's bare code, without the parentheses of its shown text.
    for (int i = 0; i < list.ItemCount(); ++i)
        texts << list.ItemCode(i) + QLatin1Char('=') + list.ItemExField(i);
    EXPECT_EQ(texts, (QStringList{QStringLiteral("G1="), QStringLiteral("G2="), QStringLiteral("00=x00"),
                                  QStringLiteral("10=x10"), QStringLiteral("20=x20"), QStringLiteral("85=x85")}));

    // UpdateExField writes the whole text into XSTR of department 10, and a separate query reads
    // it back; no transaction is left open afterwards.
    list.UpdateExField(QStringLiteral("10"), QStringLiteral("K=V"));
    EXPECT_EQ(testkit::queryValue(dat(), QStringLiteral("SELECT XSTR FROM BUMONMST WHERE BCODE='10'")),
              QStringLiteral("K=V"));
    EXPECT_FALSE(DM->IBTransactionDAT.inTransaction());
}

TEST_F(BumonListTest, RowTypeRules)
{
    TBumonList list;
    // One BLTypeChosei check: DATATYPE and SITEN_KANRI go into AccInf first, then blType, scode,
    // bcode and bumonType are passed and the result is compared with expected.
    struct Case {
        int dataType, sitenKanri, blType;
        QString scode, bcode;
        int bumonType, expected;
    };
    // With DATATYPE 1 and SITEN_KANRI 0, type 2 becomes 4 for bumonType 0 and 3 for any other
    // bumonType; with SITEN_KANRI 1 and a blank branch, type 0 gives 6 and 0 instead.
    const Case cases[] = {
        {3, 0, 1, QString(), QStringLiteral("10"), 0, 1}, // medical corporation, type 1: always 1
        {3, 0, 1, QString(), QString(), 1, 1},
        {1, 0, 2, QString(), QStringLiteral("10"), 0, 4},
        {1, 0, 2, QString(), QStringLiteral("10"), 1, 3},
        {1, 0, 2, QString(), QStringLiteral("10"), 7, 3}, // any other kind counts as a department
        {1, 0, 2, QString(), QStringLiteral("10"), -1, 3},
        {1, 0, 2, QString(), QStringLiteral("  "), 1, 2}, // blank department: unchanged
        {1, 1, 2, QStringLiteral("01"), QStringLiteral("10"), 0, 4},
        {1, 1, 2, QStringLiteral("01"), QStringLiteral("10"), 1, 3},
        {1, 1, 0, QStringLiteral(" "), QStringLiteral("10"), 0, 6},
        {1, 1, 0, QString(), QStringLiteral("10"), 1, 0},
        {1, 1, 5, QString(), QString(), 1, 5},
        {1, 2, 2, QStringLiteral("01"), QStringLiteral("10"), 1, 2},
    };
    // One list serves every case, and no fill has run on it yet.
    for (const Case& c : cases) {
        AccInf.DATATYPE = c.dataType;
        AccInf.SITEN_KANRI = c.sitenKanri;
        // The streamed values name the failing row in the gtest message.
        EXPECT_EQ(list.BLTypeChosei(c.blType, c.scode, c.bcode, c.bumonType), c.expected)
            << c.dataType << " " << c.sitenKanri << " " << c.blType << " " << c.scode.toStdString() << " "
            << c.bcode.toStdString() << " " << c.bumonType;
    }
    // After a fill for a branch, a blank branch no longer gives the whole-company types.
    list.Execute(QStringLiteral("01"));
    // The fill above ran under the last case's DATATYPE 1 and SITEN_KANRI 2; the globals are set
    // only afterwards, for the checks below.
    AccInf.SITEN_KANRI = 1;
    AccInf.DATATYPE = 1;
    EXPECT_EQ(list.BLTypeChosei(0, QString(), QStringLiteral("10"), 1), 0);
    // Type 2 with bumonType 0 gave 4 for branch "01" before the fill; a blank branch now leaves it
    // at 2.
    EXPECT_EQ(list.BLTypeChosei(2, QString(), QStringLiteral("10"), 0), 2);

    // 0 stays 0 and any other value, 2 or negative, becomes 1, the same split that bumonType 7 and
    // -1 showed above.
    EXPECT_EQ(TBumonList::BumonTypeChosei(0), 0);
    EXPECT_EQ(TBumonList::BumonTypeChosei(1), 1);
    EXPECT_EQ(TBumonList::BumonTypeChosei(2), 1);
    EXPECT_EQ(TBumonList::BumonTypeChosei(-3), 1);

    // Expected IsBumonListSakusei results for one pair of BUMON_KANRI and ZaimuDataType, one
    // character per row type.
    struct Made {
        int bumonKanri;
        TBrZaimuDataType kind;
        QString made; // for the row types 0 to 5
    };
    // With BUMON_KANRI 0 no type builds a list; with 1, types 0 and 2 build one, and type 1 builds
    // one only with brztDunholt.
    const Made made[] = {
        {0, brztBasic, QStringLiteral("000000")},
        {0, brztDunholt, QStringLiteral("000000")},
        {1, brztBasic, QStringLiteral("101000")},
        {1, brztDunholt, QStringLiteral("111000")},
    };
    for (const Made& m : made) {
        AccInf.BUMON_KANRI = m.bumonKanri;
        AccInf.ZaimuDataType = m.kind;
        QString got;
        for (int t = 0; t <= 5; ++t)
            got += TBumonList::IsBumonListSakusei(t) ? QLatin1Char('1') : QLatin1Char('0');
        EXPECT_EQ(got, m.made) << m.bumonKanri << " " << int(m.kind);
    }
}

TEST_F(BumonListTest, WorkGroupsForComparingDepartments)
{
    // Without the cascading key from the groups to their members: a group is deleted with
    // its members all the same, so its code can be used again.
    dat().executeImmediate(QStringLiteral("ALTER TABLE GROUPLIST DROP CONSTRAINT GROUPLIST_C02"));
    TBumonList list;
    // Lines are split on CRLF and empty or blank ones are skipped, so only 10 and 20 become
    // members.
    EXPECT_TRUE(list.InsertTempBumonGroup(QStringLiteral("^T"), QStringLiteral("10\r\n\r\n  \r\n20\r\n")));
    // The work group gets this fixed name, whatever its code.
    EXPECT_EQ(testkit::queryValue(dat(), QStringLiteral("SELECT GNAME FROM GROUPMST WHERE GCODE='^T'")),
              QStringLiteral(u"部門比較ワーク"));
    // Members come back in order, each followed by a bare CR.
    EXPECT_EQ(list.GetBumonKosei(QStringLiteral("^T")), QStringLiteral("10\r20\r"));
    // The same work group made again replaces the first.
    EXPECT_TRUE(list.InsertTempBumonGroup(QStringLiteral("^T"), QStringLiteral("85")));
    // Only 85 remains, so the earlier members went away with the replaced group.
    EXPECT_EQ(list.GetBumonKosei(QStringLiteral("^T")), QStringLiteral("85\r"));
    // Deleting removes the GROUPMST row and its members, so GetBumonKosei then gives an empty
    // string.
    EXPECT_TRUE(list.DeleteTempBumonGroup(QStringLiteral("^T")));
    EXPECT_EQ(testkit::queryRows(dat(), QStringLiteral("SELECT GCODE FROM GROUPMST WHERE GCODE='^T'")), QStringList());
    EXPECT_EQ(list.GetBumonKosei(QStringLiteral("^T")), QString());
    // The fixture's G1 is untouched by the work-group calls.
    EXPECT_EQ(list.GetBumonKosei(QStringLiteral("G1")), QStringLiteral("10\r20\r"));
    EXPECT_FALSE(DM->IBTransactionDAT.inTransaction());

    // A work group that fails part way (its third insert repeats a code, or a code is too
    // long for the table) leaves no half group, in its own transaction or in a caller's;
    // a group of that code made before is as it was. False, nothing shown.
    struct Case {
        // A label streamed into each failure message.
        const char* why;
        // members uses CRLF or bare LF; before is what GetBumonKosei must give after the failure,
        // empty when no group of that code existed.
        QString code, members, before;
        // Whether a transaction is opened on DM before the call, as a caller's would be.
        bool callers;
    };
    // Members separated by a bare LF are split too; the eleven-character code is the one too long.
    const Case cases[] = {
        {"a repeated code", QStringLiteral("^U"), QStringLiteral("10\r\n10"), QString(), false},
        {"a repeated code in a caller's transaction", QStringLiteral("^U"), QStringLiteral("10\r\n10"), QString(),
         true},
        {"a code too long", QStringLiteral("^U"), QStringLiteral("10\n12345678901"), QString(), false},
        {"over a group made before", QStringLiteral("G1"), QStringLiteral("85\n85"), QStringLiteral("10\r20\r"), false},
        {"over a group made before, in a caller's transaction", QStringLiteral("G1"), QStringLiteral("85\n85"),
         QStringLiteral("10\r20\r"), true},
    };
    for (const Case& c : cases) {
        if (c.callers)
            DM->IBTransactionDAT.startTransaction();
        EXPECT_FALSE(list.InsertTempBumonGroup(c.code, c.members)) << c.why;
        // The failure closes only a transaction it opened itself; a caller's stays open for the
        // caller to finish.
        EXPECT_EQ(DM->IBTransactionDAT.inTransaction(), c.callers) << c.why;
        if (c.callers) {
            // The caller's own work goes on in its transaction and is kept.
            EXPECT_TRUE(list.InsertTempBumonGroup(QStringLiteral("^V"), QStringLiteral("20"))) << c.why;
            // Committing and then reading ^V back shows that the caller's transaction still works
            // after the failed insert.
            DM->IBTransactionDAT.commit();
            EXPECT_EQ(list.GetBumonKosei(QStringLiteral("^V")), QStringLiteral("20\r")) << c.why;
            EXPECT_TRUE(list.DeleteTempBumonGroup(QStringLiteral("^V")));
        }
        // queryRows joins columns with '|', so a surviving G1 must still read G1|Front.
        EXPECT_EQ(
            testkit::queryRows(dat(), QStringLiteral("SELECT GCODE,GNAME FROM GROUPMST WHERE GCODE='%1'").arg(c.code)),
            c.before.isEmpty() ? QStringList() : QStringList{c.code + QStringLiteral("|Front")})
            << c.why;
        EXPECT_EQ(list.GetBumonKosei(c.code), c.before) << c.why;
        // Every case ends with no transaction open, since the caller's was committed.
        EXPECT_FALSE(DM->IBTransactionDAT.inTransaction()) << c.why;
    }
    EXPECT_TRUE(messages.messages().empty());

    // A group that another transaction holds: false, nothing shown.
    fb::Transaction holder(&dat());
    // A second transaction on dat() updates G1 and keeps the change uncommitted, so the calls
    // below find G1 locked.
    fb::Sql hold(&dat(), &holder);
    holder.startTransaction();
    hold.setSql(QStringLiteral("UPDATE GROUPMST SET GNAME='x' WHERE GCODE='G1'"));
    hold.execute();
    // Both calls return false with no message, and the insert, which would replace the group,
    // leaves G1 whole.
    EXPECT_FALSE(list.DeleteTempBumonGroup(QStringLiteral("G1")));
    EXPECT_FALSE(list.InsertTempBumonGroup(QStringLiteral("G1"), QStringLiteral("10")));
    holder.rollback();
    // After the rollback G1 still holds 10 and 20.
    EXPECT_EQ(list.GetBumonKosei(QStringLiteral("G1")), QStringLiteral("10\r20\r"));
    EXPECT_TRUE(messages.messages().empty());
    EXPECT_FALSE(DM->IBTransactionDAT.inTransaction());
}

TEST_F(BumonListTest, FailuresAreReportedWhenTheFillStartedTheTransactionAndRaised)
{
    // Without XSTR, a fill that reads extra fields fails at its query.
    dat().executeImmediate(QStringLiteral("ALTER TABLE BUMONMST DROP XSTR"));
    TBumonList list;
    list.setExFieldSansyoFlg(true);
    // Here Execute2 opened the transaction itself, so it reports: one message, an access-log entry
    // at index 1 that begins with the error prefix, and the transaction closed.
    EXPECT_THROW(list.Execute2(QStringLiteral("01")), fb::Error);
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_TRUE(messages.messages()[0].text.startsWith(QStringLiteral(u"部門リストの取得に失敗しました。")));
    EXPECT_TRUE(accessLog().at(1).startsWith(QStringLiteral("Error=TBumonList.Execute [")));
    EXPECT_FALSE(DM->IBTransactionDAT.inTransaction());

    messages.clear();
    // With the caller's transaction open, the same failure raises with no message and leaves the
    // transaction to the caller.
    DM->IBTransactionDAT.startTransaction();
    EXPECT_THROW(list.Execute2(QStringLiteral("01")), fb::Error);
    EXPECT_TRUE(messages.messages().empty());
    EXPECT_TRUE(DM->IBTransactionDAT.inTransaction());
    DM->IBTransactionDAT.rollback();
    // The rows read before the failure stay.
    EXPECT_EQ(list.ItemCount(), 2);
    // Without extra fields, Execute on the same object succeeds again and lists all four
    // departments.
    list.setExFieldSansyoFlg(false);
    list.Execute(QStringLiteral("01"));
    EXPECT_EQ(list.ItemCount(), 4);
}

} // namespace
