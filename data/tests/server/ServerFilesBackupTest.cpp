// The file operations, backup, restore and validation of a client/server installation,
// through the private server: files on the server's file system through the system
// database's file procedures, the services on the server, and the command-line tool
// streaming a server's database to and from this machine.
#include "DataModuleDoubles.h"
#include "DataSetFiles.h"
#include "TestDatabases.h"

#include "common/AppTerminate.h"
#include "common/ProcessValues.h"
#include "common/ProgramSeams.h"
#include "common/SystemDef.h"
#include "data/DataModule.h"
#include "data/DataValidation.h"
#include "platform/ShiftJis.h"
#include "testkit/FbTest.h"
#include "testkit/ScriptedMessages.h"
#include "testkit/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <gtest/gtest.h>

namespace {

class ServerFilesBackupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetProcessValues();
        resetSystemDef();
        resetDataModule(); // FbPort: the test server's
        setAccFileTests(nullptr);
        setDamageCheck(nullptr);
        setTerminateApplicationHandler([] {});
        AppConType = bratCS;
        root = testkit::serverDataDir() + QLatin1Char('/') + QUuid::createUuid().toString(QUuid::WithoutBraces);
        SystemDef.IBPATHDEF = root + QStringLiteral("/def");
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
        SystemDef.IBPATHDAT = data01;
        testdb::createSystem(SystemDef.IBPATHDEF + QStringLiteral("/vsaccdef2.fdb"));
        testdb::createDataSet(data01 + QStringLiteral("/vsacc2.fdb"));
        dsfiles::addRows(data01 + QStringLiteral("/vsacc2.fdb"));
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

    // A database of the server, as a client opens it.
    static QString onServer(const QString& path) { return testkit::serverPath(path); }
    QString file01() const { return data01 + QStringLiteral("/vsacc2.fdb"); }
    QString file02() const { return data02 + QStringLiteral("/vsacc2.fdb"); }
    static QStringList departments(const QString& path)
    {
        return dsfiles::departments(onServer(path), testkit::serverPassword());
    }
    static int opinfCount(const QString& path)
    {
        return dsfiles::opinfCount(onServer(path), testkit::serverPassword());
    }
    QStringList filesIn(const QString& folder) const { return QDir(folder).entryList(QDir::Files, QDir::Name); }

    testkit::TempDir local; // this machine's side: logs, the tool's log, backup files
    QString root, data01, data02;
    doubles::Installed fakes;
    testkit::ScriptedMessages messages;
};

const QStringList kDepartments = {QStringLiteral(u"10|本社営業部"), QStringLiteral(u"20|大阪支店①"),
                                  QStringLiteral(u"30|名古屋")};

