// The export's output path checks and the reasons of a failed write.
#include "app/core/ExportOutputPath.h"

#include "common/ConstantTables.h"
#include "common/SystemDef.h"
#include "data/DataModule.h"
#include "platform/ShiftJis.h"
#include "platform/SystemInfo.h"
#include "platform/firebird/Database.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <optional>
#include <utility>

namespace {

const QString kDatabase = QStringLiteral("データベースのファイルは中間ファイルに指定できません。");
const QString kDataSetFile = QStringLiteral("会計データのファイルは中間ファイルに指定できません。");
const QString kDataSetFolder = QStringLiteral("会計データのフォルダには中間ファイルを作成できません。");
const QString kSystemFile = QStringLiteral("システムが使用するファイルは中間ファイルに指定できません。");
const QString kLinkLoop =
    QStringLiteral(u"中間ファイルのシンボリックリンクをたどれません。リンクではないファイル名を指定してください。");

// The identity of an existing file (its device and inode, through symbolic links).
std::optional<std::pair<dev_t, ino_t>> identity(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    return std::make_pair(st.st_dev, st.st_ino);
}

// The folder of a path with its links resolved, as far as it exists; empty when it does not.
QString canonicalFolder(const QString& absolutePath)
{
    return QFileInfo(QFileInfo(absolutePath).absolutePath()).canonicalFilePath();
}

// An absolute path with its links resolved as far as it exists, a name typed in another
// case taken as the entry it names, and the rest appended as written: a folder that is not
// there yet, or is typed in another case, still compares with the ones that are. A link
// whose target is not there yet is followed as well: the output is written to its target
// (the file is saved through links), so the target is what the checks must judge. A chain
// of links too long to follow (a loop among them) resolves to nothing.
QString resolvedPath(const QString& path, int linksLeft = 40)
{
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    auto join = [](const QString& folder, const QString& name) {
        return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
    };
    QString current = QStringLiteral("/");
    bool exists = true;
    for (const QString& part : absolute.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        QString next = join(current, part);
        if (exists && !QFileInfo::exists(next)) {
            const QStringList entries =
                QDir(current).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
            for (const QString& entry : entries)
                if (entry.compare(part, Qt::CaseInsensitive) == 0) {
                    next = join(current, entry);
                    break;
                }
        }
        exists = exists && QFileInfo::exists(next);
        if (!exists && QFileInfo(next).isSymLink()) {
            if (linksLeft == 0)
                return QString();
            current = resolvedPath(QFileInfo(next).symLinkTarget(), linksLeft - 1);
            if (current.isEmpty())
                return QString();
            continue;
        }
        const QString canonical = exists ? QFileInfo(next).canonicalFilePath() : QString();
        current = canonical.isEmpty() ? next : canonical;
    }
    return current;
}

// Whether the resolved path is the resolved folder or lies below it. Case is ignored: a
// data set is the same data set whatever case a path to it is typed in.
bool sameOrBelow(const QString& path, const QString& folder)
{
    if (folder.isEmpty())
        return false;
    if (path.compare(folder, Qt::CaseInsensitive) == 0)
        return true;
    const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    return path.startsWith(prefix, Qt::CaseInsensitive);
}

QString parentOf(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

QString nameOf(const QString& path) { return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1); }

// The base names of a data set's files ("vsacc2" of "vsacc2.fdb", ".ini", ".fbk" and of the
// work files its backups and restores leave), and of the system database's.
QStringList dataSetBaseNames()
{
    QStringList names;
    for (const QString& file : {PrdDataFile, PrdDataIniFile, PrdTransferBackupFile, PrdBackupFile})
        if (!QFileInfo(file).baseName().isEmpty())
            names << QFileInfo(file).baseName();
    names.removeDuplicates();
    return names;
}

// Whether the existing folder holds a file of a data set ("<base name>.<anything>"), in any
// case. The folder is read once in the order the system gives its names, and the names are
// compared here: a folder's name filters build a pattern matcher for every folder looked at,
// and its sorted list sorts every name of a large folder.
bool holdsDataSetFiles(const QString& folder, const QStringList& baseNames)
{
    for (QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System); it.hasNext();) {
        it.next();
        const QString file = it.fileName();
        for (const QString& base : baseNames)
            if (file.size() > base.size() && file.at(base.size()) == QLatin1Char('.') &&
                file.startsWith(base, Qt::CaseInsensitive))
                return true;
    }
    return false;
}

