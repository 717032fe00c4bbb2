// The kill harness: a child program started, killed part way and checked.
#include "testkit/KillHarness.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>

#include <algorithm>
#include <atomic>
#include <random>

namespace testkit {

KillHarness::KillHarness(const QString& program, const QStringList& arguments)
    : m_program(program), m_arguments(arguments)
{
}

KillHarness::Run KillHarness::start(qint64 ADelayMs, bool AKill)
{
    Run run;
    run.delayMs = ADelayMs;
    QProcess child;
    child.setProgram(m_program);
    child.setArguments(m_arguments);
    // A child killed while it held a mutex in the embedded engine's lock files would stop
    // every later process sharing them, this program's engine included: each run gets lock
    // files of its own. A database is still used by one process at a time, since the engine
    // locks the database file itself.
    QProcessEnvironment env = m_env;
    if (const QString lock = env.value(QStringLiteral("FIREBIRD_LOCK")); !lock.isEmpty()) {
        static std::atomic<int> s_runs{0};
        const QString own = lock + QStringLiteral("/child-") + QString::number(++s_runs);
        QDir().mkpath(own);
        env.insert(QStringLiteral("FIREBIRD_LOCK"), own);
    }
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.setStandardInputFile(QProcess::nullDevice());
    child.start();
    if (!child.waitForStarted(m_timeoutMs)) {
        run.output = child.errorString().toUtf8();
        return run;
    }
    // The start signal: a whole line of the output.
    QElapsedTimer waited;
    waited.start();
    QByteArray pending;
    run.started = m_signal.isEmpty();
    while (!run.started && waited.elapsed() < m_timeoutMs) {
        if (!child.waitForReadyRead(100) && child.state() == QProcess::NotRunning)
            break;
        const QByteArray got = child.readAll();
        run.output += got;
        pending += got;
        qsizetype nl;
        while ((nl = pending.indexOf('\n')) >= 0) {
            if (pending.left(nl).trimmed() == m_signal)
                run.started = true;
            pending.remove(0, nl + 1);
        }
    }
    if (!run.started) {
        // A child may end by itself before its start signal (a run refused at once): its exit
        // code still tells how it ended.
        if (child.state() == QProcess::NotRunning) {
            run.output += child.readAll();
            if (child.exitStatus() == QProcess::NormalExit)
                run.exitCode = child.exitCode();
            return run;
        }
        child.kill();
        child.waitForFinished(m_timeoutMs);
        run.output += child.readAll();
        return run;
    }
    QElapsedTimer since;
    since.start();
    if (AKill) {
        // Waiting for the end until the kill is due; a child that ends first is not killed.
        const qint64 left = std::max<qint64>(0, ADelayMs - since.elapsed());
        if (!child.waitForFinished(int(left)) && child.state() != QProcess::NotRunning) {
            child.kill(); // SIGKILL
            run.killed = true;
        }
    }
    child.waitForFinished(m_timeoutMs);
    if (child.state() != QProcess::NotRunning) { // hung: it counts as a failed run
        child.kill();
        child.waitForFinished(m_timeoutMs);
        run.killed = false;
    } else {
        run.delayMs = AKill ? run.delayMs : since.elapsed();
    }
    run.output += child.readAll();
    if (!run.killed && child.exitStatus() == QProcess::NormalExit)
        run.exitCode = child.exitCode();
    return run;
}

KillHarness::Run KillHarness::runToEnd() { return start(0, false); }

qint64 KillHarness::measure(Run* run)
{
    const Run r = start(0, false);
    if (run)
        *run = r;
    return r.started && r.exitCode == 0 ? r.delayMs : -1;
}

KillHarness::Run KillHarness::runAndKill(qint64 ADelayMs) { return start(ADelayMs, true); }

void KillHarness::killSpread(int AKills, qint64 AMeasuredMs, const std::function<void(const Run&)>& ACheck,
                             const std::function<void(int)>& APrepare, unsigned ASeed)
{
    std::mt19937 random(ASeed);
    const double slot = AKills > 0 ? double(AMeasuredMs) / AKills : 0;
    std::uniform_real_distribution<double> jitter(-0.25 * slot, 0.25 * slot);
    for (int i = 0; i < AKills; ++i) {
        if (APrepare)
            APrepare(i);
        const qint64 delay = std::max<qint64>(0, qint64((i + 0.5) * slot + jitter(random)));
        Run run = start(delay, true);
        run.index = i;
        ACheck(run);
    }
}

} // namespace testkit
