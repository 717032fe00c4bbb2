#include "platform/firebird/EngineFolder.h"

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
    // The engine's look-up of the Unicode library is answered from the folder decided now.
    prepareIcuLookup();
}

} // namespace fb
