// The communication form's side of a transfer: the one table that words a transfer's
// failure, the plans of a send and a receive read from the data set in use, their jobs run
// behind the wait window, and what the jobs ask of the form as they run.

#include "comm/AnswerableDialog.h"
#include "comm/CommNotAvailable.h"
#include "comm/DataTusinForm.h"
#include "comm/EscKeyHook.h"
#include "comm/ExchangeSettings.h"
#include "comm/ServiceExchange.h"
#include "comm/ServiceRequests.h"
#include "comm/TransferFolders.h"
#include "comm/TransferJob.h"
#include "comm/TransferPassword.h"
#include "comm/TransferWorker.h"
#include "comm/WaitMess.h"
#include "common/AccInf.h"
#include "common/ConstantTables.h"
#include "common/DateTexts.h"
#include "common/FileOperations.h"
#include "common/ProcessValues.h"
#include "common/SystemDef.h"
#include "common/TextColumns.h"
#include "data/DataModule.h"
#include "platform/FreeSpace.h"
#include "platform/MessageSink.h"
#include "platform/PasswordZip.h"
#include "platform/PrivateFolder.h"
#include "ui/AnimeProgressDialog.h"
#include "ui/GridRecords.h"
#include "ui/GridView.h"
#include "ui/MessageBoxDialog.h"
#include "ui/PlButton.h"
#include "ui/ScreenCursor.h"
#include "ui/kit/WindowHelpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString kRestoreName = QStringLiteral(u"復元");

QString joinPath(const QString& AFolder, const QString& AFile) { return fnIncludeDelimiter(AFolder) + AFile; }

// Takes a stay-on-top form out of the topmost band (where it is, as large as it is), so
// that the messages of the status write are not hidden behind it; it is shown again.
void leaveTopmostBand(QWidget& AForm)
{
    if (!(AForm.windowFlags() & Qt::WindowStaysOnTopHint))
        return;
    const bool visible = AForm.isVisible();
    AForm.setWindowFlag(Qt::WindowStaysOnTopHint, false);
    if (visible)
        AForm.show();
}

} // namespace

void TfmDataTusin::HideProgress()
{
    if (xAnimeProgressDialog1)
        xAnimeProgressDialog1->Hide();
}

