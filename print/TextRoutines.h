#pragma once

// The print library's text routines: display columns of Japanese text (half-width units one
// column, all others two), padding and cutting to a column width, splitting command lines
// into fields, a tolerant number conversion, the amounts of structured forms, and the path
// of a special folder.

#include <QChar>
#include <QList>
#include <QString>

// 1 for a half-width unit (U+0020..U+007E, U+FF61..U+FF9F), else 2.
int CharCellWidth(QChar Ch);
// The display columns of a text; a surrogate pair counts two.
int TextColumns(const QString& Text);
// How many units from the start (FitLeftCount) or from the end (FitRightCount) reach
// Columns: the walk stops at the first unit after which the total is at least Columns, that
// unit included, so a full-width character that straddles the limit is taken whole (the
// piece may be one column wider), and a surrogate pair is never cut in half. The whole
// length when the text is narrower.
int FitLeftCount(const QString& Text, int Columns);
int FitRightCount(const QString& Text, int Columns);
// At most Units UTF-16 units from the start of Text, never half of a surrogate pair (a
// character outside the basic plane at the cut is left out whole).
QString LeftWhole(const QString& Text, int Units);
// N spaces; empty above 510 or below 1.
QString SpaceString(int N);
// The text padded with spaces at the right (PadFitLeft) or at the left (PadFitRight) to
// Columns, or cut to it by the fitting above.
QString PadFitLeft(const QString& Text, int Columns);
QString PadFitRight(const QString& Text, int Columns);

// Splits Text at each Delim into Parts[0], Parts[1], ... (a comment from the first "//" on is
// dropped first) and returns the index of the last field; a text ending in Delim yields an
// empty last field. An empty rest returns 0 and leaves Parts alone. Parts is made at least
// MaxIndex + 1 long; a field beyond MaxIndex raises rtl::RangeError before anything is
// written there.
int SplitFields(const QString& Text, const QString& Delim, QList<QString>& Parts, int MaxIndex);
// Field Index (0 = the command word) of a line split into at most 101 fields, without the
// blanks and control characters at its ends; empty when the line has fewer fields. An Index
// outside 0..100, or a line of more than 101 fields, raises rtl::RangeError.
QString GetField(const QString& Text, const QString& Delim, int Index);

// The text as a number in the process's number format; 0 when it is not one.
double SafeStrToFloat(const QString& Text);

// An amount field's text: with MaxLen and Decimals both set, the number with thousands
// separators and Decimals places (at most 8), zeros kept with ZeroFormat, else only the
// significant ones ("0" for zero); otherwise the whole number with thousands separators, an
// empty text for zero unless ZeroFormat. A text that is not a number counts as 0; any other
// failure gives "Err".
QString FormatAmount(const QString& Text, int MaxLen, int Decimals, bool ZeroFormat);

// Shell folder identifiers that GetSpecialFolder knows.
enum : int {
    CSIDL_DESKTOP = 0x0000,
    CSIDL_PERSONAL = 0x0005,
    CSIDL_DESKTOPDIRECTORY = 0x0010,
    CSIDL_APPDATA = 0x001A,
    CSIDL_LOCAL_APPDATA = 0x001C,
    CSIDL_COMMON_APPDATA = 0x0023,
    CSIDL_PROGRAM_FILES = 0x0026,
};
// The folder with that identifier (CSIDL_PERSONAL: the Documents folder) into Path. An
// identifier it does not know, or a folder this machine does not have, shows an error box
// and leaves Path unchanged; the result says whether Path was set.
bool GetSpecialFolder(int Csidl, QString& Path);
