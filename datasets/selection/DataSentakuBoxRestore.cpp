// Restoring a backup file into a row of the data-selection dialog (F7, the carry-in and
// processing type 5): the folder choice, the work copy with its summary trailer, the
// comparison with the data set it replaces, the restore and the row brought up to date.
#include "datasets/selection/DataSentakuBox.h"

#include "common/ConstantTables.h"
#include "common/FileFailureReason.h"
#include "common/FileOperations.h"
#include "common/ProcessValues.h"
#include "common/RtlDateTime.h"
#include "common/SystemDef.h"
#include "common/WindowHelpers.h"
#include "data/BackupRestoreThread.h"
#include "data/DataModule.h"
#include "datasets/lists/CloudShareIO.h"
#include "datasets/lists/DataListParts.h"
#include "datasets/lists/DataSetInUse.h"
#include "datasets/selection/FileOperationBoxEx1.h"
#include "ui/AnimeProgressDialog.h"
#include "ui/GridProcedures.h"
#include "ui/GridRecords.h"
#include "ui/GridView.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

namespace {

const QString kRestoreName = QStringLiteral(u"復元");
const QString kRestoreFolderRefused = QStringLiteral(u"このフォルダは選択出来ません。他の場所を選んで下さい。");
const QString kRestoreInUse = QStringLiteral(u"このデータは他のオペレータが使用中のため復元処理は行えません。");

bool isRestoreWorkFolder(const QString& AFolder)
{
    const QString work = fnExcludeDelimiter(SystemDef.APPTEMP);
    if (work.isEmpty())
        return false;
    return QDir::cleanPath(fnExcludeDelimiter(AFolder)) == QDir::cleanPath(work);
}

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

} // namespace

