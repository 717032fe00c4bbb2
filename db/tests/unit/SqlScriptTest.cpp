/*
 * These tests check splitScript, which cuts a script's text into statements. Each statement has
 * its text, without the terminator or the comments and blank lines before it, and the line it
 * starts on. For malformed scripts it throws SchemaError carrying the script name, a line and a
 * reason. Both behaviours are driven by tables of named cases, and each PrintTo shows a case by
 * its name in test output.
 */
#include "db/SqlScript.h"

#include <gtest/gtest.h>

namespace {

using dbschema::SchemaError;
using dbschema::splitScript;

struct SplitCase {
    const char* name;
    const char* script;
    // Each expected statement is its exact text and the 1-based line where it starts.
    std::vector<std::pair<const char*, int>> statements; // text and starting line
};

void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }

class SplitScript : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitScript, SplitsIntoStatementsWithTheirLines)
{
    const SplitCase& c = GetParam();
    const auto got = splitScript(QString::fromUtf8(c.script), QStringLiteral("t.sql"));
    // ASSERT stops the test when the counts differ, so the loop never indexes past either list.
    ASSERT_EQ(got.size(), c.statements.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].text, QString::fromUtf8(c.statements[i].first)) << i;
        EXPECT_EQ(got[i].line, c.statements[i].second) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SplitScript,
    ::testing::Values(SplitCase{"plain",
                                "CREATE TABLE A (X INTEGER);\nCREATE TABLE B (Y INTEGER);\n",
                                {{"CREATE TABLE A (X INTEGER)", 1}, {"CREATE TABLE B (Y INTEGER)", 2}}},
                      SplitCase{"comments_before_and_inside",
                                "/* head\n   comment */\n-- line ; comment\nINSERT INTO T VALUES (1) /* ; */;\n",
                                {{"INSERT INTO T VALUES (1) /* ; */", 4}}},
                      SplitCase{"terminator_in_text_and_doubled_quote",
                                "INSERT INTO T VALUES ('a;b', 'it''s;');",
                                {{"INSERT INTO T VALUES ('a;b', 'it''s;')", 1}}},
                      SplitCase{"terminator_in_quoted_name", "SELECT \"A;B\" FROM T;", {{"SELECT \"A;B\" FROM T", 1}}},
                      SplitCase{"set_term_around_psql",
                                "SET TERM ^ ;\nCREATE PROCEDURE P AS\nBEGIN\n  X = 1;\n  Y = 2;\nEND^\nSET TERM ; "
                                "^\nCOMMIT;\nDROP TABLE T;",
                                {{"CREATE PROCEDURE P AS\nBEGIN\n  X = 1;\n  Y = 2;\nEND", 2}, {"DROP TABLE T", 9}}},
                      SplitCase{"japanese_text_and_multi_line",
                                "INSERT INTO GENGO VALUES (\n '令和',\n 'R');",
                                {{"INSERT INTO GENGO VALUES (\n '令和',\n 'R')", 1}}},
                      SplitCase{"lone_terminators_and_trailing_comment",
                                ";;\nSELECT 1 FROM X;\n-- done\n",
                                {{"SELECT 1 FROM X", 2}}}),
    [](const auto& p) { return std::string(p.param.name); });

struct BadCase {
    const char* name;
    const char* script;
    int line;
};

void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class SplitScriptRefuses : public ::testing::TestWithParam<BadCase> {};

TEST_P(SplitScriptRefuses, NamesScriptAndLine)
{
    // Only SchemaError is caught, so any other exception also fails the case.
    try {
        splitScript(QString::fromUtf8(GetParam().script), QStringLiteral("bad.sql"));
        FAIL() << "no error";
    } catch (const SchemaError& e) {
        EXPECT_EQ(e.script(), QStringLiteral("bad.sql"));
        EXPECT_EQ(e.line(), GetParam().line);
        // The reason only has to be non-empty; its wording is not fixed.
        EXPECT_FALSE(e.reason().isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SplitScriptRefuses,
                         ::testing::Values(BadCase{"missing_terminator", "SELECT 1;\n\nSELECT 2", 3},
                                           BadCase{"open_text", "SELECT 1;\nINSERT INTO T VALUES ('x);\n", 2},
                                           BadCase{"open_comment", "SELECT 1;\n/* never closed", 2},
                                           BadCase{"psql_without_set_term_back", "SET TERM ^ ;\nSELECT 1;\n", 2}),
                         [](const auto& p) { return std::string(p.param.name); });

} // namespace
