#pragma once

#include "ui/BaseForm.h"

class QLabel;
class QPlainTextEdit;
class TxCheckBox;
class TxEdit;
class TxPlButton;

// The password confirmation "削除" that guards deleting a cloud-share area's data and
// releasing an area's in-use mark. The caller puts the area's stored password into
// Label2's caption (hidden), may re-caption the form, CheckBox1 and the hint line, shows
// it modally and goes on only on OK (modal result 1). OK closes the dialog only when
// CheckBox1 is ticked and the typed password equals Label2's caption exactly (letter
// case included). The password edit takes at most six letters and digits; a space is
// refused when the edit is left.
class TfmTusinSettiPas : public TBSDI {
    Q_OBJECT
public:
    explicit TfmTusinSettiPas(QWidget* AOwner = nullptr);

    QLabel* Label16 = nullptr;
    TxEdit* txtConPasswd = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    TxCheckBox* CheckBox1 = nullptr;
    TxPlButton* btnOK = nullptr;
    TxPlButton* btnESC = nullptr;
    QPlainTextEdit* HintArea = nullptr;

    // OK's check: true when the box is ticked and the password matches; otherwise it
    // says why and the dialog stays open.
    bool btnOKClick();
    void txtConPasswdExit();
    void FormShow(QObject* Sender) override;
    // Whether the password edit's key filter lets the typed character through.
    static bool PasswordKeyAllowed(QChar AKey);

protected:
    bool eventFilter(QObject* AObject, QEvent* AEvent) override;

private:
    bool FInExit = false;
};
