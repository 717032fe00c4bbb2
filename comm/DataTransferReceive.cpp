// Receiving a data set: the package of the relay folder or cloud-share area downloaded (the
// parked one where the named one is missing, short or broken), unsealed and unpacked, handed
// to the screen's restore, and the service told; and the job that runs these in order.

#include "comm/DataTransfer.h"

#include "comm/CommNotAvailable.h"
#include "comm/ServiceRequests.h"
#include "common/AccInf.h"
#include "data/DataModule.h"
#include "platform/FtpClient.h"
#include "platform/PasswordZip.h"

#include <QFileInfo>

// Points the work files at the receive work folder, named for the cloud share or a relay folder;
// Download, Unseal, Unpack and CheckReceived all read these names, so this must run before them.
void TDataTransfer::UseReceiveFiles(bool ACloud) { FFiles = TransferFiles(ReceiveWorkFolder(), ACloud); }

TStepFailure TDataTransfer::PrepareReceiveFolder()
{
    if (!MakeWorkFolder(ReceiveWorkFolder()))
        return TransferFault(QStringLiteral("work folder"), TTransferFault::NoReceiveFolder);
    return std::nullopt;
}

// Looks up both the package and the parked copy (its name with "bak" added) in the folder's
// directory. It reports NoDownload only when neither has a positive size, and DownloadFailed when
// a copy was tried and none came down whole. Example: the package is 1000 bytes but 800 arrive and
// the parked copy is 950 bytes; the parked copy is fetched instead, and ok is true only if all 950
// arrive.
TStepFailure TDataTransfer::Download(const QString& AUser, int AFolder)
{
    const QString step = QStringLiteral("download");
    if (TStepFailure f = Connect(step, AUser))
        return f;
    platform::FtpClient& ftp = Ftp(AUser);
    const QString& remote = FFiles.PackageName;
    const QString& local = FFiles.Package;
    bool ok = false;
    bool none = false;
    try {
        qint64 size = -1;
        qint64 parkedSize = -1;
        const QString parked = remote + QStringLiteral("bak");
        try {
            ftp.changeDir(QLatin1Char('/') + FolderNumberText(AFolder));
            size = ftp.size(remote);
            parkedSize = ftp.size(parked);
        } catch (const platform::FtpError&) {
            size = -1; // no folder: no package
        }
        if (size <= 0 && parkedSize <= 0) {
            none = true;
        } else {
            // A package shorter than the service's size is a transfer that broke off: it is
            // never unpacked.
            if (size > 0)
                ok = ftp.get(remote, local) == size;
            // A send cut short leaves the last complete package parked beside the name: it
            // stands in for a package that is missing, short or does not open.
            if ((!ok || !platform::ZipOpens(local)) && parkedSize > 0)
                ok = ftp.get(parked, local) == parkedSize;
        }
    } catch (const std::exception&) {
        // Any other exception, from a transfer or from the zip check, counts as a broken download,
        // not as a missing one.
        ok = false;
    }
    // The connection is closed before either failure is reported, so every path past Connect
    // leaves no session open.
    Disconnect();
    if (none)
        return TransferFault(step, TTransferFault::NoDownload);
    if (!ok)
        return TransferFault(step, TTransferFault::DownloadFailed);
    return std::nullopt;
}

TStepFailure TDataTransfer::Unseal()
{
    return CopyTransferFile(QStringLiteral("unseal"), FFiles.Package, FFiles.Zip, TTransferFault::ReceivedMissing,
                            TTransferFault::OldZipStuck, TTransferFault::UnsealFailed);
}

TStepFailure TDataTransfer::Unpack(const QString& APassword)
{
    const QString step = QStringLiteral("unpack");
    try {
        // The checks run in order: the zip must exist, and the old backup must be removable before
        // the unzip, which writes BackupName into the receive work folder. An exception from any
        // of them becomes UnpackRaised.
        if (!QFileInfo::exists(FFiles.Zip))
            return TransferFault(step, TTransferFault::UnsealedMissing);
        if (WorkFileStuck(FFiles.Backup))
            return TransferFault(step, TTransferFault::OldRestoreStuck);
        if (!platform::UnzipWithPassword(FFiles.Zip, ReceiveWorkFolder() + QLatin1Char('/'), APassword,
                                         FFiles.BackupName))
            return TransferFault(step, TTransferFault::UnpackFailed);
    } catch (const std::exception&) {
        return TransferFault(step, TTransferFault::UnpackRaised);
    }
    return std::nullopt;
}

TStepFailure TDataTransfer::CheckReceived()
{
    // Reported under the "restore" step, because the restore step runs this check first.
    if (!QFileInfo::exists(FFiles.Backup))
        return TransferFault(QStringLiteral("restore"), TTransferFault::UnpackedMissing);
    return std::nullopt;
}

// Always fails with ReceiveNotDone, whatever the group.
TStepFailure TDataTransfer::ReceiveRelayGroup(int /*AGroup*/)
{
    return TransferFault(QStringLiteral("receive"), TTransferFault::ReceiveNotDone);
}

TStepFailure TDataTransfer::ReleaseFolder(const QString& AId, int AFolder)
{
    const TExchangeTexts& texts = ExchangeTexts::ReceiveDone;
    const QString step = QStringLiteral("confirm");
    try {
        TServiceExchange exchange(FSettings);
        exchange.Open(ServiceRequests::RelayDownloadDone(AId, AFolder), FClientId);
        const TServiceReply reply = exchange.ReadReply();
        // Any result other than the service's success becomes a refusal carrying its code, and an
        // exception becomes an exchange failure; both are worded with the receive-done texts.
        if (!reply.Ok())
            return ServiceRefusal(step, texts, reply.Code);
    } catch (const std::exception& e) {
        return ExchangeFailure(step, texts, e);
    }
    return std::nullopt;
}

