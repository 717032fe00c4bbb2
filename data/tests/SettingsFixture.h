#pragma once

// The fixture of the settings, rights and master-list tests: a system database and a
// data-set database made from db/, both connected through a fresh DM (embedded), the
// logged-on operator group 1 code 10, scripted messages, and doubles of the steps that
// other parts install.

#include "DataModuleDoubles.h"
#include "TestDatabases.h"

#include "common/AccInf.h"
#include "common/AppTerminate.h"
#include "common/ConstantTables.h"
#include "common/ProcessValues.h"
#include "common/SystemDef.h"
#include "data/DataModule.h"
#include "data/SystemSettingsSteps.h"
#include "platform/ShiftJis.h"
#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"
#include "testkit/FbTest.h"
#include "testkit/ScriptedMessages.h"
#include "testkit/TempDir.h"

#include <QDir>
#include <QFont>
#include <QStringList>

#include <gtest/gtest.h>

#include <map>

namespace doubles {

// The shared grid styles: records the font and the colours they were given.
struct GridStyles : ISharedGridStyles {
    QStringList fonts;
    std::map<QString, int> colors;
    void SetStylesFont(const QString& AFontName, int ASize, int AStyle) override
    {
        fonts << QStringLiteral("%1/%2/%3").arg(AFontName).arg(ASize).arg(AStyle);
    }
    void SetStyleColor(const QString& AStyleName, int AColor) override { colors[AStyleName] = AColor; }
    int InactiveColor() const override { return 0x123456; }
};

struct DBVersion : ISystemDBVersion {
    int calls = 0;
    void SetSystemDBVersion() override { ++calls; }
};

} // namespace doubles

class SettingsDbTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetProcessValues();
        resetSystemDef();
        resetAccInf();
        resetProductConstants();
        resetDataModule();
        setTerminateApplicationHandler([this] { ++terminations; });
        setSharedGridStyles(&styles);
        setSystemDBVersionReader(&version);
        SystemDef.IBPATHDEF = dir.file(QStringLiteral("def"));
        SystemDef.LOG = dir.file(QStringLiteral("log"));
        data01 = dir.file(QStringLiteral("data/01"));
        for (const QString& d : {SystemDef.IBPATHDEF, SystemDef.LOG, data01})
            QDir().mkpath(d);
        testdb::createSystem(SystemDef.IBPATHDEF + QStringLiteral("/vsaccdef2.fdb"));
        SystemDef.IBUSER = QStringLiteral("SYSDBA");
        SystemDef.PASWORD = QStringLiteral("masterkey");
        SystemDef.GROUPID = 1;
        SystemDef.OPCODE = 10010;
        SystemDef.OPCODE2 = 10;
        ASSERT_TRUE(DM->fnAccDefConnected(QString(), true));
    }
    void TearDown() override
    {
        delete DM;
        DM = nullptr;
        resetSystemSettingsSteps();
        setTerminateApplicationHandler(nullptr);
        resetProcessValues();
        resetSystemDef();
        resetAccInf();
        resetProductConstants();
    }

    // The data set of data01 made and connected, of the variant.
    void connectDataSet(dbschema::DataSetVariant variant = dbschema::DataSetVariant::General)
    {
        testkit::copySchemaDatabase(data01 + QStringLiteral("/vsacc2.fdb"), dbschema::DatabaseKind::DataSet, variant);
        ASSERT_TRUE(DM->fnAccDatConnected(QString(), data01, false));
    }

    // The two lines of the last reported database error.
    QStringList accessLog() const
    {
        return platform::fromCp932(testkit::readBytes(SystemDef.LOG + QStringLiteral("/ErrFbAccess.txt")))
            .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }

    fb::Database& def() { return DM->IBDatabaseDEF; }
    fb::Database& dat() { return DM->IBDatabaseDAT; }

    testkit::TempDir dir;
    doubles::Installed fakes;
    doubles::GridStyles styles;
    doubles::DBVersion version;
    testkit::ScriptedMessages messages;
    QString data01;
    int terminations = 0;
};
