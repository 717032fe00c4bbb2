/*
 * Runs validateDataHook against a real system database, with a scripted double for the validation,
 * the lookup of the list position and the ini write. SetUp connects the data module, gives
 * DATALIST area 12 and its child row 3 a status of 0, and installs the double; TearDown removes
 * it. Each test sets the double's answers and calls the hook. It then checks the recorded calls,
 * the messages, SystemDef.DataHasonFlg and the status columns to see which row was marked.
 */
#include "../LogonHarness.h"
#include "../ProgramFixture.h"

#include "app/ScreenLauncher.h"
#include "app/WizardSteps.h"
#include "testkit/ScriptedMessages.h"

#include <gtest/gtest.h>

namespace {

// The data module's validation and the data-set model's marks as a test sets them.
class ValidationDouble : public IWizardValidationSteps {
public:
    // What ValidateFDB returns: the tests treat 1 as sound and the default 0 as damaged.
    int report = 0;
    // The position the lookup answers: with child 0 the hook marks the DATALIST row REC 12, and
    // with a non-zero child it marks the CHILD_DATALIST row with that ROWNO.
    int rec = 12, child = 0;
    QStringList calls;
    int ValidateFDB(int protocol, const QString& server, const QString& file) override
    {
        calls << QStringLiteral("validate %1 %2 %3").arg(protocol).arg(server, file);
        return report;
    }
    void LocalPathToDataListRecNo(const QString&, int& r, int& c) override
    {
        r = rec;
        c = child;
    }
    void WriteIniFileDataStatus(int appType, const QString& path, int status) override
    {
        calls << QStringLiteral("ini %1 %2 %3").arg(appType).arg(path).arg(status);
    }
};

class ValidationHookTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fixture.createSystemDatabase();
        SystemDef.IBPATHDEF = fixture.systemFolder();
        SystemDef.IBUSER = QStringLiteral("SYSDBA");
        SystemDef.PASWORD = QStringLiteral("masterkey");
        ASSERT_TRUE(DM->fnAccDefConnected(QString(), true));
        run(QStringLiteral("INSERT INTO DATALIST (REC, GROUPID, DATA_STATUS) VALUES (12, 10000, 0)"));
        run(QStringLiteral("INSERT INTO CHILD_DATALIST (REC, ROWNO, GROUPID, DATA_STATUS) VALUES (12, 3, 10000, 0)"));
        setWizardValidationSteps(&steps);
    }
    void TearDown() override { setWizardValidationSteps(nullptr); }
    // Each statement runs and commits in its own transaction on the definition transaction, so the
    // transaction is inactive again before the hook is called.
    void run(const QString& sql)
    {
        fb::Transaction& t = DM->IBTransactionDEF;
        t.startTransaction();
        fb::Sql s(&DM->IBDatabaseDEF, &t);
        s.setSql(sql);
        s.execute();
        t.commit();
    }
    // Only the first matching row is read; each WHERE the tests pass names a single row.
    int status(const QString& table, const QString& where)
    {
        fb::Transaction& t = DM->IBTransactionDEF;
        t.startTransaction();
        fb::Query q(&DM->IBDatabaseDEF, &t);
        q.setSql(QStringLiteral("SELECT DATA_STATUS FROM %1 WHERE %2").arg(table, where));
        q.open();
        const int v = q.fieldByName(QStringLiteral("DATA_STATUS")).asInteger();
        q.close();
        t.commit();
        return v;
    }
    ProgramFixture fixture;
    LogonHarness h{fixture.localIni()};
    ValidationDouble steps;
    testkit::ScriptedMessages messages;
};

TEST_F(ValidationHookTest, SoundDataSetIsLeftAlone)
{
    steps.report = 1;
    EXPECT_EQ(validateDataHook(QString(), QStringLiteral("/d/0012"), 0).toInt(), 1);
    EXPECT_EQ(steps.calls, QStringList{QStringLiteral("validate 3  /d/0012/vsacc2.fdb")});
    EXPECT_EQ(SystemDef.DataHasonFlg, 0);
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_EQ(status(QStringLiteral("DATALIST"), QStringLiteral("REC=12")), 0);
}

TEST_F(ValidationHookTest, DamagedDataSetIsMarkedInTheListAndItsIni)
{
    SystemDef.DataHasonFlg = 0;
    // A damaged report writes status 10 to the ini but 1 to DATALIST, and the child row stays 0
    // because child is 0.
    EXPECT_EQ(validateDataHook(QStringLiteral("srv"), QStringLiteral("/d/0012"), 0).toInt(), 0);
    EXPECT_EQ(steps.calls,
              (QStringList{QStringLiteral("validate 0 srv /d/0012/vsacc2.fdb"), QStringLiteral("ini 0 /d/0012 10")}));
    EXPECT_EQ(SystemDef.DataHasonFlg, 1);
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.texts().first().startsWith(
        QStringLiteral("データ検証の結果、このデータは破損している恐れがあります。")));
    EXPECT_EQ(status(QStringLiteral("DATALIST"), QStringLiteral("REC=12")), 1);
    EXPECT_EQ(status(QStringLiteral("CHILD_DATALIST"), QStringLiteral("REC=12 AND ROWNO=3")), 0);
    EXPECT_FALSE(DM->IBTransactionDEF.inTransaction());
}

TEST_F(ValidationHookTest, SilentCheckOfADamagedChildShowsNothing)
{
    steps.child = 3;
    // A third argument of 1 shows no message, but the child row 3 is still marked.
    EXPECT_EQ(validateDataHook(QStringLiteral("127.0.0.1"), QStringLiteral("/d/0012/003"), 1).toInt(), 0);
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_EQ(steps.calls.first(), QStringLiteral("validate 3  /d/0012/003/vsacc2.fdb"));
    EXPECT_EQ(status(QStringLiteral("CHILD_DATALIST"), QStringLiteral("REC=12 AND ROWNO=3")), 1);
    EXPECT_EQ(status(QStringLiteral("DATALIST"), QStringLiteral("REC=12")), 0);
}

TEST_F(ValidationHookTest, MarkingThatFailsRollsBackWhatItStarted)
{
    // With the child table gone the marking fails. The hook still returns 0 and sets the flag, and
    // no transaction of its own stays open.
    run(QStringLiteral("DROP TABLE CHILD_DATALIST"));
    steps.child = 3;
    EXPECT_EQ(validateDataHook(QString(), QStringLiteral("/d/0012/003"), 1).toInt(), 0);
    EXPECT_FALSE(DM->IBTransactionDEF.inTransaction());
    EXPECT_EQ(SystemDef.DataHasonFlg, 1);
}

} // namespace
