/*
 * Gives each database test a fresh pair of embedded databases in its own temporary directory,
 * reached through the global data module and the global SystemDef settings. SetUp resets every
 * process-wide global first, points the definition and log paths into the directory, copies the
 * schema files there and logs on before it connects both databases. TearDown deletes the data
 * module before it resets the globals, so no test sees another test's rows or settings. DbScreen
 * builds a screen the way a real one is built, and accessLog reads back what a failed statement
 * wrote to the error log.
 */
#pragma once

// The base form on databases: a system database and a data-set database made from db/,
// connected through a fresh data module (embedded), operator 10010 logged on at "PC-1".

#include "common/AccInf.h"
#include "common/AppTerminate.h"
#include "common/ConstantTables.h"
#include "common/ProcessValues.h"
#include "common/SystemDef.h"
#include "data/DataModule.h"
#include "platform/ShiftJis.h"
#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"
#include "testkit/FbTest.h"
#include "testkit/SchemaDb.h"
#include "testkit/ScriptedMessages.h"
#include "testkit/TempDir.h"
#include "ui/BaseForm.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>

#include <gtest/gtest.h>

// A data-management screen as a descendant builds it; the name keys its saved size.
class DbScreen : public TBSDI {
    Q_OBJECT
public:
    explicit DbScreen(TFormBorderStyle AStyle = bsSizeable, bool AInit = true) : TBSDI(nullptr, AStyle)
    {
        // The object name is the key for the saved form size (FMNAME) and, upper-cased after
        // "020-", for the screen value (STYLENAME).
        RunFormCreate([&] {
            setObjectName(QStringLiteral("frmTestScreen"));
            setWindowTitle(QStringLiteral(u"仕訳入力"));
            // 700 wide: SetInitFormSize with a width of 0 takes this width.
            resize(700, 500);
            auto* edit = new QLineEdit(this);
            edit->setGeometry(10, 10, 200, 24);
            AccDefRead = false;
            // AInit false marks creation as failed, so CheckShowDisplay refuses to show the form.
            InitFlg = AInit;
        });
    }
};

class BaseFormDbTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetProcessValues();
        resetSystemDef();
        resetAccInf();
        resetProductConstants();
        resetDataModule();
        // A fatal path in the code under test bumps the counter instead of ending the test run.
        setTerminateApplicationHandler([this] { ++terminations; });
        SystemDef.IBPATHDEF = dir.file(QStringLiteral("def"));
        SystemDef.LOG = dir.file(QStringLiteral("log"));
        data01 = dir.file(QStringLiteral("data/01"));
        for (const QString& d : {SystemDef.IBPATHDEF, SystemDef.LOG, data01})
            QDir().mkpath(d);
        testkit::copySchemaDatabase(SystemDef.IBPATHDEF + QStringLiteral("/vsaccdef2.fdb"),
                                    dbschema::DatabaseKind::System);
        testkit::copySchemaDatabase(data01 + QStringLiteral("/vsacc2.fdb"), dbschema::DatabaseKind::DataSet);
        SystemDef.IBUSER = QStringLiteral("SYSDBA");
        SystemDef.PASWORD = QStringLiteral("masterkey");
        SystemDef.GROUPID = 1;
        SystemDef.OPCODE = 10010;
        SystemDef.OPCODE2 = 10;
        SystemDef.PCNAME = QStringLiteral("PC-1");
        // A fatal assertion here makes gtest skip the test body.
        ASSERT_TRUE(DM->fnAccDefConnected(QString(), true));
        ASSERT_TRUE(DM->fnAccDatConnected(QString(), data01, false));
    }
    void TearDown() override
    {
        // The data module goes first, before the fixture's temporary directory and its database
        // files are removed.
        delete DM;
        DM = nullptr;
        setTerminateApplicationHandler(nullptr);
        resetProcessValues();
        resetSystemDef();
        resetAccInf();
        resetProductConstants();
    }

    // The lines of the last reported database error.
    QStringList accessLog() const
    {
        return platform::fromCp932(testkit::readBytes(SystemDef.LOG + QStringLiteral("/ErrFbAccess.txt")))
            .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }

    fb::Database& def() { return DM->IBDatabaseDEF; }
    fb::Database& dat() { return DM->IBDatabaseDAT; }

    testkit::TempDir dir;
    testkit::ScriptedMessages messages;
    QString data01;
    int terminations = 0;
};
