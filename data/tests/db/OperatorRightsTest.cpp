// Menus by job level, the default branch, the permits of all branches and branch names.
#include "BranchData.h"

namespace {

const QString kDefSisetuFailed = QStringLiteral(u"通常使用するデータ（本・支店）の取得に失敗しました。");

class OperatorRightsTest : public SettingsDbTest {
protected:
    void SetUp() override
    {
        SettingsDbTest::SetUp();
        SystemDef.OPLevel = 5; // a restricted operator
    }
};

TEST_F(OperatorRightsTest, MenusByLevelAndDataKind)
{
    for (const char* sql :
         {"INSERT INTO JOBCONTROL2 VALUES(5,'SIWAKE','MODE=1,KIND=2')",
          "INSERT INTO JOBCONTROL2 VALUES(5,'MOTOCHO',NULL)", "INSERT INTO JOBCONTROL2 VALUES(1005,'ZAIMU','X')"})
        testkit::execSql(def(), QLatin1String(sql));
    struct Case {
        TBrZaimuDataType kind;
        int level;
        const char* menu;
        const char* option;
        bool allowed;
    };
    const Case cases[] = {
        {brztBasic, 3, "ANY", "", true}, // a level without rows may use every menu
        {brztBasic, 5, "SIWAKE", "", true},       {brztBasic, 5, "SIWAKE", "  ", true},
        {brztBasic, 5, "SIWAKE", "KIND=2", true}, {brztBasic, 5, "SIWAKE", "KIND=3", false},
        {brztBasic, 5, "MOTOCHO", "X", false},    {brztBasic, 5, "ZAIMU", "", false},
        {brztDunholt, 5, "ZAIMU", "", true}, // the medical variant's levels start at 1000
        {brztDunholt, 5, "SIWAKE", "", false},    {brztDunholt, 3, "SIWAKE", "", true},
    };
    for (const Case& c : cases) {
        AccInf.ZaimuDataType = c.kind;
        SystemDef.OPLevel = c.level;
        EXPECT_EQ(DM->IsUseMenu(QLatin1String(c.menu), QLatin1String(c.option)), c.allowed)
            << int(c.kind) << " " << c.level << " " << c.menu << " " << c.option;
    }
    EXPECT_FALSE(DM->IBTransactionDEF.inTransaction());
    EXPECT_TRUE(messages.messages().empty());

    // A level that cannot be a level number: reported on its own, silent in a caller's
    // transaction; a "no" either way.
    AccInf.ZaimuDataType = brztBasic;
    SystemDef.OPLevel = 70000;
    DM->IBTransactionDEF.startTransaction();
    EXPECT_FALSE(DM->IsUseMenu(QStringLiteral("SIWAKE"), QString()));
    EXPECT_TRUE(messages.messages().empty());
    EXPECT_TRUE(DM->IBTransactionDEF.inTransaction());
    DM->IBTransactionDEF.commit();
    EXPECT_FALSE(DM->IsUseMenu(QStringLiteral("SIWAKE"), QString()));
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_TRUE(messages.messages()[0].text.startsWith(QStringLiteral(u"メニュー制御情報の取得に失敗しました。")));
}

TEST_F(OperatorRightsTest, JobRestrictionByMenus201And211)
{
    for (const char* sql : {"INSERT INTO JOBCONTROL(LEVELNO,MENUNO) VALUES(5,201)",
                            "INSERT INTO JOBCONTROL(LEVELNO,MENUNO) VALUES(5,211)",
                            "INSERT INTO JOBCONTROL(LEVELNO,MENUNO) VALUES(4,201)",
                            "INSERT INTO JOBCONTROL(LEVELNO,MENUNO) VALUES(4,300)"})
        testkit::execSql(def(), QLatin1String(sql));
    const std::pair<int, bool> cases[] = {{5, false}, {4, true}, {3, true}};
    for (auto [level, restricted] : cases) {
        SystemDef.OPLevel = level;
        EXPECT_EQ(DM->fnJobRestrict(), restricted) << level;
    }
    // Committed also inside the caller's transaction.
    DM->IBTransactionDEF.startTransaction();
    DM->fnJobRestrict();
    EXPECT_FALSE(DM->IBTransactionDEF.inTransaction());
}

TEST_F(OperatorRightsTest, DefaultBranchOfAGeneralDataSet)
{
    connectDataSet();
    branchdata::general(dat());

    EXPECT_TRUE(DM->fnGetExistsOpeDefSisetu());
    EXPECT_EQ(DM->GetOpeDefSisetu(), QStringLiteral(u"大阪支店"));
    EXPECT_EQ(SystemDef.DEFOPSCODE, QStringLiteral("02"));
    EXPECT_EQ(SystemDef.OPSCODE, QStringLiteral("02"));
    EXPECT_EQ(SystemDef.ACCCLAS, 1);
    EXPECT_EQ(SystemDef.OPSitenColor, 0xFFAF80);
    // Two default rows: the last one wins.
    testkit::execSql(dat(), QStringLiteral("INSERT INTO OPDEFSISETU(OPCODE,SCODE) VALUES(10010,'01')"));
    EXPECT_EQ(DM->GetOpeDefSisetu(), QStringLiteral(u"本店"));
    EXPECT_EQ(SystemDef.OPSitenColor, 255);

    SystemDef.OPCODE = 10011; // no default branch, no permits
    EXPECT_FALSE(DM->fnGetExistsOpeDefSisetu());
    SystemDef.OPCODE = 10010;

    // Unrestricted: the first branch.
    SystemDef.OPLevel = 9;
    EXPECT_TRUE(DM->fnGetExistsOpeDefSisetu());
    EXPECT_EQ(DM->GetOpeDefSisetu(), QStringLiteral(u"本店"));
    EXPECT_EQ(SystemDef.DEFOPSCODE, QStringLiteral("01"));

    // Without branch management: the company and one blank.
    AccInf.SITEN_KANRI = 0;
    EXPECT_EQ(DM->GetOpeDefSisetu(), QStringLiteral(u"株式会社テスト商事"));
    EXPECT_EQ(SystemDef.DEFOPSCODE, QStringLiteral(" "));
    EXPECT_EQ(SystemDef.OPSitenColor, 0xFFAF80);
    EXPECT_FALSE(DM->IBTransactionDAT.inTransaction());
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(OperatorRightsTest, DefaultBranchOfAMedicalDataSet)
{
    connectDataSet(dbschema::DataSetVariant::Medical);
    branchdata::medical(dat());
    // Restricted without a default row: the head office.
    EXPECT_EQ(DM->GetOpeDefSisetu(), QStringLiteral(u"本部"));
    EXPECT_EQ(SystemDef.DEFOPSCODE, QStringLiteral("00"));
    EXPECT_EQ(SystemDef.ACCCLAS, 16);
    // Unrestricted: the first facility after the head office, with its business kind.
    SystemDef.OPLevel = 9;
    EXPECT_EQ(DM->GetOpeDefSisetu(), QStringLiteral(u"病院A"));
    EXPECT_EQ(SystemDef.ACCCLAS, 8);
    EXPECT_TRUE(messages.messages().empty());

    // A medical data set that keeps no facilities is damaged.
    AccInf.SITEN_KANRI = 0;
    SystemDef.DEFOPSCODE = QStringLiteral("keep");
    EXPECT_EQ(DM->GetOpeDefSisetu(), QString());
    EXPECT_EQ(SystemDef.DEFOPSCODE, QStringLiteral("keep"));
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_TRUE(messages.messages()[0].text.startsWith(kDefSisetuFailed));
    EXPECT_TRUE(messages.messages()[0].text.contains(QStringLiteral(u"施設管理がおこなわれていません。")));
    EXPECT_FALSE(DM->IBTransactionDAT.inTransaction());
}

TEST_F(OperatorRightsTest, PermitsOfEveryBranchAndBranchNames)
{
    connectDataSet();
    branchdata::general(dat());
    EXPECT_FALSE(DM->IsAuthSitenZentai(10010)); // two of three branches
    EXPECT_TRUE(DM->IsAuthSitenZentai(10012));  // all three
    EXPECT_FALSE(DM->IsAuthSitenZentai(10099)); // none
    SystemDef.OPLevel = 9;                      // the logged-on operator sees every branch, whoever is asked about
    EXPECT_TRUE(DM->IsAuthSitenZentai(10010));
    SystemDef.OPLevel = 5;
    AccInf.SITEN_KANRI = 0;
    EXPECT_TRUE(DM->IsAuthSitenZentai(10099));
    AccInf.SITEN_KANRI = 1;

    EXPECT_EQ(DM->fnGetSisetumei(QStringLiteral("03")), QStringLiteral(u"福岡支店"));
    // An unknown code names the operator's default branch; a quote in the code is a
    // value like any other.
    EXPECT_EQ(DM->fnGetSisetumei(QStringLiteral("99")), QStringLiteral(u"大阪支店"));
    EXPECT_EQ(DM->fnGetSisetumei(QStringLiteral("0'1")), QStringLiteral(u"大阪支店"));
    // The company row is no branch when branches are kept.
    EXPECT_EQ(DM->fnGetSisetumei(QString()), QStringLiteral(u"大阪支店"));
    AccInf.SITEN_KANRI = 0;
    EXPECT_EQ(DM->fnGetSisetumei(QString()), QStringLiteral(u"会社"));
    EXPECT_FALSE(DM->IBTransactionDAT.inTransaction());
    EXPECT_TRUE(messages.messages().empty());
}

} // namespace
