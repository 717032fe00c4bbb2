// A data set put in the place of another, whole or not at all.
//
// The work folder "~<target>.paste" beside the target holds:
//   new/   the new data set as it is staged: its data file, its ini, its child data sets;
//   plan   written once new/ is complete: the children that come in and those that go;
//   old/   the former data set's ini and its child data sets, once they are moved out.
// The target's pieces are replaced in this order: the former children out to old/, the new
// children in, the former ini out to old/, the new data file over the former one (the
// point from which the replacement only completes), the new ini in. Until the new data file
// stands, the target's data file is the former one and its ini is the former one or none;
// after it, the ini is the new one or none. A killed replacement is undone or completed
// from what the work folder holds; the operator's files and folders are never touched.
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
#include <fstream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const char* const kNewFolder = "new";
const char* const kOldFolder = "old";
const char* const kPlanFile = "plan";
const char* const kPlanTemp = "plan.tmp";

fs::path fsPath(const QString& ALocal) { return fs::path(QFile::encodeName(ALocal).toStdString()); }
QString shown(const fs::path& APath) { return QFile::decodeName(APath.c_str()); }

QString iniFileName() { return QFileInfo(fnDataIniFileName(QStringLiteral("/x"))).fileName(); }
std::string dataName() { return PrdDataFile.toStdString(); }
std::string iniName() { return iniFileName().toStdString(); }

bool present(const fs::path& APath)
{
    std::error_code ec;
    return fs::exists(fs::symlink_status(APath, ec));
}

bool isFolder(const fs::path& APath)
{
    std::error_code ec;
    return fs::is_directory(fs::symlink_status(APath, ec));
}

[[noreturn]] void failOn(const QString& AShown, int AErrno) { throw EDataError(fnFileFailureReason(AShown, AErrno)); }

void copyFile(const fs::path& AFrom, const fs::path& ATo, const QString& AShownTo)
{
    const int err = fnCopyFileBlocks(shown(AFrom), shown(ATo));
    if (err < 0)
        throw EDataError(QStringLiteral(u"コピー元のファイル「%1」を読めません。").arg(shown(AFrom)));
    if (err > 0)
        failOn(AShownTo, err);
}

void makeFolders(const fs::path& AFolder, const QString& AShown)
{
    std::error_code ec;
    fs::create_directories(AFolder, ec);
    if (ec)
        failOn(AShown, ec.value());
}

// The lock a running replacement holds on its work folder, so that the recovery of another
// program (a dialog starting) leaves a live replacement alone; the kernel lets go of it when
// the program ends, also when it is killed.
class FileLocks {
public:
    FileLocks() = default;
    FileLocks(const FileLocks&) = delete;
    FileLocks& operator=(const FileLocks&) = delete;
    ~FileLocks()
    {
        for (const int fd : m_fds)
            ::close(fd);
    }
    // False when another open file of the system holds a lock that excludes this one.
    bool take(const fs::path& APath, int AHow, int AFlags = O_RDONLY)
    {
        const int fd = ::open(APath.c_str(), AFlags | O_CLOEXEC);
        if (fd < 0)
            return true; // nothing there to guard
        if (::flock(fd, AHow | LOCK_NB) != 0) {
            // Only a lock that another open file holds refuses; a file system without locks
            // (some shares) guards nothing, as the check before did not either.
            const bool held = errno == EWOULDBLOCK;
            ::close(fd);
            return !held;
        }
        m_fds.push_back(fd);
        return true;
    }

private:
    std::vector<int> m_fds;
};

bool lockWork(FileLocks& ALocks, const fs::path& AWork) { return ALocks.take(AWork, LOCK_EX, O_RDONLY | O_DIRECTORY); }

TReplaceRenameFunc& renameStep()
{
    static TReplaceRenameFunc step;
    return step;
}

// Every rename of a replacement goes through here: 0 or the system's error number. A
// rename never replaces a folder, and never a file but the data file it is meant to.
int renamePath(const fs::path& AFrom, const fs::path& ATo)
{
    const QString from = shown(AFrom);
    const QString to = shown(ATo);
    if (renameStep())
        return renameStep()(from, to, false);
    return ::rename(AFrom.c_str(), ATo.c_str()) == 0 ? 0 : errno;
}

