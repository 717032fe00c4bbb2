// The operations of the data-selection dialog that need more than their controller (copy
// and paste, the area key, migration, the shared copies and the cloud share): the keys and
// buttons that start them. The dialog's own parts of every operation are its operations'
// view's, which also runs the save and the restore.
#include "datasets/selection/DataSentakuBox.h"

#include "comm/ExchangeSettings.h"
#include "comm/TusinSettei.h"
#include "common/ConstantTables.h"
#include "common/FileOperations.h"
#include "common/Message2.h"
#include "common/ProcessValues.h"
#include "common/ProgramSeams.h"
#include "common/SystemDef.h"
#include "common/TextColumns.h"
#include "common/Versions.h"
#include "data/BackupRestoreThread.h"
#include "data/DataInfomation.h"
#include "data/DataModule.h"
#include "datasets/lists/DataListParts.h"
#include "datasets/operations/CarryOutController.h"
#include "datasets/operations/DataCopyPasteController.h"
#include "datasets/operations/DataListEntry.h"
#include "datasets/operations/DataMigrationController.h"
#include "datasets/operations/DataRestoreController.h"
#include "datasets/operations/DataSaveController.h"
#include "datasets/operations/NewDataController.h"
#include "datasets/operations/NewDataFolder.h"
#include "datasets/operations/OperationMessages.h"
#include "datasets/operations/SharedCopyController.h"
#include "datasets/selection/DataPlaceChoice.h"
#include "datasets/selection/DataSentakuOperationView.h"
#include "datasets/selection/ServerSentakuBox.h"
#include "platform/MessageSink.h"
#include "ui/AnimeProgressDialog.h"
#include "ui/GridProcedures.h"
#include "ui/GridRecords.h"
#include "ui/GridView.h"
#include "ui/InputDlg.h"
#include "ui/MessageBoxDialog.h"
#include "ui/PlButton.h"
#include "ui/PlugInFormRegistry.h"
#include "ui/kit/WindowHelpers.h"

#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QThread>

#include <memory>
#include <optional>
#include <stdexcept>

namespace {

// This is the cap on entries in the loaded list when a new area is added.
constexpr int kMaxDataAreas = 2000;

} // namespace

// --- Copy and paste (F2) ----------------------------------------------------------------------------

void TDataSentakuBox::F2Click()
{
    // The key acts only when FunctionKeyActive accepts it for F2's current caption.
    if (!FunctionKeyActive(ButtonCaption(F2), Qt::Key_F2))
        return;
    if (FFuncMode == 1) {
        // In FuncMode 1 the key copies, and the copy source is marked pending before the copy
        // controller runs.
        FCopySource.Pending = true;
        TDataCopyController(*FOperationView).Run();
    } else if (FFuncMode == 2) {
        // In FuncMode 2 the key pastes. The source path is cleared whether the paste succeeds or
        // throws, so a copy is pasted only once.
        FCopySource.Pending = false;
        int pasted = 0;
        try {
            TDataSetPasteCompletion completion;
            pasted = TDataPasteController(*FOperationView, completion).Run();
        } catch (...) {
            FCopySource.Path.clear();
            throw;
        }
        FCopySource.Path.clear();
        // The end message appears only when the paste controller returns 1.
        if (pasted == 1)
            fnShowOperationMessage(2, {QStringLiteral(u"データの貼り付けが終了しました。")});
    }
}

// --- The area key (F4) ------------------------------------------------------------------------------

void TDataSentakuBox::F4Click()
{
    // Stand-alone releases a shared assignment through the operations view; any other connection
    // kind adds a data area.
    if (!FunctionKeyActive(ButtonCaption(F4), Qt::Key_F4))
        return;
    if (AppConType == bratSA)
        TSharedCopyController(*FOperationView).Release();
    else
        DataRyoikiTuika();
}

