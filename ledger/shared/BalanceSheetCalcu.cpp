// What the statement period calculations of both variants share.

#include "ledger/shared/BalanceSheetCalcu.h"

#include "common/ConsumptionTax.h"
#include "ledger/shared/BalanceRows.h"

const QString kPeriodRangeMessage = QStringLiteral(u"期間番号は「1～16」です。 [%1-%2]");

namespace {

const Currency kRatioMax = Currency::fromUnits(9999);
const Currency kRatioMin = Currency::fromUnits(-999);

} // namespace

Currency fnClampKouseiRatio(Currency x)
{
    if (x > kRatioMax)
        return kRatioMax;
    if (x < kRatioMin)
        return kRatioMin;
    return x;
}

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
    if (x > 99.99)
        return kRatioMax;
    if (x < -9.99)
        return kRatioMin;
    return fnClampKouseiRatio(fnRoundKouseiRatio(x));
}

Currency fnSubLineRatio(Currency ASub, Currency AAccount)
{
    if (AAccount.isZero())
        return Currency();
    const double perMille = ASub.toDouble() / AAccount.toDouble() * 1000.0;
    if (perMille > 99990.0)
        return kRatioMax;
    if (perMille < -9990.0)
        return kRatioMin;
    const Currency whole = fnRoundTax(KOUSEI_ROUND_UP_MODE, Currency::fromDouble(perMille));
    return fnClampKouseiRatio(Currency::fromRaw(whole.raw() / 10));
}
