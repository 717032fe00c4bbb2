#pragma once

// What the statement period calculations and the balance readings of both variants share: the
// period range of a preset, the message for a range outside the year, and the ratios a
// statement shows (a row's share of its base, a sub-account line's share of its account) with
// the bounds they are held within.

#include "platform/Currency.h"

#include <QString>

// The message shown for a period range outside 1 to 16 (after the preset).
extern const QString kPeriodRangeMessage;

// The period range of the preset AKikan: 1 to 4 a quarter (periods 1-4, 5-8, 9-12,
// 13-16), 5 and 6 a half (1-8, 9-16); any other preset leaves the range as it is. Both
// variants' period calculations start from it.
void pcPresetKikanRange(int AKikan, int& AFirst, int& ALast);

// A ratio percentage held within -999.0 and 9999.0.
Currency fnClampKouseiRatio(Currency x);

// A composition ratio: AAmount's share of ABase as a percent with one decimal, half away
// from zero, held within -999.0..9999.0. A quotient beyond the bounds is cut before it is
// rounded, so a huge ratio cannot overflow an amount. ABase must not be 0.
Currency fnCompositionRatio(Currency AAmount, Currency ABase);

// The share of a sub-account line in its account's closing, as a percent with one decimal,
// rounded up (123.45 per mille gives 12.4) and held within -999.0..9999.0; 0 when the
// account closes at 0.
Currency fnSubLineRatio(Currency ASub, Currency AAccount);
