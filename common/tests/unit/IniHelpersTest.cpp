/*
 * Unit tests for INI helpers that read and write single keys and whole sections. The tests write a
 * file as UTF-16LE with a byte-order mark, CP932 or UTF-8 with a byte-order mark, then compare the
 * exact bytes after each call. Section and key names match case-insensitively, and reads give the
 * default for a missing file, section or key. Every write leaves the file in UTF-16LE with a
 * byte-order mark and keeps comments, unknown keys and unknown sections unchanged. A file that
 * does not decode can still be read, but a write to it raises platform::OsError and leaves its
 * bytes as they were.
 */
#include "DataRoot.h"

#include "common/IniHelpers.h"
#include "platform/OsError.h"
#include "platform/ShiftJis.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// Unlike the trailer helper, this one starts with the FF FE byte-order mark.
QByteArray utf16le(const QString& s)
{
    QByteArray out("\xFF\xFE", 2);
    for (QChar c : s) {
        out.append(static_cast<char>(c.unicode() & 0xFF));
        out.append(static_cast<char>(c.unicode() >> 8));
    }
    return out;
}

// The comment line, the unknown key, the unknown section and the half-width kana are all here to
// prove that writes leave them intact.
const QString kExisting = QStringLiteral("; written by another version\r\n"
                                         "[DATASTS]\r\n"
                                         "STATUS=1\r\n"
                                         "FUTURE_KEY=kept\r\n"
                                         "OPCODE=10001\r\n"
                                         "\r\n"
                                         "[UNKNOWN]\r\n"
                                         "X=ｶﾅ漢字\r\n"
                                         "\r\n");

TEST(IniHelpersTest, WritingAValueKeepsEverythingElseByteForByte)
{
    DataRoot dr;
    const QString file = dr.path(QStringLiteral("vsacc2.ini"));
    testkit::writeBytes(file, utf16le(kExisting));

    // Lower-case names still find [DATASTS] and STATUS, but the rewritten line takes the key as
    // passed, giving "status=2".
    pcWriteIniStr(file, QStringLiteral("datasts"), QStringLiteral("status"), false, 2);
    EXPECT_EQ(testkit::readBytes(file), utf16le(QStringLiteral("; written by another version\r\n"
                                                               "[DATASTS]\r\n"
                                                               "status=2\r\n"
                                                               "FUTURE_KEY=kept\r\n"
                                                               "OPCODE=10001\r\n"
                                                               "\r\n"
                                                               "[UNKNOWN]\r\n"
                                                               "X=ｶﾅ漢字\r\n"
                                                               "\r\n")));

    // The true flag with a null QVariant removes the OPCODE line.
    pcWriteIniStr(file, QStringLiteral("DATASTS"), QStringLiteral("OPCODE"), true, QVariant());
    // A missing section is added at the end, and a blank line follows it. The bool true is written
    // as "True".
    pcWriteIniStr(file, QStringLiteral("DATAINFO"), QStringLiteral("SHOUGOU"), false, QStringLiteral("株式会社①"));
    pcWriteIniStr(file, QStringLiteral("DATAINFO"), QStringLiteral("CLOUD"), false, true);
    EXPECT_EQ(testkit::readBytes(file), utf16le(QStringLiteral("; written by another version\r\n"
                                                               "[DATASTS]\r\n"
                                                               "status=2\r\n"
                                                               "FUTURE_KEY=kept\r\n"
                                                               "\r\n"
                                                               "[UNKNOWN]\r\n"
                                                               "X=ｶﾅ漢字\r\n"
                                                               "\r\n"
                                                               "[DATAINFO]\r\n"
                                                               "SHOUGOU=株式会社①\r\n"
                                                               "CLOUD=True\r\n"
                                                               "\r\n")));
}

// The same text is tried in each encoding; after one write the file is UTF-16LE in every case.
TEST(IniHelpersTest, FilesInOtherEncodingsAreReadInTheirOwnAndWrittenAsUtf16)
{
    DataRoot dr;
    const QString body = QStringLiteral("[LOCAL]\r\nHOSTNAME=サーバー①\r\n\r\n");
    // CP932 has no byte-order mark, UTF-8 starts with EF BB BF and UTF-16LE starts with FF FE.
    const QByteArray encodings[] = {platform::toCp932(body), QByteArray("\xEF\xBB\xBF") + body.toUtf8(), utf16le(body)};
    for (const QByteArray& bytes : encodings) {
        const QString file = dr.path(QStringLiteral("local.ini"));
        testkit::writeBytes(file, bytes);
        QVariant v;
        EXPECT_TRUE(fnReadIniStr(file, QStringLiteral("local"), QStringLiteral("hostname"), v, QStringLiteral("d")));
        EXPECT_EQ(v.toString(), QStringLiteral("サーバー①"));
        // The new key goes at the end of its section, before the section's closing blank line.
        pcWriteIniStr(file, QStringLiteral("LOCAL"), QStringLiteral("PORT"), false, 3051);
        EXPECT_EQ(testkit::readBytes(file),
                  utf16le(QStringLiteral("[LOCAL]\r\nHOSTNAME=サーバー①\r\nPORT=3051\r\n\r\n")));
    }
}

