// The conversion of a migrated data set, killed at any moment: it runs in a child program (on
// the conversion's own code path) that is killed with SIGKILL at points spread over its work.
// Whatever moment the kill hits, the data folder holds no half-built database (none at all,
// or the whole converted one that passes the validation), its ini and the operator's own
// file in it are as they were, and the next run clears what the killed one left and
// completes.
#include "db/DataListFixture.h"

#include "datasets/migration/ConvertDataSet.h"
#include "platform/ShiftJis.h"
#include "testkit/KillHarness.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

constexpr int kMigrationKills = 10;
constexpr int kMigratedRows = 3000;

class MigrationKill : public DataListFixture {
protected:
    void SetUp() override
    {
        DataListFixture::SetUp();
        root = dir.file(QStringLiteral("root"));
        target = SystemDef.IBPATHDEF + QStringLiteral("/0001");
        work = dir.file(QStringLiteral("user/convert_fb15"));
        // The initial database of the data kind, as the installation carries it.
        const QString init = root + QStringLiteral("/bin_convert/init");
        QDir().mkpath(init);
        const QString empty = dir.file(QStringLiteral("init_acc11.fdb"));
        testkit::copySchemaDatabase(empty, dbschema::DatabaseKind::DataSet);
        ASSERT_TRUE(DM->BackupFDB(3, QString(), empty, init + QStringLiteral("/init_acc11.fbK"), true));
        // The migration tool's export: a department master of many rows.
        QDir().mkpath(work);
        testkit::writeBytes(
            work + QStringLiteral("/convert_info.txt"),
            QStringLiteral("datatype=1\r\ncodetype=1\r\nsqlcount=%1\r\n").arg(kMigratedRows).toLatin1());
        QByteArray sql;
        for (int i = 0; i < kMigratedRows; ++i)
            sql += platform::toCp932(
                QStringLiteral(u"INSERT INTO BUMONMST (BCODE, BNAME) VALUES ('%1', '部門%1');\r\n").arg(i));
        testkit::writeBytes(work + QStringLiteral("/BUMONMST.sql"), sql);
        // The row's folder as the dialog leaves it before the conversion: being initialised,
        // with a file of the operator's.
        QDir().mkpath(target);
        TDataInfomation info;
        TDataInfomationRec r;
        r.Status = brdsInit;
        r.OpCode = 10003;
        info.WriteIniFile(target, QStringLiteral("DATASTS"), r);
        testkit::writeBytes(target + QStringLiteral("/memo.txt"), "the operator's");
        iniBefore = testkit::readBytes(target + QStringLiteral("/vsacc2.ini"));
        addArea(1, QString(), target);
        // The child opens the system database on its own.
        otherDef.reset();
        DM->IBDatabaseDEF.disconnect();
    }

    testkit::KillHarness child() const
    {
        return testkit::KillHarness(QStringLiteral(DATASETS_MIGRATION_CHILD),
                                    {SystemDef.IBPATHDEF, root, target, work});
    }
    static std::string describe(const testkit::KillHarness::Run& run)
    {
        return QStringLiteral("run %1, kill due after %2 ms%3; output: %4")
            .arg(QString::number(run.index), QString::number(run.delayMs),
                 run.killed ? QString() : QStringLiteral(" (it ended before)"), QString::fromUtf8(run.output))
            .toStdString();
    }
    QString dataFile() const { return target + QStringLiteral("/vsacc2.fdb"); }
    // Whether the run left the whole data set (true) or none (false); anything else fails.
    bool expectWholeOrNone()
    {
        EXPECT_EQ(testkit::readBytes(target + QStringLiteral("/memo.txt")), QByteArray("the operator's"));
        TDataInfomation info;
        TDataInfomationRec ini;
        EXPECT_EQ(info.ReadIniFile(target, ini), 1) << "the folder's ini cannot be read";
        if (!QFileInfo::exists(dataFile())) {
            EXPECT_EQ(testkit::readBytes(target + QStringLiteral("/vsacc2.ini")), iniBefore);
            return false;
        }
        EXPECT_EQ(DM->ValidateFDB(3, QString(), dataFile()), 1) << "the converted database is torn";
        EXPECT_EQ(testkit::queryRows(dataFile(), QStringLiteral("SELECT COUNT(*) FROM BUMONMST")),
                  QStringList{QString::number(kMigratedRows)});
        return true;
    }
    // The folder as the dialog leaves it before a conversion.
    void folderAsBefore()
    {
        QFile::remove(dataFile());
        testkit::writeBytes(target + QStringLiteral("/vsacc2.ini"), iniBefore);
    }

    QString root, target, work;
    QByteArray iniBefore;
};

TEST_F(MigrationKill, AKilledMigrationLeavesNoHalfBuiltDatabase)
{
    testkit::KillHarness harness = child();
    testkit::KillHarness::Run first;
    const qint64 measured = harness.measure(&first);
    ASSERT_GE(measured, 0) << describe(first);
    EXPECT_TRUE(expectWholeOrNone());
    EXPECT_FALSE(QFileInfo::exists(convertWorkFolder(target)));

    int killed = 0;
    harness.killSpread(
        kMigrationKills, measured,
        [&](const testkit::KillHarness::Run& run) {
            SCOPED_TRACE(describe(run));
            ASSERT_TRUE(run.started);
            killed += run.killed ? 1 : 0;
            const bool whole = expectWholeOrNone();
            if (!run.killed) {
                EXPECT_EQ(run.exitCode, 0);
                EXPECT_TRUE(whole);
            }
        },
        [&](int) { folderAsBefore(); });
    EXPECT_GE(killed, 1); // the series hit a running program (how many is up to the machine)

    // The run after a killed one clears the work folder it left and completes. On a machine
    // much quicker than at the measure the kill may come after the end: then the run starts
    // again from the folder as it was.
    folderAsBefore();
    harness.runAndKill(measured / 2);
    if (expectWholeOrNone())
        folderAsBefore();
    const testkit::KillHarness::Run again = harness.runToEnd();
    EXPECT_EQ(again.exitCode, 0) << describe(again);
    EXPECT_TRUE(expectWholeOrNone());
    EXPECT_FALSE(QFileInfo::exists(convertWorkFolder(target)));
}

} // namespace
