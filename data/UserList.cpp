// The operator list: the operators of the group, their rights and their branches.
#include "data/UserList.h"
#include "data/DataError.h"

#include "common/RtlErrors.h"
#include "common/TransactionOrReport.h"
#include "data/DataModule.h"
#include "data/MasterListLines.h"

#include <stdexcept>

namespace {

// Column list of the operators' select; fill reads the record back by these names, and DATAPAS and
// KANSA are selected but not copied into it.
const QString kSelectColumns = QStringLiteral(
    "SELECT O.GROUPID,O.OPCODE,O.OPNAME,O.JOBLEVEL,L.NAME,O.PASWORD,O.DATAPAS,O.JIMUSHO,O.OKINIIRI,O.KANSA,"
    "O.MYNUMBER_ADM,O.SHONIN");
// The same columns for a system database made before the personal-number administrator
// and the approver existed.
const QString kSelectColumnsOld = QStringLiteral(
    "SELECT O.GROUPID,O.OPCODE,O.OPNAME,O.JOBLEVEL,L.NAME,O.PASWORD,O.DATAPAS,O.JIMUSHO,O.OKINIIRI,O.KANSA,"
    "0 AS MYNUMBER_ADM,0 AS SHONIN");
// Same filter as the count query in fill, so the reserved size and the rows read agree; operator
// codes below 10 never appear in the list.
const QString kFromWhere = QStringLiteral("FROM OPERATOR O\n"
                                          "INNER JOIN LEVELNAME L ON (O.JOBLEVEL=L.LEVELNO)\n"
                                          "WHERE (O.GROUPID=:GROUPID) AND (O.OPCODE>=10)");
// Appended only when approvers are wanted; the fallback select leaves it out, since there SHONIN
// is the constant 0 rather than a column.
const QString kApprovers = QStringLiteral("\nAND (SHONIN>0)");
// At most this many executions of the operators' select, the first with every column.
constexpr int kSelectTries = 4;

// Booleans are stored as integer columns holding 0 or 1.
int flag(bool b) { return b ? 1 : 0; }

} // namespace

// Combined operator number used by the permit tables, built with rtl's checked multiply and add;
// e.g. group 3, code 25 gives 30025.
int fnOperatorNumber(int AGroupID, int ACode) { return rtl::checkedAdd(rtl::checkedMul(AGroupID, 10000), ACode); }

// Both statements share one transaction over the settings database (the default) and the data
// database, so an OPERATOR write and its permit rows end together.
TUserList::TUserList()
{
    FIBTransaction1.params() =
        QStringList{QStringLiteral("read_committed"), QStringLiteral("rec_version"), QStringLiteral("nowait")};
    FIBTransaction1.setDefaultDatabase(&DM->IBDatabaseDEF);
    FIBTransaction1.addDatabase(&DM->IBDatabaseDAT);
    FIBSQL1.setDatabase(&DM->IBDatabaseDEF);
    FIBSQL1.setTransaction(&FIBTransaction1);
    FIBSQL1Dat.setDatabase(&DM->IBDatabaseDAT);
    FIBSQL1Dat.setTransaction(&FIBTransaction1);
}

// Records and display lines are cleared together; they stay index-aligned, so Item(i) and
// ItemCode(i) describe the same operator.
void TUserList::Clear()
{
    FUserListRec.clear();
    FItemString.clear();
    FItemCount = 0;
}

// -1 puts both statements back on the list's own transaction; 0 moves only the settings statement
// to the caller's transaction, any other value only the data statement.
void TUserList::SetTransaction(fb::Transaction* AIBTransaction, int ADBSpace)
{
    if (ADBSpace == -1) {
        FIBSQL1.setTransaction(&FIBTransaction1);
        FIBSQL1Dat.setTransaction(&FIBTransaction1);
    } else if (ADBSpace == 0) {
        FIBSQL1.setTransaction(AIBTransaction);
    } else {
        FIBSQL1Dat.setTransaction(AIBTransaction);
    }
}

