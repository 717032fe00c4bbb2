// The data-selection dialog as the view of its operations: each answer is the dialog's rows,
// boxes, progress window or list; what to do and in which order is the controllers' part.
#include "datasets/selection/DataSentakuOperationView.h"

#include "comm/DataTusinForm.h"
#include "common/ConstantTables.h"
#include "common/FileFailureReason.h"
#include "common/FileOperations.h"
#include "common/ProcessValues.h"
#include "common/ProgramSeams.h"
#include "common/SystemDef.h"
#include "data/BackupRestoreThread.h"
#include "data/DataInfomation.h"
#include "data/DataModule.h"
#include "datasets/lists/DataListParts.h"
#include "datasets/lists/DataSetInUse.h"
#include "datasets/migration/ConvertDataSet.h"
#include "datasets/operations/ChildDataSets.h"
#include "datasets/operations/DataListEntry.h"
#include "datasets/operations/DataRestoreController.h"
#include "datasets/operations/DataSaveController.h"
#include "datasets/operations/DataSentakuCopyRules.h"
#include "datasets/operations/DataSetCopy.h"
#include "datasets/operations/NewDataFolder.h"
#include "datasets/operations/OperationMessages.h"
#include "datasets/selection/DataMochidashiBox.h"
#include "datasets/selection/DataSentakuBox.h"
#include "datasets/selection/FileOperationBox.h"
#include "datasets/selection/FileOperationBoxEx1.h"
#include "datasets/selection/ServerSentakuBox.h"
#include "platform/PrivateFolder.h"
#include "ui/AnimeProgressDialog.h"
#include "ui/GridProcedures.h"
#include "ui/GridRecords.h"
#include "ui/GridView.h"
#include "ui/MessageBoxDialog.h"
#include "ui/PlugInFormRegistry.h"
#include "ui/kit/WindowHelpers.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <memory>
#include <stdexcept>

namespace {

// The operation's name passed both to the in-use refusal and to the destination check, so both
// speak of the same paste.
const QString kPasteName = QStringLiteral(u"貼り付け");
// Thrown as an EConvertInfo by PasteAgreed when target and source folders lie one inside the
// other.
const QString kPasteInsideSource = QStringLiteral(u"貼付先にコピー元のパスが含まれています。処理を中断します。");
// The default first line of a failed copy's notice, used when the copy reports no text of its own.
const QString kPasteCopyFailed = QStringLiteral(u"データのコピーに失敗しました。");
const QString kCopyTargetKept = QStringLiteral(u"貼り付け先のデータは変更されていません。");

// The information box with up to three lines.
void copyPasteInformation(const QStringList& ALines, int AKind = 2) { fnShowOperationMessage(AKind, ALines); }

// Only kinds 1 and 2 count as consolidated; 0, the child kind 10 and any other value do not.
bool isConsolidatedKind(int AKind) { return AKind == 1 || AKind == 2; }

} // namespace

// --- What the dialog answers with its own members -------------------------------------------------

int TDataSentakuOperationView::FocusedRow() const { return m_box.Grid().FocusedRow(); }
// A copy taken through the grid; RowEntry below gives a reference into the rows instead, so
// changes made through it stay in the list.
TDataListRec TDataSentakuOperationView::GetRowData(int ARow) const { return m_box.Grid().Entry(ARow); }
QString TDataSentakuOperationView::GetRowDataPath(int ARow) const { return m_box.Grid().DataPath(ARow); }
void TDataSentakuOperationView::DataListRefresh(int ARow) { m_box.DataListRefresh(ARow); }
int TDataSentakuOperationView::ShowConfirmation(const QStringList& ALines, bool AYesNo)
{
    // Kind 3 is the question box; its answer is returned as a number, with 1 read as agreement by
    // the callers in this file.
    return fnShowOperationMessage(3, ALines, AYesNo);
}
int TDataSentakuOperationView::ShowDestructiveQuestion(const QStringList& ALines)
{
    // The same question box as ShowConfirmation, differing only in the fourth argument to
    // fnShowOperationMessage.
    return fnShowOperationMessage(3, ALines, false, true);
}
void TDataSentakuOperationView::ShowInformation(const QString& ALine1, const QString& ALine2)
{
    // Kind 2 is the information box, the same kind copyPasteInformation uses by default.
    fnShowOperationMessage(2, {ALine1, ALine2});
}
int TDataSentakuOperationView::GetParentRow(int ARow) const { return m_box.Grid().ParentRow(ARow); }
TDataListRec& TDataSentakuOperationView::RowEntry(int ARow) { return m_box.Rows().Entry(ARow); }
void TDataSentakuOperationView::FuncKeySettei() { m_box.FuncKeySettei(); }
void TDataSentakuOperationView::NotAvailable(const QString& AWhat) { m_box.NotAvailable(AWhat); }
TBrDataStatus TDataSentakuOperationView::CheckDataStatus(const QString& APath, bool AShowNoData, bool AShowMessage)
{
    return m_box.Gate().CheckDataStatus(APath, AShowNoData, AShowMessage);
}
void TDataSentakuOperationView::WriteDataStatus(const QString& APath, TBrDataStatus AStatus)
{
    m_box.Gate().WriteDataStatus(APath, AStatus);
}
void TDataSentakuOperationView::SetServerLock(int ARow, bool AOn)
{
    // The operator's number within his group while the operation runs on the row.
    if (AppConType == bratSA)
        return;
    // On, the lock holds the operator number from OPCODE; off, it holds 0. CloudReceive and
    // CopyDataSet clear it on their exception paths too, so a lock is not left behind.
    fnWriteRowLock(m_box.ListCtl(), m_box.Rows().Entry(ARow), AOn ? dlparts::operatorNumber(SystemDef.OPCODE) : 0);
}

