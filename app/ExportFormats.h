#pragma once

#include "platform/Currency.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <cstdint>

// How values of the fixed-asset register become texts of the intermediate file, and the
// amount arithmetic behind them. Amounts stay Currency values (four decimals, checked
// overflow); a product or a percentage is kept to four decimals before it is truncated.

// Padded name: cut or filled with spaces to exactly 16 characters, a surrogate pair
// counting as one character, not trimmed.
QString fnExportPadName(const QString& text);

// The pieces of a name for the small-amount schedule: 16 UTF-16 units each, one unit
// shorter when the last would be the first half of a two-unit character; an empty name
// gives one empty piece.
QStringList fnExportSplitName(const QString& text);

// A date in era form: era name, year within the era, month and day.
struct TExportWareki {
    QString Gengo;
    int ee = 0;
    int mm = 0;
    int dd = 0;
};
TExportWareki fnExportWareki(const QDate& date);

// Cut toward zero to whole units.
Currency fnExportTruncate(Currency value);
// The lump-sum totals' rounding by the data set's mode SDAI_HASUU1: 0 truncates, 1 rounds
// away from zero whenever a fraction remains, 2 and above round half away from zero.
Currency fnExportRoundTotal(int SDAI_HASUU1, Currency value);

// amount x numerator / 10^decimals, kept to four decimals (the fifth rounded half to even,
// as every Currency product is); checked overflow.
Currency fnExportMulRate(Currency amount, std::int64_t numerator, int decimals);
// amount x rate, where the rate is a floating-point value of the register taken at its
// shortest decimal form (0.167 is 167/1000 exactly); kept to four decimals.
Currency fnExportMulRate(Currency amount, double rate);

// Number format "#": whole units (half away from zero), a leading minus when negative, no
// separators, an empty text for zero.
QString fnExportAmount(Currency value);
// Number format "0": the same, but zero is "0".
QString fnExportAmountZero(Currency value);
// A floating-point rate with the given number of decimals ("%1.3f"), its shortest decimal
// form rounded half away from zero (0.0625 gives "0.063").
QString fnExportRate(double rate, int decimals);
// A rate kept as an integer scaled by 10^decimals (334 with 3 decimals gives "0.334").
QString fnExportScaledRate(std::int64_t value, int decimals);
