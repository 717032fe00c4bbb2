// The grids' standard set-up, the painting of their cells and headers, and the record and
// focus helpers.
#include "ui/GridProcedures.h"
#include "ui/kit/GridResources.h"

#include "common/RtlErrors.h"
#include "common/VariantHelpers.h"
#include "data/DataModule.h"
#include "ui/GridRecords.h"
#include "ui/kit/EditRepository.h"

#include <QApplication>
#include <QPainter>

#include <utility>

namespace {

// Thickness of the drawn frame in pixels; drawFrame lowers it for cells smaller than this.
constexpr int kFrameWidth = 3;
// Space kept free at the left and right of drawn text.
constexpr int kTextInset = 4;

QWidget* gridParent(const TcxGridTableView* AView)
{
    const TcxGrid* grid = AView ? AView->Control() : nullptr;
    return grid ? grid->parentWidget() : nullptr;
}

// A grid without a parent widget counts as enabled.
bool gridParentDisabled(const TcxGridTableView* AView)
{
    const QWidget* parent = gridParent(AView);
    return parent && !parent->isEnabled();
}

QColor grayText() { return fnColorFromTColor(tcolor::clGrayText); }

// Plain editors are those whose cells CustomDrawGridCell may overdraw with its own text; a column
// without an edit item counts as plain.
bool isPlainEditor(const TcxGridColumn* AColumn)
{
    const TEditRepositoryItem* item = AColumn ? AColumn->EditItem() : nullptr;
    // The grid pack's colour editor has no counterpart among the shared editors.
    return !item ||
           (item->Properties.Kind != TEditItemKind::CheckBox && item->Properties.Kind != TEditItemKind::ImageComboBox);
}

void drawFrame(QPainter& ACanvas, const QRect& ABounds, const QColor& AColor, TcxBorders ABorders)
{
    // Each bar lies inside the bounds. QRect's right() and bottom() are inclusive, hence the + 1:
    // bounds at left 10 and width 50 end at 59, and the right bar covers 57 to 59.
    const int w = std::min(kFrameWidth, std::min(ABounds.width(), ABounds.height()));
    if (w <= 0)
        return;
    if (ABorders & bLeft)
        ACanvas.fillRect(QRect(ABounds.left(), ABounds.top(), w, ABounds.height()), AColor);
    if (ABorders & bTop)
        ACanvas.fillRect(QRect(ABounds.left(), ABounds.top(), ABounds.width(), w), AColor);
    if (ABorders & bRight)
        ACanvas.fillRect(QRect(ABounds.right() - w + 1, ABounds.top(), w, ABounds.height()), AColor);
    if (ABorders & bBottom)
        ACanvas.fillRect(QRect(ABounds.left(), ABounds.bottom() - w + 1, ABounds.width(), w), AColor);
}

void drawCaption(QPainter& ACanvas, const QRect& AArea, const QString& AText, const QFont& AFont, const QColor& AColor,
                 Qt::Alignment AAlignment, Qt::TextElideMode AElide = Qt::ElideRight)
{
    const QRect text = AArea.adjusted(kTextInset, 0, -kTextInset, 0);
    // save and restore keep the caller's clip, font and pen. The text is elided to the inset
    // width, while the clip is the whole area.
    ACanvas.save();
    ACanvas.setClipRect(AArea);
    ACanvas.setFont(AFont);
    ACanvas.setPen(AColor);
    const QString shown = QFontMetrics(AFont).elidedText(AText, AElide, std::max(0, text.width()));
    ACanvas.drawText(text, static_cast<int>(AAlignment) | Qt::TextSingleLine, shown);
    ACanvas.restore();
}

// Which band row the drawing instructions count a cell in: 1-based in their arrays.
int colIndexAt(const std::array<int, 3>& AIndexes, int ARow)
{
    // Callers pass 1 to 3. Anything else raises rtl::RangeError, so a MeisaiCnt of 0 or above 3
    // throws on the frame rules' multi-row path.
    if (ARow < 1 || ARow > 3)
        throw rtl::RangeError(QStringLiteral("band row %1 outside 1..3").arg(ARow));
    return AIndexes[static_cast<std::size_t>(ARow - 1)];
}

} // namespace

// --- Set-up ---------------------------------------------------------------------------------------

