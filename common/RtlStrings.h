#pragma once

#include "common/FormatSettings.h"

#include <QString>
#include <QVariant>

// The runtime's small text routines that the system's code leans on.
namespace rtl {

// Removes blanks and control characters (every code unit up to U+0020) at both ends,
// at the start, or at the end.
QString trim(const QString& s);
QString trimLeft(const QString& s);
QString trimRight(const QString& s);

// Upper and lower case of the ASCII letters only; other characters stay as they are.
QString upperCase(const QString& s);
QString lowerCase(const QString& s);
bool sameText(const QString& a, const QString& b);

// The text of a Variant: empty for an empty or null one, "True"/"False" for a Boolean,
// numbers, amounts, dates and times by the runtime's conversions (a date-time shows its
// time only when it has one).
QString varToStr(const QVariant& v, const FormatSettings& settings = formatSettings());

} // namespace rtl
