#pragma once
// The shared copies of a data-selection dialog's rows: a data set of the shared drive taken
// into its local working folder, stored back, brought up to date before a save, and a row's
// assignment to a shared data set released.

#include "data/DataInfomationRec.h"
#include "data/DataListRec.h"
#include "datasets/operations/SelectionOperationView.h"

#include <QString>
#include <QStringList>

class TDataSentakuListCtl;

// The shared-copy mark AFlag (1 taken by this computer, 0 not) of a data set and, when it is
// consolidated, of its children: in their list rows, their local ini and the shared drive's.
void fnMarkSharedCopy(TDataSentakuListCtl& AList, TDataSentakuRec& AData, int AFlag);

// The share state of a shared data set's folder (its per-data ini; brksNone, the fresh
// record's, when the folder holds neither the data set nor its ini). AInfo, when given,
// receives what was read.
TBrKyoyuStatus fnSharedDataStatus(const QString& AKyoyuPath, TDataInfomationRec* AInfo = nullptr);
// The share state of a shared data set's folder written as brksExec (taken) or brksNone
// when it differs from the stored one; whether it was written.
bool fnSetSharedDataStatus(const QString& AKyoyuPath, TBrKyoyuStatus AStatus);

// What the shared copies need of their dialog.
class TSharedCopyView : public virtual TSelectionOperationView {
public:
    // The row of a row's parent data set, and that data set (with its children).
    virtual int GetParentRow(int ARow) const = 0;
    virtual TDataSentakuRec& RowDataSet(int ARow) = 0;
    // A row's data-list entry, to be changed in place.
    virtual TDataListRec& RowEntry(int ARow) = 0;
    // 0 not shared, 1 stored on the shared drive, 2 taken by this computer.
    virtual int SharedCopyState(int ARow) const = 0;
    // The row's data set marked damaged, and the row refreshed.
    virtual void MarkRowDamaged(int ARow) = 0;
    // The share cell of a parent row and its children.
    virtual void SetSharedCopyColumn(int AParentRow, int AValue) = 0;
    // The function keys brought into line with the focused row.
    virtual void FuncKeySettei() = 0;
    // A notice of up to the message box's lines.
    virtual void ShowNotice(const QStringList& ALines) = 0;

    // The transfer of a data set to or from the shared drive: the progress window shown and
    // the list held still; the list and the focus given back.
    virtual void BeginSharedTransfer(const QString& ACaption, const QString& AInfo) = 0;
    virtual void EndSharedTransfer() = 0;
    // The data set taken from / stored on the shared drive by the dialog's data list (1 done).
    virtual int DownloadSharedCopy(TDataSentakuRec& AData, int ASilent) = 0;
    virtual int UploadSharedCopy(TDataSentakuRec& AData, int ASilent) = 0;
    // The row focused on its number.
    virtual void FocusRowNo(int ARow) = 0;

    // The release's question about the focused row's assignment; true when the operator
    // agreed.
    virtual bool ConfirmReleaseAssignment(int ARow) = 0;
    // The shared data set of folder ASharedPath marked as taken by nobody.
    virtual void FreeSharedStatus(const QString& ASharedPath) = 0;

    // The shared-drive selection: the data set chosen for an empty local row (its drive,
    // folder and name); false when the operator cancelled it.
    virtual bool ChooseSharedDataSet(QString& ADrive, QString& APath, QString& AName) = 0;
    // The number (as the list shows it) of a row other than AExceptRow that is assigned to the
    // shared data set of folder ASharedPath; empty when there is none.
    virtual QString RowAssignedTo(const QString& ASharedPath, int AExceptRow) const = 0;
    // The window of the assigned row's first receive shown; hidden, the dialog in front again.
    virtual void BeginFirstReceive() = 0;
    virtual void EndFirstReceive() = 0;
    // The row's data set given its local working folder ALocal, and the row shown again.
    virtual void ShowAssignedRow(int ARow, const QString& ALocal, TDataSentakuRec& AData) = 0;
};

// The shared copies of the focused row. ASilent 1 asks nothing and shows nothing of its own.
class TSharedCopyController {
public:
    explicit TSharedCopyController(TSharedCopyView& AView) : m_view(AView) {}
    // Takes the row's shared data set (with its children) into its local working folder: 1
    // done, 0 or less not done. With ASilent 1 (the automatic sharing around a selection)
    // it asks nothing and shows nothing of its own; so does Put.
    int Get(int ASilent);
    // Stores the row's taken data set back on the shared drive: 1 done, 0 or less not done. A
    // damaged working copy, or a consolidated data set with a damaged member, is marked
    // damaged and not stored.
    int Put(int ASilent);
    // Stand-alone, a row stored on the shared drive and not taken: fetched and put back
    // silently. False when either step failed.
    bool Sync();
    // The row's assignment to a shared data set released; whether its local folder was
    // removed.
    bool Release();
    // The empty local row ARow assigned to a data set of the shared drive that the operator
    // chooses, the choice's drive kept for the next time and the data set taken into the
    // row's folder (freed on the shared drive again when the receive did not take it). A
    // shared data set that another row holds is refused, naming that row: one data set in
    // two working folders would be taken twice. Whether a data set was assigned.
    bool Assign(int ARow);

private:
    // Whether the consolidated data set AData has a damaged member (marked so in the list).
    bool HasDamagedMember(TDataSentakuRec& AData, int ARow);

    TSharedCopyView& m_view;
};
