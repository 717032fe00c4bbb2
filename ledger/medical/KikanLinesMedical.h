#pragma once

#include "common/CheckedArray.h"
#include "common/RowRecords.h"
#include "platform/Currency.h"

// The total lines of the medical statement (rows 1 to 53) for one slot of the period
// arrays, from the account rows (61 to the last row), and the composition ratio of every
// row against the total of its section.

// Totals the bands of accounts between consecutive total lines (by GROUPR1 for business
// divisions 2 and 4, else GROUPM1), applies the statement formulas and sets KOUSEI[p] of
// every row whose section total is not 0. Slot 16 also totals the openings KAISIZAN_A.
// A slot outside the period arrays or fewer than 61 rows raise a range error.
void pcCalcKikanLinesMedical(rtl::DynArray<TBALANCE>& ARows, int p, int AJigyoKbn);

// The ratio unchanged when it lies between -999.0 and 9,999.0 (both included), else 0.
Currency fnKouseiLimit(Currency AValue);
