// Where the embedded engine finds its settings and writes its temporary files.
#include "platform/firebird/EngineFolder.h"

#include "platform/PrivateFolder.h"
#include "platform/firebird/IcuLookup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdlib>

namespace fb {

QString engineFolderFor(const QString& programPath)
{
    const QString folder = QDir::cleanPath(QFileInfo(programPath).absolutePath() + QStringLiteral("/../firebird"));
    return QFileInfo::exists(folder + QStringLiteral("/plugins.conf")) ? folder : QString();
}

void useEngineFolder()
{
    if (!std::getenv("FIREBIRD")) {
        const QString folder = engineFolderFor(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath());
        if (!folder.isEmpty())
            ::setenv("FIREBIRD", QFile::encodeName(folder).constData(), 0);
    }
    // The engine's temporary files (the sort of a large select) hold the client's rows: they
    // go to the program's own folder, never to a folder every user shares. A folder that
    // cannot be made private is still named, so that the engine fails rather than spill
    // into the system's.
    // A folder the user or the administrator set for them (a large disk, say) is theirs to
    // choose and stays.
    const char* chosen = std::getenv("FIREBIRD_TMP");
    if (!chosen || !*chosen) {
        const QString temp = platform::programTempFolder();
        platform::makePrivateFolder(temp);
        ::setenv("FIREBIRD_TMP", QFile::encodeName(temp).constData(), 1);
    }
    // The engine's look-up of the Unicode library is answered from the folder decided now.
    prepareIcuLookup();
}

} // namespace fb
