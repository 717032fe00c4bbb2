#pragma once

#include <QStringList>

#include <set>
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
class Transaction {
public:
    enum class Action { Commit, Rollback };

    explicit Transaction(Database* db = nullptr);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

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
    bool inTransaction() const { return m_handle != nullptr; }

    Firebird::ITransaction* handle() const { return m_handle; }
    Firebird::ITransaction* requireHandle() const;

    void attachStatement(Statement* s) { m_statements.insert(s); }
    void detachStatement(Statement* s) { m_statements.erase(s); }

    // Called by a database that goes away: ends (or, when lost, drops) the transaction.
    void databaseClosing(Database* db, bool lost);
    // Called by a database object that is destroyed.
    void forgetDatabase(Database* db);

private:
    void closeCursors();
    void end(Action a);
    void checkLost(const class Error& e);

    std::vector<Database*> m_databases;
    QStringList m_params;
    Action m_defaultAction = Action::Commit;
    Firebird::ITransaction* m_handle = nullptr;
    std::set<Statement*> m_statements;
};

// The transaction rule of the system: start the transaction only when it is not active,
// and commit or roll back only a transaction that was started here. Leaving the scope
// without commit() rolls back what was started here.
class TransactionGuard {
public:
    explicit TransactionGuard(Transaction& t);
    ~TransactionGuard();
    TransactionGuard(const TransactionGuard&) = delete;
    TransactionGuard& operator=(const TransactionGuard&) = delete;

    bool startedHere() const { return m_started; }
    void commit();
    void rollback();

private:
    Transaction& m_t;
    bool m_started = false;
};

} // namespace fb
