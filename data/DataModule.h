#pragma once

// The data module: the owner of the system's database connections and the operations on them.

#include "common/AccInf.h"
#include "common/DatabaseSeams.h"
#include "common/Enumerations.h"
#include "common/RowRecords.h"
#include "data/DataError.h"
#include "data/DataModuleSeams.h"
#include "data/DataModuleSteps.h"
#include "data/SystemSettingsSteps.h"
#include "platform/Currency.h"
#include "platform/Error.h"
#include "platform/firebird/Database.h"
#include "platform/firebird/Services.h"
#include "platform/firebird/Statement.h"
#include "platform/firebird/StoredProc.h"
#include "platform/firebird/Transaction.h"

#include <QDate>
#include <QDateTime>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

// The data module: the one owner of the system's four database connections (the system
// database, the selected data set's database, the previous-year database and the
// file-transfer database) with their transactions, shared queries and statements, the
// event procedure and the services. Screens and lists use its components directly; the
// common library reaches them through IDatabaseSeams. One instance, DM, created by the
// program (and by tests); everything runs on the user-interface thread.
//
// Database names. Paths on this system are Linux paths: where the database name joins a
// folder and a file, they are joined with "/". The local form "folder/file" opens the
// file with the embedded engine in this process; the server form
// "host/port:folder/file" (port FbPort) goes through the Firebird server on that host.
// Stand-alone connections (bratSA) use the local form; client/server and server-based
// connections (bratCS, bratSBC) use the server form for every host, 127.0.0.1 included:
// a file that the server may hold open must never be opened by the embedded engine as
// well (the engine refuses the second opener), so "127.0.0.1" reaches the server through
// loopback TCP, as the drop of a data database always did.

// The form-close timer: a timer with the window it closes in its Tag (none when null). The
// window is reached through its close() slot, so that the data module needs no widget.
class TFormCloseTimer : public QTimer {
public:
    QPointer<QObject> Tag;
};

class TDM : public IDatabaseSeams, public IAccFileTests, public IDamageCheck, public ISystemDBVersion {
public:
    TDM();
    ~TDM() override;
    TDM(const TDM&) = delete;
    TDM& operator=(const TDM&) = delete;

    // --- Components -------------------------------------------------------------
    fb::Database IBDatabaseDEF; // the system database
    fb::Database IBDatabaseDAT; // the selected data set's database
    fb::Database IBDatabaseZEN; // the previous-year database
    fb::Database IBFileMan;     // the file-transfer database "vsfileman.fdb"

    fb::Transaction IBTransactionDEF;        // read_committed, rec_version, nowait
    fb::Transaction IBTransactionDAT;        // read_committed, rec_version, nowait
    fb::Transaction IBTransactionDATSS;      // concurrency, nowait
    fb::Transaction IBTransactionDATStable;  // write, consistency
    fb::Transaction IBTransactionDAT_Thread; // read_committed, rec_version, nowait
    fb::Transaction IBTransactionZEN;        // read_committed, rec_version, nowait
    fb::Transaction IBTransactionZENStable;  // write, consistency
    fb::Transaction IBTransFileMan;          // read_committed, rec_version, nowait

    fb::Query IBQSysDefGet, IBQSysDefPut, QueryDef; // system database
    fb::Query IBQACC1, IBQACC2, IBQACC3;            // data set's database
    fb::Query IBQueryFileMan;                       // file-transfer database
    fb::Sql IBSQL1;                                 // previous-year database; parameter check off
    fb::Sql IBSQLDEF;                               // system database
    fb::Sql IBSQLFileMan;                           // file-transfer database
    // "SP_SETEVENT" of the system database: inputs EVENTNO, OPCODE, TXT.
    fb::StoredProc IBStoredProcPUTEVENT;

    // The backup, restore, validation and server-properties services; each operation
    // attaches the one it uses.
    fb::ServiceManager IBBackupService1, IBRestoreService1, IBServerProperties1, IBValidationService1;

    // The input lengths of the grids' code editors, which follow the open data set
    // (setCodeEditorLengths): the screens' edit repository takes them from here, as it
    // takes the era names from GengoChoiceItems. The grids' pictures, styles and editors
    // are the screens' (ui/kit/GridResources.h).
    struct TCodeEditorLengths {
        int Branch = 2;
        int Department = 4;
        int Account = 4;
        int SubAccount = 4;
        int Voucher = 6;
    };
    TCodeEditorLengths CodeEditorLengths;

    // The form-close and screen-start timers: disabled, 100 ms; their events run
    // TimerFormCloseTimer and TimerSyoriKidouTimer.
    TFormCloseTimer TimerFormClose;
    QTimer TimerSyoriKidou;
    // The pending screen start of TimerSyoriKidou.
    QString FSyoriID;
    int FSyoriFormStyle = 0;
    QString FSyoriOption;

    // --- Connections --------------------------------------------------------------
    // An empty host name stands for SystemDef.SERVERNAME throughout.

