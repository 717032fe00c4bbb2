// The operators list: filling, and the writes of an operator with his branch permits,
// which span the system and the data-set databases in one two-phase transaction.
#include "BranchData.h"

#include "data/UserList.h"

namespace {

// Adds to the system database three named levels and operators that test each listing rule. Then
// it connects the data-set database and fills it through branchdata::general.
class UserListTest : public SettingsDbTest {
protected:
    void SetUp() override
    {
        SettingsDbTest::SetUp();
        // Operator 1 has a code below 10, and operator 13 has level 7, which has no LEVELNAME row.
        // Operator 15 belongs to group 2, and only operator 11 has SHONIN = 1.
        for (const char* sql : {
                 "INSERT INTO LEVELNAME VALUES(3,'一般')",
                 "INSERT INTO LEVELNAME VALUES(5,'主任')",
                 "INSERT INTO LEVELNAME VALUES(9,'管理者')",
                 "INSERT INTO OPERATOR(GROUPID,OPCODE,OPNAME,JOBLEVEL,PASWORD) VALUES(1,1,'管理',9,'')",
                 "INSERT INTO OPERATOR(GROUPID,OPCODE,OPNAME,JOBLEVEL,PASWORD) VALUES(1,10,'山田',5,'pw10')",
                 "INSERT INTO OPERATOR(GROUPID,OPCODE,OPNAME,JOBLEVEL,PASWORD,SHONIN) VALUES(1,11,'佐藤',9,'',1)",
                 "INSERT INTO OPERATOR(GROUPID,OPCODE,OPNAME,JOBLEVEL,JIMUSHO,OKINIIRI,MYNUMBER_ADM) "
                 "VALUES(1,12,'鈴木',3,1,1,1)",
                 "INSERT INTO OPERATOR(GROUPID,OPCODE,OPNAME,JOBLEVEL) VALUES(1,13,'級なし',7)",
                 "INSERT INTO OPERATOR(GROUPID,OPCODE,OPNAME,JOBLEVEL) VALUES(2,15,'田中',3)",
             })
            testkit::execSql(def(), QString::fromUtf8(sql));
        connectDataSet();
        branchdata::general(dat());
    }
    // Reads the displayed lines through the list's item accessors, in item order.
    static QStringList lines(const TUserList& l)
    {
        QStringList out;
        for (int i = 0; i < l.ItemCount(); ++i)
            out << l.Item(i);
        return out;
    }
    // Returns permits as "L|opcode|branch" for OPLICENSE rows and "D|opcode|branch" for
    // OPDEFSISETU default rows, sorted so that two calls can be compared.
    QStringList permitRows()
    {
        return testkit::queryRows(dat(), QStringLiteral("SELECT 'L',OPCODE,SCODE FROM OPLICENSE UNION ALL "
                                                        "SELECT 'D',OPCODE,SCODE FROM OPDEFSISETU ORDER BY 1,2,3"));
    }
    QStringList operatorRows()
    {
        return testkit::queryRows(def(),
                                  QStringLiteral("SELECT GROUPID,OPCODE,OPNAME,JOBLEVEL,JIMUSHO,SHONIN FROM OPERATOR "
                                                 "ORDER BY 1,2"));
    }
    // Builds a group-1 operator record. siten becomes the permitted branches and def the default
    // branch.
    static TUserListRec op(int code, const char* name, int level, const QStringList& siten, const QString& def)
    {
        TUserListRec r;
        r.GroupID = 1;
        r.CODE = code;
        r.NAME = QString::fromUtf8(name);
        r.Level = level;
        r.Password = QStringLiteral("pw");
        r.UseSiten = siten;
        r.DefSiten = def;
        return r;
    }
};

TEST_F(UserListTest, FillsTheOperatorsOfAGroup)
{
    TUserList list;
    list.setGroupID(1);
    list.Execute();
    // Codes below 10 and operators of a level without a name are not listed.
    EXPECT_EQ(lines(list),
              (QStringList{QStringLiteral(u"10:山田"), QStringLiteral(u"11:佐藤"), QStringLiteral(u"12:鈴木")}));
    // The opcode is GroupID*10000 + code, so group 1 and code 10 give 10010.
    EXPECT_EQ(list.ItemOpCode(0), 10010);
    // Operator 12's JIMUSHO, OKINIIRI and MYNUMBER_ADM columns are 1. They appear as the three
    // flags checked below, and the level name comes from LEVELNAME.
    const TUserListRec suzuki = list.GetUserInfo(12);
    EXPECT_EQ(suzuki.LevelName, QStringLiteral(u"一般"));
    EXPECT_TRUE(suzuki.Accountant && suzuki.EasyMenu && suzuki.MyNumberAdm);
    EXPECT_FALSE(suzuki.SyouninsyaKbn);
    EXPECT_EQ(list.GetUserInfo(10).Password, QStringLiteral("pw10"));
    // Asking for an unlisted code still returns a record, with the list's group filled in.
    EXPECT_EQ(list.GetUserInfo(99).GroupID, 1);

    // A top item and the filter-combo layout give one extra line. Each line is then a quoted code
    // and a quoted name separated by a tab.
    list.setTopItem(QStringLiteral(u"（全員）"));
    list.setUseFilterCombo(true);
    list.Execute();
    EXPECT_EQ(list.ItemCount(), 4);
    EXPECT_EQ(list.Item(0), QStringLiteral(u"\"（全員）\"\t\"\""));
    EXPECT_EQ(list.Item(1), QStringLiteral(u"\"10\"\t\"山田\""));
    // The top item maps to code 0, and asking for code 0 returns a record with level 9.
    EXPECT_EQ(list.GetListIndex(0), 0);
    EXPECT_EQ(list.GetUserInfo(0).Level, 9);

    list.setUseFilterCombo(false);
    // The approver filter keeps only SHONIN = 1. With the filter combo off, the lines go back to
    // the "code:name" form, still headed by the top item.
    list.setSyouninsya(true);
    list.Execute();
    EXPECT_EQ(lines(list), (QStringList{QStringLiteral(u"（全員）"), QStringLiteral(u"11:佐藤")}));

    list.setSyouninsya(false);
    list.setTopItem(QString());
    list.setGroupID(2);
    list.Execute();
    // Group 2 and code 15 give opcode 20015.
    EXPECT_EQ(list.ItemOpCode(0), 20015);
    list.setGroupID(3);
    list.Execute();
    // A group with no operators gives an empty list and empty item strings, with no message.
    EXPECT_EQ(list.ItemCount(), 0);
    EXPECT_EQ(list.ItemStrings(), QString());
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(UserListTest, AnOlderSystemDatabaseWithoutTheNewFlags)
{
    // Dropping the two newer columns models an older schema. The plain listing must still work and
    // read both flags as false.
    def().executeImmediate(QStringLiteral("ALTER TABLE OPERATOR DROP MYNUMBER_ADM, DROP SHONIN"));
    TUserList list;
    list.setGroupID(1);
    list.Execute();
    ASSERT_EQ(list.ItemCount(), 3);
    EXPECT_FALSE(list.GetUserInfo(12).MyNumberAdm);
    EXPECT_FALSE(list.GetUserInfo(11).SyouninsyaKbn);
    EXPECT_TRUE(messages.messages().empty());

    // Asking for approvers there fails: reported when the list started its transaction,
    // silent inside the caller's.
    list.setSyouninsya(true);
    // The list now uses the module's system transaction. Because the caller already started it,
    // the failure below produces no message.
    list.SetTransaction(&DM->IBTransactionDEF, 0);
    DM->IBTransactionDEF.startTransaction();
    list.Execute();
    EXPECT_TRUE(messages.messages().empty());
    DM->IBTransactionDEF.commit();
    // After the commit, the list starts the transaction itself. It reports the failure, leaves the
    // list empty and ends the transaction.
    list.Execute();
    EXPECT_EQ(list.ItemCount(), 0);
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_TRUE(messages.messages()[0].text.startsWith(QStringLiteral(u"ユーザーリストの取得に失敗しました。")));
    EXPECT_FALSE(DM->IBTransactionDEF.inTransaction());
}

TEST_F(UserListTest, OperatorsAreWrittenWithTheirPermits)
{
    TUserList list;
    list.setGroupID(1);
    ASSERT_TRUE(list.InsertUser(op(20, "高橋", 5, {QStringLiteral("01"), QStringLiteral("03")}, QStringLiteral("03"))));
    // InsertUser reloads the list. Operators 10, 11 and 12 come first, so 20 is at index 3.
    EXPECT_EQ(list.GetListIndex(20), 3); // reloaded
    // Each permitted branch becomes an L row under opcode 10020, and the default branch becomes a
    // D row.
    EXPECT_TRUE(permitRows().contains(QStringLiteral("L|10020|01")));
    EXPECT_TRUE(permitRows().contains(QStringLiteral("L|10020|03")));
    EXPECT_TRUE(permitRows().contains(QStringLiteral("D|10020|03")));
    // The permits are loaded into the record only after GetSiyouSiten is called.
    list.GetSiyouSiten(20);
    EXPECT_EQ(list.GetUserInfo(20).UseSiten, (QStringList{QStringLiteral("01"), QStringLiteral("03")}));
    EXPECT_EQ(list.GetUserInfo(20).DefSiten, QStringLiteral("03"));

    // Accountants and level 9 are never restricted: no permit rows.
    TUserListRec accountant = op(21, "会計", 3, {QStringLiteral("01")}, QStringLiteral("01"));
    accountant.Accountant = true;
    ASSERT_TRUE(list.InsertUser(accountant));
    ASSERT_TRUE(list.InsertUser(op(22, "部長", 9, {QStringLiteral("01")}, QStringLiteral("01"))));
    // Codes below 10 are written but never listed.
    ASSERT_TRUE(list.InsertUser(op(5, "補助", 3, {}, QString())));
    EXPECT_EQ(list.GetListIndex(5), -1);
    for (const QString& row : permitRows())
        EXPECT_FALSE(row.contains(QStringLiteral("|10021|")) || row.contains(QStringLiteral("|10022|")))
            << row.toStdString();

    // A new code moves the permits; the empty default branch is the company.
    ASSERT_TRUE(list.UpdateUser(20, op(25, "高橋", 5, {QStringLiteral("02")}, QString())));
    QStringList rows = permitRows();
    EXPECT_FALSE(rows.contains(QStringLiteral("L|10020|01")));
    EXPECT_TRUE(rows.contains(QStringLiteral("L|10025|02")));
    EXPECT_TRUE(rows.contains(QStringLiteral("D|10025|")));
    // The row reads GroupID|code|name|level|JIMUSHO|SHONIN, with both flags written as 0.
    EXPECT_TRUE(operatorRows().contains(QStringLiteral(u"1|25|高橋|5|0|0")));
    // Becoming unrestricted keeps the permit rows.
    ASSERT_TRUE(list.UpdateUser(25, op(25, "高橋", 9, {}, QString())));
    EXPECT_TRUE(permitRows().contains(QStringLiteral("L|10025|02")));
    // Deleting removes them.
    ASSERT_TRUE(list.DeleteUser(25));
    EXPECT_EQ(list.GetListIndex(25), -1);
    rows = permitRows();
    for (const QString& row : rows)
        EXPECT_FALSE(row.contains(QStringLiteral("|10025|"))) << row.toStdString();
    // Rows of other operators, such as those of 10010, are kept by the delete.
    EXPECT_TRUE(rows.contains(QStringLiteral("L|10010|01"))); // others keep theirs
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(UserListTest, TheTwoDatabaseWriteIsAllOrNothing)
{
    // A permit row for opcode 10030 is inserted before the insert of code 30. Because the insert
    // removes his old permits first, permitsBefore can match only if that removal is rolled back
    // too.
    testkit::execSql(dat(), QStringLiteral("INSERT INTO OPLICENSE(OPCODE,SCODE) VALUES(10030,'02')"));
    const QStringList operatorsBefore = operatorRows();
    const QStringList permitsBefore = permitRows();
    TUserList list;
    list.setGroupID(1);
    list.Execute();

    // The data set refuses a permit for a branch it does not have, after the operator
    // row and the removal of his old permits were written.
    EXPECT_FALSE(
        list.InsertUser(op(30, "失敗", 5, {QStringLiteral("01"), QStringLiteral("99")}, QStringLiteral("01"))));
    EXPECT_EQ(operatorRows(), operatorsBefore);
    EXPECT_EQ(permitRows(), permitsBefore);
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_TRUE(messages.messages()[0].text.startsWith(QStringLiteral(u"ユーザーの追加に失敗しました。")));
    // Entry 1 of the access log records the failure tagged with the method name.
    EXPECT_TRUE(accessLog().at(1).startsWith(QStringLiteral("Error=TUserList.InsertUser [")));

    // The system database refuses a code that is taken, after nothing else.
    messages.clear();
    // Changing code 10 to 11, which is already taken, fails in the system database before anything
    // else is written.
    EXPECT_FALSE(list.UpdateUser(10, op(11, "山田", 5, {QStringLiteral("03")}, QStringLiteral("03"))));
    EXPECT_EQ(operatorRows(), operatorsBefore);
    EXPECT_EQ(permitRows(), permitsBefore);
    EXPECT_TRUE(messages.messages()[0].text.startsWith(QStringLiteral(u"ユーザーの更新に失敗しました。")));

    // The data set refuses at commit, in the prepare phase, when the system database's
    // part is ready to commit: both stay as they were, and so does the list.
    dat().executeImmediate(QStringLiteral("CREATE EXCEPTION E_REFUSE_COMMIT 'refused at commit'"));
    // The trigger runs when the data-set transaction commits and refuses only if a permit of 10031
    // is present. This makes the refusal fall in the commit step of the two-phase transaction.
    dat().executeImmediate(QStringLiteral("CREATE TRIGGER T_REFUSE_COMMIT ACTIVE ON TRANSACTION COMMIT AS BEGIN "
                                          "IF (EXISTS(SELECT 1 FROM OPLICENSE WHERE OPCODE=10031)) THEN "
                                          "EXCEPTION E_REFUSE_COMMIT; END"));
    messages.clear();
    EXPECT_FALSE(list.InsertUser(op(31, "拒否", 5, {QStringLiteral("03")}, QStringLiteral("03"))));
    EXPECT_EQ(operatorRows(), operatorsBefore);
    EXPECT_EQ(permitRows(), permitsBefore);
    // After the refused commit the list is not reloaded, so code 31 is not listed.
    EXPECT_EQ(list.GetListIndex(31), -1);
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_TRUE(messages.messages()[0].text.contains(QStringLiteral("refused at commit")));

    // The same write without the refusal goes through to both.
    dat().executeImmediate(QStringLiteral("DROP TRIGGER T_REFUSE_COMMIT"));
    // Without the trigger, the same record is written to both databases, with operator and permit
    // rows as expected.
    EXPECT_TRUE(list.InsertUser(op(31, "拒否", 5, {QStringLiteral("03")}, QStringLiteral("03"))));
    EXPECT_TRUE(operatorRows().contains(QStringLiteral(u"1|31|拒否|5|0|0")));
    EXPECT_TRUE(permitRows().contains(QStringLiteral("L|10031|03")));
}

} // namespace
