#pragma once

#include "app/LogonBox.h"
#include "common/AppTerminate.h"
#include "common/ConstantTables.h"
#include "common/ProcessValues.h"
#include "common/SystemDef.h"
#include "data/DataModule.h"
#include "platform/IniFile.h"
#include "platform/firebird/Database.h"
#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"

#include <QLineEdit>
#include <QRadioButton>

// The log-on dialog driven in this process: the process values as the start-up leaves
// them, a data module, the local connection file of the test.
struct LogonHarness {
    LogonHarness(const QString& appIni)
    {
        resetProcessValues();
        resetSystemDef();
        resetProductConstants();
        resetDataModule(); // FbPort: the test server's
        setTerminateApplicationHandler([] {});
        SystemDef.APPINI = appIni;
        SystemDef.GROUPID = 10000;
        SystemDef.PCNAME = QStringLiteral("PC-TEST");
        SystemDef.AppName = QStringLiteral("Velmar連動コンポーネント");
    }
    ~LogonHarness()
    {
        delete DM;
        DM = nullptr;
        setTerminateApplicationHandler(nullptr);
        resetProcessValues();
        resetSystemDef();
    }
    // Types the code and password into the dialog and presses OK; the dialog's result.
    static int logOn(TLogonBox& box, const QString& code, const QString& password)
    {
        box.txtOpCode->setText(code);
        box.txtPassword->setText(password);
        box.OKBtnClick();
        return box.result();
    }
    // Rows of LOGONUSERLIST, through the data module's own connection.
    static int logonRows()
    {
        fb::Transaction& t = DM->IBTransactionDEF;
        const bool started = !t.inTransaction();
        if (started)
            t.startTransaction();
        fb::Query q(&DM->IBDatabaseDEF, &t);
        q.setSql(QStringLiteral("SELECT COUNT(*) AS N FROM LOGONUSERLIST WHERE OPCODE = 100000010"));
        q.open();
        const int n = q.fieldByName(QStringLiteral("N")).asInteger();
        q.close();
        if (started)
            t.commit();
        return n;
    }
};
