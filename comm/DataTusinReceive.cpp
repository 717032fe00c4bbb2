// Receiving a data set: the package of the relay folder or cloud-share area downloaded,
// unpacked and restored over the data set (or into the receive folder) with its checks,
// the data set's consolidation settings kept, and the service told. The data set stays as
// it was unless the restore completed; the work files go and a cloud area taken for a
// receive that failed is given back.

#include "comm/CommNotAvailable.h"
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
#include "common/FileOperations.h"
#include "common/ProcessValues.h"
#include "common/SystemDef.h"
#include "common/TextColumns.h"
#include "data/DataModule.h"
#include "platform/MessageSink.h"
#include "platform/PasswordZip.h"
#include "ui/AnimeProgressDialog.h"
#include "ui/GridRecords.h"
#include "ui/GridView.h"
#include "ui/MessageBoxDialog.h"
#include "ui/PlButton.h"
#include "ui/ScreenCursor.h"

#include <QFileInfo>

namespace {

const QString kRecvCloud = QStringLiteral(u"クラウドからデータ受信");
const QString kRecvRelay = QStringLiteral(u"中継サーバーからデータ受信");
const QString kRecvCrypt = QStringLiteral(u"受信データ暗号解読");
const QString kRecvUnzip = QStringLiteral(u"受信データ圧縮解凍");
const QString kRecvRestore = QStringLiteral(u"受信データ復元・照合");

} // namespace

