/*
 * Tests the drive table, which maps Windows-style stored paths with drive letters or universal
 * names to local folders and back, read from a drives.ini file. It also tests the system helpers
 * for the data root, the user and computer names and the documents folder. Each test writes its
 * table into a temporary folder, and tests that depend on the environment change it only inside a
 * ScopedEnv.
 */
#include "platform/DriveTable.h"
#include "platform/OsError.h"
#include "platform/SystemInfo.h"
#include "testkit/ScopedEnv.h"
#include "testkit/TempDir.h"

#include <QDir>

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

namespace {

using platform::DriveTable;

// Six sections, of which only C, d and N are valid: R has a relative folder, XY is not one letter,
// and the second C repeats a letter.
const char kDrives[] = "[C]\n"
                       "Folder=/srv/c/\n"
                       "[d]\n"
                       "Folder=/srv/c/inner\n"
                       "[N]\n"
                       "Folder=/mnt/office\n"
                       "Network=1\n"
                       "UniversalName=\\\\fileserver\\office\\\n"
                       "[R]\n"
                       "Folder=relative/path\n"
                       "[XY]\n"
                       "Folder=/nowhere\n"
                       "[C]\n"
                       "Folder=/twice\n";

// Writes the sample table into dir and reads it back.
DriveTable table(const testkit::TempDir& dir)
{
    const QString path = dir.file(QStringLiteral("drives.ini"));
    testkit::writeBytes(path, QByteArray(kDrives));
    return DriveTable::fromFile(path);
}

TEST(DriveTableTest, ReadsLettersWithAbsoluteFoldersOnly)
{
    testkit::TempDir dir;
    const DriveTable t = table(dir);
    // Three drives remain; the check below shows that the first C wins over the second.
    ASSERT_EQ(t.drives().size(), 3u);
    // Lookup ignores case, and the trailing slash of a folder is dropped.
    EXPECT_EQ(t.drive(QLatin1Char('c'))->folder, QStringLiteral("/srv/c"));
    EXPECT_EQ(t.drive(QLatin1Char('D'))->letter, QLatin1Char('D'));
    EXPECT_TRUE(t.drive(QLatin1Char('N'))->network);
    // The trailing backslash of the universal name is dropped as well.
    EXPECT_EQ(t.drive(QLatin1Char('N'))->universalName, QStringLiteral("\\\\fileserver\\office"));
    EXPECT_FALSE(t.drive(QLatin1Char('C'))->network);
    EXPECT_FALSE(t.drive(QLatin1Char('R')));
}

TEST(DriveTableTest, ConvertsStoredPathsToLocalOnes)
{
    testkit::TempDir dir;
    const DriveTable t = table(dir);
    struct Case {
        const char* stored;
        std::optional<QString> local;
    };
    // ".." cannot leave the drive's folder; a universal name matches server and share without
    // regard to case, but only whole components, so officeX misses; a plain local path only has
    // its backslashes turned into slashes.
    const Case cases[] = {
        {"C:\\data\\01\\vsacc2.fdb", QStringLiteral("/srv/c/data/01/vsacc2.fdb")},
        {"c:/data/01", QStringLiteral("/srv/c/data/01")},
        {"C:", QStringLiteral("/srv/c")},
        {"C:\\", QStringLiteral("/srv/c")},
        {"C:\\..\\..\\etc", QStringLiteral("/srv/c/etc")}, // ".." stays on the drive
        {"N:\\共有\\data", QStringLiteral("/mnt/office/共有/data")},
        {"\\\\FILESERVER\\office\\data\\01", QStringLiteral("/mnt/office/data/01")},
        {"\\\\fileserver\\office", QStringLiteral("/mnt/office")},
        {"\\\\fileserver\\officeX\\a", std::nullopt},
        {"\\\\other\\share", std::nullopt},
        {"Q:\\data", std::nullopt},
        {"/home/u/data\\01\\a.ini", QStringLiteral("/home/u/data/01/a.ini")},
        {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(t.toLocalPath(QString::fromUtf8(c.stored)), c.local) << c.stored;
}

TEST(DriveTableTest, ConvertsLocalPathsBackToTheDeepestDrive)
{
    testkit::TempDir dir;
    const DriveTable t = table(dir);
    EXPECT_EQ(t.toSystemPath(QStringLiteral("/srv/c/data/01")), QStringLiteral("C:\\data\\01"));
    // The deepest drive wins: D's folder lies inside C's, so /srv/c/inner/x becomes D:\x rather
    // than C:\inner\x.
    EXPECT_EQ(t.toSystemPath(QStringLiteral("/srv/c/inner/x")), QStringLiteral("D:\\x"));
    EXPECT_EQ(t.toSystemPath(QStringLiteral("/srv/c")), QStringLiteral("C:\\"));
    // /srv/cc/x is not under /srv/c because a match must end at a separator; paths that match no
    // drive come back unchanged.
    EXPECT_EQ(t.toSystemPath(QStringLiteral("/srv/cc/x")), QStringLiteral("/srv/cc/x"));
    EXPECT_EQ(t.toSystemPath(QStringLiteral("/elsewhere")), QStringLiteral("/elsewhere"));
    // Stored paths survive the round trip, and network drives come back in letter form, not as
    // universal names.
    for (const char* stored : {"C:\\data\\01", "D:\\x", "N:\\a\\b"})
        EXPECT_EQ(t.toSystemPath(*t.toLocalPath(QString::fromUtf8(stored))), QString::fromUtf8(stored));
}

TEST(DriveTableTest, TheMachineTableLivesInTheDataRoot)
{
    testkit::TempDir dir;
    testkit::ScopedEnv root("VELMAR_DATA_ROOT", dir.path());
    EXPECT_EQ(platform::dataRoot(), dir.path());
    EXPECT_EQ(DriveTable::filePath(), dir.file(QStringLiteral("drives.ini")));
    // The free functions read the table at each call: nothing is found before the file exists, and
    // the drives are found once table(dir) writes it.
    EXPECT_EQ(platform::toLocalPath(QStringLiteral("C:\\x")), std::nullopt); // no table yet
    table(dir);
    EXPECT_EQ(platform::toLocalPath(QStringLiteral("C:\\x")), QStringLiteral("/srv/c/x"));
    EXPECT_EQ(platform::toSystemPath(QStringLiteral("/mnt/office/y")), QStringLiteral("N:\\y"));
}

// A drive added by the operator: its section is written (a lower-case section of the same
// letter replaced), every other section and comment stays, and the table reads it back.
TEST(DriveTableTest, AddingADriveKeepsTheRestOfTheTable)
{
    testkit::TempDir dir;
    const QString path = dir.file(QStringLiteral("drives.ini"));
    testkit::writeBytes(path, QByteArray("; drives of this machine\n[C]\nFolder=/srv/c\n[s]\nFolder=/old\n"));
    // The new lower-case s replaces the existing [s] section; the fields are letter, folder,
    // network flag and universal name.
    DriveTable::addDrive(path,
                         {QLatin1Char('s'), QStringLiteral("/mnt/share/"), true, QStringLiteral("\\\\nas\\share")});
    const QByteArray bytes = testkit::readBytes(path);
    // The leading comment is kept.
    EXPECT_TRUE(bytes.startsWith("; drives of this machine")) << bytes.constData();
    EXPECT_FALSE(bytes.contains("/old"));
    const DriveTable t = DriveTable::fromFile(path);
    ASSERT_EQ(t.drives().size(), 2u);
    EXPECT_EQ(t.drive(QLatin1Char('C'))->folder, QStringLiteral("/srv/c"));
    const auto s = t.drive(QLatin1Char('S'));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->folder, QStringLiteral("/mnt/share"));
    EXPECT_TRUE(s->network);
    EXPECT_EQ(s->universalName, QStringLiteral("\\\\nas\\share"));
    // The new drive's universal name leads to its folder.
    EXPECT_EQ(t.toLocalPath(QStringLiteral("\\\\nas\\share\\vostelzaimu2")), QStringLiteral("/mnt/share/vostelzaimu2"));

    // A missing table is made.
    const QString fresh = dir.file(QStringLiteral("fresh.ini"));
    DriveTable::addDrive(fresh, {QLatin1Char('T'), QStringLiteral("/mnt/t"), true, QString()});
    EXPECT_EQ(DriveTable::fromFile(fresh).drives().size(), 1u);
}

// A drive that is not valid, or a table that cannot be written or read cleanly, raises
// and leaves the file as it was.
TEST(DriveTableTest, ATableThatCannotBeWrittenRaisesAndStaysAsItWas)
{
    testkit::TempDir dir;
    const QString path = dir.file(QStringLiteral("drives.ini"));
    const QByteArray before("[C]\nFolder=/srv/c\n");
    testkit::writeBytes(path, before);
    const platform::Drive good{QLatin1Char('S'), QStringLiteral("/mnt/s"), true, QString()};
    // A digit as the letter or a relative folder is rejected before anything is written.
    EXPECT_THROW(DriveTable::addDrive(path, {QLatin1Char('1'), QStringLiteral("/mnt/s"), true, QString()}),
                 platform::OsError);
    EXPECT_THROW(DriveTable::addDrive(path, {QLatin1Char('S'), QStringLiteral("relative"), true, QString()}),
                 platform::OsError);
    EXPECT_EQ(testkit::readBytes(path), before);

    // Bytes that are not valid UTF-8 make the table unreadable, so addDrive refuses rather than
    // rewrite the file and lose its contents.
    const QByteArray broken("[C]\nFolder=/srv/\xff\xfe\n");
    testkit::writeBytes(path, broken);
    EXPECT_THROW(DriveTable::addDrive(path, good), platform::OsError);
    EXPECT_EQ(testkit::readBytes(path), broken);

    // Its folder is a file: nothing can be written there.
    testkit::writeBytes(dir.file(QStringLiteral("plain")), QByteArray("x"));
    EXPECT_THROW(DriveTable::addDrive(dir.file(QStringLiteral("plain/drives.ini")), good), platform::OsError);
}

TEST(SystemInfoTest, DataRootComesFromTheEnvironmentElseTheUsersDataFolder)
{
    {
        testkit::ScopedEnv root("VELMAR_DATA_ROOT", QStringLiteral("/tmp/some/root/"));
        // The trailing slash of the variable is dropped.
        EXPECT_EQ(platform::dataRoot(), QStringLiteral("/tmp/some/root"));
    }
    {
        testkit::ScopedEnv root("VELMAR_DATA_ROOT", std::nullopt);
        // Without the variable, the root falls back to this folder under the home directory.
        EXPECT_EQ(platform::dataRoot(), QDir::homePath() + QStringLiteral("/.local/share/velmar"));
    }
}

TEST(SystemInfoTest, UserAndComputerNamesAreThoseOfTheSystem)
{
    // The account's name, not the environment's: a changed USER does not rename the user.
    testkit::ScopedEnv user("USER", QStringLiteral("someone-else"));
    const passwd* pw = getpwuid(geteuid());
    ASSERT_NE(pw, nullptr);
    EXPECT_EQ(platform::userName(), QString::fromLocal8Bit(pw->pw_name));
    // The zeroed buffer and the size minus one keep the name null-terminated even when it is cut
    // short.
    char host[256] = {};
    ASSERT_EQ(gethostname(host, sizeof host - 1), 0);
    EXPECT_EQ(platform::computerName(), QString::fromLocal8Bit(host));
}

TEST(SystemInfoTest, DocumentsFolderIsMadeWhenTheAccountHasNone)
{
    testkit::TempDir home;
    // HOME points at an empty folder and XDG_CONFIG_HOME is unset, so the documents folder comes
    // from HOME and must be created there.
    testkit::ScopedEnv h("HOME", home.path());
    testkit::ScopedEnv x("XDG_CONFIG_HOME", std::nullopt);
    const QString docs = platform::documentsFolder();
    EXPECT_TRUE(docs.startsWith(home.path())) << docs.toStdString();
    EXPECT_TRUE(QDir(docs).exists());
}

} // namespace
