#pragma once
// The status gate of the data-selection dialog: whether a folder's data set may be
// processed now, the marks written while it is, the target check and the comparison of two
// data sets before a paste or a restore, and the status and lock box that says why not.

#include "datasets/selection/SelectionStatusGate.h"

struct TCopySource;

class TDataSentakuStatusGate : public TSelectionStatusGate {
public:
    // A restore that may go on writes the arriving data set's identity into ACopySource.
    TDataSentakuStatusGate(QWidget& ADialog, TMessageBox& ABox, TxAnimeProgressDialog& AProgress,
                           TDataInfomation& AInfomation, TCopySource& ACopySource);

    TBrDataStatus CheckDataStatus(const QString& APath, bool AShowNoData, bool AShowMessage) override;
    void WriteDataStatus(const QString& APath, TBrDataStatus AStatus) override;
    // The target check of paste ("貼り付け") and restore ("復元").
    bool CheckDestData(const QString& ASyoriName, const TDataInfomationRec& AInfo, const QString& APath);
    // The comparison of the arriving data set with the one in the target; true when
    // nothing differs or the operator agreed. The lines of the last comparison stay in
    // MessageList.
    bool CompareDataSets(const QString& ASyoriName, const TDataInfomationRec& AMoto, const TDataInfomationRec& ASaki);
    // Whether the details the operator changed in the details dialog may be written into the
    // data set of APath now; when not and AChanged, the status box says why.
    bool MayWriteDetails(const QString& APath, bool AChanged);

private:
    TCopySource& FCopySource;
};