    // Connects the system database (folder IBPATHDEF, file PrdDataDefFile). True at once
    // when it is connected (whatever the host). A server connection without a host name
    // gives false without a message. With AExceptOn a failure is reported and gives
    // false; without it the error reaches the caller.
    bool fnAccDefConnected(const QString& AHostName, bool AExceptOn);
    // Connects the file-transfer database "vsfileman.fdb" in IBPATHDEF; false without a
    // message when the file is missing or the connection fails.
    bool fnAccFileManConnected(const QString& AHostName);
    // Connects the data database of the data set in AIBPathDat (empty: IBPATHDAT), first
    // closing the data set connected before. A missing data file gives false without a
    // message and leaves the connected data set as it was. With AIniWrite the data set is
    // marked in use by the logged-on operator in its per-data ini (stand-alone only).
    // A database error is reported and, unless it is the file's I/O error, starts the
    // silent damage check.
    bool fnAccDatConnected(const QString& AHostName, const QString& AIBPathDat, bool AIniWrite);
    // Disconnects the data database; with AIniWrite marks the data set not in use
    // (stand-alone only), with ADataListUpdate (outside product mode 1) refreshes its
    // data-list row, the list name only with AReplace_AccDef1_ListName. Always true.
    bool fnAccDatDisConnected(const QString& AIBPathDat, bool AIniWrite, bool ADataListUpdate,
                              bool AReplace_AccDef1_ListName);
    // The same pair for the previous-year database; no default folder, no in-use mark.
    bool fnAccDatZenkiConnected(const QString& AHostName, const QString& AIBPathDat);
    bool fnAccDatZenkiDisConnected(const QString& AIBPathDat);
    // True when the database file of kind AKind (0 the system database, 1 a data
    // database) in the folder is attached by any connection the server (or, stand-alone,
    // this process's engine) has. The module's own connection of that kind is closed
    // for the test and opened again afterwards unless AKeepOpen.
    bool AccDatInConnection(int AKind, const QString& AHostName, const QString& AIBPathDat, bool AKeepOpen);
    // True when someone has the data database of the folder open: another program on this
    // machine (its engine holds the lock of the file; the lock is tried and given back at
    // once, nothing is opened and not a byte of the file changes) or, through the server,
    // another connection of any operator. This module's own data connection is closed
    // first when it is on that database (no ini, no list update), so that the caller may go
    // on to replace or remove the file. A folder without a database, or one that cannot be
    // opened for any other reason (a damaged file), answers false: nobody is working on it.
    bool fnAccDatInUse(const QString& AHostName, const QString& AIBPathDat);
    // Drops the data database in AIBPathDat.
    bool AccDatDropDatabase(const QString& AHostName, const QString& AIBPathDat);
    // Runs the event procedure; commits the system transaction also when it was already
    // active; errors roll it back and are dropped.
    void SETEVENT(int EVENTNO, int OPCODE, const QString& TXT);
    // Splits a UNC path "\\host\share\rest" into the host and "c:\bellora\sharedata\rest".
    bool GetConectionTcp(const QString& AUncPath, QString& ARemoteHostName, QString& ARemotePath);
    // Whether the database server answers on SERVERNAME, port FbPort (always true
    // stand-alone); a server that does not answer gives the reasons to check and false.
    bool IsFirebirdRunning();

    // --- Local-or-server file operations -------------------------------------------------
    // Each operation works on this machine's disk for bratSA and on the database server's
    // disk, through the system database's file procedures, for bratCS and bratSBC; any
    // other connection kind answers false. Server paths are as the server sees them.

    // One call of FILEOPERATION ("FEXIST", "FCOPY", "FDEL") or DIRECTORYTEST ("DEXIST",
    // "MKDIR", "RMDIR"); the mode in any letter case. True when the procedure answers
    // WBOOL = 1. Connects the system database on SERVERNAME when it is not connected (an
    // error of that connection reaches the caller) and disconnects it again afterwards.
    bool ServerFileOperation(const QString& AMode, const QString& AFilePath1, const QString& AFilePath2);
    // The same call, telling a "no" apart from a call that failed: empty when the server
    // could not be asked (the failure has been shown), else the procedure's answer.
    std::optional<bool> ServerFileAnswer(const QString& AMode, const QString& AFilePath1, const QString& AFilePath2);
    // The server's short name of a path (LONGTOSHORTFILENAME); empty for an empty path or
    // on failure.
    QString ServerLongToShortFileName(const QString& AFilePath1);
    bool AccDirectoryExists(const QString& AFilePath, TBrAppType AAppType);
    // Like AccDirectoryExists, but empty when the server could not be asked (DEXIST failed
    // and was shown): a caller that must not act on an unanswered check tells it apart.
    std::optional<bool> AccDirectoryFound(const QString& AFilePath, TBrAppType AAppType);
    // Creates the folder with every missing parent (true when it is there afterwards).
    bool AccMakeDirectory(const QString& AFilePath, TBrAppType AAppType);
    // AGomiBako sends a local folder or file to the trash.
    bool AccDeleteDirectory(const QString& AFilePath, TBrAppType AAppType, bool AGomiBako);
    bool AccFileExists(const QString& AFilePath, TBrAppType AAppType) override;
    bool AccDeleteFile(const QString& AFilePath, TBrAppType AAppType, bool AGomiBako);
    // Locally a rename that fails when the destination exists; on the server a copy and,
    // only when it succeeded, the deletion of the source (the answer is the deletion's).
    bool AccMoveFile(const QString& AMotoFilePath, const QString& ASakiFilePath, TBrAppType AAppType);
    // Copies a file to a file name (replacing a file there only once the copy is
    // complete) or, locally, a file or folder into an existing folder.
    bool AccCopyFile(const QString& AMotoFilePath, const QString& ASakiFilePath, TBrAppType AAppType);
    // The path unchanged, for every connection kind.
    QString AccLongToShortFileName(const QString& AFilePath, TBrAppType AAppType) override;
    // Puts the complete work file in the place of ATarget, replacing a file there in one
    // step (locally a rename; on the server a replacing copy, then the work file's
    // deletion); ATarget stays as it was when that fails.
    bool replaceWithWorkFile(const QString& AWork, const QString& ATarget, TBrAppType AAppType);

