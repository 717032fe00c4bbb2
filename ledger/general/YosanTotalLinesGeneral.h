#pragma once

// The budget and actual-figure total lines of the profit-and-loss statement in the general
// balance reading, one period at a time.

#include "common/CheckedArray.h"
#include "common/RowRecords.h"

#include <QString>

// The profit-and-loss line (1 to 45 of the general layout, or 46) into which the budgets of
// an account of group AGroup are collected; 0 for none. Both bounds of a range are excluded
// and the first range that holds wins.
int fnYosanTotalLine(const QString& AGroup);

// Adds (class 1, 3) or subtracts (2, 4) the five figures of period AP of row ASource (YOSAN,
// the three PROYOSAN series and PROJISSEKI) into row ATarget; any other class changes
// nothing. The target keeps its own class.
void pcAddYosanToTotalLine(TBALANCE& ATarget, const TBALANCE& ASource, int AP);

// The profit-and-loss total lines of the five figures of period AP (1 to 15): the account
// rows collected into their lines, then the income-statement formulas. It adds into the
// lines as they are, so it runs once per period on lines that hold no figures of that
// period yet. A period outside 1 to 15, or rows that do not reach the layout's lines (46 at
// least), raise ELedgerError.
void pcYosanTotalLinesGeneral(rtl::DynArray<TBALANCE>& ARows, int AP);
