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

QString dateText(const QDate& ADate) { return ADate.toString(QStringLiteral("yyyy/MM/dd")); }

void showWorkerError(const TBackupRestoreThread& AWorker)
{
    platform::showMessage(platform::MessageKind::Warning, TransferWorkerError(AWorker));
}

// The received kind that a current consolidated data set cannot take, with its message;
// empty when the pair fits (a normal or child data set takes every kind).
QString consolidationRefusal(int ACurrent, int AReceived)
{
    const QString kinds[] = {QStringLiteral(u"合算データ"), QStringLiteral(u"合算本支店データ")};
    auto name = [](int AKind) -> QString {
        switch (AKind) {
        case 0: return QStringLiteral(u"通常データ");
        case 1: return QStringLiteral(u"合算データ");
        case 2: return QStringLiteral(u"合算本支店データ");
        case 10: return QStringLiteral(u"分散データ");
        default: return QString();
        }
    };
    if ((ACurrent != 1 && ACurrent != 2) || ACurrent == AReceived)
        return QString();
    if (AReceived != 0 && AReceived != 1 && AReceived != 2 && AReceived != 10)
        return QString();
    return QStringLiteral(u"現在の処理データは、%1ですが、受信したデータは、%2なので、復元出来ません。")
        .arg(kinds[ACurrent - 1], name(AReceived));
}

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
    {Fault::UnpackedMissing, Kind::Error, MbYes, QStringLiteral(u"　\r\n解凍ファイルが見つかりません。\r\n ")},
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
        const QString text = t.Text.isEmpty()                         ? AFailure.Reason
                             : AUnattended && !t.Unattended.isEmpty() ? t.Unattended
                                                                      : t.Text;
        platform::showMessage(t.Kind, text, {t.Button});
        return;
    }
    // Declined, a list or download or restore that said why: nothing more to say.
}

bool TfmDataTusin::TransferFailed(const QString& AText, bool AHideProgress)
{
    if (AHideProgress)
        HideProgress();
    platform::showMessage(platform::MessageKind::Error, AText, {platform::MbYes});
    return false;
}

TServiceReply TfmDataTusin::RequestTakeArea(int AArea, bool ASend)
{
    TServiceExchange exchange(ReadExchangeSettings());
    exchange.Open(ServiceRequests::TakeArea(AccInf.WEB_HOLDER, AArea, fOpName, fPcName, ASend), Sserial);
    return exchange.ReadReply();
}

void TfmDataTusin::StoreServiceTime(const TServiceReply& AReply)
{
    const TServiceTime t = ParseLongDateLine(AReply.DateLine);
    sHizuke = t.Raw;
    sWHizuke = t.Text;
    tHizuke = t.Time;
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
    if (FProcType == 1)
        leaveTopmostBand(*this);
}

