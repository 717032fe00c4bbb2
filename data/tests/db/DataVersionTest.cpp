// The one reading of a database's format version: which row counts, and that the reading
// leaves the caller's transaction as it found it.
#include "data/DataVersion.h"

#include "db/DatabaseCreator.h"
#include "platform/firebird/Database.h"
#include "platform/firebird/Error.h"
#include "platform/firebird/Transaction.h"
#include "testkit/FbTest.h"
#include "testkit/SchemaDb.h"
#include "testkit/TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// Each case copies a schema database to v.fdb and reads it inside one transaction started in open.
class DataVersionTest : public ::testing::Test {
protected:
    // The statements run before tr starts, so each reading sees their changes.
    void open(dbschema::DatabaseKind AKind, const QStringList& AStatements)
    {
        const QString name = dir.file(QStringLiteral("v.fdb"));
        testkit::copySchemaDatabase(name, AKind);
        db.setDatabaseName(name);
        db.params() = testkit::sysdbaParams();
        db.connect();
        for (const QString& s : AStatements)
            testkit::execSql(db, s);
        tr.setDefaultDatabase(&db);
        tr.startTransaction();
    }
    // Rolls back and disconnects before removing the file, so the next loop iteration can copy a
    // fresh v.fdb to the same name.
    void close()
    {
        if (tr.inTransaction())
            tr.rollback();
        if (db.connected())
            db.disconnect();
        QFile::remove(dir.file(QStringLiteral("v.fdb")));
    }
    void TearDown() override { close(); }

    testkit::TempDir dir;
    fb::Database db;
    fb::Transaction tr;
};

TEST_F(DataVersionTest, TheNewestRowOrRowOneOfTheDataSet)
{
    // newest and rec1 are the expected Text() of each reading, and found is the expected Found of
    // both.
    struct Case {
        const char* name;
        QStringList statements;
        const char* newest;
        const char* rec1;
        bool found;
    };
    // With rows 2 (17.2.1) and 3 (16.9.9) added, Newest picks 17.2.1, the highest version rather
    // than the highest REC, while Rec1 stays 17.0.0. With no row at all, both readings give 0.0.0
    // and Found is false.
    const Case cases[] = {
        {"as created", {}, "17.0.0", "17.0.0", true},
        {"newer and older rows beside row 1",
         {QStringLiteral("INSERT INTO ACCVERSION (REC, MAJOR, MINOR1, MINOR2) VALUES (2, 17, 2, 1)"),
          QStringLiteral("INSERT INTO ACCVERSION (REC, MAJOR, MINOR1, MINOR2) VALUES (3, 16, 9, 9)")},
         "17.2.1",
         "17.0.0",
         true},
        {"no row", {QStringLiteral("DELETE FROM ACCVERSION")}, "0.0.0", "0.0.0", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(dbschema::DatabaseKind::DataSet, c.statements);
        const TDataVersion newest = fnReadDataVersion(db, tr, TDataVersionRow::Newest);
        const TDataVersion rec1 = fnReadDataVersion(db, tr, TDataVersionRow::Rec1);
        EXPECT_EQ(newest.Text(), QLatin1String(c.newest));
        EXPECT_EQ(rec1.Text(), QLatin1String(c.rec1));
        EXPECT_EQ(newest.Found, c.found);
        EXPECT_EQ(rec1.Found, c.found);
        // Nothing is started or ended here: the caller's transaction is still open.
        EXPECT_TRUE(tr.inTransaction());
        close();
    }
}

TEST_F(DataVersionTest, TheSystemDatabaseNewestRow)
{
    // Of the two added rows, 17.1.0 is newer than 16.9.9 and is the one expected.
    open(dbschema::DatabaseKind::System,
         {QStringLiteral("INSERT INTO VERSION (MAJOR, MINOR1, MINOR2) VALUES (16, 9, 9)"),
          QStringLiteral("INSERT INTO VERSION (MAJOR, MINOR1, MINOR2) VALUES (17, 1, 0)")});
    const TDataVersion v = fnReadSystemDbVersion(db, tr);
    EXPECT_TRUE(v.Found);
    EXPECT_EQ(v.Text(), QStringLiteral("17.1.0"));
}

TEST_F(DataVersionTest, AMissingColumnIsADatabaseError)
{
    // A missing column makes both readings throw fb::Error instead of returning Found false.
    open(dbschema::DatabaseKind::DataSet, {QStringLiteral("ALTER TABLE ACCVERSION DROP MINOR2")});
    EXPECT_THROW(fnReadDataVersion(db, tr, TDataVersionRow::Newest), fb::Error);
    EXPECT_THROW(fnReadDataVersion(db, tr, TDataVersionRow::Rec1), fb::Error);
}

} // namespace
