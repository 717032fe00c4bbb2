#pragma once

// The banded grid view: its columns, bands, styles and editors.

#include "ui/FormSize.h"
#include "ui/GridLayout.h"
#include "ui/kit/GridResources.h"

#include <QAbstractItemView>
#include <QColor>
#include <QFont>
#include <QModelIndex>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QPainter;
class TEditRepositoryItem;
struct TEditProperties;
class TcxGrid;
class TcxGridTableView;
class TcxGridDataController;

// The grids of the data-management and communication screens: a grid control (TcxGrid)
// shows one view of unbound records, either a table view (one line per record) or a
// banded table view, whose records may take two or three lines, with the columns grouped
// in bands. The screens fill the records themselves, paint cells and headers through the
// view's custom-draw events, and give columns the shared editors of the data module's
// edit repository (item delegates).
//
// The view honours these options: band headers, header and row heights, header end
// ellipsis, the empty-view text, the scroll bars, grid lines, the row indicator, hidden
// selection, whole-row or cell selection, editing (on, with the column's own option, in
// cell selection only), the immediate editor, cell hints and cycling through cells. It
// keeps the other options as the screens set them: the operator can neither group,
// filter, sort, move nor size columns in these views, nor insert or delete records.
//
// Changes to options, styles, columns and bands take effect at EndUpdate, or at Changed.

enum class TcxGridLines { glNone, glBoth, glHorizontal, glVertical };
enum class TcxScrollBars { ssNone, ssHorizontal, ssVertical, ssBoth };
enum class TcxFilterBoxVisible { fvNever, fvNonEmpty, fvAlways };
enum class TcxLookAndFeelKind { lfFlat, lfStandard, lfUltraFlat, lfOffice11 };
enum class TcxScrollbarMode { sbmDefault, sbmClassic, sbmTouch };

struct TcxLookAndFeel {
    bool NativeStyle = true;
    TcxLookAndFeelKind Kind = TcxLookAndFeelKind::lfStandard;
    TcxScrollbarMode ScrollbarMode = TcxScrollbarMode::sbmDefault;
};

struct TcxGridTableOptionsView {
    bool BandHeaders = true;
    bool BandHeaderEndEllipsis = false;
    int BandHeaderHeight = 0; // 0: from the font
    int FixedBandSeparatorWidth = 2;
    QColor FixedBandSeparatorColor; // invalid: the default colour
    bool FocusRect = true;
    bool GroupByBox = true;
    bool Header = true;
    bool HeaderEndEllipsis = false;
    int HeaderHeight = 0;  // one header line; 0: from the font
    int DataRowHeight = 0; // one line of a record; 0: from the font
    QString NoDataToDisplayInfoText = QStringLiteral("<No data to display>");
    TcxScrollBars ScrollBars = TcxScrollBars::ssBoth;
    TcxGridLines GridLines = TcxGridLines::glBoth;
    QColor GridLineColor; // invalid: the default colour
    bool Indicator = false;
    int IndicatorWidth = 12;
};

struct TcxGridTableOptionsSelection {
    bool HideSelection = false;
    bool InvertSelect = true;
    bool CellSelect = true;
    bool MultiSelect = false;
};

struct TcxGridTableOptionsBehavior {
    bool AlwaysShowEditor = false;
    bool ImmediateEditor = true;
    bool CellHints = false;
    bool FocusCellOnCycle = false;
    bool GoToNextCellOnEnter = false;
    bool HotTrack = false;
};

struct TcxGridTableOptionsData {
    bool Editing = true;
    bool Appending = false;
    bool Inserting = true;
    bool Deleting = true;
    bool DeletingConfirmation = true;
    bool CancelOnExit = true;
};

struct TcxGridTableOptionsCustomize {
    bool ColumnFiltering = true;
    bool ColumnSorting = true;
    bool ColumnMoving = true;
    bool ColumnVertSizing = true;
    bool ColumnHorzSizing = true;
};

struct TcxGridFilterBox {
    TcxFilterBoxVisible Visible = TcxFilterBoxVisible::fvNonEmpty;
};

struct TcxGridFixedDataRows {
    int SeparatorWidth = 6;
};

// The styles of a view (not owned; the data module's or the form's). An unassigned style
// leaves the view's own colours.
struct TcxGridTableViewStyles {
    // The indices by which the grid pack numbers the styles of a banded table view.
    enum : int {
        vsContent = 1,
        vsContentEven = 2,
        vsContentOdd = 3,
        vsInactive = 5,
        vsSelection = 8,
        vsHeader = 20,
        vsPreview = 23,
        vsInplaceEditFormItem = 25,
        vsBandHeader = 29
    };

