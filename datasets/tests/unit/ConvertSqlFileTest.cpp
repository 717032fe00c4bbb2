// The statements the migration load reads from the tool's per-table SQL files.

#include "datasets/migration/ConvertSqlFile.h"
#include "platform/OsError.h"
#include "platform/ShiftJis.h"
#include "testkit/TempDir.h"

#include <gtest/gtest.h>

namespace {

// Collects every statement Next returns between Open and Close. Once Next reports false, the out
// parameter must be empty, so text from an unfinished statement is never handed back.
QStringList readStatements(const QString& APath)
{
    TConvertSqlReader reader(APath);
    reader.Open();
    QStringList out;
    QString statement;
    while (reader.Next(statement))
        out << statement;
    EXPECT_TRUE(statement.isEmpty());
    reader.Close();
    return out;
}

TEST(ConvertSqlFile, SplitsTheFileIntoStatements)
{
    struct Case {
        const char* what;
        QByteArray bytes;
        QStringList statements;
    };
    // %CL%, %CR% and %LF% become CR LF, CR and LF, while lower-case %cl% is left as it is. A
    // statement ends only at a line ending in ");", so ");" inside a value or followed by a space
    // does not end one.
    const Case cases[] = {
        {"one a line",
         "INSERT INTO T (A) VALUES (1);\r\nINSERT INTO T (A) VALUES (2);\r\n",
         {QStringLiteral("INSERT INTO T (A) VALUES (1);"), QStringLiteral("INSERT INTO T (A) VALUES (2);")}},
        {"markers",
         "INSERT INTO T (A) VALUES ('a%CL%b%CR%c%LF%d%cl%');\r\n",
         {QStringLiteral("INSERT INTO T (A) VALUES ('a\r\nb\rc\nd%cl%');")}},
        // A statement over several lines, whatever their line ends, is joined by CR LF.
        {"spanning lines",
         "INSERT INTO T (A) VALUES ('x\ny\rz\r\n\r\nw');\n",
         {QStringLiteral("INSERT INTO T (A) VALUES ('x\r\ny\r\nz\r\n\r\nw');")}},
        {"\");\" inside a value",
         "INSERT INTO T (A) VALUES ('x);y');\r\n",
         {QStringLiteral("INSERT INTO T (A) VALUES ('x);y');")}},
        {"no line end at the end", "INSERT INTO T (A) VALUES (1);", {QStringLiteral("INSERT INTO T (A) VALUES (1);")}},
        {"empty lines before a statement",
         "\r\n\r\nINSERT INTO T (A) VALUES (1);\r\n\r\n",
         {QStringLiteral("INSERT INTO T (A) VALUES (1);")}},
        // What follows the last ");" line is no statement (the tool always ends one so).
        {"unfinished last statement",
         "INSERT INTO T (A) VALUES (1);\r\nINSERT INTO T (A) VALUES (2)\r\n",
         {QStringLiteral("INSERT INTO T (A) VALUES (1);")}},
        {"\");\" followed by a space", "INSERT INTO T (A) VALUES (1); \r\n", {}},
        {"empty file", "", {}},
        {"code page 932",
         platform::toCp932(QStringLiteral(u"INSERT INTO T (A) VALUES ('普通預金%CL%二行');\r\n")),
         {QStringLiteral(u"INSERT INTO T (A) VALUES ('普通預金\r\n二行');")}},
    };
    // Every case overwrites the same T.sql in one temporary folder.
    testkit::TempDir dir;
    for (const Case& c : cases) {
        const QString path = dir.file(QStringLiteral("T.sql"));
        testkit::writeBytes(path, c.bytes);
        EXPECT_EQ(readStatements(path), c.statements) << c.what;
    }
}

TEST(ConvertSqlFile, ReadsAgainFromTheStartAndRefusesAMissingFile)
{
    testkit::TempDir dir;
    const QString path = dir.file(QStringLiteral("T.sql"));
    testkit::writeBytes(path, "INSERT INTO T (A) VALUES (1);\r\nINSERT INTO T (A) VALUES (2);\r\n");
    TConvertSqlReader reader(path);
    reader.Open();
    QString statement;
    ASSERT_TRUE(reader.Next(statement));
    // Opening again after a read starts over, so the next statement is the first one again, not
    // the second.
    reader.Open();
    ASSERT_TRUE(reader.Next(statement));
    EXPECT_EQ(statement, QStringLiteral("INSERT INTO T (A) VALUES (1);"));
    reader.Close();
    // After Close, Next reports false instead of reading on.
    EXPECT_FALSE(reader.Next(statement));

    TConvertSqlReader missing(dir.file(QStringLiteral("NONE.sql")));
    // The missing file is refused by Open, not by the constructor.
    EXPECT_THROW(missing.Open(), platform::OsError);
}

} // namespace
