#pragma once

// The print job (the system's unit Tarvello_PrintIng): StartPrintJob prints a finished print
// data file through the printer dialog and the printing dialog, PrintPageNo prints one page
// of the document in the preview, PrinterTextLeft measures where a text lands on the printer.

#include "print/PrintDialogs.h"
#include "print/PrintRecord.h"

#include <QString>

// The holder of the printer dialog's range during a job; the page loop reads it.
struct TStartPrintDlg {
    TPrintDialogSettings PrintDialog;
};

// The job's printer dialog; exists only while a job runs.
extern TStartPrintDlg* StartPrintDlg;

// Prints the document Def names. -1 when the printing dialog ran to its end without being
// cancelled, 0 otherwise (engine not ready, a missing or wrong file, the printer dialog or the
// printing cancelled, an error).
int StartPrintJob(TTarvelloDEF* Def);
// Prints page PageNo of the document Def names in Orientation (0 portrait, 1 landscape),
// without the printer dialog.
void PrintPageNo(TTarvelloDEF* Def, int PageNo, int Orientation);
// The left edge, in tenths of a millimetre, at which the interpreter places Text aligned at X
// on the printer.
int PrinterTextLeft(int X, const QString& Text, const QString& FontName, int FontSize, const QString& FontOption,
                    const QString& Align);

// The printer's orientation as print definitions number it: 0 portrait, 1 landscape.
int PrinterOrientation();
void SetPrinterOrientation(int Orientation);

// Whether a print file exists (a stored path converted to the local one).
bool PrintFileExists(const QString& Name);
