// A connection to one database: its name, parameters, attach and detach, and the calls made on it.
#include "platform/firebird/Database.h"

#include "platform/firebird/Api.h"
#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"

#include <ibase.h>

#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <atomic>

using namespace Firebird;

namespace fb {

namespace {

quint64 nextAttachSerial()
{
    static std::atomic<quint64> serial{0};
    return ++serial;
}

// The engine's own page cache of a database it has not opened yet, in pages: what its
// settings give (DefaultDbCachePages), or the engine's own default for the mode it runs
// the embedded engine in (2,048 pages) when they leave it unset.
int configuredCachePages()
{
    constexpr int kEngineDefault = 2048;
    static const int pages = [] {
        try {
            return detail::call([](ThrowStatusWrapper&) {
                IFirebirdConf* conf = detail::master()->getConfigManager()->getFirebirdConf();
                if (!conf)
                    return kEngineDefault;
                const unsigned key = conf->getKey("DefaultDbCachePages");
                const ISC_INT64 value = key == ~0u ? 0 : conf->asInteger(key);
                conf->release();
                return value > 0 ? static_cast<int>(std::min<ISC_INT64>(value, 1 << 30)) : kEngineDefault;
            });
        } catch (const std::exception&) {
            return 0;
        }
    }();
    return pages;
}

// The page cache an embedded attachment of the file at `path` needs: the engine allocates
// and clears its whole default cache at every attach (2,048 pages, 32 MiB at 16 KiB a
// page) and unmaps it at every detach, whatever the size of the file, so a database
// smaller than that gets a cache of its own size, with room to grow by a quarter. 0 (the
// engine's default) for a file that is as large as the default cache, or that cannot be
// read: its header gives the page size.
int cachePagesFor(const QString& path)
{
    const int configured = configuredCachePages();
    if (configured <= 0)
        return 0;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray header = file.read(18);
    if (header.size() < 18)
        return 0;
    // The header page starts with the page header (16 bytes), then the page size.
    const int pageSize = static_cast<unsigned char>(header[16]) | static_cast<unsigned char>(header[17]) << 8;
    if (pageSize < 1024 || (pageSize & (pageSize - 1)) != 0)
        return 0;
    const qint64 pages = file.size() / pageSize;
    const qint64 wanted = std::max<qint64>(pages + pages / 4, 256);
    return wanted < configured ? static_cast<int>(wanted) : 0;
}

} // namespace

Database::Database() = default;

Database::~Database() { clear(); }

void Database::clear() noexcept
{
    try {
        disconnect();
    } catch (...) {
    }
    m_attachment.reset();
    for (auto* s : std::set<Statement*>(m_statements))
        s->forgetDatabase(this);
    for (auto* t : std::set<Transaction*>(m_transactions))
        t->forgetDatabase(this);
    m_statements.clear();
    m_transactions.clear();
    m_defaultTransaction = nullptr;
}

void Database::takeFrom(Database& o) noexcept
{
    m_name = std::move(o.m_name);
    o.m_name.clear();
    m_params = std::move(o.m_params);
    o.m_params.clear();
    m_dialect = o.m_dialect;
    m_attachment = std::move(o.m_attachment);
    m_attachSerial = std::exchange(o.m_attachSerial, 0);
    m_defaultTransaction = std::exchange(o.m_defaultTransaction, nullptr);
    m_transactions = std::move(o.m_transactions);
    o.m_transactions.clear();
    m_statements = std::move(o.m_statements);
    o.m_statements.clear();
    for (auto* t : m_transactions)
        t->databaseMoved(&o, this);
    for (auto* s : m_statements)
        s->databaseMoved(&o, this);
}

Database::Database(Database&& o) noexcept { takeFrom(o); }

Database& Database::operator=(Database&& o) noexcept
{
    if (this != &o) {
        clear();
        takeFrom(o);
    }
    return *this;
}

void Database::transactionMoved(Transaction* from, Transaction* to)
{
    if (m_transactions.erase(from))
        m_transactions.insert(to);
    if (m_defaultTransaction == from)
        m_defaultTransaction = to;
}

void Database::statementMoved(Statement* from, Statement* to)
{
    if (m_statements.erase(from))
        m_statements.insert(to);
}

void Database::setDatabaseName(const QString& name)
{
    if (connected())
        throw Error(QStringLiteral("cannot change the database name of an open connection"));
    m_name = name;
}

bool Database::isRemoteName(const QString& name)
{
    // "host:path" or "host/port:path"; a one-letter host is a drive letter, a path that
    // starts with a slash is local.
    static const QRegularExpression re(QStringLiteral("^([^/\\\\:]{2,}|\\[[^\\]]+\\])(/[0-9A-Za-z_]+)?:"));
    return re.match(name).hasMatch();
}

IAttachment* Database::requireAttachment() const
{
    if (!m_attachment)
        throw Error(QStringLiteral(u"データベース「%1」に接続されていません。").arg(m_name));
    return m_attachment.get();
}

QByteArray Database::buildDpb(bool create, int pageSize, const QString& charset) const
{
    return detail::call([&](ThrowStatusWrapper& st) {
        detail::Disposed<IXpbBuilder> dpb(detail::util()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0));
        for (const QString& line : m_params) {
            const int eq = line.indexOf(QLatin1Char('='));
            const QString key = (eq < 0 ? line : line.left(eq)).trimmed().toLower();
            const QByteArray value = (eq < 0 ? QString() : line.mid(eq + 1)).toUtf8();
            if (key.isEmpty())
                continue;
            if (key == QLatin1String("user_name"))
                dpb->insertString(&st, isc_dpb_user_name, value.constData());
            else if (key == QLatin1String("password"))
                dpb->insertString(&st, isc_dpb_password, value.constData());
            else if (key == QLatin1String("lc_ctype"))
                dpb->insertString(&st, isc_dpb_lc_ctype, value.constData());
            else if (key == QLatin1String("sql_role_name"))
                dpb->insertString(&st, isc_dpb_sql_role_name, value.constData());
            else if (key == QLatin1String("force_write") && (value == "0" || value == "1"))
                dpb->insertInt(&st, isc_dpb_force_write, value == "1" ? 1 : 0);
            else
                throw Error(QStringLiteral("unknown connection parameter \"%1\"").arg(line));
        }
        dpb->insertInt(&st, isc_dpb_sql_dialect, m_dialect);
        // A local path is opened by the embedded engine only: without this the client
        // would also try a server on this machine and hide the real error behind a
        // network one. A remote name goes to the server only.
        // The embedded engine collects a record's old versions as its readers meet them
        // instead of in a collector thread of each database's own, which it would start at
        // the first attach and stop again at the last detach, in every session.
        QByteArray config = isRemote() ? "Providers=Remote" : "Providers=Engine12\nGCPolicy=cooperative";
        if (!create && !isRemote())
            if (const int pages = cachePagesFor(m_name); pages > 0)
                config += "\nDefaultDbCachePages=" + QByteArray::number(pages);
        dpb->insertString(&st, isc_dpb_config, config.constData());
        dpb->insertTag(&st, isc_dpb_utf8_filename);
        if (create) {
            dpb->insertInt(&st, isc_dpb_page_size, pageSize);
            dpb->insertString(&st, isc_dpb_set_db_charset, charset.toUtf8().constData());
        }
        return detail::xpbBytes(st, dpb.get());
    });
}

