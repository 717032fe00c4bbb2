#pragma once

#include "common/RtlErrors.h"

#include <QString>

// The one error type of the balance engine: an index outside a row or key array, a period
// outside 1 to 16, more accounts than rows, a tax kind the engine does not know. It is a
// range error (the readings pass range errors on to their callers) that names where it
// happened: context() is what the engine was doing ("reading KAMOKU_MS of account K100"),
// detail() what was wrong ("period 17 outside 1..16"); what() joins both.
class ELedgerError : public rtl::RangeError {
public:
    // AShown: the failure was already shown to the operator (a reading that reported a
    // database error and then stops its caller); a caller shows nothing more.
    ELedgerError(const QString& AContext, const QString& ADetail, bool AShown = false);

    const QString& context() const { return m_context; }
    const QString& detail() const { return m_detail; }
    // The message shown to the operator: a Japanese lead line and the context.
    QString text() const;
    bool alreadyShown() const { return m_shown; }

private:
    QString m_context;
    QString m_detail;
    bool m_shown = false;
};

// Raises ELedgerError unless AFirst <= AValue <= ALast; AWhat names the value ("period").
void checkLedgerRange(int AValue, int AFirst, int ALast, const QString& AWhat, const QString& AContext);
