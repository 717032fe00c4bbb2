#pragma once
// The deletion of a data set from the data-selection dialog (F5), decided apart from the
// dialog's widgets: the refusals in their order, the operator's consent, the folder (and on
// a server the database) removed and the data list told.

#include "datasets/operations/DataSetOperationView.h"
#include "datasets/operations/DataSetRemoval.h"

#include <QString>
#include <QStringList>

// What a notice of an operation shows of a row: its display name, period and folder.
struct TRowSummary {
    QString Name;
    QString Kikan;
    QString Folder;
};

// What the deletion needs of its dialog besides the rows and the operator's answers.
class TDataDeleteView : public virtual TDataSetOperationView {
public:
    // The entry of the row's parent with its children (the row's own entry for a parent row).
    virtual TDataSentakuRec ParentEntry(int ARow) const = 0;
    // The row's shown name, period and folder.
    virtual TRowSummary RowSummary(int ARow) const = 0;
    // The row's entry marked damaged (true) or sound (false).
    virtual void SetRowDamaged(int ARow, bool ADamaged) = 0;
    // The operator's right to use the data set of APath.
    virtual bool MayUseDataSet(const QString& APath) = 0;
    // The data module: the damage check of a data set's database, and its connection closed.
    virtual bool DataSetSound(const QString& APath) = 0;
    virtual void CloseDataSet(const QString& APath) = 0;
    // A copy pending in the dialog given up.
    virtual void EndCopyMode() = 0;
    // True while the dialog runs to choose the current data set (not the one of the start).
    virtual bool ChoosingCurrentData() const = 0;
    // The consent box of the deletion (with its agree check box): true when given.
    virtual bool ConfirmDeletion(const QStringList& ALines) = 0;
    // The row's entry taken out of the data list (with AChildren, its children with their
    // folders too); whether the data list's row was removed.
    virtual bool RemoveListEntry(int ARow, const TDataListRec& AEntry, bool AChildren) = 0;
    // The list reloaded and the row of AEntry (or the nearest) focused.
    virtual void ReloadAndFocus(const TDataListRec& AEntry) = 0;
};

// Deletes the focused data set of its view. One deletion per call; the view outlives it.
class TDataDeleteController {
public:
    TDataDeleteController(TDataDeleteView& AView, TDataSetRemoval& ARemoval) : m_view(AView), m_removal(ARemoval) {}
    // Whether the data-list row of the focused data set was removed.
    bool Run();

private:
    // The refusals of a sound data set; true when it may be offered for deletion.
    bool MayDelete(int ARow, const TDataListRec& AEntry, const QString& APath);

    TDataDeleteView& m_view;
    TDataSetRemoval& m_removal;
};