namespace {

// How the form tells a transfer's failure: the kind of box, its buttons, the text (the one of
// the unattended send where that differs); the part's own words before it as a warning
// (ReasonFirst), as the text itself (an empty text) or on the line after the text, when
// there is one (ReasonAfter). Nothing is shown for a failure the operator was already told
// of or chose.
struct TFailureText {
    TTransferFault Code;
    platform::MessageKind Kind;
    int Button;
    QString Text;
    QString Unattended;
    bool ReasonFirst = false;
    bool ReasonAfter = false;
};

using platform::MbOk;
using platform::MbYes;
using Kind = platform::MessageKind;
using Fault = TTransferFault;

const TFailureText kFailureTexts[] = {
    {Fault::NoSendFolder, Kind::Error, MbYes, QStringLiteral(u"送信用フォルダの作成に失敗しました。"),
     QStringLiteral(u"　\r\n送信用フォルダの作成に失敗しました。\r\n ")},
    {Fault::OldBackupStuck, Kind::Error, MbYes, QStringLiteral(u"旧バックアップファイルが削除出来ません。")},
    {Fault::NameChanged, Kind::Error, MbYes, QStringLiteral(u"送信元のデータ名が変更されたので送信出来ません。")},
    {Fault::TargetNameChanged, Kind::Error, MbYes, QStringLiteral(u"受信先データ名が変更されたので受信出来ません。")},
    {Fault::SaveFailed, Kind::Error, MbOk, QStringLiteral(u"データの保存に失敗しました。\r保存処理を中止しました。"),
     QString(), true},
    {Fault::OldZipStuck, Kind::Error, MbYes, QStringLiteral(u"旧圧縮ファイルが削除出来ません。")},
    {Fault::BackupMissing, Kind::Error, MbYes, QStringLiteral(u"　\r\nバックアップファイルが見つかりません。\r\n ")},
    {Fault::PackFailed, Kind::Error, MbYes, QStringLiteral(u"圧縮エラー"), QStringLiteral(u"圧縮失敗")},
    {Fault::PackRaised, Kind::Error, MbYes, QStringLiteral(u"圧縮失敗"), QStringLiteral(u"　\r\n圧縮失敗\r\n ")},
    {Fault::ZipMissing, Kind::Error, MbYes, QStringLiteral(u"　\r\n圧縮ファイルが見つかりません。\r\n ")},
    {Fault::OldPackageStuck, Kind::Error, MbYes, QStringLiteral(u"旧ワークファイルが削除出来ません。")},
    {Fault::SealFailed, Kind::Error, MbYes, QStringLiteral(u"　\r\n暗号失敗\r\n ")},
    {Fault::PackageMissing, Kind::Error, MbYes, QStringLiteral(u"　\r\n暗号化ファイルが見つかりません。\r\n ")},
    {Fault::NoConnection, Kind::Error, MbOk, QStringLiteral(u"　\r\nサーバーの接続に失敗しました。\r\n ")},
    {Fault::NoRemoteFolder, Kind::Error, MbOk, QStringLiteral(u"　\r\n転送先のディレクトリが存在しません。\r\n ")},
    {Fault::UploadShort, Kind::Error, MbYes,
     QStringLiteral(
         u"送信処理に失敗しました。ウイルス対策ソフトを実行中の場合は、終了してから再度送信を行ってください。")},
    {Fault::UploadBroken, Kind::Error, MbOk, QStringLiteral(u"　\r\nデータの送信に失敗しました。\r\n ")},
    {Fault::ServiceFailed, Kind::Error, MbOk, QString()},
    {Fault::CloudTimeNotWritten, Kind::Error, MbOk, QStringLiteral(u"ローカルデータの最終更新日付更新エラー")},
    {Fault::SentTimeNotWritten, Kind::Error, MbOk, QStringLiteral(u"ローカルデータの送信時間更新エラー")},
    {Fault::NoReceiveFolder, Kind::Error, MbYes, QStringLiteral(u"　\r\n受信用フォルダの作成に失敗しました。\r\n ")},
    {Fault::NoDownload, Kind::Warning, MbOk, QStringLiteral(u"　\r\nダウンロードファイルが見つかりません。\r\n ")},
    {Fault::ReceivedMissing, Kind::Error, MbYes, QStringLiteral(u"　\r\n受信ファイルが見つかりません。\r\n ")},
    {Fault::UnsealFailed, Kind::Error, MbYes, QStringLiteral(u"　\r\n暗号解読失敗\r\n ")},
    {Fault::UnsealedMissing, Kind::Error, MbYes, QStringLiteral(u"　\r\n解読ファイルが見つかりません。\r\n ")},
    {Fault::OldRestoreStuck, Kind::Error, MbYes, QStringLiteral(u"旧復元ファイルが削除出来ません。")},
    {Fault::UnpackRaised, Kind::Error, MbYes, QStringLiteral(u"　\r\n解凍失敗\r\n ")},
    {Fault::DataInUse, Kind::Warning, MbOk, QStringLiteral(u"このデータは他のオペレータが使用中です。 ")},
    {Fault::NoReceivedBackup, Kind::Information, MbOk,
     QStringLiteral(u"この場所には、バックアップファイル(%1)がありませんでした。\r")},
    {Fault::NoWorkRoom, Kind::Information, MbOk,
     QStringLiteral(u"ワーク領域にファイルをコピー出来なかったため、復元処理は失敗しました。"), QString(), false, true},
    {Fault::KindRefused, Kind::Warning, MbOk, QString()},
    {Fault::WorkerFailed, Kind::Warning, MbOk, QString()},
    {Fault::UnpackedMissing, Kind::Error, MbYes, QStringLiteral(u"　\r\n解凍ファイルが見つかりません。\r\n ")},
    {Fault::UnreceivedData, Kind::Warning, MbOk,
     QStringLiteral(u"　\r\n中継サーバーに未受信の全データが存在しますので送信できません。\r\n ")},
    {Fault::ReceiveFirst, Kind::Warning, MbOk,
     QStringLiteral(u"　\r\n受信処理を行ってから、マスター送信して下さい。\r\n ")},
    {Fault::NoReceiveData, Kind::Warning, MbOk, QStringLiteral(u"　\r\n受信データがありません。\r\n ")},
    {Fault::WrongPassword, Kind::Warning, MbOk, QStringLiteral(u"　\r\nパスワードが違います。\r\n ")},
    {Fault::ReceiveNotDone, Kind::Error, MbOk, QStringLiteral(u"　\r\n受信処理が正常に終了していません。\r\n ")},
};

} // namespace

