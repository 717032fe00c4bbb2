#pragma once
// The paste of a copied data set into another row, one sequence for both selection dialogs
// (the local list and the shared drive's): the refusals, the progress window, the operator's
// agreement, the target marked, the copy, the list brought up to date, and the source set
// free however the paste ends.

#include "datasets/operations/DataSetOperationView.h"

#include <QString>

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
    // After the copy (ACopied) or its failure: the target's information and the list, or
    // the failure shown. The paste's result: 1 pasted, -1 failed.
    virtual int CompletePaste(int ARow, const QString& ATarget, bool ACopied) = 0;
    // The copy source set free (its status back to not in use): the paste is over.
    virtual void FreePasteSource() = 0;
    // The dialog brought back to the front after the paste.
    virtual void PasteEnded() = 0;
};

// Pastes the pending copy into the focused row of its view. One paste per call.
class TDataPasteController {
public:
    explicit TDataPasteController(TDataPasteView& AView) : m_view(AView) {}
    // 1 pasted, 0 refused or given up, -1 the copy failed or the pasted data set cannot be
    // read (the target's information is then left alone).
    int Run();

private:
    // The refusals before anything is shown; true when the paste may go on, ADamaged then
    // telling whether the target is damaged.
    bool TargetAccepted(int ARow, const QString& ATarget, bool& ADamaged);

    TDataPasteView& m_view;
};
