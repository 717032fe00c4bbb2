#pragma once

// The print definition (TTarvelloDEF) with its page-number settings (TPAGEBANGO), the field
// record of structured forms (TPDATA), the process-wide definition PrintDef and the format
// version of print data files. (The system keeps these in its unit Tarvello_Record.)

#include <QRect>
#include <QString>
#include <QVariant>

#include <cstdint>

class QImage;
class QWidget;

// A colour value: low byte red, then green, then blue ($BBGGRR); a system colour has the
// high byte set.
using TColor = std::int32_t;

// The format version of print data files: the value of "*VERSION=" and, behind
// "TARVELLO-", the default document title.
extern const QString PrintDataVersion;

// Page-number settings.
struct TPAGEBANGO {
    bool Switch = false;
    int Left = 0;
    int Top = 0;
    int Alignment = 0; // 0 left, 1 centre, 2 right of the text at Left
    QString FontName;
    int FontSize = 0;
    QString Format;     // one or two integer placeholders: page number, then page count
    int ParamCount = 0; // placeholders in Format (1 or 2)

    bool operator==(const TPAGEBANGO&) const = default;
};

// Everything the print job and the preview take besides the print data file. Lengths are
// tenths of a millimetre. The texts hold whatever they are given, whole: the record is never
// written to a file, and the few places that cut a text (the preview caption, the printer's
// device and form names) do so themselves. A fresh record starts from zero and empty values;
// PrintDefDefaults() gives the defaults of PrintDef.
struct TTarvelloDEF {
    QString FormFile;
    QString DataFile;
    QString Title;
    QString DeviceName;
    QString FormName;
    QString DocTitlet;
    QString PdfFileName;
    int PRINTERNUM = 0; // index in the printer list; -1 the default printer
    int PaperSize = 0;  // printer paper number (9 = A4); 0: looked up from name and size
    int OutPutPaper = 0;
    int V_RATIO = 0; // size corrections in thousandths (1000 = unchanged)
    int H_RATIO = 0;
    QString PaperName;
    int Orientation = 0; // 0 portrait, 1 landscape
    int TMARGIN = 0;
    int LMARGIN = 0;
    int ELMARGIN = 0;
    int THOSEI = 0;
    int LHOSEI = 0;
    int FORM_THOSEI = 0;
    int FORM_LHOSEI = 0;
    int BINNUM = 0; // paper source (7 = automatic selection)
    TColor NETCOLOR1 = 0;
    TColor NETCOLOR2 = 0;
    TColor UserColor1 = 0;
    TColor UserColor2 = 0;
    TColor OcrGreen = 0;
    TColor OcrBlue = 0;
    TColor OcrBrown = 0;
    TColor OcrPink = 0;
    TColor OcrOrange = 0;
    TColor OcrViolet = 0;
    TColor OcrPurple = 0;
    bool FORMPRINT = false;
    bool ShowDLG = false;
    int Zoom = 0; // preview zoom step 5..20 (tenfold = percent)
    bool SizeChange = false;
    bool ImageOut = false;
    bool CurrentPage = false;
    bool PrevPaperButton = false;
    bool NextPaperButton = false;
    bool ModeSw = false;
    int PaperLength = 0;
    int PaperWidth = 0;
    int Scale = 0;
    int Copies = 0;
    int PrintQuality = 0; // -4 high, -3 medium, -2 low, -1 draft, 0 the printer's
    int Color = 0;        // 0 the printer's, 1 monochrome, 2 colour
    int Duplex = 0;       // 0 the printer's, 1 simplex, 2 vertical, 3 horizontal
    int Collate = 0;
    int YResolution = 0;
    bool GrayScale = false;
    std::uint32_t Fields = 0; // the printer's valid setting members (device-mode field flags)
    TPAGEBANGO PageBango;

    bool operator==(const TTarvelloDEF&) const = default;
};

// One field of a structured form for the writer's STRUCTOUT; the writer reads KIND, MAXLEN,
// the corners, UW, PRE, TEXT, FONT, SIZE, COLOR, PRNOFF and Align, the rest belongs to
// callers that edit the fields on screen.
struct TPDATA {
    QString KIND;
    int IME = 0;
    int MAXLEN = 0;
    int X1 = 0;
    int Y1 = 0;
    int X2 = 0;
    int Y2 = 0;
    int UW = 0;  // width, pen width, decimals or digit count, by kind
    int PRE = 0; // positions at the right end left blank in OCR fields
    QString TEXT;
    QString FONT;
    int SIZE = 0;
    QString COLOR;
    QWidget* Edit = nullptr;
    int EWidth = 0;
    int ELeft = 0;
    QString EdHINT;
    QString EdMask;
    QRect RECT;
    bool CHANGE = false;
    QVariant BUFF;
    QVariant IDX;
    int SINT = 0;
    qint64 LINT = 0;
    int PRNOFF = 0; // 1 do not print; 2 print an amount field as zero
    int Align = 0;
    int EHeight = 0;
    QString FIELD;
    const QImage* JPG = nullptr;
};

// The defaults PrintDef starts with.
TTarvelloDEF PrintDefDefaults();

// The process-wide print definition: the preview's, and what the print job takes over.
extern TTarvelloDEF PrintDef;
// Puts PrintDef back to its defaults (tests).
void ResetPrintDef();
