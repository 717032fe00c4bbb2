#pragma once

// The relay processing types that run without the relay-folder screen (the cash-book, master
// and automatic sends and receives) as one job below the screens: what the folders of the
// list allow, the operator's questions through the screen, and the unattended send's steps.

#include "comm/DataTransfer.h"
#include "comm/ServerListReply.h"

// What a relay type needs of the list and of the data set in use, read when it starts.
struct TRelayPlan {
    // 3 cash-book send, 4 cash-book receive, 5 master send, 6 automatic receive, 7 automatic
    // send, 9 cash-book send, 10 cash-book receive.
    int ProcType = 0;
    // The list's data name, period start and password of each folder.
    TServerFolderTexts DataName, PeriodStart, Password;
    // The data set in use: its period's first day (yyyy/MM/dd), its company name, and the
    // password of the cash-book ID.
    QString Kishu;
    QString Shougou;
    QString CashPassword;
    // The unattended send of the send types.
    TSendPlan Send;
};

// What the job of a relay type asks of its screen beyond the transfer's questions.
class IRelayScreen : public ITransferScreen {
public:
    // The overwrite question over the differences of folder AIndex (0 to 9): 1 accepted, 2
    // nothing differs, -1 declined.
    virtual int ConfirmOverwrite(int AIndex) = 0;
    // The master send's question over the cash-book data it would delete: true to go on.
    virtual bool ConfirmMasterOverCashBook() = 0;
    // The differences of folder AIndex's data set: with AQuestion the operator may go on
    // (true), otherwise the screen only says why the receive cannot.
    virtual bool ShowRelayDifferences(int AIndex, bool AQuestion, bool ACompanyDiffers, bool APeriodDiffers) = 0;
    // The receive's question before it starts: true to go on.
    virtual bool ConfirmRelayReceive() = 0;
};

// Where a relay type's job got to, and the answer of the processing: -1 refused, 0 nothing
// received or a receive declined, 1 a send ended or group 0 or 1 received, 2 group 2 received.
struct TRelayOutcome {
    int Result = -1;
    // The folder group received (0 to 2); -1 before it is chosen.
    int Group = -1;
    // The send's or the receive's own steps were reached.
    bool Sending = false;
    bool Receiving = false;
    // The send holds a cloud area that its end must give back (never for these types).
    bool AreaTaken = false;
};

// The steps of relay type APlan.ProcType: the folder checks and questions (before any line
// of the wait window shows), then the unattended send's steps or the receive of the group.
TTransferJob RelayTypeJob(TDataTransfer& ATransfer, const TRelayPlan& APlan, IRelayScreen& AScreen,
                          TRelayOutcome& AOutcome);
