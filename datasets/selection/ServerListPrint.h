#pragma once

// The shared data list printed from the shared-drive selection dialog (F8): the print
// dialog of the data list, then the data-list report in its shared-list form.

#include "datasets/selection/ServerSentakuBox.h"

class TServerListPrint : public TServerListPrinter {
public:
    void PrintDataList(QWidget* AOwner, const TDataSentakuRecArray& AList, const std::vector<int>& AOutput) override;
};

// Installs the report for the shared-drive dialog.
void installServerListPrint();
