// Backup, restore and validation of data sets with the engine of this process, the
// command-line tool on local files, the damage check with its marks, the era table and
// the data-list numbers read from the system database.
#include "DataModuleDoubles.h"
#include "DataSetFiles.h"
#include "TestDatabases.h"

#include "common/AppTerminate.h"
#include "common/ConstantTables.h"
#include "common/Eras.h"
#include "common/ProcessValues.h"
#include "common/ProgramSeams.h"
#include "common/SystemDef.h"
#include "data/DataModule.h"
#include "data/DataValidation.h"
#include "platform/ShiftJis.h"
#include "testkit/ScriptedMessages.h"
#include "testkit/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTcpServer>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace {

const QString kBackupFailed = QStringLiteral(u"データベースのバックアップに失敗しました。");
const QString kRestoreFailed = QStringLiteral(u"データベースのリストアに失敗しました。");

class BackupValidationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetProcessValues();
        resetSystemDef();
        resetGengoTable();
        resetDataModule();
        // The module's own file tests and damage check; the other parts' doubles.
        setAccFileTests(nullptr);
        setDamageCheck(nullptr);
        setTerminateApplicationHandler([] {});
        SystemDef.IBPATHDEF = dir.file(QStringLiteral("def"));
        SystemDef.LOG = dir.file(QStringLiteral("log"));
        SystemDef.TEMP = dir.file(QStringLiteral("temp"));
        data01 = dir.file(QStringLiteral("DATA/0001"));
        data02 = dir.file(QStringLiteral("DATA/0002"));
        for (const QString& d : {SystemDef.IBPATHDEF, SystemDef.LOG, SystemDef.TEMP, data01, data02})
            QDir().mkpath(d);
        testdb::createSystem(SystemDef.IBPATHDEF + QStringLiteral("/vsaccdef2.fdb"));
        testdb::createDataSet(file01());
        dsfiles::addRows(file01());
        SystemDef.IBPATHDAT = data01;
        SystemDef.SERVERNAME = QStringLiteral("pc-server");
        SystemDef.IBUSER = QStringLiteral("SYSDBA");
        SystemDef.PASWORD = QStringLiteral("masterkey");
        SystemDef.GROUPID = 10000;
    }
    void TearDown() override
    {
        delete DM;
        DM = nullptr;
        setTerminateApplicationHandler(nullptr);
        resetProcessValues();
        resetSystemDef();
        resetGengoTable();
    }

    QString file01() const { return data01 + QStringLiteral("/vsacc2.fdb"); }
    QString file02() const { return data02 + QStringLiteral("/vsacc2.fdb"); }
    QString defFile() const { return SystemDef.IBPATHDEF + QStringLiteral("/vsaccdef2.fdb"); }
    QStringList filesIn(const QString& folder) const { return QDir(folder).entryList(QDir::Files, QDir::Name); }
    QString accessLogLine2() const
    {
        return platform::fromCp932(testkit::readBytes(SystemDef.LOG + QStringLiteral("/ErrFbAccess.txt")))
            .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)
            .value(1);
    }
    // A backup of data set 01 in backup/vsacc2.fbk.
    QString backupOf01()
    {
        const QString fbk = dir.file(QStringLiteral("backup/vsacc2.fbk"));
        QDir().mkpath(QFileInfo(fbk).absolutePath());
        EXPECT_TRUE(DM->BackupFDB(3, QString(), file01(), fbk, true));
        return fbk;
    }

    testkit::TempDir dir;
    doubles::Installed fakes;
    testkit::ScriptedMessages messages;
    QString data01, data02;
};

const QStringList kDepartments = {QStringLiteral(u"10|本社営業部"), QStringLiteral(u"20|大阪支店①"),
                                  QStringLiteral(u"30|名古屋")};

