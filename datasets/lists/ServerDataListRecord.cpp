#include "datasets/lists/ServerDataListRecord.h"

#include "common/ProcessValues.h"
#include "data/DataInfomation.h"
#include "datasets/lists/DataSentakuListCtl.h"
#include "platform/DriveTable.h"

#include <QFileInfo>

bool UpdateSereverDataListRecord(TDataSentakuListCtl& AListCtl, TDataListRec AData)
{
    const bool child = AData.GassanDataKbn == 10;
    const bool written = child ? AListCtl.UpdateServerDataListChildRecord(AData, 1, true)
                               : AListCtl.UpdateServerDataListRecord(AData, 1, true);
    if (!written)
        return false;
    if (child && !QFileInfo(platform::toLocalPath(AData.DataPath).value_or(AData.DataPath)).isFile())
        return true;
    TDataInfomation info;
    info.AppType = AppConType;
    info.WriteIniValue(AData.DataPath, QStringLiteral("DATAINFO"), QStringLiteral("DATALISTNAME"), AData.DataListName,
                       false);
    info.WriteIniValue(AData.DataPath, QStringLiteral("DATASTS"), QStringLiteral("UPDATE_LOCK"), AData.UpdateLock,
                       false);
    info.WriteIniValue(AData.DataPath, QStringLiteral("DATASTS"), QStringLiteral("READ_ONLY"), AData.ReadOnly, false);
    return true;
}
