// The data list of the data-selection dialog: the grid set up, the list loaded, narrowed,
// reloaded and ordered; the rows refreshed (one row, or the whole list by the refresh
// button); the list's keys; and the lock column of the server connection kinds. The rows
// themselves are the grid object's.
#include "datasets/selection/DataSentakuBox.h"
#include "ui/kit/GridResources.h"

#include "common/ConstantTables.h"
#include "common/DateTexts.h"
#include "common/FbErrorReport.h"
#include "common/FileOperations.h"
#include "common/ProcessValues.h"
#include "common/RtlDateTime.h"
#include "common/StringHelpers.h"
#include "common/SystemDef.h"
#include "common/TextColumns.h"
#include "data/DataModule.h"
#include "datasets/lists/DataListFilter.h"
#include "datasets/lists/DataListParts.h"
#include "datasets/migration/ConvertDataSet.h"
#include "datasets/migration/DbUpdateBox.h"
#include "datasets/operations/DataListEntry.h"
#include "datasets/operations/DataMigrationController.h"
#include "datasets/operations/OperationMessages.h"
#include "datasets/selection/DataPlaceChoice.h"
#include "datasets/selection/SentakuListColumns.h"
#include "platform/Error.h"
#include "platform/firebird/Error.h"
#include "ui/AnimeProgressDialog.h"
#include "ui/GridProcedures.h"
#include "ui/GridRecords.h"
#include "ui/GridView.h"
#include "ui/kit/EditRepository.h"
#include "ui/kit/WindowHelpers.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>

#include <stdexcept>

namespace {

// The grid's column enumerators must equal the layout's column constants, so either set can index
// the same columns.
static_assert(int{dscNo} == slcNo && int{dscStatus} == slcStatus && int{dscUpdateLock} == slcUpdateLock &&
              int{dscLock} == slcLock && int{dscColumnCount} == slcColumnCount);
// Likewise, the grid's hidden value columns must equal the row-record indexes used by the row
// helpers.
static_assert(int{dscRec} == srcRec && int{dscGassan} == srcKind && int{dscParent} == srcParent &&
              int{dscChild} == srcChild);

} // namespace

// --- Set-up ---------------------------------------------------------------------------------------

void TDataSentakuBox::SetupGrid()
{
    TcxGridBandedTableView* v = cxGridView1;
    v->BeginUpdate();
    // The shared column setup returns the band that SetUpListLook hides.
    TcxGridBand* hidden = SetupSentakuListColumns(v, TDataSentakuGrid::Columns());
    // The cloud, shared and lock image editors are attached only when the data module exists.
    if (DM) {
        v->Column(dscCloud)->SetRepositoryItem(&gridResources().cxEditRepository1.cxEditRepo_Image_CloudShare);
        v->Column(dscKyoyu)->SetRepositoryItem(&gridResources().cxEditRepository1.cxEditRepo_Image_Kyouyu);
        v->Column(dscLock)->SetRepositoryItem(&gridResources().cxEditRepository1.cxEditRepo_Image_Lock);
    }
    // 1. The selection lists' look; band 0 hidden.
    SetUpListLook(hidden);
    // 2. By connection kind.
    v->Styles.UseOddEvenStyles = true;
    // Stand-alone hides the lock column; every other connection kind hides the shared column
    // instead. Each kind gets its own odd and even row styles.
    if (AppConType == bratSA) {
        v->Column(dscLock)->SetVisible(false);
        v->Styles.ContentOdd = &cxStylemeisaiEvenDef;
        v->Styles.ContentEven = &cxStyleRepoDef.cxStyleMeisaiOdd;
    } else {
        v->Column(dscKyoyu)->SetVisible(false);
        v->Styles.ContentOdd = &cxStyleRepoDef.cxStyleMeisaiZenki;
        v->Styles.ContentEven = &cxStyleRepoDef.cxStyleMeisaiOdd;
    }
    // When the grid object needs a database update, this callback creates the update box on first
    // use, initialises it with the version text, and returns whether the update is to be run.
    FGrid->SetView(v, [this](const QString& AVersionText) {
        if (!FDbUpdateBox)
            FDbUpdateBox = new TDbUpdateBox(this);
        FDbUpdateBox->DbUpdateInit(1, AVersionText);
        return FDbUpdateBox->DataUpdateJikkoFlg();
    });
    // Cell drawing, header clicks and the third event are routed to DrawCell, ColumnHeaderClick
    // and FuncKeySettei.
    ConnectListHandlers([this](QPainter* c, TcxGridTableDataCellViewInfo* vi, bool& done) { DrawCell(c, vi, done); },
                        [this](int AColumn) { ColumnHeaderClick(AColumn); }, [this] { FuncKeySettei(); });
    v->EndUpdate();
}

