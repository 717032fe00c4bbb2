// Copy and paste of data sets in the data-selection dialog (F2): the focused data set is
// marked as the copy source, and pasted into another row, on a server through a backup
// and restore by the backup/restore worker, stand-alone as a copy of its folder.
#include "datasets/selection/DataSentakuBox.h"

#include "comm/DataTusinForm.h"
#include "common/ConstantTables.h"
#include "common/FileOperations.h"
#include "common/Message2.h"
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

// This is the operation name passed to the in-use refusal.
const QString kPasteName = QStringLiteral(u"貼り付け");
const QString kPasteInsideSource = QStringLiteral(u"貼付先にコピー元のパスが含まれています。処理を中断します。");
const QString kCopyFailed = QStringLiteral(u"データのコピーに失敗しました。");
const QString kCopyTargetKept = QStringLiteral(u"貼り付け先のデータは変更されていません。");

// The information box with up to three lines.
void copyPasteInformation(const QStringList& ALines, int AKind = 2)
{
    TMessage2InfoRec rec;
    pcInitMessage2Info(AKind, rec);
    for (int i = 0; i < ALines.size() && i < kMessage2Lines; ++i)
        rec.Caption[static_cast<std::size_t>(i)].Text = ALines[i];
    fnShowMessage2(rec);
}

// Kinds 1 and 2 are the ones whose entries carry child rows in ChildData; kind 10 has its own
// rules.
bool isConsolidatedKind(int AKind) { return AKind == 1 || AKind == 2; }

// The operator's number within his group.
int copyOperatorNumber()
{
    // For example, GROUPID 3 and OPCODE 30012 give a base of 30000 and a result of 12. With
    // GROUPID 0 the whole code is used.
    const int base = SystemDef.GROUPID * 10000;
    return base != 0 ? SystemDef.OPCODE % base : SystemDef.OPCODE;
}

// The work file of a server copy: the backup file's name in the server work folder, with
// its extension replaced by "." and the operator code, so that operators never share one.
QString serverCopyWorkFile()
{
    // For example, a backup file named a.bak and OPCODE 5 give a.5 inside SERVER_TEMP. A name
    // without a dot keeps its whole name.
    QString name = PrdBackupFile;
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0)
        name.truncate(dot);
    return dlparts::joinPath(SystemDef.SERVER_TEMP, name + QStringLiteral(".%1").arg(SystemDef.OPCODE));
}

} // namespace

// Mode 1 marks the copy source and mode 2 pastes. FCopyDataPath is cleared after the paste,
// whether it returns or throws, so each marked source serves one paste.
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
    // Stand-alone data sets get no server lock. Otherwise the row's DataLock holds the operator
    // number while the lock is on and 0 when it is off, and the row is written back.
    if (AppConType == bratSA)
        return;
    TDataListRec& entry = RowEntry(ARow);
    entry.DataLock = AOn ? copyOperatorNumber() : 0;
    WriteDataListRow(entry);
}

int TDataSentakuBox::DataCopyPaste()
{
    const int row = cxGridView1->FocusedRecordIndex();
    if (row < 0 || row >= cxGridView1->DataController()->RecordCount())
        return 0;
    // FCopy, set by F2Click, picks the action; an invalid focus returns 0.
    return FCopy ? DataCopy(row) : DataPaste(row);
}

