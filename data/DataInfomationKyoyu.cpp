// The data-set information object: check-out of a data set from its shared folder into a
// local folder, and check-in back.
#include "data/DataInfomation.h"

#include "common/FileOperations.h"
#include "platform/DriveTable.h"
#include "platform/MessageSink.h"
#include "platform/OsError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QThread>

#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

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

// The data set's files are copied all or nothing, so that a copy that fails part way never
// leaves a data file half written or the files of two versions side by side: each file is
// first copied under a temporary name beside its target, and only when every one is
// complete are they renamed into place, the files they replace being kept aside until
// then. A failure removes what was copied and leaves the destination as it was; its
// reason is shown in an error dialog.
bool TDataInfomation::copyDataFiles(const QString& ASource, const QString& ADest)
{
    struct Piece {
        fs::path source, temp, target, aside;
        bool asideMoved = false, placed = false;
    };
    std::vector<Piece> pieces;
    QString reason;
    fs::path dest;
    bool destMade = false;
    auto fail = [&](const QString& why) {
        reason = why;
        std::error_code ec;
        for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) {
            if (it->placed)
                fs::remove(it->target, ec);
            if (it->asideMoved)
                fs::rename(it->aside, it->target, ec);
            fs::remove(it->temp, ec);
        }
        if (destMade)
            fs::remove(dest, ec); // only while it is still empty
        return false;
    };
    auto run = [&]() -> bool {
        QString sourceLocal, destLocal;
        try {
            sourceLocal = platform::requireLocalPath(ASource);
            destLocal = platform::requireLocalPath(ADest);
        } catch (const platform::OsError& e) {
            return fail(e.message());
        }
        const QDir sourceDir(sourceLocal);
        if (!sourceDir.exists())
            return fail(QStringLiteral("%1: the folder does not exist.").arg(ASource));
        dest = fs::path(QFile::encodeName(destLocal).toStdString());
        if (!QFileInfo(destLocal).isDir()) {
            if (!QDir().mkpath(destLocal))
                return fail(QStringLiteral("%1: the folder cannot be created.").arg(ADest));
            destMade = true;
        }
        const QString pattern = QFileInfo(dataFilePattern(sourceLocal)).fileName();
        const QStringList names =
            sourceDir.entryList(QStringList{pattern}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
        for (const QString& name : names) {
            Piece p;
            p.source = fs::path(QFile::encodeName(sourceDir.filePath(name)).toStdString());
            p.target = dest / QFile::encodeName(name).toStdString();
            p.temp = dest / QFile::encodeName(QStringLiteral("~%1.copying").arg(name)).toStdString();
            p.aside = dest / QFile::encodeName(QStringLiteral("~%1.replaced").arg(name)).toStdString();
            pieces.push_back(p);
        }
        std::error_code ec;
        for (Piece& p : pieces) {
            fs::remove(p.temp, ec);
            ec.clear();
            if (!fs::copy_file(p.source, p.temp, fs::copy_options::overwrite_existing, ec) || ec)
                return fail(QStringLiteral("%1 -> %2: %3")
                                .arg(QString::fromStdString(p.source.string()), QString::fromStdString(p.temp.string()),
                                     QString::fromLocal8Bit(ec ? ec.message().c_str() : "not copied")));
        }
        for (Piece& p : pieces) {
            fs::remove(p.aside, ec);
            ec.clear();
            if (fs::exists(fs::symlink_status(p.target, ec))) {
                fs::rename(p.target, p.aside, ec);
                if (ec)
                    return fail(QStringLiteral("%1: %2").arg(QString::fromStdString(p.target.string()),
                                                             QString::fromLocal8Bit(ec.message().c_str())));
                p.asideMoved = true;
            }
            fs::rename(p.temp, p.target, ec);
            if (ec)
                return fail(QStringLiteral("%1: %2").arg(QString::fromStdString(p.target.string()),
                                                         QString::fromLocal8Bit(ec.message().c_str())));
            p.placed = true;
        }
        for (const Piece& p : pieces)
            if (p.asideMoved)
                fs::remove(p.aside, ec);
        return true;
    };
    if (run())
        return true;
    platform::showMessage(platform::MessageKind::Error, reason);
    return false;
}

// The per-data ini of a folder as it is (nullopt when there is none), to be put back
// byte for byte after a copy that failed.
std::optional<QByteArray> TDataInfomation::iniSnapshot(const QString& ADataPath)
{
    const auto local = platform::toLocalPath(fnDataIniFileName(ADataPath));
    if (!local)
        return std::nullopt;
    QFile file(*local);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

void TDataInfomation::restoreIni(const QString& ADataPath, const std::optional<QByteArray>& ABefore)
{
    const auto local = platform::toLocalPath(fnDataIniFileName(ADataPath));
    if (!local)
        return;
    // The failed copy is what the caller hears of; a mark that cannot be put back is not.
    if (!ABefore) {
        QFile::remove(*local);
        return;
    }
    QSaveFile file(*local);
    if (file.open(QIODevice::WriteOnly) && file.write(*ABefore) == ABefore->size())
        file.commit();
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

    const std::optional<QByteArray> before = iniSnapshot(AKyoyuPath);
    WriteIniFileDataStatus(AKyoyuPath, brdsPaste);
    const bool copied = copyDataFiles(AKyoyuPath, ALocalPath);
    QThread::msleep(kSettleMs);
    if (!copied) {
        // Nothing is checked out after a failed copy: the local copy is untouched and the
        // shared data set's ini is as it was.
        restoreIni(AKyoyuPath, before);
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
    // The share marks change only once the copy is complete: a check-in that fails leaves
    // both copies as they were, still checked out.
    const std::optional<QByteArray> before = iniSnapshot(AKyoyuPath);
    ReadIniFile(AKyoyuPath, DataInfoRec);
    try {
        WriteIniFileDataStatus(AKyoyuPath, brdsPaste);
    } catch (const std::exception&) {
        // The shared area has gone: the copy below makes it again.
        if (ASilent != 1)
            platform::showMessage(platform::MessageKind::Information, kSharedAreaGone, {platform::MbOk});
    }
    if (!copyDataFiles(ALocalPath, AKyoyuPath)) {
        restoreIni(AKyoyuPath, before);
        return 0;
    }
    SetKyouyuState(AKyoyuPath, brksNone);
    WriteIniFileKyoyuDataStatus(ALocalPath, brksNone);
    WriteIniFileDataStatus(ALocalPath, brdsNone);
    WriteIniFileDataStatus(AKyoyuPath, brdsNone);
    return 1;
}
