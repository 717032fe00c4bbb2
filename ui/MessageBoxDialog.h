#pragma once

#include "common/MsgDlgTypes.h"
#include "ui/BaseForm.h"

#include <QStringList>

class QLabel;
class QPlainTextEdit;
class TxCheckBox;
class TxPlButton;

// The message dialog of the base-form family: a bold main caption in a colour of the
// caller's choice, a read-only scrolling area with any number of message lines, an
// optional consent check box, and OK and Cancel buttons (or a single OK).

struct TMessageInfoRec {
    // 0 OK and Cancel; 1 a single OK button; 2 a consent box that must be ticked before OK
    // is enabled; 3 a consent box without that effect.
    int MessageType = 0;
    TPosition WindowPosition = poOwnerFormCenter;
    QString WindowTitle;
    QString MainCaption;
    int MainCaptionColor = 0x0000FF; // $BBGGRR
    QStringList MessageCaption;
    QString AgreeCaption;
};

// Resets the record: type 0, empty texts and lines, a red main caption, centred on the
// owner.
void InitMessageInfoRec(TMessageInfoRec& ARec);
// Shows the message modally over the application's main form; the modal result (1 OK, 2
// Cancel or the window closed).
int ShowMessageBox(const TMessageInfoRec& ARec);

class TMessageBox : public TBSDI {
    Q_OBJECT
public:
    explicit TMessageBox(QWidget* AOwner = nullptr);

    // Applies the properties below (for either value).
    bool Prepare() const { return FPrepare; }
    void SetPrepare(bool AValue);
    int ProcType = 0;
    QString WindowTitle;
    QString MainCaption;
    int MainCaptionColor = 0;
    // The message lines (a copy of the caller's).
    QStringList MessageCaption;
    QString AgreeCaption;
    // The consent box's state (kept after the dialog closed; every showing starts unticked).
    bool AgreeCheck() const;
    // The button that takes the focus when the dialog shows: the OK button for
    // TMsgDlgBtn::mbOK, the Cancel button for any other value.
    TMsgDlgBtn BtnFocus = TMsgDlgBtn::mbCancel;

    // The parts, for the caller's inspection.
    QLabel* lblMain = nullptr;
    QPlainTextEdit* MessageArea = nullptr;
    TxCheckBox* cboxAgree = nullptr;
    TxPlButton* btnOK = nullptr;
    TxPlButton* btnCancel = nullptr;

    void FormShow(QObject* Sender) override;
    void FormClose(QObject* Sender, TCloseAction& Action) override;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void LayoutPanels();
    // Clears the consent box and gates OK as the type asks.
    void ResetConsent();

    bool FPrepare = false;
    int FDesignWidth = 0;
    int FDesignHeight = 0;
    QWidget* FClientPanel = nullptr;
    QWidget* FBottomPanel = nullptr;
};
