// The typed settings of the data set through a screen's own transaction, with the group
// cache, and the account-name look-ups.
#include "BaseFormDbFixture.h"

#include "common/TypedSettings.h"

namespace {

class SettingsTest : public BaseFormDbTest {
protected:
    QStringList accreg()
    {
        // The rows come back as group|code|type|text.
        return testkit::queryRows(dat(),
                                  QStringLiteral("SELECT AGROUP,ACODE,ATYPE,ATEXT FROM ACCREG ORDER BY AGROUP,ACODE"));
    }
    QStringList sisetreg()
    {
        return testkit::queryRows(dat(),
                                  QStringLiteral("SELECT SCODE,RGROUP,RCODE,RTYPE,RTEXT FROM SISETREG ORDER BY 1,2,3"));
    }
};

TEST_F(SettingsTest, AFirstReadStoresTheDefault)
{
    DbScreen form;
    // A missing key is inserted with the caller's type word and default text, and the text is then
    // converted by that word: "12" becomes the integer 12.
    EXPECT_EQ(form.fnGetAccReg(QStringLiteral(u"画面設定"), QStringLiteral(u"行数"), QStringLiteral(u"整数"),
                               QStringLiteral("12")),
              QVariant(12));
    EXPECT_EQ(accreg(), QStringList{QStringLiteral(u"画面設定|行数|整数|12")});
    // With no cached group, every read goes to the database, so the changed text shows at once.
    testkit::execSql(dat(), QStringLiteral(u"UPDATE ACCREG SET ATEXT='20' WHERE ACODE='行数'"));
    EXPECT_EQ(form.fnGetAccReg(QStringLiteral(u"画面設定"), QStringLiteral(u"行数"), QStringLiteral(u"整数"),
                               QStringLiteral("12")),
              QVariant(20));
    // The read also ended the transaction it started on the form.
    EXPECT_FALSE(form.IBTransactionDAT.inTransaction());
}

TEST_F(SettingsTest, TextsReadByTheCallersTypeWord)
{
    struct Case {
        const char* type;
        const char* text;
        QVariant value;
    };
    // The boolean word accepts only "true" in any letter case, so "1" reads as false; text that
    // does not parse gives a null date or 0, and a word with no conversion gives
    // DataTypeErrorText.
    const Case cases[] = {
        {"文字", "abc", QVariant(QStringLiteral("abc"))},
        {"論理", "true", QVariant(true)},
        {"論理", "TRUE", QVariant(true)},
        {"論理", "1", QVariant(false)},
        {"日付", "2024/04/01", QVariant(QDate(2024, 4, 1))},
        {"日付", "not a date", QVariant(QDate())},
        {"整数", "x", QVariant(0)},
        {"金額", "1234.5", QVariant::fromValue(Currency::fromDouble(1234.5))},
        {"日時", "2024/04/01 09:30:15", QVariant(QDateTime(QDate(2024, 4, 1), QTime(9, 30, 15)))},
        {"実数", "1.5", QVariant(DataTypeErrorText)},
        {"不明", "x", QVariant(DataTypeErrorText)},
    };
    DbScreen form;
    int n = 0;
    for (const Case& c : cases) {
        // A fresh code for each case, K0, K1 and so on, keeps every insert apart.
        const QString code = QStringLiteral("K%1").arg(n++);
        // The type stored with the row is not consulted: the caller's word decides.
        testkit::execSql(
            dat(),
            QStringLiteral(u"INSERT INTO ACCREG VALUES('型','%1','文字','%2')").arg(code, QString::fromUtf8(c.text)));
        EXPECT_EQ(form.fnGetAccReg(QStringLiteral(u"型"), code, QString::fromUtf8(c.type), QString()), c.value)
            << c.type << " " << c.text;
    }
}

TEST_F(SettingsTest, ACachedGroupAnswersWithoutTheDatabase)
{
    testkit::execSql(dat(), QStringLiteral(u"INSERT INTO ACCREG VALUES('印刷','余白','整数','10')"));
    testkit::execSql(dat(), QStringLiteral(u"INSERT INTO ACCREG VALUES('印刷','向き','文字','縦')"));
    DbScreen form;
    // Loads the group's rows into the form's cache.
    form.SetRegGroup(QStringLiteral(u"印刷"));
    EXPECT_EQ(form.RegGroup(), QStringLiteral(u"印刷"));
    // Changed behind the cache's back: a cached read still answers what was loaded.
    testkit::execSql(dat(), QStringLiteral(u"UPDATE ACCREG SET ATEXT='99' WHERE ACODE='余白'"));
    EXPECT_EQ(form.fnGetAccReg(QStringLiteral(u"印刷"), QStringLiteral(u"余白"), QStringLiteral(u"整数"),
                               QStringLiteral("0")),
              QVariant(10));
    // The database cannot be reached at all, and the cache still answers.
    DM->IBDatabaseDAT.disconnect();
    EXPECT_EQ(form.fnGetAccReg(QStringLiteral(u"印刷"), QStringLiteral(u"向き"), QStringLiteral(u"文字"), QString()),
              QVariant(QStringLiteral(u"縦")));
    // A code that is not cached goes to the database.
    EXPECT_THROW(form.fnGetAccReg(QStringLiteral(u"印刷"), QStringLiteral(u"部数"), QStringLiteral(u"整数"),
                                  QStringLiteral("1")),
                 fb::Error);
    // Once reconnected, the uncached key turns out to be missing, so its default 1 is stored and
    // returned.
    ASSERT_TRUE(DM->fnAccDatConnected(QString(), data01, false));
    EXPECT_EQ(form.fnGetAccReg(QStringLiteral(u"印刷"), QStringLiteral(u"部数"), QStringLiteral(u"整数"),
                               QStringLiteral("1")),
              QVariant(1));
    // Setting the same group again does not reload it; another group does.
    form.SetRegGroup(QStringLiteral(u"印刷"));
    EXPECT_EQ(form.fnGetAccReg(QStringLiteral(u"印刷"), QStringLiteral(u"余白"), QStringLiteral(u"整数"),
                               QStringLiteral("0")),
              QVariant(10));
    // An empty group clears the cache, so the next SetRegGroup reloads it and sees 99.
    form.SetRegGroup(QString());
    form.SetRegGroup(QStringLiteral(u"印刷"));
    EXPECT_EQ(form.fnGetAccReg(QStringLiteral(u"印刷"), QStringLiteral(u"余白"), QStringLiteral(u"整数"),
                               QStringLiteral("0")),
              QVariant(99));
}

TEST_F(SettingsTest, AWriteUpdatesAnExistingKeyAndTheCache)
{
    testkit::execSql(dat(), QStringLiteral(u"INSERT INTO ACCREG VALUES('印刷','余白','整数','10')"));
    DbScreen form;
    form.SetRegGroup(QStringLiteral(u"印刷"));
    // An existing key is updated both in the database and in the cache.
    form.pcPutAccReg(QStringLiteral(u"印刷"), QStringLiteral(u"余白"), QStringLiteral(u"整数"), QVariant(15));
    form.pcPutAccReg(QStringLiteral(u"印刷"), QStringLiteral(u"カラー"), QStringLiteral(u"論理"), QVariant(true));
    EXPECT_EQ(accreg(), QStringList{QStringLiteral(u"印刷|余白|整数|15")}); // a missing key is not inserted
    EXPECT_EQ(form.fnGetAccReg(QStringLiteral(u"印刷"), QStringLiteral(u"余白"), QStringLiteral(u"整数"),
                               QStringLiteral("0")),
              QVariant(15));
    // The text follows the new type word, but ATYPE keeps the word already stored.
    form.pcPutAccReg(QStringLiteral(u"印刷"), QStringLiteral(u"余白"), QStringLiteral(u"日付"),
                     QVariant(QDate(2024, 5, 6)));
    EXPECT_EQ(accreg(), QStringList{QStringLiteral(u"印刷|余白|整数|2024/05/06")});
    // A type word the form does not know is refused; nothing is written.
    EXPECT_THROW(
        form.pcPutAccReg(QStringLiteral(u"印刷"), QStringLiteral(u"余白"), QStringLiteral(u"実数"), QVariant(1.5)),
        rtl::ConvertError);
    // The row is unchanged after the refused write.
    EXPECT_EQ(accreg(), QStringList{QStringLiteral(u"印刷|余白|整数|2024/05/06")});
    EXPECT_FALSE(form.IBTransactionDAT.inTransaction());
}

TEST_F(SettingsTest, TheScreensOwnTransactionKeepsItsWorkApart)
{
    DbScreen form;
    // A transaction the caller opened is used as it is and is still open after the read.
    form.IBTransactionDAT.startTransaction();
    form.fnGetAccReg(QStringLiteral(u"画面"), QStringLiteral(u"幅"), QStringLiteral(u"整数"), QStringLiteral("80"));
    // Not committed yet: nobody else sees the new key.
    EXPECT_TRUE(form.IBTransactionDAT.inTransaction());
    EXPECT_TRUE(accreg().isEmpty());
    form.IBTransactionDAT.commit();
    EXPECT_EQ(accreg(), QStringList{QStringLiteral(u"画面|幅|整数|80")});
}

TEST_F(SettingsTest, BranchSettings)
{
    // Branch settings hang off the SISETUMST codes; both branches exist before any item does.
    testkit::execSql(dat(), QStringLiteral("INSERT INTO SISETUMST(SCODE) VALUES('001')"));
    testkit::execSql(dat(), QStringLiteral("INSERT INTO SISETUMST(SCODE) VALUES('002')"));
    DbScreen form;
    // As with ACCREG, a missing item is stored with the default and then returned.
    EXPECT_EQ(form.fnGetSisetuItem(QStringLiteral("001"), QStringLiteral(u"表示"), QStringLiteral(u"色"),
                                   QStringLiteral(u"整数"), QVariant(255)),
              QVariant(255));
    EXPECT_EQ(sisetreg(), QStringList{QStringLiteral(u"001|表示|色|整数|255")});
    form.pcPutSisetuItem(QStringLiteral("001"), QStringLiteral(u"表示"), QStringLiteral(u"色"), QStringLiteral(u"整数"),
                         QVariant(128));
    // Branch 002 has no such item, and a write does not insert one.
    form.pcPutSisetuItem(QStringLiteral("002"), QStringLiteral(u"表示"), QStringLiteral(u"色"), QStringLiteral(u"整数"),
                         QVariant(1));
    EXPECT_EQ(sisetreg(), QStringList{QStringLiteral(u"001|表示|色|整数|128")});
    EXPECT_EQ(form.fnGetSisetuItem(QStringLiteral("001"), QStringLiteral(u"表示"), QStringLiteral(u"色"),
                                   QStringLiteral(u"整数"), QVariant(255)),
              QVariant(128));
    // The text is stored, but the real-number word has no conversion.
    EXPECT_EQ(form.fnGetSisetuItem(QStringLiteral("001"), QStringLiteral(u"表示"), QStringLiteral(u"色"),
                                   QStringLiteral(u"実数"), QVariant(255)),
              QVariant(DataTypeErrorText));
    EXPECT_FALSE(form.IBTransactionDAT.inTransaction());
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(SettingsTest, BranchSettingErrorsAreReportedNotRaised)
{
    DbScreen form;
    // The read fails in the database and is logged under its method name; it returns a null
    // QVariant instead of throwing or showing a message.
    const QString longCode(20, QLatin1Char('9')); // longer than SCODE
    EXPECT_EQ(form.fnGetSisetuItem(longCode, QStringLiteral(u"表示"), QStringLiteral(u"色"), QStringLiteral(u"整数"),
                                   QVariant(1)),
              QVariant());
    EXPECT_TRUE(accessLog().value(1).startsWith(QStringLiteral("Error=TBSDI.fnGetSisetuItem [")));
    EXPECT_FALSE(form.IBTransactionDAT.inTransaction());
    // 2000 characters do not fit RTEXT, so the write fails in the same way.
    form.pcPutSisetuItem(QStringLiteral("001"), QStringLiteral(u"表示"), QStringLiteral(u"色"), QStringLiteral(u"文字"),
                         QString(2000, QLatin1Char('x')));
    EXPECT_TRUE(accessLog().value(1).startsWith(QStringLiteral("Error=TBSDI.pcPutSisetuItem [")));
    EXPECT_FALSE(form.IBTransactionDAT.inTransaction());
    EXPECT_TRUE(messages.messages().empty());
    EXPECT_EQ(terminations, 0);
}

TEST_F(SettingsTest, AccountNameLookUps)
{
    testkit::execSql(dat(),
                     QStringLiteral(u"INSERT INTO KAMOKUMST(KCODE,USERCODE,KNAME) VALUES('1110','1110','現金')"));
    testkit::execSql(dat(), QStringLiteral(u"INSERT INTO ACCDEF2(KCODE,KNAME) VALUES('1110','現金')"));
    DbScreen form;
    // An unknown name or code gives an empty string.
    EXPECT_EQ(form.fnGetSysKCODE(QStringLiteral(u"現金")), QStringLiteral("1110"));
    EXPECT_EQ(form.fnGetSysKCODE(QStringLiteral(u"預金")), QString());
    EXPECT_EQ(form.fnGetSysKNAME(QStringLiteral("1110")), QStringLiteral(u"現金"));
    EXPECT_EQ(form.fnGetSysKNAME(QStringLiteral("9999")), QString());
    EXPECT_FALSE(form.IBTransactionDAT.inTransaction());
    // The name look-up ends the form's transaction, as it always has.
    form.IBTransactionDAT.startTransaction();
    EXPECT_EQ(form.fnGetSysKNAME(QStringLiteral("1110")), QStringLiteral(u"現金"));
    EXPECT_FALSE(form.IBTransactionDAT.inTransaction());
}

} // namespace
