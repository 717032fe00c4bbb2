// The test programs' main(): the pinned environment, the run folders and the application.
#include "ui/kit/ScreenDefaults.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include <signal.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

void setDefault(const char* name, const char* value) { setenv(name, value, 0); }

// The folder of one run of a test program: "<program>-<pid>" below a base folder, made
// with mode 0700.
std::string runName(const char* argv0)
{
    return fs::path(argv0).filename().string() + '-' + std::to_string(::getpid());
}

bool processRuns(long pid) { return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH; }

// The mount points at or below `folder`, as the kernel lists them now.
std::vector<std::string> mountsBelow(const fs::path& folder)
{
    std::vector<std::string> points;
    std::ifstream mounts("/proc/self/mounts");
    std::string device, point, rest;
    const std::string prefix = folder.string() + '/';
    while (mounts >> device >> point && std::getline(mounts, rest))
        if (point == folder.string() || point.compare(0, prefix.size(), prefix) == 0)
            points.push_back(point);
    return points;
}

// Removes a leftover folder whole: a small disk a test mounted in it is unmounted, and a
// folder a test made immutable loses the mark, so that nothing stays behind. The removal
// never crosses into another file system: a folder with a disk that would not unmount is
// left as it is.
void removeLeftover(const fs::path& folder)
{
    for (const std::string& point : mountsBelow(folder))
        ::umount2(point.c_str(), MNT_DETACH);
    if (!mountsBelow(folder).empty())
        return;
    std::error_code ec;
    fs::remove_all(folder, ec);
    if (ec && fs::exists(folder)) {
        const std::string command = "chattr -R -i '" + folder.string() + "' >/dev/null 2>&1";
        if (std::system(command.c_str()) == 0)
            fs::remove_all(folder, ec);
    }
}

// The run folders of runs that are over ("<program>-<pid>" whose process has gone: a run
// killed half way) are removed; a running one is never touched.
void removeLeftoverRuns(const fs::path& base)
{
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(base, ec)) {
        const std::string name = entry.path().filename().string();
        const std::size_t dash = name.rfind('-');
        if (dash == std::string::npos || dash + 1 == name.size() ||
            name.find_first_not_of("0123456789", dash + 1) != std::string::npos)
            continue;
        const long pid = std::strtol(name.c_str() + dash + 1, nullptr, 10);
        if (pid == ::getpid() || !processRuns(pid))
            removeLeftover(entry.path());
    }
}

fs::path makeRunFolder(const fs::path& base, const std::string& name)
{
    fs::create_directories(base);
    removeLeftoverRuns(base);
    const fs::path folder = base / name;
    fs::create_directories(folder);
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace);
    return folder;
}

// Removes this run's folders when the program ends normally.
struct RunFolders {
    std::vector<fs::path> folders;
    ~RunFolders()
    {
        for (const fs::path& f : folders)
            removeLeftover(f);
    }
};

// The environment every test runs in, whether started by CTest or by hand: a pinned
// time zone and a UTF-8 locale (the database client needs it for non-ASCII file names),
// the offscreen Qt platform, the folders of the run (temporary files, the engine's locks,
// server databases), and where the project's private server lives.
void pinEnvironment(const char* argv0, RunFolders& runs)
{
    setenv("TZ", "Asia/Tokyo", 1);
    tzset();
    setenv("LC_ALL", "C.UTF-8", 1);
    setenv("LANG", "C.UTF-8", 1);
    std::setlocale(LC_ALL, "");
    setDefault("QT_QPA_PLATFORM", "offscreen");
    setDefault("VELMAR_SOURCE_DIR", VELMAR_SOURCE_DIR);
    setDefault("VELMAR_BINARY_DIR", VELMAR_BINARY_DIR);
    setDefault("VELMAR_FBSERVER_DIR", VELMAR_FBSERVER_DIR);
    setDefault("VELMAR_FBSERVER_PORT", VELMAR_FBSERVER_PORT);
    setDefault("VELMAR_FBSERVER", "127.0.0.1/" VELMAR_FBSERVER_PORT);
    setDefault("VELMAR_FBSERVER_PASSWORD", "vondelrip");
    // A runtime folder per test program, whatever the session has: the named locks and
    // the caller sockets of the programs that one test program starts must not meet those
    // of another test program running beside it, nor of a wizard the user runs.
    // Private, as a runtime folder must be (Qt refuses to trust one that others may read).
    const fs::path runtime = fs::path(VELMAR_BINARY_DIR "/runtime") / fs::path(argv0).filename();
    fs::create_directories(runtime);
    fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    // The temporary folders of this run (every QTemporaryDir and testkit::TempDir) and its
    // database folders on the private server live in folders of the run's own, so that
    // whatever a run killed half way leaves behind is removed by the next run.
    const std::string name = runName(argv0);
    const fs::path temp = makeRunFolder(VELMAR_BINARY_DIR "/testtmp", name);
    setenv("TMPDIR", temp.c_str(), 1);
    runs.folders.push_back(temp);
    // The embedded engine's lock files too: a process killed while it held a mutex in them
    // would stop every later run that shared them. The programs a test starts share the
    // folder of the run that started them (they open the same databases).
    const fs::path lock = temp / "fblock";
    fs::create_directories(lock);
    setDefault("FIREBIRD_LOCK", lock.c_str());
    setenv("VELMAR_TEST_RUN", name.c_str(), 1);
    const char* server = std::getenv("VELMAR_FBSERVER_DIR");
    runs.folders.push_back(makeRunFolder(fs::path(server) / "runs", name));
}

} // namespace

int main(int argc, char** argv)
{
    // Declared before the application, so that the folders go after everything in them.
    RunFolders runs;
    pinEnvironment(argv[0], runs);
    QApplication app(argc, argv);
    // A test program has screens: its message boxes, folder dialogs and password prompt
    // are the plain ones unless a test scripts them.
    installScreenDefaults();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
