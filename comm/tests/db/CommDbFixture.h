/*
 * Gives each database test a fresh stand-alone installation in a temporary tree. SetUp clears the
 * process-wide settings, points the system-database path into that tree, copies a schema database
 * there and connects the data module to it, then opens a second connection of the test's own.
 * Tests seed and inspect the system database with execDef and rowsDef on that second connection,
 * and make and query data sets with dataSet, execData and rowsData. TearDown closes the test's
 * connection before deleting the data module, then resets the same globals.
 */
#pragma once

#include "comm/DataTusinForm.h"
#include "common/AccInf.h"
#include "common/AppInfo.h"
#include "common/AppTerminate.h"
#include "common/ConstantTables.h"
#include "common/ProcessValues.h"
#include "common/SystemDef.h"
#include "data/DataInfomation.h"
#include "data/DataModule.h"
#include "data/DataModuleSeams.h"
#include "platform/firebird/Database.h"
#include "testkit/FbTest.h"
#include "testkit/SchemaDb.h"
#include "testkit/ScopedEnv.h"
#include "testkit/ScriptedMessages.h"
#include "testkit/TempDir.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <memory>

// A stand-alone installation in a temporary tree, embedded engine:
//   <tmp>/def/vsaccdef2.fdb      the system database (IBPATHDEF), connected by the module
//   <tmp>/data/NNNN/vsacc2.fdb   data sets made by dataSet()
// The operator is number 3 of group 1 (OPCODE 10003).
class CommDbTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetProcessValues();
        resetSystemDef();
        resetAppInfo();
        resetAccInf();
        resetProductConstants();
        resetDataModule();
        installDataInfomation();
        // Terminations are counted instead of ending the process, so a test can assert that a
        // failure path never asked for one, with terminations still 0.
        setTerminateApplicationHandler([this] { ++terminations; });
        SystemDef.GROUPID = 1;
        // With GROUPID 1, the data-list tests see only group 1's rows, and seeded rows such as
        // OPINF and SHONIN_OPCODE use this operator code.
        SystemDef.OPCODE = 10003;
        SystemDef.IBUSER = QStringLiteral("SYSDBA");
        SystemDef.PASWORD = QStringLiteral("masterkey");
        SystemDef.SystemDBVerMajor = 12;
        SystemDef.LOG = dir.file(QStringLiteral("log"));
        QDir().mkpath(SystemDef.LOG);
        SystemDef.IBPATHDEF = dir.file(QStringLiteral("def"));
        QDir().mkpath(SystemDef.IBPATHDEF);
        defPath = SystemDef.IBPATHDEF + QStringLiteral("/vsaccdef2.fdb");
        // The system database must exist before the module connects on the next line. The connect
        // is asserted, so a failed copy or connect ends SetUp there.
        testkit::copySchemaDatabase(defPath, dbschema::DatabaseKind::System);
        ASSERT_TRUE(DM->fnAccDefConnected(QString(), true));
        // A second connection, separate from the module's, lets tests write and read the system
        // database without going through DM or its IBTransactionDEF.
        otherDef = std::make_unique<fb::Database>();
        otherDef->setDatabaseName(defPath);
        otherDef->params() << testkit::sysdbaParams();
        otherDef->connect();
    }

    void TearDown() override
    {
        // The test's own connection goes first. DM is then set to null so no later reset reaches a
        // deleted module.
        otherDef.reset();
        delete DM;
        DM = nullptr;
        resetDataModuleSeams();
        setTerminateApplicationHandler(nullptr);
        resetProcessValues();
        resetSystemDef();
        resetAppInfo();
        resetAccInf();
        resetProductConstants();
    }

    void execDef(const QString& sql) { otherDef->executeImmediate(sql); }
    QStringList rowsDef(const QString& query) { return testkit::queryRows(*otherDef, query); }

    // A data set in <tmp>/data/<name>; its folder.
    QString dataSet(const QString& name)
    {
        const QString folder = dir.file(QStringLiteral("data/") + name);
        QDir().mkpath(folder);
        // Each data set gets its own copy of the data-set schema under <folder>/vsacc2.fdb.
        testkit::copySchemaDatabase(folder + QStringLiteral("/vsacc2.fdb"), dbschema::DatabaseKind::DataSet);
        return folder;
    }
    // Statements on a data set, committed at once, through a connection of the test's own.
    void execData(const QString& folder, const QStringList& sqls)
    {
        fb::Database db;
        db.setDatabaseName(folder + QStringLiteral("/vsacc2.fdb"));
        db.params() << testkit::sysdbaParams();
        db.connect();
        // Statements run in list order, so a later one may rely on rows an earlier one inserted.
        for (const QString& s : sqls)
            db.executeImmediate(s);
        db.disconnect();
    }
    QStringList rowsData(const QString& folder, const QString& query)
    {
        return testkit::queryRows(folder + QStringLiteral("/vsacc2.fdb"), query);
    }

    testkit::TempDir dir;
    // Members are built in declaration order, so dir exists before root reads its path, and
    // VELMAR_DATA_ROOT points at it for the fixture's lifetime.
    testkit::ScopedEnv root{"VELMAR_DATA_ROOT", dir.path()};
    // Message boxes are recorded rather than shown. Tests read texts() and clear() it between
    // steps.
    testkit::ScriptedMessages messages;
    std::unique_ptr<fb::Database> otherDef;
    QString defPath;
    int terminations = 0;
};
