// A data set put in the place of another, whole or not at all.
#include "data/DataSetReplace.h"

#include "data/DataError.h"

#include "common/ConstantTables.h"
#include "common/FileFailureReason.h"
#include "common/FileOperations.h"
#include "data/DataInfomation.h"
#include "platform/DriveTable.h"
#include "platform/Error.h"
#include "platform/OsError.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

fs::path fsPath(const QString& ALocal) { return fs::path(QFile::encodeName(ALocal).toStdString()); }
QString fsName(const fs::path& APath) { return QFile::decodeName(APath.filename().string().c_str()); }

QString iniFileName() { return QFileInfo(fnDataIniFileName(QStringLiteral("/x"))).fileName(); }

// The data set's own files of a folder: its data file and its ini.
bool isOwnFile(const QString& AName)
{
    return AName.compare(PrdDataFile, Qt::CaseInsensitive) == 0 ||
           AName.compare(iniFileName(), Qt::CaseInsensitive) == 0;
}

// The entries of a folder, read before any of them is moved.
std::vector<fs::directory_entry> entriesOf(const fs::path& AFolder)
{
    std::vector<fs::directory_entry> out;
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(AFolder, ec))
        out.push_back(e);
    return out;
}

bool holdsDataSet(const fs::path& AFolder)
{
    std::error_code ec;
    return fs::is_directory(AFolder, ec) && fs::is_regular_file(AFolder / PrdDataFile.toStdString(), ec);
}

[[noreturn]] void failOn(const QString& AShown, int AErrno) { throw EDataError(fnFileFailureReason(AShown, AErrno)); }

void copyFile(const fs::path& AFrom, const fs::path& ATo, const QString& AShownTo)
{
    const int err = fnCopyFileBlocks(QFile::decodeName(AFrom.c_str()), QFile::decodeName(ATo.c_str()));
    if (err < 0)
        throw EDataError(
            QStringLiteral(u"コピー元のファイル「%1」を読めません。").arg(QFile::decodeName(AFrom.c_str())));
    if (err > 0)
        failOn(AShownTo, err);
}

void makeFolder(const fs::path& AFolder, const QString& AShown)
{
    std::error_code ec;
    if (!fs::create_directory(AFolder, ec) && ec)
        failOn(AShown, ec.value());
}

// The lock a running replacement holds on its work folder, so that the recovery of another
// program (a dialog starting) leaves a live replacement alone; the kernel lets go of it when
// the program ends, also when it is killed.
class WorkLock {
public:
    WorkLock() = default;
    WorkLock(const WorkLock&) = delete;
    WorkLock& operator=(const WorkLock&) = delete;
    ~WorkLock()
    {
        for (const int fd : m_fds)
            ::close(fd);
    }
    // False when another program holds the folder's lock.
    bool take(const fs::path& AFolder)
    {
        const int fd = ::open(AFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return true; // nothing there to guard
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            return false;
        }
        m_fds.push_back(fd);
        return true;
    }

private:
    std::vector<int> m_fds;
};

// The system's own renames: a move (over a file of that name) or a swap of two names.
int systemRename(const QString& AFrom, const QString& ATo, bool AExchange)
{
    const QByteArray from = QFile::encodeName(AFrom);
    const QByteArray to = QFile::encodeName(ATo);
    const int r = AExchange ? ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_EXCHANGE)
                            : ::rename(from.constData(), to.constData());
    return r == 0 ? 0 : errno;
}

TReplaceRenameFunc& renameStep()
{
    static TReplaceRenameFunc step;
    return step;
}

// Every rename of a replacement goes through here: 0 or the system's error number.
int renamePath(const fs::path& AFrom, const fs::path& ATo, bool AExchange = false)
{
    const QString from = QFile::decodeName(AFrom.c_str());
    const QString to = QFile::decodeName(ATo.c_str());
    return renameStep() ? renameStep()(from, to, AExchange) : systemRename(from, to, AExchange);
}

// Swaps two folders in one step; false (errno set) where the file system cannot.
bool exchangeFolders(const fs::path& A, const fs::path& B)
{
    const int err = renamePath(A, B, true);
    errno = err;
    return err == 0;
}

