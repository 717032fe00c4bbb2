#include "../LogonHarness.h"
#include "../ProgramFixture.h"

#include "testkit/Patience.h"
#include "testkit/ScriptedMessages.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class LogonEmbeddedTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fixture.createSystemDatabase();
        fixture.writeLocalIni(0);
    }
    ProgramFixture fixture;
    LogonHarness h{fixture.localIni()};
};

TEST_F(LogonEmbeddedTest, OperatorRightsAndCodeWithinTheGroup)
{
    testkit::ScriptedMessages messages;
    TLogonBox box;
    ASSERT_TRUE(box.btnSA->isChecked());
    ASSERT_EQ(LogonHarness::logOn(box, QStringLiteral("25"), QString()), QDialog::Accepted)
        << messages.texts().join('|').toStdString();
    EXPECT_EQ(SystemDef.OPCODE, 100000025);
    EXPECT_EQ(SystemDef.OPCODE2, 25);
    EXPECT_EQ(SystemDef.OPNAME, QStringLiteral("佐藤"));
    EXPECT_FALSE(SystemDef.OPAccount);
    EXPECT_TRUE(SystemDef.OPMyNumberAdm);
    EXPECT_TRUE(SystemDef.OPSyouninsya);
    EXPECT_EQ(SystemDef.SERVER_TEMP, QString());
    EXPECT_FALSE(DM->IBDatabaseDEF.databaseName().contains(QLatin1Char(':'))); // embedded, no server form
}

TEST_F(LogonEmbeddedTest, CodesUpToNineAreRefusedWithoutTheDatabase)
{
    for (const char* code : {"", "9", "0"}) {
        testkit::ScriptedMessages messages;
        TLogonBox box;
        EXPECT_EQ(LogonHarness::logOn(box, QString::fromUtf8(code), QStringLiteral("pw10")), 0);
        EXPECT_EQ(messages.texts(),
                  QStringList{QStringLiteral(
                      "コードまたはパスワードが違います。\r正しいコードまたはパスワードを入力して下さい。")});
        EXPECT_FALSE(DM->IBDatabaseDEF.connected());
    }
}

TEST_F(LogonEmbeddedTest, AnswersOfTheLogOnProcedure)
{
    testkit::ScriptedMessages messages;
    TLogonBox box;
    EXPECT_EQ(LogonHarness::logOn(box, QStringLiteral("10"), QStringLiteral("PW10")), 0); // passwords are exact
    EXPECT_EQ(LogonHarness::logOn(box, QStringLiteral("11"), QStringLiteral("pw10")), 0); // unknown operator
    EXPECT_EQ(messages.texts().size(), 2);
    EXPECT_EQ(LogonHarness::logonRows(), 0);
    ASSERT_EQ(LogonHarness::logOn(box, QStringLiteral("10"), QStringLiteral("pw10")), QDialog::Accepted);
    EXPECT_EQ(LogonHarness::logonRows(), 1);
    // The same operator again from this computer (a row an earlier run left behind):
    // accepted, one row per computer.
    TLogonBox again;
    ASSERT_EQ(LogonHarness::logOn(again, QStringLiteral("10"), QStringLiteral("pw10")), QDialog::Accepted);
    EXPECT_EQ(LogonHarness::logonRows(), 1);
    EXPECT_FALSE(DM->IBTransactionDEF.inTransaction()); // committed what it started

    // Logged on from another computer: refused with its message, the dialog stays.
    {
        fb::TransactionGuard g(DM->IBTransactionDEF);
        fb::Sql move(&DM->IBDatabaseDEF, &DM->IBTransactionDEF);
        move.setSql(QStringLiteral("UPDATE LOGONUSERLIST SET PCNAME = 'OTHERPC' WHERE OPCODE = 100000010"));
        move.execute();
        g.commit();
    }
    messages.clear();
    TLogonBox elsewhere;
    EXPECT_EQ(LogonHarness::logOn(elsewhere, QStringLiteral("10"), QStringLiteral("pw10")), 0);
    EXPECT_EQ(messages.texts(),
              QStringList{
                  QStringLiteral("指定したユーザーは既にシステムへログインしているため、ログインできませんでした。")});
    EXPECT_EQ(LogonHarness::logonRows(), 1);
}

