// Where a program of the build finds the engine folder that names the engine plugin.

#include "platform/firebird/EngineFolder.h"
#include "platform/firebird/IcuLookup.h"

#include "testkit/ScopedEnv.h"
#include "testkit/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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

// The engine's temporary folder is the program's own, a private folder below the user's
// temporary folder, whose mode stays as the user left it; a folder set for the engine
// beforehand is kept.
TEST(EngineFolder, TheEnginesTemporaryFolderIsMadeBelowTheUsersWhichKeepsItsMode)
{
    testkit::TempDir home;
    const QString mine = home.file(QStringLiteral("tmp"));
    QDir().mkpath(mine);
    const auto mode0755 = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser | QFile::WriteUser |
                          QFile::ExeUser | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
    ASSERT_TRUE(QFile::setPermissions(mine, mode0755));
    {
        testkit::ScopedEnv temp("TEMP", QString());
        testkit::ScopedEnv tmpdir("TMPDIR", mine);
        testkit::ScopedEnv engine("FIREBIRD_TMP", QString());
        fb::useEngineFolder();
        const QString used = QString::fromLocal8Bit(std::getenv("FIREBIRD_TMP"));
        EXPECT_EQ(used, mine + QStringLiteral("/velmar"));
        EXPECT_EQ(QFileInfo(mine).permissions(), mode0755);
        EXPECT_EQ(QFileInfo(used).permissions() & 0x7777, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                              QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
    }
    {
        const QString chosen = home.file(QStringLiteral("bigdisk"));
        testkit::ScopedEnv tmpdir("TMPDIR", mine);
        testkit::ScopedEnv engine("FIREBIRD_TMP", chosen);
        fb::useEngineFolder();
        EXPECT_EQ(QString::fromLocal8Bit(std::getenv("FIREBIRD_TMP")), chosen);
    }
}

// The engine's loads of ICU libraries: a version the engine folder names is loaded from its
// link, any other version of a library it names is refused at once; everything else (other
// libraries, paths, a library it names no version of, no folder) goes to the loader.
TEST(EngineFolder, TheEnginesIcuLookUpIsAnsweredFromTheFolder)
{
    const std::string folder = "/build/firebird/icu";
    const std::vector<std::string> named = {"libicui18n.so.72", "libicuuc.so.72"};
    struct Case {
        const char* file;
        std::vector<std::string> named;
        fb::IcuAnswer::Kind kind;
        std::string path;
    };
    const Case cases[] = {
        {"libicuuc.so.72", named, fb::IcuAnswer::Load, folder + "/libicuuc.so.72"},
        {"libicui18n.so.72", named, fb::IcuAnswer::Load, folder + "/libicui18n.so.72"},
        {"libicuuc.so.5", named, fb::IcuAnswer::Refuse, ""},
        {"libicuuc.so.7_2", named, fb::IcuAnswer::Refuse, ""},
        {"libicui18n.so.52", named, fb::IcuAnswer::Refuse, ""},
        {"libicuuc.so.52", {"libicui18n.so.72"}, fb::IcuAnswer::NotIcu, ""},
        {"libicuuc.so.52", {}, fb::IcuAnswer::NotIcu, ""},
        {"/usr/lib/libicuuc.so.52", named, fb::IcuAnswer::NotIcu, ""},
        {"libicudata.so.72", named, fb::IcuAnswer::NotIcu, ""},
        {"libEngine12.so", named, fb::IcuAnswer::NotIcu, ""},
        {nullptr, named, fb::IcuAnswer::NotIcu, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file ? c.file : "(null)");
        const fb::IcuAnswer a = fb::icuAnswer(c.file, folder, c.named);
        EXPECT_EQ(a.kind, c.kind);
        EXPECT_EQ(a.path, c.path);
    }
    EXPECT_EQ(fb::icuAnswer("libicuuc.so.72", std::string(), named).kind, fb::IcuAnswer::NotIcu) << "no folder";
}

// The build's engine folder names the system's ICU (both libraries, one version) and the
// character-set module under the name the installed settings give it.
TEST(EngineFolder, TheBuildsEngineFolderNamesTheIcuAndTheCharacterSetModule)
{
    fb::useEngineFolder();
    const QString engine = QString::fromLocal8Bit(std::getenv("FIREBIRD"));
    const QStringList uc = QDir(engine + QStringLiteral("/icu")).entryList({QStringLiteral("libicuuc.so.*")});
    ASSERT_EQ(uc.size(), 1) << engine.toStdString();
    const QString version = uc.front().mid(QStringLiteral("libicuuc.so.").size());
    for (const QString& lib : {QStringLiteral("libicuuc.so."), QStringLiteral("libicui18n.so.")}) {
        const QFileInfo link(engine + QStringLiteral("/icu/") + lib + version);
        EXPECT_TRUE(link.exists()) << link.filePath().toStdString();
        EXPECT_TRUE(link.canonicalFilePath().startsWith(QStringLiteral("/"))) << "a link to the installed library";
    }
    EXPECT_EQ(fb::icuAnswer(("libicuuc.so." + version).toUtf8().constData()).kind, fb::IcuAnswer::Load);
    EXPECT_EQ(fb::icuAnswer("libicuuc.so.5").kind, fb::IcuAnswer::Refuse);
    EXPECT_TRUE(QFileInfo(engine + QStringLiteral("/intl/fbintl")).exists());
}

} // namespace
