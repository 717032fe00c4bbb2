/*
 * Rounds a Currency by truncating it to whole units, then stepping one unit away from zero when
 * the mode and the fraction call for it.
 */
#include "common/Rounding.h"

Currency fnHasuuSyori(int aMode, Currency aValue)
{
    std::int64_t units = aValue.truncUnits();
    const std::int64_t fraction = aValue.fractionRaw(); // same sign as the amount
    const std::int64_t away = aValue.raw() < 0 ? -1 : 1;
    switch (aMode) {
    case 0: break;
    case 2:
        if (fraction != 0)
            units += away;
        break;
    default:
        // For -1.5 the fraction is -kScale/2, which meets the second test, so the truncated -1
        // becomes -2.
        if (fraction >= Currency::kScale / 2 || fraction <= -Currency::kScale / 2)
            units += away;
        break;
    }
    return Currency::fromUnits(units);
}
