/*
 * Tests the folder and file operations that take paths written with drive letters. DataRoot maps
 * C:, D: and N: onto local folders, and N: stands for the share \\fileserver\office; Q: is never
 * mapped. Deleting and copying go through a guard that refuses drive roots, mount tops and the
 * system folder, and shows a message instead. The tests cover deletion that stops at links and
 * mounted disks, moving to the trash, copying and moving into a target, copying a file with its
 * time kept, creating folders, delimiters, listing subfolders and network names.
 */
#include "DataRoot.h"

#include "common/FileOperations.h"
#include "platform/OsError.h"
#include "testkit/ScopedEnv.h"
#include "testkit/ScriptedMessages.h"
#include "testkit/SmallDisk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

namespace {

// Two files, one at the top and one in sub, so both flat and nested content can be checked.
void makeTree(const QString& folder)
{
    QDir().mkpath(folder + QStringLiteral("/sub"));
    testkit::writeBytes(folder + QStringLiteral("/a.txt"), "A");
    testkit::writeBytes(folder + QStringLiteral("/sub/b.txt"), "B");
}

TEST(FileOperationsTest, TheGuardRefusesDriveRootsAndTheSystemFolder)
{
    DataRoot dr;
    dr.drives();
    struct Case {
        QString path;
        bool safe;
    };
    // Spacing, case, a trailing "/" or "\", ".." and a "*" or "*.*" pattern are all still treated
    // as the root or the system folder. A folder below a root passes, even on an unmapped drive.
    const Case cases[] = {
        {QString(), false},
        {QStringLiteral("   "), false},
        {QStringLiteral("C:"), false},
        {QStringLiteral("c:\\"), false},
        {QStringLiteral("Q:\\"), false}, // any letter, mapped or not
        {QStringLiteral("c:/"), false},
        {QStringLiteral(" C:\\ "), false},
        {QStringLiteral("/usr"), false}, // the system folder
        {QStringLiteral("/USR"), false},
        {QStringLiteral("/usr/"), false},
        {QStringLiteral("/"), false},
        {QStringLiteral("/*"), false},
        {QStringLiteral("C:\\*"), false},
        {QStringLiteral("C:\\*.*"), false},
        {dr.path(QStringLiteral("c")), false}, // the local folder of drive C
        {dr.path(QStringLiteral("c/")), false},
        {dr.path(QStringLiteral("c/../c")), false},
        {QStringLiteral("\\\\fileserver\\office"), false}, // the network drive's root
        {QStringLiteral("C:\\data"), true},
        {QStringLiteral("C:\\data\\*"), true},
        {dr.path(QStringLiteral("c/data")), true},
        {dr.work.path(), true},
        {QStringLiteral("Q:\\data"), true}, // not a root; the operation itself fails
    };
    for (const Case& c : cases)
        EXPECT_EQ(fnIsSafeDir(c.path), c.safe) << c.path.toStdString();
    // The top of a mounted file system counts as a drive root.
    const QString mount = QStorageInfo(dr.work.path()).rootPath();
    EXPECT_FALSE(fnIsSafeDir(mount));
    EXPECT_EQ(fnGetSystemDir(), QStringLiteral("/usr"));
}

TEST(FileOperationsTest, RefusedDeletionsAndCopiesShowTheMessageAndTouchNothing)
{
    DataRoot dr;
    dr.drives();
    makeTree(dr.path(QStringLiteral("c/data")));
    testkit::ScriptedMessages messages;

    // Operation 3 deletes. The refusal message appears whether or not the last argument asks for
    // reasons, as the second call shows.
    EXPECT_FALSE(fnShellDeleteDir(QStringLiteral("C:\\"), 3, false, true));
    EXPECT_FALSE(fnShellDeleteDir(QStringLiteral("c:"), 3, false, false));
    EXPECT_FALSE(fnShellDeleteDir(QStringLiteral("C:\\*"), 3, false, false));
    EXPECT_FALSE(fnShellDeleteDir(QStringLiteral("/usr"), 3, false, false));
    // A drive root as the target is refused too, and the message names both source and target.
    EXPECT_FALSE(fnShellCopyDir(QStringLiteral("C:\\data"), QStringLiteral("D:\\"), 2));
    EXPECT_FALSE(fnShellCopyDir(QStringLiteral("C:\\"), QStringLiteral("D:\\copy"), 1));

    // Six refusals give six messages: four deletions and two copies.
    ASSERT_EQ(messages.messages().size(), 6u);
    EXPECT_EQ(messages.texts().at(0), QStringLiteral("ルート・システムディレクトリは、削除できません。<C:\\> \r"));
    EXPECT_EQ(messages.texts().at(1), QStringLiteral("ルート・システムディレクトリは、削除できません。<c:> \r"));
    EXPECT_EQ(messages.texts().at(3),
              QStringLiteral("ルート・システムディレクトリは、削除できません。<") + QStringLiteral("/usr> \r"));
    EXPECT_EQ(messages.texts().at(4), QStringLiteral("指定ディレクトリ[C:\\data->D:\\]の複写・移動はできません。 \r"));
    for (const auto& m : messages.messages()) {
        EXPECT_EQ(m.kind, platform::MessageKind::Error);
        EXPECT_EQ(m.buttons, std::vector<int>{platform::MbOk});
    }
    // Nothing was deleted or copied by the refused calls.
    EXPECT_TRUE(QFileInfo::exists(dr.path(QStringLiteral("c/data/sub/b.txt"))));
    EXPECT_TRUE(QDir(dr.path(QStringLiteral("d"))).isEmpty());
}

TEST(FileOperationsTest, DeletesFoldersFilesAndPatternMatches)
{
    DataRoot dr;
    dr.drives();
    testkit::ScriptedMessages messages;
    makeTree(dr.path(QStringLiteral("c/one")));
    makeTree(dr.path(QStringLiteral("c/two")));
    testkit::writeBytes(dr.path(QStringLiteral("c/file.ini")), "x");

    // Only operation 3 deletes; any other value fails without a message.
    EXPECT_FALSE(fnShellDeleteDir(QStringLiteral("C:\\one"), 2, false, true)); // only operation 3
    EXPECT_TRUE(QFileInfo::exists(dr.path(QStringLiteral("c/one"))));

    EXPECT_TRUE(fnShellDeleteDir(QStringLiteral("C:\\one"), 3, false, true));
    EXPECT_FALSE(QFileInfo::exists(dr.path(QStringLiteral("c/one"))));
    EXPECT_TRUE(fnShellDeleteDir(QStringLiteral("C:\\file.ini"), 3, false, true));
    EXPECT_FALSE(QFileInfo::exists(dr.path(QStringLiteral("c/file.ini"))));
    // A pattern deletes the folder's contents and keeps the folder itself.
    EXPECT_TRUE(fnShellDeleteDir(QStringLiteral("C:\\two\\*"), 3, false, true));
    EXPECT_TRUE(QDir(dr.path(QStringLiteral("c/two"))).isEmpty());
    EXPECT_TRUE(messages.messages().empty());
}

// A deletion never crosses into a disk mounted below the folder and never follows a link:
// the disk keeps its files and the deletion says it could not finish; a link goes, the
// folder it named stays.
TEST(FileOperationsTest, ADeletionStopsAtAMountedDiskAndAtALink)
{
    DataRoot dr;
    dr.drives();
    testkit::ScriptedMessages messages;
    const QString outside = dr.path(QStringLiteral("c/outside"));
    makeTree(outside);
    const QByteArray outsideBefore = testkit::readBytes(outside + QStringLiteral("/sub/b.txt"));
    const QString folder = dr.path(QStringLiteral("c/set"));
    makeTree(folder);
    // A link inside the folder pointing outside it. The deletion removes the link but not the
    // target's files.
    ASSERT_TRUE(QFile::link(outside, folder + QStringLiteral("/link")));
    EXPECT_TRUE(fnShellDeleteDir(QStringLiteral("C:\\set"), 3, false, true));
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_EQ(testkit::readBytes(outside + QStringLiteral("/sub/b.txt")), outsideBefore);
    // A path that is already gone counts as removed.
    EXPECT_TRUE(fnRemoveTreeOnOneDevice(folder)) << "a path that is not there is removed";

    makeTree(folder);
    // A 1 MiB disk mounted at docs inside the folder.
    testkit::SmallDisk disk(folder + QStringLiteral("/docs"), 1 << 20);
    if (!disk.active())
        GTEST_SKIP() << "no right to mount here";
    testkit::writeBytes(folder + QStringLiteral("/docs/mine.txt"), "mine");
    int err = 0;
    // The removal reports EBUSY and keeps everything on the mounted disk, but removes what lies on
    // the folder's own disk.
    EXPECT_FALSE(fnRemoveTreeOnOneDevice(folder, &err));
    EXPECT_EQ(err, EBUSY);
    EXPECT_EQ(testkit::readBytes(folder + QStringLiteral("/docs/mine.txt")), QByteArray("mine"));
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/a.txt"))) << "what lies on the folder's own disk goes";
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/sub")));
    EXPECT_TRUE(messages.messages().empty());
    // The same situation seen through fnShellDeleteDir: failure, and one message because reasons
    // were asked for.
    EXPECT_FALSE(fnShellDeleteDir(QStringLiteral("C:\\set"), 3, false, true));
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(testkit::readBytes(folder + QStringLiteral("/docs/mine.txt")), QByteArray("mine"));
}

TEST(FileOperationsTest, AFailedDeletionShowsItsReasonOnlyWhenAsked)
{
    DataRoot dr;
    dr.drives();
    testkit::ScriptedMessages messages;
    // With reasons not asked for, a missing folder and an unmapped drive both fail silently.
    EXPECT_FALSE(fnShellDeleteDir(QStringLiteral("C:\\missing"), 3, false, false));
    EXPECT_TRUE(messages.messages().empty());
    EXPECT_FALSE(fnShellDeleteDir(QStringLiteral("Q:\\unmapped"), 3, false, false));
    EXPECT_TRUE(messages.messages().empty());
    // When asked for, the reason is shown as an Error and names the folder.
    EXPECT_FALSE(fnShellDeleteDir(QStringLiteral("C:\\missing"), 3, false, true));
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages().front().kind, platform::MessageKind::Error);
    EXPECT_TRUE(messages.texts().front().contains(QStringLiteral("missing")));
}

