/*
 * Moves a file or folder to the desktop trash through Qt, and fills the optional error string with
 * the reason when it fails.
 */
#include "platform/Trash.h"

#include <QFile>
#include <QFileInfo>

namespace platform {

bool moveToTrash(const QString& localPath, QString* error)
{
    const QFileInfo info(localPath);
    // exists() follows a link, so a dangling symlink fails it; isSymLink() keeps such a link
    // movable.
    if (!info.exists() && !info.isSymLink()) {
        if (error)
            *error = QStringLiteral("No such file or directory: %1").arg(localPath);
        return false;
    }
    QFile f(localPath);
    if (f.moveToTrash())
        return true;
    if (error)
        *error = f.errorString();
    return false;
}

} // namespace platform
