#pragma once

#include "ui/BaseForm.h"
#include "ui/ColorDialog.h"

#include <array>

class QFrame;
class QLabel;
class TxPlButton;

// The report colour dialog ("帳票色の選択"): the four report colours, frame lines, ruled
// lines, shading of heading rows and of total rows, each with a sample and a button that
// opens the platform's colour dialog. In mode 0 the colours chosen become the environment
// colours of the system settings and are saved at once; in mode 1 they are one report's
// colours for the operator, with a link back to the environment colours. The sixteen
// custom colours of the colour dialog are kept per operator ("Pallet_CustomColor").
class TPrnColorSetBox : public TBSDI {
    Q_OBJECT
public:
    explicit TPrnColorSetBox(QWidget* AOwner = nullptr);

    // True: the samples show the colours, the link shows in mode 1, and the custom colours
    // are loaded for the operator; FirstTimeFlg is cleared.
    void SetPrepare(bool AValue);
    int ProcType = 0; // 0 environment colours, 1 one report's colours
    // The four colours in row order ($BBGGRR); each writer also colours its row's sample.
    int LineColor1() const { return FColors[0]; }
    void SetLineColor1(int AValue) { SetRowColor(0, AValue); }
    int LineColor2() const { return FColors[1]; }
    void SetLineColor2(int AValue) { SetRowColor(1, AValue); }
    int NetColor1() const { return FColors[2]; }
    void SetNetColor1(int AValue) { SetRowColor(2, AValue); }
    int NetColor2() const { return FColors[3]; }
    void SetNetColor2(int AValue) { SetRowColor(3, AValue); }

    // The colour a row's sample shows.
    int SampleColor(int ARow) const;

    // The controls, for the caller's inspection.
    QFrame* pnlLineColor1 = nullptr;
    QFrame* pnlLineColor2 = nullptr;
    QFrame* pnlNetColor1 = nullptr;
    QFrame* pnlNetColor2 = nullptr;
    TxPlButton* btnLineColor1 = nullptr;
    TxPlButton* btnLineColor2 = nullptr;
    TxPlButton* btnNetColor1 = nullptr;
    TxPlButton* btnNetColor2 = nullptr;
    QLabel* lblKankyoColor = nullptr;
    TxPlButton* btnOK = nullptr;
    TxPlButton* btnCancel = nullptr;
    TColorDialog ColorDialog1;

    void FormShow(QObject* Sender) override;
    void FormActivate(QObject* Sender) override;
    void FormClose(QObject* Sender, TCloseAction& Action) override;

private:
    void SetRowColor(int ARow, int AValue);
    void SetSample(int ARow, int AValue);
    void btnColorClick(int ATag);
    void lblKankyoColorClick();
    void btnOKClick();

    std::array<int, 4> FColors{};
    std::array<int, 4> FSamples{};
    std::array<QFrame*, 4> FPanels{};
};
