// The forms' positions and sizes.
#include "ui/FormGeometry.h"

#include "common/ConsumptionTax.h"
#include "common/NumberHelpers.h"
#include "common/RtlErrors.h"
#include "ui/kit/WindowHelpers.h"

#include <climits>
#include <cmath>
#include <cstdlib>

// Example: 2.5 gives 2 and 3.5 gives 4. NaN, infinities and anything beyond int raise
// rtl::InvalidOpError before the cast, where the cast would be undefined.
int fnRoundHalfEven(double AValue)
{
    const double r = std::nearbyint(AValue); // the default rounding mode: halves to even
    if (!std::isfinite(r) || r < INT_MIN || r > INT_MAX)
        throw rtl::InvalidOpError(QStringLiteral("value out of range: %1").arg(AValue));
    return static_cast<int>(r);
}

int fnZoomValue(int AValue, Currency ARatio)
{
    // The product of AValue and the ratio's raw value is checked for 64-bit overflow; q and r then
    // split it into whole units and a remainder.
    const std::int64_t n = rtl::checkedMul<std::int64_t>(AValue, ARatio.raw());
    std::int64_t q = n / Currency::kScale;
    const std::int64_t r = n % Currency::kScale;
    // Division truncates toward zero, so r carries n's sign, and twice its magnitude against one
    // unit decides the half. Example: 5 x 0.5 leaves q 2 at an exact half and stays 2; 3 x 0.5
    // leaves q 1, which is odd, and steps away from zero to 2.
    const std::int64_t twice = 2 * (r < 0 ? -r : r);
    if (twice > Currency::kScale || (twice == Currency::kScale && (q % 2) != 0))
        q += n < 0 ? -1 : 1;
    if (q < INT_MIN || q > INT_MAX)
        throw rtl::OverflowError(QStringLiteral("scaled value out of range"));
    return static_cast<int>(q);
}

namespace {

// a x b / c rounded, halves away from zero.
int mulDiv(int a, int b, int c)
{
    // The product is formed in 64 bits. Example: 10 x 120 / 96 is 12 remainder 48, exactly half of
    // 96, so 13; 9 x 120 / 96 is 11 remainder 24, so 11.
    const long long n = static_cast<long long>(a) * b;
    const long long q = n / c;
    const long long r = n % c;
    return static_cast<int>(2 * std::llabs(r) >= std::llabs(c) ? q + ((n < 0) != (c < 0) ? -1 : 1) : q);
}

} // namespace

TFormZoom fnFormZoom(int ANowPoint, int ADefPoint, int APixelsPerInch)
{
    TFormZoom z;
    // Example: points 10 and 9 at 120 pixels per inch give Now 13 and Def 11, so S is 118 (from
    // 118.18).
    const int now = mulDiv(ANowPoint, APixelsPerInch, 96);
    const int def = mulDiv(ADefPoint, APixelsPerInch, 96);
    // Def is 0 when the default font's size, or the pixels per inch, scales down to nothing, and
    // the division below needs it non-zero.
    if (def == 0)
        throw rtl::InvalidOpError(QStringLiteral("the default font has no size"));
    z.Scale = fnRoundHalfEven(static_cast<double>(now) / def * 100.0);
    // S / 100 x P has at most two decimals, so it is exact as an amount.
    const Currency zoomed = Currency::fromRaw(static_cast<std::int64_t>(z.Scale) * APixelsPerInch * 100);
    z.ZoomDpi = static_cast<int>(fnRoundTax(1, zoomed).truncUnits());
    z.ZoomRaito = Currency::fromDouble(static_cast<double>(fnRoundDownDigit(4, z.ZoomDpi / 96.0L)));
    return z;
}

int fnMinFormExtent(int AExtent) { return fnRoundHalfEven(AExtent * 0.6); }

QSize fnDefaultFormSize(int APixelsPerInch)
{
    const int height = fnAdjustFrameSize(fnScaleDpi(642, APixelsPerInch, 96), 0);
    const int width = fnAdjustFrameSize(fnScaleDpi(1002, APixelsPerInch, 96), 0);
    return {width, height};
}

