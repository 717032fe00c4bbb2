#include "app/WizardSeams.h"

#include "app/ScreenLauncher.h"
#include "app/WizardForm.h"
#include "app/IntermediateFile.h"
#include "platform/MessageSink.h"
#include "ui/PlugInFormRegistry.h"

namespace {

// The stand-ins of the program until the parts that own these steps are installed.

class SessionStandIn : public IWizardSessionSteps {
public:
    bool fnGetSYSDEF() override
    {
        showStepNotAvailable(QStringLiteral("システム設定の読み込み"));
        return false;
    }
    void SetGengoRecord() override { showStepNotAvailable(QStringLiteral("元号テーブルの読み込み")); }
    void DeleteLogonInfo() override { showStepNotAvailable(QStringLiteral("ログイン記録の削除")); }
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

class ValidationStandIn : public IWizardValidationSteps {
public:
    int ValidateFDB(int, const QString&, const QString&) override
    {
        throw EStepNotAvailable(QStringLiteral("データの検証"));
    }
    void LocalPathToDataListRecNo(const QString&, int&, int&) override
    {
        throw EStepNotAvailable(QStringLiteral("データリスト番号の取得"));
    }
    void WriteIniFileDataStatus(int, const QString&, int) override
    {
        throw EStepNotAvailable(QStringLiteral("データ情報ファイルの書き込み"));
    }
};

SessionStandIn g_sessionStandIn;
DataSetStandIn g_dataSetStandIn;
ValidationStandIn g_validationStandIn;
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
