/*
 * Converts Japanese byte text by scanning it one byte or one pair at a time. isDoubleAt decides
 * whether a position starts a Shift_JIS pair, sjisToJis and jisToSjis do the arithmetic between
 * Shift_JIS codes and JIS row and cell, and putJis writes a JIS pair, offset by 0x80 for EUC-JP,
 * or the geta mark. Conversions out of Shift_JIS run ConvertHalfKana first, so JisKanaConvType
 * applies before encoding. MIMEHeaderEncode chains SJisToJis with B64Encode, and MIMEHeaderDecode
 * chains B64Decode with JisToSJis.
 */
#include "common/JapaneseTextConverter.h"

#include <cstdint>

namespace {

using u8 = std::uint8_t;

constexpr char kEsc = 0x1B;
// 〓, the usual mark for a character that has no place in the target encoding (JIS 0x222E).
constexpr u8 kGetaJ1 = 0x22;
constexpr u8 kGetaJ2 = 0x2E;

// Full-width Shift_JIS codes of the half-width katakana 0xA1-0xDF (JIS X 0201 -> JIS X 0208).
constexpr std::uint16_t kFullKana[63] = {
    0x8142, 0x8175, 0x8176, 0x8141, 0x8145, 0x8392, 0x8340, 0x8342, 0x8344, 0x8346, 0x8348, 0x8383, 0x8385,
    0x8387, 0x8362, 0x815B, 0x8341, 0x8343, 0x8345, 0x8347, 0x8349, 0x834A, 0x834C, 0x834E, 0x8350, 0x8352,
    0x8354, 0x8356, 0x8358, 0x835A, 0x835C, 0x835E, 0x8360, 0x8363, 0x8365, 0x8367, 0x8369, 0x836A, 0x836B,
    0x836C, 0x836D, 0x836E, 0x8371, 0x8374, 0x8377, 0x837A, 0x837D, 0x837E, 0x8380, 0x8381, 0x8382, 0x8384,
    0x8386, 0x8388, 0x8389, 0x838A, 0x838B, 0x838C, 0x838D, 0x838F, 0x8393, 0x814A, 0x814B,
};
// Used when 0xB3 is followed by the voiced mark.
constexpr std::uint16_t kVu = 0x8394; // ヴ
constexpr u8 kVoicedMark = 0xDE;
constexpr u8 kSemiVoicedMark = 0xDF;

bool in(u8 c, u8 lo, u8 hi) { return c >= lo && c <= hi; }
bool isLead(u8 c) { return in(c, 0x81, 0x9F) || in(c, 0xE0, 0xFC); }
// A trail byte is never 0x7F, so a lead byte followed by 0x7F is not a pair.
bool isTrail(u8 c) { return in(c, 0x40, 0x7E) || in(c, 0x80, 0xFC); }
bool isHalfKana(u8 c) { return in(c, 0xA1, 0xDF); }
u8 at(const QByteArray& s, qsizetype i) { return static_cast<u8>(s.at(i)); }
// A lead byte at the very end, or one followed by an invalid trail, is not a pair, and callers
// then handle it as a single byte.
bool isDoubleAt(const QByteArray& s, qsizetype i)
{
    return isLead(at(s, i)) && i + 1 < s.size() && isTrail(at(s, i + 1));
}

void put(QByteArray& out, u8 a) { out.append(static_cast<char>(a)); }
void put(QByteArray& out, u8 a, u8 b)
{
    out.append(static_cast<char>(a));
    out.append(static_cast<char>(b));
}

// Shift_JIS -> JIS X 0208 row and cell (each 0x21-0x7E); false for a character that has
// no place there.
bool sjisToJis(u8 s1, u8 s2, u8& j1, u8& j2)
{
    // Lead bytes 0xF0 and above would land past row 0x7E, so they are refused before the
    // arithmetic.
    if (s1 >= 0xF0)
        return false;
    int a = (s1 <= 0x9F ? s1 - 0x71 : s1 - 0xB1) * 2 + 1;
    int b = s2;
    // A trail of 0x9F or above selects the even row of the pair of rows that one lead byte covers;
    // lower trails select the odd row.
    if (b >= 0x9F) {
        ++a;
        b -= 0x7E;
    } else {
        b -= b >= 0x80 ? 0x20 : 0x1F;
    }
    j1 = static_cast<u8>(a);
    j2 = static_cast<u8>(b);
    // The range check also catches pairs whose arithmetic falls outside 0x21-0x7E.
    return in(j1, 0x21, 0x7E) && in(j2, 0x21, 0x7E);
}

// This inverts sjisToJis for rows and cells in 0x21-0x7E. For example, 0x30 0x21 gives
// s1=(0x31>>1)+0x70=0x88, and since the row is even, s2=0x21+0x7E=0x9F.
void jisToSjis(u8 j1, u8 j2, u8& s1, u8& s2)
{
    s1 = static_cast<u8>(((j1 + 1) >> 1) + (j1 <= 0x5E ? 0x70 : 0xB0));
    if (j1 & 1)
        s2 = static_cast<u8>(j2 + (j2 <= 0x5F ? 0x1F : 0x20));
    else
        s2 = static_cast<u8>(j2 + 0x7E);
}

// offset is 0 for JIS and 0x80 for EUC-JP, so 0x88 0x9F becomes 0x30 0x21 in JIS and 0xB0 0xA1 in
// EUC-JP.
void putJis(QByteArray& out, u8 s1, u8 s2, u8 offset)
{
    u8 j1 = 0, j2 = 0;
    if (!sjisToJis(s1, s2, j1, j2)) {
        j1 = kGetaJ1;
        j2 = kGetaJ2;
    }
    put(out, static_cast<u8>(j1 + offset), static_cast<u8>(j2 + offset));
}

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Returns the index in kAlphabet, or -1 for any other character.
int sextet(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

const QByteArray kMimePrefix("=?ISO-2022-JP?B?");

} // namespace

QByteArray TxPzConv::ConvertHalfKana(const QByteArray& S) const
{
    if (JisKanaConvType == ktNone)
        return S;
    QByteArray out;
    out.reserve(S.size() * 2);
    // Pairs are copied before the katakana test, so a trail byte in 0xA1-0xDF is never taken as
    // half-width katakana.
    for (qsizetype i = 0; i < S.size();) {
        const u8 c = at(S, i);
        if (isDoubleAt(S, i)) {
            put(out, c, at(S, i + 1));
            i += 2;
            continue;
        }
        if (!isHalfKana(c)) {
            put(out, c);
            ++i;
            continue;
        }
        // For example, 0xB6 reads entry 0xB6-0xA1=21.
        std::uint16_t code = kFullKana[c - 0xA1];
        ++i;
        // The mark is joined only under ktZenWithDaku. Under ktZenSepaDaku it is left for the next
        // turn and converted through the table as its own character.
        if (JisKanaConvType == ktZenWithDaku && i < S.size()) {
            const u8 mark = at(S, i);
            // Voiced letters follow their plain letter's full-width code by one, and semi-voiced
            // letters by two, so 0xCA followed by 0xDF yields its table code plus 2. A mark after
            // any other letter is left for the next turn.
            const bool kaToTo = in(c, 0xB6, 0xC4);
            const bool haToHo = in(c, 0xCA, 0xCE);
            if (mark == kVoicedMark && (kaToTo || haToHo)) {
                code += 1;
                ++i;
            } else if (mark == kVoicedMark && c == 0xB3) {
                code = kVu;
                ++i;
            } else if (mark == kSemiVoicedMark && haToHo) {
                code += 2;
                ++i;
            }
        }
        put(out, static_cast<u8>(code >> 8), static_cast<u8>(code & 0xFF));
    }
    return out;
}

QByteArray TxPzConv::JisToSJis(const QByteArray& S) const
{
    QByteArray out;
    out.reserve(S.size());
    // Output starts in single-byte mode; escape sequences switch this flag and are not copied.
    bool twoByte = false;
    for (qsizetype i = 0; i < S.size();) {
        const u8 c = at(S, i);
        // An escape is recognised only when two more bytes follow. Other escape sequences fall
        // through and are copied byte by byte.
        if (c == kEsc && i + 2 < S.size()) {
            const char a = S.at(i + 1);
            const char b = S.at(i + 2);
            if (a == '$' && (b == 'B' || b == '@')) {
                twoByte = true;
                i += 3;
                continue;
            }
            if (a == '(' && (b == 'B' || b == 'J')) {
                twoByte = false;
                i += 3;
                continue;
            }
        }
        // In single-byte mode, and for bytes below 0x21 (control bytes and space) even in two-byte
        // mode, the byte is copied unchanged.
        if (!twoByte || c < 0x21) {
            put(out, c);
            ++i;
            continue;
        }
        if (i + 1 >= S.size())
            break; // a lone last byte
        const u8 d = at(S, i + 1);
        // For a pair outside 0x21-0x7E, only its first byte is copied; the next turn re-examines
        // the second byte.
        if (in(c, 0x21, 0x7E) && in(d, 0x21, 0x7E)) {
            u8 s1 = 0, s2 = 0;
            jisToSjis(c, d, s1, s2);
            put(out, s1, s2);
            i += 2;
        } else {
            put(out, c);
            ++i;
        }
    }
    return out;
}

QByteArray TxPzConv::SJisToJis(const QByteArray& S) const
{
    const QByteArray src = ConvertHalfKana(S);
    // The sequence that ends each two-byte run is chosen once from JisByteCodeType.
    const QByteArray back = JisByteCodeType == btRoman ? QByteArray("\x1B(J") : QByteArray("\x1B(B");
    QByteArray out;
    out.reserve(src.size() + 8);
    bool twoByte = false;
    for (qsizetype i = 0; i < src.size();) {
        const u8 c = at(src, i);
        if (isDoubleAt(src, i)) {
            // ESC $ B is written only at the start of a run, not before every pair.
            if (!twoByte)
                out.append("\x1B$B");
            twoByte = true;
            putJis(out, c, at(src, i + 1), 0);
            i += 2;
            continue;
        }
        // Any single byte ends the run, including a half-width katakana kept under ktNone, which
        // is copied as a raw byte.
        if (twoByte)
            out.append(back);
        twoByte = false;
        put(out, c);
        ++i;
    }
    // This makes the output always end in single-byte mode.
    if (twoByte)
        out.append(back);
    return out;
}

QByteArray TxPzConv::EucToSJis(const QByteArray& S) const
{
    QByteArray out;
    out.reserve(S.size());
    for (qsizetype i = 0; i < S.size();) {
        const u8 c = at(S, i);
        // At the end of the text d is 0, so every test below fails and the last byte is copied.
        const u8 d = i + 1 < S.size() ? at(S, i + 1) : 0;
        // Only the katakana byte is written; Shift_JIS holds half-width katakana as that single
        // byte.
        if (c == 0x8E && isHalfKana(d)) {
            put(out, d);
            i += 2;
        } else if (c == 0x8F && i + 2 < S.size() && in(d, 0xA1, 0xFE) && in(at(S, i + 2), 0xA1, 0xFE)) {
            // A JIS X 0212 character (three bytes) has no Shift_JIS code: taking its last
            // two bytes as a JIS X 0208 code would give another character.
            u8 s1 = 0, s2 = 0;
            jisToSjis(kGetaJ1, kGetaJ2, s1, s2);
            put(out, s1, s2);
            i += 3;
        } else if (in(c, 0xA1, 0xFE) && in(d, 0xA1, 0xFE)) {
            u8 s1 = 0, s2 = 0;
            jisToSjis(static_cast<u8>(c - 0x80), static_cast<u8>(d - 0x80), s1, s2);
            put(out, s1, s2);
            i += 2;
        } else {
            put(out, c);
            ++i;
        }
    }
    return out;
}

QByteArray TxPzConv::SJisToEuc(const QByteArray& S) const
{
    const QByteArray src = ConvertHalfKana(S);
    QByteArray out;
    out.reserve(src.size() + 8);
    for (qsizetype i = 0; i < src.size();) {
        const u8 c = at(src, i);
        if (isDoubleAt(src, i)) {
            putJis(out, c, at(src, i + 1), 0x80);
            i += 2;
        } else if (isHalfKana(c)) {
            put(out, 0x8E, c);
            ++i;
        } else {
            put(out, c);
            ++i;
        }
    }
    return out;
}

QByteArray TxPzConv::WebEncode(const QByteArray& S) const
{
    static const char hex[] = "0123456789abcdef";
    QByteArray out;
    out.reserve(S.size() * 3);
    // For example, "a b%" gives "a+b%25", and byte 0x82 gives "%82".
    for (const char ch : S) {
        const u8 c = static_cast<u8>(ch);
        if (c == ' ') {
            out.append('+');
        } else if (c >= 0x80 || c == '%' || c == '+') {
            out.append('%');
            out.append(hex[c >> 4]);
            out.append(hex[c & 0x0F]);
        } else {
            out.append(ch);
        }
    }
    return out;
}

QByteArray TxPzConv::WebDecode(const QByteArray& S) const
{
    QByteArray out;
    out.reserve(S.size());
    for (qsizetype i = 0; i < S.size(); ++i) {
        const char c = S.at(i);
        // "%" needs two bytes after it, so a "%4" at the end of the text is copied as it is.
        if (c == '%' && i + 2 < S.size() && hexDigit(S.at(i + 1)) >= 0 && hexDigit(S.at(i + 2)) >= 0) {
            out.append(static_cast<char>(hexDigit(S.at(i + 1)) * 16 + hexDigit(S.at(i + 2))));
            i += 2;
        } else if (c == '+') {
            out.append(' ');
        } else {
            out.append(c);
        }
    }
    return out;
}

QByteArray TxPzConv::B64Encode(const QByteArray& S) const
{
    QByteArray out;
    out.reserve((S.size() + 2) / 3 * 4);
    qsizetype i = 0;
    // Each full group of three bytes gives four characters: "Man" gives "TWFu".
    for (; i + 2 < S.size(); i += 3) {
        const std::uint32_t v = (static_cast<std::uint32_t>(at(S, i)) << 16) |
                                (static_cast<std::uint32_t>(at(S, i + 1)) << 8) | at(S, i + 2);
        out.append(kAlphabet[(v >> 18) & 63]);
        out.append(kAlphabet[(v >> 12) & 63]);
        out.append(kAlphabet[(v >> 6) & 63]);
        out.append(kAlphabet[v & 63]);
    }
    // One leftover byte gives two characters plus "==", so "M" gives 19 and 16, that is "TQ==".
    // Two leftover bytes give three characters plus "=".
    const qsizetype rest = S.size() - i;
    if (rest == 1) {
        const std::uint32_t v = static_cast<std::uint32_t>(at(S, i)) << 16;
        out.append(kAlphabet[(v >> 18) & 63]);
        out.append(kAlphabet[(v >> 12) & 63]);
        out.append("==");
    } else if (rest == 2) {
        const std::uint32_t v =
            (static_cast<std::uint32_t>(at(S, i)) << 16) | (static_cast<std::uint32_t>(at(S, i + 1)) << 8);
        out.append(kAlphabet[(v >> 18) & 63]);
        out.append(kAlphabet[(v >> 12) & 63]);
        out.append(kAlphabet[(v >> 6) & 63]);
        out.append('=');
    }
    return out;
}

QByteArray TxPzConv::B64Decode(const QByteArray& S, bool* ok) const
{
    bool clean = true;
    QByteArray out;
    out.reserve(S.size() / 4 * 3 + 2);
    std::uint32_t acc = 0;
    int n = 0; // sextets in the current group
    // n sextets carry 6n bits. For n=2 the 12 bits hold one byte in their top 8 (acc>>4): "TQ"
    // gives 19<<6|16=0x4D0, then 0x4D. For n=3 the 18 bits hold two bytes (acc>>10 and acc>>2).
    auto flush = [&]() {
        // A partial group of 2 or 3 sextets holds 1 or 2 bytes; a single one holds none.
        if (n == 1)
            clean = false;
        if (n == 2)
            out.append(static_cast<char>((acc >> 4) & 0xFF));
        if (n == 3) {
            out.append(static_cast<char>((acc >> 10) & 0xFF));
            out.append(static_cast<char>((acc >> 2) & 0xFF));
        }
        acc = 0;
        n = 0;
    };
    for (const char c : S) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
            continue;
        // Each "=" closes the current group, so "TQ==TQ==" decodes to two bytes of 0x4D; a second
        // "=" finds n=0 and adds nothing.
        if (c == '=') {
            flush();
            continue;
        }
        int v = sextet(c);
        // A character outside the alphabet still takes a sextet's place as 0, so the byte count is
        // not shifted.
        if (v < 0) {
            v = 0;
            clean = false;
        }
        acc = (acc << 6) | static_cast<std::uint32_t>(v);
        if (++n == 4) {
            out.append(static_cast<char>((acc >> 16) & 0xFF));
            out.append(static_cast<char>((acc >> 8) & 0xFF));
            out.append(static_cast<char>(acc & 0xFF));
            acc = 0;
            n = 0;
        }
    }
    // An unpadded tail is flushed here the same way as one closed by "=".
    flush();
    if (ok)
        *ok = clean;
    return out;
}