// A failing database step inside the log-on's steps ends what they started: no
// transaction of theirs stays active, nothing of the log-on is kept, the operator is told
// and the dialog is not accepted.
TEST_F(LogonEmbeddedTest, AFailingStepLeavesNoTransactionOfItsOwnActive)
{
    testkit::ScriptedMessages messages;
    TLogonBox first;
    ASSERT_EQ(LogonHarness::logOn(first, QStringLiteral("10"), QStringLiteral("pw10")), QDialog::Accepted);
    ASSERT_EQ(LogonHarness::logonRows(), 1);
    // From here every change of the log-on list fails in the database; the first operator's
    // row is gone, so that his next log-on must add it again.
    for (const char* ddl :
         {"DELETE FROM LOGONUSERLIST", "CREATE EXCEPTION LOGON_REFUSED 'the log-on list refuses every change'",
          "CREATE TRIGGER LOGON_REFUSE FOR LOGONUSERLIST BEFORE INSERT OR UPDATE OR DELETE AS BEGIN EXCEPTION "
          "LOGON_REFUSED; END"}) {
        fb::TransactionGuard g(DM->IBTransactionDEF);
        fb::Sql sql(&DM->IBDatabaseDEF, &DM->IBTransactionDEF);
        sql.setSql(QString::fromUtf8(ddl));
        sql.execute();
        g.commit();
    }
    const struct {
        const char* name;
        const char* code;
        const char* password;
    } cases[] = {
        {"the same operator again (his row is added again)", "10", "pw10"},
        {"another operator (a row is added)", "25", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        TLogonBox box;
        EXPECT_NE(LogonHarness::logOn(box, QString::fromUtf8(c.code), QString::fromUtf8(c.password)),
                  QDialog::Accepted);
        EXPECT_FALSE(DM->IBTransactionDEF.inTransaction());
        EXPECT_FALSE(messages.texts().isEmpty());
    }
    EXPECT_EQ(LogonHarness::logonRows(), 0);
}

// Enter in the password moves the focus to OK, and Enter there logs on; Enter in the
// code field does not.
TEST_F(LogonEmbeddedTest, EnterInThePasswordThenEnterOnOkLogsOn)
{
    testkit::ScriptedMessages messages;
    TLogonBox box;
    box.show();
    QApplication::setActiveWindow(&box);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&box, testkit::kPatienceMs));
    QTest::keyClicks(box.txtOpCode, QStringLiteral("10"));
    QTest::keyClick(box.txtOpCode, Qt::Key_Return);
    EXPECT_EQ(box.result(), 0);
    EXPECT_TRUE(box.isVisible());
    box.txtPassword->setFocus();
    QTest::keyClicks(box.txtPassword, QStringLiteral("pw10"));
    QTest::keyClick(box.txtPassword, Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), box.OKBtn);
    EXPECT_TRUE(box.isVisible());
    QTest::keyClick(box.OKBtn, Qt::Key_Return);
    EXPECT_EQ(box.result(), QDialog::Accepted) << messages.texts().join('|').toStdString();
    EXPECT_EQ(SystemDef.OPCODE2, 10);
    EXPECT_TRUE(messages.messages().empty());
}

// After a refused password an operator who clicks into the password field and types the
// right one logs on: the refused text is gone, and the code stays selected to be typed over.
TEST_F(LogonEmbeddedTest, AfterARefusalTheRightPasswordTypedByMouseLogsOn)
{
    testkit::ScriptedMessages messages;
    TLogonBox box;
    box.show();
    QApplication::setActiveWindow(&box);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&box, testkit::kPatienceMs));
    QTest::keyClicks(box.txtOpCode, QStringLiteral("10"));
    QTest::mouseClick(box.txtPassword, Qt::LeftButton);
    QTest::keyClicks(box.txtPassword, QStringLiteral("wrong"));
    QTest::mouseClick(box.OKBtn, Qt::LeftButton);
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(box.isVisible());
    EXPECT_TRUE(box.txtPassword->text().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), box.txtOpCode);
    EXPECT_EQ(box.txtOpCode->selectedText(), QStringLiteral("10"));

    QTest::mouseClick(box.txtPassword, Qt::LeftButton);
    QTest::keyClicks(box.txtPassword, QStringLiteral("pw10"));
    QTest::mouseClick(box.OKBtn, Qt::LeftButton);
    EXPECT_EQ(box.result(), QDialog::Accepted) << messages.texts().join('|').toStdString();
    EXPECT_EQ(SystemDef.OPCODE2, 10);
}

} // namespace
