// The system database: the objects the program uses, its rows, and the contracts of its
// procedures.

#include "ExpectedObjects.h"
#include "SchemaFixture.h"

namespace {

using namespace schematest;

// Each test works on its own copy of the system template. Rows inserted through exec() go into the
// fixture's transaction, and TearDown rolls that transaction back, so no test sees another test's
// operators or log-ons.
class SystemDatabase : public SchemaTest {
protected:
    void SetUp() override { open(DatabaseKind::System); }

    // The placeholders are filled in order of their numbers, so both %2 get the code: group 10000,
    // code 12 and level 5 store the name '担当12' with JOBLEVEL 5.
    void addOperator(int group, int code, const QString& password, int level)
    {
        exec(QStringLiteral("INSERT INTO OPERATOR (GROUPID, OPCODE, OPNAME, JOBLEVEL, PASWORD) "
                            "VALUES (%1, %2, '担当%2', %3, '%4')")
                 .arg(group)
                 .arg(code)
                 .arg(level)
                 .arg(password));
    }

    // Calls LOGONUSERTEST with its fourth argument fixed at 2. Each result row is already
    // "NUM|LOGINCODE|JOBLEVEL", and rows are joined with ';', so a single-row answer reads like
    // "0|12|5".
    QString logOn(const QString& pc, int group, int code, const QString& password)
    {
        return rows(QStringLiteral("SELECT NUM,LOGINCODE,JOBLEVEL FROM LOGONUSERTEST('%1',%2,%3,2,'%4')")
                        .arg(pc)
                        .arg(group)
                        .arg(code)
                        .arg(password))
            .join(QLatin1Char(';'));
    }
};

TEST_F(SystemDatabase, HoldsTheTablesAndColumnsTheProgramUses)
{
    // Only the listed columns are required; extra columns in the table pass.
    for (const RelationSpec& r : systemRelations) {
        const QStringList have = columnsOf(QString::fromLatin1(r.name));
        // A table that does not exist has no columns, so it is reported once here rather than once
        // per column.
        EXPECT_FALSE(have.isEmpty()) << r.name << " is missing";
        // SkipEmptyParts stops a doubled or trailing space in the spec from producing an empty
        // column name that could never match.
        for (const QString& column : QString::fromLatin1(r.columns).split(QLatin1Char(' '), Qt::SkipEmptyParts))
            EXPECT_TRUE(have.contains(column)) << r.name << "." << column.toStdString();
    }
}

TEST_F(SystemDatabase, HoldsTheProceduresTheProgramCallsWithTheirParameters)
{
    for (const RoutineSpec& p : systemProcedures) {
        const QString name = QString::fromLatin1(p.name);
        // The procedure must exist exactly once; a count of "0" means it is missing.
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME='%1'").arg(name)),
                  QStringLiteral("1"))
            << p.name;
        // RDB$PARAMETER_TYPE 0 counts the inputs, whose total must equal the spec.
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM RDB$PROCEDURE_PARAMETERS "
                                        "WHERE RDB$PROCEDURE_NAME='%1' AND RDB$PARAMETER_TYPE=0")
                             .arg(name))
                      .toInt(),
                  p.inputs)
            << p.name;
        // Outputs (type 1) are read in declared order and joined by spaces, so a renamed, missing
        // or reordered output all fail the comparison with the spec string.
        const QStringList outputs = rows(QStringLiteral("SELECT TRIM(RDB$PARAMETER_NAME) FROM RDB$PROCEDURE_PARAMETERS "
                                                        "WHERE RDB$PROCEDURE_NAME='%1' AND RDB$PARAMETER_TYPE=1 "
                                                        "ORDER BY RDB$PARAMETER_NUMBER")
                                             .arg(name));
        EXPECT_EQ(outputs.join(QLatin1Char(' ')), QString::fromLatin1(p.outputs)) << p.name;
    }
}

TEST_F(SystemDatabase, HoldsTheBuiltInErasNewestFirstAndTheCurrentVersion)
{
    // Every field of every era is compared as text, newest first, so a changed sign letter, start
    // date or offset fails.
    EXPECT_EQ(rows(QStringLiteral("SELECT GNAME,GSIGN,STARTDATE,YEAROFFSET FROM GENGO ORDER BY YEAROFFSET DESC")),
              (QStringList{QStringLiteral("令和|R|2019/05/01|2019"), QStringLiteral("平成|H|1989/01/08|1989"),
                           QStringLiteral("昭和|S|1926/12/25|1926"), QStringLiteral("大正|T|1912/07/30|1912"),
                           QStringLiteral("明治|M|1868/09/08|1868")}));
    // VERSION must hold exactly one row, and that row must be 17.0.0.
    EXPECT_EQ(
        rows(QStringLiteral("SELECT MAJOR,MINOR1,MINOR2 FROM VERSION ORDER BY MAJOR DESC,MINOR1 DESC,MINOR2 DESC")),
        QStringList{QStringLiteral("17|0|0")});
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM OPERATOR")), QStringLiteral("0")) << "no operator is seeded";
}

