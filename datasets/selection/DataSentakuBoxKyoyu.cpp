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
#include "datasets/selection/ServerSentakuBox.h"
#include "ui/AnimeProgressDialog.h"
#include "ui/GridProcedures.h"
#include "ui/GridRecords.h"
#include "ui/GridView.h"

namespace {

// A Yes/No confirmation: true on Yes.
bool confirmYes(const QString& AText)
{
    TMessage2InfoRec rec;
    pcInitMessage2Info(3, rec);
    rec.DlgButtons = TMsgDlgButtons{TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo};
    rec.Caption[0].Text = AText;
    return fnShowMessage2(rec) == 6;
}

} // namespace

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

int TDataSentakuBox::KyoyuDataGet(int ASilent)
{
    // 1.
    if (ASilent == 0 && !confirmYes(QStringLiteral(u"共有データの取得を行います。よろしいですか？")))
        return 0;
    // 2.
    const int R = cxGridView1->FocusedRecordIndex();
    if (R < 0 || R >= cxGridView1->DataController()->RecordCount())
        return 0;
    const int PR = GetParentRow(R);
    const int P = RowValue(R, dscParent);
    const QString F = GetRowDataPath(PR);
    // 3.
    xAnimeProgressDialog1->ShowWork(this, QStringLiteral(u"共有データ受信中"),
                                    QStringLiteral(u"共有データから受信中…"));
    cxGridView1->BeginUpdate();
    int r = 0;
    auto finish = [&] {
        cxGridView1->EndUpdate();
        pcForceForeground(this);
        xAnimeProgressDialog1->Hide();
        cxGridView1->setFocus();
    };
    try {
        // 4.
        r = FDataSentakuList->DataDownLoad(FDataList.at(static_cast<std::size_t>(P)), ASilent);
        if (r == 1) {
            // 5.
            SetKyoyuColumn(PR, 1);
            DataListRefresh(R);
            FocusGridRecord(cxGridView1, R, dscNo, -1);
        } else {
            // 6.
            FDataInfomation->AppType = AppConType;
            FDataInfomation->WriteIniFileKyoyuDataStatus(F, brksNone);
        }
    } catch (...) {
        finish();
        throw;
    }
    finish();
    return r;
}

int TDataSentakuBox::KyoyuDataPut(int ASilent)
{
    // 1.
    const int R = cxGridView1->FocusedRecordIndex();
    if (R < 0 || R >= cxGridView1->DataController()->RecordCount())
        return 0;
    const int PR = GetParentRow(R);
    int P = 0;
    GetRowDataEx(R, P);
    const QString F = GetRowDataPath(R);
    auto validate = [&](const QString& APath) {
        return DM && DM->ValidateFbDataBase(SystemDef.SERVERNAME, APath, ASilent == 0 ? 0 : 1, 0) == 1;
    };
    // 2. A damaged working copy is never stored back.
    if (!validate(F)) {
        RowEntry(R).Data_Status = brdbHason;
        DataListRefresh(R);
        FuncKeySettei();
        return 0;
    }
    // 3. Nor a consolidated data set with a damaged member.
    TDataSentakuRec& E = FDataList.at(static_cast<std::size_t>(P));
    if (E.Data.GassanDataKbn == 1 || E.Data.GassanDataKbn == 2) {
        auto damaged = [&](TDataListRec& AMember) {
            if (AMember.Data_Status == brdbHason)
                return true;
            if (DM && DM->ValidateFbDataBase(SystemDef.SERVERNAME, AMember.LocalPath, 1, 0) == 1)
                return false;
            AMember.Data_Status = brdbHason;
            DataListRefresh(R);
            return true;
        };
        bool found = damaged(E.Data);
        for (std::size_t i = 0; !found && i < E.ChildData.size(); ++i)
            found = damaged(E.ChildData[i]);
        if (found) {
            if (ASilent == 0) {
                TMessage2InfoRec rec;
                pcInitMessage2Info(2, rec);
                rec.Caption[0].Text =
                    QStringLiteral(u"合算・分散データに破損したデータが存在するため、共有データの保管を中止します。");
                rec.Caption[1].Text =
                    QStringLiteral(u"データのバックアップを行っている場合は、適正な方法で破損前の状態へ戻して下さい。");
                rec.Caption[2].Text =
                    QStringLiteral(u"ご不明な点がございましたら、お問い合わせ先をご確認の上ご連絡下さい。");
                fnShowMessage2(rec);
                FuncKeySettei();
            }
            return 0;
        }
    }
    // 4.
    if (ASilent == 0 && !confirmYes(QStringLiteral(u"共有データの保管を行います。よろしいですか？")))
        return 0;
    // 5.
    if (xAnimeProgressDialog1->Showing())
        xAnimeProgressDialog1->Hide();
    xAnimeProgressDialog1->ShowWork(this, QStringLiteral(u"共有データ送信中"), QStringLiteral(u"共有データへ送信中…"));
    cxGridView1->BeginUpdate();
    int r = 0;
    auto finish = [&] {
        cxGridView1->EndUpdate();
        pcForceForeground(this);
        xAnimeProgressDialog1->Hide();
        cxGridView1->setFocus();
    };
    try {
        // 6.
        r = FDataSentakuList->DataUpLoad(E, ASilent);
        if (r == 1)
            SetKyoyuColumn(PR, 0);
    } catch (...) {
        finish();
        throw;
    }
    finish();
    return r;
}
