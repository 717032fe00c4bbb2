// The arithmetic of the base form: zoom by font and pixels per inch, stored sizes, dialog
// placement, the period index, and the small filters of the base form.
#include "ui/FormGeometry.h"
#include "common/ProcessValues.h"
#include "common/SystemDef.h"
#include "ui/BaseForm.h"
#include "ui/HtmlHelp.h"

#include <gtest/gtest.h>

namespace {

struct ZoomCase {
    int nowPt, defPt, dpi;
    int scale, zoomDpi;
    double ratio;
};

// Each case runs fnFormZoom and checks three results that build on one another: Scale is the font
// ratio in percent, ZoomDpi is the pixels per inch times Scale / 100, and ZoomRaito is ZoomDpi
// over 96, cut to three decimals.
TEST(FormZoom, ScaleZoomedDpiAndRatio)
{
    // For 8pt against 9pt at 96: 8 / 9 gives 88.9, so Scale 89; 96 * 0.89 = 85.44 gives 85; 85 /
    // 96 = 0.8854 is cut to 0.885, not rounded. At other pixels per inch both point sizes are
    // first scaled by dpi / 96 and rounded, then compared: at 144, 10pt becomes 15 against 14, and
    // 15 / 14 gives 107.
    const ZoomCase cases[] = {
        {9, 9, 96, 100, 96, 1.000},   // the operator's font is the default: nothing changes
        {12, 9, 96, 133, 128, 1.333}, // 127.68 dpi rounds to 128; 128/96 cut to three decimals
        {9, 9, 120, 100, 120, 1.250}, {10, 9, 144, 107, 154, 1.604}, // Def = 13.5 rounds away from zero to 14
        {11, 8, 96, 138, 132, 1.375},                                // 137.5 rounds to the even 138
        {9, 8, 96, 112, 108, 1.125},                                 // 112.5 rounds to the even 112; 107.52 gives 108
        {8, 9, 96, 89, 85, 0.885},
    };
    for (const ZoomCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nowPt << "pt/" << c.defPt << "pt at " << c.dpi);
        const TFormZoom z = fnFormZoom(c.nowPt, c.defPt, c.dpi);
        EXPECT_EQ(z.Scale, c.scale);
        EXPECT_EQ(z.ZoomDpi, c.zoomDpi);
        EXPECT_EQ(z.ZoomRaito, Currency::fromDouble(c.ratio));
    }
    // A default of zero points is refused with an exception rather than divided by.
    EXPECT_THROW(fnFormZoom(9, 0, 96), rtl::InvalidOpError);
}

// fnZoomValue multiplies a pixel value by a ratio from fnFormZoom and rounds the product half to
// even; zero stays zero and a ratio of 1 returns the value.
TEST(FormZoom, ValuesScaledAndRoundedHalfToEven)
{
    const Currency r = Currency::fromDouble(1.333);
    EXPECT_EQ(fnZoomValue(75, r), 100); // 99.975
    EXPECT_EQ(fnZoomValue(0, r), 0);
    EXPECT_EQ(fnZoomValue(10, Currency::fromDouble(1.25)), 12); // 12.5 to the even 12
    EXPECT_EQ(fnZoomValue(14, Currency::fromDouble(1.25)), 18); // 17.5 to the even 18
    // -10 * 1.25 = -12.5 also goes to the even -12, so negative values mirror positive ones.
    EXPECT_EQ(fnZoomValue(-10, Currency::fromDouble(1.25)), -12);
    EXPECT_EQ(fnZoomValue(80, Currency::fromDouble(1.0)), 80);
}

TEST(FormSize, DefaultSizeOfAFirstOpening)
{
    // The size at 96 is scaled by dpi / 96: at 128 that is 4/3, so 1002 becomes 1336 and 642
    // becomes 856.
    EXPECT_EQ(fnDefaultFormSize(96), QSize(1002, 642));
    EXPECT_EQ(fnDefaultFormSize(128), QSize(1336, 856));
    // fnMinFormExtent takes three fifths of an extent; 25 * 0.6 = 15 is an exact case.
    EXPECT_EQ(fnMinFormExtent(1002), 601); // 601.2
    EXPECT_EQ(fnMinFormExtent(645), 387);  // 387.0
    EXPECT_EQ(fnMinFormExtent(5), 3);      // 3.0
    EXPECT_EQ(fnMinFormExtent(25), 15);
}

