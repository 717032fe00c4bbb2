// A paste of a data set over another, killed at any moment: the paste runs in a child program
// (on the paste's own code path) that is killed with SIGKILL at points spread over its work.
// Whatever moment the kill hits, the target holds its former data set or the whole new one
// (the database passes the validation, its rows are the old ones or the new ones), its ini
// can be read and says free or "being pasted into" by this operator (which he may clear),
// the source and the target's earlier backup are byte for byte as they were, and the next
// paste clears what the killed one left and completes.
#include "db/DataListFixture.h"

#include "data/DataSetReplace.h"
#include "testkit/KillHarness.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

namespace {

constexpr int kPasteKills = 14;
constexpr int kNewRows = 4000;
constexpr int kOldRows = 5;

class PasteKill : public DataListFixture {
protected:
    void SetUp() override
    {
        DataListFixture::SetUp();
        source = dir.file(QStringLiteral("areas/0001"));
        target = dir.file(QStringLiteral("areas/0002"));
        makeDataSet(source, QStringLiteral("New"), kNewRows, brdsCopy);
        makeDataSet(target, QStringLiteral("Old"), kOldRows, brdsNone);
        // What the operator keeps beside the target's data set: its earlier backup, a note.
        testkit::writeBytes(target + QStringLiteral("/vsacc2.fbk"), QByteArray(300000, 'b'));
        testkit::writeBytes(target + QStringLiteral("/memo.txt"), "kept");
        // What a backup and a restore cut short left beside the source: no part of it.
        testkit::writeBytes(source + QStringLiteral("/vsacc2.fb_"), QByteArray(200000, 'w'));
        testkit::writeBytes(source + QStringLiteral("/vsacc2.fd_"), QByteArray(200000, 'r'));
        for (const QString& f : {QStringLiteral("vsacc2.fdb"), QStringLiteral("vsacc2.ini")}) {
            sourceBefore[f] = testkit::readBytes(source + QLatin1Char('/') + f);
            targetBefore[f] = testkit::readBytes(target + QLatin1Char('/') + f);
        }
        backupBefore = testkit::readBytes(target + QStringLiteral("/vsacc2.fbk"));
    }

    void makeDataSet(const QString& folder, const QString& name, int rows, TBrDataStatus status)
    {
        QDir().mkpath(folder);
        testkit::copySchemaDatabase(folder + QStringLiteral("/vsacc2.fdb"), dbschema::DatabaseKind::DataSet);
        fb::Database db;
        db.setDatabaseName(folder + QStringLiteral("/vsacc2.fdb"));
        db.params() = testkit::sysdbaParams();
        db.connect();
        db.executeImmediate(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < %1) DO BEGIN "
                                           "INSERT INTO BUMONMST (BCODE, BNAME, XSTR) VALUES (:I, '%2', RPAD('', 1500, "
                                           "'x')); I = I + 1; END END")
                                .arg(rows)
                                .arg(name));
        db.disconnect();
        TDataInfomation info;
        TDataInfomationRec r;
        r.Shougou = r.DataListName = name;
        r.Status = status;
        r.OpCode = status == brdsNone ? 0 : 10003;
        info.WriteIniFile(folder, QString(), r);
    }

    testkit::KillHarness child() const
    {
        return testkit::KillHarness(QStringLiteral(DATASETS_PASTE_CHILD), {source, target});
    }
    // The target as it was before the paste.
    void targetAsBefore()
    {
        for (auto it = targetBefore.cbegin(); it != targetBefore.cend(); ++it)
            testkit::writeBytes(target + QLatin1Char('/') + it.key(), it.value());
    }
    static std::string describe(const testkit::KillHarness::Run& run)
    {
        return QStringLiteral("run %1, kill due after %2 ms%3; output: %4")
            .arg(QString::number(run.index), QString::number(run.delayMs),
                 run.killed ? QString() : QStringLiteral(" (it ended before)"), QString::fromUtf8(run.output))
            .toStdString();
    }
    QString targetRows()
    {
        return testkit::queryRows(target + QStringLiteral("/vsacc2.fdb"),
                                  QStringLiteral("SELECT COUNT(*) FROM BUMONMST"))
            .value(0);
    }
    // What must hold after any run, killed or not.
    void expectNothingTorn()
    {
        TDataInfomation info;
        TDataInfomationRec ini;
        ASSERT_EQ(info.ReadIniFile(target, ini), 1) << "the target's ini cannot be read";
        EXPECT_TRUE(ini.Status == brdsNone || (ini.Status == brdsPaste && ini.OpCode == 10003))
            << "a status the operator cannot clear: " << int(ini.Status) << " by " << ini.OpCode;
        EXPECT_EQ(DM->ValidateFDB(3, QString(), target + QStringLiteral("/vsacc2.fdb")), 1) << "the target is torn";
        const QString rows = targetRows();
        EXPECT_TRUE(rows == QString::number(kOldRows) || rows == QString::number(kNewRows)) << rows.toStdString();
        for (auto it = sourceBefore.cbegin(); it != sourceBefore.cend(); ++it)
            EXPECT_EQ(testkit::readBytes(source + QLatin1Char('/') + it.key()), it.value()) << it.key().toStdString();
        EXPECT_EQ(testkit::readBytes(target + QStringLiteral("/vsacc2.fbk")), backupBefore) << "the earlier backup";
        EXPECT_EQ(testkit::readBytes(target + QStringLiteral("/memo.txt")), QByteArray("kept"));
        for (const char* leftover : {"/vsacc2.fb_", "/vsacc2.fd_"})
            EXPECT_FALSE(QFile::exists(target + QLatin1String(leftover))) << leftover;
    }

    QString source, target;
    QHash<QString, QByteArray> sourceBefore, targetBefore;
    QByteArray backupBefore;
};

TEST_F(PasteKill, AKilledPasteLeavesTheOldDataSetOrTheWholeNewOne)
{
    testkit::KillHarness harness = child();
    testkit::KillHarness::Run first;
    const qint64 measured = harness.measure(&first);
    ASSERT_GE(measured, 0) << describe(first);
    expectNothingTorn();
    EXPECT_EQ(targetRows(), QString::number(kNewRows));

    int killed = 0, old = 0;
    harness.killSpread(
        kPasteKills, measured,
        [&](const testkit::KillHarness::Run& run) {
            SCOPED_TRACE(describe(run));
            ASSERT_TRUE(run.started);
            killed += run.killed ? 1 : 0;
            if (!run.killed) {
                EXPECT_EQ(run.exitCode, 0);
            }
            expectNothingTorn();
            old += targetRows() == QString::number(kOldRows) ? 1 : 0;
        },
        [&](int) { targetAsBefore(); });
    EXPECT_GE(killed, 1); // the series hit a running program (how many is up to the machine)
    EXPECT_GE(old, 1) << "no kill landed before the new data set stood";

    // The paste after a killed one clears its work folder and completes.
    targetAsBefore();
    harness.runAndKill(measured / 2);
    const testkit::KillHarness::Run again = harness.runToEnd();
    EXPECT_EQ(again.exitCode, 0) << describe(again);
    expectNothingTorn();
    EXPECT_EQ(targetRows(), QString::number(kNewRows));
    EXPECT_FALSE(QFileInfo::exists(fnReplaceWorkFolder(target)));
    TDataInfomation info;
    TDataInfomationRec ini;
    info.ReadIniFile(target, ini);
    EXPECT_EQ(ini.Status, brdsNone);
    EXPECT_EQ(ini.Shougou, QStringLiteral("New"));
}

} // namespace
