#pragma once

// The dialog that maps a mounted folder as a network drive of the drive table.

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The small dialog in which the operator maps a mounted folder (a network share mounted
// on this machine) as a network drive of the drive table: a free drive letter, the folder
// and the share's universal name ("//server/share", or with backslashes as the lists store
// it). On OK the drive is written into the drive table; a table that cannot be written
// raises platform::OsError to the caller.
class TDriveMountBox : public QDialog {
    Q_OBJECT
public:
    explicit TDriveMountBox(QWidget* AOwner = nullptr);

    QComboBox* cmbLetter = nullptr;
    QLineEdit* txtFolder = nullptr;
    QPushButton* btnFolder = nullptr;
    QLineEdit* txtUniversalName = nullptr;
    QLabel* lblError = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

    // Checks the input and writes the drive: false (with the reason shown in the dialog)
    // while the input is not usable; platform::OsError when the table cannot be written.
    bool Apply();

    // Shows the dialog modally: true when a drive was added.
    static bool Run(QWidget* AOwner);

private:
    void ChooseFolder();
};