// fnStoredFormSize turns a closing form's state and rectangle into the stored record, which holds
// top, left, height and width in that order; a maximised form stores the main size less 4 in width
// and less 20 and 4 in height, the last two arguments, instead of its own oversized rectangle.
TEST(FormSize, WhatIsStoredWhenAFormCloses)
{
    const QSize main(1280, 900);
    struct Case {
        const char* name;
        TWindowState state;
        QRect form;
        TStoredFormSize stored;
    };
    // A left beyond the main width, or a top beyond the main height, is stored as 0 while the
    // other coordinate is kept; exactly 1280 or 900 is not beyond. Negative coordinates also
    // become 0, and a minimised form is stored as a normal one is.
    const Case cases[] = {
        {"normal", wsNormal, QRect(40, 30, 800, 600), {30, 40, 600, 800}},
        {"maximised", wsMaximized, QRect(-4, -4, 1288, 908), {0, 0, 900 - 20 - 4, 1280 - 4}},
        {"beyond the right edge", wsNormal, QRect(1300, 30, 800, 600), {30, 0, 600, 800}},
        {"below the bottom", wsNormal, QRect(10, 901, 800, 600), {0, 10, 600, 800}},
        {"at the very edge", wsNormal, QRect(1280, 900, 800, 600), {900, 1280, 600, 800}},
        {"left of the screen", wsNormal, QRect(-30, -1, 800, 600), {0, 0, 600, 800}},
        {"minimised", wsMinimized, QRect(50, 60, 700, 500), {60, 50, 500, 700}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fnStoredFormSize(c.state, c.form, main, 20, 4), c.stored);
    }
}

// fnDialogShowPlace works from a plain input record, so each scenario copies base and changes only
// the fields it is about.
TEST(DialogPlacement, OverTheMainFormAndOnTheScreen)
{
    TDialogPlaceInput base;
    base.WorkArea = QRect(0, 0, 1280, 1000);
    base.MainShowing = true;
    base.MainForm = QRect(100, 50, 1000, 800);
    base.Form = QRect(0, 0, 301, 200);
    base.FlameHeight = 4;
    base.TittleHeight = 23;
    base.MenuBarHeight = 20;
    base.ControlBarHeight = 0;
    base.Place = QRect(10, 20, 600, 400);

    // Centred in the rectangle given in the main form's client coordinates: (600 - 301) / 2
    // = 149.5 rounds to the even 150, (400 - 200) / 2 = 100.
    TDialogPlaceInput in = base;
    in.ShowPlace = dsCenter;
    TDialogPlace p = fnDialogShowPlace(in);
    EXPECT_FALSE(p.Unchanged);
    EXPECT_EQ(p.Position, poDesigned);
    // x adds the main form's left, its frame and the place's left to the centring offset; y also
    // adds the title, menu bar and control bar heights: 50 + 4 + 23 + 20 + 0 + 20 + 100 = 217.
    EXPECT_EQ(p.TopLeft, QPoint(100 + 4 + 10 + 150, 50 + 4 + 23 + 20 + 0 + 20 + 100));

    // Centred on the main form: (1000 - 301) / 2 = 349.5 rounds to the even 350.
    in.ShowPlace = dsOwnerCenter;
    p = fnDialogShowPlace(in);
    // Here the offsets are taken from the main form's own rectangle with no frame or bars: (800 -
    // 200) / 2 = 300 below its top.
    EXPECT_EQ(p.TopLeft, QPoint(350 + 100, 300 + 50));

    // (1000 - 303) / 2 = 348.5 rounds to the even 348.
    in.Form = QRect(0, 0, 303, 200);
    p = fnDialogShowPlace(in);
    EXPECT_EQ(p.TopLeft.x(), 348 + 100);

    // Without the main form, or for any other place: the screen centre.
    in = base;
    in.MainShowing = false;
    in.ShowPlace = dsCenter;
    p = fnDialogShowPlace(in);
    // With poScreenCenter the returned TopLeft is the origin.
    EXPECT_EQ(p.Position, poScreenCenter);
    EXPECT_EQ(p.TopLeft, QPoint(0, 0));
    in = base;
    in.ShowPlace = dsScreenCenter;
    EXPECT_EQ(fnDialogShowPlace(in).Position, poScreenCenter);

    // A dialog that was placed before and lies inside the work area stays put.
    in = base;
    // FirstTimeFlg false marks a dialog shown before; its own Form rectangle is then checked
    // against the work area.
    in.FirstTimeFlg = false;
    in.Form = QRect(200, 150, 301, 200);
    EXPECT_TRUE(fnDialogShowPlace(in).Unchanged);
    in.Form = QRect(0, 150, 301, 200); // at the left edge: placed again
    EXPECT_FALSE(fnDialogShowPlace(in).Unchanged);

    // Pushed back inside the work area on the right and at the bottom.
    in = base;
    // Centred, the dialog would sit at x = 100 + 4 + 900 + 150 = 1154 and y = 50 + 4 + 23 + 20 +
    // 700 + 100 = 897 and overhang, so it is moved to 1280 - 301 = 979 and 1000 - 200 = 800.
    in.Place = QRect(900, 700, 600, 400);
    p = fnDialogShowPlace(in);
    EXPECT_EQ(p.TopLeft, QPoint(1280 - 301, 1000 - 200));
}

