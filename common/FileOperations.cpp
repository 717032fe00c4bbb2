// File and folder copies, moves and deletions in the stored path forms, with their guards.
#include "common/FileOperations.h"

#include "common/FileFailureReason.h"
#include "common/MessageLines.h"
#include "common/SystemDef.h"
#include "platform/DriveTable.h"
#include "platform/MessageSink.h"
#include "platform/OsError.h"
#include "platform/PrivateFolder.h"
#include "platform/SystemInfo.h"
#include "platform/Trash.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// One level of fnRemoveTreeOnOneDevice: APath and what lies below it on the device ADevice.
bool removeTree(const fs::path& APath, dev_t ADevice, int& AErrno)
{
    // The first failure wins: a later error from a sibling entry never overwrites the errno
    // already recorded. The lambda always returns false, so it can end a boolean expression.
    const auto failed = [&AErrno](int AErr) {
        if (AErrno == 0)
            AErrno = AErr;
        return false;
    };
    struct stat st {};
    // lstat, not stat, so a symbolic link is examined as itself: a link to a folder is unlinked
    // below and never descended into. A path that is already gone counts as removed.
    if (::lstat(APath.c_str(), &st) != 0)
        return errno == ENOENT || failed(errno);
    if (!S_ISDIR(st.st_mode))
        return ::unlink(APath.c_str()) == 0 || errno == ENOENT || failed(errno);
    if (st.st_dev != ADevice)
        return failed(EBUSY); // a mount point: what lies there is another file system's
    // All names are collected and the folder is closed before recursing, so at most one directory
    // handle is open at a time, however deep the tree.
    std::vector<fs::path> entries;
    DIR* dir = ::opendir(APath.c_str());
    if (!dir)
        return failed(errno);
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (name != "." && name != "..")
            entries.push_back(APath / name);
    }
    ::closedir(dir);
    // Every entry is tried even after one fails, because removeTree runs before "&& whole". The
    // folder itself is removed only when all its entries went, so a folder left non-empty adds no
    // rmdir error of its own.
    bool whole = true;
    for (const fs::path& e : entries)
        whole = removeTree(e, ADevice, AErrno) && whole;
    return whole && (::rmdir(APath.c_str()) == 0 || failed(errno));
}

// Encoded with Qt's file-name encoding, so the system calls receive the same bytes Qt itself would
// use for that name.
fs::path toFs(const QString& local) { return fs::path(QFile::encodeName(local).toStdString()); }

// True only for a bare drive letter, optionally followed by one delimiter: "C:" and "C:\" count,
// "C:\data" does not.
bool isDriveRoot(const QString& path)
{
    if (!platform::DriveTable::hasDriveLetter(path))
        return false;
    return path.size() == 2 ||
           (path.size() == 3 && (path.at(2) == QLatin1Char('\\') || path.at(2) == QLatin1Char('/')));
}

// Both delimiters are accepted because stored paths use "\" and local ones "/". The result is -1
// when the path has neither.
int lastDelimiter(const QString& path)
{
    return std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
}

// Only the last part counts: "C:\da*ta\file" has no pattern, "C:\data\*.txt" has.
bool hasPattern(const QString& path)
{
    const QString last = path.mid(lastDelimiter(path) + 1);
    return last.contains(QLatin1Char('*')) || last.contains(QLatin1Char('?'));
}

// The folder part of a path whose last part is a pattern ("C:\data\*" -> "C:\data";
// "C:\*" -> "C:\"; "/*" -> "/").
QString patternFolder(const QString& path)
{
    const int d = lastDelimiter(path);
    // With no delimiter at all, the pattern applies to the current folder.
    if (d < 0)
        return QStringLiteral(".");
    QString folder = path.left(d);
    // The delimiter is kept when dropping it would leave "" or a bare "C:", either of which names
    // a different place than the root.
    if (folder.isEmpty() || (folder.size() == 2 && platform::DriveTable::hasDriveLetter(folder)))
        folder += path.at(d);
    return folder;
}

