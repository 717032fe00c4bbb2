// The details of one data set and the search conditions of the list, as the data-selection
// dialog offers them ("情報", "検索", "検索解除").
#include "datasets/DataSentakuBox.h"

#include "common/SystemDef.h"
#include "common/ProcessValues.h"
#include "data/DataInfomation.h"
#include "data/DataModule.h"
#include "datasets/DataSyosaiInfoBox.h"
#include "datasets/ServerDataListRecord.h"
#include "ui/GridProcedures.h"
#include "ui/GridRecords.h"
#include "ui/GridView.h"
#include "ui/PlButton.h"

// Shows the details dialog for the focused row on a copy of its list entry. It then carries
// accepted changes into the data set, the grid, its ini values and the server's list record.
void TDataSentakuBox::btnDataInfoClick()
{
    // 1.
    if (!cxGrid1->isEnabled()) {
        ShowInformation(QStringLiteral(u"データリストが応答状態ではないので処理は行えません。"));
        return;
    }
    const int row = cxGridView1->FocusedRecordIndex();
    if (row < 0 || row >= cxGridView1->DataController()->RecordCount())
        return;
    // 2.-3. A data set whose database fails validation is marked damaged first.
    const QString F = GetRowDataPath(row);
    {
        TDataListRec& E = RowEntry(row);
        // Only an entry with a Kishu or Kimatu value and status brdbOK is validated. Any answer
        // but 1 marks it brdbHason and redraws the row and function keys before the dialog opens.
        if ((E.Kishu.isValid() || E.Kimatu.isValid()) && E.Data_Status == brdbOK && DM
            && DM->ValidateFbDataBase(SystemDef.SERVERNAME, F, 0, 0) != 1) {
            E.Data_Status = brdbHason;
            DataListRefresh(row);
            FuncKeySettei();
        }
    }
    // 4.
    if (!FDataSyosaiInfoBox)
        FDataSyosaiInfoBox = new TDataSyosaiInfoBox(this);
    TDataSyosaiInfoBox& box = *FDataSyosaiInfoBox;
    // The dialog gets a pointer to this copy, so its edits never reach the list entry; the
    // accepted values are read back from the box's own fields below.
    TDataListRec shown = RowEntry(row);
    box.ProcType = 0;
    box.DataListRec = &shown;
    // The folder goes as the list holds it: file names of this system's folders are
    // case-sensitive, so the folder is not upper-cased on the way.
    box.DataPath = F;
    box.Data_UpdateLock = shown.UpdateLock;
    box.Data_ReadOnly = shown.ReadOnly;
    box.ListName = shown.DataListName;
    // A row whose shared state is 1 opens the dialog with its form disabled.
    box.FormEnabled = GetKyoyuState(row) != 1;
    box.SetPrepar(true);
    const int result = box.exec();

    // 5. The changes.
    if (result == 1) {
        TDataListRec& E = RowEntry(row);
        TcxGridDataController* dc = cxGridView1->DataController();
        // Name, update lock and read-only reach the entry, grid, ini and server record only when
        // WriteDataInfo answers 1, that is, when the data status allowed the write.
        if (WriteDataInfo(F) == 1) {
            E.DataListName = box.ListName;
            E.Display_DataListName = box.ListName;
            E.UpdateLock = box.Data_UpdateLock;
            E.ReadOnly = box.Data_ReadOnly;
            SetChildDisplayNames(row);
            cxGridView1->BeginUpdate();
            dc->SetValue(row, dscName, E.Display_DataListName);
            dc->SetValue(row, dscUpdateLock, E.UpdateLock);
            dc->SetValue(row, dscReadOnly, E.ReadOnly);
            dc->Post();
            cxGridView1->EndUpdate();
            FDataInfomation->AppType = AppConType;
            FDataInfomation->WriteIniValue(F, QStringLiteral("DATAINFO"), QStringLiteral("DATALISTNAME"),
                                           E.DataListName, false);
            FDataInfomation->WriteIniValue(F, QStringLiteral("DATASTS"), QStringLiteral("UPDATE_LOCK"), E.UpdateLock,
                                           false);
            FDataInfomation->WriteIniValue(F, QStringLiteral("DATASTS"), QStringLiteral("READ_ONLY"), E.ReadOnly,
                                           false);
            UpdateSereverDataListRecord(*FDataSentakuList, E);
        }
        // The status is cleared even when the info write was refused.
        if (box.StatusClear) {
            WriteDataStatus(F, brdsNone);
            FCopy = false;
            E.DataLock = 0;
            cxGridView1->BeginUpdate();
            dc->SetValue(row, dscLock, 0);
            dc->SetValue(row, dscDataLock, 0);
            dc->Post();
            cxGridView1->EndUpdate();
        }
        WriteDataListRow(E);
        CheckDataUpdate(row, true);
        FocusGridRecord(cxGridView1, row, dscCode, -1);
    }
    // 6. A rebuilt data set is sound again.
    if (box.SaikotikuZumi) {
        RowEntry(row).Data_Status = brdbOK;
        DataListRefresh(row);
        FocusGridRecord(cxGridView1, row, dscCode, -1);
    }
    // 7.
    FuncKeySettei();
}

