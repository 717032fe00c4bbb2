// The list of logged-on operators, and its base that reads nothing of its own.
#include "data/LoginUserList.h"

#include "common/TransactionOrReport.h"
#include "data/DataModule.h"
#include "data/MasterListLines.h"
#include "platform/firebird/Transaction.h"

#include <stdexcept>

// Only TLoginUserListOnDef's overloads with arguments read anything; these base versions always
// throw.
void TLoginUserList::Execute() { throw std::logic_error("TLoginUserList::Execute has no reading of its own"); }

void TLoginUserList::SetTransaction()
{
    throw std::logic_error("TLoginUserList::SetTransaction has no statement of its own");
}

// Resets FOpCode but keeps FGroupID and FMySelf.
void TLoginUserList::Clear()
{
    FLoginUserListRec.clear();
    FItemString.clear();
    FItemCount = 0;
    FOpCode = 0;
}

// Returns the first row of the operator, so for an operator on two computers it gives the row with
// the first PCNAME in the result.
int TLoginUserList::GetListIndex(int AOpCode) const
{
    for (int i = 0; i < static_cast<int>(FLoginUserListRec.size()); ++i)
        if (FLoginUserListRec[i].CODE == AOpCode)
            return i;
    return -1;
}

QString TLoginUserList::ItemStrings() const { return masterlist::itemStrings(FItemString); }
QString TLoginUserList::Item(int AIndex) const { return inRange(AIndex) ? FItemString[AIndex] : QString(); }
int TLoginUserList::ItemCode(int AIndex) const { return inRange(AIndex) ? FLoginUserListRec[AIndex].CODE : 0; }
QString TLoginUserList::ItemName(int AIndex) const
{
    return inRange(AIndex) ? FLoginUserListRec[AIndex].NAME : QString();
}

// Unlike the master lists, this list reads the DEF database of DM.
TLoginUserListOnDef::TLoginUserListOnDef()
{
    FIBSQL1.setDatabase(&DM->IBDatabaseDEF);
    FIBSQL1.setTransaction(&DM->IBTransactionDEF);
}

void TLoginUserListOnDef::SetTransaction(fb::Transaction* AIBTransaction) { FIBSQL1.setTransaction(AIBTransaction); }

void TLoginUserListOnDef::Execute(int AGroupID, int AOpCode, bool AMySelf)
{
    Clear();
    FGroupID = AGroupID;
    FOpCode = AOpCode;
    FMySelf = AMySelf;
    fb::Transaction* tr = FIBSQL1.transaction();
    // Started here when not active; a failure to start counts as this operation's own.
    const bool started = !tr->inTransaction();
    try {
        // The guard commits a transaction that this call started.
        fb::TransactionGuard guard(*tr, fb::EndRule::Commit);
        QStringList sql{QStringLiteral("SELECT L.OPERATORCODE,L.PCNAME,O.OPNAME FROM LOGONUSERLIST L"),
                        QStringLiteral("INNER JOIN OPERATOR O ON(L.GROUPID=O.GROUPID AND L.OPERATORCODE=O.OPCODE)"),
                        QStringLiteral("WHERE L.GROUPID=:GROUPID")};
        // The OPCODE condition and its parameter are added under the same test, so the statement
        // never has an unbound parameter.
        if (!AMySelf)
            sql << QStringLiteral("AND L.OPCODE<>:OPCODE");
        // GROUP BY folds duplicate log-on rows of the same operator and computer into one.
        sql << QStringLiteral("GROUP BY L.OPERATORCODE,L.PCNAME,O.OPNAME") << QStringLiteral("ORDER BY L.OPERATORCODE");
        FIBSQL1.close();
        FIBSQL1.setSql(sql.join(QLatin1Char('\n')));
        FIBSQL1.paramByName(QStringLiteral("GROUPID")).setInteger(AGroupID);
        if (!AMySelf)
            FIBSQL1.paramByName(QStringLiteral("OPCODE")).setInteger(AOpCode);
        FIBSQL1.execQuery();
        while (!FIBSQL1.eof()) {
            TLoginUserListRec r;
            r.CODE = FIBSQL1.fieldByName(QStringLiteral("OPERATORCODE")).asInteger();
            r.NAME = FIBSQL1.fieldByName(QStringLiteral("OPNAME")).asString();
            r.PCNAME = FIBSQL1.fieldByName(QStringLiteral("PCNAME")).asString();
            FLoginUserListRec.push_back(r);
            FItemString << QStringLiteral("%1:%2").arg(r.CODE).arg(r.NAME);
            FIBSQL1.next();
        }
        FIBSQL1.close();
        // FItemCount is set only after all rows are read. After a failure it stays at Clear's 0,
        // and every getter returns its default even if some rows were stored.
        FItemCount = static_cast<int>(FItemString.size());
        guard.commit();
    } catch (const std::exception& e) {
        FIBSQL1.close();
        if (started) {
            pcReportFailure(e, QStringLiteral("TLoginUserListOnDef.Execute"),
                            QStringLiteral(u"ログインユーザーリストの取得に失敗しました。"));
        }
        throw;
    }
}
