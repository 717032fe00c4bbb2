// The shared copies of a data-selection dialog's rows: what is damaged is never stored back,
// and a folder is released only when nobody has its data set open; the share state and
// taken mark of a shared data set.
#include "datasets/operations/SharedCopyController.h"

#include "common/ConstantTables.h"
#include "common/FileOperations.h"
#include "common/ProcessValues.h"
#include "common/SystemDef.h"
#include "data/DataInfomation.h"
#include "data/DataModule.h"
#include "datasets/lists/DataListParts.h"
#include "datasets/lists/DataSetInUse.h"
#include "datasets/operations/DataListEntry.h"
#include "platform/DriveTable.h"
#include "platform/MessageSink.h"

#include <QFileInfo>

namespace {

// True only when the validator returns 1; without a data module every data set counts as invalid.
bool validates(const QString& APath, int ASilentFlag)
{
    return DM && DM->ValidateFbDataBase(SystemDef.SERVERNAME, APath, ASilentFlag, 0) == 1;
}

} // namespace

int TSharedCopyController::Get(int ASilent)
{
    // A silent run skips the question; otherwise any answer but Yes returns 0 before a row is
    // read.
    if (ASilent == 0 && m_view.ShowConfirmation({QStringLiteral(u"共有データの取得を行います。よろしいですか？")},
                                                true) != platform::MbYes)
        return 0;
    const int R = m_view.FocusedRow();
    if (R < 0)
        return 0;
    // The parent row's folder is used because the parent's ini is the one reset when the receive
    // fails.
    const int PR = m_view.GetParentRow(R);
    const QString F = m_view.GetRowDataPath(PR);
    // The transfer window is ended on both the normal path and the exception path, so the list is
    // never left held still.
    m_view.BeginSharedTransfer(QStringLiteral(u"共有データ受信中"), QStringLiteral(u"共有データから受信中…"));
    int r = 0;
    try {
        r = m_view.DownloadSharedCopy(m_view.RowDataSet(R), ASilent);
        if (r == 1) {
            m_view.SetSharedCopyColumn(PR, 1);
            m_view.DataListRefresh(R);
            m_view.FocusRowNo(R);
        } else {
            TDataInfomation info;
            info.AppType = AppConType;
            // Any result other than 1 writes brksNone into the parent's local ini, so a failed
            // receive leaves no taken mark.
            info.WriteIniFileKyoyuDataStatus(F, brksNone);
        }
    } catch (...) {
        m_view.EndSharedTransfer();
        throw;
    }
    m_view.EndSharedTransfer();
    return r;
}

bool TSharedCopyController::HasDamagedMember(TDataSentakuRec& AData, int ARow)
{
    auto damaged = [&](TDataListRec& AMember) {
        // A member already marked damaged is not validated again.
        if (AMember.Data_Status == brdbHason)
            return true;
        // Validation here is silent (flag 1); a failure marks the member damaged and refreshes the
        // row so the list shows it.
        if (validates(AMember.LocalPath, 1))
            return false;
        AMember.Data_Status = brdbHason;
        m_view.DataListRefresh(ARow);
        return true;
    };
    // The parent is checked first, then the children in order; the first damaged member ends the
    // search, so later members are not validated.
    if (damaged(AData.Data))
        return true;
    for (TDataListRec& child : AData.ChildData)
        if (damaged(child))
            return true;
    return false;
}

