// Sending a data set: the backup packed into a password-protected package, uploaded into the
// relay folder or cloud-share area with the previous package parked until the new one is
// known to be complete, and the completion request; and the job that runs these in order.

#include "comm/DataTransfer.h"

#include "comm/ServiceRequests.h"
#include "platform/FtpClient.h"
#include "platform/PasswordZip.h"

#include <QFile>
#include <QFileInfo>

TStepFailure CopyTransferFile(const QString& AStep, const QString& AFrom, const QString& ATo, TTransferFault AMissing,
                              TTransferFault AStuck, TTransferFault AFailed)
{
    if (!QFileInfo::exists(AFrom))
        return TransferFault(AStep, AMissing);
    if (WorkFileStuck(ATo))
        return TransferFault(AStep, AStuck);
    if (!QFile::copy(AFrom, ATo))
        return TransferFault(AStep, AFailed);
    return std::nullopt;
}

void TDataTransfer::UseSendFiles(bool ACloud) { FFiles = TransferFiles(SendWorkFolder(), ACloud); }

TStepFailure TDataTransfer::PrepareSendFolder()
{
    const QString step = QStringLiteral("work folder");
    if (!MakeWorkFolder(SendWorkFolder()))
        return TransferFault(step, TTransferFault::NoSendFolder);
    if (WorkFileStuck(FFiles.Backup))
        return TransferFault(step, TTransferFault::OldBackupStuck);
    return std::nullopt;
}

TStepFailure TDataTransfer::Pack(const QString& APassword)
{
    const QString step = QStringLiteral("pack");
    try {
        if (WorkFileStuck(FFiles.Zip))
            return TransferFault(step, TTransferFault::OldZipStuck);
        if (!QFileInfo::exists(FFiles.Backup))
            return TransferFault(step, TTransferFault::BackupMissing);
        if (!platform::ZipWithPassword(FFiles.Backup, FFiles.Zip, APassword))
            return TransferFault(step, TTransferFault::PackFailed);
    } catch (const std::exception&) {
        return TransferFault(step, TTransferFault::PackRaised);
    }
    return std::nullopt;
}

TStepFailure TDataTransfer::Seal()
{
    return CopyTransferFile(QStringLiteral("seal"), FFiles.Zip, FFiles.Package, TTransferFault::ZipMissing,
                            TTransferFault::OldPackageStuck, TTransferFault::SealFailed);
}

TStepFailure TDataTransfer::CheckPackage()
{
    if (!QFileInfo::exists(FFiles.Package))
        return TransferFault(QStringLiteral("package"), TTransferFault::PackageMissing);
    FPackageSize = QFileInfo(FFiles.Package).size();
    return std::nullopt;
}

TStepFailure TDataTransfer::Upload(const QString& AUser, int AFolder)
{
    const QString step = QStringLiteral("upload");
    if (TStepFailure f = Connect(step, AUser))
        return f;
    platform::FtpClient& ftp = Ftp(AUser);
    try {
        ftp.changeDir(QLatin1Char('/') + (AFolder > 0 ? FolderNumberText(AFolder) : QString()));
    } catch (const std::exception&) {
        Disconnect();
        return TransferFault(step, TTransferFault::NoRemoteFolder);
    }

    // The package's name holds a complete package at every moment: the new one goes under a
    // work name, and only once its size is checked is the previous one parked and the new
    // one renamed over the name; the parked one goes last. An upload cut short at any point
    // leaves the name with a complete package, or the name empty and the parked one.
    const QString& remote = FFiles.PackageName;
    const QString parked = remote + QStringLiteral("bak");
    const QString work = remote + QStringLiteral("up");
    const auto removeIfThere = [&ftp](const QString& AName) {
        if (ftp.size(AName) >= 0)
            ftp.remove(AName);
    };
    try {
        if (ftp.size(parked) > 0) {
            // An earlier upload did not finish: the parked package is the last one the service
            // was told of, and gets its name back before anything else.
            removeIfThere(remote);
            ftp.rename(parked, remote);
        }
        removeIfThere(work);
        ftp.put(FFiles.Package, work);
        if (Pause)
            Pause();
        if (ftp.size(work) != FPackageSize) {
            removeIfThere(work);
            Disconnect();
            return TransferFault(step, TTransferFault::UploadShort);
        }
        if (ftp.size(remote) > 0)
            ftp.rename(remote, parked);
        ftp.rename(work, remote);
        if (ftp.size(parked) > 0)
            ftp.remove(parked);
    } catch (const std::exception&) {
        // The upload broke off: what it left under the work name goes, and a parked package
        // gets its name back. When the server is gone the parked package stays parked, and a
        // receive takes it from there.
        try {
            if (ftp.size(remote) < 0 && ftp.size(parked) > 0)
                ftp.rename(parked, remote);
            removeIfThere(work);
        } catch (const std::exception&) {
            // The server went away.
        }
        Disconnect();
        return TransferFault(step, TTransferFault::UploadBroken);
    }
    Disconnect();
    return std::nullopt;
}

