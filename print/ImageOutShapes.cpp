// The interpreter's lines and shapes (LINE, ELINE, BOX, RRECT, CIRCLE, FRECT, BP, LINEB,
// SLINE), pictures and charts (IMAGE, CHART), sub-forms (FORM), margins and messages.

#include "print/ImageOutPage.h"

#include "common/TextFile.h"
#include "platform/DriveTable.h"
#include "print/ChartPanels.h"
#include "print/PageServices.h"
#include "print/PrintEngine.h"
#include "print/PrintError.h"
#include "print/PrintErrorLog.h"

#include <QFileInfo>
#include <QPicture>

#include <algorithm>
#include <cmath>
#include <new>

namespace {

// The local file a picture or form field names, empty when there is none.
QString existingFile(const QString& Name)
{
    if (Name.isEmpty())
        return {};
    const std::optional<QString> local = platform::toLocalPath(Name);
    return local && QFileInfo(*local).isFile() ? *local : QString();
}

// Further than any paper reaches from its left edge, in tenths of a millimetre (2 m).
constexpr int kSeparatorReach = 20000;

// An AND fill is a bitmap of one colour stretched over its rectangle; beyond this many pixels
// a smaller bitmap of the same proportions looks the same and spares the memory.
constexpr qint64 kMaxFillPixels = 1024 * 1024;

// Division rounded down and up, for either sign.
std::int64_t floorDiv(std::int64_t N, std::int64_t D) { return N / D - ((N % D != 0) && ((N < 0) != (D < 0))); }
std::int64_t ceilDiv(std::int64_t N, std::int64_t D) { return N / D + ((N % D != 0) && ((N < 0) == (D < 0))); }

} // namespace

// ---- lines and shapes ----

TPrintPenSpec TPageDrawer::pen(int Width, int Style, TColor Color, bool Geometric) const
{
    TPrintPenSpec p;
    p.Width = Width;
    p.Style = Style;
    p.Color = Color;
    p.Geometric = Geometric;
    return p;
}

void TPageDrawer::lineCommand(bool Hundredths)
{
    const int x1 = num(), y1 = num(), x2 = num(), y2 = num();
    const int width = num(1);
    const int style = num();
    const TColor color = colorField(m_kind);
    const int w = Hundredths ? RoundToInt(width * 0.1 * m_xr) : rx(width);
    m_canvas.SetPen(pen(w, style, color, w > 1));
    m_canvas.SetBackgroundMode(false);
    const QPoint a = P(x1, y1);
    const QPoint b = P(x2, y2);
    m_canvas.MoveTo(a.x(), a.y());
    m_canvas.LineTo(b.x(), b.y());
}

void TPageDrawer::boxCommand()
{
    const int x1 = num(), y1 = num(), x2 = num(), y2 = num();
    const int width = num(1);
    const int style = num();
    const TColor color = colorField(m_kind);
    const TColor brush = colorField(m_kind);
    const int brushStyle = num();
    const int w = rx(width);
    m_canvas.SetPen(pen(w, style, color, w > 1));
    m_canvas.SetBrush(brush, brushStyle);
    m_canvas.SetBackground(true, 0xFFFFFF);
    const QPoint a = P(x1, y1);
    const QPoint b = P(x2, y2);
    m_canvas.Rectangle(a.x(), a.y(), b.x(), b.y());
}

void TPageDrawer::roundRectCommand()
{
    const int x1 = num(), y1 = num(), x2 = num(), y2 = num();
    const int cornerW = num(), cornerH = num();
    const int width = num();
    const int style = num();
    const TColor color = colorField(m_kind);
    const TColor brush = colorField(QString());
    const int brushStyle = num();
    m_canvas.SetPen(pen(rx(width), style, color, false));
    m_canvas.SetBrush(brush, brushStyle);
    m_canvas.SetBackground(true, 0xFFFFFF);
    const QPoint a = P(x1, y1);
    const QPoint b = P(x2, y2);
    m_canvas.RoundRect(a.x(), a.y(), b.x(), b.y(), ConvertX(std::int64_t(rx(cornerW)) + 1),
                       ConvertY(std::int64_t(ry(cornerH)) + 1));
}

void TPageDrawer::ellipseCommand()
{
    const int x1 = num(), y1 = num(), x2 = num(), y2 = num();
    const int width = num();
    const int style = num();
    const TColor color = colorField(m_kind);
    const TColor brush = colorField(QString());
    const int brushStyle = num();
    m_canvas.SetPen(pen(rx(width), style, color, false));
    m_canvas.SetBrush(brush, brushStyle);
    m_canvas.SetBackground(true, 0xFFFFFF);
    const QPoint a = P(x1, y1);
    const QPoint b = P(x2, y2);
    m_canvas.Ellipse(a.x(), a.y(), b.x(), b.y());
}

