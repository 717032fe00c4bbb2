// Journal imports killed around their end: the import runs in a child program (on the
// interchange's own code path) that is killed with SIGKILL at points spread over its last
// row, its commit and its lock marker. Whatever moment the kill hits, the file is never
// marked imported without its entries, the entries are there whole or not at all, and
// importing the file again afterwards leaves them there exactly once.
#include "JournalFixture.h"

#include "testkit/KillHarness.h"

#include <QFile>

namespace {

// Kills per series: spread over the import's end, enough to land before the commit,
// between the commit and the marker, and after it.
constexpr int kMarkerKills = 12;
// Rows of the file: the child announces the end of the import at the 50th.
constexpr int kImportRows = 51;

class JournalImportKill : public JournalFixture {
protected:
    void SetUp() override
    {
        JournalFixture::SetUp();
        // The child opens the data set embedded on its own; each run starts from this copy.
        db.disconnect();
        pristine = dir.file(QStringLiteral("pristine.fdb"));
        ASSERT_TRUE(QFile::copy(path, pristine));
        QStringList lines{AccInf.SHOUGOU};
        // Rows of branch 01 (layout 0): debit 500, credit 100, tax code 910, each its own
        // amount.
        for (int i = 1; i <= kImportRows; ++i)
            lines << QStringLiteral("2024/05/10\t0\t0\t0\t01\t\t500\t\t\t910\t\t100\t\t\t910\t%1\t0\t0\t0\t0\t0\t"
                                    "\"摘要\"\t\"\"\t0\t0\t\"\"\t\"\"\t\"0\"\t\t2024/05/10")
                         .arg(1000 + i);
        // The last line without its line break: the marker must still stand on its own line.
        unmarked = lines.join(QStringLiteral("\r\n")).toUtf8();
        marked = unmarked + "\r\n.Lock\r\n";
    }

    QString file() const { return dir.file(QStringLiteral("journal.txt")); }
    QString note() const { return file() + QStringLiteral(".importing"); }
    void prepare()
    {
        QFile::remove(path);
        ASSERT_TRUE(QFile::copy(pristine, path));
        testkit::writeBytes(file(), unmarked);
        QFile::remove(note());
    }
    int entries()
    {
        const QStringList count =
            testkit::queryRows(path, QStringLiteral("SELECT COUNT(*) FROM SIWAKE WHERE TAISHAKU = 1"));
        return count.value(0).toInt();
    }
    testkit::KillHarness child() const
    {
        return testkit::KillHarness(QStringLiteral(DATASETS_EXPORT_CHILD), {QStringLiteral("--import"), path, file()});
    }
    static std::string describe(const testkit::KillHarness::Run& run)
    {
        return QStringLiteral("run %1, kill due after %2 ms%3; output: %4")
            .arg(QString::number(run.index), QString::number(run.delayMs),
                 run.killed ? QString() : QStringLiteral(" (it ended before)"), QString::fromUtf8(run.output))
            .toStdString();
    }

    QString pristine;
    QByteArray unmarked;
    QByteArray marked;
};

TEST_F(JournalImportKill, AKillAtTheMarkerNeverLeavesTheFileMarkedWithoutItsEntriesNorImportedTwice)
{
    testkit::KillHarness harness = child();
    prepare();
    testkit::KillHarness::Run first;
    const qint64 measured = harness.measure(&first);
    ASSERT_GE(measured, 0) << describe(first);
    ASSERT_EQ(entries(), kImportRows);
    ASSERT_EQ(testkit::readBytes(file()), marked);
    EXPECT_FALSE(QFile::exists(note()));

    harness.killSpread(
        kMarkerKills, measured,
        [&](const testkit::KillHarness::Run& run) {
            SCOPED_TRACE(describe(run));
            ASSERT_TRUE(run.started);
            const int landed = entries();
            const QByteArray now = testkit::readBytes(file());
            EXPECT_TRUE(landed == 0 || landed == kImportRows) << landed << " entries";
            EXPECT_TRUE(now == unmarked || now == marked) << now.right(40).toStdString();
            if (now == marked) {
                EXPECT_EQ(landed, kImportRows) << "marked imported with its entries only";
            }
            if (landed == kImportRows && now == unmarked) {
                EXPECT_TRUE(QFile::exists(note())) << "entries without the marker leave the note";
            }
            // Imported again: the entries are there once, and the file is marked.
            const testkit::KillHarness::Run again = harness.runToEnd();
            EXPECT_EQ(again.exitCode, landed == kImportRows ? 3 : 0) << describe(again);
            EXPECT_EQ(entries(), kImportRows);
            EXPECT_EQ(testkit::readBytes(file()), marked);
            EXPECT_FALSE(QFile::exists(note()));
        },
        [&](int) { prepare(); });
}

} // namespace
