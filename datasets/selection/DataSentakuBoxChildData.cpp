// The children of consolidated data sets in the data-selection dialog: removing them with
// their folders and rows, handing a pasted target the source's children, and the
// consolidation kind and count written into a data set that was pasted or restored.
#include "datasets/selection/DataSentakuBox.h"

#include "common/AccReg.h"
#include "common/FbErrorReport.h"
#include "common/FileOperations.h"
#include "common/ProcessValues.h"
#include "common/SystemDef.h"
#include "data/DataModule.h"
#include "datasets/lists/DataListParts.h"
#include "datasets/selection/DataSentakuCopyRules.h"
#include "platform/firebird/Error.h"
#include "ui/GridRecords.h"
#include "ui/GridView.h"

void TDataSentakuBox::RemoveChildData(int ARow, bool AAll)
{
    const int parentIndex = RowValue(ARow, dscParent);
    TDataSentakuRec& parent = FDataList.at(static_cast<std::size_t>(parentIndex));
    if (!AAll) {
        TDataSentakuListCtl::DeleteChildData(&parent, RowValue(ARow, dscChild));
        return;
    }
    if (parent.Data.GassanDataKbn != 1 && parent.Data.GassanDataKbn != 2) {
        parent.ChildDataCnt = 0;
        parent.ChildData.clear();
        return;
    }
    QStringList folders;
    TDataSentakuListCtl::DirChildDataList(&parent, folders);
    if (parent.Data.NetDrive == 1 && parent.Data.KyoyuLock == 1) {
        QStringList local;
        TDataSentakuListCtl::DirChildDataList_Local(&parent, local);
        folders << local;
    }
    RemoveChildRows(ARow);
    if (DM)
        for (const QString& folder : folders)
            DM->AccDeleteDirectory(folder, AppConType, false);
}

void TDataSentakuBox::RemoveChildRows(int ARow)
{
    const int parentIndex = RowValue(ARow, dscParent);
    TDataSentakuRec& parent = FDataList.at(static_cast<std::size_t>(parentIndex));
    parent.ChildDataCnt = 0;
    parent.ChildData.clear();
    if (parent.Data.GassanDataKbn != 1 && parent.Data.GassanDataKbn != 2)
        return;
    FDataSentakuList->SetAppType(AppConType);
    FDataSentakuList->DeleteDataListChildRecord(parent.Data, true);
    TcxGridDataController* dc = cxGridView1->DataController();
    cxGridView1->BeginUpdate();
    for (int i = dc->RecordCount() - 1; i >= ARow && i >= 0; --i)
        if (RowValue(i, dscGassan) == 10 && RowValue(i, dscParent) == parentIndex && RowValue(i, dscChild) >= 0)
            dc->DeleteRecord(i);
    cxGridView1->EndUpdate();
}

void TDataSentakuBox::FixGassanDataKbn(int ARow)
{
    int parentIndex = 0;
    const TDataListRec target = GetRowDataEx(ARow, parentIndex);
    const QString path = GetRowDataPath(ARow);
    // The count is that of the children the folder holds now (those that arrived with a
    // paste, those a restore kept), not the row's, which a paste has not filled in yet.
    int children = 0;
    if (RowValue(ARow, dscGassan) != 10 && AppConType == bratSA) {
        QStringList folders;
        pcGetSubDirList(path, 0, folders);
        for (const QString& folder : folders)
            if (dlparts::holdsDataSet(folder))
                ++children;
    }
    const TGassanKbnFix fix = fnGassanKbnFix(AppConType, FCopyData.GassanDataKbn, target.GassanDataKbn, children);
    if (!fix.Write || !DM)
        return;
    if (!DM->fnAccDatConnected(SystemDef.SERVERNAME, path, false))
        return;
    const QString kihon = QStringLiteral(u"基本設定");
    const QString integer = QStringLiteral(u"整数");
    try {
        pcWriteAccReg(kihon, QStringLiteral(u"合算データ区分"), integer, static_cast<int>(fix.Kbn));
        pcWriteAccReg(kihon, QStringLiteral(u"合算データ数"), integer, fix.Count);
    } catch (const fb::Error& e) {
        DM->fnAccDatDisConnected(path, true, true, false);
        pcFbErrorReport(e, QStringLiteral("TDataSentakuBox.FixGassanDataKbn"),
                        QStringLiteral(u"合算データ区分の更新に失敗しました。"), true);
        return;
    } catch (...) {
        DM->fnAccDatDisConnected(path, true, true, false);
        throw;
    }
    DM->fnAccDatDisConnected(path, true, true, false);
}
