// The initial databases that the build writes into "bin_convert/init", one per data kind:
// each restores, holds exactly the triggers, indexes and foreign keys that the migration
// switches for its kind, survives the switches off and on again with every foreign key as
// it was, and has the generator procedure and the trimming function the conversion calls.

#include "DataListFixture.h"

#include "common/QueryFactory.h"
#include "datasets/migration/ConvertRunState.h"
#include "datasets/migration/ConvertSwitches.h"

namespace {

// One restore case: kind picks the backup file init_acc<kind>.fbK, dataType goes into ConvertRun
// before the switches run, triggers is how many user triggers must read inactive after switching
// off, and keys is how many foreign keys both the switch statements and the restored database must
// hold.
struct InitCase {
    int kind;     // the number in the file name
    int dataType; // the data kind the migration converts it for
    // Expected count of user triggers with RDB$TRIGGER_INACTIVE = 1 after switchTriggers(0).
    int triggers;
    // Expected count of foreign keys, checked against the constraint statements and against the
    // full definitions read from the database.
    int keys;
};

class InitialDatabaseTest : public DataListFixture, public ::testing::WithParamInterface<InitCase> {
protected:
    void SetUp() override
    {
        DataListFixture::SetUp();
        // Clears ConvertRun so each case starts without the data kind or statements of the case
        // before it.
        resetConvertRun();
    }
    void TearDown() override
    {
        // The two statements were made on ACCDAT and are released here, before the data connection
        // is closed.
        ConvertRun.Sql1.reset();
        ConvertRun.Sql2.reset();
        // A case that stopped at a failed ASSERT before fnAccDatConnected leaves no connection, so
        // disconnect only when one is open.
        if (DM->IBDatabaseDAT.connected())
            DM->fnAccDatDisConnected(QString(), false, false, false);
        resetConvertRun();
        DataListFixture::TearDown();
    }

    // Each row comes back as its fields joined by '|', which is why foreignKeyDefinitions splits
    // on that character.
    QStringList rows(const QString& query) { return testkit::queryRows(DM->IBDatabaseDAT, query); }

    // Names quoted in the statements of a switch ("ALTER TRIGGER \"X\" ..." gives X; for a
    // foreign key the constraint's name).
    static QStringList namesOf(const QStringList& statements, int quotedIndex)
    {
        QStringList out;
        // Splitting on '"' puts quoted names at odd sections; for a statement shaped like ALTER
        // TABLE "T" DROP CONSTRAINT "FK", sections are 0 'ALTER TABLE ', 1 'T', 2 ' DROP
        // CONSTRAINT ', 3 'FK', so quotedIndex 1 takes section 3.
        for (const QString& s : statements)
            out << s.section(QLatin1Char('"'), quotedIndex * 2 + 1, quotedIndex * 2 + 1);
        // Sorted so the list can be compared with the catalogue queries, which are ordered by
        // name.
        out.sort();
        return out;
    }

    // Every foreign key with its columns, referenced table and columns and rules.
    QStringList foreignKeyDefinitions()
    {
        // One row per foreign key: its name, table and index, the table and index of the unique or
        // primary key it refers to, and its update and delete rules; ordered by name so two
        // readings compare position by position.
        const QStringList keys = rows(QStringLiteral(
            "SELECT TRIM(RC.RDB$CONSTRAINT_NAME), TRIM(RC.RDB$RELATION_NAME), TRIM(RC.RDB$INDEX_NAME), "
            "TRIM(PK.RDB$RELATION_NAME), TRIM(PK.RDB$INDEX_NAME), TRIM(REF.RDB$UPDATE_RULE), TRIM(REF.RDB$DELETE_RULE) "
            "FROM RDB$RELATION_CONSTRAINTS RC JOIN RDB$REF_CONSTRAINTS REF ON REF.RDB$CONSTRAINT_NAME = "
            "RC.RDB$CONSTRAINT_NAME JOIN RDB$RELATION_CONSTRAINTS PK ON PK.RDB$CONSTRAINT_NAME = REF.RDB$CONST_NAME_UQ "
            "WHERE RC.RDB$CONSTRAINT_TYPE = 'FOREIGN KEY' ORDER BY 1"));
        QStringList out;
        for (const QString& key : keys) {
            const QStringList f = key.split(QLatin1Char('|'));
            // Reads the index's segments in field-position order and joins them with commas,
            // giving a key's columns such as A,B.
            const auto columns = [&](const QString& index) {
                return rows(QStringLiteral("SELECT TRIM(RDB$FIELD_NAME) FROM RDB$INDEX_SEGMENTS WHERE RDB$INDEX_NAME = "
                                           "'%1' ORDER BY RDB$FIELD_POSITION")
                                .arg(index))
                    .join(QLatin1Char(','));
            };
            // Produces lines like "FK_X T(A,B) -> P(ID) CASCADE RESTRICT", so a key that comes
            // back with other columns, another target or other rules compares unequal.
            out << QStringLiteral("%1 %2(%3) -> %4(%5) %6 %7")
                       .arg(f[0], f[1], columns(f[2]), f[3], columns(f[4]), f[5], f[6]);
        }
        return out;
    }

