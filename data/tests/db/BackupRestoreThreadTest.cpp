// The backup and restore worker on embedded data sets: the trailer, the personal-number
// steps, its errors, and failures that keep the earlier file and database.
#include "MyNumberFixture.h"

#include "common/WaitTime.h"
#include "data/BackupRestoreThread.h"
#include "testkit/ReadOnlyFolder.h"
#include "testkit/SmallDisk.h"

#include <QFileInfo>

#include <cerrno>
#include <cstring>

namespace {

const QString kPassword = QStringLiteral("pw12");
const QString kNumber = QStringLiteral("123456789018");
const QString kBackupStopped = QStringLiteral(u"データベースの保存処理を中止しました。");
const QString kRestoreStopped = QStringLiteral(u"データベースの復元処理を中止しました。");

class BackupRestoreThreadTest : public mynumber::Fixture {
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        dsfiles::addRows(file01());
        backup = dir.file(QStringLiteral("backup/vsacc2.fbk"));
        QDir().mkpath(QFileInfo(backup).path());
        SystemDef.APPTEMP = dir.file(QStringLiteral("apptemp"));
        QDir().mkpath(SystemDef.APPTEMP);
    }

    // Everything a data set holds that a backup must leave as it was.
    static QStringList liveRows(const QString& file)
    {
        return dsfiles::rows(file,
                             QStringLiteral("SELECT AGROUP, ACODE, ATYPE, ATEXT FROM ACCREG ORDER BY AGROUP, ACODE")) +
               dsfiles::rows(file, QStringLiteral("SELECT FHIZUKE, FSTATE, FPROCNAME FROM MYNUMBER_LOG ORDER BY 1")) +
               dsfiles::departments(file) +
               dsfiles::rows(file, QStringLiteral("SELECT OPCODE, JOBNAME FROM OPINF ORDER BY 1"));
    }
    QString workFolder() const { return SystemDef.APPTEMP + QStringLiteral("/backup-work"); }
    QString backupWork() const { return dir.file(QStringLiteral("backup/vsacc2.fb_")); }
    // A non-administrator's backup of data set 01, which leaves the numbers out.
    std::unique_ptr<TBackupRestoreThread> backupWithoutNumbers()
    {
        SystemDef.OPMyNumberAdm = false;
        auto w = worker(0, file01());
        w->MyNumberKakunin = true;
        w->MyNumberLogAdd = true;
        w->AddZaimuInf = true;
        w->Inf_Shougou = QStringLiteral(u"株式会社テスト");
        w->Inf_UseMyNumberKbn = 1;
        return w;
    }

    // The caller's pattern: start, then wait 300 ms at a time processing messages.
    static void run(TBackupRestoreThread& w)
    {
        w.Resume();
        while (!w.TerminatedFlg())
            fnWaitTime(300);
    }
    std::unique_ptr<TBackupRestoreThread> worker(int procType, const QString& database)
    {
        auto w = std::make_unique<TBackupRestoreThread>(true);
        w->ProcType = procType;
        w->DataBaseName = database;
        w->FileName = backup;
        w->RestoreIndex = true;
        w->SenderName = QStringLiteral(u"データ選択");
        return w;
    }
    static void expectError(const TBackupRestoreThread& w, const QString& no, const QString& m1, const QString& m2)
    {
        EXPECT_FALSE(w.Result());
        EXPECT_TRUE(w.ErrInfomation().ErrResult);
        EXPECT_EQ(w.ErrInfomation().ErrProc,
                  no.startsWith(u'1') ? QStringLiteral("BackupDatabase") : QStringLiteral("RestoreDatabase"));
        EXPECT_EQ(w.ErrInfomation().ErrNo, no);
        EXPECT_EQ(w.ErrInfomation().ErrMessage1, m1);
        EXPECT_EQ(w.ErrInfomation().ErrMessage2, m2);
    }
    // A backup of data set 01 with the trailer, as the data-selection screen takes it.
    void backupWithTrailer(int useMyNumber)
    {
        auto w = worker(0, file01());
        w->AddZaimuInf = true;
        w->Inf_Shougou = QStringLiteral(u"株式会社テスト");
        w->Inf_Kishu = QStringLiteral("2025/04/01");
        w->Inf_Kimatu = QStringLiteral("2026/03/31");
        w->Inf_DataVersion = QStringLiteral("17.1.5");
        w->Inf_UseMyNumberKbn = useMyNumber;
        run(*w);
        ASSERT_TRUE(w->Result());
    }