int TDataSentakuBox::DataRestore(const QString& ABackupFolder, bool ACloud)
{
    int row = cxGridView1->FocusedRecordIndex();
    if (row < 0 || row >= cxGridView1->DataController()->RecordCount() || !DM)
        return 0;
    const TDataListRec E = GetRowData(row);
    const QString P = GetRowDataPath(row);
    const QString dataFile = dlparts::joinPath(P, PrdDataFile);
    bool D = false;
    // 1. A damaged data set is not connected while it is replaced.
    if (E.Data_Status == brdbHason) {
        D = true;
        if (DM->IBDatabaseDAT.connected())
            DM->fnAccDatDisConnected(P, false, false, false);
    }
    // 2.
    if (!D && (E.Kishu.isValid() || E.Kimatu.isValid()) && DM->ValidateFbDataBase(SystemDef.SERVERNAME, P, 0, 0) != 1) {
        D = true;
        RowEntry(row).Data_Status = brdbHason;
        DataListRefresh(row);
    }
    // 3.
    if (!D) {
        if (DM->IsCloudShare(false) && E.CloudShare == brcsUse && !ACloud) {
            ShowInformation(QStringLiteral(u"クラウドシェアデータのため復元処理は行えません。"));
            return 0;
        }
        const TBrDataStatus S = CheckDataStatus(P, false, true);
        if (S != brdsNone) {
            if (AppConType != bratSA && S == brdsExec)
                ShowInformation(kRestoreInUse);
            return 0;
        }
        FDataInfomation->AppType = AppConType;
        if (!FDataInfomation->IsDataSiyouKengen(P))
            return 0;
    }
    // 4. The folder and where the backup lies (0 this machine, else the connection kind).
    QString folder;
    int L = 0;
    if (!ABackupFolder.isEmpty()) {
        folder = fnExcludeDelimiter(ABackupFolder);
        // The work copy is made in the work folder: a backup there would be deleted first.
        if (isRestoreWorkFolder(folder)) {
            ShowInformation(kRestoreFolderRefused);
            return 0;
        }
    } else {
        if (!FFileOperationBoxEx1)
            FFileOperationBoxEx1 = new TFileOperationBoxEx1(this);
        TFileOperationBoxEx1& box = *FFileOperationBoxEx1;
        for (;;) {
            box.ProcType = 2;
            box.IniRead = true;
            box.IniWrite = true;
            box.IniFolder = SystemDef.INI;
            box.IniFile = QStringLiteral("history.ini");
            box.IniSection = QStringLiteral("DataBackFolder");
            box.WindowTitle = QStringLiteral(u"データの復元");
            box.MainCaption = QStringLiteral(
                u"指定された保存先の場所にバックアップファイルがある場合は、商号、会計期間および仕訳数をチェ"
                u"ックし、条件が満たされれば復元されます。");
            box.MainCaptionColor = QColor(Qt::red);
            box.FileCaption = QStringLiteral(u"保存先の場所:");
            box.DefaultFolder = SystemDef.USER;
            box.DefaultFile.clear();
            box.FolderHint = QStringLiteral(
                u"ﾃﾞｰﾀが保存されている場所を選択します。変更する場合は［参照］を押してください。|"
                u"ﾃﾞｰﾀが保存されている場所を選択"
                u"します。\r\n前回保存又は復元を行った場所を初期値として表示しています。それ以前の場所もリストから選択"
                u"できます。"
                u"その他の場所を指定する場合は［参照］を押してください。\r\n［OK］を押すと処理を実行します。");
            box.FileHint.clear();
            box.DefaultExt.clear();
            box.DefaultFileFilter.clear();
            box.SetBtnCaption1(QStringLiteral(u"保存先の場所を選択して復元する"));
            box.SetBtnCaption2(QStringLiteral(u"プログラムの既定の保存先の場所より復元する"));
            box.SetCheckedBtn(1);
            box.SetPrepare(true);
            if (box.exec() != 1)
                return 0;
            if (box.CheckedBtn() == 2) {
                folder = P;
                L = AppConType;
                break;
            }
            folder = fnExcludeDelimiter(box.ResultFilePath());
            L = 0;
            if (!isRestoreWorkFolder(folder))
                break;
            ShowInformation(kRestoreFolderRefused);
        }
    }
    // 5.
    {
        const TBrDataStatus S = CheckDataStatus(P, false, true);
        if (S != brdsNone && S != brdsHason) {
            if (AppConType != bratSA && S == brdsExec)
                ShowInformation(kRestoreInUse);
            return 0;
        }
    }
    // 6.
    QString F = dlparts::joinPath(folder, PrdTransferBackupFile);
    const bool backupThere = L == 0 ? QFileInfo::exists(F) : DM->AccFileExists(F, static_cast<TBrAppType>(L));
    if (!backupThere) {
        ShowInformation(
            QStringLiteral(u"この場所には、バックアップファイル(%1)がありませんでした。").arg(PrdTransferBackupFile));
        return 0;
    }

    // 7.
    xAnimeProgressDialog1->ShowWork(this, QStringLiteral(u"復元中"),
                                    QStringLiteral(u"復元中、しばらくお待ちください…"));
    int result = 0;
    bool restored = false;
    QString W = fnExcludeDelimiter(SystemDef.APPTEMP);
    // The restore uses the copied entry for the identity of the arriving data set; a copy
    // that waits for its paste gets its source back afterwards.
    const TDataListRec pendingCopy = FCopyData;
    QString serverWork;
    // Set once the backup was copied into the local work folder: the copy (and a data set
    // restored from it for the comparison) goes when the restore ends, however it ends.
    bool localWork = false;
    // 15. Always.
    auto finish = [&] {
        FBackupRestoreThread.reset();
        if (localWork)
            for (const QString& name : {PrdTransferBackupFile, PrdDataFile, PrdDataIniFile})
                QFile::remove(dlparts::joinPath(W, name));
        if (FCopy)
            FCopyData = pendingCopy;
        if (!serverWork.isEmpty()) {
            try {
                if (DM->AccDirectoryExists(serverWork, AppConType))
                    DM->AccDeleteDirectory(serverWork, AppConType, false);
            } catch (const std::exception&) {
                // The operator's work folder is emptied by his next restore.
            }
        }
        SetServerLock(row, false);
        if (DM->AccDirectoryExists(P, AppConType))
            WriteDataStatus(P, brdsNone);
        // What the folder holds now shows in the row, also after a failure (a restored row
        // of the stand-alone list was refreshed by its update).
        if ((!restored || AppConType != bratSA) && row >= 0 && row < cxGridView1->DataController()->RecordCount())
            DataListRefresh(row);
        pcForceForeground(this);
        xAnimeProgressDialog1->Hide();
        show();
    };
    try {
        SetServerLock(row, true);
        for (const QString& name : {PrdTransferBackupFile, PrdDataFile, PrdDataIniFile}) {
            const QString old = dlparts::joinPath(W, name);
            if (QFileInfo::exists(old))
                QFile::remove(old);
        }
        FBackupRestoreThread = std::make_unique<TBackupRestoreThread>(true);
        FBackupRestoreThread->SenderName = QStringLiteral(u"データ選択");
        // 8. The comparison source.
        bool T = false;
        TDataInfomationRec R;
        TDataInfomation::InitRecord(R);
        if (L != 0) {
            // The operator's own work folder on the server; the backup stays where it is.
            serverWork = fnIncludeDelimiter(SystemDef.SERVER_TEMP) + QString::number(SystemDef.OPCODE);
            W = serverWork;
            if (!DM->AccDirectoryExists(W, AppConType))
                DM->AccMakeDirectory(W, AppConType);
        } else {
            QDir().mkpath(W);
            localWork = true;
            const QString copy = dlparts::joinPath(W, PrdTransferBackupFile);
            if (!DM->AccCopyFile(F, copy, bratSA)) {
                const int err = errno;
                ShowInformation(
                    QStringLiteral(u"ワーク領域にファイルをコピー出来なかったため、復元処理は失敗しました。"),
                    fnFileFailureReason(copy, err));
                finish();
                return 0;
            }
            F = copy;
            T = FBackupRestoreThread->GetZaimuInfFromBackupFile(F, true) == 1;
        }
        // 9. Whether to go on.
        bool K = false;
        bool compared = false;
        if (!D) {
            FDataSentakuList->InitDataListRecord(FCopyData, QString());
            if (DM->AccFileExists(dataFile, AppConType)) {
                xAnimeProgressDialog1->SetInfoLabel(QStringLiteral(u"照合チェック中、しばらくお待ちください…"));
                TBackupRestoreThread& w = *FBackupRestoreThread;
                if (T) {
                    trailerToInfo(w, R);
                    K = CheckDestData(kRestoreName, R, P);
                    compared = true;
                } else {
                    // Without a trailer the backup is restored into the work folder first and
                    // compared from there.
                    w.ProcType = 1;
                    w.ToolType = AppConType == bratSA ? brttIBComp : brttGBak;
                    w.ServerName = QStringLiteral("127.0.0.1");
                    if (L != 0) {
                        w.ToolType = brttIBComp;
                        w.ServerName = SystemDef.SERVERNAME;
                    }
                    w.DataBaseName = dlparts::joinPath(W, PrdDataFile);
                    w.FileName = F;
                    w.RestoreIndex = false;
                    w.MyNumberKakunin = false;
                    w.MyNumberLogAdd = false;
                    if (RunBackupRestoreThread(w)) {
                        // A work copy has no ini yet: its summary comes from the data set.
                        FDataInfomation->AppType = AppConType;
                        if (AppConType == bratSA) {
                            FDataInfomation->InitIniFile(W, QStringLiteral("DATAINFO"));
                            if (DM->IBDatabaseDAT.connected())
                                DM->fnAccDatDisConnected(QString(), false, false, false);
                        }
                        FDataInfomation->ReadIniFile(w.ServerName, W, R);
                        K = CheckDestData(kRestoreName, R, P);
                        compared = true;
                        infoToTrailer(R, w);
                    } else {
                        ShowBackupRestoreError(w);
                        K = false;
                    }
                }
            } else {
                K = true;
            }
        } else {
            K = ShowConfirmation(
                    {QStringLiteral(u"このデータは破損データのため、データ間の照合チェックは行わずに復元を行います。"),
                     QStringLiteral(u"よろしいですか？")},
                    false) == 1;
        }
        // 10.
        FBackupRestoreThread.reset();
        if (!serverWork.isEmpty()) {
            if (DM->AccDirectoryExists(serverWork, AppConType))
                DM->AccDeleteDirectory(serverWork, AppConType, false);
            serverWork.clear();
        }
        // 11.
        if (!K) {
            result = -1;
            finish();
            return result;
        }
        // 12. The restore. The worker restores beside the data set and puts the result in
        //     its place only when complete: a failed restore leaves the folder as it was.
        if (!xAnimeProgressDialog1->Showing())
            xAnimeProgressDialog1->Execute(this);
        xAnimeProgressDialog1->SetInfoLabel(QStringLiteral(u"復元中、しばらくお待ちください…"));
        DM->AccMakeDirectory(P, AppConType);
        WriteDataStatus(P, brdsRest);
        // A data set that is still connected would not be replaced.
        if (DM->IBDatabaseDAT.connected())
            DM->fnAccDatDisConnected(QString(), false, false, false);
        FBackupRestoreThread = std::make_unique<TBackupRestoreThread>(true);
        TBackupRestoreThread& w = *FBackupRestoreThread;
        if (!R.Shougou.isEmpty())
            infoToTrailer(R, w);
        w.ProcType = 1;
        w.ToolType = AppConType == bratSA || L != 0 ? brttIBComp : brttGBak;
        w.ServerName = AppConType == bratSA ? QString() : SystemDef.SERVERNAME;
        w.DataBaseName = dataFile;
        w.FileName = F;
        w.RestoreIndex = true;
        w.MyNumberKakunin = true;
        w.MyNumberLogAdd = true;
        w.SenderName = QStringLiteral(u"データ選択");
        restored = RunBackupRestoreThread(w);
        if (!restored)
            ShowBackupRestoreError(w);
        FBackupRestoreThread.reset();
        // A consolidated data set's children go only once another company's data set has
        // arrived in its place: a restore that failed leaves the parent as it was, and its
        // children with it.
        if (restored && AppConType == bratSA && (E.GassanDataKbn == 1 || E.GassanDataKbn == 2) &&
            E.Shougou != arrivedShougou(P, R) && !fnRefuseDataSetInUse(P, QStringLiteral(u"分散データの削除")))
            RemoveChildData(row, true);
        // 13. Only a data set that arrived is written to and listed as restored.
        if (restored) {
            RestoredRowUpdate(row, P, compared);
            row = cxGridView1->FocusedRecordIndex();
        }
        // 14.
        result = restored ? 1 : -1;
    } catch (...) {
        finish();
        throw;
    }
    finish();
    return result;
}