bool TfmDataTusin::DownloadPackage(int ANumber, const QString& ARemote, const QString& ALocal)
{
    if (!IdFTP1)
        IdFTP1 = std::make_unique<platform::FtpClient>(
            platform::FtpSettings{Ftp_Add, ReadExchangeSettings().FtpPort, AccInf.WEB_HOLDER, Ftp_Pass});
    try {
        IdFTP1->connect();
    } catch (const std::exception&) {
        IdFTP1->disconnect();
        HideProgress();
        platform::showMessage(platform::MessageKind::Error,
                              QStringLiteral(u"　\r\nサーバーの接続に失敗しました。\r\n "));
        return false;
    }
    bool ok = false;
    try {
        qint64 size = -1;
        qint64 parkedSize = -1;
        const QString parked = ARemote + QStringLiteral("bak");
        try {
            IdFTP1->changeDir(QLatin1Char('/') + FolderNumberText(ANumber));
            size = IdFTP1->size(ARemote);
            parkedSize = IdFTP1->size(parked);
        } catch (const platform::FtpError&) {
            size = -1; // no folder: no package
        }
        if (size <= 0 && parkedSize <= 0) {
            HideProgress();
            platform::showMessage(platform::MessageKind::Warning,
                                  QStringLiteral(u"　\r\nダウンロードファイルが見つかりません。\r\n "));
        } else {
            // A package shorter than the service's size is a transfer that broke off: it is
            // never unpacked.
            if (size > 0)
                ok = IdFTP1->get(ARemote, ALocal) == size;
            // A send cut short leaves the last complete package parked beside the name: it
            // stands in for a package that is missing, short or does not open.
            if ((!ok || !platform::ZipOpens(ALocal)) && parkedSize > 0)
                ok = IdFTP1->get(parked, ALocal) == parkedSize;
        }
    } catch (const std::exception&) {
        ok = false;
    }
    IdFTP1->disconnect();
    IdFTP1.reset();
    return ok;
}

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
        if (HENTTEXT != AccInf.ENTTEXT) {
            TransferFailed(QStringLiteral(u"受信先データ名が変更されたので受信出来ません。"), false);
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
    TReceiveState state;
    TTransferJob job = ReceiveJob(number, state);
    job.Observer = &wait;
    bool received = false;
    const auto finish = [&] {
        if (IdFTP1)
            IdFTP1->disconnect();
        IdFTP1.reset();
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
    return received ? 0 : 1;
}

TTransferJob TfmDataTusin::ReceiveJob(int ANumber, TReceiveState& AState)
{
    const bool cloud = FProcType >= 20;
    const TTransferFiles files = TransferFiles(ReceiveWorkFolder(), cloud);
    const QString &packageFile = files.Package, &zipFile = files.Zip, &backupFile = files.Backup;
    const QString &packageName = files.PackageName, &backupName = files.BackupName;
    const QString line1 = cloud ? kRecvCloud : kRecvRelay;

    TTransferJob job;
    job.WorkFiles = {packageFile, zipFile, backupFile};
    job.Pause = [this] { StepPause(); };
    job.LastLineDone = QStringLiteral(u"受信データ復元");
    auto& steps = job.Steps;
    steps.push_back({QStringLiteral("work folder"), 1, line1, true, [this] {
                         return MakeWorkFolder(ReceiveWorkFolder()) ||
                                TransferFailed(QStringLiteral(u"　\r\n受信用フォルダの作成に失敗しました。\r\n "),
                                               false);
                     }});
    // Cloud: the area is taken into use under this operator and computer first.
    if (cloud)
        steps.push_back({QStringLiteral("take area"), 1, line1, true, [this, ANumber, &AState] {
                             const TExchangeTexts& texts = ExchangeTexts::ReceiveStart;
                             try {
                                 const TServiceReply reply = RequestTakeArea(ANumber, false);
                                 AState.AreaTaken = reply.Ok();
                                 if (reply.DateLine.size() < 11)
                                     return false;
                                 StoreServiceTime(reply);
                                 if (!reply.Ok()) {
                                     HideProgress();
                                     platform::showMessage(platform::MessageKind::Error, texts.ResultText(reply.Code));
                                     return false;
                                 }
                                 return true;
                             } catch (const std::exception& e) {
                                 const auto* broken = dynamic_cast<const EServiceExchange*>(&e);
                                 if (broken && broken->GetStage() == EServiceExchange::Stage::Exchange)
                                     AState.AreaTaken = true;
                                 HideProgress();
                                 platform::showMessage(platform::MessageKind::Error, texts.FailureText(e));
                                 return false;
                             }
                         }});
    steps.push_back({QStringLiteral("work file"), 1, line1, true, [=, this] {
                         return !WorkFileStuck(packageFile) ||
                                TransferFailed(QStringLiteral(u"旧ワークファイルが削除出来ません。"));
                     }});
    if (!cloud)
        steps.push_back({QStringLiteral("server list"), 1, line1, true, [this] {
                             if (RequestServerList() != 0)
                                 return true;
                             HideProgress();
                             return false;
                         }});
    steps.push_back({QStringLiteral("download"), 1, line1, true,
                     [=, this] { return DownloadPackage(ANumber, packageName, packageFile); }});
    steps.push_back({QStringLiteral("unseal"), 2, kRecvCrypt, true, [=, this] {
                         return CopyWorkFile(packageFile, zipFile,
                                             QStringLiteral(u"　\r\n受信ファイルが見つかりません。\r\n "),
                                             QStringLiteral(u"旧圧縮ファイルが削除出来ません。"),
                                             QStringLiteral(u"　\r\n暗号解読失敗\r\n "));
                     }});
    steps.push_back({QStringLiteral("unpack"), 3, kRecvUnzip, true, [=, this] {
                         InstallEscKeyHook();
                         bool unpacked = false;
                         try {
                             if (!QFileInfo::exists(zipFile))
                                 TransferFailed(QStringLiteral(u"　\r\n解読ファイルが見つかりません。\r\n "));
                             else if (WorkFileStuck(backupFile))
                                 TransferFailed(QStringLiteral(u"旧復元ファイルが削除出来ません。"));
                             else if (!platform::UnzipWithPassword(zipFile, ReceiveWorkFolder() + QLatin1Char('/'),
                                                                   TransferZipPassword(AccInf.PASWORD), backupName))
                                 HideProgress();
                             else
                                 unpacked = true;
                         } catch (const std::exception&) {
                             TransferFailed(QStringLiteral(u"　\r\n解凍失敗\r\n "));
                         }
                         RemoveEscKeyHook();
                         SetScreenCursorWait();
                         return unpacked;
                     }});
    steps.push_back({QStringLiteral("restore"), 4, kRecvRestore, true, [=, this, &AState] {
                         if (!QFileInfo::exists(backupFile))
                             return TransferFailed(QStringLiteral(u"　\r\n解凍ファイルが見つかりません。\r\n "));
                         _DataBackupFile_2 = backupName;
                         if (!DM)
                             throw ECommNotAvailable::NoDataModule();
                         // What the restore and the settings after it start on the system
                         // database is committed once the data set is in place (and, read or
                         // half-written, after a failure too).
                         AState.SystemDatabase.emplace(DM->IBTransactionDEF, fb::EndRule::Commit, fb::Begin::Watch);
                         if (RestoreReceivedData(true))
                             return true;
                         HideProgress();
                         return false;
                     }});
    steps.push_back({QStringLiteral("settings"), 4, kRecvRestore, true, [this, &AState] {
                         SetScreenCursorWait();
                         KeepConsolidationSettings();
                         fb::TransactionGuard& systemDatabase = *AState.SystemDatabase;
                         systemDatabase.commit();
                         return true;
                     }});
    steps.push_back({QStringLiteral("end"), 0, QString(), true, [this] {
                         activateWindow();
                         HideProgress();
                         return true;
                     }});
    if (!cloud)
        steps.push_back({QStringLiteral("confirm"), 0, QString(), true, [this, ANumber] {
                             const TExchangeTexts& texts = ExchangeTexts::ReceiveDone;
                             try {
                                 TServiceExchange exchange(ReadExchangeSettings());
                                 exchange.Open(ServiceRequests::RelayDownloadDone(AccInf.WEB_HOLDER, ANumber), Sserial);
                                 const TServiceReply reply = exchange.ReadReply();
                                 if (!reply.Ok()) {
                                     platform::showMessage(platform::MessageKind::Error, texts.ResultText(reply.Code));
                                     return false;
                                 }
                             } catch (const std::exception& e) {
                                 platform::showMessage(platform::MessageKind::Error, texts.FailureText(e));
                                 return false;
                             }
                             platform::showMessage(platform::MessageKind::Information,
                                                   QStringLiteral(u"　\r\nデータ受信処理が終了しました。\r\n "),
                                                   {platform::MbYes});
                             return true;
                         }});
    else if (FProcType == 21)
        steps.push_back({QStringLiteral("cloud time"), 0, QString(), true, [this] {
                             if (WriteCloudTime(tHizuke))
                                 return true;
                             platform::showMessage(platform::MessageKind::Error,
                                                   QStringLiteral(u"ローカルデータの最終更新日付更新エラー"));
                             return false;
                         }});
    return job;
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
    const TExchangeTexts& texts = ExchangeTexts::ReceiveDone;
    try {
        const TServiceReply reply = RequestTakeArea(AccInf.CLOUD_LINE, false);
        StoreServiceTime(reply);
        if (!reply.Ok()) {
            HideProgress();
            platform::showMessage(platform::MessageKind::Error, texts.ResultText(reply.Code));
            return false;
        }
        // A time that could not be stored only means a download next time.
        if (!WriteCloudTime(tHizuke))
            platform::showMessage(platform::MessageKind::Error,
                                  QStringLiteral(u"ローカルデータの最終更新日付更新エラー"));
        return true;
    } catch (const std::exception& e) {
        HideProgress();
        platform::showMessage(platform::MessageKind::Error, texts.FailureText(e));
        return false;
    }
}

bool TfmDataTusin::ReceiveRelayUnattended(int /*AGroup*/) { return false; }

bool TfmDataTusin::FinishRelayGroup(int /*AGroup*/) { return false; }
