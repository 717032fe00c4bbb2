// The banded grid view.
#include "ui/GridView.h"

#include "common/RtlErrors.h"
#include "ui/GridRecords.h"
#include "ui/kit/EditRepository.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QToolTip>

#include <algorithm>

namespace {

// Used when OptionsView.GridLineColor is not a valid colour.
const QColor kDefaultGridLineColor(0xC0, 0xC0, 0xC0);
// The edge colours of headers, also used for the lines of the row indicator.
const QColor kHeaderBorderDark(0x80, 0x80, 0x80);
const QColor kHeaderBorderLight(0xFF, 0xFF, 0xFF);

// A missing style, or a style without a valid colour, gives the fallback. This lets styles be
// layered, each one changing only what it sets.
QColor styleBack(const TcxStyle* AStyle, const QColor& AFallback)
{
    const QColor c = AStyle ? AStyle->backColor() : QColor();
    return c.isValid() ? c : AFallback;
}

QColor styleText(const TcxStyle* AStyle, const QColor& AFallback)
{
    const QColor c = AStyle ? AStyle->textColor() : QColor();
    return c.isValid() ? c : AFallback;
}

QFont styleFont(const TcxStyle* AStyle, const QFont& AFallback)
{
    // A style changes the font only when its Font pointer is set.
    return AStyle && AStyle->Font ? *AStyle->Font : AFallback;
}

// The natural height of a data, header or band-header line: the font's height plus 8 pixels of
// padding. A 13-pixel font gives 21.
int fontLineHeight(const QFont& AFont) { return QFontMetrics(AFont).height() + 8; }

// The raised edge of a header: light at the top and left, dark at the bottom and right.
void drawHeaderBorder(QPainter& APainter, const QRect& ABounds)
{
    // save/restore keeps the pen change inside this edge. The dark lines are drawn last, so they
    // own the top-right and bottom-left corner pixels they share with the light ones.
    APainter.save();
    APainter.setPen(kHeaderBorderLight);
    APainter.drawLine(ABounds.left(), ABounds.top(), ABounds.right(), ABounds.top());
    APainter.drawLine(ABounds.left(), ABounds.top(), ABounds.left(), ABounds.bottom());
    APainter.setPen(kHeaderBorderDark);
    APainter.drawLine(ABounds.left(), ABounds.bottom(), ABounds.right(), ABounds.bottom());
    APainter.drawLine(ABounds.right(), ABounds.top(), ABounds.right(), ABounds.bottom());
    APainter.restore();
}

} // namespace

// --- Header and indicator ------------------------------------------------------------------------

// The column (and band) headers above the records.
class TcxGridHeaderSite : public QWidget {
public:
    // The header site is a child of the view itself, not of its viewport. updateGeometries places
    // it in the top margin and stretches it over the indicator column too.
    explicit TcxGridHeaderSite(TcxGridTableView* AView) : QWidget(AView), FView(AView)
    {
        setObjectName(QStringLiteral("qt_grid_header"));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const TcxGridTableViewStyles& s = FView->Styles;
        // The whole site, including the part above the indicator, is filled first; the bands and
        // the columns are then painted over it.
        p.fillRect(rect(), styleBack(s.Header, palette().color(QPalette::Button)));
        for (int b = 0; b < static_cast<int>(FView->FBands.size()); ++b) {
            const QRect r = FView->BandHeaderBounds(b);
            // The bounds are empty when the band-header area has no height or the layout did not
            // place the band.
            if (r.isEmpty())
                continue;
            TcxGridColumnHeaderViewInfo band;
            band.GridView = FView;
            band.Bounds = r;
            band.ContentBounds = r.adjusted(1, 1, -1, -1);
            band.Text = FView->FBands[static_cast<std::size_t>(b)]->Caption();
            band.AlignmentHorz = FView->FBands[static_cast<std::size_t>(b)]->HeaderAlignmentHorz;
            band.BackgroundColor = styleBack(s.BandHeader, palette().color(QPalette::Button));
            band.TextColor = styleText(s.BandHeader, palette().color(QPalette::ButtonText));
            band.Font = styleFont(s.BandHeader, FView->HeaderFont());
            // Band headers are painted directly and do not go through the custom-draw handler of
            // column headers.
            band.Paint(p);
        }
        for (int i = 0; i < FView->ColumnCount(); ++i) {
            TcxGridColumn* column = FView->Column(i);
            const QRect r = FView->HeaderBounds(column);
            // Hidden columns and headers scrolled out of the site are skipped.
            if (r.isEmpty() || !r.intersects(rect()))
                continue;
            // The edge belongs to the header area: a custom-drawn header paints its content.
            drawHeaderBorder(p, r);
            FView->DrawColumnHeader(p, column, r);
        }
    }

    void mousePressEvent(QMouseEvent* e) override
    {
        // The column under a left press is remembered; a press with any other button clears it.
        FPressed = e->button() == Qt::LeftButton ? columnAt(e->position().toPoint()) : -1;
    }

    void mouseReleaseEvent(QMouseEvent* e) override
    {
        const int at = e->button() == Qt::LeftButton ? columnAt(e->position().toPoint()) : -1;
        const int pressed = FPressed;
        FPressed = -1;
        // A click fires only when the press and the release happen on the same header, so a drag
        // from one header to another fires nothing.
        if (at >= 0 && at == pressed && FView->OnColumnHeaderClick)
            FView->OnColumnHeaderClick(FView, FView->Column(at));
    }

private:
    // The first column, in index order, whose header contains the point; hidden columns have empty
    // bounds and never match.
    int columnAt(const QPoint& APoint) const
    {
        for (int i = 0; i < FView->ColumnCount(); ++i)
            if (FView->HeaderBounds(FView->Column(i)).contains(APoint))
                return i;
        return -1;
    }

    TcxGridTableView* FView;
    int FPressed = -1;
};

// The row indicator left of the records: a mark at the focused record.
class TcxGridIndicatorSite : public QWidget {
public:
    explicit TcxGridIndicatorSite(TcxGridTableView* AView) : QWidget(AView), FView(AView)
    {
        setObjectName(QStringLiteral("qt_grid_indicator"));
    }

protected:
    // One slot of RecordHeight pixels is drawn per record from the top record down, stopping at
    // the last record or at the bottom of the site. The focused record gets a triangle pointing
    // right: for a width of 12, a height of 20 and a slot at y 40, the corners are (4,46), (4,54)
    // and (8,50).
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), styleBack(FView->Styles.Header, palette().color(QPalette::Button)));
        const int h = FView->RecordHeight();
        const int top = FView->TopRecordIndex();
        const int count = FView->DataController()->RecordCount();
        for (int r = top, y = 0; r < count && y < height(); ++r, y += h) {
            p.setPen(kHeaderBorderDark);
            p.drawLine(0, y + h - 1, width() - 1, y + h - 1);
            p.drawLine(width() - 1, y, width() - 1, y + h - 1);
            if (r == FView->FocusedRecordIndex()) {
                const int cx = width() / 2;
                const int cy = y + h / 2;
                const QPoint tri[3] = {QPoint(cx - 2, cy - 4), QPoint(cx - 2, cy + 4), QPoint(cx + 2, cy)};
                // Without a pen the triangle is only filled, with no outline.
                p.setPen(Qt::NoPen);
                p.setBrush(Qt::black);
                p.drawPolygon(tri, 3);
            }
        }
    }