// Whether a resolved folder is a data place: the system database's folder, or a folder beside
// it named after it with two digits.
bool isDataPlace(const QString& folder, const QString& systemFolder)
{
    if (systemFolder.isEmpty())
        return false;
    if (folder.compare(systemFolder, Qt::CaseInsensitive) == 0)
        return true;
    const QString name = nameOf(folder);
    const QString placeName = nameOf(systemFolder);
    return parentOf(folder).compare(parentOf(systemFolder), Qt::CaseInsensitive) == 0 &&
           name.size() == placeName.size() + 2 && name.startsWith(placeName, Qt::CaseInsensitive) &&
           name.at(name.size() - 2).isDigit() && name.at(name.size() - 1).isDigit();
}

// A local database file name of a connection name: a remote one ("host/port:path") names
// no file of this machine that the output could replace.
QString localFile(const QString& name)
{
    if (name.isEmpty() || fb::Database::isRemoteName(name))
        return QString();
    return name;
}

bool databaseSuffix(const QString& fileName)
{
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    return suffix == QStringLiteral("fdb") || suffix == QStringLiteral("gdb");
}

// Names the system keeps under the data root whatever folder they are in: databases,
// backups and the work files of backups and restores, ini files.
bool keptSuffix(const QString& fileName)
{
    static const QStringList kept{QStringLiteral("fdb"), QStringLiteral("gdb"), QStringLiteral("fbk"),
                                  QStringLiteral("fb_"), QStringLiteral("fd_"), QStringLiteral("ini")};
    return kept.contains(QFileInfo(fileName).suffix().toLower());
}

} // namespace

TExportDatabases fnExportDatabases(const QString& ADataFolder)
{
    TExportDatabases d;
    if (!SystemDef.IBPATHDEF.isEmpty() && !PrdDataDefFile.isEmpty())
        d.databases << SystemDef.IBPATHDEF + QLatin1Char('/') + PrdDataDefFile;
    if (DM) {
        d.databases << localFile(DM->IBDatabaseDEF.databaseName()) << localFile(DM->IBDatabaseDAT.databaseName());
        const QString data = localFile(DM->IBDatabaseDAT.databaseName());
        if (!data.isEmpty())
            d.dataFolders << QFileInfo(data).absolutePath();
    }
    if (!SystemDef.IBPATHDAT.isEmpty())
        d.dataFolders << SystemDef.IBPATHDAT;
    if (!ADataFolder.isEmpty())
        d.dataFolders << ADataFolder;
    const QString root = platform::dataRoot();
    if (!root.isEmpty() && QFileInfo(root).isDir()) {
        QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            if (databaseSuffix(file))
                d.databases << file;
        }
    }
    d.databases.removeAll(QString());
    d.databases.removeDuplicates();
    d.dataFolders.removeAll(QString());
    d.dataFolders.removeDuplicates();
    d.systemFolder = SystemDef.IBPATHDEF;
    d.dataRoot = root;
    return d;
}

bool fnIsFirebirdDatabaseFile(const QString& APath)
{
    // The header page: page type 1, then (after the 16 bytes of the page header) the page
    // size, a power of two from 1 KB to 32 KB, and the on-disk structure version with the
    // Firebird flag 0x8000 (Firebird 2 to 5 write versions 11 to 13).
    QFile f(APath);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = f.read(20);
    if (head.size() < 20 || head[0] != 1)
        return false;
    auto u16 = [&](int at) {
        return static_cast<unsigned>(static_cast<unsigned char>(head[at])) |
               static_cast<unsigned>(static_cast<unsigned char>(head[at + 1])) << 8;
    };
    const unsigned pageSize = u16(16);
    const unsigned ods = u16(18);
    const bool sizeOk = pageSize >= 1024 && pageSize <= 32768 && (pageSize & (pageSize - 1)) == 0;
    return sizeOk && (ods & 0x8000u) != 0 && (ods & 0x7FFFu) >= 8 && (ods & 0x7FFFu) <= 20;
}

