/*
 * Checks three things: the code page guessed from raw bytes, the encoding picked when a file is
 * opened, and reading lines through TextFile with that encoding. detectBytesCodePage and
 * detectTextCodePage must agree on every byte fixture. getFileEncoding looks at the first 512
 * bytes. In the cases shown it reports 932 for the Shift_JIS files and 65001 for every other file,
 * including a missing one. The file tests write into a DataRoot work folder.
 */
#include "DataRoot.h"

#include "common/EncodingDetection.h"
#include "platform/OsError.h"

#include <gtest/gtest.h>

namespace {

QByteArray hex(const char* h) { return QByteArray::fromHex(h); }

// Byte fixtures written out by hand (not produced by the program's converters).
TEST(EncodingDetectionTest, ClassifiesByteFixtures)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        int codePage;
    };
    // Length matters before content. Two bytes are never scanned. A byte order mark needs at least
    // one byte after it: fffe alone gives 1252, and efbbbf alone scans as text and gives 2. 0
    // marks empty or binary input, meaning a NUL or 0xFF byte.
    const Case cases[] = {
        {"empty", QByteArray(), 0},
        {"two bytes are never scanned", hex("82a0"), 1252},
        {"UTF-16 LE mark", hex("fffe4100"), 1200},
        {"UTF-16 BE mark", hex("feff0041"), 1201},
        {"UTF-16 LE mark alone is too short", hex("fffe"), 1252},
        {"UTF-8 mark", hex("efbbbf41"), 65001},
        {"a UTF-8 mark of three bytes is too short and scans as text", hex("efbbbf"), 2},
        {"ASCII", QByteArray("Journal,2024/04/01,100\r\n"), 1252},
        {"binary: a NUL byte", QByteArray("abc\0def", 7), 0},
        {"binary: 0xFF", hex("4142ff4344"), 0},
        {"JIS: ESC $ B", QByteArray("Subject \x1b$B$\"$$\x1b(B"), 50220},
        {"JIS: ESC $ @", QByteArray("\x1b$@$\"\x1b(J.."), 50220},
        {"ESC without $ B", QByteArray("a\x1b(Bxyz"), 1252},
        // あいう漢字 in Shift_JIS: 82a0 82a2 82a4 8abf 8e9a
        {"Shift_JIS hiragana and kanji", hex("82a082a282a48abf8e9a0d0a"), 932},
        // あいう in UTF-8 without mark: the scan says 932, the UTF-8 test 65002.
        {"UTF-8 without mark", hex("e38182e38184e381860d0a41"), 65002},
        {"UTF-8 with a three-byte kanji (E6 BC A2)", hex("41e6bca2e5ad970d0a"), 65002},
        // 漢字 in EUC-JP: b4c1 bbfa
        {"EUC-JP kanji with a second byte F0-FE", hex("b4c1bbfa0d0a"), 20932},
        {"EUC-JP lead F0-FE", hex("41f4a20d0a"), 20932},
        // ｱｲｳ half-width katakana pairs: Shift_JIS or EUC-JP, undecided
        {"half-width katakana only", hex("b1b2b3b40d0a"), 2},
        {"EUC-JP half-width katakana 8E A1-DF", hex("8eb18eb20d0a"), 2},
        {"0x8E with a Shift_JIS trail", hex("8e9a41420d0a"), 932},
        {"E0-EF with a Shift_JIS trail", hex("e0404142"), 932},
        {"E0-EF followed by FD", hex("e0fd4142"), 20932},
        {"E0-EF undecided", hex("e0a14142"), 2},
        {"0x80 and 0xA0 say nothing", hex("8041a0424344"), 1252},
    };
    for (const Case& c : cases) {
        // The pointer-and-length entry point gets the same bytes with the size cast to int, and
        // must return the same code page.
        EXPECT_EQ(detectBytesCodePage(c.bytes), c.codePage) << c.name;
        EXPECT_EQ(detectTextCodePage(reinterpret_cast<const std::uint8_t*>(c.bytes.constData()),
                                     static_cast<int>(c.bytes.size())),
                  c.codePage)
            << c.name;
    }
}