TEST(FileOperationsTest, DeletionWithUndoGoesToTheTrash)
{
    DataRoot dr;
    dr.drives();
    testkit::TempDir home;
    // The trash used here lives under the home file system, so the test is skipped when the
    // temporary folder sits elsewhere.
    if (QStorageInfo(home.path()).rootPath() != QStorageInfo(QDir::homePath()).rootPath())
        GTEST_SKIP() << "the temporary folder is not on the home file system";
    // Points the trash at the temporary home, where the deleted folder should appear under
    // Trash/files.
    testkit::ScopedEnv dataHome("XDG_DATA_HOME", home.path());
    makeTree(dr.path(QStringLiteral("c/old")));
    EXPECT_TRUE(fnShellDeleteDir(QStringLiteral("C:\\old"), 3, true, true));
    EXPECT_FALSE(QFileInfo::exists(dr.path(QStringLiteral("c/old"))));
    EXPECT_TRUE(QFileInfo::exists(home.file(QStringLiteral("Trash/files/old/sub/b.txt"))));
}

TEST(FileOperationsTest, CopiesAndMovesIntoTheTargetFolder)
{
    DataRoot dr;
    dr.drives();
    testkit::ScriptedMessages messages;
    makeTree(dr.path(QStringLiteral("c/src")));

    // A folder lands inside the target, which is created.
    EXPECT_TRUE(fnShellCopyDir(QStringLiteral("C:\\src"), QStringLiteral("D:\\new\\target"), 2));
    EXPECT_EQ(testkit::readBytes(dr.path(QStringLiteral("d/new/target/src/sub/b.txt"))), QByteArray("B"));
    // A pattern copies the contents, replacing what is there.
    QDir().mkpath(dr.path(QStringLiteral("d/flat")));
    testkit::writeBytes(dr.path(QStringLiteral("d/flat/a.txt")), "old");
    // A pattern copies the source's contents straight into the target, overwriting a.txt.
    EXPECT_TRUE(fnShellCopyDir(QStringLiteral("C:\\src\\*"), QStringLiteral("D:\\flat"), 2));
    EXPECT_EQ(testkit::readBytes(dr.path(QStringLiteral("d/flat/a.txt"))), QByteArray("A"));
    EXPECT_EQ(testkit::readBytes(dr.path(QStringLiteral("d/flat/sub/b.txt"))), QByteArray("B"));
    // A move leaves nothing behind.
    EXPECT_TRUE(fnShellCopyDir(QStringLiteral("C:\\src"), QStringLiteral("D:\\moved"), 1));
    EXPECT_FALSE(QFileInfo::exists(dr.path(QStringLiteral("c/src"))));
    EXPECT_EQ(testkit::readBytes(dr.path(QStringLiteral("d/moved/src/a.txt"))), QByteArray("A"));
    // Moving onto an existing folder of the same name merges into it.
    makeTree(dr.path(QStringLiteral("c/src")));
    testkit::writeBytes(dr.path(QStringLiteral("c/src/extra.txt")), "E");
    // A second move into a folder of the same name merges with it: extra.txt arrives next to the
    // earlier files.
    EXPECT_TRUE(fnShellCopyDir(QStringLiteral("C:\\src"), QStringLiteral("D:\\moved"), 1));
    EXPECT_FALSE(QFileInfo::exists(dr.path(QStringLiteral("c/src"))));
    EXPECT_EQ(testkit::readBytes(dr.path(QStringLiteral("d/moved/src/extra.txt"))), QByteArray("E"));
    EXPECT_TRUE(messages.messages().empty());

    // Operation 3 is not a copy, and it fails without any message.
    EXPECT_FALSE(fnShellCopyDir(QStringLiteral("D:\\moved"), QStringLiteral("D:\\x"), 3));
    EXPECT_TRUE(messages.messages().empty());
}

