// Journal exports killed at any moment: the export runs in a child program (on the
// interchange's own code path) that is killed with SIGKILL at points spread over its work.
// Whatever moment the kill hits, the target is the earlier file or the whole new export,
// byte for byte, and what a killed run left beside it does not hinder the next run.
#include "JournalFixture.h"

#include "testkit/KillHarness.h"

#include <QDir>
#include <QRegularExpression>

namespace {

// Kills per series: enough to land in each stretch of the export, few enough to
// keep the test to seconds.
constexpr int kKills = 12;
// Entries of the data set: enough for an export that lasts long enough to be killed in.
constexpr int kEntries = 1500;
// Of them, written through the journal writer (the others are copies of their lines).
constexpr int kWritten = 30;

const QByteArray kEarlier = "earlier export\r\n";

// The stretch of a run that the kills are spread over: most of the measured run, as a run
// beside other test programs may be quicker than the measured one.
qint64 spreadOver(qint64 measuredMs) { return measuredMs * 4 / 5; }

class JournalExportKill : public JournalFixture {
protected:
    void SetUp() override
    {
        JournalFixture::SetUp();
        // A few entries through the writer, then their lines copied under new numbers
        // until the journal is long enough.
        tr.startTransaction();
        for (int i = 0; i < kWritten; ++i) {
            TSWKREC r = entry();
            r.HIZUKE = QDate(2024, 4, 1).addDays(i * 7);
            r.KINGAKU = Currency::fromUnits(1000 + i);
            r.TEKTEXT = QStringLiteral(u"摘要 %1").arg(i);
            int no = 0;
            QString msg;
            writer.setTransStart(false);
            ASSERT_TRUE(writer.TestSiwake(r, no, msg)) << msg.toStdString();
            ASSERT_GT(writer.PutSiwake(r), 0);
        }
        tr.commit();
        const QStringList columns = testkit::queryRows(
            db, QStringLiteral("SELECT TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = "
                               "'SIWAKE' AND RDB$FIELD_NAME NOT IN ('REC', 'SWKREC') ORDER BY RDB$FIELD_POSITION"));
        const int last = testkit::queryRows(db, QStringLiteral("SELECT MAX(REC) FROM SIWAKE")).value(0).toInt();
        ASSERT_GT(last, 0);
        for (int copy = 1; copy < kEntries / kWritten; ++copy)
            exec(QStringLiteral("INSERT INTO SIWAKE (REC, SWKREC, %1) SELECT REC + %2, SWKREC + %2, %1 FROM SIWAKE "
                                "WHERE REC <= %3")
                     .arg(columns.join(QStringLiteral(", ")), QString::number(copy * last), QString::number(last)));
        ASSERT_EQ(
            testkit::queryRows(db, QStringLiteral("SELECT COUNT(*) FROM SIWAKE WHERE TAISHAKU = 1 AND DELFLG = 0")),
            QStringList({QString::number(kEntries)}));
        // The child opens the data set embedded on its own.
        db.disconnect();
        QDir().mkpath(folder());
    }

    QString folder() const { return dir.file(QStringLiteral("out")); }
    QString target() const { return folder() + QStringLiteral("/journal.txt"); }
    testkit::KillHarness child() const
    {
        return testkit::KillHarness(QStringLiteral(DATASETS_EXPORT_CHILD), {path, target()});
    }
    // What a run leaves beside the target other than the temporary files of a killed
    // export (written under the target's name with a suffix of six characters).
    QStringList strayFiles() const
    {
        static const QRegularExpression temporary(QStringLiteral("^journal\\.txt\\.[A-Za-z0-9]{6}$"));
        QStringList found;
        for (const QString& f : QDir(folder()).entryList(QDir::Files | QDir::Hidden))
            if (f != QStringLiteral("journal.txt") && !temporary.match(f).hasMatch())
                found << f;
        return found;
    }
    static std::string describe(const testkit::KillHarness::Run& run)
    {
        return QStringLiteral("run %1, kill due after %2 ms%3; output: %4")
            .arg(QString::number(run.index), QString::number(run.delayMs),
                 run.killed ? QString() : QStringLiteral(" (it ended before)"), QString::fromUtf8(run.output))
            .toStdString();
    }
};

TEST_F(JournalExportKill, AKilledExportLeavesTheEarlierFileOrTheWholeNewOne)
{
    testkit::KillHarness harness = child();
    testkit::KillHarness::Run first;
    testkit::writeBytes(target(), kEarlier);
    const qint64 measured = harness.measure(&first);
    ASSERT_GE(measured, 0) << describe(first);
    const QByteArray whole = testkit::readBytes(target());
    ASSERT_TRUE(whole.startsWith(QByteArray("\xEF\xBB\xBF") + QStringLiteral(u"株式会社テスト\r\n").toUtf8()));
    ASSERT_EQ(whole.count("\r\n"), kEntries + 1);
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files | QDir::Hidden), QStringList({QStringLiteral("journal.txt")}));

    int killed = 0;
    int earlierKept = 0;
    harness.killSpread(
        kKills, spreadOver(measured),
        [&](const testkit::KillHarness::Run& run) {
            SCOPED_TRACE(describe(run));
            ASSERT_TRUE(run.started);
            killed += run.killed ? 1 : 0;
            const QByteArray now = testkit::readBytes(target());
            if (run.killed && now == kEarlier)
                ++earlierKept;
            EXPECT_TRUE(now == kEarlier || now == whole) << now.size() << " bytes of " << whole.size();
            if (!run.killed) {
                EXPECT_EQ(run.exitCode, 0);
            }
            EXPECT_EQ(strayFiles(), QStringList());
        },
        [&](int) { testkit::writeBytes(target(), kEarlier); });
    EXPECT_GE(killed, 1);      // the series hit a running program (how many is up to the machine)
    EXPECT_GE(earlierKept, 1); // and some of them before it was put in place

    // The next run ignores what a killed one left beside the target, also a temporary file
    // that a file system without unnamed temporary files keeps: the whole export in place.
    const QString leftover = folder() + QStringLiteral("/journal.txt.Ab12Cd");
    testkit::writeBytes(leftover, whole.left(whole.size() / 2));
    testkit::writeBytes(target(), kEarlier);
    const testkit::KillHarness::Run next = harness.runToEnd();
    EXPECT_EQ(next.exitCode, 0) << describe(next);
    EXPECT_EQ(testkit::readBytes(target()), whole);
    EXPECT_EQ(strayFiles(), QStringList());
}

} // namespace
