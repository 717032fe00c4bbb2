// The transfer job on its own: the order of its steps, lines and pauses, the step that ends it,
// and the work files that never outlive it.
#include "comm/TransferJob.h"
#include "testkit/TempDir.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <gtest/gtest.h>

#include <ctime>
#include <stdexcept>

namespace {

// What the job did, in order, as its observer and its steps saw it.
class TRecord : public ITransferJobObserver {
public:
    // Entries come from StepLine as "line caption state", from LinesFinished as "finished", and
    // from the test's Pause and step callbacks, all in call order, so a single list comparison
    // checks the whole sequence.
    QStringList events;
    void StepLine(int ALine, const QString& ACaption, TWaitStepState AState) override
    {
        // Any state other than Running or Done is shown as "-"; no expected list contains it.
        const char* state = AState == TWaitStepState::Running ? "running"
                            : AState == TWaitStepState::Done  ? "done"
                                                              : "-";
        events << QStringLiteral("%1 %2 %3").arg(ALine).arg(ACaption, QLatin1String(state));
    }
    void LinesFinished() override { events << QStringLiteral("finished"); }
};

// How the step named by a case's failing ends: it returns true, returns false, or throws.
enum class TEnd { Succeeds, Fails, Raises };

} // namespace

TEST(TransferJobTest, StepsRunUnderTheirLinesUntilOneFails)
{
    const QStringList all{
        QStringLiteral("1 save running"), QStringLiteral("pause"),          QStringLiteral("run save"),
        QStringLiteral("1 save done"),    QStringLiteral("2 pack running"), QStringLiteral("pause"),
        QStringLiteral("run pack"),       QStringLiteral("run check"),      QStringLiteral("2 pack done"),
        QStringLiteral("3 seal running"), QStringLiteral("run seal"),       QStringLiteral("3 sealed done"),
        QStringLiteral("pause"),          QStringLiteral("finished"),       QStringLiteral("run confirm")};
    // all.mid(0, 8) ends at "run check": after a false result or an exception there is no done
    // event, no pause and no "finished".
    const struct {
        const char* name;
        QString failing;
        TEnd end;
        bool result;
        QStringList events;
    } cases[] = {
        {"every step succeeds", QString(), TEnd::Succeeds, true, all},
        {"a step fails", QStringLiteral("check"), TEnd::Fails, false, all.mid(0, 8)},
        {"a step raises", QStringLiteral("check"), TEnd::Raises, false, all.mid(0, 8)},
        {"the step after the lines fails", QStringLiteral("confirm"), TEnd::Fails, false, all},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh folder per case, so work files left by one case cannot satisfy the next.
        testkit::TempDir dir;
        TRecord record;
        TTransferJob job;
        job.Observer = &record;
        // The recorder replaces the real pause, so the test does not sleep and the pauses show up
        // in the event list.
        job.Pause = [&record] { record.events << QStringLiteral("pause"); };
        job.LastLineDone = QStringLiteral("sealed");
        // "never made" is never created, so the job has to get past a work file that does not
        // exist.
        job.WorkFiles = {dir.file(QStringLiteral("vsacc2.fbk")), dir.file(QStringLiteral("vsacc.lzh")),
                         dir.file(QStringLiteral("never made"))};
        auto step = [&](const QString& AName, int ALine, const QString& ACaption, bool APause) {
            // AName is copied into the step because the reference parameter is gone once step()
            // returns.
            return TTransferStep{AName, ALine, ACaption, APause, [&, AName] {
                                     record.events << QStringLiteral("run ") + AName;
                                     // Each step leaves a work file behind, as a real one might.
                                     QFile f(dir.file(AName == QLatin1String("save") ? QStringLiteral("vsacc2.fbk")
                                                                                     : QStringLiteral("vsacc.lzh")));
                                     // Failing and raising steps create their file too, so the
                                     // check after Run covers those paths as well.
                                     f.open(QIODevice::WriteOnly);
                                     if (AName != c.failing)
                                         return true;
                                     if (c.end == TEnd::Raises)
                                         throw std::runtime_error("the step broke");
                                     return false;
                                 }};
        };
        job.Steps = {step(QStringLiteral("save"), 1, QStringLiteral("save"), true),
                     step(QStringLiteral("pack"), 2, QStringLiteral("pack"), true),
                     step(QStringLiteral("check"), 2, QStringLiteral("pack"), true),
                     step(QStringLiteral("seal"), 3, QStringLiteral("seal"), false),
                     step(QStringLiteral("confirm"), 0, QString(), true)};
        // When Run throws, result stays false, which matches the case's expected result.
        bool result = false;
        if (c.end == TEnd::Raises)
            EXPECT_THROW(job.Run(), std::runtime_error);
        else
            result = job.Run();
        EXPECT_EQ(result, c.result);
        // FailedStep is empty when every step succeeds and names the step that failed or threw
        // otherwise.
        EXPECT_EQ(job.FailedStep(), c.failing);
        EXPECT_EQ(record.events, c.events);
        // Each work file is gone whether Run returned true, returned false or threw.
        for (const QString& f : job.WorkFiles)
            EXPECT_FALSE(QFileInfo::exists(f)) << f.toStdString();
    }
}