void Database::connect()
{
    if (connected())
        return;
    if (m_name.trimmed().isEmpty())
        throw Error(QStringLiteral("no database name is set"));
    const QByteArray dpb = buildDpb(false, 0, {});
    const QByteArray name = m_name.toUtf8();
    m_attachment.reset(detail::call([&](ThrowStatusWrapper& st) {
        return detail::master()->getDispatcher()->attachDatabase(
            &st, name.constData(), static_cast<unsigned>(dpb.size()),
            reinterpret_cast<const unsigned char*>(dpb.constData()));
    }));
    m_attachSerial = nextAttachSerial();
}

void Database::createDatabase(int pageSize, const QString& defaultCharset)
{
    if (connected())
        throw Error(QStringLiteral("database %1 is already connected").arg(m_name));
    if (m_name.trimmed().isEmpty())
        throw Error(QStringLiteral("no database name is set"));
    const QByteArray dpb = buildDpb(true, pageSize, defaultCharset);
    const QByteArray name = m_name.toUtf8();
    m_attachment.reset(detail::call([&](ThrowStatusWrapper& st) {
        return detail::master()->getDispatcher()->createDatabase(
            &st, name.constData(), static_cast<unsigned>(dpb.size()),
            reinterpret_cast<const unsigned char*>(dpb.constData()));
    }));
    m_attachSerial = nextAttachSerial();
}

