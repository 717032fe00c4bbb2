#pragma once

// Printing a data list from the selection dialogs: the print dialog of the data list, then
// the data-list report (the data list, or the shared data list of the shared-drive dialog).

#include "datasets/selection/ServerSentakuBox.h"

// Shows the data list's print dialog with ATitle and ACaption and, on OK, prints or
// previews the report of APrintType (0 the data list, 1 the shared data list) over the rows
// AOutput of AList in the orientation chosen there.
void fnPrintDataListReport(QWidget* AOwner, int APrintType, const QString& ATitle, const QString& ACaption,
                           const TDataSentakuRecArray& AList, const std::vector<int>& AOutput);

// The shared-drive dialog's F8.
class TServerListPrint : public TServerListPrinter {
public:
    void PrintDataList(QWidget* AOwner, const TDataSentakuRecArray& AList, const std::vector<int>& AOutput) override;
};

// Installs the report for the shared-drive dialog.
void installServerListPrint();
