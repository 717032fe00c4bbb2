#pragma once

// Look-ups that start their transactions read-only, so that a step which only reads writes
// no page of the database.

#include "platform/firebird/Transaction.h"

#include <QStringList>

namespace fb {

// While it lives, every transaction started on the transaction object it was given starts
// read-only; the object's own settings come back when it ends. A read-write transaction
// costs the database a page write when it starts (the next transaction number) and one when
// it commits (its state), each synchronous under forced writes; a read-only one, in the
// engine this program embeds, neither. Nothing that writes may run under it: the write
// fails.
class ReadOnlyStarts {
public:
    explicit ReadOnlyStarts(Transaction& transaction) : m_transaction(transaction), m_params(transaction.params())
    {
        QStringList params = m_params;
        params.removeAll(QStringLiteral("write"));
        if (!params.contains(QStringLiteral("read")))
            params << QStringLiteral("read"); // a scope inside another says it once
        m_transaction.params() = params;
    }
    ~ReadOnlyStarts() { m_transaction.params() = m_params; }
    ReadOnlyStarts(const ReadOnlyStarts&) = delete;
    ReadOnlyStarts& operator=(const ReadOnlyStarts&) = delete;

private:
    Transaction& m_transaction;
    QStringList m_params;
};

} // namespace fb
