#pragma once

// The log-on dialog and the log-on steps that the run without screens uses as well.

#include "common/Message2.h"

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TAppIniCreateBox;

// The log-on dialog "ログイン": the connection kind (this computer's data or a database
// server), the operator code and password, checked by the system database's procedure
// LOGONUSERTEST, which also records the log-on. Modal result 1 (OK) when the operator is
// logged on; the system database then stays connected and SystemDef holds the operator.
class TLogonBox : public QDialog {
    Q_OBJECT
public:
    explicit TLogonBox(QWidget* AOwner = nullptr);
    ~TLogonBox() override;

    bool InitFlg() const { return FInitFlg; }
    TAppIniCreateBox* AppIniCreateBox() const { return FAppIniCreateBox; }

    // 1 when btnCS is checked, else 0.
    int GetConType() const;
    // Connects the system database anew; false after the diagnostic box.
    bool ConnectSystemDatabase();

    void OKBtnClick();
    void btnServerSetteiClick();

    // The log-on check of OKBtnClick without the dialog (the export tool uses it too), on
    // the data module's connected system database: LOGONUSERTEST for the operator code
    // and password as typed, in the system transaction (started when it was not active,
    // committed). Answers NUM (0 or 1 accepted, -1 wrong code or password, -3 logged on
    // elsewhere); LOGINCODE and JOBLEVEL come back in the arguments. Database errors
    // reach the caller.
    static int LogonUserTest(int AOpCode, const QString& APassword, int& ALoginCode, int& AJobLevel);
    // The settings record after an accepted log-on: OPCODE, OPNAME, OPLevel, OPAccount,
    // OPCODE2, the operator's rights and SERVER_TEMP.
    static void TakeLogon(int ALoginCode, int AJobLevel);

    // One log-on attempt, the same for the screen and for a run without screens: the test
    // above, then, when it accepts, the settings record. Runs under a writer's guard of the
    // system transaction, so a database error (which reaches the caller) leaves nothing of
    // its own open and never ends a transaction the caller holds.
    enum class TLogonOutcome { LoggedOn, WrongOperator, AlreadyLoggedOn, Refused };
    static TLogonOutcome Logon(int AOpCode, const QString& APassword);
    // The texts of a wrong code or password, and of an operator logged on elsewhere.
    static QString WrongOperatorText();
    static QString AlreadyLoggedOnText();

    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QGroupBox* GroupBox1;
    QGroupBox* GroupBox2;
    QRadioButton* btnSA;
    QRadioButton* btnCS;
    QPushButton* btnServerSettei;
    QLineEdit* txtOpCode;
    QLineEdit* txtPassword;
    QLabel* lblGroupID;
    QLineEdit* txtGroupID;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void RadioButtonClick();
    static void ReadOperatorInfo(int ALoginCode);
    static void ReadOperatorRights(int ALoginCode);
    void WrongCode();

    bool FInitFlg = false;
    TAppIniCreateBox* FAppIniCreateBox = nullptr;
    TMessage2InfoRec FMessageInfoRec;
};
