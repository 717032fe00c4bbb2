// The data-list controller: the lists of the data sets on a shared drive.
#include "datasets/lists/DataSentakuListCtl.h"

#include "common/FileOperations.h"
#include "common/RtlErrors.h"
#include "common/RtlFormat.h"
#include "common/RtlNumbers.h"
#include "common/SystemDef.h"
#include "common/TextColumns.h"
#include "common/TransactionOrReport.h"
#include "datasets/lists/DataListParts.h"
#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"

#include <algorithm>

namespace {

// Put in front of the method's name in failure reports, e.g. "TDataSentakuListCtl.ServerExecute".
const QString kTagPrefix = QStringLiteral("TDataSentakuListCtl.");
const QString& kAkiRyoiki = dlparts::emptyAreaName();
const QString& kAtarashiiRyoiki = dlparts::newAreaName();

// The shared list's columns that an update writes besides the names.
const QString kServerSetLines = QStringLiteral(
    "SET PASNAME=:PASNAME,DATATYPE=:DATATYPE,CODETYPE=:CODETYPE,\n"
    "NENDO=:NENDO,KISHU=:KISHU,KIMATU=:KIMATU,DATALOCK=:DATALOCK,TANTOU=:TANTOU,\n"
    "VER_MAJOR=:VER_MAJOR,VER_MINOR1=:VER_MINOR1,VER_MINOR2=:VER_MINOR2,VER_TEXT=:VER_TEXT,\n"
    "UPDATE_LOCK=:UPDATE_LOCK,GASSAN=:GASSAN,DATACODE=:DATACODE,DATA_STATUS=:DATA_STATUS,YOBI1=:YOBI1,YOBI2=:YOBI2,"
    "YOBI3=:YOBI3");
const QString kServerInsertColumns = QStringLiteral(
    "NENDO,KISHU,KIMATU,DATALOCK,TANTOU,VER_MAJOR,VER_MINOR1,VER_MINOR2,VER_TEXT,UPDATE_LOCK,GASSAN,DATACODE,"
    "DATA_STATUS,YOBI1,YOBI2,YOBI3");
const QString kServerInsertValues = QStringLiteral(
    ":NENDO,:KISHU,:KIMATU,:DATALOCK,:TANTOU,:VER_MAJOR,:VER_MINOR1,:VER_MINOR2,:VER_TEXT,:UPDATE_LOCK,:GASSAN,"
    ":DATACODE,:DATA_STATUS,:YOBI1,:YOBI2,:YOBI3");

// True for either of the two placeholder names that the list shows for an area without a data set.
bool isEmptyAreaName(const QString& AName) { return AName == kAkiRyoiki || AName == kAtarashiiRyoiki; }

// The sub-folders of a folder in name order, so that areas and children are listed and
// numbered the same on every machine.
QStringList subFolderNames(const QString& APath)
{
    QStringList names;
    pcGetSubDirList(APath, 1, names);
    // The comparison ignores case, so "alpha" sorts before "Beta", although a case-sensitive
    // compare would put "Beta" first because 'B' < 'a'.
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return names;
}

// An area or child of a shared folder that has no data set yet.
void makeEmptyArea(TDataListRec& AData, const QString& ADataPath)
{
    AData.DataListName = kAkiRyoiki;
    AData.Nendo = 0;
    AData.Kikan = QStringLiteral(u"～");
    // NetDrive 1 marks the entry as being on the shared drive. The update and delete methods below
    // return at once, writing nothing, for NetDrive 0.
    AData.NetDrive = 1;
    AData.DataPath = ADataPath;
}

// The REC of the last row a query gives, 0 when there is none.
int lastRec(fb::Sql& ASql)
{
    int rec = 0;
    ASql.execQuery();
    // Every row is read and only the last one is kept: rows with REC 3 and then 7 give 7.
    while (!ASql.eof()) {
        rec = ASql.fieldByName(QStringLiteral("REC")).asInteger();
        ASql.next();
    }
    // The statement is closed before returning because each caller sets new SQL on the same
    // statement next.
    ASql.close();
    return rec;
}

// The REC and name of the last row a query of "REC, ENTTEXT" gives; 0 when there is none.
int lastRecAndName(fb::Sql& ASql, QString& AName)
{
    int rec = 0;
    ASql.execQuery();
    while (!ASql.eof()) {
        rec = ASql.fieldByName(QStringLiteral("REC")).asInteger();
        // AName keeps whatever the caller passed in when no row comes back.
        AName = ASql.fieldByName(QStringLiteral("ENTTEXT")).asString();
        ASql.next();
    }
    ASql.close();
    return rec;
}

// Whether an update writes the row's names: when asked to, and when the list still shows
// the area's placeholder for a data set that has come into it (a restore or a copy into a
// new area), so that the list names it without waiting for its next rebuild.
bool writesNames(int AKyoyuDataNameUpdate, const QString& AListed, const QString& AName)
{
    // Example: the row lists the empty-area placeholder and AData is named "ABC", so the names are
    // written even with flag 0. A blank or placeholder AName, or a real name that is already
    // listed, leaves the names alone unless the flag is 1.
    return AKyoyuDataNameUpdate == 1 ||
           (isEmptyAreaName(AListed) && !AName.trimmed().isEmpty() && !isEmptyAreaName(AName));
}

int countOf(fb::Sql& ASql)
{
    ASql.execQuery();
    // With no row the result is 0; otherwise the query must name its count column RECCNT.
    const int count = ASql.eof() ? 0 : ASql.fieldByName(QStringLiteral("RECCNT")).asInteger();
    ASql.close();
    return count;
}

void bindKey(fb::Sql& ASql, const QString& APath)
{
    ASql.paramByName(QStringLiteral("GROUPID")).setInteger(SystemDef.GROUPID);
    // The drive letter is taken from the path itself, so the key is the group, the path's drive
    // and the full path.
    ASql.paramByName(QStringLiteral("DRIVELETTER")).setString(dlparts::driveLetter(APath));
    ASql.paramByName(QStringLiteral("PASNAME")).setString(APath);
}

} // namespace

