// The operator file read apart from the database: which rows a restore takes for its group
// and operator, what it refuses, and that what the backup writes reads back the same.
#include "data/OperatorFile.h"
#include "common/RtlErrors.h"

#include <gtest/gtest.h>

namespace {

// Builds file bytes with operatorfile::bytes, the same writer whose output the round-trip test
// below reads back in several encodings.
QByteArray file(const QStringList& lines) { return operatorfile::bytes(lines); }

// Writes rows back as lines, one per row, chosen by the alternative each row holds. Operators are
// written with the group passed in, and Settings is the alternative taken when none of the others
// matches.
QStringList written(const std::vector<operatorfile::Row>& rows, int group)
{
    QStringList out;
    for (const operatorfile::Row& row : rows) {
        if (const auto* o = std::get_if<operatorfile::Operator>(&row))
            out << operatorfile::line(group, *o);
        else if (const auto* l = std::get_if<operatorfile::LevelName>(&row))
            out << operatorfile::line(*l);
        else if (const auto* m = std::get_if<operatorfile::MenuRight>(&row))
            out << operatorfile::line(*m);
        else if (const auto* p = std::get_if<operatorfile::ProcessRight>(&row))
            out << operatorfile::line(*p);
        else
            out << operatorfile::line(std::get<operatorfile::Settings>(row));
    }
    return out;
}

// A settings line is type 4, the full operator number, the font field, the numbers 3 to 37 as
// values, then a quoted text and 255. The test below reads value 37 back at index 37.
QString settingsLine(int opcode, const QString& font)
{
    QStringList f{QStringLiteral("4"), QString::number(opcode), font};
    for (int k = 3; k <= 37; ++k)
        f << QString::number(k);
    f << QStringLiteral("\"s\"") << QStringLiteral("255");
    return f.join(QLatin1Char(','));
}

TEST(OperatorFile, TakesTheRowsOfTheRestoringGroup)
{
    const QStringList lines{QStringLiteral(u"1,3,\"一般\""),
                            QStringLiteral("2,3,1,201"),
                            QStringLiteral("20,3,\"BrAoYosanKihonRule\",\"SyoriType=1\""),
                            QStringLiteral("20,5,\"BrMBHokukuJigyo\",\"\""),
                            QStringLiteral(u"3,1,10,\"山田\",5,\"pw10\",\"dp\",0,0,0"),
                            QStringLiteral(u"3,2,11,\"別の組\",3,\"\",\"\",0,0,0"),
                            QStringLiteral(u"3,1,12,\"鈴木\",3,\"pw12\",\"\",1,1,1"),
                            settingsLine(10010, QStringLiteral("\"Own\"")),
                            settingsLine(10012, QStringLiteral("\"Other\"")),
                            settingsLine(20012, QStringLiteral("\"Group 2\"")),
                            QStringLiteral("9,unknown line type"),
                            QString()};
    // Group 1 and operator 10 are restoring. The rows of group 2, the row of operator 10 itself,
    // the process right of level 5, the line of type 9 and the empty line are left out.
    // BrAoYosanKihonRule comes back named BrHensaiYoteihyo.
    const std::vector<operatorfile::Row> rows = operatorfile::read(file(lines), 1, 10);
    EXPECT_EQ(written(rows, 1), (QStringList{QStringLiteral(u"1,3,\"一般\""), QStringLiteral("2,3,1,201"),
                                             QStringLiteral("20,3,\"BrHensaiYoteihyo\",\"SyoriType=1\""),
                                             QStringLiteral(u"3,1,12,\"鈴木\",3,\"pw12\",\"\",1,1,1"),
                                             settingsLine(10010, QStringLiteral("\"Own\"")),
                                             settingsLine(10012, QStringLiteral("\"Other\""))}));
    ASSERT_EQ(rows.size(), 6u);
    // Settings 10010 is the restoring operator's own row, so only it is marked Own; 10012 is kept
    // for the same group but is not Own.
    EXPECT_TRUE(std::get<operatorfile::Settings>(rows[4]).Own);
    EXPECT_FALSE(std::get<operatorfile::Settings>(rows[5]).Own);
    EXPECT_EQ(std::get<operatorfile::Settings>(rows[5]).Values[37], 37);
}

TEST(OperatorFile, RefusesFieldsThatAreNoNumbers)
{
    struct Case {
        const char* why;
        QString line;
        int group;
    };
    // Each line belongs to the restoring group, so its fields are converted. A letter, an empty
    // field or a field the reader expects but does not find raises rtl::ConvertError.
    const Case cases[] = {
        {"level number", QStringLiteral("1,x,\"name\""), 1},
        {"menu right", QStringLiteral("2,3,1"), 1},
        {"operator of the group", QStringLiteral("3,1,12,\"a\",x,\"\",\"\",0,0,0"), 1},
        {"settings value", QStringLiteral("4,10012,\"f\",1,2"), 1},
        {"process right level", QStringLiteral("20,,\"BrX\",\"\""), 1},
        {"operator's group", QStringLiteral("3,,12,\"a\",1,\"\",\"\",0,0,0"), 1},
    };
    for (const Case& c : cases)
        EXPECT_THROW(operatorfile::read(file({c.line}), c.group, 10), rtl::ConvertError) << c.why;
    // Read for group 0, a settings line of number 12 raises rtl::InvalidOpError instead of a
    // conversion error.
    EXPECT_THROW(operatorfile::read(file({settingsLine(12, QStringLiteral("\"f\""))}), 0, 10), rtl::InvalidOpError);
    // Another group's operator is not read, so its fields are not checked either.
    EXPECT_TRUE(operatorfile::read(file({QStringLiteral("3,2,12,\"a\",x,\"\",\"\",0,0,0")}), 1, 10).empty());
}

// Texts with quotes, separators and line breaks are written so that they read back as
// they were, in every encoding a file may come in.
TEST(OperatorFile, WhatTheBackupWritesReadsBackTheSame)
{
    operatorfile::Operator o;
    o.OpCode = 12;
    // The name holds quotes, a comma and a line break, and the password holds a comma and quotes,
    // so the writer's quoting has to survive each of them.
    o.OpName = QStringLiteral(u"\"山田\", 太郎\r\n二行目");
    o.JobLevel = 5;
    o.Pasword = QStringLiteral("p,\"w\"");
    o.Kansa = 1;
    operatorfile::Settings s;
    s.OpCode = 10012;
    s.FontName = QStringLiteral(u"ＭＳ ゴシック");
    s.Values.fill(-7);
    s.SSTR = QStringLiteral("a,b");
    s.RowHeaderColor = operatorfile::kDefaultRowHeaderColor;
    const QStringList lines{operatorfile::line(operatorfile::LevelName{3, QStringLiteral("a \"b\", c")}),
                            operatorfile::line(operatorfile::ProcessRight{3, QStringLiteral("BrX"), QString()}),
                            operatorfile::line(1, o), operatorfile::line(s)};
    const QByteArray utf8 = file(lines);
    // file() writes three bytes before the text. Dropping them gives a second input without that
    // prefix, and decoding what remains gives the text to re-encode as UTF-16.
    QString text = QString::fromUtf8(utf8.mid(3));
    // Builds UTF-16 little-endian by hand: the FF FE byte-order mark, then the low byte and the
    // high byte of each code unit.
    QByteArray utf16("\xFF\xFE", 2);
    for (QChar c : text) {
        utf16.append(static_cast<char>(c.unicode() & 0xFF));
        utf16.append(static_cast<char>(c.unicode() >> 8));
    }
    // The same lines must come back from prefixed UTF-8, plain UTF-8 and UTF-16 input alike.
    for (const QByteArray& bytes : {utf8, utf8.mid(3), utf16})
        EXPECT_EQ(written(operatorfile::read(bytes, 1, 10), 1), lines);
}

// A name or a password holding "%" and a digit is written as it is: the line is not built by
// substitution, where such a text would take a later field's place.
TEST(OperatorFile, PercentSignsInTextsAreWrittenAsTheyAre)
{
    operatorfile::Operator o;
    o.OpCode = 12;
    o.OpName = QStringLiteral("%9 %1%2");
    o.JobLevel = 5;
    o.Pasword = QStringLiteral("5%6");
    o.DataPas = QStringLiteral("%3");
    o.Jimusho = 2;
    o.Okiniiri = 3;
    o.Kansa = 1;
    // The fields appear exactly as set and in order. Had the line been built by replacing %1, %2
    // and so on, the name's %9, %1 and %2 would have been swapped for other fields.
    EXPECT_EQ(operatorfile::line(1, o), QStringLiteral("3,1,12,\"%9 %1%2\",5,\"5%6\",\"%3\",2,3,1"));
    const QStringList lines{
        operatorfile::line(operatorfile::LevelName{3, QStringLiteral("%1%2")}),
        operatorfile::line(operatorfile::ProcessRight{3, QStringLiteral("%2"), QStringLiteral("%1")}),
        operatorfile::line(1, o)};
    EXPECT_EQ(lines.at(0), QStringLiteral("1,3,\"%1%2\""));
    EXPECT_EQ(lines.at(1), QStringLiteral("20,3,\"%2\",\"%1\""));
    // Reading the lines and writing them again leaves them unchanged, so the percent signs also
    // survive reading.
    EXPECT_EQ(written(operatorfile::read(file(lines), 1, 10), 1), lines);
}

} // namespace
