// A data set's deletion on its database, its folder and the work left beside it.
#include "datasets/operations/DataSetRemoval.h"

#include "common/ProcessValues.h"
#include "common/SystemDef.h"
#include "data/DataModule.h"
#include "datasets/consolidation/BunsanDataController.h"
#include "datasets/operations/DataSetCopy.h"

void TDataSetFilesRemoval::DropDatabase(const QString& APath)
{
    // Without a data module there is nothing to drop, and the call returns without doing anything.
    if (DM)
        DM->AccDatDropDatabase(SystemDef.SERVERNAME, APath);
}

bool TDataSetFilesRemoval::RemoveDataFolder(const QString& APath)
{
    // With no data module the folder counts as removed, so the deletion goes on.
    if (!DM)
        return true;
    // Off stand-alone, the removal is only requested: its result is not checked and the step
    // reports success.
    if (AppConType != bratSA) {
        DM->AccDeleteDirectory(APath, AppConType, false);
        return true;
    }
    // Stand-alone, a folder that is already gone counts as removed; only one that exists and
    // cannot be deleted gives false.
    return !DM->AccDirectoryExists(APath, AppConType) || DM->AccDeleteDirectory(APath, AppConType, false);
}

void TDataSetFilesRemoval::ClearDeletedWork(const QString& APath) { fnClearLeftoverWork(APath, true); }

void TDataSetFilesRemoval::ParentLosesChild(const TDataSentakuRec& AParent)
{
    // The parent's kind is written back unchanged and its child count one lower, e.g. 3 children
    // become 2.
    bunsanDataController().SetGassanDataKbn(AParent.Data.LocalPath, AParent.Data, AParent.Data.GassanDataKbn,
                                            AParent.ChildDataCnt - 1);
}
