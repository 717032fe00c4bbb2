// The operators list's backup of the operator tables to a text file and their restore by
// an operator of the group, whose own row stays and whose settings reach SystemDef only.
#include "SettingsFixture.h"

#include "data/UserList.h"
#include "platform/OsError.h"

#include <QFile>

namespace {

class OperatorRecordsBackupTest : public SettingsDbTest {
protected:
    void SetUp() override
    {
        SettingsDbTest::SetUp();
        for (const char* sql : {
                 "INSERT INTO LEVELNAME VALUES(3,'一般')",
                 "INSERT INTO LEVELNAME VALUES(5,'主任')",
                 "INSERT INTO LEVELNAME VALUES(9,'管理者')",
                 "INSERT INTO JOBCONTROL VALUES(3,1,201)",
                 "INSERT INTO JOBCONTROL VALUES(3,1,211)",
                 "INSERT INTO JOBCONTROL VALUES(5,2,301)",
                 "INSERT INTO JOBCONTROL2 VALUES(3,'BrAoYosanKihonRule','SyoriType=1')",
                 "INSERT INTO JOBCONTROL2 VALUES(3,'BrAoYosanKihonRule','SyoriType=2')",
                 "INSERT INTO JOBCONTROL2 VALUES(5,'BrMBHokukuJigyo','')",
                 "INSERT INTO JOBCONTROL2 VALUES(5,'BrX','A=1')",
                 "INSERT INTO OPERATOR(GROUPID,OPCODE,OPNAME,JOBLEVEL,PASWORD) VALUES(1,1,'管理',9,'')",
                 "INSERT INTO OPERATOR(GROUPID,OPCODE,OPNAME,JOBLEVEL,PASWORD,DATAPAS) "
                 "VALUES(1,10,'山田',5,'pw10','dp')",
                 "INSERT INTO OPERATOR(GROUPID,OPCODE,OPNAME,JOBLEVEL,PASWORD,JIMUSHO,OKINIIRI,KANSA,SHONIN) "
                 "VALUES(1,12,'鈴木',3,'pw12',1,1,1,1)",
                 "INSERT INTO SYSDEF(OPCODE,FONTNAME,FONTSIZE,PLINECOLOR1,PLINECOLOR2,TEK_AUTOUP,RESERVE3,SSTR,"
                 "ROWHEADERCOLOR) VALUES(10010,'Mono',9,7,8,1,5,'msg10',123)",
                 "INSERT INTO SYSDEF(OPCODE,FONTNAME,FONTSIZE,SSTR,ROWHEADERCOLOR) "
                 "VALUES(10012,'Sans',11,'msg12',1122867)",
                 "INSERT INTO SYSDEF(OPCODE,FONTNAME) VALUES(10001,'Low')",
                 "INSERT INTO SYSDEF(OPCODE,FONTNAME) VALUES(20015,'Other group')",
                 // Group 2 shares the code 10 with group 1.
                 "INSERT INTO OPERATOR(GROUPID,OPCODE,OPNAME,JOBLEVEL,PASWORD) VALUES(2,10,'別',3,'b10')",
                 "INSERT INTO OPERATOR(GROUPID,OPCODE,OPNAME,JOBLEVEL,PASWORD) VALUES(2,15,'他',5,'b15')",
             })
            testkit::execSql(def(), QString::fromUtf8(sql));
        connectDataSet();
        file = dir.file(QStringLiteral("operators.txt"));
    }

    QStringList table(const char* sql)
    {
        return testkit::queryRows(def(), QString::fromUtf8(sql), testkit::Nulls::Empty);
    }
    QStringList operators()
    {
        return table("SELECT GROUPID,OPCODE,OPNAME,JOBLEVEL,PASWORD,DATAPAS,JIMUSHO,KANSA FROM OPERATOR ORDER BY 1,2");
    }
    QStringList sysdef() { return table("SELECT OPCODE,FONTNAME,FONTSIZE,SSTR,ROWHEADERCOLOR FROM SYSDEF ORDER BY 1"); }
    QStringList rights()
    {
        return table("SELECT 'J',LEVELNO,CAST(PAGENO AS VARCHAR(60)),CAST(MENUNO AS VARCHAR(1024)) FROM JOBCONTROL "
                     "UNION ALL "
                     "SELECT 'P',LEVELNO,PROC_ID,PROC_OPTION FROM JOBCONTROL2 ORDER BY 1,2,3,4");
    }
    void writeFile(const QByteArray& bytes)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    static QByteArray utf8Lines(const QStringList& lines)
    {
        QByteArray out("\xEF\xBB\xBF");
        for (const QString& l : lines)
            out += l.toUtf8() + "\r\n";
        return out;
    }

