#pragma once

#include "DataModuleDoubles.h"

#include "common/AccInf.h"
#include "common/AppTerminate.h"
#include "common/ConsumptionTax.h"
#include "common/ProcessValues.h"
#include "common/SystemDef.h"
#include "data/BalanceEngineSeams.h"
#include "data/DataModule.h"
#include "testkit/SchemaDb.h"
#include "testkit/ScriptedMessages.h"
#include "testkit/TempDir.h"

#include <QDir>

#include <gtest/gtest.h>

// The balance engine's set-up as the data module calls it: the calls are recorded.
struct RecordingEngine : IBalanceEngineSeams {
    QStringList calls; // "layout medical" / "funds general" ...
    void pcSetLayoutTables(bool AMedical) override
    {
        calls << QStringLiteral("layout ") + (AMedical ? QStringLiteral("medical") : QStringLiteral("general"));
    }
    void SetSikinguriRecord(bool AMedical) override
    {
        calls << QStringLiteral("funds ") + (AMedical ? QStringLiteral("medical") : QStringLiteral("general"));
    }
};

// A data module with a system database and one data-set database built from the schema
// of db/, the data set connected stand-alone. Rows are added with exec(), each statement
// in a transaction of its own through a second attachment, as another program would.
class DataSetFixture : public ::testing::Test {
protected:
    void SetUp() override { setUpWith(dbschema::DataSetVariant::General); }

    void setUpWith(dbschema::DataSetVariant variant)
    {
        resetProcessValues();
        resetSystemDef();
        resetAccInf();
        resetConsumptionTax();
        resetDataModule();
        installBalanceEngineSeams(&engine);
        setTerminateApplicationHandler([this] { ++terminations; });
        SystemDef.IBPATHDEF = dir.file(QStringLiteral("def"));
        SystemDef.LOG = dir.file(QStringLiteral("log"));
        dataDir = dir.file(QStringLiteral("data/01"));
        for (const QString& d : {SystemDef.IBPATHDEF, SystemDef.LOG, dataDir})
            QDir().mkpath(d);
        testkit::copySchemaDatabase(SystemDef.IBPATHDEF + QStringLiteral("/vsaccdef2.fdb"),
                                    dbschema::DatabaseKind::System);
        testkit::copySchemaDatabase(dataDir + QStringLiteral("/vsacc2.fdb"), dbschema::DatabaseKind::DataSet, variant);
        SystemDef.IBPATHDAT = dataDir;
        SystemDef.IBUSER = QStringLiteral("SYSDBA");
        SystemDef.PASWORD = QStringLiteral("masterkey");
        SystemDef.OPCODE = 10003;
        ASSERT_TRUE(DM->fnAccDefConnected(QString(), true));
        ASSERT_TRUE(DM->fnAccDatConnected(QString(), dataDir, false));
        other.setDatabaseName(dataDir + QStringLiteral("/vsacc2.fdb"));
        other.params() << QStringLiteral("user_name=SYSDBA") << QStringLiteral("lc_ctype=UTF8");
        other.connect();
        otherDef.setDatabaseName(SystemDef.IBPATHDEF + QStringLiteral("/vsaccdef2.fdb"));
        otherDef.params() << QStringLiteral("user_name=SYSDBA") << QStringLiteral("lc_ctype=UTF8");
        otherDef.connect();
    }

    void TearDown() override
    {
        other.disconnect();
        otherDef.disconnect();
        delete DM;
        DM = nullptr;
        setTerminateApplicationHandler(nullptr);
        installBalanceEngineSeams(nullptr);
        resetConsumptionTax();
        resetAccInf();
        resetProcessValues();
        resetSystemDef();
    }

    // Statements on the data set / the system database, each committed at once.
    void exec(const QString& sql) { other.executeImmediate(sql); }
    void execDef(const QString& sql) { otherDef.executeImmediate(sql); }

