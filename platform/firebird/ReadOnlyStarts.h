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

// Writes what a read-only look-up found missing: in the caller's open transaction when that
// one can write, otherwise (none active, one read-only, or one that would start read-only)
// in a writing transaction of its own on the database, committed at once. `work` gets the
// transaction to write in; its failure rolls back only a transaction of its own.
template <class Work>
void writeMissing(Transaction& transaction, Database* database, Work&& work)
{
    Transaction own(database);
    own.params() = transaction.params();
    own.params().removeAll(QStringLiteral("read"));
    Transaction& writer = transaction.inTransaction() && !transaction.readOnly() ? transaction : own;
    runInTransaction(writer, EndRule::RollBack, [&] { work(writer); });
}

} // namespace fb