    // --- Backup, restore and validation ----------------------------------------------------
    // AProtocl: 3 the engine of this process on local files (no host), 0 the server
    // AServerName on port FbPort (TCP). ADataBaseName is the database file as that engine
    // or server sees it, AFile the backup file. Every service logs in as IBUSER/PASWORD.
    //
    // A backup or restore never leaves a half-written file under its real name: the file
    // is written under a work name in the same folder and takes the real name only when
    // it is complete (a failure keeps the file that was there). The work file of a
    // backup is the backup's name with the extension ".fb_", beside it on the disk that is
    // to hold the backup (ADirect, the temporary-file mode of the services, no longer
    // moves it beside the database: a data disk with less room than the backup would fail
    // it); that of a restore is the database's name with the extension ".fd_", beside the
    // database it replaces. A failed move names its reason. The work file takes the
    // real name through the file operations of the connection kind AppConType (for the
    // command-line tool: this machine's, or the server's when a host is named). A restore
    // never replaces a database that some connection still has open: it fails then and
    // keeps that file. A failure counts as one also when the service tells it only in an
    // output line ("ERROR:"), when a restore's output stops before its closing line, and
    // when the tool ends with an exit code other than 0.
    //
    // The command-line tool runs without a shell, its arguments as the backup and restore
    // lines give them ("-b -g -user U -y LOG DB FBK", "-rep -bu 4096 -p 16384 -user U
    // -FIX_FSS_METADATA UTF8 -FIX_FSS_DATA UTF8 -y LOG FBK DB"); the password goes in its
    // environment (ISC_PASSWORD), not on its command line; it gets no input.

    // Backup through the backup service. Errors are reported; the answer is false.
    bool BackupFDB(int AProtocl, const QString& AServerName, const QString& ADataBaseName, const QString& AFile,
                   bool ADirect);
    // Restore through the restore service: page size 16384, 4096 buffers, indexes
    // deactivated unless ARestoreIndex. A restored data database (its name holds
    // PrdDataFile) is connected and its OPINF emptied. Always ends with the data database
    // disconnected. Errors are reported; the answer is false.
    bool RestoreFDB(int AProtocl, const QString& AServerName, const QString& ADataBaseName, const QString& AFile,
                    bool ARestoreIndex);
    // The same through the command-line tool gbak for a database on another host (the
    // backup file is on this machine); the host "127.0.0.1" goes to the services with the
    // local protocol. The backup raises its failures (EDataError); the restore reports
    // them and answers false, and false at once when AFile is not on this machine.
    bool BackupFDB_GBak(int AProtocl, const QString& AServerName, const QString& ADataBaseName, const QString& AFile,
                        bool ADirect);
    bool RestoreFDB_GBak(int AProtocl, const QString& AServerName, const QString& ADataBaseName, const QString& AFile,
                         bool ARestoreIndex);
    // Why the last RestoreFDB or RestoreFDB_GBak failed, in the operator's words (a backup
    // cut short, a full disk, a damaged file); empty after one that succeeded.
    const QString& LastRestoreFailure() const { return FLastRestoreFailure; }
    // While set, a failed restore keeps its reason in LastRestoreFailure for its caller, which
    // tells it in its own message, instead of showing it in a box of its own.
    bool KeepRestoreFailure = false;
    // What a restore of a data set writes into the restored database besides emptying its
    // OPINF (the restore's own log lines): run while the database is still the restore's work
    // file, with the data connection on it, before the file takes the data set's name; its
    // argument is the work file. Unset, nothing more is written.
    std::function<void(const QString& AWorkFile)> RestoredWorkFileStep;
    // 1 sound, 0 damaged: full validation with checksums ignored. An open data database
    // is closed for the check and opened again afterwards. A validation that cannot run
    // (no file, no log-in) answers 1; nothing is shown.
    int ValidateFDB(int AProtocl, const QString& AServerName, const QString& ADataBaseName);
    // The database server's installation folder (logged in as the administrator); empty
    // after a reported failure.
    QString InstallFDB(int AProtocl, const QString& AServerName);
    // File copies of the open data set's database (IBPATHDAT/PrdDataFile) into the folder
    // ADestPath and back from ASourcePath; the data database is disconnected first and
    // stays so.
    bool BackupAccFDB(const QString& ADestPath);
    bool RestoreAccFDB(const QString& ASourcePath);
    // Empties OPINF of the data database; raises its errors. Always answers false.
    bool DeleteOpInf();

