// The wizard program: start-up, the guards against running twice, the form for the run.
#include "app/ProgramParts.h"
#include "app/UiScript.h"
#include "app/WizardForm.h"
#include "common/FbErrorReport.h"
#include "common/Message2.h"
#include "common/QtTexts.h"
#include "data/DataModule.h"
#include "data/DataModuleSteps.h"
#include "platform/Error.h"
#include "platform/MessageSink.h"
#include "platform/NamedMutex.h"
#include "platform/OsError.h"
#include "platform/TerminationRequest.h"
#include "print/PrintEngine.h"

#include <QApplication>
#include <QGuiApplication>
#include <QTranslator>

#include <memory>

namespace {

// An error that no handler caught must not pass through the event loop (Qt cannot carry it)
// nor end the process on the spot with the caller's window left disabled: it is shown,
// and the run ends the orderly way, as after a termination request.
class WizardApplication : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override
    {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::exception& e) {
            endAfterError(platform::detailText(e));
        } catch (...) {
            endAfterError(QString());
        }
        return false;
    }

private:
    static void endAfterError(const QString& detail)
    {
        static bool ending = false;
        if (!ending) {
            ending = true;
            pcShowErrorDetail(QStringLiteral("予期しないエラーが発生しました。\rアプリケーションを終了します。"),
                              detail);
        }
        QCoreApplication::exit(2);
    }
};

} // namespace

// The program body: the guards against the general-ledger application, its tool set and
// a second copy of this program, then the wizard form for the life of the run.
int main(int argc, char** argv)
{
    WizardApplication app(argc, argv);
    installProgramParts(TProgramKind::Windows);
    if (QTranslator* texts = loadJapaneseQtTexts(&app))
        QCoreApplication::installTranslator(texts);
    // A test run's script of answers, when its environment names one.
    installUiScriptFromEnvironment();
    // The print library's definition, font lists and printer device, made by the first
    // print (the data list's): the log-on does not need them. A failure is logged and
    // leaves printing off; the wizard itself does not need it.
    PrintEngineStartAtFirstUse();
    // Every window's title, the boxes of a refused start included.
    QGuiApplication::setApplicationDisplayName(QStringLiteral("連動ﾃﾞｰﾀの作成"));

    const struct {
        const char* name;
        QString text;
    } guards[] = {
        {"BELLORA000", QStringLiteral("Corvane財務が起動しています。同時に起動することは出来ません。")},
        {"BELLORA2_TOOLS", QStringLiteral("Corvane財務ツールが起動しています。同時に起動することは出来ません。")},
        {"VELMAR_RENDO", QStringLiteral("アプリケーションは既に起動しています。")},
    };
    for (const auto& g : guards)
        if (platform::NamedMutex::exists(QLatin1String(g.name))) {
            platform::showMessage(platform::MessageKind::Information, g.text);
            return 0;
        }
    platform::NamedMutex own;
    try {
        if (!own.create(QStringLiteral("VELMAR_RENDO"))) {
            // Another copy took it between the test and here.
            platform::showMessage(platform::MessageKind::Information, guards[2].text);
            return 0;
        }
    } catch (const platform::OsError& e) {
        // No lock can be taken at all: that is not another copy running, and it is said so.
        pcShowErrorDetail(QStringLiteral("予期しないエラーが発生しました。\rアプリケーションを終了します。"),
                          e.message());
        return 1;
    }

    // A request to end the program (the session ends, the caller stops it) leaves every
    // event loop, open dialogs included; the run then ends below as any other does.
    platform::installTerminationRequests([] { QCoreApplication::exit(2); });
    int rc = 1;
    {
        auto form = std::make_unique<TForm1>();
        if (form->FormCreate(app.arguments().mid(1)) && form->InitForm()) {
            QCoreApplication::processEvents();
            while (QGuiApplication::overrideCursor())
                QGuiApplication::restoreOverrideCursor();
            form->show();
            if (!platform::terminationRequested())
                rc = app.exec();
            // A run that left the loop without closing the form (a termination request)
            // still hands the databases back: the operator's log-on record goes and the
            // data set loses its in-use mark. After a normal close there is nothing left.
            form->closeConnections();
        }
        // The form's destruction writes the export settings back and tells the caller.
    }
    setAccFileTests(nullptr);
    setDamageCheck(nullptr);
    delete DM;
    DM = nullptr;
    own.release();
    return rc;
}