QByteArray TxPzConv::MIMEHeaderEncode(const QByteArray& S) const
{
    bool ascii = true;
    // A single byte of 0x80 or above makes the whole text one encoded word.
    for (const char c : S)
        ascii = ascii && static_cast<u8>(c) < 0x80;
    if (ascii)
        return S;
    return kMimePrefix + B64Encode(SJisToJis(S)) + QByteArray("?=");
}

QByteArray TxPzConv::MIMEHeaderDecode(const QByteArray& S) const
{
    QByteArray out;
    out.reserve(S.size());
    // The prefix is searched in an upper-cased copy of the same length, so its positions apply to
    // S unchanged.
    const QByteArray upper = S.toUpper();
    qsizetype pos = 0;
    for (;;) {
        const qsizetype start = upper.indexOf(kMimePrefix, pos);
        if (start < 0)
            break;
        const qsizetype body = start + kMimePrefix.size();
        const qsizetype end = S.indexOf("?=", body);
        // A word with no closing "?=" ends the loop; its prefix and the rest of the text are then
        // copied as they are.
        if (end < 0)
            break;
        out.append(S.mid(pos, start - pos));
        // Decoding errors are not reported here; B64Decode's ok flag is not asked for.
        out.append(JisToSJis(B64Decode(S.mid(body, end - body))));
        pos = end + 2;
    }
    out.append(S.mid(pos));
    return out;
}
