#pragma once

// The interpreter of print data files (the system's unit Tarvello_ImageOut): DrawPrintPage
// draws one page of a data file, a form file or a sub-form onto a canvas, and the reading
// rules every drawing command shares (fields, colours, backgrounds, alignment, font options
// and faces, the mapping of file coordinates to the device).

#include "print/PrintCanvas.h"
#include "print/PrintRecord.h"

#include <QImage>
#include <QString>

class TextFile;

// Draws the page of File that starts at its read position: Kind "DAT" (a data page), "FOM"
// (a form page) or "SUBFORM" (a form drawn by a FORM line). DPI is the resolution font
// heights are made for, XRatio and YRatio the logical units per tenth of a millimetre, Zoom
// the viewport extent (10 = 100 %). The page's lines are read by the one page rule of
// print/PageServices.h (ReadPrintPage). True when this was the file's last page (no page
// follows it): the result comes from reading alone. An error while drawing ends the page with
// the log line "ImageOut.(WORD):message" and the call returns normally. Errors while reading
// the page's lines reach the caller.
bool DrawPrintPage(const QString& Kind, TextFile& File, TPrintCanvas& Canvas, int DPI, double XRatio, double YRatio,
                   int Zoom, bool EvenPage, int FormPageIndex, int SubOffsetX, int SubOffsetY);

// Rounding to the nearest integer, halves to even; a value outside the integers raises
// rtl::OverflowError.
int RoundToInt(double Value);
// Round(A * B / C) with the intermediate in 64 bits (C = 0 gives -1).
int MulDiv(int A, int B, int C);

TColor ColorFromNumber(int Number);
// A colour field read for a page of Kind ("" where the command reads it without one).
TColor ColorFromName(const QString& Text, const QString& Kind);
// Grey of a colour when PrintDef.GrayScale is on; black, white and system colours stay.
TColor ToGrayColor(TColor Color);
// A background field: 1 for "1" and "OFF", $FFFFFF for "ON", else a colour; below 16 means
// transparent.
TColor BackgroundFromText(const QString& Text, const QString& Kind);
// 0 left, 1 centre ("CENTER", "1"), 2 right ("RIGHT", "2", "BOTTOM").
int AlignFromText(const QString& Text);
// The font style bits of an option; sets PrintEngine.CondensedFlag when it holds "C".
int FontStyleFromOption(const QString& Option);
// The face to use for a face name of a file: empty is "ＭＳ 明朝"; "OCR-B" the installed OCR-B
// face, else "ＭＳ ゴシック". "JAN" stays "JAN" (no such face here: its text is drawn in the
// default face, and the page's first use logs one line).
QString MapFontName(const QString& Name);
// 128, 2, 238, 255 or 0 by the font-name lists.
int CharsetOfFont(const QString& Name);

// The left device x of a text of TextWidth anchored at X.
int AlignedTextX(int Alignment, int X, int TextWidth, int FirstCharWidth, int CharPosition);
// The left edge, in tenths of a millimetre, at which a text anchored at X starts on Canvas.
int AlignedTextLeft(TPrintCanvas& Canvas, int DPI, int X, const QString& Alignment, const QString& FontOption,
                    int FontSize, const QString& FontName, const QString& Text);

// Stretches Bitmap into (X1, Y1)-(X2, Y2) of Canvas, AND or copy. Failures are logged with
// Tag and never raised.
void DrawBitmapStretched(TPrintCanvas& Canvas, int X1, int Y1, int X2, int Y2, const QImage& Bitmap, bool AndMode,
                         const QString& Tag);

// Sub-forms nest at most this deep; a deeper FORM line is skipped with a log line.
inline constexpr int kMaxSubFormDepth = 8;
