/*
 * Prepares the personal-number tests. SetUp resets the process-wide state, builds the databases
 * under a temporary folder, fills SystemDef with the paths and operator 10012, and installs a
 * factory for PromptDouble. Each prompt the code under test shows takes the next answer from
 * promptAnswers and records its caption in promptCaptions. manage(), settings() and logLines()
 * write and read a data set's ACCREG entries and MYNUMBER_LOG rows through dsfiles rather than
 * through DM. TearDown clears the clock and the prompt factory, deletes DM and resets the globals.
 */
#pragma once

// A data module over two embedded data sets and a system database in a temporary folder,
// with a logged-on operator, for the personal-number store and the backup worker.
#include "DataModuleDoubles.h"
#include "DataSetFiles.h"
#include "TestDatabases.h"

#include "common/AppTerminate.h"
#include "common/ProcessValues.h"
#include "common/SystemDef.h"
#include "data/DataModule.h"
#include "data/InputDlgSeams.h"
#include "data/MyNumberIO.h"
#include "data/MyNumberScramble.h"
#include "testkit/ScriptedMessages.h"
#include "testkit/TempDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QThread>

#include <gtest/gtest.h>

#include <deque>

namespace mynumber {

// The management-password prompt as the tests answer it; "<cancel>" presses Cancel.
struct PromptDouble : IInputDlgBox {
    // Points at the fixture's deque; every prompt the factory builds shares it, so answers are
    // used up in order across showings.
    std::deque<QString>* answers = nullptr;
    QStringList* captions = nullptr; // the main caption of each showing
    void Prepare() override {}
    // Returns true only when an answer other than "<cancel>" is taken, and only then sets
    // InputText.
    bool ShowModal() override
    {
        // Windows are shown only from the user-interface thread, also by the worker.
        EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
        // The caption is kept before the queue is checked, so cancelled and unanswered showings
        // are recorded too.
        captions->push_back(MainCaption);
        // An empty queue acts as Cancel.
        if (answers->empty())
            return false;
        const QString answer = answers->front();
        answers->pop_front();
        if (answer == QStringLiteral("<cancel>"))
            return false;
        InputText = answer;
        return true;
    }
};

class Fixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetProcessValues();
        resetSystemDef();
        resetDataModule();
        // `fakes` installed these when it was built, before SetUp. Here the file tests and the
        // damage check are cleared, while its data-information and data-list doubles stay.
        setAccFileTests(nullptr);
        setDamageCheck(nullptr);
        // Termination requests are ignored.
        setTerminateApplicationHandler([] {});
        SystemDef.IBPATHDEF = dir.file(QStringLiteral("def"));
        SystemDef.LOG = dir.file(QStringLiteral("log"));
        SystemDef.TEMP = dir.file(QStringLiteral("temp"));
        data01 = dir.file(QStringLiteral("DATA/0001"));
        data02 = dir.file(QStringLiteral("DATA/0002"));
        for (const QString& d : {SystemDef.IBPATHDEF, SystemDef.LOG, SystemDef.TEMP, data01, data02})
            QDir().mkpath(d);
        // Only the system database and the first data set are built; data02 gets just its folder.
        testdb::createSystem(defFile());
        testdb::createDataSet(file01());
        SystemDef.IBPATHDAT = data01;
        SystemDef.IBUSER = QStringLiteral("SYSDBA");
        SystemDef.PASWORD = QStringLiteral("masterkey");
        SystemDef.GROUPID = 10000;
        SystemDef.SERIAL = QStringLiteral("SER-0042");
        SystemDef.OPCODE = 10012;
        SystemDef.OPCODE2 = 12;
        SystemDef.OPNAME = QStringLiteral(u"山田 太郎");
        SystemDef.PCNAME = QStringLiteral("pc-kaikei");
        installInputDlgSeams([this] {
            auto p = std::make_unique<PromptDouble>();
            p->answers = &promptAnswers;
            p->captions = &promptCaptions;
            return p;
        });
    }
    void TearDown() override
    {
        // Removes any clock a test set, so it does not carry into the next test.
        TMyNumberIO::setClock(nullptr);
        installInputDlgSeams(nullptr);
        delete DM;
        DM = nullptr;
        setTerminateApplicationHandler(nullptr);
        resetProcessValues();
        resetSystemDef();
    }

    QString file01() const { return data01 + QStringLiteral("/vsacc2.fdb"); }
    QString file02() const { return data02 + QStringLiteral("/vsacc2.fdb"); }
    QString defFile() const { return SystemDef.IBPATHDEF + QStringLiteral("/vsaccdef2.fdb"); }

    // Gives a data set personal numbers: use flag 1, password and number scrambled, and
    // its company name.
    static void manage(const QString& file, const QString& password, const QString& number,
                       const QString& shougou = QStringLiteral(u"株式会社テスト"))
    {
        // Deletes the three entries before inserting them, so a second call replaces rather than
        // adds. Password and number are stored through fnMyNumberScramble, and ACCDEF1 is left
        // with the one REC 1 row.
        dsfiles::execute(
            file,
            {QStringLiteral(u"DELETE FROM ACCREG WHERE AGROUP='基本設定' AND ACODE IN ('＃USE','＃KEY','＃VALUE')"),
             QStringLiteral(u"INSERT INTO ACCREG (AGROUP, ACODE, ATYPE, ATEXT) VALUES ('基本設定','＃USE','整数','1')"),
             QStringLiteral(u"INSERT INTO ACCREG (AGROUP, ACODE, ATYPE, ATEXT) VALUES ('基本設定','＃KEY','文字','%1')")
                 .arg(fnMyNumberScramble(password)),
             QStringLiteral(
                 u"INSERT INTO ACCREG (AGROUP, ACODE, ATYPE, ATEXT) VALUES ('基本設定','＃VALUE','文字','%1')")
                 .arg(fnMyNumberScramble(number)),
             QStringLiteral("DELETE FROM ACCDEF1"),
             QStringLiteral("INSERT INTO ACCDEF1 (REC, SHOUGOU) VALUES (1, '%1')").arg(shougou)});
    }
    // The personal-number settings of a data set as stored: "code|type|text".
    static QStringList settings(const QString& file)
    {
        return dsfiles::rows(file, QStringLiteral(u"SELECT ACODE, ATYPE, ATEXT FROM ACCREG WHERE AGROUP='基本設定' "
                                                  u"AND ACODE IN ('＃USE','＃KEY','＃VALUE') ORDER BY ACODE"));
    }
    // The log of a data set: "state|process|comment", oldest first.
    static QStringList logLines(const QString& file)
    {
        return dsfiles::rows(file, QStringLiteral("SELECT FSTATE, FPROCNAME, FCOMMENT FROM MYNUMBER_LOG "
                                                  "ORDER BY FHIZUKE, FSERIAL, FOPCODE"));
    }

    testkit::TempDir dir;
    doubles::Installed fakes;
    testkit::ScriptedMessages messages;
    QString data01, data02;
    // Filled by a test before the code under test prompts; PromptDouble takes answers from the
    // front.
    std::deque<QString> promptAnswers;
    QStringList promptCaptions;
};

} // namespace mynumber
