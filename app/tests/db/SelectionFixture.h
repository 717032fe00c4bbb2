#pragma once

#include "../WizardHarness.h"

#include "app/CloudShareForm.h"
#include "app/WizardDataSetSteps.h"
#include "common/DateTexts.h"
#include "common/Scrambler.h"
#include "common/SystemDef.h"
#include "data/BalanceEngineSeams.h"
#include "data/DataInfomation.h"
#include "data/DataModule.h"
#include "data/DataModuleSeams.h"
#include "data/InputDlgSeams.h"
#include "datasets/lists/DataSentakuListCtl.h"
#include "ledger/BalanceEngineSetup.h"
#include "platform/firebird/Database.h"
#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"
#include "testkit/FbTest.h"
#include "testkit/SchemaDb.h"
#include "testkit/ScriptedMessages.h"
#include "ui/PlugInFormRegistry.h"

#include <QDir>

#include <deque>
#include <optional>

#include <gtest/gtest.h>

// The data password as the operator types it: each showing takes the next answer
// (nullopt: Cancel).
class PasswordPrompt : public IInputDlgBox {
public:
    static inline std::deque<std::optional<QString>> answers;
    static inline int asked = 0;
    void Prepare() override {}
    bool ShowModal() override
    {
        ++asked;
        if (answers.empty())
            return false;
        const std::optional<QString> a = answers.front();
        answers.pop_front();
        if (!a)
            return false;
        InputText = *a;
        return true;
    }
};

// What a data set of a test holds.
struct DataSetSpec {
    QString name = QStringLiteral("株式会社テスト");
    QString version = QStringLiteral("17.0.0"); // ACCVERSION row 1
    QString password;                           // the data password, none when empty
    bool branches = false;                      // branch accounting with branches 01 and 02
    int cloudLine = 0;                          // the cloud-share area
    bool masterRow = true;                      // ACCDEF1 row 1 (the basic information)
};