// Made on first use and kept in m_cloudLink, so every later call gets the same link.
TDataSentakuCloudLink& TDataSentakuOperationView::CloudLink()
{
    if (!m_cloudLink)
        m_cloudLink = newDataTusinCloudLink(&m_box);
    return *m_cloudLink;
}
bool TDataSentakuOperationView::RunBackupRestoreThread(TBackupRestoreThread& AThread)
{
    // Resume starts the thread. The loop then polls TerminatedFlg every 300 ms, and Result is read
    // only after the thread has ended.
    AThread.Resume();
    while (!AThread.TerminatedFlg())
        fnWaitTime(300);
    return AThread.Result();
}
void TDataSentakuOperationView::ShowBackupRestoreError(const TBackupRestoreThread& AThread)
{
    // The thread's two error lines are joined with '\r' into one warning that offers only a Yes
    // button.
    platform::showMessage(platform::MessageKind::Warning,
                          AThread.ErrInfomation().ErrMessage1 + QLatin1Char('\r') + AThread.ErrInfomation().ErrMessage2,
                          {platform::MbYes});
}
bool TDataSentakuOperationView::CheckDestData(const QString& ASyoriName, const TDataInfomationRec& AInfo,
                                              const QString& APath)
{
    return m_box.Gate().CheckDestData(ASyoriName, AInfo, APath);
}
TDataListRec& TDataSentakuOperationView::ComparedEntry() { return m_box.CopySource().Entry; }
bool TDataSentakuOperationView::CopyPending() const { return m_box.CopySource().Pending; }
void TDataSentakuOperationView::RemoveChildData(int ARow, bool AAll)
{
    // A reference into the list, so the removal below changes the parent's own record.
    TDataSentakuRec& parent = m_box.Rows().ParentEntry(ARow);
    // With AAll false only this child's data is taken out, by its index in the dscChild cell; the
    // grid's rows are left as they are.
    if (!AAll) {
        TDataSentakuListCtl::DeleteChildData(&parent, m_box.Rows().Value(ARow, dscChild));
        return;
    }
    // With AAll set, every child data set is removed from the list first; the children's rows then
    // go from the grid.
    fnRemoveChildDataSets(m_box.ListCtl(), parent);
    m_box.Grid().RemoveChildRows(ARow);
}
// Each call makes a new controller on this view; nothing of a former sync is carried over.
bool TDataSentakuOperationView::SyncSharedCopy() { return TSharedCopyController(*this).Sync(); }
int TDataSentakuOperationView::CloudReceiveBeforeSave(int ARow, const QString& APath)
{
    // Same as CloudReceive: 0 is success, and 1 also comes back when a server folder fails its
    // check.
    return CloudReceive(ARow, APath);
}
const TDataInfomationRec& TDataSentakuOperationView::DataInfomationRec() const
{
    return m_box.Gate().DataInfomationRec();
}
int TDataSentakuOperationView::SharedCopyState(int ARow) const { return m_box.Grid().SharedState(ARow); }
void TDataSentakuOperationView::SetSharedCopyColumn(int AParentRow, int AValue)
{
    // Sets the shared-copy picture cell of a parent row and of its children's rows, then commits
    // them with a single Post.
    TcxGridDataController* dc = m_box.cxGridView1->DataController();
    const TSelectionRows& rows = m_box.Rows();
    const int parent = rows.Value(AParentRow, dscParent);
    // The child count comes from the parent entry in the list; at() throws when the row's
    // dscParent cell is out of range.
    const int children = rows.List().at(static_cast<std::size_t>(parent)).ChildDataCnt;
    dc->SetValue(AParentRow, dscKyoyu, AValue);
    // The scan starts at the row after the parent and stops once ChildDataCnt rows have been
    // passed or the records end. Example: a parent at row 4 with 2 children checks rows 5 and 6,
    // and sets only those whose dscParent matches.
    for (int i = AParentRow + 1, n = 0; i < dc->RecordCount() && n < children; ++i, ++n)
        if (rows.Value(i, dscParent) == parent)
            dc->SetValue(i, dscKyoyu, AValue);
    dc->Post();
}
void TDataSentakuOperationView::SetDataLock(int ARow, int ALockFlag, int AOpCode)
{
    // A row outside the grid's records is ignored without a message.
    if (ARow < 0 || ARow >= m_box.Rows().Count())
        return;
    // A flag of 0 always clears the operator code. A nonzero flag with operator 0 takes OPCODE2:
    // SetMigrationLock(row, true) gives flag 1 and OPCODE2.
    int code = AOpCode;
    if (ALockFlag == 0)
        code = 0;
    else if (code == 0)
        code = SystemDef.OPCODE2;
    auto* data = m_box.cxGridView1->DataController();
    // BeginUpdate and EndUpdate bracket the two cell writes so the grid redraws once; Post commits
    // them.
    m_box.cxGridView1->BeginUpdate();
    data->SetValue(ARow, dscLock, ALockFlag);
    data->SetValue(ARow, dscDataLock, code);
    data->Post();
    m_box.cxGridView1->EndUpdate();
    // The list's record is written after the grid, with the same code the cell shows.
    fnWriteRowLock(m_box.ListCtl(), m_box.Rows().Entry(ARow), code);
}
int TDataSentakuOperationView::DataSave(const QString& ABackupFolder)
{
    // A fresh controller runs each save; it reports back through this view.
    return TDataSaveController(*this).Run(ABackupFolder);
}
int TDataSentakuOperationView::DataRestore(const QString& ABackupFolder, bool ACloud)
{
    // Same as DataSave, for restoring from ABackupFolder.
    return TDataRestoreController(*this).Run(ABackupFolder, ACloud);
}

// --- Copy and paste -----------------------------------------------------------------------------

bool TDataSentakuOperationView::CopySourceFromCloud(int ARow, const QString& APath)
{
    // Results 1 to 9 end copy mode and refresh the row, and the copy does not go on. 0 and any
    // other value let it continue.
    const int r = CloudReceive(ARow, APath);
    if (r >= 1 && r <= 9) {
        EndCopy(ARow);
        return false;
    }
    return true;
}

int TDataSentakuOperationView::CloudReceive(int ARow, const QString& APath)
{
    // On a server the folder must hold the data set before its cloud copy is received.
    if (AppConType != bratSA) {
        // On a server the folder check must return exactly 1. An exception is counted as a failed
        // check, and 1 is returned before anything is locked or disabled.
        int r = -1;
        try {
            r = m_box.CheckDataFolder(APath);
        } catch (const std::exception&) {
            r = -1;
        }
        if (r != 1)
            return 1;
    }
    // The dialog's panels are off for the whole receive. FuncKeySettei is called while they are
    // off, so the keys are set to match.
    m_box.pnlClient->setEnabled(false);
    m_box.pnlBottom->setEnabled(false);
    m_box.FuncKeySettei();
    int result = 1;
    // Clears the row's server lock and enables the panels again. It runs on the normal path and,
    // before the rethrow, on every exception.
    const auto finish = [&] {
        SetServerLock(ARow, false);
        m_box.pnlClient->setEnabled(true);
        m_box.pnlBottom->setEnabled(true);
    };
    try {
        SetServerLock(ARow, true);
        TDataSentakuCloudLink& link = CloudLink();
        // The update runs only after a receive that returned 0; the result is that of whichever
        // ran last.
        result = link.Cloud_Jyusin(APath, 0, 2);
        if (result == 0)
            result = link.Cloud_Kousin(APath);
    } catch (...) {
        finish();
        throw;
    }
    finish();
    return result;
}

