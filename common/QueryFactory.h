#pragma once

#include <QString>

#include <memory>

namespace fb {
class Query;
class Sql;
} // namespace fb

// New queries and statements already bound to the data module's connections, for code
// outside the data module. "ACCDEF" gives the system database with its default
// transaction; any other name (callers pass "ACCDAT") the data set's database with its
// default transaction, or with its snapshot transaction when ASnapshot is set. The SQL
// text is empty. The caller owns the result; nullptr when it cannot be created (no data
// module exists).
std::unique_ptr<fb::Query> fnNewQuery(const QString& ADataBase, bool ASnapshot = false);
std::unique_ptr<fb::Sql> fnNewSql(const QString& ADataBase, bool ASnapshot = false);
