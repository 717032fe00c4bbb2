/*
 * Copies the data set schema into a temporary folder, connects to it as SYSDBA and sets up the
 * data module's two transactions on it, then installs itself as the database seams until
 * destroyed. The seams are removed before the rollback and disconnect, and the definition database
 * and defTr are handed out without ever being connected here.
 */
#pragma once

#include "common/DatabaseSeams.h"
#include "platform/firebird/Database.h"
#include "platform/firebird/Transaction.h"
#include "testkit/FbTest.h"
#include "testkit/SchemaDb.h"
#include "testkit/TempDir.h"

// A data set's database (the schema of db/) in a temporary folder, reached through a
// stand-in of the data module as the common library sees it.
struct SettingsDb : IDatabaseSeams {
    testkit::TempDir dir;
    fb::Database def, dat;
    fb::Transaction defTr, datTr, datSs;

    SettingsDb()
    {
        const QString name = dir.file(QStringLiteral("vsacc2.fdb"));
        dat.setDatabaseName(name);
        testkit::copySchemaDatabase(name, dbschema::DatabaseKind::DataSet);
        dat.params() = testkit::sysdbaParams();
        dat.connect();
        datTr.setDefaultDatabase(&dat);
        datTr.params() =
            QStringList{QStringLiteral("read_committed"), QStringLiteral("rec_version"), QStringLiteral("nowait")};
        datSs.setDefaultDatabase(&dat);
        // Concurrency isolation gives datSs one stable view of the data, while datTr sees each
        // committed change; with nowait, both fail at once on a lock conflict instead of waiting.
        datSs.params() = QStringList{QStringLiteral("concurrency"), QStringLiteral("nowait")};
        installDatabaseSeams(this);
    }
    ~SettingsDb() override
    {
        installDatabaseSeams(nullptr);
        if (datTr.inTransaction())
            datTr.rollback();
        dat.disconnect();
    }

    fb::Database& defDatabase() override { return def; }
    fb::Transaction& defTransaction() override { return defTr; }
    fb::Database& datDatabase() override { return dat; }
    fb::Transaction& datTransaction() override { return datTr; }
    fb::Transaction& datSnapshotTransaction() override { return datSs; }
};
