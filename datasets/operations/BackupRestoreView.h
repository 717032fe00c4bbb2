#pragma once
// What a save or a restore of a data-selection dialog needs of its dialog beyond the row:
// the status gate of a folder, the progress window, the worker run and its failure shown.

#include "data/DataInfomationRec.h"
#include "datasets/operations/SelectionOperationView.h"

#include <QString>

class TBackupRestoreThread;

class TBackupRestoreView : public virtual TSelectionOperationView {
public:
    // The number of grid rows.
    virtual int RowCount() const = 0;
    // The row's data set marked damaged, and the row refreshed.
    virtual void MarkRowDamaged(int ARow) = 0;
    // The status of a folder's data set, with the status box when processing is refused.
    virtual TBrDataStatus CheckDataStatus(const QString& APath, bool AShowNoData, bool AShowMessage) = 0;
    virtual void WriteDataStatus(const QString& APath, TBrDataStatus AStatus) = 0;

    // The progress window shown over the dialog; its information line changed (the window
    // shown again when something hid it); hidden, the dialog brought to the front again.
    virtual void ShowProgress(const QString& ACaption, const QString& AInfo) = 0;
    virtual void SetProgressInfo(const QString& AInfo) = 0;
    virtual void EndProgress() = 0;

    // Runs the worker and waits for it, keeping the dialog painted; its result.
    virtual bool RunBackupRestoreThread(TBackupRestoreThread& AThread) = 0;
    // The worker's two error lines in the warning box.
    virtual void ShowBackupRestoreError(const TBackupRestoreThread& AThread) = 0;
    // The place the operator chose for this save or restore, now that the work there has
    // succeeded, enters the history of places (a failed place is never proposed first).
    virtual void PlaceSucceeded() {}
};

// Whether AFolder is the program's work folder, which is never a backup folder: a restore
// makes its work copies there, deleting what it held first.
bool isProgramWorkFolder(const QString& AFolder);
