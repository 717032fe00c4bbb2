#pragma once

#include "../ProgramFixture.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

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

inline ProgramRun runProgram(const ProgramFixture& f, const QStringList& args, const QStringList& script,
                             int timeoutMs = 120000)
{
    const QString scriptFile = f.root() + QStringLiteral("/script.txt");
    const QString logFile = f.root() + QStringLiteral("/ui.log");
    testkit::writeBytes(scriptFile, script.join(QLatin1Char('\n')).toUtf8());
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("VELMAR_DATA_ROOT"), f.root());
    env.insert(QStringLiteral("VELMAR_APPINFO_DIR"), f.appInfoDir());
    env.insert(QStringLiteral("VELMAR_UI_SCRIPT"), scriptFile);
    env.insert(QStringLiteral("VELMAR_UI_LOG"), logFile);
    env.insert(QStringLiteral("HOME"), f.root());
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programPath(), args);
    ProgramRun r;
    r.finished = p.waitForFinished(timeoutMs);
    if (!r.finished) {
        p.kill();
        p.waitForFinished();
    }
    r.exitCode = p.exitCode();
    r.output = QString::fromUtf8(p.readAll());
    r.log = QString::fromUtf8(testkit::readBytes(logFile)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return r;
}
