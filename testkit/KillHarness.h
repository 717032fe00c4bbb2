#pragma once

// The kill harness: runs a child program (a small program built with the tests on the
// program's own code path), waits for its start signal, kills it with SIGKILL after a
// delay and hands the outcome to a check. The delays of a series are spread over the
// measured length of an undisturbed run, so that the kills land early, in the middle
// and late in the work. The child announces its start by writing the signal line (by
// default "STARTED") to its standard output and flushing it, just before the work that
// is to be killed begins; it inherits the test program's environment. A program that
// writes no such line (a program of the system itself, run as it is) is timed from its
// start with an empty signal.
#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <functional>

namespace testkit {

class KillHarness {
public:
    // One run of the child.
    struct Run {
        int index = -1;       // its place in a series; -1 for a single run
        qint64 delayMs = 0;   // how long after the start signal the kill was due
        bool started = false; // the start signal came
        bool killed = false;  // it was still running when the kill was due, and was killed
        int exitCode = -1;    // the exit code of a run that ended by itself, signal or not
        QByteArray output;    // what it wrote (standard output and error)
    };

    KillHarness(const QString& program, const QStringList& arguments);

    // Empty: the run counts as started when the process has started.
    void setStartSignal(const QByteArray& line) { m_signal = line; }
    void setArguments(const QStringList& arguments) { m_arguments = arguments; }
    // The longest a run may take before it counts as hung (default 120 s).
    void setTimeoutMs(int ms) { m_timeoutMs = ms; }
    void setEnvironment(const QProcessEnvironment& env) { m_env = env; }

    // Runs the child to its end without killing it.
    Run runToEnd();
    // Runs the child to its end and answers the time from its start signal to its exit
    // in milliseconds; -1 when it gave no start signal or did not exit with code 0 (the
    // run's output is in `run` when given).
    qint64 measure(Run* run = nullptr);
    // Runs the child and kills it ADelayMs after its start signal.
    Run runAndKill(qint64 ADelayMs);
    // A series of AKills runs; run i is killed at (i + 0.5) / AKills of AMeasuredMs, with a
    // small jitter of its own (fixed by ASeed, so that a failure can be run again).
    // APrepare (when set) runs before each run, ACheck after each.
    void killSpread(int AKills, qint64 AMeasuredMs, const std::function<void(const Run&)>& ACheck,
                    const std::function<void(int)>& APrepare = {}, unsigned ASeed = 29);

private:
    Run start(qint64 ADelayMs, bool AKill);

    QString m_program;
    QStringList m_arguments;
    QByteArray m_signal = "STARTED";
    int m_timeoutMs = 120000;
    QProcessEnvironment m_env = QProcessEnvironment::systemEnvironment();
};

} // namespace testkit