TEST_F(SystemDatabase, FormSizesAreInsertedWithoutAColumnList)
{
    // The window-size store relies on the column order.
    exec(QStringLiteral("INSERT INTO FORMRSIZE VALUES(10012 ,'TForm1',1,2,3,4,5,6)"));
    // The insert has no column list, so its values land by position: 1 must reach FMTOP and 6 must
    // reach DEFWIDTH, which pins the table's column order.
    EXPECT_EQ(
        rows(QStringLiteral("SELECT OPCODE,FMNAME,FMTOP,FMLEFT,FMHEIGHT,FMWIDTH,DEFHEIGHT,DEFWIDTH FROM FORMRSIZE")),
        QStringList{QStringLiteral("10012|TForm1|1|2|3|4|5|6")});
}

TEST_F(SystemDatabase, TheDefaultSettingsRowLeavesTheOtherSettingsZero)
{
    // Only some columns are named in this insert; the rest get whatever defaults the schema gives.
    exec(QStringLiteral("INSERT INTO SYSDEF(OPCODE,SankakuPlus,ColHeaderColor,ColHeaderGradColor1,ColHeaderGradColor2"
                        ",ClientColor,ClientColor1,ClientColor2,TotalColor,ActiveColor,ROWHEADERCOLOR"
                        ",NetColor1,NetColor2,PLineColor1,PLineColor2,DICSWITCH,DicTekAuto,DicTorAuto)"
                        "VALUES(10012,1,14408667,16777215,14408667,16777215,16777215,14807295,9357311,2386943,14408667"
                        ",14155735,14155735,31000,31000,0,1,1)"));
    // RESERVE4 and FONTSIZE are expected to read 0, while SHOUHYOU is expected to stay null, shown
    // as <null>.
    EXPECT_EQ(rows(QStringLiteral(
                  "SELECT SANKAKUPLUS,ROWHEADERCOLOR,RESERVE4,FONTSIZE,SHOUHYOU FROM SYSDEF WHERE OPCODE=10012")),
              QStringList{QStringLiteral("1|14408667|0|0|<null>")});
}

TEST_F(SystemDatabase, LogOnAnswersForEachCase)
{
    addOperator(10000, 12, QStringLiteral("pw12"), 5);
    // An operator stored with an empty password can log on with an empty one; the "empty password"
    // case below checks this.
    addOperator(10000, 25, QString(), 9);
    // The same code 12 exists in group 2 with a different password. The "other group's password"
    // case shows the password is checked within the requested group.
    addOperator(2, 12, QStringLiteral("other"), 3);
    struct Case {
        const char* what;
        QString pc;
        int group, code;
        QString password;
        QString answer; // NUM|LOGINCODE|JOBLEVEL
    };
    // The cases depend on their order. The "success" case records operator 12 on PC1, so the later
    // attempt from PC2 answers -3, and the repeat from PC1 answers 1 with level 5.
    const Case cases[] = {
        {"wrong password", QStringLiteral("PC1"), 10000, 12, QStringLiteral("pw"), QStringLiteral("-1|12|0")},
        {"unknown operator", QStringLiteral("PC1"), 10000, 13, QStringLiteral("pw12"), QStringLiteral("-1|13|0")},
        {"other group's password", QStringLiteral("PC1"), 10000, 12, QStringLiteral("other"),
         QStringLiteral("-1|12|0")},
        {"success", QStringLiteral("PC1"), 10000, 12, QStringLiteral("pw12"), QStringLiteral("0|12|5")},
        {"empty password", QStringLiteral("PC1"), 10000, 25, QString(), QStringLiteral("0|25|9")},
        {"again from another computer", QStringLiteral("PC2"), 10000, 12, QStringLiteral("pw12"),
         QStringLiteral("-3|12|0")},
        {"again from the same computer", QStringLiteral("PC1"), 10000, 12, QStringLiteral("pw12"),
         QStringLiteral("1|12|5")},
    };
    // A failed expectation names its case, so a mismatch points to the scenario rather than an
    // index.
    for (const Case& c : cases)
        EXPECT_EQ(logOn(c.pc, c.group, c.code, c.password), c.answer) << c.what;

    // Refused log-ons leave no row; each operator and computer is recorded once, with the
    // full operator number that the close deletes by.
    EXPECT_EQ(rows(QStringLiteral("SELECT GROUPID,OPERATORCODE,OPCODE,PCNAME FROM LOGONUSERLIST "
                                  "ORDER BY OPCODE,PCNAME")),
              (QStringList{QStringLiteral("10000|12|100000012|PC1"), QStringLiteral("10000|25|100000025|PC1")}));
    // Deleting the row recorded for group 10000, code 12 (OPCODE 100000012) stands in for the
    // close.
    exec(QStringLiteral("DELETE FROM LOGONUSERLIST WHERE OPCODE=100000012"));
    EXPECT_EQ(logOn(QStringLiteral("PC1"), 10000, 12, QStringLiteral("pw12")), QStringLiteral("0|12|5"))
        << "after the close the next log-on is the first again";
}

