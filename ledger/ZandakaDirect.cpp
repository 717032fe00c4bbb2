/*
 * Raises ELedgerError on every call, naming the setting's BCODE, and leaves the rows and the sort
 * keys untouched.
 */
#include "ledger/ZandakaDirect.h"

#include "ledger/LedgerError.h"

void pcReadZandakaDirect(rtl::DynArray<TBALANCE>&, rtl::DynArray<TQSORT>&, TCalcSisanhyoSettingRec ASetting)
{
    throw ELedgerError(QStringLiteral("direct balances of group '%1'").arg(ASetting.BCODE),
                       QStringLiteral("the direct balance reading is not available yet"));
}