TEST(EncodingDetectionTest, OnlyShiftJisOpensAsShiftJis)
{
    DataRoot dr;
    struct Case {
        const char* name;
        QByteArray bytes;
        int codePage;
    };
    QByteArray lateJis(600, 'a');
    lateJis.append("\x1b$B$\"");
    // Only the Shift_JIS file opens as 932. UTF-8 with or without a mark, UTF-16, EUC-JP, ASCII
    // and empty files all open as 65001. So does late.txt, whose Shift_JIS bytes start at offset
    // 600, past the 512 that are read.
    const Case cases[] = {
        {"sjis.txt", hex("82a082a282a40d0a"), 932},
        {"utf8.txt", hex("e38182e38184e381860d0a41"), 65001},
        {"utf8bom.txt", hex("efbbbfe38182"), 65001},
        {"utf16.txt", hex("fffe42304430"), 65001},
        {"euc.txt", hex("b4c1bbfa0d0a"), 65001},
        {"ascii.txt", QByteArray("plain\r\n"), 65001},
        {"empty.txt", QByteArray(), 65001},
        // Only the first 512 bytes count: Shift_JIS after them is not seen.
        {"late.txt", QByteArray(600, 'a') + hex("82a082a2"), 65001},
    };
    for (const Case& c : cases) {
        const QString file = dr.path(QString::fromUtf8(c.name));
        testkit::writeBytes(file, c.bytes);
        EXPECT_EQ(getFileEncoding(file).codePage(), c.codePage) << c.name;
    }
    // A missing file is not an error at this point; it falls back to 65001.
    EXPECT_EQ(getFileEncoding(dr.path(QStringLiteral("missing.txt"))).codePage(), 65001);

    QByteArray head = "untouched";
    // When the file cannot be opened, readFileHead returns false and leaves the output buffer as
    // it was.
    EXPECT_FALSE(readFileHead(dr.path(QStringLiteral("missing.txt")), 512, head));
    EXPECT_EQ(head, QByteArray("untouched"));
    // At most the requested count comes back: the 600-byte file gives 512 bytes. A shorter file
    // comes back whole.
    EXPECT_TRUE(readFileHead(dr.path(QStringLiteral("late.txt")), 512, head));
    EXPECT_EQ(head, QByteArray(512, 'a'));
    EXPECT_TRUE(readFileHead(dr.path(QStringLiteral("sjis.txt")), 512, head));
    EXPECT_EQ(head, hex("82a082a282a40d0a"));
}

TEST(EncodingDetectionTest, DetectedTextFilesReadLineByLine)
{
    DataRoot dr;
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    // 仕訳,売上 / 2行目 / (empty) / end, with CR LF, LF and CR line ends.
    const Case cases[] = {
        {"sjis.txt", hex("8e6496f32c94848fe30d0a328d7396da0a0d656e64")},
        {"utf8.txt", hex("e4bb95e8a8b32ce5a3b2e4b88a0d0a32e8a18ce79bae0a0d656e64")},
        {"utf8bom.txt", hex("efbbbfe4bb95e8a8b32ce5a3b2e4b88a0d0a32e8a18ce79bae0a0d656e64")},
    };
    for (const Case& c : cases) {
        const QString file = dr.path(QString::fromUtf8(c.name));
        testkit::writeBytes(file, c.bytes);
        TextFile f;
        // Assigning only binds the path and its detected encoding. The file stays closed until
        // Reset opens it.
        assignTextDetected(f, file, 0);
        EXPECT_FALSE(f.IsOpen());
        f.Reset();
        QStringList lines;
        while (!f.Eof())
            lines << f.ReadLn();
        f.Close();
        EXPECT_EQ(lines,
                  (QStringList{QStringLiteral("仕訳,売上"), QStringLiteral("2行目"), QString(), QStringLiteral("end")}))
            << c.name;
        EXPECT_FALSE(f.HadInvalidBytes()) << c.name;
    }
}

TEST(EncodingDetectionTest, BytesValidInNoEncodingAreReportedAndAMissingFileRaisesOnOpening)
{
    DataRoot dr;
    const QString file = dr.path(QStringLiteral("broken.txt"));
    // The lead byte cut off by the line end decodes as U+FFFD. The next line still reads normally,
    // and HadInvalidBytes records that a replacement happened.
    testkit::writeBytes(file, hex("82a0820a41")); // あ, then a lead byte cut off by the line end
    TextFile f;
    assignTextDetected(f, file);
    EXPECT_EQ(f.Encoding().codePage(), 932);
    f.Reset();
    EXPECT_EQ(f.ReadLn(), QStringLiteral("あ") + QChar(0xFFFD));
    EXPECT_EQ(f.ReadLn(), QStringLiteral("A"));
    EXPECT_TRUE(f.HadInvalidBytes());

    TextFile missing;
    // For a missing file the encoding falls back to 65001 when assigned. The failure shows only
    // when Reset tries to open the file, as platform::OsError.
    assignTextDetected(missing, dr.path(QStringLiteral("missing.txt")));
    EXPECT_EQ(missing.Encoding().codePage(), 65001);
    EXPECT_THROW(missing.Reset(), platform::OsError);
}

} // namespace