    QString backup;
};

TEST_F(BackupRestoreThreadTest, BackupCarriesTheTrailerAndRestoreReadsIt)
{
    auto w = worker(0, file01());
    w->AddZaimuInf = true;
    w->Inf_Shougou = QStringLiteral(u"株式会社テスト");
    w->Inf_SiwakeCnt = 12;
    w->Inf_TotalSiwakeCnt = 15;
    w->Inf_DataVersion = QStringLiteral("17.1.5");
    run(*w);
    ASSERT_TRUE(w->Result());
    EXPECT_FALSE(w->ErrInfomation().ErrResult);
    const qint64 withTrailer = QFileInfo(backup).size();

    // The receiving side reads the trailer with cutting and restores the cut file.
    auto r = worker(1, file02());
    ASSERT_EQ(r->GetZaimuInfFromBackupFile(backup, true), 1);
    EXPECT_EQ(r->Inf_Shougou, QStringLiteral(u"株式会社テスト"));
    EXPECT_EQ(r->Inf_SiwakeCnt, 12);
    EXPECT_EQ(r->Inf_TotalSiwakeCnt, 15);
    EXPECT_EQ(r->Inf_UseMyNumberKbn, 0);
    EXPECT_LT(QFileInfo(backup).size(), withTrailer);
    run(*r);
    ASSERT_TRUE(r->Result());
    EXPECT_FALSE(r->ErrInfomation().ErrResult);
    EXPECT_EQ(dsfiles::departments(file02()), dsfiles::departments(file01()));
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(BackupRestoreThreadTest, RestoreHandsAFileWithTrailerOverUnchanged)
{
    backupWithTrailer(0);
    const QByteArray bytes = testkit::readBytes(backup);
    auto r = worker(1, file02());
    run(*r);
    EXPECT_TRUE(r->Result()); // the engine ignores what follows the backup
    EXPECT_EQ(testkit::readBytes(backup), bytes);
    EXPECT_EQ(dsfiles::departments(file02()), dsfiles::departments(file01()));
}

TEST_F(BackupRestoreThreadTest, NeitherDataNorSystemFileIsRefusedUntouched)
{
    testkit::writeBytes(backup, "earlier backup");
    const QString other = dir.file(QStringLiteral("DATA/0001/other.fdb"));
    testkit::writeBytes(other, "not ours");
    auto b = worker(0, other);
    run(*b);
    expectError(*b, QStringLiteral("101"), QStringLiteral(u"指定されたファイルはVostel財務用のデータではありません。"),
                kBackupStopped);
    auto r = worker(1, other);
    run(*r);
    expectError(*r, QStringLiteral("201"), QStringLiteral(u"指定されたファイルはVostel財務用のデータではありません。"),
                kRestoreStopped);
    EXPECT_EQ(testkit::readBytes(backup), QByteArray("earlier backup"));
    EXPECT_EQ(testkit::readBytes(other), QByteArray("not ours"));
}

TEST_F(BackupRestoreThreadTest, DamagedOrMissingBackupKeepsTheDatabase)
{
    testdb::createDataSet(file02());
    dsfiles::execute(file02(), {QStringLiteral(u"INSERT INTO BUMONMST (BCODE, BNAME) VALUES ('77', '残る部門')")});
    const QStringList before = dsfiles::departments(file02());
    struct Case {
        const char* name;
        QByteArray bytes; // empty: no file
        QString reason;
    };
    const Case cases[] = {
        {"damaged", QByteArray(70000, 'x'),
         QStringLiteral(u"バックアップファイルの形式ではないか、バックアップファイルが壊れています。")},
        {"missing", QByteArray(), QStringLiteral(u"バックアップファイル「%1」が見つからないか、開けません。")}};
    for (const Case& c : cases) {
        QFile::remove(backup);
        if (!c.bytes.isEmpty())
            testkit::writeBytes(backup, c.bytes);
        messages.clear();
        auto r = worker(1, file02());
        run(*r);
        SCOPED_TRACE(c.name);
        // The reason comes in the worker's own error, not in a box before it.
        EXPECT_EQ(r->ErrInfomation().ErrNo, QStringLiteral("200"));
        EXPECT_EQ(r->ErrInfomation().ErrMessage1, QStringLiteral(u"データベースの復元に失敗しました。"));
        EXPECT_EQ(r->ErrInfomation().ErrMessage2,
                  kRestoreStopped + QStringLiteral(u"\r[詳細]\r") +
                      (c.reason.contains(QLatin1String("%1")) ? c.reason.arg(backup) : c.reason))
            << r->ErrInfomation().ErrMessage2.toStdString();
        EXPECT_TRUE(messages.messages().empty()) << messages.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(dsfiles::departments(file02()), before);
    }
}

TEST_F(BackupRestoreThreadTest, FailedBackupKeepsTheEarlierFile)
{
    testkit::writeBytes(backup, "earlier backup");
    auto w = worker(0, dir.file(QStringLiteral("DATA/0002/vsacc2.fdb"))); // no such database
    w->AddZaimuInf = true;
    w->Inf_Shougou = QStringLiteral(u"株式会社テスト");
    run(*w);
    expectError(*w, QStringLiteral("100"), QStringLiteral(u"データベースの保存に失敗しました。"), kBackupStopped);
    EXPECT_EQ(testkit::readBytes(backup), QByteArray("earlier backup"));
}

TEST_F(BackupRestoreThreadTest, RestoreOverAnOpenDatabaseIsRefused)
{
    testdb::createDataSet(file02());
    backupWithTrailer(0);
    fb::Database held;
    held.setDatabaseName(file02());
    held.params() = testkit::sysdbaParams(QStringLiteral("masterkey"));
    held.connect();
    auto r = worker(1, file02());
    run(*r);
    expectError(*r, QStringLiteral("202"),
                QStringLiteral(u"このデータは他のオペレータが使用中のため復元処理を行うことが出来ません。"),
                kRestoreStopped);
    held.disconnect();
    EXPECT_TRUE(dsfiles::departments(file02()).isEmpty());
}

TEST_F(BackupRestoreThreadTest, NonAdministratorsBackupLeavesTheNumbersOutAndPutsThemBack)
{
    manage(file01(), kPassword, kNumber);
    const QStringList before = settings(file01());
    SystemDef.OPMyNumberAdm = false;
    auto w = worker(0, file01());
    w->MyNumberKakunin = true;
    w->MyNumberLogAdd = true;
    w->AddZaimuInf = true;
    w->Inf_Shougou = QStringLiteral(u"株式会社テスト");
    w->Inf_UseMyNumberKbn = 1;
    run(*w);
    ASSERT_TRUE(w->Result());
    EXPECT_TRUE(w->MyNumberClear);
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral(u"保存データにマイナンバー情報は含まれません。")});
    EXPECT_TRUE(promptCaptions.isEmpty());
    EXPECT_EQ(settings(file01()), before); // put back
    EXPECT_TRUE(logLines(file01()).isEmpty());
    EXPECT_EQ(w->Inf_UseMyNumberKbn, 1);

    auto r = worker(1, file02());
    ASSERT_EQ(r->GetZaimuInfFromBackupFile(backup, true), 1);
    EXPECT_EQ(r->Inf_UseMyNumberKbn, 0); // the trailer says: no personal numbers
    run(*r);
    ASSERT_TRUE(r->Result());
    EXPECT_EQ(settings(file02()), QStringList{QStringLiteral(u"＃USE|整数|0")});
    EXPECT_EQ(logLines(file02()),
              QStringList{QStringLiteral(u"3|データ選択＞データ保存|マイナンバー情報が削除されました。")});
}

