// velmar-bench-bare-attach: a bare client's attach (bench/BareClient.h), the yardstick of
// the export benchmark's attach time, so that the two attaches differ only by the database
// layer.
//
//   velmar-bench-bare-attach DATABASE    prints "RESULT <ns>": from before the first call
//                                        of the client library to the attachment made
#include "bench/BareClient.h"

#include <chrono>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: velmar-bench-bare-attach DATABASE\n");
        return 2;
    }
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    bare::Client client;
    try {
        Firebird::IAttachment* attachment = client.attach(argv[1]);
        const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count();
        attachment->detach(&client.status);
        std::printf("RESULT %lld\n", static_cast<long long>(ns));
        return 0;
    } catch (const Firebird::FbException& e) {
        std::fprintf(stderr, "velmar-bench-bare-attach: %s\n", client.failureText(e).c_str());
        return 1;
    }
}
