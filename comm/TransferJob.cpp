// The transfer job: its steps in order, the lines its observer shows, its pauses and the
// deletion of its work files.
#include "comm/TransferJob.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <algorithm>

bool TTransferJob::Run()
{
    FFailedStep.clear();
    struct TRemoveWorkFiles {
        const QStringList& files;
        ~TRemoveWorkFiles()
        {
            for (const QString& f : files)
                if (QFileInfo::exists(f))
                    QFile::remove(f);
        }
    } removeWorkFiles{WorkFiles};

    int line = 0;
    QString caption;
    bool linesFinished = false;
    auto finishLines = [&] {
        if (linesFinished)
            return;
        linesFinished = true;
        if (line > 0) {
            Line(line, LastLineDone.isEmpty() ? caption : LastLineDone, TWaitStepState::Done);
            if (PauseAfterLines)
                PauseNow();
        }
        if (Observer)
            Observer->LinesFinished();
    };
    for (const TTransferStep& step : Steps) {
        if (step.Line == 0) {
            // A step before the first line (a question, a check) runs before any line shows.
            if (line > 0)
                finishLines();
        } else if (step.Line != line) {
            if (line > 0)
                Line(line, caption, TWaitStepState::Done);
            line = step.Line;
            caption = step.Caption;
            Line(line, caption, TWaitStepState::Running);
            if (step.PauseOnStart)
                PauseNow();
        }
        bool ok = false;
        try {
            ok = step.Run();
        } catch (...) {
            FFailedStep = step.Name;
            throw;
        }
        if (!ok) {
            FFailedStep = step.Name;
            return false;
        }
    }
    finishLines();
    return true;
}

void TTransferJob::Line(int ALine, const QString& ACaption, TWaitStepState AState)
{
    if (Observer)
        Observer->StepLine(ALine, ACaption, AState);
}

void TTransferJob::PauseNow()
{
    if (Pause)
        Pause();
}

void TransferStepPause()
{
    // The thread sleeps in short slices and only the repaints asked for meanwhile are made:
    // no core is burnt, and no timer, posted event or user input runs inside a transfer
    // between its steps.
    const QDeadlineTimer deadline(480, Qt::PreciseTimer);
    while (!deadline.hasExpired()) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        QThread::msleep(static_cast<unsigned long>(std::clamp<qint64>(deadline.remainingTime(), 1, 20)));
    }
}