TEST_F(BackupValidationTest, BackupThenRestoreGivesTheRowsBackWithOpinfEmpty)
{
    ASSERT_EQ(dsfiles::departments(file01()), kDepartments);
    ASSERT_EQ(dsfiles::opinfCount(file01()), 2);

    // Not direct: written as vsacc2.fb_ beside the database, then in the place of the
    // backup file that was there.
    const QString fbk = dir.file(QStringLiteral("backup/vsacc2.fbk"));
    QDir().mkpath(QFileInfo(fbk).absolutePath());
    testkit::writeBytes(fbk, "an older backup");
    ASSERT_TRUE(DM->BackupFDB(3, QString(), file01(), fbk, false));
    EXPECT_GT(QFileInfo(fbk).size(), 10000);
    EXPECT_EQ(filesIn(data01), QStringList{QStringLiteral("vsacc2.fdb")});
    EXPECT_EQ(filesIn(QFileInfo(fbk).absolutePath()), QStringList{QStringLiteral("vsacc2.fbk")});

    ASSERT_TRUE(DM->fnAccDatConnected(QString(), data01, false));
    ASSERT_TRUE(DM->RestoreFDB(3, QString(), file02(), fbk, true));
    EXPECT_FALSE(DM->IBDatabaseDAT.connected()); // a restore always ends disconnected
    EXPECT_EQ(dsfiles::departments(file02()), kDepartments);
    EXPECT_EQ(dsfiles::opinfCount(file02()), 0);
    EXPECT_EQ(dsfiles::rows(file02(), QStringLiteral("SELECT MON$PAGE_SIZE FROM MON$DATABASE")),
              QStringList{QStringLiteral("16384")});
    EXPECT_EQ(filesIn(data02), QStringList{QStringLiteral("vsacc2.fdb")});
    EXPECT_EQ(dsfiles::opinfCount(file01()), 2); // the source is as it was
    EXPECT_TRUE(messages.messages().empty());

    // Direct: the backup file itself, through its own work name.
    const QString direct = dir.file(QStringLiteral("direct/x.fbk"));
    QDir().mkpath(QFileInfo(direct).absolutePath());
    ASSERT_TRUE(DM->BackupFDB(3, QString(), file01(), direct, true));
    EXPECT_EQ(filesIn(QFileInfo(direct).absolutePath()), QStringList{QStringLiteral("x.fbk")});

    // A restore over an existing data set replaces it.
    dsfiles::execute(file02(), {QStringLiteral("DELETE FROM BUMONMST")});
    ASSERT_TRUE(DM->RestoreFDB(3, QString(), file02(), direct, true));
    EXPECT_EQ(dsfiles::departments(file02()), kDepartments);
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(BackupValidationTest, RestoreWithoutIndexesDeactivatesThem)
{
    const QString fbk = backupOf01();
    const QString query = QStringLiteral(
        "SELECT COALESCE(RDB$INDEX_INACTIVE, 0) FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'IDX_KAMOKU_SZ_A01'");
    ASSERT_TRUE(DM->RestoreFDB(3, QString(), file02(), fbk, false));
    EXPECT_EQ(dsfiles::rows(file02(), query), QStringList{QStringLiteral("1")});
    ASSERT_TRUE(DM->RestoreFDB(3, QString(), file02(), fbk, true));
    EXPECT_EQ(dsfiles::rows(file02(), query), QStringList{QStringLiteral("0")});
    EXPECT_TRUE(messages.messages().empty());
}

// A backup file that ends too early: the service reports it only in its output. The data
// set that was there stays, and nothing half-restored is left behind.
TEST_F(BackupValidationTest, FailedRestoreKeepsTheDatabaseThatWasThere)
{
    const QString fbk = backupOf01();
    testdb::createDataSet(file02());
    dsfiles::execute(file02(), {QStringLiteral("INSERT INTO BUMONMST (BCODE, BNAME) VALUES ('77', 'kept')")});
    const QStringList before = dsfiles::departments(file02());

    const QString cut = dir.file(QStringLiteral("backup/cut.fbk"));
    testkit::writeBytes(cut, testkit::readBytes(fbk).left(static_cast<int>(QFileInfo(fbk).size() / 2)));
    EXPECT_FALSE(DM->RestoreFDB(3, QString(), file02(), cut, true));
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_TRUE(messages.messages().front().text.startsWith(kRestoreFailed + QStringLiteral(u"\r\r[詳細情報]\r")))
        << messages.messages().front().text.toStdString();
    // The operator reads why in Japanese, not the engine's last words.
    EXPECT_TRUE(messages.messages().front().text.endsWith(
        QStringLiteral(u"リストアが最後まで完了しませんでした。\rバックアップファイルが途中で終わっています。")))
        << messages.messages().front().text.toStdString();
    EXPECT_EQ(dsfiles::departments(file02()), before);
    EXPECT_EQ(filesIn(data02), QStringList{QStringLiteral("vsacc2.fdb")});

    // A backup file that is not there: the engine's error, reported.
    messages.clear();
    EXPECT_FALSE(DM->RestoreFDB(3, QString(), file02(), dir.file(QStringLiteral("none.fbk")), true));
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_TRUE(messages.messages().front().text.startsWith(kRestoreFailed));
    EXPECT_TRUE(accessLogLine2().startsWith(QStringLiteral("Error=TDM.RestoreFDB [")))
        << accessLogLine2().toStdString();
    EXPECT_EQ(dsfiles::departments(file02()), before);
    EXPECT_EQ(filesIn(data02), QStringList{QStringLiteral("vsacc2.fdb")});
}

TEST_F(BackupValidationTest, RestoreRefusesADatabaseThatIsOpen)
{
    const QString fbk = backupOf01();
    testdb::createDataSet(file02());
    fb::Database other;
    other.setDatabaseName(file02());
    other.params() = testkit::sysdbaParams();
    other.connect();
    EXPECT_FALSE(DM->RestoreFDB(3, QString(), file02(), fbk, true));
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_TRUE(messages.messages().front().text.contains(QStringLiteral(u"使用中")));
    other.disconnect();
    EXPECT_TRUE(dsfiles::departments(file02()).isEmpty());
    EXPECT_EQ(filesIn(data02), QStringList{QStringLiteral("vsacc2.fdb")});
}

TEST_F(BackupValidationTest, FailedBackupKeepsTheBackupFileThatWasThere)
{
    const QString fbk = dir.file(QStringLiteral("backup/vsacc2.fbk"));
    QDir().mkpath(QFileInfo(fbk).absolutePath());
    testkit::writeBytes(fbk, "the backup of yesterday");
    for (bool direct : {false, true}) {
        messages.clear();
        EXPECT_FALSE(DM->BackupFDB(3, QString(), data02 + QStringLiteral("/vsacc2.fdb"), fbk, direct));
        ASSERT_EQ(messages.messages().size(), 1u);
        EXPECT_TRUE(messages.messages().front().text.startsWith(kBackupFailed + QStringLiteral(u"\r\r[詳細情報]\r")));
        EXPECT_TRUE(accessLogLine2().startsWith(QStringLiteral("Error=TDM.BackupFDB [")));
        EXPECT_EQ(testkit::readBytes(fbk), QByteArray("the backup of yesterday"));
        EXPECT_EQ(filesIn(QFileInfo(fbk).absolutePath()), QStringList{QStringLiteral("vsacc2.fbk")});
        EXPECT_TRUE(filesIn(data02).isEmpty());
    }
}

// A backup that meets a full disk tells the operator so in his words, naming the folder,
// above the engine's own; the backup that was there stays. The work file beside the
// backup is a link to a device that is always full.
TEST_F(BackupValidationTest, BackupToAFullDiskSaysTheDiskIsFull)
{
    if (!QFileInfo(QStringLiteral("/dev/full")).exists())
        GTEST_SKIP() << "no device that is always full";
    const QString folder = dir.file(QStringLiteral("backup"));
    const QString fbk = folder + QStringLiteral("/vsacc2.fbk");
    QDir().mkpath(folder);
    testkit::writeBytes(fbk, "the backup of yesterday");
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), folder + QStringLiteral("/vsacc2.fb_")));
    EXPECT_FALSE(DM->BackupFDB(3, QString(), file01(), fbk, true));
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_TRUE(messages.messages().front().text.startsWith(
        kBackupFailed + QStringLiteral(u"\r「%1」のディスクの空き容量が不足しています。\r\r[詳細情報]\r").arg(folder)))
        << messages.messages().front().text.toStdString();
    EXPECT_EQ(testkit::readBytes(fbk), QByteArray("the backup of yesterday"));
}

