#pragma once

// The trial-balance reading of the general variant: chooses the data set's trial-balance
// procedure by layout and scope (or the direct computation for a department group), maps
// its result onto the caller's rows, lays out the total lines, adjusts the keys and names
// of the standard layout and the financial statements, and sorts the keys.

#include "common/CheckedArray.h"
#include "common/RowRecords.h"
#include "platform/Currency.h"

#include <QString>

#include <array>

// The period amounts (1 to 16) of the first account row of group "3340" of a corporation,
// kept by the last reading; the statement calculation clears it after its restatement.
extern std::array<Currency, 17> GROUP3340_EZANDAKA;

// Reads one trial balance into Rows and SortKeys (freshly sized, fnBalanceRecMax entries
// each). LayoutKbn 0 standard, 1 A4, 2 A3, 4 financial statements (BalanceType 10, 20, 30
// the form); layout 3, any other layout and balance type 5 read nothing. BalanceType 6
// reads a department group straight from the tables.
//
// An active snapshot transaction is committed and a new one started; it is committed at
// the end. The external layouts' repeated captions are blanked before, in a short write
// transaction of their own. A database error is shown once ("試算表読込"), the snapshot is
// rolled back and ELedgerError marked as already shown is raised, so that no caller takes
// the half-filled, unsorted rows for a trial balance. Any other error rolls back and
// passes on.
void pcReadSisanhyoGeneral(rtl::DynArray<TBALANCE>& Rows, rtl::DynArray<TQSORT>& SortKeys, const QString& SCODE,
                           const QString& BCODE, int ZeiKbn, int BalanceType, int LayoutKbn, int YousikiKbn,
                           int BumonHaifu, int ZenkiZeiAtukai);

// The statement text that a reading sends for a layout and scope ("" for none); ABlankBcode
// tells the whole company from one department's totals for balance type 0.
QString fnSisanhyoStatementGeneral(int LayoutKbn, int BalanceType, bool ABlankBcode);

// Blanks the caption (KNAME1) of every line of the A4 (LayoutKbn 1) or A3 (2) layout that
// carries exactly one account in use whose name repeats an account name of such lines, in
// a write transaction of its own on the data set's database, committed at once. A lock
// conflict (or any database error) rolls it back, leaving every caption as it was, and is
// raised.
void pcBlankExternalCaptions(int LayoutKbn);
