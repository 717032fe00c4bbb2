#pragma once

#include "ProgramFixture.h"

#include "app/LogonBox.h"
#include "app/WizardForm.h"
#include "app/WizardSteps.h"
#include "app/core/XmlWriter.h"
#include "common/AccInf.h"
#include "common/AppInfo.h"
#include "common/AppTerminate.h"
#include "common/ConstantTables.h"
#include "common/ProcessValues.h"
#include "common/SystemDef.h"
#include "data/BalanceEngineSeams.h"
#include "data/DataInfomation.h"
#include "data/DataModule.h"
#include "data/DataModuleSeams.h"
#include "data/InputDlgSeams.h"
#include "datasets/lists/DataSentakuListCtl.h"
#include "datasets/selection/DataSentakuBox.h"
#include "ledger/BalanceEngineSetup.h"
#include "testkit/OperatorInput.h"
#include "testkit/Patience.h"
#include "testkit/ScopedEnv.h"
#include "testkit/ScriptedMessages.h"
#include "testkit/TempDir.h"
#include "tools/sampleset/SampleSet.h"
#include "ui/GridRecords.h"
#include "ui/GridView.h"
#include "ui/InputDlgSetup.h"
#include "ui/PlugInFormRegistry.h"
#include "ui/WizardNotebook.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

// The program run in this process on a sample set, as main() runs it: the same upward
// calls installed (the real data-selection screen among them), the wizard form created,
// initialised and shown, and every step taken the way an operator takes it, through the
// widgets: the log-on dialog's fields and OK, the wizard's own buttons, the data-selection
// dialog with the keyboard. Messages go to the scripted sink; the caller, when there is
// one, is a testkit::FakeCaller.
//
// The sample set is built with the sample-set builder under a root of the test's choosing
// (a temporary folder, or a folder the test server can reach); HOME is the root as well,
// so that the operator's Documents folder is <root>/Documents.
class WizardWalk {
public:
    explicit WizardWalk(const QString& rootPath)
        : m_root(rootPath), m_dataRoot("VELMAR_DATA_ROOT", rootPath),
          m_appInfo("VELMAR_APPINFO_DIR", m_root.appInfoDir()), m_home("HOME", rootPath),
          m_xdgConfig("XDG_CONFIG_HOME", std::nullopt), m_xdgDocuments("XDG_DOCUMENTS_DIR", std::nullopt)
    {
        sampleset::buildSampleSet(rootPath, ProgramFixture::templateCopier());
        QDir().mkpath(documents());
        prepareRun();
    }
    ~WizardWalk()
    {
        endProcess();
        setTerminateApplicationHandler(nullptr);
        installBalanceEngineSeams(nullptr);
        installInputDlgSeams({});
        PlugInFormRegistry().Clear();
    }
    WizardWalk(const WizardWalk&) = delete;
    WizardWalk& operator=(const WizardWalk&) = delete;

    // The program started again on the same sample set, as the operator's next run: what
    // the run before left in the process (its form, data module and records) is gone; what
    // it wrote to disk (the settings file among it) stays.
    void nextRun()
    {
        endProcess();
        prepareRun();
    }

    const sampleset::DataRoot& root() const { return m_root; }
    QString documents() const { return m_root.root() + QStringLiteral("/Documents"); }

    // FormCreate with the command line and InitForm, as main() does; false when either
    // stopped the start.
    bool create(const QStringList& arguments = {})
    {
        form = std::make_unique<TForm1>();
        return form->FormCreate(arguments) && form->InitForm();
    }

