#pragma once

#include "db/SqlScript.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace fb {
class Database;
}

namespace dbschema {

// The three kinds of database of the system: the system database (operators, data lists,
// system settings, eras), one data-set database per data set (the previous-year database
// has the same schema) and the file-transfer database "vsfileman.fdb".
enum class DatabaseKind { System, DataSet, FileMan };

// A data-set database differs by data kind in its foreign keys and triggers: corporations
// and individuals (data kinds 1 and 2) have one set, medical corporations (3) the other.
enum class DataSetVariant { General, Medical };

// The variant of a data kind (ACCDEF1.DATATYPE): 3 is medical, every other kind general.
DataSetVariant variantForDataKind(int dataKind);

// The balance engine's procedures (the trial balances the engine reads) come in one set per
// engine variant: the medical set for a medical corporation that keeps the medical code kind
// (data kind 3 with code kind 1), the general set for every other data set. The set's
// scripts lie in "dataset/engine-general" and "dataset/engine-medical", after the work both
// share in "dataset/engine-shared".
enum class EngineVariant { General, Medical };

EngineVariant engineVariantFor(int dataKind, int codeKind);
// The set a new database of the data-set variant gets when none is named: medical for the
// medical variant (whose data sets keep code kind 1 when they are created), else general.
EngineVariant defaultEngineVariant(DataSetVariant variant);
// "engine-general", "engine-medical"; nullopt for another name (letter case ignored).
QString engineVariantName(EngineVariant engine);
std::optional<EngineVariant> engineVariantFromName(const QString& name);

// "system", "dataset", "fileman" and back; nullopt for another name (letter case ignored).
QString kindName(DatabaseKind kind);
std::optional<DatabaseKind> kindFromName(const QString& name);
QString variantName(DataSetVariant variant);
std::optional<DataSetVariant> variantFromName(const QString& name);

struct CreateOptions {
    QString user = QStringLiteral("SYSDBA");
    QString password = QStringLiteral("masterkey");   // the embedded engine accepts any
    DataSetVariant variant = DataSetVariant::General; // data-set databases only
    // The engine's procedure set of a data-set database; none named: the variant's default.
    std::optional<EngineVariant> engine;
    int pageSize = 16384; // the page size the system's restores use
};

// Creates databases of the system from the schema scripts that the library carries.
class DatabaseCreator {
public:
    // The scripts that build a database of the kind, in the order they run: resource names
    // such as ":/db/system/10_operators.sql".
    // A data-set database runs the common scripts, then its variant's, then its engine
    // set's (the variant's default when none is named).
    static QStringList scripts(DatabaseKind kind, DataSetVariant variant = DataSetVariant::General,
                               std::optional<EngineVariant> engine = std::nullopt);
    // The scripts of one engine procedure set.
    static QStringList engineScripts(EngineVariant engine);

    // Creates the database `name` (a local path: the embedded engine; "host/port:path": a
    // Firebird server) with dialect 3 and character set UTF8, and builds the kind's schema.
    // The file must not exist yet. On failure nothing is left behind: a half-built
    // database is dropped again, and the error is raised (fb::Error when the file cannot be
    // created, SchemaError when a script fails).
    static void create(DatabaseKind kind, const QString& name, const CreateOptions& options = {});

    // The same with an explicit list of script files (resource names or file paths).
    static void createFromScripts(const QString& name, const QStringList& scriptFiles,
                                  const CreateOptions& options = {});

    // Runs script files, or one script's text, on a connected database: statement by
    // statement, each committed at once. A refused statement raises SchemaError with the
    // script's name and the statement's line; the statements before it stay.
    static void runScripts(fb::Database& db, const QStringList& scriptFiles);
    // Installs (or replaces) an engine procedure set on an existing, connected data-set
    // database, such as one created before the set existed or of another code kind. The
    // set's objects are created or altered in place; SchemaError as runScripts.
    static void installEngineProcedures(fb::Database& db, EngineVariant engine);
    static void runScript(fb::Database& db, const QString& scriptName, const QString& text);
};

} // namespace dbschema