bool TDataSentakuBox::DataRyoikiTuika()
{
    // 1.
    if (FRows.List().size() >= static_cast<std::size_t>(kMaxDataAreas)) {
        // Every path returns true, including the cap, cancels and refusals.
        fnShowOperationMessage(2, {QStringLiteral(u"これ以上の領域追加は行えません。(最大%1件)").arg(kMaxDataAreas)});
        return true;
    }
    // 2.
    if (!FInputDlgBox)
        FInputDlgBox = new TInputDlgBox(this);
    FDataSentakuList->SetAppType(AppConType);
    FDataSentakuList->SetDataPlaceRec(FDataPlace->Rec());
    TInputDlgBox& d = *FInputDlgBox;
    d.ProcType = 0;
    d.WindowTitle = QStringLiteral(u"データの領域追加");
    d.MainCaption = QStringLiteral(u"新しく作成するフォルダ名を入力して下さい。");
    d.MainCaptionColor = palette().color(QPalette::WindowText);
    // The proposed folder name is GetRecMax(1) padded with zeros to four digits; for example, 42
    // becomes "0042".
    d.InputText = QStringLiteral("%1").arg(FDataSentakuList->GetRecMax(1), 4, 10, QLatin1Char('0'));
    d.InputMaxLength = 8;
    d.InputImeMode = TImeMode::imClose;
    d.SetInputType(40);
    d.InputHint = QStringLiteral(u"新しく作成するフォルダ名を入力します。");
    d.SetPrepare(true);
    if (d.exec() != 1)
        return true;
    // 3.
    const QString name = fnTrimWide(d.InputText);
    if (name.isEmpty())
        return true;
    const QString F = dlparts::joinPath(FDataPlace->Path(), name);
    // 4.
    if (FDataSentakuList->IsExistDataPath(F)) {
        fnShowOperationMessage(2, {QStringLiteral(u"\"%1\"は既にデータリスト上に作成されています。").arg(F)});
        return true;
    }
    // 5. A check the server could not answer (its failure shown) adds nothing either.
    const std::optional<bool> found = DM ? DM->AccDirectoryFound(F, AppConType) : std::optional<bool>(false);
    if (!found)
        return true;
    if (*found) {
        fnShowOperationMessage(2, {QStringLiteral(u"\"%1\"に会計データが作成されています。").arg(F)});
        return true;
    }
    // 6. The folder itself is made by the data set that moves in.
    const TDataSentakuRec added = fnAddDataArea(*FDataSentakuList, F);
    FRows.List().push_back(added);
    // 7.
    ReloadAndLocate(cxGridView1->TopRecordIndex() + 1, added.Data);
    cxGridView1->setFocus();
    return true;
}

// --- Migration --------------------------------------------------------------------------------------

void TDataSentakuBox::btnDataConvertClick()
{
    TDataMigrationController(*FOperationView).Run();
    // The tool's windows and the messages took the focus: the list gets it back, so the keys
    // go on working.
    activateWindow();
    // The grid gets the focus only if it is enabled.
    if (cxGridView1->isEnabled())
        cxGridView1->setFocus();
}

// --- Carry-out and carry-in -------------------------------------------------------------------------

int TDataSentakuBox::AutoKyoyuSyori(const QString& AKind)
{
    const int row = cxGridView1->FocusedRecordIndex();
    // Automatic sharing acts only when KyoyuDataAutoCopy is 1 and a row has the focus; in every
    // other case 1 is returned.
    if (SystemDef.KyoyuDataAutoCopy != 1 || row < 0)
        return 1;
    // A "download" takes the copy silently only when the row's shared state is 1, and an "upload"
    // stores it silently only when the state is 2. An unknown kind returns 1.
    if (AKind == QStringLiteral("download") && FGrid->SharedState(row) == 1)
        return TSharedCopyController(*FOperationView).Get(1);
    if (AKind == QStringLiteral("upload") && FGrid->SharedState(row) == 2)
        return TSharedCopyController(*FOperationView).Put(1);
    return 1;
}

// --- Shared copies ----------------------------------------------------------------------------------

TServerSentakuBox& TDataSentakuBox::ServerSentakuBox()
{
    // The selection dialog is created on first use and then reused.
    if (!FServerSentakuBox) {
        FServerSentakuBox = new TServerSentakuBox(this);
        // Closing only hides it: the dialog keeps it for the next use.
        FServerSentakuBox->ManualFree = true;
    }
    return *FServerSentakuBox;
}