private:
    TcxGridTableView* FView;
};

// --- Styles ------------------------------------------------------------------------------------------

const TcxStyle* TcxGridTableViewStyles::GetValue(int AIndex) const
{
    // Unknown indices give nullptr, and SetValue ignores them.
    switch (AIndex) {
    case vsContent: return Content;
    case vsContentEven: return ContentEven;
    case vsContentOdd: return ContentOdd;
    case vsInactive: return Inactive;
    case vsSelection: return Selection;
    case vsHeader: return Header;
    case vsPreview: return Preview;
    case vsInplaceEditFormItem: return InplaceEditFormItem;
    case vsBandHeader: return BandHeader;
    default: return nullptr;
    }
}

void TcxGridTableViewStyles::SetValue(int AIndex, const TcxStyle* AStyle)
{
    // Only the pointer is stored; nothing here repaints the view, so a caller needs a Changed to
    // show the new style.
    switch (AIndex) {
    case vsContent: Content = AStyle; break;
    case vsContentEven: ContentEven = AStyle; break;
    case vsContentOdd: ContentOdd = AStyle; break;
    case vsInactive: Inactive = AStyle; break;
    case vsSelection: Selection = AStyle; break;
    case vsHeader: Header = AStyle; break;
    case vsPreview: Preview = AStyle; break;
    case vsInplaceEditFormItem: InplaceEditFormItem = AStyle; break;
    case vsBandHeader: BandHeader = AStyle; break;
    default: break;
    }
}

// --- Columns and bands ---------------------------------------------------------------------------------

TcxGridColumn::TcxGridColumn(TcxGridTableView* AView, int AIndex) : FView(AView), FIndex(AIndex)
{
    // A new column's band position starts with its own index as the column index.
    FPosition.ColIndex = AIndex;
}

TcxGridColumn::~TcxGridColumn() = default;

int TcxGridColumn::VisibleIndex() const
{
    // The column's place among the visible columns in the layout's order; -1 when the layout did
    // not place it.
    const std::vector<int>& order = FView->Layout().VisualOrder;
    const auto at = std::find(order.begin(), order.end(), FIndex);
    return at == order.end() ? -1 : static_cast<int>(at - order.begin());
}

void TcxGridColumn::SetCaption(const QString& AValue)
{
    // Each setter of a column or band invalidates the layout through ColumnsChanged, which also
    // repaints the view or, inside BeginUpdate, defers that.
    FCaption = AValue;
    FView->ColumnsChanged();
}

void TcxGridColumn::SetWidth(int AValue)
{
    // A negative width is stored as 0.
    FWidth = std::max(0, AValue);
    FView->ColumnsChanged();
}

void TcxGridColumn::SetVisible(bool AValue)
{
    FVisible = AValue;
    FView->ColumnsChanged();
}

// The column index is also the item index in the data controller, because CreateColumn creates
// both together.
QString TcxGridColumn::ValueType() const { return FView->DataController()->ValueType(FIndex); }

void TcxGridColumn::SetValueType(const QString& AValue) { FView->DataController()->SetValueType(FIndex, AValue); }

void TcxGridColumn::SetRepositoryItem(TEditRepositoryItem* AValue)
{
    // A repository item takes precedence over the column's own properties (see EditItem), so the
    // delegate is applied again in either case.
    FRepositoryItem = AValue;
    ApplyDelegate();
}

void TcxGridColumn::SetProperties(const TEditProperties& AValue)
{
    // The column owns this item and replaces any item it owned before. A repository item that is
    // set still wins.
    FProperties = std::make_unique<TEditRepositoryItem>(QString(), AValue);
    ApplyDelegate();
}

TEditRepositoryItem* TcxGridColumn::EditItem() const { return FRepositoryItem ? FRepositoryItem : FProperties.get(); }

void TcxGridColumn::ApplyDelegate()
{
    // The edit item of the column is its delegate, used both to paint and to edit; nullptr removes
    // the delegate.
    FView->setItemDelegateForColumn(FIndex, EditItem());
    FView->ColumnsChanged();
}

void TcxGridColumn::SetOptionsEditing(bool AValue)
{
    FEditing = AValue;
    // The column's flag is mirrored into the model's item flag; CanEditCell requires both of them.
    FView->DataController()->SetItemEditable(FIndex, AValue);
}

void TcxGridColumn::SetPosition(const TcxGridBandedColumnPosition& AValue)
{
    FPosition = AValue;
    FView->ColumnsChanged();
}

void TcxGridBand::SetCaption(const QString& AValue)
{
    FCaption = AValue;
    FView->ColumnsChanged();
}

void TcxGridBand::SetWidth(int AValue)
{
    FWidth = std::max(0, AValue);
    FView->ColumnsChanged();
}

void TcxGridBand::SetVisible(bool AValue)
{
    FVisible = AValue;
    FView->ColumnsChanged();
}

// --- Painting of one cell and one header -------------------------------------------------------------------

void TcxGridTableDataCellViewInfo::Paint(QPainter& ACanvas) const
{
    // Nothing is painted without a view or a column. The colours and font come from EditViewInfo,
    // so the delegate paints the value on the background that CellViewInfo chose.
    if (!GridView || !Item)
        return;
    ACanvas.save();
    ACanvas.fillRect(Bounds, EditViewInfo.BackgroundColor);
    QStyleOptionViewItem opt;
    opt.initFrom(GridView);
    opt.widget = GridView;
    opt.rect = Bounds;
    opt.font = EditViewInfo.Font;
    opt.fontMetrics = QFontMetrics(EditViewInfo.Font);
    opt.backgroundBrush = EditViewInfo.BackgroundColor;
    opt.palette.setColor(QPalette::Text, EditViewInfo.TextColor);
    opt.palette.setColor(QPalette::HighlightedText, EditViewInfo.TextColor);
    opt.palette.setColor(QPalette::Base, EditViewInfo.BackgroundColor);
    // The delegate is kept from drawing its own selection, focus or hover look. Selection shows
    // only through the colours CellViewInfo put in EditViewInfo, and any focus frame is left to a
    // custom-draw handler.
    opt.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_MouseOver);
    opt.showDecorationSelected = false;
    opt.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    // When neither the column nor the view has a delegate, only the background is painted.
    if (QAbstractItemDelegate* delegate = GridView->itemDelegateForIndex(Index))
        delegate->paint(&ACanvas, opt, Index);
    ACanvas.restore();
}

