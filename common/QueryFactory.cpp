/*
 * Builds fb::Query and fb::Sql objects through one template, so both factories pick the database
 * and transaction the same way and both answer nullptr on failure.
 */
#include "common/QueryFactory.h"

#include "common/DatabaseSeams.h"
#include "platform/firebird/Statement.h"

namespace {

template <class T>
std::unique_ptr<T> newStatement(const QString& dataBase, bool snapshot)
{
    IDatabaseSeams* dm = databaseSeams();
    if (!dm)
        return nullptr;
    try {
        // The comparison is exact and case-sensitive, so only the text "ACCDEF" reaches the system
        // database; every other name goes to the data set's database.
        if (dataBase == QStringLiteral("ACCDEF"))
            return std::make_unique<T>(&dm->defDatabase(), &dm->defTransaction());
        return std::make_unique<T>(&dm->datDatabase(),
                                   snapshot ? &dm->datSnapshotTransaction() : &dm->datTransaction());
    } catch (const std::exception&) {
        return nullptr;
    }
}

} // namespace

std::unique_ptr<fb::Query> fnNewQuery(const QString& ADataBase, bool ASnapshot)
{
    return newStatement<fb::Query>(ADataBase, ASnapshot);
}

std::unique_ptr<fb::Sql> fnNewSql(const QString& ADataBase, bool ASnapshot)
{
    return newStatement<fb::Sql>(ADataBase, ASnapshot);
}
