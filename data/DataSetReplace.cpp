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

// Renames AFrom to ATo; a name of the target folder that is taken gets "~2", "~3"… so that
// nothing of the operator's is put over another.
void moveBackFree(const fs::path& AFrom, const fs::path& AFolder)
{
    std::error_code ec;
    fs::path to = AFolder / AFrom.filename();
    for (int n = 2; fs::exists(fs::symlink_status(to, ec)); ++n)
        to = AFolder / (AFrom.filename().string() + "~" + std::to_string(n));
    fs::rename(AFrom, to, ec);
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
    if (fs::is_directory(ATarget, ec)) {
        for (const fs::directory_entry& e : entriesOf(AWork)) {
            const QString name = fsName(e.path());
            const bool isFolder = e.is_directory(ec) && !e.is_symlink(ec);
            if (isFolder ? holdsDataSet(e.path()) : isOwnFile(name))
                continue;
            if (!fs::exists(fs::symlink_status(ATarget / e.path().filename(), ec)))
                fs::rename(e.path(), ATarget / e.path().filename(), ec);
        }
    }
    fs::remove_all(AWork, ec);
}

// Swaps two folders in one step; false (errno set) where the file system cannot.
bool exchangeFolders(const fs::path& A, const fs::path& B)
{
    return ::renameat2(AT_FDCWD, A.c_str(), AT_FDCWD, B.c_str(), RENAME_EXCHANGE) == 0;
}

} // namespace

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
        clearStaleWork(work, to);
        const fs::path parent = to.parent_path();
        if (!fs::is_directory(parent, ec))
            failOn(target, ENOENT);
        makeFolder(work, shownWork);
        workMine = true;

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
            fs::rename(work, to, ec);
            if (ec)
                failOn(target, ec.value());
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
            for (const fs::directory_entry& e : entriesOf(work))
                if (e.is_directory(ec) && !e.is_symlink(ec) && !holdsDataSet(e.path()))
                    moveBackFree(e.path(), to);
            fs::remove_all(work, ec);
            return true;
        }
        const int exchangeErrno = errno;
        if (exchangeErrno != EINVAL && exchangeErrno != ENOSYS && exchangeErrno != EOPNOTSUPP)
            failOn(target, exchangeErrno);

        // A file system that cannot swap two folders: the pieces one by one, the children
        // first and the data file last, each in one step.
        const fs::path old = work / "~old";
        makeFolder(old, shownWork);
        struct Moved {
            fs::path from, to;
        };
        std::vector<Moved> moved;
        auto move = [&](const fs::path& a, const fs::path& b, const QString& shown) {
            fs::rename(a, b, ec);
            if (ec)
                failOn(shown, ec.value());
            moved.push_back({a, b});
        };
        try {
            for (const fs::directory_entry& e : entriesOf(to))
                if (e.is_directory(ec) && !e.is_symlink(ec) && holdsDataSet(e.path()))
                    move(e.path(), old / e.path().filename(), target);
            for (const fs::directory_entry& e : entriesOf(work)) {
                if (!e.is_directory(ec) || e.path() == old)
                    continue;
                if (fs::exists(fs::symlink_status(to / e.path().filename(), ec)))
                    move(to / e.path().filename(), old / e.path().filename(), target);
                move(e.path(), to / e.path().filename(), target);
            }
            if (fs::exists(work / ini, ec)) {
                if (fs::exists(to / ini, ec))
                    fs::copy_file(to / ini, old / ini, ec);
                move(work / ini, to / ini, target + QLatin1Char('\\') + iniFileName());
            }
            move(work / data, to / data, target + QLatin1Char('\\') + PrdDataFile);
        } catch (...) {
            for (auto it = moved.rbegin(); it != moved.rend(); ++it)
                fs::rename(it->to, it->from, ec);
            if (fs::exists(old / ini, ec))
                fs::rename(old / ini, to / ini, ec);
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
