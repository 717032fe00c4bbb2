// The buttons of the data-selection dialog besides its operations: the data place, the
// details of a row, the search conditions, the list printed, a distributed child added, and
// the function keys' captions and hints for the focused row.
#include "datasets/selection/DataSentakuBox.h"

#include "common/ConstantTables.h"
#include "common/ProcessValues.h"
#include "common/SystemDef.h"
#include "data/DataInfomation.h"
#include "data/DataModule.h"
#include "datasets/consolidation/BunsanDataController.h"
#include "datasets/lists/DataListParts.h"
#include "datasets/lists/ServerDataListRecord.h"
#include "datasets/operations/DataListEntry.h"
#include "datasets/operations/OperationMessages.h"
#include "datasets/selection/DataListPrinting.h"
#include "datasets/selection/DataPlaceChoice.h"
#include "datasets/selection/DataSentakuPrintDlg.h"
#include "datasets/selection/DataSyosaiInfoBox.h"
#include "datasets/selection/PrDataList.h"
#include "ui/AnimeProgressDialog.h"
#include "ui/GridProcedures.h"
#include "ui/GridRecords.h"
#include "ui/GridView.h"
#include "ui/PlButton.h"
#include "ui/kit/WindowHelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSignalBlocker>

namespace {

// Upper bound for the children of one consolidated parent: AddBunsanData compares the parent's
// ChildDataCnt with it, so a parent that already has 99 children gets the message and no new
// child.
constexpr int kMaxChildren = 99;

} // namespace

// --- The data place -------------------------------------------------------------------------

void TDataSentakuBox::cmbDataManChange()
{
    // The combo's new choice is not taken yet, so the list and both search buttons stay disabled
    // until cmbDataManExit runs, and "設定" becomes reachable by Tab meanwhile. FuncKeySettei then
    // sees GridEnabled false.
    btnDataMan->setFocusPolicy(Qt::StrongFocus);
    btnSearch->setEnabled(false);
    btnSearchCancel->setEnabled(false);
    cxGrid1->setEnabled(false);
    FuncKeySettei();
}

// btnDataManClick also calls this after the chosen place was released, so the list is reloaded for
// the place the choice fell back to.
void TDataSentakuBox::cmbDataManExit()
{
    // 1.
    FDataPlace->TakeComboChoice();
    // 2.
    btnDataMan->setFocusPolicy(Qt::ClickFocus);
    btnSearch->setEnabled(true);
    // "検索解除" comes back only when the conditions in force (index 1) are in use. Index 0 holds what
    // was last edited in the search dialog.
    btnSearchCancel->setEnabled(FOrder.Kensaku[1].JyokenUse == 1);
    cxGrid1->setEnabled(true);
    // 3. A place without entries shows an empty list: no row of the place shown before
    //    may be acted on. (The rows go before the list they stand for is replaced.)
    ClearGridRecords(cxGridView1);
    // A result above zero means the place has entries. Only then are rows shown and the grid
    // focused; otherwise the grid stays cleared.
    if (DataListLoad() > 0) {
        FGrid->ShowAll(FOrder);
        cxGridView1->setFocus(Qt::OtherFocusReason);
    }
    // Runs after the reload so that the keys follow the new row count and focus.
    FuncKeySettei();
}

void TDataSentakuBox::btnDataManClick()
{
    // True when the chosen place was released in the dialog. The keys are refreshed first, and the
    // exit handler then takes the combo's fallback choice and reloads.
    const bool removed = FDataPlace->Edit();
    FuncKeySettei();
    if (removed)
        cmbDataManExit();
}

// --- The details -------------------------------------------------------------------------------

