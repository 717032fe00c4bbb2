/*
 * Checks how the data information reader reports the state of a client/server data set from the
 * server's side: lock rows in the system database's data lists, the in-use state taken from
 * attachments held on the server, and data files that are missing or cannot be opened. Each test
 * gets a fresh folder on the test server beside its "data" folder, with a system database naming
 * one other operator and two data sets, data01 under "data" and place01 elsewhere. ReadIniFile is
 * the call under test; its return value, the record it fills and the messages shown are compared.
 * The data module's globals are reset before and after each test.
 */
#include "DataModuleDoubles.h"
#include "TestDatabases.h"

#include "common/AppTerminate.h"
#include "common/ConstantTables.h"
#include "common/ProcessValues.h"
#include "common/SystemDef.h"
#include "data/DataInfomation.h"
#include "data/DataModule.h"
#include "platform/firebird/Database.h"
#include "testkit/FbTest.h"
#include "testkit/ScopedEnv.h"
#include "testkit/ScriptedMessages.h"
#include "testkit/TempDir.h"

#include <QDir>
#include <QUuid>

#include <gtest/gtest.h>

namespace {

// A client/server installation on the private server: the system database with its data
// lists, and data sets in a "data" folder (DATALIST) and elsewhere (DATALIST_EX).
class DataInfomationServerTest : public ::testing::Test {
protected:
    // Builds the installation anew for each test: globals reset, file tests pointed at this
    // machine's files because the server runs here, and a terminate handler that only counts its
    // calls in terminations.
    void SetUp() override
    {
        resetProcessValues();
        resetSystemDef();
        resetProductConstants();
        resetDataModule(); // FbPort: the test server's
        resetDataModuleSeams();
        setAccFileTests(&files); // the server runs on this machine
        installDataInfomation();
        setTerminateApplicationHandler([this] { ++terminations; });
        AppConType = bratCS;
        // A folder of the server outside its "data" folder, so that only data01 lies in one.
        root = QDir::cleanPath(testkit::serverDataDir() + QStringLiteral("/../info-") +
                               QUuid::createUuid().toString(QUuid::WithoutBraces));
        SystemDef.IBPATHDEF = root + QStringLiteral("/def");
        data01 = root + QStringLiteral("/data/01");
        place01 = root + QStringLiteral("/place/01");
        for (const QString& d : {SystemDef.IBPATHDEF, data01, place01})
            QDir().mkpath(d);
        // The premise of the DATALIST_EX test: place01's path must not hold a "/DATA/" folder in
        // any letter case.
        ASSERT_FALSE(place01.toUpper().contains(QStringLiteral("/DATA/")));
        SystemDef.LOG = logDir.path();
        SystemDef.SERVERNAME = QStringLiteral("127.0.0.1");
        SystemDef.IBUSER = QStringLiteral("SYSDBA");
        SystemDef.PASWORD = testkit::serverPassword();
        SystemDef.OPCODE = 20003;
        SystemDef.OPNAME = QStringLiteral(u"山田");
        SystemDef.GROUPID = 2;
        testdb::createSystem(SystemDef.IBPATHDEF + QStringLiteral("/vsaccdef2.fdb"));
        // Each data set gets its own ACCDEF1 row, whose trade name the tests read back when no
        // lock row answers.
        for (const QString& d : {data01, place01}) {
            testdb::createDataSet(d + QStringLiteral("/vsacc2.fdb"));
            execute(database(d),
                    {QStringLiteral(u"INSERT INTO ACCDEF1 (REC, ENTTEXT, DATATYPE, CODETYPE, SHOUGOU, "
                                    u"NENDO, KISHU, KIMATU) VALUES (1, 'テスト', 1, 1, '株式会社テスト', 7, "
                                    u"'2024-04-01', '2025-03-31')")});
        }
        // Operator 5 of group 2 is the one the lock rows name: a lock value of 5 read in group 2
        // comes back as operator code 20005 with this name.
        execute(database(SystemDef.IBPATHDEF, QStringLiteral("vsaccdef2.fdb")),
                {QStringLiteral(u"INSERT INTO OPERATOR (GROUPID, OPCODE, OPNAME) VALUES (2, 5, '佐藤')")});
        info.AppType = bratCS;
    }
    void TearDown() override
    {
        delete DM;
        DM = nullptr;
        resetDataModuleSeams();
        setTerminateApplicationHandler(nullptr);
        resetProcessValues();
        resetSystemDef();
        QDir(root).removeRecursively();
    }

