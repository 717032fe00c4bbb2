// Creating each kind of database through the private Firebird server.

#include "db/DatabaseCreator.h"
#include "platform/firebird/Database.h"
#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"
#include "testkit/FbTest.h"

#include <QUuid>

#include <gtest/gtest.h>

namespace {

using dbschema::DatabaseCreator;
using dbschema::DatabaseKind;
using dbschema::DataSetVariant;

struct ServerCase {
    const char* name;
    DatabaseKind kind;
    DataSetVariant variant;
    // The probe must return exactly one row.
    const char* probe; // a query that must answer one row
};

void PrintTo(const ServerCase& c, std::ostream* os) { *os << c.name; }

class ServerCreate : public ::testing::TestWithParam<ServerCase> {};

TEST_P(ServerCreate, CreatesTheDatabaseThroughTheServer)
{
    const ServerCase& c = GetParam();
    // A fresh UUID file name under the server's data folder keeps repeated or parallel runs from
    // colliding with an earlier file.
    const QString name =
        testkit::serverPath(testkit::serverDataDir() + QLatin1Char('/') +
                            QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".fdb"));
    dbschema::CreateOptions options;
    options.password = testkit::serverPassword();
    options.variant = c.variant;
    // The kind's schema is created through the server with the given password and variant; it
    // throws on failure.
    DatabaseCreator::create(c.kind, name, options);

    fb::Database db;
    db.setDatabaseName(name);
    db.params() = testkit::sysdbaParams(testkit::serverPassword());
    db.connect();
    {
        fb::Transaction tr(&db);
        fb::Query q(&db, &tr);
        q.setSql(QString::fromLatin1(c.probe));
        q.open();
        EXPECT_EQ(q.recordCount(), 1);
        q.close();
        // A non-null remote protocol for the current attachment shows the connection goes through
        // the server, not an embedded engine.
        q.setSql(QStringLiteral("SELECT MON$REMOTE_PROTOCOL, (SELECT MON$FORCED_WRITES FROM MON$DATABASE) "
                                "FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION"));
        q.open();
        EXPECT_FALSE(q.field(0).isNull()) << "the connection goes through the server";
        // MON$FORCED_WRITES of 1 means the created database has forced writes on.
        EXPECT_EQ(q.field(1).asInteger(), 1) << "the finished database is written synchronously";
        tr.commit();
    }
    // Dropping the database removes the file again.
    db.dropDatabase();
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ServerCreate,
    ::testing::Values(
        ServerCase{"system", DatabaseKind::System, DataSetVariant::General, "SELECT MAJOR FROM VERSION WHERE MAJOR=17"},
        ServerCase{"dataset_general", DatabaseKind::DataSet, DataSetVariant::General,
                   "SELECT REC FROM ACCVERSION WHERE REC=1 AND MAJOR=17"},
        ServerCase{"dataset_medical", DatabaseKind::DataSet, DataSetVariant::Medical,
                   "SELECT RDB$TRIGGER_NAME FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME='SISETUMST_BEFORE_INSERT'"},
        ServerCase{"fileman", DatabaseKind::FileMan, DataSetVariant::General,
                   "SELECT RDB$RELATION_NAME FROM RDB$RELATIONS WHERE RDB$RELATION_NAME='FILETRANS'"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(ServerCreateRefused, AWrongPasswordCreatesNothing)
{
    const QString name = testkit::serverPath(testkit::serverDataDir() + QStringLiteral("/refused.fdb"));
    dbschema::CreateOptions options;
    options.password = QStringLiteral("wrong");
    // Creation must throw fb::Error; reaching FAIL means it did not throw. The error must carry
    // the login code, so another failure does not pass.
    try {
        DatabaseCreator::create(DatabaseKind::FileMan, name, options);
        FAIL() << "created";
    } catch (const fb::Error& e) {
        EXPECT_TRUE(e.hasGdsCode(fb::gds::login)) << e.text().toStdString();
    }
}

} // namespace
