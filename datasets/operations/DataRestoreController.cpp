// Restoring a backup file into a row of a data-selection dialog, step by step: a failed
// restore leaves the folder as it was, and the work copies go however the restore ends.
#include "datasets/operations/DataRestoreController.h"

#include "common/ConstantTables.h"
#include "common/FileFailureReason.h"
#include "common/FileOperations.h"
#include "common/ProcessValues.h"
#include "common/RtlDateTime.h"
#include "common/SystemDef.h"
#include "data/DataInfomation.h"
#include "data/DataModule.h"
#include "datasets/lists/CloudShareIO.h"
#include "datasets/lists/DataListParts.h"
#include "datasets/lists/DataSetInUse.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

namespace {

const QString kRestoreName = QStringLiteral(u"復元");
const QString kRestoreFolderRefused = QStringLiteral(u"このフォルダは選択出来ません。他の場所を選んで下さい。");
const QString kRestoreInUse = QStringLiteral(u"このデータは他のオペレータが使用中のため復元処理は行えません。");
const QString kRestoring = QStringLiteral(u"復元中、しばらくお待ちください…");
const QString kSenderName = QStringLiteral(u"データ選択");

QDateTime restoreDate(const QString& AText)
{
    QDate d;
    return rtl::tryStrToDate(AText, d, FixedFormatSettings) ? rtl::atMidnight(d) : QDateTime();
}

// The trailer's values as the identity of the arriving data set.
void trailerToInfo(const TBackupRestoreThread& AThread, TDataInfomationRec& AInfo)
{
    AInfo.Shougou = AThread.Inf_Shougou;
    AInfo.Kishu = AThread.Inf_Kishu;
    AInfo.Kimatu = AThread.Inf_Kimatu;
    AInfo.Siwake = AThread.Inf_SiwakeCnt;
    AInfo.TotalSiwake = AThread.Inf_TotalSiwakeCnt;
    AInfo.VerText = AThread.Inf_DataVersion;
    AInfo.GassanDataKbn = static_cast<std::uint8_t>(AThread.Inf_GassanKbn);
    AInfo.UseMyNumberKbn = AThread.Inf_UseMyNumberKbn;
}

void infoToTrailer(const TDataInfomationRec& AInfo, TBackupRestoreThread& AThread)
{
    AThread.ZaimuInfClear();
    AThread.Inf_Shougou = AInfo.Shougou;
    AThread.Inf_Kishu = AInfo.Kishu;
    AThread.Inf_Kimatu = AInfo.Kimatu;
    AThread.Inf_SiwakeCnt = AInfo.Siwake;
    AThread.Inf_TotalSiwakeCnt = AInfo.TotalSiwake;
    AThread.Inf_DataVersion = AInfo.VerText;
    AThread.Inf_GassanKbn = AInfo.GassanDataKbn;
    AThread.Inf_UseMyNumberKbn = AInfo.UseMyNumberKbn;
}

// The company of the data set that a restore brought into the folder: the compared backup's,
// else (a damaged data set is not compared) the restored data set's own.
QString arrivedShougou(const QString& APath, const TDataInfomationRec& ACompared)
{
    if (!ACompared.Shougou.isEmpty())
        return ACompared.Shougou;
    TDataInfomation info;
    info.AppType = AppConType;
    TDataInfomationRec arrived;
    if (info.GetDataInfoRec(APath, arrived) != 1)
        return QString();
    return arrived.Shougou;
}

void disconnectDataSet()
{
    if (DM->IBDatabaseDAT.connected())
        DM->fnAccDatDisConnected(QString(), false, false, false);
}

} // namespace

int TDataRestoreController::Run(const QString& ABackupFolder, bool ACloud)
{
    m_row = m_view.FocusedRow();
    if (m_row < 0 || !DM)
        return 0;
    m_entry = m_view.GetRowData(m_row);
    m_path = m_view.GetRowDataPath(m_row);
    m_dataFile = dlparts::joinPath(m_path, PrdDataFile);
    if (!CheckRow(ACloud) || !ChooseFolder(ABackupFolder) || !CheckStatusAndBackup())
        return 0;
    m_view.ShowProgress(QStringLiteral(u"復元中"), kRestoring);
    int result = 0;
    try {
        result = Restore();
    } catch (...) {
        Finish();
        throw;
    }
    Finish();
    if (result == 1 && ABackupFolder.isEmpty())
        m_view.PlaceSucceeded();
    return result;
}

