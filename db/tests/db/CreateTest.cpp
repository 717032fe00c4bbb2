// Creating each kind of database with the embedded engine in a temporary folder, and what
// the creator does when it cannot.

#include "SchemaFixture.h"

#include <QFileInfo>

namespace {

using namespace schematest;

// One database kind to create, with the variant passed in the options and an optional query for
// its version row.
struct KindCase {
    const char* name;
    DatabaseKind kind;
    DataSetVariant variant;
    const char* versionQuery; // the version row the system reads, as "major.minor.rev"
};

// gtest uses this to print a parameter in failure messages by its name instead of its raw bytes.
void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }

class CreateEachKind : public ::testing::TestWithParam<KindCase> {};

TEST_P(CreateEachKind, CreatesAnEmptyUtf8Dialect3DatabaseWithItsSchema)
{
    const KindCase& c = GetParam();
    testkit::TempDir dir;
    const QString path = dir.file(QStringLiteral("new.fdb"));
    dbschema::CreateOptions options;
    options.variant = c.variant;
    // Default options, so SYSDBA credentials and a page size of 16384, which the query below
    // checks.
    DatabaseCreator::create(c.kind, path, options);
    ASSERT_TRUE(QFileInfo::exists(path));

    fb::Database db;
    db.setDatabaseName(path);
    db.params() = testkit::sysdbaParams();
    db.connect();
    fb::Transaction tr(&db);
    fb::Query q(&db, &tr);
    // Both tables have one row, so the cross join gives a single row holding dialect, page size,
    // character set, the count of non-system tables and the forced-writes flag.
    q.setSql(QStringLiteral("SELECT MON$SQL_DIALECT, MON$PAGE_SIZE, TRIM(RDB$CHARACTER_SET_NAME), "
                            "(SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$SYSTEM_FLAG = 0), MON$FORCED_WRITES "
                            "FROM MON$DATABASE CROSS JOIN RDB$DATABASE"));
    q.open();
    EXPECT_EQ(q.field(0).asInteger(), 3);
    EXPECT_EQ(q.field(1).asInteger(), 16384);
    EXPECT_EQ(q.field(2).asString(), QStringLiteral("UTF8"));
    EXPECT_GT(q.field(3).asInteger(), 0);
    EXPECT_EQ(q.field(4).asInteger(), 1) << "the finished database is written synchronously";
    q.close();
    // The fileman case has no version query, so this part is skipped for it.
    if (c.versionQuery) {
        q.setSql(QString::fromUtf8(c.versionQuery));
        q.open();
        ASSERT_FALSE(q.eof());
        EXPECT_EQ(QStringLiteral("%1.%2.%3")
                      .arg(q.field(0).asInteger())
                      .arg(q.field(1).asInteger())
                      .arg(q.field(2).asInteger()),
                  QStringLiteral("17.0.0"));
    }
    tr.commit();
    db.disconnect();
}

