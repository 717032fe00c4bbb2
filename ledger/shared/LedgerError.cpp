// The balance engine's one error type, its range check and the phrases its failures share.
#include "ledger/shared/LedgerError.h"

// The text goes to the range error base and AShown is kept for alreadyShown; nothing else is
// stored.
ELedgerError::ELedgerError(const QString& AFrame, const QString& AText, bool AShown)
    : rtl::RangeError(AText), m_shown(AShown)
{
    // An empty frame adds no context, so checkLedgerRange's default {} gives an error that carries
    // only its text.
    if (!AFrame.isEmpty())
        addContext(AFrame);
}

void checkLedgerRange(int AValue, int AFirst, int ALast, const QString& AWhat, const QString& AFrame)
{
    // Both bounds are inclusive: checkLedgerRange(17, 1, 16, 「期間」) raises with 「期間17が1～16の範囲外です。」,
    // while 1 and 16 pass.
    if (AValue < AFirst || AValue > ALast)
        throw ELedgerError(AFrame,
                           QStringLiteral(u"%1%2が%3～%4の範囲外です。").arg(AWhat).arg(AValue).arg(AFirst).arg(ALast));
}

QString ledgerRowOutsideText(int ARow, int AHigh)
{
    return QStringLiteral(u"行%1が行の範囲（0～%2）の外です。").arg(ARow).arg(AHigh);
}

QString ledgerRowOrKeyOutsideText(int ARow, int ARowsHigh, int AKeysHigh)
{
    return QStringLiteral(u"行%1が行の範囲（0～%2）またはキーの範囲（0～%3）の外です。")
        .arg(ARow)
        .arg(ARowsHigh)
        .arg(AKeysHigh);
}

QString ledgerTaxKindText(int AKind)
{
    return QStringLiteral(u"税区分%1は0（税込）でも1（税抜）でもありません。").arg(AKind);
}
