// The list request of the communication form: the FTP server and password for package
// transfers and the ten relay folders or cloud-share areas of the communication ID, copied
// into the form's per-folder arrays.

#include "comm/DataTusinForm.h"
#include "comm/ExchangeSettings.h"
#include "comm/ServerListReply.h"
#include "comm/ServiceExchange.h"
#include "comm/ServiceRequests.h"
#include "common/AccInf.h"
#include "common/ProcessValues.h"
#include "common/SystemDef.h"
#include "platform/MessageSink.h"
#include "ui/PlButton.h"

#include <type_traits>

static_assert(std::is_same_v<TfmDataTusin::TFolderTexts, TServerFolderTexts>,
              "the form keeps the list reply's texts as they are read");

int TfmDataTusin::RequestServerList()
{
    const TExchangeTexts& texts = ExchangeTexts::List;
    const bool cloud = FProcType >= 20;
    try {
        TServiceExchange exchange(ReadExchangeSettings());
        // Every relay type asks for the relay folders and every cloud type for the areas.
        exchange.Open(ServiceRequests::ServerList(FProcType, AccInf.WEB_HOLDER, bRendou, EditionKbn), Sserial);
        const TServiceReply reply = exchange.ReadReply();
        if (!reply.Ok()) {
            platform::showMessage(platform::MessageKind::Error, texts.ResultText(reply.Code));
            return 0;
        }

        ReadServerList(exchange, cloud, SystemDef.NengoSwitch,
                       {Ftp_Add, Ftp_Pass, Fol_Name, Data_Name, Kaikei_Nend, Sta_Kikan, Sta_Kikan2, End_Kikan,
                        End_Kikan2, Up_Day, Up_Day2, Wp_Day, Pas_Word, Data_Ver, Dn_Day, Dn_Day2, Data_Share, Op_Name,
                        Pc_Name});
        return 1;
    } catch (const std::exception& e) {
        platform::showMessage(platform::MessageKind::Error, texts.FailureText(e));
        F5->setEnabled(false);
        F12->setEnabled(false);
        return 0;
    }
}