void TfmDataTusin::ShowTransferFailure(const TTransferFailure& AFailure, bool AUnattended)
{
    HideProgress();
    if (AFailure.Code == Fault::ServiceRefused) {
        platform::showMessage(Kind::Error, AFailure.Texts->ResultText(AFailure.ServiceCode), {MbOk});
        return;
    }
    for (const TFailureText& t : kFailureTexts) {
        if (t.Code != AFailure.Code)
            continue;
        if (t.ReasonFirst)
            platform::showMessage(Kind::Warning, AFailure.Reason);
        QString text = t.Text.isEmpty()                         ? AFailure.Reason
                       : AUnattended && !t.Unattended.isEmpty() ? t.Unattended
                                                                : t.Text;
        if (text.contains(QLatin1String("%1")))
            text = text.arg(AFailure.Reason);
        else if (t.ReasonAfter && !AFailure.Reason.isEmpty())
            text += QLatin1Char('\r') + AFailure.Reason;
        platform::showMessage(t.Kind, text, {t.Button});
        return;
    }
    // Declined, a list or download or restore that said why: nothing more to say.
}

void TfmDataTusin::WriteDataStatus(const QString& ADataFolder, TBrDataStatus AStatus)
{
    FDataInfomation->WriteIniFileDataStatus(ADataFolder, AStatus);
}

bool TfmDataTusin::SaveDataForSending(bool AShowMessage)
{
    TDataTransfer transfer(ReadExchangeSettings(), Sserial);
    const TSendPlan plan = SendPlan(TSendKind::Relay, 0);
    const TStepFailure failure = transfer.Save(WorkFolder(), joinPath(SendWorkFolder(), _DataBackupFile_2),
                                               plan.DataVersion, plan.SenderName, [this] { DataWorkEnding(); });
    if (!failure)
        return true;
    if (AShowMessage)
        ShowTransferFailure(*failure);
    else
        platform::showMessage(platform::MessageKind::Warning, failure->Reason);
    return false;
}

void TfmDataTusin::DataWorkEnding()
{
    // A relay send's backup and a relay receive's restore.
    if (FProcType == 1 || FProcType == 2)
        leaveTopmostBand(*this);
}

bool TfmDataTusin::RestoreReceivedData(bool AShowMessage)
{
    FRestoreFailure.reset();
    if (!DM)
        throw ECommNotAvailable::NoDataModule();
    TRestorePlan plan;
    plan.ProcType = FProcType;
    plan.DataFolder = WorkFolder();
    plan.ReceiveFolder = ReceiveWorkFolder();
    plan.WorkFolder = fnExcludeDelimiter(SystemDef.APPTEMP);
    plan.BackupName = _DataBackupFile_2;
    plan.CheckInUse = FProcType >= 20;
    plan.Consolidation = AccInf.GassanDataKbn;
    TDataTransfer transfer(ReadExchangeSettings(), Sserial);
    TTransferJob job = RestoreJob(transfer, plan, *this);
    const auto finish = [&] {
        if (!transfer.RestoreBegun())
            return;
        DataWorkEnding();
        HideProgress();
        transfer.EndRestore(plan);
    };
    bool restored = false;
    try {
        restored = job.Run();
    } catch (...) {
        finish();
        throw;
    }
    if (!restored)
        FRestoreFailure = transfer.Failure();
    if (FRestoreFailure && AShowMessage)
        ShowTransferFailure(*FRestoreFailure);
    finish();
    if (restored)
        RestoreSW = true;
    return restored;
}

bool TfmDataTusin::ReadRestoreDataList() { return ReadDataList() != 0; }

void TfmDataTusin::RestoreProgress(const QString& AText)
{
    if (xAnimeProgressDialog1)
        xAnimeProgressDialog1->SetInfoLabel(AText);
}

bool TfmDataTusin::CompareWithDataSet(const TDataInfomationRec& ASource, const QString& ATargetFolder)
{
    return CompareDataWithFolder(kRestoreName, ASource, ATargetFolder);
}

bool TfmDataTusin::CompareFolders(const QString& AServer, const QString& ASourceFolder, const QString& ATargetFolder)
{
    return CompareDataFolders(kRestoreName, AServer, ASourceFolder, ATargetFolder);
}

