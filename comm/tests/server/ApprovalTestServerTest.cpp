// The approval test of the communication-settings dialog against the private database
// server: it reaches the data file through the server's port, as the data module does.

#include "comm/TusinSettei.h"
#include "common/AccInf.h"
#include "common/ConstantTables.h"
#include "common/ProcessValues.h"
#include "common/SystemDef.h"
#include "data/DataModule.h"
#include "platform/firebird/Database.h"
#include "testkit/FbTest.h"
#include "testkit/SchemaDb.h"
#include "testkit/ScriptedMessages.h"

#include <QDir>
#include <QUuid>

#include <gtest/gtest.h>

namespace {

// Checks that the communication-settings dialog's approval check reads the data file through the
// test server's port. SetUp resets the shared process, system, account and data-module state and
// sets the connection type to bratCS. It then copies a fresh data-set schema into a new UUID-named
// folder under the server's data directory and points SystemDef's server name, user, password and
// data path at it. execute opens its own Firebird connection to the file name TDM::fnDatabaseName
// builds, runs the statements in order and disconnects, so rows can change between two calls of
// the dialog. The test expects fnSyouninKakunin to be false on the fresh file and true once a
// SIWAKE row exists and SIWAKE2 carries SHONIN_OPCODE 20003 for REC 1, with no texts left in
// messages. TearDown resets the shared state and removes the folder.
class ApprovalTestServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetProcessValues();
        resetSystemDef();
        resetAccInf();
        resetDataModule(); // the test server's port
        AppConType = bratCS;
        folder = QDir::cleanPath(testkit::serverDataDir() + QStringLiteral("/approval-") +
                                 QUuid::createUuid().toString(QUuid::WithoutBraces));
        QDir().mkpath(folder);
        testkit::copySchemaDatabase(folder + QStringLiteral("/vsacc2.fdb"), dbschema::DatabaseKind::DataSet);
        SystemDef.SERVERNAME = QStringLiteral("127.0.0.1");
        SystemDef.IBUSER = QStringLiteral("SYSDBA");
        SystemDef.PASWORD = testkit::serverPassword();
        SystemDef.IBPATHDAT = folder;
    }
    void TearDown() override
    {
        resetSystemDef();
        resetProcessValues();
        QDir(folder).removeRecursively();
    }
    void execute(const QStringList& AStatements)
    {
        fb::Database db;
        db.setDatabaseName(TDM::fnDatabaseName(SystemDef.SERVERNAME, folder, PrdDataFile));
        db.params() << QStringLiteral("user_name=SYSDBA") << QStringLiteral("password=") + testkit::serverPassword()
                    << QStringLiteral("lc_ctype=UTF8");
        db.connect();
        for (const QString& s : AStatements)
            db.executeImmediate(s);
        db.disconnect();
    }

    QString folder;
    testkit::ScriptedMessages messages;
};

} // namespace

TEST_F(ApprovalTestServerTest, TheTestReachesTheDataFileThroughTheServersPort)
{
    ASSERT_TRUE(TDM::fnDatabaseName(SystemDef.SERVERNAME, folder, PrdDataFile)
                    .startsWith(QStringLiteral("127.0.0.1/%1:").arg(FbPort)));
    TfrmTusinSettei dialog;
    EXPECT_FALSE(dialog.fnSyouninKakunin());
    execute({QStringLiteral("INSERT INTO SIWAKE (REC, SWKREC, TAISHAKU, SCODE) VALUES (1, 1, 1, '0')"),
             QStringLiteral("UPDATE SIWAKE2 SET SHONIN_OPCODE=20003 WHERE REC=1")});
    EXPECT_TRUE(dialog.fnSyouninKakunin());
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(QLatin1Char('/')).toStdString();
}
