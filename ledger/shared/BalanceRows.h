#pragma once

#include "common/CheckedArray.h"
#include "common/RowRecords.h"
#include "platform/Currency.h"

#include <QString>

// The row arrays of the balance engine. A caller owns an array of balance rows and an
// array of sort keys, both fnBalanceRecMax entries long; a reading clears them, gives one
// row to every total line and account it shows, keys those rows and sorts the keys. Every
// routine checks its indexes against both arrays: an index outside raises a range error
// (ELedgerError, the engine's one error type, or the array's own rtl::RangeError).
//
// The readings expect freshly sized arrays (every row zeroed, no breakdown lines), as the
// accounting-data loader makes them before each reading: pcInitBalanceRecs clears only the
// fields a reading fills, and leaves the work fields of the layout look-ups (WMSTREC,
// WSUBREC, WCNT) and the comparison figures as they were.

// The high key: it sorts after every code, so a row that keeps it is not shown and
// gathers at the end of the sorted range.
inline const QString HIGH_KEY = QStringLiteral(u"ﾟ");

// The rounding mode of fnRoundTax (and fnHasuuSyori) that the engine's statement
// calculations ask for when they round a ratio up: the common library's mode 2 adds one
// unit whenever a fraction remains, away from zero, which is the rounding the engine's
// sub-line ratios need even though the engine's own numbering of the modes calls it 1.
inline constexpr int KOUSEI_ROUND_UP_MODE = 2;
// The mode that truncates toward zero (the same number in both numberings).
inline constexpr int TRUNCATE_MODE = 0;

// 700 rows for the medical variant (AccInf.ZaimuDataType 1), 500 otherwise; read afresh on
// every call.
int fnBalanceRecMax();

// Clears every row (pcClearBalanceRec) and sets every key i to the high key with Rec i, in
// ascending order; a key array shorter than the row array raises ELedgerError at the
// first missing key, after the rows before it were cleared.
void pcInitBalanceRecs(rtl::DynArray<TBALANCE>& Rows, rtl::DynArray<TQSORT>& SortKeys);

// Clears the codes, names, amounts and period arrays of one row that a reading fills.
// Untouched: the class and layout fields of the facility, department and account parts
// (SCLASNAME, ACCCLAS, SUBCLAS, SADD, SNUMBER, CLASBOOL, CLASLOCK, CFCODE, EXT2_A4 to
// EXT4_A3, EXTER1 to EXTER4, HOJBAN, ZEIRITUKBN), the breakdown lines (neither released nor
// shortened), WMSTREC, WSUBREC, WCNT, ZENKI, ZENKI_KOUSEI, SAGAKU, ZENKIHI and REFER.
void pcClearBalanceRec(TBALANCE& Row);

// A ratio as a percentage with one decimal, half away from zero (0.12345 -> 12.3,
// -0.0625 -> -6.3). A ratio whose percentage does not fit an amount raises
// rtl::OverflowError; so does a ratio that is not a number.
Currency fnRoundKouseiRatio(double Ratio);
