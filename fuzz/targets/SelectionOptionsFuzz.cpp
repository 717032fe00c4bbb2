// The option lines the data-selection dialog is handed when it is opened by id ("Name=Value",
// one a line), read into the processing type, the form style, the caller's conditions and
// the carry-out task.
#include "datasets/selection/DataSentakuOptions.h"
#include "fuzz/FuzzSupport.h"

#include <QRegularExpression>

#include <cstdio>
#include <cstdlib>

namespace {

void refuse(const char* what)
{
    std::fprintf(stderr, "the selection options: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    const TDataSentakuOptions o = ReadDataSentakuOptions(lines);
    if (!o.JyokenSet && (o.DataType || o.CodeType || o.DataVer || o.ManualFree))
        refuse("conditions read without a JyokenSet line");
    if (o.DataVerKbn < 0 || o.DataVerKbn > 3 || (o.DataVerKbn != 0 && !o.DataVer))
        refuse("a version kind out of range or without its version");
    if (o.OnlySA_Syori != 0 && o.OnlySA_Syori != 1)
        refuse("a carry-out task other than backup or restore");
    return 0;
}
