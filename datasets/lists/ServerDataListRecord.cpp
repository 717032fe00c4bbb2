// The rows of the shared drive's list and what goes with them into a data set's ini.
#include "datasets/lists/ServerDataListRecord.h"

#include "common/ConstantTables.h"
#include "common/FileOperations.h"
#include "common/ProcessValues.h"
#include "common/RtlDateTime.h"
#include "common/StringHelpers.h"
#include "common/SystemDef.h"
#include "data/DataInfomation.h"
#include "datasets/lists/DataListParts.h"
#include "datasets/lists/DataSentakuListCtl.h"
#include "platform/DriveTable.h"

#include <QFileInfo>

// AData is a copy, so the REC the controller assigns does not reach the caller. Flag 1 makes the
// list's names always written.
bool UpdateSereverDataListRecord(TDataSentakuListCtl& AListCtl, TDataListRec AData)
{
    const bool child = AData.GassanDataKbn == 10;
    const bool written = child ? AListCtl.UpdateServerDataListChildRecord(AData, 1, true)
                               : AListCtl.UpdateServerDataListRecord(AData, 1, true);
    if (!written)
        return false;
    // A child's ini is written only when its path, in local form where one exists, is a file.
    // Otherwise the method returns true after writing the list alone.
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

namespace {

const QString& kAkiRyoiki = dlparts::emptyAreaName();
const QString& kAtarashiiRyoiki = dlparts::newAreaName();

} // namespace

void fnEmptyServerEntry(TDataListRec& AData)
{
    // Every field is reset first, so nothing of the previous entry survives.
    AData = TDataListRec();
    AData.Group = SystemDef.GROUPID;
    AData.DataListName = kAkiRyoiki;
    AData.Kikan = QStringLiteral(u"～");
    AData.NetDrive = 1;
    AData.Display_DataListName = kAkiRyoiki;
}

void fnServerEntryFromInfo(TDataListRec& AData, const TDataInfomationRec& AInfo)
{
    const TDataInfomationRec& I = AInfo;
    AData.Group = SystemDef.GROUPID;
    AData.DataCode = I.Code;
    AData.DataListName = I.DataListName;
    AData.Shougou = I.Shougou;
    const QString trimmed = fnTrimWide(I.DataListName);
    // A blank, empty-area or new-area name shows no company name. Only a blank name is replaced,
    // by the empty-area placeholder.
    if (trimmed.isEmpty() || trimmed == kAkiRyoiki || trimmed == kAtarashiiRyoiki) {
        AData.Shougou.clear();
        if (trimmed.isEmpty())
            AData.DataListName = kAkiRyoiki;
    }
    AData.Nendo = I.Nendo;
    AData.Kikan = QStringLiteral(u"%1 ～ %2").arg(I.Kishu, I.Kimatu);
    QDate d;
    // A date that does not parse stays invalid. When both dates are invalid and the name is real,
    // UpdateServerDataListRecord deletes the row.
    AData.Kishu = rtl::tryStrToDate(I.Kishu, d, FixedFormatSettings) ? QDateTime(d, QTime(0, 0)) : QDateTime();
    AData.Kimatu = rtl::tryStrToDate(I.Kimatu, d, FixedFormatSettings) ? QDateTime(d, QTime(0, 0)) : QDateTime();
    AData.DataKbn = I.DataKbn;
    AData.CodeKbn = I.CodeKbn;
    AData.Tanto = I.Tanto;
    AData.VerMajor = I.VerMajor;
    AData.VerMinor = I.VerMinor;
    AData.VerRevision = I.VerRevision;
    AData.VerText = I.VerText;
    AData.UpdateLock = I.UpdateLock;
    AData.GassanDataKbn = I.GassanDataKbn;
    AData.CloudShare = I.CloudShare;
    AData.ReadOnly = I.ReadOnly;
    // The entry is locked only when the status is a lock and an operator code is set.
    AData.DataLock = (I.Status == brdsLock && I.OpCode != 0) ? 1 : 0;
    AData.Display_DataListName = AData.DataListName;
}

void fnWriteServerListRow(TDataSentakuListCtl& AListCtl, TDataListRec& AData)
{
    // The entry is forced onto the shared drive so that the controller writes the row.
    AData.NetDrive = 1;
    if (dlparts::holdsDataSet(fnExcludeDelimiter(AData.DataPath))) {
        AListCtl.UpdateServerDataListRecord(AData, 1, true);
        return;
    }
    // Without a list name nothing is written.
    if (AData.DataListName.isEmpty())
        return;
    const int rec = AData.Rec;
    const QString name = AData.DataListName;
    const QString path = AData.DataPath;
    const std::uint8_t kind = AData.GassanDataKbn;
    const int rowNo = AData.RowNo;
    // Everything else is reset to an empty area while REC, the names and the path are kept. A
    // child also keeps its kind and row number, so the controller writes it to the child list.
    fnEmptyServerEntry(AData);
    AData.Rec = rec;
    AData.DataListName = name;
    AData.Display_DataListName = name;
    AData.DataPath = path;
    if (kind == 10) {
        AData.GassanDataKbn = 10;
        AData.RowNo = rowNo;
    }
    AListCtl.UpdateServerDataListRecord(AData, 1, true);
}
