#pragma once

#include "platform/Currency.h"

// Rounding of an amount to whole units by the stored rounding mode:
//   0 truncate toward zero;
//   2 away from zero whenever a fraction remains (1.2 -> 2, -1.2 -> -2);
//   1 and every other value half away from zero (1.5 -> 2, 1.4999 -> 1, -1.5 -> -2).
// A result that no longer fits the amount type raises CurrencyOverflow.
Currency fnHasuuSyori(int aMode, Currency aValue);
