#pragma once
// The columns of the data lists of the selection dialogs (data selection and shared-drive
// selection): their table, setting them up in a banded view, the sort mark on the header,
// which headers sort and how a row is drawn.
#include <QString>
#include <QWidget>

#include <array>

class QPainter;
class TcxGridBand;
class TcxGridBandedTableView;
struct TBaseFormStyles;
struct TcxGridTableDataCellViewInfo;

// The column order both dialogs share (their own column enumerations keep these numbers).
enum TSentakuListColumn : int {
    slcStatus = 8,
    slcUpdateLock = 7,
    slcNo = 11,
    slcCode = 12,
    slcCloud = 13,
    slcName = 14,
    slcNendo = 15,
    slcKikan = 16,
    slcPath = 17,
    slcVersion = 18,
    slcKyoyu = 19,
    slcLock = 20,
    slcColumnCount = 21
};

struct TSentakuColumnDef {
    const char16_t* caption;
    const char* type;
    bool shown;
    int width;
    Qt::Alignment align;
};

using TSentakuColumns = std::array<TSentakuColumnDef, slcColumnCount>;

// The column table; the dialogs differ only in the widths of the cloud and folder columns and
// in whether the lock column is shown.
TSentakuColumns fnSentakuListColumns(int ACloudWidth, int AFolderWidth, bool ALockShown);

// Creates the hidden band, the main band and the columns of AColumns in AView; returns the
// hidden band. The shown columns go to the main band, read-only, their headers centred.
TcxGridBand* SetupSentakuListColumns(TcxGridBandedTableView* AView, const TSentakuColumns& AColumns);

// Whether a header click sorts by AColumn; ANoSorts says whether the No column sorts too.
bool fnSentakuColumnSortable(int AColumn, bool ANoSorts);

// Puts the plain captions back on the sortable columns and marks the sort column (▲ ascending).
void ShowSentakuSortCaptions(TcxGridBandedTableView* AView, const TSentakuColumns& AColumns, int ASortCol,
                             bool AAscending);

// Draws one cell of a data list: odd/even colours, the focused row, damaged and barred rows,
// the text of the text columns (a child row's No "0" blank). ARightColumn is the last column
// of the row frame.
void DrawSentakuListCell(QWidget* AForm, const TBaseFormStyles& AStyles, TcxGridBandedTableView* AView,
                         QPainter* ACanvas, TcxGridTableDataCellViewInfo* AViewInfo, int ARightColumn, bool& ADone);