TEST(FileOperationsTest, CopyFailuresAreShownAndAFolderNeverGoesIntoItself)
{
    DataRoot dr;
    dr.drives();
    testkit::ScriptedMessages messages;
    makeTree(dr.path(QStringLiteral("c/src")));
    // Copying a folder into its own subfolder fails, and nothing is created there.
    EXPECT_FALSE(fnShellCopyDir(QStringLiteral("C:\\src"), QStringLiteral("C:\\src\\inside"), 2));
    EXPECT_FALSE(QFileInfo::exists(dr.path(QStringLiteral("c/src/inside/src"))));
    // A missing source fails with a message; together with the line above that makes two messages.
    EXPECT_FALSE(fnShellCopyDir(QStringLiteral("C:\\missing"), QStringLiteral("D:\\x"), 2));
    ASSERT_EQ(messages.messages().size(), 2u);
    for (const auto& m : messages.messages())
        EXPECT_EQ(m.kind, platform::MessageKind::Error);
}

TEST(FileOperationsTest, CopyFileReplacesTheTargetAndKeepsTheTime)
{
    DataRoot dr;
    dr.drives();
    testkit::writeBytes(dr.path(QStringLiteral("c/a.fbk")), "new contents");
    testkit::writeBytes(dr.path(QStringLiteral("d/a.fbk")), "old");
    // A time 48 hours back, so a copy that took the current time would not match.
    const auto stamp = std::filesystem::file_time_type::clock::now() - std::chrono::hours(48);
    std::filesystem::last_write_time(dr.path(QStringLiteral("c/a.fbk")).toStdString(), stamp);

    EXPECT_TRUE(fnCopyFile(QStringLiteral("C:\\a.fbk"), QStringLiteral("D:\\a.fbk")));
    EXPECT_EQ(testkit::readBytes(dr.path(QStringLiteral("d/a.fbk"))), QByteArray("new contents"));
    // The target receives the source's modification time as well as its contents.
    EXPECT_EQ(std::filesystem::last_write_time(dr.path(QStringLiteral("d/a.fbk")).toStdString()), stamp);
    EXPECT_FALSE(fnCopyFile(QStringLiteral("C:\\missing.fbk"), QStringLiteral("D:\\b.fbk")));
    // A missing target folder is not created, and nothing is written.
    EXPECT_FALSE(fnCopyFile(QStringLiteral("C:\\a.fbk"), QStringLiteral("D:\\no\\such\\folder\\b.fbk")));
    EXPECT_FALSE(QFileInfo::exists(dr.path(QStringLiteral("d/b.fbk"))));
}

