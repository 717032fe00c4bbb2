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
    // A single static folder lives for the whole program, and every case folder is made inside it.
    static testkit::TempDir root;
    return Engine{[] {
                      // A new UUID names each case folder, so the cases never share a folder.
                      const QString f = root.file(QUuid::createUuid().toString(QUuid::WithoutBraces));
                      QDir().mkpath(f);
                      return f;
                  },
                  [](const QString& file) { return file; }, testkit::sysdbaParams()};
}

class EmbeddedModes : public ::testing::TestWithParam<ModeCase> {};

TEST_P(EmbeddedModes, AnswerAndActOnTheFileSystem) { runModeCase(embedded(), GetParam()); }

// The test names come from the case names, which is why each name in modeCases must be unique and
// made only of letters and digits.
INSTANTIATE_TEST_SUITE_P(Table, EmbeddedModes, ::testing::ValuesIn(modeCases()),
                         [](const ::testing::TestParamInfo<ModeCase>& i) { return std::string(i.param.name); });

TEST(EmbeddedTransfer, BackupFileComesThroughTheRowUnchanged) { runBackupTransfer(embedded()); }

TEST(EmbeddedTransfer, RestoreFileReachesTheWorkFileUnchanged) { runRestoreTransfer(embedded()); }

TEST(EmbeddedTransfer, FailuresRaiseAnErrorAndKeepTheWorkFile) { runTransferFailures(embedded()); }

// A procedure declared on the same external entry point with integer and short varchar parameters
// must be refused when it is called, with a message about the declaration.
TEST(EmbeddedDeclaration, OtherParameterTypesAreReportedWhenUsed)
{
    const Engine engine = embedded();
    Connection c(engine, engine.newFolder(), dbschema::DatabaseKind::System);
    c.tr.startTransaction();
    runSql(c, QStringLiteral("CREATE PROCEDURE WRONGFILEOPERATION (MODE INTEGER, FILEPATH1 VARCHAR(10), "
                             "FILEPATH2 VARCHAR(10)) RETURNS (WBOOL VARCHAR(5)) "
                             "EXTERNAL NAME 'velmar_udr!file_operation' ENGINE UDR"));
    // The DDL is committed before the call, so the new procedure is visible to the next
    // transaction.
    c.tr.commit();
    c.tr.startTransaction();
    fb::Sql sql(&c.db, &c.tr);
    sql.setSql(QStringLiteral("SELECT WBOOL FROM WRONGFILEOPERATION(1, '/tmp', '')"));
    try {
        sql.execQuery();
        ADD_FAILURE() << "the procedure answered";
    } catch (const fb::Error& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("not declared as this module takes them")))
            << e.text().toStdString();
    }
    c.tr.rollback();
}

} // namespace
