#pragma once

// The connection-settings dialog and the writer of the local connection file.

#include "app/core/ConnectionIni.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The dialog "データサーバーの設定", and the one class that writes the local connection file
// (SystemDef.APPINI, UTF-16LE) and reads its connection sections and stored connection
// kind. Sections APPLICATION (TOP, LEFT, WIDTH, HEIGHT, CONNECT) and LOCAL, SERVER, SBC
// (HOSTNAME, GOGLOBAL, GROUP, SYSDIR, USER, PASSWORD); everything else in the file is kept.
//
// Paths: this system's folders are local paths with "/". SYSDIR is taken as written when
// it is read at log-on (a local path cannot be upper-cased on a file system that tells
// letter cases apart).
class TAppIniCreateBox : public QDialog {
    Q_OBJECT
public:
    explicit TAppIniCreateBox(QWidget* AOwner = nullptr);

    bool InitFlg() const { return FInitFlg; }
    int SyoriType() const { return FSyoriType; }
    void SetSyoriType(int AValue) { FSyoriType = AValue; }
    int ConType() const { return FConType; }
    void SetConType(int AValue) { FConType = AValue; }

    // Writes the local connection file: AInit 1 creates it anew (APPLICATION, LOCAL and
    // SERVER written, DATABASE and MAINFORM removed), 0 updates the section of the current
    // connection kind. False when the file cannot be read or written (nothing changed).
    bool MakeLocalIniFile(int AInit);
    // CONNECT of APPLICATION, for 0, 1 or 2 only; false when the file cannot be written.
    bool SetConStateIniFile(int AValue);
    // CONNECT of APPLICATION; 0 when missing or not a number.
    int GetConStateIniFile() const;

    // The parts, by the names the form gives them.
    QLabel* Label1;
    QLabel* Label2;
    QLineEdit* txtHostName;
    QPushButton* btnCompShow;
    QComboBox* cmbDrive;
    QLineEdit* txtDataPath;
    QLineEdit* txtUserName;
    QLineEdit* txtPassWord;
    QPushButton* btnOK;
    QPushButton* btnCancel;

    void OKBtnClick();
    void btnCompShowClick();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    bool FInitFlg = false;
    int FSyoriType = 0;
    int FConType = 1;
    QString FErrorMessage;
};
