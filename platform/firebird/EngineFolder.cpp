#include "platform/firebird/EngineFolder.h"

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
    if (std::getenv("FIREBIRD"))
        return;
    const QString folder = engineFolderFor(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath());
    if (!folder.isEmpty())
        ::setenv("FIREBIRD", QFile::encodeName(folder).constData(), 0);
}

} // namespace fb