TEST_F(BackupRestoreThreadTest, FailedBackupLeavesTheNumbersInTheDataSet)
{
    manage(file01(), kPassword, kNumber);
    const QStringList before = settings(file01());
    auto w = worker(0, file01());
    w->FileName = dir.file(QStringLiteral("no-such-folder/vsacc2.fbk"));
    w->MyNumberClear = true;
    w->Inf_UseMyNumberKbn = 1;
    run(*w);
    // The target's folder refuses the file: the system says why.
    EXPECT_FALSE(w->Result());
    EXPECT_EQ(w->ErrInfomation().ErrNo, QStringLiteral("100"));
    EXPECT_EQ(w->ErrInfomation().ErrMessage1, QStringLiteral(u"データベースの保存に失敗しました。"));
    EXPECT_TRUE(w->ErrInfomation().ErrMessage2.startsWith(kBackupStopped + QStringLiteral("\r")));
    EXPECT_TRUE(w->ErrInfomation().ErrMessage2.contains(
        QStringLiteral(u"フォルダ「%1」が見つかりません。").arg(dir.file(QStringLiteral("no-such-folder")))))
        << w->ErrInfomation().ErrMessage2.toStdString();
    EXPECT_EQ(settings(file01()), before);
    EXPECT_TRUE(logLines(file01()).isEmpty());
    EXPECT_EQ(w->Inf_UseMyNumberKbn, 1);
}

