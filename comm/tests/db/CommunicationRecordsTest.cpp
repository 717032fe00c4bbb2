/*
 * Tests the communication form's own reads and writes on a data set. These cover which file its
 * private connection names, the version check that clears the cloud-share area and writes the
 * cloud time, the consolidation settings, approved-entry detection, folder comparisons and the
 * closing of the operator-history row. Each test seeds a data set through the fixture's own
 * connection, points a TfmDataTusin at it as a cloud operation does, and calls one method. It then
 * checks the return value and the rows left in the file. Several also check that the form's
 * connection is closed afterwards and that no message was shown.
 */
#include "CommDbFixture.h"

class CommunicationRecordsTest : public CommDbTest {
protected:
    // A data set of version AMajor.AMinor.ARevision whose cloud-share area is 4.
    QString dataSetOfVersion(const QString& name, int AMajor, int AMinor, int ARevision)
    {
        const QString folder = dataSet(name);
        // The version row REC=1 is updated in place. ACCDEF1 row 1 is created when missing and
        // given CLOUD_LINE 4, so a clearing has something to change.
        execData(folder,
                 {QStringLiteral("UPDATE ACCVERSION SET MAJOR=%1, MINOR1=%2, MINOR2=%3 WHERE REC=1")
                      .arg(AMajor)
                      .arg(AMinor)
                      .arg(ARevision),
                  QStringLiteral("UPDATE OR INSERT INTO ACCDEF1 (REC, CLOUD_LINE) VALUES (1, 4) MATCHING (REC)")});
        return folder;
    }
    // The form working on a folder as a cloud operation does.
    void workOn(TfmDataTusin& form, const QString& folder)
    {
        // Type 21 is a cloud type and works on HIBPATHDAT, as the server case in the data-list
        // tests shows.
        form.SetProcType(21);
        form.HIBPATHDAT = folder;
    }
};

TEST_F(CommunicationRecordsTest, TheOwnConnectionNamesTheDataFileByConnectionKind)
{
    TfmDataTusin form;
    SystemDef.SERVERNAME = QStringLiteral("srv");
    SystemDef.IBPATHDAT = QStringLiteral("/d/0001");
    form.HIBPATHDAT = QStringLiteral("/d/0002");
    form.SetProcType(1);
    // Type 1 takes the folder from SystemDef.IBPATHDAT, type 20 from the form's HIBPATHDAT.
    EXPECT_EQ(form.OwnDatabaseName(), QStringLiteral("/d/0001/vsacc2.fdb"));
    form.SetProcType(20);
    EXPECT_EQ(form.OwnDatabaseName(), QStringLiteral("/d/0002/vsacc2.fdb"));
    // The global AppConType, not the form, decides the server form. The same path gets the server
    // name and FbPort in front, as in srv/<FbPort>:/d/0002/vsacc2.fdb.
    AppConType = bratCS;
    EXPECT_EQ(form.OwnDatabaseName(), QStringLiteral("srv/%1:/d/0002/vsacc2.fdb").arg(FbPort));
}

TEST_F(CommunicationRecordsTest, ReadingTheVersionFillsTheFormsVersionFields)
{
    const QString folder = dataSetOfVersion(QStringLiteral("0001"), 17, 2, 5);
    TfmDataTusin form;
    workOn(form, folder);
    // With true the version is only read: CLOUD_LINE keeps 4, as checked below.
    EXPECT_TRUE(form.ReadDataVersionOrClearArea(true));
    EXPECT_EQ(form.itDataVerMajor, 17);
    EXPECT_EQ(form.itDataVerMinor1, 2);
    EXPECT_EQ(form.itDataVerMinor2, 5);
    EXPECT_FALSE(form.IBDatabaseDAT.connected());
    // Reading leaves the area as it was.
    EXPECT_EQ(rowsData(folder, QStringLiteral("SELECT CLOUD_LINE FROM ACCDEF1")), QStringList{QStringLiteral("4")});
}

