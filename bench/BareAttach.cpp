// velmar-bench-bare-attach: a bare client's attach, the yardstick of the export benchmark's
// attach time: the Firebird client library's own interfaces alone (no database layer of
// ours), attaching the file embedded with the engine's settings of the build's engine folder
// (FIREBIRD, as the programs of the build set it) and the same answer to the engine's search
// for the Unicode library that the programs have (platform/firebird/IcuLookup.cpp is built
// into it), so that the two attaches differ only by the database layer.
//
//   velmar-bench-bare-attach DATABASE    prints "RESULT <ns>": from before the first call
//                                        of the client library to the attachment made
#include "platform/firebird/IcuLookup.h"

#include <firebird/Interface.h>
#include <ibase.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

namespace {

// FIREBIRD as the programs of the build set it: "<the program's folder>/../firebird" when
// that holds a plugins.conf, unless it is set already.
void useBuildEngineFolder()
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

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: velmar-bench-bare-attach DATABASE\n");
        return 2;
    }
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    useBuildEngineFolder();
    fb::prepareIcuLookup();
    Firebird::IMaster* master = Firebird::fb_get_master_interface();
    Firebird::ThrowStatusWrapper status(master->getStatus());
    try {
        Firebird::IXpbBuilder* dpb =
            master->getUtilInterface()->getXpbBuilder(&status, Firebird::IXpbBuilder::DPB, nullptr, 0);
        dpb->insertString(&status, isc_dpb_user_name, "SYSDBA");
        dpb->insertString(&status, isc_dpb_password, "masterkey");
        dpb->insertString(&status, isc_dpb_lc_ctype, "UTF8");
        dpb->insertInt(&status, isc_dpb_sql_dialect, 3);
        dpb->insertString(&status, isc_dpb_config, "Providers=Engine12");
        Firebird::IProvider* provider = master->getDispatcher();
        Firebird::IAttachment* attachment =
            provider->attachDatabase(&status, argv[1], dpb->getBufferLength(&status), dpb->getBuffer(&status));
        const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count();
        attachment->detach(&status);
        dpb->dispose();
        provider->release();
        std::printf("RESULT %lld\n", static_cast<long long>(ns));
        status.dispose();
        return 0;
    } catch (const Firebird::FbException& e) {
        char text[1024];
        master->getUtilInterface()->formatStatus(text, sizeof text, e.getStatus());
        std::fprintf(stderr, "velmar-bench-bare-attach: %s\n", text);
        status.dispose();
        return 1;
    }
}
