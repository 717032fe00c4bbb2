// The data list of the data-selection dialog as its grid shows it: a row's entry, folder and
// parent row found, the entries shown with their children's rows, a row refreshed from its
// data folder and shown again.
#include "datasets/selection/DataSentakuGrid.h"

#include "common/ConstantTables.h"
#include "common/FileOperations.h"
#include "common/ProcessValues.h"
#include "common/SystemDef.h"
#include "common/TextColumns.h"
#include "datasets/lists/DataListFilter.h"
#include "datasets/lists/DataListParts.h"
#include "datasets/operations/DataListEntry.h"
#include "ui/GridProcedures.h"
#include "ui/GridRecords.h"
#include "ui/GridView.h"

namespace {

// 0 not on the shared drive, 1 stored there, 2 taken by this computer.
int sharedState(const TDataListRec& AEntry) { return AEntry.NetDrive != 1 ? 0 : (AEntry.KyoyuLock == 1 ? 2 : 1); }

// The share cell of a row showing AEntry: the picture of a stored shared copy, none for one
// taken here (a row off the shared drive keeps what its filling gave it).
void showSharedState(TcxGridDataController* AData, int ARow, const TDataListRec& AEntry)
{
    // Overrides the share cell that SetGridRow wrote (1 only when NetDrive is 0): a stored copy
    // gets 0 and a taken copy gets 1.
    const int state = sharedState(AEntry);
    if (state == 1)
        AData->SetValue(ARow, dscKyoyu, 0);
    else if (state == 2)
        AData->SetValue(ARow, dscKyoyu, 1);
}

} // namespace

// Built once on the first call and shared by every grid after that.
const TSentakuColumns& TDataSentakuGrid::Columns()
{
    // The cloud column 45 wide, the folder 199, the lock column in the table (a stand-alone
    // list hides it later).
    static const TSentakuColumns columns = fnSentakuListColumns(45, 199, true);
    return columns;
}

// Only references are kept, so the rows, list, info and last record must outlive the grid.
TDataSentakuGrid::TDataSentakuGrid(TSelectionRows& ARows, TDataSentakuListCtl& AList, TDataInfomation& AInfo,
                                   TDataInfomationRec& ALast)
    : FRows(ARows), FList(AList), FInfo(AInfo), FLast(ALast)
{
}

// Must be called before any member that uses the view. ANeedsUpdate is asked by SetGridRow and
// CheckDataUpdate whether a version needs an update.
void TDataSentakuGrid::SetView(TcxGridBandedTableView* AView, std::function<bool(const QString&)> ANeedsUpdate)
{
    FView = AView;
    FNeedsUpdate = std::move(ANeedsUpdate);
}

int TDataSentakuGrid::FocusedRow() const
{
    // Answers -1 when no record is focused or the index lies outside the records.
    const int row = FView->FocusedRecordIndex();
    return row >= 0 && row < FView->DataController()->RecordCount() ? row : -1;
}

// The dscParent cell holds the entry's index in the list, and it is handed back through AParent.
TDataListRec TDataSentakuGrid::EntryOf(int ARow, int& AParent) const
{
    AParent = FRows.Value(ARow, dscParent);
    return FRows.Entry(ARow);
}

TDataListRec TDataSentakuGrid::Entry(int ARow) const
{
    int parent = 0;
    return EntryOf(ARow, parent);
}

// A shared-drive entry maps to a local folder under IBPATHDEF named by its Rec as four digits (Rec
// 7 gives "0007"). A child row (kind 10) adds the last folder name of its own DataPath. Any other
// entry uses its DataPath without the trailing delimiter.
QString TDataSentakuGrid::DataPath(int ARow) const
{
    const TDataListRec e = Entry(ARow);
    if (e.NetDrive == 1) {
        QString local =
            dlparts::joinPath(SystemDef.IBPATHDEF, QStringLiteral("%1").arg(e.Rec, 4, 10, QLatin1Char('0')));
        if (FRows.Value(ARow, dscGassan) == 10)
            local = dlparts::joinPath(local, dlparts::lastFolderName(e.DataPath));
        return local;
    }
    return fnExcludeDelimiter(e.DataPath);
}

// A top-level row is its own parent. For a child, the first row of kind 2 or less with the same
// parent index and child cell 0 is taken, since SetGridRow writes 0 there for every parent; if
// none is found, the row itself is answered.
int TDataSentakuGrid::ParentRow(int ARow) const
{
    if (FRows.Value(ARow, dscGassan) <= 2)
        return ARow;
    const int parent = FRows.Value(ARow, dscParent);
    for (int i = 0; i < FView->DataController()->RecordCount(); ++i)
        if (FRows.Value(i, dscGassan) <= 2 && FRows.Value(i, dscParent) == parent && FRows.Value(i, dscChild) == 0)
            return i;
    return ARow;
}

int TDataSentakuGrid::SharedState(int ARow) const { return sharedState(Entry(ARow)); }

