#pragma once

#include "common/Enumerations.h"
#include "data/DataInfomationRec.h"
#include "data/DataListRec.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

namespace fb {
class Sql;
class Transaction;
} // namespace fb

// Which lists a data-list controller works on: the local data lists (DATALIST,
// DATALIST_EX, CHILD_DATALIST) or the lists of a shared drive (SERVERDATALIST,
// CHILD_SERVERDATALIST).
enum TBrDataListMode : std::uint8_t { brdlDataList, brdlKyoyuList };

// Order of a listed data list.
enum TBrSortField : std::uint8_t {
    brsfCustom,  // the caller's own ORDER BY line
    brsfRec,     // area number
    brsfName,    // list name
    brsfNendo,   // fiscal year
    brsfKikan,   // first day of the fiscal year
    brsfPath,    // data folder
    brsfDataVer, // data version
    brsfDataCode // data code
};

// Which rows Execute lists: every area, the areas holding a data set, or the empty ones.
enum TBrSelectType : std::uint8_t { brstAll, brstData, brstNonData };

// Where the list of a shared drive comes from: the system database, or its folders.
enum TBrKyoyuReadMode : std::uint8_t { brrmDataBase, brrmDir };

// The name shown for a data set's status (TBrDataStatus as a number): "－" for 0 and 1,
// "使用中", "データロック中", … "破損" for 2 to 10, "状態不明" for any other value.
void GetDataStatusName(int AStatus, QString& AName);

// The data-list controller: the one object through which the data-list rows of the system
// database are read and written: the local lists of the operator's group (a data place
// above 0 uses DATALIST_EX, for the server connection kinds only), the child rows of
// consolidated data sets (stand-alone only), the lists of the data sets on a shared drive,
// and the shared copies of those data sets (received into a local data area and sent back).
//
// Every statement runs on the system database of DM (which must exist) in its default
// transaction IBTransactionDEF: an operation starts it only when it is not active and ends
// only what it started; the main-list writers end a successful write in a caller's open
// transaction with a commit that keeps it open (commit-retaining). Operations that take
// AErrorTrap report a failure themselves and return normally when it is set (database
// errors to the database-error reporter with the tag "TDataSentakuListCtl.<operation>"),
// and hand the exception to the caller after the transaction has been handled when not.
//
// Paths keep the form the system stores them in (a shared path "X:\share\sv0001", a local
// one as this machine names it) and are joined with the delimiter of their own form ("\"
// for drive-letter paths, "/" for this machine's). User-interface thread only.
class TDataSentakuListCtl {
public:
    // AppType bratSA, local lists, every row, no filters, data place 0 ("DATALIST"); the
    // CLOUD and READ_ONLY columns are used when the system database's version
    // (SystemDef.SystemDBVer*) is at least 11.0.1 and 12.0.0.
    TDataSentakuListCtl();
    ~TDataSentakuListCtl();
    TDataSentakuListCtl(const TDataSentakuListCtl&) = delete;
    TDataSentakuListCtl& operator=(const TDataSentakuListCtl&) = delete;

    // --- Properties ------------------------------------------------------------------------
    TBrAppType AppType() const { return FAppType; }
    void SetAppType(TBrAppType AValue) { FAppType = AValue; }
    TBrDataListMode DataListMode() const { return FDataListMode; }
    void SetDataListMode(TBrDataListMode AValue) { FDataListMode = AValue; }
    TBrSelectType SelectType() const { return FSelectType; }
    void SetSelectType(TBrSelectType AValue) { FSelectType = AValue; }
    int SelectNendo() const { return FSelectNendo; }
    void SetSelectNendo(int AValue) { FSelectNendo = AValue; }
    const QString& SelectShogo() const { return FSelectShogo; }
    void SetSelectShogo(const QString& AValue) { FSelectShogo = AValue; }
    int DataPlaceRec() const { return FDataPlaceRec; }
    // Stores 0 unless AppType is bratCS or bratSBC (set AppType first); the list table is
    // "DATALIST_EX" for a stored value above 0, else "DATALIST".
    void SetDataPlaceRec(int AValue);
    const QString& DataListTableNM() const { return FDataListTableNM; }
    bool DB_V1101_CloudShare() const { return FDB_V1101_CloudShare; }
    bool DB_V1200_ReadOnly() const { return FDB_V1200_ReadOnly; }

    int ItemCount() const { return FItemCount; }
    const TDataSentakuRecArray& ItemList() const { return FItemList; }
    int ItemChildCount() const { return FItemChildCount; }
    const TDataListArray& ItemChildList() const { return FItemChildList; }

    // Both lists emptied.
    void Clear();

    // --- Rows ------------------------------------------------------------------------------
    // A row reset for the data folder ADataPath (numbers 0, fiscal year 1, texts and dates
    // empty, the operator's group; the local path is the folder without its trailing
    // delimiter). Children of a TDataSentakuRec are not touched.
    void InitDataListRecord(TDataListRec& AData, const QString& ADataPath) const;
    // The descriptive fields of a row rebuilt from a data set's information (its per-data
    // ini); the row keeps its number, child number, folder, network flag and received-copy
    // mark unless the information says this operator holds the shared copy.
    void DataInfoRecToDataListRec(const TDataInfomationRec& AInfoRec, TDataListRec& AData) const;

