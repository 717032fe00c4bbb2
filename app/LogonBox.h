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
    void WrongCode();

    bool FInitFlg = false;
    TAppIniCreateBox* FAppIniCreateBox = nullptr;
    TMessage2InfoRec FMessageInfoRec;
};
