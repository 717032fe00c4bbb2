// A select whose rows the program orders: each row comes back whole, in the order of its key.

#include "platform/firebird/OrderedSql.h"
#include "platform/PrivateFolder.h"
#include "platform/firebird/Database.h"
#include "platform/firebird/Transaction.h"
#include "testkit/FbTest.h"
#include "testkit/TempDir.h"

#include <QDir>

#include <limits>

#include <gtest/gtest.h>

namespace {

// Every column as text, "<null>" for a null one.
QString rowText(fb::Statement& q)
{
    QStringList cells;
    for (int i = 0; i < q.fieldCount(); ++i)
        cells << (q.field(i).isNull() ? QStringLiteral("<null>") : q.field(i).asString());
    return cells.join(QLatin1Char('|'));
}

// Rows whose packed form must give back every byte: texts of every length up to the
// declared one (so a longer text's tail never shows in a shorter one after it), zeros
// inside numbers, nulls, a BLOB, Japanese text; keys that tie keep the engine's order.
TEST(OrderedSql, GivesBackEveryRowWholeInTheOrderOfItsKey)
{
    testkit::TempDir dir;
    fb::Database db;
    db.setDatabaseName(dir.file(QStringLiteral("ordered.fdb")));
    db.params() = testkit::sysdbaParams();
    db.createDatabase();
    db.executeImmediate(QStringLiteral("CREATE TABLE R (ID INTEGER NOT NULL, GRP INTEGER, NAME VARCHAR(100), "
                                       "CODE CHAR(6), AMOUNT NUMERIC(18,4), BORN DATE, MEMO BLOB SUB_TYPE TEXT)"));
    const QStringList inserts = {
        "1, 2, '机と椅子の一式（会議室用）', 'A', 1000000.0001, '2024-04-01', 'メモ'",
        "2, 1, '', '', 0, '2024-04-02', NULL",
        "3, NULL, 'x', NULL, -5, NULL, ''",
        "4, 1, NULL, 'ZZZZZZ', 256, '2025-03-31', 'long memo text'",
        "5, 2, 'a long name that is longer than the one after it in the order', 'B', 0.5, '2024-12-31', NULL",
        "6, 2, 'short', 'C', 100000000, '2024-06-30', NULL",
    };
    for (const QString& values : inserts)
        db.executeImmediate(QStringLiteral("INSERT INTO R VALUES (%1)").arg(values));

    fb::Transaction tr;
    tr.setDefaultDatabase(&db);
    fb::TransactionGuard guard(tr, fb::EndRule::Commit);
    // The rows as the engine sorts them: GRP (empty first), then ID descending.
    QStringList expected;
    fb::Sql plain(&db, &tr);
    plain.setSql(QStringLiteral("SELECT * FROM R ORDER BY GRP, ID DESC"));
    for (plain.execQuery(); !plain.eof(); plain.next())
        expected << rowText(plain);
    plain.close();

    // Held in memory, and written out a row to a batch and merged back.
    for (const std::size_t bound : {std::size_t(64) << 20, std::size_t(1)}) {
        SCOPED_TRACE(bound);
        fb::OrderedSql q(&db, &tr);
        q.setMemoryBound(bound);
        q.setSql(QStringLiteral("SELECT * FROM R"));
        q.prepare();
        const fb::Field& grp = q.fieldByName(QStringLiteral("GRP"));
        const fb::Field& id = q.fieldByName(QStringLiteral("ID"));
        QStringList ordered;
        const int count = q.forEachInOrder(
            [&]() -> fb::OrderedSql::Key {
                return {grp.isNull() ? std::numeric_limits<std::int64_t>::min() : grp.asInt64(), -id.asInt64(), 0};
            },
            [&] { ordered << rowText(q); });
        EXPECT_EQ(count, static_cast<int>(inserts.size()));
        EXPECT_EQ(ordered, expected);
        EXPECT_FALSE(q.active()) << "the cursor is closed once the rows are kept";

        // Equal keys: the rows in the order the engine gave them.
        QStringList fetched, tied;
        for (plain.setSql(QStringLiteral("SELECT ID FROM R")), plain.execQuery(); !plain.eof(); plain.next())
            fetched << plain.field(0).asString();
        plain.close();
        fb::OrderedSql all(&db, &tr);
        all.setMemoryBound(bound);
        all.setSql(QStringLiteral("SELECT ID FROM R"));
        all.forEachInOrder([] { return fb::OrderedSql::Key{}; }, [&] { tied << all.field(0).asString(); });
        EXPECT_EQ(tied, fetched);
    }
    // The batches had no names: nothing of them is left in the program's folder.
    EXPECT_TRUE(QDir(platform::programTempFolder())
                    .entryList({QStringLiteral("rows-*")}, QDir::Files | QDir::Hidden | QDir::System)
                    .isEmpty());
}

} // namespace
