#pragma once

#include "common/RowRecords.h"

#include <QString>

// Version texts of up to four numbers separated by points.

// v becomes 0.0.0.0 ("0.0.0.0"), then the parts 1 to 4 of text fill Major, Minor,
// Revision and Build (a part that is no number gives 0, parts after the fourth are
// ignored) and StringVersion takes text. A negative part, or one beyond 32 bits, raises a
// RangeError.
void pcStrToVersion(const QString& text, TVersionRec& v);

// Compare (Major x 256 + Minor) x 256 + Revision (unsigned, overflow-checked: an
// OverflowError beyond 32 bits); Build is not compared, so 1.256.0 equals 2.0.0.
bool fnVersionRecIsNewer(const TVersionRec& a, const TVersionRec& b); // a > b
bool fnVersionRecIsOlder(const TVersionRec& a, const TVersionRec& b); // a < b
bool fnVersionIsNewer(const QString& a, const QString& b);
bool fnVersionIsNotOlder(const QString& a, const QString& b);
