#pragma once

// Look-ups that start their transactions read-only, so that a step which only reads writes
// no page of the database.

#include "platform/firebird/Transaction.h"

#include <QStringList>

// While it lives, every transaction started on the transaction object it was given starts
// read-only; the object's own settings come back when it ends. A read-write transaction
// costs the database a page write when it starts (the next transaction number) and one when
// it commits (its state), each synchronous under forced writes; a read-only one, in the
// engine this program embeds, neither. Nothing that writes may run under it: the write
// fails.
class TReadOnlyStarts {
public:
    explicit TReadOnlyStarts(fb::Transaction& ATransaction)
        : m_transaction(ATransaction), m_params(ATransaction.params())
    {
        QStringList params = m_params;
        params.removeAll(QStringLiteral("write"));
        params << QStringLiteral("read");
        m_transaction.params() = params;
    }
    ~TReadOnlyStarts() { m_transaction.params() = m_params; }
    TReadOnlyStarts(const TReadOnlyStarts&) = delete;
    TReadOnlyStarts& operator=(const TReadOnlyStarts&) = delete;

private:
    fb::Transaction& m_transaction;
    QStringList m_params;
};