TStoredFormSize fnStoredFormSize(TWindowState AState, const QRect& AForm, const QSize& AMainClient,
                                 int AControlBarHeight, int AFlameHeight)
{
    TStoredFormSize s;
    if (AState == wsMaximized) {
        s.Top = 0;
        s.Left = 0;
        s.Height = AMainClient.height() - AControlBarHeight - AFlameHeight;
        s.Width = AMainClient.width() - AFlameHeight;
    } else {
        s.Top = AForm.top() > 0 ? AForm.top() : 0;
        s.Left = AForm.left() > 0 ? AForm.left() : 0;
        s.Height = AForm.height();
        s.Width = AForm.width();
    }
    if (s.Top > AMainClient.height())
        s.Top = 0;
    if (s.Left > AMainClient.width())
        s.Left = 0;
    return s;
}

TDialogPlace fnDialogShowPlace(const TDialogPlaceInput& AIn)
{
    TDialogPlace out;
    const QRect& wa = AIn.WorkArea;
    const int waRight = wa.x() + wa.width();
    const int waBottom = wa.y() + wa.height();
    // The form keeps its place only after its first showing, and only if its top-left lies
    // strictly inside the work area; a left or top of exactly 0 is placed again.
    if (!AIn.FirstTimeFlg && AIn.Form.left() > 0 && AIn.Form.top() > 0 && AIn.Form.left() < waRight &&
        AIn.Form.top() < waBottom) {
        out.Unchanged = true;
        out.Position = poDesigned;
        out.TopLeft = AIn.Form.topLeft();
        return out;
    }
    int x = 0, y = 0;
    switch (AIn.ShowPlace) {
    case dsCenter:
        // Without a showing main form the platform centres the form on the screen, and x and y
        // stay 0 through the clamps.
        out.Position = AIn.MainShowing ? poDesigned : poScreenCenter;
        if (AIn.MainShowing) {
            // Halves round to even: a spare width of 99 centres at 50 (49.5), and one of 97
            // centres at 48 (48.5).
            x = AIn.MainForm.left() + AIn.FlameHeight + AIn.Place.left() +
                fnRoundHalfEven((AIn.Place.width() - AIn.Form.width()) / 2.0);
            y = AIn.MainForm.top() + AIn.FlameHeight + AIn.TittleHeight + AIn.MenuBarHeight + AIn.ControlBarHeight +
                AIn.Place.top() + fnRoundHalfEven((AIn.Place.height() - AIn.Form.height()) / 2.0);
        }
        break;
    case dsOwnerCenter:
        out.Position = AIn.MainShowing ? poDesigned : poScreenCenter;
        if (AIn.MainShowing) {
            x = fnRoundHalfEven((AIn.MainForm.width() - AIn.Form.width()) / 2.0) + AIn.MainForm.left();
            y = fnRoundHalfEven((AIn.MainForm.height() - AIn.Form.height()) / 2.0) + AIn.MainForm.top();
        }
        break;
    default: out.Position = poScreenCenter; break;
    }
    // The clamps use 0 for the left and top but the work area's right and bottom edges. A form
    // wider or taller than the work area is pushed to a negative place, which only dialog-bordered
    // forms have undone.
    if (x < 0)
        x = 0;
    if (y < 0)
        y = 0;
    if (x + AIn.Form.width() > waRight)
        x = waRight - AIn.Form.width();
    if (y + AIn.Form.height() > waBottom)
        y = waBottom - AIn.Form.height();
    if (AIn.Dialog) {
        if (x < 0)
            x = 0;
        if (y < 0)
            y = 0;
    }
    out.TopLeft = QPoint(x, y);
    return out;
}

int MonthToPeriodIndex(int AMonth)
{
    if (AMonth < 1 || AMonth > 12)
        return 0;
    // Each completed quarter adds one skipped slot: month 5 gives 4 + 1 = 5, and month 12 gives 11
    // + 3 = 14.
    return AMonth - 1 + (AMonth - 1) / 3;
}
