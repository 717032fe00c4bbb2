#pragma once

#include "common/CheckedArray.h"
#include "common/RowRecords.h"

// The direct trial balance: fills the caller's rows and keys (sized and cleared by the
// reading) straight from the balance tables for a department group, in place of the
// trial-balance procedures. One build pass over the whole group; with department
// allocation (BumonHaifu 1, balance type 6) the figures are then cleared and summed again
// by one accumulate pass per branch that keeps departments (SISETUMST.BUMEX 1) and per
// department of the group, so that every row holds the sum over all branch and
// department pairs. Returns the build pass's last row (the first account row minus one
// for none).
//
// A tax kind other than 0 or 1 is refused with ELedgerError before anything is read;
// range errors of the passes are ELedgerError too; database errors pass to the caller.
// The snapshot transaction is started, and then committed, only when it was not active;
// on an error one started here is rolled back.
int pcReadSisanhyoDirect(rtl::DynArray<TBALANCE>& Rows, rtl::DynArray<TQSORT>& SortKeys,
                         TCalcSisanhyoSettingRec ASetting);
