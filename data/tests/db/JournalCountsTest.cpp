// Journal counts by state, deletion of entries that are no longer valid, the balance rows
// of the operator's branch, a branch's department switch and the balance warm-up.
#include "../DataSetFixture.h"

#include "common/AccReg.h"
#include "platform/ShiftJis.h"

namespace {

class JournalCountsTest : public DataSetFixture {
protected:
    void SetUp() override
    {
        DataSetFixture::SetUp();
        seedLedger();
    }
    int count(const QString& sql)
    {
        fb::Transaction tr(&other);
        fb::Sql q(&other, &tr);
        tr.startTransaction();
        q.setSql(sql);
        q.execQuery();
        const int n = q.field(0).asInteger();
        q.close();
        tr.commit();
        return n;
    }
    QString accessLog()
    {
        return platform::fromCp932(testkit::readBytes(SystemDef.LOG + QStringLiteral("/ErrFbAccess.txt")));
    }
};

TEST_F(JournalCountsTest, CountsByState)
{
    struct Case {
        int mode;
        const char *scode, *kcode, *hcode;
        int expected;
    };
    const Case cases[] = {
        {1, "01", "", "", 1},      {1, "", "", "", 1},
        {2, "02", "", "", 1},      {2, "01", "", "", 0},
        {3, "01", "", "", 2},      {3, "", "", "", 3},
        {3, " ", "", "", 3},       {4, "", "", "", 2}, // valid lines outside the year
        {4, "01", "", "", 4},                          // with a branch: its highest entry number, not a count
        {5, "01", "K100", " ", 1}, {5, "", "K500", " ", 2},
        {5, "", "K200", "H1", 1},  {0, "02", "", "", 5},
        {9, "", "", "", 5},        {0, "03", "", "", 0}, // no entry at all: the maximum of nothing reads 0
    };
    for (const Case& c : cases)
        EXPECT_EQ(DM->fnGetSiwakeCount(c.mode, QString::fromUtf8(c.scode), QString::fromUtf8(c.kcode),
                                       QString::fromUtf8(c.hcode)),
                  c.expected)
            << c.mode << " '" << c.scode << "' " << c.kcode << " " << c.hcode;
    EXPECT_TRUE(messages.messages().empty());

    // An open data transaction is committed first; the count ends its own.
    DM->IBTransactionDAT.startTransaction();
    EXPECT_EQ(DM->fnGetSiwakeCount(1, QString(), QString(), QString()), 1);
    EXPECT_FALSE(DM->IBTransactionDAT.inTransaction());

    // A failure: reported, -1, rolled back.
    EXPECT_EQ(DM->fnGetSiwakeCount(5, QString(), QString(20, QLatin1Char('K')), QStringLiteral(" ")), -1);
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_TRUE(messages.messages()[0].text.startsWith(QStringLiteral(u"仕訳の現在件数の取得に失敗しました。")));
    EXPECT_TRUE(accessLog().contains(QStringLiteral("Error=TDM.GetSiwakeCount [")));
    EXPECT_FALSE(DM->IBTransactionDAT.inTransaction());
}

TEST_F(JournalCountsTest, DeletionNeverTouchesValidEntries)
{
    const QString all = QStringLiteral("SELECT COUNT(*) FROM SIWAKE");
    ASSERT_EQ(count(all), 10);
    struct Step {
        int mode;
        const char *scode, *kcode, *hcode;
        int left;
    };
    const Step steps[] = {
        {3, "01", "", "", 10},    // no statement for another mode
        {1, "02", "", "", 10},    // branch 02 has no deleted entry
        {0, "", "K200", "H1", 9}, // the replaced line of K200/H1; the valid one stays
        {0, "", "K900", "", 8},   // the deleted credit line of K900
        {2, " 02 ", "", "", 7},   // the branch code is trimmed
        {1, "01", "", "", 6},
    };
    for (const Step& s : steps) {
        DM->pcSiwakeDEL(s.mode, QString::fromUtf8(s.scode), QString::fromUtf8(s.kcode), QString::fromUtf8(s.hcode));
        EXPECT_EQ(count(all), s.left) << s.mode << " " << s.scode << " " << s.kcode;
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SIWAKE WHERE DELFLG=0")), 6);
    EXPECT_FALSE(DM->IBTransactionDAT.inTransaction());
    EXPECT_TRUE(messages.messages().empty());

    // A database error: logged under the tag without a text of its own, then the dialog.
    DM->pcSiwakeDEL(0, QString(), QString(20, QLatin1Char('K')), QString());
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0].text, QStringLiteral(u"仕訳の削除に失敗しました。"));
    EXPECT_TRUE(accessLog().contains(QStringLiteral("Error=TDM.pcSiwakeDEL [")));
    EXPECT_FALSE(DM->IBTransactionDAT.inTransaction());
}

