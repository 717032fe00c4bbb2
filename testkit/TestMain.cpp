#include <QApplication>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

namespace {

void setDefault(const char* name, const char* value)
{
    setenv(name, value, 0);
}

// The environment every test runs in, whether started by CTest or by hand: a pinned
// time zone and a UTF-8 locale (the database client needs it for non-ASCII file names),
// the offscreen Qt platform, the engine's lock folder in the build tree, and where the
// project's private server lives.
void pinEnvironment(const char* argv0)
{
    setenv("TZ", "Asia/Tokyo", 1);
    tzset();
    setenv("LC_ALL", "C.UTF-8", 1);
    setenv("LANG", "C.UTF-8", 1);
    std::setlocale(LC_ALL, "");
    setDefault("QT_QPA_PLATFORM", "offscreen");
    setDefault("VELMAR_SOURCE_DIR", VELMAR_SOURCE_DIR);
    setDefault("VELMAR_BINARY_DIR", VELMAR_BINARY_DIR);
    setDefault("FIREBIRD_LOCK", VELMAR_BINARY_DIR "/fblock");
    setDefault("VELMAR_FBSERVER_DIR", VELMAR_FBSERVER_DIR);
    setDefault("VELMAR_FBSERVER_PORT", VELMAR_FBSERVER_PORT);
    setDefault("VELMAR_FBSERVER", "127.0.0.1/" VELMAR_FBSERVER_PORT);
    setDefault("VELMAR_FBSERVER_PASSWORD", "vondelrip");
    // A runtime folder per test program, whatever the session has: the named locks and
    // the caller sockets of the programs that one test program starts must not meet those
    // of another test program running beside it, nor of a wizard the user runs.
    const std::filesystem::path runtime =
        std::filesystem::path(VELMAR_BINARY_DIR "/runtime") / std::filesystem::path(argv0).filename();
    std::filesystem::create_directories(runtime);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
}

} // namespace

int main(int argc, char** argv)
{
    pinEnvironment(argv[0]);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
