#pragma once
// The controller of consolidated data sets: their child data sets (folders, copies, data-list
// rows, kind and count) and the consolidation run that adds one child back into its parent.

#include "common/RowRecords.h"
#include "data/DataInfomationRec.h"
#include "data/DataListRec.h"
#include "platform/firebird/Database.h"
#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

class QLabel;
class TxAnimeProgressDialog;
class TDataSentakuListCtl;
class TDataInfomation;

// The consolidated data set under work.
struct TGassanDataRec {
    int RecNo = 0;
    int RowNo = 0;
    QString DataPath;
    int SitenKanri = 0;
    int SitenCount = 0;
};

// One child data set.
struct TGassanChildDataRec {
    int RecNo = 0;
    int RowNo = 0;
    QString SCODE;
    QString DataPath;
};
using TGassanChildDataArray = std::vector<TGassanChildDataRec>;

// Kind of a consolidation run: checks only, checks and every sum, or checks and the sums
// of the current year (past-year balances left alone).
enum TBrGassanKbn : std::uint8_t { brgkDataCheck, brgkDataGassan, brgkDataGassanTouki };

// The consolidated data set's children and its consolidation run. The children live in
// sub-folders of the parent's data folder ("001" … "999", or the branch codes with branch
// management); the run works on the data set the data module has open (the consolidated
// one) and reads the child through an attachment of its own. User-interface thread only.
class TGassanDataCtl {
public:
    TGassanDataCtl();
    ~TGassanDataCtl();
    TGassanDataCtl(const TGassanDataCtl&) = delete;
    TGassanDataCtl& operator=(const TGassanDataCtl&) = delete;

    // --- Properties ------------------------------------------------------------------------
    bool Prepare() const { return FPrepare; }
    // Stores the value; True (again) reloads the parent's figures and both child arrays.
    void SetPrepare(bool AValue);
    const QString& ParentAccDataPath() const { return FParentAccDataPath; }
    void SetParentAccDataPath(const QString& AValue);
    int ParentDataRec() const { return FParentDataRec; }
    void SetParentDataRec(int AValue);
    const TGassanDataRec& GassanData() const { return FGassanData; }
    TGassanChildDataArray& GassanChildData() { return FGassanChildData; }
    TGassanChildDataArray& GassanChildMaster() { return FGassanChildMaster; }
    int GassanStatus() const { return FStatus; }
    void SetGassanStatus(int AValue) { FStatus = AValue; }
    const TBelloraSyoriInfo& GassanInfo() const { return FSyoriInfo; }
    const TBelloraSyoriLog& GassanLog() const { return FSyoriLog; }
    QLabel* MessageCtl() const { return FMessageCtl; }
    void SetMessageCtl(QLabel* AValue) { FMessageCtl = AValue; }
    TxAnimeProgressDialog* ProgressBox() const { return FProgressBox; }
    void SetProgressBox(TxAnimeProgressDialog* AValue) { FProgressBox = AValue; }

    // --- Children (GassanDataChild.cpp) -----------------------------------------------------
    // The statements on the open data set use the given transaction from now on.
    void SetTransaction(fb::Transaction* AIBTransaction);
    // The children's data-list rows of the data set in ALocalPath (ordered by folder).
    // False for an empty path or on a database error (reported); True with no rows under a
    // connection kind other than stand-alone.
    bool GetChildDataList(const QString& ALocalPath, TDataListArray& AChildData);
    // Writes kind and child count into the parent's settings store (count 0 for kinds 0
    // and 10); the parent is disconnected afterwards in every case.
    void SetGassanDataKbn(std::uint8_t AKbn, int ACount);
    // Clears the copied database in the child folder under work: audit marks, balances,
    // journals, past journals, snapshots, generators; kind 10 and count 0; the medical
    // facility rules. Errors are reported and raised again.
    void AccDataSyokika();
    // Brings the existing children in line with the expected ones; always False.
    bool ChildDataSaisakusei();
    // Deletes every child of the parent; True when every deletion succeeded.
    bool ChildDataZenSakujyo();
    // Adds one child: its folder (AFolder, or the next free number without branch
    // management), a copy of the parent's data file cleared for input, its data-list row.
    // False when the child could not be made; nothing half-made stays behind.
    bool AddChildData(const QString& AFolder);
    // Deletes one child (AFolder, or the highest number without branch management): its
    // folder and its data-list row. The answer is whether the folder went.
    bool DeleteChildData(const QString& AFolder);

