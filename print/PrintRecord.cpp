// The print definition's defaults and the process-wide PrintDef.

#include "print/PrintRecord.h"

const QString PrintDataVersion = QStringLiteral("VCL.2.5");

// PaperWidth 2100 and PaperLength 2970 are A4's 210 by 297 mm in tenths of a millimetre, matching
// PaperName; PaperSize 0 makes StartPrintJob look the paper number up from them.
TTarvelloDEF PrintDefDefaults()
{
    TTarvelloDEF d;
    d.PRINTERNUM = -1;
    d.PaperSize = 0;
    d.OutPutPaper = 0;
    d.PaperName = QStringLiteral("A4");
    d.Orientation = 0;
    d.Scale = 100;
    d.Copies = 1;
    d.PrintQuality = -4;
    d.Color = 0;
    d.Duplex = 1;
    d.Collate = 0;
    d.BINNUM = 7;
    d.NETCOLOR1 = 0xC0C0C0;
    d.NETCOLOR2 = 0xC0C0C0;
    d.UserColor1 = 0;
    d.UserColor2 = 0;
    d.OcrGreen = 0x2CBE00;
    d.OcrBlue = 0xAC661F;
    d.OcrBrown = 0x23234D;
    d.OcrPink = 0x7F02F0;
    d.OcrOrange = 0x41B3FE;
    d.OcrViolet = 0x903D57;
    d.OcrPurple = 0x741A82;
    d.FORMPRINT = true;
    d.ShowDLG = true;
    // Zoom 10 and Copies 1 are the values StartPrintJob also falls back to when a definition's are
    // out of range.
    d.Zoom = 10;
    d.CurrentPage = true;
    d.ModeSw = true;
    d.PaperLength = 2970;
    d.PaperWidth = 2100;
    d.V_RATIO = 1000;
    d.H_RATIO = 1000;
    d.PageBango.Switch = false;
    d.PageBango.Left = 0;
    d.PageBango.Top = 0;
    d.PageBango.Alignment = 2;
    d.PageBango.Format = QStringLiteral("(%d/%d)");
    d.PageBango.FontName = QStringLiteral("ＭＳ 明朝");
    d.PageBango.FontSize = 10;
    d.PageBango.ParamCount = 0;
    return d;
}

// Built from the defaults during static initialisation; ResetPrintDef replaces the whole record,
// so every field, the document's files and title included, is reset.
TTarvelloDEF PrintDef = PrintDefDefaults();

void ResetPrintDef() { PrintDef = PrintDefDefaults(); }
