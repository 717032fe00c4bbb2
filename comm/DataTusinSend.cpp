// Sending a data set from the communication form: the operator's question, the send's
// plan read from the data set in use, the job of the transfer behind the wait window, and
// what the job asks of the form as it runs (names, the list, the completion's time, the row).

#include "comm/AnswerableDialog.h"
#include "comm/DataTusinForm.h"
#include "comm/EscKeyHook.h"
#include "comm/ExchangeSettings.h"
#include "comm/ServiceRequests.h"
#include "comm/TransferJob.h"
#include "comm/TransferPassword.h"
#include "comm/WaitMess.h"
#include "common/AccInf.h"
#include "common/ConstantTables.h"
#include "common/DateTexts.h"
#include "common/SystemDef.h"
#include "platform/MessageSink.h"
#include "ui/GridRecords.h"
#include "ui/GridView.h"
#include "ui/MessageBoxDialog.h"
#include "ui/ScreenCursor.h"

#include <QFileInfo>

namespace {

// The wait window's four lines in step order; the last one names the cloud or the relay server.
const QString kSendSave = QStringLiteral(u"送信用データ保存");
const QString kSendZip = QStringLiteral(u"送信用データ圧縮");
const QString kSendCrypt = QStringLiteral(u"送信用データ暗号化");
const QString kSendCloud = QStringLiteral(u"クラウドへデータ送信");
const QString kSendRelay = QStringLiteral(u"中継サーバーへデータ送信");

// The service ended the completion's exchange in order without its result.
const QString kClosedAfterUpload = QStringLiteral(
    u"　\r\n完了処理の結果を受け取る前にサーバーが接続を終了しました。\r\nデータの送信は完了しています。\r\n ");

} // namespace

// The cloud type 20 sends to CLOUD_LINE, a relay send to the focused row plus 1. A number outside
// 1 to kFolderCount returns 1 with no message. Only a completed send returns 0, and
// RunRelayTransfer keeps the screen open on 1.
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

// Uses the same folder mapping as RunUnattendedRelay. RunSend's result is ignored, so this always
// returns true.
bool TfmDataTusin::SendDataUnattended()
{
    const int folder = FProcType == 7 || FProcType == 9 ? 1 : FProcType == 3 ? 2 : FProcType == 5 ? 3 : 0;
    SetScreenCursorWait();
    RunSend(TSendKind::Unattended, folder);
    return true;
}

// Builds the plan and the job and runs it behind the wait window. finish runs on both the normal
// and the exception path. When the job took the cloud area, finish sets it back to share state 1,
// and an error in that step is swallowed.
bool TfmDataTusin::RunSend(TSendKind AKind, int ANumber)
{
    const bool cloud = AKind == TSendKind::Cloud;
    // The wait window is this send's: shown now, gone when its lines have finished or the
    // send ends.
    TWaitMessSteps wait(this, {kSendSave, kSendZip, kSendCrypt, cloud ? kSendCloud : kSendRelay},
                        cloud ? HCAPTION : QString());
    setEnabled(false);
    const std::unique_ptr<TDataTransfer> transfer = NewTransfer();
    const TSendPlan plan = SendPlan(AKind, ANumber);
    Verwork = plan.Done.Yobi;
    bool areaTaken = false;
    TTransferJob job = SendJob(*transfer, plan, *this, areaTaken);
    // The backup name is read only after SendJob, from the transfer's files.
    _DataBackupFile_2 = transfer->Files().BackupName;
    job.Observer = &wait;
    const auto finish = [&] {
        setEnabled(true);
        SetScreenCursorDefault();
        wait.Close();
        RemoveEscKeyHook();
        transfer->Disconnect();
        if (areaTaken) {
            try {
                RequestSetShareState(AccInf.CLOUD_LINE, 1);
            } catch (const std::exception&) {
                // The service is gone: the area stays taken until an operator releases it.
            }
        }
    };
    bool sent = false;
    try {
        sent = job.Run();
    } catch (...) {
        finish();
        throw;
    }
    finish();
    // The failure is told once the form is the operator's again.
    if (!sent && transfer->Failure())
        ShowTransferFailure(*transfer->Failure(), AKind == TSendKind::Unattended);
    return sent;
}

// Unattended sends use the second ID and password set at index 1, the others the main set. The zip
// password is always derived from the main password. The completion code is 1810 unattended, 1824
// cloud and 1821 relay.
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
    // The cloud code carries the version read from the data file; the others carry the version of
    // the data in use.
    v.Yobi = p.DoneCode == 1824 ? QueryDataVersionText(itDataVerMajor, itDataVerMinor1)
                                : QueryDataVersionText(AccInf.DataVerMajor, AccInf.DataVerMinor);
    return p;
}

// Each caller owns the transfer it gets. It starts from the exchange settings and the serial, with
// the form's FTP host, password, operator and PC names, and StepPause between steps.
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

// Unattended sends write row 0, the others their number minus 1, so folder 3 writes row 2. The
// cloud keeps the service's time; the others store the raw upload time. Every code but 1810 marks
// the download as "-".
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

// Releasing the hold also restores the wait cursor, because the transfer is still running.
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

// Shows FMessageList, which the caller fills first, as the list of differences. Returns true only
// when the dialog answers 1.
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
    // Reads Data_Name[CLOUD_LINE - 1], so CLOUD_LINE must be at least 1. Matching or blank names
    // return true without a dialog.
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

// Writes the data set just sent into the row. The raw upload time supplies hh:mm from its
// characters 8 to 11, for example "YYYYMMDDhhmm" gives "hh:mm".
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
        // In this branch Up_Day is overwritten with the formatted text, so the row no longer holds
        // the raw time.
        const QDate d = QDate::fromString(raw.left(8), QStringLiteral("yyyyMMdd"));
        Up_Day[ARow] = fnDateToStrSlash(QStringLiteral("yy/mm/dd"), 2, d) + QLatin1Char(' ') + time;
        Up_Day2[ARow] = Up_Day[ARow];
        rows->SetValue(ARow, colSendTime, Up_Day[ARow]);
    }
    // The receive column shows Dn_Day2, which UploadCompleted set to "-" for every send but the
    // unattended one.
    rows->SetValue(ARow, colRecvTime, Dn_Day2[ARow]);
    rows->SetValue(ARow, colVer, DataVersionLabel(AccInf.DataVerMajor, AccInf.DataVerMinor));
}
