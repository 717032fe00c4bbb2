#pragma once

// The statement period calculation of the medical variant: from the rows of a medical
// trial-balance reading, the figures of one range of the sixteen-period year for every account
// and sub-account line, the carried-forward restatement of a later range, the total rows of
// the medical layout, the sign-dependent line names and the composition ratios.

#include "common/CheckedArray.h"
#include "common/RowRecords.h"

#include <QString>

// The message shown for a business-division selector the calculation does not know.
extern const QString kJigyoKbnMessage;

// Computes, in place, WNUM1 (brought forward), WNUM2/WNUM3 (debit/credit movements), WNUM4
// (closing), WNUM5 (ratio) and ZENKI (previous year) of every row for the periods AFirst to
// ALast (1-based), after the preset Kikan (1..4 a quarter, 5 and 6 a half; others keep the
// range) and, for a positive preset, the short-year rule (a range ending after the year's
// last month runs to period 16). SyuukeiKbn 1 brings nothing forward. JigyoKbn chooses the
// group field (2 and 4 GROUPR1, else GROUPM1; a value the calculation does not know is shown
// as an error and grouped by GROUPM1) and the wording of the sign-dependent lines.
//
// A range outside 1 to 16 after the preset and the short-year rule is shown as an error
// message, the work fields are cleared and nothing is computed. Range and overflow errors
// pass on, the rows keeping what was written before.
void pcBalanceSheet_CalcuMedical(rtl::DynArray<TBALANCE>& Rows, int SyuukeiKbn, int Kikan, int AFirst, int ALast,
                                 int JigyoKbn);

// The first account row (from the medical layout's first account row on) whose KCODE is
// AKcode, or 0 when there is none.
int fnFindKamokuRowMedical(const QString& AKcode, const rtl::DynArray<TBALANCE>& Rows);
