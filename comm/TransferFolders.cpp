// The transfers' work folders under the temporary folder of the settings record.

#include "comm/TransferFolders.h"

#include "common/FileOperations.h"
#include "common/SystemDef.h"
#include "platform/PrivateFolder.h"

QString SendWorkFolder() { return fnIncludeDelimiter(fnExcludeDelimiter(SystemDef.TEMP)) + QStringLiteral("ComS"); }

QString ReceiveWorkFolder() { return fnIncludeDelimiter(fnExcludeDelimiter(SystemDef.TEMP)) + QStringLiteral("ComR"); }

bool MakeWorkFolder(const QString& AFolder)
{
    return !SystemDef.TEMP.isEmpty() && platform::makePrivateFolder(AFolder);
}

bool MakeTransferWorkFolders()
{
    const bool send = MakeWorkFolder(SendWorkFolder());
    const bool receive = MakeWorkFolder(ReceiveWorkFolder());
    return send && receive;
}