// The backup without personal numbers is taken from a work copy: the live data set keeps
// every row, the backup holds no numbers but the line of their removal, and no work file
// stays behind, neither this run's nor a killed run's.
TEST_F(BackupRestoreThreadTest, BackupWithoutNumbersComesFromAWorkCopy)
{
    manage(file01(), kPassword, kNumber);
    const QStringList before = liveRows(file01());
    // What a killed run left: a half work file beside the target, a half work copy.
    testkit::writeBytes(backup, "earlier backup");
    testkit::writeBytes(backupWork(), "half a backup");
    QDir().mkpath(workFolder());
    testkit::writeBytes(workFolder() + QStringLiteral("/vsacc2.fdb"), "half a copy");

    auto w = backupWithoutNumbers();
    run(*w);
    ASSERT_TRUE(w->Result()) << w->ErrInfomation().ErrMessage2.toStdString();
    EXPECT_EQ(liveRows(file01()), before);
    EXPECT_FALSE(QFileInfo::exists(backupWork()));
    EXPECT_FALSE(QFileInfo::exists(workFolder()));
    EXPECT_FALSE(QFileInfo::exists(data01 + QStringLiteral("/vsacc2.fb_")));

    auto r = worker(1, file02());
    ASSERT_EQ(r->GetZaimuInfFromBackupFile(backup, true), 1);
    EXPECT_EQ(r->Inf_UseMyNumberKbn, 0);
    run(*r);
    ASSERT_TRUE(r->Result());
    EXPECT_EQ(settings(file02()), QStringList{QStringLiteral(u"＃USE|整数|0")});
    EXPECT_EQ(logLines(file02()),
              QStringList{QStringLiteral(u"3|データ選択＞データ保存|マイナンバー情報が削除されました。")});
    EXPECT_EQ(dsfiles::departments(file02()), dsfiles::departments(file01()));
}