// Answers 0 without writing unless the status is brdsNone, or brdsExec for an application type
// other than bratSA. It reads the details box's fields, so FDataSyosaiInfoBox must already exist.
int TDataSentakuBox::WriteDataInfo(const QString& APath)
{
    const TBrDataStatus S = CheckDataStatus(APath, true, false);
    const bool allowed = S == brdsNone || (AppConType != bratSA && S == brdsExec);
    if (!allowed)
        return 0;
    TDataInfomationRec rec;
    // The record starts from its initial values; only name, update lock and read-only are filled
    // in.
    TDataInfomation::InitRecord(rec);
    rec.DataListName = FDataSyosaiInfoBox->ListName;
    rec.UpdateLock = FDataSyosaiInfoBox->Data_UpdateLock;
    rec.ReadOnly = FDataSyosaiInfoBox->Data_ReadOnly;
    FDataInfomation->AppType = AppConType;
    FDataInfomation->UpdateDataInfomation(SystemDef.SERVERNAME, APath, &rec);
    return 1;
}

// Cancel clears the filter fields of FDataKensakuRec[1] and reloads the list. The search button
// edits a copy of FDataKensakuRec[0]; when accepted, it stores the result in [0], in the table and
// in [1], then reloads.
void TDataSentakuBox::btnSearchClick(QObject* ASender)
{
    if (ASender == btnSearchCancel) {
        // Sort, key and list type stay, and [0] keeps the stored conditions for the next dialog.
        TDataKensakuRec& C = FDataKensakuRec[1];
        C.JyokenUse = 0;
        C.DataType = 0;
        C.CodeType = 0;
        C.DataCode.clear();
        C.DataName.clear();
        C.DataVer.clear();
        C.Seihin.clear();
        C.Tanto = 0;
        DataListLoad();
        DataListDisplay(-1);
        btnSearchCancel->setEnabled(false);
    } else {
        TDataListKensakuBox& box = *FDataListKensakuBox;
        box.ProcType = 0;
        box.DataKensakuRec = FDataKensakuRec[0];
        box.SetPrepar(true);
        if (box.exec() == 1) {
            FDataKensakuRec[0] = box.DataKensakuRec;
            // UpdateRecord's answer is not checked, so the list reloads with the new conditions
            // either way.
            box.UpdateRecord(FDataKensakuRec[0]);
            FDataKensakuRec[1] = FDataKensakuRec[0];
            DataListLoad();
            DataListDisplay(-1);
            btnSearchCancel->setEnabled(true);
        }
    }
    FuncKeySettei();
}