    // --- Era table, damage check, data password, cloud share, timers -------------------
    // GengoTable from GENGO, newest era first, or the built-in eras when GENGO gives no
    // row or cannot be read; the era choice list follows it. Never reports.
    void SetGengoRecord();
    // The items of the era choice list of the shared edit repository
    // (cxEditRepo_Combo_Gengo): the era signs, newest first; the repository takes them
    // from here.
    QStringList GengoChoiceItems;
    // The newest VERSION row into SystemDBVerMajor/Minor/Rev; unchanged on failure.
    void SetSystemDBVersion() override;
    // 1 when the data set in folder ADataName on AHostName is taken as sound: at once
    // unless AKyoseiCheck is 1 or DataHasonCheck is 1; otherwise the answer of the
    // program's data validation (ProgramSeams.h), or, when none is installed, after telling
    // the operator that the validation is not available.
    int ValidateFbDataBase(const QString& AHostName, const QString& ADataName, int ASilent, int AKyoseiCheck) override;
    // True when the open data set has no password or the operator typed it (three
    // tries). AHandle plays no part.
    bool IsDataPassword(int AHandle);
    // Whether AGiven (as typed: wide and trailing spaces trimmed) is the open data set's
    // password; true when it has none. The check of IsDataPassword without its prompt.
    static bool DataPasswordMatches(const QString& AGiven);
    // Whether cloud sharing is available: in general, and for one data set.
    bool IsCloudShare(bool ATolvaren_StartControl);
    bool IsCloudShare(const TACCINF& AACCINF, bool ATolvaren_StartControl);
    // Schedules the start of the registered screen AID through the program's launcher
    // (ProgramSeams.h) 100 ms later (nothing for an empty AID); a second call before then
    // replaces the first. Without a launcher the operator is told it is not available.
    void SetTimerSyoriKidou(const QString& AID, int AFormStyle, const QString& AOption);
    // The timers' events.
    void TimerFormCloseTimer();
    void TimerSyoriKidouTimer();

    // --- Data-folder identity --------------------------------------------------------------
    // The folder names after the piece "DATA" or "CB_DATA" of the path (spaces removed,
    // pieces cut at "\" and "/", compared without regard to case); empty when absent.
    void LocalPathToDataDirName(const QString& ALocalPath, QString& ADirName, QString& AChildDirName);
    // The data-list number and child number of a data folder: stand-alone from the folder
    // names, on a server from DATALIST (child 0); 0 when not found.
    void LocalPathToDataListRecNo(const QString& ALocalPath, int& ARec, int& AChildRec);

    // --- Journal checks, tax kinds, link-key renaming (DataModuleJournalChecks.cpp) ----
    // On the data queries and IBTransactionDAT (started when not active, committed when
    // started here). The tests answer false after an error (IsOpenLimitDialog_ConnectData
    // true) and show nothing. ASiwakeTable: 0 this year, 1 and 2 the previous years.
    // Whether year-end tax-exclusion entries exist (AType 1: in period 16 only).
    bool IsKimatuZeinukiSeiseiZumi(int AType, int ASiwakeTable);
    // The tax-inclusion kind of a total and of an output: AZeikbn.
    int GetSyuukeiZeikbn(int AZeikbn, int AType, int ASiwakeTable);
    int GetOutputZeikbn(int AZeikbn, int AType, int ASiwakeTable);
    // For the tax return: 1 in place of 0 when year-end tax-exclusion entries exist.
    int GetOutputZeikbn_TaxSinkokusyo(int AZeikbn, int AType, int ASiwakeTable);
    // Whether the sundry account (AccInf.SHOKUTI) keeps sub-accounts.
    bool IsSyokuchiHojoAri();
    // Whether transfer journal lines exist.
    bool IsFurikaeSiwake();
    // Whether approved valid lines exist; AJyoken, when given, is a further condition in
    // the journal view's column names.
    bool IsSyouninZumiSiwake(const QString& AJyoken);
    // False when, on a server connection with AType 1, another operator has the year
    // change or the carried-balance adjustment open in the data set.
    bool IsOpenLimitDialog_ConnectData(int AType);
    // Renames department AOLDBCODE to ANEWBCODE at the start of the daily-report link
    // keys (and wherever "old;" occurs in those keys). False after an error, which rolls
    // back what was started here.
    bool UpdateSiwakeNippouLinkKey(const QString& AOLDBCODE, const QString& ANEWBCODE);

