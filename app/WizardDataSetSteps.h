#pragma once

// The wizard's own choice and connection of the data set and of its shared and cloud copies.

#include "app/WizardSteps.h"

#include <QStringList>

class TForm1;

// The choice and connection of the data set behind page2's button, with the receive and
// send of its shared and cloud copies: the program's own IWizardDataSetSteps.
//
// The data set is chosen in the data-selection screen "BrDataSenkaku" (opened by name
// through the launcher; it writes the chosen folder into SystemDef.IBPATHDAT and answers
// 1). The wizard then connects it, receives its shared copy (stand-alone only) and its
// cloud copy, connects it again with the in-use mark and checks the data version, the
// data password and the operator's rights over the data set and all its branches. Every
// refusal asks whether to choose another data set. While a data set is accepted it stays
// connected and marked in use; before another is chosen it is sent back to its cloud and
// shared copies.
//
// What the data set leaves behind is always sound: a data set that is disconnected after
// a failure or a refusal loses its in-use mark, and a cancelled later selection falls back
// to the data set accepted before it (never to one that was refused).
class TWizardDataSetSteps : public IWizardDataSetSteps {
public:
    // The selection loop; true when a data set was accepted (connected, AccInf read,
    // form.FDatConnected set, form.FZenkaiDataPath its folder).
    bool selectAndConnectData(TForm1& AForm, int AProcType, bool AShowDialog) override;
    // After a data set was chosen: its shared copy, then its cloud copy, received. 1 done;
    // -912 the shared receive failed, -922 the cloud receive failed. The data set is left
    // disconnected (and not marked in use); a shared copy taken by this call goes back to
    // the shared drive when the cloud receive fails, so that a data set that is not used
    // is not left taken by this operator.
    int receiveDataSet(TForm1& AForm);
    // Before another data set is chosen and after a failed selection: its cloud copy, then
    // its shared copy, sent. 1 done; -921 the cloud send failed, -911 the shared send
    // failed. The data set is left disconnected.
    int sendBackDataSet(TForm1& AForm);

    // The shared copy of the data set in SystemDef.IBPATHDAT received (stand-alone
    // connections only): 1 or more received or nothing to do, 0 failed (after its message).
    int KyoyuDataJyusin(TForm1& AForm, int AKyoyuAuto);
    // The shared copy sent back; the setting SystemDef.KyoyuDataAutoCopy decides, whatever
    // AKyoyuAuto says: 1 or more sent or nothing to do, 0 failed.
    int KyoyuDataSousin(TForm1& AForm, int AKyoyuAuto) override;
    // The cloud copy, ADirection 0 receive, 1 send: 1 done or not applicable (another
    // edition, or no cloud-share area), -1 failed.
    int cloudTransfer(TForm1& AForm, int ADirection) override;

private:
    // The data-selection screen; its result (not 1 when it is not there).
    int openSelectionScreen(TForm1& AForm, int AProcType);
    // The data database disconnected when it is connected, with the not-in-use mark when
    // AIniWrite; the form's connected flag cleared.
    static void disconnectData(TForm1& AForm, bool AIniWrite);
    // The connection with the in-use mark and the basic information; false when either
    // failed (the data set is then disconnected again, not in use).
    static bool connectAndRead(TForm1& AForm);
    // The lines of the first check the connected data set fails; empty when it passes.
    static QStringList failedCheck(TForm1& AForm);
    // The confirmation box (OK and Cancel); true for OK.
    static bool confirm(TForm1& AForm, const QStringList& ALines);
    // The information box.
    static void inform(TForm1& AForm, const QStringList& ALines);

    // Set by KyoyuDataJyusin when it took the shared copy from the shared drive.
    bool m_sharedTaken = false;
};