bool TDataSentakuOperationView::CopySourceRefused(int ARow, const QString& APath)
{
    // A validation result of 0 is read as a damaged database: copy mode ends, the entry is marked
    // brdbHason and the copy is refused. Without DM this check is skipped.
    if (DM && DM->ValidateFbDataBase(SystemDef.SERVERNAME, APath, 0, 0) == 0) {
        m_box.CopySource().Pending = false;
        m_box.Rows().Entry(ARow).Data_Status = brdbHason;
        m_box.DataListRefresh(ARow);
        return true;
    }
    // A copy of the parent's record, taken before the kind check that decides whether its children
    // matter.
    const TDataSentakuRec parent = ParentEntry(ARow);
    // Only consolidated kinds (1 or 2) look at their children; any other row is allowed here.
    if (!isConsolidatedKind(m_box.Rows().Entry(ARow).GassanDataKbn))
        return false;
    // One damaged child is enough to end copy mode and refuse, with a three-line notice.
    for (const TDataListRec& child : parent.ChildData)
        if (child.Data_Status == brdbHason) {
            m_box.CopySource().Pending = false;
            copyPasteInformation(
                {QStringLiteral(u"合算・分散データに破損したデータが存在するため、データのコピーを中止します。"),
                 QStringLiteral(u"データのバックアップを行っている場合は、適正な方法で破損前の状態へ戻して下さい。"),
                 QStringLiteral(u"ご不明な点がございましたら、お問い合わせ先をご確認の上ご連絡下さい。")});
            return true;
        }
    return false;
}

void TDataSentakuOperationView::EndCopy(int ARow)
{
    // Copy mode ends first, so the refresh shows the row in its state after copy mode.
    m_box.CopySource().Pending = false;
    m_box.DataListRefresh(ARow);
}

void TDataSentakuOperationView::TakeCopySource(int ARow, const QString& APath)
{
    // EntryOf also yields the parent's index in the list, which is kept in TempKey below.
    int parent = 0;
    const TDataListRec E = m_box.Grid().EntryOf(ARow, parent);
    // The source is kept as a copy, with its name replaced by what fnCopyDataListName makes of it;
    // the display name follows that new name.
    m_box.CopySource().Path = APath;
    m_box.CopySource().Entry = E;
    m_box.CopySource().Entry.DataListName = fnCopyDataListName(E.DataListName);
    m_box.CopySource().Entry.Display_DataListName = m_box.CopySource().Entry.DataListName;
    // HandOnChildren later reads TempKey as the source's parent index, to find the children to
    // hand on.
    m_box.CopySource().Entry.TempKey = parent;
    // The source folder is marked as being copied; FreePasteSource writes brdsNone there when the
    // paste is over.
    m_box.Gate().WriteDataStatus(APath, brdsCopy);
}

bool TDataSentakuOperationView::IsPasteSource(const QString& ATarget) const
{
    // A whole-string comparison without case and without normalising: "C:\a" matches "c:\A", but
    // "C:\a\" does not.
    return ATarget.compare(m_box.CopySource().Path, Qt::CaseInsensitive) == 0;
}

// Always false: the source is never reported gone.
bool TDataSentakuOperationView::PasteSourceGone() { return false; }

bool TDataSentakuOperationView::PasteRowRefused(int ARow)
{
    // Refused only when the source is a child (kind 10) and the target row has the same Rec as the
    // source; any other pair passes.
    if (m_box.CopySource().Entry.GassanDataKbn != 10 || m_box.Rows().Entry(ARow).Rec != m_box.CopySource().Entry.Rec)
        return false;
    copyPasteInformation({QStringLiteral(u"同ブロックの分散入力データからの貼り付けは行えません。")});
    return true;
}

bool TDataSentakuOperationView::PasteTargetRefused(int, const QString& ATarget, bool ADamaged)
{
    // Nobody may have the target open while its files are replaced, nor the source while it
    // is read (a copy of a database that is being written is no sound database). The refusal
    // comes before anything of the paste opens either of them.
    if (fnRefuseDataSetInUse(ATarget, kPasteName) || fnRefuseDataSetInUse(m_box.CopySource().Path, kPasteName))
        return true;
    // A damaged target cannot be asked for the use right: its connection is closed instead.
    if (ADamaged) {
        // A damaged target is closed, not refused; the paste may go on.
        if (DM)
            DM->fnAccDatDisConnected(ATarget, false, false, false);
        // The use right is not asked for a damaged target.
        return false;
    }
    // Refused when the use right for the target is not granted.
    return !m_box.Infomation().IsDataSiyouKengen(ATarget);
}

void TDataSentakuOperationView::ShowPasteProgress()
{
    m_box.xAnimeProgressDialog1->ShowWork(&m_box, QStringLiteral(u"コピー中"), QStringLiteral(u"データのコピー中…"));
}

void TDataSentakuOperationView::HidePasteProgress() { m_box.xAnimeProgressDialog1->Hide(); }

bool TDataSentakuOperationView::PasteAgreed(int ARow, const QString& ATarget, bool ADamaged)
{
    // A folder inside the source would receive a copy of itself: refused before the target
    // is made or marked.
    if (AppConType == bratSA && m_box.Rows().Entry(ARow).GassanDataKbn != 10 &&
        (fnFolderInside(ATarget, m_box.CopySource().Path) || fnFolderInside(m_box.CopySource().Path, ATarget)))
        throw EConvertInfo(kPasteInsideSource);
    // A damaged target skips the comparison of the two data sets; the paste goes ahead only when
    // the question returns 1.
    if (ADamaged)
        return fnShowOperationMessage(
                   3,
                   {QStringLiteral(
                        u"このデータは破損データのため、データ間の照合チェックは行わずに貼り付けを行います。"),
                    QStringLiteral(u"よろしいですか？")},
                   false) == 1;
    // The source's information is read from its folder into a freshly initialised record. AppType
    // is set on the shared information object before the read.
    TDataInfomationRec source;
    TDataInfomation::InitRecord(source);
    m_box.Infomation().AppType = AppConType;
    m_box.Infomation().ReadIniFile(m_box.CopySource().Path, source);
    // The source's information is checked against the target under the paste's name.
    return m_box.Gate().CheckDestData(kPasteName, source, ATarget);
}

