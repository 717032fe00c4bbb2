// The master snapshot and its comparison, the two directions of the account-code
// mapping, system accounts by name, the operator list of a group, generators, and the
// thin commit and rollback calls.
#include "common/FbErrorReport.h"
#include "common/RtlStrings.h"
#include "data/DataModule.h"
#include "data/SqlTextParts.h"

// Fills the Now and Final fields of the record inside one data transaction. The journal count
// comes from GetSiwakeCount, which is also handed the valid and updated-or-deleted count fields.
// The record also gets the number of KAMOKU_SZ rows with one opening-balance sum, and the latest
// RTIME of KAMOKUMST and of HOJOMST. It returns 0 on success; every failure is rethrown.
int TDM::GetNowMasterInfo(TSavedMasterInfoRec& ASavedMasterInfoRec)
{
    try {
        fb::TransactionGuard guard(IBTransactionDAT, fb::EndRule::Commit);
        ASavedMasterInfoRec.NowSiwakeCnt =
            GetSiwakeCount(QString(), ASavedMasterInfoRec.NowYukouSiwakeCnt, ASavedMasterInfoRec.NowUpDelSiwakeCnt);

        IBQACC1.close();
        // KAISISUM adds the absolute values of KISHU_KOMI and KISHU_NUKI over all rows, so
        // MasterInfoHikaku compares the opening balances as one total and not row by row.
        IBQACC1.setSql(QStringLiteral("SELECT COUNT(SCODE) AS RECCNT,SUM(F_Doubleabs(KISHU_KOMI))+"
                                      "SUM(F_Doubleabs(KISHU_NUKI)) AS KAISISUM FROM KAMOKU_SZ"));
        IBQACC1.open();
        ASavedMasterInfoRec.NowUseKamokuCnt = IBQACC1.fieldByName(QStringLiteral("RECCNT")).asInteger();
        ASavedMasterInfoRec.NowKaisizanSum = IBQACC1.fieldByName(QStringLiteral("KAISISUM")).asCurrency();

        IBQACC1.close();
        IBQACC1.setSql(QStringLiteral("SELECT MAX(RTIME) AS KTIME FROM KAMOKUMST"));
        IBQACC1.open();
        ASavedMasterInfoRec.FinalKamokuDate = IBQACC1.fieldByName(QStringLiteral("KTIME")).asDateTime();

        IBQACC1.close();
        IBQACC1.setSql(QStringLiteral("SELECT MAX(RTIME) AS HTIME FROM HOJOMST"));
        IBQACC1.open();
        ASavedMasterInfoRec.FinalHojoDate = IBQACC1.fieldByName(QStringLiteral("HTIME")).asDateTime();

        // IBQACC1 is closed before the commit, so the shared query is never left open after the
        // call.
        IBQACC1.close();
        guard.commit();
        return 0;
    } catch (const fb::Error& e) {
        IBQACC1.close();
        pcFbErrorReport(e, QStringLiteral("TDM.GetNowMasterInfo"), QString(), true);
        throw;
    } catch (...) {
        IBQACC1.close();
        throw;
    }
}

// Returns 2 when the account side differs (account count, opening-balance sum or last change of
// either master), 1 when only the journal counts differ, and 0 when all seven fields match. The
// account test runs first, so two records that differ in both the account count and the journal
// count give 2, not 1.
int TDM::MasterInfoHikaku(const TSavedMasterInfoRec& AMasterInfoRecA, const TSavedMasterInfoRec& AMasterInfoRecB)
{
    const auto& a = AMasterInfoRecA;
    const auto& b = AMasterInfoRecB;
    if (a.NowUseKamokuCnt != b.NowUseKamokuCnt || a.NowKaisizanSum != b.NowKaisizanSum ||
        a.FinalKamokuDate != b.FinalKamokuDate || a.FinalHojoDate != b.FinalHojoDate)
        return 2;
    if (a.NowSiwakeCnt != b.NowSiwakeCnt || a.NowYukouSiwakeCnt != b.NowYukouSiwakeCnt ||
        a.NowUpDelSiwakeCnt != b.NowUpDelSiwakeCnt)
        return 1;
    return 0;
}

// Looks up the system account stored in ACCDEF2 under the name AName and returns its KCODE and the
// USERCODE from KAMOKUMST. The guard is set to roll back, but a successful read commits
// explicitly.
void TDM::SetSystemCode(const QString& AName, QString& AKCODE, QString& AUSERCODE)
{
    try {
        fb::TransactionGuard guard(IBTransactionDAT, fb::EndRule::RollBack);
        IBQACC1.close();
        // The data set's reading asks for several system accounts in a row: one prepare.
        useSqlPrepared(IBQACC1, QStringLiteral("SELECT A.KCODE,K.USERCODE FROM ACCDEF2 A\n"
                                               "INNER JOIN KAMOKUMST K ON (A.KCODE=K.KCODE)\n"
                                               "WHERE A.KNAME=:NAME"));
        IBQACC1.paramByName(QStringLiteral("NAME")).setString(AName);
        IBQACC1.open();
        // No matching name clears both outputs, so callers can test AKCODE for emptiness instead
        // of catching an error.
        if (!IBQACC1.eof()) {
            AKCODE = IBQACC1.fieldByName(QStringLiteral("KCODE")).asString();
            AUSERCODE = IBQACC1.fieldByName(QStringLiteral("USERCODE")).asString();
        } else {
            AKCODE.clear();
            AUSERCODE.clear();
        }
        IBQACC1.close();
        guard.commit();
    } catch (const fb::Error& e) {
        IBQACC1.close();
        pcFbErrorReport(e, QStringLiteral("TDM.SetSystemCode"), QString(), true);
        throw;
    } catch (...) {
        IBQACC1.close();
        throw;
    }
}