void TfmDataTusin::DataSetRestored(const QString& ADataFolder)
{
    TDataInfomationRec info;
    TDataInfomation::InitRecord(info);
    FDataInfomation->GetDataInfoRec(ADataFolder, info);
    FDataInfomation->UpdateDataInfomation(SystemDef.SERVERNAME, ADataFolder, &info);
    if (FAllSentakuListRec.empty())
        FAllSentakuListRec.resize(1);
    TDataListRec& E = FAllSentakuListRec[0].Data;
    E.DataListName = info.DataListName;
    E.DataPath = ADataFolder;
    E.UpdateLock = info.UpdateLock;
    E.Nendo = info.Nendo;
    const QDate kishu = QDate::fromString(info.Kishu, QStringLiteral("yyyy/MM/dd"));
    const QDate kimatu = QDate::fromString(info.Kimatu, QStringLiteral("yyyy/MM/dd"));
    E.Kishu = kishu.isValid() ? QDateTime(kishu, QTime(0, 0)) : QDateTime();
    E.Kimatu = kimatu.isValid() ? QDateTime(kimatu, QTime(0, 0)) : QDateTime();
    E.VerMajor = info.VerMajor;
    E.VerMinor = info.VerMinor;
    E.VerRevision = info.VerRevision;
    E.VerText = info.VerText;
    E.ReadOnly = info.ReadOnly;
    UpdateDataListRow(0);
    if (FProcType == 2)
        ReadDataVersionOrClearArea(false);
}

// Sending a data set from the communication form: the operator's question, the send's
// plan read from the data set in use, the job of the transfer behind the wait window, and
// what the job asks of the form as it runs (names, the list, the completion's time, the row).

namespace {

const QString kSendSave = QStringLiteral(u"送信用データ保存");
const QString kSendZip = QStringLiteral(u"送信用データ圧縮");
const QString kSendCrypt = QStringLiteral(u"送信用データ暗号化");
const QString kSendCloud = QStringLiteral(u"クラウドへデータ送信");
const QString kSendRelay = QStringLiteral(u"中継サーバーへデータ送信");

// The service ended the completion's exchange in order without its result.
const QString kClosedAfterUpload = QStringLiteral(
    u"　\r\n完了処理の結果を受け取る前にサーバーが接続を終了しました。\r\nデータの送信は完了しています。\r\n ");

} // namespace

int TfmDataTusin::SendData()
{
    const bool cloud = FProcType == 20;
    const int number = cloud ? AccInf.CLOUD_LINE : cxgDt1Tbl1->FocusedRecordIndex() + 1;
    if (number < 1 || number > kFolderCount)
        return 1;
    if (!cloud &&
        platform::showMessage(platform::MessageKind::Confirmation,
                              QStringLiteral(u"　\r\n中継サーバーの No.") + QString::number(number) +
                                  QStringLiteral(u" フォルダに、現在利用中のデータを送信します。実行しますか？\r\n "),
                              {platform::MbYes, platform::MbNo}) != platform::MbYes)
        return 1;

    repaint();
    SetScreenCursorWait();
    const bool sent = RunSend(cloud ? TSendKind::Cloud : TSendKind::Relay, number);
    if (!sent)
        return 1;
    activateWindow();
    if (!cloud)
        platform::showMessage(platform::MessageKind::Information,
                              QStringLiteral(u"　\r\nデータ送信処理が終了しました。\r\n "), {platform::MbYes});
    return 0;
}

bool TfmDataTusin::SendDataUnattended()
{
    const int folder = FProcType == 7 || FProcType == 9 ? 1 : FProcType == 3 ? 2 : FProcType == 5 ? 3 : 0;
    SetScreenCursorWait();
    RunSend(TSendKind::Unattended, folder);
    return true;
}

namespace {

// The send's wait window, shown once the job's first line runs: the questions before it are
// asked over the form as it stands.
class TLaterWaitSteps : public ITransferJobObserver {
public:
    explicit TLaterWaitSteps(std::function<std::unique_ptr<TWaitMessSteps>()> AMake) : FMake(std::move(AMake)) {}
    void StepLine(int ALine, const QString& ACaption, TWaitStepState AState) override
    {
        if (!FSteps)
            FSteps = FMake();
        FSteps->StepLine(ALine, ACaption, AState);
    }
    void LinesFinished() override { Close(); }
    void Close()
    {
        if (FSteps)
            FSteps->Close();
    }
    bool Shown() const { return FSteps != nullptr; }

private:
    std::function<std::unique_ptr<TWaitMessSteps>()> FMake;
    std::unique_ptr<TWaitMessSteps> FSteps;
};

} // namespace