// With Dialog set, a form wider and taller than the work area goes to the work area's corner
// instead of being pushed back from the right and bottom.
TEST(DialogPlacement, ADialogLargerThanTheWorkAreaGoesToTheTopLeftCorner)
{
    TDialogPlaceInput in;
    in.WorkArea = QRect(0, 0, 800, 600);
    in.MainShowing = true;
    in.MainForm = QRect(10, 10, 780, 580);
    in.Form = QRect(0, 0, 1000, 700);
    in.Place = QRect(0, 0, 780, 500);
    in.ShowPlace = dsCenter;
    in.Dialog = true;
    EXPECT_EQ(fnDialogShowPlace(in).TopLeft, QPoint(0, 0));
    // A screen of another border style keeps the negative place the right edge gives it.
    in.Dialog = false;
    EXPECT_EQ(fnDialogShowPlace(in).TopLeft, QPoint(800 - 1000, 600 - 700));
}

// Months map into sixteen slots so that 3, 7, 11 and 15 are never given to a month: months 1 to 3
// take 0 to 2, 4 to 6 take 4 to 6, and so on. Month 1 and the out-of-range 0 and 13 all give 0.
TEST(PeriodIndex, MonthsInTheSixteenPeriodYear)
{
    const int expected[13] = {0, 0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14};
    for (int m = 1; m <= 12; ++m)
        EXPECT_EQ(MonthToPeriodIndex(m), expected[m]) << m;
    EXPECT_EQ(MonthToPeriodIndex(0), 0);
    EXPECT_EQ(MonthToPeriodIndex(13), 0);
}

// fnKeyRestrict returns the key when the mode allows it and QChar(0) when not; buff is the text
// already typed. Mode 1 takes digits, backspace and return but no minus; mode 2 takes minus but no
// point or slash; mode 3 takes minus and one point, refusing a second when buff holds one; mode 4
// takes a slash but no minus. Modes 0 and 9 let the tested keys through.
TEST(BaseFormFilters, KeyRestrictByMode)
{
    struct Case {
        int mode;
        char key;
        const char* buff;
        bool passes;
    };
    const Case cases[] = {
        {1, '5', "", true},  {1, '\b', "", true}, {1, '\r', "", true},   {1, '-', "", false},  {2, '-', "12", true},
        {2, '.', "", false}, {2, '/', "", false}, {3, '-', "1.2", true}, {3, '.', "12", true}, {3, '.', "1.2", false},
        {3, '/', "", false}, {4, '/', "", true},  {4, '-', "", false},   {0, 'a', "", true},   {9, '.', ".", true},
    };
    for (const Case& c : cases) {
        const QChar key = QLatin1Char(c.key);
        const QChar r = TBSDI::fnKeyRestrict(c.mode, key, QString::fromLatin1(c.buff));
        EXPECT_EQ(r, c.passes ? key : QChar(0)) << "mode " << c.mode << " key " << int(c.key) << " buff " << c.buff;
    }
}