TEST(TransferJobTest, TheStepPauseSleepsAndRunsNothingButRepaints)
{
    // A timer due during the pause waits for it: nothing of the program runs between two
    // steps of a transfer.
    int ran = 0;
    // The zero-delay timer is queued now and can only fire when events are processed.
    QTimer::singleShot(0, [&ran] { ++ran; });
    // The pause sleeps: it takes far less processor time than its 0.48 seconds (a busy
    // machine only lengthens the pause, never its processor time).
    const std::clock_t before = std::clock();
    TransferStepPause();
    const double cpuMs = 1000.0 * double(std::clock() - before) / CLOCKS_PER_SEC;
    EXPECT_EQ(ran, 0);
    // 240 ms is half of the pause's 480 ms.
    EXPECT_LT(cpuMs, 240.0);
    // The timer fires once events are processed, so the pause only held it back.
    QCoreApplication::processEvents();
    EXPECT_EQ(ran, 1);
}

TEST(TransferJobTest, AJobWhoseWindowGoesAtOnceDoesNotPauseAfterItsLastLine)
{
    TRecord record;
    TTransferJob job;
    job.Observer = &record;
    job.Pause = [&record] { record.events << QStringLiteral("pause"); };
    // Without this switch the first test shows a pause between the last done event and "finished";
    // here that pause is gone.
    job.PauseAfterLines = false;
    // Each step has its own line and a pause. LastLineDone is not set, so the last done event
    // keeps the caption "list".
    job.Steps = {{QStringLiteral("check"), 2, QStringLiteral("check"), true, [] { return true; }},
                 {QStringLiteral("list"), 3, QStringLiteral("list"), true, [] { return true; }}};
    EXPECT_TRUE(job.Run());
    EXPECT_EQ(record.events,
              (QStringList{QStringLiteral("2 check running"), QStringLiteral("pause"), QStringLiteral("2 check done"),
                           QStringLiteral("3 list running"), QStringLiteral("pause"), QStringLiteral("3 list done"),
                           QStringLiteral("finished")}));
}

TEST(TransferJobTest, StepsBeforeTheFirstLineRunBeforeAnyLineShows)
{
    const QStringList all{QStringLiteral("run ask"),  QStringLiteral("1 save running"), QStringLiteral("pause"),
                          QStringLiteral("run save"), QStringLiteral("1 save done"),    QStringLiteral("pause"),
                          QStringLiteral("finished"), QStringLiteral("run confirm")};
    const struct {
        const char* name;
        QString failing;
        QStringList events;
    } cases[] = {
        {"every step succeeds", QString(), all},
        // Nothing was shown: no line to finish.
        {"the question is declined", QStringLiteral("ask"), all.mid(0, 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TRecord record;
        TTransferJob job;
        job.Observer = &record;
        job.Pause = [&record] { record.events << QStringLiteral("pause"); };
        auto step = [&](const QString& AName, int ALine) {
            return TTransferStep{AName, ALine, AName, true, [&, AName] {
                                     record.events << QStringLiteral("run ") + AName;
                                     // Only the step whose name equals the case's failing returns
                                     // false.
                                     return AName != c.failing;
                                 }};
        };
        job.Steps = {step(QStringLiteral("ask"), 0), step(QStringLiteral("save"), 1),
                     step(QStringLiteral("confirm"), 0)};
        // Run succeeds exactly when the case names no failing step.
        EXPECT_EQ(job.Run(), c.failing.isEmpty());
        EXPECT_EQ(job.FailedStep(), c.failing);
        EXPECT_EQ(record.events, c.events);
    }
}
