#pragma once

// The database layer's statements: parameters, the prepared statement, its cursor and rows.

#include "platform/Currency.h"
#include "platform/firebird/Error.h"
#include "platform/firebird/Field.h"
#include "platform/firebird/Handle.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVariant>

#include <memory>
#include <variant>
#include <vector>

namespace Firebird {
class IStatement;
class IResultSet;
class IMessageMetadata;
} // namespace Firebird

namespace fb {

class Database;
class Transaction;
class Statement;

// One named input parameter. Every placeholder of the same name takes the same value.
class Param {
public:
    using Value =
        std::variant<std::monostate, qint64, Currency, double, QString, QByteArray, QDate, QTime, QDateTime, bool>;

    explicit Param(QString name) : m_name(std::move(name)) {}
    const QString& name() const { return m_name; }
    const Value& value() const { return m_value; }
    bool isNull() const { return std::holds_alternative<std::monostate>(m_value); }

    void clear() { m_value = std::monostate{}; }
    void setString(const QString& v) { m_value = v; }
    void setInteger(qint64 v) { m_value = v; }
    void setCurrency(Currency v) { m_value = v; }
    void setDouble(double v) { m_value = v; }
    void setDate(const QDate& v);
    void setTime(const QTime& v);
    void setDateTime(const QDateTime& v);
    void setBoolean(bool v) { m_value = v; }
    void setBytes(const QByteArray& v) { m_value = v; }
    // Null for an invalid variant; otherwise by the variant's type.
    void setVariant(const QVariant& v);

private:
    QString m_name;
    Value m_value;
};

// A prepared statement with named parameters and typed fields: the common part of the
// forward-only Sql and the buffered Query. A statement moves with its prepared handles,
// its open cursor and its rows; the object moved from is left without database,
// transaction or SQL text.
class Statement {
public:
    Statement(Database* db = nullptr, Transaction* tr = nullptr);
    virtual ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    Statement(Statement&& o) noexcept;
    Statement& operator=(Statement&& o) noexcept;

    Database* database() const { return m_db; }
    void setDatabase(Database* db);
    Transaction* transaction() const { return m_tr; }
    void setTransaction(Transaction* tr);

    const QString& sql() const { return m_sql; }
    void setSql(const QString& sql);
    // Off: the text is sent as it is and ":NAME" is not a parameter (PSQL bodies).
    bool paramCheck() const { return m_paramCheck; }
    void setParamCheck(bool on);

    void prepare();
    bool prepared() const { return static_cast<bool>(m_stmt); }
    void unprepare();

    int paramCount();
    QStringList paramNames();
    Param& paramByName(const QString& name);
    Param* findParam(const QString& name);

    int fieldCount() const { return static_cast<int>(m_fields.size()); }
    Field& field(int i);
    Field& fieldByName(const QString& name);
    Field* findField(const QString& name);

    // Closes the cursor; the statement stays prepared.
    virtual void close();
    bool active() const { return m_active; }
    qint64 rowsAffected() const { return m_rowsAffected; }

    // Notifications from the connection objects.
    void databaseGone(Database* db);
    void forgetDatabase(Database* db);
    void transactionEnding(Transaction* tr);
    void transactionGone(Transaction* tr);
    void databaseMoved(Database* from, Database* to);
    void transactionMoved(Transaction* from, Transaction* to);

protected:
    // Runs the statement: a select opens a cursor (returns true), anything else runs at
    // once and its output row, if any, becomes the current row.
    bool run();
    // Fetches the next row of the open cursor into `buffer`; false at the end.
    bool fetchInto(unsigned char* buffer);
    void closeCursor();
    void releaseCursorHandle();
    std::size_t rowSize() const { return m_outLength; }
    // The row the fields read.
    void setCurrentRow(const unsigned char* row) { m_row = row; }
    unsigned char* ownRow() { return m_outBuf.get(); }
    virtual void cursorClosedExternally() {}
    void ensureTransaction(bool autoStart);

private:
    friend class Field;
    void releaseHandles();
    // Leaves the database and the transaction; what the destructor does.
    void clear() noexcept;
    void takeFrom(Statement& o) noexcept;
    void handleError(const Error& e);
    QByteArray readBlob(const unsigned char* quad) const;
    void buildFields();

    Database* m_db = nullptr;
    Transaction* m_tr = nullptr;
    QString m_sql;
    bool m_paramCheck = true;
    std::vector<std::unique_ptr<Param>> m_params; // distinct names
    std::vector<Param*> m_positions;              // one per placeholder
    std::vector<Field> m_fields;
    detail::Released<Firebird::IStatement> m_stmt;
    detail::Released<Firebird::IResultSet> m_cursor;
    detail::Released<Firebird::IMessageMetadata> m_inMeta;
    detail::Released<Firebird::IMessageMetadata> m_outMeta;
    std::unique_ptr<unsigned char[]> m_outBuf;
    std::size_t m_outLength = 0;
    const unsigned char* m_row = nullptr;
    unsigned m_type = 0;
    bool m_active = false;
    qint64 m_rowsAffected = 0;
    Transaction* m_cursorTr = nullptr;
};

// Forward-only statement: execQuery() opens the cursor on the first row, next() moves on
// until eof(). execute() runs anything else (and EXECUTE PROCEDURE, whose outputs are
// then the fields). Requires an active transaction.
class Sql : public Statement {
public:
    using Statement::Statement;
    void execQuery();
    void execute();
    bool eof() const { return m_eof; }
    void next();
    void close() override;

private:
    void cursorClosedExternally() override { m_eof = true; }
    bool m_eof = true;
};

// Buffered query: rows are kept as they are fetched, so the cursor can move both ways.
// open() starts the transaction when it is not active, as the data-set components did.
class Query : public Statement {
public:
    using Statement::Statement;
    void open();
    void execSQL();
    void close() override;

    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    bool isEmpty();
    void first();
    void next();
    void prior();
    void last();
    int recNo() const { return m_pos + 1; }
    // Fetches every row, then counts them.
    int recordCount();
    // Moves to the first row whose field equals the value (texts compared without regard
    // to case when asked); the position is kept when nothing matches.
    bool locate(const QString& fieldName, const QVariant& value, bool caseInsensitive = false);

private:
    void cursorClosedExternally() override;
    bool fetchMore();
    void moveTo(int pos);

    std::vector<std::unique_ptr<unsigned char[]>> m_rows;
    bool m_complete = false;
    int m_pos = -1;
    bool m_eof = true;
    bool m_bof = true;
};

} // namespace fb
