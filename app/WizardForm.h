#pragma once

// The wizard form (TForm1): its pages, its start and its end.

#include "app/core/ExportOutcome.h"
#include "app/core/StartupRules.h"
#include "common/Message2.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <stdexcept>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class ICloudShareTsuusin;
class TComDataExport;
class TDataSentakuListCtl;
class TxAnimeProgressDialog;
class TxWizard;

// The wizard form, the program's main form: it guards the run from the start-up checks to
// the close, walks the operator through its pages (welcome, data, output file, summary)
// and tells the calling application how the run ended.
//
// The caller: the one command-line argument "PHandle,MessageID,FunctionID,ExpFilePath"
// names the calling application's window (platform::CallerWindow). The window is disabled
// while the wizard runs; when the form is destroyed, on every way the run ends, it is
// brought to the front, enabled and, when one was named, posted MessageID with wParam
// FunctionID and lParam EndState (0 file created, 1 cancelled or nothing to export, 2 any
// other end).
class TForm1 : public QWidget {
    Q_OBJECT
public:
    explicit TForm1(QWidget* AParent = nullptr);
    ~TForm1() override; // FormDestroy

    // FormCreate: hooks, command line (the program's arguments without the program
    // name), caller, "AppInfo.ini", export object, installed-product version. False when
    // the start-up stopped (its message shown): the caller then destroys the form and ends.
    bool FormCreate(const QStringList& AArguments);
    // The settings record and the data module; false after the initialisation message.
    bool InitForm();
    // The first showing: the log-on, then the operator's settings and the era table.
    // False when the run ends there (the application is terminated).
    bool FirstShowing();

    // Part of InitForm: the settings record and the local connection file, its creation
    // with defaults (the window-free rules are in StartupRules.h).
    void initSystemDefinitions();
    bool createLocalIniFile();

    // The close sequence (FormCloseQuery).
    void closeConnections();
    // Closes the form as the program (not the operator's close box) asks.
    void closeByProgram();

    // Pages.
    void Wizard1NextClicking(QObject* Sender, bool FinalState, bool& AllowChange);
    void Wizard1NextClick(QObject* Sender, bool FinalState);
    void Wizard1PageChanged(QObject* Sender);
    void btnDataSentakuClick();
    void BitBtn4aClick();
    void btnCancelClick();
    bool takeSelectedDataInfo();
    void buildSummaryPage();
    // The export of the Finish through the export session; its outcome decides the end state.
    TExportOutcome writeIntermediateFile();
    // The output path of a text typed on page4 (a bare name is put in the Documents folder).
    QString outputPath(const QString& AText) const;
    // The page of the notebook named so, or nullptr (removed).
    QWidget* page(const QString& AName) const;
    QString currentPageName() const;

    // Fields (the system's names).
    qint64 PHandle = 0;
    qint64 MessageID = 0;
    qint64 FunctionID = 0;
    QString ExpFilePath;
    QString FWindowsDrive;
    int EndState = 2;
    std::unique_ptr<TComDataExport> DataExpInfo;
    bool FLogOn = false;
    bool FDatConnected = false;
    bool FDefConnected = false;
    QString FErrorMessage;
    QString FMyDoc;
    TMessage2InfoRec FMessageInfoRec;
    QString FZenkaiDataPath;
    bool FDataSentakuFlg = false;
    // The data-list controller of the shared copies and the communication form of the
    // cloud copy, made on first use.
    std::unique_ptr<TDataSentakuListCtl> FDataSentakuList;
    std::unique_ptr<ICloudShareTsuusin> FCloudShareTsuusin;

    // Components.
    TxWizard* Wizard1;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* btnCancel;
    QPlainTextEdit* Memo1a;
    QPlainTextEdit* Memo1b;
    QLabel* Label2a;
    QLabel* Label2c;
    QPushButton* btnDataSentaku;
    QTableWidget* listDataInfo;
    QLabel* Label4a;
    QLabel* Label4b;
    QGroupBox* GroupBox4;
    QLineEdit* Edit4a;
    QPushButton* BitBtn4a;
    QPlainTextEdit* Memo5a;
    QPlainTextEdit* Memo5b;
    TxAnimeProgressDialog* xAnimeProgressDialog1;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void buildForm();
    void removePage(const QString& AName);
    void stop(const QString& AText);
    void callerHandshake();

    // The path the 参照 dialog's own question allowed to be replaced.
    QString FConfirmedPath;
    bool FShownOnce = false;
    bool FClosingByProgram = false;
    // The export runs behind the progress window: the wizard is neither closed nor
    // finished a second time meanwhile.
    bool FExporting = false;
};

// ChoseiPixcel of a frame height: 2 x (height - 4) above 4, else 0.
int fnChoseiPixcel(int AFlameHeight);