void TDataSentakuListCtl::GetDataDirList(const QString& APath, QStringList& AList)
{
    // The list is cleared first, so a folder without sub-folders gives an empty list.
    AList.clear();
    for (const QString& name : subFolderNames(APath)) {
        // The two excluded names are matched in upper case, so they are skipped whatever their
        // case. The remaining names keep the sorted order.
        const QString upper = name.toUpper();
        if (upper == QStringLiteral("VOSTELZAIMU_BACKUP") || upper == QStringLiteral("VUVIVOVIRARI_RIDUZO"))
            continue;
        AList << name;
    }
}

void TDataSentakuListCtl::ServerExecute(TBrKyoyuReadMode AReadMode, const QString& AKyoyuPath, TBrSortField ASortField,
                                        TBrSortType ASortType, const QString&)
{
    // The lists are cleared before anything else. The data-list mode therefore returns with empty
    // lists, and a failure leaves only what was read before it.
    Clear();
    if (FDataListMode == brdlDataList)
        return;
    const QString drive = dlparts::driveLetter(AKyoyuPath);
    try {
        fb::TransactionGuard tr(defTransaction());
        fb::Sql& q = sql1();
        auto bindDrive = [&] {
            q.paramByName(QStringLiteral("GROUPID")).setInteger(SystemDef.GROUPID);
            q.paramByName(QStringLiteral("DRIVELETTER")).setString(drive);
        };
        // In database mode the stored rows of this group and drive are read. The other branch
        // rebuilds the lists from the folders instead.
        if (AReadMode == brrmDataBase) {
            q.setSql(QStringLiteral("SELECT COUNT(REC) AS RECCNT FROM SERVERDATALIST\n"
                                    "WHERE (DRIVELETTER=:DRIVELETTER) AND (GROUPID=:GROUPID)"));
            bindDrive();
            FItemCount = countOf(q);
            // The vector is pre-sized from the count, with a negative count taken as 0. take()
            // fills it by position and grows it if more rows arrive than were counted.
            FItemList.assign(static_cast<std::size_t>(std::max(FItemCount, 0)), TDataSentakuRec());
            if (FItemCount > 0) {
                const bool desc = ASortType == brstDesc;
                // These are the rows that hold a data set: a name that is neither blank nor a
                // placeholder. The placeholders go into the SQL as quoted literals.
                const QString dataOnly =
                    rtl::format(QStringLiteral("AND (ENTTEXT<>'' AND ENTTEXT<>'%s' AND ENTTEXT<>'%s')"),
                                {kAkiRyoiki, kAtarashiiRyoiki});
                QString filter, order;
                // A sorted field lists the data sets first in the chosen order, and the second
                // query below then adds the blank and placeholder rows by path. Path, custom and
                // REC orders read all rows in one query with no filter, and custom and REC ignore
                // the direction.
                switch (ASortField) {
                case brsfName:
                    filter = dataOnly;
                    order = desc ? QStringLiteral("ORDER BY ENTTEXT DESC,PASNAME DESC")
                                 : QStringLiteral("ORDER BY ENTTEXT,PASNAME");
                    break;
                case brsfNendo:
                    filter = dataOnly;
                    order = desc ? QStringLiteral("ORDER BY NENDO DESC,PASNAME DESC")
                                 : QStringLiteral("ORDER BY NENDO,PASNAME");
                    break;
                case brsfKikan:
                    filter = dataOnly;
                    order = desc ? QStringLiteral("ORDER BY KISHU DESC,PASNAME DESC")
                                 : QStringLiteral("ORDER BY KISHU,PASNAME");
                    break;
                case brsfPath:
                    order = desc ? QStringLiteral("ORDER BY PASNAME DESC") : QStringLiteral("ORDER BY PASNAME");
                    break;
                case brsfDataVer:
                    filter = dataOnly;
                    // Ties fall back to REC, so equal versions keep a fixed order.
                    order = desc ? QStringLiteral("ORDER BY VER_MAJOR DESC,VER_MINOR1 DESC,VER_MINOR2 DESC,REC DESC")
                                 : QStringLiteral("ORDER BY VER_MAJOR,VER_MINOR1,VER_MINOR2,REC");
                    break;
                case brsfDataCode:
                    filter = dataOnly;
                    order = desc ? QStringLiteral("ORDER BY DATACODE DESC,REC DESC")
                                 : QStringLiteral("ORDER BY DATACODE,REC");
                    break;
                case brsfCustom:
                case brsfRec: order = QStringLiteral("ORDER BY PASNAME"); break;
                }
                const QString columns = selectColumns(false, true) + QStringLiteral("\nFROM SERVERDATALIST\n");
                // The position is shared by both passes, so the second query's rows follow the
                // first's: 3 data sets and 2 empty areas fill positions 0–2 and then 3–4.
                std::size_t at = 0;
                auto take = [&] {
                    q.execQuery();
                    while (!q.eof()) {
                        if (at >= FItemList.size())
                            FItemList.emplace_back();
                        readRow(q, FItemList[at].Data, true);
                        ++at;
                        q.next();
                    }
                    q.close();
                    // The count follows the vector, including any growth past the counted size.
                    FItemCount = static_cast<int>(FItemList.size());
                };
                q.setSql(columns + QStringLiteral("WHERE (DRIVELETTER=:DRIVELETTER) AND (GROUPID=:GROUPID)\n") +
                         filter + (filter.isEmpty() ? QString() : QStringLiteral("\n")) + order);
                bindDrive();
                take();
                // Only a filtered first pass leaves rows out. This second pass appends exactly the
                // rows that filter excluded, in path order.
                if (!filter.isEmpty()) {
                    q.setSql(columns +
                             rtl::format(QStringLiteral("WHERE (DRIVELETTER=:DRIVELETTER) AND (GROUPID=:GROUPID) AND "
                                                        "(ENTTEXT='' OR ENTTEXT='%s' OR ENTTEXT='%s')"),
                                         {kAkiRyoiki, kAtarashiiRyoiki}) +
                             QStringLiteral("\nORDER BY PASNAME"));
                    bindDrive();
                    take();
                }
            }
            // The drive's child rows are read with their own count query and a query ordered by
            // REC and then PASNAME. Children that share a parent's REC therefore come together.
            readChildRows(QStringLiteral("SELECT COUNT(REC) AS RECCNT FROM CHILD_SERVERDATALIST\n"
                                         "WHERE (GROUPID=:GROUPID) AND (DRIVELETTER=:DRIVELETTER)"),
                          selectColumns(true, true) +
                              QStringLiteral("\nFROM CHILD_SERVERDATALIST\n"
                                             "WHERE (GROUPID=:GROUPID) AND (DRIVELETTER=:DRIVELETTER)\n"
                                             "ORDER BY REC,PASNAME"),
                          drive);
        } else {
            // To rebuild, both lists of this group and drive are emptied inside this transaction
            // and the items are built from the folders. This branch inserts none of the new
            // entries.
            q.setSql(
                QStringLiteral("DELETE FROM SERVERDATALIST\nWHERE (GROUPID=:GROUPID) AND (DRIVELETTER=:DRIVELETTER)"));
            bindDrive();
            q.execute();
            q.close();
            q.setSql(QStringLiteral(
                "DELETE FROM CHILD_SERVERDATALIST\nWHERE (GROUPID=:GROUPID) AND (DRIVELETTER=:DRIVELETTER)"));
            bindDrive();
            q.execute();
            q.close();
            QStringList folders;
            GetDataDirList(AKyoyuPath, folders);
            FItemCount = static_cast<int>(folders.size());
            FItemList.assign(folders.size(), TDataSentakuRec());
            // Each top-level folder becomes an empty-area item, and each of its sub-folders
            // becomes an empty-area child.
            for (int i = 0; i < folders.size(); ++i) {
                TDataSentakuRec& item = FItemList[static_cast<std::size_t>(i)];
                InitDataListRecord(item.Data, QString());
                makeEmptyArea(item.Data, dlparts::joinPath(AKyoyuPath, folders[i]));
                QStringList childFolders;
                GetDataDirList(item.Data.DataPath, childFolders);
                for (int j = 0; j < childFolders.size(); ++j) {
                    TDataListRec child;
                    InitDataListRecord(child, QString());
                    makeEmptyArea(child, dlparts::joinPath(item.Data.DataPath, childFolders[j]));
                    // Children are numbered from 1 within their parent and given kind 10, which
                    // the update and delete methods treat as a child row. Example: folder A with
                    // sub-folders x and y gives x RowNo 1 and y RowNo 2.
                    child.RowNo = j + 1;
                    child.GassanDataKbn = 10;
                    item.ChildData.push_back(child);
                    // Each child is kept twice: under its item and in the flat list, whose size
                    // becomes FItemChildCount.
                    FItemChildList.push_back(child);
                }
                item.ChildDataCnt = static_cast<int>(item.ChildData.size());
            }
            FItemChildCount = static_cast<int>(FItemChildList.size());
        }
        // The commit comes only after every step has succeeded, including the rebuild's deletes.
        tr.commit();
    } catch (const std::exception& e) {
        // Failures are reported rather than thrown, so the caller gets the lists as far as they
        // were filled.
        pcReportFailure(e, kTagPrefix + QStringLiteral("ServerExecute"),
                        QStringLiteral(u"共有データリストの取得に失敗しました。"));
    }
}