bool TfmDataTusin::RunBehindSendWait(TTransferJob& AJob, TDataTransfer& ATransfer, bool ACloud)
{
    // The form is the transfer's while the window shows.
    TLaterWaitSteps wait([this, ACloud] {
        SetScreenCursorWait();
        auto w = std::make_unique<TWaitMessSteps>(
            this, std::array<QString, 4>{kSendSave, kSendZip, kSendCrypt, ACloud ? kSendCloud : kSendRelay},
            ACloud ? HCAPTION : QString());
        setEnabled(false);
        return w;
    });
    AJob.Observer = &wait;
    const auto finish = [&] {
        if (!wait.Shown())
            return;
        setEnabled(true);
        SetScreenCursorDefault();
        wait.Close();
        RemoveEscKeyHook();
        ATransfer.Disconnect();
    };
    bool done = false;
    try {
        done = AJob.Run();
    } catch (...) {
        finish();
        throw;
    }
    finish();
    return done;
}

bool TfmDataTusin::RunSend(TSendKind AKind, int ANumber)
{
    const std::unique_ptr<TDataTransfer> transfer = NewTransfer();
    const TSendPlan plan = SendPlan(AKind, ANumber);
    Verwork = plan.Done.Yobi;
    bool areaTaken = false;
    TTransferJob job = SendJob(*transfer, plan, *this, areaTaken);
    _DataBackupFile_2 = transfer->Files().BackupName;
    // An area taken for the send and not completed is given back at the end.
    const auto releaseArea = [&] {
        if (!areaTaken)
            return;
        try {
            RequestSetShareState(AccInf.CLOUD_LINE, 1);
        } catch (const std::exception&) {
            // The service is gone: the area stays taken until an operator releases it.
        }
    };
    bool sent = false;
    try {
        sent = RunBehindSendWait(job, *transfer, AKind == TSendKind::Cloud);
    } catch (...) {
        releaseArea();
        throw;
    }
    releaseArea();
    // The failure is told once the form is the operator's again.
    if (!sent && transfer->Failure())
        ShowTransferFailure(*transfer->Failure(), AKind == TSendKind::Unattended);
    return sent;
}

TSendPlan TfmDataTusin::SendPlan(TSendKind AKind, int ANumber)
{
    const bool unattended = AKind == TSendKind::Unattended;
    TSendPlan p;
    p.Kind = AKind;
    p.Number = ANumber;
    p.FtpUser = unattended ? AccInf.WEB_HOLDER2[1] : AccInf.WEB_HOLDER;
    p.ZipPassword = TransferZipPassword(AccInf.PASWORD);
    p.StartName = HENTTEXT;
    p.DataFolder = WorkFolder();
    // A cloud send carries the version read from the data file just before it; every other
    // send the process-wide numbers, which this system never sets.
    p.DataVersion = FProcType == 20
                        ? QStringLiteral("%1.%2.%3").arg(itDataVerMajor).arg(itDataVerMinor1).arg(itDataVerMinor2)
                        : QStringLiteral("0.0.0");
    p.SenderName = FProcType == 20 ? QStringLiteral(u"クラウドシェア送信") : QStringLiteral(u"データ送信");
    p.DoneCode = unattended ? 1810 : AKind == TSendKind::Cloud ? 1824 : 1821;
    TUploadValues& v = p.Done;
    v.Id = unattended ? AccInf.WEB_HOLDER2[1] : AccInf.WEB_HOLDER;
    v.Folder = ANumber;
    v.DataName = AccInf.ENTTEXT;
    v.Nendo = AccInf.NENDO;
    v.Kishu = AccInf.KISHU;
    v.Kimatu = AccInf.KIMATU;
    v.Password = unattended ? AccInf.PASWORD2[1] : AccInf.PASWORD;
    v.Yobi = p.DoneCode == 1824 ? QueryDataVersionText(itDataVerMajor, itDataVerMinor1)
                                : QueryDataVersionText(AccInf.DataVerMajor, AccInf.DataVerMinor);
    return p;
}

std::unique_ptr<TDataTransfer> TfmDataTusin::NewTransfer()
{
    auto t = std::make_unique<TDataTransfer>(ReadExchangeSettings(), Sserial);
    t->FtpHost = Ftp_Add;
    t->FtpPassword = Ftp_Pass;
    t->OpName = fOpName;
    t->PcName = fPcName;
    t->Pause = [this] { StepPause(); };
    return t;
}

void TfmDataTusin::KeepServiceTime(const TServiceTime& ATime)
{
    sHizuke = ATime.Raw;
    sWHizuke = ATime.Text;
    tHizuke = ATime.Time;
}

