// Receiving a data set: the package of the relay folder or cloud-share area downloaded,
// unpacked and restored over the data set (or into the receive folder) with its checks,
// the data set's consolidation settings kept, and the service told. The data set stays as
// it was unless the restore completed; the work files go and a cloud area taken for a
// receive that failed is given back.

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

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>

namespace {

const QString kRecvCloud = QStringLiteral(u"クラウドからデータ受信");
const QString kRecvRelay = QStringLiteral(u"中継サーバーからデータ受信");
const QString kRecvCrypt = QStringLiteral(u"受信データ暗号解読");
const QString kRecvUnzip = QStringLiteral(u"受信データ圧縮解凍");
const QString kRecvRestore = QStringLiteral(u"受信データ復元・照合");

QString receivePath(const QString& AName) { return ReceiveWorkFolder() + QLatin1Char('/') + AName; }

void recvErrorYes(const QString& AText)
{
    platform::showMessage(platform::MessageKind::Error, AText, {platform::MbYes});
}

bool recvStuck(const QString& AFile) { return QFileInfo::exists(AFile) && !QFile::remove(AFile); }

} // namespace

bool TfmDataTusin::DownloadPackage(int ANumber, const QString& ARemote, const QString& ALocal)
{
    auto hideProgress = [this] {
        if (xAnimeProgressDialog1)
            xAnimeProgressDialog1->Hide();
    };
    if (!IdFTP1)
        IdFTP1 = std::make_unique<platform::FtpClient>(
            platform::FtpSettings{Ftp_Add, ReadExchangeSettings().FtpPort, AccInf.WEB_HOLDER, Ftp_Pass});
    try {
        IdFTP1->connect();
    } catch (const std::exception&) {
        IdFTP1->disconnect();
        hideProgress();
        platform::showMessage(platform::MessageKind::Error,
                              QStringLiteral(u"　\r\nサーバーの接続に失敗しました。\r\n "));
        return false;
    }
    bool ok = false;
    try {
        qint64 size = -1;
        try {
            IdFTP1->changeDir(QLatin1Char('/') + FolderNumberText(ANumber));
            size = IdFTP1->size(ARemote);
        } catch (const platform::FtpError&) {
            size = -1; // no folder: no package
        }
        if (size <= 0) {
            hideProgress();
            platform::showMessage(platform::MessageKind::Warning,
                                  QStringLiteral(u"　\r\nダウンロードファイルが見つかりません。\r\n "));
        } else {
            // A package shorter than the service's size is a transfer that broke off: it is
            // never unpacked.
            ok = IdFTP1->get(ARemote, ALocal) == size;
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
            recvErrorYes(QStringLiteral(u"受信先データ名が変更されたので受信出来ません。"));
            return 1;
        }
        if (AccInf.ENTTEXT != Data_Name[index]) {
            FMessageList = {QStringLiteral(u"データリスト名に違いがありました。"), QString(),
                            QStringLiteral(u"【受信先データのデータ名】：") + AccInf.ENTTEXT,
                            QStringLiteral(u"【クラウドシェアデータ名】：") + Data_Name[index], QString()};
            FMessageBox->ProcType = 2;
            FMessageBox->WindowTitle = QStringLiteral(u"受信データチェックの結果");
            FMessageBox->MainCaption = QStringLiteral(u"以下の項目に違いが検出されました。");
            FMessageBox->MainCaptionColor = 255;
            FMessageBox->MessageCaption = FMessageList;
            FMessageBox->AgreeCaption = QStringLiteral(u"データ受信処理の続行に同意します。");
            FMessageBox->SetPrepare(true);
            FMessageBox->Position = poMainFormCenter;
            if (FMessageBox->exec() != 1)
                return 1;
        }
    }

    const QString packageName = cloud ? QStringLiteral("zodov.wen3") : QStringLiteral("vsacc.wen3");
    const QString packageFile = receivePath(packageName);
    const QString zipFile = receivePath(cloud ? QStringLiteral("zodov.lzh") : QStringLiteral("vsacc.lzh"));
    const QString backupName = cloud ? QStringLiteral("zodov.fbk3") : PrdTransferBackupFile;
    const QString backupFile = receivePath(backupName);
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
    const QString line1 = cloud ? kRecvCloud : kRecvRelay;

    auto body = [&]() -> int {
        SetScreenCursorWait();
        if (AppConType == bratSA) {
            gassanKb.clear();
            gassanSu.clear();
            ReadConsolidationSettings();
        }
        WaitMessOwner = this;
        fmWaitMess = new TfmWaitMess(this);
        fmWaitMess->resize(435, 194);
        SetWaitStepLine(fmWaitMess->CheckBox2, kRecvCrypt, TWaitStepState::NotRun);
        SetWaitStepLine(fmWaitMess->CheckBox3, kRecvUnzip, TWaitStepState::NotRun);
        SetWaitStepLine(fmWaitMess->CheckBox4, kRecvRestore, TWaitStepState::NotRun);
        fmWaitMess->show();
        step(fmWaitMess->CheckBox1, line1, TWaitStepState::Running);
        StepPause();
        setEnabled(false);
        F12->setEnabled(false);
        F5->setEnabled(false);

        if (!MakeWorkFolder(ReceiveWorkFolder())) {
            recvErrorYes(QStringLiteral(u"　\r\n受信用フォルダの作成に失敗しました。\r\n "));
            return 1;
        }

        if (cloud) {
            const TExchangeTexts& texts = ExchangeTexts::ReceiveStart;
            try {
                TServiceExchange exchange(ReadExchangeSettings());
                exchange.Open(ServiceRequests::TakeArea(AccInf.WEB_HOLDER, number, fOpName, fPcName, false), Sserial);
                const TServiceReply reply = exchange.ReadReply();
                if (reply.DateLine.size() < 11)
                    return 1;
                const TServiceTime t = ParseLongDateLine(reply.DateLine);
                sHizuke = t.Raw;
                sWHizuke = t.Text;
                tHizuke = t.Time;
                if (!reply.Ok()) {
                    hideProgress();
                    platform::showMessage(platform::MessageKind::Error, texts.ResultText(reply.Code));
                    return 1;
                }
            } catch (const std::exception& e) {
                hideProgress();
                platform::showMessage(platform::MessageKind::Error, texts.FailureText(e));
                return 1;
            }
        }

        if (recvStuck(packageFile)) {
            hideProgress();
            recvErrorYes(QStringLiteral(u"旧ワークファイルが削除出来ません。"));
            return 1;
        }
        if (!cloud && RequestServerList() == 0) {
            hideProgress();
            return 1;
        }
        if (!DownloadPackage(number, packageName, packageFile))
            return 1;

        step(fmWaitMess->CheckBox1, line1, TWaitStepState::Done);
        step(fmWaitMess->CheckBox2, kRecvCrypt, TWaitStepState::Running);
        StepPause();
        if (!QFileInfo::exists(packageFile)) {
            hideProgress();
            recvErrorYes(QStringLiteral(u"　\r\n受信ファイルが見つかりません。\r\n "));
            return 1;
        }
        if (recvStuck(zipFile)) {
            hideProgress();
            recvErrorYes(QStringLiteral(u"旧圧縮ファイルが削除出来ません。"));
            return 1;
        }
        if (!QFile::copy(packageFile, zipFile)) {
            hideProgress();
            recvErrorYes(QStringLiteral(u"　\r\n暗号解読失敗\r\n "));
            return 1;
        }

        step(fmWaitMess->CheckBox2, kRecvCrypt, TWaitStepState::Done);
        step(fmWaitMess->CheckBox3, kRecvUnzip, TWaitStepState::Running);
        StepPause();
        InstallEscKeyHook();
        bool unpacked = false;
        try {
            if (!QFileInfo::exists(zipFile)) {
                hideProgress();
                recvErrorYes(QStringLiteral(u"　\r\n解読ファイルが見つかりません。\r\n "));
            } else if (recvStuck(backupFile)) {
                hideProgress();
                recvErrorYes(QStringLiteral(u"旧復元ファイルが削除出来ません。"));
            } else if (!platform::UnzipWithPassword(zipFile, receivePath(QString()),
                                                    TransferZipPassword(AccInf.PASWORD), backupName)) {
                hideProgress();
            } else {
                unpacked = true;
            }
        } catch (const std::exception&) {
            hideProgress();
            recvErrorYes(QStringLiteral(u"　\r\n解凍失敗\r\n "));
        }
        RemoveEscKeyHook();
        SetScreenCursorWait();
        if (!unpacked)
            return 1;

        step(fmWaitMess->CheckBox3, kRecvUnzip, TWaitStepState::Done);
        step(fmWaitMess->CheckBox4, kRecvRestore, TWaitStepState::Running);
        StepPause();
        if (!QFileInfo::exists(backupFile)) {
            hideProgress();
            recvErrorYes(QStringLiteral(u"　\r\n解凍ファイルが見つかりません。\r\n "));
            return 1;
        }
        _DataBackupFile_2 = backupName;
        if (!RestoreReceivedData(true)) {
            hideProgress();
            return 1;
        }

        SetScreenCursorWait();
        if (fmWaitMess) {
            fmWaitMess->CheckBox4->setText(QStringLiteral(u"受信データ復元　終了"));
            SetWaitStepLine(fmWaitMess->CheckBox4, QStringLiteral(u"受信データ復元"), TWaitStepState::Done);
            fmWaitMess->repaint();
        }
        StepPause();
        activateWindow();
        hideProgress();

        // The data set keeps its own consolidation settings, whatever the package held. The
        // copy received into the receive folder is not the working data set: it keeps the
        // package's.
        if (FProcType != 22) {
            if (AppConType != bratSA) {
                gassanKb = QStringLiteral("0");
                gassanSu = QStringLiteral("0");
                WriteConsolidationSettings();
            } else if (gassanKb == QLatin1String("1") || gassanKb == QLatin1String("2") ||
                       gassanKb == QLatin1String("10")) {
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
        if (DM && DM->IBTransactionDEF.inTransaction())
            DM->IBTransactionDEF.commit();
        delete fmWaitMess;
        fmWaitMess = nullptr;

        if (!cloud) {
            const TExchangeTexts& texts = ExchangeTexts::ReceiveDone;
            try {
                TServiceExchange exchange(ReadExchangeSettings());
                exchange.Open(ServiceRequests::RelayDownloadDone(AccInf.WEB_HOLDER, number), Sserial);
                const TServiceReply reply = exchange.ReadReply();
                if (!reply.Ok()) {
                    platform::showMessage(platform::MessageKind::Error, texts.ResultText(reply.Code));
                    return 1;
                }
            } catch (const std::exception& e) {
                platform::showMessage(platform::MessageKind::Error, texts.FailureText(e));
                return 1;
            }
            platform::showMessage(platform::MessageKind::Information,
                                  QStringLiteral(u"　\r\nデータ受信処理が終了しました。\r\n "), {platform::MbYes});
        } else if (FProcType == 21 && !WriteCloudTime(tHizuke)) {
            platform::showMessage(platform::MessageKind::Error,
                                  QStringLiteral(u"ローカルデータの最終更新日付更新エラー"));
            return 1;
        }
        return 0;
    };

    auto finish = [&](int AResult) {
        if (IdFTP1)
            IdFTP1->disconnect();
        IdFTP1.reset();
        if (cloud && AResult != 0) {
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
        delete fmWaitMess;
        fmWaitMess = nullptr;
        if (WaitMessOwner == this)
            WaitMessOwner = nullptr;
        for (const QString& f : {packageFile, zipFile, backupFile})
            if (QFileInfo::exists(f))
                QFile::remove(f);
    };

    int result = 1;
    try {
        result = body();
    } catch (...) {
        finish(1);
        throw;
    }
    finish(result);
    return result;
}

bool TfmDataTusin::RequestReceiveCompleted()
{
    auto hideProgress = [this] {
        if (xAnimeProgressDialog1)
            xAnimeProgressDialog1->Hide();
    };
    const TExchangeTexts& texts = ExchangeTexts::ReceiveDone;
    try {
        TServiceExchange exchange(ReadExchangeSettings());
        exchange.Open(ServiceRequests::TakeArea(AccInf.WEB_HOLDER, AccInf.CLOUD_LINE, fOpName, fPcName, false),
                      Sserial);
        const TServiceReply reply = exchange.ReadReply();
        const TServiceTime t = ParseLongDateLine(reply.DateLine);
        sHizuke = t.Raw;
        sWHizuke = t.Text;
        tHizuke = t.Time;
        if (!reply.Ok()) {
            hideProgress();
            platform::showMessage(platform::MessageKind::Error, texts.ResultText(reply.Code));
            return false;
        }
        // A time that could not be stored only means a download next time.
        if (!WriteCloudTime(tHizuke))
            platform::showMessage(platform::MessageKind::Error,
                                  QStringLiteral(u"ローカルデータの最終更新日付更新エラー"));
        return true;
    } catch (const std::exception& e) {
        hideProgress();
        platform::showMessage(platform::MessageKind::Error, texts.FailureText(e));
        return false;
    }
}

bool TfmDataTusin::ReceiveRelayUnattended(int /*AGroup*/) { return false; }

bool TfmDataTusin::FinishRelayGroup(int /*AGroup*/) { return false; }