    bool UseOddEvenStyles = false;
    const TcxStyle* Content = nullptr;
    const TcxStyle* ContentEven = nullptr; // records with an even index (0, 2, ...)
    const TcxStyle* ContentOdd = nullptr;  // records with an odd index
    const TcxStyle* Inactive = nullptr;    // selection while the view has no focus
    const TcxStyle* Selection = nullptr;
    const TcxStyle* Header = nullptr;
    const TcxStyle* Preview = nullptr;
    const TcxStyle* InplaceEditFormItem = nullptr;
    const TcxStyle* BandHeader = nullptr;

    // A style by its index; nullptr (and nothing set) for an index not listed above.
    const TcxStyle* GetValue(int AIndex) const;
    void SetValue(int AIndex, const TcxStyle* AStyle);
};

// Where a column of a banded view lies: its band, its band row (0 first), its place in
// that row, and how many lines it spans.
struct TcxGridBandedColumnPosition {
    int BandIndex = 0;
    int RowIndex = 0;
    int ColIndex = 0;
    int LineCount = 1;
};

class TcxGridColumn {
public:
    TcxGridColumn(TcxGridTableView* AView, int AIndex);
    ~TcxGridColumn();
    TcxGridColumn(const TcxGridColumn&) = delete;
    TcxGridColumn& operator=(const TcxGridColumn&) = delete;

    TcxGridTableView* GridView() const { return FView; }
    // The column's index in the view (its item in the records), not its visible place.
    int Index() const { return FIndex; }
    // The place among the visible columns in reading order; -1 when not shown.
    int VisibleIndex() const;

    QString Caption() const { return FCaption; }
    void SetCaption(const QString& AValue);
    int Width() const { return FWidth; }
    void SetWidth(int AValue);
    bool Visible() const { return FVisible; }
    void SetVisible(bool AValue);
    int Tag = 0;
    Qt::Alignment HeaderAlignmentHorz = Qt::AlignLeft;
    Qt::Alignment HeaderAlignmentVert = Qt::AlignVCenter;
    // The value type of the column's values (the records convert to it).
    QString ValueType() const;
    void SetValueType(const QString& AValue);
    // The shared editor of the column (not owned), or its own properties.
    TEditRepositoryItem* RepositoryItem() const { return FRepositoryItem; }
    void SetRepositoryItem(TEditRepositoryItem* AValue);
    TEditRepositoryItem* Properties() const { return FProperties.get(); }
    void SetProperties(const TEditProperties& AValue);
    // The editor that paints and edits the cells: the repository item, else the own
    // properties, else none (the view's plain text).
    TEditRepositoryItem* EditItem() const;
    // The operator may edit the column's cells / focus them with the keys.
    bool OptionsEditing() const { return FEditing; }
    void SetOptionsEditing(bool AValue);
    bool OptionsFocusing = true;
    // Banded views only; a table view lays its columns out in column order.
    const TcxGridBandedColumnPosition& Position() const { return FPosition; }
    void SetPosition(const TcxGridBandedColumnPosition& AValue);

private:
    void ApplyDelegate();

    TcxGridTableView* FView;
    int FIndex;
    QString FCaption;
    int FWidth = 64;
    bool FVisible = true;
    bool FEditing = true;
    TEditRepositoryItem* FRepositoryItem = nullptr;
    std::unique_ptr<TEditRepositoryItem> FProperties;
    TcxGridBandedColumnPosition FPosition;
};

class TcxGridBand {
public:
    TcxGridBand(TcxGridTableView* AView, int AIndex) : FView(AView), FIndex(AIndex) {}

    int Index() const { return FIndex; }
    QString Caption() const { return FCaption; }
    void SetCaption(const QString& AValue);
    // 0: as wide as its widest band row.
    int Width() const { return FWidth; }
    void SetWidth(int AValue);
    bool Visible() const { return FVisible; }
    void SetVisible(bool AValue);
    Qt::Alignment HeaderAlignmentHorz = Qt::AlignHCenter;

private:
    TcxGridTableView* FView;
    int FIndex;
    QString FCaption;
    int FWidth = 0;
    bool FVisible = true;
};

// The colours and font of a cell's editor when it paints.
struct TcxEditViewInfo {
    QColor BackgroundColor;
    QColor TextColor;
    QFont Font;
};

// One data cell as it is about to be painted.
struct TcxGridTableDataCellViewInfo {
    TcxGridTableView* GridView = nullptr;
    TcxGridColumn* Item = nullptr;
    int RecordIndex = -1;
    QModelIndex Index;
    QRect Bounds;         // the cell without its grid lines
    bool Focused = false; // the focused cell of the view
    bool RecordFocused = false;
    bool Selected = false; // drawn with the selection (or inactive) style
    QVariant Value;
    QString Text; // the display text of the value
    TcxEditViewInfo EditViewInfo;

