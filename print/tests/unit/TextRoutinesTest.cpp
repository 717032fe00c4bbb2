// The print library's text routines, as tables of their edge cases.

#include "print/TextRoutines.h"

#include "common/RtlErrors.h"
#include "testkit/ScriptedMessages.h"

#include <gtest/gtest.h>

namespace {

// One character outside the Basic Multilingual Plane, held as two UTF-16 code units, so each
// routine below is checked on a pair it must treat as one character.
const QString kSurrogatePair = QString::fromUtf16(u"\U00020BB7"); // 𠮷

TEST(TextRoutinesTest, TextColumns)
{
    // Worked expectations: ASCII counts one column per character, "日本" counts 2 + 2 = 4,
    // half-width katakana counts one each, the surrogate pair counts 2 in all rather than 2 per
    // unit, a tab counts 2, empty text counts 0, "Ａ1" counts 2 + 1 = 3, and "é" is expected to
    // take 2.
    const struct {
        QString text;
        int columns;
    } cases[] = {{QStringLiteral("ABC"), 3}, {QStringLiteral("日本"), 4}, {QStringLiteral("ｱｲｳ"), 3},
                 {kSurrogatePair, 2},        {QStringLiteral("\t"), 2},   {QString(), 0},
                 {QStringLiteral("Ａ1"), 3}, {QStringLiteral("é"), 2}};
    for (const auto& c : cases)
        EXPECT_EQ(TextColumns(c.text), c.columns) << c.text.toStdString();
    // The per-character checks pin the edges of the one-column block: 0xFF9F still counts 1, while
    // 0xFF60 just below that block counts 2, and a lone low surrogate unit counts 2.
    EXPECT_EQ(CharCellWidth(QLatin1Char('~')), 1);
    EXPECT_EQ(CharCellWidth(QChar(0xFF9F)), 1);
    EXPECT_EQ(CharCellWidth(QChar(0xFF60)), 2);
    EXPECT_EQ(CharCellWidth(kSurrogatePair.at(1)), 2);
}

TEST(TextRoutinesTest, PaddingAndStraddlingFit)
{
    // PadFitLeft keeps the start of the text and pads on the right; PadFitRight keeps the end and
    // pads on the left. "日本語" is 6 columns, so at a width of 5 all three characters stay and no
    // padding follows; at 4 exactly two fit. At a width of 0 one character is still kept on each
    // side.
    const struct {
        QString text;
        int columns;
        QString left;
        QString right;
    } cases[] = {
        {QStringLiteral("AB"), 5, QStringLiteral("AB   "), QStringLiteral("   AB")},
        {QStringLiteral("ABCDEFG"), 5, QStringLiteral("ABCDE"), QStringLiteral("CDEFG")},
        {QStringLiteral("日本語"), 5, QStringLiteral("日本語"), QStringLiteral("日本語")}, // the third straddles
        {QStringLiteral("日本語"), 4, QStringLiteral("日本"), QStringLiteral("本語")},
        {QStringLiteral("A") + kSurrogatePair, 2, QStringLiteral("A") + kSurrogatePair,
         kSurrogatePair}, // never half a pair
        {QStringLiteral("AB"), 0, QStringLiteral("A"), QStringLiteral("B")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PadFitLeft(c.text, c.columns), c.left) << c.text.toStdString() << " " << c.columns;
        EXPECT_EQ(PadFitRight(c.text, c.columns), c.right) << c.text.toStdString() << " " << c.columns;
    }
    // The counts follow the same rule: a straddling character is counted, so 3 characters fit in 5
    // columns. Counting from the right, "ab日" at 2 columns keeps only the last character. The
    // count is never more than the text's length (2, not 9).
    EXPECT_EQ(FitLeftCount(QStringLiteral("日本語"), 5), 3);
    EXPECT_EQ(FitRightCount(QStringLiteral("ab日"), 2), 1);
    EXPECT_EQ(FitLeftCount(QStringLiteral("ab"), 9), 2);
}

TEST(TextRoutinesTest, SpaceString)
{
    // 510 is the longest run of spaces returned; 511, zero and negative counts all give empty
    // text.
    EXPECT_EQ(SpaceString(3), QStringLiteral("   "));
    EXPECT_EQ(SpaceString(510).size(), 510);
    EXPECT_TRUE(SpaceString(511).isEmpty());
    EXPECT_TRUE(SpaceString(0).isEmpty());
    EXPECT_TRUE(SpaceString(-1).isEmpty());
}

TEST(TextRoutinesTest, GetField)
{
    // Fields are numbered from 0. A trailing separator makes one more, empty field. An index past
    // the last field gives empty text, not an error. "//" ends the line: the field holding it is
    // cut before the note and trimmed, and the fields after it are gone. ASCII blanks and tabs are
    // trimmed, but the ideographic space is kept.
    const struct {
        QString line;
        int index;
        QString field;
    } cases[] = {
        {QStringLiteral("TEXT;10;20;abc;"), 3, QStringLiteral("abc")},
        {QStringLiteral("TEXT;10;20;abc;"), 4, QString()}, // the empty field after the last ";"
        {QStringLiteral("TEXT;10;20;abc;"), 5, QString()}, // beyond the last field
        {QStringLiteral("TEXT;10;20;abc;"), 0, QStringLiteral("TEXT")},
        {QStringLiteral("IMAGE;1;2 //note;3"), 2, QStringLiteral("2")},
        {QStringLiteral("IMAGE;1;2 //note;3"), 3, QString()},
        {QStringLiteral("A; padded \t;"), 1, QStringLiteral("padded")},
        {QStringLiteral("A;　全角　;"), 1, QStringLiteral("　全角　")}, // the ideographic space stays
        {QString(), 0, QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetField(c.line, QStringLiteral(";"), c.index), c.field) << c.line.toStdString() << " " << c.index;
    // "A;" has only two fields, yet index 101 throws while index 5 gave empty text in the table,
    // so the limit is on the index itself, and -1 is out of range too.
    EXPECT_THROW(GetField(QStringLiteral("A;"), QStringLiteral(";"), 101), rtl::RangeError);
    EXPECT_THROW(GetField(QStringLiteral("A;"), QStringLiteral(";"), -1), rtl::RangeError);
}

TEST(TextRoutinesTest, SplitFieldsLeavesPartsAloneForEmptyOrCommentOnlyText)
{
    // Empty text, or text that is only a note, returns 0 and leaves a short list exactly as it
    // was, without resizing it.
    QList<QString> parts{QStringLiteral("keep"), QStringLiteral("these")};
    EXPECT_EQ(SplitFields(QString(), QStringLiteral(";"), parts, 100), 0);
    EXPECT_EQ(SplitFields(QStringLiteral("// only a note; x;"), QStringLiteral(";"), parts, 100), 0);
    EXPECT_EQ(parts, (QList<QString>{QStringLiteral("keep"), QStringLiteral("these")}));

    // The return value is the last field's index: "a;b;" holds a, b and an empty field, so it
    // returns 2. The list is resized to the maximum plus one, which is 101.
    EXPECT_EQ(SplitFields(QStringLiteral("a;b;"), QStringLiteral(";"), parts, 100), 2);
    EXPECT_EQ(parts.size(), 101);
    EXPECT_EQ(parts.mid(0, 3), (QList<QString>{QStringLiteral("a"), QStringLiteral("b"), QString()}));
    // A leading separator gives an empty first field. The separator may be longer than one
    // character.
    EXPECT_EQ(SplitFields(QStringLiteral(";x"), QStringLiteral(";"), parts, 100), 1);
    EXPECT_EQ(parts.at(0), QString());
    EXPECT_EQ(SplitFields(QStringLiteral("a<>b"), QStringLiteral("<>"), parts, 100), 1);
    EXPECT_EQ(parts.at(1), QStringLiteral("b"));
}

TEST(TextRoutinesTest, MoreThanOneHundredFieldsIsARangeErrorWithoutWritingPastTheEnd)
{
    // "X" plus 100 times ";f" makes 101 fields, the most that fit with a maximum of 100. One more
    // trailing ";" adds a 102nd field and must throw without growing the list past 101.
    QString line = QStringLiteral("X");
    for (int i = 0; i < 100; ++i)
        line += QStringLiteral(";f");
    QList<QString> parts(101);
    EXPECT_EQ(SplitFields(line, QStringLiteral(";"), parts, 100), 100); // 101 fields fit
    EXPECT_EQ(parts.size(), 101);
    EXPECT_THROW(SplitFields(line + QStringLiteral(";"), QStringLiteral(";"), parts, 100), rtl::RangeError);
    EXPECT_EQ(parts.size(), 101);
    // GetField checks the whole line's field count, so even index 1 throws once the line holds 102
    // fields.
    EXPECT_THROW(GetField(line + QStringLiteral(";last"), QStringLiteral(";"), 1), rtl::RangeError);
}

TEST(TextRoutinesTest, SafeStrToFloat)
{
    // Anything that does not parse as a plain number reads as 0, including a thousands separator
    // and empty text.
    EXPECT_DOUBLE_EQ(SafeStrToFloat(QStringLiteral("12.5")), 12.5);
    EXPECT_DOUBLE_EQ(SafeStrToFloat(QStringLiteral("-3")), -3.0);
    EXPECT_DOUBLE_EQ(SafeStrToFloat(QStringLiteral("1,000")), 0.0);
    EXPECT_DOUBLE_EQ(SafeStrToFloat(QStringLiteral("abc")), 0.0);
    EXPECT_DOUBLE_EQ(SafeStrToFloat(QString()), 0.0);
}

TEST(TextRoutinesTest, FormatAmount)
{
    // Thousands are grouped with commas. With zeroFormat the result keeps the requested number of
    // decimals ("1,234.50"); without it, trailing zeros are dropped ("1,234.5"). Text that does
    // not parse, or a zero with 0 decimals, gives "0" with zeroFormat and empty text without it. A
    // maxLen of 0 gives a whole number whatever decimals asks for. Decimals are capped at 8 with
    // rounding: 1.123456789 gives 1.12345679.
    const struct {
        const char* text;
        int maxLen;
        int decimals;
        bool zeroFormat;
        const char* result;
    } cases[] = {
        {"1234.5", 1, 2, true, "1,234.50"},
        {"1234.5", 1, 2, false, "1,234.5"},
        {"0", 1, 2, true, "0"},
        {"0", 1, 2, false, "0"},
        {"1234567", 1, 0, false, "1,234,567"},
        {"1234567", 0, 2, true, "1,234,567"}, // MaxLen 0: a whole number
        {"abc", 1, 0, true, "0"},
        {"abc", 1, 0, false, ""},
        {"0", 1, 0, false, ""},
        {"-1234", 1, 0, true, "-1,234"},
        {"1.123456789", 1, 12, true, "1.12345679"}, // at most 8 places
        {"abc", 1, 2, true, "0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatAmount(QString::fromUtf8(c.text), c.maxLen, c.decimals, c.zeroFormat),
                  QString::fromUtf8(c.result))
            << c.text << " " << c.maxLen << " " << c.decimals << " " << c.zeroFormat;
}

TEST(TextRoutinesTest, GetSpecialFolderGivesTheDocumentsFolderAndReportsAnUnknownOne)
{
    // ScriptedMessages records every message the routine shows, so the known folder can be checked
    // to show none.
    testkit::ScriptedMessages messages;
    QString path = QStringLiteral("unchanged");
    EXPECT_TRUE(GetSpecialFolder(CSIDL_PERSONAL, path));
    EXPECT_FALSE(path.isEmpty());
    EXPECT_NE(path, QStringLiteral("unchanged"));
    EXPECT_TRUE(messages.texts().isEmpty());

    path = QStringLiteral("unchanged");
    // An id the routine does not know returns false, leaves the path as it was, and shows exactly
    // one error message.
    EXPECT_FALSE(GetSpecialFolder(0x7777, path));
    EXPECT_EQ(path, QStringLiteral("unchanged"));
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages().front().kind, platform::MessageKind::Error);
}

} // namespace
