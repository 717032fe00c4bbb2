#pragma once

// The row readers of the general balance reading: past balances (the SP_KANENDO
// procedures) and budgets with actual figures (the SP_YOSAN procedures) added into the rows
// that the reading's trial balance built, and the look-ups that find a record's row and
// sub-account line.

#include "common/CheckedArray.h"
#include "common/RowRecords.h"

#include <QString>

namespace fb {
class Query;
}

// What the routines of one balance reading of the general variant share: the caller's rows,
// the reading's query (bound to the data set's snapshot transaction, its statement and
// parameters set by the reading) and the reading's layout (0 standard: records carry KCODE
// and HCODE; others: records carry the layout line's KGROUP and SUBREC).
struct TZandakaReading {
    rtl::DynArray<TBALANCE>& Rows;
    fb::Query& Query;
    int LayoutKbn = 0;
};

// The first account row (from KAMOKU_STARTNUM) whose account code is AKcode; 0 for none.
int fnKamokuRowIndexGeneral(const TZandakaReading& R, const QString& AKcode);
// The first account row whose group (GROUPM2) is AGroup and whose WSUBREC is ASubRec; 0 for
// none.
int fnGroupRowIndexGeneral(const TZandakaReading& R, const QString& AGroup, int ASubRec);
// The first sub-account line of row ARow, over the whole breakdown, whose HCODE is AHcode;
// -1 for none. A row outside the rows raises ELedgerError.
int fnHojoIndexGeneral(const TZandakaReading& R, int ARow, const QString& AHcode);

// Opens the query (a balance statement) and adds every record into its row and, when the
// record's sub-account has a line, sets the line's openings and adds its periods: NENDO 0
// the current periods before the month in which entries start (slots 1 to P - 1), 1 the
// previous year (slots -15 to 0), 2 the year before (slots -31 to -16 and its opening at
// -32); KISHU is the year's opening (KAISIZAN_A[NENDO], and TOUKI_KISHU for NENDO 0). A
// record without a row is added into row 0. Then the rows (not the lines) of a previous
// year or a year before that was shorter than twelve months are cut back to its periods.
//
// TOUKI_KISHU is only added to: the reading clears it once, before its first statement, so
// that the statements of a department group add up. A NENDO outside 0 to 2 raises
// ELedgerError before the record is added; a missing column or a database error raises
// fb::Error naming the statement. The query is closed on every way out.
void pcReadKanendoRowsGeneral(TZandakaReading& R);

// Opens the query (a budget statement) and adds every record's budgets of periods 1 to 15
// into its row's YOSAN and, when the sub-account has a line, into the line's. The standard
// layout also adds the three budget series (PROYOSAN) and the actual figures of the month
// periods (PROJISSEKI, rewrite counts in PROJISSEKIKBN); a closing period's actual figure is
// folded into the month before it unless that month's figure was rewritten. Budgets of
// period 16 are not read. Errors as for pcReadKanendoRowsGeneral.
void pcReadYosanRowsGeneral(TZandakaReading& R);

// The columns the budget reader reads for period n: first budget (1 to 15), second and
// third budget series (1 to 15), actual figure and rewrite count (1 to 16).
QString fnYosanColumn(int n);
QString fnYosan2Column(int n);
QString fnYosan3Column(int n);
QString fnJissekiColumn(int n);
QString fnJkubunColumn(int n);
