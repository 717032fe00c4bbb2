// New data in the data-selection dialog (F3 "新規作成", and the selection of an empty
// folder): the folder is marked as being created and the new-data screen "BrKihonWiz",
// opened by name, builds the data set in it.
#include "datasets/selection/DataSentakuBox.h"

#include "common/ProcessValues.h"
#include "common/ProgramSeams.h"
#include "common/SystemDef.h"
#include "data/DataModule.h"
#include "ui/GridRecords.h"
#include "ui/GridView.h"

int TDataSentakuBox::DataSinkiSakusei()
{
    const int row = cxGridView1->FocusedRecordIndex();
    if (row < 0 || row >= cxGridView1->DataController()->RecordCount())
        return -1;
    int parent = 0;
    const TDataListRec E = GetRowDataEx(row, parent);
    const QString P = GetRowDataPath(row);
    // 1.
    if (CheckDataStatus(P, false, true) != brdsNone)
        return -1;
    // 2. The new folder starts from a fresh record: nothing of the folder examined before
    //    (its share marks, update lock or read-only flag) reaches the new data set.
    if (DM)
        DM->AccMakeDirectory(P, AppConType);
    TDataInfomation::InitRecord(FDataInfomationRec);
    FDataInfomationRec.Status = brdsInit;
    FDataInfomationRec.OpCode = SystemDef.OPCODE;
    FDataInfomationRec.OpName = SystemDef.OPNAME;
    FDataInfomation->AppType = AppConType;
    FDataInfomation->WriteIniFile(P, QStringLiteral("DATASTS"), FDataInfomationRec);
    int result = -1;
    // 6. (always, also after an error)
    const auto finish = [&] {
        SetServerLock(row, false);
        if (GetKyoyuState(row) == 2) {
            if (result == 1)
                KyoyuPutBack(row);
            else
                SetKyoyuLock(1, FDataList.at(static_cast<std::size_t>(parent)));
        }
        DataListRefresh(row);
    };
    try {
        // 3.
        SetServerLock(row, true);
        // 4.
        const QString options = QStringLiteral("DataPath=%1\rDataListRec=%2\rPHandle=%3")
                                    .arg(P)
                                    .arg(FDataList.at(static_cast<std::size_t>(parent)).Data.Rec)
                                    .arg(static_cast<qulonglong>(winId()));
        if (const auto& launch = programSeams().Launcher)
            result = launch(QStringLiteral("BrKihonWiz"), 1, options);
        else
            NotAvailable(QStringLiteral(u"データの新規作成"));
        // 5.
        if (result == 1) {
            TDataSentakuRec& entry = FDataList.at(static_cast<std::size_t>(parent));
            FDataSentakuList->SetAppType(AppConType);
            FDataSentakuList->GetDataListRecord(brrkRec, RowEntry(row), true);
            FDataSentakuList->GetDataListChildRecord(entry, true);
            const TDataListRec& created = RowEntry(row);
            if (created.NetDrive == 1) {
                for (TDataListRec& child : entry.ChildData) {
                    child.NetDrive = 1;
                    child.DataPath.replace(created.LocalPath, created.DataPath, Qt::CaseInsensitive);
                    WriteDataListRow(child);
                }
            }
            WriteDataStatus(P, brdsNone);
        } else if (result == 2 && E.NetDrive != 1) {
            if (DM)
                DM->AccDeleteDirectory(P, AppConType, false);
        }
    } catch (...) {
        finish();
        throw;
    }
    finish();
    return result;
}
