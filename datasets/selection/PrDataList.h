#pragma once

// The data-list report (TPrDataList): the data list as shown on screen, printed or previewed
// through the print document writer: a title, a page number, column headings and one line
// per data set, the children of a consolidated data set under their parent.

#include "data/DataListRec.h"
#include "ui/DefaultPrintRec.h"

#include <QString>

#include <memory>
#include <vector>

class TTarvello;

// The writer the report draws with (owned by the caller).
std::unique_ptr<TTarvello> CreatePrintTool();

class TPrDataList {
public:
    TPrDataList();
    ~TPrDataList();
    TPrDataList(const TPrDataList&) = delete;
    TPrDataList& operator=(const TPrDataList&) = delete;

    // Writes the report, then prints it (Mode 1) or previews it (Mode 0). PrnDlg and Copie
    // are accepted as the callers pass them (1 and 1): the printer dialog and the copies are
    // the writer's own settings. A failure ends the document and leaves no data file.
    void PrintOut(int Mode, int PrnDlg, int Copie);

    std::unique_ptr<TTarvello> PTool;
    int PrintType = 0; // 0 the data list, otherwise the shared data list
    TDefaultPrintRec DefaultPrintRec;
    TDataSentakuRecArray AllSentakuListRec;
    std::vector<int> SentakuListRec; // the rows to print, indexes into AllSentakuListRec
    int YousiHoukou = 0;             // 0 portrait, 1 landscape

private:
    void writeReport();
    void resetPrintColors();
    void newLine();
    void pageHead();
    void writeRow(const TDataListRec& ARow, int ANumber, bool AParent);
    QString fontName() const;
    QString lineColor() const;

    int FPageNo = 1;
    int FLineNo = 0;
    int FRightEdge = 2000;
    int FBottomLine = 2820;
    int FLinesPerPage = 55;
};
