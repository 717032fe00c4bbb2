#pragma once

// The consolidation controller behind the data-selection dialog's F3 "分散追加": one
// controller per call, prepared on the parent's data folder and data-list row.

#include "datasets/selection/BunsanDataSeams.h"

class TBunsanDataController : public IBunsanDataSeams {
public:
    bool AddChildData(QWidget* AOwner, const QString& AParentPath, const TDataListRec& AParent) override;
    void SetGassanDataKbn(const QString& AParentPath, const TDataListRec& AParent, std::uint8_t AKbn,
                          int ACount) override;
};

// Installs the controller for the dialog (once, for the life of the program).
void installBunsanDataController();
