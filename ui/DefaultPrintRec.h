#pragma once

#include <QString>

// One report's print settings, owned by the report's caller and edited by the print
// settings dialog (TPrintDlgBox, which also sets its defaults: InitDefRecord).
struct TDefaultPrintRec {
    QString PrintName;     // the report's name; selects the operator's colour record
    int ColorKbn = 0;      // 0 monochrome, 1 colour
    int StartPage = 1;     // number printed on the first page
    bool Both = false;     // margins adjusted for printing on both sides
    int PrintFontType = 0; // font kind
    int TitleFontSize = 16, HeaderFontSize = 9, DetailFontSize = 10;
    int LineColor1 = 0, LineColor2 = 0; // frame lines, ruled lines ($BBGGRR)
    int NetColor1 = 0, NetColor2 = 0;   // shading of heading rows, of total rows
    QString Sonota;                     // further options, lines "Name=Value"
};
using PDefaultPrintRec = TDefaultPrintRec*;
