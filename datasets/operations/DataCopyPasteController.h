#pragma once
// Copy and paste of data sets (F2), one sequence for both selection dialogs (the local list
// and the shared drive's): the copy step checks and marks the source; the paste refuses what
// it must, asks the operator, marks the target, copies, brings the list up to date, and sets
// the source free however it ends.

#include "datasets/operations/DataPasteCompletion.h"
#include "datasets/operations/DataSetOperationView.h"

#include <QString>

#include <optional>

// The data set marked as the copy source of a paste. While Pending, Path is its folder and
// Entry its list entry with the copy's name in both name fields (TempKey: the index of its
// parent entry in the list). Each selection dialog keeps one; its operations' view reads
// and changes it.
struct TCopySource {
    bool Pending = false;
    QString Path;
    TDataListRec Entry;
};

// What the paste needs of its dialog. Each dialog keeps its own copy step and the list
// work after it; the paste decides the order and what is shown when.
class TDataPasteView : public virtual TDataSetOperationView {
public:
    // Whether ATarget is the copy source's own folder.
    virtual bool IsPasteSource(const QString& ATarget) const = 0;
    // The source gone since it was copied (the notice shown): nothing to paste.
    virtual bool PasteSourceGone() = 0;
    // The dialog's own refusals of the target row before its status is asked (their notice
    // shown); true refuses.
    virtual bool PasteRowRefused(int ARow) = 0;
    // The dialog's own refusals of a target whose status allows the paste (ADamaged: the
    // target is damaged; their notice shown); true refuses.
    virtual bool PasteTargetRefused(int ARow, const QString& ATarget, bool ADamaged) = 0;
    // The progress window of the copy shown and hidden.
    virtual void ShowPasteProgress() = 0;
    virtual void HidePasteProgress() = 0;
    // The operator's agreement: the comparison of source and target, or for a damaged target
    // the question whether to paste without it. The dialog may refuse here what it checks
    // only once the operator agreed.
    virtual bool PasteAgreed(int ARow, const QString& ATarget, bool ADamaged) = 0;
    // The copy itself: true when the target holds the source's data set; the target is
    // left as it was otherwise.
    virtual bool CopyDataSet(int ARow, const QString& ATarget) = 0;
    // The copy source's list entry as the copy step took it.
    virtual const TDataListRec& PasteSource() const = 0;
    // Where the target row stands in the list.
    virtual TPasteTargetKinds TargetKinds(int ARow) const = 0;
    // After the copy (ACopied) or its failure: the list shows the target as the completion
    // wrote it (APasted), as a damaged data set (copied but unreadable: no APasted), or as
    // its folder holds it after a failed copy.
    virtual void ShowPasteOutcome(int ARow, bool ACopied, const std::optional<TDataInfomationRec>& APasted) = 0;
    // The copy source set free (its status back to not in use): the paste is over.
    virtual void FreePasteSource() = 0;
    // The dialog brought back to the front after the paste.
    virtual void PasteEnded() = 0;
};

// Pastes the pending copy into the focused row of its view, and writes into the target what
// it keeps of the source through ACompletion (the kind of place the dialog lists). One paste
// per call.
class TDataPasteController {
public:
    TDataPasteController(TDataPasteView& AView, TPasteCompletion& ACompletion)
        : m_view(AView), m_completion(ACompletion)
    {
    }
    // 1 pasted, 0 refused or given up, -1 the copy failed or the pasted data set cannot be
    // read (the target's information is then left alone).
    int Run();

private:
    // The refusals before anything is shown; true when the paste may go on, ADamaged then
    // telling whether the target is damaged.
    bool TargetAccepted(int ARow, const QString& ATarget, bool& ADamaged);

    TDataPasteView& m_view;
    TPasteCompletion& m_completion;
};

// What the copy step needs of its dialog. Each dialog keeps its own cloud receive, its own
// refusals of a source and the copy it remembers; the controller decides the order.
class TDataCopyView : public virtual TDataSetOperationView {
public:
    // A cloud-shared source received from its cloud copy and brought up to date first:
    // false when that did not succeed (the dialog has left copy mode then).
    virtual bool CopySourceFromCloud(int ARow, const QString& APath) = 0;
    // The dialog's own refusals of the source (it has told why and left copy mode): true
    // refuses.
    virtual bool CopySourceRefused(int ARow, const QString& APath) = 0;
    // The operator's right to use the data set of APath.
    virtual bool MayUseDataSet(const QString& APath) = 0;
    // Copy mode left, the row brought into line with its folder (a refused source).
    virtual void EndCopy(int ARow) = 0;
    // Copy mode left, nothing else (the operator declined).
    virtual void EndCopyMode() = 0;
    // The row's data set remembered as the copy source and marked as being copied.
    virtual void TakeCopySource(int ARow, const QString& APath) = 0;
};

// Marks the focused data set of its view as the copy source. One copy step per call.
class TDataCopyController {
public:
    explicit TDataCopyController(TDataCopyView& AView) : m_view(AView) {}
    // 1 marked as the copy source, 0 not.
    int Run();

private:
    TDataCopyView& m_view;
};
