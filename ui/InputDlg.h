#pragma once

#include "ui/BaseForm.h"
#include "ui/KeyEdit.h"

#include <QColor>
#include <QDate>
#include <QString>
#include <QStringList>

class QLabel;
class QPlainTextEdit;
class TVostelEdit;
class TVostelExDateEdit;
class TxCheckBox;
class TxComboBox;
class TxPlButton;
class TInputKeyFilter;

// The one small modal dialog with which the system asks the operator for a single value:
// a text or a password, a choice from a list, an amount, or a date range. The caller
// creates it, sets its properties, sets Prepare to true, shows it modally (exec), reads
// InputText or the dates after the modal result OK (1), and frees it.
class TInputDlgBox : public TBSDI {
    Q_OBJECT
public:
    explicit TInputDlgBox(QWidget* AOwner = nullptr);
    ~TInputDlgBox() override;

    // True applies the properties to the controls and clears FirstTimeFlg.
    void SetPrepare(bool AValue);
    int ProcType = 0; // 0 text, 1 password, 2 choice from a list, 3 amount, 4 date range
    QString WindowTitle;
    QString MainCaption;
    QColor MainCaptionColor; // the form's font colour at creation
    QString InputText;       // initial and resulting value of types 0 to 3
    // The range of type 4 with its limits; a null (or zero) date is none.
    QDate InputDate1, MinDate1, MaxDate1, InputDate2, MinDate2, MaxDate2;
    QString InputHint;
    int InputMaxLength = 0; // 0: none
    TImeMode InputImeMode = TImeMode::imDontCare;
    bool InputCheck = false; // an empty input is refused
    // The character filter of the text input: 10 digits, "-" and "."; 20 Latin letters;
    // 30 digits and Latin letters; 40 everything but " * , / : ; < > ? \ |; any other
    // value everything. Enter always passes; backspace passes.
    int InputType() const { return FInputType; }
    void SetInputType(int AValue);
    // The items of the list (copied); the list is emptied when the dialog closes.
    void SetComboItems(const QStringList& AValue) { FComboItems = AValue; }
    QStringList ComboItems() const { return FComboItems; }
    // 1 shows the unit "千円", any other value "円".
    void SetKingakuTani(int AValue);
    // Forbidden values, one a line; emptied when the dialog closes.
    void SetKinsiWords(const QString& AValue);
    QStringList KinsiWords() const { return FKinsiWords; }
    QString KinsiWordsMessage;

    // Whether the key filter of InputType accepts the typed character.
    static bool fnInputTypeAccepts(int AInputType, QChar AChar);

    // The controls, for the caller's inspection.
    QLabel* lblMain = nullptr;
    QWidget* pnlText = nullptr;
    TxEdit* txtInput = nullptr;
    TxCheckBox* btnFuseji = nullptr;
    QWidget* pnlCombo = nullptr;
    TxComboBox* cmbInput = nullptr;
    QWidget* pnlKingaku = nullptr;
    TVostelEdit* txtKingaku = nullptr;
    QLabel* lblKingakuTani = nullptr;
    QWidget* pnlDate = nullptr;
    TVostelExDateEdit* txtHizuke1 = nullptr;
    TVostelExDateEdit* txtHizuke2 = nullptr;
    QPlainTextEdit* HintArea = nullptr;
    TxPlButton* btnHelp = nullptr;
    TxPlButton* btnOK = nullptr;
    TxPlButton* btnCancel = nullptr;

    void ShowingChanged() override;
    void FormClose(QObject* Sender, TCloseAction& Action) override;

private:
    void GamenSettei();
    void btnFusejiClick();
    void btnOKClick();
    QWidget* InputControl() const;
    void ShowInformation(const QString& AText, QWidget* AFocus);

    int FInputType = 0;
    TInputKeyFilter* FKeyFilter = nullptr; // owned by the text input
    QStringList FComboItems;
    QStringList FKinsiWords;
    QPoint FInputPlace; // where the shown panel goes (pnlText's place)
};
