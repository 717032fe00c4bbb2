#pragma once

// The balance-and-budget reading of the general variant: the current year's trial balance,
// the balances of the two previous years and of the current periods before entries start,
// the budgets and actual figures, and from them the total lines, ratios, opening totals and
// budget total lines of the statement.

#include "common/CheckedArray.h"
#include "common/RowRecords.h"

#include <QString>

// Reads into Rows and SortKeys (freshly sized, fnBalanceRecMax entries each) for one scope:
// BalanceType 0 the whole company (with a department code that is not blank, the department
// totals), 1 a branch group (SCODE), 2 a branch (SCODE), 3 a department (SCODE, BCODE), 4 a
// department group (BCODE names the group; its departments are read one after the other), 6
// a department group straight from the tables; 5 and any other value read no past balance
// or budget but still compute the totals. LayoutKbn 0 standard, 1 A4, 2 A3.
//
// The trial balance comes first (statement kind 3 with KurikosiMode 1, else 2). With
// KurikosiMode 1 the data set's carry-forward setting (ACCDEF1.KURIKOSI1) then chooses the
// tax kind of the past balances and budgets: 1 when it is 1, 0 otherwise. The codes and
// numbers are bound to the statements, never written into their text.
//
// A tax kind other than 0 or 1 is refused with ELedgerError before anything is read. A
// failed trial balance (already shown to the operator) stops the reading at once: nothing
// is added to its half-read rows. Any later error passes on after the snapshot transaction
// has been committed; the rows keep what was filled before it.
void pcReadZandakaGeneral(rtl::DynArray<TBALANCE>& Rows, rtl::DynArray<TQSORT>& SortKeys, const QString& SCODE,
                          const QString& BCODE, int ZeiKbn, int BalanceType, int LayoutKbn, int BumonHaifu,
                          int KurikosiMode);

// The past-balance (ABudget false) or budget statement of a layout and scope, with the
// parameters it names (:TAX, :SCODE, :SITENGROUP, :BCODE, :HAIBUN); empty when the layout has
// no such procedure. ABlankBcode tells the whole company from the department totals for
// balance type 0.
QString fnZandakaStatementGeneral(int LayoutKbn, int BalanceType, bool ABlankBcode, bool ABudget);
