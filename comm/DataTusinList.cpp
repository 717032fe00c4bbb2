// The list request of the communication form: the FTP server and password for package
// transfers and the ten relay folders or cloud-share areas of the communication ID, copied
// into the form's per-folder arrays; a failure is the transfer's, worded by the form's table.

#include "comm/DataTusinForm.h"
#include "comm/ExchangeSettings.h"
#include "comm/ServerListReply.h"
#include "common/AccInf.h"
#include "common/ProcessValues.h"
#include "common/SystemDef.h"
#include "ui/PlButton.h"

#include <type_traits>

static_assert(std::is_same_v<TfmDataTusin::TFolderTexts, TServerFolderTexts>,
              "the form keeps the list reply's texts as they are read");

TStepFailure TfmDataTusin::FetchServerList(TDataTransfer& ATransfer)
{
    TStepFailure failure = ATransfer.ServerList(
        FProcType, AccInf.WEB_HOLDER, bRendou, EditionKbn, SystemDef.NengoSwitch,
        {Ftp_Add, Ftp_Pass, Fol_Name, Data_Name, Kaikei_Nend, Sta_Kikan, Sta_Kikan2, End_Kikan, End_Kikan2, Up_Day,
         Up_Day2, Wp_Day, Pas_Word, Data_Ver, Dn_Day, Dn_Day2, Data_Share, Op_Name, Pc_Name});
    // Without the service nothing on it can be sent or deleted.
    if (failure && failure->Code == TTransferFault::ServiceFailed) {
        F5->setEnabled(false);
        F12->setEnabled(false);
    }
    return failure;
}

int TfmDataTusin::RequestServerList()
{
    const std::unique_ptr<TDataTransfer> transfer = NewTransfer();
    if (const TStepFailure failure = FetchServerList(*transfer)) {
        ShowTransferFailure(*failure);
        return 0;
    }
    return 1;
}

TStepFailure TfmDataTusin::RefreshServerList(TDataTransfer& ATransfer) { return FetchServerList(ATransfer); }