// The caller's open data set stays open: the work copy is connected through the data
// module's data connection, which goes back to the caller's data set afterwards.
TEST_F(BackupRestoreThreadTest, WorkCopyKeepsTheCallersDataSetOpen)
{
    manage(file01(), kPassword, kNumber);
    ASSERT_TRUE(DM->fnAccDatConnected(QString(), data01, false));
    const QString name = DM->IBDatabaseDAT.databaseName();
    auto w = backupWithoutNumbers();
    run(*w);
    ASSERT_TRUE(w->Result()) << w->ErrInfomation().ErrMessage2.toStdString();
    EXPECT_TRUE(DM->IBDatabaseDAT.connected());
    EXPECT_EQ(DM->IBDatabaseDAT.databaseName(), name);
    TMyNumberIO io; // reads through the open connection
    io.GetMyNumberInfo(QString(), file01(), QString(), QString());
    EXPECT_EQ(io.MyNumber(), kNumber);
    DM->fnAccDatDisConnected(data01, false, false, false);
}

// A target folder that cannot be written: the system's reason, the earlier backup, no
// work files.
TEST_F(BackupRestoreThreadTest, UnwritableTargetKeepsTheEarlierBackup)
{
    manage(file01(), kPassword, kNumber);
    const QStringList before = liveRows(file01());
    testkit::writeBytes(backup, "earlier backup");
    testkit::ReadOnlyFolder readOnly(QFileInfo(backup).path());
    if (!readOnly.active())
        GTEST_SKIP() << "the folder cannot be made read-only here";
    auto w = backupWithoutNumbers();
    run(*w);
    EXPECT_FALSE(w->Result());
    EXPECT_EQ(w->ErrInfomation().ErrNo, QStringLiteral("100"));
    EXPECT_EQ(w->ErrInfomation().ErrMessage1, QStringLiteral(u"データベースの保存に失敗しました。"));
    EXPECT_TRUE(w->ErrInfomation().ErrMessage2.startsWith(kBackupStopped + QStringLiteral("\r")));
    EXPECT_TRUE(w->ErrInfomation().ErrMessage2.contains(QStringLiteral(u"」は読み取り専用")))
        << w->ErrInfomation().ErrMessage2.toStdString();
    EXPECT_EQ(testkit::readBytes(backup), QByteArray("earlier backup"));
    EXPECT_FALSE(QFileInfo::exists(backupWork()));
    EXPECT_FALSE(QFileInfo::exists(workFolder()));
    EXPECT_EQ(liveRows(file01()), before);
}

// The disk of the target is full: when the backup itself does not fit, and when the
// backup fits but its trailer does not. The trailer goes into the work file, so in both
// cases the target is still the earlier backup, the system says why, and the work files go.
TEST_F(BackupRestoreThreadTest, FullDiskKeepsTheEarlierBackup)
{
    manage(file01(), kPassword, kNumber);
    const QStringList before = liveRows(file01());
    for (const bool withoutNumbers : {false, true}) {
        // The size of the backup alone, written to a roomy folder.
        auto probe = withoutNumbers ? backupWithoutNumbers() : worker(0, file01());
        probe->AddZaimuInf = false;
        run(*probe);
        ASSERT_TRUE(probe->Result());
        const qint64 size = QFileInfo(backup).size();
        const qint64 pages = (size + testkit::SmallDisk::kPage - 1) / testkit::SmallDisk::kPage;
        const qint64 slack = pages * testkit::SmallDisk::kPage - size;

        struct Case {
            const char* name;
            qint64 freePages; // beside the page of the earlier backup
        };
        const Case cases[] = {{"the backup does not fit", pages / 2}, {"the trailer does not fit", pages}};
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (withoutNumbers ? ", from the work copy" : ", from the data set"));
            const QString folder = dir.file(QStringLiteral("small"));
            testkit::SmallDisk disk(folder, (c.freePages + 1) * testkit::SmallDisk::kPage);
            if (!disk.active())
                GTEST_SKIP() << "no right to mount a small disk here";
            const QString target = folder + QStringLiteral("/vsacc2.fbk");
            testkit::writeBytes(target, "earlier backup");
            auto w = withoutNumbers ? backupWithoutNumbers() : worker(0, file01());
            w->FileName = target;
            w->AddZaimuInf = true;
            // A company name long enough that the trailer needs a page of its own.
            w->Inf_Shougou = QString(int(slack / 2) + 16, QChar(u'株'));
            run(*w);
            EXPECT_FALSE(w->Result());
            EXPECT_EQ(w->ErrInfomation().ErrNo, QStringLiteral("100"));
            EXPECT_EQ(w->ErrInfomation().ErrMessage1, QStringLiteral(u"データベースの保存に失敗しました。"));
            EXPECT_EQ(testkit::readBytes(target), QByteArray("earlier backup"));
            EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("vsacc2.fbk")});
            EXPECT_FALSE(QFileInfo::exists(workFolder()));
            if (c.freePages == pages) { // the worker's own write: the reason and its place
                EXPECT_TRUE(w->ErrInfomation().ErrMessage2.contains(
                    QStringLiteral(u"「%1」のディスクの空き容量が不足しています。").arg(folder)))
                    << w->ErrInfomation().ErrMessage2.toStdString();
            }
        }
    }
    EXPECT_EQ(liveRows(file01()), before);
}

