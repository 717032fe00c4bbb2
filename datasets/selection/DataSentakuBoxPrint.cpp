// The data-selection dialog's list printing (F8) and the distributed child data sets it adds
// to a consolidated data set (F3 "分散追加").

#include "datasets/selection/DataSentakuBox.h"

#include "common/SystemDef.h"
#include "common/WindowHelpers.h"
#include "data/DataModule.h"
#include "datasets/consolidation/BunsanDataController.h"
#include "datasets/lists/DataListParts.h"
#include "datasets/lists/PrDataList.h"
#include "datasets/selection/DataListPrinting.h"
#include "datasets/selection/DataSentakuPrintDlg.h"
#include "ui/AnimeProgressDialog.h"
#include "ui/GridRecords.h"
#include "ui/GridView.h"

#include <QLabel>

namespace {

// Upper bound on a consolidated entry's ChildDataCnt; AddBunsanData refuses to add a child once
// the count reaches it, and the refusal message quotes the same 99.
constexpr int kMaxChildren = 99;

} // namespace

// When filtering leaves no grid records, it only shows a notice and returns. Otherwise the whole
// FDataList and FOutputDataList go to the shared report routine.
void TDataSentakuBox::DataListPrint()
{
    // 1.
    if (cxGridView1->DataController()->RecordCount() <= 0) {
        ShowInformation(QStringLiteral(u"データリストが絞り込みにより表示されていません。"));
        return;
    }
    // 2. and 3.
    fnPrintDataListReport(this, 0, QStringLiteral(u"データリストの印刷"), QStringLiteral(u"データリストを印刷します。"),
                          FDataList, FOutputDataList);
}

void TDataSentakuBox::AddBunsanData()
{
    // A focused index of -1 (nothing focused), or one past the records, returns before any row
    // cell is read.
    const int row = cxGridView1->FocusedRecordIndex();
    if (row < 0 || row >= cxGridView1->DataController()->RecordCount())
        return;
    int parent = 0;
    const TDataListRec entry = GetRowDataEx(row, parent);
    const QString P = GetRowDataPath(row);
    // GetRowDataEx fills parent, which is then used as the index into FDataList; .at throws
    // std::out_of_range if it is outside the list.
    TDataSentakuRec& E = FDataList.at(static_cast<std::size_t>(parent));
    // 1.
    if (entry.GassanDataKbn != 1 && entry.GassanDataKbn != 2)
        return;
    // 2.
    if (E.ChildDataCnt >= kMaxChildren) {
        ShowInformation(QStringLiteral(u"これ以上の分散データの追加は行えません。(最大99件)"));
        return;
    }
    // 3.
    if (ShowConfirmation({QStringLiteral(u"分散入力用のデータを追加します。"), QStringLiteral(u"よろしいですか？")},
                         true) != 6)
        return;
    // 8. (always, also after an error)
    const auto finish = [&] {
        if (DM)
            DM->fnAccDatDisConnected(P, false, false, false);
        pcForceForeground(this);
        xAnimeProgressDialog1->Hide();
        show();
    };
    try {
        // 4.
        IBunsanDataController& controller = bunsanDataController();
        // 5.
        xAnimeProgressDialog1->ShowWork(this, QStringLiteral(u"分散データの追加"),
                                        QStringLiteral(u"分散データの作成中…"));
        // 6. The count is written only for a child that was made, so that it never runs
        // ahead of the children.
        if (controller.AddChildData(this, P, E.Data))
            controller.SetGassanDataKbn(P, E.Data, E.Data.GassanDataKbn, E.ChildDataCnt + 1);
        // 7.
        FDataSentakuList->GetDataListChildRecord(E, true);
        // A row index of zero or more makes DataListRefresh reread only this row from its folder.
        DataListRefresh(row);
    } catch (...) {
        finish();
        throw;
    }
    finish();
}
