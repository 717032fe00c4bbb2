#pragma once

// The consolidation controller behind the data-selection dialog's F3 "分散追加": one
// controller per call, prepared on the parent's data folder and data-list row.

#include "data/DataListRec.h"

#include <QString>

#include <cstdint>

class QWidget;

// What the data-selection dialog asks of the consolidation: making the next distributed
// child of a consolidated data set and writing the parent's kind and child count.
class IBunsanDataController {
public:
    virtual ~IBunsanDataController() = default;
    // Prepares the controller on the parent data folder and row, chooses the next child
    // folder, copies the parent into it, initialises it for distributed input and writes its
    // child data-list row; true when the child was made. Reports its own errors and removes
    // a half-made child.
    virtual bool AddChildData(QWidget* AOwner, const QString& AParentPath, const TDataListRec& AParent) = 0;
    // Writes the consolidation kind and the child count into the parent's database.
    virtual void SetGassanDataKbn(const QString& AParentPath, const TDataListRec& AParent, std::uint8_t AKbn,
                                  int ACount) = 0;
};

class TBunsanDataController : public IBunsanDataController {
public:
    bool AddChildData(QWidget* AOwner, const QString& AParentPath, const TDataListRec& AParent) override;
    void SetGassanDataKbn(const QString& AParentPath, const TDataListRec& AParent, std::uint8_t AKbn,
                          int ACount) override;
};

// The controller the dialog uses: the program's own, or the double a test put in its place.
IBunsanDataController& bunsanDataController();
// Tests: a double in the controller's place (not owned); nullptr puts the program's own back.
void replaceBunsanDataController(IBunsanDataController* ADouble);