bool TDataRestoreController::CheckRow(bool ACloud)
{
    // A damaged data set is not connected while it is replaced.
    if (m_entry.Data_Status == brdbHason) {
        m_damaged = true;
        if (DM->IBDatabaseDAT.connected())
            DM->fnAccDatDisConnected(m_path, false, false, false);
        return true;
    }
    if ((m_entry.Kishu.isValid() || m_entry.Kimatu.isValid()) &&
        DM->ValidateFbDataBase(SystemDef.SERVERNAME, m_path, 0, 0) != 1) {
        m_damaged = true;
        m_view.MarkRowDamaged(m_row);
        return true;
    }
    if (DM->IsCloudShare(false) && m_entry.CloudShare == brcsUse && !ACloud) {
        m_view.ShowInformation(QStringLiteral(u"クラウドシェアデータのため復元処理は行えません。"));
        return false;
    }
    const TBrDataStatus S = m_view.CheckDataStatus(m_path, false, true);
    if (S != brdsNone) {
        if (AppConType != bratSA && S == brdsExec)
            m_view.ShowInformation(kRestoreInUse);
        return false;
    }
    TDataInfomation info;
    info.AppType = AppConType;
    return info.IsDataSiyouKengen(m_path);
}

bool TDataRestoreController::ChooseFolder(const QString& ABackupFolder)
{
    if (!ABackupFolder.isEmpty()) {
        m_folder = fnExcludeDelimiter(ABackupFolder);
        m_source = 0;
        // The work copy is made in the work folder: a backup there would be deleted first.
        if (isProgramWorkFolder(m_folder)) {
            m_view.ShowInformation(kRestoreFolderRefused);
            return false;
        }
        return true;
    }
    for (;;) {
        QString chosen;
        bool defaultPlace = false;
        if (!m_view.ChooseRestoreFolder(chosen, defaultPlace))
            return false;
        if (defaultPlace) {
            m_folder = m_path;
            m_source = AppConType;
            return true;
        }
        m_folder = fnExcludeDelimiter(chosen);
        m_source = 0;
        if (!isProgramWorkFolder(m_folder))
            return true;
        m_view.ShowInformation(kRestoreFolderRefused);
    }
}

bool TDataRestoreController::CheckStatusAndBackup()
{
    const TBrDataStatus S = m_view.CheckDataStatus(m_path, false, true);
    if (S != brdsNone && S != brdsHason) {
        if (AppConType != bratSA && S == brdsExec)
            m_view.ShowInformation(kRestoreInUse);
        return false;
    }
    m_backup = dlparts::joinPath(m_folder, PrdTransferBackupFile);
    const bool there =
        m_source == 0 ? QFileInfo::exists(m_backup) : DM->AccFileExists(m_backup, static_cast<TBrAppType>(m_source));
    if (!there) {
        m_view.ShowInformation(
            QStringLiteral(u"この場所には、バックアップファイル(%1)がありませんでした。").arg(PrdTransferBackupFile));
        return false;
    }
    return true;
}

