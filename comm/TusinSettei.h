#pragma once
// The communication-settings dialog "通信設定": the communication ID and password of a data
// set and, for the cloud share, whether it uses the share and in which area.

#include "platform/firebird/Database.h"
#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"
#include "ui/BaseForm.h"
#include "ui/FunctionKeyBar.h"
#include "ui/PlugInFormRegistry.h"

#include <QString>
#include <QStringList>

#include <functional>

class QLineEdit;
class QLabel;
class QPlainTextEdit;
class TfmDataTusin;
class TxCheckBox;
class TxEdit;
class TxMaskEdit;
class TxPlButton;
class TxRadioButton;

// What the area screen of the communication form reports: whether the operator chose an
// area with F12, its number (1 to 10) and the trimmed company name it holds (empty for an
// empty area).
struct TCloudAreaChoice {
    bool sSentaku = false;
    int iLine = 0;
    QString sShougou;
};

// Runs the area screen for the data set in AFolder: type 5 the cloud-share choice, any
// other the area choice of the next-fiscal-year update. The dialog's default runs the
// communication form; tests give a double.
using TCloudAreaScreen = std::function<TCloudAreaChoice(QWidget* AOwner, int AProcType, const QString& AFolder)>;

// Processing types: 1 (and any type not listed) the communication settings of ACCDEF1,
// 2 the cash-book settings of TUSIN_ID row 1, 5 the cloud-share settings (Cloud_Set),
// 6 the area choice (Cloud_Set2). Types 5 and 6 hide the dialog on close so that the caller
// reads CLOUD_LINE and Kara; their every way out but F12 counts as cancelled and saves
// nothing.
//
// An ID or password that the input rules refuse is never stored: the ID is stored when it
// has its twelve letters or digits or is blank, the password when it has up to six letters
// or digits; otherwise the stored value stays.
class TfrmTusinSettei : public TBSDI, public IProcShow, public TFunctionKeyBar {
    Q_OBJECT
public:
    explicit TfrmTusinSettei(QWidget* AOwner = nullptr);
    ~TfrmTusinSettei() override;

    // --- IProcShow ---------------------------------------------------------------------
    int ShowDisplay(TIShowType AShowType) override;
    void SetOptions(const QStringList& AOptions) override;

    // --- Properties ---------------------------------------------------------------------
    void SetProcType(int AValue) { FProcType = AValue; }
    int ProcType() const { return FProcType; }
    // Loads the settings and lays the dialog out by type.
    virtual void SetPrepare(bool AValue);
    bool Kara() const { return FKara; }
    int CLOUD_LINE() const { return FCLOUD_LINE; }
    int FormStyle() const { return FFormStyle; }

    // --- Operations ---------------------------------------------------------------------
    // Cloud-share settings for the data set in SdataPath: 0 closed with F12 or through an
    // area choice, 9 cancelled, refused or failed, 1 for an empty path.
    int Cloud_Set(const QString& SdataPath);
    // The area-choice variant; the data set must be the connected one.
    int Cloud_Set2(const QString& SdataPath);
    // Whether the data set of SystemDef.IBPATHDAT holds an approved journal entry. A test
    // that cannot run is reported and answers true, so that nothing goes on as if the data
    // held none.
    bool fnSyouninKakunin();

    // The ID edit's text as the mask shows it, blanks as spaces ("abcd-1234-    ").
    QString ConIdText() const;
    // Whether the key filter of both edits lets the typed character through.
    static bool SetteiKeyAllowed(QChar AKey);

    // --- Handlers (public so that tests reach them) -----------------------------------------
    void ESCClick();
    void F1Click();
    void F12Click();
    void btnKyouyuClick();
    void txtConIDExit();
    void txtConPasswdExit();
    // The save of the close query; false when the database refused it.
    bool SaveSettings();
    void FormClose(QObject* Sender, TCloseAction& Action) override;
    void FormKeyUp(QObject* Sender, int& AKey, Qt::KeyboardModifiers Shift) override;

    // --- Controls -----------------------------------------------------------------------
    QLabel* Label42 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label43 = nullptr;
    TxMaskEdit* txtConID = nullptr;
    QLabel* Label16 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label1 = nullptr;
    TxEdit* txtConPasswd = nullptr;
    TxRadioButton* RadioButton1 = nullptr;
    TxRadioButton* RadioButton2 = nullptr;
    QLabel* Label5 = nullptr;
    TxPlButton* btnKyouyu = nullptr;
    TxCheckBox* CheckBox1 = nullptr;
    TxPlButton* xURLButton = nullptr;
    QLabel* Label4 = nullptr;
    QPlainTextEdit* HintArea = nullptr;
    // ESC, F1, F3 and F12 are the function-key bar's.

    // The area screen; empty runs the communication form's.
    TCloudAreaScreen AreaScreen;

    // --- Fields ---------------------------------------------------------------------------
    bool FDatConnected = false;
    bool DisConectyoyaku = false;
    int iSentakugyou = 0;
    int hSentakugyou = 0;
    bool bCanselB = false;
    bool bSettei = false;
    QString HIBPATHDAT;
    QString sHTusinID;
    QString OrgTusinID, OrgPassword;
    int CloudKubun = 0;
    // The communication form while the area screen runs.
    TfmDataTusin* FCloudS = nullptr;

protected:
    bool eventFilter(QObject* AObject, QEvent* AEvent) override;

private:
    void CreateControls();
    void GamenSettei();
    void ReadSettings();
    void ShowArea(int ALine);
    // The ID without dashes (characters 1-4, 6-9 and 11-14 of the edit's text).
    QString NewTusinID() const;
    // The values a save may store: the edit's when they pass the input rules, else those
    // read when the dialog was prepared.
    QString StorableID() const;
    QString StorablePassword() const;
    bool DataConnect();
    void DataDisconnect();
    bool IsCloudMode() const { return FProcType == 5 || FProcType == 6; }
    TCloudAreaChoice RunAreaScreen();
    void FilterPastedText(QLineEdit* AEdit);

    QStringList FOptions;
    bool FPrepare = false;
    int FProcType = 1;
    int FFormStyle = 0;
    bool FKara = false;
    int FCLOUD_LINE = 0;
    bool FInExit = false;
    bool FSaveFailed = false;
    bool FApprovalUnknown = false; // the approval test could not run
    QString FConnectedHere;        // the folder this dialog connected, empty when none

    fb::Database IBDatabaseDAT;
    fb::Transaction IBTransaction1;
};

// Registers the dialog under "BrTusinSettei".
void installTusinSetteiScreen();
