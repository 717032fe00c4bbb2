#pragma once

// The transfer of a data set through the data-exchange service, below the screens: the FTP
// client, the service's requests, the work folders and the package names, and the steps of a
// send and of a receive, each of which answers with what went wrong instead of telling the
// operator. The jobs that put the steps in order ask their screen through ITransferScreen.

#include "comm/ExchangeSettings.h"
#include "comm/ServerListReply.h"
#include "comm/ServiceExchange.h"
#include "comm/TransferFolders.h"
#include "comm/TransferJob.h"

#include "platform/firebird/Transaction.h"

#include <QDateTime>
#include <QString>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

class TDataInfomation;
struct TDataInfomationRec;
namespace platform {
class FtpClient;
}

// What went wrong in a step of a transfer. The screen words each for the operator.
enum class TTransferFault {
    NoSendFolder,        // the send work folder cannot be made
    OldBackupStuck,      // an old backup in the send folder cannot be deleted
    NameChanged,         // the data set's name changed since the cloud send started
    TargetNameChanged,   // the receiving data set's name changed since the cloud receive started
    Declined,            // the operator declined a question; nothing more to say
    SaveFailed,          // the backup failed: Reason holds the worker's words
    OldZipStuck,         // an old zip in the send folder cannot be deleted
    BackupMissing,       // the backup to pack is not there
    PackFailed,          // the zip reported its failure
    PackRaised,          // the zip raised
    ZipMissing,          // the zip to seal is not there
    OldPackageStuck,     // an old package cannot be deleted
    SealFailed,          // the package cannot be made from the zip
    PackageMissing,      // the package to upload is not there
    NoConnection,        // the FTP server does not answer
    NoRemoteFolder,      // the folder on the FTP server is not there
    UploadShort,         // the uploaded package is shorter than the local one
    UploadBroken,        // the upload broke off
    ServiceRefused,      // the service answered a result other than "000" (ServiceCode)
    ServiceFailed,       // the exchange failed (Reason holds the exchange's text)
    CloudTimeNotWritten, // the service's time cannot be stored in the data set
    SentTimeNotWritten,  // the completion's time cannot be stored in the data set
    NoReceiveFolder,     // the receive work folder cannot be made
    NoDownload,          // no package on the service
    DownloadFailed,      // the download broke off or the package does not open (nothing said)
    ReceivedMissing,     // the received package is not there
    UnsealFailed,        // the zip cannot be made from the package
    UnsealedMissing,     // the zip to unpack is not there
    OldRestoreStuck,     // an old backup in the receive folder cannot be deleted
    UnpackFailed,        // the zip did not unpack (nothing said)
    UnpackRaised,        // the unzip raised
    UnpackedMissing,     // the backup to restore is not there
    RestoreFailed,       // the restore did not complete; the screen said why
    DataInUse,           // another operator uses the data set the restore would replace
    NoReceivedBackup,    // the received backup is not there (Reason: its name)
    NoWorkRoom,          // the received backup cannot be copied into the work folder
    KindRefused,         // the data set's kind cannot take the received one (Reason says why)
    WorkerFailed,        // the backup/restore worker failed (Reason holds its words)
    UnreceivedData,      // a relay send finds data of its period not yet received in folder 3
    ReceiveFirst,        // a master send finds cash-book data to receive in folder 1
    NoReceiveData,       // a relay receive finds no data in its folders
    WrongPassword,       // the relay folder's data has another password
    ReceiveNotDone,      // the unattended relay receive did not complete
};

// A step's failure: which step, what went wrong and, where there is one, the words of the
// part that failed (the worker, the exchange) and the service's result code.
struct TTransferFailure {
    QString Step;
    TTransferFault Code = TTransferFault::Declined;
    QString Reason;
    QString ServiceCode;
    // The exchange's texts for ServiceRefused.
    const TExchangeTexts* Texts = nullptr;
    // The exchange's own error for ServiceFailed, for a caller that passes it on.
    std::exception_ptr Error;
};
using TStepFailure = std::optional<TTransferFailure>;

// The kinds of send: into a relay folder, into the cloud-share area, and the unattended
// relay send of the automatic, cash-book and master types.
enum class TSendKind { Relay, Cloud, Unattended };

