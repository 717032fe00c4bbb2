#pragma once

// The print dialog of the data list (TDataSentakuPrintDlg): the common print-settings dialog
// with the paper orientation, which is kept per operator in the report's option line "P010".

#include "ui/PrintDlg.h"

class QGroupBox;
class QLabel;

class TDataSentakuPrintDlg : public TPrintDlgBox {
    Q_OBJECT
public:
    explicit TDataSentakuPrintDlg(QWidget* AOwner = nullptr);

    // Hides the colour, start-page and double-sided areas, then prepares as the common dialog.
    void SetPrepare(bool AValue) override;

    int YousiHoukou = 0; // 0 portrait, 1 landscape; set by OK and preview

    QLabel* lblYousi = nullptr;
    QGroupBox* grpYousi = nullptr;
    TxRadioButton* btnYousiTate = nullptr;
    TxRadioButton* btnYousiYoko = nullptr;

protected:
    void GamenSettei() override;
    void HintSettei() override;

private:
    // After the common OK and preview: the orientation, and the option lines with "P010".
    void btnOKClickYousi();
};
