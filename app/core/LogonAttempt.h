#pragma once

// The one log-on attempt, the same for the log-on dialog and for a run without screens.

#include <QString>

class TLogonAttempt {
public:
    // The log-on check on the data module's connected system database: LOGONUSERTEST for
    // the operator code and password as typed, in the system transaction (started when it
    // was not active, committed). Answers NUM (0 or 1 accepted, -1 wrong code or password,
    // -3 logged on elsewhere); LOGINCODE and JOBLEVEL come back in the arguments. Database
    // errors reach the caller.
    static int LogonUserTest(int AOpCode, const QString& APassword, int& ALoginCode, int& AJobLevel);
    // The settings record after an accepted log-on: OPCODE, OPNAME, OPLevel, OPAccount,
    // OPCODE2, the operator's rights and SERVER_TEMP.
    static void TakeLogon(int ALoginCode, int AJobLevel);

    // One log-on attempt: the test above, then, when it accepts, the settings record. Runs
    // under a writer's guard of the system transaction, so a database error (which reaches
    // the caller) leaves nothing of its own open and never ends a transaction the caller
    // holds.
    enum class TLogonOutcome { LoggedOn, WrongOperator, AlreadyLoggedOn, Refused };
    static TLogonOutcome Logon(int AOpCode, const QString& APassword);
    // The texts of a wrong code or password, and of an operator logged on elsewhere.
    static QString WrongOperatorText();
    static QString AlreadyLoggedOnText();

private:
    // The operator's name, office flag and rights from one reading of his row; a failure
    // leaves the name as it was and gives no rights.
    static void ReadOperatorRow(int ALoginCode);
};
