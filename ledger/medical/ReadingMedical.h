#pragma once

// What the routines of one medical trial-balance reading share.

#include "common/CheckedArray.h"
#include "common/RowRecords.h"

#include <map>

namespace fb {
class Query;
}

// The state that the routines of one trial-balance reading of the medical variant share:
// the caller's rows and keys, the reading's query (bound to the data set's snapshot
// transaction; it also carries the facility counts of the business-division lines) and
// the layout and business division of the reading.
struct TReadingMedical {
    rtl::DynArray<TBALANCE>& Rows;
    rtl::DynArray<TQSORT>& SortKeys;
    fb::Query& Query;
    int LayoutKbn = 0; // 0 standard, 1 A4, 2 A3, 3 and 4 financial-statement layouts
    int JigyoKbn = 0;  // business division: 1, 2, 4, 8 one division, 0 none
    // A department group's own parts of accounts that a department gives no breakdown, by row
    // (kept only when KeepOwnParts is set).
    bool KeepOwnParts = false;
    std::map<int, THOJOUTIWAKE> OwnParts;
};

// The first account row of the medical layout; rows 0 to 60 are total lines.
inline constexpr int MEDICAL_FIRST_ACCOUNT_ROW = 61;

// Both arrays must hold index i, else ELedgerError (a range error).
void checkMedicalRowAndKey(const rtl::DynArray<TBALANCE>& ARows, const rtl::DynArray<TQSORT>& AKeys, int i,
                           const QString& AContext);
