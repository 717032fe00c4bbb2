#pragma once

#include "common/FormatSettings.h"
#include "platform/Currency.h"

#include <QString>

// The runtime's conversions between numbers and text.
namespace rtl {

// Integers: leading blanks, an optional sign, decimal digits or a hexadecimal number
// ("$1F", "0x1F"); nothing may follow. false for anything else, and for a value that does
// not fit.
bool tryStrToInt(const QString& text, int& result);
bool tryStrToInt64(const QString& text, qint64& result);
int strToIntDef(const QString& text, int defaultValue);
qint64 strToInt64Def(const QString& text, qint64 defaultValue);
int strToInt(const QString& text);      // ConvertError when not a number
qint64 strToInt64(const QString& text); // ConvertError when not a number

// Floating point and amounts: blanks around, an optional sign, digits with the settings'
// decimal separator, an optional exponent ("1.5E3"); no thousand separators. An amount is
// read exactly and rounded to four decimals, half to even; one that does not fit fails.
bool tryStrToFloat(const QString& text, long double& result, const FormatSettings& settings = formatSettings());
bool tryStrToCurr(const QString& text, Currency& result, const FormatSettings& settings = formatSettings());
long double strToFloat(const QString& text, const FormatSettings& settings = formatSettings());
Currency strToCurr(const QString& text, const FormatSettings& settings = formatSettings());

// Texts of numbers: the shortest form with up to 15 significant digits (exponent form
// "1.5E20" beyond that), an amount with up to four decimals and no trailing zeros.
QString floatToStr(long double value, const FormatSettings& settings = formatSettings());
QString currToStr(Currency value, const FormatSettings& settings = formatSettings());

// A number by a picture: "0" a digit always shown, "#" a digit shown when significant,
// "." the decimal separator, "," thousands separators in the integer part, quoted texts
// copied; up to three sections "positive;negative;zero". Rounds half away from zero. A
// floating-point value counts with the 18 significant digits its type holds (further
// digits show as zeros); an amount counts exactly. Without a pattern, or for a value that
// is not finite, the text of floatToStr (currToStr).
QString formatFloat(const QString& pattern, long double value, const FormatSettings& settings = formatSettings());
QString formatCurr(const QString& pattern, Currency value, const FormatSettings& settings = formatSettings());

} // namespace rtl
