#pragma once

// The statement period calculation of the general variant: from the rows of a trial-balance
// reading, the figures of one range of the sixteen-period year for every account and
// sub-account line, the total lines, the profit lines' names, the composition ratios and,
// for data whose entries start after the first period, the restated openings.

#include "common/CheckedArray.h"
#include "common/RowRecords.h"
#include "platform/Currency.h"

#include <QString>

// Computes, in place, WNUM1 (brought forward), WNUM2/WNUM3 (debit/credit movements),
// WNUM4 (closing), WNUM5 (ratio) and ZENKI (previous year) of every row for the periods
// AFirst to ALast (1-based), after the preset Kikan (1..4 a quarter, 5 and 6 a half, 7 the
// financial statements; others keep the range). SyuukeiKbn 1 brings nothing forward.
// WCNT of a total line grows by one for every account added into it.
//
// A range outside 1 to 16 after the preset is shown as an error message, the work fields
// are cleared and nothing is computed. Range and overflow errors pass on; a database error
// of the name look-up is reported (tag "pcBalanceSheet_Calcu") and passes on.
void pcBalanceSheet_Calcu(rtl::DynArray<TBALANCE>& Rows, int SyuukeiKbn, int Kikan, int AFirst, int ALast);

// Adds one account row into a total row: WCNT, movements, the account's class, and
// brought-forward, closing and previous-year amounts signed by that class.
void pcAddWnumToTotalLine(TBALANCE& ATotal, const TBALANCE& AAccount);

// A profit line's name from ACCTOTALNAME: PLUSNAME or, when the group's MODIFY is 1 and the
// amount negative, MINUSNAME (with "金額" when the system asks for it); the current name
// when the group has no row. Runs in the data set's default transaction as it finds it.
QString fnTotalLineName(const QString& AGroup, const QString& AName, Currency AAmount);