// Each operation of the table on the server's file system, the mode words in any letter
// case. The system database is connected for the call and disconnected again.
TEST_F(ServerFilesBackupTest, ModeTableOnTheServersFileSystem)
{
    const QString folder = root + QStringLiteral("/work/a/b");
    const QString file = root + QStringLiteral("/work/a/f.txt");
    const QString copy = root + QStringLiteral("/work/a/b/g.txt");
    const QString moved = root + QStringLiteral("/work/m.txt");

    EXPECT_FALSE(DM->AccDirectoryExists(folder, bratCS));
    EXPECT_TRUE(DM->AccMakeDirectory(folder, bratCS));
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_TRUE(DM->AccDirectoryExists(folder, bratSBC));
    EXPECT_FALSE(DM->IBDatabaseDEF.connected());

    EXPECT_FALSE(DM->AccFileExists(file, bratCS));
    testkit::writeBytes(file, "on the server");
    EXPECT_TRUE(DM->AccFileExists(file, bratCS));
    EXPECT_FALSE(DM->AccFileExists(folder, bratCS)); // a folder is no file
    for (const QString& mode : {QStringLiteral("FEXIST"), QStringLiteral("FExist"), QStringLiteral("fexist")})
        EXPECT_TRUE(DM->ServerFileOperation(mode, file, QStringLiteral("ignored"))) << mode.toStdString();

    EXPECT_TRUE(DM->AccCopyFile(file, copy, bratCS));
    EXPECT_EQ(testkit::readBytes(copy), QByteArray("on the server"));
    EXPECT_TRUE(DM->AccMoveFile(copy, moved, bratCS));
    EXPECT_FALSE(QFile::exists(copy));
    EXPECT_EQ(testkit::readBytes(moved), QByteArray("on the server"));

    // A move whose copy fails (the source is not there) deletes nothing.
    EXPECT_FALSE(DM->AccMoveFile(copy, moved, bratCS));
    EXPECT_TRUE(QFile::exists(moved));
    // A copy the server refuses (into a system folder) keeps the source as well.
    EXPECT_FALSE(DM->AccMoveFile(moved, QStringLiteral("/usr/velmar-test.txt"), bratCS));
    EXPECT_TRUE(QFile::exists(moved));

    EXPECT_TRUE(DM->AccDeleteFile(moved, bratCS, true));
    EXPECT_FALSE(QFile::exists(moved));
    EXPECT_FALSE(DM->AccDeleteFile(moved, bratCS, false));
    EXPECT_TRUE(DM->AccDeleteDirectory(root + QStringLiteral("/work"), bratCS, false));
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/work")));
    EXPECT_FALSE(DM->AccDirectoryExists(folder, bratCS));

    EXPECT_EQ(DM->ServerLongToShortFileName(file), file);
    EXPECT_FALSE(DM->IBDatabaseDEF.connected());
    EXPECT_TRUE(messages.messages().empty());

    // A system database that the caller connected stays connected.
    ASSERT_TRUE(DM->fnAccDefConnected(QString(), true));
    EXPECT_TRUE(DM->AccDirectoryExists(data01, bratCS));
    EXPECT_TRUE(DM->IBDatabaseDEF.connected());
    EXPECT_FALSE(DM->IBTransactionDEF.inTransaction());
}

