#pragma once

#include "ledger/medical/ReadingMedical.h"

// Maps the result set of one medical trial-balance procedure (the reading's query, holding
// the statement and its parameters) onto the account rows from row 61 on, by position: the
// n-th account record lands in row 60 + n, so the result sets of the departments of one
// reading add up row by row. Group codes by layout and business division, names (the
// capital account by the corporate profile), opening and period sums (added to what the
// rows hold), balances, the sub-account breakdown of the standard layout and the sort
// keys. Returns the last row filled (60 for none). An account beyond the last usable row
// (the row before the last of the arrays) raises ELedgerError; database errors pass to
// the reading.
int fnSetKamokuRowsMedical(TReadingMedical& R);
