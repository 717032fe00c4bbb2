#pragma once

#include "common/CheckedArray.h"
#include "common/RowRecords.h"

#include <QString>

// The balance-and-budget reading of a medical-corporation data set: the current year's
// trial balance, the balances of the two years before and of the periods before the data
// set's own entries, the budgets and actual figures, then the total lines of every period
// slot, of the opening balances and of the budget periods.
//
// SCODE is the facility (the facility group for balance type 5), BCODE the department (the
// department group for balance type 4). ZenkiZeiAtukai 1 takes the tax kind of the
// carried-forward balances from ACCDEF1.KURIKOSI1. A failed trial balance (ELedgerError)
// stops the reading at once; a tax kind other than 0 or 1 is refused with ELedgerError
// before any statement runs; database errors pass to the caller after the snapshot
// transaction was committed, the rows keeping what was read so far.
void pcReadZandakaMedical(rtl::DynArray<TBALANCE>& Rows, rtl::DynArray<TQSORT>& SortKeys, const QString& SCODE,
                          const QString& BCODE, int ZeiKbn, int BalanceType, int LayoutKbn, int BumonHaifu,
                          int JigyoKbn, int YousikiKbn, int ZenkiZeiAtukai);
