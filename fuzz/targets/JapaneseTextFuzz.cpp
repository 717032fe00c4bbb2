// The JIS, EUC-JP, URL, Base64 and MIME decoders of the Japanese text converter, each with
// every setting of its output. The first byte picks the settings.
#include "common/JapaneseTextConverter.h"
#include "fuzz/FuzzSupport.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    if (size < 1)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    TxPzConv conv;
    conv.JisByteCodeType = (data[0] & 1) ? btRoman : btAscii;
    conv.JisKanaConvType = static_cast<TJisKanaConvType>((data[0] >> 1) % 3);
    conv.JisToSJis(bytes);
    conv.EucToSJis(bytes);
    conv.WebDecode(bytes);
    bool ok = false;
    conv.B64Decode(bytes, &ok);
    conv.MIMEHeaderDecode(bytes);
    // Decoded text goes out again through the encoders.
    const QByteArray sjis = conv.JisToSJis(bytes);
    conv.SJisToJis(sjis);
    conv.SJisToEuc(sjis);
    conv.MIMEHeaderEncode(sjis);
    // What the encoders write, their decoders read back.
    if (conv.B64Decode(conv.B64Encode(bytes)) != bytes || conv.WebDecode(conv.WebEncode(bytes)) != bytes) {
        std::fprintf(stderr, "an encoded text does not decode to the original\n");
        std::abort();
    }
    return 0;
}