void TDataSentakuBox::btnDataInfoClick()
{
    // 1.
    if (!cxGrid1->isEnabled()) {
        fnShowOperationMessage(2, {QStringLiteral(u"データリストが応答状態ではないので処理は行えません。")});
        return;
    }
    // Checked against the controller's count, so a missing focus (-1) or a stale index does
    // nothing.
    const int row = cxGridView1->FocusedRecordIndex();
    if (row < 0 || row >= cxGridView1->DataController()->RecordCount())
        return;
    // 2.-3. A data set whose database fails validation is marked damaged first.
    const QString F = FGrid->DataPath(row);
    {
        TDataListRec& E = FRows.Entry(row);
        // Only an entry with a valid Kishu or Kimatu and status OK is validated. Any result other
        // than 1 marks it damaged before the dialog opens, so the dialog and the keys see the
        // damaged state.
        if ((E.Kishu.isValid() || E.Kimatu.isValid()) && E.Data_Status == brdbOK && DM &&
            DM->ValidateFbDataBase(SystemDef.SERVERNAME, F, 0, 0) != 1) {
            E.Data_Status = brdbHason;
            DataListRefresh(row);
            FuncKeySettei();
        }
    }
    // 4.
    if (!FDataSyosaiInfoBox)
        FDataSyosaiInfoBox = new TDataSyosaiInfoBox(this);
    TDataSyosaiInfoBox& box = *FDataSyosaiInfoBox;
    // The dialog works on a copy of the entry; the list's entry changes only through the writes
    // below, after a result of 1.
    TDataListRec shown = FRows.Entry(row);
    box.ProcType = 0;
    box.DataListRec = &shown;
    // The folder goes as the list holds it: file names of this system's folders are
    // case-sensitive, so the folder is not upper-cased on the way.
    box.DataPath = F;
    box.Data_UpdateLock = shown.UpdateLock;
    box.Data_ReadOnly = shown.ReadOnly;
    box.ListName = shown.DataListName;
    // A row whose shared state is 1 opens the details without editing.
    box.FormEnabled = FGrid->SharedState(row) != 1;
    box.DataPlaceRec = FDataPlace->Rec();
    box.SetPrepar(true);
    const int result = box.exec();

    // 5. The changes.
    if (result == 1) {
        TDataListRec& E = FRows.Entry(row);
        TcxGridDataController* dc = cxGridView1->DataController();
        // The dialog's name, update lock and read-only flags are compared with the entry before
        // anything is written; MayWriteDetails uses this to decide whether the details are
        // written.
        const bool changed =
            box.ListName != E.DataListName || box.Data_UpdateLock != E.UpdateLock || box.Data_ReadOnly != E.ReadOnly;
        if (FGate->MayWriteDetails(F, changed)) {
            fnWriteDataSetDetails(*FDataSentakuList, F, E, box.ListName, box.Data_UpdateLock, box.Data_ReadOnly);
            // Called after the write so the children's display names follow the new list name
            // before the name cell is set from Display_DataListName.
            FGrid->NameChildren(row);
            cxGridView1->BeginUpdate();
            dc->SetValue(row, dscName, E.Display_DataListName);
            dc->SetValue(row, dscUpdateLock, E.UpdateLock);
            dc->SetValue(row, dscReadOnly, E.ReadOnly);
            dc->Post();
            cxGridView1->EndUpdate();
        }
        // Clearing the status also drops a pending copy and zeroes both lock columns of the row.
        if (box.StatusClear) {
            FGate->WriteDataStatus(F, brdsNone);
            FCopySource.Pending = false;
            E.DataLock = 0;
            cxGridView1->BeginUpdate();
            dc->SetValue(row, dscLock, 0);
            dc->SetValue(row, dscDataLock, 0);
            dc->Post();
            cxGridView1->EndUpdate();
        }
        // The row is written back and checked for updates on every confirmed dialog, even when
        // nothing changed.
        fnWriteDataListRow(*FDataSentakuList, E);
        FGrid->CheckDataUpdate(row, true);
        FocusGridRecord(cxGridView1, row, dscCode, -1);
    }
    // 6. A rebuilt data set is sound again.
    if (box.SaikotikuZumi) {
        // Checked whatever the dialog's result, so a rebuild also counts after a cancel.
        FRows.Entry(row).Data_Status = brdbOK;
        DataListRefresh(row);
        FocusGridRecord(cxGridView1, row, dscCode, -1);
    }
    // 7.
    FuncKeySettei();
}

