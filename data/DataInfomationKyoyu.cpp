// The data-set information object: check-out of a data set from its shared folder into a
// local folder, and check-in back.
//
// The share's marks are the lock: a check-out marks the shared copy taken before anything is
// copied, a check-in frees it only after the local copy has been written into it and the
// local copy has been marked returned. A check-out or check-in cut short at any point
// therefore leaves the shared copy marked taken by this operator on this computer (never free
// while the local copy still says taken), and he may take it again or send again.
#include "data/DataInfomation.h"

#include "common/ComputerName.h"
#include "common/FileFailureReason.h"
#include "common/FileOperations.h"
#include "common/SystemDef.h"
#include "data/DataModule.h"
#include "data/DataSetReplace.h"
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

const QString kSharedDamaged =
    QStringLiteral(u"共有サーバー上のデータが破損しているため、共有データの取得を中止します。\r"
                   u"データのバックアップを行っている場合は、適正な方法で破損前の状態へ戻して下さい。");
const QString kSharedGone = QStringLiteral(u"共有サーバーが起動していない、接続が切断されている \rまたは "
                                           u"共有サーバー上のデータ領域が削除された可能性があります。\r"
                                           u"処理を中止します。");
const QString kCopyFailed = QStringLiteral(u"データのコピーに失敗しました。");
const QString kLocalInUseOnReceive =
    QStringLiteral(u"このコンピュータのデータを他のプログラムが使用中のため、共有データの取得を中止します。");

const QString kDataSts = QStringLiteral("DATASTS");
const QString kShareComputer = QStringLiteral("SHARE_COMPUTER");

// The pause that lets the copied files settle before they are marked.
constexpr unsigned long kSettleMs = 300;

// The status and the check-out state of a data folder's ini in one save.
void writeFolderMarks(const QString& ADataPath, std::optional<TBrDataStatus> AStatus,
                      std::optional<TBrKyoyuStatus> AShare)
{
    TDataInfomation::WriteIniMarks(fnDataIniFileName(ADataPath), AStatus, AShare);
}

fs::path toFs(const QString& ALocal) { return fs::path(QFile::encodeName(ALocal).toStdString()); }

// The stored form of a file of a folder, for messages.
QString shownFile(const QString& AFolder, const QString& AName) { return fnIncludeDelimiter(AFolder) + AName; }

} // namespace

bool fnIsDataSetWorkFile(const QString& AFileName)
{
    const qsizetype dot = AFileName.lastIndexOf(QLatin1Char('.'));
    return dot >= 0 && AFileName.endsWith(QLatin1Char('_'));
}