void TcxGridColumnHeaderViewInfo::Paint(QPainter& ACanvas) const
{
    ACanvas.save();
    ACanvas.fillRect(Bounds, BackgroundColor);
    drawHeaderBorder(ACanvas, Bounds);
    ACanvas.setFont(Font);
    ACanvas.setPen(TextColor);
    const QRect text = ContentBounds.adjusted(2, 0, -2, 0);
    const bool ellipsis =
        GridView && (Column ? GridView->OptionsView.HeaderEndEllipsis : GridView->OptionsView.BandHeaderEndEllipsis);
    // The text area is the content inset by 2 pixels at each side, so an elided text ends 2 pixels
    // short of the edge.
    const QString shown = ellipsis ? QFontMetrics(Font).elidedText(Text, Qt::ElideRight, text.width()) : Text;
    ACanvas.setClipRect(ContentBounds);
    ACanvas.drawText(text, static_cast<int>(AlignmentHorz | AlignmentVert) | Qt::TextSingleLine, shown);
    ACanvas.restore();
}

// --- The view --------------------------------------------------------------------------------------------------

TcxGridTableView::TcxGridTableView(TcxGrid* AGrid)
    : QAbstractItemView(AGrid), FDataController(new TcxGridDataController(this)), FHeader(new TcxGridHeaderSite(this)),
      FIndicator(new TcxGridIndicatorSite(this))
{
    // The view creates its own data controller as a child and uses it as its model; its records
    // are the view's records.
    setModel(FDataController);
    // With tab navigation off, Tab moves the focus out of the grid instead of from cell to cell.
    setTabKeyNavigation(false);
    setHorizontalScrollMode(ScrollPerPixel);
    // Per-item vertical scrolling makes the scroll bar's value a record index, which
    // TopRecordIndex reads directly.
    setVerticalScrollMode(ScrollPerItem);
    viewport()->setAutoFillBackground(true);
    // A view made for a grid becomes its active view at once and is shown filling the grid.
    if (AGrid)
        AGrid->SetActiveView(this);
    // This applies the initial option values to the Qt view: selection mode, edit triggers, scroll
    // bars and palette.
    Changed();
}

TcxGridTableView::~TcxGridTableView()
{
    // The columns' own editors go first; the view must not paint with them any more.
    for (int i = 0; i < ColumnCount(); ++i)
        setItemDelegateForColumn(i, nullptr);
}

TcxGrid* TcxGridTableView::Control() const { return qobject_cast<TcxGrid*>(parentWidget()); }

TcxGridColumn* TcxGridTableView::CreateColumn()
{
    // Every column gets a new data item of type "String". Columns and items grow together, so a
    // column's index equals its item index.
    const int index = FDataController->AddItem(QStringLiteral("String"));
    FColumns.push_back(std::make_unique<TcxGridColumn>(this, index));
    ColumnsChanged();
    return FColumns.back().get();
}

TcxGridColumn* TcxGridTableView::Column(int AIndex) const
{
    // A bad index raises rtl::RangeError instead of returning nullptr.
    if (AIndex < 0 || AIndex >= ColumnCount())
        throw rtl::RangeError(QStringLiteral("column index %1 out of bounds").arg(AIndex));
    return FColumns[static_cast<std::size_t>(AIndex)].get();
}

int TcxGridTableView::VisibleColumnCount() const { return static_cast<int>(Layout().VisualOrder.size()); }

TcxGridColumn* TcxGridTableView::VisibleColumn(int AIndex) const
{
    const std::vector<int>& order = Layout().VisualOrder;
    if (AIndex < 0 || AIndex >= static_cast<int>(order.size()))
        throw rtl::RangeError(QStringLiteral("visible column index %1 out of bounds").arg(AIndex));
    // This maps a visible place to the column that the layout's order puts there.
    return Column(order[static_cast<std::size_t>(AIndex)]);
}

// --- Layout -------------------------------------------------------------------------------------------------------

std::vector<TcxGridLayoutBand> TcxGridTableView::LayoutBands() const { return {TcxGridLayoutBand{}}; }

// A plain view puts every column in band 0, on the first line, one line high, ordered by its
// index.
TcxGridLayoutColumn TcxGridTableView::LayoutColumn(const TcxGridColumn& AColumn) const
{
    TcxGridLayoutColumn c;
    c.Visible = AColumn.Visible();
    c.BandIndex = 0;
    c.RowIndex = 0;
    c.ColIndex = AColumn.Index();
    c.LineCount = 1;
    c.Width = AColumn.Width();
    return c;
}

const TcxGridLayout& TcxGridTableView::Layout() const
{
    // The layout is worked out only when it is needed and then kept until ColumnsChanged or
    // Changed marks it invalid. The returned reference stays valid until the next rebuild.
    if (!FLayoutValid) {
        std::vector<TcxGridLayoutColumn> columns;
        columns.reserve(FColumns.size());
        for (const auto& c : FColumns)
            columns.push_back(LayoutColumn(*c));
        FLayout = fnGridLayout(LayoutBands(), columns);
        FLayoutValid = true;
    }
    return FLayout;
}

void TcxGridTableView::ColumnsChanged()
{
    FLayoutValid = false;
    Changed();
}

QFont TcxGridTableView::ContentFont() const { return styleFont(Styles.Content, font()); }

QFont TcxGridTableView::HeaderFont() const { return styleFont(Styles.Header, font()); }

int TcxGridTableView::LineHeight() const
{
    // A positive DataRowHeight overrides the height taken from the content font.
    return OptionsView.DataRowHeight > 0 ? OptionsView.DataRowHeight : fontLineHeight(ContentFont());
}

int TcxGridTableView::HeaderLineHeight() const
{
    return OptionsView.HeaderHeight > 0 ? OptionsView.HeaderHeight : fontLineHeight(HeaderFont());
}

int TcxGridTableView::BandHeaderAreaHeight() const
{
    // Only a banded view with the BandHeaders option has a band-header row.
    if (!IsBanded() || !OptionsView.BandHeaders)
        return 0;
    return OptionsView.BandHeaderHeight > 0 ? OptionsView.BandHeaderHeight
                                            : fontLineHeight(styleFont(Styles.BandHeader, font()));
}