QString fnOutputNameRefusal(const QString& APath)
{
    for (const QChar c : APath)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return QStringLiteral("中間ファイル名に改行などの制御文字は使用できません。");
    const QString name = QFileInfo(APath).fileName();
    if (name.isEmpty() || name == QStringLiteral(".") || name == QStringLiteral(".."))
        return QStringLiteral("中間ファイル名が正しくありません。");
    if (!platform::isCp932Encodable(APath)) {
        QString chars;
        for (qsizetype i = 0; i < APath.size(); ++i) {
            const qsizetype n = APath.at(i).isHighSurrogate() && i + 1 < APath.size() ? 2 : 1;
            const QString ch = APath.mid(i, n);
            if (!platform::isCp932Encodable(ch) && !chars.contains(ch))
                chars += ch;
            i += n - 1;
        }
        return QStringLiteral("中間ファイル名にシフトJISで表せない文字（%1）が含まれています。").arg(chars);
    }
    for (const QString& part : APath.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        if (QFile::encodeName(part).size() > NAME_MAX)
            return QStringLiteral("中間ファイル名が長すぎます。");
    if (QFile::encodeName(QFileInfo(APath).absoluteFilePath()).size() >= PATH_MAX)
        return QStringLiteral("中間ファイル名が長すぎます。");
    return QString();
}

QString fnOutputDatabaseRefusal(const QString& APath, const TExportDatabases& ADatabases)
{
    const QString path = QFileInfo(APath).absoluteFilePath();
    const QFileInfo target(path);
    const auto id = identity(path);
    if (id && target.isFile() && fnIsFirebirdDatabaseFile(path))
        return kDatabase;
    const QString folder = canonicalFolder(path);
    const QString name = target.fileName();
    auto sameFile = [&](const QString& other) {
        const QString otherPath = QFileInfo(other).absoluteFilePath();
        if (id && identity(otherPath) == id)
            return true;
        // Another case or the same name: the same file on a file system that ignores case,
        // and the name the database would be found under on one that does not.
        return !folder.isEmpty() && canonicalFolder(otherPath) == folder &&
               QFileInfo(otherPath).fileName().compare(name, Qt::CaseInsensitive) == 0;
    };
    for (const QString& db : ADatabases.databases)
        if (sameFile(db))
            return kDatabase;

    // A data set's folder takes nothing but the data set's own files: not in it, not in a
    // folder below it, not in a data place or any of its areas.
    const QString resolved = resolvedPath(path);
    if (resolved.isEmpty())
        return kLinkLoop;
    const QString resolvedFolder = parentOf(resolved);
    const QString systemFolder = ADatabases.systemFolder.isEmpty() ? QString() : resolvedPath(ADatabases.systemFolder);
    for (const QString& dataFolder : ADatabases.dataFolders)
        if (!dataFolder.isEmpty() && sameOrBelow(resolvedFolder, resolvedPath(dataFolder)))
            return kDataSetFolder;
    const QStringList baseNames = dataSetBaseNames();
    for (QString ancestor = resolvedFolder;; ancestor = parentOf(ancestor)) {
        if (isDataPlace(ancestor, systemFolder) || holdsDataSetFiles(ancestor, baseNames))
            return kDataSetFolder;
        if (ancestor == QStringLiteral("/"))
            break;
    }

    // Under the data root: no name of the files the system keeps there, in any folder.
    const QString root = ADatabases.dataRoot.isEmpty() ? QString() : resolvedPath(ADatabases.dataRoot);
    if (sameOrBelow(resolvedFolder, root)) {
        for (const QString& base : baseNames + QStringList{QFileInfo(PrdDataDefFile).baseName()})
            if (!base.isEmpty() && QFileInfo(name).baseName().compare(base, Qt::CaseInsensitive) == 0)
                return kDataSetFile;
        if (keptSuffix(name))
            return kSystemFile;
    }
    return QString();
}

int fnOutputFolderError(const QString& APath)
{
    const QString folder = QFileInfo(QFileInfo(APath).absoluteFilePath()).absolutePath();
    if (!QFileInfo(folder).isDir())
        return ENOENT;
    if (::access(QFile::encodeName(folder).constData(), W_OK | X_OK) != 0)
        return errno;
    return 0;
}

QString fnWriteFailureReason(const QString& APath, int AErrno)
{
    const QString folder = QFileInfo(QFileInfo(APath).absoluteFilePath()).absolutePath();
    const int err = AErrno != 0 ? AErrno : fnOutputFolderError(APath);
    if (err == EACCES || err == EPERM || err == EROFS) {
        struct statvfs vfs {};
        if (err == EROFS || (::statvfs(QFile::encodeName(folder).constData(), &vfs) == 0 && (vfs.f_flag & ST_RDONLY)))
            return QStringLiteral("出力先のドライブは読み取り専用のため書き込めません。");
    }
    switch (err) {
    case ENOSPC:
    case EDQUOT: return QStringLiteral("ディスクの空き容量が不足しています。");
    case EACCES:
    case EPERM: return QStringLiteral("出力先のフォルダは読み取り専用か、書き込む権限がありません。");
    case ENOENT:
    case ENOTDIR: return QStringLiteral("出力先のフォルダが存在しません。");
    case ENAMETOOLONG: return QStringLiteral("中間ファイル名が長すぎます。");
    case EISDIR: return QStringLiteral("同じ名前のフォルダが存在します。");
    default: break;
    }
    return QStringLiteral("ファイルを書き込めませんでした。（エラー番号 %1）").arg(err);
}
