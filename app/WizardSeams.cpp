#include "app/WizardSeams.h"

#include "app/ScreenLauncher.h"
#include "app/WizardForm.h"
#include "app/IntermediateFile.h"
#include "data/DataModule.h"
#include "data/DataModuleSeams.h"
#include "platform/MessageSink.h"
#include "ui/PlugInFormRegistry.h"

namespace {

// What the program uses until another is installed: the data module for the session and
// the validation, a stand-in for the data set's choice and copies.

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

class DataSetStandIn : public IWizardDataSetSteps {
public:
    bool selectAndConnectData(TForm1& AForm, int, bool) override
    {
        // The data-selection screen is opened when one is registered; choosing and
        // connecting the data set behind it is not here yet.
        if (PlugInFormRegistry().IndexOf(QStringLiteral("BrDataSenkaku")) < 0) {
            showStepNotAvailable(QStringLiteral("データ選択"));
            return false;
        }
        const int r = runRegisteredForm(QStringLiteral("BrDataSenkaku"), 1,
                                      dataSelectionOptions(AForm.DataExpInfo->KENSAKU_VERSION_MAJOR));
        if (r == 1)
            showStepNotAvailable(QStringLiteral("選択したデータへの接続"));
        return false;
    }
    int cloudTransfer(TForm1&, int) override
    {
        showStepNotAvailable(QStringLiteral("クラウド共有データの送受信"));
        return -1;
    }
    int KyoyuDataSousin(TForm1&, int) override
    {
        showStepNotAvailable(QStringLiteral("共有データの送信"));
        return 0;
    }
};

// The data module's validation and data-set identity, and the data-set information's
// per-data ini (through the data module's seam).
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
        std::unique_ptr<IDataInfomation> info = newDataInfomation(); // ENotAvailable until installed
        info->AppType = static_cast<TBrAppType>(AAppType);
        info->WriteIniFileDataStatus(ADataPath, static_cast<TBrDataStatus>(AStatus));
    }
};

DataModuleSession g_sessionStandIn;
DataSetStandIn g_dataSetStandIn;
DataModuleValidation g_validationStandIn;
IWizardSessionSteps* g_session = nullptr;
IWizardDataSetSteps* g_dataSet = nullptr;
IWizardValidationSteps* g_validation = nullptr;

} // namespace

void setWizardSessionSteps(IWizardSessionSteps* ASteps) { g_session = ASteps; }
void setWizardDataSetSteps(IWizardDataSetSteps* ASteps) { g_dataSet = ASteps; }
void setWizardValidationSteps(IWizardValidationSteps* ASteps) { g_validation = ASteps; }
IWizardSessionSteps& wizardSessionSteps() { return g_session ? *g_session : g_sessionStandIn; }
IWizardDataSetSteps& wizardDataSetSteps() { return g_dataSet ? *g_dataSet : g_dataSetStandIn; }
IWizardValidationSteps& wizardValidationSteps() { return g_validation ? *g_validation : g_validationStandIn; }

void showStepNotAvailable(const QString& AWhat)
{
    platform::showMessage(platform::MessageKind::Warning,
                          AWhat + QStringLiteral("はまだ使用できません。\rこのバージョンには含まれていません。"));
}