// The work file beside the database is moved over a backup file on another file system
// (a removable disk, say) by a copy that replaces the old backup only once it is complete.
TEST_F(BackupValidationTest, BackupToAnotherFileSystemReplacesTheFileThere)
{
    QTemporaryDir other(QStringLiteral("/dev/shm/velmar-test-XXXXXX"));
    if (!other.isValid())
        GTEST_SKIP() << "no second file system to write to";
    struct stat a {
    }, b{};
    if (::stat(QFile::encodeName(other.path()).constData(), &a) != 0 ||
        ::stat(QFile::encodeName(dir.path()).constData(), &b) != 0 || a.st_dev == b.st_dev)
        GTEST_SKIP() << "the temporary folders share one file system";

    const QString fbk = other.path() + QStringLiteral("/vsacc2.fbk");
    testkit::writeBytes(fbk, "an older backup");
    ASSERT_TRUE(DM->BackupFDB(3, QString(), file01(), fbk, false));
    EXPECT_TRUE(messages.messages().empty());
    EXPECT_GT(QFileInfo(fbk).size(), 10000);
    EXPECT_EQ(filesIn(other.path()), QStringList{QStringLiteral("vsacc2.fbk")});
    EXPECT_EQ(filesIn(data01), QStringList{QStringLiteral("vsacc2.fdb")});

    ASSERT_TRUE(DM->RestoreFDB(3, QString(), file02(), fbk, true));
    EXPECT_EQ(dsfiles::departments(file02()), kDepartments);
}

