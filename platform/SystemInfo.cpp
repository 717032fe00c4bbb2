/*
 * Answers where this machine keeps its data and who is running the program, each as a separate
 * function with no shared state. Folders come from an environment override, the home folder or
 * Qt's standard locations, and each one is stripped of trailing slashes by the local helper. The
 * user name comes from the password database and falls back to the environment.
 */
#include "platform/SystemInfo.h"

#include <QDir>
#include <QStandardPaths>
#include <QSysInfo>

#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace platform {

namespace {

QString withoutTrailingSlash(QString path)
{
    // The size > 1 test keeps a lone "/" as the root instead of chopping it to empty; for example,
    // "/a//" becomes "/a".
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

} // namespace

QString dataRoot()
{
    const QString fromEnv = qEnvironmentVariable("VELMAR_DATA_ROOT");
    if (!fromEnv.isEmpty())
        return withoutTrailingSlash(QDir::cleanPath(QDir(fromEnv).absolutePath()));
    return QDir::homePath() + QStringLiteral("/.local/share/velmar");
}

QString documentsFolder()
{
    // The program treats the Documents folder as always there (the output file's default
    // folder); a fresh account may not have it yet, so it is made on first use.
    const QString folder = withoutTrailingSlash(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    if (!folder.isEmpty())
        QDir().mkpath(folder);
    return folder;
}

QString desktopFolder()
{
    return withoutTrailingSlash(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
}

QString userDataFolder()
{
    return withoutTrailingSlash(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
}

QString systemFolder() { return QStringLiteral("/usr"); }

QString userName()
{
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf can answer -1 when no limit is set, so a 16 KiB buffer is used instead.
    std::vector<char> buf(static_cast<size_t>(size > 0 ? size : 16384));
    passwd pw{};
    passwd* found = nullptr;
    if (getpwuid_r(geteuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_name)
        return QString::fromLocal8Bit(found->pw_name);
    return qEnvironmentVariable("USER");
}

QString computerName() { return QSysInfo::machineHostName(); }

int osMajorVersion()
{
    const QString v = QSysInfo::kernelVersion(); // "6.1.0-18-amd64"
    bool ok = false;
    // Only the part before the first dot is read, so the example above gives 6; text without a
    // leading number gives 0.
    const int major = v.section(QLatin1Char('.'), 0, 0).toInt(&ok);
    return ok ? major : 0;
}

} // namespace platform
