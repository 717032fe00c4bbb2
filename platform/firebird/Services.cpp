#include "platform/firebird/Services.h"

#include "platform/firebird/Api.h"

#include <ibase.h>

#include <cstdio>
#include <cstring>
#include <mutex>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

using namespace Firebird;

namespace fb {

namespace {

detail::Disposed<IXpbBuilder> builder(ThrowStatusWrapper& st, unsigned kind)
{
    return detail::Disposed<IXpbBuilder>(detail::util()->getXpbBuilder(&st, kind, nullptr, 0));
}

int readLen(const unsigned char* p) { return p[0] | (p[1] << 8); }

// While a service of the embedded engine runs, the process's standard input is the null
// device. The engine runs its backup tool in a thread of this process, and the tool asks
// for the next volume of a backup that ends too early (a download cut short) on the
// standard input: with a terminal or a pipe there, as for a program started from a shell
// or by another program, the restore would wait for an answer that never comes. With the
// null device the question ends at once and the restore fails with its error. Services
// may run in several threads: the first to start replaces the standard input, the last
// to end gives it back.
class NullStandardInput {
public:
    NullStandardInput()
    {
        const std::lock_guard<std::mutex> lock(s_mutex);
        if (s_users++ > 0)
            return;
        s_saved = ::fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, STDERR_FILENO + 1); // -1: none was open
        const int null = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (null > STDIN_FILENO) {
            ::dup2(null, STDIN_FILENO);
            ::close(null);
        } else if (null == STDIN_FILENO) {
            ::fcntl(STDIN_FILENO, F_SETFD, 0); // it stands for the standard input now
        }
    }
    ~NullStandardInput()
    {
        const std::lock_guard<std::mutex> lock(s_mutex);
        if (--s_users > 0)
            return;
        if (s_saved >= 0) {
            ::dup2(s_saved, STDIN_FILENO);
            ::close(s_saved);
        } else {
            ::close(STDIN_FILENO);
        }
        s_saved = -1;
        // The tool's read left the end-of-file mark on the stream; the program's own reads
        // start afresh.
        std::clearerr(stdin);
    }
    NullStandardInput(const NullStandardInput&) = delete;
    NullStandardInput& operator=(const NullStandardInput&) = delete;

private:
    static inline std::mutex s_mutex;
    static inline int s_users = 0;
    static inline int s_saved = -1;
};

} // namespace

ServiceManager::ServiceManager() = default;

ServiceManager::~ServiceManager() { detach(); }

void ServiceManager::attach(const QString& serverName, const QString& user, const QString& password)
{
    detach();
    m_serverName = serverName;
    m_user = user;
    m_password = password;
    const QString target = serverName.trimmed().isEmpty() ? QStringLiteral("service_mgr")
                                                          : serverName.trimmed() + QStringLiteral(":service_mgr");
    m_remote = !serverName.trimmed().isEmpty();
    m_svc.reset(detail::call([&](ThrowStatusWrapper& st) {
        auto spb = builder(st, IXpbBuilder::SPB_ATTACH);
        spb->insertString(&st, isc_spb_user_name, user.toUtf8().constData());
        if (!password.isEmpty())
            spb->insertString(&st, isc_spb_password, password.toUtf8().constData());
        spb->insertTag(&st, isc_spb_utf8_filename);
        const QByteArray cfg = m_remote ? QByteArray("Providers=Remote") : QByteArray("Providers=Engine12");
        spb->insertString(&st, isc_spb_config, cfg.constData());
        const QByteArray b = detail::xpbBytes(st, spb.get());
        return detail::master()->getDispatcher()->attachServiceManager(
            &st, target.toUtf8().constData(), static_cast<unsigned>(b.size()),
            reinterpret_cast<const unsigned char*>(b.constData()));
    }));
}

void ServiceManager::detach()
{
    if (!m_svc)
        return;
    detail::Status st;
    try {
        m_svc->detach(&st);
        m_svc.take(); // ended by the engine
    } catch (...) {
    }
    m_svc.reset();
}

IService* ServiceManager::require() const
{
    if (!m_svc)
        throw Error(QStringLiteral("the service manager is not attached"));
    return m_svc.get();
}

QStringList ServiceManager::run(const QByteArray& spb, const LineSink& sink)
{
    IService* svc = require();
    std::optional<NullStandardInput> noInput;
    if (!m_remote)
        noInput.emplace();
    try {
        return runOn(svc, spb, sink);
    } catch (const Error&) {
        // The engine may still count the failed service as running for a moment, and the
        // next start on the same attachment would then be refused as busy: the next
        // operation gets an attachment of its own. The first error is the one to report.
        try {
            attach(m_serverName, m_user, m_password);
        } catch (const Error&) {
            detach();
        }
        throw;
    }
}

QStringList ServiceManager::runOn(IService* svc, const QByteArray& spb, const LineSink& sink)
{
    return detail::call([&](ThrowStatusWrapper& st) {
        svc->start(&st, static_cast<unsigned>(spb.size()), reinterpret_cast<const unsigned char*>(spb.constData()));
        QStringList lines;
        std::vector<unsigned char> buf(32000); // the reply length is a 16-bit field
        const unsigned char items[] = {isc_info_svc_line};
        for (;;) {
            svc->query(&st, 0, nullptr, sizeof items, items, static_cast<unsigned>(buf.size()), buf.data());
            const unsigned char* p = buf.data();
            bool gotLine = false;
            while (*p != isc_info_end) {
                const unsigned char tag = *p++;
                if (tag == isc_info_svc_line) {
                    const int len = readLen(p);
                    p += 2;
                    if (len > 0) {
                        const QString line = QString::fromUtf8(reinterpret_cast<const char*>(p), len);
                        lines << line;
                        if (sink)
                            sink(line);
                        gotLine = true;
                    }
                    p += len;
                } else if (tag == isc_info_truncated || tag == isc_info_data_not_ready) {
                    gotLine = true;
                    break;
                } else {
                    break;
                }
            }
            if (!gotLine)
                break; // an empty line: the service has finished
        }
        return lines;
    });
}

