#pragma once

// The bare client of the benchmarks' yardsticks: the Firebird client library's own
// interfaces alone (no database layer of ours), attaching a file embedded with the engine's
// settings of the build's engine folder (FIREBIRD, as the programs of the build set it) and
// the same answer to the engine's search for the Unicode library that the programs have
// (platform/firebird/IcuLookup.cpp is built into each yardstick).

#include "platform/firebird/IcuLookup.h"

#include <firebird/Interface.h>
#include <ibase.h>

#include <cstdlib>
#include <string>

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

} // namespace bare
