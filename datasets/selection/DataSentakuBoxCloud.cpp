// The cloud share of the data-selection dialog: the checks on the focused data set, the
// communication settings with their area choice, the first send into an empty area, and
// the data set's cloud-share flag written back to its ini and its data-list row.
#include "datasets/selection/DataSentakuBox.h"

#include "comm/TusinSettei.h"
#include "common/Message2.h"
#include "common/ProcessValues.h"
#include "common/SystemDef.h"
#include "common/Versions.h"
#include "data/DataInfomation.h"
#include "data/DataModule.h"
#include "ui/GridProcedures.h"
#include "ui/GridRecords.h"
#include "ui/GridView.h"

#include <QThread>

namespace {

// An information message of up to three lines.
void cloudInformation(std::initializer_list<QString> ALines)
{
    TMessage2InfoRec rec;
    pcInitMessage2Info(2, rec);
    std::size_t i = 0;
    for (const QString& line : ALines)
        if (i < rec.Caption.size())
            rec.Caption[i++].Text = line;
    fnShowMessage2(rec);
}

} // namespace

void TDataSentakuBox::btnCloudShareClick()
{
    // The click does nothing unless a row inside the record count is focused and the data module
    // reports cloud share as available.
    const int R = cxGridView1->FocusedRecordIndex();
    if (R < 0 || R >= cxGridView1->DataController()->RecordCount() || !DM || !DM->IsCloudShare(false))
        return;
    // 1.
    int P = 0;
    // GetRowDataEx sets P to the index of the row's parent entry in FDataList; step 11 uses that
    // index to set the flag.
    TDataListRec E = GetRowDataEx(R, P);
    QString F = GetRowDataPath(R);
    // 2.
    if (AppConType == bratCS || AppConType == bratSBC) {
        int r = -1;
        try {
            // On the bratCS and bratSBC connections the data folder must check out as exactly 1.
            // An exception counts as a failure, and the row is refreshed so that it shows the
            // folder as it now is.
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
    // The version is built from the row's three parts and must be newer than 11.0.0. So 11.0.0
    // itself is refused and 11.0.1 passes.
    if (!fnVersionIsNewer(version, QStringLiteral("11.0.0"))) {
        cloudInformation({QStringLiteral(u"データバージョンが \"Ver11.0.1\" に達していないため、クラウドシェアはご利用できません。"),
                          QStringLiteral(u"クラウドシェアを利用するには、データを選択しデータ更新をおこなってください。")});
        FuncKeySettei();
        return;
    }
    // 4.
    if (E.GassanDataKbn == 1 || E.GassanDataKbn == 2 || E.GassanDataKbn == 10) {
        cloudInformation({QStringLiteral(u"合算・分散データはクラウドシェアの設定はおこなえません。")});
        FuncKeySettei();
        return;
    }
    // 5.
    if (E.NetDrive == 1 && E.KyoyuLock == 0) {
        cloudInformation({QStringLiteral(u"共有保管データはクラウドシェアの設定はおこなえません。"),
                          QStringLiteral(u"[共有取得]ボタンを押してデータを取得してください。"),
                          QStringLiteral(u"※[共有データの取得と保管を自動化する]にチェックがある場合は、"
                                         u"チェックを外すと[共有取得]ボタンが有効になります。")});
        FuncKeySettei();
        return;
    }
    // 6.
    if (!KyoyuDataSync())
        return;
    // 7.
    if (DM->ValidateFbDataBase(SystemDef.SERVERNAME, F, 0, 0) != 1) {
        // Only a validation result of exactly 1 passes; any other result marks the row damaged.
        RowEntry(R).Data_Status = brdbHason;
        DataListRefresh(R);
        FuncKeySettei();
        return;
    }
    // 8.
    if (!DM->IsUseMenu(QStringLiteral("BrTusinSettei"), QStringLiteral("SyoriType=1"))) {
        cloudInformation({QStringLiteral(u"ログインしたオペレータの処理レベルでは起動が認められていません。"),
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
    if (!FCloudLink)
        FCloudLink = newDataTusinCloudLink(this);
    bool settled = false;
    // Each pass re-reads the path and opens the settings. A nonzero Cloud_Set result leaves
    // without writing anything. No area, or an area that is not empty, settles at once. An empty
    // area gets the first send, and a send result from 1 to 9 reopens the settings. For example, s
    // = 3 loops back, while s = 0 settles.
    for (;;) {
        F = GetRowDataPath(R);
        if (FCloudShareSettei->Cloud_Set(F) != 0)
            break;
        if (FCloudShareSettei->CLOUD_LINE() <= 0) {
            settled = true;
            break;
        }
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
            s = FCloudLink->Cloud_Sousin(F, QString(), 0);
        } catch (...) {
            pnlClient->setEnabled(true);
            pnlBottom->setEnabled(true);
            throw;
        }
        pnlClient->setEnabled(true);
        pnlBottom->setEnabled(true);
        if (s >= 1 && s <= 9) {
            cloudInformation({QStringLiteral(u"クラウドシェア送信処理でエラーが発生しました。設定画面を開きます。")});
            continue;
        }
        settled = true;
        break;
    }
    if (settled) {
        // 11.
        TDataSentakuRec& parent = FDataList.at(static_cast<std::size_t>(P));
        // The flag is set on the parent entry, and the row is read again so that E carries the new
        // flag before it goes to the ini and the data-list row.
        parent.Data.CloudShare = FCloudShareSettei->CLOUD_LINE() > 0 ? brcsUse : brcsUnUse;
        E = GetRowDataEx(R, P);
        FDataInfomation->WriteIniValue(F, QStringLiteral("DATAINFO"), QStringLiteral("CLOUD_SHARE"),
                                       static_cast<int>(E.CloudShare), false);
        WriteDataListRow(E);
        DataListRefresh(R);
        // 12.
        if (E.NetDrive == 1 && E.KyoyuLock == 1 && KyoyuDataPut(1) > 0)
            SetKyoyuLock(1, FDataList.at(static_cast<std::size_t>(P)));
    }
    // 13.
    DataListRefresh(R);
    FocusGridRecord(cxGridView1, R, dscCode, -1);
    cxGridView1->setFocus();
}
