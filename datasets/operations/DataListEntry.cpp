// A data-selection row's data-list entry brought into line with its folder, and the writes
// of an entry into the data list, its data set and its ini.
#include "datasets/operations/DataListEntry.h"

#include "common/ConstantTables.h"
#include "common/DateTexts.h"
#include "common/FileOperations.h"
#include "common/ProcessValues.h"
#include "common/RtlDateTime.h"
#include "common/SystemDef.h"
#include "common/TextColumns.h"
#include "data/DataInfomation.h"
#include "data/DataModule.h"
#include "datasets/lists/DataListParts.h"
#include "datasets/lists/ServerDataListRecord.h"
#include "datasets/migration/ConvertDataSet.h"

#include <QFileInfo>

#include <stdexcept>

namespace {

// Text that does not parse with the fixed format settings gives a null QDateTime; a parsed date
// gives midnight of that day.
QDateTime entryDate(const QString& AText)
{
    QDate d;
    return rtl::tryStrToDate(AText, d, FixedFormatSettings) ? rtl::atMidnight(d) : QDateTime();
}

} // namespace

// Data_Status, DataPath, Rec, NetDrive and LocalPath are not assigned here, so a damaged mark set
// earlier survives the clearing.
void fnClearDataListEntry(TDataListRec& AEntry)
{
    AEntry.RowNo = 0;
    AEntry.Group = SystemDef.GROUPID;
    AEntry.DataCode.clear();
    AEntry.DataListName.clear();
    AEntry.Shougou.clear();
    AEntry.Kikan.clear();
    AEntry.VerText.clear();
    AEntry.Nendo = 1;
    AEntry.Kishu = QDateTime();
    AEntry.Kimatu = QDateTime();
    AEntry.DataKbn = AEntry.CodeKbn = AEntry.DataLock = AEntry.KyoyuLock = AEntry.Tanto = 0;
    AEntry.VerMajor = AEntry.VerMinor = AEntry.VerRevision = AEntry.UpdateLock = 0;
    AEntry.GassanDataKbn = 0;
    AEntry.CloudShare = brcsUnUse;
    AEntry.ReadOnly = 0;
    // This comes after the zeroing above so that on the shared drive it wins: the empty-area name
    // and KyoyuLock 1 replace the cleared values.
    if (AEntry.NetDrive == 1) {
        AEntry.DataListName = dlparts::emptyAreaName();
        AEntry.KyoyuLock = 1;
    }
    // The display name follows the final name: the empty-area name on the shared drive, empty
    // elsewhere.
    AEntry.Display_DataListName = AEntry.DataListName;
}

// RowNo, DataPath, NetDrive and Data_Status are not assigned here. DataLock is always overwritten,
// but KyoyuLock can only be raised.
void fnFillDataListEntry(TDataListRec& AEntry, const TDataInfomationRec& AInfo)
{
    // The data set's identity and kinds.
    AEntry.Group = SystemDef.GROUPID;
    AEntry.DataCode = AInfo.Code;
    AEntry.Shougou = AInfo.Shougou;
    AEntry.Nendo = AInfo.Nendo;
    AEntry.DataKbn = AInfo.DataKbn;
    AEntry.CodeKbn = AInfo.CodeKbn;
    AEntry.Tanto = AInfo.Tanto;
    AEntry.VerMajor = AInfo.VerMajor;
    AEntry.VerMinor = AInfo.VerMinor;
    AEntry.VerRevision = AInfo.VerRevision;
    AEntry.VerText = AInfo.VerText;
    AEntry.UpdateLock = AInfo.UpdateLock;
    AEntry.GassanDataKbn = AInfo.GassanDataKbn;
    AEntry.CloudShare = AInfo.CloudShare;
    AEntry.ReadOnly = AInfo.ReadOnly;
    // The period from the ini's date texts.
    AEntry.Kishu = entryDate(AInfo.Kishu);
    AEntry.Kimatu = entryDate(AInfo.Kimatu);
    // An unparsed Kishu or Kimatu reaches fnDateRangeText as a null QDate. Only a std::exception
    // it throws is caught, and it leaves Kikan empty.
    try {
        AEntry.Kikan = fnDateRangeText(AEntry.Kishu.date(), AEntry.Kimatu.date());
    } catch (const std::exception&) {
        AEntry.Kikan.clear();
    }
    // A data-list lock shows its operator's number within the group.
    AEntry.DataLock = AInfo.Status == brdsLock && AInfo.OpCode != 0 ? dlparts::operatorNumber(AInfo.OpCode) : 0;
    // A shared copy this operator took stays marked taken; the mark is not cleared here.
    if (AInfo.KyoyuStatus == brksExec && AInfo.KyoyuOpCode == SystemDef.OPCODE)
        AEntry.KyoyuLock = 1;
    // A row without a name of its own shows the company name (on the shared drive also one
    // named as an empty or new area).
    if (AEntry.NetDrive != 0) {
        // A shared-drive row that fnClearDataListEntry left with the empty-area name gets the
        // company name once a data set is read into it.
        if (AEntry.DataListName.isEmpty() || AEntry.DataListName == dlparts::emptyAreaName() ||
            AEntry.DataListName == dlparts::newAreaName())
            AEntry.DataListName = AInfo.Shougou;
    } else if (AEntry.DataListName.isEmpty()) {
        AEntry.DataListName = AInfo.Shougou;
    }
    AEntry.Display_DataListName = AEntry.DataListName;
}

