// The two text splitters: the export's (delimited, not strict) and the data-set model's
// (delimited with quotes, and pieces of a length). The first byte picks the delimiter and
// the piece length; pieces of a length put together give the text back.
#include "app/core/ExportTextSplitter.h"
#include "data/MojiBunkatu.h"
#include "fuzz/FuzzSupport.h"

#include <cstdio>
#include <cstdlib>

namespace {

template <class Splitter>
void split(Splitter& s, const QString& text, int length)
{
    s.Execute(text);
    for (int i = -1; i <= s.ItemCount(); ++i)
        s.ItemGetter(i);
    s.Execute(text, length);
    QString joined;
    for (int i = 0; i < s.ItemCount(); ++i)
        joined += s.ItemGetter(i);
    if (joined != text) {
        std::fprintf(stderr, "the pieces of a text do not give the text back\n");
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    if (size < 1)
        return 0;
    static const char delimiters[] = {',', '\t', ' ', '"', '.', ';', '\0', '\n'};
    const QChar delimiter = QLatin1Char(delimiters[data[0] & 7]);
    const int length = 2 + (data[0] >> 3);
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    ComDataExp::TMojiBunkatu exportSplitter;
    exportSplitter.setDelimiter(delimiter);
    split(exportSplitter, text, length);
    TMojiBunkatu modelSplitter;
    modelSplitter.setDelimiter(delimiter);
    modelSplitter.setUseStringList2((data[0] & 0x80) != 0);
    split(modelSplitter, text, length);
    return 0;
}
