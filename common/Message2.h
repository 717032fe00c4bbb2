#pragma once

#include "common/MsgDlgTypes.h"

#include <QDialog>
#include <QString>

#include <array>

class QCheckBox;
class QLabel;
class QPushButton;
class QWidget;

namespace platform {
struct MessageRequest;
}

// The extended message box: up to fifteen lines, each with its own colour and an
// optional link, a title, an icon by kind, up to three buttons with captions of the
// caller's choice, and an optional consent check box that can hold the first button
// back until it is ticked. A set of canned messages is chosen by number.
//
// Every message goes through the program's message sink; `installMessage2Sink` makes
// this dialog the one that shows them.

// One line of the message.
struct TMessage2CaptionRec {
    QString Text;
    int Color = 0;   // $BBGGRR as the settings carry colours; 0 is black
    QString LinkURL; // when set, the line is a link to that address
};

inline constexpr int kMessage2Lines = 15;

struct TMessage2InfoRec {
    int MessageType = 0; // 0: built by the caller; else the number of a canned message
    TMsgDlgType DlgType = TMsgDlgType::mtWarning;
    TMsgDlgButtons DlgButtons;
    std::array<QString, 3> DlgButtonCaption; // replace the captions of the shown buttons
    int DlgButtonFocusIdx = 0;               // which shown button takes the focus (0..2)
    QString Title;
    std::array<TMessage2CaptionRec, kMessage2Lines> Caption;
    int Agree = 0; // 0 none; 1 a consent box that enables the first button; else a plain one
    QString AgreeCaption;
    bool AgreeCheck = false; // in and out
};

// Resets the record and sets it up for a kind: 0 warning, 1 error, 2 information (one
// yes button each), 3 confirmation (OK and Cancel), any other a custom message.
void pcInitMessage2Info(int AKind, TMessage2InfoRec& AInfo);

// Shows the message modally and returns the pressed button's modal result (2 when the
// window is closed by Escape or its close box); the consent box's state comes back in
// `AgreeCheck`.
int fnShowMessage2(TMessage2InfoRec& AInfo);

// The canned messages: rebuilds the record as message `AMessageType` (reset as
// information first; a number that is not a canned message leaves the reset record).
void ApplyCannedMessage2(int AMessageType, TMessage2InfoRec& AInfo);

// The standard caption and modal result of a button.
QString Message2ButtonCaption(TMsgDlgBtn AButton);
int Message2ButtonResult(TMsgDlgBtn AButton);

// The form of the extended message box.
class TMessageBox2 : public QDialog {
    Q_OBJECT
public:
    explicit TMessageBox2(QWidget* AOwner = nullptr);

    int ProcType() const { return FProcType; }
    void SetProcType(int AValue) { FProcType = AValue; }
    // Copies the record and lays the form out.
    void SetMessageRec(const TMessage2InfoRec& AValue);
    const TMessage2InfoRec& MessageRec() const { return FMessageRec; }
    // Applies everything (for either value).
    void SetPrepare(bool AValue);
    QString AgreeCaption() const { return FMessageRec.AgreeCaption; }
    void SetAgreeCaption(const QString& AValue) { FMessageRec.AgreeCaption = AValue; }
    bool AgreeCheck() const;

    // The text Ctrl+C puts on the clipboard.
    QString ClipboardText() const;

    // The parts, for the caller's inspection.
    QPushButton* Button(int AIndex) const { return FButtons.at(static_cast<std::size_t>(AIndex)); }
    QLabel* Line(int AIndex) const { return FLabels.at(static_cast<std::size_t>(AIndex)); }
    QLabel* Icon() const { return FImage; }
    QCheckBox* AgreeBox() const { return FAgreeBox; }
    QWidget* AgreePanel() const { return FAgreePanel; }

    void done(int r) override;
    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void LayOut();
    void LinkClicked(int AIndex);
    void CopyToClipboard();

    int FProcType = 0;
    bool FPrepare = false;
    TMessage2InfoRec FMessageRec;
    QWidget* FClientPanel;
    QWidget* FBottomPanel;
    QWidget* FAgreePanel;
    QLabel* FImage;
    std::array<QLabel*, kMessage2Lines> FLabels{};
    std::array<QPushButton*, 3> FButtons{};
    std::array<int, 3> FButtonResults{};
    QCheckBox* FAgreeBox;
    int FClientWidth = 0;
    int FClientPanelHeight = 0;
};

// Makes the extended message box the program's message sink: messages built line by
// line (fnShowMessage2) show in it, plain ones in the plain dialog. Called at start-up.
void installMessage2Sink();

// The request that fnShowMessage2 hands to the sink for a record (after its canned
// message is applied), and the record a sink shows for a request.
platform::MessageRequest Message2Request(const TMessage2InfoRec& AInfo);
TMessage2InfoRec Message2InfoFromRequest(const platform::MessageRequest& ARequest);