    // commitRetaining keeps the transaction open, so the next switch and the catalogue queries run
    // in it, and the final commit still has a transaction to end.
    void commit() { DM->IBTransactionDAT.commitRetaining(); }
};

TEST_P(InitialDatabaseTest, HoldsWhatTheSwitchesOfItsKindTurnOffAndOn)
{
    const InitCase& c = GetParam();
    // The path comes from the VELMAR_BIN_CONVERT macro; kind 21 gives
    // <bin_convert>/init/init_acc21.fbK.
    const QString fbk = QStringLiteral(VELMAR_BIN_CONVERT "/init/init_acc%1.fbK").arg(c.kind);
    // Stops the case with the missing path in the message instead of failing later in the restore.
    ASSERT_TRUE(QFileInfo(fbk).isFile()) << fbk.toStdString();
    const QString folder = dir.file(QStringLiteral("restored"));
    QDir().mkpath(folder);
    // Restores into a fresh folder under the fixture's directory as vsacc2.fdb, the name
    // fnAccDatConnected opens from that folder.
    ASSERT_TRUE(DM->RestoreFDB(3, QString(), folder + QStringLiteral("/vsacc2.fdb"), fbk, true));
    ASSERT_TRUE(DM->fnAccDatConnected(QString(), folder, false));
    // Set before the switches, which take no data kind of their own, while the statement lists
    // below are asked for with c.dataType directly.
    ConvertRun.DataType = c.dataType;
    ConvertRun.Sql1 = fnNewSql(QStringLiteral("ACCDAT"));
    ConvertRun.Sql2 = fnNewSql(QStringLiteral("ACCDAT"));
    // The catalogue queries and commitRetaining need an open transaction; one is started only if
    // the connect left none.
    if (!DM->IBTransactionDAT.inTransaction())
        DM->IBTransactionDAT.startTransaction();

    // Exactly the listed triggers, indexes and foreign keys.
    EXPECT_EQ(
        rows(QStringLiteral("SELECT TRIM(RDB$TRIGGER_NAME) FROM RDB$TRIGGERS WHERE RDB$SYSTEM_FLAG = 0 ORDER BY 1")),
        namesOf(convertTriggerStatements(c.dataType, 0), 0));
    // The constraint's name is the second quoted name in each constraint statement; its count must
    // match the case and the database's foreign keys.
    const QStringList keys = namesOf(convertConstraintStatements(c.dataType, 0), 1);
    EXPECT_EQ(keys.size(), c.keys);
    EXPECT_EQ(rows(QStringLiteral("SELECT TRIM(RDB$CONSTRAINT_NAME) FROM RDB$RELATION_CONSTRAINTS WHERE "
                                  "RDB$CONSTRAINT_TYPE = 'FOREIGN KEY' ORDER BY 1")),
              keys);
    // Index statements do not depend on the data kind; the query keeps only the listed indexes
    // that are active, COALESCE counting a null flag as active.
    const QStringList indexes = namesOf(convertIndexStatements(0), 0);
    EXPECT_EQ(rows(QStringLiteral("SELECT TRIM(RDB$INDEX_NAME) FROM RDB$INDICES WHERE RDB$INDEX_NAME IN ('%1') AND "
                                  "COALESCE(RDB$INDEX_INACTIVE, 0) = 0 ORDER BY 1")
                       .arg(indexes.join(QStringLiteral("','")))),
              indexes);
    // Captured before switching off, because switching off removes the keys entirely (checked
    // below) and only this text can show they came back unchanged.
    const QStringList definitions = foreignKeyDefinitions();
    ASSERT_EQ(definitions.size(), c.keys);

    // Each switch is committed before the next runs and before any count is read.
    switchTriggers(0);
    commit();
    switchConstraints(0);
    commit();
    switchIndexes(0);
    commit();
    const QString inactiveTriggers =
        QStringLiteral("SELECT COUNT(*) FROM RDB$TRIGGERS WHERE RDB$SYSTEM_FLAG = 0 AND RDB$TRIGGER_INACTIVE = 1");
    // Counts every inactive index in the database, not just the listed ones, so an extra index
    // left inactive changes the count.
    const QString inactiveIndexes = QStringLiteral("SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_INACTIVE = 1");
    EXPECT_EQ(rows(inactiveTriggers), QStringList{QString::number(c.triggers)});
    EXPECT_EQ(rows(inactiveIndexes), QStringList{QStringLiteral("13")});
    // No foreign key remains after switching off, so the constraints are dropped rather than
    // disabled.
    EXPECT_TRUE(foreignKeyDefinitions().isEmpty());

    switchTriggers(1);
    commit();
    switchConstraints(1);
    commit();
    switchIndexes(1);
    commit();
    EXPECT_EQ(rows(inactiveTriggers), QStringList{QStringLiteral("0")});
    EXPECT_EQ(rows(inactiveIndexes), QStringList{QStringLiteral("0")});
    EXPECT_EQ(foreignKeyDefinitions(), definitions) << "every foreign key comes back as it was";

    // What the conversion's last steps call.
    execSqlLines({QStringLiteral("EXECUTE PROCEDURE INIT_GENERATOR;")});
    // F_LRTrim trims both ends and keeps the inner space: '  a b  ' gives 'a b', and the brackets
    // show no space was left outside.
    EXPECT_EQ(rows(QStringLiteral("SELECT '[' || F_LRTrim('  a b  ') || ']' FROM RDB$DATABASE")),
              QStringList{QStringLiteral("[a b]")});
    // A plain commit ends the transaction that commitRetaining kept open.
    DM->IBTransactionDAT.commit();
}

// Kinds 21 to 24 share data type 2 with kind 11's counts; kind 31 expects one trigger fewer and
// more keys. The name generator turns kind 21 into InitAcc21.
INSTANTIATE_TEST_SUITE_P(Kinds, InitialDatabaseTest,
                         ::testing::Values(InitCase{11, 1, 51, 169}, InitCase{21, 2, 51, 169}, InitCase{22, 2, 51, 169},
                                           InitCase{23, 2, 51, 169}, InitCase{24, 2, 51, 169},
                                           InitCase{31, 3, 50, 202}),
                         [](const auto& p) { return "InitAcc" + std::to_string(p.param.kind); });

} // namespace