int TDataSentakuGrid::OutputIndex(int ARow) const
{
    // The parent's position in the displayed entries (the parent index itself while no
    // condition narrows the list).
    const int parent = FRows.Value(ARow, dscParent);
    // An index not found among the displayed entries falls back to 0, the first displayed entry.
    for (std::size_t i = 0; i < FRows.Output().size(); ++i)
        if (FRows.Output()[i] == parent)
            return static_cast<int>(i);
    return 0;
}

void TDataSentakuGrid::NameChildren(int ARow)
{
    const int parent = FRows.Value(ARow, dscParent);
    // The parent index is range-checked against the list before its children are named.
    if (parent >= 0 && parent < static_cast<int>(FRows.List().size()))
        TDataSentakuListCtl::SetChildData_DisplayDataListName(&FRows.List()[static_cast<std::size_t>(parent)]);
}

QString TDataSentakuGrid::DisplayPath(const QString& APath) const
{
    QString path = APath;
    // The replacement is skipped for an empty APPDATA, because replacing an empty string would
    // insert "~" at every position.
    if (!SystemDef.APPDATA.isEmpty())
        path.replace(SystemDef.APPDATA, QStringLiteral("~"), Qt::CaseInsensitive);
    return path;
}

void TDataSentakuGrid::ShowAll(const TDataListOrder& AOrder)
{
    TcxGridDataController* dc = FView->DataController();
    FView->BeginUpdate();
    // 1. The captions with the sort mark.
    ShowSentakuSortCaptions(FView, Columns(), AOrder.SortCol, AOrder.SortType == brstAsc);
    // 2. and 3.
    ClearGridRecords(FView, false);
    // Each displayed entry gets an appended record, and FSelRow points at it. ShowEntry then
    // inserts the children right after that record, so the next append lands after them.
    for (std::size_t i = 0; i < FRows.Output().size(); ++i) {
        FSelRow = AppendGridRecord(FView);
        dc->SetValue(FSelRow, dscRec, FRows.List()[static_cast<std::size_t>(FRows.Output()[i])].Data.Rec);
        ShowEntry(static_cast<int>(i));
    }
    FView->EndUpdate();
    // 4.
    FocusGridRecord(FView, 0, dscNo, -1);
}

void TDataSentakuGrid::ShowEntry(int AIndex)
{
    TcxGridDataController* dc = FView->DataController();
    // An index outside the displayed entries is ignored.
    if (AIndex < 0 || AIndex >= static_cast<int>(FRows.Output().size()))
        return;
    const int P = FRows.Output()[static_cast<std::size_t>(AIndex)];
    TDataSentakuRec& E = FRows.List()[static_cast<std::size_t>(P)];
    // Entries of kinds above 2 are not drawn as top-level rows.
    if (E.Data.GassanDataKbn > 2)
        return;
    FView->BeginUpdate();
    // 1.
    SetGridRow(FSelRow, E.Data);
    dc->SetValue(FSelRow, dscParent, P);
    showSharedState(dc, FSelRow, E.Data);
    // 2. The entry's child rows go (also when it is no longer consolidated: an entry that
    //    lost its data keeps no child rows).
    DeleteChildRows(P);
    // 3.
    for (int j = 0; j < E.ChildDataCnt && j < static_cast<int>(E.ChildData.size()); ++j) {
        const TDataListRec& child = E.ChildData[static_cast<std::size_t>(j)];
        const int next = FSelRow + 1;
        // FSelRow moves forward with each child. A parent at row 3 with two children puts them at
        // rows 4 and 5 and leaves FSelRow at 5.
        FSelRow = next < dc->RecordCount() ? dc->InsertRecord(next) : dc->AppendRecord();
        InitGridRecord(FView, FSelRow, true);
        SetGridRow(FSelRow, child);
        dc->SetValue(FSelRow, dscNo, 0);
        dc->SetValue(FSelRow, dscParent, P);
        // The first child also carries child index 0, so ParentRow tells it from a parent only by
        // its kind.
        dc->SetValue(FSelRow, dscChild, j);
        showSharedState(dc, FSelRow, child);
    }
    FView->EndUpdate();
}