// --- A replacement on a file system that cannot swap two folders ----------------------------
//
// The pieces move one at a time, in an order in which the target never pairs the ini of one
// data set with the data file of another: the former child data sets go to "~old" in the
// work folder and the new ones come in (a mark in "~old" says when every former one is out),
// the former ini goes to "~old", the former data file is linked there and the new data file
// takes its name in one step, and the new ini comes last. Until the new data file stands,
// the work folder still holds it; from then on the replacement only completes.

const char* const kFormerFolder = "~old";
const char* const kChildrenOutMark = "~children-out";

std::string dataName() { return PrdDataFile.toStdString(); }
std::string iniName() { return iniFileName().toStdString(); }

bool present(const fs::path& APath)
{
    std::error_code ec;
    return fs::exists(fs::symlink_status(APath, ec));
}

void moveOrFail(const fs::path& AFrom, const fs::path& ATo, const QString& AShown)
{
    if (const int err = renamePath(AFrom, ATo))
        failOn(AShown, err);
}

// The former data set put back in ATarget from AWork's "~old" (the new one goes back into
// AWork, from where it is removed with it). False when a step failed: what is left is still
// a state the next recovery completes or undoes, never an ini beside another's data file.
bool undoUnexchanged(const fs::path& AWork, const fs::path& ATarget)
{
    std::error_code ec;
    const fs::path former = AWork / kFormerFolder;
    const std::string data = dataName();
    const std::string ini = iniName();
    // The data file first: the new one (and a new ini beside it) back to the work folder,
    // then the former one in.
    if (!present(AWork / data) && present(former / data)) {
        if (present(former / ini) && present(ATarget / ini) && !present(AWork / ini) &&
            renamePath(ATarget / ini, AWork / ini) != 0)
            return false;
        if (present(ATarget / data) && renamePath(ATarget / data, AWork / data) != 0)
            return false;
        if (renamePath(former / data, ATarget / data) != 0)
            return false;
    }
    if (present(former / ini) && !present(ATarget / ini) && renamePath(former / ini, ATarget / ini) != 0)
        return false;
    // The children: once every former one was out, those in the target are the new ones.
    if (present(former / kChildrenOutMark)) {
        for (const fs::directory_entry& e : entriesOf(ATarget)) {
            if (!e.is_directory(ec) || e.is_symlink(ec) || !holdsDataSet(e.path()))
                continue;
            if (present(AWork / e.path().filename()) || renamePath(e.path(), AWork / e.path().filename()) != 0)
                return false;
        }
        fs::remove(former / kChildrenOutMark, ec);
    }
    for (const fs::directory_entry& e : entriesOf(former)) {
        const std::string name = e.path().filename().string();
        if (name == data || name == ini || name == kChildrenOutMark)
            continue;
        if (present(ATarget / name) || renamePath(e.path(), ATarget / name) != 0)
            return false;
    }
    fs::remove_all(AWork, ec);
    return true;
}

// What of the operator's had to make room for a new child data set of the same name goes
// back into ATarget under a free name; the former data set's own pieces stay in AFormer.
void keepOperatorsThings(const fs::path& AFormer, const fs::path& ATarget);

// What a replacement without a swap left in AWork made whole: undone while the new data file
// has not taken its place, completed (the new ini in) once it has.
void recoverUnexchanged(const fs::path& AWork, const fs::path& ATarget)
{
    std::error_code ec;
    if (present(AWork / dataName())) {
        undoUnexchanged(AWork, ATarget);
        return;
    }
    if (present(AWork / iniName()) && renamePath(AWork / iniName(), ATarget / iniName()) != 0)
        return; // the target keeps its new data file without an ini; the next recovery tries again
    keepOperatorsThings(AWork / kFormerFolder, ATarget);
    fs::remove_all(AWork, ec);
}