bool Database::takeAttachment(Database& other)
{
    if (&other == this || connected() || !other.connected() || !other.m_transactions.empty() ||
        !other.m_statements.empty() || other.m_name != m_name || other.m_params != m_params ||
        other.m_dialect != m_dialect)
        return false;
    m_attachment = std::move(other.m_attachment);
    m_attachSerial = other.m_attachSerial;
    return true;
}

QByteArray Database::recordWriteStamp() const
{
    if (!m_attachment)
        return {};
    const unsigned char items[] = {isc_info_insert_count, isc_info_update_count, isc_info_delete_count, isc_info_end};
    // An answer lists every table written with its count: grown until it fits.
    for (unsigned size = 1024; size <= (1u << 24); size *= 4) {
        QByteArray answer(static_cast<qsizetype>(size), '\0');
        auto* data = reinterpret_cast<unsigned char*>(answer.data());
        detail::call([&](ThrowStatusWrapper& st) { m_attachment->getInfo(&st, sizeof items, items, size, data); });
        const unsigned char* p = data;
        const unsigned char* const end = data + size;
        while (p < end && *p != isc_info_end && *p != isc_info_truncated) {
            if (end - p < 3)
                break;
            const int length = p[1] | (p[2] << 8);
            p += 3 + length;
        }
        if (p < end && *p == isc_info_end) {
            answer.truncate(p - data);
            return answer;
        }
    }
    throw Error(QStringLiteral("the connection's write counts do not fit an answer"));
}

void Database::releaseDependents(bool lost)
{
    for (auto* s : std::set<Statement*>(m_statements))
        s->databaseGone(this);
    for (auto* t : std::set<Transaction*>(m_transactions))
        t->databaseClosing(this, lost);
}

void Database::markLost()
{
    if (!m_attachment)
        return;
    releaseDependents(true);
    m_attachment.reset();
}

void Database::disconnect()
{
    if (!m_attachment)
        return;
    releaseDependents(false);
    detail::Released<IAttachment> att = std::move(m_attachment);
    detail::Status st;
    try {
        att->detach(&st);
        att.take(); // ended by the engine
    } catch (const FbException& e) {
        // A connection that is already gone is simply released.
        const Error err = detail::toError(e);
        if (!err.isConnectionLost())
            throw err;
    }
}

void Database::dropDatabase()
{
    requireAttachment();
    releaseDependents(false);
    detail::Released<IAttachment> att = std::move(m_attachment);
    detail::Status st;
    try {
        att->dropDatabase(&st);
        att.take(); // ended by the engine
    } catch (const FbException& e) {
        const Error err = detail::toError(e);
        // The attachment stays usable when the drop is refused (another user, say).
        m_attachment = std::move(att);
        throw err;
    }
}

void Database::executeImmediate(const QString& sql)
{
    IAttachment* att = requireAttachment();
    const QByteArray text = sql.toUtf8();
    try {
        detail::call([&](ThrowStatusWrapper& st) {
            detail::Released<ITransaction> tra(att->startTransaction(&st, 0, nullptr));
            try {
                att->execute(&st, tra.get(), 0, text.constData(), static_cast<unsigned>(m_dialect), nullptr, nullptr,
                             nullptr, nullptr);
                tra->commit(&st);
                tra.take(); // ended by the engine
            } catch (...) {
                detail::Status st2;
                try {
                    tra->rollback(&st2);
                    tra.take();
                } catch (...) {
                }
                throw;
            }
        });
    } catch (const Error& e) {
        if (e.isConnectionLost())
            markLost();
        throw;
    }
}

} // namespace fb