// --- Removing only what the replacement made --------------------------------------------------

bool removeTreeHere(const fs::path& APath) { return fnRemoveTreeOnOneDevice(shown(APath)); }

// A folder removed when it is empty (false when it still holds something).
bool removeEmpty(const fs::path& AFolder) { return !present(AFolder) || ::rmdir(AFolder.c_str()) == 0; }

// The folders between ABase and the relative folder ARelative, from the innermost up,
// removed where they are empty.
void removeEmptyParents(const fs::path& ABase, const fs::path& ARelative)
{
    for (fs::path p = ARelative.parent_path(); !p.empty(); p = p.parent_path())
        if (::rmdir((ABase / p).c_str()) != 0)
            return;
}

// --- The plan ------------------------------------------------------------------------------

struct Plan {
    std::vector<fs::path> in;  // the new children, relative to the target
    std::vector<fs::path> out; // the former children, relative to the target
};

void writePlan(const fs::path& AWork, const Plan& APlan, const QString& AShownWork)
{
    const fs::path temp = AWork / kPlanTemp;
    {
        std::ofstream f(temp, std::ios::binary | std::ios::trunc);
        for (const fs::path& p : APlan.in)
            f << "in\t" << p.string() << '\n';
        for (const fs::path& p : APlan.out)
            f << "out\t" << p.string() << '\n';
        f.flush();
        if (!f)
            failOn(AShownWork, ENOSPC);
    }
    const int fd = ::open(temp.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
    if (const int err = renamePath(temp, AWork / kPlanFile))
        failOn(AShownWork, err);
}

std::optional<Plan> readPlan(const fs::path& AWork)
{
    std::ifstream f(AWork / kPlanFile, std::ios::binary);
    if (!f)
        return std::nullopt;
    Plan plan;
    std::string line;
    while (std::getline(f, line)) {
        const std::size_t tab = line.find('\t');
        if (tab == std::string::npos)
            continue;
        const std::string kind = line.substr(0, tab);
        const fs::path name = line.substr(tab + 1);
        if (kind == "in")
            plan.in.push_back(name);
        else if (kind == "out")
            plan.out.push_back(name);
    }
    return plan;
}

// --- Undo, completion and the work folder's removal -------------------------------------------

QString keptText(const fs::path& AWork)
{
    return QStringLiteral(u"作業フォルダ「%1」に残ったファイルがあるため、作業フォルダは削除せずに残しました。")
        .arg(shown(AWork));
}

const QString kNotWholeMark = QStringLiteral(u"貼り付け先のデータは完全ではありません。");

QString notWholeText(const fs::path& AWork)
{
    return QStringLiteral(u"貼り付け先のデータを元に戻せなかったため、") + kNotWholeMark + QLatin1Char('\r') +
           QStringLiteral(u"元のデータのファイルは作業フォルダ「%1」にあります。").arg(shown(AWork / kOldFolder));
}

QString incompleteText(const fs::path& AWork)
{
    return QStringLiteral(u"データは貼り付けられましたが、その一部が作業フォルダ「%1」に残っているため、")
               .arg(shown(AWork)) +
           kNotWholeMark;
}

// The work folder removed with what the replacement put in it: the staged copies (new/),
// the former data set's pieces in old/ (once the new data set stands, or AOldGoes), the
// plan. False, with the folder kept, when something else is in it or something of it could
// not be removed.
bool removeWork(const fs::path& AWork, const Plan& APlan, bool AOldGoes)
{
    bool whole = true;
    const fs::path fresh = AWork / kNewFolder;
    if (present(fresh)) {
        for (const fs::path& c : APlan.in) {
            whole = removeTreeHere(fresh / c) && whole;
            removeEmptyParents(fresh, c);
        }
        ::unlink((fresh / dataName()).c_str());
        ::unlink((fresh / iniName()).c_str());
        whole = removeEmpty(fresh) && whole;
    }
    const fs::path old = AWork / kOldFolder;
    if (present(old) && AOldGoes) {
        for (const fs::path& c : APlan.out) {
            whole = removeTreeHere(old / c) && whole;
            removeEmptyParents(old, c);
        }
        ::unlink((old / iniName()).c_str());
    }
    whole = removeEmpty(old) && whole;
    ::unlink((AWork / kPlanTemp).c_str());
    if (!whole)
        return false; // the plan stays, so that a later recovery knows the pieces
    ::unlink((AWork / kPlanFile).c_str());
    return removeEmpty(AWork);
}

// The former data set put back in ATarget from AWork's old/ (the new pieces go back into
// new/). False when a step failed: what is left is still a state the next recovery undoes.
bool undo(const fs::path& AWork, const fs::path& ATarget, const Plan& APlan)
{
    const fs::path fresh = AWork / kNewFolder;
    const fs::path old = AWork / kOldFolder;
    bool whole = true;
    if (present(old / iniName()) && !present(ATarget / iniName()))
        whole = renamePath(old / iniName(), ATarget / iniName()) == 0 && whole;
    // A new child in the target goes back first, so that its name is free for a former one.
    for (const fs::path& c : APlan.in) {
        if (!present(ATarget / c) || present(fresh / c))
            continue;
        std::error_code ec;
        fs::create_directories((fresh / c).parent_path(), ec);
        whole = renamePath(ATarget / c, fresh / c) == 0 && whole;
    }
    for (const fs::path& c : APlan.out) {
        if (!present(old / c))
            continue;
        if (present(ATarget / c)) {
            whole = false;
            continue;
        }
        std::error_code ec;
        fs::create_directories((ATarget / c).parent_path(), ec);
        if (renamePath(old / c, ATarget / c) == 0)
            removeEmptyParents(old, c);
        else
            whole = false;
    }
    return whole;
}

// The new data set completed in ATarget once its data file stands: the new ini and any new
// child still in new/ go in. False when a step failed (the next recovery tries again).
bool complete(const fs::path& AWork, const fs::path& ATarget, const Plan& APlan)
{
    const fs::path fresh = AWork / kNewFolder;
    bool whole = true;
    for (const fs::path& c : APlan.in) {
        if (!present(fresh / c))
            continue;
        if (present(ATarget / c)) {
            whole = false;
            continue;
        }
        std::error_code ec;
        fs::create_directories((ATarget / c).parent_path(), ec);
        whole = renamePath(fresh / c, ATarget / c) == 0 && whole;
    }
    if (present(fresh / iniName())) {
        if (present(ATarget / iniName()))
            whole = renamePath(ATarget / iniName(), AWork / kOldFolder / iniName()) == 0 && whole;
        whole = renamePath(fresh / iniName(), ATarget / iniName()) == 0 && whole;
    }
    return whole;
}

// What a killed or failed replacement left in AWork made whole.
TReplaceRecovery recoverWork(const fs::path& AWork, const fs::path& ATarget, QString* AReason)
{
    const std::optional<Plan> plan = readPlan(AWork);
    if (!plan) {
        // Killed while staging: nothing of the target was touched yet, and new/ holds only
        // the replacement's own copies.
        removeTreeHere(AWork / kNewFolder);
        if (removeWork(AWork, Plan{}, false))
            return TReplaceRecovery::Undone;
        if (AReason)
            *AReason = keptText(AWork);
        return TReplaceRecovery::Kept;
    }
    const bool committed = !present(AWork / kNewFolder / dataName());
    const bool whole = committed ? complete(AWork, ATarget, *plan) : undo(AWork, ATarget, *plan);
    if (!whole) {
        if (AReason)
            *AReason = committed ? incompleteText(AWork) : notWholeText(AWork);
        return TReplaceRecovery::Kept;
    }
    if (!removeWork(AWork, *plan, committed)) {
        if (AReason)
            *AReason = keptText(AWork);
        return TReplaceRecovery::Kept;
    }
    return committed ? TReplaceRecovery::Completed : TReplaceRecovery::Undone;
}

// --- The checks before anything is touched -----------------------------------------------------

// A relative folder name that stays below its base: no "..", not absolute, not empty.
std::optional<fs::path> childName(const QString& AName)
{
    QString name = AName;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (name.endsWith(QLatin1Char('/')))
        name.chop(1);
    const fs::path p = fs::path(QFile::encodeName(name).toStdString()).lexically_normal();
    if (p.empty() || p.is_absolute() || p.string() == ".")
        return std::nullopt;
    for (const fs::path& part : p)
        if (part == "..")
            return std::nullopt;
    return p;
}

// Whether APath is the folder AFolder or lies below it: by the folders' identity on the disk
// where AFolder exists (a share that ignores case, a link, another spelling), else by their
// canonical forms.
bool inside(const fs::path& APath, const fs::path& AFolder)
{
    std::error_code ec;
    fs::path path = fs::weakly_canonical(APath, ec);
    if (ec)
        path = APath.lexically_normal();
    struct stat folder {};
    if (::stat(AFolder.c_str(), &folder) != 0) {
        ec.clear();
        fs::path f = fs::weakly_canonical(AFolder, ec);
        if (ec)
            f = AFolder.lexically_normal();
        const fs::path rest = path.lexically_relative(f);
        return !rest.empty() && *rest.begin() != "..";
    }
    for (fs::path p = path;; p = p.parent_path()) {
        struct stat st {};
        if (::stat(p.c_str(), &st) == 0 && st.st_dev == folder.st_dev && st.st_ino == folder.st_ino)
            return true;
        if (p.empty() || p == p.parent_path())
            return false;
    }
}

bool sameFolder(const fs::path& A, const fs::path& B) { return inside(A, B) && inside(B, A); }

const QString kInUse =
    QStringLiteral(u"このデータは他のプログラムまたは他のオペレータが開いているため、貼り付けは行えません。");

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

// The copy of a data file that takes the data file's name in one step (a distributed child's
// paste).
fs::path dataFileTemp(const fs::path& AFolder) { return AFolder / ("~" + dataName() + ".paste_"); }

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

TReplaceRecovery fnRecoverReplaceWork(const QString& ATarget, QString* AReason)
{
    fs::path to, work;
    FileLocks lock;
    if (AReason)
        AReason->clear();
    if (!localWork(ATarget, to, work))
        return TReplaceRecovery::None;
    // The copy a killed child paste left beside the data file goes, unless a paste that is
    // still running (or a program that has the data set open) holds the data file.
    if (const fs::path temp = dataFileTemp(to); present(temp) && present(to / dataName())) {
        FileLocks held;
        if (held.take(to / dataName(), LOCK_EX))
            ::unlink(temp.c_str());
    }
    if (!present(work) || !lockWork(lock, work))
        return TReplaceRecovery::None;
    // A target folder the operator has removed meanwhile gets nothing put back into it.
    if (!isFolder(to))
        return TReplaceRecovery::None;
    return recoverWork(work, to, AReason);
}

void fnRemoveReplaceWork(const QString& ATarget)
{
    fs::path to, work;
    FileLocks lock;
    if (!localWork(ATarget, to, work) || !present(work) || !lockWork(lock, work))
        return;
    if (isFolder(to)) {
        recoverWork(work, to, nullptr);
        return;
    }
    // The data set was deleted: its former pieces go with the copies.
    const std::optional<Plan> plan = readPlan(work);
    if (!plan)
        removeTreeHere(work / kNewFolder);
    removeWork(work, plan.value_or(Plan{}), true);
}

bool fnReplaceDataSet(const QString& ASource, const QString& ATarget, const TDataSetReplaceOptions& AOptions,
                      QString& AReason, bool* ATargetAsItWas)
{
    AReason.clear();
    if (ATargetAsItWas)
        *ATargetAsItWas = true;
    bool notWhole = false;
    const QString source = fnExcludeDelimiter(ASource);
    const QString target = fnExcludeDelimiter(ATarget);
    const QString shownWork = fnReplaceWorkFolder(target);
    const QString shownData = target + QLatin1Char('\\') + PrdDataFile;
    const QString shownIni = target + QLatin1Char('\\') + iniFileName();
    std::error_code ec;
    fs::path work;
    bool madeWork = false; // this replacement made the work folder (another's is never touched)
    bool staging = false;  // the work folder holds only this replacement's copies
    bool madeTarget = false;
    fs::path to;
    Plan plan;
    try {
        const std::optional<QString> sourceLocal = platform::toLocalPath(source);
        const std::optional<QString> targetLocal = platform::toLocalPath(target);
        if (!sourceLocal || !QFileInfo(*sourceLocal).isDir())
            failOn(source, ENOENT);
        if (!targetLocal)
            failOn(target, ENOENT);
        const fs::path from = fsPath(*sourceLocal);
        to = fsPath(*targetLocal);
        const std::string data = dataName();
        const std::string ini = iniName();
        if (!fs::is_regular_file(from / data, ec))
            throw EDataError(QStringLiteral(u"コピー元のデータ「%1」が見つかりません。")
                                 .arg(fnIncludeDelimiter(source) + PrdDataFile));

        FileLocks locks;
        if (AOptions.OnlyDataFile) {
            // One file: a copy under a work name in the target folder takes the data file's
            // name in one step.
            if (!fs::is_directory(to, ec))
                failOn(target, ENOENT);
            if (!locks.take(to / data, LOCK_EX) || !locks.take(from / data, LOCK_SH))
                throw EDataError(kInUse);
            const fs::path temp = dataFileTemp(to);
            fs::remove(temp, ec);
            try {
                copyFile(from / data, temp, shownData);
                if (const int err = renamePath(temp, to / data))
                    failOn(shownData, err);
            } catch (...) {
                fs::remove(temp, ec);
                throw;
            }
            return true;
        }

        // A work folder a killed replacement left is made whole first.
        work = to.parent_path() / ("~" + to.filename().string() + ".paste");
        FileLocks workLock;
        if (!lockWork(workLock, work))
            throw EDataError(QStringLiteral(u"このデータには他のプログラムが貼り付けを行っています。") +
                             QLatin1Char('\r') + QStringLiteral(u"終わるのを待ってから、もう一度行って下さい。"));
        if (present(work)) {
            QString kept;
            if (isFolder(to) && recoverWork(work, to, &kept) == TReplaceRecovery::Kept) {
                notWhole = kept.contains(kNotWholeMark);
                throw EDataError(kept);
            }
            if (present(work))
                throw EDataError(keptText(work));
        }
        // What the target folder holds that is not its own: the source, another data set.
        std::vector<fs::path> ownChildren;
        for (const QString& c : AOptions.TargetChildren)
            if (const std::optional<fs::path> name = childName(c))
                ownChildren.push_back(to / *name);
        if (inside(from, to) || inside(to, from))
            throw EDataError(QStringLiteral(u"貼付先にコピー元のパスが含まれています。処理を中断します。"));
        for (const QString& other : AOptions.OtherDataSets) {
            const std::optional<QString> local = platform::toLocalPath(fnExcludeDelimiter(other));
            if (!local || local->isEmpty())
                continue;
            const fs::path folder = fsPath(*local);
            if (!inside(folder, to) || sameFolder(folder, to))
                continue;
            bool own = false;
            for (const fs::path& child : ownChildren)
                own = own || inside(folder, child);
            if (!own)
                throw EDataError(
                    QStringLiteral(
                        u"貼り付け先のフォルダの中に他のデータのフォルダ「%1」があるため、貼り付けは行えません。")
                        .arg(fnExcludeDelimiter(other)));
        }

        // The children: those of the source that come (their names not taken in the target by
        // anything but a child that goes), those of the target that go.
        for (const QString& c : AOptions.TargetChildren)
            if (const std::optional<fs::path> name = childName(c); name && isFolder(to / *name))
                plan.out.push_back(*name);
        for (const QString& c : AOptions.SourceChildren) {
            const std::optional<fs::path> name = childName(c);
            if (!name || !fs::is_regular_file(from / *name / data, ec))
                continue;
            bool goes = false;
            for (const fs::path& out : plan.out)
                goes = goes || out == *name;
            // A name taken by a folder that stays, or lying in a child that goes, is refused.
            bool clash = present(to / *name) && !goes;
            for (const fs::path& out : plan.out)
                clash = clash || (out != *name && inside(to / *name, to / out));
            if (clash)
                throw EDataError(
                    QStringLiteral(
                        u"貼り付け先のフォルダに「%"
                        u"1」があるため、貼り付けは行えません。名前を変えるか移動してから、もう一度行って下さい。")
                        .arg(shown(to / *name)));
            plan.in.push_back(*name);
        }

        // Nobody may have the target (or a child that goes) open while its files are replaced,
        // nor the source while it is read: the engine that has a database open holds its
        // file's lock, and an engine that opens it while these are held is refused.
        if (!locks.take(to / data, LOCK_EX) || !locks.take(from / data, LOCK_SH))
            throw EDataError(kInUse);
        for (const fs::path& c : plan.out)
            if (!locks.take(to / c / data, LOCK_EX))
                throw EDataError(kInUse);
        for (const fs::path& c : plan.in)
            if (!locks.take(from / c / data, LOCK_SH))
                throw EDataError(kInUse);

        if (!fs::is_directory(to.parent_path(), ec))
            failOn(target, ENOENT);
        if (!present(to)) {
            makeFolders(to, target);
            madeTarget = true;
        }

        // The new data set staged in new/.
        const fs::path fresh = work / kNewFolder;
        const fs::path old = work / kOldFolder;
        if (::mkdir(work.c_str(), 0700) != 0)
            failOn(shownWork, errno);
        madeWork = true;
        staging = true;
        lockWork(workLock, work);
        makeFolders(fresh, shownWork);
        copyFile(from / data, fresh / data, shownData);
        if (fs::is_regular_file(from / ini, ec)) {
            copyFile(from / ini, fresh / ini, shownIni);
            if (AOptions.StagedIni) {
                try {
                    AOptions.StagedIni(shown(fresh / ini));
                } catch (const platform::OsError& e) {
                    throw EDataError(e.message());
                }
            }
        }
        for (const fs::path& c : plan.in) {
            const QString shownChild = target + QLatin1Char('\\') + shown(c);
            makeFolders(fresh / c, shownChild);
            copyFile(from / c / data, fresh / c / data, shownChild + QLatin1Char('\\') + PrdDataFile);
            if (fs::is_regular_file(from / c / ini, ec))
                copyFile(from / c / ini, fresh / c / ini, shownChild + QLatin1Char('\\') + iniFileName());
        }
        makeFolders(old, shownWork);
        writePlan(work, plan, shownWork);
        staging = false;

        // The pieces take their places; a failure before the new data file stands puts the
        // former ones back.
        try {
            for (const fs::path& c : plan.out) {
                makeFolders((old / c).parent_path(), shownWork);
                if (const int err = renamePath(to / c, old / c))
                    failOn(target + QLatin1Char('\\') + shown(c), err);
            }
            for (const fs::path& c : plan.in) {
                makeFolders((to / c).parent_path(), target);
                if (const int err = renamePath(fresh / c, to / c))
                    failOn(target + QLatin1Char('\\') + shown(c), err);
            }
            if (present(to / ini))
                if (const int err = renamePath(to / ini, old / ini))
                    failOn(shownIni, err);
            if (const int err = renamePath(fresh / data, to / data))
                failOn(shownData, err);
        } catch (const EDataError& e) {
            if (!undo(work, to, plan)) {
                // The work folder keeps what the next recovery needs.
                madeWork = false;
                notWhole = true;
                throw EDataError(e.text() + QLatin1Char('\r') + notWholeText(work));
            }
            throw;
        }
        // The new data file stands: from here on the replacement only completes.
        if (present(fresh / ini)) {
            if (const int err = renamePath(fresh / ini, to / ini)) {
                // The next recovery (the dialog's start, the next paste) puts it in.
                AReason = fnFileFailureReason(shownIni, err) + QLatin1Char('\r') + incompleteText(work);
                if (ATargetAsItWas)
                    *ATargetAsItWas = false;
                return false;
            }
        }
        if (!removeWork(work, plan, true))
            AReason = keptText(work);
        return true;
    } catch (const EDataError& e) {
        AReason = e.text();
    } catch (const std::exception& e) {
        AReason = fnFileFailureReason(target, EIO) + QLatin1Char('\r') + platform::detailText(e);
    }
    if (madeWork && present(work)) {
        // While staging, new/ holds only this replacement's copies.
        if (staging)
            removeTreeHere(work / kNewFolder);
        removeWork(work, plan, false);
    }
    if (madeTarget)
        removeEmpty(to);
    if (ATargetAsItWas)
        *ATargetAsItWas = !notWhole;
    return false;
}
