#pragma once

// The printer-device object (TVDBPrint; the system's unit Tarvello_Vdb): the print library's
// access to the settings of the printer the printer object has selected. No operation raises
// an error: a failing one writes "tag:message" to the print library's error log and answers
// its default. When the machine had no default printer at construction, every operation
// does nothing and answers its default for the rest of the process.

#include "print/PrintRecord.h"

#include <QString>

class TVDBPrint {
public:
    // Selects the default printer and sets its TrueType option to 1 (TrueType as graphics).
    TVDBPrint();
    ~TVDBPrint() = default;
    TVDBPrint(const TVDBPrint&) = delete;
    TVDBPrint& operator=(const TVDBPrint&) = delete;

    bool DefPrintErr() const { return FDefPrintErr; }

    // Directs a printer whose name contains the PDF printer's name to write to that file.
    void SetPdfName(const QString& PdfFileName);
    // The paper of the selected printer named PNAME exactly, else (with PLength and PWidth
    // above 0) the first whose length and width lie within 0.9 mm of them, else DEFNO.
    // 0 without a default printer.
    int GetPaperNumber(const QString& PNAME, int PLength, int PWidth, int DEFNO);
    int GetDuplex();    // default 1
    int GetPaperSize(); // default 9
    void SetPaperSize(int Value);
    int GetTTOption(); // default 0
    void SetTTOption(int Value);
    // A user paper size in tenths of a millimetre, and back to the numbered paper.
    void SetUserPaperSize(int Length, int Width);
    void ResetUserPaperSize();
    // From the definition to the printer: scale, copies and collation always; colour, duplex
    // and quality when not 0.
    void SetDevMode(const TTarvelloDEF& TarvelloPARA);
    // From the printer to the definition (device and form names at most 32 characters).
    void GetDevMode(TTarvelloDEF& TarvelloPARA);

private:
    int FErrCnt = 0;
    bool FDefPrintErr = false;
};
