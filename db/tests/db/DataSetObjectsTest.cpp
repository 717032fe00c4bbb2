// The data-set database of both variants: the objects the program uses, and the migration's
// switches of triggers, indexes and foreign keys run against it.

#include "ExpectedObjects.h"
#include "SchemaFixture.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>

namespace {

using namespace schematest;

// Splits on single spaces and drops empty pieces, so doubled or trailing spaces in the lists add
// no empty names.
QStringList words(const char* text) { return QString::fromLatin1(text).split(QLatin1Char(' '), Qt::SkipEmptyParts); }

// The table a trigger of the migration's list belongs to, as the names say.
QString triggerTable(const QString& trigger)
{
    // Keeps the text before the first "_AFTER_" or "_BEFORE_"; when neither occurs, indexOf gives
    // -1 and `left` returns the whole name. The four joined spellings map to the real table names,
    // and any other prefix is used as it stands.
    QString table = trigger.left(trigger.indexOf(QRegularExpression(QStringLiteral("_(AFTER|BEFORE)_"))));
    static const QHash<QString, QString> spelled = {{QStringLiteral("KAMOKUSZ"), QStringLiteral("KAMOKU_SZ")},
                                                    {QStringLiteral("KSSETSWK"), QStringLiteral("KS_SETSWK")},
                                                    {QStringLiteral("KSSETSWKINIT"), QStringLiteral("KS_SETSWK_INIT")},
                                                    {QStringLiteral("SWKSEARCH"), QStringLiteral("SWK_SEARCH")}};
    return spelled.value(table, table);
}

QStringList expectedTriggers(DataSetVariant variant)
{
    // The general list is the base. The medical variant removes the general-only names and appends
    // its own.
    QStringList list = words(generalTriggers);
    if (variant == DataSetVariant::Medical) {
        for (const QString& t : words(generalOnlyTriggers))
            list.removeAll(t);
        list += words(medicalOnlyTriggers);
    }
    return list;
}

bool hasKey(const ForeignKeySpec& fk, DataSetVariant variant)
{
    // A key marked Both is in either variant. Any other key is kept when its being General agrees
    // with the variant being General, so non-General keys belong only to Medical.
    return fk.kinds == Kinds::Both || (fk.kinds == Kinds::General) == (variant == DataSetVariant::General);
}

// The clause appended to the re-creation statement. The UpdateOnly and DeleteOnly rules name just
// one action.
QString ruleClause(Rule rule)
{
    switch (rule) {
    case Rule::Cascade: return QStringLiteral("ON UPDATE CASCADE ON DELETE CASCADE");
    case Rule::SetNull: return QStringLiteral("ON UPDATE CASCADE ON DELETE SET NULL");
    case Rule::NoAction: return QStringLiteral("ON UPDATE CASCADE ON DELETE NO ACTION");
    case Rule::UpdateOnly: return QStringLiteral("ON UPDATE CASCADE");
    case Rule::DeleteOnly: return QStringLiteral("ON DELETE CASCADE");
    }
    // Reached only for a value outside the listed rules; it yields an empty clause.
    return QString();
}

// The rules as the catalogue records them: update rule and delete rule.
QString catalogueRule(Rule rule)
{
    switch (rule) {
    case Rule::Cascade: return QStringLiteral("CASCADE|CASCADE");
    case Rule::SetNull: return QStringLiteral("CASCADE|SET NULL");
    case Rule::NoAction: return QStringLiteral("CASCADE|NO ACTION");
    case Rule::UpdateOnly: return QStringLiteral("CASCADE|RESTRICT");
    case Rule::DeleteOnly: return QStringLiteral("RESTRICT|CASCADE");
    }
    return QString();
}

// The re-creation statement of the migration: quoted names, ", " between columns.
QString createStatement(const ForeignKeySpec& fk)
{
    // Quotes each comma-separated column and joins them with ", ". For example, "KCODE,HCODE"
    // becomes ("KCODE", "HCODE").
    auto list = [](const char* cols) {
        QStringList quoted;
        for (const QString& c : QString::fromLatin1(cols).split(QLatin1Char(',')))
            quoted << QLatin1Char('"') + c + QLatin1Char('"');
        return QLatin1Char('(') + quoted.join(QStringLiteral(", ")) + QLatin1Char(')');
    };
    return QStringLiteral("ALTER TABLE \"%1\" ADD CONSTRAINT \"%2\" FOREIGN KEY %3 REFERENCES \"%4\" %5 %6;")
        .arg(QString::fromLatin1(fk.table), QString::fromLatin1(fk.name), list(fk.columns),
             QString::fromLatin1(fk.refTable), list(fk.refColumns), ruleClause(fk.rule));
}

// Runs every test once per variant; SetUp opens the database of the current parameter.
class DataSetObjects : public SchemaTest, public ::testing::WithParamInterface<DataSetVariant> {
protected:
    void SetUp() override { open(DatabaseKind::DataSet, GetParam()); }

