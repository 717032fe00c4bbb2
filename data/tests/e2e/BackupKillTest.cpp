// Backups and restores killed at any moment: the worker runs in a child program (on the
// program's own code path) that is killed with SIGKILL at points spread over its work.
// Whatever moment the kill hits, the target is the earlier backup or the whole new one,
// the live data set validates and keeps its personal numbers, a restored data set is as
// it was or wholly restored, and the next run removes what the killed one left.
#include "MyNumberFixture.h"

#include "data/BackupRestoreThread.h"
#include "testkit/KillHarness.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Kills per series: enough to land in each stretch of the work, few enough to
// keep the test to seconds.
constexpr int kKills = 12;

// The stretch of a run that the kills are spread over: most of the measured run, as a run
// beside other test programs may be quicker than the measured one.
qint64 spreadOver(qint64 measuredMs) { return measuredMs * 4 / 5; }

const QString kNumber = QStringLiteral("123456789018");

class BackupKillTest : public mynumber::Fixture {
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        dsfiles::addRows(file01());
        manage(file01(), QStringLiteral("pw12"), kNumber);
        testdb::createDataSet(file02());
        dsfiles::execute(file02(), {QStringLiteral(u"INSERT INTO BUMONMST (BCODE, BNAME) VALUES ('77', '残る部門')")});
        for (const QString& d : {QStringLiteral("backup"), QStringLiteral("apptemp")})
            QDir().mkpath(dir.file(d));
    }

    QString backup() const { return dir.file(QStringLiteral("backup/vsacc2.fbk")); }
    testkit::KillHarness child(const char* mode) const
    {
        return testkit::KillHarness(QStringLiteral(DATA_BACKUP_CHILD), {QString::fromLatin1(mode), dir.path()});
    }
    // Everything of the live data set that a backup must leave as it was.
    static QStringList liveRows(const QString& file)
    {
        return dsfiles::rows(file,
                             QStringLiteral("SELECT AGROUP, ACODE, ATYPE, ATEXT FROM ACCREG ORDER BY AGROUP, ACODE")) +
               dsfiles::rows(file, QStringLiteral("SELECT FHIZUKE, FSTATE FROM MYNUMBER_LOG ORDER BY 1")) +
               dsfiles::departments(file) + dsfiles::rows(file, QStringLiteral("SELECT OPCODE FROM OPINF ORDER BY 1"));
    }
    // The files that a run works in and that none leaves behind once it has ended.
    QStringList leftovers() const
    {
        QStringList found;
        for (const QString& f : {QStringLiteral("backup/vsacc2.fb_"), QStringLiteral("apptemp/backup-work"),
                                 QStringLiteral("DATA/0001/vsacc2.fb_"), QStringLiteral("DATA/0002/vsacc2.fd_")})
            if (QFileInfo::exists(dir.file(f)))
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

TEST_F(BackupKillTest, KilledBackupLeavesTheEarlierBackupAndTheNumbers)
{
    testkit::KillHarness harness = child("backup");
    testkit::KillHarness::Run first;
    const qint64 measured = harness.measure(&first);
    ASSERT_GE(measured, 0) << describe(first);
    const QStringList live = liveRows(file01());
    const QStringList numbers = settings(file01());
    const qint64 backupSize = QFileInfo(backup()).size();

    QByteArray earlier;
    int killed = 0;
    harness.killSpread(
        kKills, spreadOver(measured),
        [&](const testkit::KillHarness::Run& run) {
            SCOPED_TRACE(describe(run));
            ASSERT_TRUE(run.started);
            killed += run.killed ? 1 : 0;
            const QByteArray now = testkit::readBytes(backup());
            if (now != earlier) {
                // The whole new backup, with its trailer saying that it holds no numbers.
                EXPECT_EQ(now.size(), backupSize);
                TBackupRestoreThread reader;
                EXPECT_EQ(reader.GetZaimuInfFromBackupFile(backup()), 1);
                EXPECT_EQ(reader.Inf_UseMyNumberKbn, 0);
            }
            EXPECT_EQ(DM->ValidateFDB(3, QString(), file01()), 1);
            EXPECT_EQ(liveRows(file01()), live);
            EXPECT_EQ(settings(file01()), numbers);
        },
        [&](int) { earlier = testkit::readBytes(backup()); });
    EXPECT_GE(killed, 1); // the series hit a running program (how many is up to the machine)

    // The next run removes what the killed ones left.
    const testkit::KillHarness::Run next = harness.runToEnd();
    EXPECT_EQ(next.exitCode, 0) << describe(next);
    EXPECT_EQ(leftovers(), QStringList());
    EXPECT_EQ(liveRows(file01()), live);
}

TEST_F(BackupKillTest, KilledRestoreLeavesTheDataSetAsItWasOrWhollyRestored)
{
    testkit::KillHarness backupRun = child("backup");
    const testkit::KillHarness::Run made = backupRun.runToEnd();
    ASSERT_EQ(made.exitCode, 0) << describe(made);
    // The data set restored over, kept as it was so that each run starts from it.
    const QString pristine = dir.file(QStringLiteral("pristine.fdb"));
    ASSERT_TRUE(QFile::copy(file02(), pristine));
    const QStringList asItWas = dsfiles::departments(file02());
    const QStringList restored = dsfiles::departments(file01());
    auto reset = [&](int) {
        QFile::remove(file02());
        ASSERT_TRUE(QFile::copy(pristine, file02()));
    };

    testkit::KillHarness harness = child("restore");
    testkit::KillHarness::Run first;
    reset(0);
    const qint64 measured = harness.measure(&first);
    ASSERT_GE(measured, 0) << describe(first);
    EXPECT_EQ(dsfiles::departments(file02()), restored);

    int killed = 0;
    harness.killSpread(
        kKills, spreadOver(measured),
        [&](const testkit::KillHarness::Run& run) {
            SCOPED_TRACE(describe(run));
            ASSERT_TRUE(run.started);
            killed += run.killed ? 1 : 0;
            // Never half a file under the data set's name: it validates and reads as one
            // of the two.
            EXPECT_EQ(DM->ValidateFDB(3, QString(), file02()), 1);
            const QStringList now = dsfiles::departments(file02());
            EXPECT_TRUE(now == asItWas || now == restored) << now.join(QLatin1Char(',')).toStdString();
            // The backup held no personal numbers, and none arrived.
            EXPECT_FALSE(settings(file02()).join(QLatin1Char('\n')).contains(fnMyNumberScramble(kNumber)));
        },
        reset);
    EXPECT_GE(killed, 1); // the series hit a running program (how many is up to the machine)

    const testkit::KillHarness::Run next = harness.runToEnd();
    EXPECT_EQ(next.exitCode, 0) << describe(next);
    EXPECT_EQ(dsfiles::departments(file02()), restored);
    EXPECT_EQ(leftovers(), QStringList());
}

// A restore of a backup with personal numbers killed at any moment: a data set restored
// holds, besides the backup's log, the lines of the data set it replaced and the line of the
// restore; one as it was keeps its own log.
TEST_F(BackupKillTest, KilledRestoreOfNumbersKeepsTheReplacedDataSetsLog)
{
    manage(file02(), QStringLiteral("old"), QStringLiteral("234567890121"));
    dsfiles::execute(file02(), {QStringLiteral("INSERT INTO MYNUMBER_LOG (FHIZUKE,FSERIAL,FOPCODE,FOPNAME,FHOST,"
                                               "FSTATE,FPROCNAME,FCOMMENT) VALUES ('2020-01-05 10:00:00','S','1',"
                                               "'a','h',1,'p','replaced')")});
    const testkit::KillHarness::Run made = child("backup-numbers").runToEnd();
    ASSERT_EQ(made.exitCode, 0) << describe(made);
    const QString pristine = dir.file(QStringLiteral("pristine.fdb"));
    ASSERT_TRUE(QFile::copy(file02(), pristine));
    const QStringList asItWas = dsfiles::departments(file02());
    const QStringList oldLog = logLines(file02());
    const QStringList backupLog = logLines(file01());
    ASSERT_EQ(backupLog.size(), 1); // the save
    const QString restoreLine = QStringLiteral(u"7|データ選択|マイナンバー情報を含むデータが復元されました。");
    auto reset = [&](int) {
        QFile::remove(file02());
        ASSERT_TRUE(QFile::copy(pristine, file02()));
    };

    testkit::KillHarness harness = child("restore-numbers");
    testkit::KillHarness::Run first;
    reset(0);
    const qint64 measured = harness.measure(&first);
    ASSERT_GE(measured, 0) << describe(first);
    const QStringList restored = dsfiles::departments(file02());
    ASSERT_NE(restored, asItWas);
    const QStringList restoredLog = QStringList{oldLog.front(), backupLog.front(), restoreLine};
    EXPECT_EQ(logLines(file02()), restoredLog);

    int killed = 0;
    harness.killSpread(
        kKills, spreadOver(measured),
        [&](const testkit::KillHarness::Run& run) {
            SCOPED_TRACE(describe(run));
            ASSERT_TRUE(run.started);
            killed += run.killed ? 1 : 0;
            EXPECT_EQ(DM->ValidateFDB(3, QString(), file02()), 1);
            const QStringList now = dsfiles::departments(file02());
            ASSERT_TRUE(now == asItWas || now == restored) << now.join(QLatin1Char(',')).toStdString();
            EXPECT_EQ(logLines(file02()), now == asItWas ? oldLog : restoredLog);
            EXPECT_EQ(dsfiles::opinfCount(file02()), 0);
        },
        reset);
    EXPECT_GE(killed, 1); // the series hit a running program (how many is up to the machine)
}

} // namespace
