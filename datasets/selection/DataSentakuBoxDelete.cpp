// Deleting a data set from the data-selection dialog (F5): the refusals, the consent box,
// the folder (and on a server the database) removed, the data-list row removed, and a
// consolidated parent told that it has one distributed child less.
#include "datasets/selection/DataSentakuBox.h"

#include "common/Message2.h"
#include "common/ProcessValues.h"
#include "common/SystemDef.h"
#include "data/DataModule.h"
#include "datasets/consolidation/BunsanDataController.h"
#include "datasets/lists/DataSetInUse.h"
#include "ui/GridRecords.h"
#include "ui/GridView.h"
#include "ui/MessageBoxDialog.h"

namespace {

const QString kDeleteName = QStringLiteral(u"削除");

void deleteInformation(const QStringList& ALines)
{
    TMessage2InfoRec rec;
    pcInitMessage2Info(2, rec);
    for (int i = 0; i < ALines.size() && i < kMessage2Lines; ++i)
        rec.Caption[static_cast<std::size_t>(i)].Text = ALines[i];
    fnShowMessage2(rec);
}

} // namespace

bool TDataSentakuBox::DataDelete()
{
    const int row = cxGridView1->FocusedRecordIndex();
    if (row < 0 || row >= cxGridView1->DataController()->RecordCount())
        return false;
    int parentIndex = 0;
    GetRowDataEx(row, parentIndex);
    TDataListRec& E = RowEntry(row);
    const QString P = GetRowDataPath(row);
    const bool D = E.Data_Status == brdbHason;
    const bool consolidated = E.GassanDataKbn == 1 || E.GassanDataKbn == 2;
    if (D) {
        // 1. A damaged data set goes straight to the confirmation.
        if (DM)
            DM->fnAccDatDisConnected(P, false, false, false);
    } else {
        // 2.
        if (DM && DM->ValidateFbDataBase(SystemDef.SERVERNAME, P, 0, 0) == 0) {
            E.Data_Status = brdbHason;
            DataListRefresh(row);
            FuncKeySettei();
            return false;
        }
        // 3.
        if (consolidated) {
            for (const TDataListRec& child : FDataList.at(static_cast<std::size_t>(parentIndex)).ChildData)
                if (child.Data_Status == brdbHason) {
                    deleteInformation(
                        {QStringLiteral(u"合算・分散データに破損したデータが存在するため、データの削除を中止します。"),
                         QStringLiteral(
                             u"データのバックアップを行っている場合は、適正な方法で破損前の状態へ戻して下さい。"),
                         QStringLiteral(u"ご不明な点がございましたら、お問い合わせ先をご確認の上ご連絡下さい。")});
                    FCopy = false;
                    FuncKeySettei();
                    return false;
                }
        }
        if (E.NetDrive == 1 && E.GassanDataKbn <= 2) {
            deleteInformation(
                {QStringLiteral(u"共有データの削除は行えません。"),
                 QStringLiteral(u"[F4:割当解除]後に「共有データの選択」ウィンドウを表示して削除を行って下さい。")});
            return false;
        }
        if (DM && DM->IsCloudShare(false) && E.CloudShare == brcsUse) {
            deleteInformation({QStringLiteral(u"クラウドシェアデータのため削除処理は行えません。")});
            return false;
        }
        if (P.compare(SystemDef.IBPATHDAT, Qt::CaseInsensitive) == 0) {
            deleteInformation({FProcType == dsptNendoKosinCall
                                   ? QStringLiteral(u"このデータは現在選択中のデータのため削除は行えません。")
                                   : QStringLiteral(u"このデータは前回起動データのため削除は行えません。")});
            return false;
        }
        // 4.
        const TBrDataStatus S = CheckDataStatus(P, true, true);
        if (AppConType != bratSA && S == brdsExec) {
            deleteInformation({QStringLiteral(u"このデータは他のオペレータが使用中のため削除は行えません。")});
            return false;
        }
        if (S != brdsNone || !FDataInfomation->IsDataSiyouKengen(P))
            return false;
    }
    // 5.
    FMessageList = {QStringLiteral(u"【データ名】"),       QStringLiteral(u"　") + RowText(row, dscName),  QString(),
                    QStringLiteral(u"【会計期間】"),       QStringLiteral(u"　") + RowText(row, dscKikan), QString(),
                    QStringLiteral(u"【データフォルダ】"), QStringLiteral(u"　") + RowText(row, dscPath)};
    FMessageBox->SetParentHandle(this);
    FMessageBox->ProcType = 2;
    FMessageBox->WindowTitle = QStringLiteral(u"データの削除");
    FMessageBox->MainCaption = QStringLiteral(u"選択したデータを削除します。");
    FMessageBox->MainCaptionColor = 0x0000FF;
    FMessageBox->MessageCaption = FMessageList;
    FMessageBox->AgreeCaption = QStringLiteral(u"データの削除に同意します");
    FMessageBox->SetPrepare(true);
    if (FMessageBox->exec() != 1)
        return false;
    // Nobody may have the data set (or a child of it) open while its files go: on Linux they
    // would be unlinked under the other program, and its work with them.
    if (fnRefuseDataSetInUse(P, kDeleteName))
        return false;
    // 6.
    E.Data_Status = brdbOK;
    const bool child = E.GassanDataKbn == 10;
    if (AppConType == bratSA) {
        // A folder that could not be removed (its reason has been shown) keeps its row.
        if (DM && DM->AccDirectoryExists(P, AppConType) && !DM->AccDeleteDirectory(P, AppConType, false)) {
            deleteInformation({QStringLiteral(u"データの削除に失敗しました。")});
            DataListRefresh(row);
            return false;
        }
        ClearLeftoverWork(P, true);
        const TDataSentakuRec& parent = FDataList.at(static_cast<std::size_t>(parentIndex));
        if (child && (parent.Data.GassanDataKbn == 1 || parent.Data.GassanDataKbn == 2))
            bunsanDataController().SetGassanDataKbn(parent.Data.LocalPath, parent.Data, parent.Data.GassanDataKbn,
                                                    parent.ChildDataCnt - 1);
    } else if (DM) {
        if (!D)
            DM->AccDatDropDatabase(SystemDef.SERVERNAME, P);
        DM->AccDeleteDirectory(P, AppConType, false);
    }
    // 7.
    const TDataListRec deleted = E;
    FDataSentakuList->SetAppType(AppConType);
    const bool removed = FDataSentakuList->DeleteDataListRecord(deleted, true);
    if (consolidated)
        RemoveChildData(row, true);
    DataListRefresh(row);
    // 8.
    if (removed) {
        if ((AppConType == bratSA && child) || AppConType != bratSA) {
            ReloadAndLocate(cxGridView1->TopRecordIndex(), deleted);
            cxGridView1->setFocus();
        }
    } else {
        deleteInformation({QStringLiteral(u"データの削除に失敗しました。")});
    }
    return removed;
}
