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
#include "datasets/lists/DataListParts.h"
#include "datasets/selection/FileOperationBox.h"
#include "platform/MessageSink.h"
#include "ui/AnimeProgressDialog.h"
#include "ui/GridProcedures.h"
#include "ui/GridRecords.h"
#include "ui/GridView.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString kFolderRefused = QStringLiteral(u"このフォルダは選択出来ません。他の場所を選んで下さい。");

// The program's work folder is never a backup folder.
bool isWorkFolder(const QString& AFolder)
{
    const QString work = fnExcludeDelimiter(SystemDef.APPTEMP);
    if (work.isEmpty())
        return false;
    return QDir::cleanPath(fnExcludeDelimiter(AFolder)) == QDir::cleanPath(work);
}

} // namespace

void TDataSentakuBox::SetCloudLink(std::unique_ptr<TDataSentakuCloudLink> ALink) { FCloudLink = std::move(ALink); }

bool TDataSentakuBox::RunBackupRestoreThread(TBackupRestoreThread& AThread)
{
    AThread.Resume();
    while (!AThread.TerminatedFlg())
        fnWaitTime(300);
    return AThread.Result();
}

void TDataSentakuBox::ShowBackupRestoreError(const TBackupRestoreThread& AThread)
{
    platform::showMessage(platform::MessageKind::Warning,
                          AThread.ErrInfomation().ErrMessage1 + QLatin1Char('\r') + AThread.ErrInfomation().ErrMessage2,
                          {platform::MbYes});
}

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
    FuncKeySettei();
    int result = 1;
    auto finish = [&] {
        SetServerLock(ARow, false);
        pnlClient->setEnabled(true);
        pnlBottom->setEnabled(true);
    };
    try {
        SetServerLock(ARow, true);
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

bool TDataSentakuBox::KyoyuDataSync()
{
    if (AppConType != bratSA)
        return true;
    const int row = cxGridView1->FocusedRecordIndex();
    if (row < 0 || row >= cxGridView1->DataController()->RecordCount() || GetKyoyuState(row) != 1)
        return true;
    if (KyoyuDataGet(1) <= 0)
        return false;
    return KyoyuDataPut(1) > 0;
}

int TDataSentakuBox::DataSave(const QString& ABackupFolder)
{
    int row = cxGridView1->FocusedRecordIndex();
    if (row < 0 || row >= cxGridView1->DataController()->RecordCount())
        return 0;
    // 1. A stored shared copy is fetched and put back first, so that the shared drive's
    //    latest is saved.
    if (!KyoyuDataSync())
        return 0;
    row = cxGridView1->FocusedRecordIndex();
    if (row < 0)
        return 0;
    const TDataListRec E = GetRowData(row);
    const QString P = GetRowDataPath(row);
    // 2.
    if (DM && DM->IsCloudShare(false) && E.CloudShare == brcsUse) {
        const int r = CloudReceiveBeforeSave(row, P);
        if (r >= 1 && r <= 9) {
            DataListRefresh(row);
            return 0;
        }
    }
    // 3.
    if (!DM || DM->ValidateFbDataBase(SystemDef.SERVERNAME, P, 0, 0) != 1) {
        RowEntry(row).Data_Status = brdbHason;
        DataListRefresh(row);
        return 0;
    }
    // 4.
    const TBrDataStatus S = CheckDataStatus(P, true, true);
    if (S != brdsNone) {
        if (AppConType == bratSA || S != brdsExec)
            return 0;
        if (ShowConfirmation({QStringLiteral(u"このデータは他のオペレータが使用中です。保存しますか？")}, false) != 1)
            return 0;
    }
    // The trailer's values: the per-data ini as the gate read it.
    const TDataInfomationRec info = FDataInfomationRec;
    // 5.
    FDataInfomation->AppType = AppConType;
    if (!FDataInfomation->IsDataSiyouKengen(P)) {
        DataListRefresh(row);
        return 0;
    }
    // 6. The folder.
    QString folder;
    const bool given = !ABackupFolder.isEmpty();
    if (given) {
        folder = fnExcludeDelimiter(ABackupFolder);
        if (isWorkFolder(folder)) {
            ShowInformation(kFolderRefused);
            return 0;
        }
    } else {
        if (!FFileOperationBox)
            FFileOperationBox = new TFileOperationBox(this);
        TFileOperationBox& box = *FFileOperationBox;
        for (;;) {
            box.ProcType = 3;
            box.IniRead = true;
            box.IniWrite = true;
            box.IniFolder = SystemDef.INI;
            box.IniFile = QStringLiteral("history.ini");
            box.IniSection = QStringLiteral("DataBackFolder");
            box.WindowTitle = QStringLiteral(u"データの保存");
            box.MainCaption = QStringLiteral(u"選択中のデータを保存します。");
            box.MainCaptionColor = QColor(Qt::red);
            box.FileCaption = QStringLiteral(u"保存先の場所:");
            box.DefaultFolder = SystemDef.USER;
            box.DefaultFile.clear();
            box.FolderHint =
                QStringLiteral(u"ﾃﾞｰﾀを保存する場所を選択します。変更する場合は［参照］を押してください。|"
                               u"ﾃﾞｰﾀを保存する場所を選択します。\r\n"
                               u"前回保存又は復元を行った場所を初期値として表示しています。それ以前の場所もリストから選"
                               u"択できます。その他の場所を"
                               u"指定する場合は［参照］を押してください。\r\n［OK］を押すと処理を実行します。");
            box.FileHint.clear();
            box.DefaultExt.clear();
            box.DefaultFileFilter.clear();
            box.SetPrepare(true);
            if (box.exec() != 1)
                return 0;
            folder = fnExcludeDelimiter(box.ResultFilePath());
            if (!isWorkFolder(folder))
                break;
            ShowInformation(kFolderRefused);
        }
    }
    // 7.
    if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder)) {
        ShowInformation(QStringLiteral(u"バックアップフォルダの作成に失敗しました。"));
        return 0;
    }
    // 8. An earlier backup stays until the new one is complete: the worker writes under a
    //    work name and puts the whole file in its place. The operator is asked only when
    //    he chose the folder himself.
    const QString backupFile = dlparts::joinPath(folder, PrdTransferBackupFile);
    if (!given && QFileInfo::exists(backupFile) &&
        ShowConfirmation({QStringLiteral(u"この場所には、同じ名前のバックアップファイルが既に存在します。"),
                          QStringLiteral(u"上書きしますか？")},
                         false) != 1)
        return 0;
    // 9.
    WriteDataStatus(P, brdsBack);
    xAnimeProgressDialog1->ShowWork(this, QStringLiteral(u"保存中"),
                                    QStringLiteral(u"保存中、しばらくお待ちください…"));
    int result = 0;
    // 12. Always, also after an error.
    auto finish = [&] {
        FBackupRestoreThread.reset();
        pcForceForeground(this);
        xAnimeProgressDialog1->Hide();
        WriteDataStatus(P, brdsNone);
        show();
    };
    try {
        // 10.
        DataListRefresh(row);
        FBackupRestoreThread = std::make_unique<TBackupRestoreThread>(true);
        TBackupRestoreThread& w = *FBackupRestoreThread;
        w.ProcType = 0;
        w.ToolType = AppConType == bratSA ? brttIBComp : brttGBak;
        // A stand-alone data set is always this machine's, whatever server is configured.
        w.ServerName = AppConType == bratSA ? QString() : SystemDef.SERVERNAME;
        w.DataBaseName = dlparts::joinPath(P, PrdDataFile);
        w.FileName = backupFile;
        w.RestoreIndex = true;
        w.SenderName = QStringLiteral(u"データ選択");
        w.ZaimuInfClear();
        w.AddZaimuInf = true;
        w.Inf_Shougou = info.Shougou;
        w.Inf_Kishu = info.Kishu;
        w.Inf_Kimatu = info.Kimatu;
        w.Inf_SiwakeCnt = info.Siwake;
        w.Inf_TotalSiwakeCnt = info.TotalSiwake;
        w.Inf_DataVersion = QStringLiteral("%1.%2.%3").arg(info.VerMajor).arg(info.VerMinor).arg(info.VerRevision);
        w.Inf_GassanKbn = info.GassanDataKbn;
        w.Inf_UseMyNumberKbn = info.UseMyNumberKbn;
        w.MyNumberKakunin = true;
        w.MyNumberLogAdd = true;
        // 11.
        if (RunBackupRestoreThread(w)) {
            result = 1;
        } else {
            result = -1;
            ShowBackupRestoreError(w);
        }
        const int now = cxGridView1->FocusedRecordIndex();
        if (now >= 0)
            FocusGridRecord(cxGridView1, now, dscCode, -1);
    } catch (...) {
        finish();
        throw;
    }
    finish();
    return result;
}