// What a send needs to know of the data set and the operator, read when it starts.
struct TSendPlan {
    TSendKind Kind = TSendKind::Relay;
    // The relay folder or area (1 to 10); 0: none (the unattended send without a folder).
    int Number = 0;
    // The FTP user and the zip's password.
    QString FtpUser;
    QString ZipPassword;
    // The data set's name when the send started: a name changed since stops a cloud send.
    QString StartName;
    // The backup's source and its summary's version and sender.
    QString DataFolder;
    QString DataVersion;
    QString SenderName;
    // The completion request (1810, 1821, 1824) and its values.
    int DoneCode = 0;
    TUploadValues Done;
};

// What a receive needs to know, read when it starts.
struct TReceivePlan {
    bool Cloud = false;
    // The relay folder or area (1 to 10).
    int Number = 0;
    // The communication ID: the FTP user and the ID of the requests.
    QString Id;
    QString ZipPassword;
    // Whether the cloud's time is stored in the data set after the restore (the receive over
    // the data set, not into the receive folder).
    bool KeepCloudTime = false;
};

// The completion of an upload: the service's time, and whether the service closed its
// session in order in place of the result (the package is stored all the same).
struct TUploadCompletion {
    // Whether the service gave its time (also with a result other than "000").
    bool HasTime = false;
    TServiceTime Time;
    bool ClosedByPeer = false;
};

// What a transfer's job asks of its screen while it runs: the questions, the list the screen
// shows, and what the data set itself holds. A test's double answers without a widget.
class ITransferScreen {
public:
    virtual ~ITransferScreen() = default;
    // The list request, whose rows the screen shows: the transfer's FTP host and password
    // updated, or the request's failure (nothing said).
    virtual std::optional<struct TTransferFailure> RefreshServerList(class TDataTransfer& ATransfer) = 0;
    // The cloud send's question over the names that differ: true to go on.
    virtual bool ConfirmSendNames() = 0;
    // The service's time of an area taken, kept by the screen.
    virtual void KeepServiceTime(const TServiceTime& ATime) = 0;
    // Stores the service's time in the data set: false when it cannot.
    virtual bool WriteCloudTime(const QDateTime& ATime) = 0;
    // The service took the upload at ACompletion's time.
    virtual void UploadCompleted(const TSendPlan& APlan, const TUploadCompletion& ACompletion) = 0;
    // The relay folder's row shows the data set just sent.
    virtual void ShowSentFolder(int ANumber) = 0;
    // Escape held off (true) while a package is packed or unpacked, and given back.
    virtual void HoldEscape(bool AHold) = 0;
    // The backup is over, its status about to be written: the screen's messages must be seen.
    virtual void DataWorkEnding() = 0;
    // The steps have all run: the progress goes.
    virtual void TransferEnded() = 0;
    // The received backup restored over the data set (or into the receive folder) with its
    // checks: false after the screen said why or the operator declined.
    virtual bool RestoreReceived(const QString& ABackupName) = 0;
    // After a restore the data set keeps its own consolidation settings.
    virtual void KeepConsolidationSettings() = 0;

    // --- The restore of a received backup ------------------------------------------------------
    // The data list read before a cloud restore: false when it holds nothing.
    virtual bool ReadRestoreDataList() = 0;
    // What the progress says while the restore works.
    virtual void RestoreProgress(const QString& AText) = 0;
    // The questions over the differences: the backup's summary against the data set of
    // ATargetFolder, or the data set restored into ASourceFolder against it. True to go on.
    virtual bool CompareWithDataSet(const TDataInfomationRec& ASource, const QString& ATargetFolder) = 0;
    virtual bool CompareFolders(const QString& AServer, const QString& ASourceFolder, const QString& ATargetFolder) = 0;
    // The data set of ADataFolder was replaced: its information and data-list row follow.
    virtual void DataSetRestored(const QString& ADataFolder) = 0;
};

// What the restore of a received backup needs to know, read when it starts.
struct TRestorePlan {
    // The processing type: 2 and 21 check the summary trailer against the data set, 4, 6 and
    // 10 restore into the work folder, 22 into the receive folder ("paste").
    int ProcType = 0;
    // The data set the backup replaces; the receive work folder; the program's work folder.
    QString DataFolder;
    QString ReceiveFolder;
    QString WorkFolder;
    QString BackupName;
    // Whether the data set must not be in use by another operator (the cloud types).
    bool CheckInUse = false;
    // The data set's consolidation kind.
    int Consolidation = 0;
};