// --- Loading and filling ----------------------------------------------------------------------------

int TDataSentakuBox::DataListLoad()
{
    FDataSentakuList->SetAppType(AppConType);
    FDataSentakuList->SetDataPlaceRec(FDataPlace->Rec());
    // The list is fetched already sorted on the field of the current sort column, in the current
    // direction.
    FDataSentakuList->Execute(0, fnSortFieldOfColumn(FOrder.SortCol), FOrder.SortType, QString());
    FRows.List() = FDataSentakuList->ItemList();
    FRows.Children() = FDataSentakuList->ItemChildList();
    // Only server connection kinds treat an empty list as an empty data place; FuncKeySettei then
    // shows the bare F8 and F12 captions.
    FDataPlaceEmpty = AppConType != bratSA && FRows.List().empty();
    DataListFilter();
    // The full count is returned, not the count left after filtering.
    return static_cast<int>(FRows.List().size());
}

// The output rows are the loaded list narrowed by the search text in Kensaku[1].
void TDataSentakuBox::DataListFilter() { FRows.Output() = fnDataListFilter(FRows.List(), FOrder.Kensaku[1]); }

void TDataSentakuBox::ZenkaiDataLocate()
{
    // The flag is set back to true at the end of every call, so a caller that clears it skips
    // exactly one locate, as btnKyoyuDataDownClick does.
    if (FZenkaiDataLocateFlg) {
        FZenkaiDataPath = SystemDef.IBPATHDAT;
        int target = 0;
        // When several rows match the path, the last one wins; when none matches, row 0 is
        // focused. The path comparison ignores case.
        for (int i = 0; i < cxGridView1->DataController()->RecordCount(); ++i)
            if (FGrid->DataPath(i).compare(FZenkaiDataPath, Qt::CaseInsensitive) == 0)
                target = i;
        FocusGridRecord(cxGridView1, target, dscNo, 5);
    }
    FZenkaiDataLocateFlg = true;
}

void TDataSentakuBox::ReloadAndLocate(int ATopRow, const TDataListRec& AData)
{
    DataListLoad();
    FGrid->ShowAll(FOrder);
    const int count = cxGridView1->DataController()->RecordCount();
    // A negative top row is treated as 0, and a top row beyond the row count is not applied.
    int top = std::max(ATopRow, 0);
    if (top < count)
        cxGridView1->SetTopRecordIndex(top);
    const QString path = FGrid->DisplayPath(AData.DataPath);
    int found = -1;
    // The first row with the same Rec is chosen whose displayed path matches, ignoring case; an
    // entry with an empty path is matched by its Rec alone.
    for (int i = 0; i < count && found < 0; ++i)
        if (FRows.Value(i, dscRec) == AData.Rec &&
            (AData.DataPath.isEmpty() || FRows.Text(i, dscPath).compare(path, Qt::CaseInsensitive) == 0))
            found = i;
    // With no match, a top row of 0 focuses the first row and any other value focuses the last.
    if (found < 0)
        found = ATopRow == 0 ? 0 : count - 1;
    FocusGridRecord(cxGridView1, found, dscNo, -1);
}

// --- Drawing -------------------------------------------------------------------------------------------

void TDataSentakuBox::DrawCell(QPainter* ACanvas, TcxGridTableDataCellViewInfo* AViewInfo, bool& ADone)
{
    // The marker column drawn specially is the shared column on stand-alone and the lock column
    // otherwise.
    DrawSentakuListCell(this, cxStyleRepoDef, cxGridView1, ACanvas, AViewInfo,
                        AppConType == bratSA ? dscKyoyu : dscLock, ADone);
}

