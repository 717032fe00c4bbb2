// Saving a data set of the data-selection dialog into a backup file (F6, the carry-out and
// processing type 5), with the fetch of a stored shared copy and the cloud receive before
// it, and the worker runs that the save and the restore share.
#include "datasets/selection/DataSentakuBox.h"

#include "common/ConstantTables.h"
#include "common/FileOperations.h"
#include "common/Message2.h"
#include "common/ProcessValues.h"
#include "common/SystemDef.h"
#include "common/WindowHelpers.h"
#include "data/BackupRestoreThread.h"
#include "data/DataModule.h"
#include "datasets/operations/DataSaveController.h"
#include "datasets/operations/SharedCopyController.h"
#include "datasets/selection/FileOperationBox.h"
#include "platform/MessageSink.h"
#include "ui/AnimeProgressDialog.h"
#include "ui/GridProcedures.h"
#include "ui/GridRecords.h"
#include "ui/GridView.h"

#include <QDir>
#include <QFileInfo>

// Counts the records of the grid's data controller, so a row index that other members here take is
// valid only below this count.
int TDataSentakuBox::RowCount() const { return cxGridView1->DataController()->RecordCount(); }

// Setting the entry's status to brdbHason before the refresh makes the refreshed row carry the
// damaged status.
void TDataSentakuBox::MarkRowDamaged(int ARow)
{
    RowEntry(ARow).Data_Status = brdbHason;
    DataListRefresh(ARow);
}

void TDataSentakuBox::ShowProgress(const QString& ACaption, const QString& AInfo)
{
    xAnimeProgressDialog1->ShowWork(this, ACaption, AInfo);
}

// Opens the progress dialog first when it is not showing, so this can be called without an earlier
// ShowProgress.
void TDataSentakuBox::SetProgressInfo(const QString& AInfo)
{
    if (!xAnimeProgressDialog1->Showing())
        xAnimeProgressDialog1->Execute(this);
    xAnimeProgressDialog1->SetInfoLabel(AInfo);
}

// Brings the form to the foreground before the progress dialog hides, then shows the form again.
void TDataSentakuBox::EndProgress()
{
    pcForceForeground(this);
    xAnimeProgressDialog1->Hide();
    show();
}

void TDataSentakuBox::SetCloudLink(std::unique_ptr<TDataSentakuCloudLink> ALink) { FCloudLink = std::move(ALink); }

// Resumes the thread and blocks the caller, polling every 300 ms until the thread reports itself
// terminated; the thread's own Result is the answer.
bool TDataSentakuBox::RunBackupRestoreThread(TBackupRestoreThread& AThread)
{
    AThread.Resume();
    while (!AThread.TerminatedFlg())
        fnWaitTime(300);
    return AThread.Result();
}

// Joins both error messages with a carriage return into one warning that offers only a Yes button.
void TDataSentakuBox::ShowBackupRestoreError(const TBackupRestoreThread& AThread)
{
    platform::showMessage(platform::MessageKind::Warning,
                          AThread.ErrInfomation().ErrMessage1 + QLatin1Char('\r') + AThread.ErrInfomation().ErrMessage2,
                          {platform::MbYes});
}

// Outside the stand-alone type the folder must pass CheckDataFolder with 1; any other answer or an
// exception returns 1 (not done) before any lock or panel change. The link is made on first use
// and kept in FCloudLink.
int TDataSentakuBox::CloudReceiveBeforeSave(int ARow, const QString& APath)
{
    if (AppConType != bratSA) {
        int r = -1;
        try {
            r = CheckDataFolder(APath);
        } catch (const std::exception&) {
            r = -1;
        }
        if (r != 1)
            return 1;
    }
    if (!FCloudLink)
        FCloudLink = newDataTusinCloudLink(this);
    pnlClient->setEnabled(false);
    pnlBottom->setEnabled(false);
    // Called after both panels are disabled, so the keys are recomputed for the disabled state.
    FuncKeySettei();
    int result = 1;
    // Releases the server lock and enables the panels again; it runs on the normal path and before
    // an exception is rethrown, so neither path leaves the row locked.
    auto finish = [&] {
        SetServerLock(ARow, false);
        pnlClient->setEnabled(true);
        pnlBottom->setEnabled(true);
    };
    try {
        SetServerLock(ARow, true);
        // The update runs only after the receive answers 0; any other receive answer is returned
        // unchanged.
        result = FCloudLink->Cloud_Jyusin(APath, 0, 2);
        if (result == 0)
            result = FCloudLink->Cloud_Kousin(APath);
    } catch (...) {
        finish();
        throw;
    }
    finish();
    return result;
}

bool TDataSentakuBox::KyoyuDataSync() { return TSharedCopyController(*this).Sync(); }

int TDataSentakuBox::DataSave(const QString& ABackupFolder) { return TDataSaveController(*this).Run(ABackupFolder); }

// The folder box is made on the first call and reused after that, with this form as its owner.
// AFolder is left untouched when the box is not closed with 1.
bool TDataSentakuBox::ChooseSaveFolder(QString& AFolder)
{
    if (!FFileOperationBox)
        FFileOperationBox = new TFileOperationBox(this);
    TFileOperationBox& box = *FFileOperationBox;
    box.SetBackupFolderChoice(
        3, QStringLiteral(u"データの保存"), QStringLiteral(u"選択中のデータを保存します。"),
        QStringLiteral(u"ﾃﾞｰﾀを保存する場所を選択します。変更する場合は［参照］を押してください。|"
                       u"ﾃﾞｰﾀを保存する場所を選択します。\r\n"
                       u"前回保存又は復元を行った場所を初期値として表示しています。それ以前の場所もリス"
                       u"トから選択できます。その他の場所を"
                       u"指定する場合は［参照］を押してください。\r\n［OK］を押すと処理を実行します。"));
    box.SetPrepare(true);
    // Any exec answer other than 1 counts as a cancel.
    if (box.exec() != 1)
        return false;
    AFolder = box.ResultFilePath();
    return true;
}

void TDataSentakuBox::FocusSavedRow(int ARow) { FocusGridRecord(cxGridView1, ARow, dscCode, -1); }
