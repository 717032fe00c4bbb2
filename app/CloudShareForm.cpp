// The wizard's cloud copies reach the communication form: one form, owned by the wizard,
// serves every receive and send of the wizard's life.
#include "app/CloudShareForm.h"

#include "comm/DataTusinForm.h"

#include <QPointer>

namespace {

TCloudShareTsuusinFactory& factory()
{
    static TCloudShareTsuusinFactory f;
    return f;
}

} // namespace

void setCloudShareFormFactory(TCloudShareTsuusinFactory AFactory) { factory() = std::move(AFactory); }

std::unique_ptr<ICloudShareTsuusin> newCloudShareTsuusin(QWidget* AOwner)
{
    return factory() ? factory()(AOwner) : nullptr;
}

namespace {

class TDataTusinCloudShare : public ICloudShareTsuusin {
public:
    explicit TDataTusinCloudShare(QWidget* AOwner) : FForm(new TfmDataTusin(AOwner)) {}
    ~TDataTusinCloudShare() override
    {
        // The owner may have freed the form with itself already.
        delete FForm.data();
    }
    int Cloud_Jyusin(const QString& JdataPath, int iNinsyou, int iCopy) override
    {
        return FForm ? FForm->Cloud_Jyusin(JdataPath, iNinsyou, iCopy) : 1;
    }
    int Cloud_Sousin(const QString& SdataPath, const QString& SCaption, int iNinsyou) override
    {
        return FForm ? FForm->Cloud_Sousin(SdataPath, SCaption, iNinsyou) : 1;
    }

private:
    QPointer<TfmDataTusin> FForm;
};

} // namespace

void installCloudShareForm()
{
    setCloudShareFormFactory([](QWidget* AOwner) { return std::make_unique<TDataTusinCloudShare>(AOwner); });
}