bool TDataSentakuOperationView::CopyDataSet(int ARow, const QString& ATarget)
{
    // The window may already be showing from the paste's own steps; it is opened only when it is
    // not.
    if (!m_box.xAnimeProgressDialog1->Showing())
        ShowPasteProgress();
    // The path is copied before the copy runs, so the copy works on this value even if CopySource
    // changes.
    const QString source = m_box.CopySource().Path;
    // Server copy: the row is locked for the copy and unlocked on success, failure and exception
    // alike.
    if (AppConType != bratSA) {
        m_box.xAnimeProgressDialog1->SetInfoLabel(QStringLiteral(u"データをコピー中…"));
        SetServerLock(ARow, true);
        bool copied = false;
        QString failure1, failure2;
        try {
            copied = fnCopyServerDataSet(source, ATarget, failure1, failure2);
        } catch (...) {
            SetServerLock(ARow, false);
            throw;
        }
        // Failure texts left empty by the copy are replaced by the default lines, and the notice
        // is shown with kind 0.
        SetServerLock(ARow, false);
        // A failed copy leaves the target's information alone; the row shows what its
        // folder holds.
        if (!copied)
            copyPasteInformation(
                {failure1.isEmpty() ? kPasteCopyFailed : failure1, failure2.isEmpty() ? kCopyTargetKept : failure2}, 0);
        return copied;
    }
    const int targetKind = m_box.Rows().Entry(ARow).GassanDataKbn;
    // The folders of a local paste are worked out from the list, the target's kind and parent
    // index, and the source's entry and path.
    const TPasteFolders folders = fnPasteFolders(m_box.Rows().List(), targetKind, m_box.Rows().Value(ARow, dscParent),
                                                 ATarget, m_box.CopySource().Entry, source);
    QString failure;
    bool targetAsItWas = true;
    // targetAsItWas starts true and is cleared by the copy when the target's files were touched;
    // it chooses the failure notice below.
    const TLocalPasteCopy result = fnCopyForLocalPaste(source, ATarget, targetKind, folders, failure, targetAsItWas);
    // A refused copy returns false without a notice from here.
    if (result == TLocalPasteCopy::Refused)
        return false;
    const bool copied = result == TLocalPasteCopy::Copied;
    // After a copy into a consolidated target, the children of its parent entry are dropped from
    // the list and their rows from the grid.
    if (copied && isConsolidatedKind(targetKind)) {
        fnForgetChildDataSets(m_box.ListCtl(), m_box.Rows().ParentEntry(ARow));
        m_box.Grid().RemoveChildRows(ARow);
    }
    // A failed copy shows three lines when the target was left unchanged, and two lines otherwise.
    // A successful copy that still reports a text shows that text as a notice.
    if (!copied)
        copyPasteInformation(targetAsItWas ? QStringList{kPasteCopyFailed, failure, kCopyTargetKept}
                                           : QStringList{kPasteCopyFailed, failure},
                             0);
    else if (!failure.isEmpty())
        copyPasteInformation({failure});
    return copied;
}

// A reference to the kept source entry, so it can change while the paste runs.
const TDataListRec& TDataSentakuOperationView::PasteSource() const { return m_box.CopySource().Entry; }

TPasteTargetKinds TDataSentakuOperationView::TargetKinds(int ARow) const
{
    // The entry's kind, and whether the row itself is a child row (10 in its dscGassan cell).
    return {m_box.Grid().Entry(ARow).GassanDataKbn, m_box.Rows().Value(ARow, dscGassan) == 10};
}

void TDataSentakuOperationView::ShowPasteOutcome(int ARow, bool ACopied,
                                                 const std::optional<TDataInfomationRec>& APasted)
{
    // With the pasted information, the entry and its shown cells take its code, name, update lock,
    // kind and read-only flag. The entry is marked sound, and the children are handed on.
    if (APasted) {
        const TDataInfomationRec& I = *APasted;
        TDataListRec& target = m_box.Rows().Entry(ARow);
        target.DataCode = I.Code;
        target.DataListName = I.DataListName;
        target.Display_DataListName = I.DataListName;
        target.UpdateLock = I.UpdateLock;
        target.GassanDataKbn = I.GassanDataKbn;
        target.ReadOnly = I.ReadOnly;
        target.Data_Status = brdbOK;
        // Cell writes are bracketed by BeginUpdate and EndUpdate and committed by a single Post.
        TcxGridDataController* dc = m_box.cxGridView1->DataController();
        m_box.cxGridView1->BeginUpdate();
        dc->SetValue(ARow, dscCode, I.Code);
        dc->SetValue(ARow, dscName, I.DataListName);
        dc->SetValue(ARow, dscUpdateLock, I.UpdateLock);
        dc->SetValue(ARow, dscGassan, static_cast<int>(I.GassanDataKbn));
        dc->SetValue(ARow, dscReadOnly, I.ReadOnly);
        dc->Post();
        m_box.cxGridView1->EndUpdate();
        HandOnChildren(ARow);
    } else if (ACopied) {
        m_box.Rows().Entry(ARow).Data_Status = brdbHason;
    }
    // A taken shared copy goes back after every paste, also one that failed: the target's
    // folder holds its former data set then, which is the taken one.
    ShowArrivedRow(ARow, dscCode);
}

