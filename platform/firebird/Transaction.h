#pragma once

// Transactions, and the one guard through which the program starts and ends them.

#include "platform/firebird/Handle.h"

#include <QStringList>

#include <set>
#include <type_traits>
#include <utility>
#include <vector>

namespace Firebird {
class ITransaction;
}

namespace fb {

class Database;
class Statement;

// A transaction over one database, or over several (two-phase commit). Its parameters
// are the words "read_committed", "rec_version", "no_rec_version", "nowait", "wait",
// "concurrency", "consistency", "read" and "write"; none gives the engine's default
// (concurrency, wait, write). Ending the transaction closes the cursors of the
// statements that ran in it; the destructor rolls back what is still active and never throws.
// A transaction moves with its databases, its statements and its active handle; the
// object moved from is left without any of them.
class Transaction {
public:
    enum class Action { Commit, Rollback };

    explicit Transaction(Database* db = nullptr);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    Transaction(Transaction&& o) noexcept;
    Transaction& operator=(Transaction&& o) noexcept;

    Database* defaultDatabase() const { return m_databases.empty() ? nullptr : m_databases.front(); }
    void setDefaultDatabase(Database* db);
    void addDatabase(Database* db);
    const std::vector<Database*>& databases() const { return m_databases; }

    QStringList& params() { return m_params; }
    const QStringList& params() const { return m_params; }
    // What happens to an active transaction when its database disconnects.
    Action defaultAction() const { return m_defaultAction; }
    void setDefaultAction(Action a) { m_defaultAction = a; }

    void startTransaction();
    void commit();
    void rollback();
    void commitRetaining();
    void rollbackRetaining();
    bool inTransaction() const { return static_cast<bool>(m_handle); }
    // Whether the active transaction was started read-only (by the word "read").
    bool readOnly() const { return m_handle && m_readOnly; }

    Firebird::ITransaction* handle() const { return m_handle.get(); }
    Firebird::ITransaction* requireHandle() const;

    void attachStatement(Statement* s) { m_statements.insert(s); }
    void detachStatement(Statement* s) { m_statements.erase(s); }
    void statementMoved(Statement* from, Statement* to)
    {
        if (m_statements.erase(from))
            m_statements.insert(to);
    }

    // Called by a database that goes away: ends (or, when lost, drops) the transaction.
    void databaseClosing(Database* db, bool lost);
    // Called by a database object that is destroyed.
    void forgetDatabase(Database* db);
    // Called by a database object that moves.
    void databaseMoved(Database* from, Database* to);

private:
    void closeCursors();
    void end(Action a);
    void checkLost(const class Error& e);
    // Ends an active handle and leaves every partner; what the destructor does.
    void clear() noexcept;
    void takeFrom(Transaction& o) noexcept;

    std::vector<Database*> m_databases;
    QStringList m_params;
    Action m_defaultAction = Action::Commit;
    bool m_readOnly = false;
    detail::Released<Firebird::ITransaction> m_handle;
    std::set<Statement*> m_statements;
};

// How a guard ends the transaction that it started when it is left without commit() or
// rollback(), after a failure most of all.
enum class EndRule {
    // Writers: what did not reach commit() is undone.
    RollBack,
    // Readers: what was read is committed, quietly, also after a failure, so a look-up
    // never leaves its transaction open nor hides the error on its way.
    Commit,
    // Hand-overs: the work opens the transaction for its caller. On success (the work
    // returns, or handOver() is called) what was started here stays open and becomes the
    // caller's; after a failure it is rolled back, so that nothing half-done is left open.
    HandOver,
};

// Which transaction a guard takes in hand. The system's rule is the first; the others
// serve the few operations that are defined to end a transaction they did not start.
enum class Begin {
    // Start the transaction when it is not active; an active one is the caller's and is
    // left to the caller.
    IfInactive,
    // Commit an active transaction first, then start one of its own. When that commit
    // fails, the active transaction is ended by the guard's rule and the error raised.
    Fresh,
    // Commit an active transaction first and start a new one for the caller, who finds
    // a transaction open again; only when none was active is the new one the guard's.
    Renew,
    // Start the transaction when it is not active; an active one is ended here as well,
    // as though it had been started here.
    Adopt,
    // Start nothing: when the transaction is not active now, one that the guarded work
    // starts (inside the routines it calls) counts as started here and is ended by the
    // guard; an active one stays the caller's.
    Watch,
};

// The transaction rule of the system: start the transaction only when it is not active,
// and commit or roll back only a transaction that was started here. Leaving the scope
// without commit() or rollback() ends what was started here by the guard's end rule and
// never throws; a reader whose commit fails rolls back instead, so nothing stays open.
class TransactionGuard {
public:
    explicit TransactionGuard(Transaction& t, EndRule rule = EndRule::RollBack, Begin begin = Begin::IfInactive);
    ~TransactionGuard();
    TransactionGuard(const TransactionGuard&) = delete;
    TransactionGuard& operator=(const TransactionGuard&) = delete;

    // True while the guard has a transaction to end (one started, or adopted, here).
    bool startedHere() const { return m_started; }
    EndRule rule() const { return m_rule; }
    // Commit or roll back what was started here, raising the engine's error; a
    // transaction that was already active is left as it is.
    void commit();
    void rollback();
    // Commits what was started here; a caller's active transaction is committed
    // retaining, so that the caller's work so far is kept and its transaction stays open.
    void commitOrRetain();
    // Leaves what was started here open for the caller, who ends it: for the reads that
    // hand their transaction on to the caller's later steps. A failure before it still
    // ends the transaction by the guard's rule.
    void handOver()
    {
        m_started = false;
        m_watching = false;
    }

private:
    void endQuietly() noexcept;
    // Under Begin::Watch: takes in hand what the work started since the guard was made.
    void claimWatched();

    Transaction& m_t;
    EndRule m_rule;
    bool m_started = false;
    bool m_watching = false;
};

// Ends an active transaction by the rule, whoever started it, and never throws: for the
// failure paths of the few operations that are defined to end the transaction as they
// find it. A transaction that is not active is left alone.
void endQuietly(Transaction& t, EndRule rule) noexcept;

// Commits the transaction when it is active, whoever started it, and starts nothing: for
// the few places that are defined to close the shared transaction as they find it. A
// commit that fails is rolled back and its error raised, so nothing stays open.
void commitActive(Transaction& t);

// Starts the transaction when it is not active and leaves it open for the caller, who ends
// it: for the work that hands its caller an open transaction, as after a retaining commit.
void openForCaller(Transaction& t);

// Runs `work` in the transaction: started when it is not active, committed when started
// here and the work returns (left open for the caller under EndRule::HandOver), and
// otherwise ended by the rule. Returns what the work returns; the work's error, or the
// commit's, reaches the caller.
template <class Work>
auto runInTransaction(Transaction& t, EndRule rule, Work&& work) -> std::remove_cvref_t<std::invoke_result_t<Work&>>
{
    TransactionGuard guard(t, rule);
    const auto finish = [&] {
        if (rule == EndRule::HandOver)
            guard.handOver();
        else
            guard.commit();
    };
    if constexpr (std::is_void_v<std::invoke_result_t<Work&>>) {
        work();
        finish();
    } else {
        auto result = work();
        finish();
        return result;
    }
}

} // namespace fb