TEST_F(CommunicationRecordsTest, TheAreaIsClearedAndTheTimeWrittenFromVersion11_0_1)
{
    // Each case pairs a data-set version with whether the area is cleared and the time written.
    // The boundary is 11.0.1: 10.9.9 and 11.0.0 stay untouched, while 11.0.1, 11.1.0 and 17.0.0
    // are updated.
    const struct {
        int major, minor, revision;
        bool updated;
    } cases[] = {{11, 0, 0, false}, {11, 0, 1, true}, {11, 1, 0, true}, {10, 9, 9, false}, {17, 0, 0, true}};
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1.%2.%3").arg(c.major).arg(c.minor).arg(c.revision).toStdString());
        // Each case gets a fresh four-digit folder (0001, 0002, …), so no case sees another's
        // rows. The pre-increment makes the first folder 0001.
        const QString folder =
            dataSetOfVersion(QStringLiteral("%1").arg(++n, 4, 10, QLatin1Char('0')), c.major, c.minor, c.revision);
        TfmDataTusin form;
        workOn(form, folder);
        EXPECT_TRUE(form.ReadDataVersionOrClearArea(false));
        // Below 11.0.1, WriteCloudTime still returns true but leaves CLOUD_TIME null, hence the
        // expected 4|<null>.
        EXPECT_TRUE(form.WriteCloudTime(QDateTime(QDate(2025, 6, 1), QTime(9, 30, 15))));
        EXPECT_EQ(rowsData(folder, QStringLiteral("SELECT CLOUD_LINE, CLOUD_TIME FROM ACCDEF1")),
                  QStringList{c.updated ? QStringLiteral("0|2025/06/01 09:30:15") : QStringLiteral("4|<null>")});
        // A second clearing finds nothing to change and still succeeds.
        EXPECT_TRUE(form.ReadDataVersionOrClearArea(false));
    }
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(CommunicationRecordsTest, ConsolidationSettingsAreReadAndWrittenBack)
{
    const QString folder = dataSet(QStringLiteral("0001"));
    // UPDATE OR INSERT … MATCHING keeps the seed valid whether or not the schema copy already
    // holds these two keys.
    execData(folder, {QStringLiteral("UPDATE OR INSERT INTO ACCREG (AGROUP, ACODE, ATYPE, ATEXT) "
                                     "VALUES ('基本設定', '合算データ区分', '整数', '1') MATCHING (AGROUP, ACODE)"),
                      QStringLiteral("UPDATE OR INSERT INTO ACCREG (AGROUP, ACODE, ATYPE, ATEXT) "
                                     "VALUES ('基本設定', '合算データ数', '整数', '3') MATCHING (AGROUP, ACODE)")});
    TfmDataTusin form;
    workOn(form, folder);
    EXPECT_TRUE(form.ReadConsolidationSettings());
    EXPECT_EQ(form.gassanKb, QStringLiteral("1"));
    EXPECT_EQ(form.gassanSu, QStringLiteral("3"));
    // New values on the form's fields are written back. The expected list follows the query's
    // ORDER BY ACODE.
    form.gassanKb = QStringLiteral("2");
    form.gassanSu = QStringLiteral("5");
    EXPECT_TRUE(form.WriteConsolidationSettings());
    EXPECT_EQ(rowsData(folder, QStringLiteral("SELECT ATEXT FROM ACCREG WHERE AGROUP='基本設定' AND ACODE IN "
                                              "('合算データ区分', '合算データ数') ORDER BY ACODE")),
              (QStringList{QStringLiteral("2"), QStringLiteral("5")}));
    EXPECT_FALSE(form.IBDatabaseDAT.connected());
}

TEST_F(CommunicationRecordsTest, AConsolidationSettingThatCannotBeWrittenIsReportedAndNothingIsKept)
{
    const QString folder = dataSet(QStringLiteral("0001"));
    execData(folder, {QStringLiteral("UPDATE OR INSERT INTO ACCREG (AGROUP, ACODE, ATYPE, ATEXT) "
                                     "VALUES ('基本設定', '合算データ区分', '整数', '1') MATCHING (AGROUP, ACODE)"),
                      QStringLiteral("UPDATE OR INSERT INTO ACCREG (AGROUP, ACODE, ATYPE, ATEXT) "
                                     "VALUES ('基本設定', '合算データ数', '整数', '3') MATCHING (AGROUP, ACODE)")});
    TfmDataTusin form;
    workOn(form, folder);
    form.gassanKb = QStringLiteral("2");
    // The second value cannot be stored. The check below still finds 1 and 3, so the 2 written for
    // the first key is not kept either: both writes stand or fall together.
    form.gassanSu = QString(40000, QLatin1Char('9')); // longer than the column takes
    EXPECT_FALSE(form.WriteConsolidationSettings());
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.texts()[0].contains(QStringLiteral(u"合算データの設定の書き込みに失敗しました。")))
        << messages.texts()[0].toStdString();
    EXPECT_EQ(rowsData(folder, QStringLiteral("SELECT ATEXT FROM ACCREG WHERE AGROUP='基本設定' AND ACODE IN "
                                              "('合算データ区分', '合算データ数') ORDER BY ACODE")),
              (QStringList{QStringLiteral("1"), QStringLiteral("3")}));
    EXPECT_FALSE(form.IBDatabaseDAT.connected());
}

