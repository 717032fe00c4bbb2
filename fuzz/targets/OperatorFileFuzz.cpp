// The operator file that the operators list's restore reads, for the group and operator
// the first two bytes pick (group 0 included, which refuses settings lines). What the
// backup writes of the rows read must read back as the same rows.
#include "common/RtlErrors.h"
#include "data/OperatorFile.h"
#include "fuzz/FuzzSupport.h"

#include <cstdio>
#include <cstdlib>

namespace {

// The backup's line of a row; an operator's line carries the group.
struct LineOf {
    int group;
    QString operator()(const operatorfile::Operator& ARow) const { return operatorfile::line(group, ARow); }
    template <class Row>
    QString operator()(const Row& ARow) const
    {
        return operatorfile::line(ARow);
    }
};

QStringList lines(const std::vector<operatorfile::Row>& ARows, int AGroupID)
{
    QStringList out;
    for (const operatorfile::Row& row : ARows)
        out << std::visit(LineOf{AGroupID}, row);
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    if (size < 2)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 2), static_cast<qsizetype>(size - 2));
    const int group = data[0] % 4;
    const int opCode = 10 + data[1] % 8;
    std::vector<operatorfile::Row> rows;
    try {
        rows = operatorfile::read(bytes, group, opCode);
    } catch (const rtl::ConvertError&) {
        // A field that must be a number and is none: the restore refuses the file.
        return 0;
    } catch (const rtl::InvalidOpError&) {
        // Settings lines for group 0: refused likewise.
        return 0;
    }
    const QStringList written = lines(rows, group);
    const std::vector<operatorfile::Row> again = operatorfile::read(operatorfile::bytes(written), group, opCode);
    if (lines(again, group) != written) {
        std::fprintf(stderr, "the operator file does not read back the same after it is written\n");
        for (const QString& l : written)
            std::fprintf(stderr, "  wrote: %s\n", qPrintable(l));
        std::abort();
    }
    return 0;
}
