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
        if (transfer->Failure())
            ShowTransferFailure(*transfer->Failure());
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
    const bool restored = RestoreReceivedData(true);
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
    const TStepFailure failure = transfer->ResumeArea(AccInf.WEB_HOLDER, AccInf.CLOUD_LINE, time);
    // The service's time is kept whenever the service answered, also with a refusal.
    if (!failure || failure->Code == TTransferFault::ServiceRefused)
        KeepServiceTime(time);
    if (failure) {
        ShowTransferFailure(*failure);
        return false;
    }
    // A time that could not be stored only means a download next time.
    if (!WriteCloudTime(tHizuke))
        ShowTransferFailure(TransferFault(QStringLiteral("cloud time"), TTransferFault::CloudTimeNotWritten));
    return true;
}

bool TfmDataTusin::ReceiveRelayUnattended(int /*AGroup*/) { return false; }

bool TfmDataTusin::FinishRelayGroup(int /*AGroup*/) { return false; }
