#pragma once

#include <QChar>
#include <QString>

// Spaces, character counts and display columns. A surrogate pair is one character and
// takes two display columns; a lone surrogate (half of a pair without its other half) is
// dropped by the routines that cut or pad, so they never produce a broken pair.

// Half-width (U+0020) and full-width (U+3000) spaces removed at both ends / everywhere.
QString fnTrimWide(const QString& text);
QString fnDeleteSpaceAll(const QString& text);

// Code units from position aFrom to aTo (1-based, both included), cut at the end of the
// text; empty when aTo < aFrom.
QString fnCopyFromTo(const QString& text, int aFrom, int aTo);

// count half-width spaces; empty for a count above 510 or below 1.
QString fnSpaces(int count);

// Exactly count characters from the left (the text cut, or filled with spaces), or from
// the right for fnPadLeftWidth (spaces before the text). With trim the result is trimmed
// of blanks and control characters at both ends.
QString fnPadRightWidth(const QString& text, int count, bool trim);
QString fnPadLeftWidth(const QString& text, int count, bool trim);
// The text trimmed at both ends, lone surrogates dropped.
QString fnTrimChars(const QString& text);

// Whether a code unit is the first half of a two-unit character: a high surrogate, or a
// value in the lead-byte ranges of Shift_JIS (129..159 and 224..252).
bool fnIsLeadChar(QChar c);
// Whether the code unit at 1-based position pos is a lead unit, scanning from the start
// (the unit after a lead unit is never a lead unit itself). false outside the text.
bool fnIsLeadPos(const QString& text, int pos);

// Display columns: 2 for a high surrogate, 0 for a low one, 1 for U+0020..U+007E and the
// half-width katakana U+FF61..U+FF9F, 2 for every other code unit.
int fnCharWidth(QChar c);
int fnTextWidth(const QString& text);

// The text filled with spaces and cut from the left to at most columns columns: a
// character that would cross the limit is dropped with all that follows (no filling
// then), so the result may be one column short.
QString fnPadRightColumns(const QString& text, int columns, bool trim);
// The end of the text that fits in columns columns, taken from the right with the same
// rule, without filling; empty for 0 or fewer columns.
QString fnRightColumns(const QString& text, int columns, bool trim);
