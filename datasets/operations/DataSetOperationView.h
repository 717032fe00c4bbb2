#pragma once
// What the operations that change a data set's files (delete, paste, migration) need of
// their dialog besides the rows and the operator's answers: the status gate, the status
// written, their notices, whether the cloud share is in use, and the function keys.

#include "data/DataInfomationRec.h"
#include "datasets/operations/SelectionOperationView.h"

#include <QString>
#include <QStringList>

class TDataSetOperationView : public virtual TSelectionOperationView {
public:
    // The status gate of a folder, with the status box when processing is refused.
    virtual TBrDataStatus StatusGate(const QString& APath, bool AShowNoData, bool AShowMessage) = 0;
    // The status written into a folder's data set.
    virtual void WriteStatus(const QString& APath, TBrDataStatus AStatus) = 0;
    // A notice of up to the message box's lines.
    virtual void ShowNotice(const QStringList& ALines) = 0;
    // Whether the cloud share is in use.
    virtual bool CloudShareInUse() const = 0;
    // The function keys brought into line with the focused row.
    virtual void FunctionKeysChanged() = 0;
};
