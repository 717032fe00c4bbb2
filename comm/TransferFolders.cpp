// The transfers' work folders under the temporary folder of the settings record.

#include "comm/TransferFolders.h"

#include "common/ConstantTables.h"
#include "common/FileOperations.h"
#include "common/SystemDef.h"
#include "platform/PrivateFolder.h"

#include <QFile>
#include <QFileInfo>

// The settings' TEMP folder with one trailing separator, then "ComS"; ReceiveWorkFolder builds the
// same path with "ComR".
QString SendWorkFolder() { return fnIncludeDelimiter(fnExcludeDelimiter(SystemDef.TEMP)) + QStringLiteral("ComS"); }

QString ReceiveWorkFolder() { return fnIncludeDelimiter(fnExcludeDelimiter(SystemDef.TEMP)) + QStringLiteral("ComR"); }

bool MakeWorkFolder(const QString& AFolder)
{
    // When TEMP is empty nothing is made and the result is false.
    return !SystemDef.TEMP.isEmpty() && platform::makePrivateFolder(AFolder);
}

bool MakeTransferWorkFolders()
{
    // Both folders are attempted even when the first fails; the result is true only when both
    // succeed.
    const bool send = MakeWorkFolder(SendWorkFolder());
    const bool receive = MakeWorkFolder(ReceiveWorkFolder());
    return send && receive;
}

// A missing file is not stuck; an existing one is stuck only when its removal fails.
bool WorkFileStuck(const QString& AFile) { return QFileInfo::exists(AFile) && !QFile::remove(AFile); }

TTransferFiles TransferFiles(const QString& AFolder, bool ACloud)
{
    TTransferFiles f;
    f.BackupName = ACloud ? QStringLiteral("zodov.fbk3") : PrdTransferBackupFile;
    f.PackageName = ACloud ? QStringLiteral("zodov.wen3") : QStringLiteral("vsacc.wen3");
    // All three paths sit in AFolder; only the backup and package names are also kept without the
    // folder.
    const QString folder = AFolder + QLatin1Char('/');
    f.Backup = folder + f.BackupName;
    f.Zip = folder + (ACloud ? QStringLiteral("zodov.lzh") : QStringLiteral("vsacc.lzh"));
    f.Package = folder + f.PackageName;
    return f;
}
