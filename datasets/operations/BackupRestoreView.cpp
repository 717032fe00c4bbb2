// The one folder a save or a restore refuses as its backup folder.
#include "datasets/operations/BackupRestoreView.h"

#include "common/FileOperations.h"
#include "common/SystemDef.h"

#include <QDir>

bool isProgramWorkFolder(const QString& AFolder)
{
    const QString work = fnExcludeDelimiter(SystemDef.APPTEMP);
    if (work.isEmpty())
        return false;
    return QDir::cleanPath(fnExcludeDelimiter(AFolder)) == QDir::cleanPath(work);
}
