/*
 * Tests the parser that rewrites :name placeholders to ? and lists the names in order, along with
 * the check that tells a remote Firebird database name from a local path. Both are table-driven
 * parameterised tests.
 */
#include "platform/firebird/SqlParams.h"
#include "platform/firebird/Database.h"

#include <gtest/gtest.h>

namespace {

struct ParamCase {
    const char* sql;
    const char* expected;
    QStringList names;
};

class SqlParamsTest : public ::testing::TestWithParam<ParamCase> {};

TEST_P(SqlParamsTest, PlaceholdersAndNames)
{
    const auto& c = GetParam();
    // The result holds the rewritten SQL and one name per placeholder, repeats included.
    const fb::ParsedSql p = fb::parseNamedParams(QString::fromUtf8(c.sql));
    EXPECT_EQ(p.sql, QString::fromUtf8(c.expected));
    EXPECT_EQ(p.names, c.names);
}

// :b comes out as B, so names are upper-cased. A colon inside single- or double-quoted text, a
// line or block comment, a time literal, or directly after an identifier is not a placeholder.
// Letters beyond ASCII count as part of a name.
INSTANTIATE_TEST_SUITE_P(
    Cases, SqlParamsTest,
    ::testing::Values(
        ParamCase{"SELECT * FROM T WHERE A = :A AND B = :b", "SELECT * FROM T WHERE A = ? AND B = ?", {"A", "B"}},
        ParamCase{"SELECT :X, :Y, :X FROM RDB$DATABASE", "SELECT ?, ?, ? FROM RDB$DATABASE", {"X", "Y", "X"}},
        ParamCase{"SELECT ':NOT' FROM T WHERE N = :N", "SELECT ':NOT' FROM T WHERE N = ?", {"N"}},
        ParamCase{"SELECT 'it''s :NOT' FROM T", "SELECT 'it''s :NOT' FROM T", {}},
        ParamCase{"SELECT \":ID\" FROM T WHERE K=:K", "SELECT \":ID\" FROM T WHERE K=?", {"K"}},
        ParamCase{"SELECT 1 -- :C\nFROM T WHERE X=:X_1", "SELECT 1 -- :C\nFROM T WHERE X=?", {"X_1"}},
        ParamCase{"SELECT /* :C */ 1 FROM T", "SELECT /* :C */ 1 FROM T", {}},
        ParamCase{"UPDATE T SET 名前 = :名前", "UPDATE T SET 名前 = ?", {"名前"}},
        ParamCase{"SELECT CAST('10:30' AS TIME) FROM T", "SELECT CAST('10:30' AS TIME) FROM T", {}},
        ParamCase{"SELECT A:B FROM T", "SELECT A:B FROM T", {}}));

struct NameCase {
    const char* name;
    bool remote;
};

class RemoteNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(RemoteNameTest, TellsServerNamesFromLocalPaths)
{
    // The name is streamed after the check so that a failure shows which case broke.
    EXPECT_EQ(fb::Database::isRemoteName(QString::fromUtf8(GetParam().name)), GetParam().remote) << GetParam().name;
}

// A host, with an optional /port, before a colon marks a server name, even when a drive path
// follows. C:\data\a.fdb on its own counts as local, as do relative paths and paths with spaces or
// Japanese letters.
INSTANTIATE_TEST_SUITE_P(Cases, RemoteNameTest,
                         ::testing::Values(NameCase{"/var/data/0001/ACCDAT.FDB", false},
                                           NameCase{"127.0.0.1/3051:/srv/data/a.fdb", true},
                                           NameCase{"srv1:/srv/data/a.fdb", true},
                                           NameCase{"srv1/3051:C:\\data\\a.fdb", true},
                                           NameCase{"C:\\data\\a.fdb", false}, NameCase{"relative/a.fdb", false},
                                           NameCase{"/tmp/日本語 データ.fdb", false}));

} // namespace
