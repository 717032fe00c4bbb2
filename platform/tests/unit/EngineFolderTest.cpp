// Where a program of the build finds the engine folder that names the engine plugin.

#include "platform/firebird/EngineFolder.h"

#include "testkit/TempDir.h"

#include <QDir>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(EngineFolder, IsTheFirebirdFolderBesideTheProgramsFolder)
{
    testkit::TempDir build;
    QDir().mkpath(build.file(QStringLiteral("app")));
    QDir().mkpath(build.file(QStringLiteral("firebird")));
    const QString program = build.file(QStringLiteral("app/velmar"));
    EXPECT_TRUE(fb::engineFolderFor(program).isEmpty()) << "a folder without plugins.conf is not one";
    testkit::writeBytes(build.file(QStringLiteral("firebird/plugins.conf")), QByteArray("# plugins\n"));
    EXPECT_EQ(fb::engineFolderFor(program), build.file(QStringLiteral("firebird")));
}

TEST(EngineFolder, TheTestProgramsRunWithTheBuildsEngineFolder)
{
    // The database layer set it when it first loaded the client library, or now.
    fb::useEngineFolder();
    const char* folder = std::getenv("FIREBIRD");
    ASSERT_NE(folder, nullptr);
    EXPECT_TRUE(QFile::exists(QString::fromLocal8Bit(folder) + QStringLiteral("/plugins/udr/libvelmar_udr.so")))
        << folder;
}

} // namespace
