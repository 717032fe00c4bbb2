#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// The password dialog: asks for a new password twice and, when a current password exists,
// for the current one first. It only checks the entries and hands the new password back;
// storing it is the caller's business. The edits take at most 10 characters of A-Z, a-z
// and 0-9.
class TUpPasswordBox : public QDialog {
    Q_OBJECT
public:
    explicit TUpPasswordBox(QWidget* AOwner = nullptr);

    // Sets the current password and prepares the dialog for a change (a current password)
    // or a first setting (none).
    void SetNowPassword(const QString& AValue);
    // The accepted new password as typed; empty until OK succeeded.
    QString NewPassword() const { return FNewPassword; }

    void btnOkClick();

    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLineEdit* txtPasswordNow;
    QLineEdit* txtPasswordNew1;
    QLineEdit* txtPasswordNew2;
    QPushButton* btnOk;
    QPushButton* btnCancel;

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void warn(const QString& text, QLineEdit* focus);

    bool FPasswordEntry = false;
    QString FNowPassword;
    QString FNewPassword;
};
