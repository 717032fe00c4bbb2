// The migration of an old data set: the tool's two runs around the conversion, their
// failures, and the row brought up to date after success.
#include "datasets/operations/DataMigrationController.h"

#include "common/ProcessValues.h"
#include "common/SystemDef.h"
#include "common/TextColumns.h"
#include "data/DataInfomation.h"
#include "datasets/lists/DataSentakuListCtl.h"
#include "datasets/migration/ConvertDataSet.h"
#include "datasets/operations/DataListEntry.h"

#include <QDir>

namespace {

const QString kToolMissing = QStringLiteral(u"「データ移行」に必要なファイルが見つかりません。");
const QString kNotInstalled =
    QStringLiteral(u"このコンピューターには２４版がインストールされていませんので「データ移行」が開けません。");
const QString kStartFailed = QStringLiteral(u"データ移行の実行に失敗しました。");
const QString kFailed = QStringLiteral(u"データ移行が失敗しました。");
const QString kFinalizeStartFailed = QStringLiteral(u"データ移行（データリスト更新）の実行に失敗しました。");
const QString kFinalizeFailed = QStringLiteral(u"データ移行（データリスト更新）が失敗しました。");
const QString kDone = QStringLiteral(u"データ移行をおこないました。");

// The two values of the last information file, for the tool's next run: both together,
// and only once a run has read an operator code.
QStringList lastInformation()
{
    if (Fb15OpCode == 0)
        return {};
    return {QStringLiteral("-fb15_opcode"), QString::number(Fb15OpCode), QStringLiteral("-fb15_apptype"),
            QString::number(Fb15AppType)};
}

} // namespace

QStringList TDataMigrationController::ExportArguments(const QString& AHandle, int ANo, const QString& APath,
                                                      const QString& AFb15Folder)
{
    return QStringList{
               QStringLiteral("-dummy"),   QStringLiteral("-kaikeidb"), QStringLiteral("-handle"),    AHandle,
               QStringLiteral("-no"),      QString::number(ANo),        QStringLiteral("-path"),      APath,
               QStringLiteral("-apptype"), QString::number(AppConType), QStringLiteral("-fb15_path"), AFb15Folder}
           << lastInformation();
}

QStringList TDataMigrationController::FinalizeArguments(const QString& AHandle)
{
    return QStringList{QStringLiteral("-dummy"),   QStringLiteral("-finalize"), QStringLiteral("-handle"), AHandle,
                       QStringLiteral("-apptype"), QString::number(AppConType)}
           << lastInformation();
}

void TDataMigrationController::Release(int ARow)
{
    m_view.SetMigrationBusy(false);
    if (AppConType != bratSA)
        m_view.SetMigrationLock(ARow, false);
}

bool TDataMigrationController::Run()
{
    if (!m_view.MigrationToolPresent()) {
        m_view.ShowInformation(kToolMissing);
        return false;
    }
    if (!m_view.MigrationProductInstalled()) {
        m_view.ShowInformation(kNotInstalled);
        return false;
    }
    const int row = m_view.FocusedRow();
    if (row < 0)
        return false;
    const TDataListRec entry = m_view.GetRowData(row);
    const QString path = m_view.GetRowDataPath(row);
    if (m_view.StatusGate(path, false, true) != brdsNone)
        return false;
    const TMigrationTarget target = m_view.PrepareMigrationTarget(path);

    // The busy flag and the row's lock go however the migration ends, also with an error;
    // a failure lets them go before it is told.
    bool migrated = false;
    try {
        m_view.SetMigrationBusy(true);
        if (AppConType != bratSA)
            m_view.SetMigrationLock(row, true);
        migrated = Migrate(row, entry, path, target);
    } catch (...) {
        Release(row);
        throw;
    }
    if (migrated) {
        Release(row);
        m_view.PutBackTakenCopy(row);
        m_view.DataListRefresh(row);
        m_view.FunctionKeysChanged();
    }
    return migrated;
}

