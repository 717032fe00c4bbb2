#pragma once
// A new data set in an empty row of the data-selection dialog: the row's folder marked as
// being made, the new-data screen run on it, and what the screen made read back into the
// list (or, when it was cancelled, only the mark taken out again).

#include "data/DataInfomationRec.h"
#include "data/DataListRec.h"
#include "datasets/operations/SelectionOperationView.h"

#include <QString>

class TDataSentakuListCtl;

// What a new data set needs of its dialog.
class TNewDataView : public virtual TSelectionOperationView {
public:
    // The status gate of a folder, with the status box when processing is refused; the
    // status written into a folder's data set.
    virtual TBrDataStatus CheckDataStatus(const QString& APath, bool AShowNoData, bool AShowMessage) = 0;
    virtual void WriteDataStatus(const QString& APath, TBrDataStatus AStatus) = 0;
    // Whether the new-data screen is installed; the screen run on folder APath of the list's
    // area ARec: 1 created, 2 cancelled, anything else not finished.
    virtual bool NewDataScreenPresent() const = 0;
    virtual int RunNewDataScreen(const QString& APath, int ARec) = 0;
    // The row's lock of the server kinds while the screen runs (AOn), released afterwards.
    virtual void SetServerLock(int ARow, bool AOn) = 0;
    // The row's data set (with its children) and its own entry, read back in place.
    virtual TDataSentakuRec& RowDataSet(int ARow) = 0;
    virtual TDataListRec& RowEntry(int ARow) = 0;
    // 0 not shared, 1 stored on the shared drive, 2 taken by this computer; a taken copy
    // stored back on the shared drive.
    virtual int SharedCopyState(int ARow) const = 0;
    virtual void PutBackTakenCopy(int ARow) = 0;
};

// The new data set of the focused row; the list's records read and written through AList.
class TNewDataController {
public:
    TNewDataController(TNewDataView& AView, TDataSentakuListCtl& AList) : m_view(AView), m_list(AList) {}
    // The screen's result (1 created, 2 cancelled, anything else not finished), or -1 when
    // no row is focused, its status refused it or the screen is not installed. The row's
    // lock is released and the row refreshed whatever happened; a taken shared copy is
    // stored back after a creation and stays marked taken otherwise.
    int Run();

private:
    TNewDataView& m_view;
    TDataSentakuListCtl& m_list;
};
