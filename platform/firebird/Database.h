#pragma once
// One connection to a database, local through the embedded engine or through a server.

#include "platform/firebird/Error.h"
#include "platform/firebird/Handle.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <set>

namespace Firebird {
class IAttachment;
}

namespace fb {

class Transaction;
class Statement;

// One connection to a database. The name is either a local file path, opened by the
// embedded engine in this process, or "host/port:path" (or "host:path"), opened through
// a Firebird server. Parameters are lines such as "user_name=SYSDBA", "password=…",
// "lc_ctype=UTF8", "sql_role_name=…", "force_write=0|1" (synchronous writes of the
// database file, a setting stored in the database; changing it takes its owner or SYSDBA).
// The object owns its attachment; transactions and statements that use it are told when
// it goes away, and follow it when it moves (the object moved from is left unconnected).
class Database {
public:
    Database();
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;
    Database(Database&& o) noexcept;
    Database& operator=(Database&& o) noexcept;

    const QString& databaseName() const { return m_name; }
    void setDatabaseName(const QString& name);
    QStringList& params() { return m_params; }
    const QStringList& params() const { return m_params; }
    int sqlDialect() const { return m_dialect; }
    void setSqlDialect(int dialect) { m_dialect = dialect; }

    Transaction* defaultTransaction() const { return m_defaultTransaction; }
    void setDefaultTransaction(Transaction* t) { m_defaultTransaction = t; }

    void connect();
    // Ends the transactions that use this connection by their default action, releases
    // every statement and detaches. A connection that is already lost is released
    // without an error.
    void disconnect();
    bool connected() const { return static_cast<bool>(m_attachment); }
    // Takes the attachment of `other`, made with this object's name, parameters and dialect
    // (in another thread, say, while this one did other work), in place of attaching again:
    // true when taken, `other` then unconnected. False, and nothing changed, when this
    // object is connected, or `other` is not, has a transaction or statement of its own or
    // was made otherwise.
    bool takeAttachment(Database& other);
    // A number of its own for every attach made in this process (0 before the first): what
    // was read through one connection is never taken for what another would read, even of
    // the same file on the same object.
    quint64 attachSerial() const { return m_attachSerial; }
    // The engine's counts of the records this connection has inserted, updated and deleted
    // since it attached, per table (those a procedure wrote included), as one value: two
    // stamps of one connection are equal exactly when it wrote no record between them.
    // Empty when not connected.
    QByteArray recordWriteStamp() const;

    // Creates the database file named by databaseName() and stays connected to it.
    void createDatabase(int pageSize = 8192, const QString& defaultCharset = QStringLiteral("UTF8"));
    // Drops the connected database (the file is deleted) and disconnects.
    void dropDatabase();

    // Runs one statement outside any statement object, in its own transaction that is
    // committed at once; used for DDL.
    void executeImmediate(const QString& sql);

    // True when the name addresses a server ("host/port:path" or "host:path").
    static bool isRemoteName(const QString& name);
    bool isRemote() const { return isRemoteName(m_name); }

    // The engine's attachment, for the other classes of this layer.
    Firebird::IAttachment* attachment() const { return m_attachment.get(); }
    Firebird::IAttachment* requireAttachment() const;

    // Registration of the objects that use this connection.
    void attachTransaction(Transaction* t) { m_transactions.insert(t); }
    void detachTransaction(Transaction* t) { m_transactions.erase(t); }
    void attachStatement(Statement* s) { m_statements.insert(s); }
    void detachStatement(Statement* s) { m_statements.erase(s); }
    // Called by a transaction or statement object that moves.
    void transactionMoved(Transaction* from, Transaction* to);
    void statementMoved(Statement* from, Statement* to);

    // Called by a transaction or statement that found the connection lost.
    void markLost();

private:
    QByteArray buildDpb(bool create, int pageSize, const QString& charset) const;
    void releaseDependents(bool lost);
    // Disconnects and leaves every partner; what the destructor does.
    void clear() noexcept;
    void takeFrom(Database& o) noexcept;

    QString m_name;
    QStringList m_params;
    int m_dialect = 3;
    detail::Released<Firebird::IAttachment> m_attachment;
    quint64 m_attachSerial = 0;
    Transaction* m_defaultTransaction = nullptr;
    std::set<Transaction*> m_transactions;
    std::set<Statement*> m_statements;
};

} // namespace fb
