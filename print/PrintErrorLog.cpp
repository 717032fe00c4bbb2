// The print library's error log.

#include "print/PrintErrorLog.h"

#include "platform/SystemInfo.h"

#include <QDir>
#include <QFile>

namespace {

// A function-local static exists before its first use, even from another static's initialisation;
// while it is empty the system clock is used.
std::function<QDateTime()>& logClock()
{
    static std::function<QDateTime()> clock;
    return clock;
}

// A failure to find the Documents folder is swallowed, so the home and temporary folders are still
// offered, in that order.
QStringList candidateFolders()
{
    QStringList folders;
    try {
        folders << platform::documentsFolder();
    } catch (...) {
    }
    folders << QDir::homePath() << QDir::tempPath();
    return folders;
}

QString oneLine(const QString& text)
{
    // The CR LF pair is replaced first so it becomes one space rather than two.
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    t.replace(QLatin1Char('\r'), QLatin1Char(' '));
    t.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return t;
}

// A folder that does not exist is not made; a short write counts as a failure, so the caller goes
// on to the next folder.
bool appendTo(const QString& folder, const QByteArray& line)
{
    if (folder.isEmpty() || !QDir(folder).exists())
        return false;
    QFile f(folder + QLatin1Char('/') + kPrintErrorLogName);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    const bool ok = f.write(line) == line.size();
    f.close();
    return ok;
}

} // namespace

void SetPrintErrorLogClock(std::function<QDateTime()> Clock) { logClock() = std::move(Clock); }

QString PrintErrorLogPath()
{
    // Checks only that the folder exists, not that its file can be opened, so the path named here
    // can differ from where a line finally lands.
    try {
        for (const QString& folder : candidateFolders())
            if (!folder.isEmpty() && QDir(folder).exists())
                return folder + QLatin1Char('/') + kPrintErrorLogName;
    } catch (...) {
    }
    return {};
}

void WritePrintErrorLog(const QString& Text)
{
    try {
        // The stamp puts the two-digit year first, then month, day and 24-hour time.
        const QDateTime now = logClock() ? logClock()() : QDateTime::currentDateTime();
        const QByteArray line = (now.toString(QStringLiteral("yy/MM/dd hh:mm:ss")) + QStringLiteral("  ") +
                                 oneLine(Text) + QStringLiteral("\r\n"))
                                    .toUtf8();
        // The loop stops at the first folder that takes the line, so each line is written to one
        // file only.
        for (const QString& folder : candidateFolders())
            if (appendTo(folder, line))
                return;
    } catch (...) {
        // The log is the last resort of every error handler: a line that cannot be written
        // is dropped.
    }
}