void TDataSentakuBox::btnKyoyuDataDownClick()
{
    const int R = cxGridView1->FocusedRecordIndex();
    if (R < 0 || R >= cxGridView1->DataController()->RecordCount())
        return;
    // 1.
    const int offset = R - cxGridView1->TopRecordIndex();
    int P = 0;
    // EntryOf also stores the parent's index in P.
    const TDataListRec E = FGrid->EntryOf(R, P);
    if (E.NetDrive == 1 && E.KyoyuLock == 1) {
        // Taken by this computer already (the button stays enabled while the automatic
        // sharing is ticked): there is nothing to take, and the operator is told so.
        fnShowOperationMessage(
            2, {QStringLiteral(u"このデータは既にこのコンピュータで共有取得されています。"),
                QStringLiteral(u"他のオペレータが使えるようにする場合は［共有保管］をクリックして下さい。")});
    } else if (E.NetDrive == 1) {
        // 2.
        TSharedCopyController(*FOperationView).Get(0);
    } else if (E.NetDrive == 0) {
        // 3.1
        if (!FRows.Text(R, dscName).isEmpty()) {
            // Only a local row with no data name can be assigned a shared data set.
            fnShowOperationMessage(2, {QStringLiteral(u"選択したフォルダには既にデータが登録されています。")});
            return;
        }
        // 3.2 The empty row is assigned to a shared data set chosen on the shared drive.
        TSharedCopyController(*FOperationView).Assign(R);
        // 3.4
        FZenkaiDataLocateFlg = false;
        FocusGridRecord(cxGridView1, R, dscNo, offset);
        // The list takes the focus back from the closed selection, as a new showing gives it.
        activateWindow();
        cxGridView1->setFocus();
    }
    // 5.
    raise();
    FuncKeySettei();
}

void TDataSentakuBox::btnKyoyuDataUpClick()
{
    // 1.
    if (AppConType == bratSA && FProcType == dsptNendoKosinCall) {
        // An empty selection returns here without refreshing the keys.
        const int R = cxGridView1->FocusedRecordIndex();
        if (R < 0)
            return;
        // A data set that is in use as this computer's shared data path cannot be stored back.
        if (SystemDef.IBPATHDAT_Kyoyu == FGrid->Entry(R).DataPath) {
            fnShowOperationMessage(2, {QStringLiteral(u"このデータは自分で使用中の為、共有保管は行えません。")});
            return;
        }
    }
    // 2.
    if (TSharedCopyController(*FOperationView).Put(0) == 1)
        fnShowOperationMessage(2, {QStringLiteral(u"共有データの保管が終了しました。")});
    raise();
    FuncKeySettei();
}

// --- The cloud share --------------------------------------------------------------------------------