int TcxGridTableView::HeaderAreaHeight() const
{
    if (!OptionsView.Header)
        return 0;
    // This is the band-header row plus one header line per record line. A band row of 21 and
    // header lines of 21 over 2 record lines give 63.
    return BandHeaderAreaHeight() + HeaderLineHeight() * RecordLineCount();
}

QRect TcxGridTableView::CellRectInRecord(const TcxGridColumn* AColumn) const
{
    if (!AColumn)
        return {};
    const TcxGridLayout& l = Layout();
    // Cells is indexed by column index, the same index as the model column.
    const TcxGridLayoutCell& c = l.Cells[static_cast<std::size_t>(AColumn->Index())];
    if (!c.Placed)
        return {};
    const int h = LineHeight();
    return QRect(c.Left, c.Line * h, c.Width, c.LineCount * h);
}

QRect TcxGridTableView::CellBounds(int ARecordIndex, const TcxGridColumn* AColumn) const
{
    QRect full = CellRectInRecord(AColumn);
    if (full.isEmpty())
        return {};
    // The record's rectangle is moved by the horizontal scroll and by its distance from the top
    // record. Record 12 with top record 10 and a RecordHeight of 42 moves down 84 pixels.
    full.translate(-horizontalOffset(), (ARecordIndex - TopRecordIndex()) * RecordHeight());
    const bool vertical =
        OptionsView.GridLines == TcxGridLines::glBoth || OptionsView.GridLines == TcxGridLines::glVertical;
    const bool horizontal =
        OptionsView.GridLines == TcxGridLines::glBoth || OptionsView.GridLines == TcxGridLines::glHorizontal;
    // The right or bottom pixel is left out where grid lines are drawn, so the cell's painting
    // does not cover the line that PaintGridLines draws there.
    return full.adjusted(0, 0, vertical ? -1 : 0, horizontal ? -1 : 0);
}

QRect TcxGridTableView::HeaderBounds(const TcxGridColumn* AColumn) const
{
    const QRect cell = CellRectInRecord(AColumn);
    if (cell.isEmpty())
        return {};
    const int hh = HeaderLineHeight();
    const int lh = LineHeight();
    const int indicator = OptionsView.Indicator ? OptionsView.IndicatorWidth : 0;
    // Header lines follow record lines. A cell's line is worked out from its y and then scaled to
    // header lines: a cell at top 21 with line height 21 and header line height 18 gives header
    // top 18 below the band row, and a cell height of 42 gives a header 36 high. The indicator
    // width is added because the header site starts left of the indicator.
    return QRect(indicator + cell.left() - horizontalOffset(), BandHeaderAreaHeight() + cell.top() / lh * hh,
                 cell.width(), cell.height() / lh * hh);
}

QRect TcxGridTableView::BandHeaderBounds(int ABandIndex) const
{
    const int h = BandHeaderAreaHeight();
    const TcxGridLayout& l = Layout();
    // A band without a place in the layout (BandLeft below 0), or no band-header row, gives empty
    // bounds.
    if (h == 0 || ABandIndex < 0 || ABandIndex >= static_cast<int>(l.BandLeft.size()) ||
        l.BandLeft[static_cast<std::size_t>(ABandIndex)] < 0)
        return {};
    const int indicator = OptionsView.Indicator ? OptionsView.IndicatorWidth : 0;
    return QRect(indicator + l.BandLeft[static_cast<std::size_t>(ABandIndex)] - horizontalOffset(), 0,
                 l.BandWidth[static_cast<std::size_t>(ABandIndex)], h);
}

QColor TcxGridTableView::GridLineColor() const
{
    return OptionsView.GridLineColor.isValid() ? OptionsView.GridLineColor : kDefaultGridLineColor;
}

// --- Records and focus ----------------------------------------------------------------------------------------------

int TcxGridTableView::FocusedRecordIndex() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() : -1;
}

void TcxGridTableView::SetFocusedRecordIndex(int AValue)
{
    // Any index outside the records, -1 included, clears the selection and the current cell,
    // leaving no record focused.
    if (AValue < 0 || AValue >= FDataController->RecordCount()) {
        selectionModel()->clearSelection();
        setCurrentIndex(QModelIndex());
        return;
    }
    // The focused column is kept from the current cell; otherwise the column that SetFocusedColumn
    // left pending is used, and that is consumed only once.
    int column = currentIndex().isValid() ? currentIndex().column() : FPendingColumn;
    FPendingColumn = -1;
    // A hidden or missing column falls back to the first visible column, or to 0 when none is
    // visible.
    if (column < 0 || column >= FDataController->ItemCount() || isIndexHidden(FDataController->index(AValue, column)))
        column = VisibleColumnCount() > 0 ? VisibleColumn(0)->Index() : 0;
    if (column >= FDataController->ItemCount())
        return; // a view without columns has no cell to focus
    setCurrentIndex(FDataController->index(AValue, column));
}

TcxGridColumn* TcxGridTableView::FocusedColumn() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() && current.column() < ColumnCount() ? Column(current.column()) : nullptr;
}

void TcxGridTableView::SetFocusedColumn(TcxGridColumn* AColumn)
{
    if (!AColumn)
        return;
    // Without a focused record the column cannot be set yet.
    const int record = FocusedRecordIndex();
    if (record < 0) {
        // Taken by the record that gets the focus next.
        FPendingColumn = AColumn->Index();
        return;
    }
    setCurrentIndex(FDataController->index(record, AColumn->Index()));
}

int TcxGridTableView::VisibleRecordCount() const
{
    // The number of whole records that fit in the viewport, never below 1. A viewport of 100
    // pixels with records of 42 gives 2.
    const int h = RecordHeight();
    return std::max(1, h > 0 ? viewport()->height() / h : 1);
}

int TcxGridTableView::MaxTopRecordIndex() const
{
    // 10 records with 2 visible give 8, which puts the last record at the bottom.
    return std::max(0, FDataController->RecordCount() - VisibleRecordCount());
}

int TcxGridTableView::TopRecordIndex() const { return verticalScrollBar()->value(); }

void TcxGridTableView::SetTopRecordIndex(int AValue)
{
    // Out-of-range values are clamped, so callers may pass any index.
    verticalScrollBar()->setValue(std::clamp(AValue, 0, MaxTopRecordIndex()));
}

void TcxGridTableView::MakeFocusedRecordVisible()
{
    const QModelIndex current = currentIndex();
    if (current.isValid())
        scrollTo(current, EnsureVisible);
}

bool TcxGridTableView::IsFocused() const
{
    const QWidget* focus = QApplication::focusWidget();
    // An editor or any other descendant holding the focus counts as the view being focused, so
    // selection keeps its active colours while a cell is edited.
    return hasFocus() || (focus && isAncestorOf(focus));
}

