// Transactions, and the guard that starts only what is not active and ends only what it started.
#include "platform/firebird/Transaction.h"

#include "platform/firebird/Api.h"
#include "platform/firebird/Database.h"
#include "platform/firebird/Statement.h"

#include <ibase.h>

#include <algorithm>

using namespace Firebird;

namespace fb {

namespace {

// Turns a list of words into a transaction parameter buffer. Words are matched after trimming and
// lowercasing, blank ones are skipped, and any unknown word throws, which rejects the whole list.
QByteArray buildTpb(const QStringList& words)
{
    return detail::call([&](ThrowStatusWrapper& st) {
        detail::Disposed<IXpbBuilder> tpb(detail::util()->getXpbBuilder(&st, IXpbBuilder::TPB, nullptr, 0));
        for (const QString& raw : words) {
            const QString w = raw.trimmed().toLower();
            if (w.isEmpty())
                continue;
            if (w == QLatin1String("read_committed"))
                tpb->insertTag(&st, isc_tpb_read_committed);
            else if (w == QLatin1String("rec_version"))
                tpb->insertTag(&st, isc_tpb_rec_version);
            else if (w == QLatin1String("no_rec_version"))
                tpb->insertTag(&st, isc_tpb_no_rec_version);
            else if (w == QLatin1String("nowait"))
                tpb->insertTag(&st, isc_tpb_nowait);
            else if (w == QLatin1String("wait"))
                tpb->insertTag(&st, isc_tpb_wait);
            else if (w == QLatin1String("concurrency"))
                tpb->insertTag(&st, isc_tpb_concurrency);
            else if (w == QLatin1String("consistency"))
                tpb->insertTag(&st, isc_tpb_consistency);
            else if (w == QLatin1String("read"))
                tpb->insertTag(&st, isc_tpb_read);
            else if (w == QLatin1String("write"))
                tpb->insertTag(&st, isc_tpb_write);
            else
                throw Error(QStringLiteral("unknown transaction parameter \"%1\"").arg(raw));
        }
        return detail::xpbBytes(st, tpb.get());
    });
}

} // namespace

Transaction::Transaction(Database* db)
{
    if (db)
        setDefaultDatabase(db);
}

Transaction::~Transaction() { clear(); }

// Rolls back an active handle, then tells each registered statement and database that this
// transaction is gone. Exceptions are swallowed because it runs from the destructor and from move
// assignment, both noexcept.
void Transaction::clear() noexcept
{
    if (m_handle) {
        // Cursors are closed before the rollback, while the handle still exists.
        closeCursors();
        detail::Status st;
        try {
            m_handle->rollback(&st);
            m_handle.take(); // ended by the engine
        } catch (...) {
        }
        // A failed rollback leaves the handle owned, and it is released here; after a successful
        // one the handle is already empty.
        m_handle.reset();
    }
    // Iterates a copy so the set can change during the callbacks.
    for (auto* s : std::set<Statement*>(m_statements))
        s->transactionGone(this);
    m_statements.clear();
    for (auto* db : m_databases)
        db->detachTransaction(this);
    m_databases.clear();
}

// Moves everything, then tells each database and statement to replace the old address with this
// one. The source is left with no databases, parameters or statements.
void Transaction::takeFrom(Transaction& o) noexcept
{
    m_databases = std::move(o.m_databases);
    // A moved-from container is valid but not guaranteed empty, so it is cleared explicitly.
    o.m_databases.clear();
    m_params = std::move(o.m_params);
    o.m_params.clear();
    m_defaultAction = o.m_defaultAction;
    m_readOnly = o.m_readOnly;
    m_handle = std::move(o.m_handle);
    m_statements = std::move(o.m_statements);
    o.m_statements.clear();
    for (auto* db : m_databases)
        db->transactionMoved(&o, this);
    for (auto* s : m_statements)
        s->transactionMoved(&o, this);
}

Transaction::Transaction(Transaction&& o) noexcept { takeFrom(o); }

Transaction& Transaction::operator=(Transaction&& o) noexcept
{
    if (this != &o) {
        clear();
        takeFrom(o);
    }
    return *this;
}

// The default database is the front of m_databases. The old front is detached only if it appears
// once. Example: [A, B] then setDefaultDatabase(B) detaches A and gives [B, B]. A later
// setDefaultDatabase(C) sees B twice, so it keeps B attached and leaves [B] before inserting C.
void Transaction::setDefaultDatabase(Database* db)
{
    if (inTransaction())
        throw Error(QStringLiteral("cannot change the database of an active transaction"));
    if (!m_databases.empty()) {
        if (m_databases.front() == db)
            return;
        if (std::count(m_databases.begin(), m_databases.end(), m_databases.front()) == 1)
            m_databases.front()->detachTransaction(this);
        m_databases.erase(m_databases.begin());
    }
    if (db) {
        m_databases.insert(m_databases.begin(), db);
        db->attachTransaction(this);
    }
}

void Transaction::addDatabase(Database* db)
{
    if (!db || std::find(m_databases.begin(), m_databases.end(), db) != m_databases.end())
        return;
    if (inTransaction())
        throw Error(QStringLiteral("cannot add a database to an active transaction"));
    m_databases.push_back(db);
    db->attachTransaction(this);
}

ITransaction* Transaction::requireHandle() const
{
    if (!m_handle)
        throw Error(QStringLiteral("the transaction is not active"));
    return m_handle.get();
}

// Acts only on a lost connection. It drops the handle without calling the engine and marks every
// database lost. Other errors leave the state unchanged.
void Transaction::checkLost(const Error& e)
{
    if (!e.isConnectionLost())
        return;
    m_handle.reset();
    // Iterates a copy so the list can change during markLost.
    for (auto* db : std::vector<Database*>(m_databases))
        db->markLost();
}

void Transaction::startTransaction()
{
    if (m_handle)
        throw Error(QStringLiteral("the transaction is already active"));
    if (m_databases.empty())
        throw Error(QStringLiteral("the transaction has no database"));
    // Built before anything starts, so an unknown word fails before any handle exists.
    const QByteArray tpb = buildTpb(m_params);
    m_readOnly = m_params.contains(QStringLiteral("read"));
    try {
        m_handle.reset(detail::call([&](ThrowStatusWrapper& st) -> ITransaction* {
            // With one database, that attachment starts the transaction. With several, the
            // distributed transaction coordinator starts it, and each database gets the same
            // parameter buffer.
            if (m_databases.size() == 1) {
                return m_databases.front()->requireAttachment()->startTransaction(
                    &st, static_cast<unsigned>(tpb.size()), reinterpret_cast<const unsigned char*>(tpb.constData()));
            }
            detail::Disposed<IDtcStart> start(detail::master()->getDtc()->startBuilder(&st));
            for (auto* db : m_databases)
                start->addWithTpb(&st, db->requireAttachment(), static_cast<unsigned>(tpb.size()),
                                  reinterpret_cast<const unsigned char*>(tpb.constData()));
            ITransaction* started = start->start(&st);
            start.take(); // the engine consumed the builder
            return started;
        }));
    } catch (const Error& e) {
        checkLost(e);
        throw;
    }
}

// Each registered statement is told to close its cursor on this transaction. The loop iterates a
// copy because statements may leave the set meanwhile.
void Transaction::closeCursors()
{
    for (auto* s : std::set<Statement*>(m_statements))
        s->transactionEnding(this);
}

// Closes cursors, then commits or rolls back. On success the handle is taken out without being
// released. A lost connection drops the handle through checkLost. Any other failure leaves the
// transaction active and rethrows.
void Transaction::end(Action a)
{
    ITransaction* h = requireHandle();
    closeCursors();
    try {
        detail::call([&](ThrowStatusWrapper& st) {
            if (a == Action::Commit)
                h->commit(&st);
            else
                h->rollback(&st);
        });
        m_handle.take(); // ended by the engine
    } catch (const Error& e) {
        checkLost(e);
        throw;
    }
}

void Transaction::commit() { end(Action::Commit); }
void Transaction::rollback() { end(Action::Rollback); }

// The retaining forms keep the handle and the transaction active; only a lost connection drops the
// handle.
void Transaction::commitRetaining()
{
    ITransaction* h = requireHandle();
    try {
        detail::call([&](ThrowStatusWrapper& st) { h->commitRetaining(&st); });
    } catch (const Error& e) {
        checkLost(e);
        throw;
    }
}

void Transaction::rollbackRetaining()
{
    ITransaction* h = requireHandle();
    try {
        detail::call([&](ThrowStatusWrapper& st) { h->rollbackRetaining(&st); });
    } catch (const Error& e) {
        checkLost(e);
        throw;
    }
}

// On a lost connection the handle is dropped without asking the engine. Otherwise the default
// action ends the transaction, and if that fails the handle is dropped anyway. Either way nothing
// stays active on a closing database.
void Transaction::databaseClosing(Database* db, bool lost)
{
    if (m_handle) {
        if (lost) {
            closeCursors();
            m_handle.reset();
        } else {
            try {
                end(m_defaultAction);
            } catch (...) {
                m_handle.reset();
            }
        }
    }
    (void)db;
}

void Transaction::databaseMoved(Database* from, Database* to)
{
    std::replace(m_databases.begin(), m_databases.end(), from, to);
}

// Treated as a loss: no commit or rollback is tried before the database is removed from the list.
void Transaction::forgetDatabase(Database* db)
{
    databaseClosing(db, true);
    m_databases.erase(std::remove(m_databases.begin(), m_databases.end(), db), m_databases.end());
}

// Decides whether the guard owns the transaction. Watch only notes that none is active, so one
// started later can be claimed. IfInactive leaves an active transaction alone, and Adopt claims
// it. In any other case an active transaction is committed and a new one started. With Renew that
// new one is not owned, so the guard never ends it. An inactive transaction is always started and
// owned.
TransactionGuard::TransactionGuard(Transaction& t, EndRule rule, Begin begin) : m_t(t), m_rule(rule)
{
    const bool active = m_t.inTransaction();
    if (begin == Begin::Watch) {
        m_watching = !active;
        return;
    }
    if (active && begin == Begin::IfInactive)
        return;
    if (active && begin == Begin::Adopt) {
        m_started = true;
        return;
    }
    if (active) {
        try {
            m_t.commit();
        } catch (...) {
            // With Fresh, a failed commit is handled by the guard's rule: under Commit it tries
            // one more commit, then rolls back.
            if (begin == Begin::Fresh) {
                m_started = true;
                endQuietly();
            }
            throw;
        }
    }
    m_t.startTransaction();
    m_started = !(active && begin == Begin::Renew);
}

TransactionGuard::~TransactionGuard() { endQuietly(); }

// A watched transaction that is active now was started after construction, so the guard takes it
// over. Watching stops either way.
void TransactionGuard::claimWatched()
{
    if (m_watching && m_t.inTransaction())
        m_started = true;
    m_watching = false;
}

// Ends only a transaction this guard owns that is still active. Under the Commit rule a failed
// commit falls back to rollback. Errors are swallowed because this runs from the destructor.
void TransactionGuard::endQuietly() noexcept
{
    claimWatched();
    if (!m_started || !m_t.inTransaction())
        return;
    m_started = false;
    if (m_rule == EndRule::Commit) {
        try {
            m_t.commit();
            return;
        } catch (...) {
            // Rolled back below, so that the transaction does not stay open.
        }
    }
    try {
        m_t.rollback();
    } catch (...) {
    }
}

void TransactionGuard::commit()
{
    claimWatched();
    if (m_started && m_t.inTransaction())
        m_t.commit();
    m_started = false;
}

void endQuietly(Transaction& t, EndRule rule) noexcept
{
    if (!t.inTransaction())
        return;
    // The guard adopts the active transaction, and its destructor ends it by the given rule.
    TransactionGuard adopted(t, rule, Begin::Adopt); // takes the active one; starts nothing
}

void commitActive(Transaction& t)
{
    if (!t.inTransaction())
        return;
    // Adopted with the RollBack rule. A successful commit clears ownership; if the commit throws,
    // the guard's destructor rolls back.
    TransactionGuard(t, EndRule::RollBack, Begin::Adopt).commit();
}

void openForCaller(Transaction& t) { TransactionGuard(t, EndRule::HandOver).handOver(); }

// A transaction the guard owns is committed and released. One it did not start is committed with
// retaining, so the caller's transaction stays open.
void TransactionGuard::commitOrRetain()
{
    claimWatched();
    if (m_started)
        commit();
    else if (m_t.inTransaction())
        m_t.commitRetaining();
}

void TransactionGuard::rollback()
{
    claimWatched();
    if (m_started && m_t.inTransaction())
        m_t.rollback();
    m_started = false;
}

} // namespace fb