int TDataRestoreController::Restore()
{
    // The restore uses the compared entry for the identity of the arriving data set; a copy
    // that waits for its paste gets its source back afterwards.
    m_pendingCopy = m_view.ComparedEntry();
    m_work = fnExcludeDelimiter(SystemDef.APPTEMP);
    m_view.SetServerLock(m_row, true);
    for (const QString& name : {PrdTransferBackupFile, PrdDataFile, PrdDataIniFile}) {
        const QString old = dlparts::joinPath(m_work, name);
        if (QFileInfo::exists(old))
            QFile::remove(old);
    }
    TDataInfomation::InitRecord(m_arriving);
    if (!PrepareWorkCopy())
        return 0;
    const bool goOn = DecideToGoOn();
    m_worker.reset();
    RemoveServerWork();
    if (!goOn)
        return -1;
    m_restored = RunRestore();
    // A consolidated data set's children go only once another company's data set has
    // arrived in its place: a restore that failed leaves the parent as it was, and its
    // children with it.
    if (m_restored && AppConType == bratSA && (m_entry.GassanDataKbn == 1 || m_entry.GassanDataKbn == 2) &&
        m_entry.Shougou != arrivedShougou(m_path, m_arriving) &&
        !fnRefuseDataSetInUse(m_path, QStringLiteral(u"分散データの削除")))
        m_view.RemoveChildData(m_row, true);
    // Only a data set that arrived is written to and listed as restored.
    if (m_restored) {
        UpdateRestoredRow();
        m_row = m_view.FocusedRow();
    }
    return m_restored ? 1 : -1;
}

bool TDataRestoreController::PrepareWorkCopy()
{
    m_worker = std::make_unique<TBackupRestoreThread>(true);
    m_worker->SenderName = kSenderName;
    if (m_source != 0) {
        // The operator's own work folder on the server; the backup stays where it is.
        m_serverWork = fnIncludeDelimiter(SystemDef.SERVER_TEMP) + QString::number(SystemDef.OPCODE);
        m_work = m_serverWork;
        if (!DM->AccDirectoryExists(m_work, AppConType))
            DM->AccMakeDirectory(m_work, AppConType);
        return true;
    }
    QDir().mkpath(m_work);
    m_localWork = true;
    const QString copy = dlparts::joinPath(m_work, PrdTransferBackupFile);
    if (!DM->AccCopyFile(m_backup, copy, bratSA)) {
        const int err = errno;
        m_view.ShowInformation(
            QStringLiteral(u"ワーク領域にファイルをコピー出来なかったため、復元処理は失敗しました。"),
            fnFileFailureReason(copy, err));
        return false;
    }
    m_backup = copy;
    m_trailer = m_worker->GetZaimuInfFromBackupFile(m_backup, true) == 1;
    return true;
}

bool TDataRestoreController::DecideToGoOn()
{
    if (m_damaged)
        return m_view.ShowConfirmation(
                   {QStringLiteral(u"このデータは破損データのため、データ間の照合チェックは行わずに復元を行います。"),
                    QStringLiteral(u"よろしいですか？")},
                   false) == 1;
    m_view.ClearComparedEntry();
    if (!DM->AccFileExists(m_dataFile, AppConType))
        return true;
    m_view.SetProgressInfo(QStringLiteral(u"照合チェック中、しばらくお待ちください…"));
    if (m_trailer) {
        trailerToInfo(*m_worker, m_arriving);
        m_compared = true;
        return m_view.CheckDestData(kRestoreName, m_arriving, m_path);
    }
    return CompareThroughTrialRestore(*m_worker);
}

bool TDataRestoreController::CompareThroughTrialRestore(TBackupRestoreThread& AWorker)
{
    // Without a trailer the backup is restored into the work folder first and compared from
    // there.
    AWorker.ProcType = 1;
    AWorker.ToolType = AppConType == bratSA ? brttIBComp : brttGBak;
    AWorker.ServerName = QStringLiteral("127.0.0.1");
    if (m_source != 0) {
        AWorker.ToolType = brttIBComp;
        AWorker.ServerName = SystemDef.SERVERNAME;
    }
    AWorker.DataBaseName = dlparts::joinPath(m_work, PrdDataFile);
    AWorker.FileName = m_backup;
    AWorker.RestoreIndex = false;
    AWorker.MyNumberKakunin = false;
    AWorker.MyNumberLogAdd = false;
    if (!m_view.RunBackupRestoreThread(AWorker)) {
        m_view.ShowBackupRestoreError(AWorker);
        return false;
    }
    // A work copy has no ini yet: its summary comes from the data set.
    TDataInfomation info;
    info.AppType = AppConType;
    if (AppConType == bratSA) {
        info.InitIniFile(m_work, QStringLiteral("DATAINFO"));
        disconnectDataSet();
    }
    info.ReadIniFile(AWorker.ServerName, m_work, m_arriving);
    const bool goOn = m_view.CheckDestData(kRestoreName, m_arriving, m_path);
    m_compared = true;
    infoToTrailer(m_arriving, AWorker);
    return goOn;
}

