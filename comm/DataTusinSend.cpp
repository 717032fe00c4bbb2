// Sending a data set: the backup packed into a password-protected package, uploaded into
// the relay folder or cloud-share area with the previous package parked until the new one
// is known to be complete, and the completion request. Whatever happens, the work files
// go and an area taken for the send is given back.

#include "comm/DataTusinForm.h"
#include "comm/EscKeyHook.h"
#include "comm/ExchangeSettings.h"
#include "comm/ServiceExchange.h"
#include "comm/ServiceRequests.h"
#include "comm/TransferFolders.h"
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

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>

namespace {

const QString kSendSave = QStringLiteral(u"送信用データ保存");
const QString kSendZip = QStringLiteral(u"送信用データ圧縮");
const QString kSendCrypt = QStringLiteral(u"送信用データ暗号化");
const QString kSendCloud = QStringLiteral(u"クラウドへデータ送信");
const QString kSendRelay = QStringLiteral(u"中継サーバーへデータ送信");

QString sendPath(const QString& AName) { return SendWorkFolder() + QLatin1Char('/') + AName; }

void errorYes(const QString& AText) { platform::showMessage(platform::MessageKind::Error, AText, {platform::MbYes}); }
void errorOk(const QString& AText) { platform::showMessage(platform::MessageKind::Error, AText, {platform::MbOk}); }

// A file that exists and cannot be deleted.
bool stuck(const QString& AFile) { return QFileInfo::exists(AFile) && !QFile::remove(AFile); }

void removeQuietly(const QString& AFile)
{
    if (QFileInfo::exists(AFile))
        QFile::remove(AFile);
}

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
    WaitMessOwner = this;
    fmWaitMess = new TfmWaitMess(this);
    if (cloud && !HCAPTION.isEmpty())
        fmWaitMess->setWindowTitle(HCAPTION);
    const QString line4 = cloud ? kSendCloud : kSendRelay;
    // Every line has its colour set, so that the steps not yet run read black also while
    // the form (and with it its window) is disabled.
    SetWaitStepLine(fmWaitMess->CheckBox2, kSendZip, TWaitStepState::NotRun);
    SetWaitStepLine(fmWaitMess->CheckBox3, kSendCrypt, TWaitStepState::NotRun);
    SetWaitStepLine(fmWaitMess->CheckBox4, line4, TWaitStepState::NotRun);
    // This system has no management-dashboard send: its line stays hidden.
    fmWaitMess->resize(435, 194);
    fmWaitMess->show();
    SetWaitStepLine(fmWaitMess->CheckBox1, kSendSave, TWaitStepState::Running);
    setEnabled(false);
    StepPause();

    const QString backupFile = sendPath(cloud ? QStringLiteral("zodov.fbk3") : PrdTransferBackupFile);
    const QString zipFile = sendPath(cloud ? QStringLiteral("zodov.lzh") : QStringLiteral("vsacc.lzh"));
    const QString packageName = cloud ? QStringLiteral("zodov.wen3") : QStringLiteral("vsacc.wen3");
    const QString packageFile = sendPath(packageName);
    bool areaTaken = false;

    auto hideProgress = [this] {
        if (xAnimeProgressDialog1)
            xAnimeProgressDialog1->Hide();
    };
    auto step = [](QCheckBox* ALine, const QString& ACaption, TWaitStepState AState) {
        if (!fmWaitMess)
            return;
        SetWaitStepLine(ALine, ACaption, AState);
        fmWaitMess->repaint();
        fmWaitMess->activateWindow();
    };
    auto finish = [&] {
        setEnabled(true);
        SetScreenCursorDefault();
        delete fmWaitMess;
        fmWaitMess = nullptr;
        if (WaitMessOwner == this)
            WaitMessOwner = nullptr;
        RemoveEscKeyHook();
        if (IdFTP1)
            IdFTP1->disconnect();
        IdFTP1.reset();
        for (const QString& f : {backupFile, zipFile, packageFile})
            removeQuietly(f);
        if (cloud && areaTaken) {
            try {
                RequestSetShareState(AccInf.CLOUD_LINE, 1);
            } catch (const std::exception&) {
                // The service is gone: the area stays taken until an operator releases it.
            }
        }
    };