void TDataSentakuOperationView::HandOnChildren(int ARow)
{
    TSelectionRows& rows = m_box.Rows();
    // A child row has no children to hand on.
    if (rows.Value(ARow, dscGassan) == 10)
        return;
    const int count = static_cast<int>(rows.List().size());
    // The target's parent index comes from the row's cell, and the source's from the TempKey set
    // by TakeCopySource.
    const int targetIndex = rows.Value(ARow, dscParent);
    const int sourceIndex = m_box.CopySource().Entry.TempKey;
    if (targetIndex < 0 || targetIndex >= count)
        return;
    const TDataSentakuRec* source =
        sourceIndex >= 0 && sourceIndex < count ? &rows.List()[static_cast<std::size_t>(sourceIndex)] : nullptr;
    fnHandOnChildDataSets(m_box.ListCtl(), rows.List()[static_cast<std::size_t>(targetIndex)], source);
}

// Clears the brdsCopy mark that TakeCopySource wrote on the source folder.
void TDataSentakuOperationView::FreePasteSource() { m_box.Gate().WriteDataStatus(m_box.CopySource().Path, brdsNone); }

void TDataSentakuOperationView::PasteEnded()
{
    // The dialog is brought forward and shown again after the paste's windows.
    pcForceForeground(&m_box);
    m_box.show();
}

TDataSentakuRec TDataSentakuOperationView::ParentEntry(int ARow) const
{
    // The entry itself is discarded; only the parent index is used. The list's record is returned
    // as a copy, and at() throws when the index is out of range.
    int parent = 0;
    m_box.Grid().EntryOf(ARow, parent);
    return m_box.Rows().List().at(static_cast<std::size_t>(parent));
}

TRowSummary TDataSentakuOperationView::RowSummary(int ARow) const
{
    // The shown name, period and folder texts of the row, as the grid holds them.
    return {m_box.Rows().Text(ARow, dscName), m_box.Rows().Text(ARow, dscKikan), m_box.Rows().Text(ARow, dscPath)};
}

void TDataSentakuOperationView::SetRowDamaged(int ARow, bool ADamaged)
{
    // Only the entry's flag changes; unlike MarkRowDamaged, the row is not refreshed here.
    m_box.Rows().Entry(ARow).Data_Status = ADamaged ? brdbHason : brdbOK;
}

void TDataSentakuOperationView::FunctionKeysChanged() { m_box.FuncKeySettei(); }

TBrDataStatus TDataSentakuOperationView::StatusGate(const QString& APath, bool AShowNoData, bool AShowMessage)
{
    // Same gate as CheckDataStatus, under the name the controllers use.
    return m_box.Gate().CheckDataStatus(APath, AShowNoData, AShowMessage);
}

void TDataSentakuOperationView::WriteStatus(const QString& APath, TBrDataStatus AStatus)
{
    // Same as WriteDataStatus.
    m_box.Gate().WriteDataStatus(APath, AStatus);
}

bool TDataSentakuOperationView::MayUseDataSet(const QString& APath)
{
    // True when the use right for APath is granted.
    return m_box.Infomation().IsDataSiyouKengen(APath);
}

void TDataSentakuOperationView::ShowNotice(const QStringList& ALines) { copyPasteInformation(ALines); }

// False when there is no DM.
bool TDataSentakuOperationView::CloudShareInUse() const { return DM && DM->IsCloudShare(false); }

bool TDataSentakuOperationView::DataSetSound(const QString& APath)
{
    // Without DM a data set counts as sound; with DM, a validation result of 0 means unsound, as
    // in CopySourceRefused.
    return !DM || DM->ValidateFbDataBase(SystemDef.SERVERNAME, APath, 0, 0) != 0;
}

void TDataSentakuOperationView::CloseDataSet(const QString& APath)
{
    // Closes APath's connection when DM exists.
    if (DM)
        DM->fnAccDatDisConnected(APath, false, false, false);
}

// --- Migration ---------------------------------------------------------------------------------

bool TDataSentakuOperationView::MigrationToolPresent() const { return QFileInfo(fnMigrationToolPath()).isFile(); }

// Reports whatever fnMigrationProductInstalled returns.
bool TDataSentakuOperationView::MigrationProductInstalled() const { return fnMigrationProductInstalled(); }

TMigrationTarget TDataSentakuOperationView::PrepareMigrationTarget(const QString& APath)
{
    // The target is prepared with the dialog's information object and the information a refresh
    // read last.
    return fnPrepareMigrationTarget(APath, m_box.Infomation(), m_box.Gate().LastInfomation());
}

void TDataSentakuOperationView::RemoveMigrationTarget(const QString& APath, const TMigrationTarget& ATarget)
{
    // Same as fnRemoveMigrationTarget.
    fnRemoveMigrationTarget(APath, ATarget);
}

QString TDataSentakuOperationView::MakeMigrationWork(QString& AReason)
{
    // A fixed sub-folder of the program's work folder, so each migration uses the same place.
    const QString folder = QDir(fnProgramWorkFolder()).filePath(QStringLiteral("convert_fb15"));
    // What an earlier migration left goes first: the export never mixes with it.
    int err = 0;
    // When the old tree cannot be removed, the reason comes from the err it reports and no folder
    // is returned.
    if (!fnRemoveTreeOnOneDevice(folder, &err)) {
        AReason = fnFileFailureReason(folder, err);
        return QString();
    }
    // errno is cleared first, so a failed makePrivateFolder reports its own error and not an
    // earlier one.
    errno = 0;
    if (!platform::makePrivateFolder(folder)) {
        AReason = fnFileFailureReason(folder, errno);
        return QString();
    }
    // An empty result always comes with AReason set.
    return folder;
}

void TDataSentakuOperationView::RemoveMigrationWork(const QString& AFolder)
{
    // A folder of this user alone: what cannot be removed now goes with the next migration.
    fnRemoveTreeOnOneDevice(AFolder);
}

// Passes the busy state to the dialog's own flag.
void TDataSentakuOperationView::SetMigrationBusy(bool ABusy) { m_box.SetBusyFlag(ABusy); }

// Locking passes operator 0, so SetDataLock writes OPCODE2; unlocking clears the code.
void TDataSentakuOperationView::SetMigrationLock(int ARow, bool ALocked) { SetDataLock(ARow, ALocked ? 1 : 0, 0); }

QString TDataSentakuOperationView::MigrationOwnerHandle() const
{
    // The window id as a decimal string, for the tool's command line.
    return QString::number(static_cast<qulonglong>(m_box.window()->winId()));
}

