// The logged-on operators of a group, and the saved screen values per operator.
#include "SettingsFixture.h"

#include "data/GamenKeyValue.h"
#include "data/LoginUserList.h"

namespace {

class LogonAndScreenValuesTest : public SettingsDbTest {
protected:
    static QStringList lines(const TLoginUserList& l)
    {
        QStringList out;
        for (int i = 0; i < l.ItemCount(); ++i)
            out << l.Item(i);
        return out;
    }
    QStringList styleRows()
    {
        return testkit::queryRows(def(), QStringLiteral("SELECT OPCODE,STYLENAME,SSTR FROM STYLECOLOR ORDER BY 1,2"));
    }
};

TEST_F(LogonAndScreenValuesTest, LoggedOnOperatorsOfAGroup)
{
    for (const char* sql : {
             "INSERT INTO OPERATOR(GROUPID,OPCODE,OPNAME,JOBLEVEL) VALUES(1,10,'山田',5)",
             "INSERT INTO OPERATOR(GROUPID,OPCODE,OPNAME,JOBLEVEL) VALUES(1,11,'佐藤',5)",
             "INSERT INTO OPERATOR(GROUPID,OPCODE,OPNAME,JOBLEVEL) VALUES(2,11,'別グループ',5)",
             "INSERT INTO LOGONUSERLIST VALUES(1,10,10010,'PC-A')",
             "INSERT INTO LOGONUSERLIST VALUES(1,10,10010,'PC-B')",
             "INSERT INTO LOGONUSERLIST VALUES(1,11,10011,'PC-C')",
             "INSERT INTO LOGONUSERLIST VALUES(1,11,10011,'PC-C')", // a duplicate row
             "INSERT INTO LOGONUSERLIST VALUES(2,11,20011,'PC-D')",
             "INSERT INTO LOGONUSERLIST VALUES(1,13,10013,'PC-E')", // no such operator any more
         })
        testkit::execSql(def(), QString::fromUtf8(sql));

    TLoginUserListOnDef list;
    // Without the caller: neither of his two computers.
    list.Execute(1, 10010, false);
    EXPECT_EQ(lines(list), QStringList{QStringLiteral(u"11:佐藤")});
    // With him: once per computer.
    list.Execute(1, 10010, true);
    EXPECT_EQ(lines(list),
              (QStringList{QStringLiteral(u"10:山田"), QStringLiteral(u"10:山田"), QStringLiteral(u"11:佐藤")}));
    EXPECT_EQ(list.GetListIndex(11), 2);
    EXPECT_EQ(list.ItemName(2), QStringLiteral(u"佐藤"));
    EXPECT_EQ(list.ItemCode(3), 0);
    list.Execute(2, 10010, false);
    EXPECT_EQ(lines(list), QStringList{QStringLiteral(u"11:別グループ")});
    list.Execute(3, 10010, true);
    EXPECT_EQ(list.ItemCount(), 0);
    EXPECT_EQ(list.ItemStrings(), QString());
    EXPECT_FALSE(DM->IBTransactionDEF.inTransaction());
    EXPECT_TRUE(messages.messages().empty());

    // A failure is reported when the list started the transaction, and raised: here the
    // transaction it is given belongs to a data set that is not connected.
    list.SetTransaction(&DM->IBTransactionDAT);
    EXPECT_THROW(list.Execute(1, 10010, true), fb::Error);
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_TRUE(
        messages.messages()[0].text.startsWith(QStringLiteral(u"ログインユーザーリストの取得に失敗しました。")));
    EXPECT_FALSE(DM->IBTransactionDEF.inTransaction());
}

TEST_F(LogonAndScreenValuesTest, ScreenValuesPerOperatorAndRecordId)
{
    TGamenKeyValue mine;
    mine.ValueHozon(QStringLiteral("SyoriForm"), QStringLiteral(u"　 前回の値 　"));
    EXPECT_EQ(mine.ItemValue(), QStringLiteral(u"前回の値"));
    EXPECT_EQ(testkit::queryRows(
                  def(), QStringLiteral("SELECT OPCODE,STYLENAME,LINECOLOR1,LINECOLOR5,NETCOLOR1,NETCOLOR2,SSTR "
                                        "FROM STYLECOLOR")),
              QStringList{QStringLiteral(u"10010|020-SYORIFORM|-1|-1|-1|-1|前回の値")});
    mine.ValueHozon(QStringLiteral("SyoriForm"), QStringLiteral(u"次の値"));
    EXPECT_EQ(mine.ValueFukugen(QStringLiteral("syoriform")), QStringLiteral(u"次の値"));

    // Another operator has his own row.
    TGamenKeyValue theirs;
    theirs.setOPCODE(20011);
    EXPECT_EQ(theirs.ValueFukugen(QStringLiteral("SyoriForm")), QString());
    theirs.ValueHozon(QStringLiteral("SyoriForm"), QStringLiteral(u"別の人"));
    EXPECT_EQ(mine.ValueFukugen(QStringLiteral("SyoriForm")), QStringLiteral(u"次の値"));
    EXPECT_EQ(styleRows().size(), 2);

    // Ids that agree in their first 36 characters share one value.
    const QString stem = QString(36, QLatin1Char('k'));
    mine.ValueHozon(stem + QStringLiteral("_first"), QStringLiteral("A"));
    mine.ValueHozon(stem + QStringLiteral("_second"), QStringLiteral("B"));
    EXPECT_EQ(mine.ValueFukugen(stem + QStringLiteral("_first")), QStringLiteral("B"));
    EXPECT_EQ(styleRows().size(), 3);

    // A long value keeps its first 1024 characters, trimmed again.
    const QString longValue = QString(1023, QLatin1Char('a')) + QStringLiteral(u"　") + QString(476, QLatin1Char('b'));
    mine.ValueHozon(QStringLiteral("Long"), longValue);
    EXPECT_EQ(mine.ValueFukugen(QStringLiteral("Long")), QString(1023, QLatin1Char('a')));

    // Nobody logged on, or no id: nothing read or written.
    TGamenKeyValue nobody;
    nobody.setOPCODE(0);
    testkit::execSql(def(), QStringLiteral("INSERT INTO STYLECOLOR(OPCODE,STYLENAME,SSTR) VALUES(0,'020-X','zero')"));
    EXPECT_EQ(nobody.ValueFukugen(QStringLiteral("X")), QString());
    nobody.ValueHozon(QStringLiteral("Y"), QStringLiteral("v"));
    mine.ValueHozon(QString(), QStringLiteral("v"));
    EXPECT_EQ(mine.ValueFukugen(QString()), QString());
    EXPECT_EQ(styleRows().size(), 5);
    EXPECT_TRUE(messages.messages().empty());
    EXPECT_FALSE(DM->IBTransactionDEF.inTransaction());

    // The table is emptied for every operator and every other user of it.
    testkit::execSql(def(),
                     QStringLiteral("INSERT INTO STYLECOLOR(OPCODE,STYLENAME,LINECOLOR1) VALUES(10099,'REPORT1',255)"));
    mine.ClearRecord();
    EXPECT_TRUE(styleRows().isEmpty());
}

TEST_F(LogonAndScreenValuesTest, AFailedSaveKeepsTheStoredValue)
{
    TGamenKeyValue mine;
    mine.ValueHozon(QStringLiteral("Form1"), QStringLiteral("old"));
    // Another connection holds the row: the save meets a lock conflict.
    fb::Database other;
    other.setDatabaseName(def().databaseName());
    other.params() << QStringLiteral("user_name=SYSDBA") << QStringLiteral("lc_ctype=UTF8");
    other.connect();
    fb::Transaction otherTr(&other);
    otherTr.params() =
        QStringList{QStringLiteral("read_committed"), QStringLiteral("rec_version"), QStringLiteral("nowait")};
    fb::Sql lock(&other, &otherTr);
    otherTr.startTransaction();
    lock.setSql(QStringLiteral("UPDATE STYLECOLOR SET SSTR='held'"));
    lock.execute();

    mine.ValueHozon(QStringLiteral("Form1"), QStringLiteral("new"));
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_TRUE(messages.messages()[0].text.startsWith(QStringLiteral(u"画面値の保存に失敗しました。")));
    EXPECT_TRUE(accessLog().at(1).startsWith(QStringLiteral("Error=TGamenValue.HozonValue [")));
    EXPECT_FALSE(DM->IBTransactionDEF.inTransaction());
    otherTr.rollback();
    other.disconnect();
    EXPECT_EQ(mine.ValueFukugen(QStringLiteral("Form1")), QStringLiteral("old"));
}

} // namespace
