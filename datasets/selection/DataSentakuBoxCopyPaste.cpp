// Copy and paste of data sets in the data-selection dialog (F2): the copy and paste
// controllers decide; the dialog lends them its cloud receive, its refusals, the copy itself
// (on a server a backup and restore by the backup/restore worker, stand-alone a copy of the
// folder) and its list; and the views its data-set operations share.
#include "datasets/selection/DataSentakuBox.h"

#include "comm/DataTusinForm.h"
#include "common/ConstantTables.h"
#include "common/FileOperations.h"
#include "common/ProcessValues.h"
#include "common/SystemDef.h"
#include "common/WindowHelpers.h"
#include "data/BackupRestoreThread.h"
#include "data/DataModule.h"
#include "data/DataSetReplace.h"
#include "datasets/lists/CloudShareIO.h"
#include "datasets/lists/DataListParts.h"
#include "datasets/lists/DataSetInUse.h"
#include "datasets/migration/ConvertDataSet.h"
#include "datasets/operations/DataCopyPasteController.h"
#include "datasets/operations/OperationMessages.h"
#include "datasets/selection/DataSentakuCopyRules.h"
#include "ui/AnimeProgressDialog.h"
#include "ui/GridProcedures.h"
#include "ui/GridRecords.h"
#include "ui/GridView.h"
#include "ui/PlButton.h"

#include <QFileInfo>

#include <memory>
#include <stdexcept>

namespace {

const QString kPasteName = QStringLiteral(u"貼り付け");
const QString kPasteInsideSource = QStringLiteral(u"貼付先にコピー元のパスが含まれています。処理を中断します。");
const QString kCopyFailed = QStringLiteral(u"データのコピーに失敗しました。");
const QString kCopyTargetKept = QStringLiteral(u"貼り付け先のデータは変更されていません。");

// The information box with up to three lines.
void copyPasteInformation(const QStringList& ALines, int AKind = 2) { fnShowOperationMessage(AKind, ALines); }

bool isConsolidatedKind(int AKind) { return AKind == 1 || AKind == 2; }

// The operator's number within his group.
int copyOperatorNumber()
{
    const int base = SystemDef.GROUPID * 10000;
    return base != 0 ? SystemDef.OPCODE % base : SystemDef.OPCODE;
}

// The work file of a server copy: the backup file's name in the server work folder, with
// its extension replaced by "." and the operator code, so that operators never share one.
QString serverCopyWorkFile()
{
    QString name = PrdBackupFile;
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0)
        name.truncate(dot);
    return dlparts::joinPath(SystemDef.SERVER_TEMP, name + QStringLiteral(".%1").arg(SystemDef.OPCODE));
}

} // namespace

void TDataSentakuBox::F2Click()
{
    if (!FunctionKeyActive(ButtonCaption(F2), Qt::Key_F2))
        return;
    if (FFuncMode == 1) {
        FCopy = true;
        DataCopyPaste();
    } else if (FFuncMode == 2) {
        FCopy = false;
        try {
            DataCopyPaste();
        } catch (...) {
            FCopyDataPath.clear();
            throw;
        }
        FCopyDataPath.clear();
    }
}

void TDataSentakuBox::SetServerLock(int ARow, bool AOn)
{
    if (AppConType == bratSA)
        return;
    TDataListRec& entry = RowEntry(ARow);
    entry.DataLock = AOn ? copyOperatorNumber() : 0;
    WriteDataListRow(entry);
}

int TDataSentakuBox::DataCopyPaste()
{
    return FCopy ? TDataCopyController(*this).Run() : TDataPasteController(*this).Run();
}

// --- The dialog as the copy step's view ---------------------------------------------------------

bool TDataSentakuBox::CopySourceFromCloud(int ARow, const QString& APath)
{
    // On a server the folder must hold the data set before its cloud copy is received.
    if (AppConType != bratSA) {
        int r = -1;
        try {
            r = CheckDataFolder(APath);
        } catch (const std::exception&) {
            r = -1;
        }
        if (r != 1) {
            EndCopy(ARow);
            return false;
        }
    }
    pnlClient->setEnabled(false);
    pnlBottom->setEnabled(false);
    FuncKeySettei();
    int r = 0;
    const auto release = [&] {
        SetServerLock(ARow, false);
        pnlClient->setEnabled(true);
        pnlBottom->setEnabled(true);
    };
    try {
        SetServerLock(ARow, true);
        auto* form = new TfmDataTusin(this);
        std::unique_ptr<TfmDataTusin> owned(form);
        r = form->Cloud_Jyusin(APath, 0, 2);
        if (r == 0)
            r = form->Cloud_Kousin(APath);
    } catch (...) {
        release();
        throw;
    }
    release();
    if (r >= 1 && r <= 9) {
        EndCopy(ARow);
        return false;
    }
    return true;
}