TEST_F(SystemDatabase, DataPlaceInsertCreatesTheAreasOfEveryGroupOnce)
{
    // Two groups, 10000 and 3, so each insert call below creates its areas once per group.
    addOperator(10000, 12, QString(), 9);
    addOperator(3, 10, QString(), 9);
    // A count of 3 creates REC 1 to 3 for each group, giving six rows. Each path is the folder
    // plus the record number in four digits, such as "D:\VZ\DATA05\0001".
    const QStringList made = rows(QStringLiteral("SELECT REC FROM SP_DATALIST_INSERT(5,'D:\\VZ\\DATA05\\',3)"));
    EXPECT_EQ(made, (QStringList{"1", "2", "3", "1", "2", "3"}));
    EXPECT_EQ(rows(QStringLiteral("SELECT DATAPLACEREC,GROUPID,REC,PASNAME,ENTTEXT,DATATYPE FROM DATALIST_EX "
                                  "WHERE GROUPID=10000 ORDER BY REC")),
              (QStringList{QStringLiteral("5|10000|1|D:\\VZ\\DATA05\\0001||0"),
                           QStringLiteral("5|10000|2|D:\\VZ\\DATA05\\0002||0"),
                           QStringLiteral("5|10000|3|D:\\VZ\\DATA05\\0003||0")}));
    // RECs 1 to 3 already exist for place 5, so this call creates nothing even though the folder
    // is written differently.
    EXPECT_TRUE(rows(QStringLiteral("SELECT REC FROM SP_DATALIST_INSERT(5,'D:\\VZ\\DATA05',3)")).isEmpty())
        << "existing areas are kept";
    // Raising the count to 4 creates only the new REC 4, once per group.
    EXPECT_EQ(rows(QStringLiteral("SELECT REC FROM SP_DATALIST_INSERT(5,'D:\\VZ\\DATA05',4)")),
              (QStringList{"4", "4"}));
    // A count of 0 creates no areas.
    EXPECT_TRUE(rows(QStringLiteral("SELECT REC FROM SP_DATALIST_INSERT(6,'/srv/vz/data06',0)")).isEmpty());
    // The returned rows are not checked here; the next query reads the path made for group 3.
    rows(QStringLiteral("SELECT REC FROM SP_DATALIST_INSERT(6,'/srv/vz/data06/',1)"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT PASNAME FROM DATALIST_EX WHERE DATAPLACEREC=6 AND GROUPID=3")),
              QStringLiteral("/srv/vz/data06/0001"))
        << "a folder written with '/' keeps that form";
}

TEST_F(SystemDatabase, DataPlaceInsertUsesTheDefaultGroupWhenThereIsNone)
{
    // The template seeds no operator, so with no group present the two areas are created for group
    // 10000.
    EXPECT_EQ(rows(QStringLiteral("SELECT REC FROM SP_DATALIST_INSERT(1,'C:\\D01',2)")), (QStringList{"1", "2"}));
    EXPECT_EQ(scalar(QStringLiteral("SELECT MIN(GROUPID) FROM DATALIST_EX")), QStringLiteral("10000"));
}

TEST_F(SystemDatabase, ServerFileProceduresRunInTheEnginePlugin)
{
    // The procedures' bodies are in the engine plugin; their modes are tested with it (udr/).
    EXPECT_EQ(scalar(QStringLiteral("SELECT WBOOL FROM FILEOPERATION('FEXIST',"
                                    "(SELECT MON$DATABASE_NAME FROM MON$DATABASE),'')")),
              QStringLiteral("1"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT WBOOL FROM DIRECTORYTEST('DEXIST','%1')").arg(dir.path())),
              QStringLiteral("1"));
    // A path with spaces is expected back unchanged.
    EXPECT_EQ(scalar(QStringLiteral("SELECT SHORTNAME FROM LONGTOSHORTFILENAME('/srv/Velmar Data/0001/vsacc2.fdb')")),
              QStringLiteral("/srv/Velmar Data/0001/vsacc2.fdb"));
}

TEST_F(SystemDatabase, TheEventProcedureRuns)
{
    // Only checks that the procedure executes; its effect is not read.
    EXPECT_NO_THROW(exec(QStringLiteral("EXECUTE PROCEDURE SP_SETEVENT(3, 10012, 'テスト')")));
}

} // namespace
