// The restore of a received backup over the data set (or into the receive folder): the checks
// before it, the backup's copy into the work folder, the comparison with the data set it would
// replace, and the restore itself, which puts the result in place only when complete.

#include "comm/DataTransfer.h"

#include "comm/CommNotAvailable.h"
#include "comm/TransferWorker.h"
#include "common/AccInf.h"
#include "common/ConstantTables.h"
#include "common/FileFailureReason.h"
#include "common/FileOperations.h"
#include "common/ProcessValues.h"
#include "common/SystemDef.h"
#include "data/DataInfomation.h"
#include "data/DataModule.h"
#include "platform/FreeSpace.h"
#include "platform/PrivateFolder.h"

#include <QFile>
#include <QFileInfo>

#include <memory>

#include <cerrno>

namespace {

QString inFolder(const QString& AFolder, const QString& AFile) { return fnIncludeDelimiter(AFolder) + AFile; }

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

// The types that restore into the work folder rather than over the data set.
bool restoresIntoWork(int AProcType) { return AProcType == 4 || AProcType == 6 || AProcType == 10; }

} // namespace

QStringList TDataTransfer::RestoreWorkFiles(const TRestorePlan& APlan)
{
    // The received copies in the work folder are this operation's: none outlives it. The
    // types that restore into the work folder keep the data set they restored there.
    QStringList files{inFolder(APlan.WorkFolder, APlan.BackupName)};
    if (!restoresIntoWork(APlan.ProcType))
        files << inFolder(APlan.WorkFolder, PrdDataFile) << inFolder(APlan.WorkFolder, PrdDataIniFile);
    return files;
}

void TDataTransfer::EndRestore(const TRestorePlan& APlan)
{
    if (!FRestoreBegun)
        return;
    FDataInfomation->WriteIniFileDataStatus(APlan.DataFolder, brdsNone);
    // The received copy of type 22 is never left marked as being restored.
    if (!FRestoringFolder.isEmpty() && FRestoringFolder != APlan.DataFolder && QFileInfo(FRestoringFolder).isDir())
        FDataInfomation->WriteIniFileDataStatus(FRestoringFolder, brdsNone);
}