// The backup is written beside its target, not beside the data set: a data disk with less
// room left than the backup takes does not fail a backup whose target has room.
TEST_F(BackupRestoreThreadTest, ASmallDataDiskDoesNotFailABackup)
{
    const QString folder = dir.file(QStringLiteral("smalldata"));
    constexpr qint64 kFreePages = 4;
    testkit::SmallDisk disk(folder, QFileInfo(file01()).size() + (kFreePages + 1) * testkit::SmallDisk::kPage);
    if (!disk.active())
        GTEST_SKIP() << "no right to mount a small disk here";
    const QString database = folder + QStringLiteral("/vsacc2.fdb");
    ASSERT_TRUE(QFile::copy(file01(), database));
    auto w = worker(0, database);
    run(*w);
    ASSERT_TRUE(w->Result()) << w->ErrInfomation().ErrMessage2.toStdString();
    EXPECT_GT(QFileInfo(backup).size(), kFreePages * testkit::SmallDisk::kPage) << "the backup would have fitted";
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("vsacc2.fdb")});
    EXPECT_EQ(dsfiles::departments(database), dsfiles::departments(file01()));
}

TEST_F(BackupRestoreThreadTest, BackupRemovesWhatAKilledBackupLeft)
{
    // A backup with the numbers, straight from the data set: the services' work file beside
    // the database and the one beside the target were left half written.
    testkit::writeBytes(data01 + QStringLiteral("/vsacc2.fb_"), "half a backup");
    testkit::writeBytes(backupWork(), "half a backup");
    auto w = worker(0, file01());
    w->AddZaimuInf = true;
    w->Inf_Shougou = QStringLiteral(u"株式会社テスト");
    run(*w);
    ASSERT_TRUE(w->Result());
    EXPECT_FALSE(QFileInfo::exists(data01 + QStringLiteral("/vsacc2.fb_")));
    EXPECT_FALSE(QFileInfo::exists(backupWork()));
    TBackupRestoreThread reader;
    EXPECT_EQ(reader.GetZaimuInfFromBackupFile(backup), 1);
}

TEST_F(BackupRestoreThreadTest, RestoreRemovesWhatAKilledRestoreLeft)
{
    backupWithTrailer(0);
    testdb::createDataSet(file02());
    testkit::writeBytes(data02 + QStringLiteral("/vsacc2.fd_"), "half a database");
    auto r = worker(1, file02());
    run(*r);
    ASSERT_TRUE(r->Result());
    EXPECT_FALSE(QFileInfo::exists(data02 + QStringLiteral("/vsacc2.fd_")));
    EXPECT_EQ(dsfiles::departments(file02()), dsfiles::departments(file01()));
}