// --- Sorting ---------------------------------------------------------------------------------------------

void TDataSentakuBox::ColumnHeaderClick(int AColumn)
{
    if (!fnSentakuColumnSortable(AColumn, true))
        return;
    // 1. and 2.
    if (FOrder.SortCol == 0)
        FOrder.SortCol = dscNo;
    // Clicking the current column while it sorts ascending switches to descending; any other click
    // sorts ascending. For example, clicking No. twice from ascending gives descending, then
    // ascending.
    FOrder.SortType = (AColumn == FOrder.SortCol && FOrder.SortType == brstAsc) ? brstDesc : brstAsc;
    FOrder.SortCol = AColumn;
    // 3.
    const int focused = cxGridView1->FocusedRecordIndex();
    // The focused row's displayed path is remembered before the reload and matched again
    // afterwards, ignoring case. When no row matches, the focus stays where the reload left it.
    const QString remembered = focused >= 0 ? FRows.Text(focused, dscPath) : QString();
    DataListLoad();
    FGrid->ShowAll(FOrder);
    // 4.
    for (int i = 0; i < cxGridView1->DataController()->RecordCount(); ++i) {
        int parent = 0;
        const TDataListRec e = FGrid->EntryOf(i, parent);
        if (FGrid->DisplayPath(e.DataPath).toUpper() == remembered.toUpper()) {
            FocusGridRecord(cxGridView1, i, dscNo, -1);
            break;
        }
    }
    FuncKeySettei();
}

// --- Keys of the list and the incremental search ---------------------------------------------------------

void TDataSentakuBox::cxGridView1KeyDown(int AKey, Qt::KeyboardModifiers AShift, const QString& AText, bool& AHandled)
{
    // With no rows the key is left unhandled.
    if (cxGridView1->DataController()->RecordCount() == 0)
        return;
    // 1.
    if (AKey == Qt::Key_Return || AKey == Qt::Key_Enter) {
        // Return and Enter always open the focused data set through F12Click and mark the key as
        // handled.
        if (AShift.testFlag(Qt::KeypadModifier) || AKey == Qt::Key_Return || AKey == Qt::Key_Enter) {
            AHandled = true;
            F12Click();
            return;
        }
    }
    // 2.
    AHandled = IncSearchKeyDown(AKey, AShift, AText);
}

// --- Refreshing rows --------------------------------------------------------------------------------

void TDataSentakuBox::DataListRefresh(int ARow)
{
    // A row index of 0 or more refreshes only that row; -1 refreshes the whole list.
    if (ARow >= 0) {
        FGrid->RefreshRow(ARow);
        return;
    }
    // 1. A server renumbers the list and reloads it.
    if (AppConType != bratSA) {
        try {
            xAnimeProgressDialog1->SetInfoLabel(QStringLiteral(u"データリストの更新中…"));
            // Record numbers are restored before the reload, and the first row's entry is located
            // again. Failures are reported here rather than thrown, and the row-by-row refresh
            // below still runs.
            FDataSentakuList->RestoreDataRecNo();
            TDataListRec first;
            if (cxGridView1->DataController()->RecordCount() > 0)
                first = FRows.List().at(static_cast<std::size_t>(FRows.Value(0, dscParent))).Data;
            ReloadAndLocate(0, first);
        } catch (const fb::Error& e) {
            pcFbErrorReport(e, QStringLiteral("TDataSentakuBox.DataListRefresh"),
                            QStringLiteral(u"データリストの更新に失敗しました。"), true);
        } catch (const std::exception& e) {
            pcShowErrorDetail(QStringLiteral(u"データリストの更新に失敗しました。"), platform::detailText(e));
        }
    }
    // 2. Row by row; refreshing a row may add or remove child rows.
    cxGridView1->BeginUpdate();
    try {
        // The row count is read again on every pass because refreshing a row can add or remove
        // child rows. The loop stops when the progress dialog is cancelled.
        for (int i = 0; i < cxGridView1->DataController()->RecordCount() && !xAnimeProgressDialog1->Cancel(); ++i) {
            // The label is updated only on every fifth row, for example rows 5, 10 and 15.
            if ((i + 1) % 5 == 0)
                xAnimeProgressDialog1->SetInfoLabel(QStringLiteral(u"データリスト（%1行目）の更新中…").arg(i + 1));
            FGrid->RefreshRow(i);
        }
    } catch (...) {
        // The grid update is ended before the exception passes on, so the grid does not stay
        // frozen.
        cxGridView1->EndUpdate();
        throw;
    }
    cxGridView1->EndUpdate();
}

