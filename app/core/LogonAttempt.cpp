// The one log-on attempt of the log-on dialog and of the run without screens.
#include "app/core/LogonAttempt.h"

#include "common/ConstantTables.h"
#include "common/ProcessValues.h"
#include "common/RtlErrors.h"
#include "common/SystemDef.h"
#include "data/DataModule.h"
#include "platform/DriveTable.h"
#include "platform/firebird/ReadOnlyStarts.h"
#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"

void TLogonAttempt::ReadOperatorRow(int ALoginCode)
{
    // Both rights are cleared before the read, so a failing read leaves the operator without them;
    // the name and the office flag are assigned only after the commit.
    SystemDef.OPMyNumberAdm = false;
    SystemDef.OPSyouninsya = false;
    fb::TransactionGuard tr(DM->IBTransactionDEF);
    try {
        fb::Query q(&DM->IBDatabaseDEF, &DM->IBTransactionDEF);
        q.setSql(QStringLiteral("SELECT OPNAME,JIMUSHO,MYNUMBER_ADM,SHONIN FROM OPERATOR\n"
                                "WHERE (GROUPID=:GROUPID) AND (OPCODE=:OPCODE)"));
        q.paramByName(QStringLiteral("GROUPID")).setInteger(SystemDef.GROUPID);
        q.paramByName(QStringLiteral("OPCODE")).setInteger(ALoginCode);
        q.open();
        QString name;
        bool office = false, myNumber = false, approver = false;
        // Every matching row overwrites the locals, so the last row read wins; with no row the
        // name ends up empty and all three flags false.
        for (; !q.eof(); q.next()) {
            name = q.fieldByName(QStringLiteral("OPNAME")).asString();
            office = q.fieldByName(QStringLiteral("JIMUSHO")).asInteger() == 1;
            myNumber = q.fieldByName(QStringLiteral("MYNUMBER_ADM")).asInteger() == 1;
            approver = q.fieldByName(QStringLiteral("SHONIN")).asInteger() == 1;
        }
        q.close();
        tr.commit();
        // Reached only once the commit has returned, so an exception in the query or in the commit
        // changes none of these four values.
        SystemDef.OPNAME = name;
        SystemDef.OPAccount = office;
        SystemDef.OPMyNumberAdm = myNumber;
        SystemDef.OPSyouninsya = approver;
    } catch (const std::exception&) {
        // The name stays as it was; the log-on goes on without it and without rights. What
        // was started here is rolled back.
    }
}

QString TLogonAttempt::WrongOperatorText()
{
    return QStringLiteral("コードまたはパスワードが違います。\r正しいコードまたはパスワードを入力して下さい。");
}

QString TLogonAttempt::AlreadyLoggedOnText()
{
    return QStringLiteral("指定したユーザーは既にシステムへログインしているため、ログインできませんでした。");
}

TLogonAttempt::TLogonOutcome TLogonAttempt::Logon(int AOpCode, const QString& APassword)
{
    return fb::runInTransaction(DM->IBTransactionDEF, fb::EndRule::RollBack, [&] {
        int loginCode = 0, jobLevel = 0;
        const int num = LogonUserTest(AOpCode, APassword, loginCode, jobLevel);
        // NUM is mapped to an outcome: -1 and -3 have their own texts, 0 and 1 go on to TakeLogon,
        // and any other value (for example -2 or 2) is Refused.
        if (num == -1)
            return TLogonOutcome::WrongOperator;
        if (num == -3)
            return TLogonOutcome::AlreadyLoggedOn;
        if (num != 0 && num != 1)
            return TLogonOutcome::Refused;
        // The settings record is filled only for an accepted test; on every refusal
        // SystemDef.OPCODE stays 0, as LogonUserTest left it.
        TakeLogon(loginCode, jobLevel);
        return TLogonOutcome::LoggedOn;
    });
}

int TLogonAttempt::LogonUserTest(int AOpCode, const QString& APassword, int& ALoginCode, int& AJobLevel)
{
    // The test commits the system transaction, also one that was already active.
    fb::TransactionGuard tr(DM->IBTransactionDEF, fb::EndRule::RollBack, fb::Begin::Adopt);
    // Cleared before the procedure runs, so a refused or failing test leaves no operator code from
    // an earlier log-on; TakeLogon sets it again.
    SystemDef.OPCODE = 0;
    fb::Query q(&DM->IBDatabaseDEF, &DM->IBTransactionDEF);
    q.setSql(QStringLiteral(
        "SELECT NUM,LOGINCODE,JOBLEVEL FROM LOGONUSERTEST(:PCNAME,:GROUPID,:OPCODE,:APPVERSION,:PASWORD)"));
    q.paramByName(QStringLiteral("PCNAME")).setString(SystemDef.PCNAME);
    q.paramByName(QStringLiteral("GROUPID")).setInteger(SystemDef.GROUPID);
    q.paramByName(QStringLiteral("OPCODE")).setInteger(AOpCode);
    q.paramByName(QStringLiteral("APPVERSION")).setInteger(2);
    q.paramByName(QStringLiteral("PASWORD")).setString(APassword);
    q.open();
    // -1 stands when the procedure returns no row, which Logon then reports as a wrong code or
    // password; the outputs are zeroed for the same case.
    int num = -1;
    ALoginCode = AJobLevel = 0;
    if (!q.eof()) {
        num = q.fieldByName(QStringLiteral("NUM")).asInteger();
        ALoginCode = q.fieldByName(QStringLiteral("LOGINCODE")).asInteger();
        AJobLevel = q.fieldByName(QStringLiteral("JOBLEVEL")).asInteger();
    }
    q.close();
    tr.commit();
    return num;
}

void TLogonAttempt::TakeLogon(int ALoginCode, int AJobLevel)
{
    // Formed in 64 bits so the product cannot overflow int before the checked narrowing: group 3
    // and login code 15 give 3 * 10000 + 15 = 30015.
    SystemDef.OPCODE = rtl::checkedNarrow<int>(static_cast<qint64>(SystemDef.GROUPID) * 10000 + ALoginCode, "OPCODE");
    // The log-on is recorded: the operator's row is only read, in one transaction.
    fb::ReadOnlyStarts lookUp(DM->IBTransactionDEF);
    // ReadOperatorRow catches its own database errors, so the level and OPCODE2 are set even when
    // the name and rights could not be read.
    fb::runInTransaction(DM->IBTransactionDEF, fb::EndRule::Commit, [&] {
        ReadOperatorRow(ALoginCode);
        SystemDef.OPLevel = AJobLevel;
        SystemDef.OPCODE2 = ALoginCode;
    });
    // Cleared first so a value from an earlier log-on does not remain; it is set only for a
    // client-server connection whose path has a drive letter, e.g. "D:/db" gives "D:" followed by
    // PrdServerTempDir.
    SystemDef.SERVER_TEMP.clear();
    if (AppConType == bratCS && platform::DriveTable::hasDriveLetter(SystemDef.IBPATHDEF))
        SystemDef.SERVER_TEMP = SystemDef.IBPATHDEF.left(2) + PrdServerTempDir;
}