// A server that cannot be reached: the connection's error reaches the caller.
TEST_F(ServerFilesBackupTest, ConnectionErrorReachesTheCaller)
{
    SystemDef.PASWORD = QStringLiteral("wrong");
    EXPECT_THROW(DM->AccFileExists(file01(), bratCS), fb::Error);
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(ServerFilesBackupTest, ServiceBackupAndRestoreOnTheServer)
{
    // Direct: the backup file in a folder of the server.
    const QString fbk = root + QStringLiteral("/backup/vsacc2.fbk");
    QDir().mkpath(QFileInfo(fbk).absolutePath());
    testkit::writeBytes(fbk, "an older backup");
    ASSERT_TRUE(DM->BackupFDB(0, QStringLiteral("127.0.0.1"), file01(), fbk, true));
    EXPECT_GT(QFileInfo(fbk).size(), 10000);
    EXPECT_EQ(filesIn(QFileInfo(fbk).absolutePath()), QStringList{QStringLiteral("vsacc2.fbk")});

    // Not direct: through the work file beside the database, moved by the server.
    const QString fbk2 = root + QStringLiteral("/backup/second.fbk");
    ASSERT_TRUE(DM->BackupFDB(0, QStringLiteral("127.0.0.1"), file01(), fbk2, false));
    EXPECT_GT(QFileInfo(fbk2).size(), 10000);
    EXPECT_EQ(filesIn(data01), QStringList{QStringLiteral("vsacc2.fdb")});

    ASSERT_TRUE(DM->RestoreFDB(0, QStringLiteral("127.0.0.1"), file02(), fbk2, true));
    EXPECT_FALSE(DM->IBDatabaseDAT.connected());
    EXPECT_EQ(departments(file02()), kDepartments);
    EXPECT_EQ(opinfCount(file02()), 0);
    EXPECT_EQ(filesIn(data02), QStringList{QStringLiteral("vsacc2.fdb")});
    EXPECT_EQ(opinfCount(file01()), 2);
    EXPECT_TRUE(messages.messages().empty());
}

// The command-line tool for a database on another host (named "localhost" here, since
// "127.0.0.1" goes to the services): the backup file is written and read on this machine.
TEST_F(ServerFilesBackupTest, CommandLineToolThroughTheServer)
{
    const QString fbk = local.file(QStringLiteral("backup/vsacc2.fbk"));
    QDir().mkpath(QFileInfo(fbk).absolutePath());
    ASSERT_TRUE(DM->BackupFDB_GBak(0, QStringLiteral("localhost"), file01(), fbk, false));
    EXPECT_GT(QFileInfo(fbk).size(), 10000);
    EXPECT_EQ(filesIn(QFileInfo(fbk).absolutePath()), QStringList{QStringLiteral("vsacc2.fbk")});

    testdb::createDataSet(file02());
    ASSERT_TRUE(DM->RestoreFDB_GBak(0, QStringLiteral("localhost"), file02(), fbk, true));
    EXPECT_FALSE(DM->IBDatabaseDAT.connected());
    EXPECT_EQ(departments(file02()), kDepartments);
    EXPECT_EQ(opinfCount(file02()), 0);
    EXPECT_EQ(filesIn(data02), QStringList{QStringLiteral("vsacc2.fdb")});
    EXPECT_TRUE(messages.messages().empty());

    // A database the server does not have: the tool's log holds "ERROR", and the failure
    // reaches the caller with the log's text; the backup file is kept.
    const QByteArray kept = testkit::readBytes(fbk);
    try {
        DM->BackupFDB_GBak(0, QStringLiteral("localhost"), root + QStringLiteral("/none/vsacc2.fdb"), fbk, false);
        ADD_FAILURE() << "no error";
    } catch (const EDataError& e) {
        EXPECT_TRUE(e.text().startsWith(QStringLiteral(u"バックアップ中にエラーが発生しました。\r")));
        EXPECT_TRUE(e.text().contains(QStringLiteral("ERROR")));
        EXPECT_EQ(e.text().mid(e.text().indexOf(QLatin1Char('\r')) + 1),
                  QString::fromUtf8(testkit::readBytes(SystemDef.TEMP + QStringLiteral("/gbak.log"))));
    }
    EXPECT_EQ(testkit::readBytes(fbk), kept);

    // A wrong password: the same, through the restore, which reports it in Japanese and
    // answers false.
    SystemDef.PASWORD = QStringLiteral("wrong");
    EXPECT_FALSE(DM->RestoreFDB_GBak(0, QStringLiteral("localhost"), file02(), fbk, true));
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(
        messages.messages().front().text,
        QStringLiteral(u"データベースのリストアに失敗しました。\r\r[詳細情報]\rリストア中にエラーが発生しました。\r"
                       u"データベースのユーザー名またはパスワードが正しくありません。"));
    SystemDef.PASWORD = testkit::serverPassword();
    EXPECT_EQ(departments(file02()), kDepartments);
}

// A damaged data set on the server is found through the server's validation and marked.
TEST_F(ServerFilesBackupTest, DamagedDataSetOnTheServer)
{
    QFile::copy(file01(), file02());
    ASSERT_TRUE(dsfiles::corruptDataPage(file02()));
    dsfiles::execute(
        onServer(SystemDef.IBPATHDEF + QStringLiteral("/vsaccdef2.fdb")),
        {QStringLiteral("INSERT INTO DATALIST (REC, GROUPID, PASNAME) VALUES (2, 10000, '%1')").arg(data02)},
        testkit::serverPassword());
    EXPECT_EQ(DM->ValidateFDB(0, QStringLiteral("127.0.0.1"), file01()), 1);
    EXPECT_EQ(DM->ValidateFDB(0, QStringLiteral("127.0.0.1"), file02()), 0);

    ASSERT_TRUE(DM->fnAccDefConnected(QString(), true));
    installProgramSeams({.ValidateData = fnValidateDataHook});
    EXPECT_EQ(DM->ValidateFbDataBase(QStringLiteral("localhost"), data02, 1, 1), 0);
    EXPECT_EQ(SystemDef.DataHasonFlg, 1);
    EXPECT_EQ(dsfiles::rows(onServer(SystemDef.IBPATHDEF + QStringLiteral("/vsaccdef2.fdb")),
                            QStringLiteral("SELECT DATA_STATUS FROM DATALIST WHERE REC = 2"),
                            testkit::serverPassword()),
              QStringList{QStringLiteral("1")});
    ASSERT_EQ(fakes.statusWrites.size(), 1u);
    EXPECT_EQ(fakes.statusWrites.at(0).appType, bratCS);
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(ServerFilesBackupTest, InstallationFolderOfTheServer)
{
    const QString folder = DM->InstallFDB(0, QStringLiteral("127.0.0.1"));
    EXPECT_FALSE(folder.isEmpty());
    EXPECT_TRUE(messages.messages().empty());
}

} // namespace