    // Paints the cell as its editor does: the background, then the value, in the colours
    // and font of EditViewInfo.
    void Paint(QPainter& ACanvas) const;
};

// One column header as it is about to be painted.
struct TcxGridColumnHeaderViewInfo {
    TcxGridTableView* GridView = nullptr;
    TcxGridColumn* Column = nullptr;
    QRect Bounds;
    QRect ContentBounds; // inside the header's border
    QString Text;
    Qt::Alignment AlignmentHorz = Qt::AlignLeft;
    Qt::Alignment AlignmentVert = Qt::AlignVCenter;
    QColor BackgroundColor;
    QColor TextColor;
    QFont Font;

    // The header as the view paints it: border, background and caption.
    void Paint(QPainter& ACanvas) const;
};

using TcxGridCustomDrawCellEvent = std::function<void(TcxGridTableView* Sender, QPainter* ACanvas,
                                                      TcxGridTableDataCellViewInfo* AViewInfo, bool& ADone)>;
using TcxGridCustomDrawColumnHeaderEvent = std::function<void(TcxGridTableView* Sender, QPainter* ACanvas,
                                                              TcxGridColumnHeaderViewInfo* AViewInfo, bool& ADone)>;

class TcxGridHeaderSite;
class TcxGridIndicatorSite;

// A table view and the window that shows it (the grid site). It lives in a TcxGrid.
class TcxGridTableView : public QAbstractItemView {
    Q_OBJECT
public:
    explicit TcxGridTableView(TcxGrid* AGrid);
    ~TcxGridTableView() override;

    TcxGrid* Control() const;
    TcxGridDataController* DataController() const { return FDataController; }

    // --- Columns -----------------------------------------------------------------------
    TcxGridColumn* CreateColumn();
    int ColumnCount() const { return static_cast<int>(FColumns.size()); }
    TcxGridColumn* Column(int AIndex) const; // rtl::RangeError outside the columns
    int VisibleColumnCount() const;
    TcxGridColumn* VisibleColumn(int AIndex) const; // in reading order

    // --- Options, styles, events -------------------------------------------------------
    TcxGridTableOptionsView OptionsView;
    TcxGridTableOptionsSelection OptionsSelection;
    TcxGridTableOptionsBehavior OptionsBehavior;
    TcxGridTableOptionsData OptionsData;
    TcxGridTableOptionsCustomize OptionsCustomize;
    TcxGridFilterBox FilterBox;
    TcxGridFixedDataRows FixedDataRows;
    TcxGridTableViewStyles Styles;

    TcxGridCustomDrawCellEvent OnCustomDrawCell;
    TcxGridCustomDrawColumnHeaderEvent OnCustomDrawColumnHeader;
    std::function<void(TcxGridTableView* Sender, TcxGridColumn* AColumn)> OnColumnHeaderClick;
    std::function<void(TcxGridTableView* Sender, int APrevFocusedRecordIndex, int AFocusedRecordIndex)>
        OnFocusedRecordChanged;

    // --- Records and focus ---------------------------------------------------------------
    // -1: no focused record.
    int FocusedRecordIndex() const;
    // -1 (or an index outside the records) leaves no record focused.
    void SetFocusedRecordIndex(int AValue);
    TcxGridColumn* FocusedColumn() const;
    void SetFocusedColumn(TcxGridColumn* AColumn);
    // The first record shown; set within 0 .. the last record that can still be on top.
    int TopRecordIndex() const;
    void SetTopRecordIndex(int AValue);
    void MakeFocusedRecordVisible();
    // Records that fit the window whole (at least 1).
    int VisibleRecordCount() const;

    // --- Updates -----------------------------------------------------------------------------
    // Changes between these two are laid out and drawn once, at the outermost EndUpdate.
    void BeginUpdate();
    void EndUpdate();
    bool IsUpdateLocked() const { return FLockCount > 0; }
    // Applies changed options, styles, columns and bands now (or at the end of an update).
    void Changed();

