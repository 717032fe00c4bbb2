// The encoding of a text file told from its first bytes, and the code page 932 decoder.
#include "common/EncodingDetection.h"
#include "fuzz/FuzzSupport.h"
#include "platform/ShiftJis.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    detectTextCodePage(data, static_cast<int>(size));
    detectBytesCodePage(bytes);
    bool ok = false;
    platform::fromCp932(bytes, &ok);
    return 0;
}
