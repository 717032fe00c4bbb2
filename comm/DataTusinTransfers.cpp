// The transfers of the relay screens: the communication form's own, or those a test installs.
#include "comm/DataTusinTransfers.h"

#include "comm/DataTusinForm.h"

namespace {

// The communication form's own transfers.
class TFormTransfers : public IDataTusinTransfers {
public:
    int SendData(TfmDataTusin& F) override { return F.SendData(); }
    int ReceiveData(TfmDataTusin& F) override { return F.ReceiveData(); }
    bool SendDataUnattended(TfmDataTusin& F) override { return F.SendDataUnattended(); }
    bool ReceiveRelayUnattended(TfmDataTusin& F, int AGroup) override { return F.ReceiveRelayUnattended(AGroup); }
    bool FinishRelayGroup(TfmDataTusin& F, int AGroup) override { return F.FinishRelayGroup(AGroup); }
};

std::shared_ptr<IDataTusinTransfers>& installedTransfers()
{
    static std::shared_ptr<IDataTusinTransfers> transfers;
    return transfers;
}

} // namespace

void setDataTusinTransfers(std::shared_ptr<IDataTusinTransfers> ATransfers)
{
    installedTransfers() = std::move(ATransfers);
}

IDataTusinTransfers& dataTusinTransfers()
{
    static TFormTransfers own;
    return installedTransfers() ? *installedTransfers() : own;
}
