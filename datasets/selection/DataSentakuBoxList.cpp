// The data list of the data-selection dialog: the grid and its row model, the list loaded,
// narrowed, shown and ordered; the rows refreshed from their data folders (one row, or the
// whole list by the refresh button); the children of consolidated data sets rebuilt, removed
// and handed on; and the lock column of the server connection kinds.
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
#include "datasets/operations/DataListEntry.h"
#include "datasets/operations/DataMigrationController.h"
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

// The cloud column 45 wide, the folder 199, the lock column in the table (a stand-alone list hides it later).
const TSentakuColumns kColumns = fnSentakuListColumns(45, 199, true);

static_assert(int{dscNo} == slcNo && int{dscStatus} == slcStatus && int{dscUpdateLock} == slcUpdateLock &&
              int{dscLock} == slcLock && int{dscColumnCount} == slcColumnCount);
static_assert(int{dscRec} == srcRec && int{dscGassan} == srcKind && int{dscParent} == srcParent &&
              int{dscChild} == srcChild);

int operatorNumber(int AOpCode)
{
    const int base = SystemDef.GROUPID * 10000;
    return base != 0 ? AOpCode % base : AOpCode;
}

} // namespace

// --- Set-up ---------------------------------------------------------------------------------------

void TDataSentakuBox::SetupGrid()
{
    TcxGridBandedTableView* v = cxGridView1;
    v->BeginUpdate();
    TcxGridBand* hidden = SetupSentakuListColumns(v, kColumns);
    if (DM) {
        v->Column(dscCloud)->SetRepositoryItem(&gridResources().cxEditRepository1.cxEditRepo_Image_CloudShare);
        v->Column(dscKyoyu)->SetRepositoryItem(&gridResources().cxEditRepository1.cxEditRepo_Image_Kyouyu);
        v->Column(dscLock)->SetRepositoryItem(&gridResources().cxEditRepository1.cxEditRepo_Image_Lock);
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

TDataListRec TDataSentakuBox::GetRowDataEx(int ARow, int& AParent) const
{
    AParent = FRows.Value(ARow, dscParent);
    return FRows.Entry(ARow);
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
        QString local =
            dlparts::joinPath(SystemDef.IBPATHDEF, QStringLiteral("%1").arg(e.Rec, 4, 10, QLatin1Char('0')));
        if (FRows.Value(ARow, dscGassan) == 10)
            local = dlparts::joinPath(local, dlparts::lastFolderName(e.DataPath));
        return local;
    }
    return fnExcludeDelimiter(e.DataPath);
}

int TDataSentakuBox::GetParentRow(int ARow) const
{
    if (FRows.Value(ARow, dscGassan) <= 2)
        return ARow;
    const int parent = FRows.Value(ARow, dscParent);
    for (int i = 0; i < cxGridView1->DataController()->RecordCount(); ++i)
        if (FRows.Value(i, dscGassan) <= 2 && FRows.Value(i, dscParent) == parent && FRows.Value(i, dscChild) == 0)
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
    const TDataListRec& e = FRows.List().at(static_cast<std::size_t>(AIndex)).Data;
    if (e.NetDrive != 1)
        return 0;
    return e.KyoyuLock == 1 ? 2 : 1;
}

int TDataSentakuBox::RowToOutputIndex(int ARow) const
{
    // The parent's position in the displayed entries (the parent index itself while no
    // condition narrows the list).
    const int parent = FRows.Value(ARow, dscParent);
    for (std::size_t i = 0; i < FRows.Output().size(); ++i)
        if (FRows.Output()[i] == parent)
            return static_cast<int>(i);
    return 0;
}

void TDataSentakuBox::SetChildDisplayNames(int ARow)
{
    const int parent = FRows.Value(ARow, dscParent);
    if (parent >= 0 && parent < static_cast<int>(FRows.List().size()))
        TDataSentakuListCtl::SetChildData_DisplayDataListName(&FRows.List()[static_cast<std::size_t>(parent)]);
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
    FRows.List() = FDataSentakuList->ItemList();
    FRows.Children() = FDataSentakuList->ItemChildList();
    FDataPlaceEmpty = AppConType != bratSA && FRows.List().empty();
    DataListFilter();
    return static_cast<int>(FRows.List().size());
}

void TDataSentakuBox::DataListFilter() { FRows.Output() = fnDataListFilter(FRows.List(), FDataKensakuRec[1]); }

void TDataSentakuBox::DataListDisplay(int AIndex)
{
    TcxGridDataController* dc = cxGridView1->DataController();
    if (AIndex < 0) {
        cxGridView1->BeginUpdate();
        // 1. The captions with the sort mark.
        ShowSentakuSortCaptions(cxGridView1, kColumns, FSortCol, FSortType == brstAsc);
        // 2. and 3.
        ClearGridRecords(cxGridView1, false);
        for (std::size_t i = 0; i < FRows.Output().size(); ++i) {
            FSelRow = AppendGridRecord(cxGridView1);
            dc->SetValue(FSelRow, dscRec, FRows.List()[static_cast<std::size_t>(FRows.Output()[i])].Data.Rec);
            DataListDisplay(static_cast<int>(i));
        }
        cxGridView1->EndUpdate();
        // 4.
        FocusGridRecord(cxGridView1, 0, dscNo, -1);
        return;
    }
    if (AIndex >= static_cast<int>(FRows.Output().size()))
        return;
    const int P = FRows.Output()[static_cast<std::size_t>(AIndex)];
    TDataSentakuRec& E = FRows.List()[static_cast<std::size_t>(P)];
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
        if (FRows.Value(i, dscGassan) == 10 && FRows.Value(i, dscParent) == AParent && FRows.Value(i, dscChild) >= 0) {
            dc->DeleteRecord(i);
            deleted = true;
        } else if (deleted && FRows.Value(i, dscParent) != AParent) {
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
        if (FRows.Value(i, dscRec) == AData.Rec &&
            (AData.DataPath.isEmpty() || FRows.Text(i, dscPath).compare(path, Qt::CaseInsensitive) == 0))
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
    const QString remembered = focused >= 0 ? FRows.Text(focused, dscPath) : QString();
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

// --- Refreshing rows --------------------------------------------------------------------------------

void TDataSentakuBox::DataListRefresh(int ARow)
{
    if (ARow >= 0) {
        RefreshRow(ARow);
        return;
    }
    // 1. A server renumbers the list and reloads it.
    if (AppConType != bratSA) {
        try {
            xAnimeProgressDialog1->SetInfoLabel(QStringLiteral(u"データリストの更新中…"));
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
        for (int i = 0; i < cxGridView1->DataController()->RecordCount() && !xAnimeProgressDialog1->Cancel(); ++i) {
            if ((i + 1) % 5 == 0)
                xAnimeProgressDialog1->SetInfoLabel(QStringLiteral(u"データリスト（%1行目）の更新中…").arg(i + 1));
            RefreshRow(i);
        }
    } catch (...) {
        cxGridView1->EndUpdate();
        throw;
    }
    cxGridView1->EndUpdate();
}

void TDataSentakuBox::RefreshRow(int ARow)
{
    // 1. A damaged entry is not read again.
    if (FRows.Entry(ARow).Data_Status == brdbHason) {
        cxGridView1->DataController()->SetValue(ARow, dscStatus, 1);
        cxGridView1->DataController()->Post();
        return;
    }
    // 2. A child row is shown again with its parent.
    const bool parentRow = FRows.Value(ARow, dscGassan) <= 2;
    const bool childRow = FRows.Value(ARow, dscGassan) == 10;
    if (parentRow)
        FSelRow = ARow;
    else if (childRow)
        FSelRow = GetParentRow(ARow);
    else
        return;
    FSelOutIndex = RowToOutputIndex(FSelRow);
    // 3. The entry from its folder.
    if (fnRefreshListEntry(*FDataSentakuList, *FDataInfomation, FDataInfomationRec, FRows.ParentEntry(ARow),
                           childRow ? FRows.Value(ARow, dscChild) : -1, GetRowDataPath(ARow),
                           !FRows.Text(ARow, dscName).isEmpty()))
        DataListDisplay(FSelOutIndex);
}

void TDataSentakuBox::btnListUpdateClick()
{
    // 1.
    if (!cxGrid1->isEnabled()) {
        ShowInformation(QStringLiteral(u"データリストが応答状態ではないので処理は行えません。"));
        return;
    }
    // 2.
    if (ShowConfirmation({QStringLiteral(u"データリストの更新を行います。"), QStringLiteral(u"よろしいですか？")},
                         true) != 6)
        return;
    // 3.
    xAnimeProgressDialog1->ShowWork(this, QStringLiteral(u"更新中"), QStringLiteral(u"データリストの更新中…"), true);
    // 4.
    try {
        DataListRefresh(-1);
    } catch (...) {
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
    if (AppConType == bratSA || ARow < 0 || ARow >= cxGridView1->DataController()->RecordCount())
        return;
    // 1.
    TDataListRec& E = FRows.Entry(ARow);
    const QString F = GetRowDataPath(ARow);
    const TBrDataStatus S = CheckDataStatus(F, true, false);
    // 2.
    if (S == brdsError)
        return;
    if (S == brdsNone || S == brdsExec || S == brdsLock) {
        // 3.
        int A = FRows.Value(ARow, dscLock);
        int B = FRows.Value(ARow, dscDataLock);
        if (A == 0) {
            B = operatorNumber(SystemDef.OPCODE);
            WriteDataStatus(F, brdsLock);
            A = 1;
        } else if (S == brdsLock && FDataInfomationRec.OpCode == SystemDef.OPCODE) {
            WriteDataStatus(F, brdsNone);
            A = 0;
            B = 0;
        } else if (S == brdsLock) {
            ShowStatusBox(QStringLiteral(u"ロックデータの状態"),
                          QStringLiteral(u"このデータは違うオペレータによりロックされているため解除は行えません。"), F,
                          FDataInfomationRec);
        }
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
    ShowStatusBox(QStringLiteral(u"選択データの状態"),
                  QStringLiteral(u"このデータは%1のため処理が行えません。").arg(name), F, FDataInfomationRec);
}

// --- The children of consolidated data sets ---------------------------------------------------------

void TDataSentakuBox::RemoveChildRows(int ARow)
{
    const int parentIndex = FRows.Value(ARow, dscParent);
    TcxGridDataController* dc = cxGridView1->DataController();
    cxGridView1->BeginUpdate();
    for (int i = dc->RecordCount() - 1; i >= ARow && i >= 0; --i)
        if (FRows.Value(i, dscGassan) == 10 && FRows.Value(i, dscParent) == parentIndex &&
            FRows.Value(i, dscChild) >= 0)
            dc->DeleteRecord(i);
    cxGridView1->EndUpdate();
}

void TDataSentakuBox::RedisplayRow(int ARow)
{
    FSelRow = ARow;
    FSelOutIndex = RowToOutputIndex(ARow);
    DataListDisplay(FSelOutIndex);
}
