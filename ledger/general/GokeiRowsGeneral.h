#pragma once

#include "ledger/general/ReadingGeneral.h"

// Lays out the statement's total lines in their rows from the data set's ACCTOTALNAME:
// group codes, names (the financial statements' own names for balance types 10 and 30),
// the balance-sheet or profit-and-loss flag and, for the lines the statement kind shows,
// the sort key. The financial statements hide lines 1180, 1280 and 1380, other kinds row
// 47; a department-scope reading (ABumonScope) of a data set that keeps departments hides
// the balance-sheet lines and the lines 8180 to 8400. A row number outside either array
// raises ELedgerError; database errors pass to the reading.
void pcSetGokeiRowsGeneral(TReadingGeneral& R, bool ABumonScope);
