/*
 * Builds Firebird databases from SQL scripts stored as Qt resources, and converts between data
 * kinds, names and the kind, variant and engine enums. scripts() assembles a kind's list by
 * joining folders whose files sort by name. create passes that list to createFromScripts, which
 * reads every text, creates the file with asynchronous writes, runs each script through runScript,
 * and reconnects with synchronous writes. runScript splits a text with splitScript and executes
 * each statement. Any failure during the build drops the half-built database and rethrows, while
 * runScripts and installEngineProcedures work on an already connected database without dropping
 * anything.
 */
#include "db/DatabaseCreator.h"

#include "platform/firebird/Database.h"
#include "platform/firebird/Error.h"

#include <QDir>
#include <QFile>

namespace dbschema {

namespace {

// QDir::Files lists only files, so a parent folder such as ":/db/dataset" never picks up its
// subfolders' scripts. A folder that does not exist or holds no .sql file contributes nothing.
QStringList scriptsIn(const QString& folder)
{
    // Scripts run in the order of their names (10_..., 20_..., ...).
    const QStringList names = QDir(folder).entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
    QStringList paths;
    for (const QString& name : names)
        paths << folder + QLatin1Char('/') + name;
    return paths;
}

QString readScript(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw SchemaError(path, 0, QString(), QStringLiteral("cannot read the script: ") + file.errorString());
    return QString::fromUtf8(file.readAll());
}

} // namespace

DataSetVariant variantForDataKind(int dataKind)
{
    return dataKind == 3 ? DataSetVariant::Medical : DataSetVariant::General;
}

EngineVariant engineVariantFor(int dataKind, int codeKind)
{
    // Both conditions are needed: (3, 1) gives Medical, but (3, 2) and (1, 1) give General.
    return dataKind == 3 && codeKind == 1 ? EngineVariant::Medical : EngineVariant::General;
}

EngineVariant defaultEngineVariant(DataSetVariant variant)
{
    return variant == DataSetVariant::Medical ? EngineVariant::Medical : EngineVariant::General;
}

QString engineVariantName(EngineVariant engine)
{
    return engine == EngineVariant::Medical ? QStringLiteral("engine-medical") : QStringLiteral("engine-general");
}

// Compares against the full names with letter case ignored, so "ENGINE-medical" matches Medical
// while "general" matches nothing.
std::optional<EngineVariant> engineVariantFromName(const QString& name)
{
    for (EngineVariant engine : {EngineVariant::General, EngineVariant::Medical})
        if (name.compare(engineVariantName(engine), Qt::CaseInsensitive) == 0)
            return engine;
    return std::nullopt;
}

QString kindName(DatabaseKind kind)
{
    switch (kind) {
    case DatabaseKind::System: return QStringLiteral("system");
    case DatabaseKind::DataSet: return QStringLiteral("dataset");
    case DatabaseKind::FileMan: return QStringLiteral("fileman");
    }
    // Reached only for a value outside the three enumerators, and returns an empty name.
    return QString();
}

std::optional<DatabaseKind> kindFromName(const QString& name)
{
    for (DatabaseKind kind : {DatabaseKind::System, DatabaseKind::DataSet, DatabaseKind::FileMan})
        if (name.compare(kindName(kind), Qt::CaseInsensitive) == 0)
            return kind;
    return std::nullopt;
}

QString variantName(DataSetVariant variant)
{
    return variant == DataSetVariant::Medical ? QStringLiteral("medical") : QStringLiteral("general");
}

std::optional<DataSetVariant> variantFromName(const QString& name)
{
    for (DataSetVariant variant : {DataSetVariant::General, DataSetVariant::Medical})
        if (name.compare(variantName(variant), Qt::CaseInsensitive) == 0)
            return variant;
    return std::nullopt;
}

QStringList DatabaseCreator::engineScripts(EngineVariant engine)
{
    // The trial-balance work both sets share, then the set's own procedures.
    return scriptsIn(QStringLiteral(":/db/dataset/engine-shared")) +
           scriptsIn(QStringLiteral(":/db/dataset/") + engineVariantName(engine));
}

// For example, a medical data set with no engine named runs ":/db/dataset", then
// ":/db/dataset/medical", then "engine-shared", then "engine-medical". The System and FileMan
// kinds ignore variant and engine.
QStringList DatabaseCreator::scripts(DatabaseKind kind, DataSetVariant variant, std::optional<EngineVariant> engine)
{
    switch (kind) {
    case DatabaseKind::System: return scriptsIn(QStringLiteral(":/db/system"));
    case DatabaseKind::DataSet:
        return scriptsIn(QStringLiteral(":/db/dataset")) +
               scriptsIn(QStringLiteral(":/db/dataset/") + variantName(variant)) +
               engineScripts(engine.value_or(defaultEngineVariant(variant)));
    case DatabaseKind::FileMan: return scriptsIn(QStringLiteral(":/db/fileman"));
    }
    return {};
}

void DatabaseCreator::create(DatabaseKind kind, const QString& name, const CreateOptions& options)
{
    createFromScripts(name, scripts(kind, options.variant, options.engine), options);
}

void DatabaseCreator::createFromScripts(const QString& name, const QStringList& scriptFiles,
                                        const CreateOptions& options)
{
    // Read every script before the file exists, so that a missing script creates nothing.
    std::vector<std::pair<QString, QString>> texts;
    for (const QString& path : scriptFiles)
        texts.emplace_back(path, readScript(path));

    fb::Database db;
    db.setDatabaseName(name);
    db.setSqlDialect(3);
    const QStringList params = {QStringLiteral("user_name=") + options.user,
                                QStringLiteral("password=") + options.password, QStringLiteral("lc_ctype=UTF8")};
    // The schema is built with the file written asynchronously (hundreds of statements,
    // each committed at once, would otherwise each wait for the disk), and the database
    // is switched to synchronous writes, the engine's default, once it is complete.
    db.params() = params + QStringList{QStringLiteral("force_write=0")};
    // Creation happens outside the try, so a failure here, such as an existing file, throws
    // fb::Error without any drop, and the existing file is left as it was.
    db.createDatabase(options.pageSize, QStringLiteral("UTF8"));
    try {
        for (const auto& [path, text] : texts)
            runScript(db, path, text);
        // The write mode is a connection parameter, so the new setting is applied by detaching and
        // attaching again with force_write=1.
        db.disconnect();
        db.params() = params + QStringList{QStringLiteral("force_write=1")};
        db.connect();
    } catch (...) {
        try {
            if (!db.connected())
                db.connect();
            db.dropDatabase();
        } catch (const fb::Error&) {
            // The first error is the one to report; a file that cannot be dropped stays.
        }
        // Rethrows the original exception, not any error from the drop.
        throw;
    }
    db.disconnect();
}

void DatabaseCreator::runScripts(fb::Database& db, const QStringList& scriptFiles)
{
    for (const QString& path : scriptFiles)
        runScript(db, path, readScript(path));
}

void DatabaseCreator::installEngineProcedures(fb::Database& db, EngineVariant engine)
{
    runScripts(db, engineScripts(engine));
}

// Statements run one at a time in script order, so those before a refused one have already been
// executed when the error is raised.
void DatabaseCreator::runScript(fb::Database& db, const QString& scriptName, const QString& text)
{
    for (const ScriptStatement& statement : splitScript(text, scriptName)) {
        try {
            db.executeImmediate(statement.text);
        } catch (const fb::Error& e) {
            // The error keeps the statement's starting line and only its first line of text,
            // trimmed, together with the engine's message.
            throw SchemaError(scriptName, statement.line, statement.text.section(QLatin1Char('\n'), 0, 0).trimmed(),
                              e.text());
        }
    }
}

} // namespace dbschema
