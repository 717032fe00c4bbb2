#pragma once

#include "common/AppInfo.h"
#include "common/AppTerminate.h"
#include "common/ConstantTables.h"
#include "common/ProcessValues.h"
#include "common/SystemDef.h"
#include "data/DataInfomation.h"
#include "data/DataModule.h"
#include "data/DataModuleSeams.h"
#include "datasets/lists/DataSentakuListCtl.h"
#include "platform/firebird/Database.h"
#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"
#include "testkit/FbTest.h"
#include "testkit/SchemaDb.h"
#include "testkit/ScopedEnv.h"
#include "testkit/ScriptedMessages.h"
#include "testkit/TempDir.h"

#include <QDir>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

// A workstation's system database with its data lists, embedded, in a temporary tree:
//   <tmp>/wsA/data/vsaccdef2.fdb   the system database of workstation A (IBPATHDEF)
//   <tmp>/wsB/data/...             workstation B, made on first use
//   <tmp>/nas                      the folder of network drive N: (drive table of the
//                                  test's own data root), universal name \\fileserver\office
// The operator is number 3 of group 1 (OPCODE 10003, "山田"). Rows are put in and read
// back through a second attachment, as another program would.
class DataListFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetProcessValues();
        resetSystemDef();
        resetAppInfo();
        resetProductConstants();
        resetDataModule();
        installDataInfomation();
        installDataListRows();
        setTerminateApplicationHandler([this] { ++terminations; });
        nas = dir.file(QStringLiteral("nas"));
        QDir().mkpath(nas);
        testkit::writeBytes(
            dir.file(QStringLiteral("drives.ini")),
            QStringLiteral("[N]\nFolder=%1\nNetwork=1\nUniversalName=\\\\fileserver\\office\n").arg(nas).toUtf8());
        SystemDef.GROUPID = 1;
        SystemDef.OPCODE = 10003;
        SystemDef.OPNAME = QStringLiteral(u"山田");
        SystemDef.IBUSER = QStringLiteral("SYSDBA");
        SystemDef.PASWORD = QStringLiteral("masterkey");
        SystemDef.SystemDBVerMajor = 12;
        SystemDef.LOG = dir.file(QStringLiteral("log"));
        QDir().mkpath(SystemDef.LOG);
        useWorkstation(QStringLiteral("wsA"));
    }

    void TearDown() override
    {
        otherDef.reset();
        delete DM;
        DM = nullptr;
        resetDataModuleSeams();
        setTerminateApplicationHandler(nullptr);
        resetProcessValues();
        resetSystemDef();
        resetAppInfo();
        resetProductConstants();
    }

    // Makes workstation `name` the current one: its system database (made on first use)
    // connected as the data module's.
    void useWorkstation(const QString& name)
    {
        otherDef.reset();
        if (DM->IBDatabaseDEF.connected())
            DM->IBDatabaseDEF.disconnect();
        SystemDef.IBPATHDEF = dir.file(name + QStringLiteral("/data"));
        QDir().mkpath(SystemDef.IBPATHDEF);
        const QString db = SystemDef.IBPATHDEF + QStringLiteral("/vsaccdef2.fdb");
        if (!QFileInfo::exists(db))
            testkit::copySchemaDatabase(db, dbschema::DatabaseKind::System);
        ASSERT_TRUE(DM->fnAccDefConnected(QString(), true));
        otherDef = std::make_unique<fb::Database>();
        otherDef->setDatabaseName(db);
        otherDef->params() << QStringLiteral("user_name=SYSDBA") << QStringLiteral("lc_ctype=UTF8");
        otherDef->connect();
    }

    // A statement on the current system database, committed at once.
    void execDef(const QString& sql) { otherDef->executeImmediate(sql); }

    // The rows of a query on the current system database, columns joined with "|".
    QStringList rowsDef(const QString& query) { return testkit::queryRows(*otherDef, query); }

    // A row of DATALIST for the operator's group (the other columns take their defaults).
    void addArea(int rec, const QString& name, const QString& path, const QString& more = {},
                 const QString& values = {}, int group = 1)
    {
        execDef(QStringLiteral("INSERT INTO DATALIST (REC, GROUPID, ENTTEXT, PASNAME%1) VALUES (%2, %3, '%4', '%5'%6)")
                    .arg(more.isEmpty() ? QString() : QStringLiteral(", ") + more)
                    .arg(rec)
                    .arg(group)
                    .arg(name, path, values.isEmpty() ? QString() : QStringLiteral(", ") + values));
    }

    // The areas of a listing, by number.
    static std::vector<int> recs(const TDataSentakuListCtl& ctl)
    {
        std::vector<int> out;
        for (const TDataSentakuRec& item : ctl.ItemList())
            out.push_back(item.Data.Rec);
        return out;
    }

    testkit::TempDir dir;
    testkit::ScopedEnv root{"VELMAR_DATA_ROOT", dir.path()};
    testkit::ScriptedMessages messages;
    std::unique_ptr<fb::Database> otherDef;
    QString nas;
    int terminations = 0;
};
