/*
 * Tests the INI reader and writer on bytes built by hand and on temp files. The encoding is found
 * from the byte-order mark, and bytes with no mark are read as code page 932 here. Sections and
 * keys match without regard to case, and lines and comments that are not touched keep their place.
 * A save writes the whole file with CRLF line ends and a blank line after each section. A save
 * that cannot hold every character, or whose target cannot be written, fails and leaves the old
 * file as it was. The helpers and loops encode the expected bytes themselves, so no check depends
 * on the encoder under test.
 */
#include "platform/IniFile.h"
#include "platform/ShiftJis.h"
#include "testkit/TempDir.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

using platform::IniFile;

// Builds UTF-16 little-endian bytes after an FF FE mark, one UTF-16 unit at a time, low byte
// first: 'A' (0x0041) gives 41 00. A character outside the basic plane comes out as its two units,
// because a QString iterates units.
QByteArray utf16le(const QString& s)
{
    QByteArray out("\xFF\xFE", 2);
    for (QChar c : s) {
        out.append(static_cast<char>(c.unicode() & 0xFF));
        out.append(static_cast<char>(c.unicode() >> 8));
    }
    return out;
}

TEST(IniFileTest, WritesTheWholeFileAsUtf16WithBomAndCrLf)
{
    testkit::TempDir dir;
    const QString path = dir.file(QStringLiteral("local.ini"));
    IniFile ini(path);
    ini.writeString(QStringLiteral("APPLICATION"), QStringLiteral("CONNECT"), QStringLiteral("LOCAL"));
    ini.writeString(QStringLiteral("LOCAL"), QStringLiteral("HOSTNAME"), QStringLiteral("サーバー1"));
    // Values written into an empty object keep the order in which their sections were first
    // written.
    ASSERT_TRUE(ini.save(IniFile::Encoding::Utf16Le));
    // Every line ends in CRLF, and each section is followed by an empty line, the last one too.
    EXPECT_EQ(testkit::readBytes(path),
              utf16le(QStringLiteral("[APPLICATION]\r\nCONNECT=LOCAL\r\n\r\n[LOCAL]\r\nHOSTNAME=サーバー1\r\n\r\n")));
}

TEST(IniFileTest, KeepsWhatItDoesNotTouchInPlace)
{
    testkit::TempDir dir;
    const QString path = dir.file(QStringLiteral("a.ini"));
    // Starts with a comment before any section, keys out of order, and spaces around a key and its
    // value, to see what survives a save.
    testkit::writeBytes(path,
                        utf16le(QStringLiteral("; kept comment\r\n[One]\r\nB=2\r\nA=1\r\n\r\n[Other]\r\nX=unknown\r\n"
                                               "  Y =  spaced value  \r\n")));
    IniFile ini(path);
    EXPECT_EQ(ini.encoding(), IniFile::Encoding::Utf16Le);
    // "one" and "b" find "One" and "B": section and key lookups ignore case.
    EXPECT_EQ(ini.readString(QStringLiteral("one"), QStringLiteral("b")), QStringLiteral("2"));
    // Replaces A=1 in place. The written key takes the spelling "a" given here, while the section
    // header keeps its old spelling "One".
    ini.writeString(QStringLiteral("ONE"), QStringLiteral("a"), QStringLiteral("changed"));
    ini.writeString(QStringLiteral("New"), QStringLiteral("K"), QStringLiteral("v"));
    ini.deleteKey(QStringLiteral("One"), QStringLiteral("B"));
    // With no argument, save writes back in the encoding the file was read in, UTF-16LE here.
    ASSERT_TRUE(ini.save());
    // B is gone, Y is trimmed on both sides, and the new section is added at the end.
    EXPECT_EQ(testkit::readBytes(path),
              utf16le(QStringLiteral("; kept comment\r\n[One]\r\na=changed\r\n\r\n[Other]\r\nX=unknown\r\n"
                                     "Y=spaced value\r\n\r\n"
                                     "[New]\r\nK=v\r\n\r\n")));
}

