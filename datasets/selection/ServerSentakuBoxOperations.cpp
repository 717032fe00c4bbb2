// The data operations of the shared-drive selection dialog: copying one data set over
// another area (F2, through its operations' view), adding an area (F4), deleting one (F5),
// printing the list (F8), and the public row and share-state writers.
#include "datasets/selection/ServerSentakuBox.h"
#include "datasets/selection/ServerSentakuOperationView.h"

#include "common/ConstantTables.h"
#include "common/FileOperations.h"
#include "common/Message2.h"
#include "common/ProcessValues.h"
#include "common/StringHelpers.h"
#include "common/SystemDef.h"
#include "common/TextColumns.h"
#include "data/DataComparison.h"
#include "data/DataModule.h"
#include "datasets/lists/DataListFilter.h"
#include "datasets/lists/DataListParts.h"
#include "datasets/lists/DataSetInUse.h"
#include "datasets/lists/ServerDataListRecord.h"
#include "datasets/operations/DataCopyPasteController.h"
#include "datasets/operations/DataSetCopy.h"
#include "datasets/operations/OperationMessages.h"
#include "datasets/operations/SharedCopyController.h"
#include "datasets/selection/DataSyosaiInfoBox.h"
#include "platform/DriveTable.h"
#include "ui/AnimeProgressDialog.h"
#include "ui/GridProcedures.h"
#include "ui/GridRecords.h"
#include "ui/GridView.h"
#include "ui/InputDlg.h"
#include "ui/MessageBoxDialog.h"
#include "ui/PlButton.h"
#include "ui/kit/WindowHelpers.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The cap on entries in the shared list: AddDataArea refuses a new area once the list holds this
// many, so 1999 entries still allow one more and 2000 allow none.
constexpr int kMaxAreas = 2000;

// A function-local static, so that replaceServerListPrinter and PrintDataList share one slot; it
// stays empty until a printer is put in place, and PrintDataList then reports that printing is not
// available.
std::shared_ptr<TServerListPrinter>& listPrinter()
{
    static std::shared_ptr<TServerListPrinter> printer;
    return printer;
}

} // namespace

// A blank path gives an empty result; otherwise the trailing delimiter is dropped, the path is
// mapped by platform::toLocalPath, and QDir::cleanPath removes redundant separators and "." or
// ".." parts, so two spellings of one folder compare equal.
QString fnComparableFolder(const QString& APath)
{
    if (fnTrimWide(APath).isEmpty())
        return {};
    const auto local = platform::toLocalPath(fnExcludeDelimiter(APath));
    return local ? QDir::cleanPath(*local) : QString();
}

void replaceServerListPrinter(std::shared_ptr<TServerListPrinter> APrinter) { listPrinter() = std::move(APrinter); }

bool TServerSentakuBox::InsideShare(const QString& APath) const
{
    const QString share = fnComparableFolder(FKyoyuDataPath);
    const QString path = fnComparableFolder(APath);
    // The share plus '/' is the prefix, so the shared folder itself is not inside it, and neither
    // is a sibling whose name only begins the same way (share ".../ShareDir" against
    // ".../ShareDir2"); the comparison is case-sensitive.
    return !share.isEmpty() && !path.isEmpty() && path.startsWith(share + QLatin1Char('/'));
}

bool TServerSentakuBox::ShareFolderExists() const
{
    return !FKyoyuDataPath.isEmpty() && dlparts::folderExists(FKyoyuDataPath);
}

bool TServerSentakuBox::MakeAreaFolder(const QString& AFolder)
{
    // A drive that has gone since it was chosen leaves its mount folder behind; making the
    // area "with its parents" there would put a shared folder on this machine's own disk.
    if (!ShareFolderExists() || !InsideShare(AFolder))
        return false;
    // The result is fnDirExists' answer; an exception from it counts as a failure, so callers only
    // ever see true or false.
    try {
        return fnDirExists(AFolder);
    } catch (const std::exception&) {
        return false;
    }
}

void TServerSentakuBox::FreeCopySource()
{
    // The status is cleared before the path is forgotten, because the write needs the path;
    // Pending is left as it is.
    FGate->WriteDataStatus(FCopySource.Path, brdsNone);
    FCopySource.Path.clear();
}

// --- F2: copy and paste ---------------------------------------------------------------------------

void TServerSentakuBox::F2Click()
{
    if (!FunctionKeyActive(ButtonCaption(F2), Qt::Key_F2))
        return;
    // Mode 1 takes the focused row as the source (Pending true routes CopyPasteData to the copy
    // controller); mode 2 pastes and then forgets the source path; any other mode only returns
    // focus and refreshes the keys.
    if (FFuncMode == 1) {
        FCopySource.Pending = true;
        CopyPasteData();
    } else if (FFuncMode == 2) {
        FCopySource.Pending = false;
        CopyPasteData();
        FCopySource.Path.clear();
    }
    cxGridView1->setFocus();
    UpdateFunctionKeys();
}

