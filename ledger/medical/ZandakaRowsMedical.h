#pragma once

#include "common/CheckedArray.h"
#include "common/RowRecords.h"

#include <QString>

namespace fb {
class Query;
}

// The row readers of the medical balance-and-budget reading: each opens the statement the
// reading has placed in its query (a past-year balance or a budget procedure) and adds the
// records into the rows, account rows from row 61, a record of an unknown account or form
// line into row 0 (without a sub-account line).

// The state one balance-and-budget reading shares with its readers.
struct TMedicalZandakaReading {
    rtl::DynArray<TBALANCE>& Rows;
    fb::Query& Query;
    int LayoutKbn = 0; // 0 standard (account and sub-account codes), else form lines (KGROUP, SUBREC)
    int JigyoKbn = 0;  // business division: 2 and 4 find form lines by GROUPR2, others by GROUPM2
    // The current-year openings (TOUKI_KISHU) are cleared by the first balance statement of a
    // reading only, so that the statements of a department group add up.
    bool ToukiKishuCleared = false;
};

// The first account row whose KCODE is ACode (from row 61), or 0.
int fnKamokuRowIndexMedical(const TMedicalZandakaReading& R, const QString& ACode);
// The first account row whose form line (GROUPR2 for divisions 2 and 4, else GROUPM2) is
// AGroup with sub-record ASubRec, or 0.
int fnGroupRowIndexMedical(const TMedicalZandakaReading& R, const QString& AGroup, int ASubRec);
// The first sub-account line of row ARow with code AHojo, or -1.
int fnHojoIndexMedical(const TMedicalZandakaReading& R, int ARow, const QString& AHojo);

// Reads a past-year balance result set (NENDO, KISHU, ZAN01 to ZAN16): the current year's
// periods before the data set's first month of entries (AccInf.KAISINO), the previous year
// (slots -15 to 0) and the year before (-31 to -16, opening in TZANDAKA[-32]); openings in
// KAISIZAN_A and TOUKI_KISHU. Then shortens the rows' earlier years that had fewer than
// sixteen period slots. A NENDO outside 0 to 2 raises ELedgerError before any of its record
// is added; database errors pass to the caller, the rows keeping what was added.
void pcReadKanendoRowsMedical(TMedicalZandakaReading& R);

// Reads a budget result set: YOSAN01 to YOSAN15, and in the standard layout the two further
// budget series and the actual figures (JISSEKI, JKUBUN) of the periods, each closing period
// folded into the month before it.
void pcReadYosanRowsMedical(TMedicalZandakaReading& R);

// The budget total lines (rows 1 to 53) of period AP from the account rows: band sums by
// GROUPM1 between consecutive total lines, then the income-statement formulas, on YOSAN,
// the three PROYOSAN series and PROJISSEKI. Fewer than 54 rows raise a range error.
void pcYosanTotalLinesMedical(rtl::DynArray<TBALANCE>& Rows, int AP);