// --- Updates -----------------------------------------------------------------------------------------------------------

void TcxGridTableView::BeginUpdate()
{
    // Calls nest; only the outermost BeginUpdate turns screen updates off.
    if (FLockCount++ == 0)
        setUpdatesEnabled(false);
}

void TcxGridTableView::EndUpdate()
{
    // An EndUpdate without a matching BeginUpdate is ignored.
    if (FLockCount == 0)
        return;
    if (--FLockCount > 0)
        return;
    // The outermost EndUpdate turns updates on and always runs Changed once, whether or not a
    // change was recorded.
    setUpdatesEnabled(true);
    FChangedPending = false;
    Changed();
}

void TcxGridTableView::Changed()
{
    FLayoutValid = false;
    // Inside BeginUpdate only the invalid layout is recorded; the options are applied when the
    // last EndUpdate runs.
    if (FLockCount > 0) {
        FChangedPending = true;
        return;
    }
    setSelectionMode(OptionsSelection.MultiSelect ? ExtendedSelection : SingleSelection);
    const SelectionBehavior behaviour = OptionsSelection.CellSelect ? SelectItems : SelectRows;
    // After a change of selection behaviour the current cell is selected again: with rows it
    // expands to its whole record, and with cells only that cell stays selected.
    if (selectionBehavior() != behaviour) {
        setSelectionBehavior(behaviour);
        const QModelIndex current = currentIndex();
        if (current.isValid())
            selectionModel()->select(
                current, QItemSelectionModel::ClearAndSelect |
                             (behaviour == SelectRows ? QItemSelectionModel::Rows : QItemSelectionModel::NoUpdate));
    }
    EditTriggers triggers = NoEditTriggers;
    // Without the Editing option no trigger opens an editor. With ImmediateEditor or
    // AlwaysShowEditor, moving the focus opens one too, and CanEditCell still decides for each
    // cell.
    if (OptionsData.Editing) {
        triggers = DoubleClicked | EditKeyPressed | AnyKeyPressed;
        if (OptionsBehavior.ImmediateEditor || OptionsBehavior.AlwaysShowEditor)
            triggers |= CurrentChanged | SelectedClicked;
    }
    setEditTriggers(triggers);
    const bool vertical =
        OptionsView.ScrollBars == TcxScrollBars::ssVertical || OptionsView.ScrollBars == TcxScrollBars::ssBoth;
    const bool horizontal =
        OptionsView.ScrollBars == TcxScrollBars::ssHorizontal || OptionsView.ScrollBars == TcxScrollBars::ssBoth;
    // An AsNeeded policy shows a scroll bar only when the range needs one; a scroll bar the option
    // leaves out is always off.
    setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    QPalette pal = viewport()->palette();
    // The viewport's base colour follows the Content style, so the area below the last record
    // matches the cells.
    pal.setColor(QPalette::Base, styleBack(Styles.Content, palette().color(QPalette::Base)));
    viewport()->setPalette(pal);
    // Margins, header sizes and scroll ranges depend on the options just applied, so they are
    // worked out again before the repaint.
    updateGeometries();
    viewport()->update();
    FHeader->update();
    FIndicator->update();
}

// --- QAbstractItemView ---------------------------------------------------------------------------------------------------

int TcxGridTableView::horizontalOffset() const { return horizontalScrollBar()->value(); }

// The pixel offset follows from whole records, because vertical scrolling is by record.
int TcxGridTableView::verticalOffset() const { return TopRecordIndex() * RecordHeight(); }

bool TcxGridTableView::isIndexHidden(const QModelIndex& index) const
{
    // Columns the layout did not place, such as hidden ones or those in a hidden band, are hidden
    // indexes for the view.
    if (!index.isValid() || index.column() >= ColumnCount())
        return true;
    return !Layout().Cells[static_cast<std::size_t>(index.column())].Placed;
}

QRect TcxGridTableView::visualRect(const QModelIndex& index) const
{
    if (!index.isValid() || index.column() >= ColumnCount())
        return {};
    // The rectangle is the same as the painted cell, grid-line pixels excluded.
    return CellBounds(index.row(), Column(index.column()));
}

QModelIndex TcxGridTableView::indexAt(const QPoint& point) const
{
    const int h = RecordHeight();
    if (h <= 0 || point.y() < 0)
        return {};
    // The record comes from the row of slots below the top record, and the point inside the record
    // is then compared with each cell's rectangle. With a RecordHeight of 42 and a top record of
    // 5, y 100 gives record 7 at y 16 inside it.
    const int record = TopRecordIndex() + point.y() / h;
    if (record >= FDataController->RecordCount())
        return {};
    const int y = point.y() % h;
    const int x = point.x() + horizontalOffset();
    for (int i = 0; i < ColumnCount(); ++i) {
        const QRect cell = CellRectInRecord(Column(i));
        if (!cell.isEmpty() && cell.contains(x, y))
            return FDataController->index(record, i);
    }
    return {};
}

void TcxGridTableView::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    if (!index.isValid())
        return;
    const int record = index.row();
    const int visible = VisibleRecordCount();
    int top = TopRecordIndex();
    switch (hint) {
    // The scroll hints work in records; SetTopRecordIndex clamps the result. With EnsureVisible,
    // top 3, 5 visible records and record 10, the top becomes 6 so that record 10 is the last one
    // shown.
    case PositionAtTop: top = record; break;
    case PositionAtBottom: top = record - visible + 1; break;
    case PositionAtCenter: top = record - visible / 2; break;
    case EnsureVisible:
        if (record < top)
            top = record;
        else if (record >= top + visible)
            top = record - visible + 1;
        break;
    }
    SetTopRecordIndex(top);
    const QRect cell = CellRectInRecord(index.column() < ColumnCount() ? Column(index.column()) : nullptr);
    // Horizontally the cell is brought into view. A cell wider than the viewport shows its left
    // edge, because min prefers cell.left().
    if (!cell.isEmpty()) {
        QScrollBar* h = horizontalScrollBar();
        if (cell.left() < h->value())
            h->setValue(cell.left());
        else if (cell.right() >= h->value() + viewport()->width())
            h->setValue(std::min(cell.left(), cell.right() + 1 - viewport()->width()));
    }
}

// Walks the visible order from place AFrom in steps of AStep and skips columns whose
// OptionsFocusing is off; -1 when none is left. AFrom -1 with step 1 finds the first such column,
// and AFrom equal to the count with step -1 finds the last.
int TcxGridTableView::FocusableStep(int AFrom, int AStep) const
{
    const std::vector<int>& order = Layout().VisualOrder;
    for (int p = AFrom + AStep; p >= 0 && p < static_cast<int>(order.size()); p += AStep)
        if (Column(order[static_cast<std::size_t>(p)])->OptionsFocusing)
            return p;
    return -1;
}

