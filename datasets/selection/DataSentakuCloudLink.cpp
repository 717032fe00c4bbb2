// The data-selection dialog's cloud-share calls through the communication form.
#include "datasets/selection/DataSentakuCloudLink.h"

#include "comm/DataTusinForm.h"

#include <QPointer>

namespace {

// Each call builds a new communication form on the stack with the stored owner, so no form state
// carries from one call to the next.
class TDataTusinCloudLink : public TDataSentakuCloudLink {
public:
    explicit TDataTusinCloudLink(QWidget* AOwner) : m_owner(AOwner) {}
    int Cloud_Jyusin(const QString& AJdataPath, int AiNinsyou, int AiCopy) override
    {
        TfmDataTusin form(m_owner);
        return form.Cloud_Jyusin(AJdataPath, AiNinsyou, AiCopy);
    }
    int Cloud_Kousin(const QString& ASdataPath) override
    {
        TfmDataTusin form(m_owner);
        return form.Cloud_Kousin(ASdataPath);
    }
    int Cloud_Sousin(const QString& ASdataPath, const QString& ASCaption, int AiNinsyou) override
    {
        TfmDataTusin form(m_owner);
        return form.Cloud_Sousin(ASdataPath, ASCaption, AiNinsyou);
    }

private:
    // The QPointer turns null once the owner widget is destroyed, and later forms are then made
    // without an owner.
    QPointer<QWidget> m_owner;
};

} // namespace

// The caller owns the returned link.
std::unique_ptr<TDataSentakuCloudLink> newDataTusinCloudLink(QWidget* AOwner)
{
    return std::make_unique<TDataTusinCloudLink>(AOwner);
}
