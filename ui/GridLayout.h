#pragma once

#include <vector>

// Where the cells of one record of a grid view lie. A record is one or more lines high;
// bands stand side by side, and inside a band each column sits on a band row (its line)
// at a place in that row's order, spanning one or more lines downwards. The arithmetic
// is kept apart from the widgets so that it can be checked on its own.

struct TcxGridLayoutBand {
    bool Visible = true;
    int Width = 0; // 0: as wide as its widest row
};

struct TcxGridLayoutColumn {
    bool Visible = true;
    int BandIndex = 0;
    int RowIndex = 0;  // the band row (line) the column starts on
    int ColIndex = 0;  // the column's place in its band row
    int LineCount = 1; // lines it spans downwards
    int Width = 0;
};

struct TcxGridLayoutCell {
    bool Placed = false; // visible, in a visible band
    int Left = 0;        // from the record's left edge
    int Width = 0;
    int Line = 0; // first line within the record
    int LineCount = 1;
};

struct TcxGridLayout {
    std::vector<TcxGridLayoutCell> Cells; // one per column, in column order
    std::vector<int> BandLeft;            // per band; -1 for a hidden band
    std::vector<int> BandWidth;           // per band; 0 for a hidden band
    int Width = 0;                        // all visible bands
    int LineCount = 1;                    // lines of one record (at least 1)
    // The placed columns in reading order: line by line, left to right.
    std::vector<int> VisualOrder;
};

// Lays the columns out. In a band row the columns follow their ColIndex (ties in column
// order), left to right, stepping past any column of an upper row that spans into this
// one; the last column of each row stretches to the band's width (or to the next column
// of an upper row that reaches down into the row). A column whose band
// does not exist or is hidden, or which is itself hidden, is not placed.
TcxGridLayout fnGridLayout(const std::vector<TcxGridLayoutBand>& ABands,
                           const std::vector<TcxGridLayoutColumn>& AColumns);
