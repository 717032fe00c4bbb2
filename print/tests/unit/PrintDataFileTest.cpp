// The print data file's header writer and reading rules.

#include "print/PrintDataFile.h"

#include <gtest/gtest.h>

namespace {

// Every header field is set, including an empty form file, a negative margin and a colour wider
// than 24 bits, and the whole UTF-8 byte output is compared, so any change to key order, key
// spelling, the CR LF line end or number formatting fails here.
TEST(PrintDataFileTest, HeaderAtAPinnedDateIsByteForByteTheFormat)
{
    TPrintDataHeader h;
    h.Path = QStringLiteral("/home/op/帳票");
    // Dates are written year/month/day with zero padding: 9 January 2026 becomes 2026/01/09.
    h.Date = QDate(2026, 1, 9);
    // Unlike command texts, a header value keeps its ";", so TITLE here reads "データ一覧;控え".
    h.Title = QStringLiteral("データ一覧;控え");
    // A null form file still gets its line, with nothing after the equals sign.
    h.FormFile = QString();
    h.PaperSize = 9;
    h.OutputPaper = 12;
    h.Orientation = 1;
    h.TopMargin = 50;
    // Negative numbers keep their minus sign: -20 is written as -20.
    h.LeftMargin = -20;
    h.FormTopMargin = 3;
    h.FormLeftMargin = 4;
    h.NetColor1 = 0xC0C0C0;
    h.NetColor2 = 0x0000FF;
    h.UserColor1 = static_cast<TColor>(0xFF00000F); // a system colour
    // Zero is padded to six hex digits, giving $000000.
    h.UserColor2 = 0;
    // Booleans are written as the upper-case words TRUE and FALSE.
    h.FormPrint = true;
    h.Copies = 2;
    h.PageNoSwitch = false;
    h.PageNoLeft = 1050;
    h.PageNoTop = 2900;
    h.PageNoAlignment = 1;
    h.PageNoFormat = QStringLiteral("(%d/%d)");

    // The test sets no version, yet the expected text has a VERSION=VCL.2.5 line, the same text
    // PrintRecordTest expects of PrintDataVersion.
    const QByteArray expected =
        QStringLiteral("*TARVELLO*□************************************************************\r\n"
                       "*[SETTING]\r\n"
                       "*PATH=/home/op/帳票\r\n"
                       "*VERSION=VCL.2.5\r\n"
                       "*DATE=2026/01/09\r\n"
                       "*TITLE=データ一覧;控え\r\n"
                       "*FORMFILE=\r\n"
                       "*PAPERSIZE=9\r\n"
                       "*OUTPUTPAPER=12\r\n"
                       "*ORIENTATION=1\r\n"
                       "*TOPMARGIN=50\r\n"
                       "*LEFTMARGIN=-20\r\n"
                       "*FORMTOPMARGIN=3\r\n"
                       "*FORMLEFTMARGIN=4\r\n"
                       "*NETC1=$C0C0C0\r\n"
                       "*NETC2=$0000FF\r\n"
                       "*USERC1=$FF00000F\r\n"
                       "*USERC2=$000000\r\n"
                       "*FORMPRINT=TRUE\r\n"
                       "*COPIES=2\r\n"
                       "*PAGENOSWITCH=FALSE\r\n"
                       "*PAGENOLEFT=1050\r\n"
                       "*PAGENOTOP=2900\r\n"
                       "*PAGENOALIGNMENT=1\r\n"
                       "*PAGENOFORMAT=(%d/%d)\r\n"
                       "*************************************************************TARVELLO*\r\n")
            .toUtf8();
    EXPECT_EQ(PrintDataHeaderBytes(h), expected);
    // The opening banner is one unit longer than the closing one.
    EXPECT_EQ(kPrintDataOpeningBanner.size(), 71);
    EXPECT_EQ(kPrintDataClosingBanner.size(), 70);
}

// CR LF, a lone CR and a lone LF each become one space, so the page end "E;" and the IMAGE command
// smuggled into the title stay inside the TITLE line instead of being read as commands.
TEST(PrintDataFileTest, ALineBreakInAHeaderValueCannotStartALineOfItsOwn)
{
    TPrintDataHeader h;
    h.Date = QDate(2026, 1, 9);
    h.Title = QStringLiteral("一覧\r\nE;\rIMAGE;0;0;9;9;/etc/x.bmp;0;\nend");
    h.Path = QStringLiteral("/tmp/a\nb");
    const QStringList lines = PrintDataHeaderLines(h);
    // 26 lines are the two banners, the [SETTING] line and 23 key lines, so no break added a line;
    // index 2 is PATH and index 5 is TITLE.
    ASSERT_EQ(lines.size(), 26);
    EXPECT_EQ(lines.at(2), QStringLiteral("*PATH=/tmp/a b"));
    EXPECT_EQ(lines.at(5), QStringLiteral("*TITLE=一覧 E; IMAGE;0;0;9;9;/etc/x.bmp;0; end"));
    // The raw bytes are checked too: no LF may be followed directly by "E;", which the reader
    // would take as a page end.
    EXPECT_FALSE(PrintDataHeaderBytes(h).contains("\nE;"));
}

// ";" separates fields, so it becomes ":" in a command text, while a tab survives because
// multi-row texts use tabs to separate their rows.
TEST(PrintDataFileTest, CommandTextsCarryColonsAndNoLineBreaks)
{
    EXPECT_EQ(EscapeCommandText(QStringLiteral("a;b;c")), QStringLiteral("a:b:c"));
    EXPECT_EQ(EscapeCommandText(QStringLiteral("行1\t行2")), QStringLiteral("行1\t行2"));
    // The CR LF pair gives one space, not two, and the ";" after E is turned into ":" as well.
    EXPECT_EQ(EscapeCommandText(QStringLiteral("x\r\nE;")), QStringLiteral("x E:"));
}

// The colour is written as "$" plus upper-case hex, padded to at least six digits and never cut:
// 0x1000000 gives seven digits and 0x80000005 gives eight.
TEST(PrintDataFileTest, ColoursHaveAtLeastSixUpperCaseDigits)
{
    EXPECT_EQ(PrintDataColorText(0), QStringLiteral("$000000"));
    EXPECT_EQ(PrintDataColorText(0xabcdef), QStringLiteral("$ABCDEF"));
    EXPECT_EQ(PrintDataColorText(0x1000000), QStringLiteral("$1000000"));
    EXPECT_EQ(PrintDataColorText(static_cast<TColor>(0x80000005)), QStringLiteral("$80000005"));
}

// One case: a raw line, that line after NormalizeCommandLine, and what CommandWord then returns.
struct ReadingCase {
    const char* line;
    const char* normalized;
    const char* word;
};

TEST(PrintDataFileTest, ReadingRules)
{
    // CommandWord is the text before the first ";", upper-cased; only the word is upper-cased and
    // the rest keeps its case. An empty line becomes ";" with an empty word, "*TITLE=a;b" gives
    // the word "*TITLE=A", and full-width letters come back unchanged.
    const ReadingCase cases[] = {
        {"TEXT;10;20;abc;", "TEXT;10;20;abc;", "TEXT"},
        {"TEXT;10;20;abc", "TEXT;10;20;abc;", "TEXT"},        // ";" appended
        {"text;1;2;\"quoted\";", "text;1;2;quoted;", "TEXT"}, // quotes deleted, word upper-cased
        {"TEXT;1;2;abc\"", "TEXT;1;2;abc;", "TEXT"},          // appended before the quotes go
        {"e;", "e;", "E"},
        {"E", "E;", "E"},
        {"NTEXT;1;2;x;", "NTEXT;1;2;x;", "NTEXT"},
        {"", ";", ""},
        {"*TITLE=a;b", "*TITLE=a;b;", "*TITLE=A"},
        {"&;1;2;NAME;", "&;1;2;NAME;", "&"},
        {"ＴＥＸＴ;1;", "ＴＥＸＴ;1;", "ＴＥＸＴ"},
    };
    // Each case prints its raw line when it fails, so one bad rule doesn't hide behind another.
    for (const ReadingCase& c : cases) {
        const QString n = NormalizeCommandLine(QString::fromUtf8(c.line));
        EXPECT_EQ(n, QString::fromUtf8(c.normalized)) << c.line;
        EXPECT_EQ(CommandWord(n), QString::fromUtf8(c.word)) << c.line;
    }
}

// Decimal with an optional sign and "$" hex in either case are read, and a leading space is
// accepted (" 3" gives 3). Trailing letters, a decimal point or a value beyond the int range
// (99999999999) give 0.
TEST(PrintDataFileTest, NumberFields)
{
    const struct {
        const char* text;
        int value;
    } cases[] = {{"10", 10}, {"-25", -25}, {"+7", 7},  {"$FF", 255},       {"$ff", 255}, {"", 0},
                 {"abc", 0}, {"12a", 0},   {"1.5", 0}, {"99999999999", 0}, {" 3", 3}};
    for (const auto& c : cases)
        EXPECT_EQ(FieldToInt(QString::fromUtf8(c.text)), c.value) << c.text;
    // With a second argument, a null field yields that value instead of 0.
    EXPECT_EQ(FieldToInt(QString(), 9), 9);
}

// FirstField upper-cases the command word ("text" gives "TEXT"), and the empty field between ";;"
// reads as an empty string.
TEST(PrintDataFileTest, FieldCursorWalksFieldsAndReadsMissingOnesAsEmpty)
{
    TFieldCursor c(QStringLiteral("text;10;;abc;"));
    EXPECT_EQ(c.FirstField(), QStringLiteral("TEXT"));
    EXPECT_EQ(c.NextInt(), 10);
    EXPECT_EQ(c.NextField(), QString());
    EXPECT_EQ(c.NextField(), QStringLiteral("abc"));
    // Past the last field the cursor keeps answering: NextField gives an empty string and NextInt
    // gives its default, 4 here.
    EXPECT_TRUE(c.AtEnd());
    EXPECT_EQ(c.NextField(), QString());
    EXPECT_EQ(c.NextInt(4), 4);
    // MissingDelimiter reports whether the source line lacked its final ";"; this line has it.
    EXPECT_FALSE(c.MissingDelimiter());

    // Even without the final ";" the last field "2" is still read, and only MissingDelimiter tells
    // the difference.
    TFieldCursor raw(QStringLiteral("LINE;1;2"));
    EXPECT_EQ(raw.FirstField(), QStringLiteral("LINE"));
    EXPECT_EQ(raw.NextField(), QStringLiteral("1"));
    EXPECT_EQ(raw.NextField(), QStringLiteral("2"));
    EXPECT_TRUE(raw.MissingDelimiter());
}

// A page end is a line whose command word, case-insensitive, is exactly E. Fields after it are
// allowed, and ELINE is another command.
TEST(PrintDataFileTest, PageEnds)
{
    EXPECT_TRUE(IsPageEndLine(QStringLiteral("E;")));
    EXPECT_TRUE(IsPageEndLine(QStringLiteral("e;")));
    EXPECT_TRUE(IsPageEndLine(QStringLiteral("E;extra;")));
    // A line is read as the interpreter reads it: ";" added, double quotes gone.
    EXPECT_TRUE(IsPageEndLine(QStringLiteral("E")));
    // The quotes are removed before the word is taken, so "\"E\";" reads as "E;".
    EXPECT_TRUE(IsPageEndLine(QStringLiteral("\"E\";")));
    EXPECT_FALSE(IsPageEndLine(QStringLiteral("ELINE;1;2;3;4;5;0;0;")));
    // No trimming is done: " E" and "E " are words of their own and are not page ends.
    EXPECT_FALSE(IsPageEndLine(QStringLiteral(" E;")));
    EXPECT_FALSE(IsPageEndLine(QStringLiteral("E ;")));
}

// A path can go into a command field only if reading it back can't change it: ";" would split the
// field, double quotes are deleted on reading, and CR or LF would end the line. Non-ASCII letters,
// "-", "_" and "." are accepted.
TEST(PrintDataFileTest, WhatACommandFieldCanHold)
{
    EXPECT_TRUE(FitsCommandField(QStringLiteral("/home/user/帳票/report_FORMAT-1.tvf")));
    for (const char* bad : {"/tmp/a;b/x.tvf", "/tmp/\"q\"/x.tvf", "/tmp/a\nb/x.tvf", "/tmp/a\rb/x.tvf"})
        EXPECT_FALSE(FitsCommandField(QString::fromUtf8(bad))) << bad;
}

} // namespace