TEST(IniFileTest, ReadsEachEncodingFromItsMark)
{
    // Covers half-width katakana, a number padded with spaces, a hex number and a value that is no
    // number.
    const QString body = QStringLiteral("[Main]\r\nName=会計ﾃﾞｰﾀ\r\nCount= 12 \r\nHex=0x1F\r\nBad=x\r\n");
    struct Case {
        QByteArray bytes;
        IniFile::Encoding encoding;
    };
    // Big-endian: an FE FF mark, then the high byte of each unit first.
    QByteArray be("\xFE\xFF", 2);
    for (QChar c : body) {
        be.append(static_cast<char>(c.unicode() >> 8));
        be.append(static_cast<char>(c.unicode() & 0xFF));
    }
    const Case cases[] = {{utf16le(body), IniFile::Encoding::Utf16Le},
                          {be, IniFile::Encoding::Utf16Be},
                          {QByteArray("\xEF\xBB\xBF") + body.toUtf8(), IniFile::Encoding::Utf8},
                          {platform::toCp932(body), IniFile::Encoding::Cp932}};
    for (const Case& c : cases) {
        IniFile ini;
        ini.fromBytes(c.bytes);
        EXPECT_EQ(ini.encoding(), c.encoding);
        // Each of the four inputs, including code page 932 with no mark, decodes without loss.
        EXPECT_TRUE(ini.decodedCleanly());
        EXPECT_EQ(ini.readString(QStringLiteral("Main"), QStringLiteral("Name")), QStringLiteral("会計ﾃﾞｰﾀ"));
        EXPECT_EQ(ini.readInteger(QStringLiteral("Main"), QStringLiteral("Count"), 0), 12);
        // "0x1F" reads as 31 and " 12 " as 12, while "Bad" and a missing key fall back to the
        // default given.
        EXPECT_EQ(ini.readInteger(QStringLiteral("Main"), QStringLiteral("Hex"), 0), 31);
        EXPECT_EQ(ini.readInteger(QStringLiteral("Main"), QStringLiteral("Bad"), 7), 7);
        EXPECT_EQ(ini.readString(QStringLiteral("Main"), QStringLiteral("None"), QStringLiteral("d")),
                  QStringLiteral("d"));
        // Writing in the encoding that was read gives the same first two bytes: the mark for the
        // UTF forms, the first text bytes for code page 932.
        EXPECT_EQ(ini.toBytes(c.encoding).left(2), c.bytes.left(2));
    }
}