void SetupBandedGridView(TcxGridTableView* AView, bool ACellSelect, bool AUseOddEven, int ARowOffset)
{
    if (!AView)
        return;
    // All settings are applied between BeginUpdate and EndUpdate, so the view takes them as one
    // update.
    AView->BeginUpdate();
    if (TcxGrid* grid = AView->Control()) {
        grid->LookAndFeel.NativeStyle = false;
        grid->LookAndFeel.ScrollbarMode = TcxScrollbarMode::sbmClassic;
    }
    TcxGridTableOptionsView& v = AView->OptionsView;
    // The fixed look: no band headers, 24-pixel header and data rows, no focus rectangle, and a
    // vertical scroll bar only.
    v.BandHeaders = false;
    v.BandHeaderEndEllipsis = true;
    v.BandHeaderHeight = 24;
    v.FixedBandSeparatorWidth = 1;
    v.FixedBandSeparatorColor = QColor();
    v.FocusRect = false;
    v.GroupByBox = false;
    v.Header = true;
    v.HeaderEndEllipsis = true;
    v.HeaderHeight = 24;
    v.DataRowHeight = 24;
    v.NoDataToDisplayInfoText.clear();
    v.ScrollBars = TcxScrollBars::ssVertical;

    TcxGridTableOptionsSelection& s = AView->OptionsSelection;
    s.HideSelection = false;
    // Cell selection marks single cells; otherwise the whole row is shown inverted.
    s.InvertSelect = !ACellSelect;
    s.CellSelect = ACellSelect;

    TcxGridTableOptionsBehavior& b = AView->OptionsBehavior;
    b.AlwaysShowEditor = true;
    b.ImmediateEditor = true;
    b.CellHints = true;
    b.FocusCellOnCycle = true;
    b.GoToNextCellOnEnter = false;
    b.HotTrack = false;

    TcxGridTableOptionsData& d = AView->OptionsData;
    d.Editing = true;
    // Cells can be edited, but records are never appended, inserted or deleted through the grid.
    d.Appending = d.Inserting = d.Deleting = d.DeletingConfirmation = d.CancelOnExit = false;

    TcxGridTableOptionsCustomize& c = AView->OptionsCustomize;
    // The operator can neither filter, sort, move nor resize columns.
    c.ColumnFiltering = c.ColumnSorting = c.ColumnMoving = c.ColumnVertSizing = c.ColumnHorzSizing = false;
    AView->FilterBox.Visible = TcxFilterBoxVisible::fvNever;
    AView->FixedDataRows.SeparatorWidth = 2;

    TcxGridTableViewStyles& st = AView->Styles;
    st.UseOddEvenStyles = AUseOddEven;
    // The shared styles are set only when DM exists; without it the view keeps its current styles.
    if (DM) {
        const TGridStyleRepository& r = gridResources().cxStyleRepository1;
        st.Content = &r.cxStyleMeisai;
        st.ContentOdd = &r.cxStyleMeisaiOdd;
        st.ContentEven = &r.cxStyleMeisaiEven;
        st.Selection = &r.cxStyleSelect;
        st.Header = &r.cxStyleTitle;
        st.BandHeader = &r.cxStyleTitle;
        st.Preview = &r.cxStyleSelect;
        st.InplaceEditFormItem = &r.cxStyleTouka;
        // An odd row offset swaps the odd and even styles so that the striping continues across
        // views: an offset of 3 swaps, while 2 or 0 does not.
        if (AUseOddEven && ARowOffset > 0 && ARowOffset % 2 == 1)
            std::swap(st.ContentOdd, st.ContentEven);
    }
    AView->EndUpdate();
}

// Resets AInfo to its defaults: base drawing on, one band row, black colours, no text. Column
// indexes of -1 mean no record frame, so fnGridCellFrameBorders draws none until the caller fills
// them.
void InitDrawCellInfo(QWidget* AForm, TcxDrawCellInfo& AInfo)
{
    AInfo.SenderForm = AForm;
    AInfo.IsCallBaseEvent = true;
    AInfo.MeisaiCnt = 1;
    AInfo.IsRowSelect = false;
    AInfo.IsEnabled = true;
    AInfo.IsInactive = true;
    AInfo.BackColor = AInfo.TextColor = AInfo.FrameColor = QColor(Qt::black);
    AInfo.ColIndexLeft = {-1, -1, -1};
    AInfo.ColIndexRight = {-1, -1, -1};
    AInfo.Text.clear();
    AInfo.IsDwawText = false;
}