QStringList ServiceManager::backup(const QString& dbName, const QString& backupFile, unsigned options,
                                   int blockingFactor, const LineSink& sink)
{
    QByteArray spb = detail::call([&](ThrowStatusWrapper& st) {
        auto b = builder(st, IXpbBuilder::SPB_START);
        b->insertTag(&st, isc_action_svc_backup);
        b->insertString(&st, isc_spb_dbname, dbName.toUtf8().constData());
        b->insertString(&st, isc_spb_bkp_file, backupFile.toUtf8().constData());
        if (blockingFactor > 0)
            b->insertInt(&st, isc_spb_bkp_factor, blockingFactor);
        if (options)
            b->insertInt(&st, isc_spb_options, static_cast<int>(options));
        b->insertTag(&st, isc_spb_verbose);
        return detail::xpbBytes(st, b.get());
    });
    return run(spb, sink);
}

QStringList ServiceManager::restore(const QString& backupFile, const QString& dbName, unsigned options, int pageSize,
                                    int pageBuffers, bool readOnly, const LineSink& sink)
{
    if (!(options & (Replace | CreateNewDB)))
        options |= CreateNewDB;
    QByteArray spb = detail::call([&](ThrowStatusWrapper& st) {
        auto b = builder(st, IXpbBuilder::SPB_START);
        b->insertTag(&st, isc_action_svc_restore);
        b->insertString(&st, isc_spb_bkp_file, backupFile.toUtf8().constData());
        b->insertString(&st, isc_spb_dbname, dbName.toUtf8().constData());
        if (pageSize > 0)
            b->insertInt(&st, isc_spb_res_page_size, pageSize);
        if (pageBuffers > 0)
            b->insertInt(&st, isc_spb_res_buffers, pageBuffers);
        b->insertInt(&st, isc_spb_options, static_cast<int>(options));
        b->insertTag(&st, isc_spb_verbose);
        return detail::xpbBytes(st, b.get());
    });
    // The access mode takes a one-byte argument, which the builder has no call for.
    spb.append(static_cast<char>(isc_spb_res_access_mode));
    spb.append(static_cast<char>(readOnly ? isc_spb_res_am_readonly : isc_spb_res_am_readwrite));
    return run(spb, sink);
}

QStringList ServiceManager::validate(const QString& dbName, unsigned options)
{
    QByteArray spb = detail::call([&](ThrowStatusWrapper& st) {
        auto b = builder(st, IXpbBuilder::SPB_START);
        b->insertTag(&st, isc_action_svc_repair);
        b->insertString(&st, isc_spb_dbname, dbName.toUtf8().constData());
        b->insertInt(&st, isc_spb_options, static_cast<int>(options));
        return detail::xpbBytes(st, b.get());
    });
    return run(spb, {});
}

QStringList ServiceManager::validateOnline(const QString& dbName)
{
    QByteArray spb = detail::call([&](ThrowStatusWrapper& st) {
        auto b = builder(st, IXpbBuilder::SPB_START);
        b->insertTag(&st, isc_action_svc_validate);
        b->insertString(&st, isc_spb_dbname, dbName.toUtf8().constData());
        return detail::xpbBytes(st, b.get());
    });
    return run(spb, {});
}

QStringList ServiceManager::attachedDatabases(int* attachmentCount)
{
    IService* svc = require();
    return detail::call([&](ThrowStatusWrapper& st) {
        std::vector<unsigned char> buf(32000); // the reply length is a 16-bit field
        const unsigned char items[] = {isc_info_svc_svr_db_info};
        svc->query(&st, 0, nullptr, sizeof items, items, static_cast<unsigned>(buf.size()), buf.data());
        QStringList names;
        int atts = 0;
        const unsigned char* p = buf.data();
        const unsigned char* end = buf.data() + buf.size();
        if (*p++ != isc_info_svc_svr_db_info)
            return names;
        while (p < end && *p != isc_info_flag_end && *p != isc_info_end) {
            const unsigned char tag = *p++;
            if (tag == isc_spb_num_att || tag == isc_spb_num_db) {
                std::uint32_t v;
                std::memcpy(&v, p, 4);
                p += 4;
                if (tag == isc_spb_num_att)
                    atts = static_cast<int>(v);
            } else if (tag == isc_spb_dbname) {
                const int len = readLen(p);
                p += 2;
                names << QString::fromUtf8(reinterpret_cast<const char*>(p), len);
                p += len;
            } else {
                break;
            }
        }
        if (attachmentCount)
            *attachmentCount = atts;
        return names;
    });
}

QString ServiceManager::serverVersion() { return queryText(isc_info_svc_server_version); }

QString ServiceManager::baseLocation() { return queryText(isc_info_svc_get_env); }

QString ServiceManager::queryText(unsigned char item)
{
    IService* svc = require();
    return detail::call([&](ThrowStatusWrapper& st) {
        unsigned char buf[1024];
        const unsigned char items[] = {item};
        svc->query(&st, 0, nullptr, sizeof items, items, sizeof buf, buf);
        if (buf[0] != item)
            return QString();
        const int len = readLen(buf + 1);
        return QString::fromUtf8(reinterpret_cast<const char*>(buf + 3), len);
    });
}

} // namespace fb
