// The server file procedures and file-transfer functions in the project's private server,
// on the server's file system (the server runs on this machine, so the test sees the same
// paths).

#include "FileRoutines.h"

#include "testkit/FbTest.h"

#include <QUuid>

namespace {

using namespace udrtest;

Engine server()
{
    return Engine{[] {
                      const QString f = testkit::serverDataDir() + QStringLiteral("/udr-") +
                                        QUuid::createUuid().toString(QUuid::WithoutBraces);
                      QDir().mkpath(f);
                      return f;
                  },
                  [](const QString& file) { return testkit::serverPath(file); },
                  testkit::sysdbaParams(testkit::serverPassword())};
}

// The case folders go when the program ends.
class ServerFolders : public ::testing::Environment {
public:
    void TearDown() override
    {
        for (const QString& f : QDir(testkit::serverDataDir()).entryList({QStringLiteral("udr-*")}, QDir::Dirs))
            QDir(testkit::serverDataDir() + QLatin1Char('/') + f).removeRecursively();
    }
};
const auto* const folders = ::testing::AddGlobalTestEnvironment(new ServerFolders);

class ServerModes : public ::testing::TestWithParam<ModeCase> {};

TEST_P(ServerModes, AnswerAndActOnTheServersFileSystem) { runModeCase(server(), GetParam()); }

INSTANTIATE_TEST_SUITE_P(Table, ServerModes, ::testing::ValuesIn(modeCases()),
                         [](const ::testing::TestParamInfo<ModeCase>& i) { return std::string(i.param.name); });

TEST(ServerTransfer, BackupFileComesThroughTheRowUnchanged) { runBackupTransfer(server()); }

TEST(ServerTransfer, RestoreFileReachesTheWorkFileUnchanged) { runRestoreTransfer(server()); }

TEST(ServerTransfer, FailuresRaiseAnErrorAndKeepTheWorkFile) { runTransferFailures(server()); }

} // namespace
