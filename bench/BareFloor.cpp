// velmar-bench-bare-floor: the export benchmark's whole-process yardstick, a bare client
// (bench/BareClient.h) that runs the register's select once and writes a file of the
// export's size: the data set attached embedded, the select prepared with its two period
// parameters and its rows fetched in one read-only transaction as the engine gives them,
// then BYTES bytes written in chunks of 256 KiB to a temporary file in OUT's folder, synced,
// closed and renamed over OUT, as the export writes its file.
//
//   velmar-bench-bare-floor DATABASE OUT BYTES SQL FROM TO
//
// SQL is the select with "?" for its two parameters, FROM and TO the period as YYYY-MM-DD.
// Prints "RESULT <ns>", from before the first call of the client library to the file
// renamed; exits 1 when a step fails or the select gave no row.
#include "bench/BareClient.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 7) {
        std::fprintf(stderr, "usage: velmar-bench-bare-floor DATABASE OUT BYTES SQL FROM TO\n");
        return 2;
    }
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    long long rows = 0;
    {
        bare::Client client;
        Firebird::ThrowStatusWrapper& status = client.status;
        try {
            Firebird::IAttachment* attachment = client.attach(argv[1]);
            const unsigned char tpb[] = {isc_tpb_version3, isc_tpb_read_committed, isc_tpb_rec_version, isc_tpb_nowait,
                                         isc_tpb_read};
            Firebird::ITransaction* tr = attachment->startTransaction(&status, sizeof tpb, tpb);
            Firebird::IStatement* statement =
                attachment->prepare(&status, tr, 0, argv[4], 3, Firebird::IStatement::PREPARE_PREFETCH_METADATA);
            Firebird::IMessageMetadata* in = statement->getInputMetadata(&status);
            Firebird::IMessageMetadata* out = statement->getOutputMetadata(&status);
            std::vector<unsigned char> params(in->getMessageLength(&status));
            std::vector<unsigned char> row(out->getMessageLength(&status));
            Firebird::IUtil* util = client.master->getUtilInterface();
            if (in->getCount(&status) != 2 || !bare::putDate(util, in, status, 0, params.data(), argv[5]) ||
                !bare::putDate(util, in, status, 1, params.data(), argv[6])) {
                std::fprintf(stderr, "velmar-bench-bare-floor: the select does not take the period as two dates\n");
                return 1;
            }
            Firebird::IResultSet* cursor = statement->openCursor(&status, tr, in, params.data(), out, 0);
            while (cursor->fetchNext(&status, row.data()) == Firebird::IStatus::RESULT_OK)
                ++rows;
            cursor->close(&status);
            in->release();
            out->release();
            statement->free(&status);
            tr->commit(&status);
            attachment->detach(&status);
        } catch (const Firebird::FbException& e) {
            std::fprintf(stderr, "velmar-bench-bare-floor: %s\n", client.failureText(e).c_str());
            return 1;
        }
    }
    if (rows == 0 || !bare::writeFile(argv[2], std::atoll(argv[3])))
        return 1;
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count();
    std::printf("RESULT %lld\n", static_cast<long long>(ns));
    return 0;
}
