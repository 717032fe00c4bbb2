#pragma once

#include "common/CheckedArray.h"
#include "common/RowRecords.h"

#include <QString>

// The trial-balance reading of a medical-corporation data set: clears the rows and keys,
// lays out the total lines (by the whole corporation's or a business division's table of
// total lines), reads the procedure that the layout and scope choose (once per department
// for a department group within a facility, the direct computation for balance type 6),
// computes the statement lines of every period for layout 4 and sorts the keys from entry
// 1. SCODE is the facility (or facility group), BCODE the department (or department group).
//
// An active snapshot transaction is committed first; the reading runs in one it started
// itself and commits it. A tax kind other than 0 or 1 is refused with ELedgerError before
// anything is read. A database error is shown ("試算表読込"), the snapshot rolled back, and
// ELedgerError marked as shown raised, so that no caller takes the half-filled rows for a
// trial balance; any other error is raised after the rollback.
void pcReadSisanhyoMedical(rtl::DynArray<TBALANCE>& ARows, rtl::DynArray<TQSORT>& AKeys, const QString& SCODE,
                           const QString& BCODE, int ZeiKbn, int BalanceType, int LayoutKbn, int YousikiKbn,
                           int BumonHaifu, int JigyoKbn);

// The statement that the reading sends for a layout and scope (empty for none); ABlank
// tells whether the department code is blank.
QString fnSisanhyoMedicalStatement(int ALayoutKbn, int ABalanceType, bool ABlank);