bool TDataSentakuListCtl::UpdateServerDataListRecord(TDataListRec& AData, int AKyoyuDataNameUpdate, bool AErrorTrap)
{
    // An entry that is not on the shared drive counts as written, and the database is not touched.
    if (AData.NetDrive == 0)
        return true;
    // Kind 10 is a child row, which is kept in the child list.
    if (AData.GassanDataKbn == 10)
        return UpdateServerDataListChildRecord(AData, AKyoyuDataNameUpdate, AErrorTrap);
    return runInTransactionOrReport(
        defTransaction(), fb::EndRule::RollBack,
        {kTagPrefix + QStringLiteral("UpdateServerDataListRecord"),
         QStringLiteral(u"共有データリストの更新に失敗しました。"), AErrorTrap},
        [&](fb::TransactionGuard&) {
            fb::Sql& q = sql1();
            const QString key =
                QStringLiteral("WHERE (GROUPID=:GROUPID) AND (DRIVELETTER=:DRIVELETTER) AND (PASNAME=:PASNAME)");
            q.setSql(QStringLiteral("SELECT COUNT(REC) AS RECCNT FROM SERVERDATALIST\n") + key);
            bindKey(q, AData.DataPath);
            QString listed;
            // The row is found by group, drive and full path. When several rows share a path, the
            // REC and name of the last one read are used, and Rec 0 means the path is not listed.
            if (countOf(q) > 0) {
                q.setSql(QStringLiteral("SELECT REC, ENTTEXT FROM SERVERDATALIST\n") + key);
                bindKey(q, AData.DataPath);
                AData.Rec = lastRecAndName(q, listed);
            } else {
                AData.Rec = 0;
            }
            // The row is inserted or updated only while the folder exists. The delete and lock
            // steps below run either way.
            if (dlparts::folderExists(AData.DataPath)) {
                // The cloud and read-only columns are added only when FDB_V1101_CloudShare or
                // FDB_V1200_ReadOnly is set, both here and in the insert.
                const QString cloud = FDB_V1101_CloudShare ? QStringLiteral(",CLOUD=:CLOUD") : QString();
                const QString readOnly = FDB_V1200_ReadOnly ? QStringLiteral(",READ_ONLY=:READ_ONLY") : QString();
                if (AData.Rec != 0) {
                    q.setSql(
                        QStringLiteral("UPDATE SERVERDATALIST\n") + kServerSetLines +
                        (writesNames(AKyoyuDataNameUpdate, listed, AData.DataListName)
                             ? QStringLiteral("\n,ENTTEXT=:ENTTEXT,SHOUGOU=:SHOUGOU")
                             : QString()) +
                        (cloud.isEmpty() ? QString() : QStringLiteral("\n") + cloud) +
                        (readOnly.isEmpty() ? QString() : QStringLiteral("\n") + readOnly) +
                        QStringLiteral("\nWHERE (GROUPID=:GROUPID) AND (DRIVELETTER=:DRIVELETTER) AND (REC=:REC)"));
                } else {
                    // A new row gets the highest REC of this group and drive plus one: when 12 is
                    // the largest, REC becomes 13.
                    q.setSql(QStringLiteral("SELECT MAX(REC) AS RECMAX FROM SERVERDATALIST\n"
                                            "WHERE (GROUPID=:GROUPID) AND (DRIVELETTER=:DRIVELETTER)"));
                    q.paramByName(QStringLiteral("GROUPID")).setInteger(SystemDef.GROUPID);
                    q.paramByName(QStringLiteral("DRIVELETTER")).setString(dlparts::driveLetter(AData.DataPath));
                    q.execQuery();
                    const int recMax = q.eof() ? 0 : q.fieldByName(QStringLiteral("RECMAX")).asInteger();
                    q.close();
                    AData.Rec = rtl::checkedAdd(recMax, 1);
                    q.setSql(
                        QStringLiteral("INSERT INTO SERVERDATALIST(GROUPID,DRIVELETTER,REC,ENTTEXT,SHOUGOU,PASNAME,"
                                       "DATATYPE,CODETYPE,\n") +
                        kServerInsertColumns + (FDB_V1101_CloudShare ? QStringLiteral(",CLOUD") : QString()) +
                        (FDB_V1200_ReadOnly ? QStringLiteral(",READ_ONLY") : QString()) +
                        QStringLiteral(")\nVALUES(:GROUPID,:DRIVELETTER,:REC,:ENTTEXT,:SHOUGOU,:PASNAME,:DATATYPE,"
                                       ":CODETYPE,\n") +
                        kServerInsertValues + (FDB_V1101_CloudShare ? QStringLiteral(",:CLOUD") : QString()) +
                        (FDB_V1200_ReadOnly ? QStringLiteral(",:READ_ONLY") : QString()) + QStringLiteral(")"));
                }
                // bindRow fills the parameters of whichever statement, update or insert, was built
                // above.
                bindRow(q, AData);
                q.execute();
                q.close();
            }
            // A real name with neither a start nor an end date marks an area emptied of its data
            // set. The row with this REC is removed, even if it was just written.
            // fnServerEntryFromInfo leaves both dates invalid when they do not parse.
            if (!isEmptyAreaName(AData.DataListName) && !AData.Kishu.isValid() && !AData.Kimatu.isValid()) {
                // The data set was cleared out of the area.
                q.setSql(QStringLiteral("DELETE FROM SERVERDATALIST\n"
                                        "WHERE (GROUPID=:GROUPID) AND (DRIVELETTER=:DRIVELETTER) AND (REC=:REC)"));
                bindRow(q, AData);
                q.execute();
                q.close();
            }
            // Every local area holding this shared data set shows its lock.
            q.setSql(QStringLiteral("UPDATE DATALIST\nSET DATALOCK=:DATALOCK\nWHERE PASNAME=:PASNAME"));
            // This runs even when no list row was written above.
            bindRow(q, AData);
            q.execute();
            q.close();
        });
}

