// The data set's side of a transfer: the backup with its summary trailer before a send,
// and the checked restore of a received backup. Both drive the backup/restore worker and
// keep window messages flowing while it runs; the folder's status in its per-data ini
// shows the work meanwhile and is "none" again whenever the operation ends.

#include "comm/CommNotAvailable.h"
#include "comm/DataTusinForm.h"
#include "comm/ExchangeSettings.h"
#include "comm/ServiceRequests.h"
#include "comm/TransferFolders.h"
#include "comm/TransferWorker.h"
#include "common/AccInf.h"
#include "common/ConstantTables.h"
#include "common/FileOperations.h"
#include "common/ProcessValues.h"
#include "common/SystemDef.h"
#include "common/WindowHelpers.h"
#include "data/DataModule.h"
#include "platform/FreeSpace.h"
#include "platform/MessageSink.h"
#include "platform/PrivateFolder.h"
#include "ui/AnimeProgressDialog.h"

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
// (ReasonFirst) or as the text itself (an empty text). Nothing is shown for a failure the
// operator was already told of or chose.
struct TFailureText {
    TTransferFault Code;
    platform::MessageKind Kind;
    int Button;
    QString Text;
    QString Unattended;
    bool ReasonFirst = false;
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
     QStringLiteral(u"ワーク領域にファイルをコピー出来なかったため、復元処理は失敗しました。")},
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

bool TfmDataTusin::RestoreReceivedData(bool /*AShowMessage*/)
{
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
    if (!restored && transfer.Failure())
        ShowTransferFailure(*transfer.Failure());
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
