// The server file procedures and file-transfer functions in the embedded engine, which
// finds the engine plugin through the build's engine folder.

#include "FileRoutines.h"

#include "testkit/FbTest.h"

#include <QUuid>


namespace {

using namespace udrtest;

// Folders under one temporary folder for the whole program.
Engine embedded()
{
    static testkit::TempDir root;
    return Engine{[] {
                      const QString f = root.file(QUuid::createUuid().toString(QUuid::WithoutBraces));
                      QDir().mkpath(f);
                      return f;
                  },
                  [](const QString& file) { return file; }, testkit::sysdbaParams()};
}

class EmbeddedModes : public ::testing::TestWithParam<ModeCase> {};

TEST_P(EmbeddedModes, AnswerAndActOnTheFileSystem)
{
    runModeCase(embedded(), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Table, EmbeddedModes, ::testing::ValuesIn(modeCases()),
                         [](const ::testing::TestParamInfo<ModeCase>& i) { return std::string(i.param.name); });

TEST(EmbeddedTransfer, BackupFileComesThroughTheRowUnchanged)
{
    runBackupTransfer(embedded());
}

TEST(EmbeddedTransfer, RestoreFileReachesTheWorkFileUnchanged)
{
    runRestoreTransfer(embedded());
}

TEST(EmbeddedTransfer, FailuresRaiseAnErrorAndKeepTheWorkFile)
{
    runTransferFailures(embedded());
}

} // namespace