    // Shows the form; its first showing opens the log-on dialog, which is answered through
    // its widgets: the connection kind, the code and the password typed, OK clicked.
    // True when the operator is logged on and the wizard shows its first page.
    bool showAndLogOn(bool clientServer, const QString& code, const QString& password)
    {
        bool answered = false;
        testkit::whenModal<TLogonBox>([&](TLogonBox& box) {
            answered = true;
            (clientServer ? box.btnCS : box.btnSA)->click();
            box.txtOpCode->clear();
            QTest::keyClicks(box.txtOpCode, code);
            box.txtPassword->clear();
            QTest::keyClicks(box.txtPassword, password);
            box.OKBtn->click();
            if (box.isVisible())
                box.CancelBtn->click(); // refused: the run ends
        });
        form->show();
        // The first showing runs from the event loop and returns when the dialog closed.
        const QDeadlineTimer deadline(60000);
        while (!answered || (!form->FLogOn && terminations == 0)) {
            if (deadline.hasExpired())
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        QCoreApplication::processEvents();
        return form->FLogOn && terminations == 0 && form->currentPageName() == QStringLiteral("page1");
    }

    // 次へ (or 完了 on the last page).
    void next() { form->Button2->click(); }

    // データ選択を開く: the real data-selection dialog opens; the row of the data set whose
    // list name is `listName` is reached with End and the up arrow, and F12 chooses it.
    // What the dialog listed (its list names, in order) comes back; empty when the dialog
    // did not open or the row was not there (the dialog is then left with Esc).
    QStringList chooseDataSet(const QString& listName)
    {
        QStringList listed;
        testkit::whenModal<TDataSentakuBox>([&](TDataSentakuBox& box) {
            TcxGridTableView* view = box.cxGridView1;
            auto* data = view->DataController();
            for (int r = 0; r < data->RecordCount(); ++r)
                listed << data->Value(r, dscName).toString();
            const qsizetype row = listed.indexOf(listName);
            if (row < 0) {
                listed.clear();
                QTest::keyClick(view, Qt::Key_Escape);
                return;
            }
            QTest::keyClick(view, Qt::Key_End);
            for (qsizetype i = listed.size() - 1; i > row; --i)
                QTest::keyClick(view, Qt::Key_Up);
            if (view->FocusedRecordIndex() != row) {
                ADD_FAILURE() << "the arrow keys reached row " << view->FocusedRecordIndex() << ", not " << row;
                listed.clear();
                QTest::keyClick(view, Qt::Key_Escape);
                return;
            }
            QTest::keyClick(view, Qt::Key_F12);
        });
        form->btnDataSentaku->click();
        return listed;
    }

    // The output file's name typed over what page4 shows.
    void typeFileName(const QString& name)
    {
        form->Edit4a->selectAll();
        form->Edit4a->del();
        QTest::keyClicks(form->Edit4a, name);
    }

    // The form destroyed as at the end of the run (main() leaves its scope): the export
    // settings are written back and the caller is told.
    void endRun()
    {
        form.reset();
        QCoreApplication::processEvents();
    }

    // Whether the form was closed by the program (after the finish or a confirmed cancel).
    bool closed() const { return form && !form->isVisible(); }

    // The names of the wizard's pages, in order.
    QStringList pages() const
    {
        QStringList names;
        for (int i = 0; i < form->Wizard1->count(); ++i)
            names << form->Wizard1->widget(i)->objectName();
        return names;
    }

    // The rows of the page2 list, "key=value".
    QStringList listedDataInfo() const
    {
        QStringList rows;
        for (int r = 0; r < form->listDataInfo->rowCount(); ++r)
            rows << form->listDataInfo->item(r, 0)->text() + QLatin1Char('=') + form->listDataInfo->item(r, 1)->text();
        return rows;
    }

    std::unique_ptr<TForm1> form;
    testkit::ScriptedMessages messages;
    int terminations = 0;

private:
    // What main() does before the form.
    void prepareRun()
    {
        resetProcessValues();
        resetSystemDef();
        resetAccInf();
        resetAppInfo();
        resetProductConstants();
        resetDataModule(); // the data module of InitForm, on the test server's port
        pcXmlInitShiftJis();
        setWizardSessionSteps(nullptr);
        setWizardDataSetSteps(nullptr);
        installDataInfomation();
        installDataListRows();
        PlugInFormRegistry().Clear();
        installDataSelectionScreen();
        installBalanceEngine();
        installInputDlgBox();
        setTerminateApplicationHandler([this] { ++terminations; });
    }

    // The process ends: the form, the data module and the records of the run.
    void endProcess()
    {
        form.reset();
        delete DM;
        DM = nullptr;
        resetDataModuleSeams();
        resetProcessValues();
        resetSystemDef();
        resetAccInf();
        resetAppInfo();
    }

    sampleset::DataRoot m_root;
    testkit::ScopedEnv m_dataRoot, m_appInfo, m_home, m_xdgConfig, m_xdgDocuments;
};

// The golden file of the sample set's intermediate file, and the comparison that reports
// the first difference and leaves the actual file next to the build for review.
inline QByteArray sampleSetGolden()
{
    const QString path =
        qEnvironmentVariable("VELMAR_SOURCE_DIR") + QStringLiteral("/app/tests/e2e/golden/sample-set.xml");
    return QFileInfo::exists(path) ? testkit::readBytes(path) : QByteArray();
}

inline ::testing::AssertionResult sameBytes(const QByteArray& actual, const QByteArray& expected, const QString& name)
{
    if (actual == expected)
        return ::testing::AssertionSuccess();
    const QString kept = qEnvironmentVariable("VELMAR_BINARY_DIR") + QStringLiteral("/app/actual-") + name;
    testkit::writeBytes(kept, actual);
    qsizetype i = 0;
    while (i < actual.size() && i < expected.size() && actual[i] == expected[i])
        ++i;
    return ::testing::AssertionFailure() << "differs from the golden file at byte " << i
                                         << " (the file written is kept in " << kept.toStdString()
                                         << "): " << actual.mid(std::max<qsizetype>(0, i - 80), 160).toStdString();
}
