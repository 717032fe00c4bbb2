#pragma once

// The print engine's shared state in one record (the variables the system's interpreter unit
// Tarvello_ImageOut shares with the print job, the page loop and the preview), and its
// start-up: an explicit call once the Qt application exists.

#include "print/FormFields.h"
#include "print/PrintFonts.h"
#include "print/VdbPrint.h"

#include <QString>
#include <QStringList>

#include <memory>

struct TPrintEngineState {
    // The printer-device object; absent until the start-up made it.
    std::unique_ptr<TVDBPrint> VdbPrint;
    TPrintFontLists FontLists;
    QStringList WorkList; // the interpreter's work list of texts
    int PaperMode = 0;    // 0 paper from the paper table; 2 a paper outside it was looked up
    int UserPaperWidth = 0;
    int UserPaperLength = 0;
    int TotalPages = 1;  // pages of the document with its form
    int PreviewPage = 1; // the page the preview shows
    int PrintPage = 1;
    QStringList PageNumberList; // per data page: "0" unnumbered, else its running number
    int NumberedPages = 0;
    double RatioV = 0; // paper-size conversion in thousandths; 0 none
    double RatioH = 0;
    QString FormFileName; // the form and data file of the document in hand
    QString DataFileName;
    bool PrintEngineReady = false;

    // What the print job, its page loop and the preview share.
    bool PrintCancel = false;    // the operator confirmed the cancel question
    bool PrintCollate = false;   // the loop prints the copies one after the other
    bool PrintRangeMode = false; // the job prints a page range
    int PagesLeft = 0;           // pages the loop may still print in this pass
    int UnprintableX = 0;        // the printer's unprintable left and top edges, tenths of a mm
    int UnprintableY = 0;
    int PreviewZoom = 10;     // the preview's zoom step 5..20 (tenfold = percent)
    bool PreviewBusy = false; // a preview paint, save or open is running

    // What the interpreter shares with the print job and the preview.
    int OffsetX = 0; // effective left and top margins, tenths of a millimetre
    int OffsetY = 0;
    int EvenLeftOffset = 0;       // extra left offset of even pages
    QString PendingMessage;       // the text of the last MESSAGE line while printing
    bool CondensedFlag = false;   // the last font option asked for condensed text
    int FormPageMax = 0;          // the form's pages read for variable fields, less one (0..4)
    TDataFieldBanks DataFields;   // the document form's fields, one bank per form page
    TDataFieldBank SubFormFields; // the fields a FORM line read for the sheet in hand
    bool SubFormFieldsInUse = false;
    bool SheetFormDrawn = false; // the sheet in hand began with its form page
    int SubFormDepth = 0;        // sub-forms being drawn inside each other

    // Back to the state before the start-up (no printer-device object, not ready).
    void reset();
};

extern TPrintEngineState PrintEngine;

// Prepares the engine: clears the shared state, makes the work list, fills the font lists
// from the installed fonts (or Fonts), makes the printer-device object with TrueType option
// 2 and sets PrintEngineReady. Any failure leaves PrintEngineReady clear, is logged
// ("ImageOut.Start:...") and goes no further. Needs the Qt application.
bool PrintEngineStart(const FontFamilySource& Fonts = {});

// For a program that may never print: the engine is started (PrintEngineStart with the
// installed fonts) by the first print or preview that asks for it, not at the program's
// start, so that the font lists and the printer device are not made before they are needed.
void PrintEngineStartAtFirstUse();
// Whether the engine is ready, started now when its start was left to its first use: what
// the print and preview entry points ask before they go on.
bool PrintEngineReadyNow();
