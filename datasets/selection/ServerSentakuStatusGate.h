#pragma once
// The status gate of the shared-drive dialog: a folder's data set checked and marked only
// where the folder holds one, its ini made first when it has none.

#include "datasets/selection/SelectionStatusGate.h"

class TServerSentakuStatusGate : public TSelectionStatusGate {
public:
    using TSelectionStatusGate::TSelectionStatusGate;

    TBrDataStatus CheckDataStatus(const QString& APath, bool AShowNoData, bool AShowMessage) override;
    void WriteDataStatus(const QString& APath, TBrDataStatus AStatus) override;
};
