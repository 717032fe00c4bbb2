/*
 * Classifies the head of a text file by a code-page number and opens files in the encoding it
 * points to. detectTextCodePage checks byte-order marks first, then scans bytes until one settles
 * the encoding. A Japanese or undecided verdict is rechecked by utf8Check, because UTF-8 kana and
 * kanji bytes also fit the scan's rules. getFileEncoding reads the head with readFileHead,
 * classifies it through detectBytesCodePage and turns only 932 into Shift_JIS.
 */
#include "common/EncodingDetection.h"

#include "platform/DriveTable.h"
#include "platform/OsError.h"

#include <QFile>
#include <QFileInfo>

namespace {

bool in(std::uint8_t c, std::uint8_t lo, std::uint8_t hi) { return c >= lo && c <= hi; }

// The UTF-8 test of a text that looked Shift_JIS or EUC-JP: the first byte of 0x80 or
// above decides, and only a three-byte sequence (the whole of kana and kanji) says UTF-8.
int utf8Check(const std::uint8_t* p, int len, int r)
{
    // The bound leaves room for p[i + 2], so a text under five bytes is never rechecked and keeps
    // r. Example: E3 81 82 … first leaves the scan as 932 (lead E3, trail 81); here E3 followed by
    // two bytes in 80..BF gives 65002.
    for (int i = 0; i < len - 4; ++i) {
        const std::uint8_t c = p[i];
        if (c < 0x80)
            continue;
        if (c == 0xE0 && in(p[i + 1], 0xA0, 0xBF) && in(p[i + 2], 0x80, 0xBF))
            return 65002;
        if (in(c, 0xE1, 0xEF) && in(p[i + 1], 0x80, 0xBF) && in(p[i + 2], 0x80, 0xBF))
            return 65002;
        return r;
    }
    return r;
}

} // namespace

int detectTextCodePage(const std::uint8_t* Data, int Len)
{
    if (!Data || Len <= 0)
        return 0;
    const std::uint8_t* p = Data;
    if (Len > 2) {
        if (p[0] == 0xFF && p[1] == 0xFE)
            return 1200;
        if (p[0] == 0xFE && p[1] == 0xFF)
            return 1201;
    }
    if (Len > 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF)
        return 65001;

    // 1252 means nothing decided yet, and 2 means undecided between Shift_JIS and EUC-JP. The scan
    // stops at the first byte that sets any other value, so that byte alone decides.
    int r = 1252;
    // Each step may take up to two following bytes; the loop bound keeps them inside.
    for (int i = 0; (r == 1252 || r == 2) && i < Len - 2; ++i) {
        const std::uint8_t c = p[i];
        // An escape other than ESC $ B or ESC $ @ still consumes the one or two bytes read after
        // it, so they are not classified themselves.
        if (c == 0x1B) {
            const std::uint8_t d = p[++i];
            if (d == 0x24) {
                const std::uint8_t e = p[++i];
                if (e == 0x42 || e == 0x40)
                    r = 50220;
            }
        } else if (c <= 0x07 || c == 0xFF) {
            r = 0;
        } else if (c <= 0x7F) {
            // ASCII
        } else if (in(c, 0x81, 0x8D) || in(c, 0x8F, 0x9F)) {
            r = 932;
        } else if (c == 0x8E) {
            // 0x8E followed by A1..DF fits both encodings, so the result stays undecided.
            const std::uint8_t d = p[++i];
            if (in(d, 0x40, 0x7E) || in(d, 0x80, 0xA0) || in(d, 0xE0, 0xFC))
                r = 932;
            else if (in(d, 0xA1, 0xDF))
                r = 2;
        } else if (in(c, 0xA1, 0xDF)) {
            // For lead A1..DF, a trail in E0..FE means EUC-JP, A1..DF stays undecided and 0x9F or
            // below means Shift_JIS; a trail of A0 or FF decides nothing.
            const std::uint8_t d = p[++i];
            if (in(d, 0xF0, 0xFE) || in(d, 0xE0, 0xEF))
                r = 20932;
            else if (in(d, 0xA1, 0xDF))
                r = 2;
            else if (d <= 0x9F)
                r = 932;
        } else if (in(c, 0xF0, 0xFE)) {
            r = 20932;
        } else if (in(c, 0xE0, 0xEF)) {
            const std::uint8_t d = p[++i];
            if (in(d, 0x40, 0x7E) || in(d, 0x80, 0xA0))
                r = 932;
            else if (d == 0xFD || d == 0xFE)
                r = 20932;
            else if (in(d, 0xA1, 0xFC))
                r = 2;
        }
        // 0x80 and 0xA0: nothing
    }
    // Only a Shift_JIS, EUC-JP or undecided verdict is rechecked for UTF-8; binary, escape and
    // 1252 results are returned as found.
    if (r == 2 || r == 932 || r == 20932)
        r = utf8Check(p, Len, r);
    return r;
}

int detectBytesCodePage(const QByteArray& Data)
{
    return detectTextCodePage(reinterpret_cast<const std::uint8_t*>(Data.constData()), static_cast<int>(Data.size()));
}

bool readFileHead(const QString& FileName, int MaxLen, QByteArray& Bytes)
{
    const auto local = platform::toLocalPath(FileName);
    if (!local || !QFileInfo(*local).isFile())
        return false;
    QFile f(*local);
    if (!f.open(QIODevice::ReadOnly))
        throw platform::OsError::openFailed(FileName, f.errorString());
    // A negative MaxLen reads nothing. Bytes is set only after the read succeeded, so a raised
    // error leaves it as it was.
    const QByteArray head = f.read(std::max(0, MaxLen));
    if (f.error() != QFileDevice::NoError)
        throw platform::OsError(QStringLiteral("Cannot read file \"%1\". %2").arg(FileName, f.errorString()), FileName);
    Bytes = head;
    return true;
}

TextEncoding getFileEncoding(const QString& FileName)
{
    QByteArray head;
    if (readFileHead(FileName, kFileHeadLength, head) && detectBytesCodePage(head) == 932)
        return TextEncoding(TextEncoding::ShiftJis);
    return TextEncoding(TextEncoding::Utf8);
}

void assignTextDetected(TextFile& F, const QString& FileName, std::uint16_t CodePage)
{
    (void)CodePage;
    F.Assign(FileName, getFileEncoding(FileName));
}