    // --- Journal counts, journal deletion, balance warm-up (JournalCounts.cpp) ------------
    // Each commits an active IBTransactionDAT first and works in a new one.
    // Mode 1 deleted, 2 replaced, 3 valid entries; 4 valid lines outside the year (with a
    // branch: as other modes); 5 valid lines of an account and sub-account; any other mode
    // the highest entry number (0 when there is none). -1 after a reported failure.
    int fnGetSiwakeCount(int Mode, const QString& Scode, const QString& KCODE, const QString& HCODE);
    // Deletes the deleted (mode 1) or replaced (mode 2) entries of a branch, or every
    // line that is not valid of an account (and sub-account); valid lines never. A
    // failure is reported and rolled back.
    void pcSiwakeDEL(int Mode, const QString& Scode, const QString& KCODE, const QString& HCODE);
    // The number of balance rows of the operator's branch (SystemDef.OPSCODE); -1 after
    // a reported failure. The new transaction stays open when one was active at entry.
    int fnGetKamokuCount();
    // BUMEX of the branch, 1 when it has no row; the transaction is left open and errors
    // reach the caller.
    int fnGetBumEX(const QString& pSCODE);
    // Warms up the balance tables once per data set (AValue 1: the past balances too);
    // -1 marks the warm-up done and deletes the operator's input histories.
    void GetZandakaCash(int AValue);

    // --- Typed system and branch registries -------------------------------------------
    // SYSREG of the system database, per operator (the logged-on one when not named).
    QVariant funcGetSysReg(const QString& _Field, const QString& _TYPE, const QString& _Val, int AOPCODE);
    QVariant funcGetSysReg(const QString& _Field, const QString& _TYPE, const QString& _Val);
    void funcPutSysReg(const QString& _Field, const QString& _Type, const QVariant& _Val, int AOPCODE);
    void funcPutSysReg(const QString& _Field, const QString& _Type, const QVariant& _Val);
    // SISETREG of the data set's database, per branch; the write changes only existing items.
    QVariant fnGetSisetuItem(const QString& _SCODE, const QString& _GROUP, const QString& _Field, const QString& _Type,
                             const QVariant& _Val);
    void pcPutSisetuItem(const QString& _SCODE, const QString& _GROUP, const QString& _Field, const QString& _Type,
                         const QVariant& _Val);

    // --- System settings (SystemSettings.cpp) -------------------------------------------
    // Reads the logged-on operator's settings (SYSDEF, SYSREG, SYSTEMINI rows 10 and 20)
    // into SystemDef, creating his SYSDEF row and SYSREG defaults on his first log-on;
    // applies his font and grid colours; seeds USERCODE. Commits IBTransactionDEF on
    // success whether or not it started it; a failure is reported, rolls it back, false.
    bool fnGetSYSDEF();
    // Writes SystemDef back to the operator's SYSDEF row (committed at once) and his SYSREG
    // keys. A failure is reported and gives false.
    bool fnPutSysdef();
    // Writes only the dictionary columns DicNum1, DicNum2, DicSortType.
    bool fnPutSysdefJisyoField();
    // The operator's SSTR (also put into SystemDef.SSTR); empty without a row.
    QString fnGetMessage();
    // The logged-on operator's LOGONUSERLIST rows; his FORMRSIZE rows.
    void DeleteLogonInfo();
    void DeleteFormSizeInfo();

    // --- System information rows, relay-folder credentials, extra fields
    //     (SystemIni.cpp, RelayServerInfo.cpp, ExFields.cpp) ------------------------------
    // SYSTEMINI row ASysIni.Rec: read (zeros and empty text when missing) and written
    // (inserted or updated). Inside a caller's transaction errors reach the caller.
    bool GetSysIni(TSystemIniRec& ASysIni);
    bool SetSysIni(const TSystemIniRec& ASysIni);
    // Relay slot AIndex (0 to 5) of AccInf from relay number ARec of TUSIN_ID (left empty
    // when the data set has no such table), and back. Errors reach the caller.
    void SetRelayServerInfo(int ARec, int AIndex);
    void UpdateRelayServerInfo(int ARec, int AIndex);
    void UpdateRelayServerInfo(int ARec, const QString& AWeb_Holder, const QString& APassword);
    // XSTR of the data set's master row ACCDEF1 REC=1.
    void GetAccInfoXStrField(QString& AValue);
    void SetAccInfoXStrField(const QString& AValue);
    // Extra-field texts: lines "name=value" ended by CR LF, names without regard to case.
    static QString GetExField_Value(const QString& AExField, const QString& AKey);
    static void SetExField_Value(QString& AExField, const QString& AKey, const QString& AValue);
    static void DeleteExField_Key(QString& AExField, const QString& AKey);