// --- Frame rules ----------------------------------------------------------------------------------------

TcxBorders fnGridCellFrameBorders(const TcxDrawCellInfo& AInfo, bool ACellSelect, bool ACellFocused,
                                  bool ARecordFocused, int AColIndex, int ABandRow, int ALineCount)
{
    // In cell selection only the focused cell is boxed. Otherwise the frame outlines the focused
    // record from ColIndexLeft to ColIndexRight of each band row, over MeisaiCnt (n) band rows.
    const TcxBorders box = TcxBorders(bLeft) | bTop | bRight | bBottom;
    if (ACellSelect)
        return ACellFocused ? box : TcxBorders();
    if (!ARecordFocused || AInfo.ColIndexLeft[0] == -1 || AInfo.ColIndexRight[0] == -1)
        return {};
    const int n = AInfo.MeisaiCnt;
    const int left1 = colIndexAt(AInfo.ColIndexLeft, 1);
    const int right1 = colIndexAt(AInfo.ColIndexRight, 1);
    const int c = AColIndex;
    // One band row, example left 2 and right 5: column 2 gets left, top and bottom; column 5 gets
    // top, right and bottom; any other column of the record gets top and bottom. When left equals
    // right, every cell gets the full box.
    if (n == 1) {
        if (c == left1)
            return left1 == right1 ? box : TcxBorders(bLeft) | bTop | bBottom;
        if (c == right1)
            return TcxBorders(bTop) | bRight | bBottom;
        return left1 == right1 ? box : TcxBorders(bTop) | bBottom;
    }
    const int leftN = colIndexAt(AInfo.ColIndexLeft, n);
    const int rightN = colIndexAt(AInfo.ColIndexRight, n);
    // First band row: an outer column closes at the bottom only when the last row's outer column
    // is the same one. A middle column closes its bottom when it spans two or more lines.
    if (ABandRow == 0) {
        if (c == left1)
            return TcxBorders(bLeft) | bTop | (leftN == left1 ? bBottom : TcxBorder(0));
        if (c == right1)
            return TcxBorders(bTop) | bRight | (rightN == right1 ? bBottom : TcxBorder(0));
        return TcxBorders(bTop) | (ALineCount >= 2 ? bBottom : TcxBorder(0));
    }
    // Last band row: bottom edges, with the sides at that row's outer columns.
    if (ABandRow == n - 1) {
        if (c == leftN)
            return TcxBorders(bLeft) | bBottom;
        if (c == rightN)
            return TcxBorders(bRight) | bBottom;
        return TcxBorders(bBottom);
    }
    // Any row between the first and the last uses the second row's outer columns, and gets sides
    // only.
    if (c == colIndexAt(AInfo.ColIndexLeft, 2))
        return TcxBorders(bLeft);
    if (c == colIndexAt(AInfo.ColIndexRight, 2))
        return TcxBorders(bRight);
    return {};
}

// --- Painting -----------------------------------------------------------------------------------------------

