#pragma once

// A data set's information with its per-data ini, check-out and check-in, and its error.

#include "common/Enumerations.h"
#include "common/Message2.h"
#include "data/DataError.h"
#include "data/DataInfomationRec.h"
#include "data/DataModuleSteps.h"
#include "data/ProductVersions.h"
#include "platform/Error.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>
#include <stdexcept>

class TDM;

// Whether a check-in may write into a shared folder (TDataInfomation::CheckUpLoad): Ok, or
// why not: the local folder is gone; the shared folder is not there (a share that is not
// mounted); the shared copy is not marked taken by this operator on this computer (free,
// taken by someone else, or another share in its place); another program has the local or
// the shared database open.
enum class TKyoyuSendCheck { Ok, LocalMissing, ShareGone, NotHeld, LocalInUse, SharedInUse };

// The data-set information object: for one data folder, who is using the data set and
// what it holds. A stand-alone installation (AppType bratSA) keeps this in the per-data
// ini beside the data file (the data file's name with the extension ".ini"; UTF-16LE with
// a byte-order mark; sections DATASTS and DATAINFO); a client/server or server-based one
// reads the locks from the data lists of the system database and everything else from the
// data set itself, and takes the in-use state from the server's attachments. The object
// also checks a data set out of a shared folder and back in, refreshes a data set's list
// name and lock flags, and answers the operator's right to a data set and its password.
//
// Every operation opens what it needs and closes it again; the data sets are connected
// through DM's data database (which must exist), so an operation that connects one first
// closes the data set that was connected there. Host names are as DM expects them; the
// logged-on operator and the server name come from SystemDef. The ini operations have no
// error handling of their own: an ini that cannot be written raises platform::OsError
// naming it, and the file keeps its former content (it is always written whole through a
// temporary file). User-interface thread only.
class TDataInfomation : public IDataInfomation {
public:
    // AppType bratSA; the product-version list filled in ascending order.
    TDataInfomation();
    ~TDataInfomation() override;
    TDataInfomation(const TDataInfomation&) = delete;
    TDataInfomation& operator=(const TDataInfomation&) = delete;

    // The object's own record: WriteIniFile copies the record it writes into it, the
    // share operations read into it.
    TDataInfomationRec DataInfoRec;

    // Defaults: status not in use, not checked out, cloud sharing off, 0, empty.
    static void InitRecord(TDataInfomationRec& ADataInfoRec);

    // The data set's information for the connection kind AppType: 1 read (stand-alone:
    // from the ini, with the defaults where it is missing; server: from the data set), 0
    // nothing there (stand-alone: neither data file nor ini; server: a lock row of the
    // data list, whose values the record then holds, or no data file). The second form
    // reads on SystemDef.SERVERNAME.
    int ReadIniFile(const QString& AHostName, const QString& ADataPath, TDataInfomationRec& ADataInfoRec);
    int ReadIniFile(const QString& ADataPath, TDataInfomationRec& ADataInfoRec);
    // The information of the data set connected as the data database (connecting the
    // data set of SystemDef.IBPATHDAT when none is); 1 on success, 0 after a reported
    // failure. A dynamic-SQL error of the database reaches the caller unreported.
    int GetDataInfoRec(TDataInfomationRec& ADataInfoRec) override;
    // The same for the data set in ADataPath, connected for the call and disconnected
    // again; 0 when its data file is missing or it cannot be connected.
    int GetDataInfoRec(const QString& ADataPath, TDataInfomationRec& ADataInfoRec);

    // With a non-empty AName: stores it, cut to 40 characters and trimmed of half- and
    // full-width spaces, as the data set's list name and gives the stored form back in
    // AName; with an empty AName: gives back the stored list name, cut and trimmed.
    void UpdateDataListName(const QString& AHostName, const QString& ADataPath, QString& AName);
    // Stores the record's list name (the stored one when blank; cut and trimmed), update
    // lock and read-only flag in the data set; the record takes the list name as stored
    // and the data set's version.
    void UpdateDataInfomation(const QString& AHostName, const QString& ADataPath, PDataInfomationRec ADataInfoRec);