void TDataSentakuBox::btnSearchClick(QObject* ASender)
{
    // One handler serves both buttons; the sender decides which of them was pressed.
    if (ASender == btnSearchCancel) {
        TDataKensakuRec& C = FOrder.Kensaku[1];
        C.JyokenUse = 0;
        // Only the conditions in force are cleared. Index 0 keeps the last edited ones, so the
        // search dialog opens with them again.
        C.ClearConditions();
        DataListLoad();
        FGrid->ShowAll(FOrder);
        btnSearchCancel->setEnabled(false);
    } else {
        TDataListKensakuBox& box = *FDataListKensakuBox;
        box.ProcType = 0;
        // The dialog edits index 0. On OK the result is stored there and copied to index 1, which
        // ShowAll then receives through FOrder.
        box.DataKensakuRec = FOrder.Kensaku[0];
        box.SetPrepar(true);
        if (box.exec() == 1) {
            FOrder.Kensaku[0] = box.DataKensakuRec;
            box.UpdateRecord(FOrder.Kensaku[0]);
            FOrder.Kensaku[1] = FOrder.Kensaku[0];
            DataListLoad();
            FGrid->ShowAll(FOrder);
            btnSearchCancel->setEnabled(true);
        }
    }
    FuncKeySettei();
}

// --- Printing the list (F8) and adding a distributed child ------------------------------------------

void TDataSentakuBox::DataListPrint()
{
    // 1.
    if (cxGridView1->DataController()->RecordCount() <= 0) {
        // Uses the grid's record count, so a list narrowed to no rows is refused even when the
        // list itself has entries.
        fnShowOperationMessage(2, {QStringLiteral(u"データリストが絞り込みにより表示されていません。")});
        return;
    }
    // 2. and 3.
    fnPrintDataListReport(this, 0, QStringLiteral(u"データリストの印刷"), QStringLiteral(u"データリストを印刷します。"),
                          FRows.List(), FRows.Output());
}

void TDataSentakuBox::AddBunsanData()
{
    const int row = cxGridView1->FocusedRecordIndex();
    if (row < 0 || row >= cxGridView1->DataController()->RecordCount())
        return;
    int parent = 0;
    // parent receives the list index that the row's entry belongs to. The child count and the data
    // passed to the controller are taken from that list record.
    const TDataListRec entry = FGrid->EntryOf(row, parent);
    const QString P = FGrid->DataPath(row);
    // A reference into the list, so GetDataListChildRecord below refreshes this very record.
    TDataSentakuRec& E = FRows.List().at(static_cast<std::size_t>(parent));
    // 1.
    if (entry.GassanDataKbn != 1 && entry.GassanDataKbn != 2)
        return;
    // 2.
    if (E.ChildDataCnt >= kMaxChildren) {
        fnShowOperationMessage(2, {QStringLiteral(u"これ以上の分散データの追加は行えません。(最大99件)")});
        return;
    }
    // 3.
    if (fnShowOperationMessage(
            3, {QStringLiteral(u"分散入力用のデータを追加します。"), QStringLiteral(u"よろしいですか？")}, true) != 6)
        return;
    // 8. (always, also after an error)
    const auto finish = [&] {
        // Disconnects the folder P and brings the dialog back to the front. This runs both after
        // success and before an exception is rethrown.
        if (DM)
            DM->fnAccDatDisConnected(P, false, false, false);
        pcForceForeground(this);
        xAnimeProgressDialog1->Hide();
        show();
    };
    // Any exception is caught only so that finish runs; it is then rethrown unchanged.
    try {
        // 4.
        IBunsanDataController& controller = bunsanDataController();
        // 5.
        xAnimeProgressDialog1->ShowWork(this, QStringLiteral(u"分散データの追加"),
                                        QStringLiteral(u"分散データの作成中…"));
        // 6. The count is written only for a child that was made, so that it never runs
        // ahead of the children.
        if (controller.AddChildData(this, P, E.Data))
            controller.SetGassanDataKbn(P, E.Data, E.Data.GassanDataKbn, E.ChildDataCnt + 1);
        // 7.
        FDataSentakuList->GetDataListChildRecord(E, true);
        // Refreshed after the children were read again, so the row shows the new count.
        DataListRefresh(row);
    } catch (...) {
        finish();
        throw;
    }
    finish();
}

// --- The function keys ------------------------------------------------------------------------------

