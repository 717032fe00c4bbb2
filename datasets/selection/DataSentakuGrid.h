#pragma once
// The data list of the data-selection dialog as its grid shows it.

#include "data/DataInfomationRec.h"
#include "data/DataListRec.h"
#include "datasets/lists/DataKensakuRec.h"
#include "datasets/selection/SelectionRows.h"
#include "datasets/selection/SentakuListColumns.h"

#include <QString>

#include <functional>

// The columns of the data list. Columns 0 to 10 are hidden and carry the row model (the
// way from a row to its data-list entry and the row's states); 11 to 20 are shown. A
// column's index is also its Tag.
enum TDataSentakuColumn : int {
    dscRec = 0,        // the entry's Rec
    dscGassan = 1,     // consolidation kind (10 a child row)
    dscParent = 2,     // index of the parent entry in the list
    dscChild = 3,      // index in the parent's ChildData (0 for a parent row)
    dscDataVer = 4,    // "major.minor.revision"
    dscKyoyuLock = 5,  // the shared copy is taken
    dscDataLock = 6,   // operator number of a data-list lock
    dscUpdateLock = 7, // barred from updating and in need of an update
    dscStatus = 8,     // 1 damaged
    dscReadOnly = 9,
    dscNameBlank = 10, // 1 when the shown name is blank
    dscNo = 11,
    dscCode = 12,
    dscCloud = 13,
    dscName = 14,
    dscNendo = 15,
    dscKikan = 16,
    dscPath = 17,
    dscVersion = 18,
    dscKyoyu = 19, // 0 shows the share picture
    dscLock = 20,  // 1 shows the lock picture
    dscColumnCount = 21
};

class TDataInfomation;
class TDataSentakuListCtl;
class TcxGridBandedTableView;

// The rows of the data-selection dialog's list: from a grid row to its entry, folder,
// parent row and shared-copy state; the displayed entries shown with their children's rows;
// a row brought into line with its data folder. What a refresh reads and writes is the
// operations' (DataListEntry); this shows it. User-interface thread only.
class TDataSentakuGrid {
public:
    // The list's columns: 0 to 10 hidden, carrying the row model; 11 to 20 shown.
    static const TSentakuColumns& Columns();

    // ALast: the information a refresh read last (the dialog's).
    TDataSentakuGrid(TSelectionRows& ARows, TDataSentakuListCtl& AList, TDataInfomation& AInfo,
                     TDataInfomationRec& ALast);
    // The grid, once made, and whether a data set of a version needs the data update it is
    // barred from (the update-lock cell).
    void SetView(TcxGridBandedTableView* AView, std::function<bool(const QString&)> ANeedsUpdate);

    // --- A row and its entry -----------------------------------------------------------------
    // The focused row, or -1 when no row is focused.
    int FocusedRow() const;
    // The row's entry (a copy); with EntryOf its parent's index in the list too.
    TDataListRec Entry(int ARow) const;
    TDataListRec EntryOf(int ARow, int& AParent) const;
    // The data folder of a row: the entry's folder without a trailing delimiter, or for a
    // data set of the shared drive its local working folder.
    QString DataPath(int ARow) const;
    // The parent row of a child row (a parent row itself).
    int ParentRow(int ARow) const;
    // 0 not on the shared drive, 1 stored there, 2 taken by this computer.
    int SharedState(int ARow) const;
    // A folder as the list shows it (the application-data folder as "~").
    QString DisplayPath(const QString& APath) const;

    // --- Showing ---------------------------------------------------------------------------
    // Every displayed entry, the captions marking the list's sort; the first row focused.
    void ShowAll(const TDataListOrder& AOrder);
    // The row's entry shown again, with its children's rows made anew.
    void ShowRow(int ARow);
    // The children's rows of the row's parent taken out of the grid (the child list's
    // records and folders are the operations' to remove).
    void RemoveChildRows(int ARow);
    // The children of the row's parent named by their numbers.
    void NameChildren(int ARow);
    // The row's entry brought into line with its data folder and shown again; a damaged one
    // only shows its state.
    void RefreshRow(int ARow);
    // Whether the row's data set is barred from updating; with AExec the data-version gate
    // is asked again whether it needs the update, and the row's cell shows its answer.
    bool CheckDataUpdate(int ARow, bool AExec);

private:
    // The parent's position in the displayed entries.
    int OutputIndex(int ARow) const;
    // The displayed entry AIndex shown in row FSelRow, its children's rows after it.
    void ShowEntry(int AIndex);
    void SetGridRow(int ARow, const TDataListRec& AData);
    void DeleteChildRows(int AParent);

    TSelectionRows& FRows;
    TDataSentakuListCtl& FList;
    TDataInfomation& FInfo;
    TDataInfomationRec& FLast;
    TcxGridBandedTableView* FView = nullptr;
    std::function<bool(const QString&)> FNeedsUpdate;
    // The row being filled and its parent's position among the displayed entries.
    int FSelRow = 0;
    int FSelOutIndex = 0;
};