void fnWriteDataListRow(TDataSentakuListCtl& AList, const TDataListRec& AData)
{
    // A path that trims to empty is refused before SetAppType or the update, so the list is not
    // touched.
    if (fnTrimWide(AData.DataPath).isEmpty())
        throw EConvertInfo(QStringLiteral(u"データフォルダパスが不正です。\r処理を中止します。"));
    AList.SetAppType(AppConType);
    AList.UpdateDataListRecord(AData, 0, true);
}

bool fnRefreshListEntry(TDataSentakuListCtl& AList, TDataInfomation& AInfo, TDataInfomationRec& ALast,
                        TDataSentakuRec& AParent, int AChild, const QString& AFolder, bool ANameShown)
{
    // E is a reference into AParent. at() throws std::out_of_range when AChild is not below the
    // number of children.
    TDataListRec& E = AChild < 0 ? AParent.Data : AParent.ChildData.at(static_cast<std::size_t>(AChild));
    const QString D = dlparts::joinPath(AFolder, PrdDataFile);
    AInfo.AppType = AppConType;

    // Server kinds.
    if (AppConType != bratSA) {
        // With DM null, the data file counts as absent.
        if (DM && DM->ServerFileOperation(QStringLiteral("FExist"), D, QString())) {
            TDataInfomation::InitRecord(ALast);
            AInfo.ReadIniFile(AFolder, ALast);
            fnFillDataListEntry(E, ALast);
            fnWriteDataListRow(AList, E);
            return true;
        }
        // When the server folder has no data file and the row shows no name, nothing is written
        // and the row is reported unchanged.
        if (!ANameShown)
            return false;
        // It is the parent's entry that is cleared and written, even when AChild names a child.
        fnClearDataListEntry(AParent.Data);
        fnWriteDataListRow(AList, AParent.Data);
        return true;
    }

    // shared is the entry sent to the shared drive's list when putShared is set. changed becomes
    // false only in the branch where the data set is gone and no name is shown.
    TDataListRec shared;
    bool putShared = false;
    bool changed = true;
    if (QFileInfo::exists(D)) {
        // Stand-alone, the data file is there.
        TDataInfomation::InitRecord(ALast);
        AInfo.ReadIniFile(AFolder, ALast);
        TDataInfomationRec fromData;
        // A result other than 1 means the data set's own information could not be read; only the
        // ini was read into ALast.
        if (AInfo.GetDataInfoRec(AFolder, fromData) == 1) {
            // The data set's own information over the ini's; the ini's marks stay.
            const TDataInfomationRec ini = ALast;
            ALast = fromData;
            ALast.Status = ini.Status;
            ALast.OpCode = ini.OpCode;
            ALast.OpName = ini.OpName;
            ALast.KyoyuStatus = ini.KyoyuStatus;
            ALast.KyoyuOpCode = ini.KyoyuOpCode;
            ALast.KyoyuOpName = ini.KyoyuOpName;
            AInfo.WriteIniValue(AFolder, QStringLiteral("DATASTS"), QStringLiteral("UPDATE_LOCK"), ALast.UpdateLock,
                                false);
            AInfo.WriteIniValue(AFolder, QStringLiteral("DATASTS"), QStringLiteral("READ_ONLY"), ALast.ReadOnly, false);
            AInfo.WriteIniFile(AFolder, QStringLiteral("DATAINFO"), ALast);
            fnFillDataListEntry(E, ALast);
            fnWriteDataListRow(AList, E);
            shared = E;
            putShared = true;
            // E may be one of the children read anew here.
            fnRebuildChildEntries(AList, AInfo, AParent);
        } else {
            // Without DataHasonFlg 1 the entry is left as it was. It still goes to the shared
            // drive's list, and the row still counts as changed.
            if (SystemDef.DataHasonFlg == 1)
                E.Data_Status = brdbHason;
            shared = E;
            putShared = true;
        }
    } else {
        // Stand-alone, the data file is gone. The ini beside it goes with it, except the
        // mark of a new data set whose creation did not finish: that folder keeps it.
        const QString ini = fnDataIniFileName(AFolder);
        // Only entries on the local drive have their leftover ini removed.
        if (E.NetDrive == 0 && QFileInfo::exists(ini)) {
            TDataInfomationRec left;
            TDataInfomation::InitRecord(left);
            AInfo.ReadIniFile(AFolder, left);
            if (left.Status != brdsInit)
                fnShellDeleteDir(ini, 3, false, false);
        }
        if (ANameShown) {
            // A parent row is emptied with all its children. A child row is dropped from AParent's
            // children.
            if (AChild < 0) {
                fnClearDataListEntry(AParent.Data);
                AParent.ChildDataCnt = 0;
                AParent.ChildData.clear();
                fnWriteDataListRow(AList, AParent.Data);
                shared = AParent.Data;
                putShared = true;
            } else {
                TDataSentakuListCtl::DeleteChildData(&AParent, AChild);
            }
        } else {
            // Nothing is cleared and false is returned, yet a taken shared copy is still sent to
            // the shared drive's list below.
            shared = E;
            putShared = true;
            changed = false;
        }
    }
    // A taken shared copy goes to the shared drive's list too.
    if (putShared && shared.NetDrive == 1 && shared.KyoyuLock == 1) {
        try {
            AList.UpdateServerDataListRecord(shared, 0, true);
        } catch (...) {
            // The shared drive's list is brought into line by its next receive or send.
        }
    }
    return changed;
}

