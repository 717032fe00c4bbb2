// A data-selection row's data-list entry brought into line with its folder.
#include "datasets/operations/DataListEntry.h"

#include "common/DateTexts.h"
#include "common/ProcessValues.h"
#include "common/RtlDateTime.h"
#include "common/SystemDef.h"

#include <stdexcept>

namespace {

QDateTime entryDate(const QString& AText)
{
    QDate d;
    return rtl::tryStrToDate(AText, d, FixedFormatSettings) ? rtl::atMidnight(d) : QDateTime();
}

// The operator's number within his group.
int groupOperatorNumber(int AOpCode)
{
    const int base = SystemDef.GROUPID * 10000;
    return base != 0 ? AOpCode % base : AOpCode;
}

} // namespace

void fnClearDataListEntry(TDataListRec& AEntry)
{
    AEntry.RowNo = 0;
    AEntry.Group = SystemDef.GROUPID;
    AEntry.DataCode.clear();
    AEntry.DataListName.clear();
    AEntry.Shougou.clear();
    AEntry.Kikan.clear();
    AEntry.VerText.clear();
    AEntry.Nendo = 1;
    AEntry.Kishu = QDateTime();
    AEntry.Kimatu = QDateTime();
    AEntry.DataKbn = AEntry.CodeKbn = AEntry.DataLock = AEntry.KyoyuLock = AEntry.Tanto = 0;
    AEntry.VerMajor = AEntry.VerMinor = AEntry.VerRevision = AEntry.UpdateLock = 0;
    AEntry.GassanDataKbn = 0;
    AEntry.CloudShare = brcsUnUse;
    AEntry.ReadOnly = 0;
    if (AEntry.NetDrive == 1) {
        AEntry.DataListName = QStringLiteral(u"空き領域");
        AEntry.KyoyuLock = 1;
    }
    AEntry.Display_DataListName = AEntry.DataListName;
}

void fnFillDataListEntry(TDataListRec& AEntry, const TDataInfomationRec& AInfo)
{
    // The data set's identity and kinds.
    AEntry.Group = SystemDef.GROUPID;
    AEntry.DataCode = AInfo.Code;
    AEntry.Shougou = AInfo.Shougou;
    AEntry.Nendo = AInfo.Nendo;
    AEntry.DataKbn = AInfo.DataKbn;
    AEntry.CodeKbn = AInfo.CodeKbn;
    AEntry.Tanto = AInfo.Tanto;
    AEntry.VerMajor = AInfo.VerMajor;
    AEntry.VerMinor = AInfo.VerMinor;
    AEntry.VerRevision = AInfo.VerRevision;
    AEntry.VerText = AInfo.VerText;
    AEntry.UpdateLock = AInfo.UpdateLock;
    AEntry.GassanDataKbn = AInfo.GassanDataKbn;
    AEntry.CloudShare = AInfo.CloudShare;
    AEntry.ReadOnly = AInfo.ReadOnly;
    // The period from the ini's date texts.
    AEntry.Kishu = entryDate(AInfo.Kishu);
    AEntry.Kimatu = entryDate(AInfo.Kimatu);
    try {
        AEntry.Kikan = fnDateRangeText(AEntry.Kishu.date(), AEntry.Kimatu.date());
    } catch (const std::exception&) {
        AEntry.Kikan.clear();
    }
    // A data-list lock shows its operator's number within the group.
    AEntry.DataLock = AInfo.Status == brdsLock && AInfo.OpCode != 0 ? groupOperatorNumber(AInfo.OpCode) : 0;
    // A shared copy this operator took stays marked taken; the mark is not cleared here.
    if (AInfo.KyoyuStatus == brksExec && AInfo.KyoyuOpCode == SystemDef.OPCODE)
        AEntry.KyoyuLock = 1;
    // A row without a name of its own shows the company name (on the shared drive also one
    // named as an empty or new area).
    if (AEntry.NetDrive != 0) {
        if (AEntry.DataListName.isEmpty() || AEntry.DataListName == QStringLiteral(u"空き領域") ||
            AEntry.DataListName == QStringLiteral(u"新しい領域"))
            AEntry.DataListName = AInfo.Shougou;
    } else if (AEntry.DataListName.isEmpty()) {
        AEntry.DataListName = AInfo.Shougou;
    }
    AEntry.Display_DataListName = AEntry.DataListName;
}
