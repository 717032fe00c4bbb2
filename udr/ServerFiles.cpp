/*
 * Checks and carries out file work on the server for the database's routines. Every path is first
 * parsed into components and refused if it is blank, relative, holds a NUL, or has "." or ".."
 * parts. Reads pass through checkRead, which keeps out /proc, /sys and /dev both as named and
 * after links are resolved. Changes pass through checkChange, which refuses the root, entries
 * directly under it, system folders and the database file named by the Guard. The mode entry
 * points answer false on a refusal or failure, while readFile and writeFile throw FileError with
 * the reason.
 */
#include "udr/ServerFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <vector>

namespace serverfiles {

namespace {

std::string osText(int err) { return std::error_code(err, std::generic_category()).message(); }

std::string quoted(std::string_view path) { return "\"" + std::string(path) + "\""; }

// A path taken apart into its components, or the reason it is refused.
struct Parsed {
    std::vector<std::string> parts;
    std::string path; // "/" followed by the components, single slashes, no trailing slash
    std::string refusal;
};

// Splits on '/' and drops empty components, so "/a//b/" gives parts {a, b} and path "/a/b", and
// "/" gives no parts and path "/". Leading blanks are kept, so " /a" is refused as not absolute.
Parsed parse(std::string_view p)
{
    Parsed r;
    if (p.find_first_not_of(" \t\r\n") == std::string_view::npos) {
        r.refusal = "the path is empty";
        return r;
    }
    if (p.find('\0') != std::string_view::npos) {
        r.refusal = "the path holds a NUL character";
        return r;
    }
    if (p.front() != '/') {
        r.refusal = "the path is not absolute";
        return r;
    }
    std::size_t pos = 0;
    while (pos < p.size()) {
        // When no slash is left, find gives npos and min clamps it to the end, so the last
        // component is taken and pos becomes size + 1, which ends the loop.
        const std::size_t end = std::min(p.find('/', pos), p.size());
        const std::string_view part = p.substr(pos, end - pos);
        if (part == "." || part == "..") {
            r.refusal = "the path holds a \".\" or \"..\" component";
            return r;
        }
        if (!part.empty())
            r.parts.emplace_back(part);
        pos = end + 1;
    }
    for (const std::string& part : r.parts)
        r.path += "/" + part;
    if (r.path.empty())
        r.path = "/";
    // The limit is measured on the normalized path, not on the text given; parts and path are
    // still filled when this refuses.
    if (r.path.size() >= PATH_MAX)
        r.refusal = "the path is too long";
    return r;
}

// Rebuilds the first `count` components: join({a, b, c}, 2) is "/a/b", and a count of 0 gives "/".
std::string join(const std::vector<std::string>& parts, std::size_t count)
{
    std::string s;
    for (std::size_t i = 0; i < count; ++i)
        s += "/" + parts[i];
    return s.empty() ? std::string("/") : s;
}

// Avoids "//" under the root; an empty part yields the folder with a trailing slash, which
// holdsDatabase uses as a prefix.
std::string appendPart(const std::string& folder, const std::string& part)
{
    return folder == "/" ? "/" + part : folder + "/" + part;
}

// An empty answer means realpath failed, for example because the path does not exist.
std::string resolved(const std::string& path)
{
    std::array<char, PATH_MAX> buf{};
    return ::realpath(path.c_str(), buf.data()) ? std::string(buf.data()) : std::string();
}

// The path with the links of its folders resolved and its last component as named. Folders
// that do not exist yet are kept as named below the deepest one that does.
std::string resolvedParent(const std::vector<std::string>& parts)
{
    if (parts.empty())
        return "/";
    // Starts from the parent of the last component and walks up until one resolves. With parts
    // {data, new, f} where /data links to /srv/data and /data/new is missing, the answer is
    // /srv/data/new/f. The last component is never resolved, so a link there is acted on itself,
    // not on its target.
    for (std::size_t n = parts.size() - 1;; --n) {
        std::string base = resolved(join(parts, n));
        if (!base.empty()) {
            for (std::size_t i = n; i < parts.size(); ++i)
                base = appendPart(base, parts[i]);
            return base;
        }
        if (n == 0)
            return join(parts, parts.size());
    }
}

// Only the first component is compared, so "/proc/x" is protected but "/procx" is not.
bool readProtected(const std::vector<std::string>& parts)
{
    static constexpr std::string_view folders[] = {"proc", "sys", "dev"};
    for (std::string_view f : folders)
        if (!parts.empty() && parts.front() == f)
            return true;
    return false;
}

// "/srv" is refused for having one component, "/srv/x" passes, and "/usr/local/x" is refused by
// its first component.
std::string changeRule(const std::vector<std::string>& parts)
{
    static constexpr std::string_view systemFolders[] = {"bin",    "boot", "dev", "etc",  "lib", "lib32", "lib64",
                                                         "libx32", "proc", "run", "sbin", "sys", "usr"};
    if (parts.size() < 2)
        return "the root and the entries directly under it are never changed";
    for (std::string_view f : systemFolders)
        if (parts.front() == f)
            return "system folders are never changed";
    return {};
}

// A checked path: the path to act on, or the reason it is refused.
struct Target {
    std::string path;
    std::string refusal;
};

// A path that does not resolve is answered as named, and the later open or stat reports it
// missing. A link such as /tmp/l pointing into /proc is refused by the second check.
Target checkRead(std::string_view path)
{
    const Parsed p = parse(path);
    if (!p.refusal.empty())
        return {{}, p.refusal};
    if (readProtected(p.parts))
        return {{}, "the system's device and process folders are never read"};
    const std::string real = resolved(p.path);
    if (real.empty())
        return {p.path, {}};
    const Parsed r = parse(real);
    if (!r.refusal.empty() || readProtected(r.parts))
        return {{}, "the path leads into the system's device and process folders"};
    return {r.path, {}};
}

// lstat on `path` so a link there is compared as itself, stat on `other` so the database file's
// own entry is used. Equal device and inode catch the same file reached through another name or a
// hard link.
bool sameEntry(const std::string& path, const std::string& other)
{
    struct stat a {};
    struct stat b {};
    return ::lstat(path.c_str(), &a) == 0 && ::stat(other.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}

// The rules run twice, on the path as named and on the path with its folders resolved, so /srv/l/x
// where /srv/l links to /etc is refused.
Target checkChange(std::string_view path, const Guard& guard)
{
    const Parsed p = parse(path);
    if (!p.refusal.empty())
        return {{}, p.refusal};
    if (std::string rule = changeRule(p.parts); !rule.empty())
        return {{}, rule};
    const Parsed r = parse(resolvedParent(p.parts));
    if (!r.refusal.empty())
        return {{}, r.refusal};
    if (std::string rule = changeRule(r.parts); !rule.empty())
        return {{}, "the path's folders lead there: " + rule};
    if (!guard.databaseFile.empty() && sameEntry(r.path, guard.databaseFile))
        return {{}, "it is the database file that runs the call"};
    return {r.path, {}};
}

// The prefix carries a trailing slash, so for folder /srv/db the database /srv/db/main.fdb matches
// but /srv/dbx/main.fdb does not.
bool holdsDatabase(const std::string& folder, const Guard& guard)
{
    if (guard.databaseFile.empty())
        return false;
    const std::string db = resolved(guard.databaseFile);
    const std::string dir = resolved(folder);
    return !db.empty() && !dir.empty() && db.compare(0, dir.size() + 1, appendPart(dir, "")) == 0;
}

// ASCII only, independent of the locale.
std::string upper(std::string_view s)
{
    std::string u(s);
    for (char& c : u)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return u;
}

// Expects a normalized absolute path: "/a" gives "/", "/a/b" gives "/a".
std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string nameOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// Owns one descriptor and closes it on reset or destruction; release hands it over without closing
// it.
class Fd {
public:
    explicit Fd(int fd = -1) : m_fd(fd) {}
    ~Fd() { reset(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return m_fd; }
    void reset()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }
    int release()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }

private:
    int m_fd;
};

// Opens a regular file for reading; the stat result in `st`.
int openRegular(const std::string& path, struct stat& st)
{
    // O_NONBLOCK keeps a FIFO from holding the server thread at open; it is refused below.
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    // Each throw closes the descriptor through Fd; release passes ownership to the caller only on
    // success.
    if (fd.get() < 0)
        throw FileError("cannot open " + quoted(path) + ": " + osText(errno));
    if (::fstat(fd.get(), &st) != 0)
        throw FileError("cannot read " + quoted(path) + ": " + osText(errno));
    if (!S_ISREG(st.st_mode))
        throw FileError(quoted(path) + " is not a regular file");
    return fd.release();
}

// Retries reads interrupted by a signal; an answer of 0 means the end of the file.
std::size_t readSome(int fd, char* buf, std::size_t size, const std::string& path)
{
    for (;;) {
        const ssize_t n = ::read(fd, buf, size);
        if (n >= 0)
            return static_cast<std::size_t>(n);
        if (errno != EINTR)
            throw FileError("cannot read " + quoted(path) + ": " + osText(errno));
    }
}

// Writes `source` into a temporary file beside `path`, then renames it to `path`.
void writeReplacing(const std::string& path, mode_t mode, const std::function<std::size_t(char*, std::size_t)>& source)
{
    // The temporary file sits in the target's folder, so the rename stays on one file system and
    // replaces the target in one step: readers see either the old file or the complete new one.
    const std::string folder = folderOf(path);
    std::string temp = appendPart(folder, ".velmar-part-XXXXXX");
    // mkostemp fills in the X's in `temp` and creates the file, so its generated name is what the
    // catch unlinks.
    Fd fd(::mkostemp(temp.data(), O_CLOEXEC));
    if (fd.get() < 0)
        throw FileError("cannot create a file in " + quoted(folder) + ": " + osText(errno));
    try {
        std::vector<char> buf(64 * 1024);
        for (;;) {
            // The source ends the data by answering 0.
            const std::size_t n = source(buf.data(), buf.size());
            if (n == 0)
                break;
            std::size_t done = 0;
            while (done < n) {
                const ssize_t w = ::write(fd.get(), buf.data() + done, n - done);
                if (w < 0 && errno == EINTR)
                    continue;
                // A write of zero bytes counts as a failure, so the loop cannot spin.
                if (w <= 0)
                    throw FileError("cannot write " + quoted(path) + ": " + osText(errno));
                done += static_cast<std::size_t>(w);
            }
        }
        // The mode is set and the data synced before the rename, so the name never shows a file
        // with partial content.
        if (::fchmod(fd.get(), mode) != 0 || ::fsync(fd.get()) != 0)
            throw FileError("cannot write " + quoted(path) + ": " + osText(errno));
        // release first so the catch does not close the descriptor a second time; close is checked
        // because it can report deferred write errors.
        if (::close(fd.release()) != 0)
            throw FileError("cannot write " + quoted(path) + ": " + osText(errno));
        if (::rename(temp.c_str(), path.c_str()) != 0)
            throw FileError("cannot store " + quoted(path) + ": " + osText(errno));
    } catch (...) {
        fd.reset();
        ::unlink(temp.c_str());
        throw;
    }
    // The new name is durable once its folder is synced; the file is complete either way.
    Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0)
        ::fsync(dir.get());
}

// A refused source or destination, or any FileError, answers false.
bool copyFile(std::string_view from, std::string_view to, const Guard& guard)
{
    const Target source = checkRead(from);
    Target dest = checkChange(to, guard);
    if (!source.refusal.empty() || !dest.refusal.empty())
        return false;
    struct stat dst {};
    // lstat, so a link to a folder is not taken as a folder. Into an existing folder, the file is
    // copied under the source's name, and that new path is checked again.
    if (::lstat(dest.path.c_str(), &dst) == 0 && S_ISDIR(dst.st_mode)) {
        dest = checkChange(appendPart(dest.path, nameOf(source.path)), guard);
        if (!dest.refusal.empty())
            return false;
    }
    try {
        struct stat st {};
        Fd in(openRegular(source.path, st));
        // Only the permission bits of the source are carried over.
        writeReplacing(dest.path, st.st_mode & 0777,
                       [&](char* buf, std::size_t size) { return readSome(in.get(), buf, size, source.path); });
        return true;
    } catch (const FileError&) {
        return false;
    }
}

// lstat, so a link is removed itself and its target is left alone; folders are refused.
bool deleteFile(std::string_view path, const Guard& guard)
{
    const Target t = checkChange(path, guard);
    struct stat st {};
    if (!t.refusal.empty() || ::lstat(t.path.c_str(), &st) != 0 || S_ISDIR(st.st_mode))
        return false;
    return ::unlink(t.path.c_str()) == 0;
}

// mkdir errors, such as a level that already exists, are ignored; the final stat alone decides the
// answer. For /srv/a/b it creates /srv/a, then /srv/a/b, each with 0777 reduced by the umask.
bool makeDirectory(std::string_view path, const Guard& guard)
{
    const Target t = checkChange(path, guard);
    if (!t.refusal.empty())
        return false;
    const Parsed p = parse(t.path);
    // Folders directly under the root are never created; they must be there already.
    for (std::size_t n = 2; n <= p.parts.size(); ++n)
        ::mkdir(join(p.parts, n).c_str(), 0777);
    struct stat st {};
    return ::stat(t.path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Removes the folder `name` of the open folder `parentFd` with everything in it. Links are
// removed, never followed; a folder of another file system (a mount point) stops it.
bool removeTree(int parentFd, const char* name, dev_t device)
{
    // openat with O_NOFOLLOW, relative to the open parent, so a name that is a link is not
    // followed. A device different from the top folder's stops the walk at a mount point.
    Fd fd(::openat(parentFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat st {};
    if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || st.st_dev != device)
        return false;
    DIR* dir = ::fdopendir(fd.get());
    if (!dir)
        return false;
    // fdopendir now owns the descriptor and closedir closes it.
    fd.release();
    bool ok = true;
    while (ok) {
        // errno is cleared so that a null from readdir can be told apart: the end of the folder or
        // an error.
        errno = 0;
        const dirent* e = ::readdir(dir);
        if (!e) {
            ok = errno == 0;
            break;
        }
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0)
            continue;
        struct stat est {};
        // The first entry that cannot be examined or removed stops the loop, and what is left
        // stays in place.
        if (::fstatat(::dirfd(dir), e->d_name, &est, AT_SYMLINK_NOFOLLOW) != 0)
            ok = false;
        else if (S_ISDIR(est.st_mode))
            ok = removeTree(::dirfd(dir), e->d_name, device);
        else
            ok = ::unlinkat(::dirfd(dir), e->d_name, 0) == 0;
    }
    ::closedir(dir);
    return ok && ::unlinkat(parentFd, name, AT_REMOVEDIR) == 0;
}

bool removeDirectory(std::string_view path, const Guard& guard)
{
    const Target t = checkChange(path, guard);
    struct stat st {};
    // Folders that hold the database file are refused, as well as links and anything that is not a
    // folder.
    if (!t.refusal.empty() || ::lstat(t.path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || holdsDatabase(t.path, guard))
        return false;
    Fd parent(::open(folderOf(t.path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return parent.get() >= 0 && removeTree(parent.get(), nameOf(t.path).c_str(), st.st_dev);
}

// stat follows links, so a link to a regular file counts as a file. A refused or missing path
// answers false.
bool isA(std::string_view path, mode_t kind)
{
    const Target t = checkRead(path);
    struct stat st {};
    return t.refusal.empty() && ::stat(t.path.c_str(), &st) == 0 && (st.st_mode & S_IFMT) == kind;
}

} // namespace

// An empty answer means the path may be read.
std::string refusalToRead(std::string_view path) { return checkRead(path).refusal; }

std::string refusalToChange(std::string_view path, const Guard& guard) { return checkChange(path, guard).refusal; }

// An unknown mode answers false; path2 is used only by FCOPY.
bool fileOperation(std::string_view mode, std::string_view path1, std::string_view path2, const Guard& guard)
{
    const std::string m = upper(mode);
    if (m == "FEXIST")
        return isA(path1, S_IFREG);
    if (m == "FCOPY")
        return copyFile(path1, path2, guard);
    if (m == "FDEL")
        return deleteFile(path1, guard);
    return false;
}

bool directoryTest(std::string_view mode, std::string_view path, const Guard& guard)
{
    const std::string m = upper(mode);
    if (m == "DEXIST")
        return isA(path, S_IFDIR);
    if (m == "MKDIR")
        return makeDirectory(path, guard);
    if (m == "RMDIR")
        return removeDirectory(path, guard);
    return false;
}

// Answers the name unchanged.
std::string longToShortFileName(std::string_view longName) { return std::string(longName); }

// Passes the file to `sink` in chunks of 32 KiB; what `sink` throws passes through, and the
// descriptor is still closed.
void readFile(std::string_view path, const std::function<void(const char*, std::size_t)>& sink)
{
    const Target t = checkRead(path);
    if (!t.refusal.empty())
        throw FileError("refused to read " + quoted(path) + ": " + t.refusal);
    struct stat st {};
    Fd fd(openRegular(t.path, st));
    std::vector<char> buf(32 * 1024);
    for (;;) {
        const std::size_t n = readSome(fd.get(), buf.data(), buf.size(), t.path);
        if (n == 0)
            break;
        sink(buf.data(), n);
    }
}

// The new file is always given mode 0600, whatever the file it replaces had. An existing folder is
// refused rather than written into, unlike FCOPY. A link at the target is replaced by the rename,
// not followed.
void writeFile(std::string_view path, const Guard& guard, const std::function<std::size_t(char*, std::size_t)>& source)
{
    const Target t = checkChange(path, guard);
    if (!t.refusal.empty())
        throw FileError("refused to write " + quoted(path) + ": " + t.refusal);
    struct stat st {};
    if (::lstat(t.path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        throw FileError(quoted(path) + " is a folder");
    writeReplacing(t.path, 0600, source);
}

} // namespace serverfiles
