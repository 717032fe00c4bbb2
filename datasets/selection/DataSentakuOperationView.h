#pragma once
// The data-selection dialog as the operations below it see it: one object the dialog owns
// answers every operation's view with the dialog's rows, boxes, progress window and list.

#include "datasets/operations/CarryOutController.h"
#include "datasets/operations/DataCopyPasteController.h"
#include "datasets/operations/DataDeleteController.h"
#include "datasets/operations/DataMigrationController.h"
#include "datasets/operations/DataRestoreController.h"
#include "datasets/operations/DataSaveController.h"
#include "datasets/operations/NewDataController.h"
#include "datasets/operations/SharedCopyController.h"
#include "datasets/selection/DataSentakuCloudLink.h"

#include <QPointer>

#include <memory>

class TDataSentakuBox;
class TFileOperationBox;
class TFileOperationBoxEx1;

// The views of copy, paste, delete, new data, migration, save, restore, the shared copies
// and the carry-out, over one dialog. What each member does is said by the view that
// declares it. The dialog's own names keep the system's words (its Kyoyu: the shared copy;
// Mochidashi: the carry-out); the views' names are the English ones.
class TDataSentakuOperationView final : public virtual TSelectionOperationView,
                                        public TDataCopyView,
                                        public TDataDeleteView,
                                        public TDataPasteView,
                                        public TDataMigrationView,
                                        public TNewDataView,
                                        public TDataRestoreView,
                                        public TDataSaveView,
                                        public TSharedCopyView,
                                        public TCarryOutView {
public:
    explicit TDataSentakuOperationView(TDataSentakuBox& ABox) : m_box(ABox) {}

    // Rows, questions and notices.
    int FocusedRow() const override;
    TDataListRec GetRowData(int ARow) const override;
    QString GetRowDataPath(int ARow) const override;
    void DataListRefresh(int ARow) override;
    int ShowConfirmation(const QStringList& ALines, bool AYesNo) override;
    int ShowDestructiveQuestion(const QStringList& ALines) override;
    void ShowInformation(const QString& ALine1, const QString& ALine2 = QString()) override;
    void ShowNotice(const QStringList& ALines) override;
    int RowCount() const override;
    int GetParentRow(int ARow) const override;
    TDataSentakuRec ParentEntry(int ARow) const override;
    TDataSentakuRec& RowDataSet(int ARow) override;
    TDataListRec& RowEntry(int ARow) override;
    TRowSummary RowSummary(int ARow) const override;
    void SetRowDamaged(int ARow, bool ADamaged) override;
    void MarkRowDamaged(int ARow) override;
    void FunctionKeysChanged() override;
    void FuncKeySettei() override;
    void NotAvailable(const QString& AWhat) override;

    // The status gate and the data sets' files.
    TBrDataStatus StatusGate(const QString& APath, bool AShowNoData, bool AShowMessage) override;
    TBrDataStatus CheckDataStatus(const QString& APath, bool AShowNoData, bool AShowMessage) override;
    void WriteStatus(const QString& APath, TBrDataStatus AStatus) override;
    void WriteDataStatus(const QString& APath, TBrDataStatus AStatus) override;
    bool MayUseDataSet(const QString& APath) override;
    bool CloudShareInUse() const override;
    bool DataSetSound(const QString& APath) override;
    void CloseDataSet(const QString& APath) override;
    void SetServerLock(int ARow, bool AOn) override;

    // Deletion.
    void EndCopyMode() override;
    bool ChoosingCurrentData() const override;
    bool ConfirmDeletion(const QStringList& ALines) override;
    bool RemoveListEntry(int ARow, const TDataListRec& AEntry, bool AChildren) override;
    void ReloadAndFocus(const TDataListRec& AEntry) override;

    // Copy and paste.
    bool CopySourceFromCloud(int ARow, const QString& APath) override;
    bool CopySourceRefused(int ARow, const QString& APath) override;
    void EndCopy(int ARow) override;
    void TakeCopySource(int ARow, const QString& APath) override;
    bool IsPasteSource(const QString& ATarget) const override;
    bool PasteSourceGone() override;
    bool PasteRowRefused(int ARow) override;
    bool PasteTargetRefused(int ARow, const QString& ATarget, bool ADamaged) override;
    void ShowPasteProgress() override;
    void HidePasteProgress() override;
    bool PasteAgreed(int ARow, const QString& ATarget, bool ADamaged) override;
    bool CopyDataSet(int ARow, const QString& ATarget) override;
    const TDataListRec& PasteSource() const override;
    TPasteTargetKinds TargetKinds(int ARow) const override;
    void ShowPasteOutcome(int ARow, bool ACopied, const std::optional<TDataInfomationRec>& APasted) override;
    void FreePasteSource() override;
    void PasteEnded() override;

    // New data.
    bool NewDataScreenPresent() const override;
    int RunNewDataScreen(const QString& APath, int ARec) override;

    // Migration.
    bool MigrationToolPresent() const override;
    bool MigrationProductInstalled() const override;
    TMigrationTarget PrepareMigrationTarget(const QString& APath) override;
    QString MakeMigrationWork(QString& AReason) override;
    void RemoveMigrationWork(const QString& AFolder) override;
    void RemoveMigrationTarget(const QString& APath, const TMigrationTarget& ATarget) override;
    void SetMigrationBusy(bool ABusy) override;
    void SetMigrationLock(int ARow, bool ALocked) override;
    QString MigrationOwnerHandle() const override;
    bool RunMigrationTool(const QStringList& AArguments, int& AExitCode, QString& AError) override;
    bool ConvertMigratedData(const TConvertFb30Rec& ARec) override;
    void MigratedRowUpdate(int ARow) override;
    void PutBackTakenCopy(int ARow) override;

    // Save and restore.
    void ShowProgress(const QString& ACaption, const QString& AInfo) override;
    void SetProgressInfo(const QString& AInfo) override;
    void EndProgress() override;
    bool RunBackupRestoreThread(TBackupRestoreThread& AThread) override;
    void ShowBackupRestoreError(const TBackupRestoreThread& AThread) override;
    bool ChooseRestoreFolder(QString& AFolder, bool& ADefaultPlace) override;
    bool CheckDestData(const QString& ASyoriName, const TDataInfomationRec& AInfo, const QString& APath) override;
    TDataListRec& ComparedEntry() override;
    bool CopyPending() const override;
    void ClearComparedEntry() override;
    void RemoveChildData(int ARow, bool AAll) override;
    void ShowRestoredRow(int ARow, const TDataInfomationRec& AInfo) override;
    bool SyncSharedCopy() override;
    int CloudReceiveBeforeSave(int ARow, const QString& APath) override;
    const TDataInfomationRec& DataInfomationRec() const override;
    bool ChooseSaveFolder(QString& AFolder) override;
    void PlaceSucceeded() override;
    void FocusSavedRow(int ARow) override;

    // Shared copies.
    int SharedCopyState(int ARow) const override;
    void SetSharedCopyColumn(int AParentRow, int AValue) override;
    void BeginSharedTransfer(const QString& ACaption, const QString& AInfo) override;
    void EndSharedTransfer() override;
    int DownloadSharedCopy(TDataSentakuRec& AData, int ASilent) override;
    int UploadSharedCopy(TDataSentakuRec& AData, int ASilent) override;
    void FocusRowNo(int ARow) override;
    bool ConfirmReleaseAssignment(int ARow) override;
    void FreeSharedStatus(const QString& ASharedPath) override;
    bool ChooseSharedDataSet(QString& ADrive, QString& APath, QString& AName) override;
    QString RowAssignedTo(const QString& ASharedPath, int AExceptRow) const override;
    void BeginFirstReceive() override;
    void EndFirstReceive() override;
    void ShowAssignedRow(int ARow, const QString& ALocal, TDataSentakuRec& AData) override;

    // Carry-out and carry-in.
    int ChooseCarryDirection(int ALockFlag) override;
    int RowLockFlag(int ARow) const override;
    int RowLockOperator(int ARow) const override;
    void SetDataLock(int ARow, int ALockFlag, int AOpCode) override;
    // The focused row's data set saved into the backup file of ABackupFolder (empty: the
    // operator chooses the folder): 0 nothing saved (no row, refused, cancelled), 1 saved,
    // -1 the save failed.
    int DataSave(const QString& ABackupFolder) override;
    // The backup file of ABackupFolder (empty: the operator chooses) restored into the
    // focused row's folder: 0 nothing restored (no row, refused, no backup, no work copy),
    // 1 restored, -1 the restore or its comparison failed or the operator declined. A
    // cloud-shared row is restored only with ACloud.
    int DataRestore(const QString& ABackupFolder, bool ACloud) override;

    // The cloud-share calls (the communication form's unless a test put its own there).
    TDataSentakuCloudLink& CloudLink();
    void SetCloudLink(std::unique_ptr<TDataSentakuCloudLink> ALink) { m_cloudLink = std::move(ALink); }

    // The folder dialogs of the save and the restore once they were opened (nullptr before).
    TFileOperationBox* SaveFolderBox() const { return m_saveBox; }
    TFileOperationBoxEx1* RestoreFolderBox() const { return m_restoreBox; }

private:
    // A cloud-shared row received from its cloud copy and brought up to date: 0 done, 1 to
    // 9 not done (on a server also when the row's folder holds no data set).
    int CloudReceive(int ARow, const QString& APath);
    // After a paste: the target row's entry takes the copy source's children.
    void HandOnChildren(int ARow);
    // A row that a data set arrived in (a paste, a restore) read again and focused on
    // AFocusColumn; a taken shared copy there is stored back and the row read once more.
    void ShowArrivedRow(int ARow, int AFocusColumn);

    TDataSentakuBox& m_box;
    TFileOperationBox* m_saveBox = nullptr;       // created on first use, owned by the dialog
    TFileOperationBoxEx1* m_restoreBox = nullptr; // created on first use, owned by the dialog
    std::unique_ptr<TDataSentakuCloudLink> m_cloudLink;
    // The place dialog of the save or restore under way, whose place enters the history
    // once the work there succeeded.
    QPointer<TFileOperationBox> m_placeBox;
};
