/*
 * Checks that platform::moveToTrash moves a folder with a non-ASCII name and nested contents into
 * Trash/files under the redirected XDG_DATA_HOME and writes its Trash/info entry. It also checks
 * that a second call on the folder, which is now gone, fails and fills the error text.
 */
#include "platform/Trash.h"
#include "testkit/ScopedEnv.h"
#include "testkit/TempDir.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

#include <gtest/gtest.h>

namespace {

TEST(TrashTest, MovesAFolderIntoTheUsersTrash)
{
    testkit::TempDir home;
    testkit::TempDir work;
    // The test runs only when the temporary home shares the real home's file system root. It
    // expects the files in the Trash folder of the redirected data home.
    if (QStorageInfo(home.path()).rootPath() != QStorageInfo(QDir::homePath()).rootPath())
        GTEST_SKIP() << "the temporary folder is not on the home file system";
    testkit::ScopedEnv dataHome("XDG_DATA_HOME", home.path());
    const QString folder = work.file(QStringLiteral("データ01"));
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/sub")));
    testkit::writeBytes(folder + QStringLiteral("/sub/a.txt"), "abc");

    ASSERT_TRUE(platform::moveToTrash(folder));
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_EQ(testkit::readBytes(home.file(QStringLiteral("Trash/files/データ01/sub/a.txt"))), QByteArray("abc"));
    EXPECT_TRUE(QFileInfo::exists(home.file(QStringLiteral("Trash/info/データ01.trashinfo"))));

    QString error;
    EXPECT_FALSE(platform::moveToTrash(folder, &error));
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