void CustomDrawGridCell(TcxGridTableView* Sender, QPainter* ACanvas, TcxGridTableDataCellViewInfo* AViewInfo,
                        const TcxDrawCellInfo& ADrawInfo, bool& ADone)
{
    // Without the base event, or without the pieces to draw, ADone is left untouched.
    if (!ADrawInfo.IsCallBaseEvent || !Sender || !ACanvas || !AViewInfo || !AViewInfo->Item)
        return;
    TcxGridColumn* column = AViewInfo->Item;
    const bool plain = isPlainEditor(column);
    QColor text = ADrawInfo.TextColor;
    const QColor back = ADrawInfo.BackColor;
    QColor frame = ADrawInfo.FrameColor;

    const QString valueType = column->ValueType();
    // Numeric columns show negative values in red. A value that fails to convert takes the default
    // Currency(), which is not below itself, so it is not red.
    if ((valueType == QLatin1String("Currency") || valueType == QLatin1String("Float") ||
         valueType == QLatin1String("Integer")) &&
        fnVarToCurrDef(AViewInfo->Value, Currency()) < Currency())
        text = fnColorFromTColor(tcolor::clRed);
    // A disabled parent overrides the red, and the frame takes the background colour so that it
    // does not show.
    if (gridParentDisabled(Sender)) {
        text = grayText();
        frame = back; // no visible frame in a disabled grid
    } else if (!ADrawInfo.IsEnabled) {
        text = grayText();
    }

    ACanvas->setPen(text);
    ACanvas->setBrush(back);
    // The colours go into the edit view info before Paint, so the grid's own painting uses them.
    AViewInfo->EditViewInfo.TextColor = text;
    AViewInfo->EditViewInfo.BackgroundColor = back;
    AViewInfo->Paint(*ACanvas);

    // Plain cells that have their own text, or have IsDwawText set, are filled with the background
    // and drawn again with ADrawInfo.Text; an empty text then blanks the cell.
    if (plain && (ADrawInfo.IsDwawText || !ADrawInfo.Text.isEmpty())) {
        ACanvas->fillRect(AViewInfo->Bounds, back);
        const TEditRepositoryItem* item = column->EditItem();
        // Without an edit item the text is centred.
        const Qt::Alignment alignment = item ? item->Properties.Alignment : Qt::Alignment(Qt::AlignCenter);
        drawCaption(*ACanvas, AViewInfo->Bounds, ADrawInfo.Text, AViewInfo->EditViewInfo.Font, text, alignment,
                    ADrawInfo.Elide);
    }

    const bool cellSelect = Sender->OptionsSelection.CellSelect;
    // Unbanded views count every cell as band row 0, spanning one line.
    const TcxGridBandedColumnPosition position =
        Sender->IsBanded() ? column->Position() : TcxGridBandedColumnPosition{};
    const TcxBorders borders =
        fnGridCellFrameBorders(ADrawInfo, cellSelect, AViewInfo->Focused, AViewInfo->RecordFocused, column->Index(),
                               Sender->IsBanded() ? position.RowIndex : 0, Sender->IsBanded() ? position.LineCount : 1);
    drawFrame(*ACanvas, AViewInfo->Bounds, frame, borders);
    // ADone tells the caller that the cell is fully painted.
    ADone = true;
}

void CustomDrawGridHeader(TcxGridTableView* Sender, QPainter* ACanvas, TcxGridColumnHeaderViewInfo* AViewInfo,
                          const TcxDrawCellInfo& ADrawInfo, bool& ADone)
{
    if (!ADrawInfo.IsCallBaseEvent || !ACanvas || !AViewInfo)
        return;
    // Headers follow the same disabled rule but get no frame, and their caption uses the header's
    // own alignment.
    const QColor text = gridParentDisabled(Sender) ? grayText() : ADrawInfo.TextColor;
    ACanvas->fillRect(AViewInfo->ContentBounds, ADrawInfo.BackColor);
    drawCaption(*ACanvas, AViewInfo->ContentBounds, AViewInfo->Text, AViewInfo->Font, text,
                AViewInfo->AlignmentHorz | AViewInfo->AlignmentVert);
    ADone = true;
}

// --- Records ------------------------------------------------------------------------------------------------------

void ClearGridRecords(TcxGridTableView* AView, bool AUpdate)
{
    if (!AView)
        return;
    TcxGridDataController* records = AView->DataController();
    if (AUpdate)
        AView->BeginUpdate();
    // Records are deleted from index 0 until none are left. On an exception the update is ended
    // before rethrowing, so BeginUpdate and EndUpdate stay paired.
    try {
        while (records->RecordCount() > 0)
            records->DeleteRecord(0);
    } catch (...) {
        if (AUpdate)
            AView->EndUpdate();
        throw;
    }
    if (AUpdate)
        AView->EndUpdate();
    // The focused record is cleared even when nothing was deleted.
    AView->SetFocusedRecordIndex(-1);
}

