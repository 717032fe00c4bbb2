// The wizard's own choice and connection of the data set and of its shared and cloud copies.
#include "app/WizardDataSetSteps.h"

#include "app/CloudShareForm.h"
#include "app/ScreenLauncher.h"
#include "app/WizardForm.h"
#include "app/core/ExportSession.h"
#include "app/core/IntermediateFile.h"
#include "common/AccInf.h"
#include "common/ConstantTables.h"
#include "common/Message2.h"
#include "common/ProcessValues.h"
#include "common/SystemDef.h"
#include "data/DataInfomation.h"
#include "data/DataModule.h"
#include "datasets/lists/DataSentakuListCtl.h"
#include "platform/Error.h"
#include "platform/MessageSink.h"
#include "ui/AnimeProgressDialog.h"
#include "ui/PlugInFormRegistry.h"
#include "ui/kit/WindowHelpers.h"

#include <QPointer>

#include <optional>

namespace {

const QString kSelectionScreen = QStringLiteral("BrDataSenkaku");
const QString kSelectAnother = QStringLiteral("データ選択画面を開き、別のデータを選択しますか？");
const QString kConnectFailed = QStringLiteral("データの接続に失敗しました。");

// The pause after every transfer of the chosen data set, while pending messages are
// processed, before it is connected again.
constexpr int kTransferWaitMs = 100;

// The progress dialog of the form for one step, also made the process's progress dialog
// in use (the data-list messages put it aside before they show).
class Progress {
public:
    Progress(TForm1& AForm, const QString& ACaption, const QString& AInfo) : m_dialog(*AForm.xAnimeProgressDialog1)
    {
        m_dialog.SetCaption(ACaption);
        m_dialog.SetInfoLabel(AInfo);
        m_dialog.SetAviFile(TxAnimeProgressDialog::ProgramClip());
        m_dialog.SetCancelBtnShow(false);
        m_previous = SystemDef.AnimeDialog;
        m_scope.emplace(m_dialog, &AForm);
        SystemDef.AnimeDialog = m_dialog.Handle();
    }
    ~Progress()
    {
        m_scope.reset();
        SystemDef.AnimeDialog = m_previous;
    }
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;
    void stopAnimation() { m_dialog.SetAnimeActive(false); }

private:
    TxAnimeProgressDialog& m_dialog;
    std::optional<TxAnimeProgressDialog::ShownScope> m_scope;
    QPointer<QObject> m_previous;
};

// The frame of a transfer of the chosen data set: it starts with the data set
// disconnected (and no longer marked in use) and ends, however it ends, with the data set
// disconnected and the short wait.
class TransferFrame {
public:
    explicit TransferFrame(TForm1& AForm) : m_form(AForm)
    {
        if (DM && DM->IBDatabaseDAT.connected())
            DM->fnAccDatDisConnected(SystemDef.IBPATHDAT, true, false, false);
        m_form.FDatConnected = false;
    }
    ~TransferFrame()
    {
        try {
            // What a transfer connected carries no in-use mark of this program.
            if (DM && DM->IBDatabaseDAT.connected())
                DM->fnAccDatDisConnected(SystemDef.IBPATHDAT, false, false, false);
        } catch (...) {
        }
        m_form.FDatConnected = false;
        fnWaitTime(kTransferWaitMs);
    }
    TransferFrame(const TransferFrame&) = delete;
    TransferFrame& operator=(const TransferFrame&) = delete;

private:
    TForm1& m_form;
};

} // namespace

// --- The selection loop ------------------------------------------------------------------