// A relative path is resolved against the current folder. cleanPath then removes "." and ".."
// parts and doubled slashes, so "/home/x/.." becomes "/home".
QString normalised(const QString& local) { return QDir::cleanPath(QFileInfo(local).absoluteFilePath()); }

// The local forms of a path under which the guard looks for roots.
bool isRootLike(const QString& local)
{
    // Both the written form and the canonical one (links resolved) are tested, so a link that
    // points at "/" or at a drive's folder is caught too. canonicalFilePath is empty for a path
    // that does not exist.
    QStringList forms{normalised(local)};
    const QString canonical = QFileInfo(local).canonicalFilePath();
    if (!canonical.isEmpty())
        forms << canonical;
    const QString system = platform::systemFolder();
    QStringList systemForms{QDir::cleanPath(system)};
    const QString systemCanonical = QFileInfo(system).canonicalFilePath();
    if (!systemCanonical.isEmpty())
        systemForms << systemCanonical;
    const platform::DriveTable table = platform::DriveTable::load();
    for (const QString& f : forms) {
        if (f == QLatin1String("/") || systemForms.contains(f))
            return true;
        for (const platform::Drive& d : table.drives())
            if (d.folder == f)
                return true;
        // A mount point is recognised when its storage's root path equals the folder itself, as
        // for a disk mounted on "/mnt/disk". Links are skipped here and are covered by their
        // canonical form.
        if (QFileInfo(f).isDir() && !QFileInfo(f).isSymLink()) {
            const QStorageInfo storage(f);
            if (storage.isValid() && QDir::cleanPath(storage.rootPath()) == f)
                return true;
        }
    }
    return false;
}

// The local paths a source names: the item itself, or what the pattern of its last part
// matches. False with a reason when the path cannot be converted or nothing is there.
bool expandSources(const QString& path, QStringList& out, QString& reason)
{
    QString local;
    try {
        // requireLocalPath throws platform::OsError for a path it cannot convert; the error's
        // message becomes the reason.
        local = platform::requireLocalPath(path);
    } catch (const platform::OsError& e) {
        reason = e.message();
        return false;
    }
    if (!hasPattern(local)) {
        const QFileInfo info(local);
        // A dangling link does not exist for QFileInfo, yet it is still an item that can be
        // removed or copied, so it is kept.
        if (!info.exists() && !info.isSymLink()) {
            reason = QStringLiteral(u"「%1」が見つかりません。").arg(path);
            return false;
        }
        out << local;
        return true;
    }
    const int d = local.lastIndexOf(QLatin1Char('/'));
    const QString folder = d < 0 ? QStringLiteral(".") : (d == 0 ? QStringLiteral("/") : local.left(d));
    QString pattern = local.mid(d + 1);
    if (pattern == QLatin1String("*.*"))
        pattern = QStringLiteral("*"); // every name, as the pattern means on the shell
    const QDir dir(folder);
    if (!dir.exists()) {
        // The message names the folder in the caller's stored form, not in the local one.
        reason = QStringLiteral(u"フォルダ「%1」が見つかりません。").arg(patternFolder(path));
        return false;
    }
    // Hidden and system entries match too, so "*" also takes dot-files. A pattern that matches
    // nothing is no error: the list stays empty and the result is true.
    const QStringList names = dir.entryList(
        QStringList{pattern}, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QString& n : names)
        out << dir.filePath(n);
    return true;
}

void showError(const QString& text) { platform::showMessage(platform::MessageKind::Error, text); }

bool removeLocal(const QString& local, bool toTrash, QString& reason)
{
    // On failure the trash call fills in reason itself.
    if (toTrash)
        return platform::moveToTrash(local, &reason);
    int err = 0;
    if (!fnRemoveTreeOnOneDevice(local, &err)) {
        reason = QStringLiteral(u"「%1」を削除できません。").arg(local) + QLatin1Char('\r') +
                 fnFileFailureReason(local, err);
        return false;
    }
    return true;
}

bool isInside(const QString& inner, const QString& outer)
{
    const QString a = normalised(inner);
    const QString b = normalised(outer);
    // Appending "/" before the prefix test keeps "/data2" from counting as inside "/data". Root
    // "/" already ends with one.
    return a == b || a.startsWith(b == QLatin1String("/") ? b : b + QLatin1Char('/'));
}