TStepFailure TDataTransfer::Confirm(const TSendPlan& APlan, TUploadCompletion& ACompletion)
{
    const TExchangeTexts& texts = ExchangeTexts::SendDone;
    const QString step = QStringLiteral("confirm");
    const auto failed = [&](const std::exception& AError) { return ExchangeFailure(step, texts, AError); };
    try {
        TServiceExchange exchange(FSettings);
        exchange.Open(APlan.DoneCode == 1824   ? ServiceRequests::CloudUploadDone(APlan.Done, OpName, PcName)
                      : APlan.DoneCode == 1821 ? ServiceRequests::RelayUploadDone(APlan.Done)
                                               : ServiceRequests::UnattendedUploadDone(APlan.Done),
                      FClientId);
        const TServiceReply reply = exchange.ReadReply();
        ACompletion.Time = ParseCompactDateLine(reply.DateLine);
        ACompletion.HasTime = true;
        if (!reply.Ok())
            return ServiceRefusal(step, texts, reply.Code);
    } catch (const EServiceExchange& e) {
        if (!e.ClosedByPeer())
            return failed(e);
        // The service closed its session in order right after the date line, without the
        // result line: the package was stored and the service took it, so the send goes on
        // as sent with the time it gave.
        try {
            ACompletion.Time = ParseCompactDateLine(e.DateLine());
        } catch (const std::exception& notADate) {
            return failed(notADate);
        }
        ACompletion.HasTime = true;
        ACompletion.ClosedByPeer = true;
    } catch (const std::exception& e) {
        return failed(e);
    }
    return std::nullopt;
}

