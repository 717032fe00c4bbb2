#pragma once
// The transfers that the relay screens start (sending the open data set into a relay
// folder, receiving over it, the unattended relay steps). They are the communication
// form's own unless a test puts doubles in their place through the call below.

#include <memory>

class TfmDataTusin;

class IDataTusinTransfers {
public:
    virtual ~IDataTusinTransfers() = default;
    // The interactive send into the focused relay folder: 0 sent, 1 not sent.
    virtual int SendData(TfmDataTusin& AForm) = 0;
    // The interactive receive from the focused relay folder: 0 received, 1 not.
    virtual int ReceiveData(TfmDataTusin& AForm) = 0;
    // The unattended relay send of the cash-book, master and automatic types: true when
    // it reported success.
    virtual bool SendDataUnattended(TfmDataTusin& AForm) = 0;
    // The unattended receive from relay group AGroup (0 to 2) and the clean-up of a group.
    virtual bool ReceiveRelayUnattended(TfmDataTusin& AForm, int AGroup) = 0;
    virtual bool FinishRelayGroup(TfmDataTusin& AForm, int AGroup) = 0;
};

// Tests: doubles in place of the transfers; nullptr puts the form's own back.
void setDataTusinTransfers(std::shared_ptr<IDataTusinTransfers> ATransfers);
// The doubles in place, or the form's own.
IDataTusinTransfers& dataTusinTransfers();