TEST_F(JournalCountsTest, BalanceRowsAndTheDepartmentSwitchOfABranch)
{
    SystemDef.OPSCODE = QStringLiteral("01");
    EXPECT_EQ(DM->fnGetKamokuCount(), 3);
    EXPECT_FALSE(DM->IBTransactionDAT.inTransaction());
    SystemDef.OPSCODE = QStringLiteral("0'2");
    EXPECT_EQ(DM->fnGetKamokuCount(), 0);
    // A caller's open transaction is renewed and left open.
    SystemDef.OPSCODE = QStringLiteral("02");
    DM->IBTransactionDAT.startTransaction();
    EXPECT_EQ(DM->fnGetKamokuCount(), 2);
    EXPECT_TRUE(DM->IBTransactionDAT.inTransaction());
    DM->IBTransactionDAT.commit();

    EXPECT_EQ(DM->fnGetBumEX(QStringLiteral("01")), 1);
    EXPECT_EQ(DM->fnGetBumEX(QStringLiteral("02")), 0);
    EXPECT_EQ(DM->fnGetBumEX(QStringLiteral("99")), 1);
    EXPECT_EQ(DM->fnGetBumEX(QStringLiteral("0'1")), 1);
    // The transaction is left open for the caller.
    EXPECT_TRUE(DM->IBTransactionDAT.inTransaction());
    DM->IBTransactionDAT.commit();
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(JournalCountsTest, TheWarmUpRunsOncePerDataSet)
{
    DM->GetZandakaCash(0);
    EXPECT_TRUE(AccInf.CashOn_ToukiZan);
    EXPECT_FALSE(AccInf.CashOn_KakoZan);
    EXPECT_EQ(DM->IBQACC1.sql(), QStringLiteral("SELECT COUNT(*) FROM KAMOKU_SZ"));
    EXPECT_FALSE(DM->IBTransactionDAT.inTransaction());
    // A second call runs no statement.
    DM->IBQACC1.setSql(QStringLiteral("SELECT 1 FROM RDB$DATABASE"));
    DM->GetZandakaCash(0);
    EXPECT_EQ(DM->IBQACC1.sql(), QStringLiteral("SELECT 1 FROM RDB$DATABASE"));
    DM->GetZandakaCash(1);
    EXPECT_TRUE(AccInf.CashOn_KakoZan);
    EXPECT_EQ(DM->IBQACC1.sql(), QStringLiteral("SELECT COUNT(*) FROM KAKOZAN"));
    EXPECT_FALSE(DM->IBTransactionDAT.inTransaction());
}

TEST_F(JournalCountsTest, NoWarmUpDeletesTheOperatorsInputHistories)
{
    SystemDef.OPCODE2 = 3;
    const QStringList groups{QStringLiteral(u"仕訳帳＿摘要履歴"),      QStringLiteral(u"仕訳帳＿取引履歴"),
                             QStringLiteral(u"総勘定元帳＿摘要履歴"),  QStringLiteral(u"総勘定元帳＿取引履歴"),
                             QStringLiteral(u"VelmarⅢ入力＿摘要履歴"), QStringLiteral(u"VelmarⅢ入力＿取引履歴")};
    for (const QString& g : groups) {
        pcWriteAccRegBlob(g, QStringLiteral("3"), QStringLiteral(u"メモ"), QStringLiteral("a"));
        pcWriteAccRegBlob(g, QStringLiteral("4"), QStringLiteral(u"メモ"), QStringLiteral("b"));
    }
    pcWriteAccRegBlob(QStringLiteral(u"その他"), QStringLiteral("3"), QStringLiteral(u"メモ"), QStringLiteral("c"));
    DM->GetZandakaCash(-1);
    EXPECT_TRUE(AccInf.CashOn_ToukiZan);
    EXPECT_TRUE(AccInf.CashOn_KakoZan);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ACCREG_BLOB_BINARY WHERE FKEY='3'")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ACCREG_BLOB_BINARY WHERE FKEY='4'")), 6);
    // Nothing is warmed up afterwards.
    DM->IBQACC1.setSql(QStringLiteral("SELECT 1 FROM RDB$DATABASE"));
    DM->GetZandakaCash(1);
    EXPECT_EQ(DM->IBQACC1.sql(), QStringLiteral("SELECT 1 FROM RDB$DATABASE"));
}

} // namespace
