// The backup and restore worker of a client/server installation: the command-line tool,
// or the transfer through the file-transfer database when the server has one, and the
// refusal to restore over a database that another connection holds on the server.
#include "DataModuleDoubles.h"
#include "DataSetFiles.h"
#include "TestDatabases.h"

#include "common/AppTerminate.h"
#include "common/ProcessValues.h"
#include "common/SystemDef.h"
#include "common/WaitTime.h"
#include "data/BackupRestoreThread.h"
#include "data/DataModule.h"
#include "data/MyNumberScramble.h"
#include "testkit/FbTest.h"
#include "testkit/ScriptedMessages.h"
#include "testkit/TempDir.h"

#include <QDir>
#include <QFileInfo>
#include <QUuid>

#include <gtest/gtest.h>

namespace {

// A client/server installation on the test server: the system database and data set 0001 with rows
// under a fresh folder of the server's data directory, and the log, temporary folder and backup
// file on this machine. Globals are reset before and after, and the terminate handler does
// nothing.
class BackupRestoreThreadServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetProcessValues();
        resetSystemDef();
        resetDataModule();
        setAccFileTests(nullptr);
        setDamageCheck(nullptr);
        setTerminateApplicationHandler([] {});
        AppConType = bratCS;
        // A new UUID per test keeps runs apart; TearDown removes the whole tree.
        root = testkit::serverDataDir() + QLatin1Char('/') + QUuid::createUuid().toString(QUuid::WithoutBraces);
        SystemDef.IBPATHDEF = root + QStringLiteral("/def");
        SystemDef.SERVER_TEMP = root + QStringLiteral("/srvtemp");
        data01 = root + QStringLiteral("/DATA/0001");
        data02 = root + QStringLiteral("/DATA/0002");
        for (const QString& d : {SystemDef.IBPATHDEF, data01, data02})
            QDir().mkpath(d);
        // The log and temporary folders are this machine's, while the data sets live on the
        // server.
        SystemDef.LOG = local.file(QStringLiteral("log"));
        SystemDef.TEMP = local.file(QStringLiteral("temp"));
        QDir().mkpath(SystemDef.LOG);
        QDir().mkpath(SystemDef.TEMP);
        SystemDef.SERVERNAME = QStringLiteral("127.0.0.1");
        SystemDef.IBUSER = QStringLiteral("SYSDBA");
        SystemDef.PASWORD = testkit::serverPassword();
        SystemDef.GROUPID = 10000;
        SystemDef.OPCODE = 10012;
        SystemDef.IBPATHDAT = data01;
        testdb::createSystem(SystemDef.IBPATHDEF + QStringLiteral("/vsaccdef2.fdb"));
        testdb::createDataSet(file01());
        // Rows go in through the server's path with the server's password, giving departments to
        // compare after a restore.
        dsfiles::addRows(testkit::serverPath(file01()), testkit::serverPassword());
        backup = local.file(QStringLiteral("backup/vsacc2.fbk"));
        QDir().mkpath(QFileInfo(backup).path());
    }
    void TearDown() override
    {
        delete DM;
        DM = nullptr;
        setTerminateApplicationHandler(nullptr);
        resetProcessValues();
        resetSystemDef();
        QDir(root).removeRecursively();
    }

    QString file01() const { return data01 + QStringLiteral("/vsacc2.fdb"); }
    QString file02() const { return data02 + QStringLiteral("/vsacc2.fdb"); }
    QString fileMan() const { return SystemDef.IBPATHDEF + QLatin1Char('/') + FileManDatabaseFile; }
    static QStringList departments(const QString& path)
    {
        return dsfiles::departments(testkit::serverPath(path), testkit::serverPassword());
    }
    // Each worker uses the command-line tool on the test server and the one backup file on this
    // machine; procType 0 backs the database up into it, 1 restores from it.
    std::unique_ptr<TBackupRestoreThread> worker(int procType, const QString& database)
    {
        auto w = std::make_unique<TBackupRestoreThread>(true);
        w->ProcType = procType;
        w->ToolType = brttGBak;
        w->ServerName = SystemDef.SERVERNAME;
        w->DataBaseName = database;
        w->FileName = backup;
        w->RestoreIndex = true;
        return w;
    }
    // Starts the worker and waits in 300 ms steps until it says it has ended; Result and
    // ErrInfomation are read after.
    static void run(TBackupRestoreThread& w)
    {
        w.Resume();
        while (!w.TerminatedFlg())
            fnWaitTime(300);
    }

    testkit::TempDir local; // this machine's side
    QString root, data01, data02, backup;
    doubles::Installed fakes;
    testkit::ScriptedMessages messages;
};