bool TDataSentakuBox::CopySourceRefused(int ARow, const QString& APath)
{
    if (DM && DM->ValidateFbDataBase(SystemDef.SERVERNAME, APath, 0, 0) == 0) {
        FCopy = false;
        RowEntry(ARow).Data_Status = brdbHason;
        DataListRefresh(ARow);
        return true;
    }
    const TDataSentakuRec parent = ParentEntry(ARow);
    if (!isConsolidatedKind(RowEntry(ARow).GassanDataKbn))
        return false;
    for (const TDataListRec& child : parent.ChildData)
        if (child.Data_Status == brdbHason) {
            FCopy = false;
            copyPasteInformation(
                {QStringLiteral(u"合算・分散データに破損したデータが存在するため、データのコピーを中止します。"),
                 QStringLiteral(u"データのバックアップを行っている場合は、適正な方法で破損前の状態へ戻して下さい。"),
                 QStringLiteral(u"ご不明な点がございましたら、お問い合わせ先をご確認の上ご連絡下さい。")});
            return true;
        }
    return false;
}

void TDataSentakuBox::EndCopy(int ARow)
{
    FCopy = false;
    DataListRefresh(ARow);
}

void TDataSentakuBox::TakeCopySource(int ARow, const QString& APath)
{
    int parent = 0;
    const TDataListRec E = GetRowDataEx(ARow, parent);
    FCopyDataPath = APath;
    FCopyData = E;
    FCopyData.DataListName = fnCopyDataListName(E.DataListName);
    FCopyData.Display_DataListName = FCopyData.DataListName;
    FCopyData.TempKey = parent;
    WriteDataStatus(APath, brdsCopy);
}

// --- The dialog as the paste's view ------------------------------------------------------------

bool TDataSentakuBox::IsPasteSource(const QString& ATarget) const
{
    return ATarget.compare(FCopyDataPath, Qt::CaseInsensitive) == 0;
}

bool TDataSentakuBox::PasteSourceGone() { return false; }

bool TDataSentakuBox::PasteRowRefused(int ARow)
{
    if (FCopyData.GassanDataKbn != 10 || RowEntry(ARow).Rec != FCopyData.Rec)
        return false;
    copyPasteInformation({QStringLiteral(u"同ブロックの分散入力データからの貼り付けは行えません。")});
    return true;
}

bool TDataSentakuBox::PasteTargetRefused(int, const QString& ATarget, bool ADamaged)
{
    // Nobody may have the target open while its files are replaced, nor the source while it
    // is read (a copy of a database that is being written is no sound database). The refusal
    // comes before anything of the paste opens either of them.
    if (fnRefuseDataSetInUse(ATarget, kPasteName) || fnRefuseDataSetInUse(FCopyDataPath, kPasteName))
        return true;
    // A damaged target cannot be asked for the use right: its connection is closed instead.
    if (ADamaged) {
        if (DM)
            DM->fnAccDatDisConnected(ATarget, false, false, false);
        return false;
    }
    return !FDataInfomation->IsDataSiyouKengen(ATarget);
}

void TDataSentakuBox::ShowPasteProgress()
{
    xAnimeProgressDialog1->ShowWork(this, QStringLiteral(u"コピー中"), QStringLiteral(u"データのコピー中…"));
}

void TDataSentakuBox::HidePasteProgress() { xAnimeProgressDialog1->Hide(); }

bool TDataSentakuBox::PasteAgreed(int ARow, const QString& ATarget, bool ADamaged)
{
    // A folder inside the source would receive a copy of itself: refused before the target
    // is made or marked.
    if (AppConType == bratSA && RowEntry(ARow).GassanDataKbn != 10 && fnFolderInside(ATarget, FCopyDataPath))
        throw EConvertInfo(kPasteInsideSource);
    if (ADamaged)
        return ShowConfirmation(
                   {QStringLiteral(
                        u"このデータは破損データのため、データ間の照合チェックは行わずに貼り付けを行います。"),
                    QStringLiteral(u"よろしいですか？")},
                   false) == 1;
    TDataInfomationRec source;
    TDataInfomation::InitRecord(source);
    FDataInfomation->AppType = AppConType;
    FDataInfomation->ReadIniFile(FCopyDataPath, source);
    return CheckDestData(kPasteName, source, ATarget);
}

