#pragma once

// A transfer of a data set as a job of steps that runs below the screens: the steps in order,
// the step lines that a wait window shows, the pause between them, and the work files that
// go whatever the outcome.

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// How a step line shows: a line not yet reached, the running one, a finished one.
enum class TWaitStepState { NotRun, Running, Done };

// What follows a job as it runs: the wait window, or a test's record.
class ITransferJobObserver {
public:
    virtual ~ITransferJobObserver() = default;
    // Line ALine (1 to 4) reads ACaption in state AState.
    virtual void StepLine(int ALine, const QString& ACaption, TWaitStepState AState) = 0;
    // Every line has finished: the window that shows them goes.
    virtual void LinesFinished() = 0;
};

// One step of a transfer.
struct TTransferStep {
    // What the step does, for the reader and the record of a failure ("save", "pack", ...).
    QString Name;
    // The line of the wait window the step runs under (1 to 4); a step of the same line as
    // the one before runs under it, 0 runs after every line has finished (or, before the first
    // line, before any line shows).
    int Line = 0;
    // The line's text while it runs and once it has finished.
    QString Caption;
    // Whether the job pauses when the step's line starts running.
    bool PauseOnStart = true;
    // The work: false when it failed, after it showed its own message.
    std::function<bool()> Run;
};

// A transfer: the steps run in order, the first that fails ends the job. The line of each
// step is shown running (the previous one finished) before the step, the last line finished
// after the last step with a line; the work files are deleted when the job ends, on every
// path, exceptions included. No window of its own: an observer shows the lines.
class TTransferJob {
public:
    std::vector<TTransferStep> Steps;
    // The last line's text once finished, when it reads otherwise than while it ran.
    QString LastLineDone;
    // The files the job makes and deletes at its end (those that exist).
    QStringList WorkFiles;
    // The pause between the steps; none when empty.
    std::function<void()> Pause;
    // Whether the job pauses once more after its last line has finished (a job whose window
    // goes at once has nothing left to show).
    bool PauseAfterLines = true;
    ITransferJobObserver* Observer = nullptr;

    // Runs the steps: true when every step succeeded.
    bool Run();
    // The name of the step that failed (or raised); empty after a run that succeeded.
    const QString& FailedStep() const { return FFailedStep; }

private:
    void Line(int ALine, const QString& ACaption, TWaitStepState AState);
    void PauseNow();

    QString FFailedStep;
};

// The pause between the steps of a transfer: 0.48 seconds in which the core stays free and
// the windows make the repaints asked for, while nothing else runs: no timer, posted event
// or user input reaches the transfer between its steps (they wait until it is over).
void TransferStepPause();