void TfmDataTusin::UploadCompleted(const TSendPlan& APlan, const TUploadCompletion& ACompletion)
{
    // The cloud's service time, or the relay folder's upload time (raw) with no download since.
    const int row = APlan.DoneCode == 1810 ? 0 : APlan.Number - 1;
    if (APlan.DoneCode == 1824)
        KeepServiceTime(ACompletion.Time);
    else
        Up_Day[row] = ACompletion.Time.Raw;
    if (APlan.DoneCode != 1810) {
        Dn_Day[row] = QStringLiteral("-");
        Dn_Day2[row] = QStringLiteral("-");
    }
    if (ACompletion.ClosedByPeer)
        platform::showMessage(platform::MessageKind::Information, kClosedAfterUpload, {platform::MbOk});
}

void TfmDataTusin::ShowSentFolder(int ANumber) { ShowSentFolderRow(ANumber - 1); }

void TfmDataTusin::HoldEscape(bool AHold)
{
    if (AHold) {
        InstallEscKeyHook();
        return;
    }
    RemoveEscKeyHook();
    SetScreenCursorWait();
}

void TfmDataTusin::TransferEnded()
{
    activateWindow();
    HideProgress();
}

bool TfmDataTusin::ConfirmNameDifferences(const QString& ATitle, const QString& AAgree)
{
    FMessageBox->ProcType = 2;
    FMessageBox->WindowTitle = ATitle;
    FMessageBox->MainCaption = QStringLiteral(u"以下の項目に違いが検出されました。");
    FMessageBox->MainCaptionColor = 255;
    FMessageBox->MessageCaption = FMessageList;
    FMessageBox->AgreeCaption = AAgree;
    FMessageBox->SetPrepare(true);
    FMessageBox->Position = poMainFormCenter;
    return ExecAnswerable(*FMessageBox) == 1;
}

bool TfmDataTusin::ConfirmSendNames()
{
    const QString areaName = Data_Name[AccInf.CLOUD_LINE - 1];
    if (AccInf.ENTTEXT == areaName || areaName.isEmpty())
        return true;
    FMessageList = {QStringLiteral(u"データリスト名に違いがありました。"),
                    QString(),
                    QStringLiteral(u"【送信するデータのデータ名】：") + AccInf.ENTTEXT,
                    QStringLiteral(u"【クラウドシェアのデータ名】：") + areaName,
                    QString(),
                    QString(),
                    QString(),
                    QString(),
                    QStringLiteral(u"「キャンセル」を選択した場合は、クラウドシェア使用中の状態で"),
                    QStringLiteral(u"データ選択画面に戻るか、または終了します。")};
    return ConfirmNameDifferences(QStringLiteral(u"送信データチェックの結果"),
                                  QStringLiteral(u"データ送信処理の続行に同意します。"));
}

void TfmDataTusin::ShowSentFolderRow(int ARow)
{
    TcxGridDataController* rows = cxgDt1Tbl1->DataController();
    rows->SetValue(ARow, colName, AccInf.ENTTEXT);
    rows->SetValue(ARow, colYear, QString::number(AccInf.NENDO) + QStringLiteral(u"期"));
    const QString raw = Up_Day[ARow];
    const QString time = raw.mid(8, 2) + QLatin1Char(':') + raw.mid(10, 2);
    if (SystemDef.NengoSwitch == 0) {
        rows->SetValue(ARow, colPeriod,
                       AccInf.KISHU.toString(QStringLiteral("yyyy/MM/dd")) + QStringLiteral(u" ～ ") +
                           AccInf.KIMATU.toString(QStringLiteral("yyyy/MM/dd")));
        Up_Day2[ARow] = raw.mid(0, 4) + QLatin1Char('/') + raw.mid(4, 2) + QLatin1Char('/') + raw.mid(6, 2) +
                        QLatin1Char(' ') + time;
        rows->SetValue(ARow, colSendTime, Up_Day2[ARow]);
    } else {
        const QDate d = QDate::fromString(raw.left(8), QStringLiteral("yyyyMMdd"));
        Up_Day[ARow] = fnDateToStrSlash(QStringLiteral("yy/mm/dd"), 2, d) + QLatin1Char(' ') + time;
        Up_Day2[ARow] = Up_Day[ARow];
        rows->SetValue(ARow, colSendTime, Up_Day[ARow]);
    }
    rows->SetValue(ARow, colRecvTime, Dn_Day2[ARow]);
    rows->SetValue(ARow, colVer, DataVersionLabel(AccInf.DataVerMajor, AccInf.DataVerMinor));
}

