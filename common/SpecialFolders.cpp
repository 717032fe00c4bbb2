/*
 * Looks up user and system folders through the platform layer and falls back to the executable's
 * folder whenever a look-up comes back empty. fnGetTempDir reads the environment instead and falls
 * back to the caller's default.
 */
#include "common/SpecialFolders.h"

#include "common/FileOperations.h"
#include "platform/SystemInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

// Prefers the folder of the running executable; if that comes back empty, the process's working
// directory is used.
QString executableFolder()
{
    const QString dir = QCoreApplication::applicationDirPath();
    return dir.isEmpty() ? QDir::currentPath() : dir;
}

// Central fallback: an empty folder becomes the executable's folder, and any other folder loses
// its trailing delimiter through fnExcludeDelimiter.
QString orExecutableFolder(const QString& folder)
{
    return folder.isEmpty() ? executableFolder() : fnExcludeDelimiter(folder);
}

} // namespace

QString fnGetMyDocumentsDir() { return orExecutableFolder(platform::documentsFolder()); }

QString fnGetAppDataDir(bool Common)
{
    return orExecutableFolder(Common ? platform::dataRoot() : platform::userDataFolder());
}

QString fnGetSpecialFolder(const QString& Keyword)
{
    const QString key = Keyword.toLower();
    if (key == QLatin1String("desktop"))
        return orExecutableFolder(platform::desktopFolder());
    if (key == QLatin1String("mydocument"))
        return orExecutableFolder(platform::documentsFolder());
    // "/opt" counts only when it exists as a directory; otherwise the empty string sends the
    // look-up to the executable's folder.
    if (key == QLatin1String("programfiles"))
        return orExecutableFolder(QFileInfo(QStringLiteral("/opt")).isDir() ? QStringLiteral("/opt") : QString());
    return executableFolder();
}

QString fnGetTempDir(const QString& Default)
{
    // TEMP is checked before TMPDIR and the first non-empty one decides, so if TEMP names a
    // missing folder, Default comes back even when TMPDIR is valid.
    for (const char* name : {"TEMP", "TMPDIR"}) {
        const QString dir = qEnvironmentVariable(name);
        if (!dir.isEmpty())
            return QFileInfo(dir).isDir() ? fnExcludeDelimiter(dir) : Default;
    }
    return Default;
}