// The wizard form on a fixture's data root with the program's own choice of the data set:
// the data module on the system database (operator 10010 "山田" of group 10000, who may
// use every data set unless a test restricts him), the data-selection screen's double
// registered, the data password answered by PasswordPrompt. Data sets are made from the
// schema of db/ and registered in the data list.
class SelectionFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        setWizardDataSetSteps(nullptr); // the program's own
        resetDataModule();
        installDataInfomation();
        installDataListRows();
        installBalanceEngine();
        installInputDlgSeams([] { return std::make_unique<PasswordPrompt>(); });
        PasswordPrompt::answers.clear();
        PasswordPrompt::asked = 0;
        PlugInFormRegistry().Clear();
        RegisterPlugInForm<DoubleSelectionScreen>(QStringLiteral("BrDataSenkaku"));
        DoubleSelectionScreen::reset();
        form = h.create();
        ASSERT_TRUE(form);
        h.f.createSystemDatabase();
        SystemDef.IBPATHDEF = h.f.systemFolder();
        SystemDef.IBUSER = QStringLiteral("SYSDBA");
        SystemDef.PASWORD = QStringLiteral("masterkey");
        SystemDef.GROUPID = 10000;
        SystemDef.OPCODE = 10010;
        SystemDef.OPNAME = QStringLiteral("山田");
        SystemDef.OPLevel = 5;
        SystemDef.DataSeigenNasi = 1;
        ASSERT_TRUE(DM->fnAccDefConnected(QString(), true));
    }

    void TearDown() override
    {
        form.reset();
        delete DM;
        DM = nullptr;
        resetDataModuleSeams();
        installBalanceEngineSeams(nullptr);
        installInputDlgSeams({});
        setCloudShareFormFactory({});
        PlugInFormRegistry().Clear();
        DoubleSelectionScreen::reset();
    }

    // A new wizard form (as a new run would have it); nothing chosen yet.
    void newForm()
    {
        form.reset();
        SystemDef.IBPATHDAT.clear();
        form = h.create();
    }

    // A data set in the folder `rel` under the root, registered as area `rec`.
    QString makeDataSet(const QString& rel, int rec, const DataSetSpec& spec = {})
    {
        const QString folder = h.f.root() + QStringLiteral("/sets/") + rel;
        fillDataSet(folder, spec);
        execDef({QStringLiteral("INSERT INTO DATALIST (REC, GROUPID, ENTTEXT, PASNAME) VALUES (%1, 10000, '%2', '%3')")
                     .arg(rec)
                     .arg(spec.name, folder)});
        return folder;
    }

    // A data-set database with the rows of `spec` in `folder`.
    static void fillDataSet(const QString& folder, const DataSetSpec& spec)
    {
        QDir().mkpath(folder);
        testkit::copySchemaDatabase(folder + QStringLiteral("/vsacc2.fdb"), dbschema::DatabaseKind::DataSet);
        QStringList sql;
        const QStringList v = spec.version.split(QLatin1Char('.'));
        sql << QStringLiteral("UPDATE OR INSERT INTO ACCVERSION (REC, MAJOR, MINOR1, MINOR2) VALUES (1, %1, %2, %3) "
                              "MATCHING (REC)")
                   .arg(v.value(0), v.value(1), v.value(2));
        if (spec.masterRow)
            sql << QStringLiteral(
                       "INSERT INTO ACCDEF1 (REC, DATATYPE, CODETYPE, SHOUGOU, NENDO, KISHU, KIMATU, KAISINO, "
                       "SIME, SITEN, CLOUD_LINE) VALUES (1, 1, 1, '%1', 12, '2024-04-01', '2025-03-31', 4, 31, "
                       "%2, %3)")
                       .arg(spec.name)
                       .arg(spec.branches ? 1 : 0)
                       .arg(spec.cloudLine);
        if (!spec.password.isEmpty()) {
            TEasyEncodeInfo info;
            info.SecretKey = EasyEncodeDataKey;
            info.ValidLength = 8;
            info.BasicText = spec.password;
            fnEasyScramble(info);
            sql << QStringLiteral("INSERT INTO ACCREG (AGROUP, ACODE, ATYPE, ATEXT) VALUES ('基本設定', "
                                  "'データパスワードV2', '文字', '%1')")
                       .arg(info.EncodeText);
        }
        if (spec.branches) {
            sql << QStringLiteral("INSERT INTO SISETUMST (SCODE, SNAME) VALUES ('', '会社')")
                << QStringLiteral("INSERT INTO SISETUMST (SCODE, SNAME) VALUES ('01', '本店')")
                << QStringLiteral("INSERT INTO SISETUMST (SCODE, SNAME) VALUES ('02', '大阪支店')")
                << QStringLiteral("INSERT INTO OPLICENSE (OPCODE, SCODE) VALUES (10010, '01')")
                << QStringLiteral("INSERT INTO OPDEFSISETU (OPCODE, SCODE) VALUES (10010, '01')");
        }
        exec(folder + QStringLiteral("/vsacc2.fdb"), sql);
    }

    // Statements on a database, committed at once.
    static void exec(const QString& database, const QStringList& statements)
    {
        fb::Database db;
        db.setDatabaseName(database);
        db.params() = testkit::sysdbaParams();
        db.connect();
        for (const QString& s : statements)
            db.executeImmediate(s);
        db.disconnect();
    }
    void execDef(const QStringList& statements)
    {
        exec(SystemDef.IBPATHDEF + QStringLiteral("/vsaccdef2.fdb"), statements);
    }

    // The rows of a query on a database, columns joined with "|".
    static QStringList rows(const QString& database, const QString& query)
    {
        fb::Database db;
        db.setDatabaseName(database);
        db.params() = testkit::sysdbaParams();
        db.connect();
        QStringList out = testkit::queryRows(db, query, testkit::Nulls::Empty);
        db.disconnect();
        // The fixed-width columns come back padded: each column is compared trimmed.
        for (QString& row : out) {
            QStringList cols = row.split(QLatin1Char('|'));
            for (QString& col : cols)
                col = col.trimmed();
            row = cols.join(QLatin1Char('|'));
        }
        return out;
    }
    QStringList rowsDef(const QString& query)
    {
        return rows(SystemDef.IBPATHDEF + QStringLiteral("/vsaccdef2.fdb"), query);
    }

    // The marks of a data set's per-data ini.
    static TDataInfomationRec marks(const QString& folder)
    {
        TDataInfomation info;
        TDataInfomationRec r;
        info.ReadIniFile(folder, r);
        return r;
    }

    // What page2's list shows for the data sets of makeDataSet.
    static QStringList listed(const QString& name)
    {
        return {QStringLiteral("データ区分=法人"), QStringLiteral("会社名=") + name, QStringLiteral("会計年度=12期"),
                QStringLiteral("会計期間=") + fnDateRangeText(QDate(2024, 4, 1), QDate(2025, 3, 31))};
    }

    WizardHarness h;
    testkit::ScriptedMessages messages;
    std::unique_ptr<TForm1> form;
};
