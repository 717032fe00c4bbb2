#pragma once

// Where a past-balance record (a KAKOZAN year, as the tables or the balance procedures give it)
// lands in a row's period slots, and whether it counts at all. The direct balance reading and
// the row readers of both variants take the rule from here, so that both engine paths give the
// same openings.

// The slots a year's movements fill: the current year's periods before entries start (year 0),
// or the sixteen periods of the previous year (1, slots -15 to 0) or of the year before (2,
// slots -31 to -16). Count is 0 when entries start in the first period.
struct TPastYearSlots {
    int First = 1;
    int Count = 0;
};

// The slots of year ANendo (0 to 2) under the open data set's start month (AccInf.KAISINO).
// A year outside 0 to 2 raises ELedgerError (a range error).
TPastYearSlots fnPastYearSlots(int ANendo);

// Whether a record of year ANendo adds to the rows. A current-year record (year 0) carries the
// periods before entries start and the opening at their start. When entries start in the
// first month (KAISINO 1) there are no such periods, and the current opening is the balance
// master's, which the trial balance has already put on the rows and on their sub-account
// lines; the record then adds nothing: not to the row's openings (it would count the opening
// twice) and not to the lines (whose opening it would replace). Every data set carries such
// records: the schema makes the three years' records, with an opening of 0, for each balance
// row. The readers leave the record out rather than the procedures, which return the table's
// records as they stand: the direct reading has no procedure, and the rule then sits in one
// place for both paths and both variants.
bool fnPastYearCounts(int ANendo);
