// The expansion of the engine's procedure templates (db/sql_template.py): what each construct
// writes, and the templates it refuses with their line, run as the build runs it.

#include "testkit/TempDir.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace {

// The outcome of one run of the template script. ok holds only when the process ended normally
// with exit code 0; otherwise output carries the script's standard error, or a note that it did
// not finish.
struct Expansion {
    bool ok = false;
    QString output; // the expansion, or the message of a refusal
};

// Writes the template to t.sql.in in a fresh temporary folder and runs the script under the
// configured Python on that source and a target under out/. Every refusal message below starts
// with t.sql.in and a line number because the source file has that name.
Expansion expand(const char* templateText)
{
    testkit::TempDir dir;
    const QString source = dir.file(QStringLiteral("t.sql.in"));
    const QString target = dir.file(QStringLiteral("out/t.sql"));
    testkit::writeBytes(source, QByteArray(templateText));
    QProcess p;
    p.start(QStringLiteral(VELMAR_PYTHON), {QStringLiteral(VELMAR_SQL_TEMPLATE), source, target});
    // Two minutes at most. waitForFinished also answers false when the interpreter could not be
    // started, so that case ends here too.
    if (!p.waitForFinished(120000))
        return {false, QStringLiteral("the expansion did not finish")};
    // A crash counts as a refusal, just as a nonzero exit does.
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return {false, QString::fromUtf8(p.readAllStandardError())};
    return {true, testkit::readFile(target)};
}

struct WriteCase {
    const char* name;
    const char* text;
    const char* expected;
};

// Lets googletest name a failing case by its name rather than print the multi-line template.
void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }

class TemplateWrites : public ::testing::TestWithParam<WriteCase> {};

TEST_P(TemplateWrites, TheExpansionAsTheScriptsNeedIt)
{
    const Expansion e = expand(GetParam().text);
    // Asserted, so that a refusal stops the case and shows the script's message instead of
    // comparing it with the expected text.
    ASSERT_TRUE(e.ok) << e.output.toStdString();
    EXPECT_EQ(e.output, QString::fromUtf8(GetParam().expected));
}

// The expectations fix the template language. Single brackets and braces in plain text stay as
// written. A list without a range runs over slots 1..16 joined by ", ", and a quoted text before
// the colon replaces that separator. A list that starts a line puts one item per line at that
// indent. In a for block {mm} counts down from 15 as {n} counts up (1→15, 2→14, 3→13). An empty
// shape argument writes nothing, as in P2's "()". Notes, shape definitions and the blank lines
// after them write nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, TemplateWrites,
    ::testing::Values(
        WriteCase{"plain_text_as_it_stands", "SELECT 'a[b]' || '{x}', RDB$RELATIONS\nFROM T;\n",
                  "SELECT 'a[b]' || '{x}', RDB$RELATIONS\nFROM T;\n"},
        WriteCase{"list_of_the_sixteen_slots", "SELECT [[:KAR{nn}]] FROM T",
                  "SELECT :KAR01, :KAR02, :KAR03, :KAR04, :KAR05, :KAR06, :KAR07, :KAR08, :KAR09, :KAR10, :KAR11, "
                  ":KAR12, :KAR13, :KAR14, :KAR15, :KAR16 FROM T"},
        WriteCase{"range_and_separator", "IF (K + [[13..16 \" + \": K.KOMIZAN_{n}]] <> 0)",
                  "IF (K + K.KOMIZAN_13 + K.KOMIZAN_14 + K.KOMIZAN_15 + K.KOMIZAN_16 <> 0)"},
        WriteCase{"list_starting_a_line_one_item_a_line", "RETURNS (\n    N INTEGER,\n    [[14..16: ZAN{nn} INT]])\nAS",
                  "RETURNS (\n    N INTEGER,\n    ZAN14 INT,\n    ZAN15 INT,\n    ZAN16 INT)\nAS"},
        WriteCase{"for_block_with_the_previous_years_slot", "{{for 1..3}}\n    ZANM{mm} = P_{nn} + {n};\n{{end}}\nEND",
                  "    ZANM15 = P_01 + 1;\n    ZANM14 = P_02 + 2;\n    ZANM13 = P_03 + 3;\nEND"},
        WriteCase{"shapes_with_arguments_notes_and_nesting",
                  "{{# a note\n   on two lines}}\n\n"
                  "{{shape head(NAME | PARAMS)}}\nCREATE PROCEDURE {{NAME}} ({{PARAMS}})\n{{end}}\n\n"
                  "{{shape view(NAME | PARAMS | SOURCE)}}\n{{head {{NAME}} | {{PARAMS}}}}\nAS SELECT [[15..16: Z{nn}]] "
                  "FROM {{SOURCE}}^\n{{end}}\n\n"
                  "{{view P1 | A INTEGER, B VARCHAR(10) | X(:A, '', :B)}}\n\n{{view P2 |  | Y()}}\n",
                  "CREATE PROCEDURE P1 (A INTEGER, B VARCHAR(10))\nAS SELECT Z15, Z16 FROM X(:A, '', :B)^\n\n"
                  "CREATE PROCEDURE P2 ()\nAS SELECT Z15, Z16 FROM Y()^\n"},
        WriteCase{
            "layout_branches_from_one_shape",
            "{{shape branch(IF | LAYOUT | TABLE | COLUMN)}}\n    {{IF}} (LAYOUT = {{LAYOUT}}) THEN\n"
            "        SELECT 1 FROM {{TABLE}} L JOIN KAMOKUMST KM ON (L.REC = KM.{{COLUMN}});\n{{end}}\n"
            "{{branch IF | 1 | EXTERA4 | EXT1_A4}}\n{{branch ELSE IF | 3 | EXTERKS | EXT1_KS}}\n",
            "    IF (LAYOUT = 1) THEN\n        SELECT 1 FROM EXTERA4 L JOIN KAMOKUMST KM ON (L.REC = KM.EXT1_A4);\n"
            "    ELSE IF (LAYOUT = 3) THEN\n        SELECT 1 FROM EXTERKS L JOIN KAMOKUMST KM ON (L.REC = "
            "KM.EXT1_KS);\n"}),
    [](const auto& p) { return std::string(p.param.name); });