bool TWizardDataSetSteps::selectAndConnectData(TForm1& AForm, int AProcType, bool AShowDialog)
{
    QString& dataPath = SystemDef.IBPATHDAT;
    SystemDef.DataVersion.clear();
    SystemDef.DataUpFlg = false;
    bool showDialog = AShowDialog || dataPath.isEmpty();
    bool accepted = false;
    bool returnPrevious = true; // false: the next pass starts at the selection itself
    for (;;) {
        // The data set chosen before goes back to its copies first.
        if (returnPrevious && AForm.FDataSentakuFlg) {
            disconnectData(AForm, true);
            sendBackDataSet(AForm);
        }
        returnPrevious = true;

        // The selection.
        int r = 1;
        if (showDialog)
            r = openSelectionScreen(AForm, AProcType);
        showDialog = true;
        if (r == 1) {
            accepted = true;
        } else if (AForm.FDataSentakuFlg) {
            accepted = true;
            dataPath = AForm.FZenkaiDataPath; // back to the data set accepted before
        } else {
            accepted = false;
            AForm.FZenkaiDataPath.clear();
            dataPath.clear();
        }
        if (dataPath.isEmpty()) {
            // Nothing chosen and nothing to fall back to: no data set is accepted.
            accepted = false;
            break;
        }

        // The first connection reads what the copies need (the cloud-share area).
        if (!connectAndRead(AForm)) {
            if (confirm(AForm, {kConnectFailed, kSelectAnother})) {
                returnPrevious = false;
                continue;
            }
            accepted = false;
            break;
        }

        // The shared and cloud copies.
        if (receiveDataSet(AForm) < 1) {
            accepted = false;
            dataPath = AForm.FZenkaiDataPath;
            returnPrevious = false;
            // The data set fallen back to after a cancelled selection cannot be taken again
            // (its copy went back at the start of this pass): there is none to fall back to
            // any more, so the next cancel leaves the selection instead of coming back here.
            if (r != 1)
                AForm.FDataSentakuFlg = false;
            continue;
        }

        // The second connection, marked in use, and the checks.
        AForm.FDataSentakuFlg = true;
        bool connected = false;
        bool ok = false;
        {
            Progress progress(AForm, QStringLiteral("接続中"), QStringLiteral("会計データに接続中です…"));
            connected = DM->fnAccDatConnected(SystemDef.SERVERNAME, dataPath, true);
            AForm.FDatConnected = connected;
            if (connected)
                ok = DM->fnGetAccInfo();
        }
        if (!connected || !ok) {
            disconnectData(AForm, true);
            if (!confirm(AForm, {kConnectFailed, kSelectAnother})) {
                accepted = false;
                break;
            }
            continue;
        }
        const QStringList refusal = failedCheck(AForm);
        if (!refusal.isEmpty()) {
            const bool another = confirm(AForm, refusal);
            disconnectData(AForm, true);
            if (!another) {
                accepted = false;
                break;
            }
            continue;
        }
        // Only a data set that passed every check is the one to fall back to.
        AForm.FZenkaiDataPath = dataPath;
        break;
    }
    if (!accepted && AForm.FDataSentakuFlg)
        sendBackDataSet(AForm);
    return accepted;
}

int TWizardDataSetSteps::openSelectionScreen(TForm1& AForm, int AProcType)
{
    if (PlugInFormRegistry().IndexOf(kSelectionScreen) < 0) {
        showStepNotAvailable(QStringLiteral("データ選択"));
        return 0;
    }
    return runRegisteredForm(kSelectionScreen, 1,
                             dataSelectionOptions(AForm.DataExpInfo->KENSAKU_VERSION_MAJOR, AProcType));
}

void TWizardDataSetSteps::disconnectData(TForm1& AForm, bool AIniWrite)
{
    if (DM && DM->IBDatabaseDAT.connected())
        DM->fnAccDatDisConnected(SystemDef.IBPATHDAT, AIniWrite, false, false);
    AForm.FDatConnected = false;
}

bool TWizardDataSetSteps::connectAndRead(TForm1& AForm)
{
    if (!DM)
        return false;
    AForm.FDatConnected = DM->fnAccDatConnected(SystemDef.SERVERNAME, SystemDef.IBPATHDAT, true);
    if (!AForm.FDatConnected)
        return false;
    if (DM->fnGetAccInfo())
        return true;
    // Not left connected and marked in use while the operator chooses again.
    disconnectData(AForm, true);
    return false;
}

QStringList TWizardDataSetSteps::failedCheck(TForm1& AForm)
{
    QStringList refusal = TExportSession::dataSetRefusal(*AForm.DataExpInfo);
    if (!refusal.isEmpty())
        refusal << kSelectAnother;
    return refusal;
}