TTransferJob ReceiveJob(TDataTransfer& ATransfer, const TReceivePlan& APlan, ITransferScreen& AScreen,
                        TReceiveState& AState)
{
    const bool cloud = APlan.Cloud;
    // This must come before files is taken: files refers to the transfer's own file names, and the
    // steps copy them by value.
    ATransfer.UseReceiveFiles(cloud);
    const TTransferFiles& files = ATransfer.Files();
    const QString line1 =
        cloud ? QStringLiteral(u"クラウドからデータ受信") : QStringLiteral(u"中継サーバーからデータ受信");
    const QString line2 = QStringLiteral(u"受信データ暗号解読");
    const QString line3 = QStringLiteral(u"受信データ圧縮解凍");
    const QString line4 = QStringLiteral(u"受信データ復元・照合");
    // The steps hold the transfer, the screen and AState by reference, so all three must outlive
    // the job; the plan is copied into each step that needs it.
    TDataTransfer& t = ATransfer;
    ITransferScreen& s = AScreen;

    TTransferJob job;
    job.WorkFiles = {files.Package, files.Zip, files.Backup};
    job.Pause = [&t] {
        if (t.Pause)
            t.Pause();
    };
    job.LastLineDone = QStringLiteral(u"受信データ復元");
    auto& steps = job.Steps;
    steps.push_back(
        {QStringLiteral("work folder"), 1, line1, true, [&t] { return t.Record(t.PrepareReceiveFolder()); }});
    // Cloud: the area is taken into use under this operator and computer first.
    if (cloud)
        steps.push_back({QStringLiteral("take area"), 1, line1, true, [&t, &s, APlan, &AState] {
                             const TStepFailure f =
                                 t.TakeArea(APlan.Id, APlan.Number, false, AState.Time, AState.AreaTaken);
                             // The service's time is passed to the screen whenever the reply
                             // carried one, even with a refusal; TakeArea also sets AreaTaken, so
                             // a failed receive knows to give the area back.
                             if (!AState.Time.Raw.isEmpty())
                                 s.KeepServiceTime(AState.Time);
                             return t.Record(f);
                         }});
    steps.push_back({QStringLiteral("work file"), 1, line1, true, [&t, files] {
                         // Passes when the old package can be removed; otherwise OldPackageStuck
                         // is recorded, and Record then answers false.
                         return !WorkFileStuck(files.Package) ||
                                t.Record(TransferFault(QStringLiteral("work file"), TTransferFault::OldPackageStuck));
                     }});
    // Only the relay receive asks for the list here; it refreshes the transfer's FTP host and
    // password before the download connects.
    if (!cloud)
        steps.push_back(
            {QStringLiteral("server list"), 1, line1, true, [&t, &s] { return t.Record(s.RefreshServerList(t)); }});
    steps.push_back({QStringLiteral("download"), 1, line1, true,
                     [&t, APlan] { return t.Record(t.Download(APlan.Id, APlan.Number)); }});
    steps.push_back({QStringLiteral("unseal"), 2, line2, true, [&t] { return t.Record(t.Unseal()); }});
    // The package is unpacked with Escape held off, so that no dialog is cancelled halfway.
    steps.push_back({QStringLiteral("unpack"), 3, line3, true, [&t, &s, APlan] {
                         // Escape is given back even when the unpack fails, because Unpack turns
                         // its own exceptions into a failure.
                         s.HoldEscape(true);
                         const TStepFailure f = t.Unpack(APlan.ZipPassword);
                         s.HoldEscape(false);
                         return t.Record(f);
                     }});
    steps.push_back({QStringLiteral("restore"), 4, line4, true, [&t, &s, files, &AState] {
                         if (!t.Record(t.CheckReceived()))
                             return false;
                         // A missing data module is thrown rather than recorded.
                         if (!DM)
                             throw ECommNotAvailable::NoDataModule();
                         // What the restore and the settings after it start on the system
                         // database is committed once the data set is in place (and, read or
                         // half-written, after a failure too).
                         AState.SystemDatabase.emplace(DM->IBTransactionDEF, fb::EndRule::Commit, fb::Begin::Watch);
                         return s.RestoreReceived(files.BackupName) ||
                                t.Record(TransferFault(QStringLiteral("restore"), TTransferFault::RestoreFailed));
                     }});
    steps.push_back({QStringLiteral("settings"), 4, line4, true, [&s, &AState] {
                         s.KeepConsolidationSettings();
                         // This relies on the restore step, which comes first in the list, having
                         // set up the guard.
                         fb::TransactionGuard& systemDatabase = *AState.SystemDatabase;
                         systemDatabase.commit();
                         return true;
                     }});
    // The progress ends before the service is told, so the confirmation or the cloud time runs
    // with no progress line.
    steps.push_back({QStringLiteral("end"), 0, QString(), true, [&s] {
                         s.TransferEnded();
                         return true;
                     }});
    // A relay receive releases its folder; a cloud receive writes the time taken with the area,
    // and only when the plan keeps it.
    if (!cloud)
        steps.push_back({QStringLiteral("confirm"), 0, QString(), true,
                         [&t, APlan] { return t.Record(t.ReleaseFolder(APlan.Id, APlan.Number)); }});
    else if (APlan.KeepCloudTime)
        steps.push_back(
            {QStringLiteral("cloud time"), 0, QString(), true, [&t, &s, &AState] {
                 return s.WriteCloudTime(AState.Time.Time) ||
                        t.Record(TransferFault(QStringLiteral("cloud time"), TTransferFault::CloudTimeNotWritten));
             }});
    return job;
}