namespace {

// One account code looked up by the other; raised errors carry no message.
QString mapAccountCode(TDM& dm, const QString& code, const QString& sql, const QString& param, const QString& field)
{
    // A code that is empty or only blanks returns an empty code without touching the database or
    // IBQACC1.
    if (rtl::trim(code).isEmpty())
        return {};
    try {
        fb::TransactionGuard guard(dm.IBTransactionDAT, fb::EndRule::Commit);
        fb::Query& q = dm.IBQACC1;
        q.close();
        useSqlPrepared(q, sql);
        q.paramByName(param).setString(code);
        q.open();
        // An unknown code also gives an empty string rather than an error, so callers cannot tell
        // it apart from a blank input.
        const QString answer = q.eof() ? QString() : q.fieldByName(field).asString();
        q.close();
        guard.commit();
        return answer;
    } catch (...) {
        dm.IBQACC1.close();
        throw;
    }
}

} // namespace

// USERCODE to KCODE through KAMOKUMST, e.g. the user code typed on screen to the internal code.
QString TDM::UserKcodeToKCode(const QString& AUKCode)
{
    return mapAccountCode(*this, AUKCode, QStringLiteral("SELECT KCODE FROM KAMOKUMST\nWHERE USERCODE=:USERCODE"),
                          QStringLiteral("USERCODE"), QStringLiteral("KCODE"));
}

// The reverse of UserKcodeToKCode, with the same blank and not-found rules.
QString TDM::KCodeToUserKcode(const QString& AKCode)
{
    return mapAccountCode(*this, AKCode, QStringLiteral("SELECT USERCODE FROM KAMOKUMST\nWHERE KCODE=:KCODE"),
                          QStringLiteral("KCODE"), QStringLiteral("USERCODE"));
}

QString TDM::GetOperatorList(QStringList& AOperatorList, int AGroup, const QString& ATopItem)
{
    AOperatorList.clear();
    QStringList lines;
    // Example: with ATopItem "All" and one operator 12 named N, the list is "", "12" and the text
    // is "All\r\n12:N\r\n".
    if (!ATopItem.isEmpty()) {
        AOperatorList << QString();
        lines << ATopItem;
    }
    try {
        fb::TransactionGuard guard(IBTransactionDEF, fb::EndRule::Commit);
        IBSQLDEF.close();
        IBSQLDEF.setSql(QStringLiteral("SELECT OPCODE,OPNAME FROM OPERATOR\nWHERE GROUPID=:GROUPID AND OPCODE>=10"));
        IBSQLDEF.paramByName(QStringLiteral("GROUPID")).setInteger(AGroup);
        for (IBSQLDEF.execQuery(); !IBSQLDEF.eof(); IBSQLDEF.next()) {
            const QString code = IBSQLDEF.fieldByName(QStringLiteral("OPCODE")).asString();
            AOperatorList << code;
            // "%-2s:%s": the code left-aligned in two places.
            lines << code.leftJustified(2, QLatin1Char(' ')) + QLatin1Char(':') +
                         IBSQLDEF.fieldByName(QStringLiteral("OPNAME")).asString();
        }
        guard.commit();
        IBSQLDEF.close();
    } catch (...) {
        IBSQLDEF.close();
        throw;
    }
    // Same joining as masterlist::itemStrings: each line ends with CR LF.
    QString text;
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    return text;
}

// Sets generator AGenName to AValue. The name is written into the SQL text, since an identifier
// cannot be a bound parameter, so checkSqlIdentifier checks it before the statement is built. A
// failure from that check ends the call before the query is touched.
void TDM::SetGeneratorValue(const QString& AGenName, int AValue)
{
    try {
        fb::TransactionGuard guard(IBTransactionDAT, fb::EndRule::RollBack);
        checkSqlIdentifier(AGenName, QStringLiteral("generator"));
        IBQACC1.close();
        IBQACC1.setSql(QStringLiteral("SET GENERATOR %1 TO %2").arg(AGenName).arg(AValue));
        IBQACC1.execSQL();
        guard.commit();
        IBQACC1.close();
    } catch (const fb::Error& e) {
        // Unlike GetNowMasterInfo, the report is made before closing the query; both orders end
        // with IBQACC1 closed and the error rethrown.
        pcFbErrorReport(e, QStringLiteral("TDM.SetGeneratorValue"), QString(), true);
        IBQACC1.close();
        throw;
    } catch (...) {
        IBQACC1.close();
        throw;
    }
}

// Reads the current value of generator AGenName without changing it: GEN_ID with step 0 returns
// the value as it stands. The name is checked the same way as in SetGeneratorValue.
int TDM::GetGeneratorValue(const QString& AGenName)
{
    try {
        fb::TransactionGuard guard(IBTransactionDAT, fb::EndRule::Commit);
        checkSqlIdentifier(AGenName, QStringLiteral("generator"));
        IBQACC1.close();
        IBQACC1.setSql(QStringLiteral("SELECT GEN_ID(%1, 0) AS GENID FROM RDB$DATABASE").arg(AGenName));
        IBQACC1.open();
        const int value = IBQACC1.fieldByName(QStringLiteral("GENID")).asInteger();
        guard.commit();
        IBQACC1.close();
        return value;
    } catch (const fb::Error& e) {
        pcFbErrorReport(e, QStringLiteral("TDM.GetGeneratorValue"), QString(), true);
        IBQACC1.close();
        throw;
    } catch (...) {
        IBQACC1.close();
        throw;
    }
}

// Commits or rolls back the given transaction directly, with no query closing and no error report.
void TDM::SendCommit(fb::Transaction& AIBTransaction) { AIBTransaction.commit(); }

void TDM::SendRollBack(fb::Transaction& AIBTransaction) { AIBTransaction.rollback(); }