    // --- Operator rights and branch permissions (OperatorRights.cpp) ------------------------
    // Whether the logged-on operator sees every branch: no data restriction, accountant,
    // or job level 9.
    bool IsDataAccessSeigenNasi();
    // Whether his job level may use the menu (JOBCONTROL2; a level without rows may use all).
    bool IsUseMenu(const QString& AMenuID, const QString& AOption);
    // True when his level has fewer than two of the menus 201 and 211 in JOBCONTROL.
    bool fnJobRestrict();
    // Whether he has a default branch with permits in the open data set (unrestricted: true).
    bool fnGetExistsOpeDefSisetu();
    // Sets his default and current branch, its business kind and colour; its name.
    QString GetOpeDefSisetu();
    // Whether operator AOPCODE may use every branch of the open data set.
    bool IsAuthSitenZentai(int AOPCODE);
    // One value of a branch's extra-field text: "COLOR" as an integer ($FFAF80 when missing
    // or not positive), any other key as text.
    static QVariant GetSitenExInfoValue(const QString& AKeyValueList, const QString& AKey);
    // Whether this program version handles the data kind and code kind.
    bool IsConnectDataType(int ADataType, int ACodeType, bool AMessageOut);
    // The name of a branch, or of the operator's default branch when the code is unknown.
    QString fnGetSisetumei(const QString& pSCODE);
    // --- The data set's basic information (AccInfoReader.cpp) ------------------------
    // Fills AccInf from the connected data set (the ACCDEF1 row, the typed settings, the
    // system accounts, periods, year arrays, counts, version and password), sets
    // DataAccessKbn, the balance engine's variant and tables, the tax-rate table and the
    // code editors' input lengths. True on success. A failure is reported here (database
    // errors to the reporter, others in the error dialog) and answers false; AccInf then
    // holds what was copied before the failure.
    bool fnGetAccInfo();
    // 1 "法人", 2 "個人", 3 "医療法人"; EDataError for any other kind.
    QString fnGetDataTypeName(int ADataType);
    // The code kind's name (empty for corporations and medical corporations); with AMerge
    // the data kind's name, "／" and the code kind's name when it has one. EDataError
    // for a combination the program does not handle.
    QString fnGetCodeTypeName(int ADataType, int ACodeType, bool AMerge);
    // brztDunholt for a medical corporation of code kind 1, else brztBasic; prepares the
    // balance engine's layout and fund-category tables for that variant. Without
    // arguments: DATATYPE and CODETYPE of AccInf.
    TBrZaimuDataType GetZaimuDataType(int ADataType, int ACodeType);
    TBrZaimuDataType GetZaimuDataType();
    // Name column AField (an identifier) of the statement line AKGroup of ACCTOTALNAME.
    QString fnGetAccTotalName(const QString& AKGroup, const QString& AField);
    bool fnPutAccTotalName(const QString& AKGroup, const QString& AField, const QString& AValue);
    // MB_JIGYOU of the branch; -1 when there is none or on failure.
    int fnGetJigyoukubun(const QString& pSCODE);
    // "%d.%d.%d" of ACCVERSION row 1; "0.0.0" when there is none or on failure.
    QString fnGetDataBaseVer();