TEST_F(BackupRestoreThreadServerTest, BackupAndRestoreWithAndWithoutTheFileTransferDatabase)
{
    // The same backup and restore runs with the file-transfer database present and without it, on
    // the same data.
    for (const bool withFileMan : {true, false}) {
        SCOPED_TRACE(withFileMan ? "through FILETRANS" : "command-line tool");
        // Removed first in each pass, so the second pass finds none and uses the command-line
        // tool.
        QFile::remove(fileMan());
        if (withFileMan)
            testdb::createFileMan(fileMan());
        QFile::remove(backup);
        auto b = worker(0, file01());
        b->AddZaimuInf = true;
        b->Inf_Shougou = QStringLiteral(u"株式会社サーバー");
        run(*b);
        ASSERT_TRUE(b->Result()) << b->ErrInfomation().ErrMessage2.toStdString();
        EXPECT_FALSE(DM->IBFileMan.connected());

        auto r = worker(1, file02());
        // Reading the backup's information gives back the trade name it was given, before any
        // restore runs.
        ASSERT_EQ(r->GetZaimuInfFromBackupFile(backup, true), 1);
        EXPECT_EQ(r->Inf_Shougou, QStringLiteral(u"株式会社サーバー"));
        run(*r);
        ASSERT_TRUE(r->Result()) << r->ErrInfomation().ErrMessage2.toStdString();
        EXPECT_EQ(departments(file02()), departments(file01()));
        EXPECT_FALSE(DM->IBFileMan.connected());
        if (withFileMan) {
            // The transfer made the server's temporary folder; nothing stays behind: no row in the transfer table, no work file on the server.
            EXPECT_TRUE(dsfiles::rows(testkit::serverPath(fileMan()),
                                      QStringLiteral("SELECT CONTENT_ID FROM FILETRANS"), testkit::serverPassword())
                            .isEmpty());
            EXPECT_TRUE(QFileInfo(SystemDef.SERVER_TEMP).isDir());
            EXPECT_TRUE(QDir(SystemDef.SERVER_TEMP).entryList(QDir::Files).isEmpty());
        }
        EXPECT_TRUE(messages.messages().empty());
        QFile::remove(file02());
    }
}

