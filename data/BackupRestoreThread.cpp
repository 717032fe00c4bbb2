// The backup and restore worker: its steps on the user-interface thread, the work copy of a
// backup without personal numbers, and the backup trailer.
#include "data/BackupRestoreThread.h"

#include "common/AppInfo.h"
#include "common/ConstantTables.h"
#include "common/FbErrorReport.h"
#include "common/FileFailureReason.h"
#include "common/FileOperations.h"
#include "common/FileTrailer.h"
#include "common/Message2.h"
#include "common/ProcessValues.h"
#include "common/SystemDef.h"
#include "data/DataModule.h"
#include "data/MyNumberIO.h"
#include "platform/DriveTable.h"
#include "platform/Error.h"
#include "platform/OsError.h"
#include "platform/firebird/Error.h"
#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <QHash>

#include <cerrno>
#include <cstring>
#include <exception>
#include <memory>
#include <stdexcept>

#include <fcntl.h>
#include <unistd.h>

namespace {

const QString kMarker = QStringLiteral("## BelloraZone");
constexpr int kTrailerMaxUnits = 1024;

const QString kBackupProc = QStringLiteral("BackupDatabase");
const QString kRestoreProc = QStringLiteral("RestoreDatabase");
const QString kBackupFailed = QStringLiteral(u"データベースの保存に失敗しました。");
const QString kBackupStopped = QStringLiteral(u"データベースの保存処理を中止しました。");
const QString kRestoreFailed = QStringLiteral(u"データベースの復元に失敗しました。");
const QString kRestoreStopped = QStringLiteral(u"データベースの復元処理を中止しました。");
const QString kNotOurData = QStringLiteral(u"指定されたファイルはVostel財務用のデータではありません。");
const QString kTransferFailed = QStringLiteral(u"バックアップファイルの転送処理（vsfileman.fdb）に失敗しました。");
const QString kInUse = QStringLiteral(u"このデータは他のオペレータが使用中のため復元処理を行うことが出来ません。");
const QString kManagedTarget = QStringLiteral(u"マイナンバー情報を管理しているデータへの復元はおこなえません。");

// A text literal of SQL: apostrophes doubled, so that a folder or file name holding one
// can neither break the statement nor change it.
QString sqlLiteral(const QString& AText) { return QString(AText).replace(QLatin1Char('\''), QStringLiteral("''")); }

// Makes sure that a file can be written under ALocal: creates it empty and removes it
// again. Raises platform::OsError with the system's reason when the folder refuses.
void probeWritable(const QString& ALocal)
{
    const int fd = ::open(QFile::encodeName(ALocal).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        const int e = errno;
        throw platform::OsError(
            fnFileFailureText(QStringLiteral(u"ファイル「%1」を作成できません。").arg(ALocal), ALocal, e), ALocal, e);
    }
    ::close(fd);
    ::unlink(QFile::encodeName(ALocal).constData());
}

// Writes the bytes of a file to the disk, so that the name it is about to take never
// stands for less than the whole file. Raises platform::OsError.
void syncFile(const QString& ALocal)
{
    const int fd = ::open(QFile::encodeName(ALocal).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0) {
        const int e = errno;
        if (fd >= 0)
            ::close(fd);
        throw platform::OsError(
            fnFileFailureText(QStringLiteral(u"ファイル「%1」を書き込めません。").arg(ALocal), ALocal, e), ALocal, e);
    }
    ::close(fd);
}

void syncFolderOf(const QString& ALocal)
{
    const int fd =
        ::open(QFile::encodeName(QFileInfo(ALocal).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Puts the data module's data connection back on the database it had when the object was
// made: the work copy of a backup is connected and disconnected through it.
class KeepDataConnection {
public:
    KeepDataConnection() : FWasConnected(DM->IBDatabaseDAT.connected()), FName(DM->IBDatabaseDAT.databaseName()) {}
    ~KeepDataConnection()
    {
        fb::Database& db = DM->IBDatabaseDAT;
        if (!FWasConnected || (db.connected() && db.databaseName() == FName))
            return;
        try {
            if (db.connected())
                db.disconnect();
            db.setDatabaseName(FName);
            db.connect();
        } catch (const std::exception&) {
            // The caller finds its data set closed and connects it again as it does after
            // any restore.
        }
    }
    KeepDataConnection(const KeepDataConnection&) = delete;
    KeepDataConnection& operator=(const KeepDataConnection&) = delete;

private:
    bool FWasConnected;
    QString FName;
};

} // namespace

TBackupRestoreThread::TBackupRestoreThread(bool ACreateSuspended)
{
    SenderName = AppInfo.AppTitle;
    if (!ACreateSuspended)
        Resume();
}

TBackupRestoreThread::~TBackupRestoreThread()
{
    if (!FThread.joinable())
        return;
    // The worker may be waiting for a step queued to this thread: keep them running.
    while (!TerminatedFlg()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(5);
    }
    FThread.join();
}

void TBackupRestoreThread::Resume()
{
    if (FRunning && !TerminatedFlg())
        return;
    if (FThread.joinable())
        FThread.join();
    FTerminated.store(false, std::memory_order_release);
    FRunning = true;
    FThread = std::thread([this] { Execute(); });
}

bool TBackupRestoreThread::Synchronize(const std::function<void()>& AStep)
{
    bool ok = true;
    auto run = [&] {
        try {
            AStep();
        } catch (const std::exception& e) {
            FRaised = platform::detailText(e);
            ok = false;
        }
    };
    QCoreApplication* app = QCoreApplication::instance();
    if (app && app->thread() != QThread::currentThread())
        QMetaObject::invokeMethod(app, run, Qt::BlockingQueuedConnection);
    else
        run(); // no event loop to hand the step to: it runs here
    return ok;
}

void TBackupRestoreThread::SetError(const QString& AProc, const QString& ANo, const QString& AMessage1,
                                    const QString& AMessage2)
{
    FErrInfomation.ErrResult = true;
    FErrInfomation.ErrProc = AProc;
    FErrInfomation.ErrNo = ANo;
    FErrInfomation.ErrMessage1 = AMessage1;
    FErrInfomation.ErrMessage2 = AMessage2;
}

void TBackupRestoreThread::Execute()
{
    FResult = false;
    FErrInfomation = TErrInfomation();
    FLogState = 0;
    FRaised.clear();
    bool ok = true;
    switch (ProcType) {
    case 0:
        if (Inf_UseMyNumberKbn == 0)
            MyNumberLogAdd = false;
        else if (Inf_UseMyNumberKbn == 1) {
            ok = Synchronize([this] { MyNumberBackupStep(); });
            if (ok && !FResult)
                break;
        }
        if (ok) {
            FResult = false;
            ok = Synchronize([this] { BackupStep(); });
        }
        break;
    case 1:
        ok = Synchronize([this] { MyNumberRestoreStep(); });
        if (ok && !FResult)
            break;
        if (ok) {
            FResult = false;
            ok = Synchronize([this] { RestoreStep(); });
        }
        break;
    case 2: ok = Synchronize([this] { CopyStep(); }); break;
    case 3:
        RecvDataBaseName = DataBaseName;
        ok = Synchronize([this] { CopyStep(); });
        break;
    default: break;
    }
    if (!ok) {
        FResult = false;
        if (ProcType == 0)
            SetError(kBackupProc, QStringLiteral("100"), kBackupFailed,
                     kBackupStopped + QStringLiteral("\r") + FRaised);
        else if (ProcType == 1)
            SetError(kRestoreProc, QStringLiteral("200"), kRestoreFailed,
                     kRestoreStopped + QStringLiteral("\r") + FRaised);
    }
    FErrInfomation.ErrResult = !FResult;
    FTerminated.store(true, std::memory_order_release);
}

TBackupRestoreThread::DbKind TBackupRestoreThread::WhichDatabase() const
{
    if (DataBaseName.contains(PrdDataDefFile, Qt::CaseInsensitive))
        return DbKind::System;
    if (DataBaseName.contains(PrdDataFile, Qt::CaseInsensitive))
        return DbKind::DataSet;
    return DbKind::None;
}

bool TBackupRestoreThread::IsLocalServer() const
{
    return ServerName.isEmpty() || ServerName == QStringLiteral("127.0.0.1");
}

void TBackupRestoreThread::MyNumberBackupStep()
{
    FResult = true;
    if (!MyNumberKakunin) {
        FLogState = 6;
        return;
    }
    if (SystemDef.OPMyNumberAdm) {
        TMessage2InfoRec info;
        pcInitMessage2Info(3, info);
        info.DlgButtons = TMsgDlgButtons{TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo};
        info.Caption[0].Text = QStringLiteral(u"保存データにマイナンバー情報を含めますか？");
        if (fnShowMessage2(info) == Message2ButtonResult(TMsgDlgBtn::mbYes)) {
            FLogState = 6;
            TMyNumberIO io;
            io.GetMyNumberInfo(ServerName, DataBaseName, SenderName, QString());
            if (!confirmMyNumberPassword(io.MyNumberPassword())) {
                FResult = false;
                SetError(kBackupProc, QStringLiteral("100"), kBackupStopped, QString());
            }
        } else {
            MyNumberClear = true;
        }
    } else {
        TMessage2InfoRec info;
        pcInitMessage2Info(2, info);
        info.Caption[0].Text = QStringLiteral(u"保存データにマイナンバー情報は含まれません。");
        fnShowMessage2(info);
        MyNumberClear = true;
    }
}

void TBackupRestoreThread::MyNumberRestoreStep()
{
    FResult = true;
    // Personal numbers belong to data sets only.
    if (WhichDatabase() != DbKind::DataSet)
        return;
    TMyNumberIO io;
    io.GetMyNumberInfo(ServerName, DataBaseName, SenderName, QString());
    if (io.MyNumberUseKbn() == 1 && Inf_UseMyNumberKbn == 0) {
        FResult = false;
        SetError(kRestoreProc, QStringLiteral("200"), kManagedTarget, kRestoreStopped);
        return;
    }
    if (Inf_UseMyNumberKbn == 1)
        FLogState = 7;
}

QString TBackupRestoreThread::ServerWorkFile() const
{
    return fnIncludeDelimiter(SystemDef.SERVER_TEMP) + QFileInfo(FileName).completeBaseName() + QLatin1Char('.') +
           QString::number(SystemDef.OPCODE);
}

QString TBackupRestoreThread::TransferKey() const { return QStringLiteral("VSZ_%1").arg(SystemDef.OPCODE); }

bool TBackupRestoreThread::BackupThroughFileTrans(const QString& ADataBase, const QString& AFile)
{
    TDM& dm = *DM;
    if (!dm.AccDirectoryExists(SystemDef.SERVER_TEMP, AppConType))
        dm.AccMakeDirectory(SystemDef.SERVER_TEMP, AppConType);
    const QString work = ServerWorkFile();
    const QString key = TransferKey();
    if (!dm.BackupFDB(0, ServerName, ADataBase, work, true))
        return false;
    bool result = false;
    try {
        fb::TransactionGuard guard(dm.IBTransFileMan);
        fb::Sql sql(&dm.IBFileMan, &dm.IBTransFileMan);
        sql.setSql(QStringLiteral("DELETE FROM FILETRANS WHERE CONTENT_ID='") + key + QStringLiteral("'"));
        sql.execute();
        sql.setSql(QStringLiteral("INSERT INTO FILETRANS(CONTENT_ID,CONTENT) VALUES('") + key +
                   QStringLiteral("',SP_FILETOBLOB('") + sqlLiteral(work) + QStringLiteral("'))"));
        sql.execute();
        dm.IBTransFileMan.commitRetaining();
        sql.setSql(QStringLiteral("SELECT CONTENT_ID,CONTENT FROM FILETRANS WHERE CONTENT_ID='") + key +
                   QStringLiteral("'"));
        sql.execQuery();
        if (!sql.eof()) {
            const QByteArray content = sql.fieldByName(QStringLiteral("CONTENT")).asBytes();
            result = !content.isEmpty();
            if (result) {
                // AFile is the work file of the backup, which takes the target's name only
                // once it is complete.
                QFile out(platform::requireLocalPath(AFile));
                if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
                    throw platform::OsError::openFailed(AFile, out.errorString());
                for (qsizetype pos = 0; pos < content.size(); pos += 1024)
                    if (out.write(content.constData() + pos, std::min<qsizetype>(1024, content.size() - pos)) < 0)
                        throw platform::OsError(
                            fnFileFailureText(QStringLiteral(u"ファイル「%1」を書き込めません。").arg(AFile), AFile),
                            AFile);
                if (!out.flush())
                    throw platform::OsError(
                        fnFileFailureText(QStringLiteral(u"ファイル「%1」を書き込めません。").arg(AFile), AFile),
                        AFile);
            }
        }
        sql.close();
        sql.setSql(QStringLiteral("DELETE FROM FILETRANS WHERE CONTENT_ID='") + key + QStringLiteral("'"));
        sql.execute();
        guard.commit();
    } catch (const platform::OsError&) {
        // The file of this machine could not be written: the backup's own error, with the
        // system's reason.
        dm.AccDeleteFile(work, AppConType, false);
        throw;
    } catch (const std::exception& e) {
        QString detail = kBackupStopped + QStringLiteral("\r[詳細]\r");
        if (const auto* fe = dynamic_cast<const fb::Error*>(&e))
            detail += QStringLiteral(u"IBエラー: %1").arg(fe->gdsCode()) + QStringLiteral("\r") + fe->text();
        else
            detail += platform::detailText(e);
        SetError(kBackupProc, QStringLiteral("102"), kTransferFailed, detail);
        result = false;
    }
    // The work file holds the whole data set (personal numbers included): it does not
    // stay behind in the server's shared temporary folder.
    dm.AccDeleteFile(work, AppConType, false);
    return result;
}

bool TBackupRestoreThread::RestoreThroughFileTrans()
{
    TDM& dm = *DM;
    if (!dm.AccDirectoryExists(SystemDef.SERVER_TEMP, AppConType))
        dm.AccMakeDirectory(SystemDef.SERVER_TEMP, AppConType);
    const QString work = ServerWorkFile();
    const QString key = TransferKey();
    fb::Transaction& tr = dm.IBTransFileMan;
    try {
        QFile in(FileName);
        if (!in.open(QIODevice::ReadOnly))
            throw platform::OsError::openFailed(FileName, in.errorString());
        const QByteArray content = in.readAll();
        in.close();
        fb::TransactionGuard guard(tr);
        fb::Sql sql(&dm.IBFileMan, &tr);
        sql.setSql(QStringLiteral("DELETE FROM FILETRANS WHERE CONTENT_ID='") + key + QStringLiteral("'"));
        sql.execute();
        sql.setSql(QStringLiteral("INSERT INTO FILETRANS(CONTENT_ID,CONTENT) VALUES(:CONTENT_ID,:CONTENT)"));
        sql.paramByName(QStringLiteral("CONTENT_ID")).setString(key);
        sql.paramByName(QStringLiteral("CONTENT")).setBytes(content);
        sql.execute();
        tr.commitRetaining();
        sql.setSql(QStringLiteral("SELECT CONTENT_ID,SP_BLOBTOFILE('") + sqlLiteral(work) +
                   QStringLiteral("', CONTENT) AS CONTENT FROM FILETRANS WHERE CONTENT_ID='") + key +
                   QStringLiteral("'"));
        sql.execQuery();
        sql.close();
        sql.setSql(QStringLiteral("DELETE FROM FILETRANS WHERE CONTENT_ID='") + key + QStringLiteral("'"));
        sql.execute();
        guard.commit();
    } catch (const std::exception&) {
        SetError(kRestoreProc, QStringLiteral("203"), kTransferFailed, kRestoreStopped);
        dm.AccDeleteFile(work, AppConType, false);
        return false;
    }
    const bool result = dm.RestoreFDB(0, ServerName, DataBaseName, work, RestoreIndex);
    dm.AccDeleteFile(work, AppConType, false);
    return result;
}

namespace {

// Ends the file-transfer connection when a run through it leaves, by any path; a failure
// to end it does not hide the run's own outcome.
struct FileManDisconnect {
    FileManDisconnect() = default;
    FileManDisconnect(const FileManDisconnect&) = delete;
    FileManDisconnect& operator=(const FileManDisconnect&) = delete;
    ~FileManDisconnect()
    {
        try {
            if (DM->IBFileMan.connected())
                DM->IBFileMan.disconnect();
        } catch (const std::exception&) {
        }
    }
};

} // namespace

bool TBackupRestoreThread::RunBackup(const QString& ADataBase, const QString& AFile)
{
    TDM& dm = *DM;
    if (ToolType == brttIBComp) {
        if (IsLocalServer())
            return dm.BackupFDB(3, QString(), ADataBase, AFile, false);
        return dm.BackupFDB(0, ServerName, ADataBase, AFile, true);
    }
    FileManDisconnect disconnect;
    if (dm.fnAccFileManConnected(ServerName))
        return BackupThroughFileTrans(ADataBase, AFile);
    return dm.BackupFDB_GBak(0, ServerName, ADataBase, AFile, true);
}

bool TBackupRestoreThread::RunRestore()
{
    TDM& dm = *DM;
    if (ToolType == brttIBComp) {
        if (IsLocalServer())
            return dm.RestoreFDB(3, QString(), DataBaseName, FileName, RestoreIndex);
        return dm.RestoreFDB(0, ServerName, DataBaseName, FileName, RestoreIndex);
    }
    FileManDisconnect disconnect;
    if (dm.fnAccFileManConnected(ServerName))
        return RestoreThroughFileTrans();
    return dm.RestoreFDB_GBak(0, ServerName, DataBaseName, FileName, RestoreIndex);
}

TBrAppType TBackupRestoreThread::BackupFilePlace() const
{
    // The services of another host write the file where that host sees it; every other
    // way writes it on this machine.
    return ToolType == brttIBComp && !IsLocalServer() ? AppConType : bratSA;
}

bool TBackupRestoreThread::WorkCopyOnServer() const { return AppConType == bratCS || AppConType == bratSBC; }

QString TBackupRestoreThread::WorkCopyFolder() const
{
    if (WorkCopyOnServer())
        return fnIncludeDelimiter(SystemDef.SERVER_TEMP) + QStringLiteral("backup-work.") +
               QString::number(SystemDef.OPCODE);
    return fnIncludeDelimiter(fnProgramWorkFolder()) + QStringLiteral("backup-work");
}

QString TBackupRestoreThread::BackupWorkFile(const QString& AFile)
{
    const qsizetype slash = std::max(AFile.lastIndexOf(QLatin1Char('/')), AFile.lastIndexOf(QLatin1Char('\\')));
    const qsizetype dot = AFile.lastIndexOf(QLatin1Char('.'));
    QString work = (dot > slash ? AFile.left(dot) : AFile) + QStringLiteral(".fb_");
    if (work.compare(AFile, Qt::CaseInsensitive) == 0) // the target itself has that extension
        work = AFile + QStringLiteral(".fb_");
    return work;
}

void TBackupRestoreThread::DropWorkCopy()
{
    TDM& dm = *DM;
    const QString folder = WorkCopyFolder();
    const TBrAppType place = WorkCopyOnServer() ? AppConType : bratSA;
    try {
        if (place == bratSA) {
            if (QFileInfo::exists(folder))
                fnRemoveTreeOnOneDevice(folder);
        } else if (dm.AccDirectoryExists(folder, place)) {
            dm.AccDeleteDirectory(folder, place, false);
        }
    } catch (const std::exception&) {
        // What stays is removed by the next backup.
    }
}

QString TBackupRestoreThread::MakeWorkCopy(int& AUseKbn)
{
    TDM& dm = *DM;
    const bool server = WorkCopyOnServer();
    const TBrAppType place = server ? AppConType : bratSA;
    const QString host = server ? (ServerName.isEmpty() ? SystemDef.SERVERNAME : ServerName) : QString();
    const QString folder = WorkCopyFolder();
    const QString backup = fnIncludeDelimiter(folder) + PrdBackupFile;
    const QString database = fnIncludeDelimiter(folder) + PrdDataFile;
    if (place == bratSA ? !QDir().mkpath(folder) : !dm.AccMakeDirectory(folder, place))
        throw platform::OsError(
            fnFileFailureText(QStringLiteral(u"フォルダ「%1」を作成できません。").arg(folder), folder), folder);
    // Until the numbers are out, the copy holds them: a folder of this user's alone.
    if (place == bratSA)
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const int protocol = server ? 0 : 3;
    // The live data set is only read: backed up into the work folder and restored there.
    if (!dm.BackupFDB(protocol, host, DataBaseName, backup, true))
        return QString();
    if (!dm.RestoreFDB(protocol, host, database, backup, true))
        return QString();
    dm.AccDeleteFile(backup, place, false);
    TMyNumberIO io;
    if (!io.GetMyNumberInfo(host, database, SenderName + QStringLiteral(u"＞データ保存"),
                            QStringLiteral("MYNUMBER_CLEAR")))
        return QString();
    AUseKbn = io.MyNumberUseKbn();
    return database;
}

void TBackupRestoreThread::BackupStep()
{
    const DbKind kind = WhichDatabase();
    if (kind == DbKind::None) {
        SetError(kBackupProc, QStringLiteral("101"), kNotOurData, kBackupStopped);
        return;
    }
    TDM& dm = *DM;
    const bool workCopy = kind == DbKind::DataSet && MyNumberClear;
    const TBrAppType place = BackupFilePlace();
    const QString work = BackupWorkFile(FileName);
    auto removeWork = [&] {
        try {
            if (place == bratSA)
                QFile::remove(platform::requireLocalPath(work));
            else if (dm.AccFileExists(work, place))
                dm.AccDeleteFile(work, place, false);
        } catch (const std::exception&) {
        }
    };
    // What a killed run left behind goes first: its work file, the work file that the
    // local services write beside the database, and its work copy.
    removeWork();
    if (ToolType == brttIBComp && IsLocalServer() && AppConType == bratSA) {
        const QString local = fnIncludeDelimiter(QFileInfo(DataBaseName).path()) +
                              QFileInfo(PrdBackupFile).completeBaseName() + QStringLiteral(".fb_");
        QFile::remove(local);
    }
    if (workCopy)
        DropWorkCopy();

    KeepDataConnection keep;
    int useKbn = Inf_UseMyNumberKbn;
    bool placed = false;
    try {
        // A target that cannot be written is found before anything is read.
        if (place == bratSA)
            probeWritable(platform::requireLocalPath(work));
        if (kind == DbKind::DataSet && MyNumberLogAdd && FLogState == 6) {
            TMyNumberIO io;
            TMyNumberLogRec rec;
            io.InitLogRecord(rec, brlsHozon, SenderName);
            io.AddLog(rec, ServerName, DataBaseName);
        }
        QString source = DataBaseName;
        if (workCopy) {
            // A backup that was to leave the personal numbers out is not taken with them in
            // it: when the copy without them cannot be made, there is no backup.
            source = MakeWorkCopy(useKbn);
            if (!source.isEmpty())
                Inf_UseMyNumberKbn = 0;
        }
        FResult = !source.isEmpty() && RunBackup(source, work);
        if (FResult) {
            // The trailer goes into the work file, which takes the target's name only
            // once it is whole.
            if (AddZaimuInf)
                AddZaimuInfToBackupFile(work);
            if (place == bratSA) {
                const QString local = platform::requireLocalPath(work);
                syncFile(local);
                const QString target = platform::requireLocalPath(FileName);
                if (std::rename(QFile::encodeName(local).constData(), QFile::encodeName(target).constData()) != 0) {
                    const int e = errno;
                    // Another file system: the data module's copy beside the target and
                    // its rename.
                    if (e != EXDEV || !dm.replaceWithWorkFile(work, FileName, bratSA))
                        throw platform::OsError(
                            fnFileFailureText(QStringLiteral(u"ファイル「%1」を置き換えられません。").arg(FileName),
                                              FileName, e),
                            FileName, e);
                }
                syncFolderOf(target);
            } else if (!dm.replaceWithWorkFile(work, FileName, place)) {
                throw platform::OsError(
                    fnFileFailureText(QStringLiteral(u"ファイル「%1」を置き換えられません。").arg(FileName), FileName),
                    FileName);
            }
            placed = true;
        }
    } catch (const platform::OsError& e) {
        FResult = false;
        // The system's reason as the details, in the way of the transfer's error 102.
        SetError(kBackupProc, QStringLiteral("100"), kBackupFailed,
                 kBackupStopped + QStringLiteral(u"\r[詳細]\r") + e.message());
    } catch (...) {
        // Raised further as the run's error; the work files go all the same.
        if (!placed)
            removeWork();
        if (workCopy)
            DropWorkCopy();
        throw;
    }
    if (!placed)
        removeWork();
    if (workCopy) {
        DropWorkCopy();
        Inf_UseMyNumberKbn = useKbn;
    }
    if (!FResult && !FErrInfomation.ErrResult)
        SetError(kBackupProc, QStringLiteral("100"), kBackupFailed, kBackupStopped);
}

void TBackupRestoreThread::RestoreStep()
{
    const DbKind kind = WhichDatabase();
    if (kind == DbKind::None) {
        SetError(kRestoreProc, QStringLiteral("201"), kNotOurData, kRestoreStopped);
        return;
    }
    if (DM->AccDatInConnection(kind == DbKind::System ? 0 : 1, ServerName, QFileInfo(DataBaseName).path(), false)) {
        SetError(kRestoreProc, QStringLiteral("202"), kInUse, kRestoreStopped);
        return;
    }
    // What a killed restore left under the database's work name goes; the restore
    // writes it anew.
    {
        const QString leftover = QFileInfo(DataBaseName).path() + QLatin1Char('/') +
                                 QFileInfo(DataBaseName).completeBaseName() + QStringLiteral(".fd_");
        if (DM->AccFileExists(leftover, AppConType))
            DM->AccDeleteFile(leftover, AppConType, false);
    }
    TMyNumberIO io;
    const bool logged = kind == DbKind::DataSet && FLogState == 7;
    if (logged)
        io.ExecuteLog(ServerName, DataBaseName);
    // The engine's reason comes in this run's own message, not in a box before it. The log
    // lines go into the restored data set before it takes the data set's name: the line of
    // this restore and the lines of the data set it replaces, which a restore ended between
    // the two would otherwise lose.
    const bool kept = DM->KeepRestoreFailure;
    DM->KeepRestoreFailure = true;
    if (logged)
        DM->RestoredWorkFileStep = [&](const QString& AWorkFile) {
            if (SenderName.isEmpty())
                SenderName = AppInfo.AppTitle;
            if (MyNumberLogAdd) {
                TMyNumberLogRec rec;
                io.InitLogRecord(rec, brlsFukugen, SenderName);
                io.AddLog(rec, ServerName, AWorkFile);
            }
            io.MergeLog(ServerName, AWorkFile);
        };
    try {
        FResult = RunRestore();
    } catch (...) {
        DM->KeepRestoreFailure = kept;
        DM->RestoredWorkFileStep = nullptr;
        throw;
    }
    DM->KeepRestoreFailure = kept;
    DM->RestoredWorkFileStep = nullptr;
    if (!FResult && !FErrInfomation.ErrResult) {
        const QString reason = DM->LastRestoreFailure();
        SetError(kRestoreProc, QStringLiteral("200"), kRestoreFailed,
                 reason.isEmpty() ? kRestoreStopped : kRestoreStopped + QStringLiteral(u"\r[詳細]\r") + reason);
    }
}

void TBackupRestoreThread::CopyStep()
{
    TDM& dm = *DM;
    if (ToolType == brttGBak) {
        FResult = dm.BackupFDB_GBak(0, ServerName, DataBaseName, FileName, true) &&
                  dm.RestoreFDB_GBak(0, ServerName, RecvDataBaseName, FileName, RestoreIndex);
    } else if (IsLocalServer()) {
        FResult = dm.BackupFDB(3, QString(), DataBaseName, FileName, false) &&
                  dm.RestoreFDB(3, QString(), RecvDataBaseName, FileName, RestoreIndex);
    } else {
        FResult = dm.BackupFDB(0, ServerName, DataBaseName, FileName, true) &&
                  dm.RestoreFDB(0, ServerName, RecvDataBaseName, FileName, RestoreIndex);
    }
}

void TBackupRestoreThread::ZaimuInfClear()
{
    Inf_Shougou.clear();
    Inf_Kishu.clear();
    Inf_Kimatu.clear();
    Inf_SiwakeCnt = 0;
    Inf_TotalSiwakeCnt = 0;
    Inf_DataVersion.clear();
    Inf_GassanKbn = 0;
    Inf_UseMyNumberKbn = 0;
}

void TBackupRestoreThread::AddZaimuInfToBackupFile(const QString& ABackupFile)
{
    if (Inf_Shougou.isEmpty())
        return;
    const QString crlf = QStringLiteral("\r\n");
    QString text = kMarker + crlf;
    text += QStringLiteral("SHOUGOU=") + Inf_Shougou + crlf;
    text += QStringLiteral("KISHU=") + Inf_Kishu + crlf;
    text += QStringLiteral("KIMATU=") + Inf_Kimatu + crlf;
    text += QStringLiteral("SIWAKE=") + QString::number(Inf_SiwakeCnt) + crlf;
    text += QStringLiteral("TOTALSIWAKE=") + QString::number(Inf_TotalSiwakeCnt) + crlf;
    text += QStringLiteral("DATAVARSION=") + Inf_DataVersion + crlf;
    text += QStringLiteral("GASSAN=") + QString::number(Inf_GassanKbn) + crlf;
    text += QStringLiteral("USEMYNUMBER=") + QString::number(Inf_UseMyNumberKbn) + crlf;
    QByteArray bytes;
    bytes.reserve(text.size() * 2);
    for (const QChar c : text) {
        bytes.append(static_cast<char>(c.unicode() & 0xFF));
        bytes.append(static_cast<char>(c.unicode() >> 8));
    }
    // Written here rather than through a buffered stream, so that a refusal (a full disk)
    // comes with the system's own reason.
    const QString local = platform::requireLocalPath(ABackupFile);
    const int fd = ::open(QFile::encodeName(local).constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0) {
        const int e = errno;
        throw platform::OsError(
            fnFileFailureText(QStringLiteral(u"ファイル「%1」を開けません。").arg(ABackupFile), ABackupFile, e),
            ABackupFile, e);
    }
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            const int e = n < 0 ? errno : ENOSPC;
            ::close(fd);
            throw platform::OsError(
                fnFileFailureText(QStringLiteral(u"ファイル「%1」を書き込めません。").arg(ABackupFile), ABackupFile, e),
                ABackupFile, e);
        }
        done += n;
    }
    ::close(fd);
}

int TBackupRestoreThread::GetZaimuInfFromBackupFile(const QString& ABackupFile)
{
    return GetZaimuInfFromBackupFile(ABackupFile, false);
}

int TBackupRestoreThread::GetZaimuInfFromBackupFile(const QString& ABackupFile, bool AFileUpdateFlg)
{
    ZaimuInfClear();
    QString trailer;
    try {
        // Read first without cutting: only a trailer that gives a company is cut off, a
        // broken one leaves the file as it is.
        if (!fnReadFileTrailer(ABackupFile, kMarker, trailer, false))
            return 0;
    } catch (const std::exception&) {
        return 0; // a file that cannot be read has no trailer to give
    }
    trailer.truncate(kTrailerMaxUnits);
    // Text that is no UTF-16 (a surrogate without its partner: a torn or foreign block)
    // gives no values at all.
    for (qsizetype i = 0; i < trailer.size(); ++i) {
        const QChar c = trailer.at(i);
        if (c.isHighSurrogate() && i + 1 < trailer.size() && trailer.at(i + 1).isLowSurrogate()) {
            ++i;
            continue;
        }
        if (c.isSurrogate())
            return 0;
    }
    QHash<QString, QString> values;
    for (const QString& line : trailer.split(QStringLiteral("\r\n"))) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq > 0 && !values.contains(line.left(eq)))
            values.insert(line.left(eq), line.mid(eq + 1));
    }
    auto number = [&](const char* key) { return values.value(QString::fromLatin1(key)).trimmed().toInt(); };
    Inf_Shougou = values.value(QStringLiteral("SHOUGOU"));
    Inf_Kishu = values.value(QStringLiteral("KISHU"));
    Inf_Kimatu = values.value(QStringLiteral("KIMATU"));
    Inf_SiwakeCnt = number("SIWAKE");
    Inf_TotalSiwakeCnt = number("TOTALSIWAKE");
    Inf_DataVersion = values.value(QStringLiteral("DATAVARSION"));
    Inf_GassanKbn = number("GASSAN");
    Inf_UseMyNumberKbn = number("USEMYNUMBER");
    if (Inf_Shougou.isEmpty())
        return 0;
    if (AFileUpdateFlg) {
        try {
            fnReadFileTrailer(ABackupFile, kMarker, trailer, true);
        } catch (const std::exception&) {
            // A file that cannot be cut stays whole as it was; the values are still the
            // backup's, and the engine ignores what follows a backup when it restores.
        }
    }
    return 1;
}