bool TWizardDataSetSteps::confirm(TForm1& AForm, const QStringList& ALines)
{
    pcInitMessage2Info(3, AForm.FMessageInfoRec);
    for (int i = 0; i < ALines.size() && i < kMessage2Lines; ++i)
        AForm.FMessageInfoRec.Caption[static_cast<std::size_t>(i)].Text = ALines.at(i);
    return fnShowMessage2(AForm.FMessageInfoRec) == platform::MbOk;
}

void TWizardDataSetSteps::inform(TForm1& AForm, const QStringList& ALines)
{
    pcInitMessage2Info(2, AForm.FMessageInfoRec);
    for (int i = 0; i < ALines.size() && i < kMessage2Lines; ++i)
        AForm.FMessageInfoRec.Caption[static_cast<std::size_t>(i)].Text = ALines.at(i);
    fnShowMessage2(AForm.FMessageInfoRec);
}

// --- Receive and send of the chosen data set ----------------------------------------------

int TWizardDataSetSteps::receiveDataSet(TForm1& AForm)
{
    TransferFrame frame(AForm);
    m_sharedTaken = false;
    if (KyoyuDataJyusin(AForm, SystemDef.KyoyuDataAutoCopy) < 1)
        return -912;
    if (cloudTransfer(AForm, 0) < 1) {
        // The data set is not used: the shared copy taken for it goes back unchanged.
        if (m_sharedTaken)
            KyoyuDataSousin(AForm, SystemDef.KyoyuDataAutoCopy);
        m_sharedTaken = false;
        return -922;
    }
    m_sharedTaken = false;
    return 1;
}

int TWizardDataSetSteps::sendBackDataSet(TForm1& AForm)
{
    TransferFrame frame(AForm);
    if (cloudTransfer(AForm, 1) < 1)
        return -921;
    if (KyoyuDataSousin(AForm, SystemDef.KyoyuDataAutoCopy) < 1)
        return -911;
    return 1;
}

// --- Shared copies ----------------------------------------------------------------------------

namespace {

// The form's data-list controller, made on first use, for the current connection kind.
TDataSentakuListCtl& dataSentakuList(TForm1& AForm)
{
    if (!AForm.FDataSentakuList)
        AForm.FDataSentakuList = std::make_unique<TDataSentakuListCtl>();
    AForm.FDataSentakuList->SetAppType(AppConType);
    return *AForm.FDataSentakuList;
}

} // namespace

int TWizardDataSetSteps::KyoyuDataJyusin(TForm1& AForm, int AKyoyuAuto)
{
    const QString dataPath = SystemDef.IBPATHDAT;
    if (AppConType != bratSA || dataPath.isEmpty())
        return 1;
    TDataSentakuListCtl& list = dataSentakuList(AForm);
    QString kyoyuPath;
    int netDrive = 0, kyoyuLock = 0;
    if (!list.ConvLocalPathToSharePath(dataPath, kyoyuPath, netDrive, kyoyuLock)) {
        inform(AForm, {QStringLiteral("共有データパスの変換に失敗しました。データ選択画面を開きます。")});
        return 0;
    }
    // Not a copy of a shared data set, or one already received.
    if (netDrive != 1 || kyoyuLock != 0)
        return 1;
    if (AKyoyuAuto == 0) {
        inform(AForm, {QStringLiteral("このデータは共有取得が行われていません。データ選択画面を開きます。")});
        return 0;
    }

    int result = 0;
    {
        Progress progress(AForm, QStringLiteral("共有データ受信中"), QStringLiteral("共有データから受信中…"));
        try {
            TDataSentakuRec row;
            list.GetLocalPathToDataListRec(dataPath, row);
            result = list.DataDownLoad(row, 1);
            m_sharedTaken = result == 1;
        } catch (const std::exception& e) {
            progress.stopAnimation();
            platform::showMessage(platform::MessageKind::Warning, platform::detailText(e));
            return 0;
        }
    }
    const bool dataFile = DM->AccFileExists(TDM::fnLocalDatabaseName(dataPath, PrdDataFile), bratSA);
    if (result == 0 || (result == 1 && !dataFile)) {
        inform(AForm, {QStringLiteral("共有サーバーが起動していない、接続が切断されている または "
                                      "共有サーバー上のデータ領域が削除された可能性があります。"),
                       QStringLiteral("共有データパス: ") + kyoyuPath});
        return 0;
    }
    if (result == 1) {
        // The received copy must open and show its basic information.
        const bool readable = DM->fnAccDatConnected(SystemDef.SERVERNAME, dataPath, false) && DM->fnGetAccInfo();
        if (DM->IBDatabaseDAT.connected())
            DM->fnAccDatDisConnected(dataPath, false, false, false);
        if (!readable) {
            inform(AForm, {QStringLiteral("このデータは破損している可能性があり、基本情報が取得できませんでした。")});
            return 0;
        }
    }
    // A refusal (-1) was told to the operator by the download itself.
    return result;
}

