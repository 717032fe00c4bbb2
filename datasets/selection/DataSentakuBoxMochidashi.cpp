// Carrying a data set of the server's list out to this computer's stand-alone list and
// back in (F3 "持ち出し"), the row lock that marks it out, and the automatic sharing
// around the selection of the second dialog that does the stand-alone side.
#include "datasets/selection/DataSentakuBox.h"

#include "common/SystemDef.h"
#include "datasets/operations/CarryOutController.h"
#include "datasets/selection/DataMochidashiBox.h"
#include "ui/GridRecords.h"
#include "ui/GridView.h"

void TDataSentakuBox::SetDataLock(int ARow, int ALockFlag, int AOpCode)
{
    if (ARow < 0 || ARow >= cxGridView1->DataController()->RecordCount())
        return;
    int code = AOpCode;
    if (ALockFlag == 0)
        code = 0;
    else if (code == 0)
        code = SystemDef.OPCODE2;
    auto* data = cxGridView1->DataController();
    cxGridView1->BeginUpdate();
    data->SetValue(ARow, dscLock, ALockFlag);
    data->SetValue(ARow, dscDataLock, code);
    data->Post();
    cxGridView1->EndUpdate();
    TDataListRec& E = RowEntry(ARow);
    E.DataLock = code;
    WriteDataListRow(E);
}

int TDataSentakuBox::AutoKyoyuSyori(const QString& AKind)
{
    const int row = cxGridView1->FocusedRecordIndex();
    if (SystemDef.KyoyuDataAutoCopy != 1 || row < 0)
        return 1;
    if (AKind == QStringLiteral("download") && GetKyoyuState(row) == 1)
        return KyoyuDataGet(1);
    if (AKind == QStringLiteral("upload") && GetKyoyuState(row) == 2)
        return KyoyuDataPut(1);
    return 1;
}

bool TDataSentakuBox::DataMochidashiMochikaeri() { return TCarryOutController(*this).Run(); }

int TDataSentakuBox::ChooseCarryDirection(int ALockFlag)
{
    TDataMochidashiBox box(this);
    box.DataSyoriKbn = 0;
    box.DataLockKbn = ALockFlag;
    box.SetPrepar(true);
    if (box.exec() != 1)
        return -1;
    return box.DataSyoriKbn;
}

int TDataSentakuBox::RowLockFlag(int ARow) const { return RowValue(ARow, dscLock); }

int TDataSentakuBox::RowLockOperator(int ARow) const { return RowValue(ARow, dscDataLock); }