// The numbers cannot be taken out of the data set (the database refuses to delete them):
// no backup is taken, so none carries them against the operator's choice, and the earlier
// file and the data set's numbers stay.
TEST_F(BackupRestoreThreadTest, NumbersThatCannotBeTakenOutStopTheBackup)
{
    manage(file01(), kPassword, kNumber);
    dsfiles::execute(file01(), {QStringLiteral("CREATE EXCEPTION E_KEEP 'kept'")});
    dsfiles::execute(file01(), {QStringLiteral("CREATE TRIGGER ACCREG_KEEP FOR ACCREG BEFORE DELETE AS "
                                               "BEGIN EXCEPTION E_KEEP; END")});
    const QStringList before = settings(file01());
    testkit::writeBytes(backup, "earlier backup");
    auto w = worker(0, file01());
    w->MyNumberClear = true;
    w->Inf_UseMyNumberKbn = 1;
    run(*w);
    expectError(*w, QStringLiteral("100"), QStringLiteral(u"データベースの保存に失敗しました。"), kBackupStopped);
    EXPECT_EQ(testkit::readBytes(backup), QByteArray("earlier backup"));
    EXPECT_EQ(settings(file01()), before);
    EXPECT_TRUE(logLines(file01()).isEmpty());
    EXPECT_EQ(w->Inf_UseMyNumberKbn, 1);
    EXPECT_FALSE(messages.texts().isEmpty()); // the failed clearing was reported
}

