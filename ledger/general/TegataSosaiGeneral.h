#pragma once

#include "ledger/general/ReadingGeneral.h"

#include <QString>

// Offsetting of notes in the general statements: when the data set asks for it
// (SystemDef.KessansyoTegataSosai 1, corporations only), the discounted notes and the
// endorsed notes are combined into the notes-receivable row, their figures move to the
// fixed rows 48 and 49, and their own rows are hidden.

// The rows of the three notes accounts that the row mapping met (0 for none).
struct TTegataRows {
    int Uketori = 0;  // notes receivable
    int Waribiki = 0; // discounted notes
    int Uragaki = 0;  // endorsed notes
};

// The row of a notes account, 0 when there is none. For the balance reading's form, the
// first account row up to ALastRow whose account code is ACode; otherwise the first
// account row up to ALastRow that stands on the financial-statement layout line of the
// account in use with that code (KAMOKUMST.EXT1_KS, read in the snapshot transaction).
int fnFindTegataRow(TReadingGeneral& R, const QString& ACode, bool ABalanceForm, int ALastRow);

// Offsets source row S into the notes-receivable row U and moves S's codes, opening and
// current-year figures into row T; S is cleared and hidden.
void pcTegataSosaiRow(TReadingGeneral& R, int U, int S, int T);

// The offsetting at the end of the row mapping, when it applies: missing rows are looked
// up, one account named both discounted and endorsed counts once (into row 48), and
// nothing moves without a notes-receivable row.
void pcTegataSosai(TReadingGeneral& R, TTegataRows ARows, bool ABalanceForm, int ALastRow);