    // --- Balance, structure and entry checks (DataModuleChangeChecks.cpp) ------------
    // Codes are texts; an empty code adds no condition. The catalogue tests' parameters
    // carry two leading underscores in the system's own names (__TableName); C++ reserves
    // such names, so they are written ATableName and so on.
    // The past-year balance of the periods before the start month (AccInf.KAISINO); a
    // KAISINO outside 1 to 13 raises rtl::RangeError.
    Currency fnKanendZan(const QString& pSCODE);
    bool fnSisetuKmk_KanendZan(const QString& pSCODE, const QString& pKCODE);
    // Whether the logged-on operator's branch keeps departments.
    bool fnBumonTest();
    // Catalogue tests; names are compared as stored (upper case).
    bool fnExistence_Table(const QString& ATableName);
    bool fnExistence_Field(const QString& ATableName, const QString& AFieldName);
    bool fnExistence_VIEW(const QString& AVIEWName);
    bool fnExistence_Procedure(const QString& AProcName);
    bool fnExistence_Trigger(const QString& ATriggerName);
    // Journal counts: valid entries (SISETUMST.SIWAKECOUNT), updated or deleted debit
    // lines, and their sum; a blank branch code means every branch. Errors are raised.
    int GetYukouSiwakeCount(const QString& ASCODE);
    int GetUpDelSiwakeCount(const QString& ASCODE);
    int GetSiwakeCount(const QString& ASCODE);
    int GetSiwakeCount(const QString& ASCODE, int& AYukouSiwake, int& AUpDelSiwake);
    // Year 0 as above; years 1 and 2 every line of KAKOSIWAKE1 / KAKOSIWAKE2; others 0.
    int GetSiwakeCount(int ANendo, const QString& ASCODE);
    // Entry tests: whether journal lines, monthly sums, past-year or opening balances, or
    // fixed assets exist for the codes given. ANendo outside 0 to 2 raises rtl::RangeError.
    bool GetSiwakeEntry(int ANendo, const QString& ASCODE, const QString& AKCODE, const QString& AHCODE,
                        const QString& ABCODE);
    bool GetTounendoSiwakeEntry(const QString& ASCODE, const QString& AKCODE, const QString& AHCODE,
                                const QString& ABCODE);
    bool GetTounendoZanEntry(const QString& ASCODE, const QString& AKCODE, const QString& AHCODE,
                             const QString& ABCODE);
    bool GetKanendoZanEntry(const QString& ASCODE, const QString& AKCODE, const QString& AHCODE, const QString& ABCODE);
    bool GetKaisiZanEntry(const QString& ASCODE, const QString& AKCODE, const QString& AHCODE, const QString& ABCODE);
    bool GetGenkaSyokyakuEntry(const QString& ASCODE, const QString& AKCODE);
    // The same per medical business kind AJigyo (1, 2, 4 or 8; any other value tests every
    // branch). Failures answer false silently.
    bool GetJigyobetuTounendoSiwakeEntry(int AJigyo, const QString& AKCODE, const QString& AHCODE,
                                         const QString& ABCODE);
    bool GetJigyobetuTounendoZanEntry(int AJigyo, const QString& AKCODE, const QString& AHCODE, const QString& ABCODE);
    bool GetJigyobetuKanendoZanEntry(int AJigyo, const QString& AKCODE, const QString& AHCODE, const QString& ABCODE);
    bool GetJigyobetuKaisiZanEntry(int AJigyo, const QString& AKCODE, const QString& AHCODE, const QString& ABCODE);
    bool GetJigyobetuGenkaSyokyakuEntry(int AJigyo, const QString& AKCODE);
    // The opening balance of the owner's capital in year ANendo (individuals only, else 0).
    Currency GetMotoirekinKaisizan(int ANendo, const QString& ASCODE, const QString& ABCODE);

    // --- Master snapshot, account codes, operator list, generators (MasterSnapshot.cpp) --
    // The journal counts, opening balances and master change times of the data set; 0.
    int GetNowMasterInfo(TSavedMasterInfoRec& ASavedMasterInfoRec);
    // 0 the same, 1 journal counts differ, 2 masters or opening balances differ.
    static int MasterInfoHikaku(const TSavedMasterInfoRec& AMasterInfoRecA, const TSavedMasterInfoRec& AMasterInfoRecB);
    // Internal and user code of the system account named AName (both empty when none).
    void SetSystemCode(const QString& AName, QString& AKCODE, QString& AUSERCODE);
    QString UserKcodeToKCode(const QString& AUKCode);
    QString KCodeToUserKcode(const QString& AKCode);
    // Operators of group AGroup from code 10: their codes into AOperatorList and the
    // display lines "code:name" as the answer (each line ended by CR LF); a non-empty
    // ATopItem adds an empty code and its own line first.
    QString GetOperatorList(QStringList& AOperatorList, int AGroup, const QString& ATopItem);
    // Generators of the data database, named by an identifier.
    void SetGeneratorValue(const QString& AGenName, int AValue);
    int GetGeneratorValue(const QString& AGenName);
    static void SendCommit(fb::Transaction& AIBTransaction);
    static void SendRollBack(fb::Transaction& AIBTransaction);

    // --- Audit lock, operator check and small look-ups (SmallLookups.cpp) -------------
    // Whether AHizuke is closed by the finished audit (AKessan not 0: a closing entry).
    bool IsKansaZumiHizuke(const QDate& AHizuke, int AKessan);
    // 1 for a read-only data set, else 0.
    int GetDataAccessKbn();
    // Checks operator AOPCODE (group x 10000 + code) and, unless APassword is 0, its
    // password; fills the operator fields of SystemDef (cleared first).
    bool IsOpCode(int AOPCODE, int APassword);
    // The database server's clock for client/server connections, else this machine's.
    QDateTime GetDBServerNow();
    QString HalvernDefaultHCode();
    QString HalvernDefaultBCode();
    bool IsGenkaKeisanBCODE(const QString& ABCODE);
    QString GetKamokuUseKbnHyoukimei(int AValue);
    int GetIryoHojin_JigyoKbn(const QString& AJigyomei);
    bool IsJimushoNamePrintItem(int AValue);
    QString GetShouhyouTitle(int AOutKbn);
    // One text per operator and key kept in STYLECOLOR between runs.
    QString ZenkaiKeyValue(int AOPCODE, const QString& AKey);
    void KeyValueHozon(int AOPCODE, const QString& AKey, const QString& AValue);