int InitGridRecord(TcxGridTableView* AView, int ARecordIndex, bool APost)
{
    TcxGridDataController* records = AView->DataController();
    // -1 appends a new record and returns its index; otherwise the given record is reset in place.
    int result = ARecordIndex;
    AView->BeginUpdate();
    try {
        if (ARecordIndex == -1)
            result = records->AppendRecord();
        records->Edit(result);
        // Column i's value is set at item index i. Integer, Currency, DateTime and Date columns
        // become 0, String and WideString become empty, and Boolean becomes false; other types
        // keep their value.
        for (int i = 0; i < AView->ColumnCount(); ++i) {
            const QString type = AView->Column(i)->ValueType();
            if (type == QLatin1String("Integer") || type == QLatin1String("Currency") ||
                type == QLatin1String("DateTime") || type == QLatin1String("Date"))
                records->SetValue(result, i, 0);
            else if (type == QLatin1String("String") || type == QLatin1String("WideString"))
                records->SetValue(result, i, QString());
            else if (type == QLatin1String("Boolean"))
                records->SetValue(result, i, false);
        }
        // Without APost the record is left in edit.
        if (APost)
            records->Post();
    } catch (...) {
        AView->EndUpdate();
        throw;
    }
    AView->EndUpdate();
    return result;
}

int AppendGridRecord(TcxGridTableView* AView, bool APost) { return InitGridRecord(AView, -1, APost); }

// --- Focus -----------------------------------------------------------------------------------------------------------

TcxGrid* GetActiveGrid()
{
    // The focused widget may be a view, an editor on a view's viewport, or a child of such an
    // editor, so up to two parents are tried.
    QWidget* focused = QApplication::focusWidget();
    if (!focused)
        return nullptr;
    // The view whose window (viewport) is AViewport; the editors of a view live on it.
    const auto viewOf = [](QWidget* AViewport) -> TcxGridTableView* {
        if (!AViewport)
            return nullptr;
        auto* view = qobject_cast<TcxGridTableView*>(AViewport->parentWidget());
        // Only the view's own viewport qualifies, so other children of the view are not taken for
        // editors.
        return view && view->viewport() == AViewport ? view : nullptr;
    };
    if (auto* view = qobject_cast<TcxGridTableView*>(focused))
        return view->Control();
    if (TcxGridTableView* view = viewOf(focused->parentWidget()))
        return view->Control();
    if (focused->parentWidget())
        if (TcxGridTableView* view = viewOf(focused->parentWidget()->parentWidget()))
            return view->Control();
    return nullptr;
}

std::optional<int> fnFocusGridTopRecord(int ARecordIndex, int ATopOffset, int ARecordCount, bool AHasFocusedRecord)
{
    // Offsets below -1 count as -1. With -1 and a focused record the caller is told to call
    // MakeFocusedRecordVisible (nullopt). An offset of 0, -1 without a focused record, or
    // ARecordCount - 1 or more puts the record at the top. Otherwise the record sits offset rows
    // down: record 10, offset 3 and 20 records give top 7.
    const int offset = ATopOffset < -1 ? -1 : ATopOffset;
    if (offset == -1 && AHasFocusedRecord)
        return std::nullopt;
    if (offset <= 0 || offset >= ARecordCount - 1)
        return ARecordIndex;
    return ARecordIndex - offset;
}

void FocusGridRecord(TcxGridTableView* AView, int ARecordIndex, int ATag, int ATopOffset)
{
    if (!AView)
        return;
    const int count = AView->DataController()->RecordCount();
    if (count == 0)
        return;
    // A negative ATag leaves the focused column as it is; otherwise the first visible column with
    // that Tag is focused.
    if (ATag >= 0)
        for (int i = 0; i < AView->VisibleColumnCount(); ++i)
            if (TcxGridColumn* column = AView->VisibleColumn(i); column->Tag == ATag) {
                AView->SetFocusedColumn(column);
                break;
            }
    // An index past the end focuses the last record (index 9 with 5 records gives 4); a negative
    // index leaves the focused record unchanged.
    const int record = ARecordIndex > count - 1 ? count - 1 : ARecordIndex;
    if (record >= 0)
        AView->SetFocusedRecordIndex(record);
    // Whether a record is focused is read after the focusing above.
    const std::optional<int> top = fnFocusGridTopRecord(record, ATopOffset, count, AView->FocusedRecordIndex() >= 0);
    if (top)
        AView->SetTopRecordIndex(*top);
    else
        AView->MakeFocusedRecordVisible();
}