TEST_F(BackupRestoreThreadServerTest, FailedTransferKeepsTheEarlierFileAndDatabase)
{
    testdb::createFileMan(fileMan());
    // With its table dropped the file-transfer database still exists, so the worker takes the
    // transfer path and that transfer fails.
    dsfiles::execute(testkit::serverPath(fileMan()), {QStringLiteral("DROP TABLE FILETRANS")},
                     testkit::serverPassword());
    testkit::writeBytes(backup, "earlier backup");
    auto b = worker(0, file01());
    run(*b);
    EXPECT_FALSE(b->Result());
    EXPECT_EQ(b->ErrInfomation().ErrProc, QStringLiteral("BackupDatabase"));
    EXPECT_EQ(b->ErrInfomation().ErrNo, QStringLiteral("102"));
    EXPECT_EQ(b->ErrInfomation().ErrMessage1,
              QStringLiteral(u"バックアップファイルの転送処理（vsfileman.fdb）に失敗しました。"));
    EXPECT_TRUE(b->ErrInfomation().ErrMessage2.startsWith(
        QStringLiteral(u"データベースの保存処理を中止しました。\r[詳細]\rIBエラー: 3355")))
        << b->ErrInfomation().ErrMessage2.toStdString();
    EXPECT_EQ(testkit::readBytes(backup), QByteArray("earlier backup"));
    EXPECT_TRUE(QDir(SystemDef.SERVER_TEMP).entryList(QDir::Files).isEmpty());
    EXPECT_FALSE(DM->IBFileMan.connected());

    // A data set with one department of its own stands in the restore's place; it must still hold
    // just that row afterwards.
    testdb::createDataSet(file02());
    dsfiles::execute(testkit::serverPath(file02()),
                     {QStringLiteral(u"INSERT INTO BUMONMST (BCODE, BNAME) VALUES ('77', '残る部門')")},
                     testkit::serverPassword());
    // The backup file still holds the earlier text; the restore of it stops with error 203.
    auto r = worker(1, file02());
    run(*r);
    EXPECT_FALSE(r->Result());
    EXPECT_EQ(r->ErrInfomation().ErrNo, QStringLiteral("203"));
    EXPECT_EQ(r->ErrInfomation().ErrMessage2, QStringLiteral(u"データベースの復元処理を中止しました。"));
    EXPECT_EQ(departments(file02()), QStringList{QStringLiteral(u"77|残る部門")});
}

TEST_F(BackupRestoreThreadServerTest, RestoreOverADatabaseHeldOnTheServerIsRefused)
{
    auto b = worker(0, file01());
    run(*b);
    ASSERT_TRUE(b->Result());
    testdb::createDataSet(file02());
    // A separate connection held open on the target is what the server reports as in use; it is
    // dropped only after the worker's answer is checked.
    fb::Database held;
    held.setDatabaseName(testkit::serverPath(file02()));
    held.params() = testkit::sysdbaParams(testkit::serverPassword());
    held.connect();
    auto r = worker(1, file02());
    run(*r);
    EXPECT_FALSE(r->Result());
    EXPECT_EQ(r->ErrInfomation().ErrNo, QStringLiteral("202"));
    EXPECT_EQ(r->ErrInfomation().ErrMessage1,
              QStringLiteral(u"このデータは他のオペレータが使用中のため復元処理を行うことが出来ません。"));
    held.disconnect();
    // The refused restore wrote nothing: the new data set still has no departments.
    EXPECT_TRUE(departments(file02()).isEmpty());
}