    // --- The run (GassanDataRun.cpp, GassanDataChecks.cpp, GassanDataSums.cpp) -------------
    // Clears the figures of the open (consolidated) data set that the run adds to, the
    // whole of it or the branch ASCODE. Kind 0 answers True at once. A failure adds the
    // −101 entry to the log and is raised again.
    bool DataGassanClear(const QString& ASCODE, TBrGassanKbn AGassanKbn);
    // Checks the child in AAccPath against the open data set, aligns the masters and, for
    // kinds 1 and 2, adds its figures into the branch ASCODE (" " for none). True when the
    // run ended without an error entry. The masters the checks align stand in every case;
    // sums or journals that fail leave nothing of this child summed (−120 with the reason),
    // while journal lines the import refuses become −120 entries beside what landed. A
    // database error raised on the way reaches the caller with both transactions ended (what
    // the run started on the open data set rolled back).
    bool DataGassan(const QString& ASCODE, const QString& ADataName, const QString& AAccPath, TBrGassanKbn AGassanKbn);

private:
    // Children.
    void PrepareGassanData();
    int IndexOfChildData(const QString& APath) const;
    int GetNextRowNo(int AN) const;
    QString GetChildFolderName(const QString& AFolder, int AN) const;
    void readChildRowsAsChildren(std::uint8_t AKind);
    void readParentRow(TBrReadKey AKey);
    void removeHalfMadeChild();
    void releaseParentAttachment();
    void initialiseChildDatabase();
    QString childPath(const QString& AFolder) const;
    void progress(const QString& AText);

    // Run.
    void AddSyoriLog();
    int GetSyoriStatus() const;
    void addEntry(TBrStatusType AType, int ACode, const QString& AText);
    void openChild();
    void closeChild();
    // The run on the child once its data file is found: checks, then sums and journals.
    bool runChild(const QString& ADataName);
    void CheckDataVersion();
    void CheckKihonSettei();
    void CheckSitenJigyo();
    void CheckBumon();
    void CheckKamoku();
    int MergeKamokuUse(const QString& AUserCode, int AChildUse);
    void AddHojo(const QString& AGroup, const QString& AKCode, const QString& AChildKCode);
    void AddKamokuSz(const QString& AGroup, const QString& ASCODE, const QString& AKCode, const QString& ABCODE,
                     const QString& AHCODE);
    int GassanZandaka();
    int GassanKobetu();
    int GassanSiwake();
    QString runText(const QString& AText) const;

    std::unique_ptr<fb::Sql> FIBSQL_DEF1, FIBSQL1, FIBSQL2, FIBSQL3;
    fb::Database FBunsanIBDatabase;
    fb::Transaction FBunsanIBTransaction;
    std::unique_ptr<fb::Sql> FBunsanIBSQL1, FBunsanIBSQL2, FBunsanIBSQL3;

    bool FPrepare = false;
    QString FParentAccDataPath;
    QString FChildAccDataPath;
    QString FChildSCODE;
    int FKyoyuKbn = 0;
    QString FKyoyuParentAccDataPath;
    int FParentDataRec = 0;
    TGassanDataRec FGassanData;
    TGassanChildDataArray FGassanChildData;
    TGassanChildDataArray FGassanChildMaster;
    std::unique_ptr<TDataSentakuListCtl> FDataList;
    std::unique_ptr<TDataInfomation> FDataInfomation;
    TDataListRec FSelData;
    TDataInfomationRec FSelDataInfo;

    // Run state.
    QString FGassanAccPath;
    QString FGassanSCODE;
    TBrGassanKbn FGassanKbn = brgkDataCheck;
    int FGassanSitenKbn = 0;
    int FGassanBumonKbn = 0;
    int FGassanJigyoKbn = 0;
    QStringList FGassanSitenList;
    int FStatus = 0;
    TBelloraSyoriInfo FSyoriInfo;
    TBelloraSyoriLog FSyoriLog;
    QLabel* FMessageCtl = nullptr;
    TxAnimeProgressDialog* FProgressBox = nullptr;
};