bool TfmDataTusin::RestoreReceivedData(bool /*AShowMessage*/)
{
    if (!DM)
        throw ECommNotAvailable::NoDataModule();
    FDataInfomation->AppType = AppConType;
    if (FProcType >= 20) {
        if (ReadDataList() == 0)
            return false;
        if (DM->AccDatInConnection(1, SystemDef.SERVERNAME, HIBPATHDAT, false)) {
            platform::showMessage(platform::MessageKind::Warning,
                                  QStringLiteral(u"このデータは他のオペレータが使用中です。 "), {platform::MbOk});
            return false;
        }
    }
    const QString dataFolder = WorkFolder();
    const QString receiveFolder = ReceiveWorkFolder();
    const QString appTemp = fnExcludeDelimiter(SystemDef.APPTEMP);
    const QString pasteFolder = joinPath(appTemp, QStringLiteral("receive"));
    const QString received = joinPath(receiveFolder, _DataBackupFile_2);
    if (!QFileInfo(received).isFile()) {
        platform::showMessage(
            platform::MessageKind::Information,
            QStringLiteral(u"この場所には、バックアップファイル(%1)がありませんでした。").arg(_DataBackupFile_2) +
                QLatin1Char('\r'));
        return false;
    }

    const bool paste = FProcType == 22;
    // Where "restoring" was written: the status goes back to "none" there too, so that the
    // received copy of type 22 is never left marked as being restored.
    QString restoringFolder;
    bool restored = false;
    const QString workBackup = joinPath(appTemp, _DataBackupFile_2);
    // Whether a backup without a trailer was restored into the work folder for the
    // comparison; the types that restore into the work folder keep that data set.
    bool checkCopy = false;
    auto finish = [&] {
        FBackupRestoreThread.reset();
        // The received copies in the work folder are this operation's: none outlives it.
        QStringList copies{workBackup};
        if (checkCopy)
            copies << joinPath(appTemp, PrdDataFile) << joinPath(appTemp, PrdDataIniFile);
        for (const QString& f : copies)
            if (QFileInfo::exists(f))
                QFile::remove(f);
        if (FProcType == 2)
            leaveTopmostBand(*this);
        HideProgress();
        WriteDataStatus(dataFolder, brdsNone);
        if (!restoringFolder.isEmpty() && restoringFolder != dataFolder && QFileInfo(restoringFolder).isDir())
            WriteDataStatus(restoringFolder, brdsNone);
    };
    try {
        for (const QString& name : {_DataBackupFile_2, PrdDataFile, PrdDataIniFile})
            if (QFileInfo::exists(joinPath(appTemp, name)))
                QFile::remove(joinPath(appTemp, name));
        if (!paste && !FBackupRestoreThread)
            FBackupRestoreThread = std::make_unique<TBackupRestoreThread>(true);
        // The work folder is this user's alone and must take the backup whole: a copy that
        // would fill the disk is not started. Where the free space cannot be known the copy
        // goes on, and a copy that fails says why.
        const bool fits = platform::makePrivateFolder(appTemp) &&
                          platform::roomFor(appTemp, QFileInfo(received).size()) != platform::Room::TooLittle;
        if (!fits || !DM->AccCopyFile(received, workBackup, bratSA)) {
            platform::showMessage(
                platform::MessageKind::Information,
                QStringLiteral(u"ワーク領域にファイルをコピー出来なかったため、復元処理は失敗しました。"));
            finish();
            return false;
        }

        TDataInfomationRec source;
        TDataInfomation::InitRecord(source);
        bool sourceBuilt = false;
        bool goOn = true;
        if (!paste) {
            TBackupRestoreThread& w = *FBackupRestoreThread;
            const bool trailer = w.GetZaimuInfFromBackupFile(workBackup, true) == 1 && !w.Inf_Shougou.isEmpty();
            if (DM->AccFileExists(joinPath(dataFolder, PrdDataFile), AppConType)) {
                if (xAnimeProgressDialog1)
                    xAnimeProgressDialog1->SetInfoLabel(QStringLiteral(u"照合チェック中、しばらくお待ちください…"));
                if (trailer && (FProcType == 2 || FProcType == 21)) {
                    source.Shougou = w.Inf_Shougou;
                    source.Kishu = w.Inf_Kishu;
                    source.Kimatu = w.Inf_Kimatu;
                    source.Siwake = w.Inf_SiwakeCnt;
                    source.TotalSiwake = w.Inf_TotalSiwakeCnt;
                    source.VerText = w.Inf_DataVersion;
                    source.UseMyNumberKbn = w.Inf_UseMyNumberKbn;
                    sourceBuilt = true;
                    const QString refusal = consolidationRefusal(AccInf.GassanDataKbn, w.Inf_GassanKbn);
                    if (!refusal.isEmpty()) {
                        platform::showMessage(platform::MessageKind::Warning, refusal);
                        goOn = false;
                    } else {
                        goOn = CompareDataWithFolder(kRestoreName, source, dataFolder);
                    }
                } else if (!trailer) {
                    // Without a trailer the backup is first restored into the work folder and
                    // compared from there.
                    w.ProcType = 1;
                    w.ToolType = brttIBComp;
                    w.ServerName = QStringLiteral("127.0.0.1");
                    w.DataBaseName = joinPath(appTemp, PrdDataFile);
                    checkCopy = FProcType != 4 && FProcType != 6 && FProcType != 10;
                    w.FileName = workBackup;
                    w.RestoreIndex = false;
                    if (!RunTransferWorker(w)) {
                        showWorkerError(w);
                        goOn = false;
                    } else {
                        goOn = CompareDataFolders(kRestoreName, w.ServerName, appTemp, dataFolder);
                    }
                }
            }
            FBackupRestoreThread.reset();
        }
        if (goOn && paste) {
            if (DM->AccDirectoryExists(pasteFolder, AppConType))
                DM->AccDeleteDirectory(pasteFolder, AppConType, false);
            DM->AccMakeDirectory(pasteFolder, AppConType);
        }
        if (!goOn) {
            finish();
            return false;
        }

        if (xAnimeProgressDialog1)
            xAnimeProgressDialog1->SetInfoLabel(QStringLiteral(u"復元中、しばらくお待ちください…"));
        const QString target = paste ? pasteFolder : dataFolder;
        DM->AccMakeDirectory(target, AppConType);
        restoringFolder = target;
        WriteDataStatus(target, brdsRest);
        if (!FBackupRestoreThread)
            FBackupRestoreThread = std::make_unique<TBackupRestoreThread>(true);
        TBackupRestoreThread& w = *FBackupRestoreThread;
        w.ProcType = 1;
        w.MyNumberKakunin = false;
        w.MyNumberLogAdd = true;
        w.SenderName = FProcType < 20 ? QStringLiteral(u"データ受信") : QStringLiteral(u"クラウドシェア受信");
        w.Inf_UseMyNumberKbn = sourceBuilt ? source.UseMyNumberKbn : 0;
        w.ToolType = TransferWorkerTool();
        if (FProcType == 4 || FProcType == 6 || FProcType == 10 || paste) {
            w.ServerName = QStringLiteral("127.0.0.1");
            if (FProcType == 4 && DM->fnAccFileManConnected(SystemDef.SERVERNAME)) {
                w.ToolType = brttIBComp;
                if (DM->IBFileMan.connected())
                    DM->IBFileMan.disconnect();
            }
            w.DataBaseName = joinPath(paste ? pasteFolder : appTemp, PrdDataFile);
        } else {
            w.ServerName = TransferWorkerServer();
            w.DataBaseName = joinPath(dataFolder, PrdDataFile);
        }
        w.FileName = workBackup;
        w.RestoreIndex = true;
        // The worker restores beside the data set and puts the result in its place only
        // when complete: a failed restore leaves the previous data set as it was.
        if (!RunTransferWorker(w)) {
            showWorkerError(w);
            finish();
            return false;
        }
        FBackupRestoreThread.reset();
        restored = true;

        if (FProcType == 2 || FProcType == 21) {
            TDataInfomationRec info;
            TDataInfomation::InitRecord(info);
            FDataInfomation->GetDataInfoRec(dataFolder, info);
            FDataInfomation->UpdateDataInfomation(SystemDef.SERVERNAME, dataFolder, &info);
            if (FAllSentakuListRec.empty())
                FAllSentakuListRec.resize(1);
            TDataListRec& E = FAllSentakuListRec[0].Data;
            E.DataListName = info.DataListName;
            E.DataPath = dataFolder;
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
    } catch (...) {
        finish();
        throw;
    }
    finish();
    if (restored)
        RestoreSW = true;
    return restored;
}
