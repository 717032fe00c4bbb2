#pragma once

#include "../ProgramFixture.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <csignal>

// One run of the real program (build/<preset>/app/velmar) offscreen on a fixture's data
// root, with a UI script; what it logged comes back line by line.
struct ProgramRun {
    int exitCode = -1;
    bool finished = false;
    QStringList log;
    QString output; // the program's own output (warnings), for failure reports

    QStringList messages() const
    {
        QStringList m;
        for (const QString& l : log)
            if (l.startsWith(QStringLiteral("message ")))
                m << l.mid(8);
        return m;
    }
    bool shows(const QString& window) const { return log.contains(QStringLiteral("window ") + window); }
};

inline QString programPath() { return qEnvironmentVariable("VELMAR_BINARY_DIR") + QStringLiteral("/app/velmar"); }

// AEnvironment: further "NAME=value" entries for the program's environment ("NAME=" takes
// NAME out of it).
inline void startProgram(QProcess& p, const ProgramFixture& f, const QStringList& args, const QStringList& script,
                         const QStringList& AEnvironment = {})
{
    const QString scriptFile = f.root() + QStringLiteral("/script.txt");
    testkit::writeBytes(scriptFile, script.join(QLatin1Char('\n')).toUtf8());
    testkit::writeBytes(f.root() + QStringLiteral("/ui.log"), QByteArray());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("VELMAR_DATA_ROOT"), f.root());
    env.insert(QStringLiteral("VELMAR_APPINFO_DIR"), f.appInfoDir());
    env.insert(QStringLiteral("VELMAR_UI_SCRIPT"), scriptFile);
    env.insert(QStringLiteral("VELMAR_UI_LOG"), f.root() + QStringLiteral("/ui.log"));
    env.insert(QStringLiteral("HOME"), f.root());
    for (const QString& e : AEnvironment) {
        const QString name = e.section(QLatin1Char('='), 0, 0);
        const QString value = e.section(QLatin1Char('='), 1);
        if (value.isEmpty())
            env.remove(name);
        else
            env.insert(name, value);
    }
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programPath(), args);
}

inline QStringList programLog(const ProgramFixture& f)
{
    return QString::fromUtf8(testkit::readBytes(f.root() + QStringLiteral("/ui.log")))
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

inline ProgramRun finishProgram(QProcess& p, const ProgramFixture& f, int timeoutMs)
{
    ProgramRun r;
    r.finished = p.waitForFinished(timeoutMs);
    if (!r.finished) {
        p.kill();
        p.waitForFinished();
    }
    r.exitCode = p.exitCode();
    r.output = QString::fromUtf8(p.readAll());
    r.log = programLog(f);
    return r;
}

inline ProgramRun runProgram(const ProgramFixture& f, const QStringList& args, const QStringList& script,
                             int timeoutMs = 120000, const QStringList& AEnvironment = {})
{
    QProcess p;
    startProgram(p, f, args, script, AEnvironment);
    return finishProgram(p, f, timeoutMs);
}

// Runs the program until its log holds `line`, then sends it `signal` (as the end of the
// session or a caller stopping it would) and waits for the end. `reached` says whether
// the line came.
inline ProgramRun runProgramAndSignal(const ProgramFixture& f, const QStringList& args, const QStringList& script,
                                      const QString& line, int signal, bool& reached, int timeoutMs = 120000)
{
    QProcess p;
    startProgram(p, f, args, script);
    QElapsedTimer clock;
    clock.start();
    reached = false;
    while (!reached && clock.elapsed() < timeoutMs && p.state() != QProcess::NotRunning) {
        p.waitForFinished(50);
        reached = programLog(f).contains(line);
    }
    if (reached)
        ::kill(static_cast<pid_t>(p.processId()), signal);
    return finishProgram(p, f, timeoutMs);
}
