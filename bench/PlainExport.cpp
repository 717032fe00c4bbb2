// velmar-bench-plain-export: the export benchmark's yardstick of the export's own work done
// plainly, a bare client (bench/BareClient.h) that makes each read and write an export
// makes, once: the system database attached, the operator's log-on record written, his
// settings read with one prepared select, the data set attached, marked in use in its ini
// (the file written whole through a temporary file) and the mark cleared again, the
// register's select with the file's order run with its period and its rows fetched in one
// read-only transaction, BYTES bytes written as the export writes its file, the data set's
// data-list row refreshed, the log-on record deleted, both databases detached.
//
//   velmar-bench-plain-export SYSTEMDB DATADB INI OUT BYTES SQL FROM TO GROUP OPCODE
//
// SQL is the select with "?" for its two parameters, FROM and TO the period as YYYY-MM-DD,
// GROUP the operator's group and OPCODE his number within it. Prints "RESULT <ns>", from
// before the first call of the client library to the databases detached; exits 1 when a
// step fails or the select gave no row.
#include "bench/BareClient.h"

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

const unsigned char kWrite[] = {isc_tpb_version3, isc_tpb_read_committed, isc_tpb_rec_version, isc_tpb_nowait,
                                isc_tpb_write};
const unsigned char kRead[] = {isc_tpb_version3, isc_tpb_read_committed, isc_tpb_rec_version, isc_tpb_nowait,
                               isc_tpb_read};

// `sql` run in a writing transaction of its own.
void execute(Firebird::IAttachment* a, Firebird::ThrowStatusWrapper& status, const std::string& sql)
{
    Firebird::ITransaction* tr = a->startTransaction(&status, sizeof kWrite, kWrite);
    a->execute(&status, tr, 0, sql.c_str(), 3, nullptr, nullptr, nullptr, nullptr);
    tr->commit(&status);
}

// The rows of `sql` fetched in a read-only transaction of its own; their count.
long long fetchAll(Firebird::IAttachment* a, Firebird::ThrowStatusWrapper& status, const std::string& sql)
{
    Firebird::ITransaction* tr = a->startTransaction(&status, sizeof kRead, kRead);
    Firebird::IStatement* statement =
        a->prepare(&status, tr, 0, sql.c_str(), 3, Firebird::IStatement::PREPARE_PREFETCH_METADATA);
    Firebird::IMessageMetadata* out = statement->getOutputMetadata(&status);
    std::vector<unsigned char> row(out->getMessageLength(&status));
    Firebird::IResultSet* cursor = statement->openCursor(&status, tr, nullptr, nullptr, out, 0);
    long long rows = 0;
    while (cursor->fetchNext(&status, row.data()) == Firebird::IStatus::RESULT_OK)
        ++rows;
    cursor->close(&status);
    out->release();
    statement->free(&status);
    tr->commit(&status);
    return rows;
}

// The data set's ini written whole through a temporary file beside it, as a mark is set or
// cleared; false when a step failed.
bool rewriteIni(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof())
        return false;
    const std::string temp = path + ".plain";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        if (!out.good())
            return false;
    }
    return std::rename(temp.c_str(), path.c_str()) == 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 11) {
        std::fprintf(stderr,
                     "usage: velmar-bench-plain-export SYSTEMDB DATADB INI OUT BYTES SQL FROM TO GROUP OPCODE\n");
        return 2;
    }
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    const std::string group = argv[9];
    const std::string code = argv[10];
    const std::string opcode = std::to_string(std::atoll(argv[9]) * 10000 + std::atoll(argv[10]));
    const std::string ini = argv[3];
    std::string folder = argv[2];
    folder = folder.substr(0, folder.rfind('/'));
    long long rows = 0;
    {
        bare::Client client;
        Firebird::ThrowStatusWrapper& status = client.status;
        try {
            Firebird::IAttachment* system = client.attach(argv[1]);
            execute(system, status,
                    "INSERT INTO LOGONUSERLIST (GROUPID, OPERATORCODE, OPCODE, PCNAME) VALUES (" + group + ", " + code +
                        ", " + opcode + ", 'plain')");
            if (fetchAll(system, status, "SELECT * FROM SYSDEF WHERE OPCODE=" + opcode) == 0)
                std::fprintf(stderr, "velmar-bench-plain-export: the operator has no settings row\n");
            Firebird::IAttachment* data = client.attach(argv[2]);
            if (!rewriteIni(ini))
                return 1;

            Firebird::ITransaction* tr = data->startTransaction(&status, sizeof kRead, kRead);
            Firebird::IStatement* statement =
                data->prepare(&status, tr, 0, argv[6], 3, Firebird::IStatement::PREPARE_PREFETCH_METADATA);
            Firebird::IMessageMetadata* in = statement->getInputMetadata(&status);
            Firebird::IMessageMetadata* out = statement->getOutputMetadata(&status);
            std::vector<unsigned char> params(in->getMessageLength(&status));
            std::vector<unsigned char> row(out->getMessageLength(&status));
            Firebird::IUtil* util = client.master->getUtilInterface();
            if (in->getCount(&status) != 2 || !bare::putDate(util, in, status, 0, params.data(), argv[7]) ||
                !bare::putDate(util, in, status, 1, params.data(), argv[8])) {
                std::fprintf(stderr, "velmar-bench-plain-export: the select does not take the period as two dates\n");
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
            if (rows == 0 || !bare::writeFile(argv[4], std::atoll(argv[5])) || !rewriteIni(ini))
                return 1;

            execute(system, status,
                    "UPDATE DATALIST SET SHOUGOU=SHOUGOU WHERE GROUPID=" + group + " AND PASNAME='" + folder + "'");
            execute(system, status, "DELETE FROM LOGONUSERLIST WHERE OPCODE=" + opcode + " AND PCNAME='plain'");
            data->detach(&status);
            system->detach(&status);
        } catch (const Firebird::FbException& e) {
            std::fprintf(stderr, "velmar-bench-plain-export: %s\n", client.failureText(e).c_str());
            return 1;
        }
    }
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count();
    std::printf("RESULT %lld\n", static_cast<long long>(ns));
    return 0;
}