    static QString database(const QString& folder, const QString& file = QStringLiteral("vsacc2.fdb"))
    {
        return TDM::fnServerDatabaseName(QStringLiteral("127.0.0.1"), folder, file);
    }
    // Runs the statements on a connection of its own that is closed before returning, so no
    // attachment is left to make a data set look in use.
    static void execute(const QString& name, const QStringList& statements)
    {
        fb::Database db;
        db.setDatabaseName(name);
        db.params() = testkit::sysdbaParams(testkit::serverPassword());
        db.connect();
        for (const QString& s : statements)
            db.executeImmediate(s);
        db.disconnect();
    }
    // Writes one list row with the given lock and data kind. The first arg fills %1 to %4 and the
    // next two fill %5 and %6; for DATALIST_EX the extra column and its value make the values
    // start "(1, 1, 2, ...", for DATALIST "(1, 2, ...". The dates go in with dashes and are
    // expected back with slashes.
    void listRow(const QString& table, const QString& folder, int lock, int dataType)
    {
        execute(
            database(SystemDef.IBPATHDEF, QStringLiteral("vsaccdef2.fdb")),
            {QStringLiteral("INSERT INTO %1 (%2REC, GROUPID, PASNAME, DATALOCK, ENTTEXT, DATACODE, DATATYPE, CODETYPE, "
                            "SHOUGOU, NENDO, KISHU, KIMATU, TANTOU, UPDATE_LOCK, VER_TEXT, VER_MAJOR, VER_MINOR1, "
                            "VER_MINOR2, CLOUD, READ_ONLY) VALUES (%3 1, 2, '%4', %5, 'LIST', 'D01', %6, 2, 'SHOUGOU', "
                            "8, '2023-01-01', '2023-12-31', 4, 1, 'TEXT', 18, 1, 2, 1, 1)")
                 .arg(table, table == QLatin1String("DATALIST_EX") ? QStringLiteral("DATAPLACEREC, ") : QString(),
                      table == QLatin1String("DATALIST_EX") ? QStringLiteral("1,") : QString(), folder)
                 .arg(lock)
                 .arg(dataType)});
    }