bool TDataMigrationController::Migrate(int ARow, const TDataListRec& AEntry, const QString& APath,
                                       const TMigrationTarget& ATarget)
{
    // A data set on the shared drive keeps its folder whatever fails.
    const auto removeTarget = [&] {
        if (AEntry.NetDrive == 0)
            m_view.RemoveMigrationTarget(APath, ATarget);
    };
    TConvertFb30Rec rec;
    rec.SelDataNo = AEntry.Rec;
    rec.SelDataPath = APath;
    rec.AppType = AppConType;
    // The export holds the company's tables as text: it lives in this user's private folder
    // only while the migration runs.
    QString reason;
    rec.Fb15Folder = m_view.MakeMigrationWork(reason);
    if (rec.Fb15Folder.isEmpty()) {
        Release(ARow);
        m_view.ShowInformation(kStartFailed, reason);
        removeTarget();
        return false;
    }
    struct RemoveWork {
        TDataMigrationView& View;
        QString Folder;
        ~RemoveWork() { View.RemoveMigrationWork(Folder); }
    } removeWork{m_view, rec.Fb15Folder};
    rec.Fb15InfoFile = QDir(rec.Fb15Folder).filePath(QStringLiteral("convert_info.txt"));
    rec.Fb15SqlCount = 0;
    const QString handle = m_view.MigrationOwnerHandle();

    int exitCode = 0;
    QString error;
    if (!m_view.RunMigrationTool(ExportArguments(handle, AEntry.Rec, AEntry.DataPath, rec.Fb15Folder), exitCode,
                                 error)) {
        Release(ARow);
        m_view.ShowInformation(kStartFailed, error);
        removeTarget();
        return false;
    }
    if (exitCode != 1) {
        // Only the tool's own failure is told; any other end was the operator's choice. Either
        // way the folder is as the migration found it, not left "being initialised".
        Release(ARow);
        if (exitCode == 9)
            m_view.ShowInformation(kFailed);
        removeTarget();
        return false;
    }

    bool converted = false;
    try {
        converted = m_view.ConvertMigratedData(rec);
    } catch (...) {
        removeTarget();
        throw;
    }
    if (!converted) {
        Release(ARow);
        m_view.ShowInformation(kFailed);
        removeTarget();
        return false;
    }

    if (!m_view.RunMigrationTool(FinalizeArguments(handle), exitCode, error)) {
        Release(ARow);
        m_view.ShowInformation(kFinalizeStartFailed, error);
        removeTarget();
        return false;
    }
    if (exitCode != 1) {
        Release(ARow);
        m_view.ShowInformation(kFinalizeFailed);
        removeTarget();
        return false;
    }

    m_view.SetMigrationBusy(false);
    m_view.ShowInformation(kDone);
    m_view.MigratedRowUpdate(ARow);
    m_view.WriteStatus(APath, brdsNone);
    return true;
}

void fnUpdateMigratedListRecords(TDataSentakuListCtl& AList, TDataListRec& ARow, TDataSentakuRec& AEntry,
                                 TDataInfomationRec& AInfo)
{
    AList.SetAppType(AppConType);
    AList.GetDataListRecord(brrkRec, ARow, true);
    TDataInfomation info;
    info.AppType = AppConType;
    info.ReadIniFile(ARow.LocalPath, AInfo);
    fnWriteDataListRow(AList, ARow);
    // What the children take of the row, kept before the child list is read again (the row
    // may be an entry of the data set that list belongs to).
    const bool shared = ARow.NetDrive == 1;
    const QString localPath = ARow.LocalPath;
    const QString sharedPath = ARow.DataPath;
    AList.GetDataListChildRecord(AEntry, true);
    for (TDataListRec& child : AEntry.ChildData) {
        info.ReadIniFile(child.LocalPath, AInfo);
        child.DataListName = AInfo.DataListName;
        if (shared) {
            child.NetDrive = 1;
            child.DataPath.replace(localPath, sharedPath, Qt::CaseInsensitive);
        }
        fnWriteDataListRow(AList, child);
    }
}