void TDataSentakuGrid::SetGridRow(int ARow, const TDataListRec& AData)
{
    TcxGridDataController* dc = FView->DataController();
    const TDataListRec& E = AData;
    // The version text is major.minor.revision, for example "1.2.3"; it is kept for
    // CheckDataUpdate.
    const QString version = QStringLiteral("%1.%2.%3").arg(E.VerMajor).arg(E.VerMinor).arg(E.VerRevision);
    dc->SetValue(ARow, dscRec, E.Rec);
    dc->SetValue(ARow, dscGassan, static_cast<int>(E.GassanDataKbn));
    dc->SetValue(ARow, dscChild, 0);
    dc->SetValue(ARow, dscDataVer, version);
    dc->SetValue(ARow, dscKyoyuLock, E.KyoyuLock);
    dc->SetValue(ARow, dscDataLock, E.DataLock);
    dc->SetValue(ARow, dscUpdateLock, E.UpdateLock);
    dc->SetValue(ARow, dscStatus, static_cast<int>(E.Data_Status));
    dc->SetValue(ARow, dscReadOnly, E.ReadOnly);
    dc->SetValue(ARow, dscNameBlank, fnTrimWide(E.Display_DataListName).isEmpty() ? 1 : 0);
    dc->SetValue(ARow, dscNo, E.Rec);
    dc->SetValue(ARow, dscCode, E.DataCode);
    dc->SetValue(ARow, dscCloud, static_cast<int>(E.CloudShare));
    dc->SetValue(ARow, dscName, E.Display_DataListName);
    dc->SetValue(ARow, dscNendo, QStringLiteral(u"%1 期").arg(E.Nendo));
    dc->SetValue(ARow, dscKikan, E.Kikan);
    dc->SetValue(ARow, dscPath, DisplayPath(E.DataPath));
    dc->SetValue(ARow, dscVersion, E.VerText);
    dc->SetValue(ARow, dscKyoyu, E.NetDrive == 0 ? 1 : 0);
    dc->SetValue(ARow, dscLock, E.DataLock != 0 ? 1 : 0);
    // An empty slot shows no fiscal year and "～" as its period.
    if (fnIsEmptySlot(E)) {
        dc->SetValue(ARow, dscNendo, QString());
        dc->SetValue(ARow, dscKikan, QStringLiteral(u"～"));
    }
    // Only when the entry is update-locked and has a version text is the lock cell replaced by the
    // answer of FNeedsUpdate.
    if (E.UpdateLock == 1 && !E.VerText.isEmpty())
        dc->SetValue(ARow, dscUpdateLock, FNeedsUpdate(version) ? 1 : 0);
}

void TDataSentakuGrid::DeleteChildRows(int AParent)
{
    TcxGridDataController* dc = FView->DataController();
    bool deleted = false;
    // Scans from the last record down to FSelRow and deletes AParent's child rows. After the first
    // deletion, it stops at the first row of another parent.
    for (int i = dc->RecordCount() - 1; i >= FSelRow && i >= 0; --i) {
        if (FRows.Value(i, dscGassan) == 10 && FRows.Value(i, dscParent) == AParent && FRows.Value(i, dscChild) >= 0) {
            dc->DeleteRecord(i);
            deleted = true;
        } else if (deleted && FRows.Value(i, dscParent) != AParent) {
            break;
        }
    }
    NameChildren(FSelRow);
}

void TDataSentakuGrid::RefreshRow(int ARow)
{
    // 1. A damaged entry is not read again.
    if (FRows.Entry(ARow).Data_Status == brdbHason) {
        FView->DataController()->SetValue(ARow, dscStatus, 1);
        FView->DataController()->Post();
        return;
    }
    // 2. A child row is shown again with its parent.
    const bool parentRow = FRows.Value(ARow, dscGassan) <= 2;
    const bool childRow = FRows.Value(ARow, dscGassan) == 10;
    if (parentRow)
        FSelRow = ARow;
    else if (childRow)
        FSelRow = ParentRow(ARow);
    else
        return;
    // A child row redraws its whole parent entry, so FSelRow and the output index are taken from
    // the parent row.
    FSelOutIndex = OutputIndex(FSelRow);
    // 3. The entry from its folder.
    if (fnRefreshListEntry(FList, FInfo, FLast, FRows.ParentEntry(ARow), childRow ? FRows.Value(ARow, dscChild) : -1,
                           DataPath(ARow), !FRows.Text(ARow, dscName).isEmpty()))
        ShowEntry(FSelOutIndex);
}

void TDataSentakuGrid::RemoveChildRows(int ARow)
{
    const int parentIndex = FRows.Value(ARow, dscParent);
    TcxGridDataController* dc = FView->DataController();
    FView->BeginUpdate();
    // Unlike DeleteChildRows, this scans every record from the last one down to ARow without
    // stopping early.
    for (int i = dc->RecordCount() - 1; i >= ARow && i >= 0; --i)
        if (FRows.Value(i, dscGassan) == 10 && FRows.Value(i, dscParent) == parentIndex &&
            FRows.Value(i, dscChild) >= 0)
            dc->DeleteRecord(i);
    FView->EndUpdate();
}

void TDataSentakuGrid::ShowRow(int ARow)
{
    // The entry is written into ARow itself, so a child row given here would receive the parent's
    // values.
    FSelRow = ARow;
    FSelOutIndex = OutputIndex(ARow);
    ShowEntry(FSelOutIndex);
}

bool TDataSentakuGrid::CheckDataUpdate(int ARow, bool AExec)
{
    // 1.
    const QString version = FRows.Text(ARow, dscDataVer);
    // A row without a version text never needs an update.
    if (version.isEmpty())
        return false;
    // 2.
    const bool barred = FRows.Value(ARow, dscUpdateLock) == 1;
    // Without AExec, the stored lock cell is answered as it is. With AExec and a cell of 1, it is
    // recomputed: if FNeedsUpdate answers false, the cell becomes 0 and the answer is false.
    if (!AExec || !barred)
        return barred;
    // 3.
    const bool needed = FNeedsUpdate(version);
    FView->DataController()->SetValue(ARow, dscUpdateLock, needed ? 1 : 0);
    FView->DataController()->Post();
    return needed;
}