bool TDataSentakuBox::CopyDataSet(int ARow, const QString& ATarget)
{
    if (!xAnimeProgressDialog1->Showing())
        ShowPasteProgress();
    const QString source = FCopyDataPath;
    if (AppConType != bratSA) {
        xAnimeProgressDialog1->SetInfoLabel(QStringLiteral(u"データをコピー中…"));
        SetServerLock(ARow, true);
        bool copied = false;
        QString failure1, failure2;
        try {
            if (DM && !QFileInfo::exists(SystemDef.SERVER_TEMP))
                DM->AccMakeDirectory(SystemDef.SERVER_TEMP, AppConType);
            const QString oldBackup = dlparts::joinPath(SystemDef.APPTEMP, PrdBackupFile);
            if (QFileInfo::exists(oldBackup))
                QFile::remove(oldBackup);
            auto worker = std::make_unique<TBackupRestoreThread>(true);
            worker->SenderName = QStringLiteral(u"データ選択");
            worker->ProcType = 2;
            worker->ToolType = brttIBComp;
            worker->ServerName = SystemDef.SERVERNAME;
            worker->DataBaseName = dlparts::joinPath(source, PrdDataFile);
            worker->RecvDataBaseName = dlparts::joinPath(ATarget, PrdDataFile);
            worker->FileName = serverCopyWorkFile();
            worker->RestoreIndex = true;
            worker->Resume();
            while (!worker->TerminatedFlg())
                fnWaitTime(500);
            copied = worker->Result();
            failure1 = worker->ErrInfomation().ErrMessage1;
            failure2 = worker->ErrInfomation().ErrMessage2;
        } catch (...) {
            SetServerLock(ARow, false);
            throw;
        }
        SetServerLock(ARow, false);
        // A failed copy leaves the target's information alone; the row shows what its
        // folder holds.
        if (!copied)
            copyPasteInformation(
                {failure1.isEmpty() ? kCopyFailed : failure1, failure2.isEmpty() ? kCopyTargetKept : failure2}, 0);
        return copied;
    }
    // The target is replaced whole or not at all: the source's data set (its data file and
    // ini, and its child data sets) is built beside the target and takes its place in one
    // step. Until the status is written back, the target's ini says it is being pasted into,
    // with this operator's code, so a paste cut short leaves a status the operator can clear.
    TDataInfomationRec before;
    FDataInfomation->ReadIniFile(ATarget, before);
    const bool held = FDataInfomation->IsKyoyuHeldHere(ATarget, before);
    TDataSetReplaceOptions options;
    options.OnlyDataFile = RowEntry(ARow).GassanDataKbn == 10;
    options.StagedIni = [held](const QString& AIni) {
        TDataInfomation::WriteIniMarks(AIni, brdsPaste, held ? brksExec : brksNone);
    };
    QString failure;
    const bool copied = fnReplaceDataSet(source, ATarget, options, failure);
    if (copied && isConsolidatedKind(RowEntry(ARow).GassanDataKbn))
        RemoveChildRows(ARow);
    if (!copied)
        copyPasteInformation({kCopyFailed, failure, kCopyTargetKept}, 0);
    return copied;
}

int TDataSentakuBox::CompletePaste(int ARow, const QString& ATarget, bool ACopied)
{
    int result = -1;
    if (ACopied) {
        FixGassanDataKbn(ARow);
        TCloudShareIO().ClearCloudShareLine(SystemDef.SERVERNAME, ATarget);
        TDataInfomationRec I;
        TDataInfomation::InitRecord(I);
        if (FDataInfomation->GetDataInfoRec(ATarget, I) == 1) {
            I.DataListName = FCopyData.DataListName;
            I.UpdateLock = FCopyData.UpdateLock;
            I.ReadOnly = FCopyData.ReadOnly;
            FDataInfomation->UpdateDataInfomation(SystemDef.SERVERNAME, ATarget, &I);
            FDataInfomation->WriteIniFile(ATarget, QStringLiteral("DATAINFO"), I);
            TDataListRec& target = RowEntry(ARow);
            target.DataCode = I.Code;
            target.DataListName = I.DataListName;
            target.Display_DataListName = I.DataListName;
            target.UpdateLock = I.UpdateLock;
            target.GassanDataKbn = I.GassanDataKbn;
            target.ReadOnly = I.ReadOnly;
            target.Data_Status = brdbOK;
            TcxGridDataController* dc = cxGridView1->DataController();
            cxGridView1->BeginUpdate();
            dc->SetValue(ARow, dscCode, I.Code);
            dc->SetValue(ARow, dscName, I.DataListName);
            dc->SetValue(ARow, dscUpdateLock, I.UpdateLock);
            dc->SetValue(ARow, dscGassan, static_cast<int>(I.GassanDataKbn));
            dc->SetValue(ARow, dscReadOnly, I.ReadOnly);
            dc->Post();
            cxGridView1->EndUpdate();
            CopyChildData(ARow);
            result = 1;
        } else {
            RowEntry(ARow).Data_Status = brdbHason;
        }
    }
    // A taken shared copy goes back after every paste, also one that failed: the target's
    // folder holds its former data set then, which is the taken one.
    DataListRefresh(ARow);
    FocusGridRecord(cxGridView1, ARow, dscCode, -1);
    if (GetKyoyuState(ARow) == 2) {
        KyoyuPutBack(ARow);
        DataListRefresh(ARow);
        FocusGridRecord(cxGridView1, ARow, dscCode, -1);
    }
    return result;
}

