// The data list of the data-selection dialog: the columns and the row model, loading,
// filtering and filling, drawing, sorting by column header, focusing the data set in use
// and the incremental search by data code.
#include "datasets/selection/DataSentakuBox.h"
#include "common/FileOperations.h"
#include "common/ProcessValues.h"
#include <QPlainTextEdit>

#include "common/StringHelpers.h"
#include "common/SystemDef.h"
#include "common/TextColumns.h"
#include "data/DataModule.h"
#include "data/EditRepository.h"
#include "datasets/lists/DataListFilter.h"
#include "datasets/lists/DataListParts.h"
#include "datasets/selection/SentakuListColumns.h"
#include "ui/GridProcedures.h"
#include "ui/GridRecords.h"
#include "ui/GridView.h"

#include <QLineEdit>
#include <QPainter>

namespace {

// The cloud column 45 wide, the folder 199, the lock column in the table (a stand-alone list hides it later).
const TSentakuColumns kColumns = fnSentakuListColumns(45, 199, true);

static_assert(int{dscNo} == slcNo && int{dscStatus} == slcStatus && int{dscUpdateLock} == slcUpdateLock &&
              int{dscLock} == slcLock && int{dscColumnCount} == slcColumnCount);

} // namespace

// --- Set-up ---------------------------------------------------------------------------------------

void TDataSentakuBox::SetupGrid()
{
    TcxGridBandedTableView* v = cxGridView1;
    v->BeginUpdate();
    TcxGridBand* hidden = SetupSentakuListColumns(v, kColumns);
    if (DM) {
        v->Column(dscCloud)->SetRepositoryItem(&DM->cxEditRepository1.cxEditRepo_Image_CloudShare);
        v->Column(dscKyoyu)->SetRepositoryItem(&DM->cxEditRepository1.cxEditRepo_Image_Kyouyu);
        v->Column(dscLock)->SetRepositoryItem(&DM->cxEditRepository1.cxEditRepo_Image_Lock);
    }
    // 1. The selection lists' look; band 0 hidden.
    SetUpListLook(hidden);
    // 2. By connection kind.
    v->Styles.UseOddEvenStyles = true;
    if (AppConType == bratSA) {
        v->Column(dscLock)->SetVisible(false);
        v->Styles.ContentOdd = &cxStylemeisaiEvenDef;
        v->Styles.ContentEven = &cxStyleRepoDef.cxStyleMeisaiOdd;
    } else {
        v->Column(dscKyoyu)->SetVisible(false);
        v->Styles.ContentOdd = &cxStyleRepoDef.cxStyleMeisaiZenki;
        v->Styles.ContentEven = &cxStyleRepoDef.cxStyleMeisaiOdd;
    }
    ConnectListHandlers([this](QPainter* c, TcxGridTableDataCellViewInfo* vi, bool& done) { DrawCell(c, vi, done); },
                        [this](int AColumn) { ColumnHeaderClick(AColumn); }, [this] { FuncKeySettei(); });
    v->EndUpdate();
}

// --- Row model --------------------------------------------------------------------------------------

int TDataSentakuBox::RowValue(int ARow, int AColumn) const
{
    return cxGridView1->DataController()->Value(ARow, AColumn).toInt();
}

QString TDataSentakuBox::RowText(int ARow, int AColumn) const
{
    return cxGridView1->DataController()->Value(ARow, AColumn).toString();
}

TDataListRec TDataSentakuBox::GetRowDataEx(int ARow, int& AParent) const
{
    AParent = RowValue(ARow, dscParent);
    const TDataSentakuRec& parent = FDataList.at(static_cast<std::size_t>(AParent));
    const int kind = RowValue(ARow, dscGassan);
    if (kind >= 0 && kind <= 2)
        return parent.Data;
    return parent.ChildData.at(static_cast<std::size_t>(RowValue(ARow, dscChild)));
}

TDataListRec TDataSentakuBox::GetRowData(int ARow) const
{
    int parent = 0;
    return GetRowDataEx(ARow, parent);
}

QString TDataSentakuBox::GetRowDataPath(int ARow) const
{
    const TDataListRec e = GetRowData(ARow);
    if (e.NetDrive == 1) {
        QString local = dlparts::joinPath(SystemDef.IBPATHDEF, QStringLiteral("%1").arg(e.Rec, 4, 10, QLatin1Char('0')));
        if (RowValue(ARow, dscGassan) == 10)
            local = dlparts::joinPath(local, dlparts::lastFolderName(e.DataPath));
        return local;
    }
    return fnExcludeDelimiter(e.DataPath);
}

int TDataSentakuBox::GetParentRow(int ARow) const
{
    if (RowValue(ARow, dscGassan) <= 2)
        return ARow;
    const int parent = RowValue(ARow, dscParent);
    for (int i = 0; i < cxGridView1->DataController()->RecordCount(); ++i)
        if (RowValue(i, dscGassan) <= 2 && RowValue(i, dscParent) == parent && RowValue(i, dscChild) == 0)
            return i;
    return ARow;
}

