#pragma once

#include "testkit/SchemaDb.h"

#include <QString>

// Databases of the data module's tests, copied from the schema of db/ into `path` (a
// local path; a server test's folder is one the server reads too).
namespace testdb {

inline void createSystem(const QString& path) { testkit::copySchemaDatabase(path, dbschema::DatabaseKind::System); }

inline void createDataSet(const QString& path) { testkit::copySchemaDatabase(path, dbschema::DatabaseKind::DataSet); }

inline void createFileMan(const QString& path) { testkit::copySchemaDatabase(path, dbschema::DatabaseKind::FileMan); }

} // namespace testdb
