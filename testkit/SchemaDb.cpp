/*
 * Builds one schema database file per kind, variant and engine set, keyed by a hash of its
 * scripts, and hands out copies of it. schemaTemplate hashes every script's path and contents,
 * takes a lock file next to the template, builds under a side name and renames it into place, then
 * removes templates with the same prefix and another hash. The lock is released only when
 * schemaTemplate returns, so a process waiting on it finds the finished file. copySchemaDatabase
 * copies the path schemaTemplate returns.
 */
#include "testkit/SchemaDb.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLockFile>

#include <stdexcept>

namespace testkit {

QString schemaTemplate(dbschema::DatabaseKind kind, dbschema::DataSetVariant variant,
                       std::optional<dbschema::EngineVariant> engine)
{
    const QStringList scripts = dbschema::DatabaseCreator::scripts(kind, variant, engine);
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const QString& script : scripts) {
        QFile file(script);
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error("cannot read the schema script " + script.toStdString());
        // The path goes into the hash along with the contents, so a renamed, added or reordered
        // script also gives a new template.
        hash.addData(script.toUtf8());
        hash.addData(file.readAll());
    }
    QString dir = qEnvironmentVariable("VELMAR_BINARY_DIR");
    if (dir.isEmpty())
        dir = QDir::tempPath();
    dir += QStringLiteral("/db-templates");
    QDir().mkpath(dir);
    // Each kind, variant and engine set has a template of its own.
    QString prefix = dbschema::kindName(kind) + QLatin1Char('-') + dbschema::variantName(variant) + QLatin1Char('-');
    // Only a data-set name carries the engine set; for other kinds the engine is not part of the
    // name.
    if (kind == dbschema::DatabaseKind::DataSet)
        prefix +=
            dbschema::engineVariantName(engine.value_or(dbschema::defaultEngineVariant(variant))) + QLatin1Char('-');
    // Only the first 16 hex digits (8 bytes) of the SHA-1 are kept in the name.
    const QString base = dir + QLatin1Char('/') + prefix + QString::fromLatin1(hash.result().toHex().left(16));
    QLockFile lock(base + QStringLiteral(".lock"));
    lock.setStaleLockTime(0); // a lock left by a process that died is taken over
    if (!lock.lock())
        throw std::runtime_error("cannot lock the database template " + base.toStdString());
    const QString path = base + QStringLiteral(".fdb");
    // This check runs under the lock, so only one process builds a given template while the others
    // wait.
    if (!QFile::exists(path)) {
        // Building under a side name means a build killed half way never leaves a partial file
        // under the final name. The side file such a build left is removed first.
        const QString building = base + QStringLiteral(".building.fdb");
        QFile::remove(building);
        dbschema::CreateOptions options;
        options.variant = variant;
        options.engine = engine;
        dbschema::DatabaseCreator::create(kind, building, options);
        if (!QFile::rename(building, path))
            throw std::runtime_error("cannot store the database template " + path.toStdString());
        // Templates of earlier versions of the scripts are of no more use.
        for (const QString& old : QDir(dir).entryList({prefix + QStringLiteral("*.fdb")}, QDir::Files))
            if (dir + QLatin1Char('/') + old != path)
                QFile::remove(dir + QLatin1Char('/') + old);
    }
    return path;
}

void copySchemaDatabase(const QString& path, dbschema::DatabaseKind kind, dbschema::DataSetVariant variant,
                        std::optional<dbschema::EngineVariant> engine)
{
    // QFile::copy does not overwrite, so an existing file at path ends in the exception.
    if (!QFile::copy(schemaTemplate(kind, variant, engine), path))
        throw std::runtime_error("cannot copy the database template to " + path.toStdString());
    // The copy gets owner read and write only, whatever bits the template carries.
    QFile(path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

} // namespace testkit
