#pragma once

// The balance engine's one error type, its range check and the phrases its failures share.

#include "common/RtlErrors.h"

#include <QString>

// The one error type of the balance engine: an index outside a row or key array, a period
// outside 1 to 16, more accounts than rows, a tax kind the engine does not know. It is a
// range error (the readings pass range errors on to their callers) that names where it
// happened in a context frame (「科目K100の金額の読込中」) and what was wrong in its text
// (「期間17が1～16の範囲外です。」), both in the operator's words.
class ELedgerError : public rtl::RangeError {
public:
    // AFrame: what the engine was doing, added as the error's first context frame (none
    // when empty). AShown: the failure was already shown to the operator (a reading that
    // reported a database error and then stops its caller); a caller shows nothing more.
    ELedgerError(const QString& AFrame, const QString& AText, bool AShown = false);

    bool alreadyShown() const { return m_shown; }

private:
    bool m_shown = false;
};

// Raises ELedgerError unless AFirst <= AValue <= ALast; AWhat names the value in the
// operator's words (「期間」), AFrame what the engine was doing (none when empty).
void checkLedgerRange(int AValue, int AFirst, int ALast, const QString& AWhat, const QString& AFrame = {});

// The texts the engine's checks share.
// 「行55が行の範囲（0～54）の外です。」
QString ledgerRowOutsideText(int ARow, int AHigh);
// 「行55が行の範囲（0～54）またはキーの範囲（0～54）の外です。」
QString ledgerRowOrKeyOutsideText(int ARow, int ARowsHigh, int AKeysHigh);
// 「税区分3は0（税込）でも1（税抜）でもありません。」
QString ledgerTaxKindText(int AKind);
