#pragma once

#include "common/RowRecords.h"

#include <QString>

#include <atomic>
#include <functional>
#include <thread>

// The tool of a backup or restore: the database services, or the command-line tool gbak.
enum TBrToolType { brttIBComp = 0, brttGBak = 1 };

// One backup, restore or copy of a Firebird database file (a data set's database or the
// system database), with the summary trailer of a data set's backup and the handling of
// its personal numbers.
//
// Threads. The worker thread only sequences the steps; every step that touches a
// database, a file or a window is handed to the user-interface thread and waited for
// (the application object's queue, a blocking queued call), so the data module and the
// message boxes are only ever used from that thread. The caller therefore keeps
// processing messages while it waits, as every caller does: start the worker, then wait
// 300 ms at a time with fnWaitTime until TerminatedFlg is true, then read Result and
// ErrInfomation. The properties are set before Resume and read after TerminatedFlg turns
// true; the flag is the one value shared while the worker runs (it only turns from false
// to true, and everything the worker wrote before it is visible once it reads true).
// Destroying a worker that still runs waits for it, processing messages meanwhile.
//
// Processing types (ProcType): 0 back up DataBaseName into FileName; 1 restore FileName
// into DataBaseName; 2 back up, then restore that file into RecvDataBaseName (copy);
// 3 the same into DataBaseName itself (rebuild in place).
//
// Errors (ErrInfomation, types 0 and 1): ErrProc "BackupDatabase" or "RestoreDatabase",
// ErrNo "100"-"102" or "200"-"203" with two message lines; types 2 and 3 set only
// ErrResult. A step that raises ends the run with the type's generic error (100 or 200)
// and the raised text after its second line, so a failure never reaches the caller
// without a message; so does a file of the backup that the system refuses to write (a
// full disk, a target folder without write permission), with the system's reason.
//
// Files. A backup is written under its work name beside the target (the target's name
// with the extension ".fb_"), the trailer is appended to that work file, and only the
// complete file takes the target's name, in one step: whenever the run ends, or is
// killed, the target is the earlier backup or the whole new one with its trailer. A
// backup that leaves the personal numbers out is taken from a work copy of the data set:
// the live data set is backed up into a work folder (APPTEMP/"backup-work" on this
// machine; SERVER_TEMP/"backup-work.<operator code>" on the database server for a
// client/server connection), restored there, the numbers and the management password
// are taken out of that copy, and the copy is backed up to the target; the live data set
// is only read. The work folder and the target's work file go at the end of every run,
// and what a killed run left of them goes at the start of the next backup. A restore
// writes the database under its work name (".fd_") and puts it in place when complete.
class TBackupRestoreThread {
public:
    // ACreateSuspended false starts the worker at once (with the properties as constructed).
    explicit TBackupRestoreThread(bool ACreateSuspended = true);
    ~TBackupRestoreThread();
    TBackupRestoreThread(const TBackupRestoreThread&) = delete;
    TBackupRestoreThread& operator=(const TBackupRestoreThread&) = delete;

    // Starts the work; nothing while it runs. A worker that has terminated runs again.
    void Resume();
    // True once the work has finished, successfully or not.
    bool TerminatedFlg() const { return FTerminated.load(std::memory_order_acquire); }
    bool Result() const { return FResult; }
    const TErrInfomation& ErrInfomation() const { return FErrInfomation; }

    int ProcType = 0;
    TBrToolType ToolType = brttIBComp;
    QString ServerName; // empty or "127.0.0.1": this machine
    QString DataBaseName;
    QString RecvDataBaseName;
    QString FileName; // the backup file, on this machine
    bool RestoreIndex = false;
    bool AddZaimuInf = false;     // append the trailer after a successful backup
    bool MyNumberKakunin = false; // ask about personal numbers before a backup
    bool MyNumberLogAdd = false;  // write the personal-number log line
    bool MyNumberClear = false;   // leave the personal numbers out of the backup
    QString SenderName;           // the calling screen, for the log

    // The trailer's values.
    QString Inf_Shougou, Inf_Kishu, Inf_Kimatu;
    int Inf_SiwakeCnt = 0, Inf_TotalSiwakeCnt = 0;
    QString Inf_DataVersion;
    int Inf_GassanKbn = 0;
    int Inf_UseMyNumberKbn = 0;

    // Empties the texts and zeroes the numbers of the trailer's values.
    void ZaimuInfClear();
    // Appends the trailer to the backup file; nothing when Inf_Shougou is empty. A file
    // that cannot be written raises platform::OsError.
    void AddZaimuInfToBackupFile(const QString& ABackupFile);
    // Reads the trailer into the trailer's values (cleared first): 1 when it names a
    // company, else 0 (also for a file without a trailer or one that cannot be read).
    // With AFileUpdateFlg the trailer is cut off the file, which then holds exactly the
    // bytes it had before the trailer was appended.
    int GetZaimuInfFromBackupFile(const QString& ABackupFile);
    int GetZaimuInfFromBackupFile(const QString& ABackupFile, bool AFileUpdateFlg);

    // The work name under which the backup AFile is written: its extension replaced by
    // ".fb_".
    static QString BackupWorkFile(const QString& AFile);

private:
    enum class DbKind { None, System, DataSet };

    void Execute();
    // Runs AStep on the user-interface thread and waits for it; false when it raised (the
    // raised text is kept in FRaised).
    bool Synchronize(const std::function<void()>& AStep);
    void SetError(const QString& AProc, const QString& ANo, const QString& AMessage1, const QString& AMessage2);
    DbKind WhichDatabase() const;

    void MyNumberBackupStep();
    void MyNumberRestoreStep();
    void BackupStep();
    void RestoreStep();
    void CopyStep();
    // Backs ADataBase up into AFile (the work file of the target) with the tool in use.
    bool RunBackup(const QString& ADataBase, const QString& AFile);
    bool RunRestore();
    // The transfer through the file-transfer table of the connected file-transfer database.
    bool BackupThroughFileTrans(const QString& ADataBase, const QString& AFile);
    bool RestoreThroughFileTrans();
    // The work copy of a backup without personal numbers: the data set copied into the
    // work folder with the numbers taken out; its database file, or empty when it could
    // not be made (the failure has been reported). AUseKbn receives the use flag read.
    QString MakeWorkCopy(int& AUseKbn);
    void DropWorkCopy();
    bool WorkCopyOnServer() const;
    QString WorkCopyFolder() const;
    // Where the backup file and its work file are: this machine, or the database server
    // for the services on another host.
    TBrAppType BackupFilePlace() const;
    QString ServerWorkFile() const;
    QString TransferKey() const;
    bool IsLocalServer() const;

    std::thread FThread;
    std::atomic<bool> FTerminated{false};
    bool FRunning = false;
    bool FResult = false;
    TErrInfomation FErrInfomation;
    int FLogState = 0; // TBrLogState: 0 none, 6 saved, 7 restored
    QString FRaised;
};