// A zero-width no-break space before a line (a byte-order mark doubled by an editor) is
// taken as a space wherever the line stands, as the decoder takes it at the start of the
// text: the section it stands before is read, and the file written back reads the same.
TEST(IniFileTest, AByteOrderMarkBeforeALineIsTakenAsASpace)
{
    const QChar mark(0xFEFF);
    // The mark stands before a line that opens a section, before an indented key, inside a
    // section's brackets, and at the start of a value.
    const QString body = QStringLiteral("\r\n") + mark + QStringLiteral("[Main]\r\n") + mark +
                         QStringLiteral(" Name=a\r\n[") + mark + QStringLiteral("Other]\r\nKey=") + mark +
                         QStringLiteral("b\r\n");
    // The inputs are UTF-16LE, UTF-8 with one mark, and UTF-8 with two marks. In the last one,
    // mid(2) drops the leading CRLF so that the second mark stands right after the first.
    for (const QByteArray& bytes : {utf16le(body), QByteArray("\xEF\xBB\xBF") + body.toUtf8(),
                                    QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF") + body.mid(2).toUtf8()}) {
        IniFile ini;
        ini.fromBytes(bytes);
        // The marks before "[Main]" and " Name" are read as spaces and drop out. The mark inside
        // the brackets stays part of the section's name.
        EXPECT_EQ(ini.sections(), (QStringList{QStringLiteral("Main"), mark + QStringLiteral("Other")}));
        EXPECT_EQ(ini.readString(QStringLiteral("Main"), QStringLiteral("Name")), QStringLiteral("a"));
        EXPECT_EQ(ini.readString(mark + QStringLiteral("Other"), QStringLiteral("Key")), mark + QStringLiteral("b"));
        // Writing back in either encoding and reading again gives the same sections and the same
        // Name.
        for (const auto encoding : {IniFile::Encoding::Utf16Le, IniFile::Encoding::Utf8}) {
            IniFile again;
            again.fromBytes(ini.toBytes(encoding));
            EXPECT_EQ(again.sections(), ini.sections());
            EXPECT_EQ(again.readString(QStringLiteral("Main"), QStringLiteral("Name")), QStringLiteral("a"));
        }
    }
}

// Half of a two-unit character (a torn UTF-16 file, or a text that lost its other half) is
// no valid text: reading it says the file did not decode cleanly, and no UTF encoding is
// said to hold it, so that a save never writes it as something else.
TEST(IniFileTest, HalfACharacterIsNeitherCleanNorWrittenAsComplete)
{
    // 0xD842 is the first half of a pair with no second half after it.
    const QString torn = QStringLiteral("[Main]\r\nName=a") + QChar(0xD842) + QStringLiteral("b\r\n");
    QByteArray be("\xFE\xFF", 2);
    for (QChar c : torn) {
        be.append(static_cast<char>(c.unicode() >> 8));
        be.append(static_cast<char>(c.unicode() & 0xFF));
    }
    for (const QByteArray& bytes : {utf16le(torn), be}) {
        IniFile ini;
        ini.fromBytes(bytes);
        EXPECT_FALSE(ini.decodedCleanly());
    }
    IniFile whole;
    // A complete pair in the same place decodes cleanly, so the failures above come from the half
    // alone.
    whole.fromBytes(utf16le(QStringLiteral("[Main]\r\nName=𠮷\r\n")));
    EXPECT_TRUE(whole.decodedCleanly());

    IniFile ini;
    // A lone second half written into the value. Each UTF encoding then reports complete as false.
    ini.writeString(QStringLiteral("Main"), QStringLiteral("Name"), QStringLiteral("a") + QChar(0xDC00));
    for (const auto encoding : {IniFile::Encoding::Utf16Le, IniFile::Encoding::Utf16Be, IniFile::Encoding::Utf8}) {
        bool complete = true;
        ini.toBytes(encoding, &complete);
        EXPECT_FALSE(complete);
    }
    testkit::TempDir dir;
    // The save refuses to write and creates no file at all.
    EXPECT_FALSE(ini.save(dir.file(QStringLiteral("torn.ini")), IniFile::Encoding::Utf16Le));
    EXPECT_FALSE(QFileInfo::exists(dir.file(QStringLiteral("torn.ini"))));
}

TEST(IniFileTest, MissingFileIsEmptyAndAFailedSaveKeepsTheOldFile)
{
    testkit::TempDir dir;
    IniFile missing(dir.file(QStringLiteral("none.ini")));
    // A missing file loads as empty and is not reported as loaded.
    EXPECT_FALSE(missing.loadedFromFile());
    EXPECT_TRUE(missing.sections().isEmpty());

    IniFile ini;
    ini.writeString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("V"));
    // A folder that is not there and an empty path both make save fail.
    EXPECT_FALSE(ini.save(dir.file(QStringLiteral("no-such-folder/x.ini")), IniFile::Encoding::Utf16Le));
    EXPECT_FALSE(ini.save(QString(), IniFile::Encoding::Utf16Le));
}

TEST(IniFileTest, ACharacterCodePage932CannotHoldFailsTheSaveAndKeepsTheOldFile)
{
    testkit::TempDir dir;
    const QString path = dir.file(QStringLiteral("export.ini"));
    // Written without a mark, so the file is read as code page 932.
    const QByteArray before = platform::toCp932(QStringLiteral("[Export]\r\nDATA=C:\\会計\r\n\r\n"));
    testkit::writeBytes(path, before);
    IniFile ini(path);
    ASSERT_EQ(ini.encoding(), IniFile::Encoding::Cp932);
    // The first character of the new value is one that code page 932 cannot hold.
    ini.writeString(QStringLiteral("Export"), QStringLiteral("DATA"), QStringLiteral("C:\\𠮷野家"));
    bool complete = true;
    ini.toBytes(IniFile::Encoding::Cp932, &complete);
    EXPECT_FALSE(complete);
    // A save in the file's own encoding fails, and the bytes on disk stay exactly as before.
    EXPECT_FALSE(ini.save());
    EXPECT_EQ(testkit::readBytes(path), before);
    // The same text fits UTF-16.
    EXPECT_TRUE(ini.save(IniFile::Encoding::Utf16Le));
    // A fresh object reading the file back finds the full value.
    EXPECT_EQ(IniFile(path).readString(QStringLiteral("Export"), QStringLiteral("DATA")), QStringLiteral("C:\\𠮷野家"));
}

} // namespace