QModelIndex TcxGridTableView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    const int count = FDataController->RecordCount();
    const std::vector<int>& order = Layout().VisualOrder;
    // Without records or visible columns the cursor does not move.
    if (count == 0 || order.empty())
        return {};
    QModelIndex current = currentIndex();
    if (!current.isValid()) {
        const int first = FocusableStep(-1, 1);
        // With no current cell, the first focusable column of record 0 is taken, or the first
        // visible column when none is focusable.
        return FDataController->index(0, order[static_cast<std::size_t>(first < 0 ? 0 : first)]);
    }
    int record = current.row();
    const auto at = std::find(order.begin(), order.end(), current.column());
    // A current column missing from the visible order counts as the first place.
    int place = at == order.end() ? 0 : static_cast<int>(at - order.begin());
    const bool cellMoves = OptionsSelection.CellSelect;
    switch (cursorAction) {
    case MoveUp: record = std::max(0, record - 1); break;
    case MoveDown: record = std::min(count - 1, record + 1); break;
    case MovePageUp: record = std::max(0, record - VisibleRecordCount()); break;
    case MovePageDown: record = std::min(count - 1, record + VisibleRecordCount()); break;
    case MoveHome:
        // Home and End go to the first or last record (keeping the column) when Ctrl is held or
        // whole records are selected. Otherwise they go to the first or last focusable cell of the
        // same record.
        if (modifiers & Qt::ControlModifier || !cellMoves)
            record = 0;
        else if (const int first = FocusableStep(-1, 1); first >= 0)
            place = first;
        break;
    case MoveEnd:
        if (modifiers & Qt::ControlModifier || !cellMoves)
            record = count - 1;
        else if (const int last = FocusableStep(static_cast<int>(order.size()), -1); last >= 0)
            place = last;
        break;
    case MoveLeft:
    case MovePrevious:
    case MoveRight:
    case MoveNext: {
        const bool back = cursorAction == MoveLeft || cursorAction == MovePrevious;
        // The current cell is returned unchanged, so the focus stays on the same record.
        if (!cellMoves) {
            // Whole-row selection: the keys scroll the records sideways.
            QScrollBar* h = horizontalScrollBar();
            h->setValue(h->value() + (back ? -h->singleStep() : h->singleStep()));
            return current;
        }
        const int next = FocusableStep(place, back ? -1 : 1);
        if (next >= 0) {
            place = next;
        } else if (OptionsBehavior.FocusCellOnCycle && (back ? record > 0 : record < count - 1)) {
            record += back ? -1 : 1;
            const int wrapped = back ? FocusableStep(static_cast<int>(order.size()), -1) : FocusableStep(-1, 1);
            if (wrapped >= 0)
                place = wrapped;
        }
        break;
    }
    }
    return FDataController->index(record, order[static_cast<std::size_t>(place)]);
}

void TcxGridTableView::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command)
{
    const QRect r = rect.normalized();
    const int h = RecordHeight();
    const int count = FDataController->RecordCount();
    if (h <= 0 || count == 0)
        return;
    // Parts of the rectangle above the viewport count as its top, and the record range is clamped
    // to the existing records.
    const int first = std::clamp(TopRecordIndex() + std::max(0, r.top()) / h, 0, count - 1);
    const int last = std::clamp(TopRecordIndex() + std::max(0, r.bottom()) / h, 0, count - 1);
    QItemSelection selection;
    for (int record = first; record <= last; ++record)
        for (int i = 0; i < ColumnCount(); ++i) {
            const QRect cell = CellBounds(record, Column(i));
            // Every cell whose painted bounds meet the rectangle is selected, each one on its own,
            // so with row selection the view's behaviour decides how far it spreads.
            if (!cell.isEmpty() && cell.intersects(r))
                selection.select(FDataController->index(record, i), FDataController->index(record, i));
        }
    selectionModel()->select(selection, command);
}

QRegion TcxGridTableView::visualRegionForSelection(const QItemSelection& selection) const
{
    QRegion region;
    const int top = TopRecordIndex();
    // Only the visible records are collected; the extra record covers the partly shown one at the
    // bottom.
    const int bottom = top + VisibleRecordCount() + 1;
    for (const QItemSelectionRange& range : selection) {
        for (int record = std::max(range.top(), top); record <= std::min(range.bottom(), bottom); ++record)
            for (int c = range.left(); c <= range.right(); ++c)
                if (c < ColumnCount())
                    region += CellBounds(record, Column(c));
    }
    return region;
}

void TcxGridTableView::updateGeometries()
{
    // Setting the margins and the scroll-bar ranges can lead back into this method, and the flag
    // stops that second run.
    if (FInGeometries)
        return;
    FInGeometries = true;
    const int headerHeight = HeaderAreaHeight();
    const int indicator = OptionsView.Indicator ? OptionsView.IndicatorWidth : 0;
    // The margins reserve the header above and the indicator at the left; the header site also
    // covers the corner above the indicator.
    setViewportMargins(indicator, headerHeight, 0, 0);
    const QRect vg = viewport()->geometry();
    FHeader->setGeometry(vg.left() - indicator, vg.top() - headerHeight, vg.width() + indicator, headerHeight);
    FHeader->setVisible(headerHeight > 0);
    FIndicator->setGeometry(vg.left() - indicator, vg.top(), indicator, vg.height());
    FIndicator->setVisible(indicator > 0);

    QScrollBar* v = verticalScrollBar();
    const int visible = VisibleRecordCount();
    // The vertical range counts records. The horizontal range below is in pixels: the layout's
    // width less the viewport's width, moving 20 pixels per step.
    v->setRange(0, MaxTopRecordIndex());
    v->setPageStep(visible);
    v->setSingleStep(1);
    QScrollBar* h = horizontalScrollBar();
    h->setRange(0, std::max(0, Layout().Width - vg.width()));
    h->setPageStep(std::max(1, vg.width()));
    h->setSingleStep(20);
    QAbstractItemView::updateGeometries();
    FInGeometries = false;
}

void TcxGridTableView::scrollContentsBy(int /*dx*/, int /*dy*/)
{
    // The offsets are read from the scroll bars when painting: everything moves at once.
    updateEditorGeometries();
    viewport()->update();
    FHeader->update();
    FIndicator->update();
}

