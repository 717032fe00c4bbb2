// Saving a data set of a data-selection dialog into a backup file, step by step: an earlier
// backup stays until the new one is complete, and the folder's status is set back however
// the save ends.
#include "datasets/operations/DataSaveController.h"

#include "common/ConstantTables.h"
#include "common/FileOperations.h"
#include "common/ProcessValues.h"
#include "common/SystemDef.h"
#include "data/BackupRestoreThread.h"
#include "data/DataInfomation.h"
#include "data/DataModule.h"
#include "datasets/lists/DataListParts.h"

#include <QDir>
#include <QFileInfo>

#include <memory>

namespace {

const QString kFolderRefused = QStringLiteral(u"このフォルダは選択出来ません。他の場所を選んで下さい。");

} // namespace

int TDataSaveController::Run(const QString& ABackupFolder)
{
    if (m_view.FocusedRow() < 0)
        return 0;
    // A stored shared copy is fetched and put back first, so that the shared drive's latest
    // is saved.
    if (!m_view.SyncSharedCopy())
        return 0;
    m_row = m_view.FocusedRow();
    if (m_row < 0 || !CheckRow())
        return 0;
    // The trailer's values: the per-data ini as the gate read it.
    const TDataInfomationRec info = m_view.DataInfomationRec();
    TDataInfomation rights;
    rights.AppType = AppConType;
    if (!rights.IsDataSiyouKengen(m_path)) {
        m_view.DataListRefresh(m_row);
        return 0;
    }
    const bool given = !ABackupFolder.isEmpty();
    if (!ChooseFolder(ABackupFolder) || !PrepareFolder(given))
        return 0;
    m_view.WriteDataStatus(m_path, brdsBack);
    m_view.ShowProgress(QStringLiteral(u"保存中"), QStringLiteral(u"保存中、しばらくお待ちください…"));
    int result = 0;
    try {
        result = Save(info);
    } catch (...) {
        m_view.WriteDataStatus(m_path, brdsNone);
        m_view.EndProgress();
        throw;
    }
    m_view.WriteDataStatus(m_path, brdsNone);
    m_view.EndProgress();
    if (result == 1 && !given)
        m_view.PlaceSucceeded();
    return result;
}

bool TDataSaveController::CheckRow()
{
    const TDataListRec E = m_view.GetRowData(m_row);
    m_path = m_view.GetRowDataPath(m_row);
    if (DM && DM->IsCloudShare(false) && E.CloudShare == brcsUse) {
        const int r = m_view.CloudReceiveBeforeSave(m_row, m_path);
        if (r >= 1 && r <= 9) {
            m_view.DataListRefresh(m_row);
            return false;
        }
    }
    if (!DM || DM->ValidateFbDataBase(SystemDef.SERVERNAME, m_path, 0, 0) != 1) {
        m_view.MarkRowDamaged(m_row);
        return false;
    }
    const TBrDataStatus S = m_view.CheckDataStatus(m_path, true, true);
    if (S == brdsNone)
        return true;
    if (AppConType == bratSA || S != brdsExec)
        return false;
    return m_view.ShowConfirmation({QStringLiteral(u"このデータは他のオペレータが使用中です。保存しますか？")},
                                   false) == 1;
}

bool TDataSaveController::ChooseFolder(const QString& ABackupFolder)
{
    if (!ABackupFolder.isEmpty()) {
        m_folder = fnExcludeDelimiter(ABackupFolder);
        if (!isProgramWorkFolder(m_folder))
            return true;
        m_view.ShowInformation(kFolderRefused);
        return false;
    }
    for (;;) {
        QString chosen;
        if (!m_view.ChooseSaveFolder(chosen))
            return false;
        m_folder = fnExcludeDelimiter(chosen);
        if (!isProgramWorkFolder(m_folder))
            return true;
        m_view.ShowInformation(kFolderRefused);
    }
}

bool TDataSaveController::PrepareFolder(bool AGiven)
{
    if (!QFileInfo(m_folder).isDir() && !QDir().mkpath(m_folder)) {
        m_view.ShowInformation(QStringLiteral(u"バックアップフォルダの作成に失敗しました。"));
        return false;
    }
    // An earlier backup stays until the new one is complete: the worker writes under a work
    // name and puts the whole file in its place. The operator is asked only when he chose
    // the folder himself.
    m_backupFile = dlparts::joinPath(m_folder, PrdTransferBackupFile);
    return AGiven || !QFileInfo::exists(m_backupFile) ||
           m_view.ShowDestructiveQuestion(
               {QStringLiteral(u"この場所には、同じ名前のバックアップファイルが既に存在します。"),
                QStringLiteral(u"上書きしますか？")}) == 1;
}

int TDataSaveController::Save(const TDataInfomationRec& AInfo)
{
    m_view.DataListRefresh(m_row);
    auto worker = std::make_unique<TBackupRestoreThread>(true);
    TBackupRestoreThread& w = *worker;
    w.ProcType = 0;
    w.ToolType = AppConType == bratSA ? brttIBComp : brttGBak;
    // A stand-alone data set is always this machine's, whatever server is configured.
    w.ServerName = AppConType == bratSA ? QString() : SystemDef.SERVERNAME;
    w.DataBaseName = dlparts::joinPath(m_path, PrdDataFile);
    w.FileName = m_backupFile;
    w.RestoreIndex = true;
    w.SenderName = QStringLiteral(u"データ選択");
    w.ZaimuInfClear();
    w.AddZaimuInf = true;
    w.Inf_Shougou = AInfo.Shougou;
    w.Inf_Kishu = AInfo.Kishu;
    w.Inf_Kimatu = AInfo.Kimatu;
    w.Inf_SiwakeCnt = AInfo.Siwake;
    w.Inf_TotalSiwakeCnt = AInfo.TotalSiwake;
    w.Inf_DataVersion = QStringLiteral("%1.%2.%3").arg(AInfo.VerMajor).arg(AInfo.VerMinor).arg(AInfo.VerRevision);
    w.Inf_GassanKbn = AInfo.GassanDataKbn;
    w.Inf_UseMyNumberKbn = AInfo.UseMyNumberKbn;
    w.MyNumberKakunin = true;
    w.MyNumberLogAdd = true;
    int result = 1;
    if (!m_view.RunBackupRestoreThread(w)) {
        result = -1;
        m_view.ShowBackupRestoreError(w);
    }
    const int now = m_view.FocusedRow();
    if (now >= 0)
        m_view.FocusSavedRow(now);
    return result;
}