bool TDataSentakuListCtl::UpdateServerDataListChildRecord(TDataListRec& AData, int AKyoyuDataNameUpdate,
                                                          bool AErrorTrap)
{
    if (AData.NetDrive == 0)
        return true;
    return runInTransactionOrReport(
        defTransaction(), fb::EndRule::RollBack,
        {kTagPrefix + QStringLiteral("UpdateServerDataListChildRecord"),
         QStringLiteral(u"共有(子)データリストの更新に失敗しました。"), AErrorTrap},
        [&](fb::TransactionGuard&) {
            fb::Sql& q = sql1();
            const QString key =
                QStringLiteral("WHERE (GROUPID=:GROUPID) AND (DRIVELETTER=:DRIVELETTER) AND (PASNAME=:PASNAME)");
            q.setSql(QStringLiteral("SELECT COUNT(REC) AS RECCNT FROM CHILD_SERVERDATALIST\n") + key);
            bindKey(q, AData.DataPath);
            QString listed;
            // The lookup works as in the parent method: the last matching row's REC and name are
            // used, and 0 means the child is not listed.
            if (countOf(q) > 0) {
                q.setSql(QStringLiteral("SELECT REC, ENTTEXT FROM CHILD_SERVERDATALIST\n") + key);
                bindKey(q, AData.DataPath);
                AData.Rec = lastRecAndName(q, listed);
            } else {
                AData.Rec = 0;
            }
            // Unlike in the parent method, these pieces carry their own leading line break.
            const QString cloud = FDB_V1101_CloudShare ? QStringLiteral("\n,CLOUD=:CLOUD") : QString();
            const QString readOnly = FDB_V1200_ReadOnly ? QStringLiteral("\n,READ_ONLY=:READ_ONLY") : QString();
            // This stays true for an update. An insert is made only under a listed parent.
            bool write = true;
            if (AData.Rec != 0) {
                // A child row is identified by its parent's REC together with its ROWNO.
                q.setSql(QStringLiteral("UPDATE CHILD_SERVERDATALIST\n") + kServerSetLines +
                         (writesNames(AKyoyuDataNameUpdate, listed, AData.DataListName)
                              ? QStringLiteral("\n,ENTTEXT=:ENTTEXT,SHOUGOU=:SHOUGOU")
                              : QString()) +
                         cloud + readOnly +
                         QStringLiteral("\nWHERE (GROUPID=:GROUPID) AND (DRIVELETTER=:DRIVELETTER) AND (REC=:REC) AND "
                                        "(ROWNO=:ROWNO)"));
            } else {
                // A new child is listed under its parent's shared row, if the parent is listed.
                q.setSql(QStringLiteral("SELECT REC FROM SERVERDATALIST\n") + key);
                // The key's PASNAME is the parent folder's path, so AData.Rec becomes the parent's
                // REC. It is 0 when the parent has no row, and the child is then not inserted.
                bindKey(q, dlparts::parentFolder(AData.DataPath));
                AData.Rec = lastRec(q);
                write = AData.Rec > 0;
                q.setSql(
                    QStringLiteral("INSERT INTO CHILD_SERVERDATALIST(GROUPID,DRIVELETTER,REC,ROWNO,ENTTEXT,SHOUGOU,"
                                   "PASNAME,DATATYPE,CODETYPE,\n") +
                    kServerInsertColumns + (FDB_V1101_CloudShare ? QStringLiteral(",CLOUD") : QString()) +
                    (FDB_V1200_ReadOnly ? QStringLiteral(",READ_ONLY") : QString()) +
                    QStringLiteral(")\nVALUES(:GROUPID,:DRIVELETTER,:REC,:ROWNO,:ENTTEXT,:SHOUGOU,:PASNAME,:DATATYPE,"
                                   ":CODETYPE,\n") +
                    kServerInsertValues + (FDB_V1101_CloudShare ? QStringLiteral(",:CLOUD") : QString()) +
                    (FDB_V1200_ReadOnly ? QStringLiteral(",:READ_ONLY") : QString()) + QStringLiteral(")"));
            }
            // Unlike the parent row, the child is written without checking that its folder exists.
            if (write && AData.Rec > 0) {
                bindRow(q, AData);
                q.execute();
                q.close();
            }
            // The local child rows of this shared child show its lock.
            q.setSql(QStringLiteral("UPDATE CHILD_DATALIST\nSET DATALOCK=:DATALOCK\nWHERE PASNAME=:PASNAME"));
            bindRow(q, AData);
            q.execute();
            q.close();
        });
}

