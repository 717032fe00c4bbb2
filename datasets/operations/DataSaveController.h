#pragma once
// Saving the focused row's data set of a data-selection dialog into a backup file: the
// shared and cloud copies brought up to date first, the checks of the row, the folder, and
// the backup worker writing the file with the data set's summary.

#include "data/DataInfomationRec.h"
#include "datasets/operations/BackupRestoreView.h"

#include <QString>

// What a save needs of its dialog beyond a restore's.
class TDataSaveView : public virtual TBackupRestoreView {
public:
    // A row stored on the shared drive and not taken fetched and put back silently; false
    // when either step failed.
    virtual bool SyncSharedCopy() = 0;
    // A cloud-shared row received and brought up to date: 0 done, 1 to 9 not done.
    virtual int CloudReceiveBeforeSave(int ARow, const QString& APath) = 0;
    // The per-data information of the folder the status gate examined last.
    virtual const TDataInfomationRec& DataInfomationRec() const = 0;
    // The save's folder dialog: false when the operator cancelled it.
    virtual bool ChooseSaveFolder(QString& AFolder) = 0;
    // The saved row focused on its code.
    virtual void FocusSavedRow(int ARow) = 0;
};

// One save. Result of Run: 0 nothing saved (no row, refused, cancelled), 1 saved, -1 the
// save failed.
class TDataSaveController {
public:
    explicit TDataSaveController(TDataSaveView& AView) : m_view(AView) {}
    // The focused row's data set saved into the backup file of ABackupFolder (empty: the
    // operator chooses the folder).
    int Run(const QString& ABackupFolder);

private:
    // Steps of Run; a false result ends the save with nothing saved.
    bool CheckRow();
    bool ChooseFolder(const QString& ABackupFolder);
    bool PrepareFolder(bool AGiven);
    // The worker run with the gate's summary; its result.
    int Save(const TDataInfomationRec& AInfo);

    TDataSaveView& m_view;
    int m_row = -1;
    QString m_path;
    QString m_folder;
    QString m_backupFile;
};
