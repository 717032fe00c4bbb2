// velmar-bench-bare-attach: a bare client's attach, the yardstick of the export benchmark's
// attach time: the Firebird client library's own interfaces alone (no database layer of
// ours, so none of its answers to the engine's look-ups), attaching the file embedded with
// the engine's settings as FIREBIRD gives them (the installed ones when it is not set).
//
//   velmar-bench-bare-attach DATABASE    prints "RESULT <ns>": from before the first call
//                                        of the client library to the attachment made
#include <firebird/Interface.h>
#include <ibase.h>

#include <chrono>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: velmar-bench-bare-attach DATABASE\n");
        return 2;
    }
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    Firebird::IMaster* master = Firebird::fb_get_master_interface();
    Firebird::ThrowStatusWrapper status(master->getStatus());
    try {
        Firebird::IXpbBuilder* dpb =
            master->getUtilInterface()->getXpbBuilder(&status, Firebird::IXpbBuilder::DPB, nullptr, 0);
        dpb->insertString(&status, isc_dpb_user_name, "SYSDBA");
        dpb->insertString(&status, isc_dpb_password, "masterkey");
        dpb->insertString(&status, isc_dpb_lc_ctype, "UTF8");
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