bool TDataSentakuOperationView::RunMigrationTool(const QStringList& AArguments, int& AExitCode, QString& AError)
{
    // False only when the tool could not be run; AExitCode and AError carry what
    // fnRunMigrationTool reported.
    if (!fnRunMigrationTool(AArguments, AExitCode, AError))
        return false;
    // Pending events are handled once the tool has returned.
    QApplication::processEvents();
    return true;
}

bool TDataSentakuOperationView::ConvertMigratedData(const TConvertFb30Rec& ARec)
{
    // Events are handled first, then the progress window is shown and forced to the front when it
    // has a handle.
    QApplication::processEvents();
    m_box.xAnimeProgressDialog1->ShowWork(&m_box, QStringLiteral(u"データ移行"), QStringLiteral(u"準備中…"));
    if (m_box.xAnimeProgressDialog1->Handle())
        pcForceForeground(m_box.xAnimeProgressDialog1->Handle());
    // Brings the dialog forward, hides the progress window and shows the dialog again. It runs
    // after the conversion both normally and before an exception is rethrown.
    const auto afterConversion = [this] {
        pcForceForeground(&m_box);
        m_box.xAnimeProgressDialog1->Hide();
        m_box.show();
        QApplication::processEvents();
    };
    bool converted = false;
    try {
        converted = convertDataSet(ARec, m_box.xAnimeProgressDialog1);
    } catch (...) {
        afterConversion();
        throw;
    }
    afterConversion();
    return converted;
}

void TDataSentakuOperationView::MigratedRowUpdate(int ARow)
{
    // Only the parent index is wanted from EntryOf; the list record at that index is passed with
    // the row's entry.
    int parent = 0;
    m_box.Grid().EntryOf(ARow, parent);
    fnUpdateMigratedListRecords(m_box.ListCtl(), m_box.Rows().Entry(ARow),
                                m_box.Rows().List().at(static_cast<std::size_t>(parent)),
                                m_box.Gate().LastInfomation());
}

void TDataSentakuOperationView::ShowArrivedRow(int ARow, int AFocusColumn)
{
    // Refresh and focus come first. A taken shared copy is then put back, and the row is refreshed
    // and focused again to show the state after the put-back.
    m_box.DataListRefresh(ARow);
    FocusGridRecord(m_box.cxGridView1, ARow, AFocusColumn, -1);
    if (m_box.Grid().SharedState(ARow) == 2) {
        PutBackTakenCopy(ARow);
        m_box.DataListRefresh(ARow);
        FocusGridRecord(m_box.cxGridView1, ARow, AFocusColumn, -1);
    }
}

void TDataSentakuOperationView::PutBackTakenCopy(int ARow)
{
    // Paste, new data, restore and migration end with this: a taken shared copy that the
    // operation changed is stored back silently, and stays marked taken (with its children)
    // when that succeeded.
    if (ARow < 0 || m_box.Grid().SharedState(ARow) != 2)
        return;
    TSelectionRows& rows = m_box.Rows();
    const int parent = rows.Value(ARow, dscParent);
    // A parent index outside the list ends the call without a put-back.
    if (parent < 0 || parent >= static_cast<int>(rows.List().size()))
        return;
    // Only a positive Put result marks the parent, and with it its children, as taken again.
    if (TSharedCopyController(*this).Put(1) > 0)
        fnMarkSharedCopy(m_box.ListCtl(), rows.List()[static_cast<std::size_t>(parent)], 1);
}

// --- New data ----------------------------------------------------------------------------------

bool TDataSentakuOperationView::NewDataScreenPresent() const
{
    // Present when the plug-in registry lists BrKihonWiz.
    return PlugInFormRegistry().IndexOf(QStringLiteral("BrKihonWiz")) >= 0;
}

int TDataSentakuOperationView::RunNewDataScreen(const QString& APath, int ARec)
{
    // Three key=value options separated by '\r': the folder, the list record number and the
    // dialog's window id.
    const QString options = QStringLiteral("DataPath=%1\rDataListRec=%2\rPHandle=%3")
                                .arg(APath)
                                .arg(ARec)
                                .arg(static_cast<qulonglong>(m_box.winId()));
    // With no launcher set the feature is reported not available, and -1 is returned.
    if (const auto& launch = programSeams().Launcher)
        return launch(QStringLiteral("BrKihonWiz"), 1, options);
    m_box.NotAvailable(QStringLiteral(u"データの新規作成"));
    return -1;
}

// --- Deletion ----------------------------------------------------------------------------------

void TDataSentakuOperationView::EndCopyMode() { m_box.CopySource().Pending = false; }

// True only when the dialog was opened with the dsptNendoKosinCall process type.
bool TDataSentakuOperationView::ChoosingCurrentData() const { return m_box.ProcType() == dsptNendoKosinCall; }

bool TDataSentakuOperationView::ConfirmDeletion(const QStringList& ALines)
{
    // A kind 2 box that carries a consent text; the result is whatever AskInMessageBox returns.
    return m_box.Gate().AskInMessageBox(2, QStringLiteral(u"データの削除"),
                                        QStringLiteral(u"選択したデータを削除します。"), ALines,
                                        QStringLiteral(u"データの削除に同意します"));
}

bool TDataSentakuOperationView::RemoveListEntry(int ARow, const TDataListRec& AEntry, bool AChildren)
{
    // The app type is set before the list record is deleted.
    m_box.ListCtl().SetAppType(AppConType);
    const bool removed = m_box.ListCtl().DeleteDataListRecord(AEntry, true);
    // The children are removed whatever the deletion returned; the result is the deletion's own.
    if (AChildren)
        RemoveChildData(ARow, true);
    return removed;
}

void TDataSentakuOperationView::ReloadAndFocus(const TDataListRec& AEntry)
{
    // Reloading keeps the current top record index, so the list does not jump while it finds
    // AEntry again.
    m_box.ReloadAndLocate(m_box.cxGridView1->TopRecordIndex(), AEntry);
    m_box.cxGridView1->setFocus();
}

// --- Shared copies -----------------------------------------------------------------------------

TDataSentakuRec& TDataSentakuOperationView::RowDataSet(int ARow)
{
    // The list record of the row's parent index; at() throws when the index is out of range.
    return m_box.Rows().List().at(static_cast<std::size_t>(m_box.Rows().Value(ARow, dscParent)));
}

