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
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

// A date parameter of the message at `offset`, from "YYYY-MM-DD", in the type the engine
// asked for (a date or a timestamp at midnight).
bool putDate(Firebird::IUtil* util, Firebird::IMessageMetadata* meta, Firebird::ThrowStatusWrapper& status,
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

// `bytes` bytes written as the export writes its file; false when a step failed.
bool writeFile(const std::string& out, long long bytes)
{
    const std::string::size_type slash = out.rfind('/');
    std::string temp = (slash == std::string::npos ? std::string(".") : out.substr(0, slash)) + "/.bare-floor-XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        return false;
    const std::string chunk(256 * 1024, 'x');
    bool ok = true;
    for (long long left = bytes; ok && left > 0; left -= static_cast<long long>(chunk.size())) {
        const std::size_t n =
            left < static_cast<long long>(chunk.size()) ? static_cast<std::size_t>(left) : chunk.size();
        ok = ::write(fd, chunk.data(), n) == static_cast<ssize_t>(n);
    }
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    if (ok && ::rename(temp.c_str(), out.c_str()) == 0)
        return true;
    ::unlink(temp.c_str());
    return false;
}

} // namespace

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
            if (in->getCount(&status) != 2 || !putDate(util, in, status, 0, params.data(), argv[5]) ||
                !putDate(util, in, status, 1, params.data(), argv[6])) {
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
    if (rows == 0 || !writeFile(argv[2], std::atoll(argv[3])))
        return 1;
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count();
    std::printf("RESULT %lld\n", static_cast<long long>(ns));
    return 0;
}
