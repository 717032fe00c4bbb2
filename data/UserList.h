#pragma once

#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"

#include <QString>
#include <QStringList>

#include <vector>

// Branch codes an operator may use, ascending.
using TUseSitenList = QStringList;

// One operator of the system database with his permits in the open data set.
struct TUserListRec {
    int GroupID = 0;
    int CODE = 0; // code within the group; listed operators have codes from 10
    QString NAME;
    QString Password; // log-on password as stored
    int Level = 0;    // job level; 9 is never restricted to branches
    QString LevelName;
    bool Accountant = false; // operator of the accounting office; never restricted
    bool EasyMenu = false;   // uses the favourites menu
    bool SitenSettei = false;
    TUseSitenList UseSiten; // OPLICENSE of the data set
    QString DefSiten;       // OPDEFSISETU of the data set
    bool MyNumberAdm = false;
    bool SyouninsyaKbn = false; // approver
};

// The full operator number: group x 10000 + code; an OverflowError when it does not fit.
int fnOperatorNumber(int AGroupID, int ACode);

// The operators of one group (OPERATOR and LEVELNAME of the system database) with the
// operations that add, change and delete an operator together with his branch permits in
// the open data set (OPLICENSE, OPDEFSISETU). The list has its own transaction over both
// databases, so that an operator and his permits are written all or nothing (two-phase
// commit); both DM->IBDatabaseDEF and DM->IBDatabaseDAT must be connected when it starts.
// The data module must exist while the list does. User-interface thread only.
class TUserList {
public:
    TUserList();
    TUserList(const TUserList&) = delete;
    TUserList& operator=(const TUserList&) = delete;

    void Clear();
    // ADBSpace -1: both statements back to the list's own transaction; 0: the system
    // statement to AIBTransaction; any other value: the data statement to it.
    void SetTransaction(fb::Transaction* AIBTransaction, int ADBSpace);
    // Fills the operators of GroupID (codes from 10; approvers only with Syouninsya).
    void Execute();
    int GetListIndex(int AOpCode) const;
    TUserListRec GetUserInfo(int AOpCode) const;
    void InitUserInfo(TUserListRec& AUserListRec) const;
    bool InsertUser(const TUserListRec& AUserListRec);
    bool UpdateUser(int AOldOpCode, const TUserListRec& AUserListRec);
    bool DeleteUser(int AOpCode);
    // Reads the permitted branches and the default branch of that operator into his row.
    void GetSiyouSiten(int AOpCode);
    // The operator tables of the system database (level names, menu and process rights,
    // the operators, the group's SYSDEF rows) saved to a UTF-8 text file and put back
    // (UserListBackup.cpp). The restore keeps the restoring operator AOpCode (a code of
    // GroupID): his row stays and his saved settings go into SystemDef only; the file's
    // operators and settings of other groups are left out. The tables change all or
    // nothing. Failures are reported and answer false; a restore file that cannot be read
    // raises before anything changes.
    bool BackupRecored(const QString& AFile);
    bool RestoreRecored(const QString& AFile, int AOpCode);

    // Properties.
    QString TopItem() const { return FTopItem; }
    void setTopItem(const QString& v) { FTopItem = v; }
    void setGroupID(int v) { FGroupID = v; }
    bool UseFilterCombo() const { return FUseFilterCombo; }
    void setUseFilterCombo(bool v) { FUseFilterCombo = v; }
    bool Syouninsya() const { return FSyouninsya; }
    void setSyouninsya(bool v) { FSyouninsya = v; }
    int ItemCount() const { return FItemCount; }
    QString ItemStrings() const;
    // Row AIndex; outside 0..ItemCount-1 the empty text or 0.
    QString Item(int AIndex) const;
    int ItemCode(int AIndex) const;
    int ItemOpCode(int AIndex) const; // full operator number
    QString ItemName(int AIndex) const;

private:
    bool inRange(int AIndex) const { return AIndex >= 0 && AIndex < FItemCount; }
    static bool restricted(const TUserListRec& ARec) { return !ARec.Accountant && ARec.Level != 9; }
    void fill();
    void setOperatorParams(const TUserListRec& ARec);
    void InsertSiyouSiten(int ACode, const TUserListRec& ARec);
    void DeleteSiyouSiten(int ACode);
    // A write of the operator and his permits inside the system statement's transaction.
    template <class F>
    bool write(const QString& ATag, const QString& AText, F&& ABody);

    fb::Transaction FIBTransaction1;
    fb::Sql FIBSQL1;    // system database
    fb::Sql FIBSQL1Dat; // data database
    QString FTopItem;
    int FGroupID = 0;
    std::vector<TUserListRec> FUserListRec;
    QStringList FItemString;
    int FItemCount = 0;
    bool FUseFilterCombo = false;
    bool FSyouninsya = false;
};
