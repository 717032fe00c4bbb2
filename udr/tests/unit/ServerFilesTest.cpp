// The rules of the server file work, without an engine: which paths are refused, and that
// changes act on what a path names and never leave half a file.

#include "udr/ServerFiles.h"

#include "testkit/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

namespace {

using serverfiles::Guard;

// Converts to UTF-8, which keeps non-ASCII folder names intact for the serverfiles functions.
std::string s(const QString& q) { return q.toStdString(); }

// The two expected answers are separate, because a path may be readable yet not changeable.
struct RefusalCase {
    const char* path;
    bool read;   // may be read or tested
    bool change; // may be created, replaced or deleted
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << '"' << c.path << '"'; }

class PathRules : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(PathRules, RefuseWhatIsNotAPlainPathOrIsTheSystems)
{
    const RefusalCase& c = GetParam();
    // On a failure the refusal text is printed, showing which rule refused the path.
    EXPECT_EQ(serverfiles::refusalToRead(c.path).empty(), c.read) << serverfiles::refusalToRead(c.path);
    EXPECT_EQ(serverfiles::refusalToChange(c.path, Guard{}).empty(), c.change)
        << serverfiles::refusalToChange(c.path, Guard{});
}

// The examples cover each level: "/" and "//" and one level under the root, such as "/srv" or
// "/tmp/", may be read but not changed; /proc, /dev and /sys may be neither; relative paths,
// Windows paths and dot components are refused for both; a deeper path with doubled or trailing
// slashes or non-ASCII names passes both checks.
INSTANTIATE_TEST_SUITE_P(
    Table, PathRules,
    ::testing::Values(RefusalCase{"", false, false}, RefusalCase{"   ", false, false},
                      RefusalCase{"data/0001/vsacc2.fdb", false, false}, RefusalCase{"C:\\Velmar\\0001", false, false},
                      RefusalCase{"/srv/velmar/../../etc/passwd", false, false},
                      RefusalCase{"/srv/velmar/./0001", false, false}, RefusalCase{"/srv/velmar/..", false, false},
                      RefusalCase{"/", true, false}, RefusalCase{"//", true, false}, RefusalCase{"/srv", true, false},
                      RefusalCase{"/tmp/", true, false}, RefusalCase{"/home", true, false},
                      RefusalCase{"/etc/velmar", true, false}, RefusalCase{"/usr/local/velmar/0001", true, false},
                      RefusalCase{"/boot/x", true, false}, RefusalCase{"/lib64/x", true, false},
                      RefusalCase{"/proc/self/environ", false, false}, RefusalCase{"/dev/zero", false, false},
                      RefusalCase{"/sys/kernel/x", false, false}, RefusalCase{"/srv/velmar", true, true},
                      RefusalCase{"/srv//velmar/0001/", true, true},
                      RefusalCase{"/var/lib/firebird/data/vsacc2.fdb", true, true},
                      RefusalCase{"/tmp/velmar 会計/0001", true, true}));

TEST(PathRules, RefuseANulCharacter)
{
    // The length argument keeps the NUL inside the string; built from the literal alone, the
    // string would end at the NUL.
    const std::string path("/tmp/a\0b", 8);
    EXPECT_FALSE(serverfiles::refusalToRead(path).empty());
    EXPECT_FALSE(serverfiles::refusalToChange(path, Guard{}).empty());
}

TEST(PathRules, FolderLinksCannotLeadAChangeIntoTheSystem)
{
    testkit::TempDir dir;
    // conf points to /etc and self points to /proc/self, so a path through either is checked
    // against the folder the link resolves to.
    ASSERT_TRUE(QFile::link(QStringLiteral("/etc"), dir.file(QStringLiteral("conf"))));
    ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self"), dir.file(QStringLiteral("self"))));
    EXPECT_FALSE(serverfiles::refusalToChange(s(dir.file(QStringLiteral("conf/velmar.conf"))), Guard{}).empty());
    // Refused even though conf/new does not exist yet, so a MKDIR cannot create parents inside
    // /etc through the link.
    EXPECT_FALSE(serverfiles::refusalToChange(s(dir.file(QStringLiteral("conf/new/deeper"))), Guard{}).empty());
    EXPECT_FALSE(serverfiles::refusalToRead(s(dir.file(QStringLiteral("self/environ")))).empty());
    // The link itself is an entry of the temporary folder and may go.
    EXPECT_TRUE(serverfiles::refusalToChange(s(dir.file(QStringLiteral("conf"))), Guard{}).empty());
    // FDEL removes the link entry, and the next line checks that /etc is still a folder.
    EXPECT_TRUE(serverfiles::fileOperation("FDEL", s(dir.file(QStringLiteral("conf"))), "", Guard{}));
    EXPECT_TRUE(QFileInfo(QStringLiteral("/etc")).isDir());
}

TEST(DatabaseGuard, TheRunningDatabaseAndItsFolderStay)
{
    testkit::TempDir dir;
    const QString folder = dir.file(QStringLiteral("data/0001"));
    QDir().mkpath(folder);
    const QString db = folder + QStringLiteral("/vsacc2.fdb");
    testkit::writeBytes(db, QByteArray("database"));
    testkit::writeBytes(dir.file(QStringLiteral("other.fdb")), QByteArray("other"));
    ASSERT_TRUE(QFile::link(db, dir.file(QStringLiteral("link.fdb"))));
    // The guard names the database file, and every call below is checked against it.
    const Guard guard{s(db)};

    EXPECT_FALSE(serverfiles::fileOperation("FDEL", s(db), "", guard));
    EXPECT_FALSE(serverfiles::fileOperation("FCOPY", s(dir.file(QStringLiteral("other.fdb"))), s(db), guard));
    QDir().mkpath(dir.file(QStringLiteral("elsewhere")));
    testkit::writeBytes(dir.file(QStringLiteral("elsewhere/vsacc2.fdb")), QByteArray("elsewhere"));
    // The destination is the database's folder, and the source has the database's file name, so
    // the copy would land on the database.
    EXPECT_FALSE(
        serverfiles::fileOperation("FCOPY", s(dir.file(QStringLiteral("elsewhere/vsacc2.fdb"))), s(folder), guard))
        << "not by copying into its folder under its name either";
    EXPECT_FALSE(serverfiles::directoryTest("RMDIR", s(folder), guard));
    // Removing any folder that holds the database, not only its direct parent, is refused.
    EXPECT_FALSE(serverfiles::directoryTest("RMDIR", s(dir.file(QStringLiteral("data"))), guard));
    EXPECT_EQ(testkit::readBytes(db), QByteArray("database"));
    EXPECT_TRUE(serverfiles::fileOperation("FCOPY", s(db), s(dir.file(QStringLiteral("copy.fdb"))), guard))
        << "it may be read";
    // The link is deleted, and the last check shows the database content is unchanged.
    EXPECT_TRUE(serverfiles::fileOperation("FDEL", s(dir.file(QStringLiteral("link.fdb"))), "", guard))
        << "a link to it is not it";
    EXPECT_EQ(testkit::readBytes(db), QByteArray("database"));
}

TEST(RemoveDirectory, RemovesLinksWithoutFollowingThem)
{
    testkit::TempDir dir;
    const QString outside = dir.file(QStringLiteral("outside"));
    QDir().mkpath(outside);
    testkit::writeBytes(outside + QStringLiteral("/keep.txt"), QByteArray("keep"));
    const QString tree = dir.file(QStringLiteral("tree"));
    QDir().mkpath(tree + QStringLiteral("/a/b"));
    testkit::writeBytes(tree + QStringLiteral("/a/b/file.txt"), QByteArray("x"));
    // One link points to a folder outside the tree, and the next one to a file outside it. Removal
    // has to delete both links without entering or deleting their targets.
    ASSERT_TRUE(QFile::link(outside, tree + QStringLiteral("/a/to-outside")));
    ASSERT_TRUE(QFile::link(outside + QStringLiteral("/keep.txt"), tree + QStringLiteral("/keep-link.txt")));

    EXPECT_TRUE(serverfiles::directoryTest("RMDIR", s(tree), Guard{}));
    EXPECT_FALSE(QFileInfo::exists(tree));
    EXPECT_EQ(testkit::readBytes(outside + QStringLiteral("/keep.txt")), QByteArray("keep"));
}

TEST(RemoveDirectory, ALinkToAFolderIsNotRemovedAsAFolder)
{
    testkit::TempDir dir;
    const QString folder = dir.file(QStringLiteral("folder"));
    QDir().mkpath(folder);
    testkit::writeBytes(folder + QStringLiteral("/f.txt"), QByteArray("f"));
    ASSERT_TRUE(QFile::link(folder, dir.file(QStringLiteral("link"))));
    // A link to a folder is not a folder for RMDIR, so the call fails and the folder's content
    // stays.
    EXPECT_FALSE(serverfiles::directoryTest("RMDIR", s(dir.file(QStringLiteral("link"))), Guard{}));
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/f.txt")));
}

TEST(CopyFile, ReplacesALinkAtTheDestinationInsteadOfWritingThroughIt)
{
    testkit::TempDir dir;
    testkit::writeBytes(dir.file(QStringLiteral("src.bin")), QByteArray("new"));
    testkit::writeBytes(dir.file(QStringLiteral("target.bin")), QByteArray("target"));
    // dest.bin is a link to target.bin, so writing through the link would change target.bin.
    ASSERT_TRUE(QFile::link(dir.file(QStringLiteral("target.bin")), dir.file(QStringLiteral("dest.bin"))));

    EXPECT_TRUE(serverfiles::fileOperation("FCOPY", s(dir.file(QStringLiteral("src.bin"))),
                                           s(dir.file(QStringLiteral("dest.bin"))), Guard{}));
    EXPECT_FALSE(QFileInfo(dir.file(QStringLiteral("dest.bin"))).isSymLink());
    EXPECT_EQ(testkit::readBytes(dir.file(QStringLiteral("dest.bin"))), QByteArray("new"));
    EXPECT_EQ(testkit::readBytes(dir.file(QStringLiteral("target.bin"))), QByteArray("target"));
}

TEST(CopyFile, KeepsTheSourcesPermissionsAndRefusesWhatIsNoRegularFile)
{
    testkit::TempDir dir;
    const QString src = dir.file(QStringLiteral("src.sh"));
    testkit::writeBytes(src, QByteArray("#!/bin/sh\n"));
    ASSERT_EQ(::chmod(s(src).c_str(), 0750), 0);
    ASSERT_TRUE(serverfiles::fileOperation("FCOPY", s(src), s(dir.file(QStringLiteral("copy.sh"))), Guard{}));
    struct stat st {};
    ASSERT_EQ(::stat(s(dir.file(QStringLiteral("copy.sh"))).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0750u);

    const QString fifo = dir.file(QStringLiteral("fifo"));
    ASSERT_EQ(::mkfifo(s(fifo).c_str(), 0600), 0);
    EXPECT_FALSE(serverfiles::fileOperation("FCOPY", s(fifo), s(dir.file(QStringLiteral("x"))), Guard{}));
    EXPECT_FALSE(QFileInfo::exists(dir.file(QStringLiteral("x"))));
}

TEST(WriteFile, AFailedWriteKeepsTheOldFileAndLeavesNoPart)
{
    testkit::TempDir dir;
    const QString path = dir.file(QStringLiteral("vsacc2.12"));
    testkit::writeBytes(path, QByteArray("old backup"));
    int calls = 0;
    // The source gives one byte twice and throws on the third call. The source's own exception
    // must come out, the old file must stay, and no temporary file may be left beside it.
    EXPECT_THROW(serverfiles::writeFile(s(path), Guard{},
                                        [&](char* buf, std::size_t) -> std::size_t {
                                            if (++calls > 2)
                                                throw std::runtime_error("the connection broke");
                                            buf[0] = 'n';
                                            return 1;
                                        }),
                 std::runtime_error);
    EXPECT_EQ(testkit::readBytes(path), QByteArray("old backup"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("vsacc2.12")});
}

TEST(WriteFile, RefusesAFolderAndAMissingFolder)
{
    testkit::TempDir dir;
    const auto nothing = [](char*, std::size_t) -> std::size_t { return 0; };
    EXPECT_THROW(serverfiles::writeFile(s(dir.path()), Guard{}, nothing), serverfiles::FileError);
    EXPECT_THROW(serverfiles::writeFile(s(dir.file(QStringLiteral("missing/x"))), Guard{}, nothing),
                 serverfiles::FileError);
    // A source that answers 0 at once still creates the file, empty.
    serverfiles::writeFile(s(dir.file(QStringLiteral("empty"))), Guard{}, nothing);
    EXPECT_EQ(QFileInfo(dir.file(QStringLiteral("empty"))).size(), 0);
}

TEST(ReadFile, SaysWhyAFileCannotBeRead)
{
    testkit::TempDir dir;
    const auto sink = [](const char*, std::size_t) {};
    try {
        serverfiles::readFile(s(dir.file(QStringLiteral("missing"))), sink);
        ADD_FAILURE() << "a missing file was read";
    } catch (const serverfiles::FileError& e) {
        // The message carries the system's reason text, so the caller sees why the open failed.
        EXPECT_NE(std::string(e.what()).find("No such file"), std::string::npos) << e.what();
    }
    EXPECT_THROW(serverfiles::readFile(s(dir.path()), sink), serverfiles::FileError);
    EXPECT_THROW(serverfiles::readFile("relative/x", sink), serverfiles::FileError);
}

TEST(LongToShortFileName, APathIsItsOwnShortName)
{
    // Spaces and mixed case are kept, so the answer equals the input.
    EXPECT_EQ(serverfiles::longToShortFileName("/srv/Velmar Data/0001/vsacc2.fdb"), "/srv/Velmar Data/0001/vsacc2.fdb");
}

} // namespace