void TDataSentakuBox::RestoredRowUpdate(int ARow, const QString& APath, bool ACompared)
{
    FDataInfomation->AppType = AppConType;
    if (!ACompared) {
        TDataInfomationRec I;
        TDataInfomation::InitRecord(I);
        if (FDataInfomation->GetDataInfoRec(APath, I) == 1) {
            FCopyData.Shougou = I.Shougou;
            FCopyData.Kishu = restoreDate(I.Kishu);
            FCopyData.Kimatu = restoreDate(I.Kimatu);
            FCopyData.VerText = I.VerText;
            FCopyData.GassanDataKbn = I.GassanDataKbn;
        }
    }
    FixGassanDataKbn(ARow);
    TCloudShareIO().ClearCloudShareLine(SystemDef.SERVERNAME, APath);
    if (DM->IBDatabaseDAT.connected())
        DM->fnAccDatDisConnected(QString(), false, false, false);
    // The row keeps its list name, update lock and read-only flag.
    TDataInfomationRec D2;
    TDataInfomation::InitRecord(D2);
    FDataInfomation->ReadIniFile(APath, D2);
    FDataInfomation->UpdateDataInfomation(SystemDef.SERVERNAME, APath, &D2);
    TDataListRec& E = RowEntry(ARow);
    E.DataCode = D2.Code;
    E.DataListName = D2.DataListName;
    E.Display_DataListName = D2.DataListName;
    E.UpdateLock = D2.UpdateLock;
    // The kind cell also says whether the row is a parent or a child row: a child row
    // stays one.
    const bool childRow = RowValue(ARow, dscGassan) == 10;
    if (!childRow)
        E.GassanDataKbn = D2.GassanDataKbn <= 2 ? D2.GassanDataKbn : 0;
    E.CloudShare = D2.CloudShare;
    E.ReadOnly = D2.ReadOnly;
    E.Data_Status = brdbOK;
    auto* data = cxGridView1->DataController();
    cxGridView1->BeginUpdate();
    data->SetValue(ARow, dscCode, E.DataCode);
    data->SetValue(ARow, dscName, E.Display_DataListName);
    data->SetValue(ARow, dscUpdateLock, E.UpdateLock);
    if (!childRow)
        data->SetValue(ARow, dscGassan, static_cast<int>(E.GassanDataKbn));
    data->SetValue(ARow, dscStatus, 0);
    data->SetValue(ARow, dscReadOnly, E.ReadOnly);
    data->Post();
    cxGridView1->EndUpdate();
    DataListRefresh(ARow);
    FocusGridRecord(cxGridView1, ARow, dscNo, -1);
    if (GetKyoyuState(ARow) == 2) {
        KyoyuPutBack(ARow);
        DataListRefresh(ARow);
        FocusGridRecord(cxGridView1, ARow, dscNo, -1);
    }
}