bool copyOrMoveOne(const QString& source, const QString& targetFolder, bool move, QString& reason)
{
    // The item keeps its own name inside the target folder: "/a/x" into "/b" gives "/b/x".
    const QString target = QDir(targetFolder).filePath(QFileInfo(source).fileName());
    const QFileInfo info(source);
    // Only a real folder is guarded here; a link to a folder is copied as a link.
    if (info.isDir() && !info.isSymLink() && isInside(target, source)) {
        reason =
            QStringLiteral(u"「%1」をそれ自身の中（「%2」）へコピー・移動することはできません。").arg(source, target);
        return false;
    }
    if (normalised(target) == normalised(source))
        return true; // already where it should go
    std::error_code ec;
    const fs::path from = toFs(source);
    const fs::path to = toFs(target);
    // A rename is tried only when nothing is at the target; symlink_status makes a dangling link
    // count as present. An existing folder is therefore merged by the copy below.
    if (move && !fs::exists(fs::symlink_status(to, ec))) {
        fs::rename(from, to, ec);
        if (!ec)
            return true;
        // A rename across file systems fails with cross_device_link and falls through to
        // copy-then-delete. Any other error ends the move.
        if (ec != std::errc::cross_device_link) {
            reason = QStringLiteral(u"「%1」を「%2」へ移動できません。").arg(source, target) + QLatin1Char('\r') +
                     fnFileFailureReason(target, ec);
            return false;
        }
        ec.clear();
    }
    // recursive walks into folders, overwrite_existing replaces files of the same name, and
    // copy_symlinks copies links as links instead of what they point to.
    fs::copy(from, to,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing | fs::copy_options::copy_symlinks, ec);
    if (ec) {
        reason = QStringLiteral(u"「%1」を「%2」へコピーできません。").arg(source, target) + QLatin1Char('\r') +
                 fnFileFailureReason(target, ec);
        return false;
    }
    if (move) {
        // The copy stands: the source goes, but never a disk mounted in it.
        int err = 0;
        if (!fnRemoveTreeOnOneDevice(source, &err)) {
            reason = QStringLiteral(u"「%1」を削除できません。").arg(source) + QLatin1Char('\r') +
                     fnFileFailureReason(source, err);
            return false;
        }
    }
    return true;
}

// Copies a file's bytes and permissions with the system's own calls, so that a failed write
// keeps its reason in errno: the standard library's copy reports a disk that runs out as a
// mere input/output error.
bool copyBytes(const fs::path& AFrom, const fs::path& ATo)
{
    // Closing the descriptors can change errno, so the first failure's errno is saved and restored
    // for the caller.
    const auto fail = [](std::initializer_list<int> fds) {
        const int reason = errno;
        for (const int fd : fds)
            ::close(fd);
        errno = reason;
        return false;
    };
    const int in = ::open(AFrom.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return false;
    struct stat st {};
    if (::fstat(in, &st) != 0)
        return fail({in});
    // The mask 07777 keeps the permission and special bits and drops the file type; the creation
    // mask may still narrow the mode, which fchmod below corrects.
    const int out = ::open(ATo.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, st.st_mode & 07777);
    if (out < 0)
        return fail({in});
    std::vector<char> buffer(1 << 20);
    for (;;) {
        const ssize_t got = ::read(in, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return fail({in, out});
        if (got == 0)
            break;
        // A write may store fewer bytes than asked, so the remainder is written from where it
        // stopped.
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::write(out, buffer.data() + done, static_cast<size_t>(got - done));
            if (put < 0 && errno == EINTR)
                continue;
            if (put <= 0) {
                // A write that stores zero bytes sets no errno, so ENOSPC is set to leave the
                // caller a reason.
                if (put == 0)
                    errno = ENOSPC;
                return fail({in, out});
            }
            done += put;
        }
    }
    // A file that was there keeps its own mode through O_CREAT: the copy takes the source's.
    if (::fchmod(out, st.st_mode & 07777) != 0)
        return fail({in, out});
    ::close(in);
    // A network file system may report a full disk only when the file is closed.
    return ::close(out) == 0;
}

} // namespace

