/*
 * Drives the data module against real database files created for each test in a temporary folder,
 * reading back connection state, stored rows and engine attachments. The fixture resets the
 * process-wide values, SystemDef and the module before each test, and installs recording doubles
 * for the file, ini, data-list, info and damage-check hooks. Scripted messages collect what the
 * module shows, and the access log is read back from ErrFbAccess.txt. The tests cover connecting
 * and disconnecting each database, taking over an attachment opened elsewhere, marking a data set
 * in use and refreshing its list row, reporting failed connects, the in-use and drop calls, the
 * event procedure, and the system and branch registries.
 */
#include "DataModuleDoubles.h"
#include "TestDatabases.h"

#include "common/AppTerminate.h"
#include "common/ConstantTables.h"
#include "common/ProcessValues.h"
#include "common/SystemDef.h"
#include "data/DataModule.h"
#include "platform/ShiftJis.h"
#include "testkit/FbTest.h"
#include "testkit/ScriptedMessages.h"
#include "testkit/TempDir.h"

#include <QDir>
#include <QFile>

#include <memory>

#include <gtest/gtest.h>

namespace {

// This is the opening of the message shown when connecting a data set fails, with \r as its line
// separator. Tests check that a shown text starts with it.
const QString kDatConnectFailed = QStringLiteral(u"ユーザーデータベースの接続処理に失敗しました。\rDBファイルが削除、破"
                                                 u"損 または 使用中の可能性がありますので接続パスを確認して下さい。");

// A fresh temporary tree, a fresh set of doubles and a fresh message recorder exist for each test.
// Terminate requests are counted instead of ending the process.
class EmbeddedDataModuleTest : public ::testing::Test {
protected:
    // The module is reset before the terminate handler is installed and before paths are set, so
    // no state from another test survives. Only data/01 receives a data set. data/02 starts empty,
    // so connecting there finds no file until a test creates one.
    void SetUp() override
    {
        resetProcessValues();
        resetSystemDef();
        resetDataModule();
        setTerminateApplicationHandler([this] { ++terminations; });
        // The module builds its connections from these SystemDef values. For example, the user and
        // password here become the user_name and password parameters checked in the first test,
        // and OPCODE 10003 is the operator code in the SYSREG rows read back below.
        SystemDef.IBPATHDEF = dir.file(QStringLiteral("def"));
        SystemDef.LOG = dir.file(QStringLiteral("log"));
        data01 = dir.file(QStringLiteral("data/01"));
        data02 = dir.file(QStringLiteral("data/02"));
        for (const QString& d : {SystemDef.IBPATHDEF, SystemDef.LOG, data01, data02})
            QDir().mkpath(d);
        testdb::createSystem(SystemDef.IBPATHDEF + QStringLiteral("/vsaccdef2.fdb"));
        testdb::createDataSet(data01 + QStringLiteral("/vsacc2.fdb"));
        SystemDef.IBPATHDAT = data01;
        SystemDef.SERVERNAME = QStringLiteral("pc-server");
        SystemDef.IBUSER = QStringLiteral("SYSDBA");
        SystemDef.PASWORD = QStringLiteral("masterkey");
        SystemDef.OPCODE = 10003;
        SystemDef.OPNAME = QStringLiteral(u"山田");
        SystemDef.GROUPID = 10000;
        SystemDef.DataPlaceRec = 0;
    }
    // The module is deleted and DM set to null so the next SetUp starts from none. The handler is
    // cleared because its lambda captures this fixture, which is about to be destroyed.
    void TearDown() override
    {
        delete DM;
        DM = nullptr;
        setTerminateApplicationHandler(nullptr);
        resetProcessValues();
        resetSystemDef();
    }

    // The log is decoded from CP932 and split at CRLF. A report's "Error=<tag> [<code>] (" line is
    // at index 1, which is where the tests look.
    QStringList accessLog() const
    {
        return platform::fromCp932(testkit::readBytes(SystemDef.LOG + QStringLiteral("/ErrFbAccess.txt")))
            .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }

