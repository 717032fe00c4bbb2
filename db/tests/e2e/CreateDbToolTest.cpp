// The database-creation tool (build/<preset>/tools/velmar-createdb) run as a program.

#include "testkit/FbTest.h"
#include "testkit/TempDir.h"

#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

// exitCode stays -1 when the tool times out or does not exit normally.
struct ToolRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Starts the tool under VELMAR_BINARY_DIR and waits up to 300000 ms (five minutes). On a timeout
// it kills the process and waits again, so no process outlives the test. Standard output is
// trimmed for exact comparison; standard error is kept as produced.
ToolRun runTool(const QStringList& args)
{
    QProcess p;
    p.start(qEnvironmentVariable("VELMAR_BINARY_DIR") + QStringLiteral("/tools/velmar-createdb"), args);
    ToolRun r;
    if (!p.waitForFinished(300000)) {
        p.kill();
        p.waitForFinished();
        r.err = QStringLiteral("timed out");
        return r;
    }
    // A crash or kill gives -1, so it can never pass as a success (0) or a usage error (2).
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

struct KindCase {
    const char* name;
    QStringList options;
    // This can differ from the option given: "FileMan" is reported as "fileman".
    const char* kindWord; // as the tool reports it
    const char* probe;    // a query that must answer one row
};

void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }

class CreateDbTool : public ::testing::TestWithParam<KindCase> {};

TEST_P(CreateDbTool, CreatesTheKindAtThePath)
{
    const KindCase& c = GetParam();
    testkit::TempDir dir;
    const QString path = dir.file(QStringLiteral("made.fdb"));
    // The database path comes last, after the kind options.
    const ToolRun r = runTool(c.options + QStringList{path});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // Standard output must be exactly one line naming the kind word and the path.
    EXPECT_EQ(r.out, QStringLiteral("created %1 database %2").arg(QLatin1String(c.kindWord), path));
    // The probe proves the file holds the kind's schema, not just that the file exists.
    EXPECT_EQ(testkit::queryRows(path, QString::fromLatin1(c.probe)).size(), 1);
}

// The test names come from the case names, so each kind reports separately.
INSTANTIATE_TEST_SUITE_P(
    Kinds, CreateDbTool,
    ::testing::Values(KindCase{"system", {"--kind", "system"}, "system", "SELECT 1 FROM VERSION WHERE MAJOR=17"},
                      KindCase{"fileman",
                               {"--kind", "FileMan"},
                               "fileman",
                               "SELECT 1 FROM RDB$FUNCTIONS WHERE RDB$FUNCTION_NAME='SP_FILETOBLOB'"},
                      // Data kind 3 gets the medical schema, with its own triggers.
                      KindCase{"dataset_of_kind_3",
                               {"--kind", "dataset", "--data-kind", "3"},
                               "dataset",
                               "SELECT 1 FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME='SISETUMST_BEFORE_INSERT'"}),
    [](const auto& p) { return std::string(p.param.name); });

// An existing file must make the tool stop with exit code 1. Its error message must start with the
// path, and the file's bytes must stay unchanged.
TEST(CreateDbToolRefuses, AnExistingFileAndKeepsIt)
{
    testkit::TempDir dir;
    const QString path = dir.file(QStringLiteral("kept.fdb"));
    testkit::writeBytes(path, "not a database");
    const ToolRun r = runTool({QStringLiteral("--kind"), QStringLiteral("fileman"), path});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.startsWith(QStringLiteral("velmar-createdb: cannot create ") + path)) << r.err.toStdString();
    EXPECT_EQ(testkit::readBytes(path), QByteArray("not a database"));
}

TEST(CreateDbToolRefuses, WrongArgumentsWithTheirReasonAndCreatesNothing)
{
    testkit::TempDir dir;
    const QString path = dir.file(QStringLiteral("none.fdb"));
    struct Case {
        QStringList args;
        const char* reason;
    };
    // All cases share one path that must never appear. The last case is an unknown option, whose
    // message only has to mention "colour".
    const Case cases[] = {
        {{"--kind", "ledger", path}, "--kind must be system, dataset or fileman"},
        {{path}, "--kind must be system, dataset or fileman"},
        {{"--kind", "dataset", "--data-kind", "4", path}, "--data-kind must be 1, 2 or 3"},
        {{"--kind", "dataset", "--variant", "retail", path}, "--variant must be general or medical"},
        {{"--kind", "system"}, "name exactly one database"},
        {{"--kind", "system", path, path}, "name exactly one database"},
        {{"--colour", "blue", path}, "colour"},
    };
    for (const Case& c : cases) {
        const ToolRun r = runTool(c.args);
        // Usage errors use exit code 2, which tells them apart from the code 1 of a creation
        // failure.
        EXPECT_EQ(r.exitCode, 2) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(QLatin1String(c.reason))) << r.err.toStdString();
    }
    // Checked once after every case has run, so any case that created the file fails here.
    EXPECT_FALSE(QFileInfo::exists(path));
}

} // namespace