    // Every foreign key as "name|table|columns|referenced table|referenced columns|rules".
    QStringList foreignKeysInDatabase()
    {
        // Column lists are built from index segments ordered by field position inside a derived
        // table, so LIST keeps key order. They are joined with ',' and no space, as in the spec
        // table.
        return rows(QStringLiteral(
            "SELECT TRIM(RC.RDB$CONSTRAINT_NAME), TRIM(RC.RDB$RELATION_NAME), "
            "(SELECT LIST(TRIM(S.RDB$FIELD_NAME), ',') FROM (SELECT S1.RDB$FIELD_NAME FROM RDB$INDEX_SEGMENTS S1 "
            "  WHERE S1.RDB$INDEX_NAME = RC.RDB$INDEX_NAME ORDER BY S1.RDB$FIELD_POSITION) S), "
            "TRIM(PK.RDB$RELATION_NAME), "
            "(SELECT LIST(TRIM(S.RDB$FIELD_NAME), ',') FROM (SELECT S2.RDB$FIELD_NAME FROM RDB$INDEX_SEGMENTS S2 "
            "  WHERE S2.RDB$INDEX_NAME = PK.RDB$INDEX_NAME ORDER BY S2.RDB$FIELD_POSITION) S), "
            "TRIM(R.RDB$UPDATE_RULE) || '|' || TRIM(R.RDB$DELETE_RULE) "
            "FROM RDB$RELATION_CONSTRAINTS RC "
            "JOIN RDB$REF_CONSTRAINTS R ON R.RDB$CONSTRAINT_NAME = RC.RDB$CONSTRAINT_NAME "
            "JOIN RDB$RELATION_CONSTRAINTS PK ON PK.RDB$CONSTRAINT_NAME = R.RDB$CONST_NAME_UQ "
            "WHERE RC.RDB$CONSTRAINT_TYPE = 'FOREIGN KEY' ORDER BY 1"));
    }

    QStringList expectedForeignKeys()
    {
        // Builds the same "name|table|columns|referenced table|referenced columns|rules" strings
        // from the spec, limited to the current variant.
        QStringList out;
        for (const ForeignKeySpec& fk : foreignKeys)
            if (hasKey(fk, GetParam()))
                out << QStringLiteral("%1|%2|%3|%4|%5|%6")
                           .arg(QString::fromLatin1(fk.name), QString::fromLatin1(fk.table),
                                QString::fromLatin1(fk.columns), QString::fromLatin1(fk.refTable),
                                QString::fromLatin1(fk.refColumns), catalogueRule(fk.rule));
        // Sorted so the list can be compared as a whole with the catalogue's rows, which are
        // ordered by name.
        out.sort();
        return out;
    }