    QString file;
};

TEST_F(OperatorRecordsBackupTest, TheBackupWritesEveryTableInItsOrder)
{
    TUserList list;
    list.setGroupID(1);
    ASSERT_TRUE(list.BackupRecored(file));
    EXPECT_TRUE(messages.messages().empty());
    const QString zeros34 = QStringLiteral("0,").repeated(34);
    const QByteArray expected = utf8Lines({
        QStringLiteral(u"1,3,\"一般\""),
        QStringLiteral(u"1,5,\"主任\""),
        QStringLiteral(u"1,9,\"管理者\""),
        QStringLiteral("2,3,1,201"),
        QStringLiteral("2,3,1,211"),
        QStringLiteral("2,5,2,301"),
        QStringLiteral("20,3,\"BrAoYosanKihonRule\",\"SyoriType=1\""),
        QStringLiteral("20,3,\"BrAoYosanKihonRule\",\"SyoriType=2\""),
        QStringLiteral("20,5,\"BrMBHokukuJigyo\",\"\""),
        QStringLiteral("20,5,\"BrX\",\"A=1\""),
        // The operators of every group, by code and then group.
        QStringLiteral(u"3,1,10,\"山田\",5,\"pw10\",\"dp\",0,0,0"),
        QStringLiteral(u"3,2,10,\"別\",3,\"b10\",\"\",0,0,0"),
        QStringLiteral(u"3,1,12,\"鈴木\",3,\"pw12\",\"\",1,1,1"),
        QStringLiteral(u"3,2,15,\"他\",5,\"b15\",\"\",0,0,0"),
        // Only the group's own settings rows. Fields 16, 17 (the print line colours), 31 and 35 set; the rest 0.
        QStringLiteral("4,10010,\"Mono\",9,") + QStringLiteral("0,").repeated(12) + QStringLiteral("7,8,") +
            QStringLiteral("0,").repeated(13) + QStringLiteral("1,0,0,0,5,0,0,\"msg10\",123"),
        QStringLiteral("4,10012,\"Sans\",11,") + zeros34 + QStringLiteral("\"msg12\",1122867"),
    });
    EXPECT_EQ(testkit::readBytes(file), expected);
    EXPECT_FALSE(DM->IBTransactionDEF.inTransaction());

    // A folder that does not exist: reported, false, nothing written.
    const QString missing = dir.file(QStringLiteral("none/operators.txt"));
    EXPECT_FALSE(list.BackupRecored(missing));
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_TRUE(messages.messages()[0].text.startsWith(QStringLiteral(u"オペレータ情報の保存に失敗しました。")));
    EXPECT_FALSE(QFile::exists(missing));
}

TEST_F(OperatorRecordsBackupTest, ARestoreKeepsTheRestoringOperatorAndChangesHisRunningSettingsOnly)
{
    TUserList list;
    list.setGroupID(1);
    ASSERT_TRUE(list.BackupRecored(file));
    const QStringList rightsBefore = rights();

    // Changes after the backup.
    for (const char* sql : {
             "UPDATE LEVELNAME SET NAME='x' WHERE LEVELNO=5",
             "DELETE FROM JOBCONTROL WHERE MENUNO=211",
             "UPDATE OPERATOR SET OPNAME='山田二' WHERE GROUPID=1 AND OPCODE=10",
             "DELETE FROM OPERATOR WHERE OPCODE=12",
             "INSERT INTO OPERATOR(GROUPID,OPCODE,OPNAME,JOBLEVEL) VALUES(1,14,'新人',3)",
             "UPDATE SYSDEF SET FONTNAME='Changed' WHERE OPCODE IN (10010,10012)",
             "INSERT INTO SYSDEF(OPCODE,FONTNAME) VALUES(10014,'New')",
         })
        testkit::execSql(def(), QString::fromUtf8(sql));

    SystemDef.FontName = QStringLiteral("Before");
    ASSERT_TRUE(list.RestoreRecored(file, 10));
    EXPECT_TRUE(messages.messages().empty());
    EXPECT_FALSE(DM->IBTransactionDEF.inTransaction());

    EXPECT_EQ(table("SELECT LEVELNO,NAME FROM LEVELNAME ORDER BY 1"),
              (QStringList{QStringLiteral(u"3|一般"), QStringLiteral(u"5|主任"), QStringLiteral(u"9|管理者")}));
    // Operator 10 stays as he is; 12 is back, 14 is gone; codes below 10 are untouched.
    // The flags the file does not hold take the table's defaults.
    // Group 2's operators in the file are not copied into group 1.
    EXPECT_EQ(operators(),
              (QStringList{QStringLiteral(u"1|1|管理|9|||0|0"), QStringLiteral(u"1|10|山田二|5|pw10|dp|0|0"),
                           QStringLiteral(u"1|12|鈴木|3|pw12||1|1"), QStringLiteral(u"2|10|別|3|b10||0|0"),
                           QStringLiteral(u"2|15|他|5|b15||0|0")}));
    EXPECT_EQ(testkit::queryValue(def(), QStringLiteral("SELECT SHONIN FROM OPERATOR WHERE OPCODE=12")),
              QStringLiteral("0"));
    // The renamed screen takes its new name, retired ones are gone.
    QStringList expectedRights = rightsBefore;
    expectedRights.removeAll(QStringLiteral("P|5|BrMBHokukuJigyo|"));
    expectedRights.replace(expectedRights.indexOf(QStringLiteral("P|3|BrAoYosanKihonRule|SyoriType=1")),
                           QStringLiteral("P|3|BrHensaiYoteihyo|SyoriType=1"));
    expectedRights.sort();
    QStringList got = rights();
    got.sort();
    EXPECT_EQ(got, expectedRights);
    // His SYSDEF row is untouched; the others of the group are replaced; rows below the
    // group's first operator and those of other groups stay.
    EXPECT_EQ(sysdef(),
              (QStringList{QStringLiteral("10001|Low|0||0"), QStringLiteral("10010|Changed|9|msg10|123"),
                           QStringLiteral("10012|Sans|11|msg12|1122867"), QStringLiteral("20015|Other group|0||0")}));
    // His saved settings are the running ones now.
    EXPECT_EQ(SystemDef.FontName, QStringLiteral("Mono"));
    EXPECT_EQ(SystemDef.FontSize, 9);
    EXPECT_EQ(SystemDef.LineColor1, 7);
    EXPECT_EQ(SystemDef.LineColor2, 8);
    EXPECT_EQ(SystemDef.DicTekAutoAdd, 1);
    EXPECT_EQ(SystemDef.SwkTorokuKakunin, 5);
    EXPECT_EQ(SystemDef.SSTR, QStringLiteral("msg10"));
    EXPECT_EQ(SystemDef.RowHeaderColor, 123);
}

TEST_F(OperatorRecordsBackupTest, ARestoreInOneGroupLeavesTheOtherAloneAndQuotedTextsComeBackAsTheyWere)
{
    // Double quotes, commas and line breaks in names, passwords and settings texts. (The
    // renamed and retired screens, which a restore changes, are left out here.)
    for (const char* sql : {
             "DELETE FROM JOBCONTROL2 WHERE PROC_ID<>'BrX'",
             "UPDATE LEVELNAME SET NAME='\"主\",任' WHERE LEVELNO=5",
             "UPDATE JOBCONTROL2 SET PROC_OPTION='A=\"1\",B' WHERE PROC_ID='BrX'",
             "UPDATE OPERATOR SET OPNAME='山\"田,一',PASWORD='p\"w,\"10\"' WHERE GROUPID=1 AND OPCODE=10",
             "UPDATE OPERATOR SET OPNAME='\"鈴木\"',PASWORD=',' WHERE GROUPID=1 AND OPCODE=12",
             // A settings text of two lines, the second ending in a quote.
             "UPDATE SYSDEF SET FONTNAME='M\"o,no',SSTR='say \"hi\",' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'then \"' "
             "WHERE OPCODE=10010",
         })
        testkit::execSql(def(), QString::fromUtf8(sql));
    TUserList list;
    list.setGroupID(1);
    ASSERT_TRUE(list.BackupRecored(file));
    const QByteArray written = testkit::readBytes(file);
    // A quote inside a text is written as two; the rest of the line as before.
    for (const QString& line :
         {QStringLiteral(u"1,5,\"\"\"主\"\",任\""), QStringLiteral("20,5,\"BrX\",\"A=\"\"1\"\",B\""),
          QStringLiteral(u"3,1,10,\"山\"\"田,一\",5,\"p\"\"w,\"\"10\"\"\",\"dp\",0,0,0"),
          QStringLiteral(u"3,1,12,\"\"\"鈴木\"\"\",3,\",\",\"\",1,1,1"), QStringLiteral("4,10010,\"M\"\"o,no\",9,")})
        EXPECT_TRUE(written.contains(line.toUtf8())) << line.toStdString();

    // Changes after the backup in both groups.
    for (const char* sql : {
             "UPDATE LEVELNAME SET NAME='x' WHERE LEVELNO=5",
             "UPDATE JOBCONTROL2 SET PROC_OPTION='' WHERE PROC_ID='BrX'",
             "UPDATE OPERATOR SET OPNAME='x',PASWORD='x' WHERE GROUPID=1 AND OPCODE=10",
             "UPDATE SYSDEF SET FONTNAME='x',SSTR='x' WHERE OPCODE=10010",
             "UPDATE OPERATOR SET OPNAME='他二' WHERE GROUPID=2 AND OPCODE=15",
             "DELETE FROM OPERATOR WHERE GROUPID=2 AND OPCODE=10",
             "INSERT INTO SYSDEF(OPCODE,FONTNAME) VALUES(20010,'Second')",
         })
        testkit::execSql(def(), QString::fromUtf8(sql));
    const char* otherGroup = "SELECT 'O',OPCODE,OPNAME,PASWORD FROM OPERATOR WHERE GROUPID=2 "
                             "UNION ALL SELECT 'S',OPCODE,FONTNAME,SSTR FROM SYSDEF WHERE OPCODE>=20000 ORDER BY 1,2";
    const QStringList otherBefore = table(otherGroup);

    // Operator 12 of group 1 restores: group 2 keeps its operators and settings rows as
    // they are now, although the file holds its operators as they were.
    ASSERT_TRUE(list.RestoreRecored(file, 12));
    EXPECT_TRUE(messages.messages().empty());
    EXPECT_EQ(table(otherGroup), otherBefore);
    EXPECT_EQ(SystemDef.SSTR, QStringLiteral("msg12"));

    // Group 1's tables are as they were backed up: a second backup gives the same bytes
    // but for group 2's operators, which changed since.
    ASSERT_TRUE(list.BackupRecored(file));
    QByteArray expected = written;
    expected.replace(QStringLiteral(u"3,2,10,\"別\",3,\"b10\",\"\",0,0,0\r\n").toUtf8(), QByteArray());
    expected.replace(QStringLiteral(u"3,2,15,\"他\"").toUtf8(), QStringLiteral(u"3,2,15,\"他二\"").toUtf8());
    EXPECT_EQ(testkit::readBytes(file), expected);
}

TEST_F(OperatorRecordsBackupTest, OlderAndOddFilesAreRead)
{
    const QString zeros35 = QStringLiteral("0,").repeated(35);
    // An older file: settings lines end after SSTR. A level that does not exist, an
    // empty line, unknown types and no operator line at all.
    const QStringList lines{
        QStringLiteral(u"1,7,\"無い級\""),
        QString(),
        QStringLiteral("x,1,2"),
        QStringLiteral("99,1"),
        // A junk line with an open quote, and a name ending in a quote written as an
        // older system wrote it: each is a line of its own.
        QStringLiteral("x,\"open"),
        QStringLiteral(u"1,9,\"管理者\"\""),
        QStringLiteral("2,9,1,101"),
        QStringLiteral("4,10012,\"Old\",") + zeros35 + QStringLiteral("\"s\""),
        QStringLiteral("4,10010,\"Mine\",") + zeros35 + QStringLiteral("\"m\",abc"),
        // Lines of another group: neither its operator nor its settings come in, and
        // operator 10 of group 2 is not the restoring operator 10 of group 1.
        QStringLiteral(u"3,2,11,\"外\",3,\"\",\"\",0,0,0"),
        QStringLiteral("4,20010,\"Theirs\",") + zeros35 + QStringLiteral("\"t\",1"),
    };
    // Written as UTF-16 with its byte-order mark: the mark tells the encoding.
    QByteArray bytes("\xFF\xFE");
    const QString text = lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    bytes += QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    writeFile(bytes);

    TUserList list;
    list.setGroupID(1);
    ASSERT_TRUE(list.RestoreRecored(file, 10));
    EXPECT_TRUE(messages.messages().empty());
    EXPECT_EQ(table("SELECT NAME FROM LEVELNAME ORDER BY LEVELNO"),
              (QStringList{QStringLiteral(u"一般"), QStringLiteral(u"主任"), QStringLiteral(u"管理者\"")}));
    EXPECT_EQ(table("SELECT COUNT(*) FROM LEVELNAME WHERE LEVELNO=7"), QStringList{QStringLiteral("0")});
    EXPECT_EQ(rights(), QStringList{QStringLiteral("J|9|1|101")});
    // No operator line: the restoring operator alone (and the codes below 10).
    EXPECT_EQ(table("SELECT OPCODE FROM OPERATOR WHERE GROUPID=1 ORDER BY 1"),
              (QStringList{QStringLiteral("1"), QStringLiteral("10")}));
    EXPECT_EQ(table("SELECT GROUPID,OPCODE FROM OPERATOR WHERE GROUPID<>1 OR OPCODE=11 ORDER BY 1,2"),
              (QStringList{QStringLiteral("2|10"), QStringLiteral("2|15")}));
    EXPECT_EQ(table("SELECT COUNT(*) FROM SYSDEF WHERE OPCODE=20010"), QStringList{QStringLiteral("0")});
    EXPECT_EQ(table("SELECT ROWHEADERCOLOR FROM SYSDEF WHERE OPCODE=10012"), QStringList{QString::number(0xDBDBDB)});
    EXPECT_EQ(SystemDef.FontName, QStringLiteral("Mine"));
    EXPECT_EQ(SystemDef.RowHeaderColor, 0xDBDBDB);
}

TEST_F(OperatorRecordsBackupTest, AFailedRestoreLeavesTheTablesAsTheyWere)
{
    TUserList list;
    list.setGroupID(1);
    const QStringList operatorsBefore = operators();
    const QStringList sysdefBefore = sysdef();
    const QStringList rightsBefore = rights();

    // A file that cannot be read: raised to the caller before anything changes.
    EXPECT_THROW(list.RestoreRecored(dir.file(QStringLiteral("missing.txt")), 10), platform::OsError);
    EXPECT_TRUE(messages.messages().empty());

    struct Case {
        const char* why;
        int group;
        QStringList lines;
        bool callers = false; // in a caller's transaction, which is committed afterwards
    };
    const QString zeros35 = QStringLiteral("0,").repeated(35);
    const Case cases[] = {
        {"a field that is not a number",
         1,
         {QStringLiteral("4,10010,\"Mine\",") + zeros35 + QStringLiteral("\"m\",1"),
          QStringLiteral(u"3,1,20,\"名\",x,\"\",\"\",0,0,0")}},
        {"a settings line in group 0", 0, {QStringLiteral("4,10,\"F\",") + zeros35 + QStringLiteral("\"m\",1")}},
        {"an operator written twice",
         1,
         {QStringLiteral(u"3,1,20,\"名\",3,\"\",\"\",0,0,0"), QStringLiteral(u"3,1,20,\"名\",3,\"\",\"\",0,0,0")}},
        {"an operator written twice, in a caller's transaction",
         1,
         {QStringLiteral(u"3,1,20,\"名\",3,\"\",\"\",0,0,0"), QStringLiteral(u"3,1,20,\"名\",3,\"\",\"\",0,0,0")},
         true},
    };
    for (const Case& c : cases) {
        messages.clear();
        SystemDef.FontName.clear();
        writeFile(utf8Lines(c.lines));
        list.setGroupID(c.group);
        if (c.callers) {
            list.SetTransaction(&DM->IBTransactionDEF, 0);
            DM->IBTransactionDEF.startTransaction();
        }
        EXPECT_FALSE(list.RestoreRecored(file, 10)) << c.why;
        ASSERT_EQ(messages.messages().size(), 1u) << c.why;
        EXPECT_TRUE(messages.messages()[0].text.startsWith(QStringLiteral(u"オペレータ情報の復元に失敗しました。")))
            << c.why;
        if (c.callers) {
            // The caller's transaction stays open and holds none of the restore's changes.
            EXPECT_TRUE(DM->IBTransactionDEF.inTransaction()) << c.why;
            DM->IBTransactionDEF.commit();
            list.SetTransaction(nullptr, -1);
        }
        EXPECT_EQ(operators(), operatorsBefore) << c.why;
        EXPECT_EQ(sysdef(), sysdefBefore) << c.why;
        EXPECT_EQ(rights(), rightsBefore) << c.why;
        EXPECT_FALSE(DM->IBTransactionDEF.inTransaction()) << c.why;
    }
    // The own settings copied before the failure stay copied.
    list.setGroupID(1);
    writeFile(utf8Lines(
        {QStringLiteral("4,10010,\"Mine\",") + zeros35 + QStringLiteral("\"m\",1"), QStringLiteral("2,x,1,1")}));
    EXPECT_FALSE(list.RestoreRecored(file, 10));
    EXPECT_EQ(SystemDef.FontName, QStringLiteral("Mine"));
    EXPECT_EQ(rights(), rightsBefore);
}

} // namespace
