#pragma once

#include "common/DataModuleLinks.h"
#include "platform/firebird/Database.h"
#include "platform/firebird/Transaction.h"
#include "testkit/FbTest.h"
#include "testkit/TempDir.h"

// A data set's database in a temporary folder, reached through a stand-in of the data
// module as the common library sees it.
struct SettingsDb : IDataModuleLinks {
    testkit::TempDir dir;
    fb::Database def, dat;
    fb::Transaction defTr, datTr, datSs;

    SettingsDb()
    {
        const QString name = dir.file(QStringLiteral("vsacc2.fdb"));
        dat.setDatabaseName(name);
        dat.params() = testkit::sysdbaParams();
        dat.createDatabase();
        for (const char* ddl : {
                 "CREATE TABLE ACCREG (AGROUP VARCHAR(40) NOT NULL, ACODE VARCHAR(40) NOT NULL, ATYPE VARCHAR(10), "
                 "ATEXT VARCHAR(1024), CONSTRAINT PK_ACCREG PRIMARY KEY (AGROUP, ACODE))",
                 "CREATE TABLE ACCREG_BLOB_BINARY (FGROUP VARCHAR(40) NOT NULL, FKEY VARCHAR(40) NOT NULL, "
                 "FTYPE VARCHAR(10), FVALUE BLOB SUB_TYPE BINARY, CONSTRAINT PK_ACCREG_BLOB_BINARY PRIMARY KEY (FGROUP, FKEY))",
                 "CREATE TABLE MSD_HOUKOKU (MDGROUP VARCHAR(40) NOT NULL, MDCODE VARCHAR(40) NOT NULL, MDTYPE VARCHAR(10), "
                 "MDTEXT1 VARCHAR(1024), CONSTRAINT PK_MSD_HOUKOKU PRIMARY KEY (MDGROUP, MDCODE))"})
            dat.executeImmediate(QString::fromUtf8(ddl));
        datTr.setDefaultDatabase(&dat);
        datTr.params() = QStringList{QStringLiteral("read_committed"), QStringLiteral("rec_version"), QStringLiteral("nowait")};
        datSs.setDefaultDatabase(&dat);
        datSs.params() = QStringList{QStringLiteral("concurrency"), QStringLiteral("nowait")};
        setDataModuleLinks(this);
    }
    ~SettingsDb() override
    {
        setDataModuleLinks(nullptr);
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
