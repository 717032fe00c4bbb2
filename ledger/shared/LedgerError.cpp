// The balance engine's one error type and its range check.
#include "ledger/shared/LedgerError.h"

ELedgerError::ELedgerError(const QString& AContext, const QString& ADetail, bool AShown)
    : rtl::RangeError(AContext.isEmpty() ? ADetail : AContext + QStringLiteral(": ") + ADetail), m_context(AContext),
      m_detail(ADetail), m_shown(AShown)
{
}

QString ELedgerError::text() const
{
    return QStringLiteral(u"試算表の計算で範囲外の値があります。,") + platform::Error::fullText();
}

void checkLedgerRange(int AValue, int AFirst, int ALast, const QString& AWhat, const QString& AContext)
{
    if (AValue < AFirst || AValue > ALast)
        throw ELedgerError(AContext,
                           QStringLiteral("%1 %2 outside %3..%4").arg(AWhat).arg(AValue).arg(AFirst).arg(ALast));
}