void TDataSentakuBox::btnListUpdateClick()
{
    // 1.
    if (!cxGrid1->isEnabled()) {
        // A grid that is disabled, for example during another operation, refuses the refresh.
        fnShowOperationMessage(2, {QStringLiteral(u"データリストが応答状態ではないので処理は行えません。")});
        return;
    }
    // 2.
    if (fnShowOperationMessage(
            3, {QStringLiteral(u"データリストの更新を行います。"), QStringLiteral(u"よろしいですか？")}, true) != 6)
        return;
    // 3.
    xAnimeProgressDialog1->ShowWork(this, QStringLiteral(u"更新中"), QStringLiteral(u"データリストの更新中…"), true);
    // 4.
    try {
        DataListRefresh(-1);
    } catch (...) {
        // Whether or not an exception occurs, the progress window is hidden and the dialog brought
        // back and shown.
        pcForceForeground(this);
        xAnimeProgressDialog1->Hide();
        show();
        throw;
    }
    pcForceForeground(this);
    xAnimeProgressDialog1->Hide();
    show();
    // 5.
    FuncKeySettei();
}

void TDataSentakuBox::LockColumnClick(int ARow)
{
    // The lock column acts only on server connection kinds, and only for a valid row.
    if (AppConType == bratSA || ARow < 0 || ARow >= cxGridView1->DataController()->RecordCount())
        return;
    // 1.
    TDataListRec& E = FRows.Entry(ARow);
    const QString F = FGrid->DataPath(ARow);
    // The current status is read from the gate with the flags true and false.
    const TBrDataStatus S = FGate->CheckDataStatus(F, true, false);
    // 2.
    if (S == brdsError)
        return;
    // Only the statuses none, executing and locked allow the lock to be toggled; any other status
    // is shown by name and changes nothing.
    if (S == brdsNone || S == brdsExec || S == brdsLock) {
        // 3.
        int A = FRows.Value(ARow, dscLock);
        int B = FRows.Value(ARow, dscDataLock);
        // An unlocked row is locked under the current operator's number, and the lock status is
        // written.
        if (A == 0) {
            B = dlparts::operatorNumber(SystemDef.OPCODE);
            FGate->WriteDataStatus(F, brdsLock);
            A = 1;
        } else if (S == brdsLock && FGate->LastInfomation().OpCode == SystemDef.OPCODE) {
            FGate->WriteDataStatus(F, brdsNone);
            A = 0;
            B = 0;
        } else if (S == brdsLock) {
            FGate->ShowStatusBox(
                QStringLiteral(u"ロックデータの状態"),
                QStringLiteral(u"このデータは違うオペレータによりロックされているため解除は行えません。"), F,
                FGate->LastInfomation());
        }
        // In all three cases the row and the stored entry get the resulting values, even when they
        // are unchanged, as happens after the refusal message.
        cxGridView1->BeginUpdate();
        cxGridView1->DataController()->SetValue(ARow, dscLock, A);
        cxGridView1->DataController()->SetValue(ARow, dscDataLock, B);
        cxGridView1->DataController()->Post();
        cxGridView1->EndUpdate();
        E.DataLock = B;
        fnWriteDataListRow(*FDataSentakuList, E);
        return;
    }
    // 4.
    QString name;
    GetDataStatusName(static_cast<int>(S), name);
    FGate->ShowStatusBox(QStringLiteral(u"選択データの状態"),
                         QStringLiteral(u"このデータは%1のため処理が行えません。").arg(name), F,
                         FGate->LastInfomation());
}
