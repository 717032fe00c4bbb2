#pragma once
// The choice between carrying a data set out of the server and carrying it back in.

#include "ui/BaseForm.h"

class QGroupBox;
class QPlainTextEdit;
class TxPlButton;
class TxRadioButton;

// The dialog "データの持ち出し／持ち帰り": before a carry-out or carry-in the
// data-selection dialog asks which one is meant. It copies nothing itself.
//
// The caller sets DataSyoriKbn (the choice to preselect) and DataLockKbn (1 when the data
// set is locked by an earlier carry-out), calls SetPrepar(true), shows it modally and on
// modal result 1 reads DataSyoriKbn: 0 carry out, 1 carry back in. A data set that was
// carried out cannot be carried out again: the carry-out choice is then disabled and the
// carry-in preselected. Cancel and Esc leave DataSyoriKbn as it was.
class TDataMochidashiBox : public TBSDI {
    Q_OBJECT
public:
    explicit TDataMochidashiBox(QWidget* AOwner = nullptr);

    int ProcType = 0;     // kept; no effect
    int DataSyoriKbn = 0; // in: the choice to preselect; out after OK: 0 carry out, 1 carry in
    int DataLockKbn = 0;  // in: 1 the data set is locked by a carry-out
    bool Prepar() const { return FPrepare; }
    void SetPrepar(bool AValue);

    QGroupBox* grpSyori = nullptr;
    TxRadioButton* btnMochidashi = nullptr;
    TxRadioButton* btnMochikaeri = nullptr;
    TxPlButton* btnOK = nullptr;
    TxPlButton* btnCancel = nullptr;
    QPlainTextEdit* HintArea = nullptr;

    void btnOKClick();
    void FormKeyUp(QObject* Sender, int& AKey, Qt::KeyboardModifiers Shift) override;
    void ShowingChanged() override;

private:
    bool FPrepare = false;
};
