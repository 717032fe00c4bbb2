// The children of a consolidated entry in the data list and on disk.
#include "datasets/operations/ChildDataSets.h"

#include "common/FileOperations.h"
#include "common/ProcessValues.h"
#include "common/SystemDef.h"
#include "data/DataModule.h"
#include "datasets/lists/DataListParts.h"
#include "datasets/operations/DataSetCopy.h"

namespace {

// GassanDataKbn 1 and 2 are the only kinds treated as having children; any other value, 10
// included, gives false.
bool hasChildDataSets(int AKind) { return AKind == 1 || AKind == 2; }

} // namespace

void fnForgetChildDataSets(TDataSentakuListCtl& AList, TDataSentakuRec& AParent)
{
    // Cleared before the kind test, so every entry ends with no children, and only a consolidated
    // one also loses its child records.
    AParent.ChildDataCnt = 0;
    AParent.ChildData.clear();
    if (!hasChildDataSets(AParent.Data.GassanDataKbn))
        return;
    AList.SetAppType(AppConType);
    AList.DeleteDataListChildRecord(AParent.Data, true);
}

void fnRemoveChildDataSets(TDataSentakuListCtl& AList, TDataSentakuRec& AParent)
{
    if (!hasChildDataSets(AParent.Data.GassanDataKbn)) {
        AParent.ChildDataCnt = 0;
        AParent.ChildData.clear();
        return;
    }
    QStringList folders;
    // Folders come from disk, names from the child records; with NetDrive and KyoyuLock both 1,
    // the local working folders and names are added too.
    TDataSentakuListCtl::DirChildDataList(&AParent, folders);
    QStringList listed = fnChildFolderNames(AParent, AParent.Data.DataPath);
    if (AParent.Data.NetDrive == 1 && AParent.Data.KyoyuLock == 1) {
        QStringList local;
        TDataSentakuListCtl::DirChildDataList_Local(&AParent, local);
        folders << local;
        listed << fnChildFolderNames(AParent, AParent.Data.LocalPath);
    }
    // Only what the data sets made goes: the folder of a listed child, or one that holds a
    // data set (a child the list lost). A folder the operator put there himself stays.
    QStringList children;
    for (const QString& folder : folders)
        if (listed.contains(dlparts::lastFolderName(folder), Qt::CaseInsensitive) || dlparts::holdsDataSet(folder))
            children << folder;
    // The records go before any folder, so they are gone even when DM is null and nothing is
    // deleted from disk.
    fnForgetChildDataSets(AList, AParent);
    if (DM)
        for (const QString& folder : children)
            DM->AccDeleteDirectory(folder, AppConType, false);
}

void fnHandOnChildDataSets(TDataSentakuListCtl& AList, TDataSentakuRec& ATarget, const TDataSentakuRec* ASource)
{
    if (!hasChildDataSets(ATarget.Data.GassanDataKbn)) {
        ATarget.ChildDataCnt = 0;
        ATarget.ChildData.clear();
        return;
    }
    // A null, self or non-consolidated source leaves the target's present children untouched,
    // unlike the shared variant, which clears them first.
    if (!ASource || ASource == &ATarget || !hasChildDataSets(ASource->Data.GassanDataKbn))
        return;
    // A copy first: the source is an entry of the same list as the target.
    const TDataSentakuRec source = *ASource;
    ATarget.ChildDataCnt = source.ChildDataCnt;
    ATarget.ChildData = source.ChildData;
    AList.SetAppType(AppConType);
    for (TDataListRec& child : ATarget.ChildData) {
        child.Rec = ATarget.Data.Rec;
        // Every occurrence of the source folder is replaced without case, e.g. "D:/A/c1" becomes
        // "D:/B/c1" for a paste from "D:/A" to "D:/B".
        child.DataPath.replace(source.Data.DataPath, ATarget.Data.DataPath, Qt::CaseInsensitive);
        child.LocalPath.replace(source.Data.LocalPath, ATarget.Data.LocalPath, Qt::CaseInsensitive);
        AList.UpdateDataListChildRecord(child, 0, true);
    }
}

void fnForgetSharedChildDataSets(TDataSentakuListCtl& AList, TDataSentakuRec& AParent)
{
    AParent.ChildDataCnt = 0;
    AParent.ChildData.clear();
    if (hasChildDataSets(AParent.Data.GassanDataKbn))
        AList.DeleteServerDataListChildRecord(AParent.Data, true);
}

void fnHandOnSharedChildDataSets(TDataSentakuListCtl& AList, TDataSentakuRec& ATarget, const TDataSentakuRec* ASource)
{
    // A child entry returns before anything is cleared.
    if (ATarget.Data.GassanDataKbn == 10)
        return;
    ATarget.ChildData.clear();
    ATarget.ChildDataCnt = 0;
    if (!ASource || ASource == &ATarget || !hasChildDataSets(ASource->Data.GassanDataKbn))
        return;
    const TDataSentakuRec source = *ASource;
    // Both folders lose a trailing delimiter so the source prefix is found in each child path.
    const QString from = fnExcludeDelimiter(source.Data.DataPath);
    const QString to = fnExcludeDelimiter(ATarget.Data.DataPath);
    for (const TDataListRec& child : source.ChildData) {
        TDataListRec copy = child;
        copy.Rec = ATarget.Data.Rec;
        copy.DataPath.replace(from, to, Qt::CaseInsensitive);
        AList.UpdateServerDataListRecord(copy, 0, true);
        ATarget.ChildData.push_back(copy);
    }
    // The count is taken from the copies written, not from the source's ChildDataCnt.
    ATarget.ChildDataCnt = static_cast<int>(ATarget.ChildData.size());
}