int TWizardDataSetSteps::KyoyuDataSousin(TForm1& AForm, int AKyoyuAuto)
{
    Q_UNUSED(AKyoyuAuto) // the setting decides
    const QString dataPath = SystemDef.IBPATHDAT;
    if (AppConType != bratSA || dataPath.isEmpty())
        return 1;
    if (SystemDef.DataHasonFlg == 1)
        return 0; // a data set found damaged in this run is not sent over the shared copy
    if (SystemDef.KyoyuDataAutoCopy == 0)
        return 1;
    TDataSentakuListCtl& list = dataSentakuList(AForm);
    QString kyoyuPath;
    int netDrive = 0, kyoyuLock = 0;
    if (!list.ConvLocalPathToSharePath(dataPath, kyoyuPath, netDrive, kyoyuLock)) {
        inform(AForm, {QStringLiteral("共有データパスの変換に失敗しました。共有データの自動保管は行えませんでした。")});
        return 0;
    }
    if (netDrive != 1 || kyoyuLock != 1)
        return 1;

    Progress progress(AForm, QStringLiteral("共有データ送信中"), QStringLiteral("共有データへ送信中…"));
    try {
        TDataSentakuRec row;
        list.GetLocalPathToDataListRec(dataPath, row);
        bool damaged = DM->ValidateFbDataBase(SystemDef.SERVERNAME, row.Data.LocalPath, 1, 0) == 0;
        for (const TDataListRec& child : row.ChildData)
            damaged = damaged || DM->ValidateFbDataBase(SystemDef.SERVERNAME, child.LocalPath, 1, 0) == 0;
        if (damaged) {
            progress.stopAnimation();
            inform(
                AForm,
                {QStringLiteral("合算・分散データに破損したデータが存在するため、共有データの自動保管を中止します。"),
                 QStringLiteral("データのバックアップを行っている場合は、適正な方法で破損前の状態へ戻して下さい。")});
            return 0;
        }
        return list.DataUpLoad(row, 1);
    } catch (const std::exception& e) {
        progress.stopAnimation();
        platform::showMessage(platform::MessageKind::Warning, platform::detailText(e));
        return 0;
    }
}

// --- Cloud copy -------------------------------------------------------------------------------

int TWizardDataSetSteps::cloudTransfer(TForm1& AForm, int ADirection)
{
    if (EditionKbn != 0)
        return 1; // this edition has no cloud share
    if (SystemDef.IBPATHDAT.isEmpty() || AccInf.CLOUD_LINE <= 0)
        return 1;
    if (!AForm.FCloudShareTsuusin)
        AForm.FCloudShareTsuusin = newCloudShareTsuusin(&AForm);
    if (!AForm.FCloudShareTsuusin) {
        showStepNotAvailable(QStringLiteral("クラウド共有データの送受信"));
        return -1;
    }
    const int r = ADirection == 0 ? AForm.FCloudShareTsuusin->Cloud_Jyusin(SystemDef.IBPATHDAT, 1, 0)
                                  : AForm.FCloudShareTsuusin->Cloud_Sousin(SystemDef.IBPATHDAT, QString(), 1);
    return r >= 1 && r <= 9 ? -1 : 1;
}