void TDataSentakuBox::HintSettei()
{
    cboxKyoyuDataAuto->setToolTip(kHintKyoyuDataAuto);
    btnKyoyuDataUp->setToolTip(kHintKyoyuDataUp);
    btnKyoyuDataDown->setToolTip(kHintKyoyuDataDown);
    btnSearchCancel->setToolTip(kHintSearchCancel);
    btnSearch->setToolTip(kHintSearch);
    btnDataInfo->setToolTip(kHintDataInfo);
    btnListUpdate->setToolTip(kHintListUpdate);
    cmbDataMan->setToolTip(kHintDataMan);
    btnDataMan->setToolTip(kHintDataManButton);
    // The grid's hint depends on the application kind and the processing type; FuncKeySettei may
    // later replace it with the paste hint when FuncMode is 2.
    cxGridView1->setToolTip(fnGridHint(AppConType, FProcType));
}

void TDataSentakuBox::FuncKeySettei()
{
    // Returns quietly until the controls exist; handlers can run before that.
    if (!cxGridView1 || !F12)
        return;
    TFuncKeyInput in;
    in.AppType = AppConType;
    in.ProcType = FProcType;
    QWidget* focus = focusWidget();
    // The grid counts as active when it, or a widget inside it, holds the focus. Row-specific keys
    // are computed only in that case.
    in.GridActive = focus && (focus == cxGridView1 || cxGridView1->isAncestorOf(focus));
    in.RowCount = cxGridView1->DataController()->RecordCount();
    in.Copy = FCopySource.Pending;
    in.CloudShare = DM && DM->IsCloudShare(false);
    in.KyoyuAutoVisible = !cboxKyoyuDataAuto->isHidden();
    in.KyoyuAutoChecked = cboxKyoyuDataAuto->isChecked();
    in.KyoyuDataAutoCopy = SystemDef.KyoyuDataAutoCopy;
    in.GridEnabled = cxGrid1->isEnabled();
    in.BottomEnabled = pnlBottom->isEnabled();
    const int row = cxGridView1->FocusedRecordIndex();
    // A row whose entry is not in the list (rows being replaced) counts as no row.
    if (in.GridActive && row >= 0 && row < in.RowCount && FRows.Value(row, dscParent) >= 0 &&
        FRows.Value(row, dscParent) < static_cast<int>(FRows.List().size())) {
        int parent = 0;
        in.Entry = FGrid->EntryOf(row, parent);
        in.ParentGassanDataKbn = FRows.List().at(static_cast<std::size_t>(parent)).Data.GassanDataKbn;
    }
    in.KyoyuDownEnabled = btnKyoyuDataDown->isEnabled();
    in.KyoyuUpEnabled = btnKyoyuDataUp->isEnabled();
    in.CloudShareEnabled = btnCloudShare->isEnabled();
    in.DataConvertEnabled = btnDataConvert->isEnabled();
    // Hints are reset only with a focused, non-empty grid.
    if (in.GridActive && in.RowCount > 0)
        HintSettei();

    TFuncKeyOutput out = fnFuncKeySettei(in);
    FFuncMode = out.FuncMode;
    if (FFuncMode == 2)
        cxGridView1->setToolTip(kPasteGridHint);
    // The shared-drive buttons are forced off outside stand-alone use, whatever fnFuncKeySettei
    // returned.
    if (AppConType != bratSA)
        out.KyoyuDownEnabled = out.KyoyuUpEnabled = false;
    // A data place without entries: nothing to print or to choose.
    if (FDataPlaceEmpty) {
        out.Captions[dskF8] = fnBareKeyCaption(dskF8);
        out.Captions[dskF12] = fnBareKeyCaption(dskF12);
    }

    btnKyoyuDataDown->setEnabled(out.KyoyuDownEnabled);
    btnKyoyuDataUp->setEnabled(out.KyoyuUpEnabled);
    btnCloudShare->setEnabled(out.CloudShareEnabled);
    btnDataConvert->setEnabled(out.DataConvertEnabled);
    // SearchEnabled can only disable the search buttons here; enabling them is left to the search
    // and data-place handlers.
    if (!out.SearchEnabled) {
        btnSearchCancel->setEnabled(false);
        btnSearch->setEnabled(false);
    }
    // Walks every key from Esc to F12 by enum value, relying on the contiguous TDataSentakuKey
    // order that KeyButton and Captions share.
    for (int k = dskEsc; k <= dskF12; ++k)
        SetButtonCaption(KeyButton(static_cast<TDataSentakuKey>(k)), out.Captions[static_cast<std::size_t>(k)]);
    if (out.GridHintShown)
        SetHint(cxGridView1, HintArea);
}