TEST(FileOperationsTest, DirExistsCreatesMissingParentsButNoDriveRoot)
{
    DataRoot dr;
    dr.drives();
    // A mapped drive root counts as existing, and missing parents are created below it.
    EXPECT_TRUE(fnDirExists(QStringLiteral("C:\\")));
    EXPECT_TRUE(fnDirExists(QStringLiteral("C:\\one\\two")));
    EXPECT_TRUE(QFileInfo(dr.path(QStringLiteral("c/one/two"))).isDir());
    // A plain local path works as well as a drive-letter path.
    EXPECT_TRUE(fnDirExists(dr.path(QStringLiteral("local/three"))));
    EXPECT_TRUE(QFileInfo(dr.path(QStringLiteral("local/three"))).isDir());
    // An unmapped drive gives false rather than creating anything.
    EXPECT_FALSE(fnDirExists(QStringLiteral("Q:\\")));
    EXPECT_FALSE(fnDirExists(QStringLiteral("Q:")));
    EXPECT_FALSE(fnDirExists(QStringLiteral("Q:\\a\\b")));
    testkit::writeBytes(dr.path(QStringLiteral("c/file")), "x");
    // A file at the path is not a folder, so the result is false.
    EXPECT_FALSE(fnDirExists(QStringLiteral("C:\\file")));
    // An empty or blank path throws OsError instead of returning false.
    EXPECT_THROW(fnDirExists(QString()), platform::OsError);
    EXPECT_THROW(fnDirExists(QStringLiteral("  ")), platform::OsError);
}

