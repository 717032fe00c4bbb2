#pragma once

#include "common/Enumerations.h"
#include "platform/Currency.h"

#include <QPoint>
#include <QRect>
#include <QSize>

// The arithmetic of the base form's placement, sizing and scaling, free of widgets.
// "Rounded" is the platform's rounding: to the nearest integer, halves to even.

// How the platform places a form when it is shown.
enum TPosition : std::uint8_t {
    poDesigned,
    poDefault,
    poDefaultPosOnly,
    poDefaultSizeOnly,
    poScreenCenter,
    poDesktopCenter,
    poMainFormCenter,
    poOwnerFormCenter,
};

int fnRoundHalfEven(double AValue);
// AValue x ARatio, rounded (exact: the ratio has four decimals).
int fnZoomValue(int AValue, Currency ARatio);

// The zoom of a screen from the operator's font against the default font.
struct TFormZoom {
    int Scale = 100;    // S, the font scale in percent
    int ZoomDpi = 96;   // Z, the zoomed pixels per inch
    Currency ZoomRaito; // Z / 96 cut to three decimals
};
// ANowPoint and ADefPoint are the point sizes of the operator's and the default font,
// APixelsPerInch the screen's (P): Now and Def are the point sizes x P / 96 (rounded, halves
// away from zero), S = Now / Def x 100 rounded, Z = S / 100 x P rounded half away from
// zero. A default font of no size raises rtl::InvalidOpError.
TFormZoom fnFormZoom(int ANowPoint, int ADefPoint, int APixelsPerInch);

// The size constraint of a sizeable form that keeps its size: 60 % of its size, rounded.
int fnMinFormExtent(int AExtent);

// The size of a screen opened for the first time: 1002 x 642 at 96 pixels per inch,
// scaled to the form's pixels per inch, less the frame adjustment.
QSize fnDefaultFormSize(int APixelsPerInch);

// What is stored for a form's place and size when it closes: maximised, the main form's
// client area less the control bar and the frame (at 0, 0); otherwise the form's own,
// with a top or left that is not above 0, or that lies beyond the main form's client
// area, stored as 0.
struct TStoredFormSize {
    int Top = 0, Left = 0, Height = 0, Width = 0;
    friend bool operator==(const TStoredFormSize&, const TStoredFormSize&) = default;
};
TStoredFormSize fnStoredFormSize(TWindowState AState, const QRect& AForm, const QSize& AMainClient,
                                 int AControlBarHeight, int AFlameHeight);

// The placement of a dialog over the main form (SetDaialogShowPlace).
struct TDialogPlaceInput {
    QRect Place; // ALeft, ATop, AWidth, AHeight (in the main form's client coordinates)
    TsdiDaialogShowPlace ShowPlace = dsCenter;
    bool FirstTimeFlg = true;
    bool Dialog = true;       // the form has the dialog border style
    QRect Form;               // the form's left, top, width and height now
    QRect WorkArea;           // the desktop's work area
    bool MainShowing = false; // the main form is showing
    QRect MainForm;           // its left, top, width and height
    int FlameHeight = 0, TittleHeight = 0, MenuBarHeight = 0, ControlBarHeight = 0;
};
struct TDialogPlace {
    bool Unchanged = false; // the form stays where it is
    TPosition Position = poDesigned;
    QPoint TopLeft;
};
TDialogPlace fnDialogShowPlace(const TDialogPlaceInput& AInput);

// The 0-based index of month AMonth (1 to 12) in the sixteen-period year, the closing
// period of each quarter skipped: 1-3 give 0-2, 4-6 give 4-6, 7-9 give 8-10, 10-12 give
// 12-14; any other value 0.
int MonthToPeriodIndex(int AMonth);