bool TDataSentakuListCtl::DeleteServerDataListChildRecord(const TDataListRec& AData, bool AErrorTrap)
{
    if (AData.NetDrive == 0)
        return true;
    // A path that is blank after fnTrimWide gives false before any transaction is started.
    if (fnTrimWide(AData.DataPath).isEmpty())
        return false;
    return runInTransactionOrReport(
        defTransaction(), fb::EndRule::RollBack,
        {kTagPrefix + QStringLiteral("DeleteServerDataListChildRecord"),
         QStringLiteral(u"共有(子)データリストの削除に失敗しました。"), AErrorTrap},
        [&](fb::TransactionGuard&) {
            fb::Sql& q = sql1();
            // A child entry deletes only its own row, matched by REC and ROWNO. Any other entry
            // deletes every child row under its REC, which means all children of that parent.
            if (AData.GassanDataKbn == 10)
                q.setSql(QStringLiteral(
                    "DELETE FROM CHILD_SERVERDATALIST\n"
                    "WHERE GROUPID=:GROUPID AND DRIVELETTER=:DRIVELETTER AND REC=:REC AND ROWNO=:ROWNO"));
            else
                q.setSql(QStringLiteral("DELETE FROM CHILD_SERVERDATALIST\n"
                                        "WHERE GROUPID=:GROUPID AND DRIVELETTER=:DRIVELETTER AND REC=:REC"));
            bindRow(q, AData);
            q.execute();
            q.close();
        });
}