QString fnGetSystemDir() { return platform::systemFolder(); }

bool fnIsSafeDir(const QString& APath)
{
    const QString path = APath.trimmed();
    if (path.isEmpty())
        return false;
    const QString system = fnGetSystemDir();
    // The system folder is compared without regard to case.
    if (!system.isEmpty() && path.toUpper() == system.toUpper())
        return false;
    if (isDriveRoot(path.toUpper()))
        return false;
    // For a pattern, the folder holding the matches is tested by the same rules: "C:\*" gives
    // "C:\", a drive root, and is refused.
    if (hasPattern(path) && !fnIsSafeDir(patternFolder(path)))
        return false;
    const auto local = platform::toLocalPath(path);
    if (!local)
        return true; // names no folder of this machine; the operation itself will fail
    const QString folder = hasPattern(*local) ? patternFolder(*local) : *local;
    // Both the local path and, for a pattern, its folder are tested against the local roots.
    return !isRootLike(*local) && !isRootLike(folder);
}

bool fnShellDeleteDir(const QString& APath, int AOperation, bool AAllowUndo, bool AShowErrors)
{
    // Any operation other than 3 is refused without a message.
    if (AOperation != 3)
        return false;
    if (!fnIsSafeDir(APath)) {
        pcShowMessageLines(QStringLiteral("ルート・システムディレクトリは、削除できません。<%1> ").arg(APath),
                           platform::MessageKind::Error);
        return false;
    }
    QStringList targets;
    QString reason;
    // Targets are removed in order and the loop stops at the first failure; targets already
    // removed stay removed. When expansion fails, the list is empty and reason holds why.
    bool ok = expandSources(APath, targets, reason);
    for (const QString& t : targets) {
        if (!ok)
            break;
        ok = removeLocal(t, AAllowUndo, reason);
    }
    if (!ok && AShowErrors)
        showError(reason);
    return ok;
}

bool fnShellCopyDir(const QString& ASource, const QString& ADest, int AOperation)
{
    // 1 moves and 2 copies, as the move flag passed to copyOrMoveOne shows.
    if (AOperation != 1 && AOperation != 2)
        return false;
    if (!fnIsSafeDir(ASource) || !fnIsSafeDir(ADest)) {
        pcShowMessageLines(QStringLiteral("指定ディレクトリ[%1->%2]の複写・移動はできません。 ").arg(ASource, ADest),
                           platform::MessageKind::Error);
        return false;
    }
    QStringList sources;
    QString reason;
    bool ok = expandSources(ASource, sources, reason);
    std::optional<QString> dest;
    try {
        dest = platform::requireLocalPath(ADest);
    } catch (const platform::OsError& e) {
        // A reason already set by expanding the sources takes precedence over this one.
        if (ok)
            reason = e.message();
        ok = false;
    }
    // mkpath also returns true for a folder that already exists. dest is read only while ok is
    // still true.
    if (ok && !QDir().mkpath(*dest)) {
        reason = QStringLiteral(u"フォルダ「%1」を作成できません。").arg(ADest) + QLatin1Char('\r') +
                 fnFileFailureReason(ADest);
        ok = false;
    }
    for (const QString& s : sources) {
        if (!ok)
            break;
        ok = copyOrMoveOne(s, *dest, AOperation == 1, reason);
    }
    if (!ok)
        showError(reason);
    return ok;
}

bool fnCopyFile(const QString& ASource, const QString& ADest)
{
    const auto source = platform::toLocalPath(ASource);
    const auto dest = platform::toLocalPath(ADest);
    if (!source || !dest || !QFileInfo(*source).isFile()) {
        // errno 0 tells the caller that no write failed: either the source is no file or a path
        // could not be converted.
        errno = 0;
        return false;
    }
    std::error_code ec;
    const fs::path from = toFs(*source);
    const fs::path to = toFs(*dest);
    // Copying a file onto itself would truncate it before reading, because copyBytes opens the
    // target with O_TRUNC. When the target is missing, equivalent sets ec and gives false, so the
    // copy goes ahead.
    if (fs::equivalent(from, to, ec))
        return true;
    if (!copyBytes(from, to))
        return false;
    // The modification time is copied only if possible: a failure here does not make the copy
    // fail.
    const auto stamp = fs::last_write_time(from, ec);
    if (!ec)
        fs::last_write_time(to, stamp, ec);
    return true;
}