// Appends after whatever Execute already put in the list; the count only sizes the reservation,
// and zero rows returns before the select runs.
void TUserList::fill()
{
    FIBSQL1.close();
    FIBSQL1.setSql(QStringLiteral("SELECT COUNT(O.GROUPID) AS RECCNT FROM OPERATOR O\n"
                                  "INNER JOIN LEVELNAME L ON (O.JOBLEVEL=L.LEVELNO)\n"
                                  "WHERE (O.GROUPID=:GROUPID) AND (O.OPCODE>=10)") +
                   (FSyouninsya ? kApprovers : QString()));
    FIBSQL1.paramByName(QStringLiteral("GROUPID")).setInteger(FGroupID);
    FIBSQL1.execQuery();
    const qint64 count = FIBSQL1.fieldByName(QStringLiteral("RECCNT")).asInt64();
    FIBSQL1.close();
    if (count <= 0)
        return;
    FUserListRec.reserve(FUserListRec.size() + static_cast<std::size_t>(count));

    QString sql = kSelectColumns + QLatin1Char('\n') + kFromWhere + (FSyouninsya ? kApprovers : QString()) +
                  QStringLiteral("\nORDER BY O.OPCODE");
    // Any failure closes the statement and switches to the old column list, which drops the
    // approver filter; after kSelectTries failures EDataError is thrown. E.g. on a database
    // without MYNUMBER_ADM the first try fails, the second lists every operator of the group.
    for (int tries = 1;; ++tries) {
        try {
            FIBSQL1.setSql(sql);
            FIBSQL1.paramByName(QStringLiteral("GROUPID")).setInteger(FGroupID);
            FIBSQL1.execQuery();
            break;
        } catch (const std::exception&) {
            FIBSQL1.close();
            if (tries >= kSelectTries)
                throw EDataError(QStringLiteral(u"OPERATORテーブル参照クエリーの作成エラー"));
            sql = kSelectColumnsOld + QLatin1Char('\n') + kFromWhere + QStringLiteral("\nORDER BY O.OPCODE");
        }
    }
    // Each row adds one record and one display line, either the filter-combo form of code and name
    // or "code:name", e.g. "25:name".
    while (!FIBSQL1.eof()) {
        auto i = [this](const char* name) { return FIBSQL1.fieldByName(QLatin1String(name)).asInteger(); };
        auto s = [this](const char* name) { return FIBSQL1.fieldByName(QLatin1String(name)).asString(); };
        TUserListRec r;
        r.GroupID = i("GROUPID");
        r.CODE = i("OPCODE");
        r.NAME = s("OPNAME");
        r.Password = s("PASWORD");
        r.Level = i("JOBLEVEL");
        r.LevelName = s("NAME");
        r.Accountant = i("JIMUSHO") != 0;
        r.EasyMenu = i("OKINIIRI") != 0;
        r.MyNumberAdm = i("MYNUMBER_ADM") != 0;
        r.SyouninsyaKbn = i("SHONIN") != 0;
        FUserListRec.push_back(r);
        FItemString << (FUseFilterCombo ? masterlist::filterComboLine({QString::number(r.CODE), r.NAME})
                                        : QStringLiteral("%1:%2").arg(r.CODE).arg(r.NAME));
        FIBSQL1.next();
    }
    FIBSQL1.close();
}

// Rebuilds from scratch: the optional top item first (level 9, the list's group), then the
// operators in code order.
void TUserList::Execute()
{
    Clear();
    if (!FTopItem.isEmpty()) {
        TUserListRec top;
        top.GroupID = FGroupID;
        top.NAME = FTopItem;
        top.Level = 9;
        FUserListRec.push_back(top);
        FItemString << (FUseFilterCombo ? masterlist::filterComboLine({FTopItem, QString()}) : FTopItem);
    }
    fb::Transaction* tr = FIBSQL1.transaction();
    // Started here when not active; a failure to start counts as this operation's own.
    const bool started = !tr->inTransaction();
    try {
        fb::TransactionGuard guard(*tr, fb::EndRule::Commit);
        fill();
        // Counts display lines, so the top item is included.
        FItemCount = static_cast<int>(FItemString.size());
        guard.commit();
    } catch (const std::exception& e) {
        FIBSQL1.close();
        // The rows read so far stay in the list.
        FItemCount = static_cast<int>(FItemString.size());
        if (started) {
            pcReportFailure(e, QStringLiteral("TUserList.Execute"),
                            QStringLiteral(u"ユーザーリストの取得に失敗しました。"));
        }
    }
}