    // --- Metrics and painting --------------------------------------------------------------
    virtual bool IsBanded() const { return false; }
    int RecordLineCount() const { return Layout().LineCount; }
    int LineHeight() const;           // one line of a record
    int HeaderLineHeight() const;     // one line of the column headers
    int BandHeaderAreaHeight() const; // 0 without shown band headers
    int HeaderAreaHeight() const;     // band headers and column headers; 0 without headers
    // The cell of a record without its grid lines, in the window's (viewport's)
    // coordinates; empty for a hidden column.
    QRect CellBounds(int ARecordIndex, const TcxGridColumn* AColumn) const;
    // A column's header in the header's coordinates; empty for a hidden column.
    QRect HeaderBounds(const TcxGridColumn* AColumn) const;
    QRect BandHeaderBounds(int ABandIndex) const;
    // Paints one cell (through the custom-draw event) as the view does.
    void DrawCell(QPainter& ACanvas, int ARecordIndex, TcxGridColumn* AColumn, const QRect& ABounds);
    void DrawColumnHeader(QPainter& ACanvas, TcxGridColumn* AColumn, const QRect& ABounds);
    // The view information of a cell as DrawCell hands it to the event.
    TcxGridTableDataCellViewInfo CellViewInfo(int ARecordIndex, TcxGridColumn* AColumn, const QRect& ABounds) const;
    TcxGridColumnHeaderViewInfo ColumnHeaderViewInfo(TcxGridColumn* AColumn, const QRect& ABounds) const;
    // Whether the operator may edit the cell now.
    bool CanEditCell(const QModelIndex& AIndex) const;
    // The view or one of its editors has the focus.
    bool IsFocused() const;

    // --- QAbstractItemView -----------------------------------------------------------------
    using QAbstractItemView::edit;
    QRect visualRect(const QModelIndex& index) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    QModelIndex indexAt(const QPoint& point) const override;

protected:
    // The layout's bands and one column's place; a table view has one band in which the
    // columns follow their index.
    virtual std::vector<TcxGridLayoutBand> LayoutBands() const;
    virtual TcxGridLayoutColumn LayoutColumn(const TcxGridColumn& AColumn) const;
    const TcxGridLayout& Layout() const;
    QFont ContentFont() const;
    QFont HeaderFont() const;

    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override;
    int verticalOffset() const override;
    bool isIndexHidden(const QModelIndex& index) const override;
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;
    QRegion visualRegionForSelection(const QItemSelection& selection) const override;
    void updateGeometries() override;
    void paintEvent(QPaintEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    bool viewportEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    friend class TcxGridColumn;
    friend class TcxGridBand;
    friend class TcxGridBandedTableView;
    friend class TcxGridHeaderSite;
    friend class TcxGridIndicatorSite;
    void ColumnsChanged();
    int RecordHeight() const { return LineHeight() * RecordLineCount(); }
    int MaxTopRecordIndex() const;
    QRect CellRectInRecord(const TcxGridColumn* AColumn) const; // the full cell, record at y 0
    void PaintGridLines(QPainter& APainter, const QRect& AFullCell) const;
    int FocusableStep(int AFrom, int AStep) const;
    QColor GridLineColor() const;

    TcxGridDataController* FDataController;
    std::vector<std::unique_ptr<TcxGridColumn>> FColumns;
    TcxGridHeaderSite* FHeader;
    TcxGridIndicatorSite* FIndicator;
    int FLockCount = 0;
    bool FChangedPending = false;
    mutable bool FLayoutValid = false;
    mutable TcxGridLayout FLayout;
    bool FInGeometries = false;
    int FLastFocusedRecord = -1;
    int FPendingColumn = -1;

protected:
    std::vector<std::unique_ptr<TcxGridBand>> FBands; // banded views
};

// A banded table view: columns in bands, records of one to three lines.
class TcxGridBandedTableView : public TcxGridTableView {
    Q_OBJECT
public:
    explicit TcxGridBandedTableView(TcxGrid* AGrid);

    bool IsBanded() const override { return true; }
    TcxGridBand* CreateBand();
    int BandCount() const { return static_cast<int>(FBands.size()); }
    TcxGridBand* Band(int AIndex) const; // rtl::RangeError outside the bands

protected:
    std::vector<TcxGridLayoutBand> LayoutBands() const override;
    TcxGridLayoutColumn LayoutColumn(const TcxGridColumn& AColumn) const override;
};

// The grid control: a window on the screen that shows its active view. The base form
// rescales it through IBandedGridViewSizing (the heights and the column widths by column
// index of its view).
class TcxGrid : public QWidget, public IBandedGridViewSizing {
    Q_OBJECT
public:
    explicit TcxGrid(QWidget* AParent = nullptr);

    TcxGridTableView* ActiveView() const { return FView; }
    TcxLookAndFeel LookAndFeel;

    // IBandedGridViewSizing (nothing without a view).
    int DataRowHeight() const override;
    void SetDataRowHeight(int AValue) override;
    int BandHeaderHeight() const override;
    void SetBandHeaderHeight(int AValue) override;
    int HeaderHeight() const override;
    void SetHeaderHeight(int AValue) override;
    int ColumnCount() const override;
    int ColumnWidth(int AIndex) const override;
    void SetColumnWidth(int AIndex, int AValue) override;
    void BeginUpdate() override;
    void EndUpdate() override;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    friend class TcxGridTableView;
    void SetActiveView(TcxGridTableView* AView);
    QPointer<TcxGridTableView> FView;
};