// The system database's name does not hold the data file's name: no reconnection, no
// emptying of OPINF, but the data database still ends disconnected.
TEST_F(BackupValidationTest, RestoreOfASystemDatabaseSkipsTheReconnection)
{
    const QString fbk = dir.file(QStringLiteral("backup/def.fbk"));
    QDir().mkpath(QFileInfo(fbk).absolutePath());
    ASSERT_TRUE(DM->BackupFDB(3, QString(), defFile(), fbk, true));
    ASSERT_TRUE(DM->fnAccDatConnected(QString(), data01, false));
    const QString restored = dir.file(QStringLiteral("def2/vsaccdef2.fdb"));
    QDir().mkpath(QFileInfo(restored).absolutePath());
    ASSERT_TRUE(DM->RestoreFDB(3, QString(), restored, fbk, true));
    EXPECT_FALSE(DM->IBDatabaseDAT.connected());
    EXPECT_EQ(dsfiles::rows(restored, QStringLiteral("SELECT COUNT(*) FROM GENGO")), QStringList{QStringLiteral("5")});
    EXPECT_EQ(dsfiles::opinfCount(file01()), 2);
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(BackupValidationTest, ValidationOfSoundAndCorruptedDatabases)
{
    EXPECT_EQ(DM->ValidateFDB(3, QString(), file01()), 1);

    const QString broken = data02 + QStringLiteral("/vsacc2.fdb");
    QFile::copy(file01(), broken);
    ASSERT_TRUE(dsfiles::corruptDataPage(broken));
    EXPECT_EQ(DM->ValidateFDB(3, QString(), broken), 0);

    // A validation that cannot run says nothing about the data set.
    EXPECT_EQ(DM->ValidateFDB(3, QString(), dir.file(QStringLiteral("none/vsacc2.fdb"))), 1);

    // The open data set is closed for the check and opened again, whatever was found.
    ASSERT_TRUE(DM->fnAccDatConnected(QString(), data01, false));
    EXPECT_EQ(DM->ValidateFDB(3, QString(), broken), 0);
    EXPECT_TRUE(DM->IBDatabaseDAT.connected());
    EXPECT_EQ(DM->ValidateFDB(3, QString(), file01()), 1);
    EXPECT_TRUE(DM->IBDatabaseDAT.connected());
    EXPECT_EQ(DM->IBDatabaseDAT.databaseName(), file01());
    EXPECT_TRUE(messages.messages().empty());
}

// The damage check through the wizard's validation hook: a damaged data set is told to
// the operator and marked damaged in its data-list row and its per-data ini.
TEST_F(BackupValidationTest, DamagedDataSetIsFoundAndMarked)
{
    const QString child = data01 + QStringLiteral("/2");
    QDir().mkpath(child);
    QFile::copy(file01(), child + QStringLiteral("/vsacc2.fdb"));
    ASSERT_TRUE(dsfiles::corruptDataPage(file01()));
    ASSERT_TRUE(dsfiles::corruptDataPage(child + QStringLiteral("/vsacc2.fdb")));
    testdb::createDataSet(file02());
    dsfiles::execute(
        defFile(),
        {QStringLiteral("INSERT INTO DATALIST (REC, GROUPID, PASNAME) VALUES (1, 10000, '%1')").arg(data01),
         QStringLiteral("INSERT INTO DATALIST (REC, GROUPID, PASNAME) VALUES (2, 10000, '%1')").arg(data02),
         QStringLiteral("INSERT INTO CHILD_DATALIST (REC, ROWNO, GROUPID, PASNAME) VALUES (1, 2, 10000, '%1')")
             .arg(child),
         QStringLiteral("INSERT INTO CHILD_DATALIST (REC, ROWNO, GROUPID, PASNAME) VALUES (1, 3, 10000, 'x')")});
    ASSERT_TRUE(DM->fnAccDefConnected(QString(), true));
    installProgramSeams({.ValidateData = fnValidateDataHook});
    SystemDef.DataHasonCheck = 0;
    const QString statusQuery = QStringLiteral("SELECT REC, DATA_STATUS FROM DATALIST ORDER BY REC");
    const QString childQuery = QStringLiteral("SELECT ROWNO, DATA_STATUS FROM CHILD_DATALIST ORDER BY ROWNO");

    // Not forced and not asked for by the setting: taken as sound without a check.
    EXPECT_EQ(DM->ValidateFbDataBase(QString(), data01, 0, 0), 1);
    EXPECT_TRUE(fakes.statusWrites.empty());

    // A sound data set: no marks.
    EXPECT_EQ(DM->ValidateFbDataBase(QString(), data02, 0, 1), 1);
    EXPECT_EQ(SystemDef.DataHasonFlg, 0);
    EXPECT_TRUE(messages.messages().empty());
    EXPECT_TRUE(fakes.statusWrites.empty());

    EXPECT_EQ(DM->ValidateFbDataBase(QString(), data01, 0, 1), 0);
    EXPECT_EQ(SystemDef.DataHasonFlg, 1);
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages().front().text,
              QStringLiteral(u"データ検証の結果、このデータは破損している恐れがあります。\rデータのバックアップを行って"
                             u"いる場合は、適正な方法で破損前の状態へ戻して下さい。\rご不明な点がございましたら、お問い"
                             u"合わせ先をご確認の上ご連絡下さい。"));
    EXPECT_EQ(messages.messages().front().kind, platform::MessageKind::Error);
    ASSERT_EQ(fakes.statusWrites.size(), 1u);
    EXPECT_EQ(fakes.statusWrites.at(0).path, data01);
    EXPECT_EQ(fakes.statusWrites.at(0).status, brdsHason);
    EXPECT_EQ(fakes.statusWrites.at(0).appType, bratSA);
    EXPECT_EQ(dsfiles::rows(defFile(), statusQuery), (QStringList{QStringLiteral("1|1"), QStringLiteral("2|0")}));
    EXPECT_FALSE(DM->IBTransactionDEF.inTransaction());

    // A child data set, silently, with the host of this machine: the child's row.
    messages.clear();
    SystemDef.DataHasonCheck = 1;
    EXPECT_EQ(DM->ValidateFbDataBase(QStringLiteral("127.0.0.1"), child, 1, 0), 0);
    EXPECT_TRUE(messages.messages().empty());
    EXPECT_EQ(dsfiles::rows(defFile(), childQuery), (QStringList{QStringLiteral("2|1"), QStringLiteral("3|0")}));
    ASSERT_EQ(fakes.statusWrites.size(), 2u);
    EXPECT_EQ(fakes.statusWrites.at(1).path, child);
}

