// Statements with named parameters: preparing, binding, executing and reading their rows.
#include "platform/firebird/Statement.h"

#include "platform/firebird/Api.h"
#include "platform/firebird/Database.h"
#include "platform/firebird/IscValues.h"
#include "platform/firebird/SqlParams.h"
#include "platform/firebird/Transaction.h"

#include <ibase.h>

#include <cmath>
#include <cstring>
#include <limits>

using namespace Firebird;

namespace fb {

using namespace detail::isc;

// ---------------------------------------------------------------- Param

void Param::setDate(const QDate& v)
{
    // An invalid date is stored as a null parameter rather than as a value.
    if (v.isValid())
        m_value = v;
    else
        clear();
}

void Param::setTime(const QTime& v)
{
    if (v.isValid())
        m_value = v;
    else
        clear();
}

void Param::setDateTime(const QDateTime& v)
{
    if (v.isValid())
        m_value = v;
    else
        clear();
}

void Param::setVariant(const QVariant& v)
{
    // An invalid variant and a null one of any type both bind as SQL null.
    if (!v.isValid() || v.isNull()) {
        clear();
        return;
    }
    switch (v.typeId()) {
    case QMetaType::Bool: setBoolean(v.toBool()); break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    // The signed kinds and the narrower unsigned ones all fit in qint64, so they bind through
    // setInteger.
    case QMetaType::Long: setInteger(v.toLongLong()); break;
    case QMetaType::ULongLong:
    case QMetaType::ULong: {
        const qulonglong u = v.toULongLong();
        // Unsigned 64-bit values above the qint64 maximum are refused. For example, 2^63 - 1
        // binds, and 2^63 throws.
        if (u > static_cast<qulonglong>(std::numeric_limits<qint64>::max()))
            throw Error(QStringLiteral("parameter %1: value out of range").arg(m_name));
        setInteger(static_cast<qint64>(u));
        break;
    }
    case QMetaType::Double:
    case QMetaType::Float: setDouble(v.toDouble()); break;
    case QMetaType::QDate: setDate(v.toDate()); break;
    case QMetaType::QTime: setTime(v.toTime()); break;
    case QMetaType::QDateTime: setDateTime(v.toDateTime()); break;
    case QMetaType::QByteArray: setBytes(v.toByteArray()); break;
    // Any other type, QString included, binds as its string form.
    default: setString(v.toString()); break;
    }
}

// ---------------------------------------------------------------- Statement

Statement::Statement(Database* db, Transaction* tr)
{
    // setDatabase runs first, so setTransaction sees m_db already set and does not replace the
    // given database with the transaction's default one.
    setDatabase(db);
    setTransaction(tr);
}

Statement::~Statement() { clear(); }

// Leaves the statement unbound: no handles, no database, no transaction. It is noexcept because
// the destructor and the move assignment rely on it.
void Statement::clear() noexcept
{
    releaseHandles();
    if (m_db)
        m_db->detachStatement(this);
    if (m_tr)
        m_tr->detachStatement(this);
    m_db = nullptr;
    m_tr = nullptr;
}

// Takes every member of o, leaves o empty and unregistered, and tells both owners that o now lives
// at this address. Callers run it only on a fresh or cleared statement, so nothing held before is
// lost.
void Statement::takeFrom(Statement& o) noexcept
{
    m_db = std::exchange(o.m_db, nullptr);
    m_tr = std::exchange(o.m_tr, nullptr);
    m_sql = std::move(o.m_sql);
    o.m_sql.clear();
    m_paramCheck = o.m_paramCheck;
    m_params = std::move(o.m_params);
    o.m_params.clear();
    m_positions = std::move(o.m_positions);
    o.m_positions.clear();
    m_fields = std::move(o.m_fields);
    o.m_fields.clear();
    // Fields keep a back-pointer to their statement; after the vector moves they would still point
    // at o.
    for (Field& f : m_fields)
        f.m_owner = this;
    m_stmt = std::move(o.m_stmt);
    m_cursor = std::move(o.m_cursor);
    m_inMeta = std::move(o.m_inMeta);
    m_outMeta = std::move(o.m_outMeta);
    m_outBuf = std::move(o.m_outBuf);
    m_outLength = std::exchange(o.m_outLength, 0);
    m_row = std::exchange(o.m_row, nullptr);
    m_type = std::exchange(o.m_type, 0);
    m_active = std::exchange(o.m_active, false);
    m_rowsAffected = std::exchange(o.m_rowsAffected, 0);
    m_cursorTr = std::exchange(o.m_cursorTr, nullptr);
    // The owners still list o, not this; statementMoved is how they learn the new address.
    if (m_db)
        m_db->statementMoved(&o, this);
    if (m_tr)
        m_tr->statementMoved(&o, this);
}

Statement::Statement(Statement&& o) noexcept { takeFrom(o); }

Statement& Statement::operator=(Statement&& o) noexcept
{
    if (this != &o) {
        // clear unregisters this from its current owners before it takes over o's.
        clear();
        takeFrom(o);
    }
    return *this;
}

void Statement::databaseMoved(Database* from, Database* to)
{
    // Only the database this statement uses is redirected; a move of any other database leaves it
    // alone.
    if (m_db == from)
        m_db = to;
}

void Statement::transactionMoved(Transaction* from, Transaction* to)
{
    if (m_tr == from)
        m_tr = to;
    // m_cursorTr is redirected too, so transactionEnding still recognises the cursor's transaction
    // after that transaction object moves.
    if (m_cursorTr == from)
        m_cursorTr = to;
}

void Statement::setDatabase(Database* db)
{
    // Setting the same database again keeps the prepared handles.
    if (db == m_db)
        return;
    // The prepared statement and cursor belong to the old attachment, so changing the database
    // drops them.
    releaseHandles();
    if (m_db)
        m_db->detachStatement(this);
    m_db = db;
    if (m_db)
        m_db->attachStatement(this);
}

void Statement::setTransaction(Transaction* tr)
{
    if (tr == m_tr)
        return;
    // Changing the transaction closes any open cursor but keeps the prepared statement.
    close();
    if (m_tr)
        m_tr->detachStatement(this);
    m_tr = tr;
    if (m_tr) {
        m_tr->attachStatement(this);
        // A statement without a database takes the transaction's default one, if it has one.
        if (!m_db && m_tr->defaultDatabase())
            setDatabase(m_tr->defaultDatabase());
    }
}

void Statement::setSql(const QString& sql)
{
    // New SQL discards the prepared handles and all parameters, so values bound before are lost.
    releaseHandles();
    m_sql = sql;
    m_params.clear();
    m_positions.clear();
    // With parameter checking off, the text goes to the engine as it is and the statement has no
    // parameters.
    if (!m_paramCheck)
        return;
    const ParsedSql parsed = parseNamedParams(sql);
    // There is one Param for each distinct name but one position for each occurrence. For "a = :X
    // or b = :x", m_params holds X once and m_positions holds it twice, so a single value fills
    // both placeholders.
    for (const QString& name : parsed.names) {
        Param* p = findParam(name);
        if (!p) {
            m_params.push_back(std::make_unique<Param>(name));
            p = m_params.back().get();
        }
        m_positions.push_back(p);
    }
}

void Statement::setParamCheck(bool on)
{
    if (on == m_paramCheck)
        return;
    m_paramCheck = on;
    // Re-parsing rebuilds the parameters from the stored text, which drops their values.
    setSql(m_sql);
}

int Statement::paramCount() { return static_cast<int>(m_params.size()); }

QStringList Statement::paramNames()
{
    QStringList names;
    for (const auto& p : m_params)
        names << p->name();
    return names;
}

Param* Statement::findParam(const QString& name)
{
    // The parser stores names upper-cased, so upper-casing here makes the lookup case-insensitive.
    const QString up = name.toUpper();
    for (const auto& p : m_params)
        if (p->name() == up)
            return p.get();
    return nullptr;
}

Param& Statement::paramByName(const QString& name)
{
    if (Param* p = findParam(name))
        return *p;
    throw Error(QStringLiteral("parameter \"%1\" not found in the statement").arg(name));
}

Field& Statement::field(int i)
{
    if (i < 0 || i >= fieldCount())
        throw Error(QStringLiteral("field index %1 out of range").arg(i));
    return m_fields[static_cast<std::size_t>(i)];
}

Field* Statement::findField(const QString& name)
{
    // When several columns share a name, the first one wins.
    for (auto& f : m_fields)
        if (f.m_name.compare(name, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

Field& Statement::fieldByName(const QString& name)
{
    if (Field* f = findField(name))
        return *f;
    throw Error(QStringLiteral("field \"%1\" not found").arg(name));
}

// autoStart decides whether an inactive transaction is started here or reported as an error. Query
// passes true and Sql passes false.
void Statement::ensureTransaction(bool autoStart)
{
    if (!m_tr)
        throw Error(QStringLiteral("the statement has no transaction"));
    if (!m_db)
        setDatabase(m_tr->defaultDatabase());
    if (!m_db || !m_db->connected())
        throw Error(QStringLiteral(u"データベースに接続されていません。"));
    if (!m_tr->inTransaction()) {
        if (!autoStart)
            throw Error(QStringLiteral("the transaction is not active"));
        m_tr->startTransaction();
    }
}

void Statement::handleError(const Error& e)
{
    // Only a lost connection changes any state; other errors leave the handles as they are for the
    // caller's rethrow.
    if (e.isConnectionLost() && m_db)
        m_db->markLost(); // releases this statement's handles as well
}

// Builds one Field per output column from the output metadata. Each Field keeps its value and null
// offsets within the output message, so every field reads from whichever row buffer is current.
void Statement::buildFields()
{
    m_fields.clear();
    detail::call([&](ThrowStatusWrapper& st) {
        const unsigned count = m_outMeta->getCount(&st);
        m_fields.reserve(count);
        for (unsigned i = 0; i < count; ++i) {
            Field f;
            f.m_owner = this;
            const char* alias = m_outMeta->getAlias(&st, i);
            const char* fname = m_outMeta->getField(&st, i);
            // An alias wins over the column name; an empty alias falls back to the field name.
            f.m_name = QString::fromUtf8(alias && *alias ? alias : fname);
            // The low bit of a type code is the nullable flag, and clearing it gives the base
            // type. For example, 449 becomes 448, matching the SQL_* constants compared elsewhere.
            f.m_type = static_cast<int>(m_outMeta->getType(&st, i) & ~1u);
            f.m_subType = m_outMeta->getSubType(&st, i);
            f.m_scale = m_outMeta->getScale(&st, i);
            f.m_length = static_cast<int>(m_outMeta->getLength(&st, i));
            f.m_charset = static_cast<int>(m_outMeta->getCharSet(&st, i));
            f.m_offset = m_outMeta->getOffset(&st, i);
            f.m_nullOffset = m_outMeta->getNullOffset(&st, i);
            m_fields.push_back(std::move(f));
        }
        m_outLength = m_outMeta->getMessageLength(&st);
    });
    // A statement without output columns still gets a one-byte zeroed buffer, so m_outBuf is never
    // null after preparing.
    m_outBuf = std::make_unique<unsigned char[]>(m_outLength ? m_outLength : 1);
    std::memset(m_outBuf.get(), 0, m_outLength ? m_outLength : 1);
    m_row = nullptr;
}

void Statement::prepare()
{
    // Preparing happens once per SQL text and database, until releaseHandles drops the statement.
    if (m_stmt)
        return;
    if (!m_tr)
        throw Error(QStringLiteral("the statement has no transaction"));
    if (!m_db)
        setDatabase(m_tr->defaultDatabase());
    if (!m_db)
        throw Error(QStringLiteral("the statement has no database"));
    if (m_sql.trimmed().isEmpty())
        throw Error(QStringLiteral("the statement has no SQL text"));
    IAttachment* att = m_db->requireAttachment();
    ITransaction* tra = m_tr->requireHandle();
    // With checking on, the engine gets the text with "?" placeholders; with it off, the text is
    // sent unchanged.
    const QByteArray text = (m_paramCheck ? parseNamedParams(m_sql).sql : m_sql).toUtf8();
    try {
        detail::call([&](ThrowStatusWrapper& st) {
            m_stmt.reset(att->prepare(&st, tra, 0, text.constData(), static_cast<unsigned>(m_db->sqlDialect()),
                                      IStatement::PREPARE_PREFETCH_METADATA));
            m_type = m_stmt->getType(&st);
            m_inMeta.reset(m_stmt->getInputMetadata(&st));
            m_outMeta.reset(m_stmt->getOutputMetadata(&st));
            const unsigned inCount = m_inMeta->getCount(&st);
            // The engine's count of markers must equal the named occurrences. For example, SQL
            // that holds a literal "?" besides ":A" gives 2 against 1 and fails here.
            if (inCount != m_positions.size())
                throw Error(QStringLiteral("the statement has %1 parameters but %2 named ones")
                                .arg(inCount)
                                .arg(m_positions.size()));
        });
        buildFields();
    } catch (const Error& e) {
        // Any failure leaves the statement unprepared, so the next call prepares from scratch.
        releaseHandles();
        handleError(e);
        throw;
    }
}

void Statement::unprepare() { releaseHandles(); }

void Statement::releaseCursorHandle()
{
    if (m_cursor) {
        detail::Status st;
        // Closing may fail, for example on a dead connection. The error is swallowed, and the
        // reset that follows releases the handle.
        try {
            m_cursor->close(&st);
            m_cursor.take(); // ended by the engine
        } catch (...) {
        }
        m_cursor.reset();
    }
}

void Statement::closeCursor()
{
    // releaseCursorHandle ends only the engine cursor. closeCursor also clears the active state
    // and the current row; Query relies on the difference to keep buffered rows after the last
    // fetch.
    releaseCursorHandle();
    m_active = false;
    m_cursorTr = nullptr;
    m_row = nullptr;
}

void Statement::close() { closeCursor(); }

void Statement::releaseHandles()
{
    // The order is cursor first, then metadata, then the statement itself: the reverse of the
    // order prepare and run create them.
    m_cursor.reset();
    m_inMeta.reset();
    m_outMeta.reset();
    m_stmt.reset();
    m_fields.clear();
    m_outBuf.reset();
    m_outLength = 0;
    m_row = nullptr;
    m_active = false;
    m_cursorTr = nullptr;
}

void Statement::databaseGone(Database* db)
{
    if (db != m_db)
        return;
    // The cursor state is read before releaseHandles clears it, so the subclass is told only when
    // a cursor was open.
    const bool hadCursor = m_active;
    releaseHandles();
    if (hadCursor)
        cursorClosedExternally();
}

void Statement::forgetDatabase(Database* db)
{
    if (db != m_db)
        return;
    // Unlike databaseGone, this also forgets the pointer, so later calls see no database.
    databaseGone(db);
    m_db = nullptr;
}

void Statement::transactionEnding(Transaction* tr)
{
    // Only a cursor opened under the ending transaction is closed. An output row from execute
    // counts as well, because run sets m_active and m_cursorTr for it too.
    if (m_active && m_cursorTr == tr) {
        closeCursor();
        cursorClosedExternally();
    }
}

void Statement::transactionGone(Transaction* tr)
{
    if (m_tr != tr)
        return;
    transactionEnding(tr);
    m_tr = nullptr;
}

bool Statement::run()
{
    // Returns true when a cursor was opened for a select, and false after a plain execute. In both
    // cases the input message is built from m_positions in placeholder order.
    closeCursor();
    prepare();
    ITransaction* tra = m_tr->requireHandle();
    IAttachment* att = m_db->requireAttachment();
    m_rowsAffected = 0;
    try {
        return detail::call([&](ThrowStatusWrapper& st) -> bool {
            // The input message takes each value in its own type; the engine converts it
            // to the parameter's type and reports a value that does not fit.
            detail::Released<IMetadataBuilder> b(m_inMeta->getBuilder(&st));
            const unsigned count = static_cast<unsigned>(m_positions.size());
            std::vector<QByteArray> texts(count);
            for (unsigned i = 0; i < count; ++i) {
                const Param::Value& v = m_positions[i]->value();
                // The prepared type is read from m_inMeta, not from the builder, so a blob
                // parameter keeps its type and later receives a blob id.
                const unsigned orig = m_inMeta->getType(&st, i) & ~1u;
                if (orig == SQL_BLOB || std::holds_alternative<std::monostate>(v))
                    continue; // blob ids, and nulls in the parameter's own type
                if (const auto* s = std::get_if<QString>(&v)) {
                    texts[i] = s->toUtf8();
                    b->setType(&st, i, SQL_VARYING);
                    // The declared length is at least 1, so an empty string still declares a
                    // one-byte VARYING field holding a length of 0.
                    b->setLength(&st, i, static_cast<unsigned>(std::max<qsizetype>(texts[i].size(), 1)));
                    b->setCharSet(&st, i, kCharsetUtf8);
                } else if (const auto* bytes = std::get_if<QByteArray>(&v)) {
                    texts[i] = *bytes;
                    b->setType(&st, i, SQL_VARYING);
                    b->setLength(&st, i, static_cast<unsigned>(std::max<qsizetype>(texts[i].size(), 1)));
                    b->setCharSet(&st, i, kCharsetOctets);
                } else if (std::holds_alternative<qint64>(v)) {
                    b->setType(&st, i, SQL_INT64);
                    b->setLength(&st, i, 8);
                    b->setScale(&st, i, 0);
                } else if (std::holds_alternative<Currency>(v)) {
                    b->setType(&st, i, SQL_INT64);
                    b->setLength(&st, i, 8);
                    // Currency binds as a 64-bit integer with scale -4, so raw() counts
                    // ten-thousandths; for example, 12.3456 is sent as 123456.
                    b->setScale(&st, i, -4);
                } else if (std::holds_alternative<double>(v)) {
                    b->setType(&st, i, SQL_DOUBLE);
                    b->setLength(&st, i, 8);
                    b->setScale(&st, i, 0);
                } else if (std::holds_alternative<QDate>(v)) {
                    b->setType(&st, i, SQL_TYPE_DATE);
                    b->setLength(&st, i, 4);
                } else if (std::holds_alternative<QTime>(v)) {
                    b->setType(&st, i, SQL_TYPE_TIME);
                    b->setLength(&st, i, 4);
                } else if (std::holds_alternative<QDateTime>(v)) {
                    b->setType(&st, i, SQL_TIMESTAMP);
                    b->setLength(&st, i, 8);
                } else if (std::holds_alternative<bool>(v)) {
                    // A bool is declared BOOLEAN only where the parameter is BOOLEAN; elsewhere it
                    // goes as a SMALLINT 0 or 1, which the engine converts.
                    if (orig == SQL_BOOLEAN) {
                        b->setType(&st, i, SQL_BOOLEAN);
                        b->setLength(&st, i, 1);
                    } else {
                        b->setType(&st, i, SQL_SHORT);
                        b->setLength(&st, i, 2);
                        b->setScale(&st, i, 0);
                    }
                }
            }
            // Offsets and the total length come from the rebuilt metadata, not from m_inMeta,
            // because the types chosen above change the layout.
            detail::Released<IMessageMetadata> meta(b->getMetadata(&st));
            const unsigned len = meta->getMessageLength(&st);
            std::unique_ptr<unsigned char[]> in = std::make_unique<unsigned char[]>(len ? len : 1);
            // The buffer is zeroed, so bytes that no value writes hold zero.
            std::memset(in.get(), 0, len ? len : 1);
            for (unsigned i = 0; i < count; ++i) {
                const Param::Value& v = m_positions[i]->value();
                unsigned char* p = in.get() + meta->getOffset(&st, i);
                short* nullFlag = reinterpret_cast<short*>(in.get() + meta->getNullOffset(&st, i));
                // A null writes only the flag, -1; its value bytes stay zero.
                if (std::holds_alternative<std::monostate>(v)) {
                    *nullFlag = -1;
                    continue;
                }
                *nullFlag = 0;
                const unsigned type = meta->getType(&st, i) & ~1u;
                // Blob parameters kept their prepared type. Any text, byte or number value is
                // written into a new blob, and the blob's id is bound; for example, a double 0.1
                // is stored as the text "0.1".
                if (type == SQL_BLOB) {
                    QByteArray data;
                    if (const auto* s = std::get_if<QString>(&v))
                        data = s->toUtf8();
                    else if (const auto* bytes = std::get_if<QByteArray>(&v))
                        data = *bytes;
                    else if (const auto* n = std::get_if<qint64>(&v))
                        data = QByteArray::number(*n);
                    else if (const auto* c = std::get_if<Currency>(&v))
                        data = QByteArray::number(c->toDouble(), 'f', 4);
                    else if (const auto* d = std::get_if<double>(&v))
                        data = QByteArray::number(*d, 'g', 15);
                    else
                        throw Error(QStringLiteral("parameter %1: this value cannot be stored in a BLOB")
                                        .arg(m_positions[i]->name()));
                    ISC_QUAD id{};
                    detail::Released<IBlob> blob(att->createBlob(&st, tra, &id, 0, nullptr));
                    try {
                        // The data goes in segments of at most 32768 bytes: 70000 bytes become
                        // 32768, 32768 and 4464. An empty value creates an empty blob.
                        for (qsizetype off = 0; off < data.size(); off += 32768) {
                            const auto n = static_cast<unsigned>(std::min<qsizetype>(32768, data.size() - off));
                            blob->putSegment(&st, n, data.constData() + off);
                        }
                        blob->close(&st);
                        blob.take(); // ended by the engine
                    } catch (...) {
                        // The half-written BLOB is cancelled; when even that fails the
                        // owner releases it.
                        detail::Status st2;
                        try {
                            blob->cancel(&st2);
                            blob.take();
                        } catch (...) {
                        }
                        throw;
                    }
                    store(p, id);
                    continue;
                }
                if (type == SQL_VARYING) {
                    const QByteArray& t = texts[i];
                    // Texts longer than 32765 bytes are refused here, before the engine sees them.
                    if (t.size() > 32765)
                        throw Error(QStringLiteral("parameter %1: the text is too long").arg(m_positions[i]->name()));
                    // A VARYING value is a 16-bit length followed by that many bytes.
                    store(p, static_cast<unsigned short>(t.size()));
                    std::memcpy(p + 2, t.constData(), static_cast<std::size_t>(t.size()));
                } else if (const auto* n = std::get_if<qint64>(&v)) {
                    store<ISC_INT64>(p, *n);
                } else if (const auto* c = std::get_if<Currency>(&v)) {
                    store<ISC_INT64>(p, c->raw());
                } else if (const auto* d = std::get_if<double>(&v)) {
                    store(p, *d);
                } else if (const auto* dt = std::get_if<QDate>(&v)) {
                    store(p, dateToIsc(*dt));
                } else if (const auto* tm = std::get_if<QTime>(&v)) {
                    store(p, timeToIsc(*tm));
                } else if (const auto* ts = std::get_if<QDateTime>(&v)) {
                    ISC_TIMESTAMP x{dateToIsc(ts->date()), timeToIsc(ts->time())};
                    store(p, x);
                } else if (const auto* bo = std::get_if<bool>(&v)) {
                    if (type == SQL_BOOLEAN)
                        *p = *bo ? 1 : 0;
                    else
                        store<short>(p, *bo ? 1 : 0);
                }
            }
            // A select only opens the cursor; fetching is left to fetchInto. m_cursorTr records
            // the transaction the cursor belongs to.
            const bool isSelect = m_type == isc_info_sql_stmt_select || m_type == isc_info_sql_stmt_select_for_upd;
            if (isSelect) {
                m_cursor.reset(m_stmt->openCursor(&st, tra, meta.get(), in.get(), m_outMeta.get(), 0));
                m_cursorTr = m_tr;
                m_active = true;
                return true;
            }
            // Other statements, such as EXECUTE PROCEDURE with outputs, return at most one row
            // straight into m_outBuf. That row becomes the current row and counts as active until
            // its transaction ends.
            const bool hasOutput = !m_fields.empty();
            m_stmt->execute(&st, tra, meta.get(), in.get(), hasOutput ? m_outMeta.get() : nullptr,
                            hasOutput ? m_outBuf.get() : nullptr);
            m_rowsAffected = static_cast<qint64>(m_stmt->getAffectedRecords(&st));
            m_row = hasOutput ? m_outBuf.get() : nullptr;
            m_active = hasOutput;
            m_cursorTr = hasOutput ? m_tr : nullptr;
            return false;
        });
    } catch (const Error& e) {
        handleError(e);
        throw;
    }
}

bool Statement::fetchInto(unsigned char* buffer)
{
    // With no cursor the result is false, as after Query has read to the end or after an execute.
    if (!m_cursor)
        return false;
    try {
        const int r = detail::call([&](ThrowStatusWrapper& st) { return m_cursor->fetchNext(&st, buffer); });
        return r == IStatus::RESULT_OK;
    } catch (const Error& e) {
        handleError(e);
        throw;
    }
}

QByteArray Statement::readBlob(const unsigned char* quad) const
{
    // A live connection and an active transaction are checked here, after which the handles are
    // used without the require* checks.
    if (!m_db || !m_db->connected() || !m_tr || !m_tr->inTransaction())
        throw Error(QStringLiteral("a BLOB can only be read while its transaction is active"));
    ISC_QUAD id = load<ISC_QUAD>(quad);
    IAttachment* att = m_db->attachment();
    ITransaction* tra = m_tr->handle();
    return detail::call([&](ThrowStatusWrapper& st) {
        detail::Released<IBlob> blob(att->openBlob(&st, tra, &id, 0, nullptr));
        QByteArray out;
        char buf[32768];
        for (;;) {
            unsigned got = 0;
            // Both a full segment and a partial one add their bytes; any other result, such as the
            // end of the blob, ends the loop.
            const int r = blob->getSegment(&st, sizeof buf, buf, &got);
            if (r == IStatus::RESULT_OK || r == IStatus::RESULT_SEGMENT)
                out.append(buf, static_cast<qsizetype>(got));
            else
                break;
        }
        blob->close(&st);
        blob.take(); // ended by the engine
        return out;
    });
}

// ---------------------------------------------------------------- Sql

void Sql::execQuery()
{
    // Sql never starts a transaction itself; the caller must have one active.
    ensureTransaction(false);
    m_eof = true;
    if (run()) {
        // A select reads its first row at once, so fields are readable right away and m_eof tells
        // whether there was a row.
        m_eof = !fetchInto(ownRow());
        setCurrentRow(m_eof ? nullptr : ownRow());
    } else {
        // Without a cursor, m_eof is false only when execute returned an output row.
        m_eof = fieldCount() == 0;
    }
}

void Sql::execute()
{
    ensureTransaction(false);
    m_eof = true;
    if (run()) {
        // A select run as a command: leave the cursor on its first row.
        m_eof = !fetchInto(ownRow());
        setCurrentRow(m_eof ? nullptr : ownRow());
    } else {
        m_eof = fieldCount() == 0;
    }
}

void Sql::next()
{
    if (m_eof)
        return;
    // Without an active statement there is nothing to read. With one but no cursor, fetchInto
    // returns false, so the single row from an execute ends here too.
    if (!active()) {
        m_eof = true;
        setCurrentRow(nullptr);
        return;
    }
    m_eof = !fetchInto(ownRow());
    setCurrentRow(m_eof ? nullptr : ownRow());
}

void Sql::close()
{
    Statement::close();
    m_eof = true;
}

// ---------------------------------------------------------------- Query

void Query::open()
{
    // Query keeps every fetched row so it can move backwards. open empties that cache, starts the
    // transaction if needed, and positions on the first row.
    close();
    ensureTransaction(true);
    m_complete = false;
    if (!run()) {
        // EXECUTE PROCEDURE: its one output row is the result.
        if (fieldCount() > 0) {
            // The row is copied because the statement's own buffer is overwritten by the next run.
            auto row = std::make_unique<unsigned char[]>(rowSize());
            std::memcpy(row.get(), ownRow(), rowSize());
            m_rows.push_back(std::move(row));
        }
        m_complete = true;
    }
    // For a select, first fetches the first row on demand; for a procedure, it positions on the
    // copied row.
    first();
}

void Query::execSQL()
{
    close();
    ensureTransaction(true);
    // execSQL keeps no rows; a select's cursor is closed at once.
    if (run())
        Statement::close();
}

void Query::close()
{
    Statement::close();
    m_rows.clear();
    m_complete = true;
    m_pos = -1;
    m_eof = m_bof = true;
}

void Query::cursorClosedExternally()
{
    // The transaction or the connection ended: the query is closed, as the data-set
    // components closed their data sets.
    m_rows.clear();
    m_complete = true;
    m_pos = -1;
    m_eof = m_bof = true;
}

bool Query::fetchMore()
{
    // m_complete marks an exhausted or absent cursor, so later calls return false without asking
    // the engine.
    if (m_complete)
        return false;
    // A zero row size still gets a one-byte buffer.
    auto row = std::make_unique<unsigned char[]>(rowSize() ? rowSize() : 1);
    if (!fetchInto(row.get())) {
        m_complete = true;
        releaseCursorHandle(); // the rows stay readable until close()
        return false;
    }
    m_rows.push_back(std::move(row));
    return true;
}

void Query::moveTo(int pos)
{
    // There is no bounds check; every caller passes an index below m_rows.size().
    m_pos = pos;
    setCurrentRow(m_rows[static_cast<std::size_t>(pos)].get());
}

// At most one row is fetched to answer.
bool Query::isEmpty() { return m_rows.empty() && !fetchMore(); }

void Query::first()
{
    if (m_rows.empty() && !fetchMore()) {
        m_eof = m_bof = true;
        return;
    }
    moveTo(0);
    m_eof = false;
    // bof is true on the first row, and eof only after a move past the last; an empty result has
    // both set.
    m_bof = true;
}

void Query::next()
{
    if (m_eof)
        return;
    m_bof = false;
    const std::size_t nextPos = static_cast<std::size_t>(m_pos + 1);
    // After prior, the next row comes from the cache; at the end of the cache it is fetched from
    // the cursor.
    if (nextPos < m_rows.size() || fetchMore())
        moveTo(static_cast<int>(nextPos));
    else
        m_eof = true; // the current row stays the last one, as in the data-set components
}

void Query::prior()
{
    if (m_rows.empty())
        return;
    m_eof = false;
    // At the first row, prior sets only bof and the position stays at 0.
    if (m_pos <= 0) {
        m_bof = true;
        return;
    }
    moveTo(m_pos - 1);
}

void Query::last()
{
    // Every remaining row is fetched into memory before the last one is shown.
    while (fetchMore()) {
    }
    if (m_rows.empty()) {
        m_eof = m_bof = true;
        return;
    }
    moveTo(static_cast<int>(m_rows.size()) - 1);
    m_eof = true;
    // A single row is both the first and the last, so bof is set as well.
    m_bof = m_rows.size() == 1;
}

int Query::recordCount()
{
    // Fetches every remaining row, so the count is exact but the whole result ends up in memory.
    while (fetchMore()) {
    }
    return static_cast<int>(m_rows.size());
}

bool Query::locate(const QString& fieldName, const QVariant& value, bool caseInsensitive)
{
    Field& f = fieldByName(fieldName);
    // The scan starts at row 0 and moves the current row as it goes; when nothing matches, the
    // saved position is restored.
    const int keep = m_pos;
    for (std::size_t i = 0;; ++i) {
        if (i >= m_rows.size() && !fetchMore())
            break;
        moveTo(static_cast<int>(i));
        bool equal;
        // A null or invalid value matches only null fields. A string compares as text under the
        // chosen case rule; any other type compares as a QVariant.
        if (!value.isValid() || value.isNull())
            equal = f.isNull();
        else if (value.typeId() == QMetaType::QString)
            equal = !f.isNull() && f.asString().compare(value.toString(),
                                                        caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive) == 0;
        else
            equal = !f.isNull() && f.asVariant() == value;
        if (equal) {
            m_eof = m_bof = false;
            return true;
        }
    }
    // keep is -1 when there was no current row before the scan, and the current row is then
    // cleared.
    if (keep >= 0 && !m_rows.empty())
        moveTo(keep);
    else
        setCurrentRow(nullptr);
    return false;
}

} // namespace fb