QString TDataSentakuListCtl::GetServerMaxDirName(const QString& APath, int AInc)
{
    try {
        fb::TransactionGuard tr(defTransaction());
        fb::Sql& q = sql1();
        q.setSql(QStringLiteral("SELECT MAX(PASNAME) AS MAXPATH FROM SERVERDATALIST\n"
                                "WHERE (GROUPID=:GROUPID) AND (DRIVELETTER=:DRIVELETTER) AND (PASNAME LIKE :PASNAME)"));
        q.paramByName(QStringLiteral("GROUPID")).setInteger(SystemDef.GROUPID);
        q.paramByName(QStringLiteral("DRIVELETTER")).setString(dlparts::driveLetter(APath));
        q.paramByName(QStringLiteral("PASNAME")).setString(APath + QStringLiteral("\\sv%"));
        q.execQuery();
        const QString maxPath = q.eof() ? QString() : q.fieldByName(QStringLiteral("MAXPATH")).asString();
        q.close();
        tr.commit();
        // The last four characters are read as the number, giving 0 when they are not a number or
        // no path was found.
        const int last = rtl::strToIntDef(maxPath.right(4), 0);
        // Example: a largest path ending in "sv0007" with AInc 1 gives "sv0008", and no match with
        // AInc 1 gives "sv0001".
        return rtl::format(QStringLiteral("sv%.4d"), {rtl::checkedAdd(last, AInc)});
    } catch (const std::exception&) {
        // Any failure gives "sv0001", whatever AInc is, and the failure is not reported.
        return QStringLiteral("sv0001");
    }
}
