// The data-list controller: the child data sets of consolidated data sets.
#include "datasets/lists/DataSentakuListCtl.h"

#include "common/FileOperations.h"
#include "common/RtlFormat.h"
#include "common/SystemDef.h"
#include "common/TextColumns.h"
#include "common/TransactionOrReport.h"
#include "datasets/lists/DataListParts.h"
#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"

#include <stdexcept>

namespace {

// Failure reports are tagged with this prefix joined to the method's name.
const QString kTagPrefix = QStringLiteral("TDataSentakuListCtl.");

// The optional columns of a write, and their parameters.
QString optionalColumns(bool ACloud, bool AReadOnly)
{
    // The cloud and read-only columns exist only from certain database versions. The column list
    // and the value list must be built from the same two flags, so that both have the same length.
    return QString(ACloud ? QStringLiteral(",CLOUD") : QString()) +
           (AReadOnly ? QStringLiteral(",READ_ONLY") : QString());
}

QString optionalValues(bool ACloud, bool AReadOnly)
{
    return QString(ACloud ? QStringLiteral(",:CLOUD") : QString()) +
           (AReadOnly ? QStringLiteral(",:READ_ONLY") : QString());
}

// A LIKE pattern that matches every path below AFolder, whatever characters the folder's
// name holds: "!" escapes the pattern's own characters.
QString belowPattern(const QString& AFolder)
{
    // Each "!", "%" or "_" is prefixed with "!" so that it matches literally under ESCAPE '!'. For
    // example, "X:\S\a_b" becomes "X:\S\a!_b\%", which matches "X:\S\a_b\001" but not
    // "X:\S\axb\001". The trailing "\%" demands a delimiter after the folder, so a sibling such as
    // "X:\S\a_bc" is not matched.
    QString escaped;
    for (const QChar c : AFolder) {
        if (c == QLatin1Char('!') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            escaped += QLatin1Char('!');
        escaped += c;
    }
    return escaped + QStringLiteral("\\%");
}

} // namespace

void TDataSentakuListCtl::GetDataListChildRecord(TDataSentakuRec& ASelData, bool AErrorTrap)
{
    // Child lists are read only by the standalone app type in data-list mode. In any other case
    // ASelData is left exactly as it was.
    if (FAppType != bratSA || FDataListMode != brdlDataList)
        return;
    // Only parent kinds 1 and 2 have children. Any other kind has its child count and list
    // emptied, so children from an earlier read do not remain.
    if (ASelData.Data.GassanDataKbn != 1 && ASelData.Data.GassanDataKbn != 2) {
        ASelData.ChildDataCnt = 0;
        ASelData.ChildData.clear();
        return;
    }
    runInTransactionOrReport(
        defTransaction(), fb::EndRule::Commit,
        {kTagPrefix + QStringLiteral("GetDataListChildRecord"),
         QStringLiteral(u"(子)データリストの取得に失敗しました。"), AErrorTrap},
        [&](fb::TransactionGuard&) {
            fb::Sql& q = sql1();
            q.setSql(QStringLiteral("SELECT COUNT(REC) AS RECCNT FROM CHILD_DATALIST\n"
                                    "WHERE (REC=:REC) AND (GROUPID=:GROUPID)"));
            q.paramByName(QStringLiteral("REC")).setInteger(ASelData.Data.Rec);
            q.paramByName(QStringLiteral("GROUPID")).setInteger(SystemDef.GROUPID);
            q.execQuery();
            // The count only pre-sizes ChildData. A negative or missing count is treated as 0 by
            // the std::max below.
            ASelData.ChildDataCnt = q.eof() ? 0 : q.fieldByName(QStringLiteral("RECCNT")).asInteger();
            q.close();
            ASelData.ChildData.assign(static_cast<std::size_t>(std::max(ASelData.ChildDataCnt, 0)), TDataListRec());
            q.setSql(
                selectColumns(true, false) +
                QStringLiteral("\nFROM CHILD_DATALIST\nWHERE (REC=:REC) AND (GROUPID=:GROUPID)\nORDER BY PASNAME"));
            q.paramByName(QStringLiteral("REC")).setInteger(ASelData.Data.Rec);
            q.paramByName(QStringLiteral("GROUPID")).setInteger(SystemDef.GROUPID);
            q.execQuery();
            // The rows are written in PASNAME order from the first slot on, and each is read
            // without the whole-list treatment, so its path stays as stored.
            std::size_t i = 0;
            while (!q.eof()) {
                // A row added since the count still belongs to the data set.
                if (i >= ASelData.ChildData.size())
                    ASelData.ChildData.emplace_back();
                readRow(q, ASelData.ChildData[i], false);
                ++i;
                q.next();
            }
            q.close();
            // The count follows the vector's final size, so rows appended past the first count are
            // included.
            ASelData.ChildDataCnt = static_cast<int>(ASelData.ChildData.size());
        });
}

bool TDataSentakuListCtl::UpdateDataListChildRecord(const TDataListRec& AData, int, bool AErrorTrap)
{
    // In shared-list mode, or for app types other than standalone, nothing is written and success
    // is reported.
    if (FDataListMode == brdlKyoyuList || FAppType != bratSA)
        return true;
    // A path that is empty after trimming half- and full-width spaces writes nothing and gives
    // false.
    if (fnTrimWide(AData.DataPath).isEmpty())
        return false;
    return runInTransactionOrReport(
        defTransaction(), fb::EndRule::RollBack,
        {kTagPrefix + QStringLiteral("UpdateDataListChildRecord"),
         QStringLiteral(u"(子)データリストの更新に失敗しました。"), AErrorTrap},
        [&](fb::TransactionGuard&) {
            fb::Sql& q = sql1();
            // The count decides between an update and an insert of the row keyed by REC, ROWNO and
            // GROUPID. A second call with the same key therefore updates the row and never inserts
            // it twice.
            q.setSql(QStringLiteral("SELECT COUNT(REC) AS RECCNT FROM CHILD_DATALIST\n"
                                    "WHERE REC=:REC AND ROWNO=:ROWNO AND GROUPID=:GROUPID"));
            // bindRow sets only the parameters a statement names, so the same call binds the count
            // and the later write.
            bindRow(q, AData);
            q.execQuery();
            const int count = q.eof() ? 0 : q.fieldByName(QStringLiteral("RECCNT")).asInteger();
            q.close();
            if (count > 0) {
                q.setSql(
                    QStringLiteral("UPDATE CHILD_DATALIST\n"
                                   "SET PASNAME=:PASNAME,ENTTEXT=:ENTTEXT,SHOUGOU=:SHOUGOU,NETDRIVE=:NETDRIVE,\n"
                                   "DATATYPE=:DATATYPE,CODETYPE=:CODETYPE,NENDO=:NENDO,KISHU=:KISHU,KIMATU=:KIMATU,\n"
                                   "DATALOCK=:DATALOCK,KYOYULOCK=:KYOYULOCK,TANTOU=:TANTOU,\n"
                                   "VER_MAJOR=:VER_MAJOR,VER_MINOR1=:VER_MINOR1,VER_MINOR2=:VER_MINOR2,"
                                   "VER_TEXT=:VER_TEXT,\n"
                                   "UPDATE_LOCK=:UPDATE_LOCK,GASSAN=:GASSAN,DATACODE=:DATACODE,"
                                   "DATA_STATUS=:DATA_STATUS,YOBI1=:YOBI1,YOBI2=:YOBI2,YOBI3=:YOBI3") +
                    (FDB_V1101_CloudShare ? QStringLiteral("\n,CLOUD=:CLOUD") : QString()) +
                    (FDB_V1200_ReadOnly ? QStringLiteral("\n,READ_ONLY=:READ_ONLY") : QString()) +
                    QStringLiteral("\nWHERE REC=:REC AND ROWNO=:ROWNO AND GROUPID=:GROUPID"));
            } else {
                q.setSql(
                    QStringLiteral("INSERT INTO CHILD_DATALIST(REC,ROWNO,GROUPID,ENTTEXT,SHOUGOU,PASNAME,NETDRIVE,"
                                   "DATATYPE,CODETYPE,NENDO,\n"
                                   "KISHU,KIMATU,DATALOCK,TANTOU,VER_MAJOR,VER_MINOR1,VER_MINOR2,VER_TEXT,KYOYULOCK,"
                                   "UPDATE_LOCK,GASSAN,DATACODE,DATA_STATUS,YOBI1,YOBI2,YOBI3") +
                    optionalColumns(FDB_V1101_CloudShare, FDB_V1200_ReadOnly) +
                    QStringLiteral(")\nVALUES(:REC,:ROWNO,:GROUPID,:ENTTEXT,:SHOUGOU,:PASNAME,:NETDRIVE,:DATATYPE,"
                                   ":CODETYPE,:NENDO,\n"
                                   ":KISHU,:KIMATU,:DATALOCK,:TANTOU,:VER_MAJOR,:VER_MINOR1,:VER_MINOR2,:VER_TEXT,"
                                   ":KYOYULOCK,:UPDATE_LOCK,:GASSAN,:DATACODE,:DATA_STATUS,:YOBI1,:YOBI2,:YOBI3") +
                    optionalValues(FDB_V1101_CloudShare, FDB_V1200_ReadOnly) + QStringLiteral(")"));
            }
            // The parameters are bound again because setSql replaced the statement. The cloud and
            // read-only values are only used when the version flags added their columns.
            bindRow(q, AData);
            q.execute();
            q.close();
            // A row on a network drive is also written to the server child list. That call is made
            // with error trapping off, inside this transaction's body.
            if (AData.NetDrive == 1) {
                // The shared row takes its own number; the caller's row keeps the area's.
                TDataListRec shared = AData;
                UpdateServerDataListChildRecord(shared, 1, false);
            }
        });
}

bool TDataSentakuListCtl::DeleteDataListChildRecord(const TDataListRec& AData, bool AErrorTrap)
{
    if (FDataListMode == brdlKyoyuList || FAppType != bratSA)
        return true;
    if (fnTrimWide(AData.DataPath).isEmpty())
        return false;
    return runInTransactionOrReport(defTransaction(), fb::EndRule::RollBack,
                                    {kTagPrefix + QStringLiteral("DeleteDataListChildRecord"),
                                     QStringLiteral(u"(子)データリストの削除に失敗しました。"), AErrorTrap},
                                    [&](fb::TransactionGuard&) { deleteChildRows(AData); });
}

// Runs on the caller's open transaction and statement. It is used by DeleteDataListChildRecord,
// which supplies the transaction and the failure report.
bool TDataSentakuListCtl::deleteChildRows(const TDataListRec& AData)
{
    // Kind 10 is a single child row, and only its ROWNO is deleted. Any other kind is a parent,
    // and every child row under its REC is deleted.
    const bool child = AData.GassanDataKbn == 10;
    fb::Sql& q = sql1();
    q.setSql(child ? QStringLiteral("DELETE FROM CHILD_DATALIST\nWHERE REC=:REC AND ROWNO=:ROWNO AND GROUPID=:GROUPID")
                   : QStringLiteral("DELETE FROM CHILD_DATALIST\nWHERE REC=:REC AND GROUPID=:GROUPID"));
    bindRow(q, AData);
    q.execute();
    q.close();
    // Rows that are not on a network drive end here. Rows on a network drive also lose their
    // entries in the server child list.
    if (AData.NetDrive != 1)
        return true;
    if (child) {
        // A single child is matched by drive letter and its exact stored path.
        q.setSql(QStringLiteral("DELETE FROM CHILD_SERVERDATALIST\n"
                                "WHERE GROUPID=:GROUPID AND DRIVELETTER=:DRIVELETTER AND PASNAME=:PASNAME"));
        bindRow(q, AData);
    } else {
        // Every child folder under the parent's shared folder. The folder is a parameter, so
        // a name with an apostrophe or a pattern character matches only itself.
        q.setSql(QStringLiteral("DELETE FROM CHILD_SERVERDATALIST\n"
                                "WHERE GROUPID=:GROUPID AND DRIVELETTER=:DRIVELETTER\n"
                                "AND PASNAME LIKE :BELOW ESCAPE '!'"));
        bindRow(q, AData);
        // The pattern is built from the parent's path, so every server child entry below that
        // folder on the same drive letter is deleted.
        q.paramByName(QStringLiteral("BELOW")).setString(belowPattern(AData.DataPath));
    }
    q.execute();
    q.close();
    return true;
}

int TDataSentakuListCtl::GetGassanChildCount(int ARec) const
{
    // The count comes from FItemChildList, which is filled by Execute. Before Execute, or for a
    // number that has no children, the result is 0.
    int count = 0;
    for (const TDataListRec& child : FItemChildList)
        if (child.Rec == ARec)
            ++count;
    return count;
}

void TDataSentakuListCtl::SetChildData_DisplayDataListName(PDataSentakuRec AData)
{
    for (std::size_t i = 0; i < AData->ChildData.size(); ++i) {
        TDataListRec& child = AData->ChildData[i];
        // The printf-style "%.2d" pads to two digits. The third child named "A" shows "03 A", and
        // from the 100th child on the number has three digits.
        child.Display_DataListName =
            rtl::format(QStringLiteral("%.2d "), {static_cast<int>(i) + 1}) + child.DataListName;
    }
}

void TDataSentakuListCtl::DeleteChildData(PDataSentakuRec AData, int ACIndex)
{
    // A negative index throws before anything changes.
    if (ACIndex < 0)
        throw std::out_of_range("child index out of range");
    auto& children = AData->ChildData;
    const std::size_t from = static_cast<std::size_t>(ACIndex);
    // The later entries shift down one place over the removed one, and the list then shrinks. With
    // 4 children and index 1, entries 2 and 3 move to 1 and 2, and the count and size become 3.
    for (std::size_t i = from; i + 1 < children.size(); ++i)
        children[i] = children[i + 1];
    // The count never drops below 0, even when it was already 0.
    AData->ChildDataCnt = std::max(AData->ChildDataCnt - 1, 0);
    children.resize(std::min(children.size(), static_cast<std::size_t>(AData->ChildDataCnt)));
}

void TDataSentakuListCtl::DirChildDataList(PDataSentakuRec AData, QStringList& ADirList)
{
    // The sub-folders are listed from the data set's stored path. DirChildDataList_Local lists
    // them from the derived local path instead.
    pcGetSubDirList(AData->Data.DataPath, 0, ADirList);
}

void TDataSentakuListCtl::DirChildDataList_Local(PDataSentakuRec AData, QStringList& ADirList)
{
    pcGetSubDirList(AData->Data.LocalPath, 0, ADirList);
}
