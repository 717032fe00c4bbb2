#pragma once
// Restoring a backup file into the focused row of a data-selection dialog: the checks of the
// row, the folder, the work copy with its summary, the comparison with the data set it
// replaces, the restore by the backup worker and the row brought up to date.

#include "data/BackupRestoreThread.h"
#include "data/DataInfomationRec.h"
#include "data/DataListRec.h"
#include "datasets/operations/BackupRestoreView.h"
#include "datasets/operations/DataPasteCompletion.h"

#include <QString>

#include <memory>

// What a restore needs of its dialog beyond a save's.
class TDataRestoreView : public virtual TBackupRestoreView {
public:
    // The restore's folder dialog: false when the operator cancelled it; otherwise the folder
    // he chose, or ADefaultPlace when he chose the program's default place.
    virtual bool ChooseRestoreFolder(QString& AFolder, bool& ADefaultPlace) = 0;
    // The row's lock of the server kinds while the restore runs on it.
    virtual void SetServerLock(int ARow, bool AOn) = 0;
    // The target check of the arriving data set AInfo against folder APath (its comparison
    // box); it describes the arriving data set in the compared entry.
    virtual bool CheckDestData(const QString& ASyoriName, const TDataInfomationRec& AInfo, const QString& APath) = 0;
    // The entry that describes the arriving data set (the dialog's copy entry, also the
    // source of a pending copy) and whether a copy waits for its paste.
    virtual TDataListRec& ComparedEntry() = 0;
    virtual bool CopyPending() const = 0;
    // The compared entry emptied.
    virtual void ClearComparedEntry() = 0;
    // Every child of the row's consolidated data set removed, folders and rows.
    virtual void RemoveChildData(int ARow, bool AAll) = 0;
    // Where the row stands in the list, for the consolidation kind of the data set that
    // arrived there.
    virtual TPasteTargetKinds TargetKinds(int ARow) const = 0;
    // The row's entry and cells take the restored data set's information AInfo; the row is
    // refreshed and focused, and a taken shared copy is stored back.
    virtual void ShowRestoredRow(int ARow, const TDataInfomationRec& AInfo) = 0;
};

// One restore, run once. Result of Run: 0 nothing restored (no row, refused, no backup, no
// work copy), 1 restored, -1 the restore or its comparison failed or the operator declined.
class TDataRestoreController {
public:
    explicit TDataRestoreController(TDataRestoreView& AView) : m_view(AView) {}
    // The backup file of ABackupFolder (empty: the operator chooses) restored into the
    // focused row's folder; a cloud-shared row only with ACloud.
    int Run(const QString& ABackupFolder, bool ACloud);

private:
    // Steps of Run; a false result ends the restore with nothing restored.
    bool CheckRow(bool ACloud);
    bool ChooseFolder(const QString& ABackupFolder);
    bool CheckStatusAndBackup();
    // The restore itself, from the work copy on; its result.
    int Restore();
    // The backup copied into the work folder (or the server's work folder prepared).
    bool PrepareWorkCopy();
    // Whether to go on: the comparison, or the consent for a damaged data set.
    bool DecideToGoOn();
    bool CompareThroughTrialRestore(TBackupRestoreThread& AWorker);
    bool RunRestore();
    void UpdateRestoredRow();
    void RemoveServerWork();
    void Finish();

    TDataRestoreView& m_view;
    int m_row = -1;
    TDataListRec m_entry;
    QString m_path;     // the row's data folder
    QString m_dataFile; // its data file
    bool m_damaged = false;
    QString m_folder;     // where the backup lies
    int m_source = 0;     // 0 this machine, else the connection kind the backup lies on
    QString m_backup;     // the backup file (its work copy once made)
    QString m_work;       // the work folder
    QString m_serverWork; // the operator's work folder on the server, while it exists
    bool m_localWork = false;
    bool m_trailer = false;  // the work copy carried a summary
    bool m_compared = false; // the arriving data set was compared
    bool m_restored = false;
    TDataInfomationRec m_arriving; // the arriving data set's identity
    TDataListRec m_pendingCopy;
    std::unique_ptr<TBackupRestoreThread> m_worker;
};