// Each case's message is looked for as a substring of the script's standard error.
struct RefusalCase {
    const char* name;
    const char* text;
    const char* message; // part of the refusal, with the template's line
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class TemplateRefuses : public ::testing::TestWithParam<RefusalCase> {};

// Both expectations print the output, so a template that expands when it should not shows what it
// expanded to.
TEST_P(TemplateRefuses, AFaultyTemplateWithItsLine)
{
    const Expansion e = expand(GetParam().text);
    EXPECT_FALSE(e.ok) << e.output.toStdString();
    EXPECT_TRUE(e.output.contains(QString::fromUtf8(GetParam().message))) << e.output.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TemplateRefuses,
    ::testing::Values(
        RefusalCase{"for_block_not_closed", "A\n{{for 1..16}}\nX{nn};\n", "t.sql.in:2: no {{end}} closes this"},
        RefusalCase{"end_alone", "A\n{{end}}\n", "t.sql.in:2: {{end}} without its shape or for block"},
        RefusalCase{"shape_used_before_it_is_written", "{{view P}}\n{{shape view(N)}}\n{{N}}\n{{end}}\n",
                    "t.sql.in:1: shape view is not written before this use"},
        RefusalCase{"shape_written_twice", "{{shape s}}\nA\n{{end}}\n{{shape s}}\nB\n{{end}}\n",
                    "t.sql.in:4: shape s written twice"},
        RefusalCase{"wrong_number_of_arguments", "{{shape s(A | B)}}\n{{A}}{{B}}\n{{end}}\n{{s x}}\n",
                    "t.sql.in:4: shape s takes 2 arguments, not 1"},
        RefusalCase{"slot_outside_the_year", "SELECT [[0..16: A{n}]]", "t.sql.in:1: slots 0..16 outside 1..16"},
        RefusalCase{"slot_past_the_year", "{{for 15..17}}\nA{n}\n{{end}}\n", "t.sql.in:1: slots 15..17 outside 1..16"},
        RefusalCase{"slot_mark_outside_its_construct", "SELECT [[A{n}]], B{nn}",
                    "t.sql.in:1: a slot mark outside a list or for block"},
        RefusalCase{"list_inside_a_for_block", "{{for 1..2}}\nA{n} [[B{nn}]]\n{{end}}\n",
                    "t.sql.in:2: a list or for block inside a for block"},
        RefusalCase{"bracket_left_open", "SELECT [[A{n}\n", "t.sql.in:1: '[[' left after the expansion"},
        RefusalCase{"unknown_parameter_in_a_shape", "{{shape s(A)}}\n{{B}} {{A}}\n{{end}}\n{{s x}}\n",
                    "'{{' left after the expansion"},
        RefusalCase{"note_not_closed", "{{# a note\nthat never ends\n", "t.sql.in:1: no '}}' closes this note"}),
    [](const auto& p) { return std::string(p.param.name); });

} // namespace