    auto body = [&]() -> int {
        const TExchangeSettings settings = ReadExchangeSettings();
        // Cloud: the area is taken into use under this operator and computer first.
        if (cloud) {
            const TExchangeTexts& texts = ExchangeTexts::SendStart;
            try {
                TServiceExchange exchange(settings);
                exchange.Open(ServiceRequests::TakeArea(AccInf.WEB_HOLDER, number, fOpName, fPcName, true), Sserial);
                const TServiceReply reply = exchange.ReadReply();
                const TServiceTime t = ParseLongDateLine(reply.DateLine);
                sHizuke = t.Raw;
                sWHizuke = t.Text;
                tHizuke = t.Time;
                if (!reply.Ok()) {
                    hideProgress();
                    errorOk(texts.ResultText(reply.Code));
                    return 1;
                }
                if (!WriteCloudTime(tHizuke)) {
                    errorOk(QStringLiteral(u"ローカルデータの最終更新日付更新エラー"));
                    return 1;
                }
                areaTaken = true;
            } catch (const std::exception& e) {
                hideProgress();
                errorOk(texts.FailureText(e));
                return 1;
            }
        }

        if (!MakeWorkFolder(SendWorkFolder())) {
            hideProgress();
            errorYes(QStringLiteral(u"送信用フォルダの作成に失敗しました。"));
            return 1;
        }
        if (stuck(backupFile)) {
            hideProgress();
            errorYes(QStringLiteral(u"旧バックアップファイルが削除出来ません。"));
            return 1;
        }

        if (cloud) {
            if (HENTTEXT != AccInf.ENTTEXT) {
                errorYes(QStringLiteral(u"送信元のデータ名が変更されたので送信出来ません。"));
                return 1;
            }
            const QString areaName = Data_Name[number - 1];
            if (AccInf.ENTTEXT != areaName && !areaName.isEmpty()) {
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
                FMessageBox->ProcType = 2;
                FMessageBox->WindowTitle = QStringLiteral(u"送信データチェックの結果");
                FMessageBox->MainCaption = QStringLiteral(u"以下の項目に違いが検出されました。");
                FMessageBox->MainCaptionColor = 255;
                FMessageBox->MessageCaption = FMessageList;
                FMessageBox->AgreeCaption = QStringLiteral(u"データ送信処理の続行に同意します。");
                FMessageBox->SetPrepare(true);
                FMessageBox->Position = poMainFormCenter;
                if (FMessageBox->exec() != 1) {
                    // The box says so: the area stays in use on the service.
                    areaTaken = false;
                    return 1;
                }
            }
        }

        _DataBackupFile_2 = QFileInfo(backupFile).fileName();
        if (!SaveDataForSending(true)) {
            hideProgress();
            return 1;
        }
        step(fmWaitMess->CheckBox1, kSendSave, TWaitStepState::Done);
        step(fmWaitMess->CheckBox2, kSendZip, TWaitStepState::Running);
        StepPause();

        // The package is packed with Escape held off, so that no dialog is cancelled halfway.
        InstallEscKeyHook();
        bool packed = false;
        try {
            if (stuck(zipFile)) {
                hideProgress();
                errorYes(QStringLiteral(u"旧圧縮ファイルが削除出来ません。"));
            } else if (!QFileInfo::exists(backupFile)) {
                hideProgress();
                errorYes(QStringLiteral(u"　\r\nバックアップファイルが見つかりません。\r\n "));
            } else if (!platform::ZipWithPassword(backupFile, zipFile, TransferZipPassword(AccInf.PASWORD))) {
                hideProgress();
                errorYes(QStringLiteral(u"圧縮エラー"));
            } else {
                packed = true;
                StepPause();
            }
        } catch (const std::exception&) {
            hideProgress();
            errorYes(QStringLiteral(u"圧縮失敗"));
        }
        RemoveEscKeyHook();
        SetScreenCursorWait();
        if (!packed)
            return 1;

        step(fmWaitMess->CheckBox2, kSendZip, TWaitStepState::Done);
        step(fmWaitMess->CheckBox3, kSendCrypt, TWaitStepState::Running);
        if (!QFileInfo::exists(zipFile)) {
            hideProgress();
            errorYes(QStringLiteral(u"　\r\n圧縮ファイルが見つかりません。\r\n "));
            return 1;
        }
        if (stuck(packageFile)) {
            hideProgress();
            errorYes(QStringLiteral(u"旧ワークファイルが削除出来ません。"));
            return 1;
        }
        if (!QFile::copy(zipFile, packageFile)) {
            hideProgress();
            errorYes(QStringLiteral(u"　\r\n暗号失敗\r\n "));
            return 1;
        }

        step(fmWaitMess->CheckBox3, kSendCrypt, TWaitStepState::Done);
        step(fmWaitMess->CheckBox4, line4, TWaitStepState::Running);
        StepPause();
        if (!QFileInfo::exists(packageFile)) {
            hideProgress();
            errorYes(QStringLiteral(u"　\r\n暗号化ファイルが見つかりません。\r\n "));
            return 1;
        }
        const qint64 localSize = QFileInfo(packageFile).size();
        // A fresh FTP host and password.
        if (RequestServerList() == 0) {
            hideProgress();
            return 1;
        }

        if (!UploadPackage(settings.FtpPort, AccInf.WEB_HOLDER, FolderNumberText(number), packageFile, packageName,
                           localSize))
            return 1;

        if (!CompleteUpload(number, cloud ? 1824 : 1821, areaTaken))
            return 1;

        if (!cloud) {
            // The folder's row shows what now lies there.
            TcxGridDataController* rows = cxgDt1Tbl1->DataController();
            const int row = number - 1;
            rows->SetValue(row, colName, AccInf.ENTTEXT);
            rows->SetValue(row, colYear, QString::number(AccInf.NENDO) + QStringLiteral(u"期"));
            const QString raw = Up_Day[row];
            const QString time = raw.mid(8, 2) + QLatin1Char(':') + raw.mid(10, 2);
            if (SystemDef.NengoSwitch == 0) {
                rows->SetValue(row, colPeriod,
                               AccInf.KISHU.toString(QStringLiteral("yyyy/MM/dd")) + QStringLiteral(u" ～ ") +
                                   AccInf.KIMATU.toString(QStringLiteral("yyyy/MM/dd")));
                rows->SetValue(row, colSendTime,
                               raw.mid(0, 4) + QLatin1Char('/') + raw.mid(4, 2) + QLatin1Char('/') + raw.mid(6, 2) +
                                   QLatin1Char(' ') + time);
            } else {
                const QDate d = QDate::fromString(raw.left(8), QStringLiteral("yyyyMMdd"));
                Up_Day[row] = fnDateToStrSlash(QStringLiteral("yy/mm/dd"), 2, d) + QLatin1Char(' ') + time;
                rows->SetValue(row, colSendTime, Up_Day[row]);
            }
            rows->SetValue(row, colRecvTime, Dn_Day[row]);
            rows->SetValue(row, colVer, DataVersionLabel(AccInf.DataVerMajor, AccInf.DataVerMinor));
        }

        step(fmWaitMess->CheckBox4, line4, TWaitStepState::Done);
        StepPause();
        delete fmWaitMess;
        fmWaitMess = nullptr;
        setEnabled(true);
        activateWindow();
        hideProgress();
        if (!cloud)
            platform::showMessage(platform::MessageKind::Information,
                                  QStringLiteral(u"　\r\nデータ送信処理が終了しました。\r\n "), {platform::MbYes});
        return 0;
    };