// Pass 1 is the first pass of the page, pass 2 the drawing in line order.
//
// Qt's PDF and printer engines write no raster operation or blend mode: an AND (or a
// multiply) drawn into a PDF comes out as a plain copy. There an AND fill (mode 2) is
// therefore laid beneath the page's other commands, with the fills of mode 1, and an AND
// picture drops its white pixels instead (TQPainterCanvas::StretchDraw).
void TPageDrawer::fillRectCommand(int Pass)
{
    const int x1 = num(), y1 = num(), x2 = num(), y2 = num();
    const TColor color = colorField(m_kind);
    const int mode = num();
    const bool beneath = mode == 1 || (mode == 2 && !m_canvas.RasterOps());
    if ((Pass == 1) != beneath || (mode != 0 && mode != 1 && mode != 2))
        return;
    m_canvas.SetBrush(color, bsSolid);
    m_canvas.SetBackground(true, 0xFFFFFF);
    const QPoint a = P(x1, y1);
    const QPoint b = P(x2, y2);
    if (mode != 2 || beneath) {
        m_canvas.FillRect(a.x(), a.y(), b.x(), b.y());
        return;
    }
    const int sx1 = rx(x1), sy1 = ry(y1), sx2 = rx(x2), sy2 = ry(y2);
    const qint64 w = std::abs(qint64(sx2) - sx1);
    const qint64 h = std::abs(qint64(sy2) - sy1);
    if (w == 0 || h == 0)
        return;
    const QString tag = QStringLiteral("FRECT %1;%2;%3;%4").arg(sx1).arg(sy1).arg(sx2).arg(sy2);
    QImage bitmap;
    if (w <= 32767 && h <= 32767) {
        qint64 bw = w;
        qint64 bh = h;
        if (bw * bh > kMaxFillPixels) {
            const double shrink = std::sqrt(static_cast<double>(kMaxFillPixels) / static_cast<double>(bw * bh));
            bw = std::max<qint64>(1, static_cast<qint64>(bw * shrink));
            bh = std::max<qint64>(1, static_cast<qint64>(bh * shrink));
        }
        bitmap = QImage(static_cast<int>(bw), static_cast<int>(bh), QImage::Format_RGB32);
        if (!bitmap.isNull())
            bitmap.fill(PrintColorToQColor(color));
    }
    if (bitmap.isNull()) {
        WritePrintErrorLog(tag + QStringLiteral(" [BMP]メモリー不足です。 GlobalAlloc[ %1 ]").arg(w * h * 4));
        return;
    }
    DrawBitmapStretched(m_canvas, a.x(), a.y(), b.x(), b.y(), bitmap, true, tag);
}

void TPageDrawer::basePointCommand()
{
    const int x = num(), y = num();
    const int width = num();
    const int style = num();
    const TColor color = colorField(m_kind);
    // Every later command of the page is measured from this point.
    m_subX = rx(x);
    m_subY = ry(y);
    m_canvas.SetPen(pen(rx(width), style, color, false));
    m_canvas.MoveTo(ConvertX(std::int64_t(m_dx) + m_subX), ConvertY(std::int64_t(m_dy) + m_subY));
}

void TPageDrawer::lineToBaseCommand()
{
    const int x = num(), y = num();
    const QPoint p = P(x, y);
    m_canvas.LineTo(p.x(), p.y());
}

void TPageDrawer::separatorCommand()
{
    const int x = num(), y1 = num(), y2 = num();
    const int count = num();
    const int width = num();
    const int style = num();
    const TColor color = colorField(m_kind);
    const QString mapped = MapFontName(field());
    const int size = num();

    TPrintFontSpec f = m_canvas.Font();
    f.Name = mapped;
    f.Style = 0;
    f.Height = MulDiv(size, m_dpi, 72);
    f.CharWidth = 0;
    f.Charset = CharsetOfFont(mapped);
    m_canvas.SetFont(f);
    m_canvas.SetFontColor(0);
    const int w3 = m_canvas.TextWidth(QStringLiteral("000"));
    m_canvas.SetPen(pen(rx(width), style, color, true));
    const std::int64_t top = std::int64_t(ry(y1)) + m_dy + m_subY;
    const std::int64_t bottom = std::int64_t(ry(y2)) + m_dy + m_subY;
    // Separator i lies at base - w3 * i. Those beyond any paper are left out, and with no
    // width to step by all of them lie on the first: so a huge count cannot hold the page
    // for minutes.
    const std::int64_t base = std::int64_t(rx(x)) + m_dx + m_subX - 1;
    const std::int64_t reach = std::int64_t(rx(kSeparatorReach)) + std::abs(std::int64_t(rx(width)));
    std::int64_t first = 1;
    std::int64_t last = count;
    if (w3 == 0) {
        last = std::abs(base) <= reach ? std::min<std::int64_t>(count, 1) : 0;
    } else if (w3 > 0) {
        first = std::max(first, ceilDiv(base - reach, w3));
        last = std::min(last, floorDiv(base + reach, w3));
    } else {
        first = std::max(first, ceilDiv(base + reach, w3));
        last = std::min(last, floorDiv(base - reach, w3));
    }
    for (std::int64_t i = first; i <= last; ++i) {
        m_canvas.SetBackgroundMode(true);
        const int xx = ConvertX(base - std::int64_t(w3) * i);
        m_canvas.MoveTo(xx, ConvertY(top));
        m_canvas.LineTo(xx, ConvertY(bottom));
    }
}