void fnRebuildChildEntries(TDataSentakuListCtl& AList, TDataInfomation& AInfo, TDataSentakuRec& AEntry)
{
    TDataSentakuRec& E = AEntry;
    // Kinds above 2, such as a child's 10, are left alone.
    if (E.Data.GassanDataKbn > 2)
        return;
    // Only a local entry, or a shared one taken by this operator (KyoyuLock 1), is rebuilt.
    if (!(E.Data.NetDrive == 0 || (E.Data.NetDrive == 1 && E.Data.KyoyuLock == 1)))
        return;
    // A damaged child stops the rebuild before anything is cleared, so the damaged child stays
    // listed.
    for (const TDataListRec& c : E.ChildData)
        if (c.Data_Status == brdbHason)
            return;
    // The children and their list records go even for kind 0. That kind then returns without any
    // children read.
    E.ChildDataCnt = 0;
    E.ChildData.clear();
    AList.DeleteDataListChildRecord(E.Data, true);
    if (E.Data.GassanDataKbn != 1 && E.Data.GassanDataKbn != 2)
        return;
    // The sub-folders are read from the local working folder. With DataPath P and LocalPath Q, L
    // is P with P replaced by Q, that is Q. The children's list paths are still built under
    // DataPath.
    QString L = E.Data.DataPath;
    if (!E.Data.LocalPath.isEmpty())
        L.replace(E.Data.DataPath, E.Data.LocalPath, Qt::CaseInsensitive);
    QStringList names;
    pcGetSubDirList(L, 1, names);
    for (const QString& N : names) {
        const QString folder = dlparts::joinPath(L, N);
        // Sub-folders without the data file are not children.
        if (!QFileInfo::exists(dlparts::joinPath(folder, PrdDataFile)))
            continue;
        TDataListRec C;
        AList.InitDataListRecord(C, dlparts::joinPath(E.Data.DataPath, N));
        C.Rec = E.Data.Rec;
        // Children are numbered from 1 in the order the sub-folders are listed. For example, the
        // third sub-folder that holds a data set gets RowNo 3, because ChildDataCnt is updated
        // after each push.
        C.RowNo = E.ChildDataCnt + 1;
        C.NetDrive = E.Data.NetDrive;
        C.KyoyuLock = E.Data.KyoyuLock;
        C.GassanDataKbn = 10;
        TDataInfomationRec I;
        if (AInfo.GetDataInfoRec(folder, I) == 1) {
            AList.DataInfoRecToDataListRec(I, C);
            // Kind 10 is set again after the conversion, so the child keeps it whatever the record
            // carries.
            C.GassanDataKbn = 10;
            fnWriteDataListRow(AList, C);
            AInfo.WriteIniValue(folder, QStringLiteral("DATASTS"), QStringLiteral("UPDATE_LOCK"), I.UpdateLock, false);
            AInfo.WriteIniValue(folder, QStringLiteral("DATASTS"), QStringLiteral("READ_ONLY"), I.ReadOnly, false);
            AInfo.WriteIniFile(folder, QStringLiteral("DATAINFO"), I);
        } else {
            // This is the unreadable case: the child is built from its ini alone and is always
            // marked damaged.
            TDataInfomation::InitRecord(I);
            AInfo.ReadIniFile(folder, I);
            AList.DataInfoRecToDataListRec(I, C);
            C.GassanDataKbn = 10;
            // An ini without a list name borrows the parent's details under the name "破損データ". Its
            // display name is the parent's list name, not that one.
            if (C.DataListName.isEmpty()) {
                C.DataListName = QStringLiteral(u"破損データ");
                C.Shougou = E.Data.Shougou;
                C.Nendo = E.Data.Nendo;
                C.Kishu = E.Data.Kishu;
                C.Kimatu = E.Data.Kimatu;
                C.Kikan = E.Data.Kikan;
                C.DataKbn = E.Data.DataKbn;
                C.CodeKbn = E.Data.CodeKbn;
                C.Tanto = E.Data.Tanto;
                C.VerMajor = E.Data.VerMajor;
                C.VerMinor = E.Data.VerMinor;
                C.VerRevision = E.Data.VerRevision;
                C.VerText = E.Data.VerText;
                C.Display_DataListName = E.Data.DataListName;
            }
            C.Data_Status = brdbHason;
            fnWriteDataListRow(AList, C);
        }
        E.ChildData.push_back(C);
        E.ChildDataCnt = static_cast<int>(E.ChildData.size());
    }
}

