#pragma once

// The direct balance reading: past balances, budgets and actual figures added to the
// caller's rows straight from the balance tables, in place of the balance and budget
// procedures, for the scope of a department group.

#include "common/CheckedArray.h"
#include "common/RowRecords.h"

// Adds into the rows (built by the calling balance reading, never created or renamed here)
// the past balances (KAKOZAN), the budgets and actual figures (KAMOKU_MS) of the setting's
// scope. With department allocation (BumonHaifu 1, balance type 6) the figures the passes
// supply are cleared after the first pass and summed again by one pass per branch that keeps
// departments and per department of the group, the common department "00" sharing its past
// balances out by its allocation ratios. SortKeys is neither read nor changed. The setting
// is the caller's copy.
//
// A tax kind other than 0 or 1 or a layout outside 0 to 4 is refused with ELedgerError
// before anything is read; a year outside 0 to 2 or a period outside 1 to 16 is an
// ELedgerError too; database errors pass to the caller. The snapshot transaction is started,
// and then committed, only when it was not active.
void pcReadZandakaDirect(rtl::DynArray<TBALANCE>& Rows, rtl::DynArray<TQSORT>& SortKeys,
                         TCalcSisanhyoSettingRec ASetting);