// fnGetFinNo gives 11 as 1 and 47 as 37, ten less; 99 gives 38, and the neighbours 10 and 48 give
// 0.
TEST(BaseFormFilters, FundCategoryPositions)
{
    EXPECT_EQ(TBSDI::fnGetFinNo(11), 1);
    EXPECT_EQ(TBSDI::fnGetFinNo(47), 37);
    EXPECT_EQ(TBSDI::fnGetFinNo(99), 38);
    EXPECT_EQ(TBSDI::fnGetFinNo(10), 0);
    EXPECT_EQ(TBSDI::fnGetFinNo(48), 0);
    EXPECT_FALSE(TBSDI::fnChangePermission());
}

// FunctionKeyName gives the caption prefix for Escape and the function keys and an empty string
// for A; FunctionKeyActive is true only when the caption holds text after that prefix.
TEST(FunctionKeys, ACaptionActsOnlyWhenItIsMoreThanTheBareKeyName)
{
    EXPECT_EQ(TBSDI::FunctionKeyName(Qt::Key_Escape), QStringLiteral("ESC:"));
    EXPECT_EQ(TBSDI::FunctionKeyName(Qt::Key_F1), QStringLiteral("F1:"));
    EXPECT_EQ(TBSDI::FunctionKeyName(Qt::Key_F12), QStringLiteral("F12:"));
    EXPECT_EQ(TBSDI::FunctionKeyName(Qt::Key_A), QString());
    struct Case {
        int key;
        QString caption;
        bool acts;
    };
    // Spaces around a bare prefix do not count as text, a null caption does not act, and a key
    // with no prefix, such as A, does not act even with a caption.
    const Case cases[] = {
        {Qt::Key_F2, QStringLiteral(u"F2:コピー"), true},
        {Qt::Key_F2, QStringLiteral("F2:"), false},
        {Qt::Key_F2, QStringLiteral(" F2: "), false},
        {Qt::Key_F12, QStringLiteral(u"F12:選択"), true},
        {Qt::Key_Escape, QStringLiteral("ESC:"), false},
        {Qt::Key_Escape, QStringLiteral(u"ESC:ｷｬﾝｾﾙ"), true},
        {Qt::Key_F3, QString(), false},
        {Qt::Key_A, QStringLiteral("A:x"), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TBSDI::FunctionKeyActive(c.caption, c.key), c.acts) << c.caption.toStdString();
}

TEST(ManualPages, ThePathByPageAndProductMode)
{
    // AppModeKbn and SystemDef are shared globals, so they are reset before the cases and again
    // after them, keeping the mode and help folder set here from reaching other tests.
    resetProcessValues();
    resetSystemDef();
    SystemDef.HELP = QStringLiteral("/opt/velmar/help");
    struct Case {
        int mode;
        const char* page;
        const char* path;
    };
    // In modes 0 and 3 kyoyudata.html is looked up in a subfolder, olm.files or csbolm.files,
    // while the other pages sit in the help folder itself; mode 4 and an empty page name give an
    // empty path.
    const Case cases[] = {
        {0, "kyoyudata.html", "/opt/velmar/help/olm.files/kyoyudata.html"},
        {0, "olm.html", "/opt/velmar/help/olm.html"},
        {2, "csbolm.html", "/opt/velmar/help/csbolm.html"},
        {2, "tlvolm.html", "/opt/velmar/help/tlvolm.html"},
        {1, "ecbolm.html", "/opt/velmar/help/ecbolm.html"},
        {3, "kyoyudata.html", "/opt/velmar/help/csbolm.files/kyoyudata.html"},
        {3, "olm.html", "/opt/velmar/help/olm.html"},
        {4, "olm.html", ""},
        {4, "kyoyudata.html", ""},
        {0, "", ""},
    };
    for (const Case& c : cases) {
        AppModeKbn = static_cast<std::uint8_t>(c.mode);
        EXPECT_EQ(fnManualPagePath(QString::fromLatin1(c.page)), QString::fromLatin1(c.path))
            << "mode " << c.mode << " " << c.page;
    }
    resetProcessValues();
    resetSystemDef();
}

} // namespace
