#pragma once

// What the routines of one general trial-balance reading share.

#include "common/CheckedArray.h"
#include "common/RowRecords.h"

#include <map>

namespace fb {
class Query;
}

// The state that the routines of one trial-balance reading of the general variant share:
// the caller's rows and keys, the reading's query (bound to the data set's snapshot
// transaction) and the reading's arguments. The reading owns the query; the routines set
// its text and close it when they are done.
struct TReadingGeneral {
    rtl::DynArray<TBALANCE>& Rows;
    rtl::DynArray<TQSORT>& SortKeys;
    fb::Query& Query;
    int LayoutKbn = 0;   // 0 standard, 1 A4, 2 A3, 3 and 4 financial-statement layouts
    int BalanceType = 0; // scope; 10, 20, 30 the financial-statement forms
    int YousikiKbn = 0;  // statement kind: 1 financial statements, 2 trial balance, 3 balance reading
    // A department group's own parts of accounts that a department gives no breakdown, by row
    // (kept only when KeepOwnParts is set).
    bool KeepOwnParts = false;
    std::map<int, THOJOUTIWAKE> OwnParts;
};

// Both arrays must hold index i, else ELedgerError (a range error); a reading checks a row before it
// writes any of it.
void checkRowAndKey(const TReadingGeneral& R, int i);