    testkit::TempDir dir;
    // These doubles record the module's calls to its outside hooks and answer with values a test
    // sets, such as infoAnswer.
    doubles::Installed fakes;
    testkit::ScriptedMessages messages;
    QString data01, data02;
    // This counts the module's calls to the terminate handler.
    int terminations = 0;
};

TEST_F(EmbeddedDataModuleTest, ConnectsAndDisconnectsEachDatabase)
{
    ASSERT_TRUE(DM->fnAccDefConnected(QString(), true));
    EXPECT_EQ(DM->IBDatabaseDEF.databaseName(), SystemDef.IBPATHDEF + QStringLiteral("/vsaccdef2.fdb"));
    // The connection parameters come from SystemDef, plus a UTF8 character set, and the SQL
    // dialect is 3.
    EXPECT_EQ(DM->IBDatabaseDEF.params(),
              (QStringList{QStringLiteral("user_name=SYSDBA"), QStringLiteral("password=masterkey"),
                           QStringLiteral("lc_ctype=UTF8")}));
    EXPECT_EQ(DM->IBDatabaseDEF.sqlDialect(), 3);
    // Connected already: true whatever host is named.
    EXPECT_TRUE(DM->fnAccDefConnected(QStringLiteral("other-host"), true));

    ASSERT_TRUE(DM->fnAccDatConnected(QString(), QString(), false));
    EXPECT_EQ(DM->IBDatabaseDAT.databaseName(), data01 + QStringLiteral("/vsacc2.fdb"));
    // The file double records the data file the connect opened.
    EXPECT_EQ(fakes.files.calls.last(), data01 + QStringLiteral("/vsacc2.fdb 0"));

    EXPECT_FALSE(DM->fnAccDatZenkiConnected(QString(), QString())); // no default folder
    // A path that steps out and back into the same folder resolves to data01's data set, so this
    // previous-year connect succeeds.
    ASSERT_TRUE(DM->fnAccDatZenkiConnected(QString(), data01 + QStringLiteral("/../01")));
    EXPECT_TRUE(DM->IBDatabaseZEN.connected());

    EXPECT_FALSE(DM->fnAccFileManConnected(QString())); // no "vsfileman.fdb" yet
    testdb::createFileMan(SystemDef.IBPATHDEF + QStringLiteral("/vsfileman.fdb"));
    ASSERT_TRUE(DM->fnAccFileManConnected(QString()));
    EXPECT_EQ(DM->IBFileMan.databaseName(), SystemDef.IBPATHDEF + QStringLiteral("/vsfileman.fdb"));

    // Disconnecting clears the connection's parameters as well as closing it.
    EXPECT_TRUE(DM->fnAccDatZenkiDisConnected(QString()));
    EXPECT_FALSE(DM->IBDatabaseZEN.connected());
    EXPECT_TRUE(DM->IBDatabaseZEN.params().isEmpty());
    EXPECT_TRUE(DM->fnAccDatDisConnected(QString(), false, false, false));
    EXPECT_FALSE(DM->IBDatabaseDAT.connected());
    EXPECT_TRUE(DM->IBDatabaseDAT.params().isEmpty());
    EXPECT_TRUE(DM->fnAccDatDisConnected(QString(), false, false, false)); // nothing connected: still true
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(EmbeddedDataModuleTest, AMissingDataFileLeavesTheConnectedDataSet)
{
    ASSERT_TRUE(DM->fnAccDatConnected(QString(), data01, false));
    // data02 holds no data file, so the connect fails before touching the current connection. It
    // shows no message even though its last argument is true, and it writes no ini record.
    EXPECT_FALSE(DM->fnAccDatConnected(QString(), data02, true));
    EXPECT_TRUE(DM->IBDatabaseDAT.connected());
    EXPECT_EQ(DM->IBDatabaseDAT.databaseName(), data01 + QStringLiteral("/vsacc2.fdb"));
    EXPECT_TRUE(messages.messages().empty());
    EXPECT_TRUE(fakes.iniWrites.empty());
}

// The data set attached elsewhere (in a thread of the export's own) is taken by the data
// set's next connect instead of attaching again; an attachment of another data set is let go
// by that connect, which attaches its own.
TEST_F(EmbeddedDataModuleTest, AnOfferedAttachmentIsTakenByTheDataSetsNextConnectOnly)
{
    // A second data set is needed so that an attachment to a different data set can be offered.
    testdb::createDataSet(data02 + QStringLiteral("/vsacc2.fdb"));
    // The module builds the connection for the folder, and it is connected here, outside the
    // module, as the attachment to be offered.
    const auto attached = [&](const QString& folder) {
        std::unique_ptr<fb::Database> db = DM->newDataSetConnection(QString(), folder);
        db->connect();
        return db;
    };
    // Other connections to the data set in `folder` than the one counting.
    const auto othersOn = [&](const QString& folder) {
        fb::Database counting;
        counting.setDatabaseName(folder + QStringLiteral("/vsacc2.fdb"));
        counting.params() = testkit::sysdbaParams();
        counting.connect();
        return testkit::queryRows(counting, QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS "
                                                           "WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION "
                                                           "AND MON$SYSTEM_FLAG = 0"));
    };

    std::unique_ptr<fb::Database> ahead = attached(data01);
    const quint64 serial = ahead->attachSerial();
    DM->offerDataSetAttachment(std::move(ahead));
    ASSERT_TRUE(DM->fnAccDatConnected(QString(), data01, false));
    EXPECT_EQ(DM->IBDatabaseDAT.attachSerial(), serial) << "the offered attachment is the connection";
    EXPECT_EQ(DM->IBDatabaseDAT.databaseName(), data01 + QStringLiteral("/vsacc2.fdb"));
    // The one other attachment is the module's, which is the offered one. After the disconnect no
    // attachment remains, so the offered attachment is closed with the module's connection.
    EXPECT_EQ(othersOn(data01), QStringList{QStringLiteral("1")});
    DM->fnAccDatDisConnected(QString(), false, false, false);
    EXPECT_EQ(othersOn(data01), QStringList{QStringLiteral("0")});

    ahead = attached(data02);
    const quint64 another = ahead->attachSerial();
    DM->offerDataSetAttachment(std::move(ahead));
    ASSERT_TRUE(DM->fnAccDatConnected(QString(), data01, false));
    // A serial larger than the offered one marks a fresh attachment.
    EXPECT_GT(DM->IBDatabaseDAT.attachSerial(), another) << "a connection of its own";
    EXPECT_EQ(othersOn(data02), QStringList{QStringLiteral("0")}) << "the other data set's attachment is let go";
    DM->fnAccDatDisConnected(QString(), false, false, false);
    ASSERT_TRUE(DM->fnAccDatConnected(QString(), data02, false));
    // The data02 offer was already let go by the earlier connect, so connecting data02 now
    // attaches anew.
    EXPECT_GT(DM->IBDatabaseDAT.attachSerial(), another) << "an offer is taken by one connect or none";
    DM->fnAccDatDisConnected(QString(), false, false, false);
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(EmbeddedDataModuleTest, StandAloneDataSetIsMarkedInUseAndItsListRowRefreshed)
{
    // The info double answers with these fields for the data set. The tests follow them into the
    // ini record and the list row.
    fakes.infoAnswer.Code = QStringLiteral("C-1");
    fakes.infoAnswer.DataListName = QStringLiteral(u"テスト商事");
    fakes.infoAnswer.Shougou = QStringLiteral(u"株式会社テスト商事");
    fakes.infoAnswer.Nendo = 7;
    fakes.infoAnswer.Kishu = QStringLiteral("2024/04/01");
    fakes.infoAnswer.Kimatu = QStringLiteral("2025/03/31");
    fakes.infoAnswer.DataKbn = 1;
    fakes.infoAnswer.CodeKbn = 2;
    fakes.infoAnswer.Tanto = 4;
    fakes.infoAnswer.VerMajor = 12;
    fakes.infoAnswer.VerMinor = 1;
    fakes.infoAnswer.VerRevision = 3;
    fakes.infoAnswer.VerText = QStringLiteral("V12");
    fakes.infoAnswer.GassanDataKbn = 1;
    fakes.infoAnswer.CloudShare = brcsUse;
    fakes.infoAnswer.Status = brdsLock;

    // A true last argument marks the data set in use. One ini write goes to data01 with status
    // brdsExec, the operator from SystemDef and the trade name from the info double.
    ASSERT_TRUE(DM->fnAccDatConnected(QString(), data01, true));
    ASSERT_EQ(fakes.iniWrites.size(), 1u);
    EXPECT_EQ(fakes.iniWrites[0].path, data01);
    EXPECT_TRUE(fakes.iniWrites[0].section.isEmpty()); // both sections
    EXPECT_EQ(fakes.iniWrites[0].rec.Status, brdsExec);
    EXPECT_EQ(fakes.iniWrites[0].rec.OpCode, 10003);
    EXPECT_EQ(fakes.iniWrites[0].rec.OpName, QStringLiteral(u"山田"));
    EXPECT_EQ(fakes.iniWrites[0].rec.Shougou, fakes.infoAnswer.Shougou);

    // This disconnect writes the ini record back with status brdsNone. It then refreshes the
    // data-list row through the init, get and update calls the list double records, as a
    // stand-alone application at place record 0.
    ASSERT_TRUE(DM->fnAccDatDisConnected(data01, true, true, false));
    EXPECT_FALSE(DM->IBDatabaseDAT.connected());
    ASSERT_EQ(fakes.iniWrites.size(), 2u);
    EXPECT_EQ(fakes.iniWrites[1].rec.Status, brdsNone);
    EXPECT_EQ(fakes.listLog.calls,
              (QStringList{QStringLiteral("init ") + data01, QStringLiteral("get 1 1"), QStringLiteral("update 0 1")}));
    EXPECT_EQ(fakes.listLog.appType, bratSA);
    EXPECT_EQ(fakes.listLog.dataPlaceRec, 0);
    ASSERT_EQ(fakes.listLog.updated.size(), 1u);
    const TDataListRec& row = fakes.listLog.updated[0];
    EXPECT_EQ(row.Rec, 7);
    EXPECT_EQ(row.Group, 10000);
    EXPECT_EQ(row.DataCode, QStringLiteral("C-1"));
    EXPECT_EQ(row.Shougou, fakes.infoAnswer.Shougou);
    EXPECT_EQ(row.Nendo, 7);
    EXPECT_EQ(row.Kishu.date(), QDate(2024, 4, 1));
    EXPECT_EQ(row.Kimatu.date(), QDate(2025, 3, 31));
    EXPECT_EQ(row.DataKbn, 1);
    EXPECT_EQ(row.CodeKbn, 2);
    EXPECT_EQ(row.Tanto, 4);
    // The three version parts are packed into one number to compare them together: 12 * 10000 + 1
    // * 100 + 3 = 120103.
    EXPECT_EQ(row.VerMajor * 10000 + row.VerMinor * 100 + row.VerRevision, 120103);
    EXPECT_EQ(row.VerText, QStringLiteral("V12"));
    EXPECT_EQ(row.GassanDataKbn, 1);
    EXPECT_EQ(row.CloudShare, brcsUse);
    EXPECT_EQ(row.DataListName, QStringLiteral(u"一覧の名前")); // the list's own name is kept

    // With the list name replaced, and with dates that are no dates.
    fakes.infoAnswer.Kishu.clear();
    ASSERT_TRUE(DM->fnAccDatConnected(QString(), data01, false));
    // With a false second argument no ini record is written. With a true last argument the row's
    // list name takes the info double's name, and the cleared start date becomes an invalid date.
    ASSERT_TRUE(DM->fnAccDatDisConnected(data01, false, true, true));
    EXPECT_EQ(fakes.iniWrites.size(), 2u); // no ini write without AIniWrite
    EXPECT_EQ(fakes.listLog.updated.back().DataListName, QStringLiteral(u"テスト商事"));
    EXPECT_FALSE(fakes.listLog.updated.back().Kishu.isValid());

    // Product mode 1 never refreshes the list.
    AppModeKbn = 1;
    ASSERT_TRUE(DM->fnAccDatConnected(QString(), data01, false));
    ASSERT_TRUE(DM->fnAccDatDisConnected(data01, false, true, true));
    EXPECT_EQ(fakes.listLog.updated.size(), 2u);
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(EmbeddedDataModuleTest, AFailedConnectIsReportedAndStartsTheDamageCheck)
{
    ASSERT_TRUE(DM->fnAccDatConnected(QString(), data01, false));
    // The 20000 bytes of 'x' form a file that exists but is not a database.
    testkit::writeBytes(data02 + QStringLiteral("/vsacc2.fdb"), QByteArray(20000, 'x'));
    // The failed connect leaves the data01 connection usable and shows exactly one message. That
    // message explains that the file is not a database before the details with the error code.
    EXPECT_FALSE(DM->fnAccDatConnected(QString(), data02, true));
    ASSERT_EQ(messages.messages().size(), 1u);
    // The file that is no database is named in the operator's words before the details.
    EXPECT_TRUE(messages.messages().front().text.startsWith(
        kDatConnectFailed + QStringLiteral(u"\rデータベースファイルが壊れているか、データベースではありません。"
                                           u"\r\r[詳細情報]\rIBXエラーコード:")))
        << messages.messages().front().text.toStdString();
    const QStringList log = accessLog();
    ASSERT_GE(log.size(), 2);
    // The log line carries the method's tag and the engine's error code in brackets.
    EXPECT_TRUE(log.at(1).startsWith(QStringLiteral("Error=TDM.fnAccDatConnected [335544323] (")))
        << log.at(1).toStdString();
    // The damage check is started once for this data set, with the server name and the folder in
    // its request. The failure writes no ini record and requests no termination.
    EXPECT_EQ(fakes.damage.calls, QStringList{QStringLiteral("pc-server|") + data02 + QStringLiteral("|1|0")});
    EXPECT_TRUE(fakes.iniWrites.empty());
    EXPECT_FALSE(AppTerminating);

    // The module connects again as before.
    EXPECT_TRUE(DM->fnAccDatConnected(QString(), data01, false));

    // The I/O error of the database file starts no damage check.
    QDir().mkpath(dir.file(QStringLiteral("data/03/vsacc2.fdb")));
    messages.clear();
    EXPECT_FALSE(DM->fnAccDatConnected(QString(), dir.file(QStringLiteral("data/03")), false));
    EXPECT_TRUE(accessLog().at(1).startsWith(QStringLiteral("Error=TDM.fnAccDatConnected [335544344] (")))
        << accessLog().at(1).toStdString();
    EXPECT_EQ(fakes.damage.calls.size(), 1);
    EXPECT_EQ(messages.messages().size(), 1u);
}

TEST_F(EmbeddedDataModuleTest, SystemDatabaseFailure)
{
    SystemDef.IBPATHDEF = dir.file(QStringLiteral("empty"));
    QDir().mkpath(SystemDef.IBPATHDEF);
    // With its second argument false, a failed system connect raises fb::Error and shows nothing.
    // With true, it returns false, shows one message and logs its tag.
    EXPECT_THROW(DM->fnAccDefConnected(QString(), false), fb::Error);
    EXPECT_TRUE(messages.messages().empty());
    EXPECT_FALSE(DM->fnAccDefConnected(QString(), true));
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_TRUE(messages.messages().front().text.startsWith(
        QStringLiteral(u"システムデータベースの接続処理に失敗しました。\r\r")));
    EXPECT_TRUE(accessLog().at(1).startsWith(QStringLiteral("Error=TDM.fnAccDefConnected [")));
}

// Stand-alone, the in-use test asks this process's engine: the module's own connection
// is closed for the test, so only another attachment counts.
TEST_F(EmbeddedDataModuleTest, InUseTest)
{
    ASSERT_TRUE(DM->fnAccDatConnected(QString(), data01, false));
    // The module's own connection is closed for the test and then opened again. With no other
    // attachment, the data set is not in use.
    EXPECT_FALSE(DM->AccDatInConnection(1, QString(), data01, false));
    EXPECT_TRUE(DM->IBDatabaseDAT.connected());                      // opened again
    // With its last argument true, the module's connection stays open and counts as an attachment.
    EXPECT_TRUE(DM->AccDatInConnection(1, QString(), data01, true)); // kept open: it counts itself

    fb::Database other;
    other.setDatabaseName(data01 + QStringLiteral("/vsacc2.fdb"));
    other.params() = testkit::sysdbaParams();
    other.connect();
    EXPECT_TRUE(DM->AccDatInConnection(1, QString(), data01, false));
    // A trailing slash on the folder names the same data set.
    EXPECT_TRUE(DM->AccDatInConnection(1, QString(), data01 + QStringLiteral("/"), false));
    EXPECT_FALSE(DM->AccDatInConnection(0, QString(), SystemDef.IBPATHDEF, false));
    other.disconnect();

    // A blank folder answers false without a message.
    EXPECT_FALSE(DM->AccDatInConnection(1, QString(), QStringLiteral("  "), false));
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(EmbeddedDataModuleTest, DropDatabase)
{
    const QString file = data02 + QStringLiteral("/vsacc2.fdb");
    testdb::createDataSet(file);
    // An empty folder answers false without a message. data02's file is dropped and removed from
    // disk.
    EXPECT_FALSE(DM->AccDatDropDatabase(QString(), QString()));
    EXPECT_TRUE(DM->AccDatDropDatabase(QString(), data02));
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_TRUE(messages.messages().empty());

    // The file is gone, so a second drop fails and shows the drop-failure message.
    EXPECT_FALSE(DM->AccDatDropDatabase(QString(), data02));
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_TRUE(messages.messages().front().text.startsWith(
        QStringLiteral(u"ユーザーデータベースの削除処理に失敗しました。\r接続パスを確認して下さい。\r\r")));
}

// The event procedure commits the system transaction, also one the caller had open; a
// failure rolls it back and is dropped.
TEST_F(EmbeddedDataModuleTest, EventProcedure)
{
    ASSERT_TRUE(DM->fnAccDefConnected(QString(), true));
    // The count runs in a transaction of its own, so it only sees committed rows.
    auto count = [&] {
        fb::Transaction t(&DM->IBDatabaseDEF);
        fb::Query q(&DM->IBDatabaseDEF, &t);
        q.setSql(QStringLiteral("SELECT COUNT(*) FROM SYSREG"));
        q.open();
        return q.field(0).asInteger();
    };
    // The insert starts the module's system transaction and leaves it open, so only SETEVENT's
    // commit can make the row visible.
    auto insert = [&](int op) {
        DM->IBTransactionDEF.startTransaction();
        DM->IBSQLDEF.setSql(QStringLiteral("INSERT INTO SYSREG (OPCODE, SCODE) VALUES (%1, 'E')").arg(op));
        DM->IBSQLDEF.execute();
    };
    insert(1);
    DM->SETEVENT(3, 10003, QStringLiteral(u"データ選択"));
    EXPECT_FALSE(DM->IBTransactionDEF.inTransaction());
    EXPECT_EQ(count(), 1);

    DM->IBStoredProcPUTEVENT.setStoredProcName(QStringLiteral("SP_NO_SUCH_EVENT"));
    insert(2);
    // With the stored procedure renamed to one that does not exist, SETEVENT fails and rolls back.
    // The second insert is lost, the count stays at 1, and no message is shown.
    DM->SETEVENT(3, 10003, QString());
    EXPECT_FALSE(DM->IBTransactionDEF.inTransaction());
    EXPECT_EQ(count(), 1);
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(EmbeddedDataModuleTest, SystemRegistry)
{
    ASSERT_TRUE(DM->fnAccDefConnected(QString(), true));
    const QString kInt = QStringLiteral(u"整数");
    // KEY1 is missing, so its default 5 comes back. The next update can then change the row the
    // first look-up stored.
    EXPECT_EQ(DM->funcGetSysReg(QStringLiteral("KEY1"), kInt, QStringLiteral("5")), QVariant(qint64(5)));
    DM->IBDatabaseDEF.executeImmediate(QStringLiteral("UPDATE SYSREG SET STEXT='6' WHERE SCODE='KEY1'"));
    EXPECT_EQ(DM->funcGetSysReg(QStringLiteral("KEY1"), kInt, QStringLiteral("5")), QVariant(qint64(6)));
    // With 20001 as the fourth argument, the 6 stored for operator 10003 is not seen, and the
    // default 5 comes back.
    EXPECT_EQ(DM->funcGetSysReg(QStringLiteral("KEY1"), kInt, QStringLiteral("5"), 20001), QVariant(qint64(5)));

    // An empty stored text.
    DM->funcPutSysReg(QStringLiteral("EMPTY"), QStringLiteral(u"文字"), QString());
    struct Case {
        const char16_t* type;
        QVariant value;
    };
    // Each type word turns an empty stored text into its own empty value. For the string type that
    // value is a single space, not an empty string.
    const Case empties[] = {{u"文字", QStringLiteral(" ")},
                            {u"論理", false},
                            {u"日付", QDate()},
                            {u"整数", qint64(0)},
                            {u"金額", QVariant::fromValue(Currency())}};
    for (const Case& c : empties)
        EXPECT_EQ(DM->funcGetSysReg(QStringLiteral("EMPTY"), QString::fromUtf16(c.type), QString()), c.value);

    // Booleans: only exactly "TRUE" is true here.
    DM->funcPutSysReg(QStringLiteral("FLAG"), QStringLiteral(u"論理"), true);
    EXPECT_EQ(DM->funcGetSysReg(QStringLiteral("FLAG"), QStringLiteral(u"論理"), QString()), QVariant(true));
    DM->funcPutSysReg(QStringLiteral("FLAG"), QStringLiteral(u"文字"), QStringLiteral("true"));
    EXPECT_EQ(DM->funcGetSysReg(QStringLiteral("FLAG"), QStringLiteral(u"論理"), QString()), QVariant(false));

    // The stored type word stays; a type word outside the table stores no value.
    DM->funcPutSysReg(QStringLiteral("KEY1"), QStringLiteral(u"日時"), QDateTime::currentDateTime());
    fb::Transaction t(&DM->IBDatabaseDEF);
    fb::Query q(&DM->IBDatabaseDEF, &t);
    q.setSql(QStringLiteral("SELECT STYPE, STEXT FROM SYSREG WHERE OPCODE=10003 AND SCODE='KEY1'"));
    q.open();
    EXPECT_EQ(q.fieldByName(QStringLiteral("STYPE")).asString(), kInt);
    EXPECT_TRUE(q.fieldByName(QStringLiteral("STEXT")).isNull());
    t.commit();
    // An unknown type word on reading answers the text "Data Type Error" instead of a typed value.
    EXPECT_EQ(DM->funcGetSysReg(QStringLiteral("X"), QStringLiteral(u"日時"), QStringLiteral("2024/01/01 00:00:00")),
              QVariant(QStringLiteral("Data Type Error")));
    EXPECT_FALSE(DM->IBTransactionDEF.inTransaction());
    EXPECT_TRUE(messages.messages().empty());

    // A failure is reported, answers an unassigned value and leaves no transaction open.
    EXPECT_FALSE(DM->funcGetSysReg(QString(30, QLatin1Char('k')), kInt, QStringLiteral("1")).isValid());
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_TRUE(messages.messages().front().text.startsWith(QStringLiteral(u"システム共通変数の取得に失敗しました。")));
    EXPECT_FALSE(DM->IBTransactionDEF.inTransaction());
    DM->funcPutSysReg(QString(30, QLatin1Char('k')), kInt, 1);
    EXPECT_TRUE(messages.messages().back().text.startsWith(QStringLiteral(u"システム共通変数の保存に失敗しました。")));
    EXPECT_TRUE(accessLog().at(1).startsWith(QStringLiteral("Error=TDM.funcPutSysReg [")));
    EXPECT_FALSE(DM->IBTransactionDEF.inTransaction());
}

// A look-up under a caller's open transaction, read-only or writing: a stored key is read and
// left as it is; a missing one is stored with its default, under a read-only caller in a
// writing transaction of its own, committed at once, under a writing caller in the caller's.
// The caller's transaction stays open as it was started.
TEST_F(EmbeddedDataModuleTest, AMissingSystemKeyIsStoredUnderAReadOnlyOrAWritingCaller)
{
    ASSERT_TRUE(DM->fnAccDefConnected(QString(), true));
    const QString kInt = QStringLiteral(u"整数");
    auto stored = [&](const QString& code) {
        fb::Transaction t(&DM->IBDatabaseDEF);
        fb::Query q(&DM->IBDatabaseDEF, &t);
        q.setSql(QStringLiteral("SELECT STYPE, STEXT FROM SYSREG WHERE OPCODE=10003 AND SCODE=:SCODE"));
        q.paramByName(QStringLiteral("SCODE")).setString(code);
        q.open();
        QStringList rows;
        for (; !q.eof(); q.next())
            rows << q.fieldByName(QStringLiteral("STYPE")).asString() + QLatin1Char('=') +
                        q.fieldByName(QStringLiteral("STEXT")).asString();
        t.commit();
        return rows;
    };
    DM->IBDatabaseDEF.executeImmediate(
        QStringLiteral(u"INSERT INTO SYSREG (OPCODE, SCODE, STYPE, STEXT) VALUES (10003, 'KEPT', '整数', '7')"));
    // The transaction's parameters are saved so that each case starts from them. The read-only
    // cases add "read" to them.
    const QStringList defaultParams = DM->IBTransactionDEF.params();
    struct Case {
        const char* code;
        bool readOnlyCaller;
        qint64 value;
        QString row;
    };
    const Case cases[] = {
        {"KEPT", true, 7, QStringLiteral(u"整数=7")},
        {"KEPT", false, 7, QStringLiteral(u"整数=7")},
        {"NEW_RO", true, 5, QStringLiteral(u"整数=5")},
        {"NEW_RW", false, 5, QStringLiteral(u"整数=5")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const QString code = QLatin1String(c.code);
        DM->IBTransactionDEF.params() = defaultParams;
        if (c.readOnlyCaller)
            DM->IBTransactionDEF.params() << QStringLiteral("read");
        DM->IBTransactionDEF.startTransaction();
        // Whether the key is stored or missing, the look-up leaves the caller's transaction open
        // and in the mode it was started.
        EXPECT_EQ(DM->funcGetSysReg(code, kInt, QStringLiteral("5")), QVariant(c.value));
        EXPECT_TRUE(DM->IBTransactionDEF.inTransaction());
        EXPECT_EQ(DM->IBTransactionDEF.readOnly(), c.readOnlyCaller);
        // A second look-up finds what the first stored, not its own default.
        EXPECT_EQ(DM->funcGetSysReg(code, kInt, QStringLiteral("9")), QVariant(c.value));
        DM->IBTransactionDEF.commit();
        // After the caller commits, exactly one row exists under the key, holding the kept value
        // or the stored default.
        EXPECT_EQ(stored(code), QStringList{c.row});
    }
    DM->IBTransactionDEF.params() = defaultParams;
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(EmbeddedDataModuleTest, BranchRegistry)
{
    ASSERT_TRUE(DM->fnAccDatConnected(QString(), data01, false));
    // Branch rows are added first, since the branch items are kept for each SISETUMST branch.
    for (const char* branch : {"01", "02"})
        DM->IBDatabaseDAT.executeImmediate(
            QStringLiteral("INSERT INTO SISETUMST (SCODE) VALUES ('%1')").arg(QLatin1String(branch)));
    const QString group = QStringLiteral(u"印刷");
    // An item that was never read has no row: the write changes nothing.
    DM->pcPutSisetuItem(QStringLiteral("01"), group, QStringLiteral("A"), QStringLiteral(u"整数"), 3);
    EXPECT_EQ(DM->fnGetSisetuItem(QStringLiteral("01"), group, QStringLiteral("A"), QStringLiteral(u"整数"), 9),
              QVariant(qint64(9)));
    // After the read above stored the row with 9, this write of 3 is kept. Branch 02's item stays
    // separate and answers its default.
    DM->pcPutSisetuItem(QStringLiteral("01"), group, QStringLiteral("A"), QStringLiteral(u"整数"), 3);
    EXPECT_EQ(DM->fnGetSisetuItem(QStringLiteral("01"), group, QStringLiteral("A"), QStringLiteral(u"整数"), 9),
              QVariant(qint64(3)));
    EXPECT_EQ(DM->fnGetSisetuItem(QStringLiteral("02"), group, QStringLiteral("A"), QStringLiteral(u"整数"), 9),
              QVariant(qint64(9)));

    // Booleans: anything but "FALSE" is true here; an empty text stays empty.
    struct Case {
        const char* text;
        bool value;
    };
    const Case cases[] = {{"true", true}, {"TRUE", true}, {"False", false}, {"", true}, {"0", true}};
    for (const Case& c : cases) {
        // Reading the item before each write makes sure its row exists, so the write is not
        // dropped.
        DM->fnGetSisetuItem(QStringLiteral("01"), group, QStringLiteral("B"), QStringLiteral(u"文字"), QString());
        DM->pcPutSisetuItem(QStringLiteral("01"), group, QStringLiteral("B"), QStringLiteral(u"文字"),
                            QLatin1String(c.text));
        // Only "FALSE", matched without case, reads as false. An empty text and "0" both read as
        // true.
        EXPECT_EQ(DM->fnGetSisetuItem(QStringLiteral("01"), group, QStringLiteral("B"), QStringLiteral(u"論理"), false),
                  QVariant(c.value))
            << c.text;
    }
    // The loop's last write was "0", which reads back as that text under the string type.
    EXPECT_EQ(DM->fnGetSisetuItem(QStringLiteral("01"), group, QStringLiteral("B"), QStringLiteral(u"文字"), QString()),
              QVariant(QStringLiteral("0")));
    DM->pcPutSisetuItem(QStringLiteral("01"), group, QStringLiteral("B"), QStringLiteral(u"文字"), QString());
    EXPECT_EQ(DM->fnGetSisetuItem(QStringLiteral("01"), group, QStringLiteral("B"), QStringLiteral(u"文字"), QString()),
              QVariant(QString()));

    const QDateTime when(QDate(2024, 5, 6), QTime(7, 8, 9));
    // The first read stores the date-time default. Later reads with no default return what is
    // stored.
    DM->fnGetSisetuItem(QStringLiteral("01"), group, QStringLiteral("C"), QStringLiteral(u"日時"), when);
    EXPECT_EQ(
        DM->fnGetSisetuItem(QStringLiteral("01"), group, QStringLiteral("C"), QStringLiteral(u"日時"), QVariant()),
        QVariant(when));
    DM->pcPutSisetuItem(QStringLiteral("01"), group, QStringLiteral("C"), QStringLiteral(u"日時"), when.addDays(1));
    EXPECT_EQ(
        DM->fnGetSisetuItem(QStringLiteral("01"), group, QStringLiteral("C"), QStringLiteral(u"日時"), QVariant()),
        QVariant(when.addDays(1)));
    // An unknown type word answers the text "Data Type Error".
    EXPECT_EQ(DM->fnGetSisetuItem(QStringLiteral("01"), group, QStringLiteral("C"), QStringLiteral(u"色"), QVariant()),
              QVariant(QStringLiteral("Data Type Error")));
    EXPECT_FALSE(DM->IBTransactionDAT.inTransaction());
    EXPECT_TRUE(messages.messages().empty());

    DM->fnAccDatDisConnected(data01, false, false, false);
    // With the data set disconnected, the read answers an invalid QVariant and shows the
    // branch-item read-failure message.
    EXPECT_FALSE(
        DM->fnGetSisetuItem(QStringLiteral("01"), group, QStringLiteral("A"), QStringLiteral(u"整数"), 9).isValid());
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_TRUE(messages.messages().front().text.startsWith(QStringLiteral(u"施設別保存項目の参照に失敗しました。")));
}

} // namespace