TTransferJob SendJob(TDataTransfer& ATransfer, const TSendPlan& APlan, ITransferScreen& AScreen, bool& AAreaTaken)
{
    const bool cloud = APlan.Kind == TSendKind::Cloud;
    const bool unattended = APlan.Kind == TSendKind::Unattended;
    ATransfer.UseSendFiles(cloud);
    const TTransferFiles& files = ATransfer.Files();
    const QString line1 = QStringLiteral(u"送信用データ保存");
    const QString line2 = QStringLiteral(u"送信用データ圧縮");
    const QString line3 = QStringLiteral(u"送信用データ暗号化");
    const QString line4 = cloud ? QStringLiteral(u"クラウドへデータ送信") : QStringLiteral(u"中継サーバーへデータ送信");
    TDataTransfer& t = ATransfer;
    ITransferScreen& s = AScreen;

    TTransferJob job;
    job.WorkFiles = {files.Backup, files.Zip, files.Package};
    job.Pause = [&t] {
        if (t.Pause)
            t.Pause();
    };
    auto& steps = job.Steps;

    // Cloud: the area is taken into use under this operator and computer first.
    if (cloud)
        steps.push_back({QStringLiteral("take area"), 1, line1, true, [&t, &s, APlan, &AAreaTaken] {
                             TServiceTime time;
                             bool mayHold = false;
                             const TStepFailure f = t.TakeArea(APlan.Done.Id, APlan.Number, true, time, mayHold);
                             // A request the service may have carried out (its reply cut short)
                             // took the area as far as anyone can tell: it is given back at the end.
                             AAreaTaken = mayHold;
                             if (!time.Raw.isEmpty())
                                 s.KeepServiceTime(time);
                             if (!t.Record(f))
                                 return false;
                             if (!s.WriteCloudTime(time.Time))
                                 return t.Record(
                                     TransferFault(QStringLiteral("take area"), TTransferFault::CloudTimeNotWritten));
                             return true;
                         }});
    steps.push_back({QStringLiteral("work folder"), 1, line1, true, [&t] { return t.Record(t.PrepareSendFolder()); }});
    if (cloud)
        steps.push_back({QStringLiteral("names"), 1, line1, true, [&s, &t, APlan, &AAreaTaken] {
                             if (!t.Record(TDataTransfer::CheckStartName(APlan.StartName, TTransferFault::NameChanged)))
                                 return false;
                             if (s.ConfirmSendNames())
                                 return true;
                             // The operator was told: the area stays in use on the service.
                             AAreaTaken = false;
                             return t.Record(TransferFault(QStringLiteral("names"), TTransferFault::Declined));
                         }});
    steps.push_back({QStringLiteral("save"), 1, line1, true, [&t, &s, APlan] {
                         return t.Record(t.Save(APlan.DataFolder, t.Files().Backup, APlan.DataVersion, APlan.SenderName,
                                                [&s] { s.DataWorkEnding(); }));
                     }});
    // The package is packed with Escape held off, so that no dialog is cancelled halfway.
    steps.push_back({QStringLiteral("pack"), 2, line2, true, [&t, &s, APlan] {
                         s.HoldEscape(true);
                         const TStepFailure f = t.Pack(APlan.ZipPassword);
                         if (!f && t.Pause)
                             t.Pause();
                         s.HoldEscape(false);
                         return t.Record(f);
                     }});
    steps.push_back({QStringLiteral("seal"), 3, line3, false, [&t] { return t.Record(t.Seal()); }});
    steps.push_back({QStringLiteral("package"), 4, line4, true, [&t] { return t.Record(t.CheckPackage()); }});
    // A fresh FTP host and password; the unattended send uses those of the last list reply.
    if (!unattended)
        steps.push_back(
            {QStringLiteral("server list"), 4, line4, true, [&t, &s] { return t.Record(s.RefreshServerList(t)); }});
    steps.push_back({QStringLiteral("upload"), 4, line4, true,
                     [&t, APlan] { return t.Record(t.Upload(APlan.FtpUser, APlan.Number)); }});
    steps.push_back({QStringLiteral("confirm"), 4, line4, true, [&t, &s, APlan, &AAreaTaken] {
                         TUploadCompletion completion;
                         const TStepFailure f = t.Confirm(APlan, completion);
                         if (completion.HasTime)
                             s.UploadCompleted(APlan, completion);
                         if (!t.Record(f))
                             return false;
                         // The time the service gave is the sent data set's, also when the
                         // service closed its session in order right after it; the area is
                         // given back then, as its result line was not read.
                         if (APlan.DoneCode == 1824) {
                             if (!s.WriteCloudTime(completion.Time.Time))
                                 return t.Record(
                                     TransferFault(QStringLiteral("confirm"), TTransferFault::SentTimeNotWritten));
                             if (!completion.ClosedByPeer)
                                 AAreaTaken = false;
                         }
                         return true;
                     }});
    // The folder's row shows what now lies there.
    if (APlan.Kind == TSendKind::Relay)
        steps.push_back({QStringLiteral("row"), 4, line4, true, [&s, APlan] {
                             s.ShowSentFolder(APlan.Number);
                             return true;
                         }});
    steps.push_back({QStringLiteral("end"), 0, QString(), true, [&s] {
                         s.TransferEnded();
                         return true;
                     }});
    return job;
}
