// Sending a received data set back to the shared folder, killed at any moment: the send
// runs in a child program (on the data list's own code path) that is killed with SIGKILL at
// points spread over its work. Whatever moment the kill hits, the local copy stays whole,
// the shared copy is never marked free unless it is the whole sent copy, and sending again
// completes the send.
#include "db/DataListFixture.h"

#include "testkit/KillHarness.h"

#include <QDir>
#include <QFile>
#include <QHash>

#include <functional>

namespace {

// Kills per series: enough to land in each step of the send (the marks, the copies, the
// renames, the marks again), few enough to keep the test to seconds.
constexpr int kSendKills = 14;

class SharedSendKill : public DataListFixture {
protected:
    void SetUp() override
    {
        DataListFixture::SetUp();
        // A data set on the share, received by this workstation and changed there.
        QDir().mkpath(nasFolder());
        testkit::copySchemaDatabase(nasFolder() + QStringLiteral("/vsacc2.fdb"), dbschema::DatabaseKind::DataSet);
        TDataInfomation info;
        TDataInfomationRec r;
        r.Shougou = r.DataListName = QStringLiteral("Shared");
        r.DataKbn = r.CodeKbn = 1;
        r.Nendo = 6;
        r.Kishu = QStringLiteral("2024/04/01");
        r.Kimatu = QStringLiteral("2025/03/31");
        r.VerMajor = 17;
        info.WriteIniFile(shared(), QString(), r);
        addArea(1, QStringLiteral("Shared"), shared(), QStringLiteral("NETDRIVE"), QStringLiteral("1"));
        {
            TDataSentakuListCtl ctl;
            TDataSentakuRec row;
            ASSERT_TRUE(ctl.GetLocalPathToDataListRec(local(), row));
            ASSERT_EQ(ctl.DataDownLoad(row, 1), 1);
        }
        fb::Database db;
        db.setDatabaseName(local() + QStringLiteral("/vsacc2.fdb"));
        db.params() = testkit::sysdbaParams();
        db.connect();
        db.executeImmediate(QStringLiteral("INSERT INTO BUMONMST (BCODE, BNAME) VALUES ('L1', 'Local')"));
        db.disconnect();
        // The child opens the system database on its own.
        otherDef.reset();
        DM->IBDatabaseDEF.disconnect();
        for (const QString& f : {QStringLiteral("vsacc2.fdb"), QStringLiteral("vsacc2.ini")}) {
            sharedBefore[f] = testkit::readBytes(nasFolder() + QLatin1Char('/') + f);
            localBefore[f] = testkit::readBytes(local() + QLatin1Char('/') + f);
        }
    }