bool fnDirExists(const QString& Path)
{
    if (Path.trimmed().isEmpty())
        throw platform::OsError(QStringLiteral("Unable to create directory \"%1\"").arg(Path), Path);
    const auto local = platform::toLocalPath(Path);
    if (local && QFileInfo(*local).isDir())
        return true;
    // A bare drive whose folder is missing is not created.
    if (isDriveRoot(Path) || !local)
        return false;
    return QDir().mkpath(*local);
}

QString fnExcludeDelimiter(const QString& Path)
{
    // Only one delimiter is removed, even if the path ends with two.
    if (Path.endsWith(QLatin1Char('\\')) || Path.endsWith(QLatin1Char('/')))
        return Path.left(Path.size() - 1);
    return Path;
}

QString fnIncludeDelimiter(const QString& Path)
{
    if (Path.endsWith(QLatin1Char('\\')) || Path.endsWith(QLatin1Char('/')))
        return Path;
    return Path + (Path.startsWith(QLatin1Char('/')) ? QLatin1Char('/') : QLatin1Char('\\'));
}

void pcGetSubDirList(const QString& Path, int NamesOnly, QStringList& List)
{
    List.clear();
    if (Path.trimmed().isEmpty())
        return;
    const auto local = platform::toLocalPath(Path);
    if (!local || !QFileInfo(*local).isDir())
        return;
    const QStringList names =
        QDir(*local).entryList(QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    // The prefix is built from Path as given, so the listed entries stay in the caller's stored
    // form.
    const QString prefix = fnIncludeDelimiter(Path);
    for (const QString& n : names)
        List << (NamesOnly == 1 ? n : prefix + n);
}

QString fnGetUNCName(const QString& Path)
{
    if (Path.trimmed().isEmpty())
        return Path;
    const platform::DriveTable table = platform::DriveTable::load();
    QString drivePath = Path;
    // A local absolute path is first turned into its drive form, so a path inside a network
    // drive's folder is mapped as well.
    if (!platform::DriveTable::hasDriveLetter(Path) && QDir::isAbsolutePath(Path))
        drivePath = table.toSystemPath(Path);
    if (!platform::DriveTable::hasDriveLetter(drivePath))
        return Path;
    const auto d = table.drive(drivePath.at(0));
    if (!d || !d->network)
        return Path;
    if (d->universalName.isEmpty())
        throw platform::OsError(
            QStringLiteral("The network drive %1: has no universal name in the drive table.").arg(d->letter), Path);
    // The part after "N:" gets "\" delimiters and a leading "\": "N:/data/x" becomes the universal
    // name plus "\data\x".
    QString rest = drivePath.mid(2);
    rest.replace(QLatin1Char('/'), QLatin1Char('\\'));
    if (!rest.isEmpty() && !rest.startsWith(QLatin1Char('\\')))
        rest.prepend(QLatin1Char('\\'));
    return d->universalName + rest;
}

bool fnRemoveTreeOnOneDevice(const QString& ALocal, int* AErrno)
{
    int err = 0;
    const fs::path path = toFs(ALocal);
    struct stat st {};
    bool whole = true;
    // The top is examined with lstat so that its device number sets the boundary for the whole
    // tree. A missing path counts as removed, with err left at 0.
    if (::lstat(path.c_str(), &st) != 0)
        whole = errno == ENOENT || (err = errno, false);
    else
        whole = removeTree(path, st.st_dev, err);
    if (AErrno)
        *AErrno = err;
    return whole;
}

QString fnProgramWorkFolder()
{
    // The first non-empty setting wins.
    if (!SystemDef.APPTEMP.isEmpty())
        return SystemDef.APPTEMP;
    if (!SystemDef.TEMP.isEmpty())
        return SystemDef.TEMP;
    return platform::programTempFolder();
}