// A missing file reads as success with the default. A path on the unmapped drive Q: returns false
// but still sets the default.
TEST(IniHelpersTest, ReadingGivesTheDefaultForWhatIsMissing)
{
    DataRoot dr;
    const QString file = dr.path(QStringLiteral("a.ini"));
    QVariant v;
    EXPECT_TRUE(fnReadIniStr(file, QStringLiteral("S"), QStringLiteral("K"), v, QStringLiteral("none")));
    EXPECT_EQ(v.toString(), QStringLiteral("none"));
    testkit::writeBytes(file, utf16le(QStringLiteral("[S]\r\nK=value\r\n")));
    EXPECT_TRUE(fnReadIniStr(file, QStringLiteral("S"), QStringLiteral("other"), v, QStringLiteral("none")));
    EXPECT_EQ(v.toString(), QStringLiteral("none"));
    EXPECT_TRUE(fnReadIniStr(file, QStringLiteral("S"), QStringLiteral("k"), v, QStringLiteral("none")));
    EXPECT_EQ(v.toString(), QStringLiteral("value"));
    EXPECT_FALSE(
        fnReadIniStr(QStringLiteral("Q:\\x.ini"), QStringLiteral("S"), QStringLiteral("K"), v, QStringLiteral("dflt")));
    EXPECT_EQ(v.toString(), QStringLiteral("dflt"));
}

TEST(IniHelpersTest, SectionsAreReadAndReplacedAsLines)
{
    DataRoot dr;
    const QString file = dr.path(QStringLiteral("s.ini"));
    testkit::writeBytes(file, utf16le(QStringLiteral("[A]\r\nx=1\r\n\r\n[HIST]\r\nHIST1=old\r\nHIST2=older\r\n\r\n")));
    QString text;
    // The text is the section's lines after its header, up to the blank line, each ending in CRLF.
    EXPECT_TRUE(fnReadIniSection(file, QStringLiteral("hist"), text));
    EXPECT_EQ(text, QStringLiteral("HIST1=old\r\nHIST2=older\r\n"));

    // Lines without '=' or with an empty name are dropped. "hist1=second" is also dropped, because
    // it repeats HIST1 with a different case, so the first line for a name wins.
    pcWriteIniSection(file, QStringLiteral("HIST"),
                      {QStringLiteral("HIST1=new"), QStringLiteral("no name line"), QStringLiteral("HIST2=b"),
                       QStringLiteral("hist1=second"), QStringLiteral("=x")});
    EXPECT_EQ(testkit::readBytes(file),
              utf16le(QStringLiteral("[A]\r\nx=1\r\n\r\n[HIST]\r\nHIST1=new\r\nHIST2=b\r\n\r\n")));

    // An empty list removes the header, the lines and the blank line after them. Reading the gone
    // section then succeeds with empty text.
    pcWriteIniSection(file, QStringLiteral("HIST"), {});
    EXPECT_EQ(testkit::readBytes(file), utf16le(QStringLiteral("[A]\r\nx=1\r\n\r\n")));
    EXPECT_TRUE(fnReadIniSection(file, QStringLiteral("HIST"), text));
    EXPECT_EQ(text, QString());

    // Empty names do nothing.
    pcWriteIniSection(QString(), QStringLiteral("HIST"), {QStringLiteral("a=b")});
    // An empty file name or section name leaves the file unchanged, and reading an empty section
    // name returns false.
    pcWriteIniSection(file, QString(), {QStringLiteral("a=b")});
    EXPECT_EQ(testkit::readBytes(file), utf16le(QStringLiteral("[A]\r\nx=1\r\n\r\n")));
    EXPECT_FALSE(fnReadIniSection(file, QString(), text));
}

TEST(IniHelpersTest, AFileThatDoesNotDecodeIsReadButNeverWrittenBack)
{
    DataRoot dr;
    const QString file = dr.path(QStringLiteral("vsacc2.ini"));
    // Cutting one byte leaves a UTF-16 file of odd length, which cannot decode.
    const QByteArray utf16Cut = utf16le(kExisting).chopped(1);                   // UTF-16 of odd length
    const QByteArray badCp932 = QByteArray("[LOCAL]\r\nHOSTNAME=\x81\x20x\r\n"); // a lead byte without its trail
    for (const QByteArray& bytes : {utf16Cut, badCp932}) {
        testkit::writeBytes(file, bytes);
        QVariant value;
        EXPECT_TRUE(
            fnReadIniStr(file, QStringLiteral("DATASTS"), QStringLiteral("STATUS"), value, QStringLiteral("d")));
        EXPECT_THROW(pcWriteIniStr(file, QStringLiteral("DATASTS"), QStringLiteral("STATUS"), false, 2),
                     platform::OsError);
        EXPECT_THROW(pcWriteIniSection(file, QStringLiteral("HIST"), {QStringLiteral("a=b")}), platform::OsError);
        // Neither failed write may have changed a byte.
        EXPECT_EQ(testkit::readBytes(file), bytes);
    }
}

// Q: is not among the drives that dr.drives() maps, and the missing folder is not created, so both
// writes raise.
TEST(IniHelpersTest, AFileThatCannotBeWrittenRaisesAndKeepsItsContent)
{
    DataRoot dr;
    dr.drives();
    EXPECT_THROW(pcWriteIniStr(QStringLiteral("Q:\\a.ini"), QStringLiteral("S"), QStringLiteral("K"), false, 1),
                 platform::OsError);
    EXPECT_THROW(pcWriteIniStr(dr.path(QStringLiteral("no/such/folder/a.ini")), QStringLiteral("S"),
                               QStringLiteral("K"), false, 1),
                 platform::OsError);
}

} // namespace
