// The backup and restore worker of a client/server installation: the command-line tool,
// or the transfer through the file-transfer database when the server has one, and the
// refusal to restore over a database that another connection holds on the server.
#include "DataSetFiles.h"
#include "SeamDoubles.h"
#include "TestDatabases.h"

#include "common/AppTerminate.h"
#include "common/ProcessValues.h"
#include "common/SystemDef.h"
#include "common/WindowHelpers.h"
#include "data/BackupRestoreThread.h"
#include "data/DataModule.h"
#include "testkit/FbTest.h"
#include "testkit/ScriptedMessages.h"
#include "testkit/TempDir.h"

#include <QDir>
#include <QFileInfo>
#include <QUuid>

#include <gtest/gtest.h>

namespace {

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
        root = testkit::serverDataDir() + QLatin1Char('/') + QUuid::createUuid().toString(QUuid::WithoutBraces);
        SystemDef.IBPATHDEF = root + QStringLiteral("/def");
        SystemDef.SERVER_TEMP = root + QStringLiteral("/srvtemp");
        data01 = root + QStringLiteral("/DATA/0001");
        data02 = root + QStringLiteral("/DATA/0002");
        for (const QString& d : {SystemDef.IBPATHDEF, data01, data02})
            QDir().mkpath(d);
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
    static void run(TBackupRestoreThread& w)
    {
        w.Resume();
        while (!w.TerminatedFlg())
            fnWaitTime(300);
    }

    testkit::TempDir local; // this machine's side
    QString root, data01, data02, backup;
    doubles::Installed seams;
    testkit::ScriptedMessages messages;
};

TEST_F(BackupRestoreThreadServerTest, BackupAndRestoreWithAndWithoutTheFileTransferDatabase)
{
    for (const bool withFileMan : {true, false}) {
        SCOPED_TRACE(withFileMan ? "through FILETRANS" : "command-line tool");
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
        ASSERT_EQ(r->GetZaimuInfFromBackupFile(backup, true), 1);
        EXPECT_EQ(r->Inf_Shougou, QStringLiteral(u"株式会社サーバー"));
        run(*r);
        ASSERT_TRUE(r->Result()) << r->ErrInfomation().ErrMessage2.toStdString();
        EXPECT_EQ(departments(file02()), departments(file01()));
        EXPECT_FALSE(DM->IBFileMan.connected());
        if (withFileMan) {
            // The transfer made the server's temporary folder; nothing stays behind: no row in the transfer table, no work file on the server.
            EXPECT_TRUE(dsfiles::rows(testkit::serverPath(fileMan()), QStringLiteral("SELECT CONTENT_ID FROM FILETRANS"),
                                      testkit::serverPassword())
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

    testdb::createDataSet(file02());
    dsfiles::execute(testkit::serverPath(file02()), {QStringLiteral(u"INSERT INTO BUMONMST (BCODE, BNAME) VALUES ('77', '残る部門')")},
                     testkit::serverPassword());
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
    EXPECT_TRUE(departments(file02()).isEmpty());
}

} // namespace