// The lambda names each instance after its case, so a failing run reads as, for example,
// CreateEachKind/dataset_medical.
INSTANTIATE_TEST_SUITE_P(
    Kinds, CreateEachKind,
    ::testing::Values(KindCase{"system", DatabaseKind::System, DataSetVariant::General,
                               "SELECT MAJOR,MINOR1,MINOR2 FROM VERSION ORDER BY MAJOR DESC,MINOR1 DESC,MINOR2 DESC"},
                      KindCase{"dataset_general", DatabaseKind::DataSet, DataSetVariant::General,
                               "SELECT MAJOR,MINOR1,MINOR2 FROM ACCVERSION WHERE REC=1"},
                      KindCase{"dataset_medical", DatabaseKind::DataSet, DataSetVariant::Medical,
                               "SELECT MAJOR,MINOR1,MINOR2 FROM ACCVERSION WHERE REC=1"},
                      KindCase{"fileman", DatabaseKind::FileMan, DataSetVariant::General, nullptr}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(CreateDatabase, RefusesAnExistingFileAndLeavesItAsItWas)
{
    testkit::TempDir dir;
    const QString path = dir.file(QStringLiteral("taken.fdb"));
    testkit::writeBytes(path, QByteArrayLiteral("not a database"));
    // The existing file makes the engine's creation fail before any script runs, so the error is
    // fb::Error and the bytes stay as they were.
    EXPECT_THROW(DatabaseCreator::create(DatabaseKind::FileMan, path), fb::Error);
    EXPECT_EQ(testkit::readBytes(path), QByteArrayLiteral("not a database"));
}

TEST(CreateDatabase, AFailingScriptNamesItsLineAndLeavesNoFile)
{
    testkit::TempDir dir;
    const QString good = dir.file(QStringLiteral("10_good.sql"));
    const QString bad = dir.file(QStringLiteral("20_bad.sql"));
    testkit::writeBytes(good, "CREATE TABLE T1 (X INTEGER);\n");
    testkit::writeBytes(bad, "/* second */\nCREATE TABLE T2 (Y INTEGER);\n\nCREATE TABLE T1 (Z INTEGER);\n");
    const QString path = dir.file(QStringLiteral("half.fdb"));
    try {
        DatabaseCreator::createFromScripts(path, {good, bad});
        FAIL() << "no error";
    } catch (const dbschema::SchemaError& e) {
        EXPECT_EQ(e.script(), bad);
        EXPECT_EQ(e.line(), 4);
        // The statement is reported without its ";" terminator, and the reason comes from the
        // engine's text.
        EXPECT_EQ(e.statement(), QStringLiteral("CREATE TABLE T1 (Z INTEGER)"));
        EXPECT_TRUE(e.reason().contains(QStringLiteral("T1"))) << e.reason().toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(path)) << "the half-built database is dropped";
}

TEST(CreateDatabase, AMissingScriptCreatesNothing)
{
    testkit::TempDir dir;
    const QString path = dir.file(QStringLiteral("none.fdb"));
    // The script is read before the database is created, so the read failure raises SchemaError
    // and no file appears.
    EXPECT_THROW(DatabaseCreator::createFromScripts(path, {dir.file(QStringLiteral("absent.sql"))}),
                 dbschema::SchemaError);
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST(CreateDatabase, ScriptsRunInNameOrderPerKindAndVariant)
{
    const QStringList general = DatabaseCreator::scripts(DatabaseKind::DataSet, DataSetVariant::General);
    const QStringList medical = DatabaseCreator::scripts(DatabaseKind::DataSet, DataSetVariant::Medical);
    ASSERT_FALSE(general.isEmpty());
    EXPECT_EQ(general.front(), QStringLiteral(":/db/dataset/10_basic.sql"));
    // The variant's scripts, then the engine's procedure set (the variant's default).
    EXPECT_FALSE(general.filter(QStringLiteral(":/db/dataset/general/")).isEmpty());
    EXPECT_TRUE(general.last().startsWith(QStringLiteral(":/db/dataset/engine-general/")));
    // The last variant script must come before the first engine script.
    EXPECT_LT(general.indexOf(general.filter(QStringLiteral(":/db/dataset/general/")).last()),
              general.indexOf(general.filter(QStringLiteral(":/db/dataset/engine-general/")).first()));
    EXPECT_FALSE(medical.filter(QStringLiteral(":/db/dataset/medical/")).isEmpty());
    // The medical variant's default engine set is the medical one, so no general engine script
    // appears. The general list has no medical folder at all.
    EXPECT_EQ(medical.filter(QStringLiteral("engine-general")).size(), 0);
    EXPECT_EQ(general.filter(QStringLiteral("/medical/")).size(), 0);
    // A set named explicitly replaces the default.
    const QStringList medicalWithGeneral =
        DatabaseCreator::scripts(DatabaseKind::DataSet, DataSetVariant::Medical, dbschema::EngineVariant::General);
    EXPECT_TRUE(medicalWithGeneral.last().startsWith(QStringLiteral(":/db/dataset/engine-general/")));
    EXPECT_EQ(DatabaseCreator::scripts(DatabaseKind::System, DataSetVariant::General, dbschema::EngineVariant::General)
                  .filter(QStringLiteral("engine"))
                  .size(),
              0);
    EXPECT_EQ(dbschema::engineVariantFor(3, 1), dbschema::EngineVariant::Medical);
    EXPECT_EQ(dbschema::engineVariantFor(3, 2), dbschema::EngineVariant::General);
    EXPECT_EQ(dbschema::engineVariantFor(1, 1), dbschema::EngineVariant::General);
    EXPECT_EQ(dbschema::engineVariantFromName(QStringLiteral("ENGINE-medical")), dbschema::EngineVariant::Medical);
    // The full "engine-" name is required, so the data-set variant's name does not match.
    EXPECT_FALSE(dbschema::engineVariantFromName(QStringLiteral("general")).has_value());
    EXPECT_EQ(DatabaseCreator::scripts(DatabaseKind::System).front(), QStringLiteral(":/db/system/10_operators.sql"));
    EXPECT_EQ(dbschema::variantForDataKind(3), DataSetVariant::Medical);
    EXPECT_EQ(dbschema::variantForDataKind(1), DataSetVariant::General);
    EXPECT_EQ(dbschema::variantForDataKind(2), DataSetVariant::General);
}

// A data set created with the medical procedures (a medical-corporation data set that takes
// another code kind, say) gets the general ones installed in place, without the procedures
// only the medical set has; installing again replaces them, and the medical set comes back
// the same way.
TEST(CreateDatabase, AnEngineProcedureSetIsInstalledOnAnExistingDataSet)
{
    testkit::TempDir dir;
    const QString path = dir.file(QStringLiteral("medical.fdb"));
    testkit::copySchemaDatabase(path, DatabaseKind::DataSet, DataSetVariant::Medical);
    fb::Database db;
    db.setDatabaseName(path);
    db.params() = testkit::sysdbaParams();
    db.connect();
    // Runs each count in its own committed transaction, so a count taken after an install sees the
    // procedures that install left.
    const auto procedures = [&db] {
        fb::Transaction tr(&db);
        fb::Query q(&db, &tr);
        q.setSql(
            QStringLiteral("SELECT COUNT(*) FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME STARTING WITH 'SP_SISANHYO'"));
        q.open();
        const int n = q.field(0).asInteger();
        q.close();
        tr.commit();
        return n;
    };
    EXPECT_EQ(procedures(), 12); // and SP_SISETUHIKAKU_SISANHYO
    // Installing the general set over the medical one brings the count from 12 to 10. Installing
    // it a second time keeps 10, and installing the medical set restores 12.
    DatabaseCreator::installEngineProcedures(db, dbschema::EngineVariant::General);
    EXPECT_EQ(procedures(), 10);
    DatabaseCreator::installEngineProcedures(db, dbschema::EngineVariant::General);
    EXPECT_EQ(procedures(), 10);
    DatabaseCreator::installEngineProcedures(db, dbschema::EngineVariant::Medical);
    EXPECT_EQ(procedures(), 12);
    db.disconnect();
}

} // namespace
