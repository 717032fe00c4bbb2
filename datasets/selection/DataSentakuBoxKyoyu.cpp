// The shared copies of the data-selection dialog: taking a shared data set into its local
// working folder ("共有取得", also assigning an empty local row to a shared data set through
// the shared-drive selection dialog) and storing it back ("共有保管").
#include "datasets/selection/DataSentakuBox.h"

#include "common/ConstantTables.h"
#include "common/Message2.h"
#include "common/ProcessValues.h"
#include "common/SystemDef.h"
#include "common/WindowHelpers.h"
#include "data/DataModule.h"
#include "datasets/lists/DataListParts.h"
#include "datasets/operations/SharedCopyController.h"
#include "datasets/selection/ServerSentakuBox.h"
#include "ui/AnimeProgressDialog.h"
#include "ui/GridProcedures.h"
#include "ui/GridRecords.h"
#include "ui/GridView.h"

TServerSentakuBox& TDataSentakuBox::ServerSentakuBox()
{
    if (!FServerSentakuBox) {
        FServerSentakuBox = new TServerSentakuBox(this);
        // Closing only hides it: the dialog keeps it for the next use.
        FServerSentakuBox->ManualFree = true;
    }
    return *FServerSentakuBox;
}

void TDataSentakuBox::SetKyoyuColumn(int AParentRow, int AValue)
{
    TcxGridDataController* dc = cxGridView1->DataController();
    const int parent = RowValue(AParentRow, dscParent);
    const int children = FDataList.at(static_cast<std::size_t>(parent)).ChildDataCnt;
    dc->SetValue(AParentRow, dscKyoyu, AValue);
    for (int i = AParentRow + 1, n = 0; i < dc->RecordCount() && n < children; ++i, ++n)
        if (RowValue(i, dscParent) == parent)
            dc->SetValue(i, dscKyoyu, AValue);
    dc->Post();
}

void TDataSentakuBox::btnKyoyuDataDownClick()
{
    const int R = cxGridView1->FocusedRecordIndex();
    if (R < 0 || R >= cxGridView1->DataController()->RecordCount())
        return;
    // 1.
    FSelRow = R;
    const int offset = R - cxGridView1->TopRecordIndex();
    int P = 0;
    const TDataListRec E = GetRowDataEx(R, P);
    const QString F = GetRowDataPath(R);
    if (E.NetDrive == 1 && E.KyoyuLock == 1) {
        // Taken by this computer already (the button stays enabled while the automatic
        // sharing is ticked): there is nothing to take, and the operator is told so.
        ShowInformation(QStringLiteral(u"このデータは既にこのコンピュータで共有取得されています。"),
                        QStringLiteral(u"他のオペレータが使えるようにする場合は［共有保管］をクリックして下さい。"));
    } else if (E.NetDrive == 1) {
        // 2.
        KyoyuDataGet(0);
    } else if (E.NetDrive == 0) {
        // 3.1
        if (!RowText(R, dscName).isEmpty()) {
            ShowInformation(QStringLiteral(u"選択したフォルダには既にデータが登録されています。"));
            return;
        }
        // 3.2 The empty row is assigned to a shared data set chosen on the shared drive. The
        // dialog stays shown beneath the selection: hiding a dialog ends its modal loop, so
        // its caller would go on while it is still on screen, and the window it left modal
        // would keep every other window from the mouse.
        TServerSentakuBox& box = ServerSentakuBox();
        box.SetDrive(SystemDef.ZenkaiDrive.trimmed());
        box.SetPrepare(true);
        if (box.exec() == 1) {
            // 3.3
            xAnimeProgressDialog1->ShowWork(this, QStringLiteral(u"共有データ受信中"),
                                            QStringLiteral(u"共有データから受信中…"));
            try {
                SystemDef.ZenkaiDrive = box.Drive();
                if (DM)
                    DM->fnPutSysdef();
                TDataSentakuRec& entry = FDataList.at(static_cast<std::size_t>(P));
                entry.Data.NetDrive = 1;
                entry.Data.DataPath = box.DataPath();
                entry.Data.DataListName = box.DataName();
                entry.Data.Display_DataListName = box.DataName();
                const int r = FDataSentakuList->DataDownLoad(entry, 0);
                if (r == 0)
                    box.SetKyouyuStatus(entry.Data.DataPath, brksNone);
                FDataSentakuList->GetLocalPathToDataListRec(F, entry);
                FSelRow = R;
                FSelOutIndex = RowToOutputIndex(R);
                DataListDisplay(FSelOutIndex);
            } catch (...) {
                pcForceForeground(this);
                xAnimeProgressDialog1->Hide();
                throw;
            }
            pcForceForeground(this);
            xAnimeProgressDialog1->Hide();
        }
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
        const int R = cxGridView1->FocusedRecordIndex();
        if (R < 0)
            return;
        if (SystemDef.IBPATHDAT_Kyoyu == GetRowData(R).DataPath) {
            ShowInformation(QStringLiteral(u"このデータは自分で使用中の為、共有保管は行えません。"));
            return;
        }
    }
    // 2.
    KyoyuDataPut(0);
    raise();
    FuncKeySettei();
}

int TDataSentakuBox::KyoyuDataGet(int ASilent) { return TSharedCopyController(*this).Get(ASilent); }

int TDataSentakuBox::KyoyuDataPut(int ASilent) { return TSharedCopyController(*this).Put(ASilent); }

TDataSentakuRec& TDataSentakuBox::RowDataSet(int ARow)
{
    return FDataList.at(static_cast<std::size_t>(RowValue(ARow, dscParent)));
}

void TDataSentakuBox::BeginSharedTransfer(const QString& ACaption, const QString& AInfo)
{
    // A put-back at the end of another operation finds that operation's window shown.
    if (xAnimeProgressDialog1->Showing())
        xAnimeProgressDialog1->Hide();
    xAnimeProgressDialog1->ShowWork(this, ACaption, AInfo);
    cxGridView1->BeginUpdate();
}

void TDataSentakuBox::EndSharedTransfer()
{
    cxGridView1->EndUpdate();
    pcForceForeground(this);
    xAnimeProgressDialog1->Hide();
    cxGridView1->setFocus();
}

int TDataSentakuBox::DownloadSharedCopy(TDataSentakuRec& AData, int ASilent)
{
    return FDataSentakuList->DataDownLoad(AData, ASilent);
}

int TDataSentakuBox::UploadSharedCopy(TDataSentakuRec& AData, int ASilent)
{
    return FDataSentakuList->DataUpLoad(AData, ASilent);
}

void TDataSentakuBox::FocusRowNo(int ARow) { FocusGridRecord(cxGridView1, ARow, dscNo, -1); }
