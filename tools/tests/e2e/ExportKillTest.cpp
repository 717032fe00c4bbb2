// The export tool killed at any moment, from its start-up to its last byte: the output is
// the earlier file byte for byte or the whole new export, and what a killed run leaves
// behind (its log-on, the data set marked in use) does not keep the next run from writing
// the whole file.
#include "app/tests/GoldenRegister.h"
#include "testkit/KillHarness.h"
#include "testkit/SchemaDb.h"
#include "testkit/TempDir.h"
#include "tools/sampleset/SampleSet.h"
#include <algorithm>

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// Kills per series: spread from the start-up through the writing of the file.
constexpr int kKills = 12;

const QByteArray kEarlier = "the file of an earlier export\r\n";

QByteArray goldenExport()
{
    return testkit::readBytes(qEnvironmentVariable("VELMAR_SOURCE_DIR") +
                              QStringLiteral("/tools/tests/e2e/golden/export.xml"));
}

class ExportKillTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root.writeAppInfo();
        root.writeRegistry(QStringLiteral("17.2.5"));
        root.writeLocalIni(0);
        const sampleset::CreateDatabase templates = [](const QString& path, dbschema::DatabaseKind kind) {
            testkit::copySchemaDatabase(path, kind);
        };
        root.createSystemDatabase(templates, {{10, QStringLiteral("山田"), QStringLiteral("pw10"), 5, 1, 0, 0}}, 3);
        sampleset::DataSetHeader header;
        header.listName = QStringLiteral("テスト商事");
        header.shougou = QStringLiteral("テスト&商事");
        header.code = QStringLiteral("T0001");
        header.kishu = QDate(2024, 4, 1);
        header.kimatu = QDate(2025, 3, 31);
        header.lumpSumRounding = 1;
        root.createDataSet(templates, 1, header);
        sampleset::Connection c(root.dataDatabase(1));
        sampleset::AssetWriter w(c.db());
        w.addAccounts(goldenRegisterAccounts());
        w.addAssets(goldenRegister());
        QDir().mkpath(QFileInfo(out()).absolutePath());
    }
    QString out() const { return dir.file(QStringLiteral("out/intermediate.xml")); }
    testkit::KillHarness tool() const
    {
        testkit::KillHarness h(qEnvironmentVariable("VELMAR_BINARY_DIR") + QStringLiteral("/tools/velmar-export"),
                               {QStringLiteral("--data-root"), root.root(), QStringLiteral("--operator"),
                                QStringLiteral("10"), QStringLiteral("--password"), QStringLiteral("pw10"),
                                QStringLiteral("--data"), root.dataFolder(1), QStringLiteral("--out"), out(),
                                QStringLiteral("--replace")});
        // The tool is the program itself: its run is timed from its start.
        h.setStartSignal(QByteArray());
        return h;
    }
    static std::string describe(const testkit::KillHarness::Run& run)
    {
        return QStringLiteral("run %1, kill due after %2 ms%3; output: %4")
            .arg(QString::number(run.index), QString::number(run.delayMs),
                 run.killed ? QString() : QStringLiteral(" (it ended before)"), QString::fromUtf8(run.output))
            .toStdString();
    }

    testkit::TempDir dir;
    sampleset::DataRoot root{dir.file(QStringLiteral("root"))};
};

TEST_F(ExportKillTest, KilledExportLeavesTheEarlierFileOrTheWholeNewOne)
{
    const QByteArray golden = goldenExport();
    ASSERT_FALSE(golden.isEmpty());
    testkit::KillHarness harness = tool();
    testkit::writeBytes(out(), kEarlier);
    testkit::KillHarness::Run first;
    qint64 measured = harness.measure(&first);
    ASSERT_GE(measured, 0) << describe(first);
    ASSERT_EQ(testkit::readBytes(out()), golden);
    // The first run starts cold (engine, fonts, page cache) and lasts longer than the rest:
    // the kills are spread over a warm run, so most of them land while the export runs.
    testkit::KillHarness::Run second;
    const qint64 warm = harness.measure(&second);
    ASSERT_GE(warm, 0) << describe(second);
    measured = std::min(measured, warm);

    int killed = 0;
    harness.killSpread(
        kKills, measured,
        [&](const testkit::KillHarness::Run& run) {
            ASSERT_TRUE(run.started) << describe(run);
            const QByteArray now = testkit::readBytes(out());
            EXPECT_TRUE(now == kEarlier || now == golden)
                << describe(run) << "; the file holds " << now.size() << " bytes";
            if (run.killed)
                ++killed;
            else
                EXPECT_EQ(run.exitCode, 0) << describe(run);
        },
        [&](int) { testkit::writeBytes(out(), kEarlier); });
    EXPECT_GE(killed, 1); // the series hit a running program (how many is up to the machine)

    // What the killed runs left does not hinder the next one.
    testkit::writeBytes(out(), kEarlier);
    const testkit::KillHarness::Run last = harness.runToEnd();
    EXPECT_EQ(last.exitCode, 0) << describe(last);
    EXPECT_EQ(testkit::readBytes(out()), golden);
}

} // namespace