TDataSentakuRec fnAddDataArea(TDataSentakuListCtl& AList, const QString& AFolder)
{
    TDataSentakuRec added;
    // The names are emptied after the clearing because fnClearDataListEntry gives a shared-drive
    // entry the empty-area name.
    fnClearDataListEntry(added.Data);
    added.Data.DataListName.clear();
    added.Data.Display_DataListName.clear();
    added.Data.DataPath = AFolder;
    AList.InsertDataListRecord(added.Data, true);
    return added;
}

void fnWriteCloudShare(TDataSentakuListCtl& AList, const QString& AFolder, TDataListRec& AEntry, bool AUse)
{
    // The entry is changed first, then the ini, then the list row, so the written row carries the
    // new value.
    AEntry.CloudShare = AUse ? brcsUse : brcsUnUse;
    TDataInfomation info;
    info.AppType = AppConType;
    info.WriteIniValue(AFolder, QStringLiteral("DATAINFO"), QStringLiteral("CLOUD_SHARE"),
                       static_cast<int>(AEntry.CloudShare), false);
    fnWriteDataListRow(AList, AEntry);
}

void fnWriteRowLock(TDataSentakuListCtl& AList, TDataListRec& AEntry, int AOperator)
{
    AEntry.DataLock = AOperator;
    fnWriteDataListRow(AList, AEntry);
}

void fnWriteDataSetDetails(TDataSentakuListCtl& AList, const QString& AFolder, TDataListRec& AEntry,
                           const QString& AName, int AUpdateLock, int AReadOnly)
{
    TDataInfomationRec rec;
    // Only the name, update lock and read-only flag are set on a freshly initialised record before
    // it goes to UpdateDataInfomation with the server name.
    TDataInfomation::InitRecord(rec);
    rec.DataListName = AName;
    rec.UpdateLock = AUpdateLock;
    rec.ReadOnly = AReadOnly;
    TDataInfomation info;
    info.AppType = AppConType;
    info.UpdateDataInfomation(SystemDef.SERVERNAME, AFolder, &rec);
    // The entry takes the new values only after the data set has been updated. They are then
    // written into the ini and the shared drive's list.
    AEntry.DataListName = AName;
    AEntry.Display_DataListName = AName;
    AEntry.UpdateLock = AUpdateLock;
    AEntry.ReadOnly = AReadOnly;
    info.WriteIniValue(AFolder, QStringLiteral("DATAINFO"), QStringLiteral("DATALISTNAME"), AEntry.DataListName, false);
    info.WriteIniValue(AFolder, QStringLiteral("DATASTS"), QStringLiteral("UPDATE_LOCK"), AEntry.UpdateLock, false);
    info.WriteIniValue(AFolder, QStringLiteral("DATASTS"), QStringLiteral("READ_ONLY"), AEntry.ReadOnly, false);
    UpdateSereverDataListRecord(AList, AEntry);
}