TEST_F(CommunicationRecordsTest, ApprovedEntriesAreFoundOnlyWhenThereAreAny)
{
    const QString folder = dataSet(QStringLiteral("0001"));
    TfmDataTusin form;
    workOn(form, folder);
    // With no entries the answer is false. One SIWAKE row, plus SHONIN_OPCODE set on SIWAKE2 row
    // 1, turns it true.
    EXPECT_FALSE(form.HasApprovedEntries());
    execData(folder, {QStringLiteral("INSERT INTO SIWAKE (REC, SWKREC, TAISHAKU, SCODE) VALUES (1, 1, 1, '0')"),
                      QStringLiteral("UPDATE SIWAKE2 SET SHONIN_OPCODE=10003 WHERE REC=1")});
    EXPECT_TRUE(form.HasApprovedEntries());
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(CommunicationRecordsTest, AFailedConnectionIsReportedOnceAndTheOperationsGiveTheirFailureValue)
{
    // The folder exists but holds no vsacc2.fdb, so every connect attempt fails.
    const QString folder = dir.file(QStringLiteral("data/9999"));
    QDir().mkpath(folder);
    TfmDataTusin form;
    workOn(form, folder);
    // Nothing could be written: the receive must not take it for done.
    EXPECT_FALSE(form.WriteConsolidationSettings());
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.texts()[0].startsWith(QStringLiteral(u"ユーザーデータベースの接続処理に失敗しました。")));
    messages.clear();
    EXPECT_FALSE(form.ReadDataVersionOrClearArea(false));
    EXPECT_FALSE(form.WriteCloudTime(QDateTime::currentDateTime()));
    EXPECT_FALSE(form.HasApprovedEntries());
    // Of the four calls, ReadConsolidationSettings alone still returns true without a connection.
    // Each call reports its own failure, hence four messages.
    EXPECT_TRUE(form.ReadConsolidationSettings());
    EXPECT_EQ(messages.texts().size(), 4);
    EXPECT_FALSE(form.IBDatabaseDAT.connected());
    // None of these failures asks the application to terminate.
    EXPECT_EQ(terminations, 0);
}

TEST_F(CommunicationRecordsTest, ComparingIntoAMissingOrEmptyFolderNeedsNoQuestion)
{
    TfmDataTusin form;
    TDataInfomationRec source;
    source.Shougou = QStringLiteral("A");
    const QString missing = dir.file(QStringLiteral("data/0042"));
    // A missing target needs no comparison: the call returns true, creates the folder and shows
    // nothing.
    EXPECT_TRUE(form.CompareDataWithFolder(QStringLiteral(u"受信"), source, missing));
    EXPECT_TRUE(QFileInfo(missing).isDir());
    // Here the target is the empty folder just made and data/x was never created. The comparison
    // still passes without a question.
    EXPECT_TRUE(
        form.CompareDataFolders(QStringLiteral(u"受信"), QString(), dir.file(QStringLiteral("data/x")), missing));
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(CommunicationRecordsTest, EndingTheOperationClosesTheScreensHistoryRow)
{
    const QString folder = dataSet(QStringLiteral("0001"));
    // Both OPINF rows belong to the same operator. Only the one whose JOBNAME is this screen's is
    // removed, and the other job survives.
    execData(folder, {QStringLiteral("INSERT INTO OPINF (OPCODE, JOBNAME) VALUES (10003, 'データ通信')"),
                      QStringLiteral("INSERT INTO OPINF (OPCODE, JOBNAME) VALUES (10003, 'other')")});
    // EndOperationRecord works through the data module's connection, so the module is connected to
    // the folder first.
    ASSERT_TRUE(DM->fnAccDatConnected(QString(), folder, false));
    {
        TfmDataTusin form;
        form.EndOperationRecord();
        // The form leaves no transaction of its own open after ending the record.
        EXPECT_FALSE(form.IBTransactionDAT.inTransaction());
    }
    // The row is read through a fresh connection only after the module has disconnected.
    DM->fnAccDatDisConnected(folder, false, false, false);
    EXPECT_EQ(rowsData(folder, QStringLiteral("SELECT JOBNAME FROM OPINF")), QStringList{QStringLiteral("other")});
}