// What the steps of one receive hand on.
struct TReceiveState {
    // The guard over the system database's transaction from the restore to the settings.
    std::optional<fb::TransactionGuard> SystemDatabase;
    // The start request took the area (or may have: the exchange broke after it was sent);
    // only then does a failed receive give it back.
    bool AreaTaken = false;
    // The service's time of the area taken.
    TServiceTime Time;
};

// One transfer: made for a send or a receive, freed after it. Not a screen: every step
// answers with its failure, and nothing is shown.
class TDataTransfer {
public:
    TDataTransfer(TExchangeSettings ASettings, QString AClientId);
    ~TDataTransfer();
    TDataTransfer(const TDataTransfer&) = delete;
    TDataTransfer& operator=(const TDataTransfer&) = delete;

    // The FTP server and its password, from the last list reply.
    QString FtpHost;
    QString FtpPassword;
    // The operator and computer names of the cloud-share requests, encoded.
    QString OpName;
    QString PcName;
    // The pause between the steps, also after a package went up.
    std::function<void()> Pause;

    const TExchangeSettings& Settings() const { return FSettings; }
    const QString& ClientId() const { return FClientId; }

    // The work files of a send (the send folder) or of a receive (the receive folder), named
    // for the cloud share or a relay folder.
    void UseSendFiles(bool ACloud);
    void UseReceiveFiles(bool ACloud);

    // --- Steps of a send ---------------------------------------------------------------------
    // The send work folder made and its old backup gone.
    TStepFailure PrepareSendFolder();
    // The data set of ADataFolder backed up with its summary trailer into ABackupFile; its
    // status is "saving" meanwhile and "none" again, after AEnding, on every path.
    TStepFailure Save(const QString& ADataFolder, const QString& ABackupFile, const QString& ADataVersion,
                      const QString& ASenderName, const std::function<void()>& AEnding);
    TStepFailure Pack(const QString& APassword);
    TStepFailure Seal();
    // The package is there: its size is kept for the upload's check.
    TStepFailure CheckPackage();
    // The list request: the FTP host and password, and the ten folders or areas into AInto.
    TStepFailure ServerList(int AProcType, const QString& AId, bool ARendou, int AEdition, int ANengoSwitch,
                            const TServerListFields& AInto);
    // The package stored as its name in folder AFolder (empty: the root) under AUser, the
    // previous one parked until the new one has its full size.
    TStepFailure Upload(const QString& AUser, int AFolder);
    // The completion request of the plan.
    TStepFailure Confirm(const TSendPlan& APlan, TUploadCompletion& ACompletion);
    // The data set's name is still AStartName, the one it had when the transfer started: a
    // name changed since stops the transfer with ACode.
    static TStepFailure CheckStartName(const QString& AStartName, TTransferFault ACode);
    // The area taken back into use by a receive that needs no download (the local copy is
    // current); ATime the service's time, given also with a refusal.
    // AMayHold tells after a failure whether the request may have taken the area (it reached
    // the service and was not refused), so that the caller gives it back.
    TStepFailure ResumeArea(const QString& AId, int AArea, TServiceTime& ATime, bool& AMayHold);
    // The area taken into use for a send (ASend) or a receive; ATime the service's time.
    // AMayHold is set when the area is (or may be) taken: a failed transfer gives it back.
    TStepFailure TakeArea(const QString& AId, int AArea, bool ASend, TServiceTime& ATime, bool& AMayHold);

    // --- Requests on the data the service keeps --------------------------------------------------
    // The data of relay folder or cloud-share area ANumber deleted.
    TStepFailure DeleteData(const QString& AId, int ANumber, bool ACloud);
    // The share state AState (1 not in use, 2 in use) of area AArea set.
    TStepFailure SetShareState(const QString& AId, int AArea, int AState);

