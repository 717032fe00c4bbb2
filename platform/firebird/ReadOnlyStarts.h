#pragma once

// Look-ups that start their transactions read-only, so that a step which only reads writes
// no page of the database.

#include "platform/firebird/Transaction.h"

#include <QStringList>

#include <memory>
#include <set>
#include <utility>
#include <vector>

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

// While it lives, what writeMissing would write in a writing transaction of its own goes
// into one writing transaction per database, started at the first such write and committed
// by keep(): a long reading that finds many settings missing (the first export of a data
// set) writes them in one transaction, not in one each. A scope left without keep() rolls
// them back; the next reading writes them again. A write under a key this scope wrote
// already is left out: the reading cannot see it before the commit and would add it twice.
class MissingWrites {
public:
    MissingWrites() : m_outer(s_current) { s_current = this; }
    ~MissingWrites() { s_current = m_outer; }
    MissingWrites(const MissingWrites&) = delete;
    MissingWrites& operator=(const MissingWrites&) = delete;

    // Keeps what the scope wrote: its transactions committed, raising the engine's error.
    void keep()
    {
        for (auto& w : m_writers)
            if (w.second->inTransaction())
                w.second->commit();
    }

    // The innermost scope of this thread, if any.
    static MissingWrites* current() { return s_current; }
    // False when the key (not empty) was written in this scope already.
    bool firstTime(const QString& key) { return key.isEmpty() || m_keys.insert(key).second; }
    // The scope's writing transaction on the database, started when first asked for, with
    // the reading's parameters but writing.
    Transaction& writer(Database* database, const QStringList& params)
    {
        for (auto& w : m_writers)
            if (w.first == database)
                return *w.second;
        auto t = std::make_unique<Transaction>(database);
        t->params() = params;
        t->params().removeAll(QStringLiteral("read"));
        t->startTransaction();
        m_writers.emplace_back(database, std::move(t));
        return *m_writers.back().second;
    }

private:
    MissingWrites* m_outer;
    std::vector<std::pair<Database*, std::unique_ptr<Transaction>>> m_writers;
    std::set<QString> m_keys;
    static inline thread_local MissingWrites* s_current = nullptr;
};

// Writes what a read-only look-up found missing: in the caller's open transaction when that
// one can write; otherwise (none active, one read-only, or one that would start read-only)
// in the transaction of the MissingWrites scope around it, or else in a writing transaction
// of its own on the database, committed at once. `work` gets the transaction to write in;
// its failure rolls back only a transaction of its own. `key` names what is written, so
// that a scope writes it once.
template <class Work>
void writeMissing(Transaction& transaction, Database* database, Work&& work, const QString& key = {})
{
    if (!(transaction.inTransaction() && !transaction.readOnly()))
        if (MissingWrites* scope = MissingWrites::current()) {
            if (scope->firstTime(key))
                work(scope->writer(database, transaction.params()));
            return;
        }
    Transaction own(database);
    own.params() = transaction.params();
    own.params().removeAll(QStringLiteral("read"));
    Transaction& writer = transaction.inTransaction() && !transaction.readOnly() ? transaction : own;
    runInTransaction(writer, EndRule::RollBack, [&] { work(writer); });
}

} // namespace fb
