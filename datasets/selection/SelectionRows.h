#pragma once
// The rows of a selection list: the entries as the data list delivers them, the rows the
// grid shows of them, and the way from a grid row back to its entry.

#include "data/DataListRec.h"
#include "datasets/lists/DataSentakuListCtl.h"

#include <QString>

#include <vector>

class TcxGridBandedTableView;

// The hidden columns every selection list carries first: from them a row finds its entry.
enum TSelectionRowColumn : int {
    srcRec = 0,    // the entry's number
    srcKind = 1,   // consolidation kind of the row (10 a child row)
    srcParent = 2, // index of the row's parent entry in the list
    srcChild = 3,  // index of the row among its parent's children (0 on a parent row)
};

// The entries of the list, its child list and the displayed entries (indexes into the
// entries, in display order), with the grid that shows them. Both selection dialogs keep
// theirs in one of these; the operations' views read and change the rows through it.
// User-interface thread only.
class TSelectionRows {
public:
    // The grid whose hidden columns name the rows' entries (set once the grid is made).
    void SetGrid(TcxGridBandedTableView* AGrid) { FGrid = AGrid; }

    TDataSentakuRecArray& List() { return FList; }
    const TDataSentakuRecArray& List() const { return FList; }
    TDataListArray& Children() { return FChildren; }
    std::vector<int>& Output() { return FOutput; }
    const std::vector<int>& Output() const { return FOutput; }

    int Count() const;
    int Value(int ARow, int AColumn) const;
    QString Text(int ARow, int AColumn) const;
    // True when the row names an entry (and child) of the list as it is now.
    bool InList(int ARow) const;
    // The entry of the row's parent (the row's own entry on a parent row).
    TDataSentakuRec& ParentEntry(int ARow);
    const TDataSentakuRec& ParentEntry(int ARow) const;
    // The row's own entry: a child row's child, any other row its parent's data.
    TDataListRec& Entry(int ARow);
    const TDataListRec& Entry(int ARow) const;

private:
    TcxGridBandedTableView* FGrid = nullptr;
    TDataSentakuRecArray FList;
    TDataListArray FChildren;
    std::vector<int> FOutput;
};
