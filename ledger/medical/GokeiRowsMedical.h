#pragma once

#include "ledger/medical/ReadingMedical.h"

// The total lines of the medical layout in rows 0 to 60, from the data set's ACCTOTALNAME,
// and the keys of the business-division lines (rows 26, 28, 30, 31 for divisions 8, 4, 2,
// 1, row 32 for all divisions together) by the facilities that exist.

// Fills the total lines that the business-division selector chooses (1, 2, 4, 8 one
// division; any other value the whole-corporation statement, bit 16; 0 and 255 also
// word the names for the whole corporation), keys those that the statement kind shows,
// names "3180" by the corporate profile, fixes the codes of rows 18, 32 and 39 and, with
// AHide, hides rows 46 to 53. Statement kind 2 hides entry 1. Runs on a query of its own;
// a row outside either array raises ELedgerError, database errors pass to the reading.
void pcSetGokeiRowsMedical(rtl::DynArray<TBALANCE>& ARows, rtl::DynArray<TQSORT>& AKeys, int AJigyo, int AKind,
                           bool AHide);

// AKey when a facility of business division ADivision exists (within facility group
// AGroup for the second form), else the high key. Run on the reading's query.
QString fnJigyoRowKey(TReadingMedical& R, int ADivision, const QString& AKey);
QString fnJigyoRowKeyInGroup(TReadingMedical& R, int ADivision, const QString& AGroup, const QString& AKey);
// The key of entry 32 when at least two of the entries 26, 28, 30 and 31 are shown, else
// the high key.
QString fnJigyoTotalRowKey(const rtl::DynArray<TQSORT>& AKeys);