    // A small ledger of two branches: 01 (business kind 8, keeps departments) and 02
    // (kind 4); accounts K100, K200 (with sub-account H1), K500 and K900 (the
    // carried-forward earnings); department 10.
    //   Balances (KAMOKU_SZ): 01/K100/ /10, 01/K500, 01/K900 (past balance 1000),
    //     02/K200/H1 (past balance 500, opening without tax -300), 02/K500/ /10.
    //   Monthly sums: 01/K100/ /10 period 5 debit -50.
    //   Journal: entry 1 (01, period 5) K100/10 to K900; entry 2 (02, period 5) K200/H1
    //     to K500/10; entry 3 (01, period 20) K500 to K900; entry 4 deleted (01) and
    //     entry 5 replaced (02) like entries 1 and 2. SIWAKECOUNT 2 for 01, 1 for 02.
    //   Previous years: KAKOSIWAKE1 one deleted line (01) and one valid line (02).
    //   Fixed assets: 01/K100 and 02/K200.
    void seedLedger()
    {
        const char* statements[] = {
            "INSERT INTO SISETUMST (SCODE, SNAME, BUMEX, MB_JIGYOU) VALUES ('01', 'A', 1, 8)",
            "INSERT INTO SISETUMST (SCODE, SNAME, BUMEX, MB_JIGYOU) VALUES ('02', 'B', 0, 4)",
            "INSERT INTO BUMONMST (BCODE, BNAME) VALUES (' ', '')",
            "INSERT INTO BUMONMST (BCODE, BNAME) VALUES ('10', 'D10')",
            "INSERT INTO KAMOKUMST (KCODE, USERCODE, KNAME) VALUES ('K100', '100', 'A100')",
            "INSERT INTO KAMOKUMST (KCODE, USERCODE, KNAME) VALUES ('K200', '200', 'A200')",
            "INSERT INTO KAMOKUMST (KCODE, USERCODE, KNAME) VALUES ('K500', '500', 'A500')",
            "INSERT INTO KAMOKUMST (KCODE, USERCODE, KNAME) VALUES ('K900', '900', 'A900')",
            "INSERT INTO HOJOMST (KCODE, HCODE) VALUES ('K100', ' ')",
            "INSERT INTO HOJOMST (KCODE, HCODE) VALUES ('K200', ' ')",
            "INSERT INTO HOJOMST (KCODE, HCODE) VALUES ('K200', 'H1')",
            "INSERT INTO HOJOMST (KCODE, HCODE) VALUES ('K500', ' ')",
            "INSERT INTO HOJOMST (KCODE, HCODE) VALUES ('K900', ' ')",
            "INSERT INTO KAMOKU_SZ (SCODE, KCODE, HCODE, BCODE) VALUES ('01', 'K100', ' ', '10')",
            "INSERT INTO KAMOKU_SZ (SCODE, KCODE, HCODE, BCODE) VALUES ('01', 'K500', ' ', ' ')",
            "INSERT INTO KAMOKU_SZ (SCODE, KCODE, HCODE, BCODE, KAKOZAN) VALUES ('01', 'K900', ' ', ' ', 1000)",
            "INSERT INTO KAMOKU_SZ (SCODE, KCODE, HCODE, BCODE, KAKOZAN, KISHU_NUKI) "
            "VALUES ('02', 'K200', 'H1', ' ', 500, -300)",
            "INSERT INTO KAMOKU_SZ (SCODE, KCODE, HCODE, BCODE) VALUES ('02', 'K500', ' ', '10')",
            "INSERT INTO SIWAKE (REC, SWKREC, TAISHAKU, DELFLG, MNUM, SCODE, KCODE, HCODE, BCODE) "
            "VALUES (1, 1, 1, 0, 5, '01', 'K100', ' ', '10')",
            "INSERT INTO SIWAKE (REC, SWKREC, TAISHAKU, DELFLG, MNUM, SCODE, KCODE, HCODE, BCODE) "
            "VALUES (2, 1, 2, 0, 5, '01', 'K900', ' ', ' ')",
            "INSERT INTO SIWAKE (REC, SWKREC, TAISHAKU, DELFLG, MNUM, SCODE, KCODE, HCODE, BCODE) "
            "VALUES (3, 2, 1, 0, 5, '02', 'K200', 'H1', ' ')",
            "INSERT INTO SIWAKE (REC, SWKREC, TAISHAKU, DELFLG, MNUM, SCODE, KCODE, HCODE, BCODE) "
            "VALUES (4, 2, 2, 0, 5, '02', 'K500', ' ', '10')",
            "INSERT INTO SIWAKE (REC, SWKREC, TAISHAKU, DELFLG, MNUM, SCODE, KCODE, HCODE, BCODE) "
            "VALUES (5, 3, 1, 0, 20, '01', 'K500', ' ', ' ')",
            "INSERT INTO SIWAKE (REC, SWKREC, TAISHAKU, DELFLG, MNUM, SCODE, KCODE, HCODE, BCODE) "
            "VALUES (6, 3, 2, 0, 20, '01', 'K900', ' ', ' ')",
            "INSERT INTO SIWAKE (REC, SWKREC, TAISHAKU, DELFLG, MNUM, SCODE, KCODE, HCODE, BCODE) "
            "VALUES (7, 4, 1, 1, 5, '01', 'K100', ' ', '10')",
            "INSERT INTO SIWAKE (REC, SWKREC, TAISHAKU, DELFLG, MNUM, SCODE, KCODE, HCODE, BCODE) "
            "VALUES (8, 4, 2, 1, 5, '01', 'K900', ' ', ' ')",
            "INSERT INTO SIWAKE (REC, SWKREC, TAISHAKU, DELFLG, MNUM, SCODE, KCODE, HCODE, BCODE) "
            "VALUES (9, 5, 1, 2, 5, '02', 'K200', 'H1', ' ')",
            "INSERT INTO SIWAKE (REC, SWKREC, TAISHAKU, DELFLG, MNUM, SCODE, KCODE, HCODE, BCODE) "
            "VALUES (10, 5, 2, 2, 5, '02', 'K500', ' ', '10')",
            "UPDATE SISETUMST SET SIWAKECOUNT = 2 WHERE SCODE = '01'",
            "UPDATE SISETUMST SET SIWAKECOUNT = 1 WHERE SCODE = '02'",
            "UPDATE KAMOKU_MS SET KAR_NUK = 0, KAS_NUK = 0",
            "UPDATE KAMOKU_MS SET KAR_NUK = -50 WHERE SCODE = '01' AND KCODE = 'K100' AND MNUM = 5",
            "INSERT INTO KAKOSIWAKE1 (REC, SWKREC, TAISHAKU, DELFLG, MNUM, SCODE, KCODE, HCODE, BCODE) "
            "VALUES (1, 1, 1, 1, 3, '01', 'K100', ' ', '10')",
            "INSERT INTO KAKOSIWAKE1 (REC, SWKREC, TAISHAKU, DELFLG, MNUM, SCODE, KCODE, HCODE, BCODE) "
            "VALUES (2, 2, 1, 0, 3, '02', 'K200', 'H1', ' ')",
            "INSERT INTO KS_SISAN (REC, SCODE, KCODE) VALUES (1, '01', 'K100')",
            "INSERT INTO KS_SISAN (REC, SCODE, KCODE, HCODE) VALUES (2, '02', 'K200', 'H1')",
        };
        for (const char* s : statements)
            exec(QString::fromUtf8(s));
    }

    testkit::TempDir dir;
    doubles::Installed fakes;
    RecordingEngine engine;
    testkit::ScriptedMessages messages;
    QString dataDir;
    fb::Database other, otherDef;
    int terminations = 0;
};
