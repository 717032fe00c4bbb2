/*
 * Tests the ledger snapshot that TDM takes, its comparison of two snapshots, the account-code and
 * system-code lookups, the operator list of a group and the generator access, all run against a
 * seeded data set. SetUp seeds the ledger and then gives the account and sub-account masters fixed
 * change times, which the snapshot reports as its latest dates. reportedTags reads the error log
 * that failing calls write, and snapshot takes a fresh record for each comparison. Most tests end
 * by checking that no transaction was left open and that no message was shown.
 */
#include "DataSetFixture.h"

#include "platform/ShiftJis.h"
#include "testkit/TempDir.h"

namespace {

class MasterSnapshotTest : public DataSetFixture {
protected:
    void SetUp() override
    {
        DataSetFixture::SetUp();
        // A fatal failure in the base setup means there is no data set to seed, so the steps below
        // are skipped.
        if (HasFatalFailure())
            return;
        seedLedger();
        // Every account gets the same change time and K900 a later one, so FinalKamokuDate must be
        // the latest of them: 2024-06-01 09:30.
        exec(QStringLiteral("UPDATE KAMOKUMST SET RTIME = '2024-05-01 10:00:00'"));
        exec(QStringLiteral("UPDATE KAMOKUMST SET RTIME = '2024-06-01 09:30:00' WHERE KCODE = 'K900'"));
        exec(QStringLiteral("UPDATE HOJOMST SET RTIME = '2024-04-01 08:00:00'"));
    }