int TDataSentakuBox::DataCopy(int ARow)
{
    // 1.
    int parent = 0;
    // parent is the row's entry index in FDataList. Step 7 keeps it in TempKey for CopyChildData.
    const TDataListRec E = GetRowDataEx(ARow, parent);
    const QString P = GetRowDataPath(ARow);
    // The refusals use this to leave copy mode, refresh the row and return 0.
    const auto endCopy = [&] {
        FCopy = false;
        DataListRefresh(ARow);
        return 0;
    };
    // 2. A cloud-shared data set is first brought up to date from its cloud copy.
    if (DM && DM->IsCloudShare(false) && E.CloudShare == brcsUse) {
        // Only server connections check the folder before the cloud receive.
        if (AppConType != bratSA) {
            int r = -1;
            try {
                r = CheckDataFolder(P);
            } catch (const std::exception&) {
                r = -1;
            }
            if (r != 1)
                return endCopy();
        }
        pnlClient->setEnabled(false);
        pnlBottom->setEnabled(false);
        FuncKeySettei();
        int r = 0;
        // The server lock and the panels are released on both the normal path and the exception
        // path.
        const auto release = [&] {
            SetServerLock(ARow, false);
            pnlClient->setEnabled(true);
            pnlBottom->setEnabled(true);
        };
        try {
            // The lock is taken before the form is made. unique_ptr deletes the form when the try
            // block is left.
            SetServerLock(ARow, true);
            auto* form = new TfmDataTusin(this);
            std::unique_ptr<TfmDataTusin> owned(form);
            // Cloud_Kousin runs only after a receive that returned 0. A result from 1 to 9 from
            // either call ends the copy.
            r = form->Cloud_Jyusin(P, 0, 2);
            if (r == 0)
                r = form->Cloud_Kousin(P);
        } catch (...) {
            release();
            throw;
        }
        release();
        if (r >= 1 && r <= 9)
            return endCopy();
    }
    // 3.
    if (DM && DM->ValidateFbDataBase(SystemDef.SERVERNAME, P, 0, 0) == 0) {
        FCopy = false;
        RowEntry(ARow).Data_Status = brdbHason;
        DataListRefresh(ARow);
        return 0;
    }
    // 4.
    if (isConsolidatedKind(E.GassanDataKbn)) {
        // One damaged child of a kind 1 or 2 data set stops the copy. FCopy is cleared, but the
        // row is not refreshed.
        for (const TDataListRec& child : FDataList.at(static_cast<std::size_t>(parent)).ChildData)
            if (child.Data_Status == brdbHason) {
                FCopy = false;
                copyPasteInformation(
                    {QStringLiteral(u"合算・分散データに破損したデータが存在するため、データのコピーを中止します。"),
                     QStringLiteral(
                         u"データのバックアップを行っている場合は、適正な方法で破損前の状態へ戻して下さい。"),
                     QStringLiteral(u"ご不明な点がございましたら、お問い合わせ先をご確認の上ご連絡下さい。")});
                return 0;
            }
    }
    // 5.
    const TBrDataStatus S = CheckDataStatus(P, true, true);
    // The status must be none. On a server connection, a data set in use by another operator is
    // also allowed, after the usage-right check and a confirmation.
    const bool allowed = S == brdsNone || (AppConType != bratSA && S == brdsExec);
    if (!allowed)
        return endCopy();
    // 6.
    if (!FDataInfomation->IsDataSiyouKengen(P))
        return endCopy();
    if (AppConType != bratSA && S == brdsExec &&
        ShowConfirmation({QStringLiteral(u"このデータは他のオペレータが使用中です。コピーしますか？")}, false) != 1) {
        FCopy = false;
        return 0;
    }
    // 7.
    FCopyDataPath = P;
    FCopyData = E;
    FCopyData.DataListName = fnCopyDataListName(E.DataListName);
    FCopyData.Display_DataListName = FCopyData.DataListName;
    FCopyData.TempKey = parent;
    WriteDataStatus(P, brdsCopy);
    return 1;
}