bool TDataRestoreController::RunRestore()
{
    // The worker restores beside the data set and puts the result in its place only when
    // complete: a failed restore leaves the folder as it was.
    m_view.SetProgressInfo(kRestoring);
    DM->AccMakeDirectory(m_path, AppConType);
    m_view.WriteDataStatus(m_path, brdsRest);
    // A data set that is still connected would not be replaced.
    disconnectDataSet();
    m_worker = std::make_unique<TBackupRestoreThread>(true);
    TBackupRestoreThread& w = *m_worker;
    if (!m_arriving.Shougou.isEmpty())
        infoToTrailer(m_arriving, w);
    w.ProcType = 1;
    w.ToolType = AppConType == bratSA || m_source != 0 ? brttIBComp : brttGBak;
    w.ServerName = AppConType == bratSA ? QString() : SystemDef.SERVERNAME;
    w.DataBaseName = m_dataFile;
    w.FileName = m_backup;
    w.RestoreIndex = true;
    w.MyNumberKakunin = true;
    w.MyNumberLogAdd = true;
    w.SenderName = kSenderName;
    const bool restored = m_view.RunBackupRestoreThread(w);
    if (!restored)
        m_view.ShowBackupRestoreError(w);
    m_worker.reset();
    return restored;
}

void TDataRestoreController::UpdateRestoredRow()
{
    TDataInfomation info;
    info.AppType = AppConType;
    if (!m_compared) {
        TDataInfomationRec I;
        TDataInfomation::InitRecord(I);
        if (info.GetDataInfoRec(m_path, I) == 1) {
            TDataListRec& arrived = m_view.ComparedEntry();
            arrived.Shougou = I.Shougou;
            arrived.Kishu = restoreDate(I.Kishu);
            arrived.Kimatu = restoreDate(I.Kimatu);
            arrived.VerText = I.VerText;
            arrived.GassanDataKbn = I.GassanDataKbn;
        }
    }
    fnFixArrivedGassanKbn(m_path, m_view.ComparedEntry().GassanDataKbn, m_view.TargetKinds(m_row));
    TCloudShareIO().ClearCloudShareLine(SystemDef.SERVERNAME, m_path);
    disconnectDataSet();
    // The row keeps its list name, update lock and read-only flag.
    TDataInfomationRec D2;
    TDataInfomation::InitRecord(D2);
    info.ReadIniFile(m_path, D2);
    info.UpdateDataInfomation(SystemDef.SERVERNAME, m_path, &D2);
    m_view.ShowRestoredRow(m_row, D2);
}

void TDataRestoreController::RemoveServerWork()
{
    if (m_serverWork.isEmpty())
        return;
    if (DM->AccDirectoryExists(m_serverWork, AppConType))
        DM->AccDeleteDirectory(m_serverWork, AppConType, false);
    m_serverWork.clear();
}

void TDataRestoreController::Finish()
{
    m_worker.reset();
    if (m_localWork)
        for (const QString& name : {PrdTransferBackupFile, PrdDataFile, PrdDataIniFile})
            QFile::remove(dlparts::joinPath(m_work, name));
    if (m_view.CopyPending())
        m_view.ComparedEntry() = m_pendingCopy;
    try {
        RemoveServerWork();
    } catch (const std::exception&) {
        // The operator's work folder is emptied by his next restore.
    }
    m_view.SetServerLock(m_row, false);
    if (DM->AccDirectoryExists(m_path, AppConType))
        m_view.WriteDataStatus(m_path, brdsNone);
    // What the folder holds now shows in the row, also after a failure (a restored row of
    // the stand-alone list was refreshed by its update).
    if ((!m_restored || AppConType != bratSA) && m_row >= 0 && m_row < m_view.RowCount())
        m_view.DataListRefresh(m_row);
    m_view.EndProgress();
}