TTransferJob RestoreJob(TDataTransfer& ATransfer, const TRestorePlan& APlan, ITransferScreen& AScreen)
{
    if (!DM)
        throw ECommNotAvailable::NoDataModule();
    TDataTransfer& t = ATransfer;
    ITransferScreen& s = AScreen;
    t.FDataInfomation->AppType = AppConType;
    const bool paste = APlan.ProcType == 22;
    const QString received = inFolder(APlan.ReceiveFolder, APlan.BackupName);
    const QString workBackup = inFolder(APlan.WorkFolder, APlan.BackupName);
    const QString pasteFolder = inFolder(APlan.WorkFolder, QStringLiteral("receive"));
    // What the comparison learnt of the backup: its summary, when its trailer was read.
    struct TSource {
        TDataInfomationRec Rec;
        bool Built = false;
    };
    auto source = std::make_shared<TSource>();
    TDataInfomation::InitRecord(source->Rec);

    TTransferJob job;
    job.WorkFiles = TDataTransfer::RestoreWorkFiles(APlan);
    auto& steps = job.Steps;
    const auto fail = [&t](const QString& AStep, TTransferFault ACode, const QString& AReason = QString()) {
        return t.Record(TransferFault(AStep, ACode, AReason));
    };
    if (APlan.CheckInUse)
        steps.push_back({QStringLiteral("in use"), 0, QString(), true, [&s, fail, APlan] {
                             if (!s.ReadRestoreDataList())
                                 return fail(QStringLiteral("in use"), TTransferFault::Declined);
                             if (DM->AccDatInConnection(1, SystemDef.SERVERNAME, APlan.DataFolder, false))
                                 return fail(QStringLiteral("in use"), TTransferFault::DataInUse);
                             return true;
                         }});
    steps.push_back({QStringLiteral("backup"), 0, QString(), true, [received, APlan, fail] {
                         return QFileInfo(received).isFile() ||
                                fail(QStringLiteral("backup"), TTransferFault::NoReceivedBackup, APlan.BackupName);
                     }});
    steps.push_back({QStringLiteral("work copy"), 0, QString(), true, [=, &t] {
                         t.FRestoreBegun = true;
                         for (const QString& name : {APlan.BackupName, PrdDataFile, PrdDataIniFile})
                             if (QFileInfo::exists(inFolder(APlan.WorkFolder, name)))
                                 QFile::remove(inFolder(APlan.WorkFolder, name));
                         // The work folder is this user's alone and must take the backup whole: a
                         // copy that would fill the disk is not started. Where the free space cannot
                         // be known the copy goes on, and a copy that fails says why.
                         // A copy that failed has told its reason itself.
                         QString reason;
                         errno = 0;
                         if (!platform::makePrivateFolder(APlan.WorkFolder))
                             reason = fnFileFailureReason(APlan.WorkFolder, errno);
                         else if (platform::roomFor(APlan.WorkFolder, QFileInfo(received).size()) ==
                                  platform::Room::TooLittle)
                             reason = fnFileFailureReason(APlan.WorkFolder, ENOSPC);
                         else if (DM->AccCopyFile(received, workBackup, bratSA))
                             return true;
                         return fail(QStringLiteral("work copy"), TTransferFault::NoWorkRoom, reason);
                     }});
    if (!paste)
        steps.push_back(
            {QStringLiteral("compare"), 0, QString(), true, [=, &s] {
                 const QString step = QStringLiteral("compare");
                 TBackupRestoreThread w(true);
                 const bool trailer = w.GetZaimuInfFromBackupFile(workBackup, true) == 1 && !w.Inf_Shougou.isEmpty();
                 if (!DM->AccFileExists(inFolder(APlan.DataFolder, PrdDataFile), AppConType))
                     return true;
                 s.RestoreProgress(QStringLiteral(u"照合チェック中、しばらくお待ちください…"));
                 if (trailer && (APlan.ProcType == 2 || APlan.ProcType == 21)) {
                     TDataInfomationRec& r = source->Rec;
                     r.Shougou = w.Inf_Shougou;
                     r.Kishu = w.Inf_Kishu;
                     r.Kimatu = w.Inf_Kimatu;
                     r.Siwake = w.Inf_SiwakeCnt;
                     r.TotalSiwake = w.Inf_TotalSiwakeCnt;
                     r.VerText = w.Inf_DataVersion;
                     r.UseMyNumberKbn = w.Inf_UseMyNumberKbn;
                     source->Built = true;
                     const QString refusal = consolidationRefusal(APlan.Consolidation, w.Inf_GassanKbn);
                     if (!refusal.isEmpty())
                         return fail(step, TTransferFault::KindRefused, refusal);
                     return s.CompareWithDataSet(r, APlan.DataFolder) || fail(step, TTransferFault::Declined);
                 }
                 if (trailer)
                     return true;
                 // Without a trailer the backup is first restored into the work folder
                 // and compared from there.
                 w.ProcType = 1;
                 w.ToolType = brttIBComp;
                 w.ServerName = QStringLiteral("127.0.0.1");
                 w.DataBaseName = inFolder(APlan.WorkFolder, PrdDataFile);
                 w.FileName = workBackup;
                 w.RestoreIndex = false;
                 if (!RunTransferWorker(w))
                     return fail(step, TTransferFault::WorkerFailed, TransferWorkerError(w));
                 return s.CompareFolders(w.ServerName, APlan.WorkFolder, APlan.DataFolder) ||
                        fail(step, TTransferFault::Declined);
             }});
    else
        steps.push_back({QStringLiteral("receive folder"), 0, QString(), true, [pasteFolder] {
                             if (DM->AccDirectoryExists(pasteFolder, AppConType))
                                 DM->AccDeleteDirectory(pasteFolder, AppConType, false);
                             DM->AccMakeDirectory(pasteFolder, AppConType);
                             return true;
                         }});
    steps.push_back({QStringLiteral("restore"), 0, QString(), true, [=, &t, &s] {
                         s.RestoreProgress(QStringLiteral(u"復元中、しばらくお待ちください…"));
                         const QString target = paste ? pasteFolder : APlan.DataFolder;
                         DM->AccMakeDirectory(target, AppConType);
                         t.FRestoringFolder = target;
                         t.FDataInfomation->WriteIniFileDataStatus(target, brdsRest);
                         TBackupRestoreThread w(true);
                         w.ProcType = 1;
                         w.MyNumberKakunin = false;
                         w.MyNumberLogAdd = true;
                         w.SenderName = APlan.ProcType < 20 ? QStringLiteral(u"データ受信")
                                                            : QStringLiteral(u"クラウドシェア受信");
                         w.Inf_UseMyNumberKbn = source->Built ? source->Rec.UseMyNumberKbn : 0;
                         w.ToolType = TransferWorkerTool();
                         if (restoresIntoWork(APlan.ProcType) || paste) {
                             w.ServerName = QStringLiteral("127.0.0.1");
                             if (APlan.ProcType == 4 && DM->fnAccFileManConnected(SystemDef.SERVERNAME)) {
                                 w.ToolType = brttIBComp;
                                 if (DM->IBFileMan.connected())
                                     DM->IBFileMan.disconnect();
                             }
                             w.DataBaseName = inFolder(paste ? pasteFolder : APlan.WorkFolder, PrdDataFile);
                         } else {
                             w.ServerName = TransferWorkerServer();
                             w.DataBaseName = inFolder(APlan.DataFolder, PrdDataFile);
                         }
                         w.FileName = workBackup;
                         w.RestoreIndex = true;
                         // The worker restores beside the data set and puts the result in its place
                         // only when complete: a failed restore leaves the previous data set as it was.
                         return RunTransferWorker(w) ||
                                fail(QStringLiteral("restore"), TTransferFault::WorkerFailed, TransferWorkerError(w));
                     }});
    if (APlan.ProcType == 2 || APlan.ProcType == 21)
        steps.push_back({QStringLiteral("data list"), 0, QString(), true, [&s, APlan] {
                             s.DataSetRestored(APlan.DataFolder);
                             return true;
                         }});
    return job;
}
