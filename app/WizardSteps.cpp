// The wizard's replaceable steps and the stand-ins of the steps not in this build.
#include "app/WizardSteps.h"

#include "app/WizardDataSetSteps.h"
#include "data/DataModule.h"
#include "data/DataModuleSeams.h"
#include "data/DataModuleSteps.h"
#include "platform/MessageSink.h"

namespace {

// What the program uses unless a test put a double in its place: the data module for the session and
// the validation, the wizard's own choice and copies of the data set.

// The data module's own steps.
class DataModuleSession : public IWizardSessionSteps {
public:
    bool fnGetSYSDEF() override { return DM && DM->fnGetSYSDEF(); }
    void SetGengoRecord() override
    {
        if (DM)
            DM->SetGengoRecord();
    }
    void DeleteLogonInfo() override
    {
        if (DM)
            DM->DeleteLogonInfo();
    }
};

// The data module's validation and data-set identity, and the data-set information's
// per-data ini (through the data module's replaceable step).
class DataModuleValidation : public IWizardValidationSteps {
public:
    int ValidateFDB(int AProtocol, const QString& AServerName, const QString& ADataBaseName) override
    {
        return DM ? DM->ValidateFDB(AProtocol, AServerName, ADataBaseName) : 1;
    }
    void LocalPathToDataListRecNo(const QString& ADataPath, int& ARecNo, int& AChildNo) override
    {
        ARecNo = AChildNo = 0;
        if (DM)
            DM->LocalPathToDataListRecNo(ADataPath, ARecNo, AChildNo);
    }
    void WriteIniFileDataStatus(int AAppType, const QString& ADataPath, int AStatus) override
    {
        std::unique_ptr<IDataInfomation> info = newDataInfomation(); // ENotAvailable until start-up installed it
        info->AppType = static_cast<TBrAppType>(AAppType);
        info->WriteIniFileDataStatus(ADataPath, static_cast<TBrDataStatus>(AStatus));
    }
};

DataModuleSession g_sessionStandIn;
TWizardDataSetSteps g_dataSetSteps;
DataModuleValidation g_validationStandIn;
IWizardSessionSteps* g_session = nullptr;
IWizardDataSetSteps* g_dataSet = nullptr;
IWizardValidationSteps* g_validation = nullptr;

} // namespace

void setWizardSessionSteps(IWizardSessionSteps* ASteps) { g_session = ASteps; }
void setWizardDataSetSteps(IWizardDataSetSteps* ASteps) { g_dataSet = ASteps; }
void setWizardValidationSteps(IWizardValidationSteps* ASteps) { g_validation = ASteps; }
IWizardSessionSteps& wizardSessionSteps() { return g_session ? *g_session : g_sessionStandIn; }
IWizardDataSetSteps& wizardDataSetSteps() { return g_dataSet ? *g_dataSet : g_dataSetSteps; }
IWizardValidationSteps& wizardValidationSteps() { return g_validation ? *g_validation : g_validationStandIn; }

void showStepNotAvailable(const QString& AWhat)
{
    platform::showMessage(platform::MessageKind::Warning,
                          AWhat + QStringLiteral("はまだ使用できません。\rこのバージョンには含まれていません。"));
}