// Renames AFrom to ATo; a name of the target folder that is taken gets "~2", "~3"… so that
// nothing of the operator's is put over another.
void moveBackFree(const fs::path& AFrom, const fs::path& AFolder)
{
    std::error_code ec;
    fs::path to = AFolder / AFrom.filename();
    for (int n = 2; fs::exists(fs::symlink_status(to, ec)); ++n)
        to = AFolder / (AFrom.filename().string() + "~" + std::to_string(n));
    renamePath(AFrom, to);
}

void keepOperatorsThings(const fs::path& AFormer, const fs::path& ATarget)
{
    std::error_code ec;
    for (const fs::directory_entry& e : entriesOf(AFormer)) {
        const std::string name = e.path().filename().string();
        const bool isFolder = e.is_directory(ec) && !e.is_symlink(ec);
        if (name == dataName() || name == iniName() || name == kChildrenOutMark || (isFolder && holdsDataSet(e.path())))
            continue;
        moveBackFree(e.path(), ATarget);
    }
}

// What a replacement that was killed left in its work folder: before its exchange the new
// data set and links to the target's other files (which the target still has); after it the
// former data set and the target's other folders not yet moved back. The target's own
// things go back where their names are free; the rest goes with the work folder.
void clearStaleWork(const fs::path& AWork, const fs::path& ATarget)
{
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(AWork, ec)))
        return;
    if (fs::is_directory(AWork / kFormerFolder, ec)) {
        // A replacement without a swap: its own recovery.
        recoverUnexchanged(AWork, ATarget);
        return;
    }
    if (fs::is_directory(ATarget, ec)) {
        for (const fs::directory_entry& e : entriesOf(AWork)) {
            const QString name = fsName(e.path());
            const bool isFolder = e.is_directory(ec) && !e.is_symlink(ec);
            if (isFolder ? holdsDataSet(e.path()) : isOwnFile(name))
                continue;
            if (!fs::exists(fs::symlink_status(ATarget / e.path().filename(), ec)))
                renamePath(e.path(), ATarget / e.path().filename());
        }
    }
    fs::remove_all(AWork, ec);
}

} // namespace

void replaceDataSetRenames(TReplaceRenameFunc AStep) { renameStep() = std::move(AStep); }