// Linear search returning the first matching code, or -1.
int TUserList::GetListIndex(int AOpCode) const
{
    for (int i = 0; i < static_cast<int>(FUserListRec.size()); ++i)
        if (FUserListRec[i].CODE == AOpCode)
            return i;
    return -1;
}

void TUserList::InitUserInfo(TUserListRec& AUserListRec) const
{
    AUserListRec = TUserListRec();
    AUserListRec.GroupID = FGroupID;
}

// An unknown code gives a blank record carrying only the list's group.
TUserListRec TUserList::GetUserInfo(int AOpCode) const
{
    TUserListRec r;
    InitUserInfo(r);
    const int i = GetListIndex(AOpCode);
    if (i >= 0)
        r = FUserListRec[i];
    return r;
}

// Shared by insert and update; DATAPAS is always written empty and KANSA 0, whatever the record
// holds.
void TUserList::setOperatorParams(const TUserListRec& ARec)
{
    FIBSQL1.paramByName(QStringLiteral("OPNAME")).setString(ARec.NAME);
    FIBSQL1.paramByName(QStringLiteral("JOBLEVEL")).setInteger(ARec.Level);
    FIBSQL1.paramByName(QStringLiteral("PASWORD")).setString(ARec.Password);
    FIBSQL1.paramByName(QStringLiteral("DATAPAS")).setString(QString());
    FIBSQL1.paramByName(QStringLiteral("JIMUSHO")).setInteger(flag(ARec.Accountant));
    FIBSQL1.paramByName(QStringLiteral("OKINIIRI")).setInteger(flag(ARec.EasyMenu));
    FIBSQL1.paramByName(QStringLiteral("KANSA")).setInteger(0);
    FIBSQL1.paramByName(QStringLiteral("MYNUMBER_ADM")).setInteger(flag(ARec.MyNumberAdm));
    FIBSQL1.paramByName(QStringLiteral("SHONIN")).setInteger(flag(ARec.SyouninsyaKbn));
}

// Runs ABody, then re-reads the list inside the same transaction so the reload sees the change;
// true only after the commit succeeds.
template <class F>
bool TUserList::write(const QString& ATag, const QString& AText, F&& ABody)
{
    fb::Transaction* tr = FIBSQL1.transaction();
    // Started here when not active; a failure to start counts as this operation's own.
    const bool started = !tr->inTransaction();
    bool reloaded = false;
    try {
        fb::TransactionGuard guard(*tr);
        ABody();
        Execute();
        reloaded = true;
        // With the list's own transaction this commits both databases in two phases.
        guard.commit();
        return true;
    } catch (const std::exception& e) {
        FIBSQL1.close();
        FIBSQL1Dat.close();
        // A call nested in an outer transaction returns false without a report and leaves the
        // ending of that transaction to its owner.
        if (started) {
            pcReportFailure(e, ATag, AText);
            // The list was read again inside the transaction that is now undone.
            if (reloaded)
                Execute();
        }
    }
    return false;
}

// Insert binds the record's own GroupID, while update and delete bind the list's.
bool TUserList::InsertUser(const TUserListRec& AUserListRec)
{
    return write(QStringLiteral("TUserList.InsertUser"), QStringLiteral(u"ユーザーの追加に失敗しました。"), [&] {
        FIBSQL1.close();
        FIBSQL1.setSql(QStringLiteral(
            "INSERT INTO "
            "OPERATOR(GROUPID,OPCODE,OPNAME,JOBLEVEL,PASWORD,DATAPAS,JIMUSHO,OKINIIRI,KANSA,MYNUMBER_ADM,SHONIN)\n"
            "VALUES(:GROUPID,:OPCODE,:OPNAME,:JOBLEVEL,:PASWORD,:DATAPAS,:JIMUSHO,:OKINIIRI,:KANSA,:MYNUMBER_ADM,:"
            "SHONIN)"));
        FIBSQL1.paramByName(QStringLiteral("GROUPID")).setInteger(AUserListRec.GroupID);
        FIBSQL1.paramByName(QStringLiteral("OPCODE")).setInteger(AUserListRec.CODE);
        setOperatorParams(AUserListRec);
        FIBSQL1.execute();
        FIBSQL1.close();
        // Permit rows are written only for a restricted operator; the delete first clears any rows
        // already stored under the same number.
        if (restricted(AUserListRec)) {
            DeleteSiyouSiten(AUserListRec.CODE);
            InsertSiyouSiten(AUserListRec.CODE, AUserListRec);
        }
    });
}