int TSharedCopyController::Put(int ASilent)
{
    const int R = m_view.FocusedRow();
    if (R < 0)
        return 0;
    const int PR = m_view.GetParentRow(R);
    // A damaged working copy is never stored back.
    if (!validates(m_view.GetRowDataPath(R), ASilent == 0 ? 0 : 1)) {
        m_view.MarkRowDamaged(R);
        m_view.FuncKeySettei();
        return 0;
    }
    // Nor a consolidated data set with a damaged member.
    TDataSentakuRec& E = m_view.RowDataSet(R);
    // Only kinds 1 and 2 have members to check; any other data set goes straight on to the
    // question.
    if ((E.Data.GassanDataKbn == 1 || E.Data.GassanDataKbn == 2) && HasDamagedMember(E, R)) {
        // A silent run shows no notice but still refuses with 0.
        if (ASilent == 0) {
            m_view.ShowNotice(
                {QStringLiteral(u"合算・分散データに破損したデータが存在するため、共有データの保管を中止します。"),
                 QStringLiteral(u"データのバックアップを行っている場合は、適正な方法で破損前の状態へ戻して下さい。"),
                 QStringLiteral(u"ご不明な点がございましたら、お問い合わせ先をご確認の上ご連絡下さい。")});
            m_view.FuncKeySettei();
        }
        return 0;
    }
    // The question comes after validation, so the operator is never asked about a copy that would
    // be refused.
    if (ASilent == 0 && m_view.ShowConfirmation({QStringLiteral(u"共有データの保管を行います。よろしいですか？")},
                                                true) != platform::MbYes)
        return 0;
    m_view.BeginSharedTransfer(QStringLiteral(u"共有データ送信中"), QStringLiteral(u"共有データへ送信中…"));
    int r = 0;
    try {
        r = m_view.UploadSharedCopy(E, ASilent);
        if (r == 1)
            m_view.SetSharedCopyColumn(PR, 0);
    } catch (...) {
        m_view.EndSharedTransfer();
        throw;
    }
    m_view.EndSharedTransfer();
    return r;
}

bool TSharedCopyController::Sync()
{
    // Only stand-alone synchronises; other connection kinds, an unfocused list and rows not in
    // state 1 all succeed without doing anything.
    if (AppConType != bratSA)
        return true;
    const int row = m_view.FocusedRow();
    if (row < 0 || m_view.SharedCopyState(row) != 1)
        return true;
    // The fetch runs first; when it fails, Put is not tried.
    if (Get(1) <= 0)
        return false;
    return Put(1) > 0;
}

bool TSharedCopyController::Release()
{
    const int row = m_view.FocusedRow();
    if (row < 0)
        return false;
    TDataListRec& E = m_view.RowEntry(row);
    // The shared path and the taken mark are kept before the entry is overwritten, because the old
    // shared path is needed to free its status.
    const QString shared = E.DataPath;
    const int taken = E.KyoyuLock;
    if (!m_view.ConfirmReleaseAssignment(row))
        return false;
    // The local folder goes: nobody may have its data set open.
    const QString local = m_view.GetRowDataPath(row);
    // The in-use check comes after the question, so a data set that is open is refused only once
    // the operator has agreed.
    if (fnRefuseDataSetInUse(local, QStringLiteral(u"割当解除")))
        return false;
    // The entry is pointed at the local folder before the deletion, and these fields stay changed
    // even when the deletion then fails.
    E.DataPath = local;
    E.NetDrive = 0;
    E.KyoyuLock = 0;
    const bool removed = DM && DM->AccDeleteDirectory(local, AppConType, false);
    // The shared status is freed only when the folder was removed and this row had taken the data
    // set.
    if (removed && taken == 1)
        m_view.FreeSharedStatus(shared);
    m_view.DataListRefresh(row);
    return removed;
}