    QStringList reportedTags() const
    {
        // The log is read as CP932 bytes and decoded before it is split into lines at CRLF.
        const QString log = platform::fromCp932(testkit::readBytes(SystemDef.LOG + QStringLiteral("/ErrFbAccess.log")));
        QStringList tags;
        for (const QString& line : log.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            if (line.startsWith(QStringLiteral("Error=")))
                tags << line.mid(6).section(QLatin1Char(' '), 0, 0);
        return tags;
    }

    TSavedMasterInfoRec snapshot()
    {
        TSavedMasterInfoRec r;
        // EXPECT rather than ASSERT, so a nonzero result is recorded and the record is still
        // returned to the caller.
        EXPECT_EQ(DM->GetNowMasterInfo(r), 0);
        return r;
    }
};

TEST_F(MasterSnapshotTest, SnapshotOfTheSeededLedger)
{
    const TSavedMasterInfoRec s = snapshot();
    EXPECT_EQ(s.NowYukouSiwakeCnt, 3);
    EXPECT_EQ(s.NowUpDelSiwakeCnt, 2);
    // Here the total is the sum of the two counts above: 3 + 2 = 5.
    EXPECT_EQ(s.NowSiwakeCnt, 5);
    EXPECT_EQ(s.NowUseKamokuCnt, 5);
    EXPECT_EQ(s.NowKaisizanSum, Currency::fromUnits(300));
    EXPECT_EQ(s.FinalKamokuDate, QDateTime(QDate(2024, 6, 1), QTime(9, 30)));
    EXPECT_EQ(s.FinalHojoDate, QDateTime(QDate(2024, 4, 1), QTime(8, 0)));
    EXPECT_FALSE(DM->IBTransactionDAT.inTransaction());
}

TEST_F(MasterSnapshotTest, ComparisonTellsJournalsFromMasters)
{
    const TSavedMasterInfoRec first = snapshot();
    // Two snapshots of unchanged data compare as 0.
    EXPECT_EQ(TDM::MasterInfoHikaku(first, snapshot()), 0);

    // Another operator posts an entry: its debit line counts one more valid entry.
    exec(QStringLiteral("INSERT INTO SIWAKE (REC, SWKREC, TAISHAKU, DELFLG, MNUM, SCODE, KCODE, HCODE, BCODE) "
                        "VALUES (11, 6, 1, 0, 6, '01', 'K100', ' ', '10')"));
    const TSavedMasterInfoRec afterEntry = snapshot();
    EXPECT_EQ(afterEntry.NowYukouSiwakeCnt, 4);
    // Only a count differs, 3 against 4, and the comparison gives 1.
    EXPECT_EQ(TDM::MasterInfoHikaku(first, afterEntry), 1);

    // A changed account master wins over changed counts.
    exec(QStringLiteral("UPDATE KAMOKUMST SET RTIME = '2024-07-01 00:00:00' WHERE KCODE = 'K100'"));
    EXPECT_EQ(TDM::MasterInfoHikaku(first, snapshot()), 2);
    // Taken after the master change, so the next comparison sees the opening balance alone.
    const TSavedMasterInfoRec afterMaster = snapshot();

    // A changed opening balance alone.
    exec(QStringLiteral("UPDATE KAMOKU_SZ SET KISHU_KOMI = 5 WHERE SCODE = '01' AND KCODE = 'K100'"));
    const TSavedMasterInfoRec afterOpening = snapshot();
    // The KISHU_KOMI of 5 raises the opening sum from 300 to 305.
    EXPECT_EQ(afterOpening.NowKaisizanSum, Currency::fromUnits(305));
    EXPECT_EQ(TDM::MasterInfoHikaku(afterMaster, afterOpening), 2);

    // A changed sub-account.
    exec(QStringLiteral("UPDATE HOJOMST SET RTIME = '2024-08-01 00:00:00' WHERE HCODE = 'H1'"));
    EXPECT_EQ(TDM::MasterInfoHikaku(afterOpening, snapshot()), 2);
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(MasterSnapshotTest, AFailedSnapshotIsReportedOnceAndRaised)
{
    // With SIWAKECOUNT at the largest 32-bit int the snapshot fails: it must throw, write exactly
    // one log tag and leave no transaction open.
    exec(QStringLiteral("UPDATE SISETUMST SET SIWAKECOUNT = 2147483647"));
    TSavedMasterInfoRec r;
    EXPECT_THROW(DM->GetNowMasterInfo(r), fb::Error);
    EXPECT_EQ(reportedTags(), QStringList{QStringLiteral("TDM.GetNowMasterInfo")});
    EXPECT_FALSE(DM->IBTransactionDAT.inTransaction());
}

TEST_F(MasterSnapshotTest, SystemAccountsAndAccountCodes)
{
    exec(QStringLiteral(u"INSERT INTO ACCDEF2 (KCODE, KNAME) VALUES ('K100', '現金')"));
    // Both outputs start as "old" to show they are overwritten, and cleared when the name has no
    // ACCDEF2 row, as with 諸口 below.
    QString kcode = QStringLiteral("old"), usercode = QStringLiteral("old");
    DM->SetSystemCode(QStringLiteral(u"現金"), kcode, usercode);
    EXPECT_EQ(kcode, QStringLiteral("K100"));
    EXPECT_EQ(usercode, QStringLiteral("100"));
    DM->SetSystemCode(QStringLiteral(u"諸口"), kcode, usercode);
    EXPECT_EQ(kcode, QString());
    EXPECT_EQ(usercode, QString());

    EXPECT_EQ(DM->UserKcodeToKCode(QStringLiteral("500")), QStringLiteral("K500"));
    // A code with no account gives an empty result rather than an error.
    EXPECT_EQ(DM->UserKcodeToKCode(QStringLiteral("501")), QString());
    EXPECT_EQ(DM->KCodeToUserKcode(QStringLiteral("K900")), QStringLiteral("900"));
    EXPECT_EQ(DM->KCodeToUserKcode(QStringLiteral("K200")), QStringLiteral("200"));
    EXPECT_FALSE(DM->IBTransactionDAT.inTransaction());
    EXPECT_TRUE(messages.messages().empty());

    // Blank codes are answered without a query: even without a data set.
    DM->fnAccDatDisConnected(QString(), false, false, false);
    // With the data set disconnected, blank codes still return empty, while a real code throws; of
    // the two throwing calls only SetSystemCode writes an error tag.
    EXPECT_EQ(DM->UserKcodeToKCode(QStringLiteral("  ")), QString());
    EXPECT_EQ(DM->KCodeToUserKcode(QString()), QString());
    EXPECT_THROW(DM->UserKcodeToKCode(QStringLiteral("500")), fb::Error);
    EXPECT_THROW(DM->SetSystemCode(QStringLiteral(u"現金"), kcode, usercode), fb::Error);
    EXPECT_EQ(reportedTags(), QStringList{QStringLiteral("TDM.SetSystemCode")});
}

TEST_F(MasterSnapshotTest, OperatorListOfAGroup)
{
    execDef(QStringLiteral(u"INSERT INTO OPERATOR (GROUPID, OPCODE, OPNAME) VALUES (1, 3, 'システム')"));
    execDef(QStringLiteral(u"INSERT INTO OPERATOR (GROUPID, OPCODE, OPNAME) VALUES (1, 10, '山田')"));
    execDef(QStringLiteral(u"INSERT INTO OPERATOR (GROUPID, OPCODE, OPNAME) VALUES (1, 12, '佐藤')"));
    execDef(QStringLiteral(u"INSERT INTO OPERATOR (GROUPID, OPCODE, OPNAME) VALUES (1, 100, '高橋')"));
    execDef(QStringLiteral(u"INSERT INTO OPERATOR (GROUPID, OPCODE, OPNAME) VALUES (2, 11, '鈴木')"));

    // The stale entry shows that the code list is replaced, not appended to.
    QStringList codes{QStringLiteral("left over")};
    // Operator 3 and group 2's operator are left out, and 100 follows 12, so the codes are ordered
    // as numbers.
    EXPECT_EQ(DM->GetOperatorList(codes, 1, QString()), QStringLiteral(u"10:山田\r\n12:佐藤\r\n100:高橋\r\n"));
    EXPECT_EQ(codes, (QStringList{QStringLiteral("10"), QStringLiteral("12"), QStringLiteral("100")}));

    // A non-empty first line leads the text and takes an empty code of its own, so codes stay
    // aligned with the lines.
    EXPECT_EQ(DM->GetOperatorList(codes, 1, QStringLiteral(u"（全員）")),
              QStringLiteral(u"（全員）\r\n10:山田\r\n12:佐藤\r\n100:高橋\r\n"));
    EXPECT_EQ(codes, (QStringList{QString(), QStringLiteral("10"), QStringLiteral("12"), QStringLiteral("100")}));

    // A group without operators gives an empty text and an empty code list.
    EXPECT_EQ(DM->GetOperatorList(codes, 3, QString()), QString());
    EXPECT_TRUE(codes.isEmpty());
    EXPECT_FALSE(DM->IBTransactionDEF.inTransaction());
}

TEST_F(MasterSnapshotTest, Generators)
{
    DM->SetGeneratorValue(QStringLiteral("SIWAKE_REC_GEN"), 41);
    EXPECT_EQ(DM->GetGeneratorValue(QStringLiteral("SIWAKE_REC_GEN")), 41);
    // The lower-case name reaches the same generator.
    EXPECT_EQ(DM->GetGeneratorValue(QStringLiteral("siwake_rec_gen")), 41); // not advanced by reading
    EXPECT_FALSE(DM->IBTransactionDAT.inTransaction());
    EXPECT_TRUE(messages.messages().empty());

    EXPECT_THROW(DM->GetGeneratorValue(QStringLiteral("NO_SUCH_GEN")), fb::Error);
    // A name is written into the statement: anything but a plain name is refused unrun.
    EXPECT_THROW(DM->SetGeneratorValue(QStringLiteral("SIWAKE_REC_GEN TO 0; --"), 7), fb::Error);
    // The refused statement left the generator at 41.
    EXPECT_EQ(DM->GetGeneratorValue(QStringLiteral("SIWAKE_REC_GEN")), 41);
    EXPECT_EQ(reportedTags(),
              (QStringList{QStringLiteral("TDM.GetGeneratorValue"), QStringLiteral("TDM.SetGeneratorValue")}));
    EXPECT_FALSE(DM->IBTransactionDAT.inTransaction());
}

} // namespace
