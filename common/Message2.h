#pragma once

// The extended message: its records, its canned messages and its request to the message sink.

#include "common/MsgDlgTypes.h"

#include <QString>

#include <array>
#include <vector>

namespace platform {
struct MessageRequest;
}

// The extended message box: up to fifteen lines, each with its own colour and an
// optional link, a title, an icon by kind, up to three buttons with captions of the
// caller's choice, and an optional consent check box that can hold the first button
// back until it is ticked. A set of canned messages is chosen by number.
//
// Every message goes through the program's message sink; `installMessage2Sink`
// (ui/kit/MessageBox2.h) makes the extended message box the one that shows them.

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
// The shown buttons of a set: its standard buttons in set order, at most three.
std::vector<TMsgDlgBtn> Message2ShownButtons(TMsgDlgButtons ASet);
// The index of the record's last line with text, -1 when there is none.
int Message2LastLine(const TMessage2InfoRec& AInfo);

// The request that fnShowMessage2 hands to the sink for a record (after its canned
// message is applied), and the record a sink shows for a request.
platform::MessageRequest Message2Request(const TMessage2InfoRec& AInfo);
TMessage2InfoRec Message2InfoFromRequest(const platform::MessageRequest& ARequest);