    // --- Local lists -----------------------------------------------------------------------
    // Lists the operator's areas of the current data place into ItemList (named ones, then
    // for the sort fields brsfName to brsfDataCode the empty ones by area number), every
    // child row into ItemChildList and under its parent. AKyoyuNozoku 1 leaves out areas
    // that hold a received shared copy (stand-alone only). Failures are reported; the rows
    // read so far stay.
    void Execute(int AKyoyuNozoku, TBrSortField ASortField, TBrSortType ASortType, const QString& AOrderText);
    // A copy of row AIndex; outside the list AResult stays as it was.
    void GetItem(int AIndex, TDataSentakuRec& AResult) const;
    void GetItemChild(int AIndex, TDataListRec& AResult) const;
    // The local path of row ARow of ItemList (std::out_of_range outside the list).
    QString GetListItemLocalPath(int ARow) const;

    // Reads one row by its number (brrkRec: Rec, and RowNo for a child) or by its folder
    // (brrkPath: DataPath; a local copy's folder is turned into its shared folder first).
    // The consolidation kind of AData chooses the main list or the child list. No row:
    // AData stays as it was.
    void GetDataListRecord(TBrReadKey AReadKey, TDataListRec& AData, bool AErrorTrap);
    // Client/server only (stand-alone: true without writing): a new area numbered after
    // the greatest of the group. False for an empty folder.
    bool InsertDataListRecord(TDataListRec& AData, bool AErrorTrap);
    // Writes the row (a child row goes to UpdateDataListChildRecord); for the server kinds
    // only while the area still holds the same folder. A row of a shared data set is
    // mirrored into the shared list. False for area 0 or an empty folder.
    bool UpdateDataListRecord(const TDataListRec& AData, int AKyoyuDataNameUpdate, bool AErrorTrap);
    // Deletes an added area (above the fixed area count) of the folder and the area's
    // children; a stand-alone child row is deleted alone.
    bool DeleteDataListRecord(const TDataListRec& AData, bool AErrorTrap);
    // The row of ACopyMotoPath copied onto the row of ACopySakiPath (which keeps its
    // number, folder and flags); the received-copy mark becomes AKyoyu.
    bool CopyDataListRecord(const QString& ACopyMotoPath, const QString& ACopySakiPath, int AKyoyu);
    // Server kinds: the added areas renumbered consecutively after the fixed ones.
    void RestoreDataRecNo();
    // The greatest area number of the group plus AInc (AInc for an empty list).
    int GetRecMax(int AInc);
    // The area number of a folder (exact comparison); 0 when there is none.
    int GetRecNo(const QString& ADataPath);
    bool IsExistDataPath(const QString& APath);
    // True when no data set has been registered under a name yet.
    bool IsDataListNameMitouroku();

    // --- Child lists -----------------------------------------------------------------------
    // The children of a consolidated data set (kind 1 or 2) in order of their folders;
    // other kinds get none. Stand-alone local lists only; otherwise ASelData is unchanged.
    void GetDataListChildRecord(TDataSentakuRec& ASelData, bool AErrorTrap);
    // Inserts or updates a child row (stand-alone only; true for the other kinds).
    bool UpdateDataListChildRecord(const TDataListRec& AData, int AKyoyuDataNameUpdate, bool AErrorTrap);
    // Deletes a child row, or every child of a main row (stand-alone only).
    bool DeleteDataListChildRecord(const TDataListRec& AData, bool AErrorTrap);
    // The number of rows of ItemChildList under the area ARec.
    int GetGassanChildCount(int ARec) const;
    // Each child's shown name becomes its number ("01 " …) and its list name.
    static void SetChildData_DisplayDataListName(PDataSentakuRec AData);
    // Child ACIndex removed (the last one for an index beyond it); std::out_of_range for a
    // negative index.
    static void DeleteChildData(PDataSentakuRec AData, int ACIndex);
    // The sub-folders (full paths) of the main row's data folder / local folder.
    static void DirChildDataList(PDataSentakuRec AData, QStringList& ADirList);
    static void DirChildDataList_Local(PDataSentakuRec AData, QStringList& ADirList);

    // --- Shared lists ----------------------------------------------------------------------
    // Shared-list mode only: the data sets of the shared folder AKyoyuPath read from the
    // lists of its drive (brrmDataBase), or the drive's lists emptied and the rows made from
    // the folders (brrmDir; the caller then writes each row). Failures are reported.
    void ServerExecute(TBrKyoyuReadMode AReadMode, const QString& AKyoyuPath, TBrSortField ASortField,
                       TBrSortType ASortType, const QString& AOrderText);
    // Writes the shared row of a data set (NetDrive 1) while its folder exists; Rec becomes
    // the shared row's number. A child row goes to UpdateServerDataListChildRecord. The
    // lock state is copied to the local areas holding the data set.
    bool UpdateServerDataListRecord(TDataListRec& AData, int AKyoyuDataNameUpdate, bool AErrorTrap);
    bool UpdateServerDataListChildRecord(TDataListRec& AData, int AKyoyuDataNameUpdate, bool AErrorTrap);
    bool DeleteServerDataListChildRecord(const TDataListRec& AData, bool AErrorTrap);
    // The next free shared folder name "sv%.4d" under APath ("sv0001" on any failure).
    QString GetServerMaxDirName(const QString& APath, int AInc);

