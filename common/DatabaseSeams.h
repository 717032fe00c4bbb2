#pragma once

namespace fb {
class Database;
class Transaction;
} // namespace fb

// The common library reaches the databases only through the data module, which sits a
// level higher. The data module installs itself here when it is created and removes
// itself when it is destroyed; tests of the common library install a double.
class IDatabaseSeams {
public:
    virtual ~IDatabaseSeams() = default;

    // The system database and its default transaction.
    virtual fb::Database& defDatabase() = 0;       // IBDatabaseDEF
    virtual fb::Transaction& defTransaction() = 0; // IBTransactionDEF
    // The data set's database, its default transaction and its snapshot transaction.
    virtual fb::Database& datDatabase() = 0;               // IBDatabaseDAT
    virtual fb::Transaction& datTransaction() = 0;         // IBTransactionDAT
    virtual fb::Transaction& datSnapshotTransaction() = 0; // IBTransactionDATSS
};

// The installed data module, or nullptr while there is none.
IDatabaseSeams* databaseSeams();
void installDatabaseSeams(IDatabaseSeams* links);