    void ddl(const QString& sql)
    {
        // Commits any open work first, then runs the statement with `executeImmediate`, outside
        // the fixture's transaction.
        if (tr.inTransaction())
            tr.commit();
        db.executeImmediate(sql);
    }
};

TEST_P(DataSetObjects, HoldsTheTablesViewsAndColumnsTheProgramUses)
{
    for (const RelationSpec& r : dataSetRelations) {
        const QString name = QString::fromLatin1(r.name);
        const QStringList have = columnsOf(name);
        // ASSERT stops here, since the column and view checks would fail once per column with no
        // further information.
        ASSERT_FALSE(have.isEmpty()) << r.name << " is missing";
        for (const QString& column : words(r.columns))
            EXPECT_TRUE(have.contains(column)) << r.name << "." << column.toStdString();
        // RDB$VIEW_BLR is set only for views, so 1 marks a view and 0 a table; it must agree with
        // the spec's `view` flag.
        EXPECT_EQ(scalar(QStringLiteral("SELECT IIF(RDB$VIEW_BLR IS NULL, 0, 1) FROM RDB$RELATIONS "
                                        "WHERE RDB$RELATION_NAME='%1'")
                             .arg(name)),
                  r.view ? QStringLiteral("1") : QStringLiteral("0"))
            << r.name;
    }
}

TEST_P(DataSetObjects, HoldsTheProceduresFunctionsAndGeneratorsTheProgramUses)
{
    for (const RoutineSpec& p : dataSetProcedures) {
        const QString name = QString::fromLatin1(p.name);
        // Checks the count of inputs (type 0), the output names in declared order (type 1) and
        // that exactly one procedure of that name exists.
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM RDB$PROCEDURE_PARAMETERS "
                                        "WHERE RDB$PROCEDURE_NAME='%1' AND RDB$PARAMETER_TYPE=0")
                             .arg(name))
                      .toInt(),
                  p.inputs)
            << p.name;
        EXPECT_EQ(
            rows(QStringLiteral("SELECT TRIM(RDB$PARAMETER_NAME) FROM RDB$PROCEDURE_PARAMETERS "
                                "WHERE RDB$PROCEDURE_NAME='%1' AND RDB$PARAMETER_TYPE=1 ORDER BY RDB$PARAMETER_NUMBER")
                     .arg(name))
                .join(QLatin1Char(' ')),
            QString::fromLatin1(p.outputs))
            << p.name;
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME='%1'").arg(name)),
                  QStringLiteral("1"))
            << p.name;
    }
    // For functions only the named arguments are counted, and that count must equal the spec's
    // `inputs`.
    for (const RoutineSpec& f : dataSetFunctions)
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM RDB$FUNCTION_ARGUMENTS WHERE RDB$FUNCTION_NAME='%1' "
                                        "AND RDB$ARGUMENT_NAME IS NOT NULL")
                             .arg(QString::fromLatin1(f.name)))
                      .toInt(),
                  f.inputs)
            << f.name;

    QStringList generators{QStringLiteral("SIWAKE_REC_GEN"), QStringLiteral("KSSISAN_GEN")};
    // Adds SIWAKE00_GEN to SIWAKE99_GEN, padded to two digits: i = 7 gives SIWAKE07_GEN. Together
    // with the two named generators, 102 in all must exist and read 0.
    for (int i = 0; i < 100; ++i)
        generators << QStringLiteral("SIWAKE%1_GEN").arg(i, 2, 10, QLatin1Char('0'));
    for (const QString& g : generators)
        EXPECT_EQ(scalar(QStringLiteral("SELECT GEN_ID(%1, 0) FROM RDB$DATABASE").arg(g)), QStringLiteral("0"))
            << g.toStdString();
}

TEST_P(DataSetObjects, HoldsTheCurrentDataVersionAndNoOtherRows)
{
    EXPECT_EQ(rows(QStringLiteral(
                  "SELECT REC,MAJOR,MINOR1,MINOR2 FROM ACCVERSION ORDER BY MAJOR DESC,MINOR1 DESC,MINOR2 DESC")),
              QStringList{QStringLiteral("1|17|0|0")});
    // A fresh data set holds only the version row; these tables must start empty.
    for (const char* table : {"ACCDEF1", "KAMOKUMST", "SISETUMST", "TAXMST", "SIWAKE", "KS_SISAN"})
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromLatin1(table))),
                  QStringLiteral("0"))
            << table;
}