bool TSharedCopyController::Assign(int ARow)
{
    const QString local = m_view.GetRowDataPath(ARow);
    QString drive, path, name;
    if (!m_view.ChooseSharedDataSet(drive, path, name))
        return false;
    // The duplicate check comes before anything changes; holder is the other row's number as the
    // list shows it.
    if (const QString holder = m_view.RowAssignedTo(path, ARow); !holder.isEmpty()) {
        m_view.ShowNotice({QStringLiteral(u"選択した共有データは既に No.%1 に割り当てられています。").arg(holder),
                           QStringLiteral(u"同じ共有データを複数の行に割り当てることは出来ません。")});
        return false;
    }
    m_view.BeginFirstReceive();
    try {
        // The chosen drive is saved into the system definitions before the receive, and stays
        // saved even when the receive fails.
        SystemDef.ZenkaiDrive = drive;
        if (DM)
            DM->fnPutSysdef();
        TDataSentakuRec& entry = m_view.RowDataSet(ARow);
        entry.Data.NetDrive = 1;
        entry.Data.DataPath = path;
        entry.Data.DataListName = name;
        entry.Data.Display_DataListName = name;
        // Only a result of exactly 0 frees the shared status, so a refused receive does not leave
        // the data set marked taken.
        if (m_view.DownloadSharedCopy(entry, 0) == 0)
            m_view.FreeSharedStatus(entry.Data.DataPath);
        m_view.ShowAssignedRow(ARow, local, entry);
    } catch (...) {
        m_view.EndFirstReceive();
        throw;
    }
    m_view.EndFirstReceive();
    return true;
}

void fnMarkSharedCopy(TDataSentakuListCtl& AList, TDataSentakuRec& AData, int AFlag)
{
    // Any flag other than 1 writes brksNone, while KyoyuLock keeps the flag as given.
    const TBrKyoyuStatus status = AFlag == 1 ? brksExec : brksNone;
    TDataInfomation info;
    info.AppType = AppConType;
    // Each entry is marked in four places: its list field, its list row, its local ini and its
    // folder's state on the shared drive.
    auto mark = [&](TDataListRec& AEntry) {
        AEntry.KyoyuLock = AFlag;
        fnWriteDataListRow(AList, AEntry);
        info.WriteIniFileKyoyuDataStatus(AEntry.LocalPath, status);
        info.SetKyouyuState(AEntry.DataPath, status);
    };
    mark(AData.Data);
    // Only consolidated kinds 1 and 2 carry their children's marks along.
    if (AData.Data.GassanDataKbn == 1 || AData.Data.GassanDataKbn == 2)
        for (TDataListRec& child : AData.ChildData)
            mark(child);
}

TBrKyoyuStatus fnSharedDataStatus(const QString& AKyoyuPath, TDataInfomationRec* AInfo)
{
    TDataInfomationRec read;
    // Without AInfo a local record takes the reading, so callers may pass nullptr.
    TDataInfomationRec& r = AInfo ? *AInfo : read;
    // The record is reset first, so a folder without a data set returns the fresh record's status.
    TDataInfomation::InitRecord(r);
    const QString folder = fnExcludeDelimiter(AKyoyuPath);
    // The ini takes the base name of PrdDataFile with ".ini", e.g. "X.fdb" gives "X.ini" inside
    // the folder.
    const QString ini = dlparts::joinPath(folder, QFileInfo(PrdDataFile).completeBaseName() + QStringLiteral(".ini"));
    // The ini is read only when the folder holds the data set or the ini exists; a path that
    // cannot be mapped locally counts as no ini.
    if (!dlparts::holdsDataSet(folder) && !QFileInfo::exists(platform::toLocalPath(ini).value_or(QString())))
        return r.KyoyuStatus;
    TDataInfomation info;
    info.AppType = AppConType;
    info.ReadIniFile(folder, r);
    return r.KyoyuStatus;
}

bool fnSetSharedDataStatus(const QString& AKyoyuPath, TBrKyoyuStatus AStatus)
{
    const TBrKyoyuStatus now = fnSharedDataStatus(AKyoyuPath);
    // Only brksExec and brksNone are written; a value equal to the stored one is not written again
    // and gives false.
    if ((AStatus != brksExec && AStatus != brksNone) || now == AStatus)
        return false;
    TDataInfomation info;
    info.AppType = AppConType;
    info.WriteIniFileKyoyuDataStatus(fnExcludeDelimiter(AKyoyuPath), AStatus);
    return true;
}