    // --- Steps of a receive -------------------------------------------------------------------
    TStepFailure PrepareReceiveFolder();
    TStepFailure Download(const QString& AUser, int AFolder);
    TStepFailure Unseal();
    TStepFailure Unpack(const QString& APassword);
    // The received backup is there to restore.
    TStepFailure CheckReceived();
    // The relay download's completion (1831).
    TStepFailure ReleaseFolder(const QString& AId, int AFolder);
    // The unattended receive of relay folder group AGroup: this system has none, so it never
    // completes (no request, no file, no change).
    static TStepFailure ReceiveRelayGroup(int AGroup);

    // --- Steps of the restore of a received backup ------------------------------------------------
    // The folder whose status says "restoring" while the restore runs; empty before.
    const QString& RestoringFolder() const { return FRestoringFolder; }
    // The work files of a restore (the backup's copy, the comparison's data set).
    static QStringList RestoreWorkFiles(const TRestorePlan& APlan);
    // Whether the restore went past its checks: only then is there anything to end.
    bool RestoreBegun() const { return FRestoreBegun; }
    // The statuses written back to "none" once the restore ends, on every path.
    void EndRestore(const TRestorePlan& APlan);

    // The work files of the transfer (those of the send or the receive folder).
    const TTransferFiles& Files() const { return FFiles; }
    // The package's size found by CheckPackage.
    qint64 PackageSize() const { return FPackageSize; }
    // The FTP connection goes (nothing when none is open).
    void Disconnect();

    // The failure a job's step met last.
    const TStepFailure& Failure() const { return FFailure; }
    // Keeps AFailure as the job's: true when there is none.
    bool Record(TStepFailure AFailure);

private:
    friend TTransferJob RestoreJob(TDataTransfer& ATransfer, const TRestorePlan& APlan, ITransferScreen& AScreen);
    platform::FtpClient& Ftp(const QString& AUser);
    // A request whose reply only says whether the service took it.
    TStepFailure Request(const QString& AStep, const TExchangeTexts& ATexts, const TServiceRequest& ARequest);
    // The FTP connection for AUser made, or the failure of AStep.
    TStepFailure Connect(const QString& AStep, const QString& AUser);

    TExchangeSettings FSettings;
    QString FClientId;
    std::unique_ptr<platform::FtpClient> FFtp;
    std::unique_ptr<TDataInfomation> FDataInfomation;
    TTransferFiles FFiles;
    QString FRestoringFolder;
    bool FRestoreBegun = false;
    qint64 FPackageSize = 0;
    TStepFailure FFailure;
};

// The steps of a send in order, with their lines: take area, work folder, names, save, pack,
// seal, package, server list, upload, confirm, row, as the plan's kind has them.
// AAreaTaken is set while the send holds a cloud area that the end must give back.
TTransferJob SendJob(TDataTransfer& ATransfer, const TSendPlan& APlan, ITransferScreen& AScreen, bool& AAreaTaken);

// The package's copy between the zip and the package (sealing) or back (unsealing): AMissing
// when AFrom is not there, AStuck when an old ATo cannot be removed, AFailed when the copy fails.
TStepFailure CopyTransferFile(const QString& AStep, const QString& AFrom, const QString& ATo, TTransferFault AMissing,
                              TTransferFault AStuck, TTransferFault AFailed);

// The steps of a receive in order, with their lines: work folder, take area, work file,
// server list, download, unseal, unpack, restore, settings, end, and the relay folder's
// completion or the cloud's time, as the plan has them.
TTransferJob ReceiveJob(TDataTransfer& ATransfer, const TReceivePlan& APlan, ITransferScreen& AScreen,
                        TReceiveState& AState);

// The steps of the restore of a received backup: in use, backup, work copy, comparison,
// receive folder, restore, data list, as the plan's type has them. The data set stays as it
// was unless the restore completed.
TTransferJob RestoreJob(TDataTransfer& ATransfer, const TRestorePlan& APlan, ITransferScreen& AScreen);

// The exchange of step AStep failed (the exchange's words) or the service refused it (its
// result code), in the words of ATexts.
TTransferFailure ExchangeFailure(const QString& AStep, const TExchangeTexts& ATexts, const std::exception& AError);
TTransferFailure ServiceRefusal(const QString& AStep, const TExchangeTexts& ATexts, const QString& ACode);

// The failure of the transfer's step AStep: code ACode, the part's words AReason.
TTransferFailure TransferFault(const QString& AStep, TTransferFault ACode, const QString& AReason = QString());