// Grid lines go on the right and bottom edges of the full cell rectangle, the pixels that
// CellBounds left out.
void TcxGridTableView::PaintGridLines(QPainter& APainter, const QRect& AFullCell) const
{
    const TcxGridLines lines = OptionsView.GridLines;
    if (lines == TcxGridLines::glNone)
        return;
    APainter.setPen(GridLineColor());
    if (lines == TcxGridLines::glBoth || lines == TcxGridLines::glVertical)
        APainter.drawLine(AFullCell.right(), AFullCell.top(), AFullCell.right(), AFullCell.bottom());
    if (lines == TcxGridLines::glBoth || lines == TcxGridLines::glHorizontal)
        APainter.drawLine(AFullCell.left(), AFullCell.bottom(), AFullCell.right(), AFullCell.bottom());
}

void TcxGridTableView::paintEvent(QPaintEvent* event)
{
    QPainter p(viewport());
    const int count = FDataController->RecordCount();
    // An empty grid shows only the info text, in the disabled text colour near the top, and no
    // cells.
    if (count == 0) {
        if (!OptionsView.NoDataToDisplayInfoText.isEmpty()) {
            p.setPen(palette().color(QPalette::Disabled, QPalette::Text));
            p.drawText(viewport()->rect().adjusted(0, 4, 0, 0), Qt::AlignHCenter | Qt::AlignTop,
                       OptionsView.NoDataToDisplayInfoText);
        }
        return;
    }
    const int h = RecordHeight();
    const int top = TopRecordIndex();
    const QRect dirty = event->rect();
    // Records are painted from the top record downward. A cell is skipped when its full rectangle
    // misses the area to repaint, and DrawCell gets the bounds without the grid-line pixels.
    for (int record = top, y = 0; record < count && y < viewport()->height(); ++record, y += h) {
        for (int i = 0; i < ColumnCount(); ++i) {
            TcxGridColumn* column = Column(i);
            QRect full = CellRectInRecord(column);
            if (full.isEmpty())
                continue;
            full.translate(-horizontalOffset(), y);
            if (!full.intersects(dirty))
                continue;
            DrawCell(p, record, column, CellBounds(record, column));
            PaintGridLines(p, full);
        }
    }
}

TcxGridTableDataCellViewInfo TcxGridTableView::CellViewInfo(int ARecordIndex, TcxGridColumn* AColumn,
                                                            const QRect& ABounds) const
{
    TcxGridTableDataCellViewInfo vi;
    vi.GridView = const_cast<TcxGridTableView*>(this);
    vi.Item = AColumn;
    vi.RecordIndex = ARecordIndex;
    vi.Index = FDataController->index(ARecordIndex, AColumn->Index());
    vi.Bounds = ABounds;
    vi.Value = FDataController->Value(ARecordIndex, AColumn->Index());
    const TEditRepositoryItem* item = AColumn->EditItem();
    // The text comes from the column's edit item when it has one, else from the model's display
    // text. Custom drawing and cell hints both use this text.
    vi.Text = item ? item->fnDisplayText(vi.Value) : vi.Index.data(Qt::DisplayRole).toString();
    const QModelIndex current = currentIndex();
    vi.RecordFocused = current.isValid() && current.row() == ARecordIndex;
    vi.Focused = current == vi.Index;
    const bool active = IsFocused();
    const bool selected = selectionModel()->isSelected(vi.Index);
    // A selected cell shows as selected while the view has the focus, or always when HideSelection
    // is off.
    vi.Selected = selected && (active || !OptionsSelection.HideSelection);

    // The styles in layers: content, then odd or even records, then the selection; each
    // layer changes only what its style assigns.
    QColor back = palette().color(QPalette::Base);
    QColor text = palette().color(QPalette::Text);
    QFont f = font();
    // Each layer changes only the colours and font its style sets, so an odd style that sets only
    // a back colour keeps the text colour from Content.
    const auto layer = [&](const TcxStyle* s) {
        if (!s)
            return;
        back = styleBack(s, back);
        text = styleText(s, text);
        f = styleFont(s, f);
    };
    layer(Styles.Content);
    if (Styles.UseOddEvenStyles)
        layer(ARecordIndex % 2 != 0 ? Styles.ContentOdd : Styles.ContentEven);
    if (vi.Selected)
        layer(active ? Styles.Selection : (Styles.Inactive ? Styles.Inactive : Styles.Selection));
    // A disabled view greys the text after all the layers have been applied.
    if (!isEnabled())
        text = palette().color(QPalette::Disabled, QPalette::Text);
    vi.EditViewInfo.BackgroundColor = back;
    vi.EditViewInfo.TextColor = text;
    vi.EditViewInfo.Font = f;
    return vi;
}

void TcxGridTableView::DrawCell(QPainter& ACanvas, int ARecordIndex, TcxGridColumn* AColumn, const QRect& ABounds)
{
    TcxGridTableDataCellViewInfo vi = CellViewInfo(ARecordIndex, AColumn, ABounds);
    bool done = false;
    ACanvas.save();
    // The clip keeps custom drawing inside the cell. A handler that sets done stops the default
    // painting.
    ACanvas.setClipRect(ABounds);
    if (OnCustomDrawCell)
        OnCustomDrawCell(this, &ACanvas, &vi, done);
    if (!done)
        vi.Paint(ACanvas);
    ACanvas.restore();
}

TcxGridColumnHeaderViewInfo TcxGridTableView::ColumnHeaderViewInfo(TcxGridColumn* AColumn, const QRect& ABounds) const
{
    TcxGridColumnHeaderViewInfo vi;
    vi.GridView = const_cast<TcxGridTableView*>(this);
    vi.Column = AColumn;
    vi.Bounds = ABounds;
    // The content lies one pixel inside the bounds, inside the raised edge.
    vi.ContentBounds = ABounds.adjusted(1, 1, -1, -1);
    vi.Text = AColumn->Caption();
    vi.AlignmentHorz = AColumn->HeaderAlignmentHorz;
    vi.AlignmentVert = AColumn->HeaderAlignmentVert;
    vi.BackgroundColor = styleBack(Styles.Header, palette().color(QPalette::Button));
    vi.TextColor = styleText(Styles.Header, palette().color(QPalette::ButtonText));
    vi.Font = HeaderFont();
    return vi;
}

void TcxGridTableView::DrawColumnHeader(QPainter& ACanvas, TcxGridColumn* AColumn, const QRect& ABounds)
{
    TcxGridColumnHeaderViewInfo vi = ColumnHeaderViewInfo(AColumn, ABounds);
    bool done = false;
    ACanvas.save();
    // Same handshake as DrawCell: a handler that sets done replaces the default header painting.
    ACanvas.setClipRect(ABounds);
    if (OnCustomDrawColumnHeader)
        OnCustomDrawColumnHeader(this, &ACanvas, &vi, done);
    if (!done)
        vi.Paint(ACanvas);
    ACanvas.restore();
}

