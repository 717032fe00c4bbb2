#pragma once

#include "common/DataModuleLinks.h"
#include "common/RowRecords.h"
#include "platform/firebird/Database.h"
#include "platform/firebird/Services.h"
#include "platform/firebird/Statement.h"
#include "platform/firebird/StoredProc.h"
#include "platform/firebird/Transaction.h"

#include <QString>
#include <QTimer>
#include <QVariant>

#include <functional>

// The data module: the one owner of the system's four database connections (the system
// database, the selected data set's database, the previous-year database and the
// file-transfer database) with their transactions, shared queries and statements, the
// event procedure and the services. Screens and lists use its components directly; the
// common library reaches them through IDataModuleLinks. One instance, DM, created by the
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
class TDM : public IDataModuleLinks {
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
    fb::Sql IBSQL1;       // previous-year database; parameter check off
    fb::Sql IBSQLDEF;     // system database
    fb::Sql IBSQLFileMan; // file-transfer database
    // "SP_SETEVENT" of the system database: inputs EVENTNO, OPCODE, TXT.
    fb::StoredProc IBStoredProcPUTEVENT;

    // The backup, restore, validation and server-properties services; each operation
    // attaches the one it uses.
    fb::ServiceManager IBBackupService1, IBRestoreService1, IBServerProperties1, IBValidationService1;

    // The form-close and screen-start timers: disabled, 100 ms.
    QTimer TimerFormClose, TimerSyoriKidou;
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

    // --- Database names -------------------------------------------------------------
    // The name of a connection by the rule above, for the current AppConType.
    static QString fnDatabaseName(const QString& AHostName, const QString& AFolder, const QString& AFile);
    // "host/port:folder/file" with FbPort.
    static QString fnServerDatabaseName(const QString& AHostName, const QString& AFolder, const QString& AFile);
    // "folder/file".
    static QString fnLocalDatabaseName(const QString& AFolder, const QString& AFile);
    // Whether the rule gives the server form: the connection kind is not stand-alone.
    static bool fnUsesServerForm();

    // --- IDataModuleLinks ---------------------------------------------------------------
    fb::Database& defDatabase() override { return IBDatabaseDEF; }
    fb::Transaction& defTransaction() override { return IBTransactionDEF; }
    fb::Database& datDatabase() override { return IBDatabaseDAT; }
    fb::Transaction& datTransaction() override { return IBTransactionDAT; }
    fb::Transaction& datSnapshotTransaction() override { return IBTransactionDATSS; }

private:
    // Dialect 3, the parameters cleared and set again (user, password, character set),
    // the name, then connect.
    static void connectAs(fb::Database& db, const QString& name);
    // The connect of a data or previous-year database: the file test, the connection,
    // then `afterConnect`; failures reported under `tag`.
    bool connectDataSet(fb::Database& db, const QString& tag, const QString& hostName, const QString& folder,
                        const std::function<void()>& afterConnect);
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