// Receiving a data set: the package of the relay folder or cloud-share area downloaded,
// unpacked and restored over the data set (or into the receive folder) with its checks,
// the data set's consolidation settings kept, and the service told. The data set stays as
// it was unless the restore completed; the work files go and a cloud area taken for a
// receive that failed is given back.

namespace {

const QString kRecvCloud = QStringLiteral(u"クラウドからデータ受信");
const QString kRecvRelay = QStringLiteral(u"中継サーバーからデータ受信");
const QString kRecvCrypt = QStringLiteral(u"受信データ暗号解読");
const QString kRecvUnzip = QStringLiteral(u"受信データ圧縮解凍");
const QString kRecvRestore = QStringLiteral(u"受信データ復元・照合");

} // namespace

void TfmDataTusin::ShowAreaInUse(int AIndex)
{
    const QString op = Op_Name[AIndex];
    if (op.isEmpty()) {
        platform::showMessage(platform::MessageKind::Information, QStringLiteral(u"現在使用中のため選択できません。 "));
        return;
    }
    sOperetamei = op.mid(4);
    bool isNumber = false;
    const int code = fnTrimChars(op.left(4)).toInt(&isNumber);
    sOperetacd = isNumber ? QString::number(code) : QString();
    platform::showMessage(platform::MessageKind::Information,
                          QStringLiteral(u"現在使用中のため選択できません。\r\nオペレータコード: [ ") + sOperetacd +
                              QStringLiteral(u" ]\r\nオペレータ名:     [ ") + sOperetamei +
                              QStringLiteral(u" ]\r\nコンピュータ名:   [ ") + Pc_Name[AIndex] + QStringLiteral(" ]"));
}

int TfmDataTusin::ReceiveData()
{
    const bool cloud = FProcType >= 20;
    const int number = cloud ? AccInf.CLOUD_LINE : cxgDt1Tbl1->FocusedRecordIndex() + 1;
    if (number < 1 || number > kFolderCount)
        return 1;
    const int index = number - 1;

    // Checks before anything is changed.
    if (!cloud) {
        const QString name = VariantToText(cxgDt1Tbl1->DataController()->Value(index, colName));
        if (fnTrimWide(name).isEmpty()) {
            platform::showMessage(platform::MessageKind::Information,
                                  QStringLiteral(u"  \r\n選択したフォルダには、データは存在しません。\r\n "),
                                  {platform::MbYes});
            return 1;
        }
        if (Pas_Word[index] != AccInf.PASWORD) {
            platform::showMessage(
                platform::MessageKind::Warning,
                QStringLiteral(u"　\r\n選択したデータと現在利用中のデータではパスワードが一致しません。\r\n "),
                {platform::MbYes});
            return 1;
        }
        if (platform::showMessage(
                platform::MessageKind::Confirmation,
                QStringLiteral(u"　\r\n受信処理を開始します。現在利用中のデータが中継サーバーのデータで"
                               u"上書きされます。実行しますか？\r\n "),
                {platform::MbYes, platform::MbNo}) != platform::MbYes)
            return 1;
        repaint();
        F12->setEnabled(false);
        F5->setEnabled(false);
    } else {
        if (Pas_Word[index] != AccInf.PASWORD) {
            platform::showMessage(
                platform::MessageKind::Warning,
                QStringLiteral(u"　\r\nクラウドデータと現在利用中のデータではパスワードが一致しません。\r\n "),
                {platform::MbYes});
            return 1;
        }
        if (const TStepFailure f = TDataTransfer::CheckStartName(HENTTEXT, TTransferFault::TargetNameChanged)) {
            ShowTransferFailure(*f);
            return 1;
        }
        if (AccInf.ENTTEXT != Data_Name[index]) {
            FMessageList = {QStringLiteral(u"データリスト名に違いがありました。"), QString(),
                            QStringLiteral(u"【受信先データのデータ名】：") + AccInf.ENTTEXT,
                            QStringLiteral(u"【クラウドシェアデータ名】：") + Data_Name[index], QString()};
            if (!ConfirmNameDifferences(QStringLiteral(u"受信データチェックの結果"),
                                        QStringLiteral(u"データ受信処理の続行に同意します。")))
                return 1;
        }
    }

    SetScreenCursorWait();
    if (AppConType == bratSA) {
        gassanKb.clear();
        gassanSu.clear();
        ReadConsolidationSettings();
    }
    // The wait window is this receive's: shown now, gone when its lines have finished or the
    // receive ends.
    TWaitMessSteps wait(this, {cloud ? kRecvCloud : kRecvRelay, kRecvCrypt, kRecvUnzip, kRecvRestore});
    setEnabled(false);
    F12->setEnabled(false);
    F5->setEnabled(false);
    const std::unique_ptr<TDataTransfer> transfer = NewTransfer();
    TReceivePlan plan;
    plan.Cloud = cloud;
    plan.Number = number;
    plan.Id = AccInf.WEB_HOLDER;
    plan.ZipPassword = TransferZipPassword(AccInf.PASWORD);
    plan.KeepCloudTime = FProcType == 21;
    TReceiveState state;
    TTransferJob job = ReceiveJob(*transfer, plan, *this, state);
    job.Observer = &wait;
    bool received = false;
    const auto finish = [&] {
        transfer->Disconnect();
        if (cloud && !received && state.AreaTaken) {
            try {
                RequestSetShareState(AccInf.CLOUD_LINE, 1);
            } catch (const std::exception&) {
                // The service is gone: the area stays taken until an operator releases it.
            }
        }
        setEnabled(true);
        F12->setEnabled(true);
        F5->setEnabled(true);
        SetScreenCursorDefault();
        RemoveEscKeyHook();
    };
    try {
        received = job.Run();
    } catch (...) {
        finish();
        throw;
    }
    finish();
    // The outcome is told once the form is the operator's again.
    if (!received) {
        // A restore that did not complete says why in its own words.
        const TStepFailure& failure =
            transfer->Failure() && transfer->Failure()->Code == TTransferFault::RestoreFailed && FRestoreFailure
                ? FRestoreFailure
                : transfer->Failure();
        if (failure)
            ShowTransferFailure(*failure);
        return 1;
    }
    if (!cloud)
        platform::showMessage(platform::MessageKind::Information,
                              QStringLiteral(u"　\r\nデータ受信処理が終了しました。\r\n "), {platform::MbYes});
    return 0;
}