TEST(FileOperationsTest, Delimiters)
{
    struct Case {
        const char* path;
        const char* without;
        const char* with;
    };
    // One trailing separator is removed or added. "C:\" loses its backslash to become "C:", a
    // slash path gains "/", and an empty path gains "\".
    const Case cases[] = {
        {"C:\\data\\", "C:\\data", "C:\\data\\"}, {"C:\\data", "C:\\data", "C:\\data\\"}, {"C:\\", "C:", "C:\\"},
        {"/home/u/", "/home/u", "/home/u/"},      {"/home/u", "/home/u", "/home/u/"},     {"", "", "\\"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fnExcludeDelimiter(QString::fromUtf8(c.path)), QString::fromUtf8(c.without)) << c.path;
        EXPECT_EQ(fnIncludeDelimiter(QString::fromUtf8(c.path)), QString::fromUtf8(c.with)) << c.path;
    }
}

TEST(FileOperationsTest, SubDirListGivesNamesOrPathsOfFoldersOnly)
{
    DataRoot dr;
    dr.drives();
    QDir().mkpath(dr.path(QStringLiteral("c/data/01")));
    QDir().mkpath(dr.path(QStringLiteral("c/data/.hidden")));
    testkit::writeBytes(dr.path(QStringLiteral("c/data/file.txt")), "x");
    // A stale entry shows that the list is cleared before it is filled.
    QStringList list{QStringLiteral("stale")};
    // Mode 1 lists bare names and mode 0 lists full paths in the form the caller gave. Hidden
    // folders are included and files are left out.
    pcGetSubDirList(QStringLiteral("C:\\data"), 1, list);
    list.sort();
    EXPECT_EQ(list, (QStringList{QStringLiteral(".hidden"), QStringLiteral("01")}));
    pcGetSubDirList(QStringLiteral("C:\\data\\"), 0, list);
    list.sort();
    EXPECT_EQ(list, (QStringList{QStringLiteral("C:\\data\\.hidden"), QStringLiteral("C:\\data\\01")}));
    // A missing, empty or blank folder leaves the list empty.
    for (const QString& missing : {QStringLiteral("C:\\none"), QString(), QStringLiteral("  ")}) {
        pcGetSubDirList(missing, 1, list);
        EXPECT_TRUE(list.isEmpty());
    }
}

TEST(FileOperationsTest, UniversalNamesOfNetworkDrives)
{
    DataRoot dr;
    dr.drives();
    // N: is replaced by its share, whether written as a drive letter or as the local folder it
    // maps to. Other paths, including an unmapped drive and a blank one, are returned unchanged.
    EXPECT_EQ(fnGetUNCName(QStringLiteral("N:\\data\\01")), QStringLiteral("\\\\fileserver\\office\\data\\01"));
    EXPECT_EQ(fnGetUNCName(QStringLiteral("n:")), QStringLiteral("\\\\fileserver\\office"));
    EXPECT_EQ(fnGetUNCName(dr.path(QStringLiteral("n/data"))), QStringLiteral("\\\\fileserver\\office\\data"));
    EXPECT_EQ(fnGetUNCName(QStringLiteral("C:\\data")), QStringLiteral("C:\\data"));
    EXPECT_EQ(fnGetUNCName(QStringLiteral("Q:\\data")), QStringLiteral("Q:\\data"));
    EXPECT_EQ(fnGetUNCName(QStringLiteral("  ")), QStringLiteral("  "));
    dr.drives(false);
    // After drives(false), looking up N: throws OsError.
    EXPECT_THROW(fnGetUNCName(QStringLiteral("N:\\data")), platform::OsError);
}

} // namespace