void TServerSentakuBox::CopyPasteData()
{
    // Pending alone chooses the controller, so F2Click must set it before this call.
    if (FCopySource.Pending) {
        TDataCopyController(*FOperationView).Run();
        return;
    }
    // The completion lives on the stack for the whole run of the paste controller.
    TSharedAreaPasteCompletion completion;
    TDataPasteController(*FOperationView, completion).Run();
}

// --- F4: a new area -----------------------------------------------------------------------------

void TServerSentakuBox::F4Click()
{
    if (!FunctionKeyActive(ButtonCaption(F4), Qt::Key_F4))
        return;
    AddDataArea();
    cxGridView1->setFocus();
    UpdateFunctionKeys();
}

void TServerSentakuBox::AddDataArea()
{
    // 1.
    if (static_cast<int>(FRows.List().size()) >= kMaxAreas) {
        fnShowOperationText(0, QStringLiteral(u"これ以上の領域追加は行えません。(最大%1件)").arg(kMaxAreas));
        return;
    }
    // 2.
    if (!FInputDlgBox)
        FInputDlgBox = new TInputDlgBox(this);
    TInputDlgBox& box = *FInputDlgBox;
    box.ProcType = 0;
    box.WindowTitle = QStringLiteral(u"データの領域追加");
    box.MainCaption = QStringLiteral(u"新しく作成するフォルダ名を入力して下さい。");
    box.MainCaptionColor = palette().color(QPalette::WindowText);
    // The proposed folder name comes from the list control for the shared folder; the operator may
    // overwrite it, up to 10 characters.
    box.InputText = FDataSentakuList->GetServerMaxDirName(FKyoyuDataPath, 1);
    box.InputMaxLength = 10;
    box.InputImeMode = TImeMode::imDisable;
    box.SetInputType(40);
    box.InputHint = QStringLiteral(u"ﾌｫﾙﾀﾞ名を指定して［OK］するとﾃﾞｰﾀ領域が追加されます。|"
                                   u"ﾌｫﾙﾀﾞ名を指定して［OK］するとﾃﾞｰﾀ領域が追加されます。");
    box.SetPrepare(true);
    // Any result other than 1 counts as a cancel, and nothing is made.
    if (box.exec() != 1)
        return;
    // 3.
    const QString name = fnTrimWide(box.InputText).toLower();
    if (name.isEmpty())
        return;
    const QString folder = QStringLiteral("%1\\%2").arg(FKyoyuDataPath, name);
    // A name that is no plain folder name ("." or "..", which would name the shared
    // folder or its parent) is refused like a folder that cannot be made.
    const bool plain = !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
                       name != QStringLiteral(".") && name != QStringLiteral("..") && InsideShare(folder);
    if (!plain) {
        fnShowOperationText(0, QStringLiteral(u"\"%1\"の作成に失敗しました。").arg(folder));
        return;
    }
    // 4.
    if (dlparts::folderExists(folder)) {
        fnShowOperationText(0, QStringLiteral(u"\"%1\"は既に作成されています。").arg(folder));
        return;
    }
    // 5.
    if (!MakeAreaFolder(folder)) {
        fnShowOperationText(0, QStringLiteral(u"\"%1\"の作成に失敗しました。").arg(folder));
        return;
    }
    // 6.
    TDataSentakuRec added;
    // DataPath is set again after fnEmptyServerEntry, so that the entry carries the new folder
    // whatever that call leaves in it.
    added.Data.DataPath = folder;
    fnEmptyServerEntry(added.Data);
    added.Data.DataListName = dlparts::newAreaName();
    added.Data.Display_DataListName = added.Data.DataListName;
    added.Data.DataPath = folder;
    // The entry is appended to the list and written through the list control before the list is
    // reread, so the reread finds the new area.
    FRows.List().push_back(added);
    fnWriteServerListRow(*FDataSentakuList, FRows.List().back().Data);
    // 7.
    ReadDataList(brrmDataBase);
    BuildGrid();
    // The new row is found by its path with letter case ignored, and its code cell is focused; if
    // no row matches, the focus stays where it was.
    for (int i = 0; i < FRows.Count(); ++i)
        if (FRows.Text(i, sscPath).compare(folder, Qt::CaseInsensitive) == 0) {
            FocusGridRecord(cxGridView1, i, sscCode, -1);
            break;
        }
    cxGridView1->setFocus();
}

// --- F5: delete -----------------------------------------------------------------------------------

void TServerSentakuBox::F5Click()
{
    if (!FunctionKeyActive(ButtonCaption(F5), Qt::Key_F5))
        return;
    DeleteData();
    cxGridView1->setFocus();
    UpdateFunctionKeys();
}

