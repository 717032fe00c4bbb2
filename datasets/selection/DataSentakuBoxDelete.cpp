// Deleting a data set from the data-selection dialog (F5): the deletion's controller decides,
// the dialog lends it its rows, its boxes and its data list.
#include "datasets/selection/DataSentakuBox.h"

#include "common/ProcessValues.h"
#include "common/SystemDef.h"
#include "data/DataModule.h"
#include "datasets/consolidation/BunsanDataController.h"
#include "ui/GridView.h"
#include "ui/MessageBoxDialog.h"

// Deletion is run by a controller built over this dialog, and its result is returned unchanged;
// the controller calls back into the helpers below for the confirmation, the database, the folder
// and the list.
bool TDataSentakuBox::DataDelete() { return TDataDeleteController(*this).Run(); }

// Clearing FCopy matters because FuncKeySettei passes it to fnFuncKeySettei as the Copy input.
void TDataSentakuBox::EndCopyMode() { FCopy = false; }

// This is true only when the dialog was opened with the process type dsptNendoKosinCall.
bool TDataSentakuBox::ChoosingCurrentData() const { return FProcType == dsptNendoKosinCall; }

bool TDataSentakuBox::ConfirmDeletion(const QStringList& ALines)
{
    // The lines are kept in FMessageList and also become the message box's message caption, under
    // the fixed title and red main caption.
    FMessageList = ALines;
    FMessageBox->SetParentHandle(this);
    FMessageBox->ProcType = 2;
    FMessageBox->WindowTitle = QStringLiteral(u"データの削除");
    FMessageBox->MainCaption = QStringLiteral(u"選択したデータを削除します。");
    FMessageBox->MainCaptionColor = 0x0000FF;
    FMessageBox->MessageCaption = FMessageList;
    FMessageBox->AgreeCaption = QStringLiteral(u"データの削除に同意します");
    FMessageBox->SetPrepare(true);
    // Only an exec result of 1 counts as consent; any other result cancels the deletion.
    return FMessageBox->exec() == 1;
}

void TDataSentakuBox::DropDatabase(const QString& APath)
{
    // Without the data module nothing is dropped and no failure is reported.
    if (DM)
        DM->AccDatDropDatabase(SystemDef.SERVERNAME, APath);
}

bool TDataSentakuBox::RemoveDataFolder(const QString& APath)
{
    // Without the data module the folder counts as removed.
    if (!DM)
        return true;
    // On server connection kinds the delete's own result is ignored and success is reported.
    if (AppConType != bratSA) {
        DM->AccDeleteDirectory(APath, AppConType, false);
        return true;
    }
    // Stand-alone, a folder that is already gone counts as removed; otherwise the result of the
    // delete decides.
    return !DM->AccDirectoryExists(APath, AppConType) || DM->AccDeleteDirectory(APath, AppConType, false);
}

void TDataSentakuBox::ClearDeletedWork(const QString& APath) { ClearLeftoverWork(APath, true); }

void TDataSentakuBox::ParentLosesChild(const TDataSentakuRec& AParent)
{
    // The parent is rewritten with its path, data and GassanDataKbn unchanged but one child fewer;
    // for example, a parent with ChildDataCnt 3 is written with 2.
    bunsanDataController().SetGassanDataKbn(AParent.Data.LocalPath, AParent.Data, AParent.Data.GassanDataKbn,
                                            AParent.ChildDataCnt - 1);
}

bool TDataSentakuBox::RemoveListEntry(int ARow, const TDataListRec& AEntry, bool AChildren)
{
    FDataSentakuList->SetAppType(AppConType);
    // The stored record is deleted first and its result returned; the child rows are then removed
    // from the grid whatever that result was.
    const bool removed = FDataSentakuList->DeleteDataListRecord(AEntry, true);
    if (AChildren)
        RemoveChildData(ARow, true);
    return removed;
}

void TDataSentakuBox::ReloadAndFocus(const TDataListRec& AEntry)
{
    // The current top row is kept, so the list does not jump; the entry is then found again by its
    // Rec and path.
    ReloadAndLocate(cxGridView1->TopRecordIndex(), AEntry);
    cxGridView1->setFocus();
}
