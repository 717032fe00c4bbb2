// What the statement period calculations of both variants share.

#include "ledger/shared/BalanceSheetCalcu.h"

#include "common/ConsumptionTax.h"
#include "ledger/shared/BalanceRows.h"

#include <optional>

const QString kPeriodRangeMessage = QStringLiteral(u"期間番号は「1～16」です。 [%1-%2]");

namespace {

const Currency kRatioMax = Currency::fromUnits(9999);
const Currency kRatioMin = Currency::fromUnits(-999);

// The one hold of a ratio within -999.0 and 9999.0 percent: the bound that AValue takes
// when it lies beyond ALow or AHigh (those two percentages in AValue's own units: a
// quotient, per mille), nothing when it lies within. A quotient is cut before it becomes
// an amount, so that a huge one never reaches the conversion.
std::optional<Currency> ratioBound(double AValue, double ALow, double AHigh)
{
    if (AValue > AHigh)
        return kRatioMax;
    if (AValue < ALow)
        return kRatioMin;
    return std::nullopt;
}

} // namespace

Currency fnClampKouseiRatio(Currency x) { return ratioBound(x.toDouble(), -999.0, 9999.0).value_or(x); }

void pcPresetKikanRange(int AKikan, int& AFirst, int& ALast)
{
    switch (AKikan) {
    case 1:
        AFirst = 1;
        ALast = 4;
        break;
    case 2:
        AFirst = 5;
        ALast = 8;
        break;
    case 3:
        AFirst = 9;
        ALast = 12;
        break;
    case 4:
        AFirst = 13;
        ALast = 16;
        break;
    case 5:
        AFirst = 1;
        ALast = 8;
        break;
    case 6:
        AFirst = 9;
        ALast = 16;
        break;
    default: break;
    }
}

Currency fnCompositionRatio(Currency AAmount, Currency ABase)
{
    const double x = AAmount.toDouble() / ABase.toDouble();
    if (const std::optional<Currency> bound = ratioBound(x, -9.99, 99.99))
        return *bound;
    return fnClampKouseiRatio(fnRoundKouseiRatio(x));
}

Currency fnSubLineRatio(Currency ASub, Currency AAccount)
{
    if (AAccount.isZero())
        return Currency();
    const double perMille = ASub.toDouble() / AAccount.toDouble() * 1000.0;
    if (const std::optional<Currency> bound = ratioBound(perMille, -9990.0, 99990.0))
        return *bound;
    const Currency whole = fnRoundTax(KOUSEI_ROUND_UP_MODE, Currency::fromDouble(perMille));
    return fnClampKouseiRatio(Currency::fromRaw(whole.raw() / 10));
}
