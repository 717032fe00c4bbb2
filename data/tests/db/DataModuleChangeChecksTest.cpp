// The data module's checks before a change on a real data set: past-year balances, branch
// departments, catalogue objects, journal counts and entry tests, and how their failures are reported.
#include "DataSetFixture.h"

#include "common/RtlErrors.h"
#include "platform/ShiftJis.h"
#include "testkit/TempDir.h"

#include <functional>

namespace {

// Before each test it runs the fixture's own setup, then seeds the ledger rows the checks read. It
// also sets DATATYPE 1 with K900 as ZENKIKURIKOSI, under which the past-balance entry tests below
// pass over K900 rows unless K900 is named.
class StructureTestsTest : public DataSetFixture {
protected:
    void SetUp() override
    {
        // The base setup runs first because seedLedger writes through the module and data set it
        // prepares.
        DataSetFixture::SetUp();
        seedLedger();
        AccInf.DATATYPE = 1;
        AccInf.ZENKIKURIKOSI = QStringLiteral("K900");
    }

    // The second lines of the access log ("Error=<tag> …"), one per report.
    QStringList reportedTags() const
    {
        // Each report leaves an "Error=<tag> …" line in ErrFbAccess.log, decoded here from CP932.
        // mid(6) drops the six characters of "Error=", so "Error=TDM.fnKanendZan [..." gives the
        // tag "TDM.fnKanendZan". Tags come back in the order the reports were written.
        const QString log = platform::fromCp932(testkit::readBytes(SystemDef.LOG + QStringLiteral("/ErrFbAccess.log")));
        QStringList tags;
        for (const QString& line : log.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            if (line.startsWith(QStringLiteral("Error=")))
                tags << line.mid(6).section(QLatin1Char(' '), 0, 0);
        return tags;
    }
};

// Builds a whole-number Currency with no scaled digits, so a yen amount can be compared with the
// Currency the module returns.
Currency yen(qint64 v) { return Currency::fromScaled(v, 0); }

// n periods before the start month: the seeded row of 01/K100/10 has KOMIZAN_i = i and
// NUKIZAN_i = 100 i, so the sum is 101 n (n + 1) / 2.
TEST_F(StructureTestsTest, PastYearBalanceCoversThePeriodsBeforeTheStartMonth)
{
    // Period i adds KOMIZAN_i + NUKIZAN_i = 101 i. With KAISINO 4 the table below covers four
    // periods, so the expected total is 101 * 4 * 5 / 2 = 1010.
    exec(QStringLiteral("UPDATE KAKOZAN SET KOMIZAN_1=1,KOMIZAN_2=2,KOMIZAN_3=3,KOMIZAN_4=4,KOMIZAN_5=5,KOMIZAN_6=6,"
                        "KOMIZAN_7=7,KOMIZAN_8=8,KOMIZAN_9=9,KOMIZAN_10=10,KOMIZAN_11=11,KOMIZAN_12=12,KOMIZAN_13=13,"
                        "KOMIZAN_14=14,KOMIZAN_15=15,KOMIZAN_16=16,NUKIZAN_1=100,NUKIZAN_2=200,NUKIZAN_3=300,"
                        "NUKIZAN_4=400,NUKIZAN_5=500,NUKIZAN_6=600,NUKIZAN_7=700,NUKIZAN_8=800,NUKIZAN_9=900,"
                        "NUKIZAN_10=1000,NUKIZAN_11=1100,NUKIZAN_12=1200,NUKIZAN_13=1300,NUKIZAN_14=1400,"
                        "NUKIZAN_15=1500,NUKIZAN_16=1600 WHERE NENDO=0 AND SCODE='01' AND KCODE='K100'"));
    // Rows without a department do not count for the branch's department total.
    exec(QStringLiteral("UPDATE KAKOZAN SET KOMIZAN_1=7 WHERE NENDO=0 AND SCODE='01' AND KCODE='K900'"));
    // K500 moved only in period 5.
    exec(QStringLiteral("UPDATE KAKOZAN SET KOMIZAN_5=3 WHERE NENDO=0 AND SCODE='01' AND KCODE='K500'"));

    // Maps a start month to the number of periods before it. The mapping is not linear: 3 gives 2
    // periods, 4 gives 4 and 13 gives 16. k500 says whether K500's movement in period 5 falls
    // inside those periods.
    struct Case {
        int kaisino;
        int periods;
        bool k500;
    };
    const Case cases[] = {{1, 0, false}, {2, 1, false}, {3, 2, false},  {4, 4, false},
                          {5, 5, true},  {7, 8, true},  {10, 12, true}, {13, 16, true}};
    for (const Case& c : cases) {
        AccInf.KAISINO = c.kaisino;
        const qint64 n = c.periods;
        // For KAISINO 10, n = 12 and the total is 101 * 12 * 13 / 2 = 7878. K900 moved in period
        // 1, so its test turns true from KAISINO 2 on. K500 moved in period 5, so its test turns
        // true once five periods are covered.
        EXPECT_EQ(DM->fnKanendZan(QStringLiteral("01")), yen(101 * n * (n + 1) / 2)) << "KAISINO " << c.kaisino;
        EXPECT_EQ(DM->fnSisetuKmk_KanendZan(QStringLiteral("01"), QStringLiteral("K500")), c.k500)
            << "KAISINO " << c.kaisino;
        EXPECT_EQ(DM->fnSisetuKmk_KanendZan(QStringLiteral("01"), QStringLiteral("K900")), c.kaisino > 1);
    }
    // Successful reads leave no data transaction open and show no message.
    EXPECT_FALSE(DM->IBTransactionDAT.inTransaction());
    EXPECT_TRUE(messages.messages().empty());

    // Start months 0 and 14 lie outside the 1 to 13 covered by the table. Both calls raise
    // RangeError rather than reporting a message.
    for (int bad : {0, 14}) {
        AccInf.KAISINO = bad;
        EXPECT_THROW(DM->fnKanendZan(QStringLiteral("01")), rtl::RangeError);
        EXPECT_THROW(DM->fnSisetuKmk_KanendZan(QStringLiteral("01"), QStringLiteral("K500")), rtl::RangeError);
    }
}

// The data set is disconnected first, yet KAISINO 1 gives no periods to sum. The empty Currency,
// the false answer and the absence of messages all show that the zero-period case returns before
// any query runs.
TEST_F(StructureTestsTest, PastYearBalanceWithoutPeriodsBeforeTheStartAsksNothing)
{
    AccInf.KAISINO = 1;
    DM->fnAccDatDisConnected(QString(), false, false, false);
    EXPECT_EQ(DM->fnKanendZan(QStringLiteral("01")), Currency());
    EXPECT_FALSE(DM->fnSisetuKmk_KanendZan(QStringLiteral("01"), QStringLiteral("K900")));
    EXPECT_TRUE(messages.messages().empty());
}

// Dropping NUKIZAN_2 makes every sum that covers period 2 fail. With KAISINO 4, both calls fail,
// and each shows one message and logs its own tag in call order. Both roll back their transaction.
TEST_F(StructureTestsTest, AFailedPastYearBalanceIsReportedAndRolledBack)
{
    exec(QStringLiteral("ALTER TABLE KAKOZAN DROP NUKIZAN_2"));
    AccInf.KAISINO = 4;
    EXPECT_EQ(DM->fnKanendZan(QStringLiteral("01")), Currency());
    EXPECT_FALSE(DM->fnSisetuKmk_KanendZan(QStringLiteral("01"), QStringLiteral("K900")));
    ASSERT_EQ(messages.messages().size(), 2u);
    EXPECT_TRUE(messages.messages()[0].text.startsWith(QStringLiteral(u"過年度残高のチェックに失敗しました。")));
    EXPECT_EQ(reportedTags(),
              (QStringList{QStringLiteral("TDM.fnKanendZan"), QStringLiteral("TDM.fnSisetuKmk_KanendZan")}));
    EXPECT_FALSE(DM->IBTransactionDAT.inTransaction());
    // Periods 1 alone still read (only the dropped column fails).
    AccInf.KAISINO = 2;
    // With a single period, column NUKIZAN_2 is no longer read. The call succeeds, so the message
    // count stays at the two from before.
    EXPECT_EQ(DM->fnKanendZan(QStringLiteral("01")), Currency());
    EXPECT_EQ(messages.messages().size(), 2u);
}

// fnBumonTest reads the branch from SystemDef.OPSCODE. Branch 01 answers true, while 02 and the
// unused code 99 answer false, all without a message.
TEST_F(StructureTestsTest, BranchDepartments)
{
    const struct {
        const char* branch;
        bool keeps;
    } cases[] = {{"01", true}, {"02", false}, {"99", false}};
    for (const auto& c : cases) {
        SystemDef.OPSCODE = QString::fromLatin1(c.branch);
        EXPECT_EQ(DM->fnBumonTest(), c.keeps) << c.branch;
    }
    EXPECT_TRUE(messages.messages().empty());
}

// The catalogue tests compare names exactly, so lower-case spellings are not found. Each test only
// finds objects of its own kind.
TEST_F(StructureTestsTest, CatalogueTests)
{
    EXPECT_TRUE(DM->fnExistence_Table(QStringLiteral("SIWAKE")));
    EXPECT_FALSE(DM->fnExistence_Table(QStringLiteral("siwake"))); // names are stored in upper case
    EXPECT_FALSE(DM->fnExistence_Table(QStringLiteral("NO_SUCH_TABLE")));
    EXPECT_TRUE(DM->fnExistence_Field(QStringLiteral("SIWAKE"), QStringLiteral("DELFLG")));
    EXPECT_FALSE(DM->fnExistence_Field(QStringLiteral("SIWAKE"), QStringLiteral("NO_SUCH_FIELD")));
    // KAMOKUMST exists, but it has no DELFLG2 column.
    EXPECT_FALSE(DM->fnExistence_Field(QStringLiteral("KAMOKUMST"), QStringLiteral("DELFLG2")));
    EXPECT_TRUE(DM->fnExistence_VIEW(QStringLiteral("SIWAKE_VIEW")));
    EXPECT_FALSE(DM->fnExistence_VIEW(QStringLiteral("SIWAKE"))); // a table is no view
    EXPECT_TRUE(DM->fnExistence_Procedure(QStringLiteral("SP_SIWAKE_INS")));
    EXPECT_FALSE(DM->fnExistence_Procedure(QStringLiteral("sp_siwake_ins")));
    EXPECT_TRUE(DM->fnExistence_Trigger(QStringLiteral("SIWAKE_AFTER_INSERT")));
    EXPECT_FALSE(DM->fnExistence_Trigger(QStringLiteral("NO_SUCH_TRIGGER")));
    EXPECT_TRUE(messages.messages().empty());
}

// With the data set disconnected, each catalogue test answers false and shows its own message. The
// two messages therefore arrive in call order, the table message first and then the trigger
// message.
TEST_F(StructureTestsTest, CatalogueTestsOnALostDataSetAreReported)
{
    DM->fnAccDatDisConnected(QString(), false, false, false);
    EXPECT_FALSE(DM->fnExistence_Table(QStringLiteral("SIWAKE")));
    EXPECT_FALSE(DM->fnExistence_Trigger(QStringLiteral("SIWAKE_AFTER_INSERT")));
    ASSERT_EQ(messages.messages().size(), 2u);
    EXPECT_TRUE(messages.messages()[0].text.startsWith(QStringLiteral(u"テーブルの存在情報の取得に失敗しました。")));
    EXPECT_TRUE(messages.messages()[1].text.startsWith(QStringLiteral(u"トリガーの存在情報の取得に失敗しました。")));
}

// GetSiwakeCount with a branch returns the sum of the valid count and the updated-or-deleted
// count, and hands both parts back through its references. For branch 02 that is 1 + 1 = 2, and
// for all branches 3 + 2 = 5.
TEST_F(StructureTestsTest, JournalCounts)
{
    EXPECT_EQ(DM->GetYukouSiwakeCount(QStringLiteral("01")), 2);
    EXPECT_EQ(DM->GetYukouSiwakeCount(QStringLiteral("  ")), 3); // blank: every branch
    EXPECT_EQ(DM->GetYukouSiwakeCount(QStringLiteral("77")), 0);
    EXPECT_EQ(DM->GetUpDelSiwakeCount(QStringLiteral("01")), 1);
    EXPECT_EQ(DM->GetUpDelSiwakeCount(QString()), 2);

    int yukou = -1, upDel = -1;
    EXPECT_EQ(DM->GetSiwakeCount(QStringLiteral("02"), yukou, upDel), 2);
    EXPECT_EQ(yukou, 1);
    EXPECT_EQ(upDel, 1);
    EXPECT_EQ(DM->GetSiwakeCount(QString()), 5);
    // For the current year, branch 01 counts 2 valid plus 1 updated or deleted, which gives 3.
    EXPECT_EQ(DM->GetSiwakeCount(0, QStringLiteral("01")), 3);
    // Previous years count every line, deleted or not.
    EXPECT_EQ(DM->GetSiwakeCount(1, QString()), 2);
    EXPECT_EQ(DM->GetSiwakeCount(1, QStringLiteral("01")), 1);
    // Years 2 and 3 hold no lines, so they count 0. The entry test, by contrast, raises RangeError
    // for year 3.
    EXPECT_EQ(DM->GetSiwakeCount(2, QString()), 0);
    EXPECT_EQ(DM->GetSiwakeCount(3, QString()), 0);
    EXPECT_FALSE(DM->IBTransactionDAT.inTransaction());
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(StructureTestsTest, AFailedCountIsReportedOnceByTheOutermostCall)
{
    // The sum of all branches no longer fits an integer.
    exec(QStringLiteral("UPDATE SISETUMST SET SIWAKECOUNT = 2147483647"));
    // Both calls raise fb::Error. Only the outermost call logs its tag, so GetSiwakeCount adds one
    // line, not one for each count it gathers.
    EXPECT_THROW(DM->GetYukouSiwakeCount(QString()), fb::Error);
    EXPECT_THROW(DM->GetSiwakeCount(QString()), fb::Error);
    EXPECT_EQ(reportedTags(),
              (QStringList{QStringLiteral("TDM.GetYukouSiwakeCount"), QStringLiteral("TDM.GetSiwakeCount")}));
    EXPECT_FALSE(DM->IBTransactionDAT.inTransaction());

    // Inside the caller's transaction nothing is reported: the caller reports.
    DM->IBTransactionDAT.startTransaction();
    EXPECT_THROW(DM->GetSiwakeCount(QString()), fb::Error);
    EXPECT_TRUE(DM->IBTransactionDAT.inTransaction());
    DM->IBTransactionDAT.commit();
    EXPECT_EQ(reportedTags().size(), 2);
    EXPECT_TRUE(messages.messages().empty()); // reports without a text show nothing
}

TEST_F(StructureTestsTest, EntryTests)
{
    // The null string is passed for every filter the call should not apply.
    const QString e;
    using Q = std::function<bool()>;
    // Each call is wrapped in a std::function, so calls with different signatures fit in one table
    // of expected answers.
    const struct {
        const char* what;
        Q ask;
        bool expected;
    } cases[] = {
        {"journal 01/K100", [&] { return DM->GetSiwakeEntry(0, "01", "K100", e, e); }, true},
        {"journal 01/K200", [&] { return DM->GetSiwakeEntry(0, "01", "K200", e, e); }, false},
        {"journal sub-account H1", [&] { return DM->GetSiwakeEntry(0, e, e, "H1", e); }, true},
        {"journal department 10 of 02", [&] { return DM->GetSiwakeEntry(0, "02", e, e, "10"); }, true},
        {"journal 01/K500 only outside the periods", [&] { return DM->GetTounendoSiwakeEntry("01", "K500", e, e); },
         false},
        {"journal 02/K500", [&] { return DM->GetTounendoSiwakeEntry("02", "K500", e, e); }, true},
        {"previous year 01/K100", [&] { return DM->GetSiwakeEntry(1, "01", "K100", e, e); }, true},
        {"year before 01/K100", [&] { return DM->GetSiwakeEntry(2, "01", "K100", e, e); }, false},
        {"monthly sums 01/K100", [&] { return DM->GetTounendoZanEntry("01", "K100", e, e); }, true},
        {"monthly sums 02/K200", [&] { return DM->GetTounendoZanEntry("02", "K200", e, e); }, false},
        {"monthly sums department 10", [&] { return DM->GetTounendoZanEntry(e, e, e, "10"); }, true},
        {"past balance 01 without K900", [&] { return DM->GetKanendoZanEntry("01", e, e, e); }, false},
        {"past balance 01/K900 named", [&] { return DM->GetKanendoZanEntry("01", "K900", e, e); }, true},
        {"past balance 02", [&] { return DM->GetKanendoZanEntry("02", e, e, e); }, true},
        {"past balance H1", [&] { return DM->GetKanendoZanEntry(e, "K200", "H1", e); }, true},
        {"opening balance 02", [&] { return DM->GetKaisiZanEntry("02", e, e, e); }, true},
        {"opening balance 01", [&] { return DM->GetKaisiZanEntry("01", e, e, e); }, false},
        {"assets 01/K100", [&] { return DM->GetGenkaSyokyakuEntry("01", "K100"); }, true},
        {"assets 01/K200", [&] { return DM->GetGenkaSyokyakuEntry("01", "K200"); }, false},
        {"assets K200", [&] { return DM->GetGenkaSyokyakuEntry(e, "K200"); }, true},
        {"assets 02", [&] { return DM->GetGenkaSyokyakuEntry("02", e); }, true},
        {"assets of all", [&] { return DM->GetGenkaSyokyakuEntry(e, e); }, true},
        {"assets of a code with a quote", [&] { return DM->GetGenkaSyokyakuEntry("0'1", e); }, false},
        {"kind 8 journal K100", [&] { return DM->GetJigyobetuTounendoSiwakeEntry(8, "K100", e, e); }, true},
        {"kind 4 journal K100", [&] { return DM->GetJigyobetuTounendoSiwakeEntry(4, "K100", e, e); }, false},
        {"kind 3 tests every branch", [&] { return DM->GetJigyobetuTounendoSiwakeEntry(3, "K100", e, e); }, true},
        {"kind 4 journal K200/H1", [&] { return DM->GetJigyobetuTounendoSiwakeEntry(4, "K200", "H1", e); }, true},
        {"kind 8 monthly sums K100", [&] { return DM->GetJigyobetuTounendoZanEntry(8, "K100", e, e); }, true},
        {"kind 4 monthly sums K100", [&] { return DM->GetJigyobetuTounendoZanEntry(4, "K100", e, e); }, false},
        {"kind 8 past balance without K900", [&] { return DM->GetJigyobetuKanendoZanEntry(8, e, e, e); }, false},
        {"kind 8 past balance K900 named", [&] { return DM->GetJigyobetuKanendoZanEntry(8, "K900", e, e); }, true},
        {"kind 4 past balance", [&] { return DM->GetJigyobetuKanendoZanEntry(4, e, e, e); }, true},
        {"kind 4 opening balance", [&] { return DM->GetJigyobetuKaisiZanEntry(4, e, e, e); }, true},
        {"kind 8 opening balance", [&] { return DM->GetJigyobetuKaisiZanEntry(8, e, e, e); }, false},
        {"kind 0 opening balance", [&] { return DM->GetJigyobetuKaisiZanEntry(0, e, e, e); }, true},
        {"kind 8 assets K100", [&] { return DM->GetJigyobetuGenkaSyokyakuEntry(8, "K100"); }, true},
        {"kind 4 assets K100", [&] { return DM->GetJigyobetuGenkaSyokyakuEntry(4, "K100"); }, false},
        {"kind 0 assets K100", [&] { return DM->GetJigyobetuGenkaSyokyakuEntry(0, "K100"); }, true},
    };
    // The case label is streamed into any failure, so a mismatch names its row.
    for (const auto& c : cases)
        EXPECT_EQ(c.ask(), c.expected) << c.what;
    EXPECT_FALSE(DM->IBTransactionDAT.inTransaction());
    EXPECT_TRUE(messages.messages().empty());

    // Only a corporation leaves the carried-forward earnings out.
    AccInf.DATATYPE = 2;
    EXPECT_TRUE(DM->GetKanendoZanEntry(QStringLiteral("01"), e, e, e));
    EXPECT_TRUE(DM->GetJigyobetuKanendoZanEntry(8, e, e, e));

    // Year 3 lies outside the years the entry test accepts, so it raises RangeError instead of
    // answering false.
    EXPECT_THROW(DM->GetSiwakeEntry(3, e, e, e, e), rtl::RangeError);
}

TEST_F(StructureTestsTest, EntryTestFailures)
{
    // Every query below meets a closed data set, which shows how each entry test handles failure.
    DM->fnAccDatDisConnected(QString(), false, false, false);
    const QString e;
    // Reported (without a text) and raised.
    EXPECT_THROW(DM->GetSiwakeEntry(0, e, e, e, e), fb::Error);
    EXPECT_THROW(DM->GetKaisiZanEntry(e, e, e, e), fb::Error);
    // Silent.
    EXPECT_FALSE(DM->GetGenkaSyokyakuEntry(e, e));
    EXPECT_FALSE(DM->GetJigyobetuTounendoSiwakeEntry(8, e, e, e));
    EXPECT_EQ(DM->GetSiwakeCount(1, QString()), 0);
    // Only the two checks that raise leave tags, and since their reports carry no text, no message
    // is shown.
    EXPECT_EQ(reportedTags(),
              (QStringList{QStringLiteral("TDM.GetSiwakeEntry"), QStringLiteral("TDM.GetKaisiZanEntry")}));
    EXPECT_TRUE(messages.messages().empty());
}

// The KISHU values are set per year, branch and account. K100 gets 77, but only the MOTOIREKIN
// account K500 is summed.
TEST_F(StructureTestsTest, OpeningBalanceOfTheOwnersCapital)
{
    exec(QStringLiteral("UPDATE KAKOZAN SET KISHU = 1000 WHERE NENDO = 1 AND SCODE = '01' AND KCODE = 'K500'"));
    exec(QStringLiteral("UPDATE KAKOZAN SET KISHU = 234 WHERE NENDO = 1 AND SCODE = '02' AND KCODE = 'K500'"));
    exec(QStringLiteral("UPDATE KAKOZAN SET KISHU = 9 WHERE NENDO = 2 AND SCODE = '02' AND KCODE = 'K500'"));
    exec(QStringLiteral("UPDATE KAKOZAN SET KISHU = 77 WHERE NENDO = 1 AND SCODE = '01' AND KCODE = 'K100'"));
    AccInf.DATATYPE = 2;
    AccInf.MOTOIREKIN = QStringLiteral("K500");
    // Without a branch or department filter, year 1 adds 01's 1000 and 02's 234, giving 1234.
    // K100's 77 is left out.
    EXPECT_EQ(DM->GetMotoirekinKaisizan(1, QString(), QString()), yen(1234));
    // The single-space department acts as no department filter, so only branch 01's 1000 remains.
    EXPECT_EQ(DM->GetMotoirekinKaisizan(1, QStringLiteral("01"), QStringLiteral(" ")), yen(1000));
    EXPECT_EQ(DM->GetMotoirekinKaisizan(1, QString(), QStringLiteral("10")), yen(234));
    EXPECT_EQ(DM->GetMotoirekinKaisizan(2, QString(), QString()), yen(9));
    // A branch code containing a quote answers the empty Currency, with no exception and no
    // message.
    EXPECT_EQ(DM->GetMotoirekinKaisizan(1, QStringLiteral("0'1"), QString()), Currency());
    AccInf.DATATYPE = 1;
    // Under DATATYPE 1, the opening capital answers empty even though the rows are unchanged.
    EXPECT_EQ(DM->GetMotoirekinKaisizan(1, QString(), QString()), Currency());
    EXPECT_TRUE(messages.messages().empty());
}

} // namespace