// The command-line tool on local files (no host): a round trip, its log, and the "ERROR"
// that fails it.
TEST_F(BackupValidationTest, CommandLineToolOnLocalFiles)
{
    const QString fbk = dir.file(QStringLiteral("backup/vsacc2.fbk"));
    QDir().mkpath(QFileInfo(fbk).absolutePath());
    testkit::writeBytes(fbk, "older");
    ASSERT_TRUE(DM->BackupFDB_GBak(0, QString(), file01(), fbk, false));
    EXPECT_GT(QFileInfo(fbk).size(), 10000);
    EXPECT_EQ(filesIn(QFileInfo(fbk).absolutePath()), QStringList{QStringLiteral("vsacc2.fbk")});
    EXPECT_TRUE(QFile::exists(SystemDef.TEMP + QStringLiteral("/gbak.log"))); // left behind

    ASSERT_TRUE(DM->RestoreFDB_GBak(0, QString(), file02(), fbk, true));
    EXPECT_EQ(dsfiles::departments(file02()), kDepartments);
    EXPECT_EQ(dsfiles::opinfCount(file02()), 0);
    EXPECT_FALSE(DM->IBDatabaseDAT.connected());
    EXPECT_EQ(filesIn(data02), QStringList{QStringLiteral("vsacc2.fdb")});
    EXPECT_TRUE(messages.messages().empty());

    // A database that is not there: "ERROR" in the log fails the backup with the log's
    // text, raised to the caller; the backup file is kept.
    try {
        DM->BackupFDB_GBak(0, QString(), dir.file(QStringLiteral("none/vsacc2.fdb")), fbk, false);
        ADD_FAILURE() << "no error";
    } catch (const EDataError& e) {
        EXPECT_TRUE(e.text().startsWith(QStringLiteral(u"バックアップ中にエラーが発生しました。\rgbak: ERROR:")))
            << e.text().toStdString();
    }
    EXPECT_GT(QFileInfo(fbk).size(), 10000);
    EXPECT_EQ(filesIn(QFileInfo(fbk).absolutePath()), QStringList{QStringLiteral("vsacc2.fbk")});

    // A backup file that is not on this machine: false without running the tool.
    QFile::remove(SystemDef.TEMP + QStringLiteral("/gbak.log"));
    EXPECT_FALSE(DM->RestoreFDB_GBak(0, QString(), file02(), dir.file(QStringLiteral("none.fbk")), true));
    EXPECT_FALSE(QFile::exists(SystemDef.TEMP + QStringLiteral("/gbak.log")));
    EXPECT_TRUE(messages.messages().empty());

    // A backup file that ends too early: the tool asks for the next volume, gets no
    // answer and fails without a word in its log; the data set that was there stays.
    const QString cut = dir.file(QStringLiteral("backup/cut.fbk"));
    testkit::writeBytes(cut, testkit::readBytes(fbk).left(static_cast<int>(QFileInfo(fbk).size() / 2)));
    dsfiles::execute(file02(), {QStringLiteral("DELETE FROM BUMONMST WHERE BCODE = '30'")});
    EXPECT_FALSE(DM->RestoreFDB_GBak(0, QString(), file02(), cut, true));
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_TRUE(messages.messages().front().text.startsWith(
        kRestoreFailed + QStringLiteral(u"\r\r[詳細情報]\rリストア中にエラーが発生しました。\r")))
        << messages.messages().front().text.toStdString();
    EXPECT_EQ(dsfiles::departments(file02()), kDepartments.mid(0, 2));
    EXPECT_EQ(filesIn(data02), QStringList{QStringLiteral("vsacc2.fdb")});
}

