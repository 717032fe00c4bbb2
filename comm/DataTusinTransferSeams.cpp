// The installed transfers of the relay screens, and the answer while none is installed.
#include "comm/DataTusinTransferSeams.h"

#include "comm/CommNotAvailable.h"

#include <QString>

namespace {

// The answer used while no transfers are installed: the interactive send and receive show the
// not-available notice and return 1, and the unattended send shows it and returns false.
class TTransfersNotAvailable : public IDataTusinTransfers {
public:
    int SendData(TfmDataTusin&) override
    {
        ShowCommNotAvailable(QStringLiteral(u"データ送信"));
        return 1;
    }
    int ReceiveData(TfmDataTusin&) override
    {
        ShowCommNotAvailable(QStringLiteral(u"データ受信"));
        return 1;
    }
    bool SendDataUnattended(TfmDataTusin&) override
    {
        ShowCommNotAvailable(QStringLiteral(u"中継サーバーへのデータ送信"));
        return false;
    }
    // The unattended relay receive and the group clean-up fail quietly, with no notice.
    bool ReceiveRelayUnattended(TfmDataTusin&, int) override { return false; }
    bool FinishRelayGroup(TfmDataTusin&, int) override { return false; }
};

// A function-local static, so the slot exists on first use whatever the initialisation order of
// files; it stays empty until installDataTusinTransferSeams sets it.
std::shared_ptr<IDataTusinTransfers>& installedTransfers()
{
    static std::shared_ptr<IDataTusinTransfers> transfers;
    return transfers;
}

} // namespace

void installDataTusinTransferSeams(std::shared_ptr<IDataTusinTransfers> ATransfers)
{
    installedTransfers() = std::move(ATransfers);
}

IDataTusinTransfers& dataTusinTransfers()
{
    static TTransfersNotAvailable notAvailable;
    // An empty pointer (nothing installed, or nullptr installed) falls back to the not-available
    // answer.
    return installedTransfers() ? *installedTransfers() : notAvailable;
}