int TDataSentakuBox::DataPaste(int ARow)
{
    TDataListRec& T = RowEntry(ARow);
    const QString Q = GetRowDataPath(ARow);
    const QString source = FCopyDataPath;
    // Every ending of the paste writes none to the source, which undoes DataCopy's brdsCopy mark.
    const auto sourceFree = [&] { WriteDataStatus(source, brdsNone); };
    // 1.
    if (Q.compare(source, Qt::CaseInsensitive) == 0) {
        sourceFree();
        return 0;
    }
    // 2.
    if (DM && DM->IsCloudShare(false) && T.CloudShare == brcsUse) {
        copyPasteInformation({QStringLiteral(u"クラウドシェアデータのため貼り付け処理は行えません。")});
        sourceFree();
        return 0;
    }
    // 3.
    if (FCopyData.GassanDataKbn == 10 && T.Rec == FCopyData.Rec) {
        copyPasteInformation({QStringLiteral(u"同ブロックの分散入力データからの貼り付けは行えません。")});
        sourceFree();
        return 0;
    }
    // 4.
    const TBrDataStatus S = CheckDataStatus(Q, false, true);
    // Only an unused or damaged target can be pasted into. The in-use message shows only on server
    // connections.
    if (S != brdsNone && S != brdsHason) {
        if (AppConType != bratSA && S == brdsExec)
            copyPasteInformation({QStringLiteral(u"このデータは他のオペレータが使用中のため貼り付けは行えません。")});
        sourceFree();
        return 0;
    }
    // Nobody may have the target open while its files are replaced, nor the source while it
    // is read (a copy of a database that is being written is no sound database). The refusal
    // comes before anything of the paste opens either of them.
    if (fnRefuseDataSetInUse(Q, kPasteName) || fnRefuseDataSetInUse(source, kPasteName)) {
        sourceFree();
        return 0;
    }
    // 5.
    if (S == brdsHason) {
        if (DM)
            DM->fnAccDatDisConnected(Q, false, false, false);
    } else if (!FDataInfomation->IsDataSiyouKengen(Q)) {
        sourceFree();
        return 0;
    }
    // 6.
    const auto showProgress = [this] {
        xAnimeProgressDialog1->ShowWork(this, QStringLiteral(u"コピー中"), QStringLiteral(u"データのコピー中…"));
    };
    // 13. (always, also when the paste ends with an error)
    const auto cleanUp = [&] {
        xAnimeProgressDialog1->Hide();
        sourceFree();
        pcForceForeground(this);
        show();
    };
    showProgress();
    int result = 0;
    try {
        // A folder inside the source would receive a copy of itself: refused before the
        // target is made or marked.
        if (AppConType == bratSA && T.GassanDataKbn != 10 && fnFolderInside(Q, source))
            throw EConvertInfo(kPasteInsideSource);
        // 7.
        TDataInfomationRec R;
        TDataInfomation::InitRecord(R);
        FDataInfomation->AppType = AppConType;
        // The source's ini is read for CheckDestData's comparison with the target. A damaged
        // target skips the comparison and asks instead.
        FDataInfomation->ReadIniFile(source, R);
        bool go = false;
        if (S != brdsHason)
            go = CheckDestData(kPasteName, R, Q);
        else
            go = ShowConfirmation(
                     {QStringLiteral(
                          u"このデータは破損データのため、データ間の照合チェックは行わずに貼り付けを行います。"),
                      QStringLiteral(u"よろしいですか？")},
                     false) == 1;
        if (go) {
            // 8.
            WriteDataStatus(Q, brdsPaste);
            if (!xAnimeProgressDialog1->Showing())
                showProgress();
            // 9.
            bool copied = false;
            QString failure1, failure2;
            if (AppConType != bratSA) {
                xAnimeProgressDialog1->SetInfoLabel(QStringLiteral(u"データをコピー中…"));
                SetServerLock(ARow, true);
                try {
                    if (DM && !QFileInfo::exists(SystemDef.SERVER_TEMP))
                        DM->AccMakeDirectory(SystemDef.SERVER_TEMP, AppConType);
                    const QString oldBackup = dlparts::joinPath(SystemDef.APPTEMP, PrdBackupFile);
                    if (QFileInfo::exists(oldBackup))
                        QFile::remove(oldBackup);
                    // The worker copies the source's data file into the target's through the work
                    // file from serverCopyWorkFile, and the loop polls every 500 ms until it ends.
                    // An old backup in APPTEMP is removed first. The row's server lock covers the
                    // run and is released on both paths.
                    auto worker = std::make_unique<TBackupRestoreThread>(true);
                    worker->SenderName = QStringLiteral(u"データ選択");
                    worker->ProcType = 2;
                    worker->ToolType = brttIBComp;
                    worker->ServerName = SystemDef.SERVERNAME;
                    worker->DataBaseName = dlparts::joinPath(source, PrdDataFile);
                    worker->RecvDataBaseName = dlparts::joinPath(Q, PrdDataFile);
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
            } else {
                // The target is replaced whole or not at all: the source's data set (its data
                // file and ini, and its child data sets) is built beside the target and takes
                // its place in one step. Until the status below is written, the target's ini
                // says it is being pasted into, with this operator's code, so a paste cut
                // short leaves a status the operator can clear.
                TDataInfomationRec before;
                FDataInfomation->ReadIniFile(Q, before);
                const bool held = FDataInfomation->IsKyoyuHeldHere(Q, before);
                TDataSetReplaceOptions options;
                // A kind-10 target gets only the data file replaced.
                options.OnlyDataFile = T.GassanDataKbn == 10;
                options.StagedIni = [held](const QString& AIni) {
                    TDataInfomation::WriteIniMarks(AIni, brdsPaste, held ? brksExec : brksNone);
                };
                copied = fnReplaceDataSet(source, Q, options, failure2);
                // After a successful replace, a consolidated target's old child rows go;
                // CopyChildData fills them from the source.
                if (copied && isConsolidatedKind(T.GassanDataKbn))
                    RemoveChildRows(ARow);
                if (!copied)
                    copyPasteInformation({kCopyFailed, failure2, kCopyTargetKept}, 0);
            }
            WriteDataStatus(Q, brdsNone);
            if (copied) {
                // 10.
                FixGassanDataKbn(ARow);
                TCloudShareIO().ClearCloudShareLine(SystemDef.SERVERNAME, Q);
                // 11.
                TDataInfomationRec I;
                TDataInfomation::InitRecord(I);
                // The pasted data set's information is read back. The list name, update lock and
                // read-only flag are taken from the copy source's record and written to the
                // database, the ini, the row entry and the grid cells. When the read does not
                // return 1, the row is marked damaged and the result is -1.
                if (FDataInfomation->GetDataInfoRec(Q, I) == 1) {
                    I.DataListName = FCopyData.DataListName;
                    I.UpdateLock = FCopyData.UpdateLock;
                    I.ReadOnly = FCopyData.ReadOnly;
                    FDataInfomation->UpdateDataInfomation(SystemDef.SERVERNAME, Q, &I);
                    FDataInfomation->WriteIniFile(Q, QStringLiteral("DATAINFO"), I);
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
                    result = -1;
                }
            } else {
                // A failed copy leaves the target's information alone; the row shows what
                // its folder holds.
                result = -1;
                // A server failure shows the worker's messages, with fixed lines when they are
                // empty. A stand-alone failure was already shown after fnReplaceDataSet.
                if (AppConType != bratSA)
                    copyPasteInformation(
                        {failure1.isEmpty() ? kCopyFailed : failure1, failure2.isEmpty() ? kCopyTargetKept : failure2},
                        0);
            }
            // 12. A taken shared copy goes back after every paste, also one that failed: the
            //     target's folder holds its former data set then, which is the taken one.
            DataListRefresh(ARow);
            FocusGridRecord(cxGridView1, ARow, dscCode, -1);
            if (GetKyoyuState(ARow) == 2) {
                KyoyuPutBack(ARow);
                DataListRefresh(ARow);
                FocusGridRecord(cxGridView1, ARow, dscCode, -1);
            }
        }
    } catch (...) {
        cleanUp();
        throw;
    }
    cleanUp();
    // The result is 1 for a paste, -1 for a failure after going ahead, and 0 when the paste was
    // refused or declined.
    return result;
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
    // Each copied child takes the target's Rec, and the source's folder is replaced by the
    // target's in both paths before the child's record is updated. For example, D:\A\1 with source
    // D:\A and target D:\B becomes D:\B\1.
    for (TDataListRec& child : target.ChildData) {
        child.Rec = target.Data.Rec;
        child.DataPath.replace(source.Data.DataPath, target.Data.DataPath, Qt::CaseInsensitive);
        child.LocalPath.replace(source.Data.LocalPath, target.Data.LocalPath, Qt::CaseInsensitive);
        FDataSentakuList->UpdateDataListChildRecord(child, 0, true);
    }
}
