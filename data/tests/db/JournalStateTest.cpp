// The journal-state questions of the data module and the renaming of a department code in
// the daily-report link keys, on the small ledger of the data-set fixture.
#include "../DataSetFixture.h"

#include "common/ProcessValues.h"

namespace {

class JournalStateTest : public DataSetFixture {
protected:
    void SetUp() override
    {
        DataSetFixture::SetUp();
        seedLedger();
    }
    // The link data of journal line REC (entry SWKREC); the database made its row.
    void link(int rec, int swkrec, int linkkub, const QString& linkkey = QString(), bool approved = false)
    {
        exec(QStringLiteral("UPDATE SIWAKE2 SET LINKKUB=%3,LINKKEY='%4',SHONIN_HIZUKE=%5 WHERE REC=%1 AND SWKREC=%2")
                 .arg(rec)
                 .arg(swkrec)
                 .arg(linkkub)
                 .arg(QString(linkkey).replace(QLatin1Char('\''), QStringLiteral("''")),
                      approved ? QStringLiteral("CURRENT_TIMESTAMP") : QStringLiteral("NULL")));
        ASSERT_EQ(key(rec), linkkey);
    }
    QString value(const QString& sql)
    {
        fb::Transaction tr(&other);
        fb::Sql q(&other, &tr);
        tr.startTransaction();
        q.setSql(sql);
        q.execQuery();
        const QString v = q.eof() ? QString() : q.field(0).asString();
        q.close();
        tr.commit();
        return v;
    }
    QString key(int rec) { return value(QStringLiteral("SELECT LINKKEY FROM SIWAKE2 WHERE REC=%1").arg(rec)); }
};

TEST_F(JournalStateTest, YearEndTaxExclusionAndTheTaxKindOfTheReturn)
{
    // No such lines yet.
    EXPECT_FALSE(DM->IsKimatuZeinukiSeiseiZumi(0, 0));
    EXPECT_EQ(DM->GetOutputZeikbn_TaxSinkokusyo(0, 0, 0), 0);
    link(1, 1, 9);                                                                 // this year, period 5
    link(8, 4, 9);                                                                 // a deleted entry's credit line
    exec(QStringLiteral("UPDATE KAKOSIWAKE1 SET LINKKUB=9, MNUM=16 WHERE REC=2")); // last year, period 16
    struct Case {
        int type, table;
        bool expected;
    };
    const Case cases[] = {
        {0, 0, true}, {1, 0, false}, // AType 1 counts period 16 only
        {0, 1, true}, {1, 1, true},  {0, 2, false}, {0, 3, false}, {0, -1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DM->IsKimatuZeinukiSeiseiZumi(c.type, c.table), c.expected) << c.type << " " << c.table;
    EXPECT_EQ(DM->GetOutputZeikbn_TaxSinkokusyo(0, 0, 0), 1);
    EXPECT_EQ(DM->GetOutputZeikbn_TaxSinkokusyo(0, 1, 0), 0);
    EXPECT_EQ(DM->GetOutputZeikbn_TaxSinkokusyo(2, 0, 0), 2);
    EXPECT_EQ(DM->GetOutputZeikbn_TaxSinkokusyo(1, 0, 2), 1);
    EXPECT_EQ(DM->GetSyuukeiZeikbn(0, 0, 0), 0);
    EXPECT_EQ(DM->GetSyuukeiZeikbn(2, 1, 1), 2);
    EXPECT_EQ(DM->GetOutputZeikbn(1, 0, 0), 1);
    EXPECT_FALSE(DM->IBTransactionDAT.inTransaction());

    // Inside a caller's transaction the answer comes and the transaction stays open.
    DM->IBTransactionDAT.startTransaction();
    EXPECT_TRUE(DM->IsKimatuZeinukiSeiseiZumi(0, 0));
    EXPECT_TRUE(DM->IBTransactionDAT.inTransaction());
    DM->IBTransactionDAT.commit();
}

TEST_F(JournalStateTest, SundryAccountTransfersAndApprovals)
{
    AccInf.SHOKUTI = QStringLiteral("K200");
    EXPECT_FALSE(DM->IsSyokuchiHojoAri());
    exec(QString::fromUtf8("UPDATE KAMOKUMST SET HOJOSW='○' WHERE KCODE='K200'"));
    EXPECT_TRUE(DM->IsSyokuchiHojoAri());
    AccInf.SHOKUTI = QStringLiteral("K100");
    EXPECT_FALSE(DM->IsSyokuchiHojoAri());
    AccInf.SHOKUTI.clear();
    EXPECT_FALSE(DM->IsSyokuchiHojoAri());

    EXPECT_FALSE(DM->IsFurikaeSiwake());
    link(3, 2, 13);
    EXPECT_TRUE(DM->IsFurikaeSiwake());

    // Approved lines of a deleted entry do not count.
    link(7, 4, 0, QString(), true);
    EXPECT_FALSE(DM->IsSyouninZumiSiwake(QString()));
    link(4, 2, 0, QString(), true);
    EXPECT_TRUE(DM->IsSyouninZumiSiwake(QString()));
    EXPECT_TRUE(DM->IsSyouninZumiSiwake(QStringLiteral("(SCODE='02')")));
    EXPECT_FALSE(DM->IsSyouninZumiSiwake(QStringLiteral("(SCODE='01')")));
    // A condition the view cannot take: false, nothing shown.
    EXPECT_FALSE(DM->IsSyouninZumiSiwake(QStringLiteral("(NO_SUCH_COLUMN=1)")));
    EXPECT_TRUE(messages.messages().empty());
    EXPECT_FALSE(DM->IBTransactionDAT.inTransaction());
}

TEST_F(JournalStateTest, AnotherOperatorsYearChangeBlocksAServerConnection)
{
    exec(QString::fromUtf8("INSERT INTO OPINF(OPCODE,JOBNAME) VALUES(10003,'翌年度更新')"));
    exec(QString::fromUtf8("INSERT INTO OPINF(OPCODE,JOBNAME) VALUES(10005,'仕訳入力')"));
    // Stand-alone, or another kind of job: no question asked.
    AppConType = bratSA;
    EXPECT_TRUE(DM->IsOpenLimitDialog_ConnectData(1));
    AppConType = bratCS;
    EXPECT_TRUE(DM->IsOpenLimitDialog_ConnectData(0));
    // The operator's own open job does not count.
    EXPECT_TRUE(DM->IsOpenLimitDialog_ConnectData(1));
    exec(QString::fromUtf8("INSERT INTO OPINF(OPCODE,JOBNAME) VALUES(10005,'繰越残高調整')"));
    EXPECT_FALSE(DM->IsOpenLimitDialog_ConnectData(1));
    AppConType = bratSBC;
    EXPECT_FALSE(DM->IsOpenLimitDialog_ConnectData(1));
    AppConType = bratSA;
    EXPECT_TRUE(DM->IsOpenLimitDialog_ConnectData(1));
    EXPECT_FALSE(DM->IBTransactionDAT.inTransaction());

    // An error answers true.
    AppConType = bratCS;
    DM->IBDatabaseDAT.disconnect();
    EXPECT_TRUE(DM->IsOpenLimitDialog_ConnectData(1));
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(JournalStateTest, ADepartmentCodeIsRenamedInTheDailyReportLinkKeys)
{
    link(1, 1, 7, QStringLiteral("01;A,01;B,101;"));
    link(2, 1, 7, QStringLiteral("01;A,01;B,101;"));
    link(3, 2, 7, QStringLiteral("101;01;"));
    link(5, 3, 7, QStringLiteral("011;"));
    link(9, 5, 9, QStringLiteral("01;"));

    // The same code: nothing to do.
    EXPECT_TRUE(DM->UpdateSiwakeNippouLinkKey(QStringLiteral("01"), QStringLiteral(" 01 ")));
    EXPECT_EQ(key(1), QStringLiteral("01;A,01;B,101;"));

    EXPECT_TRUE(DM->UpdateSiwakeNippouLinkKey(QStringLiteral(" 01"), QStringLiteral("02 ")));
    // Both lines of the entry, every occurrence of the code, never another code that ends
    // with it; keys that do not start with the code, and other link kinds, stay.
    EXPECT_EQ(key(1), QStringLiteral("02;A,02;B,101;"));
    EXPECT_EQ(key(2), QStringLiteral("02;A,02;B,101;"));
    EXPECT_EQ(key(3), QStringLiteral("101;01;"));
    EXPECT_EQ(key(5), QStringLiteral("011;"));
    EXPECT_EQ(key(9), QStringLiteral("01;"));
    EXPECT_FALSE(DM->IBTransactionDAT.inTransaction());

    // Quotes and pattern characters in a code stay inside it.
    EXPECT_TRUE(DM->UpdateSiwakeNippouLinkKey(QStringLiteral("0'2"), QStringLiteral("x")));
    EXPECT_TRUE(DM->UpdateSiwakeNippouLinkKey(QStringLiteral("0_"), QStringLiteral("x")));
    EXPECT_EQ(key(1), QStringLiteral("02;A,02;B,101;"));

    // A key too long for the table: false, the keys as they were, nothing shown.
    EXPECT_FALSE(DM->UpdateSiwakeNippouLinkKey(QStringLiteral("02"), QString(600, QLatin1Char('9'))));
    EXPECT_EQ(key(1), QStringLiteral("02;A,02;B,101;"));
    EXPECT_FALSE(DM->IBTransactionDAT.inTransaction());
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(JournalStateTest, CodesWithPatternCharactersOrAQuoteAreRenamedAsThemselves)
{
    // The debit lines of entries 1 to 5. "%" and "_" are no wildcards and a quote ends no
    // text: keys that start with something else stay, however alike.
    link(1, 1, 7, QStringLiteral("1%;A,1%;"));
    link(3, 2, 7, QStringLiteral("O'12;"));
    link(5, 3, 7, QStringLiteral("1_;B"));
    link(7, 4, 7, QStringLiteral("1x;1%;1_;"));
    link(9, 5, 7, QStringLiteral("O'1;C"));
    struct Step {
        QString from, to;
        QStringList keys; // of lines 1, 3, 5, 7 and 9 afterwards
    };
    const Step steps[] = {
        {QStringLiteral("1%"),
         QStringLiteral("P"),
         {QStringLiteral("P;A,P;"), QStringLiteral("O'12;"), QStringLiteral("1_;B"), QStringLiteral("1x;1%;1_;"),
          QStringLiteral("O'1;C")}},
        {QStringLiteral("1_"),
         QStringLiteral("Q"),
         {QStringLiteral("P;A,P;"), QStringLiteral("O'12;"), QStringLiteral("Q;B"), QStringLiteral("1x;1%;1_;"),
          QStringLiteral("O'1;C")}},
        {QStringLiteral("O'1"),
         QStringLiteral("R'"),
         {QStringLiteral("P;A,P;"), QStringLiteral("O'12;"), QStringLiteral("Q;B"), QStringLiteral("1x;1%;1_;"),
          QStringLiteral("R';C")}},
    };
    for (const Step& st : steps) {
        EXPECT_TRUE(DM->UpdateSiwakeNippouLinkKey(st.from, st.to)) << st.from.toStdString();
        EXPECT_EQ((QStringList{key(1), key(3), key(5), key(7), key(9)}), st.keys) << st.from.toStdString();
        // Both lines of an entry carry its key.
        EXPECT_EQ(key(2), key(1));
    }
    EXPECT_FALSE(DM->IBTransactionDAT.inTransaction());
    EXPECT_TRUE(messages.messages().empty());
}

} // namespace
