#pragma once
// A client/server installation on the test server for one test: the process records
// reset, operator 20015 of group 2 at level 9, and a system database of the test's own
// in a fresh folder of the server's data folder, connected through the data module.
// A test adds its data sets and rows after SetUp and frees its screens before TearDown.
#include "common/AppInfo.h"
#include "common/AppTerminate.h"
#include "common/ConstantTables.h"
#include "common/ProcessValues.h"
#include "common/SystemDef.h"
#include "data/DataModule.h"
#include "testkit/FbTest.h"
#include "testkit/SchemaDb.h"
#include "testkit/ScriptedMessages.h"
#include "testkit/TempDir.h"

#include <QDir>
#include <QUuid>

#include <gtest/gtest.h>

class ServerSystemTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetProcessValues();
        resetSystemDef();
        resetAppInfo();
        resetProductConstants();
        resetDataModule(); // FbPort: the test server's
        setTerminateApplicationHandler([] {});
        AppConType = bratCS;
        root = testkit::serverDataDir() + QLatin1Char('/') + QUuid::createUuid().toString(QUuid::WithoutBraces);
        SystemDef.IBPATHDEF = root + QStringLiteral("/def");
        SystemDef.LOG = local.file(QStringLiteral("log"));
        SystemDef.APPTEMP = local.file(QStringLiteral("apptemp"));
        for (const QString& d : {SystemDef.IBPATHDEF, SystemDef.LOG, SystemDef.APPTEMP})
            QDir().mkpath(d);
        SystemDef.SERVERNAME = QStringLiteral("127.0.0.1");
        SystemDef.IBUSER = QStringLiteral("SYSDBA");
        SystemDef.PASWORD = testkit::serverPassword();
        SystemDef.GROUPID = 2;
        SystemDef.OPCODE = 20015;
        SystemDef.OPLevel = 9;
        testkit::copySchemaDatabase(SystemDef.IBPATHDEF + QStringLiteral("/vsaccdef2.fdb"),
                                    dbschema::DatabaseKind::System);
        ASSERT_TRUE(DM->fnAccDefConnected(QString(), true));
    }
    void TearDown() override
    {
        delete DM;
        DM = nullptr;
        setTerminateApplicationHandler(nullptr);
        resetProcessValues();
        resetSystemDef();
        resetAppInfo();
        resetProductConstants();
        QDir(root).removeRecursively();
    }

    // A data set's folder under the installation ("DATA/0001") with a data-set database.
    QString addDataSet(int ARec) const
    {
        const QString folder = root + QStringLiteral("/DATA/%1").arg(ARec, 4, 10, QLatin1Char('0'));
        QDir().mkpath(folder);
        testkit::copySchemaDatabase(folder + QStringLiteral("/vsacc2.fdb"), dbschema::DatabaseKind::DataSet);
        return folder;
    }

    testkit::TempDir local;
    testkit::ScriptedMessages messages;
    QString root;
};