    int result = 1;
    try {
        result = body();
    } catch (...) {
        finish();
        throw;
    }
    finish();
    return result;
}

bool TfmDataTusin::UploadPackage(int APort, const QString& AUser, const QString& AFolder, const QString& ALocal,
                                 const QString& ARemote, qint64 ALocalSize)
{
    auto hideProgress = [this] {
        if (xAnimeProgressDialog1)
            xAnimeProgressDialog1->Hide();
    };
    if (!IdFTP1)
        IdFTP1 = std::make_unique<platform::FtpClient>(platform::FtpSettings{Ftp_Add, APort, AUser, Ftp_Pass});
    SetScreenCursorWait();
    try {
        IdFTP1->connect();
    } catch (const std::exception&) {
        IdFTP1->disconnect();
        hideProgress();
        errorOk(QStringLiteral(u"　\r\nサーバーの接続に失敗しました。\r\n "));
        return false;
    }
    try {
        IdFTP1->changeDir(QLatin1Char('/') + AFolder);
    } catch (const std::exception&) {
        IdFTP1->disconnect();
        hideProgress();
        errorOk(QStringLiteral(u"　\r\n転送先のディレクトリが存在しません。\r\n "));
        return false;
    }

    const QString parked = ARemote + QStringLiteral("bak");
    // Puts the previous package back under its name and removes what the upload left.
    auto rollBack = [&] {
        if (IdFTP1->size(ARemote) >= 0)
            IdFTP1->remove(ARemote);
        if (IdFTP1->size(parked) > 0)
            IdFTP1->rename(parked, ARemote);
    };
    bool stored = false;
    try {
        SetScreenCursorWait();
        if (IdFTP1->size(parked) > 0) {
            // An earlier upload did not finish: the parked package is the last complete one
            // and stays parked; what lies under the name is that upload's remainder.
            if (IdFTP1->size(ARemote) >= 0)
                IdFTP1->remove(ARemote);
        } else if (IdFTP1->size(ARemote) > 0) {
            IdFTP1->rename(ARemote, parked);
        }
        stored = true;
        IdFTP1->put(ALocal, ARemote);
        StepPause();
        const qint64 remoteSize = IdFTP1->size(ARemote);
        if (remoteSize != ALocalSize) {
            rollBack();
            IdFTP1->disconnect();
            hideProgress();
            errorYes(QStringLiteral(u"送信処理に失敗しました。ウイルス対策ソフトを実行中の場合は、"
                                    u"終了してから再度送信を行ってください。"));
            return false;
        }
        if (IdFTP1->size(parked) > 0)
            IdFTP1->remove(parked);
    } catch (const std::exception&) {
        // The upload broke off: a partial package must not stand in for the previous one.
        // When the server is still there the previous package gets its name back; when it
        // is gone, the parked copy is what remains. Before the store nothing was changed.
        if (stored) {
            try {
                rollBack();
            } catch (const std::exception&) {
                // The server went away: the parked package stays parked.
            }
        }
        IdFTP1->disconnect();
        hideProgress();
        errorOk(QStringLiteral(u"　\r\nデータの送信に失敗しました。\r\n "));
        return false;
    }
    IdFTP1->disconnect();
    IdFTP1.reset();
    return true;
}