void TServerSentakuBox::DeleteData()
{
    const int row = cxGridView1->FocusedRecordIndex();
    // Child rows (consolidation kind 10) and a focus outside the rows delete nothing.
    if (row < 0 || row >= FRows.Count() || FRows.Value(row, sscGassan) == 10)
        return;
    const TDataListRec R = FRows.Entry(row);
    // 1.
    if (DM && DM->IsCloudShare(false) && R.CloudShare == brcsUse) {
        fnShowOperationText(2, QStringLiteral(u"クラウドシェアデータのため削除処理は行えません。"));
        return;
    }
    // 2.
    const QString folder = fnExcludeDelimiter(R.DataPath);
    // Only a folder whose status is none or damaged goes on; any other status (in use, being
    // copied) ends the deletion here.
    const TBrDataStatus s = FGate->CheckDataStatus(folder, false, true);
    if (s != brdsNone && s != brdsHason)
        return;
    // 3.
    if (!FGate->AskInMessageBox(
            2, QStringLiteral(u"データの削除"), QStringLiteral(u"選択中のデータを削除します。"),
            {QStringLiteral(u"【データ名】"), QStringLiteral(u"　") + FRows.Text(row, sscName), QString(),
             QStringLiteral(u"【会計期間】"), QStringLiteral(u"　") + FRows.Text(row, sscKikan), QString(),
             QStringLiteral(u"【データフォルダ】"), QStringLiteral(u"　") + FRows.Text(row, sscPath)},
            QStringLiteral(u"データの削除に同意します")))
        return;
    // Nor one that another program has open: its work would go with the files.
    if (fnRefuseDataSetInUse(folder, QStringLiteral(u"削除")))
        return;
    // 4. Only an area of the shared folder is deleted: a row whose folder lies elsewhere
    //    (or names nothing on this machine any more) deletes nothing.
    const bool deleted = InsideShare(folder) && fnShellDeleteDir(folder, 3, true, true);
    // The list is refreshed whether or not the deletion succeeded, so the grid shows what is now
    // on the drive.
    RefreshDataList();
    if (!deleted)
        fnShowOperationText(1, QStringLiteral(u"データの削除に失敗しました。\r削除処理を中止しました。"));
}

// --- F8: print -------------------------------------------------------------------------------------

void TServerSentakuBox::F8Click()
{
    if (!FunctionKeyActive(ButtonCaption(F8), Qt::Key_F8))
        return;
    PrintDataList();
    cxGridView1->setFocus();
    UpdateFunctionKeys();
}

void TServerSentakuBox::PrintDataList()
{
    // With no rows shown, nothing is printed, and the operator is told that no list is displayed.
    if (FRows.Count() == 0) {
        fnShowOperationText(2, QStringLiteral(u"共有データリストが表示されていません。"));
        return;
    }
    if (!listPrinter()) {
        fnShowOperationMessage(2, {QStringLiteral(u"共有データリストの印刷はまだ使用できません。"),
                                   QStringLiteral(u"このバージョンには含まれていません。")});
        return;
    }
    // The whole list is passed together with the indexes of the rows that passed the filter, so
    // the printout follows the current narrowing.
    listPrinter()->PrintDataList(this, FRows.List(), FRows.Output());
}

// --- Details ---------------------------------------------------------------------------------------

void TServerSentakuBox::btnDataInfoClick()
{
    const int row = cxGridView1->FocusedRecordIndex();
    if (row < 0 || row >= FRows.Count()) {
        UpdateFunctionKeys();
        return;
    }
    TDataListRec& R = FRows.Entry(row);
    TDataSyosaiInfoBox& box = *FDataSyosaiInfoBox;
    box.ProcType = 1;
    // The box gets a pointer to the list entry itself, so changes it makes land directly in the
    // dialog's rows.
    box.DataListRec = &R;
    box.DataPath = fnExcludeDelimiter(R.DataPath);
    box.Data_UpdateLock = R.UpdateLock;
    box.Data_ReadOnly = R.ReadOnly;
    box.ListName = R.DataListName;
    box.FormEnabled = false;
    box.SetPrepar(true);
    const int result = box.exec();
    // With result 1 and a status clear, the lock is cleared in the entry, in the status file and
    // in both lock columns; BeginUpdate and EndUpdate wrap the two grid writes so they appear
    // together.
    if (result == 1 && box.StatusClear) {
        R.DataLock = 0;
        FGate->WriteDataStatus(fnExcludeDelimiter(R.DataPath), brdsNone);
        cxGridView1->BeginUpdate();
        cxGridView1->DataController()->SetValue(row, sscDataLock, 0);
        cxGridView1->DataController()->SetValue(row, sscLock, 0);
        cxGridView1->EndUpdate();
        FDataSentakuList->UpdateServerDataListRecord(R, 1, true);
    } else if (result == 1) {
        FDataSentakuList->UpdateServerDataListRecord(R, 1, true);
    }
    // A rebuilt data set is handled whatever the box's result was: its status is cleared, it is
    // marked OK, written back, and the list is reread.
    if (box.SaikotikuZumi) {
        FGate->WriteDataStatus(fnExcludeDelimiter(R.DataPath), brdsNone);
        R.Data_Status = brdbOK;
        FDataSentakuList->UpdateServerDataListRecord(R, 1, true);
        RefreshDataList();
    }
    UpdateFunctionKeys();
}