int TDataSentakuBox::GetKyoyuState(int ARow) const
{
    const TDataListRec e = GetRowData(ARow);
    if (e.NetDrive != 1)
        return 0;
    return e.KyoyuLock == 1 ? 2 : 1;
}

int TDataSentakuBox::GetKyoyuStateOfIndex(int AIndex) const
{
    const TDataListRec& e = FDataList.at(static_cast<std::size_t>(AIndex)).Data;
    if (e.NetDrive != 1)
        return 0;
    return e.KyoyuLock == 1 ? 2 : 1;
}

int TDataSentakuBox::RowToOutputIndex(int ARow) const
{
    // The parent's position in the displayed entries (the parent index itself while no
    // condition narrows the list).
    const int parent = RowValue(ARow, dscParent);
    for (std::size_t i = 0; i < FOutputDataList.size(); ++i)
        if (FOutputDataList[i] == parent)
            return static_cast<int>(i);
    return 0;
}

void TDataSentakuBox::SetChildDisplayNames(int ARow)
{
    const int parent = RowValue(ARow, dscParent);
    if (parent >= 0 && parent < static_cast<int>(FDataList.size()))
        TDataSentakuListCtl::SetChildData_DisplayDataListName(&FDataList[static_cast<std::size_t>(parent)]);
}

QString TDataSentakuBox::DisplayPath(const QString& APath) const
{
    QString path = APath;
    if (!SystemDef.APPDATA.isEmpty())
        path.replace(SystemDef.APPDATA, QStringLiteral("~"), Qt::CaseInsensitive);
    return path;
}

// --- Loading and filling ----------------------------------------------------------------------------

int TDataSentakuBox::DataListLoad()
{
    FDataSentakuList->SetAppType(AppConType);
    FDataSentakuList->SetDataPlaceRec(FDataPlaceRec);
    FDataSentakuList->Execute(0, fnSortFieldOfColumn(FSortCol), FSortType, QString());
    FDataList = FDataSentakuList->ItemList();
    FChildList = FDataSentakuList->ItemChildList();
    FDataPlaceEmpty = AppConType != bratSA && FDataList.empty();
    DataListFilter();
    return static_cast<int>(FDataList.size());
}

void TDataSentakuBox::DataListFilter() { FOutputDataList = fnDataListFilter(FDataList, FDataKensakuRec[1]); }

void TDataSentakuBox::DataListDisplay(int AIndex)
{
    TcxGridDataController* dc = cxGridView1->DataController();
    if (AIndex < 0) {
        cxGridView1->BeginUpdate();
        // 1. The captions with the sort mark.
        ShowSentakuSortCaptions(cxGridView1, kColumns, FSortCol, FSortType == brstAsc);
        // 2. and 3.
        ClearGridRecords(cxGridView1, false);
        for (std::size_t i = 0; i < FOutputDataList.size(); ++i) {
            FSelRow = AppendGridRecord(cxGridView1);
            dc->SetValue(FSelRow, dscRec, FDataList[static_cast<std::size_t>(FOutputDataList[i])].Data.Rec);
            DataListDisplay(static_cast<int>(i));
        }
        cxGridView1->EndUpdate();
        // 4.
        FocusGridRecord(cxGridView1, 0, dscNo, -1);
        return;
    }
    if (AIndex >= static_cast<int>(FOutputDataList.size()))
        return;
    const int P = FOutputDataList[static_cast<std::size_t>(AIndex)];
    TDataSentakuRec& E = FDataList[static_cast<std::size_t>(P)];
    if (E.Data.GassanDataKbn > 2)
        return;
    cxGridView1->BeginUpdate();
    // 1.
    SetGridRow(FSelRow, E.Data);
    dc->SetValue(FSelRow, dscParent, P);
    const int state = GetKyoyuStateOfIndex(P);
    if (state == 1)
        dc->SetValue(FSelRow, dscKyoyu, 0);
    else if (state == 2)
        dc->SetValue(FSelRow, dscKyoyu, 1);
    // 2. The entry's child rows go (also when it is no longer consolidated: an entry that
    //    lost its data keeps no child rows).
    DeleteChildRows(P);
    // 3.
    for (int j = 0; j < E.ChildDataCnt && j < static_cast<int>(E.ChildData.size()); ++j) {
        const TDataListRec& child = E.ChildData[static_cast<std::size_t>(j)];
        const int next = FSelRow + 1;
        FSelRow = next < dc->RecordCount() ? dc->InsertRecord(next) : dc->AppendRecord();
        InitGridRecord(cxGridView1, FSelRow, true);
        SetGridRow(FSelRow, child);
        dc->SetValue(FSelRow, dscNo, 0);
        dc->SetValue(FSelRow, dscParent, P);
        dc->SetValue(FSelRow, dscChild, j);
        const int childState = child.NetDrive != 1 ? 0 : (child.KyoyuLock == 1 ? 2 : 1);
        if (childState == 1)
            dc->SetValue(FSelRow, dscKyoyu, 0);
        else if (childState == 2)
            dc->SetValue(FSelRow, dscKyoyu, 1);
    }
    cxGridView1->EndUpdate();
}

