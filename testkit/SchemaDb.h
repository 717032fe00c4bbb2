#pragma once

#include "db/DatabaseCreator.h"

#include <QString>

namespace testkit {

// A database of the kind with the schema of db/, ready to use. Building a data-set
// database takes seconds, so each kind is built once per version of the schema scripts
// (under VELMAR_BINARY_DIR/db-templates, guarded by a lock file, shared by every test
// program and run) and tests get a copy of that file.
// A data-set database gets the engine procedure set named, or its variant's default.
QString schemaTemplate(dbschema::DatabaseKind kind,
                       dbschema::DataSetVariant variant = dbschema::DataSetVariant::General,
                       std::optional<dbschema::EngineVariant> engine = std::nullopt);

// Copies the kind's template to `path` (which must not exist) for the test to use.
void copySchemaDatabase(const QString& path, dbschema::DatabaseKind kind,
                        dbschema::DataSetVariant variant = dbschema::DataSetVariant::General,
                        std::optional<dbschema::EngineVariant> engine = std::nullopt);

} // namespace testkit
