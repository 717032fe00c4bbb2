// The data-set information object: check-out of a data set from its shared folder into a
// local folder, and check-in back.
#include "data/DataInfomation.h"

#include "common/FileOperations.h"
#include "platform/MessageSink.h"

#include <QThread>

namespace {

const QString kSharedDamaged = QStringLiteral(
    u"共有サーバー上のデータが破損しているため、共有データの取得を中止します。\r"
    u"データのバックアップを行っている場合は、適正な方法で破損前の状態へ戻して下さい。");
const QString kSharedGone = QStringLiteral(
    u"共有サーバーが起動していない、接続が切断されている \rまたは 共有サーバー上のデータ領域が削除された可能性があります。\r"
    u"処理を中止します。");
const QString kSharedAreaGone = QStringLiteral(
    u"共有サーバー上のデータ領域が削除された可能性があります。\r現在の領域設定情報でデータ領域を作成します。");

// The pause that lets the copied files settle before they are marked.
constexpr unsigned long kSettleMs = 300;

} // namespace

bool TDataInfomation::copyDataFiles(const QString& ASource, const QString& ADest)
{
    return fnShellCopyDir(dataFilePattern(ASource), ADest, 2);
}

int TDataInfomation::SetKyouyuState(const QString& AKyoyuPath, TBrKyoyuStatus AKyoyuStatus)
{
    ReadIniFile(AKyoyuPath, DataInfoRec);
    const bool change = (AKyoyuStatus == brksExec && DataInfoRec.KyoyuStatus != brksExec)
                        || (AKyoyuStatus == brksNone && DataInfoRec.KyoyuStatus != brksNone);
    if (!change)
        return 0;
    WriteIniFileKyoyuDataStatus(AKyoyuPath, AKyoyuStatus);
    return 1;
}

TBrKyoyuStatus TDataInfomation::GetKyouyuState(const QString& AKyoyuPath)
{
    ReadIniFile(AKyoyuPath, DataInfoRec);
    return DataInfoRec.KyoyuStatus;
}

int TDataInfomation::DataDownLoad(const QString& AKyoyuPath, const QString& ALocalPath, int ASilent)
{
    if (AKyoyuPath.isEmpty() || ALocalPath.isEmpty())
        return 0;
    const bool silent = ASilent == 1;
    if (!fnDirExists(ALocalPath)) {
        if (!silent)
            platform::showMessage(platform::MessageKind::Warning,
                                  QStringLiteral(u"\"%1\"の作成に失敗しました。").arg(ALocalPath), {platform::MbYes});
        return 0;
    }
    ReadIniFile(AKyoyuPath, DataInfoRec);
    if (DataInfoRec.Status == brdsHason) {
        if (!silent)
            throw EDataInfomation(kSharedDamaged);
        return -1;
    }
    const bool sharedThere = localFolderExists(AKyoyuPath);
    if (DataInfoRec.KyoyuStatus == brksExec) {
        // Checked out already: the shared files are taken again, and the caller is told.
        if (sharedThere) {
            copyDataFiles(AKyoyuPath, ALocalPath);
            return -1;
        }
        if (!silent)
            throw EDataInfomation(kSharedGone);
        return -1;
    }
    if (!sharedThere) {
        if (!silent)
            throw EDataInfomation(kSharedGone);
        return 0;
    }

    WriteIniFileDataStatus(AKyoyuPath, brdsPaste);
    const bool copied = copyDataFiles(AKyoyuPath, ALocalPath);
    QThread::msleep(kSettleMs);
    if (!copied) {
        // Nothing is checked out after a failed copy: the shared data set is free again,
        // and a local ini that the copy left is marked the same, so that the next attempt
        // starts afresh.
        WriteIniFileDataStatus(AKyoyuPath, brdsNone);
        if (localFileExists(fnDataIniFileName(ALocalPath))) {
            WriteIniFileDataStatus(ALocalPath, brdsNone);
            WriteIniFileKyoyuDataStatus(ALocalPath, brksNone);
        }
        return 0;
    }
    WriteIniFileDataStatus(ALocalPath, brdsNone);
    WriteIniFileDataStatus(AKyoyuPath, brdsNone);
    WriteIniFileKyoyuDataStatus(ALocalPath, brksExec);
    SetKyouyuState(AKyoyuPath, brksExec);
    return 1;
}

int TDataInfomation::DataUpLoad(const QString& AKyoyuPath, const QString& ALocalPath, int ASilent)
{
    if (AKyoyuPath.isEmpty() || ALocalPath.isEmpty())
        return 0;
    SetKyouyuState(AKyoyuPath, brksNone);
    WriteIniFileKyoyuDataStatus(ALocalPath, brksNone);
    try {
        WriteIniFileDataStatus(AKyoyuPath, brdsPaste);
    } catch (const std::exception&) {
        // The shared area has gone: the copy below makes it again.
        if (ASilent != 1)
            platform::showMessage(platform::MessageKind::Information, kSharedAreaGone, {platform::MbOk});
    }
    const bool copied = copyDataFiles(ALocalPath, AKyoyuPath);
    WriteIniFileDataStatus(ALocalPath, brdsNone);
    WriteIniFileDataStatus(AKyoyuPath, brdsNone);
    if (copied)
        return 1;
    WriteIniFileKyoyuDataStatus(ALocalPath, brksExec);
    SetKyouyuState(AKyoyuPath, brksExec);
    return 0;
}