    // --- Shared copies ---------------------------------------------------------------------
    // Receives the shared data set (and a consolidated set's children) into its local folder
    // and marks it taken: 1 received; 0 not received (nothing is taken); -1 refused (damaged,
    // or taken by another operator; the refusal is shown whatever ASilent). A receive that
    // fails part way leaves the data set free on the shared drive and the local area not
    // holding it. A local copy this workstation holds (row or ini marked taken here) is
    // replaced only when the operator agrees to it; silently, never (the refusal is shown).
    int DataDownLoad(TDataSentakuRec& AData, int ASilent);
    // Sends the local copy (and a consolidated set's children) back and frees it: 1 sent;
    // 0 not sent: the shared copy and the local one stay as they were, still taken. Refused,
    // with the reason shown whatever ASilent, when the shared folder is not there (a share
    // that is not mounted is never made anew on the local disk), when the shared copy is not
    // marked taken by this operator on this computer, or when another program has either
    // database open. The local marks go before the shared ones: a send cut short leaves the
    // share taken by this operator here, never free while the local copy says taken.
    int DataUpLoad(TDataSentakuRec& AData, int ASilent);
    // The shared folder of a local data folder (itself for a registered data set), with the
    // area's network flag and received-copy mark. Stand-alone only; false on failure.
    bool ConvLocalPathToSharePath(const QString& ALocalPath, QString& AKyoyuPath, int& ANetDrive, int& AKyoyuLock);
    // DataPath of AData becomes the data path of the data set in the local folder.
    bool GetLocalPathToData(const QString& ALocalPath, TDataListRec& AData);
    // The list row, with children, of the data set in the local folder.
    bool GetLocalPathToDataListRec(const QString& ALocalPath, TDataSentakuRec& ADataList);
    // The local folder into which a shared data set (or child, kind 10) is received; empty
    // when no area holds it.
    void GetSharePathToLocalPath(const QString& AKyoyuPath, std::uint8_t AGassanDataKbn, QString& ALocalPath);
    // The area folder name and child folder name of a local data path (the components after
    // the first one named "DATA" or "CB_DATA").
    static void LocalPathToDataDirName(const QString& ALocalPath, QString& ADirName, QString& AChildDirName);
    void LocalPathToDataListRecNo(const QString& ALocalPath, int& ARec);

private:
    // The local path of a row (also stored in its LocalPath).
    static void MakeLocalPath(TDataListRec& AData, QString& ALocalPath);
    static QString localPathOf(const TDataListRec& AData);

    // Statement texts.
    QString cloudLines() const;
    QString selectColumns(bool AChild, bool AShared) const;
    QString whereFilters(int AKyoyuNozoku) const;
    QString placeLine() const;
    void bindFilters(fb::Sql& ASql) const;
    void bindRow(fb::Sql& ASql, const TDataListRec& AData) const;
    // Algorithm of a table row read into AData. AWhole: the whole-list readers' extras.
    void readRow(fb::Sql& ASql, TDataListRec& AData, bool AWhole) const;

    void readChildRows(const QString& ACountSql, const QString& ASelectSql, const QString& ADriveLetter);
    static void appendChild(TDataSentakuRecArray& AItems, const TDataListRec& AChild);
    // The sub-folders of a shared folder that can hold data sets (names only).
    static void GetDataDirList(const QString& APath, QStringList& AList);

    bool deleteChildRows(const TDataListRec& AData);

    // Shared-copy steps.
    void showKyoyuMessage(const QString& AMainCaption, const QString& AKyoyuPath, const TDataInfomationRec& AInfo);
    void showUnreachable(const QString& AKyoyuPath);
    bool receiveChildren(TDataSentakuRec& AData, int AMainResult, int ASilent);
    void releaseReceived(TDataSentakuRec& AData, std::size_t AChildCount);
    bool mayReplaceLocal(const TDataSentakuRec& AData, int ASilent);

    fb::Sql& sql1();
    fb::Sql& sql2();
    fb::Transaction& defTransaction();

    TBrAppType FAppType = bratSA;
    TBrDataListMode FDataListMode = brdlDataList;
    std::unique_ptr<fb::Sql> FIBSQL1, FIBSQL2;
    int FItemCount = 0;
    TDataSentakuRecArray FItemList;
    int FItemChildCount = 0;
    TDataListArray FItemChildList;
    TBrSelectType FSelectType = brstAll;
    int FSelectNendo = 0;
    QString FSelectShogo;
    int FDataPlaceRec = 0;
    QString FDataListTableNM;
    bool FDB_V1101_CloudShare = false;
    bool FDB_V1200_ReadOnly = false;
};

// Makes the data-list controller the data module's data-list rows (the refresh of a data
// set's row when it is disconnected). The program calls it once at start-up.
void installDataListRows();