    QString shared() const { return QStringLiteral("N:\\vostelzaimu2\\sv0001"); }
    QString nasFolder() const { return nas + QStringLiteral("/vostelzaimu2/sv0001"); }
    QString local() const { return SystemDef.IBPATHDEF + QStringLiteral("/0001"); }
    testkit::KillHarness child() const
    {
        return testkit::KillHarness(QStringLiteral(DATASETS_SHARED_SEND_CHILD), {SystemDef.IBPATHDEF, local()});
    }
    // The state before the send: the shared copy taken by this workstation as it was
    // received, the local copy with its change.
    void takeAgain()
    {
        for (auto it = sharedBefore.cbegin(); it != sharedBefore.cend(); ++it)
            testkit::writeBytes(nasFolder() + QLatin1Char('/') + it.key(), it.value());
        testkit::writeBytes(local() + QStringLiteral("/vsacc2.ini"), localBefore.value(QStringLiteral("vsacc2.ini")));
        systemDb([](fb::Database& db) {
            db.executeImmediate(QStringLiteral("UPDATE DATALIST SET KYOYULOCK = 1 WHERE REC = 1"));
        });
    }
    static void systemDb(const std::function<void(fb::Database&)>& AWork)
    {
        fb::Database db;
        db.setDatabaseName(SystemDef.IBPATHDEF + QStringLiteral("/vsaccdef2.fdb"));
        db.params() = testkit::sysdbaParams();
        db.connect();
        AWork(db);
        db.disconnect();
    }
    static int sharedMark(const QString& folder)
    {
        TDataInfomation info;
        TDataInfomationRec r;
        info.ReadIniFile(folder, r);
        return r.KyoyuStatus;
    }
    static std::string describe(const testkit::KillHarness::Run& run)
    {
        return QStringLiteral("run %1, kill due after %2 ms%3; output: %4")
            .arg(QString::number(run.index), QString::number(run.delayMs),
                 run.killed ? QString() : QStringLiteral(" (it ended before)"), QString::fromUtf8(run.output))
            .toStdString();
    }
    // What must hold after any run, killed or not.
    void expectNothingLost()
    {
        const QByteArray sent = localBefore.value(QStringLiteral("vsacc2.fdb"));
        EXPECT_EQ(testkit::readBytes(local() + QStringLiteral("/vsacc2.fdb")), sent) << "the local copy changed";
        const QString sharedFile = nasFolder() + QStringLiteral("/vsacc2.fdb");
        if (sharedMark(shared()) == brksNone) {
            EXPECT_EQ(testkit::readBytes(sharedFile), sent) << "the shared copy is free but not the sent one";
            // The marks err on "still taken": the share is freed last, never while the local
            // copy or its row still says taken.
            EXPECT_EQ(sharedMark(local()), brksNone) << "the share is free while the local copy says taken";
            systemDb([](fb::Database& db) {
                EXPECT_EQ(testkit::queryRows(db, QStringLiteral("SELECT KYOYULOCK FROM DATALIST WHERE REC = 1")),
                          QStringList{QStringLiteral("0")})
                    << "the share is free while the local row says taken";
            });
        } else if (QFile::exists(sharedFile)) {
            const QByteArray now = testkit::readBytes(sharedFile);
            EXPECT_TRUE(now == sent || now == sharedBefore.value(QStringLiteral("vsacc2.fdb")))
                << "the shared copy is half written (" << now.size() << " bytes)";
        }
    }

    QHash<QString, QByteArray> sharedBefore, localBefore;
};

TEST_F(SharedSendKill, KilledSendNeverFreesAHalfWrittenCopyAndLosesNothing)
{
    testkit::KillHarness harness = child();
    testkit::KillHarness::Run first;
    const qint64 measured = harness.measure(&first);
    ASSERT_GE(measured, 0) << describe(first);
    EXPECT_EQ(sharedMark(shared()), brksNone);
    expectNothingLost();

    int killed = 0;
    harness.killSpread(
        kSendKills, measured,
        [&](const testkit::KillHarness::Run& run) {
            SCOPED_TRACE(describe(run));
            ASSERT_TRUE(run.started);
            killed += run.killed ? 1 : 0;
            if (!run.killed) {
                EXPECT_EQ(run.exitCode, 0);
            }
            expectNothingLost();
        },
        [&](int) { takeAgain(); });
    EXPECT_GE(killed, 1); // the series hit a running program (how many is up to the machine)

    // A send killed half way is completed by sending again, whatever it left behind (a send
    // whose work was done before the kill has returned the data set: nothing is left to send,
    // and a second send is refused since the share is no longer taken).
    takeAgain();
    harness.runAndKill(measured / 2);
    expectNothingLost();
    if (sharedMark(shared()) != brksNone) {
        const testkit::KillHarness::Run again = harness.runToEnd();
        EXPECT_EQ(again.exitCode, 0) << describe(again);
        expectNothingLost();
    }
    EXPECT_EQ(sharedMark(shared()), brksNone);
    EXPECT_EQ(sharedMark(local()), brksNone);
    systemDb([](fb::Database& db) {
        EXPECT_EQ(testkit::queryRows(db, QStringLiteral("SELECT KYOYULOCK FROM DATALIST WHERE REC = 1")),
                  QStringList{QStringLiteral("0")});
    });
}

} // namespace