// The host 127.0.0.1 goes to the services with the local protocol: no tool, no log.
TEST_F(BackupValidationTest, CommandLineToolForThisMachineUsesTheServices)
{
    const QString fbk = dir.file(QStringLiteral("backup/vsacc2.fbk"));
    QDir().mkpath(QFileInfo(fbk).absolutePath());
    ASSERT_TRUE(DM->BackupFDB_GBak(0, QStringLiteral("127.0.0.1"), file01(), fbk, true));
    ASSERT_TRUE(DM->RestoreFDB_GBak(0, QStringLiteral("127.0.0.1"), file02(), fbk, true));
    EXPECT_EQ(dsfiles::departments(file02()), kDepartments);
    EXPECT_FALSE(QFile::exists(SystemDef.TEMP + QStringLiteral("/gbak.log")));
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(BackupValidationTest, CopiesOfTheOpenDataSet)
{
    ASSERT_TRUE(DM->fnAccDatConnected(QString(), data01, false));
    const QString copies = dir.file(QStringLiteral("copies"));
    ASSERT_TRUE(DM->BackupAccFDB(copies + QStringLiteral("/")));
    EXPECT_FALSE(DM->IBDatabaseDAT.connected());
    EXPECT_EQ(testkit::readBytes(copies + QStringLiteral("/vsacc2.fdb")), testkit::readBytes(file01()));

    dsfiles::execute(file01(), {QStringLiteral("DELETE FROM BUMONMST")});
    ASSERT_TRUE(DM->fnAccDatConnected(QString(), data01, false));
    ASSERT_TRUE(DM->RestoreAccFDB(copies));
    EXPECT_FALSE(DM->IBDatabaseDAT.connected());
    EXPECT_EQ(dsfiles::departments(file01()), kDepartments);
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(BackupValidationTest, EmptyingOpinf)
{
    EXPECT_THROW(DM->DeleteOpInf(), std::exception); // no data set connected
    ASSERT_TRUE(DM->fnAccDatConnected(QString(), data01, false));
    EXPECT_FALSE(DM->DeleteOpInf()); // its answer is always false
    EXPECT_FALSE(DM->IBTransactionDAT.inTransaction());
    DM->fnAccDatDisConnected(QString(), false, false, false);
    EXPECT_EQ(dsfiles::opinfCount(file01()), 0);
}

TEST_F(BackupValidationTest, InstallationFolderOfTheServer)
{
    const QString folder = DM->InstallFDB(3, QString());
    EXPECT_FALSE(folder.isEmpty());
    EXPECT_TRUE(QFileInfo(folder).isDir()) << folder.toStdString();
    EXPECT_TRUE(messages.messages().empty());

    // A server that does not answer: reported, empty.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    FbPort = probe.serverPort();
    probe.close();
    EXPECT_TRUE(DM->InstallFDB(0, QStringLiteral("127.0.0.1")).isEmpty());
    EXPECT_EQ(messages.messages().size(), 1u);
    EXPECT_TRUE(accessLogLine2().startsWith(QStringLiteral("Error=TDM.InstallFDB [335544721]")))
        << accessLogLine2().toStdString();
}

TEST_F(BackupValidationTest, EraTableFromTheSystemDatabase)
{
    const QStringList builtInSigns = {QStringLiteral("R"), QStringLiteral("H"), QStringLiteral("S"),
                                      QStringLiteral("T"), QStringLiteral("M")};
    auto table = [] {
        QStringList out;
        for (const TGengoRec& g : GengoTable)
            out << QStringLiteral("%1 %2 %3 %4")
                       .arg(g.Name, g.Sign, g.StartDate.toString(Qt::ISODate))
                       .arg(g.YearOffSet);
        return out;
    };
    pcLoadGengoTable();
    const QStringList builtIn = table();

    // Two eras stored oldest first come back newest first.
    dsfiles::execute(defFile(), {QStringLiteral("DELETE FROM GENGO"),
                                 QStringLiteral(u"INSERT INTO GENGO VALUES ('大正', 'T', DATE '1912-07-30', 1912)"),
                                 QStringLiteral(u"INSERT INTO GENGO VALUES ('新元', 'N', DATE '2031-04-01', 2031)")});
    ASSERT_TRUE(DM->fnAccDefConnected(QString(), true));
    DM->SetGengoRecord();
    EXPECT_EQ(table(),
              (QStringList{QStringLiteral(u"新元 N 2031-04-01 2031"), QStringLiteral(u"大正 T 1912-07-30 1912")}));
    EXPECT_EQ(DM->GengoChoiceItems, (QStringList{QStringLiteral("N"), QStringLiteral("T")}));
    EXPECT_FALSE(DM->IBTransactionDEF.inTransaction());

    // An empty table, a missing table and a system database that is not connected give
    // the built-in eras.
    DM->IBDatabaseDEF.disconnect();
    dsfiles::execute(defFile(), {QStringLiteral("DELETE FROM GENGO")});
    ASSERT_TRUE(DM->fnAccDefConnected(QString(), true));
    DM->SetGengoRecord();
    EXPECT_EQ(table(), builtIn);
    EXPECT_EQ(DM->GengoChoiceItems, builtInSigns);

    DM->IBDatabaseDEF.disconnect();
    DM->SetGengoRecord();
    EXPECT_EQ(table(), builtIn);

    DM->IBDatabaseDEF.disconnect();
    dsfiles::execute(defFile(), {QStringLiteral("DROP TABLE GENGO")});
    ASSERT_TRUE(DM->fnAccDefConnected(QString(), true));
    DM->SetGengoRecord();
    EXPECT_EQ(table(), builtIn);
    EXPECT_EQ(DM->GengoChoiceItems, builtInSigns);
    EXPECT_FALSE(DM->IBTransactionDEF.inTransaction());
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(BackupValidationTest, SystemDatabaseVersion)
{
    dsfiles::execute(defFile(), {QStringLiteral("INSERT INTO VERSION VALUES (16, 9, 9)"),
                                 QStringLiteral("INSERT INTO VERSION VALUES (17, 2, 3)"),
                                 QStringLiteral("INSERT INTO VERSION VALUES (17, 2, 10)")});
    ASSERT_TRUE(DM->fnAccDefConnected(QString(), true));
    DM->SetSystemDBVersion();
    EXPECT_EQ(SystemDef.SystemDBVerMajor, 17);
    EXPECT_EQ(SystemDef.SystemDBVerMinor, 2);
    EXPECT_EQ(SystemDef.SystemDBVerRev, 10);
    EXPECT_FALSE(DM->IBTransactionDEF.inTransaction());

    DM->IBDatabaseDEF.disconnect();
    dsfiles::execute(defFile(), {QStringLiteral("DROP TABLE VERSION")});
    ASSERT_TRUE(DM->fnAccDefConnected(QString(), true));
    DM->SetSystemDBVersion();
    EXPECT_EQ(SystemDef.SystemDBVerMajor, 17);
    EXPECT_EQ(SystemDef.SystemDBVerRev, 10);
    EXPECT_TRUE(messages.messages().empty());
}

// The server calls through a system database that this process's engine opened (the
// engine carries the file procedures as well): a procedure that fails is reported with
// its mode, and the transaction started for the call ends.
TEST_F(BackupValidationTest, ServerCallsAndTheirFailures)
{
    ASSERT_TRUE(DM->fnAccDefConnected(QString(), true));
    AppConType = bratCS;
    EXPECT_TRUE(DM->AccFileExists(file01(), bratCS));
    EXPECT_TRUE(DM->AccDirectoryExists(data01, bratSBC));
    EXPECT_FALSE(DM->AccFileExists(data01, bratCS));
    EXPECT_EQ(DM->ServerLongToShortFileName(file01()), file01());
    EXPECT_TRUE(DM->IBDatabaseDEF.connected()); // connected by the caller: left so
    EXPECT_TRUE(messages.messages().empty());

    DM->IBDatabaseDEF.disconnect();
    dsfiles::execute(defFile(), {QStringLiteral("DROP PROCEDURE FILEOPERATION"),
                                 QStringLiteral("DROP PROCEDURE LONGTOSHORTFILENAME")});
    AppConType = bratSA;
    ASSERT_TRUE(DM->fnAccDefConnected(QString(), true));
    AppConType = bratCS;
    EXPECT_FALSE(DM->AccFileExists(file01(), bratCS));
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_TRUE(messages.messages().front().text.startsWith(
        QStringLiteral(u"サーバーへのファイル操作(FEXIST)に失敗しました。\r\r[詳細情報]\r")));
    EXPECT_TRUE(accessLogLine2().startsWith(QStringLiteral("Error=TDM.ServerFileOperation [")));
    EXPECT_FALSE(DM->IBTransactionDEF.inTransaction());

    messages.clear();
    EXPECT_TRUE(DM->ServerLongToShortFileName(file01()).isEmpty());
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_TRUE(messages.messages().front().text.startsWith(
        QStringLiteral(u"サーバーからのファイル名の変換(LongToShort)に失敗しました。")));
    EXPECT_TRUE(accessLogLine2().startsWith(QStringLiteral("Error=TDM.ServerLongToShortFileName [")));
    EXPECT_FALSE(DM->IBTransactionDEF.inTransaction());
    EXPECT_TRUE(DM->IBDatabaseDEF.connected());
}

// On a server connection the numbers come from DATALIST: the path compared without
// regard to case, the installation's group only, the child number always 0.
TEST_F(BackupValidationTest, DataListNumbersOnAServerConnection)
{
    dsfiles::execute(
        defFile(),
        {QStringLiteral("INSERT INTO DATALIST (REC, GROUPID, PASNAME) VALUES (5, 10000, '/srv/Data/0005')"),
         QStringLiteral("INSERT INTO DATALIST (REC, GROUPID, PASNAME) VALUES (6, 20000, '/srv/Data/0006')")});
    ASSERT_TRUE(DM->fnAccDefConnected(QString(), true)); // embedded, as stand-alone
    AppConType = bratCS;
    struct Case {
        QString path;
        int rec;
    } cases[] = {{QStringLiteral("/SRV/data/0005"), 5},
                 {QStringLiteral("/srv/Data/0006"), 0},
                 {QStringLiteral("/srv/Data/0005/2"), 0}};
    for (const Case& c : cases) {
        int rec = -1, child = -1;
        DM->LocalPathToDataListRecNo(c.path, rec, child);
        EXPECT_EQ(rec, c.rec) << c.path.toStdString();
        EXPECT_EQ(child, 0);
    }
    EXPECT_FALSE(DM->IBTransactionDEF.inTransaction());
    // A failing look-up leaves 0 and shows nothing.
    DM->IBDatabaseDEF.disconnect();
    int rec = -1, child = -1;
    DM->LocalPathToDataListRecNo(QStringLiteral("/srv/Data/0005"), rec, child);
    EXPECT_EQ(rec, 0);
    EXPECT_TRUE(messages.messages().empty());
}

} // namespace
