#pragma once

#include <QDateTime>
#include <QString>

#include <functional>
#include <vector>

// The personal-number store of a data set: the use flag, the management password and the
// personal number in the data set's typed settings (group "基本設定", keys "＃USE",
// "＃KEY", "＃VALUE"; the last two in the scrambled form of data/MyNumberScramble.h), and
// the log of everything done with them in MYNUMBER_LOG. Everything runs on the
// user-interface thread and works on the data module's data database (IBDatabaseDAT with
// IBTransactionDAT) under the system's transaction rule.
//
// The operations that name a data set (AHostName, ADataPath: the data folder plus the data
// file name) work on the data module's data database when it is connected to that very
// file; otherwise they connect the data set's folder on AHostName for the call and
// disconnect it at the end. A data file that does not exist for the connection kind in use,
// or a connection that fails, makes them do nothing.

// The kind of a personal number.
enum TBrMyNumber { brmnHojin = 0, brmnKojin = 1 }; // corporate (13 digits), individual (12)

// What a log line records (stored as an integer).
enum TBrLogState {
    brlsNone = 0,
    brlsAdd = 1,
    brlsUpdate = 2,
    brlsDelete = 3,
    brlsShow = 4,
    brlsPrint = 5,
    brlsHozon = 6,
    brlsFukugen = 7,
    brlsHozonDelMyNumber = 8,
    brlsInitPassword = 9,
    brlsUpdatePassword = 10,
};

// One log line; a null Hizuke stands for the time of insertion.
struct TMyNumberLogRec {
    QDateTime Hizuke;             // FHIZUKE
    QString SerialNo;             // FSERIAL
    QString OpCode;               // FOPCODE
    QString OpName;               // FOPNAME
    QString HostName;             // FHOST, at most 60 characters
    TBrLogState State = brlsNone; // FSTATE
    QString ProcName;             // FPROCNAME, at most 40 characters
    QString Comment;              // FCOMMENT, at most 100 characters
};
using TMyNumberLogList = std::vector<TMyNumberLogRec>;

class TMyNumberIO {
public:
    TMyNumberIO() = default;
    TMyNumberIO(const TMyNumberIO&) = delete;
    TMyNumberIO& operator=(const TMyNumberIO&) = delete;

    // The values last read by GetMyNumberInfo, in plain form.
    int MyNumberUseKbn() const { return FMyNumberUseKbn; }
    const QString& MyNumberPassword() const { return FMyNumberPassword; }
    const QString& MyNumber() const { return FMyNumber; }
    // The log lines last read by ExecuteLog.
    int ItemCount() const { return FItemCount; }
    const TMyNumberLogList& ItemList() const { return FItemList; }

    // Reads the use flag, password and number. With AMyNumberInfoClear "MYNUMBER_CLEAR"
    // (any letter case) they are then taken out of the data set and a log line of state
    // brlsDelete is written (process name ASenderName, or "アプリケーション"); that line
    // is kept for PasteMyNumber. For this call a host "127.0.0.1" counts as stand-alone in
    // the file test. False when the data set could not be opened or the reading (or the
    // clearing) failed; the failure has been reported and the data set is as it was.
    bool GetMyNumberInfo(const QString& AHostName, const QString& ADataPath, const QString& ASenderName,
                         const QString& AMyNumberInfoClear);
    // Puts the values last read back (only when the use flag read was 1) and deletes the
    // log line of the clearing read, which was only made for a backup.
    void PasteMyNumber(const QString& AHostName, const QString& ADataPath);
    // Takes the values out of the data set (only when the use flag read was 1); no log line.
    void DeleteMyNumber(const QString& AHostName, const QString& ADataPath);

    // A log record for the logged-on operator with the standard comment of AState.
    void InitLogRecord(TMyNumberLogRec& ARec, TBrLogState AState, const QString& AProcName);
    // Inserts the record into the connected data set's log (or the given data set's); a
    // null Hizuke becomes the time of insertion and stays in ARec. A collision on the key
    // is tried again with a fresh time stamp, four attempts in all; a line that cannot be
    // written is reported (database errors to the reporter under "TMyNumberIO.AddLog").
    void AddLog(TMyNumberLogRec& ARec);
    void AddLog(TMyNumberLogRec& ARec, const QString& AHostName, const QString& ADataPath);
    // Reads the company name and the whole log, oldest first (AHizukeOrder 1: newest first).
    void ExecuteLog(int AHizukeOrder);
    void ExecuteLog(const QString& AHostName, const QString& ADataPath);
    // Adds the lines of ItemList that the given data set's log lacks, only when that data
    // set has the company name read with the log.
    void MergeLog(const QString& AHostName, const QString& ADataPath);
    // Deletes every line of the connected data set's log; empties ItemList.
    void ClearLog();
    // A copy of line AIndex of ItemList; an empty record when there is none.
    TMyNumberLogRec GetItem(int AIndex) const;

    static bool CheckMyNumberDigit(TBrMyNumber AType, const QString& AMyNumber);
    // "-" grouped, "" stripped of "-", "*" masked; anything else unchanged.
    static QString FormatMyNumber(const QString& AValue, const QString& AFormatType);

    // The clock of the log's time stamps; tests replace it (an empty one is the real clock).
    static void setClock(std::function<QDateTime()> AClock);

private:
    bool addLogOnce(TMyNumberLogRec& ARec, bool& ACollided, bool ALastAttempt);
    void readLog(int AHizukeOrder);

    int FMyNumberUseKbn = 0;
    QString FMyNumberPassword;
    QString FMyNumber;
    int FItemCount = 0;
    TMyNumberLogList FItemList;
    QString FLogShougou; // the company name read with the log
    bool FLogShougouRead = false;
    TMyNumberLogRec FClearLog; // the line written by the last clearing read
};

// The management-password prompt: true when the logged-on operator may go on (a
// non-administrator at once; an administrator after entering the stored password APassword
// within three tries; never when no password is stored).
bool confirmMyNumberPassword(const QString& APassword);