int fnCopyFileBlocks(const QString& AFromLocal, const QString& AToLocal)
{
    const int in = ::open(QFile::encodeName(AFromLocal).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return -1;
    const int out = ::open(QFile::encodeName(AToLocal).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (out < 0) {
        const int e = errno;
        ::close(in);
        return e;
    }
    std::vector<char> buffer(1 << 20);
    int err = 0;
    for (;;) {
        const ssize_t n = ::read(in, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n < 0)
                err = -1;
            break;
        }
        for (ssize_t done = 0; done < n && err == 0;) {
            const ssize_t w = ::write(out, buffer.data() + done, static_cast<size_t>(n - done));
            if (w < 0 && errno == EINTR)
                continue;
            if (w <= 0)
                err = w < 0 ? errno : ENOSPC;
            else
                done += w;
        }
        if (err != 0)
            break;
    }
    if (err == 0 && ::fsync(out) != 0)
        err = errno;
    ::close(in);
    if (::close(out) != 0 && err == 0)
        err = errno;
    return err;
}

QString fnReplaceWorkFolder(const QString& ATarget)
{
    const QString folder = fnExcludeDelimiter(ATarget);
    const qsizetype at = std::max(folder.lastIndexOf(QLatin1Char('/')), folder.lastIndexOf(QLatin1Char('\\')));
    return folder.left(at + 1) + QLatin1Char('~') + folder.mid(at + 1) + QStringLiteral(".paste");
}

namespace {

// The local path of ATarget and of its work folder; false for a path with no local form.
bool localWork(const QString& ATarget, fs::path& ATo, fs::path& AWork)
{
    const QString target = fnExcludeDelimiter(ATarget);
    const std::optional<QString> targetLocal = platform::toLocalPath(target);
    if (target.isEmpty() || !targetLocal)
        return false;
    ATo = fsPath(*targetLocal);
    AWork = ATo.parent_path() / ("~" + ATo.filename().string() + ".paste");
    return true;
}

} // namespace

void fnRecoverReplaceWork(const QString& ATarget)
{
    fs::path to, work;
    WorkLock lock;
    if (localWork(ATarget, to, work) && present(work) && lock.take(work))
        clearStaleWork(work, to);
}

void fnRemoveReplaceWork(const QString& ATarget)
{
    fs::path to, work;
    WorkLock lock;
    std::error_code ec;
    if (localWork(ATarget, to, work) && present(work) && lock.take(work))
        fs::remove_all(work, ec);
}

bool fnReplaceDataSet(const QString& ASource, const QString& ATarget, const TDataSetReplaceOptions& AOptions,
                      QString& AReason)
{
    AReason.clear();
    const QString source = fnExcludeDelimiter(ASource);
    const QString target = fnExcludeDelimiter(ATarget);
    const QString shownWork = fnReplaceWorkFolder(target);
    std::error_code ec;
    fs::path work;
    bool workMine = false;
    try {
        const std::optional<QString> sourceLocal = platform::toLocalPath(source);
        const std::optional<QString> targetLocal = platform::toLocalPath(target);
        if (!sourceLocal || !QFileInfo(*sourceLocal).isDir())
            failOn(source, ENOENT);
        if (!targetLocal)
            failOn(target, ENOENT);
        const fs::path from = fsPath(*sourceLocal);
        const fs::path to = fsPath(*targetLocal);
        if (!fs::is_regular_file(from / PrdDataFile.toStdString(), ec))
            throw EDataError(QStringLiteral(u"コピー元のデータ「%1」が見つかりません。")
                                 .arg(fnIncludeDelimiter(source) + PrdDataFile));

        if (AOptions.OnlyDataFile) {
            // One file: a copy under a work name in the target folder takes the data file's
            // name in one step.
            if (!fs::is_directory(to, ec))
                failOn(target, ENOENT);
            const fs::path temp = to / ("~" + PrdDataFile.toStdString() + ".paste_");
            fs::remove(temp, ec);
            try {
                copyFile(from / PrdDataFile.toStdString(), temp, fnIncludeDelimiter(target) + PrdDataFile);
                fs::rename(temp, to / PrdDataFile.toStdString(), ec);
                if (ec)
                    failOn(fnIncludeDelimiter(target) + PrdDataFile, ec.value());
            } catch (...) {
                fs::remove(temp, ec);
                throw;
            }
            return true;
        }

        work = to.parent_path() / ("~" + to.filename().string() + ".paste");
        WorkLock lock;
        if (!lock.take(work))
            throw EDataError(QStringLiteral(u"このデータには他のプログラムが貼り付けを行っています。") +
                             QLatin1Char('\r') + QStringLiteral(u"終わるのを待ってから、もう一度行って下さい。"));
        clearStaleWork(work, to);
        const fs::path parent = to.parent_path();
        if (!fs::is_directory(parent, ec))
            failOn(target, ENOENT);
        makeFolder(work, shownWork);
        workMine = true;
        lock.take(work);

        // The new data set under the work name: the source's data file and ini, and its
        // child data sets with theirs.
        const std::string data = PrdDataFile.toStdString();
        const std::string ini = iniFileName().toStdString();
        copyFile(from / data, work / data, target + QLatin1Char('\\') + PrdDataFile);
        if (fs::is_regular_file(from / ini, ec)) {
            copyFile(from / ini, work / ini, target + QLatin1Char('\\') + iniFileName());
            if (AOptions.StagedIni) {
                try {
                    AOptions.StagedIni(QFile::decodeName((work / ini).c_str()));
                } catch (const platform::OsError& e) {
                    throw EDataError(e.message());
                }
            }
        }
        for (const fs::directory_entry& e : fs::directory_iterator(from, ec)) {
            if (!e.is_directory(ec) || e.is_symlink(ec) || !holdsDataSet(e.path()))
                continue;
            const fs::path child = work / e.path().filename();
            const QString shown = target + QLatin1Char('\\') + fsName(e.path());
            makeFolder(child, shown);
            copyFile(e.path() / data, child / data, shown + QLatin1Char('\\') + PrdDataFile);
            if (fs::is_regular_file(e.path() / ini, ec))
                copyFile(e.path() / ini, child / ini, shown + QLatin1Char('\\') + iniFileName());
        }

        if (!fs::exists(fs::symlink_status(to, ec))) {
            // Nothing to keep: the work folder becomes the target.
            if (const int err = renamePath(work, to))
                failOn(target, err);
            workMine = false;
            return true;
        }

        // The target's other files come along (linked, so nothing is copied twice); its
        // other folders follow once the new data set stands.
        for (const fs::directory_entry& e : fs::directory_iterator(to, ec)) {
            const QString name = fsName(e.path());
            if (e.is_directory(ec) && !e.is_symlink(ec))
                continue;
            if (isOwnFile(name) || fs::exists(fs::symlink_status(work / e.path().filename(), ec)))
                continue;
            fs::create_hard_link(e.path(), work / e.path().filename(), ec);
            if (ec) {
                ec.clear();
                fs::copy(e.path(), work / e.path().filename(), fs::copy_options::copy_symlinks, ec);
                if (ec)
                    failOn(target + QLatin1Char('\\') + name, ec.value());
            }
        }

        if (exchangeFolders(work, to)) {
            // The new data set stands; the former one is in the work folder.
            lock.take(work);
            for (const fs::directory_entry& e : entriesOf(work))
                if (e.is_directory(ec) && !e.is_symlink(ec) && !holdsDataSet(e.path()))
                    moveBackFree(e.path(), to);
            fs::remove_all(work, ec);
            return true;
        }
        const int exchangeErrno = errno;
        if (exchangeErrno != EINVAL && exchangeErrno != ENOSYS && exchangeErrno != EOPNOTSUPP)
            failOn(target, exchangeErrno);

        // A file system that cannot swap two folders: the pieces one by one (see
        // recoverUnexchanged for the order and how a killed replacement is made whole).
        const fs::path old = work / kFormerFolder;
        makeFolder(old, shownWork);
        try {
            for (const fs::directory_entry& e : entriesOf(to))
                if (e.is_directory(ec) && !e.is_symlink(ec) && holdsDataSet(e.path()))
                    moveOrFail(e.path(), old / e.path().filename(), target);
            for (const fs::directory_entry& e : entriesOf(work))
                if (e.is_directory(ec) && !e.is_symlink(ec) && e.path() != old && present(to / e.path().filename()))
                    moveOrFail(to / e.path().filename(), old / e.path().filename(), target);
            {
                QFile mark(QFile::decodeName((old / kChildrenOutMark).c_str()));
                if (!mark.open(QIODevice::WriteOnly))
                    failOn(shownWork, EIO);
            }
            for (const fs::directory_entry& e : entriesOf(work))
                if (e.is_directory(ec) && !e.is_symlink(ec) && e.path() != old)
                    moveOrFail(e.path(), to / e.path().filename(), target);
            const QString shownIni = target + QLatin1Char('\\') + iniFileName();
            const QString shownData = target + QLatin1Char('\\') + PrdDataFile;
            if (present(to / ini))
                moveOrFail(to / ini, old / ini, shownIni);
            if (present(to / data)) {
                // The former data file stays whole in the work folder until the new one stands.
                fs::create_hard_link(to / data, old / data, ec);
                if (ec) {
                    ec.clear();
                    copyFile(to / data, old / data, shownWork);
                }
            }
            moveOrFail(work / data, to / data, shownData);
            if (present(work / ini))
                moveOrFail(work / ini, to / ini, shownIni);
            keepOperatorsThings(old, to);
        } catch (...) {
            // The former data set goes back; where even that fails, the work folder keeps
            // what the next replacement or the dialog's start needs to make the target whole.
            if (!undoUnexchanged(work, to))
                workMine = false;
            throw;
        }
        fs::remove_all(work, ec);
        return true;
    } catch (const EDataError& e) {
        AReason = e.text();
    } catch (const std::exception& e) {
        AReason = fnFileFailureReason(target, EIO) + QLatin1Char('\r') + platform::detailText(e);
    }
    if (workMine)
        fs::remove_all(work, ec);
    return false;
}
