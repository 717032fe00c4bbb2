// Restoring a backup file into a row of the data-selection dialog (F7, the carry-in and
// processing type 5): the restore's folder dialog and the row brought up to date on screen;
// the restore itself runs below the dialog.
#include "datasets/selection/DataSentakuBox.h"

#include "common/SystemDef.h"
#include "datasets/operations/DataRestoreController.h"
#include "datasets/selection/FileOperationBoxEx1.h"
#include "ui/GridProcedures.h"
#include "ui/GridRecords.h"
#include "ui/GridView.h"

int TDataSentakuBox::DataRestore(const QString& ABackupFolder, bool ACloud)
{
    return TDataRestoreController(*this).Run(ABackupFolder, ACloud);
}

bool TDataSentakuBox::ChooseRestoreFolder(QString& AFolder, bool& ADefaultPlace)
{
    if (!FFileOperationBoxEx1)
        FFileOperationBoxEx1 = new TFileOperationBoxEx1(this);
    TFileOperationBoxEx1& box = *FFileOperationBoxEx1;
    box.SetBackupFolderChoice(
        2, QStringLiteral(u"データの復元"),
        QStringLiteral(u"指定された保存先の場所にバックアップファイルがある場合は、商号、会計期間および仕訳数をチェ"
                       u"ックし、条件が満たされれば復元されます。"),
        QStringLiteral(u"ﾃﾞｰﾀが保存されている場所を選択します。変更する場合は［参照］を押してください。|"
                       u"ﾃﾞｰﾀが保存されている場所を選択"
                       u"します。\r\n前回保存又は復元を行った場所を初期値として表示しています。それ以前の場所もリスト"
                       u"から選択できます。"
                       u"その他の場所を指定する場合は［参照］を押してください。\r\n［OK］を押すと処理を実行します。"));
    box.SetBtnCaption1(QStringLiteral(u"保存先の場所を選択して復元する"));
    box.SetBtnCaption2(QStringLiteral(u"プログラムの既定の保存先の場所より復元する"));
    box.SetCheckedBtn(1);
    box.SetPrepare(true);
    if (box.exec() != 1)
        return false;
    ADefaultPlace = box.CheckedBtn() == 2;
    AFolder = ADefaultPlace ? QString() : box.ResultFilePath();
    return true;
}

void TDataSentakuBox::ClearComparedEntry() { FDataSentakuList->InitDataListRecord(FCopyData, QString()); }

void TDataSentakuBox::ShowRestoredRow(int ARow, const TDataInfomationRec& AInfo)
{
    TDataListRec& E = RowEntry(ARow);
    E.DataCode = AInfo.Code;
    E.DataListName = AInfo.DataListName;
    E.Display_DataListName = AInfo.DataListName;
    E.UpdateLock = AInfo.UpdateLock;
    // The kind cell also says whether the row is a parent or a child row: a child row
    // stays one.
    const bool childRow = RowValue(ARow, dscGassan) == 10;
    if (!childRow)
        E.GassanDataKbn = AInfo.GassanDataKbn <= 2 ? AInfo.GassanDataKbn : 0;
    E.CloudShare = AInfo.CloudShare;
    E.ReadOnly = AInfo.ReadOnly;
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
