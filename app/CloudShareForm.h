#pragma once

// The communication form behind the wizard's cloud copy of the chosen data set.

#include <QString>

#include <functional>
#include <memory>

class QWidget;

// The communication form of the data-exchange service as the wizard uses it for the cloud
// copy of the chosen data set. Start-up installs the factory of the form
// (installCloudShareForm); tests put their doubles in its place. Without a factory there
// is no form, and the wizard refuses a data set that has a cloud-share area (it says that
// the step is not available yet).
class ICloudShareTsuusin {
public:
    virtual ~ICloudShareTsuusin() = default;
    // Receives the data set's cloud-share copy into the folder JdataPath: 0 received,
    // 1 to 9 not received or failed. The wizard passes iNinsyou 1 and iCopy 0.
    virtual int Cloud_Jyusin(const QString& JdataPath, int iNinsyou, int iCopy) = 0;
    // Sends the data set in the folder SdataPath to its cloud-share area: 0 sent, 1 to 9
    // not sent or failed. The wizard passes an empty SCaption and iNinsyou 1.
    virtual int Cloud_Sousin(const QString& SdataPath, const QString& SCaption, int iNinsyou) = 0;
};

// Makes the form with AOwner as its owner.
using TCloudShareTsuusinFactory = std::function<std::unique_ptr<ICloudShareTsuusin>(QWidget* AOwner)>;

// The factory of the communication library's form, as start-up installs it.
void installCloudShareForm();
// Tests: another factory in its place; an empty one removes it.
void setCloudShareFormFactory(TCloudShareTsuusinFactory AFactory);
// A new form from the installed factory; nullptr when none is installed.
std::unique_ptr<ICloudShareTsuusin> newCloudShareTsuusin(QWidget* AOwner);