TEST_P(DataSetObjects, HoldsExactlyTheMigrationsTriggersAndSwitchesThem)
{
    QStringList expected = expectedTriggers(GetParam());
    // The spec lists must give 51 triggers for General and 50 for Medical, and the database must
    // hold exactly these, each on the table named in its trigger name.
    EXPECT_EQ(expected.size(), GetParam() == DataSetVariant::General ? 51 : 50);
    QStringList have = rows(QStringLiteral("SELECT TRIM(RDB$TRIGGER_NAME) || '|' || TRIM(RDB$RELATION_NAME) "
                                           "FROM RDB$TRIGGERS WHERE RDB$SYSTEM_FLAG = 0 ORDER BY 1"));
    QStringList want;
    for (const QString& t : expected)
        want << t + QLatin1Char('|') + triggerTable(t);
    want.sort();
    EXPECT_EQ(have, want);

    // Each trigger is switched by its quoted name, as the migration does, and every user trigger
    // must then be inactive; switching back must leave none inactive.
    for (const QString& t : expected)
        ddl(QStringLiteral("ALTER TRIGGER \"%1\" INACTIVE").arg(t));
    EXPECT_EQ(scalar(QStringLiteral(
                  "SELECT COUNT(*) FROM RDB$TRIGGERS WHERE RDB$SYSTEM_FLAG = 0 AND RDB$TRIGGER_INACTIVE = 0")),
              QStringLiteral("0"));
    for (const QString& t : expected)
        ddl(QStringLiteral("ALTER TRIGGER \"%1\" ACTIVE").arg(t));
    EXPECT_EQ(scalar(QStringLiteral(
                  "SELECT COUNT(*) FROM RDB$TRIGGERS WHERE RDB$SYSTEM_FLAG = 0 AND RDB$TRIGGER_INACTIVE = 1")),
              QStringLiteral("0"));
}

TEST_P(DataSetObjects, TheMigrationsIndexesCanBeSwitchedOffAndOn)
{
    // Each index must exist and must not back a constraint, then survive being switched off and
    // on.
    for (const QString& index : words(migrationIndexes)) {
        EXPECT_EQ(scalar(QStringLiteral(
                             "SELECT COUNT(*) FROM RDB$INDICES I WHERE I.RDB$INDEX_NAME='%1' AND NOT EXISTS "
                             "(SELECT 1 FROM RDB$RELATION_CONSTRAINTS C WHERE C.RDB$INDEX_NAME = I.RDB$INDEX_NAME)")
                             .arg(index)),
                  QStringLiteral("1"))
            << index.toStdString();
        ddl(QStringLiteral("ALTER INDEX \"%1\" INACTIVE").arg(index));
        ddl(QStringLiteral("ALTER INDEX \"%1\" ACTIVE").arg(index));
    }
}

TEST_P(DataSetObjects, HoldsExactlyTheMigrationsForeignKeysAndTheyCanBeDroppedAndRecreated)
{
    const QStringList expected = expectedForeignKeys();
    // The spec gives 169 keys for General and 202 for Medical, and the catalogue must match them
    // exactly.
    EXPECT_EQ(expected.size(), GetParam() == DataSetVariant::General ? 169 : 202);
    EXPECT_EQ(foreignKeysInDatabase(), expected);

    // The migration's two passes, in its order (table name, then constraint name).
    std::vector<const ForeignKeySpec*> keys;
    for (const ForeignKeySpec& fk : foreignKeys)
        if (hasKey(fk, GetParam()))
            keys.push_back(&fk);
    // Drops and re-creates in the migration's order: by table name, then by constraint name.
    std::sort(keys.begin(), keys.end(), [](const ForeignKeySpec* a, const ForeignKeySpec* b) {
        return std::make_pair(QString::fromLatin1(a->table), QString::fromLatin1(a->name)) <
               std::make_pair(QString::fromLatin1(b->table), QString::fromLatin1(b->name));
    });
    for (const ForeignKeySpec* fk : keys)
        ddl(QStringLiteral("ALTER TABLE \"%1\" DROP CONSTRAINT \"%2\"")
                .arg(QString::fromLatin1(fk->table), QString::fromLatin1(fk->name)));
    // After the drop pass no foreign key may remain. After re-creation the catalogue must equal
    // the expected list again, rules included.
    EXPECT_TRUE(foreignKeysInDatabase().isEmpty());
    for (const ForeignKeySpec* fk : keys)
        ddl(createStatement(*fk));
    EXPECT_EQ(foreignKeysInDatabase(), expected);
}

// Each variant's tests are named after `dbschema::variantName` of the parameter.
INSTANTIATE_TEST_SUITE_P(Variants, DataSetObjects, ::testing::Values(DataSetVariant::General, DataSetVariant::Medical),
                         [](const auto& p) { return dbschema::variantName(p.param).toStdString(); });

} // namespace