void TDataSentakuBox::btnCloudShareClick()
{
    const int R = cxGridView1->FocusedRecordIndex();
    // The share needs a valid focused row, the data module, and cloud sharing switched on.
    if (R < 0 || R >= cxGridView1->DataController()->RecordCount() || !DM || !DM->IsCloudShare(false))
        return;
    // 1.
    int P = 0;
    TDataListRec E = FGrid->EntryOf(R, P);
    QString F = FGrid->DataPath(R);
    // Without a service the settings would lead only to an empty area list. A data set that
    // uses the cloud share still opens them: its use can be ended there.
    if (E.CloudShare != brcsUse) {
        // A data set that does not use the cloud share yet needs an available service; the reasons
        // it is not available are shown.
        if (const QStringList why = CloudShareUnavailable(); !why.isEmpty()) {
            fnShowOperationMessage(2, why);
            FuncKeySettei();
            return;
        }
    }
    // 2.
    if (AppConType == bratCS || AppConType == bratSBC) {
        int r = -1;
        try {
            // On CS and SBC the data folder must check out as 1; an exception counts as -1, and a
            // failed row is refreshed.
            r = CheckDataFolder(F);
        } catch (const std::exception&) {
            r = -1;
        }
        if (r != 1) {
            DataListRefresh(R);
            return;
        }
    }
    // 3.
    const QString version = QStringLiteral("%1.%2.%3").arg(E.VerMajor).arg(E.VerMinor).arg(E.VerRevision);
    if (!fnVersionIsNewer(version, QStringLiteral("11.0.0"))) {
        fnShowOperationMessage(
            2,
            {QStringLiteral(u"データバージョンが \"Ver11.0.1\" に達していないため、クラウドシェアはご利用できません。"),
             QStringLiteral(u"クラウドシェアを利用するには、データを選択しデータ更新をおこなってください。")});
        FuncKeySettei();
        return;
    }
    // 4.
    if (E.GassanDataKbn == 1 || E.GassanDataKbn == 2 || E.GassanDataKbn == 10) {
        fnShowOperationMessage(2, {QStringLiteral(u"合算・分散データはクラウドシェアの設定はおこなえません。")});
        FuncKeySettei();
        return;
    }
    // 5.
    if (E.NetDrive == 1 && E.KyoyuLock == 0) {
        fnShowOperationMessage(2, {QStringLiteral(u"共有保管データはクラウドシェアの設定はおこなえません。"),
                                   QStringLiteral(u"[共有取得]ボタンを押してデータを取得してください。"),
                                   QStringLiteral(u"※[共有データの取得と保管を自動化する]にチェックがある場合は、"
                                                  u"チェックを外すと[共有取得]ボタンが有効になります。")});
        FuncKeySettei();
        return;
    }
    // 6.
    if (!FOperationView->SyncSharedCopy())
        return;
    // 7.
    if (DM->ValidateFbDataBase(SystemDef.SERVERNAME, F, 0, 0) != 1) {
        FRows.Entry(R).Data_Status = brdbHason;
        DataListRefresh(R);
        FuncKeySettei();
        return;
    }
    // 8.
    if (!DM->IsUseMenu(QStringLiteral("BrTusinSettei"), QStringLiteral("SyoriType=1"))) {
        fnShowOperationMessage(
            2, {QStringLiteral(u"ログインしたオペレータの処理レベルでは起動が認められていません。"),
                QStringLiteral(u"一度、データを選択し、「拡張機能」＞「オペレータ登録」より「処理レベル設定」を開き、"),
                QStringLiteral(u"当該レベルの「通信設定」メニューの起動を許可してください。")});
        FuncKeySettei();
        return;
    }
    // 9.
    if (!FDataInfomation->IsDataPasswordAuth(0, F) || !FDataInfomation->IsDataSiyouKengen(F)) {
        FuncKeySettei();
        return;
    }
    // 10.
    if (!FCloudShareSettei) {
        FCloudShareSettei = new TfrmTusinSettei(this);
        FCloudShareSettei->ManualFree = true;
        FCloudShareSettei->AreaScreen = CloudAreaScreen;
    }
    bool settled = false;
    for (;;) {
        // The path is read again on every pass through the loop.
        F = FGrid->DataPath(R);
        // A nonzero result from the settings leaves the loop unsettled, so nothing is written.
        if (FCloudShareSettei->Cloud_Set(F) != 0)
            break;
        // A line of 0 or less settles without sending, and a cloud share of false is written
        // afterwards.
        if (FCloudShareSettei->CLOUD_LINE() <= 0) {
            settled = true;
            break;
        }
        // An area that is not empty settles at once without sending.
        if (!FCloudShareSettei->Kara()) {
            QThread::msleep(1);
            settled = true;
            break;
        }
        // The chosen area is empty: the data set goes there first.
        pnlClient->setEnabled(false);
        pnlBottom->setEnabled(false);
        FuncKeySettei();
        int s = 0;
        try {
            s = FOperationView->CloudLink().Cloud_Sousin(F, QString(), 0);
        } catch (...) {
            pnlClient->setEnabled(true);
            pnlBottom->setEnabled(true);
            throw;
        }
        pnlClient->setEnabled(true);
        pnlBottom->setEnabled(true);
        // Send results from 1 to 9 show an error and reopen the settings; any other result
        // settles.
        if (s >= 1 && s <= 9) {
            fnShowOperationMessage(
                2, {QStringLiteral(u"クラウドシェア送信処理でエラーが発生しました。設定画面を開きます。")});
            continue;
        }
        settled = true;
        break;
    }
    if (settled) {
        // 11.
        TDataListRec& parent = FRows.List().at(static_cast<std::size_t>(P)).Data;
        // The share flag is written to the parent entry as true only when a line is chosen, and
        // the taken copy is then put back.
        fnWriteCloudShare(*FDataSentakuList, F, parent, FCloudShareSettei->CLOUD_LINE() > 0);
        E = parent;
        DataListRefresh(R);
        // 12.
        FOperationView->PutBackTakenCopy(R);
    }
    // 13.
    DataListRefresh(R);
    FocusGridRecord(cxGridView1, R, dscCode, -1);
    cxGridView1->setFocus();
}
