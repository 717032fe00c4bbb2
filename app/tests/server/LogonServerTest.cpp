/*
 * Drives the log-on dialog in-process against the test server. Each test builds a fresh system
 * database in its own folder and a local ini set to client/server, and ScriptedMessages captures
 * every message the dialog shows. The tests cover three cases: a good log-on, which fills
 * SystemDef, connects the DEF database through the host and leaves one log-on row; an empty server
 * name, refused before any connection; and a port nothing answers on, which gives the three-point
 * diagnosis.
 */
#include "../LogonHarness.h"
#include "../ProgramFixture.h"

#include "app/AppIniCreateBox.h"
#include "testkit/FbTest.h"
#include "testkit/ScriptedMessages.h"

#include <QDir>
#include <QUuid>

#include <gtest/gtest.h>

namespace {

class LogonServerTest : public ::testing::Test {
protected:
    // Unlike the program-run test, this writes no app info or registry, only the database, its
    // operators and the ini, in that order.
    void SetUp() override
    {
        root = testkit::serverDataDir() + QLatin1Char('/') + QUuid::createUuid().toString(QUuid::WithoutBraces);
        QDir().mkpath(root + QStringLiteral("/def"));
        const QString db = root + QStringLiteral("/def/vsaccdef2.fdb");
        testkit::copySchemaDatabase(db, dbschema::DatabaseKind::System);
        ProgramFixture::addOperators(testkit::serverPath(db), testkit::sysdbaParams(testkit::serverPassword()));
        fixture.writeLocalIni(1, QStringLiteral("127.0.0.1"), root + QStringLiteral("/def"), testkit::serverPassword());
    }
    void TearDown() override { QDir(root).removeRecursively(); }

    ProgramFixture fixture;
    // Declared after fixture, so fixture is already built when its localIni() is passed here.
    LogonHarness h{fixture.localIni()};
    QString root;
};

TEST_F(LogonServerTest, ClientServerLogOnThroughTheServer)
{
    testkit::ScriptedMessages messages;
    TLogonBox box;
    // The box takes its connection type from the ini when it is constructed, so the file must be
    // written first.
    ASSERT_TRUE(box.btnCS->isChecked()); // CONNECT=1 in the file
    EXPECT_EQ(AppConType, bratCS);
    ASSERT_EQ(LogonHarness::logOn(box, QStringLiteral("10"), QStringLiteral("pw10")), QDialog::Accepted)
        << messages.texts().join('|').toStdString();
    // The entered code 10 comes back as 100000010 in OPCODE, while OPCODE2 keeps the plain 10.
    EXPECT_EQ(SystemDef.OPCODE, 100000010);
    EXPECT_EQ(SystemDef.OPCODE2, 10);
    EXPECT_EQ(SystemDef.OPNAME, QStringLiteral("山田"));
    EXPECT_EQ(SystemDef.OPLevel, 5);
    EXPECT_TRUE(SystemDef.OPAccount);
    EXPECT_TRUE(DM->IBDatabaseDEF.connected());
    // A name starting with the host and a slash shows the database was opened through the server,
    // not embedded.
    EXPECT_TRUE(DM->IBDatabaseDEF.databaseName().startsWith(QStringLiteral("127.0.0.1/")));
    EXPECT_EQ(LogonHarness::logonRows(), 1);
    EXPECT_EQ(
        platform::IniFile(fixture.localIni()).readString(QStringLiteral("APPLICATION"), QStringLiteral("CONNECT")),
        QStringLiteral("1"));
}

TEST_F(LogonServerTest, EmptyServerNameIsRefusedBeforeAnyConnection)
{
    // Rewritten before the box is built, so the box reads the empty server name.
    fixture.writeLocalIni(1, QStringLiteral(""), root + QStringLiteral("/def"), testkit::serverPassword());
    testkit::ScriptedMessages messages;
    TLogonBox box;
    // A refused log-on returns 0, not QDialog::Accepted.
    EXPECT_EQ(LogonHarness::logOn(box, QStringLiteral("10"), QStringLiteral("pw10")), 0);
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral("データサーバーのコンピュータ名が設定されていません。\r"
                                         "[サーバー設定]ボタンを押して正しい情報を入力して下さい。")});
    EXPECT_FALSE(DM->IBDatabaseDEF.connected());
}

TEST_F(LogonServerTest, ServerThatDoesNotAnswerGivesTheClientServerDiagnosis)
{
    FbPort = 1; // nothing listens there: as a stopped server
    testkit::ScriptedMessages messages;
    TLogonBox box;
    EXPECT_EQ(LogonHarness::logOn(box, QStringLiteral("10"), QStringLiteral("pw10")), 0);
    // Exactly one message, of kind Information.
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages().front().kind, platform::MessageKind::Information);
    EXPECT_EQ(
        messages.texts().first(),
        QStringLiteral("ログイン処理に失敗しました。以下の理由が考えられます。\r"
                       "１）サーバー上でFireBirdサービスが起動しているか確認して下さい。\r"
                       "２）ログイン画面の[サーバー設定]ボタンを押して正しい情報が設定されているか確認して下さい。\r"
                       "３）Windowsファイヤーウォール(市販のセキュリティソフト含む)が有効の場合は、"
                       "このアプリケーションがサーバーと通信できる状態か確認して下さい。"));
    EXPECT_FALSE(DM->IBDatabaseDEF.connected());
}

} // namespace