bool TfmDataTusin::CompleteUpload(int ANumber, int ACode, bool& AAreaTaken)
{
    auto hideProgress = [this] {
        if (xAnimeProgressDialog1)
            xAnimeProgressDialog1->Hide();
    };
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
    try {
        TServiceExchange exchange(ReadExchangeSettings());
        exchange.Open(ACode == 1824   ? ServiceRequests::CloudUploadDone(v, fOpName, fPcName)
                      : ACode == 1821 ? ServiceRequests::RelayUploadDone(v)
                                      : ServiceRequests::UnattendedUploadDone(v),
                      Sserial);
        const TServiceReply reply = exchange.ReadReply();
        const TServiceTime t = ParseCompactDateLine(reply.DateLine);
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
        if (!reply.Ok()) {
            hideProgress();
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
            hideProgress();
            errorOk(texts.FailureText(e));
            return false;
        }
        // The service closed without its answer after the package was stored: the upload
        // stands, and a taken area is given back at the end.
        errorOk(QStringLiteral("EIdConnClosedGracefully"));
    } catch (const std::exception& e) {
        hideProgress();
        errorOk(texts.FailureText(e));
        return false;
    }
    return true;
}

bool TfmDataTusin::SendDataUnattended()
{
    const QString dir = FProcType == 7 || FProcType == 9 ? QStringLiteral("01")
                        : FProcType == 3                 ? QStringLiteral("02")
                        : FProcType == 5                 ? QStringLiteral("03")
                                                         : QString();
    SetScreenCursorWait();
    WaitMessOwner = this;
    fmWaitMess = new TfmWaitMess(this);
    fmWaitMess->resize(435, 194);
    SetWaitStepLine(fmWaitMess->CheckBox2, kSendZip, TWaitStepState::NotRun);
    SetWaitStepLine(fmWaitMess->CheckBox3, kSendCrypt, TWaitStepState::NotRun);
    SetWaitStepLine(fmWaitMess->CheckBox4, kSendRelay, TWaitStepState::NotRun);
    fmWaitMess->show();
    SetWaitStepLine(fmWaitMess->CheckBox1, kSendSave, TWaitStepState::Running);
    setEnabled(false);
    StepPause();

    const QString backupFile = sendPath(PrdTransferBackupFile);
    const QString zipFile = sendPath(QStringLiteral("vsacc.lzh"));
    const QString packageName = QStringLiteral("vsacc.wen3");
    const QString packageFile = sendPath(packageName);
    auto hideProgress = [this] {
        if (xAnimeProgressDialog1)
            xAnimeProgressDialog1->Hide();
    };
    auto step = [](QCheckBox* ALine, const QString& ACaption, TWaitStepState AState) {
        if (!fmWaitMess)
            return;
        SetWaitStepLine(ALine, ACaption, AState);
        fmWaitMess->repaint();
    };
    auto body = [&] {
        if (!MakeWorkFolder(SendWorkFolder())) {
            hideProgress();
            errorYes(QStringLiteral(u"　\r\n送信用フォルダの作成に失敗しました。\r\n "));
            return;
        }
        if (stuck(backupFile)) {
            hideProgress();
            errorYes(QStringLiteral(u"旧バックアップファイルが削除出来ません。"));
            return;
        }
        _DataBackupFile_2 = PrdTransferBackupFile;
        if (!SaveDataForSending(true)) {
            hideProgress();
            return;
        }
        step(fmWaitMess->CheckBox1, kSendSave, TWaitStepState::Done);
        step(fmWaitMess->CheckBox2, kSendZip, TWaitStepState::Running);
        StepPause();
        InstallEscKeyHook();
        bool packed = false;
        try {
            if (stuck(zipFile)) {
                hideProgress();
                errorYes(QStringLiteral(u"旧圧縮ファイルが削除出来ません。"));
            } else if (!QFileInfo::exists(backupFile)) {
                hideProgress();
                errorYes(QStringLiteral(u"　\r\nバックアップファイルが見つかりません。\r\n "));
            } else if (!platform::ZipWithPassword(backupFile, zipFile, TransferZipPassword(AccInf.PASWORD))) {
                hideProgress();
                errorYes(QStringLiteral(u"圧縮失敗"));
            } else {
                packed = true;
                StepPause();
            }
        } catch (const std::exception&) {
            hideProgress();
            errorYes(QStringLiteral(u"　\r\n圧縮失敗\r\n "));
        }
        RemoveEscKeyHook();
        SetScreenCursorWait();
        if (!packed)
            return;
        step(fmWaitMess->CheckBox2, kSendZip, TWaitStepState::Done);
        step(fmWaitMess->CheckBox3, kSendCrypt, TWaitStepState::Running);
        if (!QFileInfo::exists(zipFile)) {
            hideProgress();
            errorYes(QStringLiteral(u"　\r\n圧縮ファイルが見つかりません。\r\n "));
            return;
        }
        if (stuck(packageFile)) {
            hideProgress();
            errorYes(QStringLiteral(u"旧ワークファイルが削除出来ません。"));
            return;
        }
        if (!QFile::copy(zipFile, packageFile)) {
            hideProgress();
            errorYes(QStringLiteral(u"　\r\n暗号失敗\r\n "));
            return;
        }
        step(fmWaitMess->CheckBox3, kSendCrypt, TWaitStepState::Done);
        step(fmWaitMess->CheckBox4, kSendRelay, TWaitStepState::Running);
        StepPause();
        if (!QFileInfo::exists(packageFile)) {
            hideProgress();
            errorYes(QStringLiteral(u"　\r\n暗号化ファイルが見つかりません。\r\n "));
            return;
        }
        // The FTP host and password of the last list reply.
        if (!UploadPackage(ReadExchangeSettings().FtpPort, AccInf.WEB_HOLDER2[1], dir, packageFile, packageName,
                           QFileInfo(packageFile).size()))
            return;
        bool unused = false;
        if (!CompleteUpload(dir.toInt(), 1810, unused))
            return;
        step(fmWaitMess->CheckBox4, kSendRelay, TWaitStepState::Done);
        StepPause();
        hideProgress();
        delete fmWaitMess;
        fmWaitMess = nullptr;
    };
    auto finish = [&] {
        setEnabled(true);
        SetScreenCursorDefault();
        delete fmWaitMess;
        fmWaitMess = nullptr;
        if (WaitMessOwner == this)
            WaitMessOwner = nullptr;
        RemoveEscKeyHook();
        if (IdFTP1)
            IdFTP1->disconnect();
        IdFTP1.reset();
        for (const QString& f : {backupFile, zipFile, packageFile})
            removeQuietly(f);
    };
    try {
        body();
    } catch (...) {
        finish();
        throw;
    }
    finish();
    return true;
}
