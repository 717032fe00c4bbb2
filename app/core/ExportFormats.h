#pragma once

// The texts of amounts and rates in the intermediate file, and their arithmetic.

#include "platform/Currency.h"

#include <QString>

#include <cstddef>
#include <cstdint>

// How amounts and rates of the fixed-asset register become texts of the intermediate file,
// and the amount arithmetic behind them. Amounts stay Currency values (four decimals,
// checked overflow); a product or a percentage is kept to four decimals before it is
// truncated.

// The lump-sum totals' rounding by the data set's mode SDAI_HASUU1: 0 truncates, 1 rounds
// away from zero whenever a fraction remains, 2 and above round half away from zero.
Currency fnExportRoundTotal(int SDAI_HASUU1, Currency value);

// amount x numerator / 10^decimals, kept to four decimals (the fifth rounded half to even,
// as every Currency product is); checked overflow.
Currency fnExportMulRate(Currency amount, std::int64_t numerator, int decimals);
// amount x rate, where the rate is a floating-point value of the register taken at its
// shortest decimal form (0.167 is 167/1000 exactly); kept to four decimals.
Currency fnExportMulRate(Currency amount, double rate);

// An integer as a plain decimal number, a leading minus when negative (QString::number's
// text, without its locale machinery: the export writes several per asset).
QString fnExportDecimal(std::int64_t value);

// Number format "#": whole units (half away from zero), a leading minus when negative, no
// separators, an empty text for zero.
QString fnExportAmount(Currency value);
// Number format "0": the same, but zero is "0".
QString fnExportAmountZero(Currency value);
// A floating-point rate with three decimals ("%1.3f").
QString fnExportRate(double rate);
// A rate kept as an integer scaled by 10^decimals (334 with 3 decimals gives "0.334").
QString fnExportScaledRate(std::int64_t value, int decimals);

// The same texts as ASCII bytes from `out`, for the rows the export writes straight into
// the file's buffer; each answers the number of bytes written. The integer forms need room
// for kExportDecimalRoom bytes, the scaled rate for kExportScaledRateRoom. An amount of
// zero under "#" writes nothing. The rate answers 0 when its text does not fit `room` or
// the decimal point is not "."; the caller then takes fnExportRate.
inline constexpr std::size_t kExportDecimalRoom = 20;
inline constexpr std::size_t kExportScaledRateRoom = 40;
std::size_t fnExportDecimalChars(char* out, std::int64_t value);
std::size_t fnExportAmountChars(char* out, Currency value);
std::size_t fnExportAmountZeroChars(char* out, Currency value);
std::size_t fnExportRateChars(char* out, std::size_t room, double rate);
std::size_t fnExportScaledRateChars(char* out, std::int64_t value, int decimals);