bool TUserList::UpdateUser(int AOldOpCode, const TUserListRec& AUserListRec)
{
    return write(QStringLiteral("TUserList.UpdateUser"), QStringLiteral(u"ユーザーの更新に失敗しました。"), [&] {
        FIBSQL1.close();
        FIBSQL1.setSql(QStringLiteral(
            "UPDATE OPERATOR SET "
            "OPCODE=:NEWOPCODE,OPNAME=:OPNAME,JOBLEVEL=:JOBLEVEL,PASWORD=:PASWORD,DATAPAS=:DATAPAS,\n"
            "JIMUSHO=:JIMUSHO,OKINIIRI=:OKINIIRI,KANSA=:KANSA,MYNUMBER_ADM=:MYNUMBER_ADM,SHONIN=:SHONIN\n"
            "WHERE (GROUPID=:GROUPID) AND (OPCODE=:OLDOPCODE)"));
        // The old code selects the row and the new code replaces it, so the operator's number can
        // change.
        FIBSQL1.paramByName(QStringLiteral("GROUPID")).setInteger(FGroupID);
        FIBSQL1.paramByName(QStringLiteral("OLDOPCODE")).setInteger(AOldOpCode);
        FIBSQL1.paramByName(QStringLiteral("NEWOPCODE")).setInteger(AUserListRec.CODE);
        setOperatorParams(AUserListRec);
        FIBSQL1.execute();
        FIBSQL1.close();
        // An operator who becomes unrestricted keeps his permit rows under the old number.
        if (restricted(AUserListRec)) {
            // Rows under the old number go and rows under the new number are written, so a code
            // change carries the permits along.
            DeleteSiyouSiten(AOldOpCode);
            InsertSiyouSiten(AUserListRec.CODE, AUserListRec);
        }
    });
}

// Permit rows are removed whether the operator was restricted or not.
bool TUserList::DeleteUser(int AOpCode)
{
    return write(QStringLiteral("TUserList.DeleteUser"), QStringLiteral(u"ユーザーの削除に失敗しました。"), [&] {
        FIBSQL1.close();
        FIBSQL1.setSql(QStringLiteral("DELETE FROM OPERATOR\n"
                                      "WHERE (GROUPID=:GROUPID) AND (OPCODE=:OPCODE)"));
        FIBSQL1.paramByName(QStringLiteral("GROUPID")).setInteger(FGroupID);
        FIBSQL1.paramByName(QStringLiteral("OPCODE")).setInteger(AOpCode);
        FIBSQL1.execute();
        FIBSQL1.close();
        DeleteSiyouSiten(AOpCode);
    });
}

// One OPLICENSE row per permitted branch, then one OPDEFSISETU row for the default branch, all
// under the combined number; with no branches only the default row is written.
void TUserList::InsertSiyouSiten(int ACode, const TUserListRec& ARec)
{
    const int number = fnOperatorNumber(FGroupID, ACode);
    FIBSQL1Dat.close();
    FIBSQL1Dat.setSql(QStringLiteral("INSERT INTO OPLICENSE(OPCODE,SCODE)\n"
                                     "VALUES(:OPCODE,:SCODE)"));
    for (const QString& scode : ARec.UseSiten) {
        // Parameters are bound again on every pass before each execution.
        FIBSQL1Dat.paramByName(QStringLiteral("OPCODE")).setInteger(number);
        FIBSQL1Dat.paramByName(QStringLiteral("SCODE")).setString(scode);
        FIBSQL1Dat.execute();
    }
    FIBSQL1Dat.setSql(QStringLiteral("INSERT INTO OPDEFSISETU(OPCODE,SCODE)\n"
                                     "VALUES(:OPCODE,:SCODE)"));
    FIBSQL1Dat.paramByName(QStringLiteral("OPCODE")).setInteger(number);
    FIBSQL1Dat.paramByName(QStringLiteral("SCODE")).setString(ARec.DefSiten);
    FIBSQL1Dat.execute();
    FIBSQL1Dat.close();
}