    // Stand-alone only, and only for a non-empty folder (otherwise nothing happens):
    // Full write of section ASection ("DATASTS", "DATAINFO"; both when empty).
    void WriteIniFile(const QString& ADataPath, const QString& ASection,
                      const TDataInfomationRec& ADataInfomationRec) override;
    // STATUS, with OPCODE and OPERATOR of the logged-on operator (deleted for brdsNone).
    void WriteIniFileDataStatus(const QString& ADataPath, TBrDataStatus AStatus) override;
    // SHARE_STATUS, with SHARE_OPCODE and SHARE_OPERATOR (deleted for brksNone).
    void WriteIniFileKyoyuDataStatus(const QString& ADataPath, TBrKyoyuStatus AStatus);
    // One key written as text, or deleted with ADelete; the file is saved at once.
    void WriteIniValue(const QString& ADataPath, const QString& ASection, const QString& AKey, const QVariant& AValue,
                       bool ADelete);
    // One key's text; empty when missing, and always for client/server.
    QVariant ReadIniValue(const QString& ADataPath, const QString& ASection, const QString& AKey);
    // Reads the source's information (on SystemDef.SERVERNAME) and, when that answers 1,
    // writes section ASection (both when empty) of the target's ini from it. The answer
    // is the read's.
    int CopyIniFile(const QString& AMotoDataPath, const QString& ASakiDataPath, const QString& ASection);
    // "DATASTS": the status section rewritten with the defaults. "DATAINFO": the summary
    // refreshed from the data set (nothing is written when it cannot be connected).
    // Empty: a local data set is connected and disconnected with the ini marks, which
    // writes both sections afresh (status brdsNone); a folder on a mapped network drive or
    // without its data file is left alone (ReadIniFile refreshes a network data set that
    // has no ini).
    void InitIniFile(const QString& ADataPath, const QString& ASection);

    // Check-out: marks the shared copy taken (by the operator, on this computer), copies
    // the data set into the local folder, whose ini arrives marked taken, and frees the
    // shared copy's status. 1 copied; 0 nothing done or the copy failed (the local copy is
    // then untouched and the shared ini as it was), also when another program has the local
    // database open; -1 damaged, or taken by another operator or computer (the files are
    // then copied for reading, the local copy not marked taken). A shared copy taken by this
    // operator on this computer (a transfer cut short) is taken again. Asking the operator
    // before a local copy he holds is replaced is the caller's part. Unless ASilent is 1, a
    // failure of its own raises EDataError or shows a message.
    int DataDownLoad(const QString& AKyoyuPath, const QString& ALocalPath, int ASilent);
    // Check-in: CheckUpLoad, SendFiles, MarkLocalReturned, MarkSharedReturned. 1 sent, 0 not
    // (both copies are then as they were, taken); a refusal is shown unless ASilent is 1.
    int DataUpLoad(const QString& AKyoyuPath, const QString& ALocalPath, int ASilent);
    // The steps of a check-in, for callers that send a data set with its children:
    // - whether the local copy may be written into the shared folder (AMayMakeFolder: a
    //   missing shared folder is made when its parent is there, for a new child); the shared
    //   ini's record is left in DataInfoRec (the holder of a refused one);
    TKyoyuSendCheck CheckUpLoad(const QString& AKyoyuPath, const QString& ALocalPath, bool AMayMakeFolder);
    // - the operator's text for a refusal (empty for Ok);
    static QString KyoyuSendRefusal(TKyoyuSendCheck ACheck);
    // - the local files written into the shared folder, all or nothing, the shared copy
    //   still marked taken afterwards; false after a failure that has been shown (the shared
    //   folder is then as it was);
    bool SendFiles(const QString& AKyoyuPath, const QString& ALocalPath, bool AMayMakeFolder);
    // - the local copy marked returned, then (after the caller's own marks) the shared one.
    //   Raise platform::OsError when an ini cannot be written.
    void MarkLocalReturned(const QString& ALocalPath);
    void MarkSharedReturned(const QString& AKyoyuPath);
    // The status (with the logged-on operator) and the check-out state (with the operator
    // and this computer) of the ini file AIniFile (stored or local form) written in one save;
    // either may be left as it is. Raises platform::OsError.
    static void WriteIniMarks(const QString& AIniFile, std::optional<TBrDataStatus> AStatus,
                              std::optional<TBrKyoyuStatus> AShare);
    // The status of the data folder ADataPath's ini set free (brdsNone) when it is AStale: an
    // operation that was cut short and has been made whole since. True when it was reset.
    static bool FreeStaleStatus(const QString& ADataPath, TBrDataStatus AStale);
    // The temporary files an ini write of the data folder ADataPath left when it was cut
    // short (no program on this computer still writes them) removed.
    static void ClearIniTemporaries(const QString& ADataPath);
    // Whether the shared copy whose ini record is AShared is taken by the logged-on operator
    // on this computer (a mark without a computer counts as his).
    bool IsKyoyuHeldHere(const QString& AKyoyuPath, const TDataInfomationRec& AShared);
    // Reads the shared data set's information into DataInfoRec; writes the check-out
    // state AKyoyuStatus (brksExec or brksNone) when it differs from the stored one and
    // answers 1, else 0.
    int SetKyouyuState(const QString& AKyoyuPath, TBrKyoyuStatus AKyoyuStatus);
    // Reads the information into DataInfoRec and answers its check-out state.
    TBrKyoyuStatus GetKyouyuState(const QString& AKyoyuPath);