    // --- Database names -------------------------------------------------------------
    // The name of a connection by the rule above, for the current AppConType.
    static QString fnDatabaseName(const QString& AHostName, const QString& AFolder, const QString& AFile);
    // "host/port:folder/file" with FbPort.
    static QString fnServerDatabaseName(const QString& AHostName, const QString& AFolder, const QString& AFile);
    // "folder/file".
    static QString fnLocalDatabaseName(const QString& AFolder, const QString& AFile);
    // Whether the rule gives the server form: the connection kind is not stand-alone.
    static bool fnUsesServerForm();

    // --- IDatabaseSeams ---------------------------------------------------------------
    fb::Database& defDatabase() override { return IBDatabaseDEF; }
    fb::Transaction& defTransaction() override { return IBTransactionDEF; }
    fb::Database& datDatabase() override { return IBDatabaseDAT; }
    fb::Transaction& datTransaction() override { return IBTransactionDAT; }
    fb::Transaction& datSnapshotTransaction() override { return IBTransactionDATSS; }

    // The data set's summary as read through the present connection of IBDatabaseDAT, kept
    // so that its disconnect does not read it again: given back only while that connection
    // has written no record since it was read (a write, a reconnect or another data set
    // and it is read afresh).
    const TDataInfomationRec* keptDataSummary() const;
    void keepDataSummary(const TDataInfomationRec& ASummary);

    // A connection of the data set in AFolder as fnAccDatConnected makes it, not attached:
    // attached elsewhere (the export without screens attaches it in a thread of its own
    // while the operator is logged on) and offered with offerDataSetAttachment.
    std::unique_ptr<fb::Database> newDataSetConnection(const QString& AHostName, const QString& AFolder) const;
    // The next connect of the data set (fnAccDatConnected) takes AAttached's attachment,
    // instead of attaching again, when it was made as that connect would make it; otherwise
    // it is let go then (a failed or skipped connect too), or when the module ends.
    void offerDataSetAttachment(std::unique_ptr<fb::Database> AAttached);

private:
    struct TKeptDataSummary {
        quint64 AttachSerial = 0;
        QByteArray WriteStamp;
        TDataInfomationRec Summary;
    };
    std::optional<TKeptDataSummary> FKeptDataSummary;
    // The attachment offered to the next connect of the data set.
    std::unique_ptr<fb::Database> FOfferedDataSetAttachment;
    // The look-up of one key of the system registry (SYSREG), prepared once and kept while
    // the system database stays connected: a run reads dozens of keys in a row.
    fb::Query FSysRegLookUp;
    // The input lengths of the code editors for the open data set (read by fnGetAccInfo).
    void setCodeEditorLengths();
    // Dialect 3, the parameters cleared and set again (user, password, character set),
    // the name; connectAs then connects.
    static void configureConnection(fb::Database& db, const QString& name);
    static void connectAs(fb::Database& db, const QString& name);
    // The connect of a data or previous-year database: the file test, the connection,
    // then `afterConnect`; failures reported under `tag`.
    bool connectDataSet(fb::Database& db, const QString& tag, const QString& hostName, const QString& folder,
                        const std::function<void()>& afterConnect);
    // The file tests and the damage check of the connect: a test's double or the module's own.
    IAccFileTests& fileTests();
    IDamageCheck& damageChecker();
    // Local operations of the file-operation table.
    bool localCopyFile(const QString& ASource, const QString& ADest);
    bool localMoveFile(const QString& ASource, const QString& ADest);
    // Whether a connection other than this call's has the database open.
    bool databaseInUse(const QString& ADatabaseName);
    // Runs gbak with the arguments; raises EDataError with AStartFailed, or with
    // AFailed, the reason the file system gave for writing ATarget (when there is one) and
    // the log text (or the tool's own output when the log says nothing).
    void runBackupTool(const QStringList& AArguments, const QString& ALogFile, const QString& AStartFailed,
                       const QString& AFailed, const QString& ATarget);
    // A failed restore's reason: kept for LastRestoreFailure, shown unless the caller keeps it.
    void restoreFailed(const QString& AReason);
    // A restored data database made ready while it is still the restore's work file
    // (AWorkFile, connected as AWorkDatabase): OPINF emptied, then RestoredWorkFileStep;
    // raises their errors. The data database ends disconnected.
    void prepareRestoredWorkFile(const QString& AWorkDatabase, const QString& AWorkFile);

    QString FLastRestoreFailure;
};

// The one data module of the program; null until the program (or a test) creates it.
extern TDM* DM;

// The file name of the file-transfer database.
inline const QString FileManDatabaseFile = QStringLiteral("vsfileman.fdb");

// Tests: DM replaced by a new data module (the old one is freed with its connections),
// and FbPort taken from the environment variable VELMAR_FBSERVER_PORT (the port of the
// test server) when it is set, 3051 otherwise. This is the one place where tests change
// the server port; the program itself never calls it. Call it after resetProcessValues(),
// which puts FbPort back to 3051.
void resetDataModule();