TEST_F(BackupRestoreThreadTest, AdministratorWithoutThePasswordGetsNoBackup)
{
    manage(file01(), kPassword, kNumber);
    SystemDef.OPMyNumberAdm = true;
    struct Case {
        const char* name;
        std::deque<QString> answers;
    };
    const Case cases[] = {{"three wrong", {"a", "b", "c"}}, {"cancelled", {"<cancel>"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testkit::writeBytes(backup, "earlier backup");
        messages.answer(platform::MbYes);
        promptAnswers = c.answers;
        auto w = worker(0, file01());
        w->MyNumberKakunin = true;
        w->Inf_UseMyNumberKbn = 1;
        run(*w);
        expectError(*w, QStringLiteral("100"), kBackupStopped, QString());
        EXPECT_EQ(testkit::readBytes(backup), QByteArray("earlier backup"));
    }
    EXPECT_EQ(messages.texts().first(), QStringLiteral(u"保存データにマイナンバー情報を含めますか？"));
}

TEST_F(BackupRestoreThreadTest, AdministratorsBackupCarriesTheNumbersAndTheSaveLine)
{
    manage(file01(), kPassword, kNumber);
    SystemDef.OPMyNumberAdm = true;
    messages.answer(platform::MbYes);
    promptAnswers = {kPassword};
    auto w = worker(0, file01());
    w->MyNumberKakunin = true;
    w->MyNumberLogAdd = true;
    w->AddZaimuInf = true;
    w->Inf_Shougou = QStringLiteral(u"株式会社テスト");
    w->Inf_UseMyNumberKbn = 1;
    run(*w);
    ASSERT_TRUE(w->Result());
    const QString saved = QStringLiteral(u"6|データ選択|マイナンバー情報を含むデータが保存されました。");
    EXPECT_EQ(logLines(file01()), QStringList{saved});

    // Restored over a data set of the same company with a log of its own: the backup's
    // numbers arrive, the restore is logged and the older lines are kept.
    testdb::createDataSet(file02());
    manage(file02(), QStringLiteral("old"), QStringLiteral("234567890121"));
    dsfiles::execute(file02(), {QStringLiteral("INSERT INTO MYNUMBER_LOG (FHIZUKE,FSERIAL,FOPCODE,FOPNAME,FHOST,FSTATE,"
                                               "FPROCNAME,FCOMMENT) VALUES ('2020-01-05 10:00:00','S','1','a','h',1,"
                                               "'p','old line')"),
                                QStringLiteral("INSERT INTO OPINF (OPCODE, JOBNAME) VALUES (10005, 'x')")});
    auto r = worker(1, file02());
    ASSERT_EQ(r->GetZaimuInfFromBackupFile(backup, true), 1);
    EXPECT_EQ(r->Inf_UseMyNumberKbn, 1);
    r->MyNumberLogAdd = true;
    run(*r);
    ASSERT_TRUE(r->Result());
    EXPECT_EQ(logLines(file02()),
              (QStringList{QStringLiteral("1|p|old line"), saved,
                           QStringLiteral(u"7|データ選択|マイナンバー情報を含むデータが復元されました。")}));
    EXPECT_EQ(dsfiles::opinfCount(file02()), 0);
    EXPECT_FALSE(DM->IBDatabaseDAT.connected());
    TMyNumberIO io;
    io.GetMyNumberInfo(QString(), file02(), QString(), QString());
    EXPECT_EQ(io.MyNumber(), kNumber);
}

TEST_F(BackupRestoreThreadTest, BackupWithoutNumbersCannotReplaceAManagedDataSet)
{
    backupWithTrailer(0);
    testdb::createDataSet(file02());
    manage(file02(), kPassword, kNumber);
    const QStringList before = settings(file02());
    auto r = worker(1, file02());
    r->Inf_UseMyNumberKbn = 0;
    run(*r);
    expectError(*r, QStringLiteral("200"),
                QStringLiteral(u"マイナンバー情報を管理しているデータへの復元はおこなえません。"), kRestoreStopped);
    EXPECT_EQ(settings(file02()), before);
}

TEST_F(BackupRestoreThreadTest, CopyAndRebuildInPlace)
{
    auto c = worker(2, file01());
    c->RecvDataBaseName = file02();
    run(*c);
    ASSERT_TRUE(c->Result());
    EXPECT_FALSE(c->ErrInfomation().ErrResult);
    EXPECT_EQ(dsfiles::departments(file02()), dsfiles::departments(file01()));

    auto p = worker(3, file02());
    run(*p);
    EXPECT_TRUE(p->Result());
    EXPECT_EQ(dsfiles::departments(file02()), dsfiles::departments(file01()));

    // A failed copy sets no texts.
    auto f = worker(2, dir.file(QStringLiteral("DATA/0003/vsacc2.fdb")));
    f->RecvDataBaseName = file02();
    run(*f);
    EXPECT_FALSE(f->Result());
    EXPECT_TRUE(f->ErrInfomation().ErrResult);
    EXPECT_TRUE(f->ErrInfomation().ErrNo.isEmpty());
}

TEST_F(BackupRestoreThreadTest, DestroyingARunningWorkerWaitsForIt)
{
    {
        auto w = worker(0, file01());
        w->Resume();
    } // the destructor keeps the queued steps running until the worker has finished
    EXPECT_GT(QFileInfo(backup).size(), 10000);
    auto again = worker(0, file01());
    run(*again);
    run(*again); // a finished worker runs again
    EXPECT_TRUE(again->Result());
}

TEST_F(BackupRestoreThreadTest, AStepThatRaisesStillEndsWithAMessage)
{
    // The command-line tool cannot be started for a host that does not exist: the backup
    // raises, and the run still ends with its error texts.
    auto w = worker(0, file01());
    w->ToolType = brttGBak;
    w->ServerName = QStringLiteral("no-such-host.invalid");
    run(*w);
    EXPECT_TRUE(w->TerminatedFlg());
    EXPECT_FALSE(w->Result());
    EXPECT_EQ(w->ErrInfomation().ErrNo, QStringLiteral("100"));
    EXPECT_TRUE(w->ErrInfomation().ErrMessage2.startsWith(kBackupStopped + QStringLiteral("\r")))
        << w->ErrInfomation().ErrMessage2.toStdString();
}

} // namespace
