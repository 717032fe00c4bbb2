#include "common/JapaneseTextConverter.h"
#include "platform/ShiftJis.h"

#include <gtest/gtest.h>

namespace {

QByteArray hex(const char* h) { return QByteArray::fromHex(h); }

// Fixtures made with glibc iconv (CP932, ISO-2022-JP, EUC-JP), written out here as bytes.
struct Text {
    const char* name;
    QByteArray sjis;
    QByteArray jis;
    QByteArray euc;
};
const Text kTexts[] = {
    {"Re: 会議の件", hex("52653a2089ef8b6382cc8c8f"), hex("52653a201b244232713544244e376f1b2842"),
     hex("52653a20b2f1b5c4a4ceb7ef")},
    {"漢字ABCかな", hex("8abf8e9a41424382a982c8"), hex("1b244234413b7a1b28424142431b2442242b244a1b2842"),
     hex("b4c1bbfa414243a4aba4ca")},
    {"ガパヴ", hex("834b83708394"), hex("1b2442252c255125741b2842"), hex("a5aca5d1a5f4")},
    {"ASCII only\r\n", QByteArray("ASCII only\r\n"), QByteArray("ASCII only\r\n"), QByteArray("ASCII only\r\n")},
    {"empty", QByteArray(), QByteArray(), QByteArray()},
};

TEST(JapaneseTextConverterTest, ConvertsBetweenShiftJisJisAndEuc)
{
    TxPzConv conv;
    for (const Text& t : kTexts) {
        EXPECT_EQ(conv.SJisToJis(t.sjis), t.jis) << t.name;
        EXPECT_EQ(conv.JisToSJis(t.jis), t.sjis) << t.name;
        EXPECT_EQ(conv.SJisToEuc(t.sjis), t.euc) << t.name;
        EXPECT_EQ(conv.EucToSJis(t.euc), t.sjis) << t.name;
    }
}

TEST(JapaneseTextConverterTest, JisReturnsToOneByteModeAsConfigured)
{
    TxPzConv conv;
    const QByteArray kanji = hex("8abf"); // 漢
    EXPECT_EQ(conv.SJisToJis(kanji), hex("1b244234411b2842"));
    conv.JisByteCodeType = btRoman;
    EXPECT_EQ(conv.SJisToJis(kanji), hex("1b244234411b284a"));
    EXPECT_EQ(conv.SJisToJis(QByteArray("a") + kanji + "b"), QByteArray("a\x1b$B4A\x1b(Jb"));
    EXPECT_EQ(conv.JisToSJis(QByteArray("a\x1b$B4A\x1b(Jb")), QByteArray("a") + kanji + "b");
    // ESC $ @ (the older designation) switches to two-byte mode as well.
    EXPECT_EQ(conv.JisToSJis(QByteArray("\x1b$@4A\x1b(B")), kanji);
}

TEST(JapaneseTextConverterTest, OddJisAndEucInput)
{
    TxPzConv conv;
    // A lone last byte in two-byte mode is dropped; a line end there is kept.
    EXPECT_EQ(conv.JisToSJis(QByteArray("\x1b$B4A4")), hex("8abf"));
    EXPECT_EQ(conv.JisToSJis(QByteArray("\x1b$B4A\r\n")), hex("8abf0d0a"));
    // An escape that designates nothing is copied.
    EXPECT_EQ(conv.JisToSJis(QByteArray("\x1b(Ix")), QByteArray("\x1b(Ix"));
    // EUC half-width katakana, and a lead byte without its second byte.
    EXPECT_EQ(conv.EucToSJis(hex("8eb18eb2")), hex("b1b2"));
    EXPECT_EQ(conv.EucToSJis(hex("41b4")), hex("41b4"));
    // A Shift_JIS lead byte without a valid trail byte is a single byte.
    EXPECT_EQ(conv.SJisToJis(hex("410a82")), hex("410a82"));
}

TEST(JapaneseTextConverterTest, CharactersOutsideJisX0208BecomeGeta)
{
    TxPzConv conv;
    // 髙 (IBM extension FB FC) and a user-defined character (F0 40) have no JIS code.
    EXPECT_EQ(conv.SJisToJis(hex("fbfc41f040")), QByteArray("\x1b$B\".\x1b(BA\x1b$B\".\x1b(B"));
    EXPECT_EQ(conv.SJisToEuc(hex("fbfc")), hex("a2ae"));
    EXPECT_EQ(platform::fromCp932(conv.EucToSJis(hex("a2ae"))), QStringLiteral("〓"));
    // A three-byte EUC-JP character of JIS X 0212 (丂, 8F B0 A1) has no Shift_JIS code
    // either; a cut-off one keeps its bytes.
    EXPECT_EQ(platform::fromCp932(conv.EucToSJis(hex("418fb0a142"))), QStringLiteral("A〓B"));
    EXPECT_EQ(conv.EucToSJis(hex("418fb0")), hex("418fb0"));
}

TEST(JapaneseTextConverterTest, HalfWidthKatakanaModes)
{
    const QByteArray half = hex("b6decadfb3deb1deb6"); // ｶﾞﾊﾟｳﾞｱﾞｶ
    struct Case {
        TJisKanaConvType type;
        QString text;
    };
    const Case cases[] = {
        {ktZenWithDaku, QStringLiteral("ガパヴア゛カ")},
        {ktZenSepaDaku, QStringLiteral("カ゛ハ゜ウ゛ア゛カ")},
    };
    for (const Case& c : cases) {
        TxPzConv conv;
        conv.JisKanaConvType = c.type;
        EXPECT_EQ(platform::fromCp932(conv.JisToSJis(conv.SJisToJis(half))), c.text);
        EXPECT_EQ(platform::fromCp932(conv.EucToSJis(conv.SJisToEuc(half))), c.text);
    }
    TxPzConv keep;
    keep.JisKanaConvType = ktNone;
    EXPECT_EQ(keep.SJisToEuc(half), hex("8eb68ede8eca8edf8eb38ede8eb18ede8eb6"));
    EXPECT_EQ(keep.EucToSJis(keep.SJisToEuc(half)), half);
}

TEST(JapaneseTextConverterTest, EveryHalfWidthKatakanaBecomesItsFullWidthForm)
{
    // Checked against Unicode compatibility decomposition of code page 932's half-width
    // katakana, not against the converter's own table.
    TxPzConv conv;
    conv.JisKanaConvType = ktZenSepaDaku;
    for (int b = 0xA1; b <= 0xDF; ++b) {
        const QByteArray one(1, static_cast<char>(b));
        const QString halfWidth = platform::fromCp932(one);
        QString expected = halfWidth.normalized(QString::NormalizationForm_KC);
        if (b == 0xDE)
            expected = QStringLiteral("゛");
        if (b == 0xDF)
            expected = QStringLiteral("゜");
        EXPECT_EQ(platform::fromCp932(conv.EucToSJis(conv.SJisToEuc(one))), expected) << std::hex << b;
    }
}

TEST(JapaneseTextConverterTest, UrlFormText)
{
    TxPzConv conv;
    EXPECT_EQ(conv.WebEncode(QByteArray("a b") + hex("8abf")), QByteArray("a+b%8a%bf"));
    EXPECT_EQ(conv.WebEncode(QByteArray("1+1=2 100%")), QByteArray("1%2b1=2+100%25"));
    struct Case {
        QByteArray in;
        QByteArray out;
    };
    const Case decodes[] = {
        {"%2B", "+"},     {"a+b", "a b"},     {"%8A%bf", hex("8abf")},
        {"100%", "100%"}, {"%zz%4", "%zz%4"}, {"%00x", QByteArray("\0x", 2)},
    };
    for (const Case& c : decodes)
        EXPECT_EQ(conv.WebDecode(c.in), c.out) << c.in.constData();
    QByteArray all;
    for (int i = 0; i < 256; ++i)
        all.append(static_cast<char>(i));
    EXPECT_EQ(conv.WebDecode(conv.WebEncode(all)), all);
}

TEST(JapaneseTextConverterTest, Base64KeepsEveryByte)
{
    TxPzConv conv;
    struct Case {
        QByteArray plain;
        QByteArray encoded;
    };
    const Case cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {"abc", "YWJj"},
        {QByteArray("\0\0\0", 3), "AAAA"},
        {QByteArray("a\0", 2), "YQA="},
        {hex("fbff00"), "+/8A"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(conv.B64Encode(c.plain), c.encoded);
        bool ok = false;
        EXPECT_EQ(conv.B64Decode(c.encoded, &ok), c.plain) << c.encoded.constData();
        EXPECT_TRUE(ok);
    }
    QByteArray all;
    for (int i = 0; i < 256; ++i)
        all.append(static_cast<char>(i));
    EXPECT_EQ(conv.B64Decode(conv.B64Encode(all)), all);

    const struct {
        QByteArray in;
        QByteArray out;
        bool ok;
    } lenient[] = {
        {"Zm8", "fo", true},                             // no padding
        {"Zm9v\r\nYmFy", "foobar", true},                // line breaks
        {"Zg==Zg==", "ff", true},                        // pieces one after another
        {"Zm9vY", "foo", false},                         // a single character cannot hold a byte
        {"Zm9v!!!!", QByteArray("foo\0\0\0", 6), false}, // outside the alphabet
    };
    for (const auto& c : lenient) {
        bool ok = !c.ok;
        EXPECT_EQ(conv.B64Decode(c.in, &ok), c.out) << c.in.constData();
        EXPECT_EQ(ok, c.ok) << c.in.constData();
    }
}

TEST(JapaneseTextConverterTest, MimeEncodedWords)
{
    TxPzConv conv;
    const QByteArray subject = kTexts[0].sjis; // Re: 会議の件
    const QByteArray word("=?ISO-2022-JP?B?UmU6IBskQjJxNUQkTjdvGyhC?=");
    EXPECT_EQ(conv.MIMEHeaderEncode(subject), word);
    EXPECT_EQ(conv.MIMEHeaderEncode("Plain subject"), QByteArray("Plain subject"));
    EXPECT_EQ(conv.MIMEHeaderDecode(word), subject);
    EXPECT_EQ(conv.MIMEHeaderDecode("Fwd: =?iso-2022-jp?b?UmU6IBskQjJxNUQkTjdvGyhC?= (2)"),
              QByteArray("Fwd: ") + subject + " (2)");
    EXPECT_EQ(conv.MIMEHeaderDecode(word + " " + word), subject + " " + subject);
    EXPECT_EQ(conv.MIMEHeaderDecode("=?ISO-2022-JP?B?UmU6"), QByteArray("=?ISO-2022-JP?B?UmU6"));
    // Half-width katakana alone is not ASCII either: it is sent as full-width JIS.
    const QByteArray kana = hex("b1b2b3");
    EXPECT_EQ(platform::fromCp932(conv.MIMEHeaderDecode(conv.MIMEHeaderEncode(kana))), QStringLiteral("アイウ"));
}

} // namespace