void TDataSentakuOperationView::BeginSharedTransfer(const QString& ACaption, const QString& AInfo)
{
    // A put-back at the end of another operation finds that operation's window shown.
    if (m_box.xAnimeProgressDialog1->Showing())
        m_box.xAnimeProgressDialog1->Hide();
    m_box.xAnimeProgressDialog1->ShowWork(&m_box, ACaption, AInfo);
    m_box.cxGridView1->BeginUpdate();
}

void TDataSentakuOperationView::EndSharedTransfer()
{
    // Ends the update begun in BeginSharedTransfer, then brings the dialog forward and returns
    // focus to the grid.
    m_box.cxGridView1->EndUpdate();
    pcForceForeground(&m_box);
    m_box.xAnimeProgressDialog1->Hide();
    m_box.cxGridView1->setFocus();
}

int TDataSentakuOperationView::DownloadSharedCopy(TDataSentakuRec& AData, int ASilent)
{
    // Same as the list control's DataDownLoad; ASilent is passed through.
    return m_box.ListCtl().DataDownLoad(AData, ASilent);
}

int TDataSentakuOperationView::UploadSharedCopy(TDataSentakuRec& AData, int ASilent)
{
    // Same as the list control's DataUpLoad.
    return m_box.ListCtl().DataUpLoad(AData, ASilent);
}

// Focuses the row at its number column.
void TDataSentakuOperationView::FocusRowNo(int ARow) { FocusGridRecord(m_box.cxGridView1, ARow, dscNo, -1); }

bool TDataSentakuOperationView::ConfirmReleaseAssignment(int ARow)
{
    const TSelectionRows& rows = m_box.Rows();
    // A kind 0 box listing the row's name, period and shared folder, with no consent text.
    return m_box.Gate().AskInMessageBox(
        0, QStringLiteral(u"共有データの割当解除"),
        QStringLiteral(u"選択した共有データの割り当てを解除します。\rよろしいですか？"),
        {QStringLiteral(u"【データ名】"), QStringLiteral(u"　") + rows.Text(ARow, dscName), QString(),
         QStringLiteral(u"【会計期間】"), QStringLiteral(u"　") + rows.Text(ARow, dscKikan), QString(),
         QStringLiteral(u"【共有データフォルダ】"), QStringLiteral(u"　") + rows.Text(ARow, dscPath)},
        QString());
}

void TDataSentakuOperationView::FreeSharedStatus(const QString& ASharedPath)
{
    // Clears the shared data status of the given folder.
    fnSetSharedDataStatus(ASharedPath, brksNone);
}

bool TDataSentakuOperationView::ChooseSharedDataSet(QString& ADrive, QString& APath, QString& AName)
{
    // The dialog stays shown beneath the selection: hiding a dialog ends its modal loop, so
    // its caller would go on while it is still on screen, and the window it left modal would
    // keep every other window from the mouse.
    TServerSentakuBox& box = m_box.ServerSentakuBox();
    // The last drive is passed trimmed of blanks.
    box.SetDrive(SystemDef.ZenkaiDrive.trimmed());
    box.SetPrepare(true);
    // Only result 1 counts as a choice; the output arguments are written only then.
    if (box.exec() != 1)
        return false;
    ADrive = box.Drive();
    APath = box.DataPath();
    AName = box.DataName();
    return true;
}

QString TDataSentakuOperationView::RowAssignedTo(const QString& ASharedPath, int AExceptRow) const
{
    // Both sides are cleaned first, so "X:/a/./b" and "x:/A/b" match.
    const QString wanted = QDir::cleanPath(ASharedPath);
    const int rows = m_box.cxGridView1->DataController()->RecordCount();
    // Every grid row but AExceptRow is checked. Only shared-drive rows (NetDrive 1) with a folder
    // count, and the first match returns its number text trimmed.
    for (int r = 0; r < rows; ++r) {
        if (r == AExceptRow)
            continue;
        const TDataListRec e = m_box.Grid().Entry(r);
        // Paths of the shared drive compare as the data list compares them, without case.
        if (e.NetDrive == 1 && !e.DataPath.isEmpty() &&
            QDir::cleanPath(e.DataPath).compare(wanted, Qt::CaseInsensitive) == 0)
            return m_box.Rows().Text(r, dscNo).trimmed();
    }
    // An empty result means no other row holds the shared folder.
    return QString();
}

void TDataSentakuOperationView::BeginFirstReceive()
{
    // The progress window for the first receive of a shared copy; EndFirstReceive closes it.
    m_box.xAnimeProgressDialog1->ShowWork(&m_box, QStringLiteral(u"共有データ受信中"),
                                          QStringLiteral(u"共有データから受信中…"));
}

void TDataSentakuOperationView::EndFirstReceive()
{
    // The dialog is brought forward before the window hides.
    pcForceForeground(&m_box);
    m_box.xAnimeProgressDialog1->Hide();
}

void TDataSentakuOperationView::ShowAssignedRow(int ARow, const QString& ALocal, TDataSentakuRec& AData)
{
    // AData is filled from the local folder first, so the row is drawn anew from the updated
    // record.
    m_box.ListCtl().GetLocalPathToDataListRec(ALocal, AData);
    m_box.Grid().ShowRow(ARow);
}

// --- Carry-out and carry-in --------------------------------------------------------------------

int TDataSentakuOperationView::ChooseCarryDirection(int ALockFlag)
{
    // A new box each call, started with processing kind 0 and the row's lock flag.
    TDataMochidashiBox box(&m_box);
    box.DataSyoriKbn = 0;
    box.DataLockKbn = ALockFlag;
    box.SetPrepar(true);
    // -1 when cancelled; otherwise the direction the box left in DataSyoriKbn.
    if (box.exec() != 1)
        return -1;
    return box.DataSyoriKbn;
}

// The value of the row's lock picture cell (1 shows the lock).
int TDataSentakuOperationView::RowLockFlag(int ARow) const { return m_box.Rows().Value(ARow, dscLock); }

// The operator number held in the row's data-list lock cell.
int TDataSentakuOperationView::RowLockOperator(int ARow) const { return m_box.Rows().Value(ARow, dscDataLock); }

// --- Save and restore --------------------------------------------------------------------------