// The data set's files are copied all or nothing, so that a copy that fails part way never
// leaves a data file half written or the files of two versions side by side: each file is
// first copied under a temporary name beside its target, and only when every one is
// complete are they renamed into place, the files they replace being kept aside until
// then. A failure removes what was copied and leaves the destination as it was; its
// reason is shown in an error dialog.
bool TDataInfomation::copyDataFiles(const QString& ASource, const QString& ADest, bool AMakeDest,
                                    const std::function<void(const QString&)>& AStagedIni)
{
    struct Piece {
        QString name;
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
        } catch (const platform::OsError&) {
            return fail(fnFileFailureReason(platform::toLocalPath(ASource) ? ADest : ASource, ENOENT));
        }
        const QDir sourceDir(sourceLocal);
        if (!sourceDir.exists())
            return fail(fnFileFailureReason(ASource, ENOENT));
        dest = toFs(destLocal);
        if (!QFileInfo(destLocal).isDir()) {
            // A folder that should be there is never made anew: on a share that is not
            // mounted, it would be made on the local disk under the empty mount point.
            if (!AMakeDest)
                return fail(fnFileFailureReason(ADest, ENOENT));
            if (!QDir().mkpath(destLocal))
                return fail(fnFileFailureReason(ADest));
            destMade = true;
        }
        const QString pattern = QFileInfo(dataFilePattern(sourceLocal)).fileName();
        const QStringList names =
            sourceDir.entryList(QStringList{pattern}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
        for (const QString& name : names) {
            // What a backup or restore cut short left under its work name is no part of the
            // data set.
            if (fnIsDataSetWorkFile(name))
                continue;
            Piece p;
            p.name = name;
            p.source = toFs(sourceDir.filePath(name));
            p.target = dest / QFile::encodeName(name).toStdString();
            p.temp = dest / QFile::encodeName(QStringLiteral("~%1.copying").arg(name)).toStdString();
            p.aside = dest / QFile::encodeName(QStringLiteral("~%1.replaced").arg(name)).toStdString();
            pieces.push_back(p);
        }
        std::error_code ec;
        const QString iniName = QFileInfo(fnDataIniFileName(sourceLocal)).fileName();
        for (Piece& p : pieces) {
            if (!fs::is_regular_file(p.source, ec))
                return fail(QStringLiteral(u"「%1」は通常のファイルではないため、コピーできません。")
                                .arg(shownFile(ASource, p.name)));
            fs::remove(p.temp, ec);
            const int err = fnCopyFileBlocks(QFile::decodeName(p.source.c_str()), QFile::decodeName(p.temp.c_str()));
            if (err < 0)
                return fail(QStringLiteral(u"「%1」を読めません。").arg(shownFile(ASource, p.name)));
            if (err > 0)
                return fail(fnFileFailureReason(shownFile(ADest, p.name), err));
            if (AStagedIni && p.name.compare(iniName, Qt::CaseInsensitive) == 0) {
                try {
                    AStagedIni(QString::fromStdString(p.temp.string()));
                } catch (const platform::OsError& e) {
                    return fail(e.message());
                }
            }
        }
        for (Piece& p : pieces) {
            fs::remove(p.aside, ec);
            ec.clear();
            if (fs::exists(fs::symlink_status(p.target, ec))) {
                fs::rename(p.target, p.aside, ec);
                if (ec)
                    return fail(fnFileFailureReason(shownFile(ADest, p.name), ec.value()));
                p.asideMoved = true;
            }
            fs::rename(p.temp, p.target, ec);
            if (ec)
                return fail(fnFileFailureReason(shownFile(ADest, p.name), ec.value()));
            p.placed = true;
        }
        for (const Piece& p : pieces)
            if (p.asideMoved)
                fs::remove(p.aside, ec);
        return true;
    };
    if (run())
        return true;
    platform::showMessage(platform::MessageKind::Error, kCopyFailed + QLatin1Char('\r') + reason);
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
    const bool change = (AKyoyuStatus == brksExec && DataInfoRec.KyoyuStatus != brksExec) ||
                        (AKyoyuStatus == brksNone && DataInfoRec.KyoyuStatus != brksNone);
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

bool TDataInfomation::IsKyoyuHeldHere(const QString& AKyoyuPath, const TDataInfomationRec& AShared)
{
    if (AShared.KyoyuStatus != brksExec || AShared.KyoyuOpCode != SystemDef.OPCODE || SystemDef.OPCODE == 0)
        return false;
    // A mark without a computer was written by a program that did not record it: the
    // operator's own mark all the same.
    const QString computer = ReadIniValue(AKyoyuPath, kDataSts, kShareComputer).toString();
    return computer.isEmpty() || computer.compare(fnGetPCName(), Qt::CaseInsensitive) == 0;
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
            throw EDataError(kSharedDamaged);
        return -1;
    }
    const bool sharedThere = localFolderExists(AKyoyuPath);
    // Taken by this operator on this computer (a check-out or check-in cut short): he may
    // take it again. Taken by anyone else: the shared files are copied for reading, the
    // local copy is not marked taken, and the caller is told.
    if (DataInfoRec.KyoyuStatus == brksExec && !IsKyoyuHeldHere(AKyoyuPath, DataInfoRec)) {
        if (sharedThere) {
            copyDataFiles(AKyoyuPath, ALocalPath, true,
                          [](const QString& AIni) { TDataInfomation::WriteIniMarks(AIni, brdsNone, brksNone); });
            return -1;
        }
        if (!silent)
            throw EDataError(kSharedGone);
        return -1;
    }
    if (!sharedThere) {
        if (!silent)
            throw EDataError(kSharedGone);
        return 0;
    }
    // A local copy that another program has open is not replaced under it.
    if (DM && DM->fnAccDatInUse(QString(), ALocalPath)) {
        if (!silent)
            platform::showMessage(platform::MessageKind::Warning,
                                  kLocalInUseOnReceive + QStringLiteral(u"\r【データフォルダ】\r") + ALocalPath,
                                  {platform::MbOk});
        return 0;
    }

    const TDataInfomationRec shared = DataInfoRec;
    const std::optional<QByteArray> before = iniSnapshot(AKyoyuPath);
    try {
        writeFolderMarks(AKyoyuPath, brdsPaste, brksExec);
    } catch (const platform::OsError& e) {
        restoreIni(AKyoyuPath, before);
        platform::showMessage(platform::MessageKind::Error, kCopyFailed + QLatin1Char('\r') + e.message());
        return 0;
    }
    // The local copy arrives marked taken and free to use in one piece.
    const bool copied = copyDataFiles(AKyoyuPath, ALocalPath, true, [](const QString& AIni) {
        TDataInfomation::WriteIniMarks(AIni, brdsNone, brksExec);
    });
    QThread::msleep(kSettleMs);
    if (!copied) {
        // Nothing is checked out after a failed copy: the local copy is untouched and the
        // shared data set's ini is as it was.
        restoreIni(AKyoyuPath, before);
        DataInfoRec = shared;
        return 0;
    }
    writeFolderMarks(AKyoyuPath, brdsNone, std::nullopt);
    ReadIniFile(AKyoyuPath, DataInfoRec);
    return 1;
}

