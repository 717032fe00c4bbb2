// The period slots of a past-balance year and the rule for the current year's records.

#include "ledger/shared/PastYearSlots.h"

#include "common/AccInf.h"
#include "common/Periods.h"
#include "ledger/shared/LedgerError.h"

#include <algorithm>

TPastYearSlots fnPastYearSlots(int ANendo)
{
    checkLedgerRange(ANendo, 0, 2, QStringLiteral(u"年度"), QStringLiteral(u"過年度残高の読込中"));
    switch (ANendo) {
    case 1: return {-15, 16};
    case 2: return {-31, 16};
    default: return {1, std::max(fnMonthToKikan(AccInf.KAISINO - 1) - 1, 0)};
    }
}

bool fnPastYearCounts(int ANendo) { return ANendo != 0 || AccInf.KAISINO > 1; }