    testkit::TempDir logDir;
    // Members are built in declaration order, so logDir already has its path when the variable is
    // set to it.
    testkit::ScopedEnv dataRoot{"VELMAR_DATA_ROOT", logDir.path()};
    doubles::FileTests files;
    testkit::ScriptedMessages messages;
    QString root, data01, place01;
    int terminations = 0;
    TDataInfomation info;
};

TEST_F(DataInfomationServerTest, ALockRowOfTheDataListAnswersTheLock)
{
    // The folder is written upper-cased; data01 lies in a "data" folder, so its lock is read from
    // DATALIST.
    listRow(QStringLiteral("DATALIST"), data01.toUpper(), 5, 1);
    TDataInfomationRec r;
    // A lock answers 0 and fills the record from the list row, not from the data set's own ACCDEF1
    // row.
    EXPECT_EQ(info.ReadIniFile(data01, r), 0);
    EXPECT_EQ(r.Status, brdsLock);
    EXPECT_EQ(r.OpCode, 20005);
    EXPECT_EQ(r.OpName, QStringLiteral(u"佐藤"));
    EXPECT_EQ(r.DataListName, QStringLiteral("LIST"));
    EXPECT_EQ(r.Code, QStringLiteral("D01"));
    EXPECT_EQ(r.DataKbn, 1);
    EXPECT_EQ(r.CodeKbn, 2);
    EXPECT_EQ(r.Shougou, QStringLiteral("SHOUGOU"));
    EXPECT_EQ(r.Nendo, 8);
    EXPECT_EQ(r.Kishu, QStringLiteral("2023/01/01"));
    EXPECT_EQ(r.Kimatu, QStringLiteral("2023/12/31"));
    EXPECT_EQ(r.Tanto, 4);
    EXPECT_EQ(r.UpdateLock, 1);
    EXPECT_EQ(r.VerMajor, 18);
    EXPECT_EQ(r.VerMinor, 1);
    EXPECT_EQ(r.VerRevision, 2);
    EXPECT_EQ(r.VerText, QStringLiteral("TEXT"));
    EXPECT_EQ(r.CloudShare, brcsUse);
    EXPECT_EQ(r.ReadOnly, 1);
    EXPECT_FALSE(DM->IBDatabaseDEF.connected());
    EXPECT_FALSE(DM->IBDatabaseDAT.connected());
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(DataInfomationServerTest, ALockRowWithoutADataKindGivesOnlyTheLock)
{
    // Outside a "data" folder the lock is in the list of the other data places.
    listRow(QStringLiteral("DATALIST_EX"), place01.toUpper(), 5, 0);
    listRow(QStringLiteral("DATALIST"), place01.toUpper(), 0, 1); // not locked: not read
    TDataInfomationRec r;
    EXPECT_EQ(info.ReadIniFile(place01, r), 0);
    EXPECT_EQ(r.Status, brdsLock);
    EXPECT_EQ(r.OpCode, 20005);
    EXPECT_TRUE(r.DataListName.isEmpty());
    EXPECT_EQ(r.DataKbn, 0);
    EXPECT_EQ(r.UpdateLock, 0);
}

// The in-use state is the server's: a second attachment to the data set, held by another
// connection, makes it in use; without one it is free.
TEST_F(DataInfomationServerTest, InUseFollowsAnAttachmentHeldOnTheServer)
{
    TDataInfomationRec r;
    // With no lock row and no other attachment the data set answers 1 with its own trade name and
    // version.
    ASSERT_EQ(info.ReadIniFile(data01, r), 1);
    EXPECT_EQ(r.Status, brdsNone);
    EXPECT_EQ(r.Shougou, QStringLiteral(u"株式会社テスト"));
    EXPECT_EQ(r.VerMajor, 17);

    fb::Database other;
    other.setDatabaseName(database(data01));
    other.params() = testkit::sysdbaParams(testkit::serverPassword());
    other.connect();
    ASSERT_EQ(info.ReadIniFile(data01, r), 1);
    EXPECT_EQ(r.Status, brdsExec);
    EXPECT_EQ(r.Shougou, QStringLiteral(u"株式会社テスト"));
    // The data module's own connections are closed again after the check.
    EXPECT_FALSE(DM->IBDatabaseDAT.connected());
    EXPECT_FALSE(DM->IBDatabaseDEF.connected());

    // Another data set is not in use because of it.
    ASSERT_EQ(info.ReadIniFile(place01, r), 1);
    EXPECT_EQ(r.Status, brdsNone);

    other.disconnect();
    ASSERT_EQ(info.ReadIniFile(data01, r), 1);
    EXPECT_EQ(r.Status, brdsNone);
    EXPECT_TRUE(messages.messages().empty());
    // Nothing of the ini for server data.
    EXPECT_FALSE(QFile::exists(data01 + QStringLiteral("/vsacc2.ini")));
}

TEST_F(DataInfomationServerTest, AMissingDataFileOrOneThatCannotBeOpened)
{
    TDataInfomationRec r;
    // A folder without a data file answers 0 with no status and shows no message.
    EXPECT_EQ(info.ReadIniFile(root + QStringLiteral("/data/02"), r), 0);
    EXPECT_EQ(r.Status, brdsNone);

    // A file that is not a database answers 1 with the error status.
    testkit::writeBytes(place01 + QStringLiteral("/vsacc2.fdb"), "not a database");
    EXPECT_EQ(info.ReadIniFile(place01, r), 1);
    EXPECT_EQ(r.Status, brdsError);
    EXPECT_EQ(messages.messages().size(), 1u); // the connect's own report
}

} // namespace
