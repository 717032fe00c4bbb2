// The branch list: whole company, groups, branches and department branches, filtered by
// an operator's permits; the medical reading with business kinds and the head office.
#include "BranchData.h"

#include "data/SitenList.h"

namespace {

const TBrSitenListSet kAll{brslHoujin, brslGroup, brslSiten, brslBumon};

class SitenListTest : public SettingsDbTest {
protected:
    void SetUp() override
    {
        SettingsDbTest::SetUp();
        SystemDef.OPLevel = 5;
    }
    static QStringList lines(const TSitenList& l)
    {
        QStringList out;
        for (int i = 0; i < l.ItemCount(); ++i)
            out << l.Item(i);
        return out;
    }
    static QString types(const TSitenList& l)
    {
        QString out;
        for (int i = 0; i < l.ItemCount(); ++i)
            out += QString::number(l.ItemBLType(i));
        return out;
    }
};

TEST_F(SitenListTest, ARestrictedOperatorSeesHisBranchesAndWholeGroupsOnly)
{
    connectDataSet();
    branchdata::general(dat());
    TSitenList list;
    list.setReadType(kAll);
    list.Execute(10010);
    // No whole-company row and no group that holds branch 03.
    EXPECT_EQ(lines(list), (QStringList{QStringLiteral(u"(G1):西日本"), QStringLiteral(u"01:本店"),
                                        QStringLiteral(u"02:大阪支店"), QStringLiteral(u"01:本店")}));
    EXPECT_EQ(types(list), QStringLiteral("1223"));
    EXPECT_EQ(list.OPCODE(), 10010);
    EXPECT_EQ(list.ItemColor(1), 255);
    EXPECT_EQ(list.ItemColor(2), 0xFFAF80);
    EXPECT_EQ(list.ItemRendoCode(1), QStringLiteral("R01"));
    EXPECT_EQ(list.ItemBumonKanri(1), 1);
    EXPECT_EQ(list.ItemBumonKanri(2), 0);
    EXPECT_EQ(list.ItemJigyoType(0), 1);
    EXPECT_EQ(list.GetListIndex(QStringLiteral("01"), 3), 3);
    EXPECT_EQ(list.GetListIndex2(QStringLiteral("01")), 1);
    EXPECT_EQ(list.GetSitenName(QStringLiteral("02"), 2), QStringLiteral(u"大阪支店"));
    EXPECT_EQ(list.GetSitenName(QStringLiteral("03"), 2), QString());
    EXPECT_EQ(list.GetBumonKanri(QStringLiteral("01"), 2), 1);
    EXPECT_EQ(list.GetRendoCode(QStringLiteral("01")), QStringLiteral("R01"));
    EXPECT_EQ(list.GetRendoCode(QStringLiteral("G1")), QString());
    EXPECT_EQ(list.ItemStrings(), lines(list).join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    // Out of range: the defaults.
    EXPECT_EQ(list.ItemBLType(4), -1);
    EXPECT_EQ(list.ItemJigyoType(-1), -1);
    EXPECT_EQ(list.ItemBumonKanri(9), -1);
    EXPECT_EQ(list.ItemColor(4), 0xFFAF80);
    EXPECT_EQ(list.ItemCode(4), QString());
    EXPECT_FALSE(DM->IBTransactionDAT.inTransaction());
}

TEST_F(SitenListTest, AnUnrestrictedOperatorSeesEverything)
{
    connectDataSet();
    branchdata::general(dat());
    SystemDef.OPLevel = 9;
    TSitenList list;
    list.setReadType(kAll);
    list.Execute(10010);
    EXPECT_EQ(list.OPCODE(), -1);
    EXPECT_EQ(lines(list), (QStringList{QStringLiteral(u"法人全体"), QStringLiteral(u"(G1):西日本"),
                                        QStringLiteral(u"(G2):東\"日本"), QStringLiteral(u"01:本店"),
                                        QStringLiteral(u"02:大阪支店"), QStringLiteral(u"03:福岡支店"),
                                        QStringLiteral(u"01:本店"), QStringLiteral(u"03:福岡支店")}));
    EXPECT_EQ(types(list), QStringLiteral("01122233"));
    EXPECT_EQ(list.ItemCode(0), QStringLiteral(" "));
    EXPECT_EQ(list.ItemRendoCode(0), QStringLiteral("R00"));
    EXPECT_EQ(list.ItemColor(0), 0xFFAF80);

    // The filter-combo form: quoted columns, a group's code in parentheses, quotes in
    // names turned into apostrophes.
    list.setUseFilterCombo(true);
    list.Execute(10010);
    EXPECT_EQ(list.Item(0), QStringLiteral(u"\"法人全体\"\t\"\"\t\"\""));
    EXPECT_EQ(list.Item(2), QStringLiteral(u"\"(G2)\"\t\"G2\"\t\"東'日本\""));
    EXPECT_EQ(list.Item(3), QStringLiteral(u"\"01\"\t\"\"\t\"本店\""));

    // Individuals call the whole company "総体".
    AccInf.DATATYPE = 2;
    list.setUseFilterCombo(false);
    list.setReadType(TBrSitenListSet{brslHoujin});
    list.Execute(0);
    EXPECT_EQ(lines(list), QStringList{QStringLiteral(u"総体")});
}

TEST_F(SitenListTest, ReadTypesAndTheDataSetWithoutBranches)
{
    connectDataSet();
    branchdata::general(dat());
    TSitenList list;
    list.Execute(10010);
    EXPECT_EQ(list.ItemCount(), 0); // nothing asked for

    // Only department branches: the look-up wants type 3 whatever it is asked.
    list.setReadType(TBrSitenListSet{brslBumon});
    list.Execute(10012);
    EXPECT_EQ(lines(list), (QStringList{QStringLiteral(u"01:本店"), QStringLiteral(u"03:福岡支店")}));
    EXPECT_EQ(list.GetListIndex(QStringLiteral("03"), 2), 1);

    // Without branches: the company stands for the single branch.
    AccInf.SITEN_KANRI = 0;
    list.setReadType(TBrSitenListSet{brslSiten});
    list.Execute(10010);
    ASSERT_EQ(list.ItemCount(), 1);
    EXPECT_EQ(list.ItemCode(0), QStringLiteral(" "));
    EXPECT_EQ(list.ItemName(0), QStringLiteral(u"株式会社テスト商事"));
    EXPECT_EQ(list.ItemBumonKanri(0), 1);
    EXPECT_EQ(list.GetRendoCode(QStringLiteral("zz")), QStringLiteral("R00"));
    EXPECT_EQ(list.GetListIndex(QStringLiteral(" "), 2), 0); // type 0 is wanted
    AccInf.BUMON_KANRI = 0;
    list.Execute(10010);
    EXPECT_EQ(list.ItemBumonKanri(0), 0);
    list.setReadType(TBrSitenListSet{brslBumon});
    list.Execute(10010);
    EXPECT_EQ(list.ItemRendoCode(0), QString()); // no extra information for this row
    list.Clear();
    EXPECT_EQ(list.GetRendoCode(QStringLiteral("zz")), QString());
}

TEST_F(SitenListTest, MedicalReadingWithBusinessKindsAndHeadOffice)
{
    connectDataSet(dbschema::DataSetVariant::Medical);
    branchdata::medical(dat());
    TSitenList list;
    list.setReadType(TBrSitenListSet{brslHoujin, brslGroup, brslSiten});
    list.Execute(10010);
    // Both hospitals are permitted, so their kind's row; M1 holds the care home.
    EXPECT_EQ(lines(list),
              (QStringList{QStringLiteral(u"病院・診療所"), QStringLiteral(u"(M2):病院グループ"),
                           QStringLiteral(u"00:本部"), QStringLiteral(u"11:病院A"), QStringLiteral(u"12:診療所B")}));
    EXPECT_EQ(types(list), QStringLiteral("15222"));
    EXPECT_EQ(list.ItemJigyoType(0), 8);
    EXPECT_EQ(list.ItemJigyoType(1), 0);
    EXPECT_EQ(list.ItemJigyoType(3), 8);
    EXPECT_EQ(list.ItemKikanCode(3), QStringLiteral("K11"));
    EXPECT_EQ(list.GetKikanCode(QStringLiteral("11")), QStringLiteral("K11"));
    EXPECT_EQ(list.GetListIndex_Jigyokbn(8, 1), 0);

    // The head office left out; the entry groups left out.
    list.setUseHonbu(false);
    list.Execute(10010, false);
    EXPECT_EQ(lines(list), (QStringList{QStringLiteral(u"病院・診療所"), QStringLiteral(u"11:病院A"),
                                        QStringLiteral(u"12:診療所B")}));

    // One business kind, everything permitted.
    SystemDef.OPLevel = 9;
    list.setUseHonbu(true);
    list.setSelectJigyoKbn(4);
    list.Execute(10010, true);
    EXPECT_EQ(lines(list), (QStringList{QStringLiteral(u"法人全体"), QStringLiteral(u"老人保健施設"),
                                        QStringLiteral(u"(M1):病院と老健"), QStringLiteral(u"(M2):病院グループ"),
                                        QStringLiteral(u"21:老健C")}));
    EXPECT_EQ(list.ItemJigyoType(0), 0);
    EXPECT_EQ(list.ItemKikanCode(0), QStringLiteral("K00"));
    EXPECT_EQ(list.ItemBLType(2), 5);
    EXPECT_FALSE(DM->IBTransactionDAT.inTransaction());
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(SitenListTest, FailuresAreReportedAndRaised)
{
    connectDataSet();
    branchdata::general(dat());
    dat().executeImmediate(QStringLiteral("DROP TABLE SISETUGROUPLIST"));
    TSitenList list;
    list.setReadType(TBrSitenListSet{brslGroup});

    // The basic reading reports even inside a caller's transaction, shows the data
    // connection first (never its password), and commits that transaction.
    DM->IBTransactionDAT.startTransaction();
    EXPECT_THROW(list.Execute(10010), fb::Error);
    EXPECT_FALSE(DM->IBTransactionDAT.inTransaction());
    const QStringList texts = messages.texts();
    ASSERT_EQ(texts.size(), 4);
    EXPECT_EQ(texts[0], QStringLiteral("connect=True"));
    EXPECT_EQ(texts[1], dat().databaseName());
    EXPECT_EQ(texts[2], QStringLiteral("user_name=SYSDBA\npassword=********\nlc_ctype=UTF8"));
    EXPECT_TRUE(texts[3].startsWith(QStringLiteral(u"支店リストの取得に失敗しました。")));
    EXPECT_TRUE(accessLog().at(1).startsWith(QStringLiteral("Error=TSitenList.Execute [")));

    // The medical reading reports only what it started; inside a caller's transaction it
    // leaves both the report and the transaction to the caller.
    messages.clear();
    AccInf.ZaimuDataType = brztDunholt;
    DM->IBTransactionDAT.startTransaction();
    EXPECT_THROW(list.Execute(10010), fb::Error);
    EXPECT_TRUE(messages.messages().empty());
    EXPECT_TRUE(DM->IBTransactionDAT.inTransaction());
    DM->IBTransactionDAT.rollback();
    EXPECT_THROW(list.Execute(10010), fb::Error);
    EXPECT_EQ(messages.messages().size(), 1u);
    EXPECT_FALSE(DM->IBTransactionDAT.inTransaction());
}

} // namespace