void TUserList::DeleteSiyouSiten(int ACode)
{
    const int number = fnOperatorNumber(FGroupID, ACode);
    FIBSQL1Dat.close();
    // The table names come from this fixed pair, never from input.
    for (const QString& table : {QStringLiteral("OPLICENSE"), QStringLiteral("OPDEFSISETU")}) {
        FIBSQL1Dat.setSql(QStringLiteral("DELETE FROM %1\n"
                                         "WHERE (OPCODE=:OPCODE)")
                              .arg(table));
        FIBSQL1Dat.paramByName(QStringLiteral("OPCODE")).setInteger(number);
        FIBSQL1Dat.execute();
    }
    FIBSQL1Dat.close();
}

// Fills the branches of a listed operator in place; an unknown code does nothing. Unlike Execute,
// a failure is rethrown after the report.
void TUserList::GetSiyouSiten(int AOpCode)
{
    const int index = GetListIndex(AOpCode);
    if (index < 0)
        return;
    // A reference into the records, usable because nothing in this method adds to or removes from
    // them.
    TUserListRec& row = FUserListRec[static_cast<std::size_t>(index)];
    fb::Transaction* tr = FIBSQL1Dat.transaction();
    // Started here when not active; a failure to start counts as this operation's own.
    const bool started = !tr->inTransaction();
    try {
        fb::TransactionGuard guard(*tr, fb::EndRule::Commit);
        const int number = fnOperatorNumber(FGroupID, AOpCode);
        row.UseSiten.clear();
        row.DefSiten.clear();
        FIBSQL1Dat.close();
        FIBSQL1Dat.setSql(QStringLiteral("SELECT COUNT(OPCODE) AS RECCNT FROM OPLICENSE\n"
                                         "WHERE (OPCODE=:OPCODE)"));
        FIBSQL1Dat.paramByName(QStringLiteral("OPCODE")).setInteger(number);
        FIBSQL1Dat.execQuery();
        // The count only sizes the reservation of UseSiten.
        row.UseSiten.reserve(static_cast<int>(FIBSQL1Dat.fieldByName(QStringLiteral("RECCNT")).asInt64()));
        FIBSQL1Dat.close();
        FIBSQL1Dat.setSql(QStringLiteral("SELECT SCODE FROM OPLICENSE\n"
                                         "WHERE (OPCODE=:OPCODE)\n"
                                         "ORDER BY SCODE"));
        FIBSQL1Dat.paramByName(QStringLiteral("OPCODE")).setInteger(number);
        FIBSQL1Dat.execQuery();
        while (!FIBSQL1Dat.eof()) {
            row.UseSiten << FIBSQL1Dat.fieldByName(QStringLiteral("SCODE")).asString();
            FIBSQL1Dat.next();
        }
        FIBSQL1Dat.close();
        FIBSQL1Dat.setSql(QStringLiteral("SELECT SCODE FROM OPDEFSISETU\n"
                                         "WHERE (OPCODE=:OPCODE)"));
        FIBSQL1Dat.paramByName(QStringLiteral("OPCODE")).setInteger(number);
        FIBSQL1Dat.execQuery();
        // With several default rows the last one read wins; with none DefSiten stays empty.
        while (!FIBSQL1Dat.eof()) {
            row.DefSiten = FIBSQL1Dat.fieldByName(QStringLiteral("SCODE")).asString();
            FIBSQL1Dat.next();
        }
        FIBSQL1Dat.close();
        guard.commit();
    } catch (const std::exception& e) {
        FIBSQL1Dat.close();
        if (started) {
            pcReportFailure(e, QStringLiteral("TUserList.GetSiyouSiten"),
                            QStringLiteral(u"使用支店情報の取得に失敗しました。"));
        }
        throw;
    }
}

QString TUserList::ItemStrings() const { return masterlist::itemStrings(FItemString); }
// When inRange rejects the index these give an empty string or 0.
QString TUserList::Item(int AIndex) const { return inRange(AIndex) ? FItemString[AIndex] : QString(); }
int TUserList::ItemCode(int AIndex) const { return inRange(AIndex) ? FUserListRec[AIndex].CODE : 0; }
QString TUserList::ItemName(int AIndex) const { return inRange(AIndex) ? FUserListRec[AIndex].NAME : QString(); }

// Uses the row's own group, so the top item gives its group times 10000 plus its code.
int TUserList::ItemOpCode(int AIndex) const
{
    return inRange(AIndex) ? fnOperatorNumber(FUserListRec[AIndex].GroupID, FUserListRec[AIndex].CODE) : 0;
}