void TDataSentakuBox::SetGridRow(int ARow, const TDataListRec& AData)
{
    TcxGridDataController* dc = cxGridView1->DataController();
    const TDataListRec& E = AData;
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
    if (fnIsEmptySlot(E)) {
        dc->SetValue(ARow, dscNendo, QString());
        dc->SetValue(ARow, dscKikan, QStringLiteral(u"～"));
    }
    if (E.UpdateLock == 1 && !E.VerText.isEmpty())
        dc->SetValue(ARow, dscUpdateLock, rowNeedsDataUpdate(version) ? 1 : 0);
}

void TDataSentakuBox::DeleteChildRows(int AParent)
{
    TcxGridDataController* dc = cxGridView1->DataController();
    bool deleted = false;
    for (int i = dc->RecordCount() - 1; i >= FSelRow && i >= 0; --i) {
        if (RowValue(i, dscGassan) == 10 && RowValue(i, dscParent) == AParent && RowValue(i, dscChild) >= 0) {
            dc->DeleteRecord(i);
            deleted = true;
        } else if (deleted && RowValue(i, dscParent) != AParent) {
            break;
        }
    }
    SetChildDisplayNames(FSelRow);
}

void TDataSentakuBox::ZenkaiDataLocate()
{
    if (FZenkaiDataLocateFlg) {
        FZenkaiDataPath = SystemDef.IBPATHDAT;
        int target = 0;
        for (int i = 0; i < cxGridView1->DataController()->RecordCount(); ++i)
            if (GetRowDataPath(i).compare(FZenkaiDataPath, Qt::CaseInsensitive) == 0)
                target = i;
        FocusGridRecord(cxGridView1, target, dscNo, 5);
    }
    FZenkaiDataLocateFlg = true;
}

void TDataSentakuBox::ReloadAndLocate(int ATopRow, const TDataListRec& AData)
{
    DataListLoad();
    DataListDisplay(-1);
    const int count = cxGridView1->DataController()->RecordCount();
    int top = std::max(ATopRow, 0);
    if (top < count)
        cxGridView1->SetTopRecordIndex(top);
    const QString path = DisplayPath(AData.DataPath);
    int found = -1;
    for (int i = 0; i < count && found < 0; ++i)
        if (RowValue(i, dscRec) == AData.Rec &&
            (AData.DataPath.isEmpty() || RowText(i, dscPath).compare(path, Qt::CaseInsensitive) == 0))
            found = i;
    if (found < 0)
        found = ATopRow == 0 ? 0 : count - 1;
    FocusGridRecord(cxGridView1, found, dscNo, -1);
}

// --- Drawing -------------------------------------------------------------------------------------------

void TDataSentakuBox::DrawCell(QPainter* ACanvas, TcxGridTableDataCellViewInfo* AViewInfo, bool& ADone)
{
    DrawSentakuListCell(this, cxStyleRepoDef, cxGridView1, ACanvas, AViewInfo,
                        AppConType == bratSA ? dscKyoyu : dscLock, ADone);
}

// --- Sorting ---------------------------------------------------------------------------------------------

void TDataSentakuBox::ColumnHeaderClick(int AColumn)
{
    if (!fnSentakuColumnSortable(AColumn, true))
        return;
    // 1. and 2.
    if (FSortCol == 0)
        FSortCol = dscNo;
    FSortType = (AColumn == FSortCol && FSortType == brstAsc) ? brstDesc : brstAsc;
    FSortCol = AColumn;
    // 3.
    const int focused = cxGridView1->FocusedRecordIndex();
    const QString remembered = focused >= 0 ? RowText(focused, dscPath) : QString();
    DataListLoad();
    DataListDisplay(-1);
    // 4.
    for (int i = 0; i < cxGridView1->DataController()->RecordCount(); ++i) {
        int parent = 0;
        const TDataListRec e = GetRowDataEx(i, parent);
        if (DisplayPath(e.DataPath).toUpper() == remembered.toUpper()) {
            FocusGridRecord(cxGridView1, i, dscNo, -1);
            break;
        }
    }
    FuncKeySettei();
}

// --- Keys of the list and the incremental search ---------------------------------------------------------

void TDataSentakuBox::cxGridView1KeyDown(int AKey, Qt::KeyboardModifiers AShift, const QString& AText, bool& AHandled)
{
    if (cxGridView1->DataController()->RecordCount() == 0)
        return;
    // 1.
    if (AKey == Qt::Key_Return || AKey == Qt::Key_Enter) {
        if (AShift.testFlag(Qt::KeypadModifier) || AKey == Qt::Key_Return || AKey == Qt::Key_Enter) {
            AHandled = true;
            F12Click();
            return;
        }
    }
    // 2.
    AHandled = IncSearchKeyDown(AKey, AShift, AText);
}

void TDataSentakuBox::IncSerchTimerTimer() { IncSearchTimerFired(); }