void TDataSentakuBox::FreePasteSource() { WriteDataStatus(FCopyDataPath, brdsNone); }

void TDataSentakuBox::PasteEnded()
{
    pcForceForeground(this);
    show();
}

void TDataSentakuBox::CopyChildData(int ARow)
{
    // 1.
    if (RowValue(ARow, dscGassan) == 10)
        return;
    // 2.
    const int targetIndex = RowValue(ARow, dscParent);
    const int sourceIndex = FCopyData.TempKey;
    if (targetIndex < 0 || targetIndex >= static_cast<int>(FDataList.size()))
        return;
    TDataSentakuRec& target = FDataList[static_cast<std::size_t>(targetIndex)];
    // 3.
    if (!isConsolidatedKind(target.Data.GassanDataKbn)) {
        target.ChildDataCnt = 0;
        target.ChildData.clear();
        return;
    }
    if (sourceIndex < 0 || sourceIndex >= static_cast<int>(FDataList.size()) || sourceIndex == targetIndex)
        return;
    const TDataSentakuRec source = FDataList[static_cast<std::size_t>(sourceIndex)];
    if (!isConsolidatedKind(source.Data.GassanDataKbn))
        return;
    // 4.
    target.ChildDataCnt = source.ChildDataCnt;
    target.ChildData = source.ChildData;
    FDataSentakuList->SetAppType(AppConType);
    for (TDataListRec& child : target.ChildData) {
        child.Rec = target.Data.Rec;
        child.DataPath.replace(source.Data.DataPath, target.Data.DataPath, Qt::CaseInsensitive);
        child.LocalPath.replace(source.Data.LocalPath, target.Data.LocalPath, Qt::CaseInsensitive);
        FDataSentakuList->UpdateDataListChildRecord(child, 0, true);
    }
}

// --- The dialog as the view of its data-set operations ---------------------------------------

TDataSentakuRec TDataSentakuBox::ParentEntry(int ARow) const
{
    int parent = 0;
    GetRowDataEx(ARow, parent);
    return FDataList.at(static_cast<std::size_t>(parent));
}

TRowSummary TDataSentakuBox::RowSummary(int ARow) const
{
    return {RowText(ARow, dscName), RowText(ARow, dscKikan), RowText(ARow, dscPath)};
}

void TDataSentakuBox::SetRowDamaged(int ARow, bool ADamaged)
{
    RowEntry(ARow).Data_Status = ADamaged ? brdbHason : brdbOK;
}

void TDataSentakuBox::FunctionKeysChanged() { FuncKeySettei(); }

TBrDataStatus TDataSentakuBox::StatusGate(const QString& APath, bool AShowNoData, bool AShowMessage)
{
    return CheckDataStatus(APath, AShowNoData, AShowMessage);
}

void TDataSentakuBox::WriteStatus(const QString& APath, TBrDataStatus AStatus) { WriteDataStatus(APath, AStatus); }

bool TDataSentakuBox::MayUseDataSet(const QString& APath) { return FDataInfomation->IsDataSiyouKengen(APath); }

void TDataSentakuBox::ShowNotice(const QStringList& ALines) { copyPasteInformation(ALines); }

bool TDataSentakuBox::CloudShareInUse() const { return DM && DM->IsCloudShare(false); }

bool TDataSentakuBox::DataSetSound(const QString& APath)
{
    return !DM || DM->ValidateFbDataBase(SystemDef.SERVERNAME, APath, 0, 0) != 0;
}

void TDataSentakuBox::CloseDataSet(const QString& APath)
{
    if (DM)
        DM->fnAccDatDisConnected(APath, false, false, false);
}
