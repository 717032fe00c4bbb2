#pragma once
// The plain procedures that give every grid of the program one look and behaviour.

#include "ui/GridView.h"

#include <QColor>
#include <QFlags>
#include <QString>

#include <array>
#include <optional>

class QPainter;
class QWidget;

// The plain procedures that give the grids of the screens one look and behaviour: the
// standard set-up of a view, the painting of cells and headers with the system's colours
// and focus frame, the unbound record helpers and the focus helpers.

// The drawing instructions a screen's custom-draw handler passes to the painting
// procedures.
struct TcxDrawCellInfo {
    QWidget* SenderForm = nullptr;
    bool IsCallBaseEvent = true; // false: the procedure does nothing and the view paints the cell
    int MeisaiCnt = 1;           // band rows (lines) per record: 1, 2 or 3
    bool IsRowSelect = false;    // for the caller
    bool IsEnabled = true;       // false draws the text grey
    bool IsInactive = true;      // for the caller
    QColor BackColor = QColor(Qt::black);
    QColor TextColor = QColor(Qt::black);
    QColor FrameColor = QColor(Qt::black);
    bool IsDwawText = false; // draw Text even when it is empty
    QString Text;            // drawn in a cell of a plain editor
    // Where a Text too long for its cell gives way: at the right, or in the middle for
    // names whose end tells them apart (a copy's 「～コピー」, a folder's last part).
    Qt::TextElideMode Elide = Qt::ElideRight;
    // For each band row of a record (element 0 is the first row), the column index (the
    // column's index in the view, not its visible place) of the leftmost and of the
    // rightmost cell of the focused record's frame; -1 = none.
    std::array<int, 3> ColIndexLeft{-1, -1, -1};
    std::array<int, 3> ColIndexRight{-1, -1, -1};
};

enum TcxBorder : unsigned { bLeft = 1, bTop = 2, bRight = 4, bBottom = 8 };
Q_DECLARE_FLAGS(TcxBorders, TcxBorder)
Q_DECLARE_OPERATORS_FOR_FLAGS(TcxBorders)

// The standard look and behaviour of a grid view and the data module's styles (no styles
// without a data module). With ACellSelect the operator selects (and edits) single cells,
// else whole records; without AUseOddEven the records are not striped; a positive odd
// ARowOffset swaps the odd and even styles.
void SetupBandedGridView(TcxGridTableView* AView, bool ACellSelect = false, bool AUseOddEven = true,
                         int ARowOffset = 0);

void InitDrawCellInfo(QWidget* AForm, TcxDrawCellInfo& AInfo);

// Paints one data cell from the drawing instructions and sets ADone (nothing, and ADone
// unchanged, when IsCallBaseEvent is false): the text red for a negative amount in a
// "Currency", "Float" or "Integer" column, grey in a disabled grid (whose focus frame then
// takes the background colour) or when IsEnabled is false; the editor paints the value;
// a plain editor draws Text over it when it is given; then the 3-pixel focus frame.
void CustomDrawGridCell(TcxGridTableView* Sender, QPainter* ACanvas, TcxGridTableDataCellViewInfo* AViewInfo,
                        const TcxDrawCellInfo& ADrawInfo, bool& ADone);
// Paints one column header: the content filled with BackColor, the caption in TextColor
// (grey in a disabled grid).
void CustomDrawGridHeader(TcxGridTableView* Sender, QPainter* ACanvas, TcxGridColumnHeaderViewInfo* AViewInfo,
                          const TcxDrawCellInfo& ADrawInfo, bool& ADone);

// The sides of the focus frame of one cell (the frame rules of CustomDrawGridCell): with
// cell selection the focused cell is boxed; with record selection the cells of the
// focused record are framed between the columns the drawing instructions name, band row
// by band row. ABandRow is the cell's band row (0 first; -1 for none), ALineCount the
// lines its column spans. A MeisaiCnt outside 1..3 raises rtl::RangeError when the frame
// of a focused record is worked out.
TcxBorders fnGridCellFrameBorders(const TcxDrawCellInfo& AInfo, bool ACellSelect, bool ACellFocused,
                                  bool ARecordFocused, int AColIndex, int ABandRow, int ALineCount);

// Deletes every record (inside one update when AUpdate); no record is focused afterwards.
void ClearGridRecords(TcxGridTableView* AView, bool AUpdate = true);
// Appends a record (ARecordIndex -1) or takes ARecordIndex into edit, and gives every
// column the default of its value type: 0 for "Integer", "Currency", "DateTime" and
// "Date", an empty text for "String" and "WideString", false for "Boolean" (other types
// keep their value). Posts when APost. The record's index.
int InitGridRecord(TcxGridTableView* AView, int ARecordIndex, bool APost);
int AppendGridRecord(TcxGridTableView* AView, bool APost = true);

// The grid whose view (or an editor of it, or a control inside such an editor) has the
// focus; nullptr otherwise.
TcxGrid* GetActiveGrid();

// Focuses a record: nothing for an empty view; the first visible column whose tag equals
// ATag (when ATag >= 0) gets the focus; the record index is clamped to the last record
// and focused when it is 0 or more; then the top record by ATopOffset (below).
void FocusGridRecord(TcxGridTableView* AView, int ARecordIndex, int ATag, int ATopOffset);
// The top record FocusGridRecord sets: an offset below -1 counts as -1; -1 with a focused
// record only brings that record into view (no value); 0, or -1 without a focused record,
// puts the record on top; a positive offset of at least ARecordCount - 1 counts as 0; any
// other offset puts the record that many places below the top.
std::optional<int> fnFocusGridTopRecord(int ARecordIndex, int ATopOffset, int ARecordCount, bool AHasFocusedRecord);
