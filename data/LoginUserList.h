#pragma once

#include "platform/firebird/Statement.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace fb {
class Transaction;
}

// One logged-on operator on one computer.
struct TLoginUserListRec {
    int CODE = 0; // operator code within the group
    QString NAME; // OPNAME of OPERATOR
    QString PCNAME;
};

// The operators logged on to the system at this moment (LOGONUSERLIST of the system
// database, written by the log-on, deleted at the end of each run). The base class holds
// the rows and lines; reading them is the business of TLoginUserListOnDef. Its two
// operations without arguments stand for ones a descendant must provide: calling them is
// an error.
class TLoginUserList {
public:
    TLoginUserList() = default;
    virtual ~TLoginUserList() = default;
    TLoginUserList(const TLoginUserList&) = delete;
    TLoginUserList& operator=(const TLoginUserList&) = delete;

    // Raise std::logic_error: no reading of its own.
    virtual void Execute();
    virtual void SetTransaction();

    void Clear();
    int GetListIndex(int AOpCode) const;

    int ItemCount() const { return FItemCount; }
    QString ItemStrings() const;
    QString Item(int AIndex) const;     // empty out of range
    int ItemCode(int AIndex) const;     // 0 out of range
    QString ItemName(int AIndex) const; // empty out of range

protected:
    bool inRange(int AIndex) const { return AIndex >= 0 && AIndex < FItemCount; }

    std::vector<TLoginUserListRec> FLoginUserListRec;
    QStringList FItemString;
    int FItemCount = 0;
    // The filter of the last fill.
    int FGroupID = 0;
    int FOpCode = 0;
    bool FMySelf = false;
};

// The logged-on operators of a group read from the system database of DM (which must
// exist while the list does), optionally without the calling operator.
class TLoginUserListOnDef : public TLoginUserList {
public:
    TLoginUserListOnDef();

    // The operations of the base class stay reachable (and fail) by their own signatures.
    using TLoginUserList::Execute;
    using TLoginUserList::SetTransaction;

    // Fills the operators logged on in group AGroupID; AOpCode is the caller's full
    // operator number, whose rows are left out unless AMySelf. An operator logged on from
    // two computers has two rows; rows of operators that no longer exist are not listed.
    void Execute(int AGroupID, int AOpCode, bool AMySelf);
    void SetTransaction(fb::Transaction* AIBTransaction);

private:
    fb::Sql FIBSQL1;
};
