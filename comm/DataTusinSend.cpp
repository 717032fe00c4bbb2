// Sending a data set: the backup packed into a password-protected package, uploaded into
// the relay folder or cloud-share area with the previous package parked until the new one
// is known to be complete, and the completion request. Whatever happens, the work files
// go and an area taken for the send is given back.

#include "comm/AnswerableDialog.h"
#include "comm/DataTusinForm.h"
#include "comm/EscKeyHook.h"
#include "comm/ExchangeSettings.h"
#include "comm/ServiceExchange.h"
#include "comm/ServiceRequests.h"
#include "comm/TransferFolders.h"
#include "comm/TransferJob.h"
#include "comm/TransferPassword.h"
#include "comm/WaitMess.h"
#include "common/AccInf.h"
#include "common/ConstantTables.h"
#include "common/DateTexts.h"
#include "common/FileOperations.h"
#include "common/SystemDef.h"
#include "platform/MessageSink.h"
#include "platform/PasswordZip.h"
#include "ui/AnimeProgressDialog.h"
#include "ui/GridRecords.h"
#include "ui/GridView.h"
#include "ui/MessageBoxDialog.h"
#include "ui/ScreenCursor.h"

#include <QFileInfo>

namespace {

const QString kSendSave = QStringLiteral(u"送信用データ保存");
const QString kSendZip = QStringLiteral(u"送信用データ圧縮");
const QString kSendCrypt = QStringLiteral(u"送信用データ暗号化");
const QString kSendCloud = QStringLiteral(u"クラウドへデータ送信");
const QString kSendRelay = QStringLiteral(u"中継サーバーへデータ送信");

// The service ended the completion's exchange in order without its result.
const QString kClosedAfterUpload = QStringLiteral(
    u"　\r\n完了処理の結果を受け取る前にサーバーが接続を終了しました。\r\nデータの送信は完了しています。\r\n ");

void errorOk(const QString& AText) { platform::showMessage(platform::MessageKind::Error, AText, {platform::MbOk}); }

// The texts in which the interactive and the unattended send differ.
struct TSendTexts {
    QString NoWorkFolder;
    QString ZipFailed; // the zip reported its failure
    QString ZipRaised; // the zip raised
};
const TSendTexts kSendTexts{QStringLiteral(u"送信用フォルダの作成に失敗しました。"), QStringLiteral(u"圧縮エラー"),
                            QStringLiteral(u"圧縮失敗")};
const TSendTexts kUnattendedSendTexts{QStringLiteral(u"　\r\n送信用フォルダの作成に失敗しました。\r\n "),
                                      QStringLiteral(u"圧縮失敗"), QStringLiteral(u"　\r\n圧縮失敗\r\n ")};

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

bool TfmDataTusin::RunSend(TSendKind AKind, int ANumber)
{
    const bool cloud = AKind == TSendKind::Cloud;
    // The wait window is this send's: shown now, gone when its lines have finished or the
    // send ends.
    TWaitMessSteps wait(this, {kSendSave, kSendZip, kSendCrypt, cloud ? kSendCloud : kSendRelay},
                        cloud ? HCAPTION : QString());
    setEnabled(false);
    TSendState state;
    TTransferJob job = SendJob(AKind, ANumber, state);
    job.Observer = &wait;
    const auto finish = [&] {
        setEnabled(true);
        SetScreenCursorDefault();
        wait.Close();
        RemoveEscKeyHook();
        if (IdFTP1)
            IdFTP1->disconnect();
        IdFTP1.reset();
        if (state.AreaTaken) {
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
    return sent;
}

TTransferJob TfmDataTusin::SendJob(TSendKind AKind, int ANumber, TSendState& AState)
{
    const bool cloud = AKind == TSendKind::Cloud;
    const bool unattended = AKind == TSendKind::Unattended;
    const TSendTexts& texts = unattended ? kUnattendedSendTexts : kSendTexts;
    const TTransferFiles files = TransferFiles(SendWorkFolder(), cloud);
    const QString &backupFile = files.Backup, &zipFile = files.Zip, &packageFile = files.Package;
    const QString& packageName = files.PackageName;
    const QString line4 = cloud ? kSendCloud : kSendRelay;

    TTransferJob job;
    job.WorkFiles = {backupFile, zipFile, packageFile};
    job.Pause = [this] { StepPause(); };
    auto& steps = job.Steps;

    // Cloud: the area is taken into use under this operator and computer first.
    if (cloud)
        steps.push_back({QStringLiteral("take area"), 1, kSendSave, true, [this, ANumber, &AState] {
                             const TExchangeTexts& start = ExchangeTexts::SendStart;
                             try {
                                 const TServiceReply reply = RequestTakeArea(ANumber, true);
                                 StoreServiceTime(reply);
                                 if (!reply.Ok()) {
                                     HideProgress();
                                     errorOk(start.ResultText(reply.Code));
                                     return false;
                                 }
                                 if (!WriteCloudTime(tHizuke)) {
                                     errorOk(QStringLiteral(u"ローカルデータの最終更新日付更新エラー"));
                                     return false;
                                 }
                                 AState.AreaTaken = true;
                                 return true;
                             } catch (const std::exception& e) {
                                 HideProgress();
                                 errorOk(start.FailureText(e));
                                 return false;
                             }
                         }});
    steps.push_back({QStringLiteral("work folder"), 1, kSendSave, true, [=, this] {
                         if (!MakeWorkFolder(SendWorkFolder()))
                             return TransferFailed(texts.NoWorkFolder);
                         if (WorkFileStuck(backupFile))
                             return TransferFailed(QStringLiteral(u"旧バックアップファイルが削除出来ません。"));
                         return true;
                     }});
    if (cloud)
        steps.push_back({QStringLiteral("names"), 1, kSendSave, true,
                         [this, ANumber, &AState] { return CheckCloudSendNames(ANumber, AState.AreaTaken); }});
    steps.push_back({QStringLiteral("save"), 1, kSendSave, true, [this, backupFile] {
                         _DataBackupFile_2 = QFileInfo(backupFile).fileName();
                         if (SaveDataForSending(true))
                             return true;
                         HideProgress();
                         return false;
                     }});
    // The package is packed with Escape held off, so that no dialog is cancelled halfway.
    steps.push_back(
        {QStringLiteral("pack"), 2, kSendZip, true, [=, this] {
             InstallEscKeyHook();
             bool packed = false;
             try {
                 if (WorkFileStuck(zipFile))
                     TransferFailed(QStringLiteral(u"旧圧縮ファイルが削除出来ません。"));
                 else if (!QFileInfo::exists(backupFile))
                     TransferFailed(QStringLiteral(u"　\r\nバックアップファイルが見つかりません。\r\n "));
                 else if (!platform::ZipWithPassword(backupFile, zipFile, TransferZipPassword(AccInf.PASWORD)))
                     TransferFailed(texts.ZipFailed);
                 else {
                     packed = true;
                     StepPause();
                 }
             } catch (const std::exception&) {
                 TransferFailed(texts.ZipRaised);
             }
             RemoveEscKeyHook();
             SetScreenCursorWait();
             return packed;
         }});
    steps.push_back({QStringLiteral("seal"), 3, kSendCrypt, false, [=, this] {
                         return CopyWorkFile(zipFile, packageFile,
                                             QStringLiteral(u"　\r\n圧縮ファイルが見つかりません。\r\n "),
                                             QStringLiteral(u"旧ワークファイルが削除出来ません。"),
                                             QStringLiteral(u"　\r\n暗号失敗\r\n "));
                     }});
    steps.push_back({QStringLiteral("package"), 4, line4, true, [=, this, &AState] {
                         if (!QFileInfo::exists(packageFile))
                             return TransferFailed(QStringLiteral(u"　\r\n暗号化ファイルが見つかりません。\r\n "));
                         AState.LocalSize = QFileInfo(packageFile).size();
                         return true;
                     }});
    // A fresh FTP host and password; the unattended send uses those of the last list reply.
    if (!unattended)
        steps.push_back({QStringLiteral("server list"), 4, line4, true, [this] {
                             if (RequestServerList() != 0)
                                 return true;
                             HideProgress();
                             return false;
                         }});
    steps.push_back({QStringLiteral("upload"), 4, line4, true, [=, this, &AState] {
                         return UploadPackage(ReadExchangeSettings().FtpPort,
                                              unattended ? AccInf.WEB_HOLDER2[1] : AccInf.WEB_HOLDER,
                                              ANumber > 0 ? FolderNumberText(ANumber) : QString(), packageFile,
                                              packageName, AState.LocalSize);
                     }});
    steps.push_back({QStringLiteral("confirm"), 4, line4, true, [=, this, &AState] {
                         return CompleteUpload(ANumber, unattended ? 1810 : cloud ? 1824 : 1821, AState.AreaTaken);
                     }});
    // The folder's row shows what now lies there.
    if (AKind == TSendKind::Relay)
        steps.push_back({QStringLiteral("row"), 4, line4, true, [this, ANumber] {
                             ShowSentFolderRow(ANumber - 1);
                             return true;
                         }});
    steps.push_back({QStringLiteral("end"), 0, QString(), true, [this] {
                         HideProgress();
                         return true;
                     }});
    return job;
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

bool TfmDataTusin::CheckCloudSendNames(int ANumber, bool& AAreaTaken)
{
    if (HENTTEXT != AccInf.ENTTEXT) {
        return TransferFailed(QStringLiteral(u"送信元のデータ名が変更されたので送信出来ません。"), false);
    }
    const QString areaName = Data_Name[ANumber - 1];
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
    if (ConfirmNameDifferences(QStringLiteral(u"送信データチェックの結果"),
                               QStringLiteral(u"データ送信処理の続行に同意します。")))
        return true;
    // The box says so: the area stays in use on the service.
    AAreaTaken = false;
    return false;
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

bool TfmDataTusin::UploadPackage(int APort, const QString& AUser, const QString& AFolder, const QString& ALocal,
                                 const QString& ARemote, qint64 ALocalSize)
{
    if (!IdFTP1)
        IdFTP1 = std::make_unique<platform::FtpClient>(platform::FtpSettings{Ftp_Add, APort, AUser, Ftp_Pass});
    SetScreenCursorWait();
    try {
        IdFTP1->connect();
    } catch (const std::exception&) {
        IdFTP1->disconnect();
        HideProgress();
        errorOk(QStringLiteral(u"　\r\nサーバーの接続に失敗しました。\r\n "));
        return false;
    }
    try {
        IdFTP1->changeDir(QLatin1Char('/') + AFolder);
    } catch (const std::exception&) {
        IdFTP1->disconnect();
        HideProgress();
        errorOk(QStringLiteral(u"　\r\n転送先のディレクトリが存在しません。\r\n "));
        return false;
    }

    // The package's name holds a complete package at every moment: the new one goes under a
    // work name, and only once its size is checked is the previous one parked and the new
    // one renamed over the name; the parked one goes last. An upload cut short at any point
    // leaves the name with a complete package, or the name empty and the parked one.
    const QString parked = ARemote + QStringLiteral("bak");
    const QString work = ARemote + QStringLiteral("up");
    const auto removeIfThere = [this](const QString& AName) {
        if (IdFTP1->size(AName) >= 0)
            IdFTP1->remove(AName);
    };
    try {
        SetScreenCursorWait();
        if (IdFTP1->size(parked) > 0) {
            // An earlier upload did not finish: the parked package is the last one the service
            // was told of, and gets its name back before anything else.
            removeIfThere(ARemote);
            IdFTP1->rename(parked, ARemote);
        }
        removeIfThere(work);
        IdFTP1->put(ALocal, work);
        StepPause();
        if (IdFTP1->size(work) != ALocalSize) {
            removeIfThere(work);
            IdFTP1->disconnect();
            return TransferFailed(QStringLiteral(u"送信処理に失敗しました。ウイルス対策ソフトを実行中の場合は、"
                                                 u"終了してから再度送信を行ってください。"));
        }
        if (IdFTP1->size(ARemote) > 0)
            IdFTP1->rename(ARemote, parked);
        IdFTP1->rename(work, ARemote);
        if (IdFTP1->size(parked) > 0)
            IdFTP1->remove(parked);
    } catch (const std::exception&) {
        // The upload broke off: what it left under the work name goes, and a parked package
        // gets its name back. When the server is gone the parked package stays parked, and a
        // receive takes it from there.
        try {
            if (IdFTP1->size(ARemote) < 0 && IdFTP1->size(parked) > 0)
                IdFTP1->rename(parked, ARemote);
            removeIfThere(work);
        } catch (const std::exception&) {
            // The server went away.
        }
        IdFTP1->disconnect();
        HideProgress();
        errorOk(QStringLiteral(u"　\r\nデータの送信に失敗しました。\r\n "));
        return false;
    }
    IdFTP1->disconnect();
    IdFTP1.reset();
    return true;
}

bool TfmDataTusin::CompleteUpload(int ANumber, int ACode, bool& AAreaTaken)
{
    const TExchangeTexts& texts = ExchangeTexts::SendDone;
    TUploadValues v;
    v.Id = ACode == 1810 ? AccInf.WEB_HOLDER2[1] : AccInf.WEB_HOLDER;
    v.Folder = ANumber;
    v.DataName = AccInf.ENTTEXT;
    v.Nendo = AccInf.NENDO;
    v.Kishu = AccInf.KISHU;
    v.Kimatu = AccInf.KIMATU;
    v.Password = ACode == 1810 ? AccInf.PASWORD2[1] : AccInf.PASWORD;
    Verwork = ACode == 1824 ? QueryDataVersionText(itDataVerMajor, itDataVerMinor1)
                            : QueryDataVersionText(AccInf.DataVerMajor, AccInf.DataVerMinor);
    v.Yobi = Verwork;
    // The completion's date line: the cloud's service time, or the relay folder's upload time
    // (raw) with no download since.
    const auto storeDate = [&](const QString& ADateLine) {
        const TServiceTime t = ParseCompactDateLine(ADateLine);
        const int row = ACode == 1810 ? 0 : ANumber - 1;
        if (ACode == 1824) {
            sHizuke = t.Raw;
            sWHizuke = t.Text;
            tHizuke = t.Time;
        } else {
            Up_Day[row] = t.Raw;
        }
        if (ACode != 1810) {
            Dn_Day[row] = QStringLiteral("-");
            Dn_Day2[row] = QStringLiteral("-");
        }
    };
    try {
        TServiceExchange exchange(ReadExchangeSettings());
        exchange.Open(ACode == 1824   ? ServiceRequests::CloudUploadDone(v, fOpName, fPcName)
                      : ACode == 1821 ? ServiceRequests::RelayUploadDone(v)
                                      : ServiceRequests::UnattendedUploadDone(v),
                      Sserial);
        const TServiceReply reply = exchange.ReadReply();
        storeDate(reply.DateLine);
        if (!reply.Ok()) {
            HideProgress();
            errorOk(texts.ResultText(reply.Code));
            return false;
        }
        if (ACode == 1824) {
            if (!WriteCloudTime(tHizuke)) {
                errorOk(QStringLiteral(u"ローカルデータの送信時間更新エラー"));
                return false;
            }
            AAreaTaken = false;
        }
    } catch (const EServiceExchange& e) {
        if (!e.ClosedByPeer()) {
            HideProgress();
            errorOk(texts.FailureText(e));
            return false;
        }
        // The service closed its session in order right after the date line, without the
        // result line: the package was stored and the service took it, so the send goes on
        // as sent with the time it gave; a taken area is given back at the end.
        try {
            storeDate(e.DateLine());
        } catch (const std::exception& notADate) {
            HideProgress();
            errorOk(texts.FailureText(notADate));
            return false;
        }
        platform::showMessage(platform::MessageKind::Information, kClosedAfterUpload, {platform::MbOk});
    } catch (const std::exception& e) {
        HideProgress();
        errorOk(texts.FailureText(e));
        return false;
    }
    return true;
}