bool TcxGridTableView::CanEditCell(const QModelIndex& AIndex) const
{
    if (!AIndex.isValid() || AIndex.column() >= ColumnCount() || isIndexHidden(AIndex))
        return false;
    const TcxGridColumn* column = Column(AIndex.column());
    // Only cell selection allows editing: in whole-record selection no cell is edited, whatever
    // the column and model say.
    return OptionsData.Editing && OptionsSelection.CellSelect && column->OptionsEditing() &&
           (FDataController->flags(AIndex) & Qt::ItemIsEditable);
}

bool TcxGridTableView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    // Every edit trigger, the keys and double clicks included, goes through this check.
    if (!CanEditCell(index))
        return false;
    return QAbstractItemView::edit(index, trigger, event);
}

void TcxGridTableView::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QAbstractItemView::currentChanged(current, previous);
    // The whole viewport is repainted because the selection and focus look of the old and the new
    // record both change.
    viewport()->update();
    FIndicator->update();
    const int now = current.isValid() ? current.row() : -1;
    const int before = FLastFocusedRecord;
    // The last record is updated before the handler runs. The handler fires only when the focused
    // record changes; a move to another column of the same record does not fire it.
    FLastFocusedRecord = now;
    if (now != before && OnFocusedRecordChanged)
        OnFocusedRecordChanged(this, before, now);
}

bool TcxGridTableView::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex index = indexAt(help->pos());
        // A hint appears only with CellHints and when the text is wider than the cell less 4
        // pixels.
        if (OptionsBehavior.CellHints && index.isValid()) {
            TcxGridColumn* column = Column(index.column());
            const TcxGridTableDataCellViewInfo vi = CellViewInfo(index.row(), column, visualRect(index));
            if (QFontMetrics(vi.EditViewInfo.Font).horizontalAdvance(vi.Text) > vi.Bounds.width() - 4) {
                QToolTip::showText(help->globalPos(), vi.Text, viewport(), vi.Bounds);
                return true;
            }
        }
        // In every other case any shown hint is hidden, and returning true keeps the base class
        // from showing a tooltip of its own.
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    return QAbstractItemView::viewportEvent(event);
}

void TcxGridTableView::focusInEvent(QFocusEvent* event)
{
    QAbstractItemView::focusInEvent(event);
    // Selection colours depend on IsFocused, so the cells are repainted when the focus comes or
    // goes.
    viewport()->update();
}

void TcxGridTableView::focusOutEvent(QFocusEvent* event)
{
    QAbstractItemView::focusOutEvent(event);
    viewport()->update();
}

// --- Banded view ---------------------------------------------------------------------------------------------------------

TcxGridBandedTableView::TcxGridBandedTableView(TcxGrid* AGrid) : TcxGridTableView(AGrid) {}

TcxGridBand* TcxGridBandedTableView::CreateBand()
{
    // A band's index is the band count before it is added.
    FBands.push_back(std::make_unique<TcxGridBand>(this, BandCount()));
    ColumnsChanged();
    return FBands.back().get();
}

TcxGridBand* TcxGridBandedTableView::Band(int AIndex) const
{
    if (AIndex < 0 || AIndex >= BandCount())
        throw rtl::RangeError(QStringLiteral("band index %1 out of bounds").arg(AIndex));
    return FBands[static_cast<std::size_t>(AIndex)].get();
}

std::vector<TcxGridLayoutBand> TcxGridBandedTableView::LayoutBands() const
{
    // A view without bands shows its columns in one band, as the grid pack does.
    if (FBands.empty())
        return {TcxGridLayoutBand{}};
    // The bands are listed in creation order with their visibility and width.
    std::vector<TcxGridLayoutBand> bands;
    for (const auto& b : FBands)
        bands.push_back({b->Visible(), b->Width()});
    return bands;
}

TcxGridLayoutColumn TcxGridBandedTableView::LayoutColumn(const TcxGridColumn& AColumn) const
{
    // A banded column takes its band, row, column and line span from its Position.
    TcxGridLayoutColumn c;
    c.Visible = AColumn.Visible();
    c.BandIndex = AColumn.Position().BandIndex;
    c.RowIndex = AColumn.Position().RowIndex;
    c.ColIndex = AColumn.Position().ColIndex;
    c.LineCount = AColumn.Position().LineCount;
    c.Width = AColumn.Width();
    return c;
}

// --- Grid control ----------------------------------------------------------------------------------------------------------

TcxGrid::TcxGrid(QWidget* AParent) : QWidget(AParent) {}

void TcxGrid::SetActiveView(TcxGridTableView* AView)
{
    // The previous view is hidden, not deleted; it stays a child of the grid.
    if (FView && FView != AView)
        FView->hide();
    FView = AView;
    if (FView) {
        FView->setGeometry(rect());
        // The grid passes the focus it receives on to its active view.
        setFocusProxy(FView);
        FView->show();
    }
}

void TcxGrid::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // The active view always fills the whole grid.
    if (FView)
        FView->setGeometry(rect());
}

// The grid-level options work on the active view. Without one, the getters give 0 and the setters
// do nothing.
int TcxGrid::DataRowHeight() const { return FView ? FView->OptionsView.DataRowHeight : 0; }

void TcxGrid::SetDataRowHeight(int AValue)
{
    if (!FView)
        return;
    FView->OptionsView.DataRowHeight = AValue;
    FView->Changed();
}

int TcxGrid::BandHeaderHeight() const { return FView ? FView->OptionsView.BandHeaderHeight : 0; }

void TcxGrid::SetBandHeaderHeight(int AValue)
{
    if (!FView)
        return;
    FView->OptionsView.BandHeaderHeight = AValue;
    FView->Changed();
}

int TcxGrid::HeaderHeight() const { return FView ? FView->OptionsView.HeaderHeight : 0; }

void TcxGrid::SetHeaderHeight(int AValue)
{
    if (!FView)
        return;
    FView->OptionsView.HeaderHeight = AValue;
    FView->Changed();
}

int TcxGrid::ColumnCount() const { return FView ? FView->ColumnCount() : 0; }

// An index outside the columns raises rtl::RangeError through Column.
int TcxGrid::ColumnWidth(int AIndex) const { return FView ? FView->Column(AIndex)->Width() : 0; }

void TcxGrid::SetColumnWidth(int AIndex, int AValue)
{
    if (FView)
        FView->Column(AIndex)->SetWidth(AValue);
}

void TcxGrid::BeginUpdate()
{
    // Update locks go to the active view, so a view switched while locked keeps its own count.
    if (FView)
        FView->BeginUpdate();
}

void TcxGrid::EndUpdate()
{
    if (FView)
        FView->EndUpdate();
}
