#pragma once
// Small string routines shared by the data layer, the controls and the dialogs.

#include <QChar>
#include <QString>
#include <QStringList>

// A "character" is one UTF-16 code unit unless a routine counts surrogate pairs.

bool fnIsHighSurrogate(QChar c); // U+D800..U+DBFF
bool fnIsLowSurrogate(QChar c);  // U+DC00..U+DFFF
// Code units that are not low surrogates: a pair counts once, a stray low surrogate not at all.
int fnCharCount(const QString& s);

// The lines of a text as a text file holds them: CR LF, CR or LF ends a line; a break at
// the very end opens no further line, and an empty text has none.
QStringList fnTextLines(const QString& AText);

// Flags of fnLCMapString (the values of the operating system's locale mapping).
inline constexpr int LCMAP_LOWERCASE = 0x00000100;
inline constexpr int LCMAP_UPPERCASE = 0x00000200;
inline constexpr int LCMAP_HIRAGANA = 0x00100000;
inline constexpr int LCMAP_KATAKANA = 0x00200000;
inline constexpr int LCMAP_HALFWIDTH = 0x00400000;
inline constexpr int LCMAP_FULLWIDTH = 0x00800000;

// The Japanese locale mapping of s: katakana or hiragana (LCMAP_KATAKANA, LCMAP_HIRAGANA),
// half or full width (LCMAP_HALFWIDTH: full-width ASCII, the ideographic space and katakana
// with their voiced marks to their half-width forms; LCMAP_FULLWIDTH the other way),
// upper or lower case of the Latin letters. The kana mapping comes first. Characters
// without a counterpart stay as they are. The result holds at most 256 code units (a
// surrogate pair is never cut). Negative flags raise a RangeError.
QString fnLCMapString(int flags, const QString& s);

// The full-width lower-case Latin letters U+FF41..U+FF5A as U+FF21..U+FF3A.
QString fnUpperCaseZenkaku(const QString& s);

// n with thousands separators ("#,##0" with the process's format settings).
QString fnIntToCommaStr(int n);

// Every separator of text becomes a line break; line n (1 = the first), or empty.
QString fnGetNthLine(const QString& text, const QString& separator, int n);

// "R" right-aligned in n characters (a longer text keeps its last n), "L" left-aligned
// (a longer text keeps its first n), "C" centred by blanks added after at an even length
// and before at an odd one (never cuts); any other code gives text unchanged. Surrogate
// pairs count as one character in "R" and "L".
QString fnAlignStr(const QString& text, int n, const QString& code);

// text zero-filled on the left to n characters, or its last n characters.
QString fnZeroPad(const QString& text, int n);

QString fnDeleteTabCrLf(const QString& text);

// The characters of text in reverse order; a surrogate pair stays one character.
QString fnReverseStr(const QString& text);