// ---- pictures, charts, sub-forms, margins ----

void DrawBitmapStretched(TPrintCanvas& Canvas, int X1, int Y1, int X2, int Y2, const QImage& Bitmap, bool AndMode,
                         const QString& Tag)
{
    try {
        if (Bitmap.isNull()) {
            WritePrintErrorLog(Tag +
                               QStringLiteral(" [BMP]メモリー不足です。 GlobalAlloc[ %1 ]").arg(Bitmap.sizeInBytes()));
            return;
        }
        Canvas.StretchDraw(QRect(QPoint(X1, Y1), QPoint(X2, Y2)), Bitmap, AndMode);
    } catch (const std::bad_alloc&) {
        // Out of memory while stretching: the picture is left out.
    } catch (const std::exception& e) {
        WritePrintErrorLog(QStringLiteral("%1:%2").arg(Tag, PrintErrorText(e)));
    } catch (...) {
        WritePrintErrorLog(Tag + QStringLiteral(":unknown error"));
    }
}

void TPageDrawer::imageCommand()
{
    const int x1 = num(), y1 = num(), x2 = num(), y2 = num();
    const QString name = field();
    const int mode = num();
    const QString file = existingFile(name);
    if (file.isEmpty())
        return;
    const bool andMode = mode != 0;
    m_canvas.SetCopyMode(andMode);
    const QString ext = QFileInfo(name).suffix().toUpper();
    const QRect rect(P(x1, y1), P(x2, y2));
    if (ext == QLatin1String("BMP") || ext == QLatin1String("JPG")) {
        QImage picture;
        if (!picture.load(file, ext == QLatin1String("BMP") ? "BMP" : "JPG"))
            throw EPrintError(QStringLiteral("ImageOut.IMAGE"), QStringLiteral("画像を読み込めません (%1)").arg(name));
        if (m_canvas.Printing())
            DrawBitmapStretched(m_canvas, rect.left(), rect.top(), rect.right(), rect.bottom(), picture, andMode, name);
        else
            m_canvas.StretchDraw(rect, picture, andMode);
    } else if (ext == QLatin1String("WMF") || ext == QLatin1String("EMF")) {
        // The chart pictures the writer saves under these names are vector pictures of
        // this system; a metafile made elsewhere is not decoded.
        QPicture picture;
        if (!picture.load(file))
            throw EPrintError(QStringLiteral("ImageOut.IMAGE"), QStringLiteral("画像を読み込めません (%1)").arg(name));
        m_canvas.PlayPicture(rect, picture);
    }
}

void TPageDrawer::chartCommand()
{
    const QString file = field();
    const int x1 = num(), y1 = num(), x2 = num(), y2 = num();
    const int number = num();
    if (!ChartFileExists(file))
        return;
    // The chart is drawn in device units: its rectangle takes the zoom as well.
    const double scale = m_zoom * 0.1;
    const auto sx = [&](int v) { return std::int64_t(RoundToInt(v * m_xr * scale)) + m_dx + m_subX; };
    const auto sy = [&](int v) { return std::int64_t(RoundToInt(v * m_yr * scale)) + m_dy + m_subY; };
    const QRect rect(QPoint(ConvertX(sx(x1)), ConvertY(sy(y1))), QPoint(ConvertX(sx(x2)), ConvertY(sy(y2))));
    m_canvas.DrawChart(rect, number);
    m_canvas.SetZoom(m_zoom);
}

void TPageDrawer::formCommand()
{
    const QString name = field();
    const QString flag = field();
    const int x = num(), y = num();
    if (m_canvas.Printing() && !PrintDef.FORMPRINT)
        return;
    if (existingFile(name).isEmpty())
        return;
    if (PrintEngine.SubFormDepth >= kMaxSubFormDepth) {
        WritePrintErrorLog(QStringLiteral("ImageOut.(FORM):フォームの入れ子が深すぎます (%1)").arg(name));
        return;
    }
    if (flag.toUpper() == QLatin1String("TRUE"))
        ReadSubFormFields(name, x, y);
    TextFile form;
    if (!OpenPrintFile(form, name))
        return;
    struct Depth {
        Depth() { ++PrintEngine.SubFormDepth; }
        ~Depth() { --PrintEngine.SubFormDepth; }
    } depth;
    DrawPrintPage(QStringLiteral("SUBFORM"), form, m_canvas, m_dpi, m_xr, m_yr, m_zoom, m_even, 0, rx(x), ry(y));
    form.Close();
}

void TPageDrawer::marginCommand(bool Left)
{
    const int n = num();
    if (n == 0)
        return;
    // Measured from the margin the page started with.
    if (Left)
        PrintEngine.OffsetX = m_offsetX0 + n;
    else
        PrintEngine.OffsetY = m_offsetY0 + n;
    SetPageOrigin();
}

void TPageDrawer::messageCommand()
{
    const QString text = field();
    if (m_canvas.Printing())
        PrintEngine.PendingMessage = text;
}
