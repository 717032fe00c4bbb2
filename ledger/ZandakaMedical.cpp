// The balance-and-budget reading of the medical variant.
#include "ledger/ZandakaMedical.h"

#include "ledger/LedgerError.h"

// Every call raises ELedgerError, with a context naming the layout and the balance type. The rows
// and the sort keys are left unchanged, and the other arguments are not read.
void pcReadZandakaMedical(rtl::DynArray<TBALANCE>&, rtl::DynArray<TQSORT>&, const QString&, const QString&, int,
                          int BalanceType, int LayoutKbn, int, int, int, int)
{
    throw ELedgerError(
        QStringLiteral("medical balance reading, layout %1, balance type %2").arg(LayoutKbn).arg(BalanceType),
        QStringLiteral("the medical balance reading is not available yet"));
}