bool TDataSentakuOperationView::ChooseRestoreFolder(QString& AFolder, bool& ADefaultPlace)
{
    // Made once and reused, so the box keeps its state between restores.
    if (!m_restoreBox)
        m_restoreBox = new TFileOperationBoxEx1(&m_box);
    TFileOperationBoxEx1& box = *m_restoreBox;
    box.SetBackupFolderChoice(
        2, QStringLiteral(u"データの復元"),
        QStringLiteral(u"指定された保存先の場所にバックアップファイルがある場合は、商号、会計期間および仕訳数をチェ"
                       u"ックし、条件が満たされれば復元されます。"),
        QStringLiteral(u"ﾃﾞｰﾀが保存されている場所を選択します。変更する場合は［参照］を押してください。|"
                       u"ﾃﾞｰﾀが保存されている場所を選択"
                       u"します。\r\n前回保存又は復元を行った場所を初期値として表示しています。それ以前の場所もリスト"
                       u"から選択できます。"
                       u"その他の場所を指定する場合は［参照］を押してください。\r\n［OK］を押すと処理を実行します。"));
    box.SetBtnCaption1(QStringLiteral(u"保存先の場所を選択して復元する"));
    box.SetBtnCaption2(QStringLiteral(u"プログラムの既定の保存先の場所より復元する"));
    // The first button, a chosen place, is checked to start with.
    box.SetCheckedBtn(1);
    box.HistoryAfterSuccess = true;
    box.SetPrepare(true);
    // Remembered so that PlaceSucceeded can keep this box's chosen place.
    m_placeBox = &box;
    if (box.exec() != 1)
        return false;
    // With the second button the default place is used and AFolder is left empty.
    ADefaultPlace = box.CheckedBtn() == 2;
    AFolder = ADefaultPlace ? QString() : box.ResultFilePath();
    return true;
}

void TDataSentakuOperationView::ClearComparedEntry()
{
    // The compared entry is reset through the list control with an empty path.
    m_box.ListCtl().InitDataListRecord(m_box.CopySource().Entry, QString());
}

void TDataSentakuOperationView::ShowRestoredRow(int ARow, const TDataInfomationRec& AInfo)
{
    // The entry takes the restored code, name, update lock, cloud share and read-only flag, and is
    // marked sound.
    TDataListRec& E = m_box.Rows().Entry(ARow);
    E.DataCode = AInfo.Code;
    E.DataListName = AInfo.DataListName;
    E.Display_DataListName = AInfo.DataListName;
    E.UpdateLock = AInfo.UpdateLock;
    // The kind cell also says whether the row is a parent or a child row: a child row
    // stays one.
    const bool childRow = m_box.Rows().Value(ARow, dscGassan) == 10;
    if (!childRow)
        E.GassanDataKbn = AInfo.GassanDataKbn <= 2 ? AInfo.GassanDataKbn : 0;
    E.CloudShare = AInfo.CloudShare;
    E.ReadOnly = AInfo.ReadOnly;
    E.Data_Status = brdbOK;
    auto* data = m_box.cxGridView1->DataController();
    m_box.cxGridView1->BeginUpdate();
    data->SetValue(ARow, dscCode, E.DataCode);
    data->SetValue(ARow, dscName, E.Display_DataListName);
    data->SetValue(ARow, dscUpdateLock, E.UpdateLock);
    if (!childRow)
        data->SetValue(ARow, dscGassan, static_cast<int>(E.GassanDataKbn));
    // A status of 0 clears the damaged mark in the cell.
    data->SetValue(ARow, dscStatus, 0);
    data->SetValue(ARow, dscReadOnly, E.ReadOnly);
    data->Post();
    m_box.cxGridView1->EndUpdate();
    ShowArrivedRow(ARow, dscNo);
}

// The number of records in the grid.
int TDataSentakuOperationView::RowCount() const { return m_box.cxGridView1->DataController()->RecordCount(); }

void TDataSentakuOperationView::MarkRowDamaged(int ARow)
{
    // The mark is shown at once by refreshing the row.
    m_box.Rows().Entry(ARow).Data_Status = brdbHason;
    m_box.DataListRefresh(ARow);
}

void TDataSentakuOperationView::ShowProgress(const QString& ACaption, const QString& AInfo)
{
    m_box.xAnimeProgressDialog1->ShowWork(&m_box, ACaption, AInfo);
}

void TDataSentakuOperationView::SetProgressInfo(const QString& AInfo)
{
    // A progress text that arrives with no window open first opens it through Execute.
    if (!m_box.xAnimeProgressDialog1->Showing())
        m_box.xAnimeProgressDialog1->Execute(&m_box);
    m_box.xAnimeProgressDialog1->SetInfoLabel(AInfo);
}

void TDataSentakuOperationView::EndProgress()
{
    // The dialog is brought forward, the window hidden and the dialog shown again.
    pcForceForeground(&m_box);
    m_box.xAnimeProgressDialog1->Hide();
    m_box.show();
}

bool TDataSentakuOperationView::ChooseSaveFolder(QString& AFolder)
{
    // Made once and reused, as the restore box is.
    if (!m_saveBox)
        m_saveBox = new TFileOperationBox(&m_box);
    TFileOperationBox& box = *m_saveBox;
    box.SetBackupFolderChoice(
        3, QStringLiteral(u"データの保存"), QStringLiteral(u"選択中のデータを保存します。"),
        QStringLiteral(u"ﾃﾞｰﾀを保存する場所を選択します。変更する場合は［参照］を押してください。|"
                       u"ﾃﾞｰﾀを保存する場所を選択します。\r\n"
                       u"前回保存又は復元を行った場所を初期値として表示しています。それ以前の場所もリス"
                       u"トから選択できます。その他の場所を"
                       u"指定する場合は［参照］を押してください。\r\n［OK］を押すと処理を実行します。"));
    box.HistoryAfterSuccess = true;
    box.SetPrepare(true);
    // Remembered for PlaceSucceeded, in the same way as the restore box.
    m_placeBox = &box;
    if (box.exec() != 1)
        return false;
    AFolder = box.ResultFilePath();
    return true;
}

void TDataSentakuOperationView::PlaceSucceeded()
{
    // Keeps the place in whichever box, save or restore, was used last; nothing happens before
    // either has been opened.
    if (m_placeBox)
        m_placeBox->KeepChosenPlace();
}

// Focuses the saved row at its code column.
void TDataSentakuOperationView::FocusSavedRow(int ARow) { FocusGridRecord(m_box.cxGridView1, ARow, dscCode, -1); }