bool TfmDataTusin::RestoreReceived(const QString& ABackupName)
{
    _DataBackupFile_2 = ABackupName;
    // Its failure is told with the receive's, once the receive has ended.
    const bool restored = RestoreReceivedData(false);
    SetScreenCursorWait();
    return restored;
}

void TfmDataTusin::KeepConsolidationSettings()
{
    // The data set keeps its own consolidation settings, whatever the package held. The
    // copy received into the receive folder is not the working data set: it keeps the
    // package's.
    if (FProcType == 22)
        return;
    if (AppConType != bratSA) {
        gassanKb = QStringLiteral("0");
        gassanSu = QStringLiteral("0");
        WriteConsolidationSettings();
    } else if (gassanKb == QLatin1String("1") || gassanKb == QLatin1String("2") || gassanKb == QLatin1String("10")) {
        WriteConsolidationSettings();
    } else if (gassanKb == QLatin1String("0")) {
        ReadConsolidationSettings();
        if (gassanKb == QLatin1String("10")) {
            gassanKb = QStringLiteral("0");
            gassanSu = QStringLiteral("0");
            WriteConsolidationSettings();
        }
    }
}

bool TfmDataTusin::RequestReceiveCompleted()
{
    const std::unique_ptr<TDataTransfer> transfer = NewTransfer();
    TServiceTime time;
    bool mayHold = false;
    const TStepFailure failure = transfer->ResumeArea(AccInf.WEB_HOLDER, AccInf.CLOUD_LINE, time, mayHold);
    // The service's time is kept whenever the service answered, also with a refusal.
    if (!failure || failure->Code == TTransferFault::ServiceRefused)
        KeepServiceTime(time);
    if (failure) {
        ShowTransferFailure(*failure);
        // A request that may have taken the area is given back, as after a download.
        if (mayHold) {
            try {
                RequestSetShareState(AccInf.CLOUD_LINE, 1);
            } catch (const std::exception&) {
                // The service is gone: the area stays taken until an operator releases it.
            }
        }
        return false;
    }
    // A time that could not be stored only means a download next time.
    if (!WriteCloudTime(tHizuke))
        ShowTransferFailure(TransferFault(QStringLiteral("cloud time"), TTransferFault::CloudTimeNotWritten));
    return true;
}

bool TfmDataTusin::ReceiveRelayUnattended(int /*AGroup*/) { return false; }

bool TfmDataTusin::FinishRelayGroup(int /*AGroup*/) { return false; }
