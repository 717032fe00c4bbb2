// The operator's words for a file or folder that could not be written.
#include "common/FileFailureReason.h"

#include "platform/DriveTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <optional>

#include <sys/statvfs.h>
#include <unistd.h>

namespace {

// The folder a path names or lies in, in the form the path was given.
QString folderPart(const QString& APath)
{
    const qsizetype at = std::max(APath.lastIndexOf(QLatin1Char('/')), APath.lastIndexOf(QLatin1Char('\\')));
    if (at <= 0)
        return APath;
    return APath.left(at);
}

// The local folder nearest to the path that exists (the path itself when it is a folder).
QString existingLocalFolder(const QString& ALocal)
{
    QString folder = ALocal;
    while (!folder.isEmpty() && !QFileInfo(folder).isDir()) {
        const QString up = QFileInfo(folder).absolutePath();
        if (up == folder)
            return QString();
        folder = up;
    }
    return folder;
}

bool onReadOnlyDrive(const QString& ALocalFolder)
{
    struct statvfs vfs {};
    return !ALocalFolder.isEmpty() && ::statvfs(QFile::encodeName(ALocalFolder).constData(), &vfs) == 0 &&
           (vfs.f_flag & ST_RDONLY) != 0;
}

// The error number of a failed write into the local folder: AErrno when it is known, else
// what the folder itself shows (not there, on a read-only drive, no right to write; 0 for
// none of them). A refusal on a drive mounted read-only is given as the drive's.
int placeErrno(const QString& ALocalFolder, int AErrno)
{
    int err = AErrno;
    if (err == 0) {
        if (!QFileInfo(ALocalFolder).isDir())
            err = ENOENT;
        else if (onReadOnlyDrive(ALocalFolder))
            err = EROFS;
        else if (::access(QFile::encodeName(ALocalFolder).constData(), W_OK) != 0)
            err = errno;
    }
    if ((err == EACCES || err == EPERM) && onReadOnlyDrive(existingLocalFolder(ALocalFolder)))
        err = EROFS;
    return err;
}

// The operator's words for the error number, naming the folder (where) or the path itself.
QString reasonText(const QString& APath, const QString& where, int err)
{
    switch (err) {
    case ENOSPC:
    case EDQUOT: return QStringLiteral(u"「%1」のディスクの空き容量が不足しています。").arg(where);
    case EROFS: return QStringLiteral(u"「%1」は読み取り専用のドライブにあるため書き込めません。").arg(where);
    case EACCES:
    case EPERM: return QStringLiteral(u"「%1」は読み取り専用か、書き込む権限がありません。").arg(where);
    case ENOENT:
    case ENOTDIR: return QStringLiteral(u"フォルダ「%1」が見つかりません。").arg(where);
    case EISDIR: return QStringLiteral(u"「%1」と同じ名前のフォルダがあります。").arg(APath);
    case ENAMETOOLONG: return QStringLiteral(u"「%1」の名前が長すぎます。").arg(APath);
    case EIO: return QStringLiteral(u"「%1」のディスクの読み書きでエラーが発生しました。").arg(where);
    case EBUSY:
    case ETXTBSY: return QStringLiteral(u"「%1」は他のプログラムが使用中です。").arg(APath);
    default: break;
    }
    if (err == 0)
        return QStringLiteral(u"「%1」に書き込めませんでした。").arg(APath);
    return QStringLiteral(u"「%1」に書き込めませんでした。（エラー番号 %2）").arg(APath).arg(err);
}

// The error number that a database engine's text names by the system's own words (the
// engine hands the operating system's message on), 0 when it names none.
int errnoOfEngineText(const QString& AText)
{
    static const struct {
        const char* words;
        int err;
    } known[] = {
        {"free disk space exhausted", ENOSPC}, {"No space left on device", ENOSPC}, {"Disk quota exceeded", EDQUOT},
        {"Read-only file system", EROFS},      {"Permission denied", EACCES},       {"Operation not permitted", EPERM},
        {"No such file or directory", ENOENT}, {"Not a directory", ENOTDIR},
    };
    for (const auto& k : known)
        if (AText.contains(QLatin1String(k.words), Qt::CaseInsensitive))
            return k.err;
    return 0;
}

} // namespace

QString fnFileFailureReason(const QString& APath, int AErrno)
{
    const std::optional<QString> local = platform::toLocalPath(APath);
    const bool isFolder = local && QFileInfo(*local).isDir();
    // The folder that the operator knows: the path itself when it names one, else its folder.
    const QString where = isFolder ? APath : folderPart(APath);
    const QString localFolder = local ? (isFolder ? *local : QFileInfo(*local).absolutePath()) : QString();
    int err = AErrno;
    if (!local)
        err = ENOENT;
    return reasonText(APath, where, placeErrno(localFolder, err));
}

QString fnFileFailureReason(const QString& APath, const std::error_code& AError)
{
    return fnFileFailureReason(APath, AError ? AError.value() : 0);
}

QString fnFileFailureText(const QString& AWhat, const QString& APath, int AErrno)
{
    return AWhat + QLatin1Char('\r') + fnFileFailureReason(APath, AErrno);
}

QString fnEngineFailureReason(const QString& APath, const QString& AEngineText)
{
    int err = errnoOfEngineText(AEngineText);
    const std::optional<QString> local = platform::toLocalPath(APath);
    if (local) {
        const QString folder = QFileInfo(*local).absolutePath();
        const bool folderThere = QFileInfo(folder).isDir();
        // A file the engine did not find while the folder is there is another file (the
        // backup it reads), not the place it writes.
        if ((err == ENOENT || err == ENOTDIR) && folderThere)
            err = 0;
        err = placeErrno(folder, err);
    }
    return err == 0 ? QString() : reasonText(APath, folderPart(APath), err);
}
