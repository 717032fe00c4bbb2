#pragma once

#include <QByteArray>

// The Japanese text conversion component: byte strings between Shift_JIS (code page 932,
// the working encoding), ISO-2022-JP (JIS) and EUC-JP, and URL form text, Base64 and MIME
// encoded words of mail headers. Every operation takes and returns bytes.
//
// A Shift_JIS two-byte character is a lead byte 0x81-0x9F or 0xE0-0xFC followed by a
// trail byte 0x40-0x7E or 0x80-0xFC; a lead byte without a valid trail is copied as a
// single byte. A half-width katakana is a single byte 0xA1-0xDF. Characters of Shift_JIS
// with no place in JIS X 0208 (lead bytes 0xF0-0xFC: user-defined and IBM extension
// characters) become the geta mark 〓 in JIS and EUC-JP output, since their codes do not
// fit those encodings.

enum TJisByteCodeType { btAscii, btRoman };
enum TJisKanaConvType { ktNone, ktZenWithDaku, ktZenSepaDaku };

class TxPzConv {
public:
    // The sequence that returns from two-byte mode in JIS output: ESC ( B (btAscii) or
    // ESC ( J (btRoman).
    TJisByteCodeType JisByteCodeType = btAscii;
    // Half-width katakana before conversion to JIS or EUC-JP: kept (ktNone), or made
    // full-width with a following (semi-)voiced mark joined to its letter (ktZenWithDaku,
    // ｶﾞ -> ガ) or kept as a mark of its own (ktZenSepaDaku, ｶﾞ -> カ゛).
    TJisKanaConvType JisKanaConvType = ktZenWithDaku;

    // ESC $ B (and ESC $ @) switch to two-byte mode, ESC ( B and ESC ( J back; the
    // sequences are dropped; pairs in two-byte mode become Shift_JIS; a lone last byte in
    // two-byte mode is dropped; control bytes and other bytes are copied.
    QByteArray JisToSJis(const QByteArray& S) const;
    // ESC $ B before each run of two-byte characters, the return sequence after it.
    QByteArray SJisToJis(const QByteArray& S) const;
    // Pairs of bytes 0xA1-0xFE become Shift_JIS; 0x8E plus 0xA1-0xDF gives that half-width
    // katakana; 0x8F plus two bytes 0xA1-0xFE (JIS X 0212) gives the geta mark; other bytes
    // are copied.
    QByteArray EucToSJis(const QByteArray& S) const;
    // Two-byte characters become their JIS code plus 0x80; a half-width katakana b (when
    // kept) becomes 0x8E b; other bytes are copied.
    QByteArray SJisToEuc(const QByteArray& S) const;

    // Bytes 0x80 and above, "%" and "+" become "%" and two lower-case hexadecimal digits, a
    // space becomes "+"; other bytes are copied. So WebDecode gives every text back.
    QByteArray WebEncode(const QByteArray& S) const;
    // "%" and two hexadecimal digits (either case) give that byte, "+" a space; a "%" not
    // followed by two hexadecimal digits, and every other byte, is copied.
    QByteArray WebDecode(const QByteArray& S) const;

    // Base64 (RFC 4648 alphabet, "=" padding, no line breaks).
    QByteArray B64Encode(const QByteArray& S) const;
    // Base64 back to bytes, zero bytes included. Line breaks and spaces are skipped; "="
    // ends a group (so encoded pieces may follow one another); an unpadded last group of 2
    // or 3 characters gives its 1 or 2 bytes. A character outside the alphabet counts as 0
    // and a last group of a single character is left out; `ok` is then false.
    QByteArray B64Decode(const QByteArray& S, bool* ok = nullptr) const;

    // A text of bytes below 0x80 only is returned as it is; any other becomes
    // "=?ISO-2022-JP?B?" + Base64 of its JIS form + "?=".
    QByteArray MIMEHeaderEncode(const QByteArray& S) const;
    // Each encoded word "=?ISO-2022-JP?B?...?=" (the prefix without regard to case) is
    // replaced by the Shift_JIS form of its content; other text is copied as it is.
    QByteArray MIMEHeaderDecode(const QByteArray& S) const;

private:
    // Half-width katakana made full-width by JisKanaConvType (ktNone: unchanged).
    QByteArray ConvertHalfKana(const QByteArray& S) const;
};
