// The deletion of a data set: the refusals, the consent, the removal of its folder (and on
// a server its database) and of its data-list row, and a parent told of a lost child.
#include "datasets/operations/DataDeleteController.h"

#include "common/ProcessValues.h"
#include "common/SystemDef.h"
#include "datasets/lists/DataSetInUse.h"

namespace {

const QString kDeleteName = QStringLiteral(u"削除");
const QString kDeleteFailed = QStringLiteral(u"データの削除に失敗しました。");

bool isConsolidated(int AKind) { return AKind == 1 || AKind == 2; }

} // namespace

bool TDataDeleteController::MayDelete(int ARow, const TDataListRec& AEntry, const QString& APath)
{
    if (!m_view.DataSetSound(APath)) {
        m_view.SetRowDamaged(ARow, true);
        m_view.DataListRefresh(ARow);
        m_view.FunctionKeysChanged();
        return false;
    }
    if (isConsolidated(AEntry.GassanDataKbn)) {
        for (const TDataListRec& child : m_view.ParentEntry(ARow).ChildData)
            if (child.Data_Status == brdbHason) {
                m_view.ShowNotice(
                    {QStringLiteral(u"合算・分散データに破損したデータが存在するため、データの削除を中止します。"),
                     QStringLiteral(
                         u"データのバックアップを行っている場合は、適正な方法で破損前の状態へ戻して下さい。"),
                     QStringLiteral(u"ご不明な点がございましたら、お問い合わせ先をご確認の上ご連絡下さい。")});
                m_view.EndCopyMode();
                m_view.FunctionKeysChanged();
                return false;
            }
    }
    if (AEntry.NetDrive == 1 && AEntry.GassanDataKbn <= 2) {
        m_view.ShowNotice(
            {QStringLiteral(u"共有データの削除は行えません。"),
             QStringLiteral(u"[F4:割当解除]後に「共有データの選択」ウィンドウを表示して削除を行って下さい。")});
        return false;
    }
    if (m_view.CloudShareInUse() && AEntry.CloudShare == brcsUse) {
        m_view.ShowNotice({QStringLiteral(u"クラウドシェアデータのため削除処理は行えません。")});
        return false;
    }
    if (APath.compare(SystemDef.IBPATHDAT, Qt::CaseInsensitive) == 0) {
        m_view.ShowNotice({m_view.ChoosingCurrentData()
                               ? QStringLiteral(u"このデータは現在選択中のデータのため削除は行えません。")
                               : QStringLiteral(u"このデータは前回起動データのため削除は行えません。")});
        return false;
    }
    const TBrDataStatus status = m_view.StatusGate(APath, true, true);
    if (AppConType != bratSA && status == brdsExec) {
        m_view.ShowNotice({QStringLiteral(u"このデータは他のオペレータが使用中のため削除は行えません。")});
        return false;
    }
    return status == brdsNone && m_view.MayUseDataSet(APath);
}

bool TDataDeleteController::Run()
{
    const int row = m_view.FocusedRow();
    if (row < 0)
        return false;
    const TDataListRec entry = m_view.GetRowData(row);
    const QString path = m_view.GetRowDataPath(row);
    // A damaged data set goes straight to the consent: none of the checks can read it.
    const bool damaged = entry.Data_Status == brdbHason;
    if (damaged)
        m_view.CloseDataSet(path);
    else if (!MayDelete(row, entry, path))
        return false;

    const TRowSummary summary = m_view.RowSummary(row);
    if (!m_view.ConfirmDeletion({QStringLiteral(u"【データ名】"), QStringLiteral(u"　") + summary.Name, QString(),
                                 QStringLiteral(u"【会計期間】"), QStringLiteral(u"　") + summary.Kikan, QString(),
                                 QStringLiteral(u"【データフォルダ】"), QStringLiteral(u"　") + summary.Folder}))
        return false;
    // Nobody may have the data set (or a child of it) open while its files go: on Linux they
    // would be unlinked under the other program, and its work with them.
    if (fnRefuseDataSetInUse(path, kDeleteName))
        return false;

    m_view.SetRowDamaged(row, false);
    const bool child = entry.GassanDataKbn == 10;
    if (AppConType == bratSA) {
        // A folder that could not be removed (its reason has been shown) keeps its row.
        if (!m_removal.RemoveDataFolder(path)) {
            m_view.ShowNotice({kDeleteFailed});
            m_view.DataListRefresh(row);
            return false;
        }
        m_removal.ClearDeletedWork(path);
        const TDataSentakuRec parent = m_view.ParentEntry(row);
        if (child && isConsolidated(parent.Data.GassanDataKbn))
            m_removal.ParentLosesChild(parent);
    } else {
        if (!damaged)
            m_removal.DropDatabase(path);
        m_removal.RemoveDataFolder(path);
    }

    TDataListRec deleted = entry;
    deleted.Data_Status = brdbOK;
    const bool removed = m_view.RemoveListEntry(row, deleted, isConsolidated(entry.GassanDataKbn));
    m_view.DataListRefresh(row);
    if (!removed) {
        m_view.ShowNotice({kDeleteFailed});
        return false;
    }
    if (AppConType != bratSA || child)
        m_view.ReloadAndFocus(deleted);
    return true;
}
