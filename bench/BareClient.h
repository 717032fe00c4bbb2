#pragma once

// The bare client of the benchmarks' yardsticks: the Firebird client library's own
// interfaces alone (no database layer of ours), attaching a file embedded with the engine's
// settings of the build's engine folder (FIREBIRD, as the programs of the build set it) and
// the same answer to the engine's search for the Unicode library that the programs have
// (platform/firebird/IcuLookup.cpp is built into each yardstick).

#include "platform/firebird/IcuLookup.h"

#include <firebird/Interface.h>
#include <ibase.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace bare {

// FIREBIRD as the programs of the build set it: "<the program's folder>/../firebird" when
// that holds a plugins.conf, unless it is set already.
inline void useBuildEngineFolder()
{
    if (std::getenv("FIREBIRD"))
        return;
    char exe[4096];
    const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0)
        return;
    std::string folder(exe, static_cast<std::size_t>(n));
    folder = folder.substr(0, folder.rfind('/')) + "/../firebird";
    if (::access((folder + "/plugins.conf").c_str(), R_OK) == 0)
        ::setenv("FIREBIRD", folder.c_str(), 0);
}

// The client library as the programs set it up (the engine's folder and Unicode library
// before its first call), its status and provider; the provider is released and the
// status disposed of at the end.
class Client {
public:
    Client() : master(preparedMaster()), status(master->getStatus()) {}
    ~Client()
    {
        if (provider)
            provider->release();
        status.dispose();
    }
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    // `file` attached embedded with the programs' user, character set and dialect; the
    // caller detaches it.
    Firebird::IAttachment* attach(const char* file)
    {
        Firebird::IXpbBuilder* dpb =
            master->getUtilInterface()->getXpbBuilder(&status, Firebird::IXpbBuilder::DPB, nullptr, 0);
        dpb->insertString(&status, isc_dpb_user_name, "SYSDBA");
        dpb->insertString(&status, isc_dpb_password, "masterkey");
        dpb->insertString(&status, isc_dpb_lc_ctype, "UTF8");
        dpb->insertInt(&status, isc_dpb_sql_dialect, 3);
        dpb->insertString(&status, isc_dpb_config, "Providers=Engine12");
        if (!provider)
            provider = master->getDispatcher();
        Firebird::IAttachment* attachment =
            provider->attachDatabase(&status, file, dpb->getBufferLength(&status), dpb->getBuffer(&status));
        dpb->dispose();
        return attachment;
    }

    // The text of a client library failure.
    std::string failureText(const Firebird::FbException& e) const
    {
        char text[1024];
        master->getUtilInterface()->formatStatus(text, sizeof text, e.getStatus());
        return text;
    }

    Firebird::IMaster* const master;
    Firebird::ThrowStatusWrapper status;

private:
    static Firebird::IMaster* preparedMaster()
    {
        useBuildEngineFolder();
        fb::prepareIcuLookup();
        return Firebird::fb_get_master_interface();
    }

    Firebird::IProvider* provider = nullptr;
};

// A date parameter of the message at `offset`, from "YYYY-MM-DD", in the type the engine
// asked for (a date or a timestamp at midnight).
inline bool putDate(Firebird::IUtil* util, Firebird::IMessageMetadata* meta, Firebird::ThrowStatusWrapper& status,
                    unsigned index, unsigned char* message, const char* text)
{
    unsigned y = 0, m = 0, d = 0;
    if (std::sscanf(text, "%u-%u-%u", &y, &m, &d) != 3)
        return false;
    const ISC_DATE date = util->encodeDate(y, m, d);
    unsigned char* at = message + meta->getOffset(&status, index);
    switch (meta->getType(&status, index) & ~1u) {
    case SQL_TYPE_DATE: std::memcpy(at, &date, sizeof date); break;
    case SQL_TIMESTAMP: {
        const ISC_TIMESTAMP ts{date, 0};
        std::memcpy(at, &ts, sizeof ts);
        break;
    }
    default: return false;
    }
    if (meta->isNullable(&status, index)) {
        const short notNull = 0;
        std::memcpy(message + meta->getNullOffset(&status, index), &notNull, sizeof notNull);
    }
    return true;
}

// Work on the file being replaced, done by a thread of its own, one piece after the other;
// the program's end joins it.
inline void inBackground(std::function<void()> work)
{
    struct Worker {
        std::thread thread;
        ~Worker()
        {
            if (thread.joinable())
                thread.join();
        }
    };
    static Worker worker;
    if (worker.thread.joinable())
        worker.thread.join();
    worker.thread = std::thread(std::move(work));
}

// `bytes` bytes written as the export writes its file; false when a step failed.
inline bool writeFile(const std::string& out, long long bytes)
{
    // As the export does, the file to be replaced is held open while the new one is written,
    // its cached pages dropped by a thread of its own, and let go by that thread after the
    // rename.
    const int replaced = ::open(out.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (replaced >= 0)
        inBackground([replaced] { ::posix_fadvise(replaced, 0, 0, POSIX_FADV_DONTNEED); });
    const std::string::size_type slash = out.rfind('/');
    std::string temp = (slash == std::string::npos ? std::string(".") : out.substr(0, slash)) + "/.bare-floor-XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        if (replaced >= 0)
            inBackground([replaced] { ::close(replaced); });
        return false;
    }
    const std::string chunk(256 * 1024, 'x');
    bool ok = true;
    // As the export does, each 4 MiB written is handed to the disk, not waited for.
    constexpr long long kStretch = 4LL << 20;
    long long written = 0, started = 0;
    for (long long left = bytes; ok && left > 0; left -= static_cast<long long>(chunk.size())) {
        const std::size_t n =
            left < static_cast<long long>(chunk.size()) ? static_cast<std::size_t>(left) : chunk.size();
        ok = ::write(fd, chunk.data(), n) == static_cast<ssize_t>(n);
        written += static_cast<long long>(n);
        if (written - started >= kStretch) {
            ::sync_file_range(fd, started, written - started, SYNC_FILE_RANGE_WRITE);
            started = written;
        }
    }
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    if (ok && ::rename(temp.c_str(), out.c_str()) == 0) {
        if (replaced >= 0)
            inBackground([replaced] { ::close(replaced); });
        return true;
    }
    if (replaced >= 0)
        inBackground([replaced] { ::close(replaced); });
    ::unlink(temp.c_str());
    return false;
}

} // namespace bare