    // Whether the logged-on operator may use the data set: every branch of it must be
    // permitted to him, unless he is unrestricted or the data file is missing. A refusal
    // is told to him; any failure answers false.
    bool IsDataSiyouKengen(const QString& ADataPath);
    // Whether the operator knows the data set's password (asked in a dialog when it has
    // one); true at once when the data file is missing. AHandle plays no part.
    bool IsDataPasswordAuth(int AHandle, const QString& ADataPath);

    // The product label of a data version: the label of the first product version
    // "AMajor.AMinor", else that text itself.
    QString GetSeihinText(int AMajor, int AMinor) const;

private:
    bool iniWritable(const QString& ADataPath) const;
    int readStandAlone(const QString& AHostName, const QString& ADataPath, TDataInfomationRec& ARec);
    int readServer(const QString& AHostName, const QString& ADataPath, TDataInfomationRec& ARec);
    bool readDataList(const QString& ADataPath, TDataInfomationRec& ARec);
    // The extended message box of the information kind with two lines.
    void showInformation(const QString& ALine1, const QString& ALine2);

    static TDM& requireDM();
    // The data file of the folder, and the pattern of every file named like it.
    static QString dataFileName(const QString& ADataPath);
    static QString dataFilePattern(const QString& ADataPath);
    // Tests on this machine's file system.
    static bool localFileExists(const QString& APath);
    static bool localFolderExists(const QString& APath);
    // Whether the folder lies on a network drive (its universal name differs from it).
    static bool onMappedNetworkDrive(const QString& APath);
    // The data module's file test for the connection kind (a test's double when installed).
    static bool accFileExists(const QString& AFilePath, TBrAppType AAppType);
    // The files of the data set (every file named like the data file but the work files
    // of an interrupted backup or restore) copied into ADest, all or nothing (a failure,
    // shown with its reason, leaves ADest as it was). ADest is made only with AMakeDest.
    // AStagedIni gets the local path of the ini's copy before it takes the ini's place.
    static bool copyDataFiles(const QString& ASource, const QString& ADest, bool AMakeDest,
                              const std::function<void(const QString&)>& AStagedIni);
    // The per-data ini's bytes before a copy, and put back after one that failed (removed
    // when there was none).
    static std::optional<QByteArray> iniSnapshot(const QString& ADataPath);
    static void restoreIni(const QString& ADataPath, const std::optional<QByteArray>& ABefore);

    TSeihinVersionList FSeihinVersionList;
    TMessage2InfoRec FMessageInfo;
};

// The per-data ini of the data folder: the data file name (PrdDataFile) with the
// extension ".ini".
QString fnDataIniFileName(const QString& ADataPath);

// Whether a file of a data folder is a work file (its extension ends in "_": ".fb_" of a
// backup, ".fd_" of a restore, ".wk_" of a trailer cut) that an operation cut short left
// behind, and so no part of the data set.
bool fnIsDataSetWorkFile(const QString& AFileName);

// Installs TDataInfomation as the data module's data-set information (the program does
// this at start-up; tests that want the real object do it too).
void installDataInfomation();
