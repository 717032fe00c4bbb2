#pragma once

// The total lines and composition ratios of the general balance reading: for every period
// slot the balance-sheet and profit-and-loss lines summed from the account rows, the
// balancing figure of the balance sheet and the ratios; once afterwards the balance-sheet
// lines of the openings.

#include "common/CheckedArray.h"
#include "common/RowRecords.h"
#include "platform/Currency.h"

#include <QStringList>

// The rows of one balance reading and the two rows that the slot totals record for the
// opening totals.
struct TZandakaTotals {
    rtl::DynArray<TBALANCE>& Rows;
    int RetainedRow = 0; // the last account row of group "3340" (0 for none)
    int CapitalRow = 0;  // row 23 for data that is not a corporation, else 0
};

// The total line (1 to 45 of the general layout, or 46) into which an account of group
// AGroup is collected in the balance reading; 0 for none. Both bounds of a range are
// excluded and the first range that holds wins.
int fnZandakaTotalLine(const QString& AGroup);

// Adds (class 1, 3) or subtracts (2, 4) account row AAccount into total row ATotal at slot
// ASlot: TZANDAKA, EZANDAKA, TOUKI_KISHU and, at slot 16, the three openings KAISIZAN_A.
// The total row takes the account's class.
void pcAddToTotalLine(TBALANCE& ATotal, const TBALANCE& AAccount, int ASlot);

// The totals of period slot ASlot (-32 to 16): the account rows collected into their lines,
// the balance-sheet subtotals (a corporation's retained-earnings row, or row 23 of other
// data, takes what balances the sheet), the profit lines, and every row's composition
// ratio against total assets, total liabilities and net assets, or sales. TOUKI_KISHU of
// the total rows is summed afresh in every call, KAISIZAN_A in the call for slot 16. A row
// outside the rows (the layout needs rows up to 46) raises ELedgerError.
void pcZandakaTotalLines(TZandakaTotals& T, int ASlot);

// The balance-sheet subtotals of the openings (TOUKI_KISHU, then KAISIZAN_A 0, 1, 2), with
// the balancing row recorded by the last pcZandakaTotalLines.
void pcZandakaOpeningTotals(TZandakaTotals& T);

// The account rows ("KCODE (group)") whose amounts reach no total line of the balance
// reading: a group in no range, or in a line that a formula fills afresh. The
// retained-earnings group "3340" is not among them.
QStringList fnZandakaUnshownAccounts(const rtl::DynArray<TBALANCE>& ARows);
