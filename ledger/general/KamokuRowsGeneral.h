#pragma once

#include "ledger/general/ReadingGeneral.h"

// Maps the result set of one trial-balance procedure (the reading's query, holding the
// statement and its parameters) onto the account rows of the general variant, from
// KAMOKU_STARTNUM on: codes, names, class, layout line, opening and period sums (added to
// what the rows hold, so the result sets of several departments add up), balances, the
// sub-account breakdown of the standard layout, the previous year and the restated
// periods of the financial statements, and the sort keys. For the financial statements
// (AKessan) and the balance reading's form (ABalanceForm) of a corporation the notes are
// offset when the system asks for it. Returns the last row filled (KAMOKU_STARTNUM - 1
// for none). More accounts than rows raise ELedgerError; database errors pass to the
// reading.
int fnSetKamokuRowsGeneral(TReadingGeneral& R, bool AKessan, bool ABalanceForm);

// The number of period slots of the sixteen-period year before the slot of a start
// month (1 -> 0, 4 -> 4, 12 -> 14); 0 for a month outside 1 to 12.
int fnKikanCountBefore(int AMonth);
