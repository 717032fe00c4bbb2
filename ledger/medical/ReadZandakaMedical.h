#pragma once

#include "common/CheckedArray.h"
#include "common/RowRecords.h"

#include <QString>

#include <functional>

// The balance-and-budget reading of a medical-corporation data set: the current year's
// trial balance, the balances of the two years before and of the periods before the data
// set's own entries, the budgets and actual figures, then the total lines of every period
// slot, of the opening balances and of the budget periods.
//
// SCODE is the facility (the facility group for balance type 5), BCODE the department (the
// department group for balance type 4). ZenkiZeiAtukai 1 takes the tax kind of the
// carried-forward balances from ACCDEF1.KURIKOSI1. A failed trial balance (ELedgerError)
// stops the reading at once; a carried-forward tax kind other than 0 or 1 is refused with
// ELedgerError before any balance or budget statement runs; database errors and a year
// outside 0 to 2 in a result set pass to the caller after the snapshot transaction was
// committed, the rows keeping what was read so far and no totals computed.
void pcReadZandakaMedical(rtl::DynArray<TBALANCE>& Rows, rtl::DynArray<TQSORT>& SortKeys, const QString& SCODE,
                          const QString& BCODE, int ZeiKbn, int BalanceType, int LayoutKbn, int BumonHaifu,
                          int JigyoKbn, int YousikiKbn, int ZenkiZeiAtukai);

// The balance-sheet formulas of the opening balances: on TOUKI_KISHU of the total lines,
// then on KAISIZAN_A entries 0, 1 and 2. Fewer than 25 rows raise a range error.
void pcOpeningTotalsMedical(rtl::DynArray<TBALANCE>& Rows);

// The direct balance reading that balance type 6 uses in place of the procedures.
using TZandakaDirectReader =
    std::function<void(rtl::DynArray<TBALANCE>&, rtl::DynArray<TQSORT>&, TCalcSisanhyoSettingRec)>;
// Replaces it (tests hand in a double); an empty reader restores the engine's own. Returns
// the one it replaced.
TZandakaDirectReader installZandakaDirectReaderMedical(TZandakaDirectReader AReader);