// A non-administrator's backup of a data set that holds personal numbers, on the server:
// the work copy is made in the server's work folder through the services, the live data
// set keeps every row, and the backup restored elsewhere has no numbers but the line of
// their removal; no work file stays on the server or beside the backup.
TEST_F(BackupRestoreThreadServerTest, BackupWithoutNumbersComesFromAWorkCopyOnTheServer)
{
    const QString live = testkit::serverPath(file01());
    // The live data set is given the number settings: the flag, the scrambled password and the
    // scrambled number, replacing any rows under those codes.
    dsfiles::execute(
        live,
        {QStringLiteral(u"DELETE FROM ACCREG WHERE AGROUP='基本設定' AND ACODE IN ('＃USE','＃KEY','＃VALUE')"),
         QStringLiteral(u"INSERT INTO ACCREG (AGROUP, ACODE, ATYPE, ATEXT) VALUES ('基本設定','＃USE','整数','1')"),
         QStringLiteral(u"INSERT INTO ACCREG (AGROUP, ACODE, ATYPE, ATEXT) VALUES ('基本設定','＃KEY','文字','%1')")
             .arg(fnMyNumberScramble(QStringLiteral("pw12"))),
         QStringLiteral(u"INSERT INTO ACCREG (AGROUP, ACODE, ATYPE, ATEXT) VALUES ('基本設定','＃VALUE','文字','%1')")
             .arg(fnMyNumberScramble(QStringLiteral("123456789018")))},
        testkit::serverPassword());
    // Everything the backup must leave unchanged in the live data set, compared with the rows
    // taken before after each pass.
    auto liveRows = [&] {
        return dsfiles::rows(live, QStringLiteral("SELECT AGROUP, ACODE, ATYPE, ATEXT FROM ACCREG ORDER BY 1, 2"),
                             testkit::serverPassword()) +
               dsfiles::rows(live, QStringLiteral("SELECT FHIZUKE, FSTATE FROM MYNUMBER_LOG ORDER BY 1"),
                             testkit::serverPassword()) +
               departments(file01());
    };
    const QStringList before = liveRows();
    // A non-administrator; the expected work folder's name ends with the operator code 10012.
    SystemDef.OPMyNumberAdm = false;
    SystemDef.OPCODE2 = 12;
    const QString workFolder = SystemDef.SERVER_TEMP + QStringLiteral("/backup-work.10012");
    for (const bool withFileMan : {true, false}) {
        SCOPED_TRACE(withFileMan ? "through FILETRANS" : "command-line tool");
        QFile::remove(fileMan());
        if (withFileMan)
            testdb::createFileMan(fileMan());
        // Each pass starts with an earlier backup and no messages, so each pass's box is counted
        // alone.
        testkit::writeBytes(backup, "earlier backup");
        messages.clear();
        auto b = worker(0, file01());
        b->SenderName = QStringLiteral(u"データ選択");
        // With the question asked and the operator no administrator, the numbers are left out and
        // the only message says so.
        b->MyNumberKakunin = true;
        b->MyNumberLogAdd = true;
        b->AddZaimuInf = true;
        b->Inf_Shougou = QStringLiteral(u"株式会社サーバー");
        b->Inf_UseMyNumberKbn = 1;
        run(*b);
        ASSERT_TRUE(b->Result()) << b->ErrInfomation().ErrMessage2.toStdString();
        EXPECT_EQ(messages.texts(), QStringList{QStringLiteral(u"保存データにマイナンバー情報は含まれません。")});
        EXPECT_EQ(liveRows(), before);
        // No work folder or work file remains on the server, beside the backup, or beside the live
        // data set.
        EXPECT_FALSE(QFileInfo::exists(workFolder));
        EXPECT_TRUE(QDir(SystemDef.SERVER_TEMP).entryList(QDir::Files).isEmpty());
        EXPECT_FALSE(QFileInfo::exists(local.file(QStringLiteral("backup/vsacc2.fb_"))));
        EXPECT_FALSE(QFileInfo::exists(data01 + QStringLiteral("/vsacc2.fb_")));

        QFile::remove(file02());
        auto r = worker(1, file02());
        // The backup's information says it holds no numbers, though the worker was given 1.
        ASSERT_EQ(r->GetZaimuInfFromBackupFile(backup, true), 1);
        EXPECT_EQ(r->Inf_UseMyNumberKbn, 0);
        run(*r);
        ASSERT_TRUE(r->Result()) << r->ErrInfomation().ErrMessage2.toStdString();
        const QString restored = testkit::serverPath(file02());
        // Of the three settings only the flag remains in the restored copy, set to 0.
        EXPECT_EQ(dsfiles::rows(restored,
                                QStringLiteral(u"SELECT ACODE, ATEXT FROM ACCREG WHERE AGROUP='基本設定' "
                                               u"AND ACODE IN ('＃USE','＃KEY','＃VALUE') ORDER BY ACODE"),
                                testkit::serverPassword()),
                  QStringList{QStringLiteral(u"＃USE|0")});
        // The restored log holds only the line of the numbers' removal, with state 3.
        EXPECT_EQ(dsfiles::rows(restored, QStringLiteral("SELECT FSTATE, FPROCNAME FROM MYNUMBER_LOG"),
                                testkit::serverPassword()),
                  QStringList{QStringLiteral(u"3|データ選択＞データ保存")});
        EXPECT_EQ(departments(file02()), departments(file01()));
    }
}

} // namespace
