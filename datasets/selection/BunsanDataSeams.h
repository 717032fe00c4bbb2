#pragma once

// The consolidation controller as the data-selection dialog's F3 "分散追加" uses it: making
// the next distributed child of a consolidated data set and writing the parent's kind and
// child count. The controller installs its implementation at start-up; until then the
// operation raises ENotAvailable with a clear text.

#include "data/DataListRec.h"

#include <QString>

#include <cstdint>

class QWidget;

class IBunsanDataSeams {
public:
    virtual ~IBunsanDataSeams() = default;
    // Prepares the controller on the parent data folder and row, chooses the next child
    // folder, copies the parent into it, initialises it for distributed input and writes its
    // child data-list row; true when the child was made. Reports its own errors and removes
    // a half-made child.
    virtual bool AddChildData(QWidget* AOwner, const QString& AParentPath, const TDataListRec& AParent) = 0;
    // Writes the consolidation kind and the child count into the parent's database.
    virtual void SetGassanDataKbn(const QString& AParentPath, const TDataListRec& AParent, std::uint8_t AKbn,
                                  int ACount) = 0;
};

// Installs the controller (not owned); nullptr uninstalls it.
void installBunsanDataSeams(IBunsanDataSeams* ASeams);
// The installed controller; ENotAvailable when there is none.
IBunsanDataSeams& bunsanDataSeams();