TKyoyuSendCheck TDataInfomation::CheckUpLoad(const QString& AKyoyuPath, const QString& ALocalPath, bool AMayMakeFolder)
{
    InitRecord(DataInfoRec);
    if (!localFolderExists(ALocalPath))
        return TKyoyuSendCheck::LocalMissing;
    if (!localFolderExists(AKyoyuPath)) {
        // A child that the local copy has gained is made in its parent's shared folder, which
        // must be there itself.
        const QString parent =
            QFileInfo(fnExcludeDelimiter(AKyoyuPath).replace(QLatin1Char('\\'), QLatin1Char('/'))).path();
        if (AMayMakeFolder && localFolderExists(parent))
            return TKyoyuSendCheck::Ok;
        return TKyoyuSendCheck::ShareGone;
    }
    if (!localFileExists(fnDataIniFileName(AKyoyuPath)))
        return TKyoyuSendCheck::NotHeld;
    ReadIniFile(AKyoyuPath, DataInfoRec);
    if (!IsKyoyuHeldHere(AKyoyuPath, DataInfoRec))
        return TKyoyuSendCheck::NotHeld;
    if (DM) {
        const TDataInfomationRec held = DataInfoRec;
        if (DM->fnAccDatInUse(QString(), ALocalPath))
            return TKyoyuSendCheck::LocalInUse;
        if (DM->fnAccDatInUse(QString(), AKyoyuPath))
            return TKyoyuSendCheck::SharedInUse;
        DataInfoRec = held;
    }
    return TKyoyuSendCheck::Ok;
}

QString TDataInfomation::KyoyuSendRefusal(TKyoyuSendCheck ACheck)
{
    switch (ACheck) {
    case TKyoyuSendCheck::Ok: return QString();
    case TKyoyuSendCheck::LocalMissing:
        return QStringLiteral(u"このコンピュータのデータフォルダが見つからないため、共有データの保管を中止します。");
    case TKyoyuSendCheck::ShareGone:
        return QStringLiteral(u"共有サーバー上のデータ領域が見つからないため、共有データの保管を中止します。\r"
                              u"共有サーバーが起動していない、または接続が切断されている可能性があります。\r"
                              u"このコンピュータのデータは取得したまま、変更も含めてそのまま残っています。");
    case TKyoyuSendCheck::NotHeld:
        return QStringLiteral(u"共有サーバー上のデータは、このコンピュータのこのオペレータが取得したものではないため、"
                              u"共有データの保管を中止します。\r"
                              u"このコンピュータのデータは変更も含めてそのまま残っています。");
    case TKyoyuSendCheck::LocalInUse:
        return QStringLiteral(
            u"このコンピュータのデータを他のプログラムが使用中のため、共有データの保管を中止します。");
    case TKyoyuSendCheck::SharedInUse:
        return QStringLiteral(u"共有サーバー上のデータを他のプログラムが使用中のため、共有データの保管を中止します。");
    }
    return QString();
}

bool TDataInfomation::SendFiles(const QString& AKyoyuPath, const QString& ALocalPath, bool AMayMakeFolder)
{
    const std::optional<QByteArray> before = iniSnapshot(AKyoyuPath);
    try {
        if (before)
            writeFolderMarks(AKyoyuPath, brdsPaste, std::nullopt);
    } catch (const platform::OsError& e) {
        restoreIni(AKyoyuPath, before);
        platform::showMessage(platform::MessageKind::Error, kCopyFailed + QLatin1Char('\r') + e.message());
        return false;
    }
    // The ini that arrives on the share keeps the share taken by this operator: a send cut
    // short after it was placed leaves the share taken, never free with the old marks of the
    // local copy.
    if (!copyDataFiles(ALocalPath, AKyoyuPath, AMayMakeFolder,
                       [](const QString& AIni) { TDataInfomation::WriteIniMarks(AIni, brdsNone, brksExec); })) {
        restoreIni(AKyoyuPath, before);
        return false;
    }
    return true;
}

void TDataInfomation::MarkLocalReturned(const QString& ALocalPath) { writeFolderMarks(ALocalPath, brdsNone, brksNone); }

void TDataInfomation::MarkSharedReturned(const QString& AKyoyuPath)
{
    writeFolderMarks(AKyoyuPath, brdsNone, brksNone);
    ReadIniFile(AKyoyuPath, DataInfoRec);
}

int TDataInfomation::DataUpLoad(const QString& AKyoyuPath, const QString& ALocalPath, int ASilent)
{
    if (AKyoyuPath.isEmpty() || ALocalPath.isEmpty())
        return 0;
    const TKyoyuSendCheck check = CheckUpLoad(AKyoyuPath, ALocalPath, false);
    if (check != TKyoyuSendCheck::Ok) {
        if (ASilent != 1)
            platform::showMessage(platform::MessageKind::Warning,
                                  KyoyuSendRefusal(check) + QStringLiteral(u"\r【共有データパス】\r") + AKyoyuPath,
                                  {platform::MbOk});
        return 0;
    }
    if (!SendFiles(AKyoyuPath, ALocalPath, false))
        return 0;
    MarkLocalReturned(ALocalPath);
    MarkSharedReturned(AKyoyuPath);
    return 1;
}
