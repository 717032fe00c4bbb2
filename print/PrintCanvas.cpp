// The interpreter's canvas over a QPainter and the recording canvas of the tests.

#include "print/PrintCanvas.h"

#include "print/ChartPanels.h"
#include "print/PrintFonts.h"
#include "print/TextRoutines.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPaintEngine>
#include <QPainter>
#include <QPalette>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The palette role standing for each system colour index 1..20 (desktop, captions, menu,
// window, frame, texts, borders, workspace, highlight, button face and shades).
QColor systemColor(int index)
{
    // Uses the application's palette only when a QGuiApplication runs; under a core application or
    // none it falls back to a default QPalette, so tests without a GUI still get a colour.
    const QPalette pal =
        qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::palette() : QPalette();
    // Index 0 and anything above 20 fall to the default branch and give the window colour.
    switch (index) {
    case 1: return pal.color(QPalette::Dark);
    case 2: return pal.color(QPalette::Highlight);
    case 3: return pal.color(QPalette::Mid);
    case 4: return pal.color(QPalette::Window);
    case 5: return pal.color(QPalette::Base);
    case 6: return pal.color(QPalette::Shadow);
    case 7: return pal.color(QPalette::WindowText);
    case 8: return pal.color(QPalette::Text);
    case 9: return pal.color(QPalette::HighlightedText);
    case 10:
    case 11: return pal.color(QPalette::Midlight);
    case 12: return pal.color(QPalette::Mid);
    case 13: return pal.color(QPalette::Highlight);
    case 14: return pal.color(QPalette::HighlightedText);
    case 15: return pal.color(QPalette::Button);
    case 16: return pal.color(QPalette::Dark);
    case 17: return pal.color(QPalette::Disabled, QPalette::Text);
    case 18: return pal.color(QPalette::ButtonText);
    case 19: return pal.color(QPalette::WindowText);
    case 20: return pal.color(QPalette::Light);
    default: return pal.color(QPalette::Window);
    }
}

// psSolid, psInsideFrame and unknown numbers all draw solid; the inside-frame part is handled by
// shapeRect, not by the pen style.
Qt::PenStyle qtPenStyle(int style)
{
    switch (style) {
    case psDash: return Qt::DashLine;
    case psDot: return Qt::DotLine;
    case psDashDot: return Qt::DashDotLine;
    case psDashDotDot: return Qt::DashDotDotLine;
    case psClear: return Qt::NoPen;
    default: return Qt::SolidLine;
    }
}

// bsSolid and any unknown style number give a solid fill.
Qt::BrushStyle qtBrushStyle(int style)
{
    switch (style) {
    case bsClear: return Qt::NoBrush;
    case bsHorizontal: return Qt::HorPattern;
    case bsVertical: return Qt::VerPattern;
    case bsFDiagonal: return Qt::FDiagPattern;
    case bsBDiagonal: return Qt::BDiagPattern;
    case bsCross: return Qt::CrossPattern;
    case bsDiagCross: return Qt::DiagCrossPattern;
    default: return Qt::SolidPattern;
    }
}

// The picture with its white pixels made transparent: what an AND gives on a white page,
// for targets that draw no raster operation.
QImage whiteTransparent(const QImage& picture)
{
    // Converted to ARGB32 so that each pixel is one 32-bit QRgb whose alpha can be cleared; the
    // white test masks the alpha byte out, so any pixel with RGB FFFFFF turns fully transparent.
    QImage img = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < img.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if ((row[x] & 0x00FFFFFF) == 0x00FFFFFF)
                row[x] = 0;
    }
    return img;
}

// A 64-bit result brought back within the integers.
qint64 saturated(qint64 V)
{
    // For example, 2147483647 + 10 comes back as 2147483647 rather than a negative number.
    return std::clamp<qint64>(V, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
}

} // namespace

// The low three bytes are red, green, blue from the lowest up: 0x0000FF is pure red, 0xFF0000 pure
// blue. Any bit in the high byte makes it a system colour whose index is the low byte, e.g.
// 0x80000005 gives index 5, the palette's Base.
QColor PrintColorToQColor(TColor Color)
{
    const auto c = static_cast<std::uint32_t>(Color);
    if (c & 0xFF000000u)
        return systemColor(static_cast<int>(c & 0xFF));
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF));
}

// ---- over a painter ----

TQPainterCanvas::TQPainterCanvas(QPainter& Painter, bool Printing)
    : m_painter(Painter), m_printing(Printing),
      m_rasterOps(Painter.paintEngine() && Painter.paintEngine()->type() == QPaintEngine::Raster),
      m_base(Painter.worldTransform())
{
    // Shapes are drawn without smoothing while text is smoothed.
    m_painter.setRenderHint(QPainter::Antialiasing, false);
    m_painter.setRenderHint(QPainter::TextAntialiasing, true);
    // Pictures (seals, logos, charts) go into a PDF without loss: the PDF engine would
    // otherwise store colour pictures as JPEG and smear their edges.
    m_painter.setRenderHint(QPainter::LosslessImageRendering, true);
    // Pushes the members' default values into the painter so that the painter's state matches the
    // fields before the first drawing call.
    SetFont(m_font);
    applyPen();
    SetBrush(m_brushColor, m_brushStyle);
    SetBackground(true, m_bkColor);
}

void TQPainterCanvas::SetZoom(int Zoom)
{
    m_zoom = Zoom;
    m_painter.setWorldTransform(m_base);
    m_painter.scale(Zoom / 10.0, Zoom / 10.0);
}

void TQPainterCanvas::applyPen()
{
    // A negative width becomes 0, which Qt draws as a cosmetic one-pixel pen; geometric pens get
    // flat caps and mitred joins, others round ones.
    QPen pen(PrintColorToQColor(m_pen.Color));
    pen.setStyle(qtPenStyle(m_pen.Style));
    pen.setWidth(std::max(0, m_pen.Width));
    if (m_pen.Geometric) {
        pen.setCapStyle(Qt::FlatCap);
        pen.setJoinStyle(Qt::MiterJoin);
    } else {
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
    }
    m_painter.setPen(pen);
}

void TQPainterCanvas::SetPen(const TPrintPenSpec& Pen)
{
    m_pen = Pen;
    applyPen();
}

void TQPainterCanvas::SetBrush(TColor Color, int Style)
{
    m_brushColor = Color;
    m_brushStyle = Style;
    m_painter.setBrush(QBrush(PrintColorToQColor(Color), qtBrushStyle(Style)));
}

// The leading "@" only marks vertical text (TextOut rotates it), so the face is looked up without
// it; a height of 0 or less gives 12 pixels.
QFont TQPainterCanvas::qtFont(const TPrintFontSpec& Spec) const
{
    QString face = Spec.Name;
    if (face.startsWith(QLatin1Char('@')))
        face.remove(0, 1);
    // No bar-code face is installed: its text takes the default face.
    if (face == QLatin1String("JAN"))
        face.clear();
    // The fixed-pitch request is not passed on: Qt would answer it with a monospace Latin
    // face for Japanese text; the face table already names the fixed-pitch faces.
    QFont f;
    f.setFamilies(PrintFontFamilies(face));
    f.setPixelSize(Spec.Height > 0 ? Spec.Height : 12);
    f.setBold(Spec.Style & fsBold);
    f.setItalic(Spec.Style & fsItalic);
    f.setUnderline(Spec.Style & fsUnderline);
    f.setStrikeOut(Spec.Style & fsStrikeOut);
    return f;
}

void TQPainterCanvas::SetFont(const TPrintFontSpec& Font)
{
    m_font = Font;
    m_qfont = qtFont(Font);
    // Stretch is a percentage of the face's own width: CharWidth 5 on a face averaging 10 gives
    // 50. The average is kept at least 1 against division by zero, and the result is clamped to
    // 1..4000.
    if (Font.CharWidth > 0) {
        // A narrowed font: the average character width asked for, as a stretch of the face.
        const int avg = std::max(1, QFontMetrics(m_qfont).averageCharWidth());
        m_qfont.setStretch(std::clamp(static_cast<int>(std::lround(Font.CharWidth * 100.0 / avg)), 1, 4000));
    }
    m_painter.setFont(m_qfont);
}

// Stores the colour, then leaves the mode to SetBackgroundMode so m_opaque and the painter's mode
// stay in step.
void TQPainterCanvas::SetBackground(bool Opaque, TColor BackgroundColor)
{
    m_bkColor = BackgroundColor;
    m_painter.setBackground(QBrush(PrintColorToQColor(BackgroundColor)));
    SetBackgroundMode(Opaque);
}

void TQPainterCanvas::SetBackgroundMode(bool Opaque)
{
    m_opaque = Opaque;
    m_painter.setBackgroundMode(Opaque ? Qt::OpaqueMode : Qt::TransparentMode);
}

void TQPainterCanvas::LineTo(int X, int Y)
{
    // Draws from the current position and moves it, so MoveTo followed by LineTo calls chains into
    // a polyline.
    m_painter.drawLine(m_pos, QPoint(X, Y));
    m_pos = QPoint(X, Y);
}

// Corners may come in either order. Example: (10,10)-(20,30) gives (10,10)-(19,29); with
// psInsideFrame and width 4 each side moves in 2, giving (12,12)-(17,27).
QRectF TQPainterCanvas::shapeRect(int X1, int Y1, int X2, int Y2) const
{
    // The shape covers X1..X2 - 1; a pen drawn inside the frame stays within it.
    QRectF r(QPointF(std::min(X1, X2), std::min(Y1, Y2)), QPointF(std::max(X1, X2) - 1, std::max(Y1, Y2) - 1));
    if (m_pen.Style == psInsideFrame && m_pen.Width > 1) {
        const double h = m_pen.Width / 2.0;
        r.adjust(h, h, -h, -h);
    }
    return r;
}

void TQPainterCanvas::Rectangle(int X1, int Y1, int X2, int Y2) { m_painter.drawRect(shapeRect(X1, Y1, X2, Y2)); }

void TQPainterCanvas::RoundRect(int X1, int Y1, int X2, int Y2, int CornerW, int CornerH)
{
    // The corner sizes are the full width and height of the corner ellipse; Qt takes radii, hence
    // the halves.
    m_painter.drawRoundedRect(shapeRect(X1, Y1, X2, Y2), CornerW / 2.0, CornerH / 2.0, Qt::AbsoluteSize);
}

void TQPainterCanvas::Ellipse(int X1, int Y1, int X2, int Y2) { m_painter.drawEllipse(shapeRect(X1, Y1, X2, Y2)); }

void TQPainterCanvas::FillRect(int X1, int Y1, int X2, int Y2)
{
    // Also covers X1..X2 - 1, since the size is |X2 - X1|, but without the inside-frame
    // adjustment; the brush is used as the painter holds it.
    m_painter.fillRect(QRect(QPoint(std::min(X1, X2), std::min(Y1, Y2)), QSize(std::abs(X2 - X1), std::abs(Y2 - Y1))),
                       m_painter.brush());
}

void TQPainterCanvas::TextOut(int X, int Y, const QString& Text)
{
    // With an opaque background the text's cell is filled with m_bkColor first; then the pen takes
    // the font colour and the background mode goes transparent so drawText does not fill the cell
    // a second time. Both are restored afterwards.
    const QFontMetrics fm(m_qfont);
    const int w = fm.horizontalAdvance(Text);
    if (m_opaque)
        m_painter.fillRect(QRect(X, Y, w, fm.height()), PrintColorToQColor(m_bkColor));
    const QPen saved = m_painter.pen();
    m_painter.setPen(PrintColorToQColor(m_fontColor));
    const Qt::BGMode mode = m_painter.backgroundMode();
    m_painter.setBackgroundMode(Qt::TransparentMode);
    // The text is turned 90 degrees about the centre of the cell it would have taken laid flat, so
    // the cell's top-left still sits at (X, Y).
    if (m_font.Name.startsWith(QLatin1Char('@'))) {
        // No vertical faces here: the glyph is turned a quarter right about its cell.
        m_painter.save();
        m_painter.translate(X + w / 2.0, Y + fm.height() / 2.0);
        m_painter.rotate(90);
        m_painter.drawText(QPointF(-w / 2.0, -fm.height() / 2.0 + fm.ascent()), Text);
        m_painter.restore();
    } else {
        // Y is the top of the cell; the baseline lies ascent pixels below it.
        m_painter.drawText(QPoint(X, Y + fm.ascent()), Text);
    }
    m_painter.setBackgroundMode(mode);
    m_painter.setPen(saved);
    m_pos = QPoint(X + w, Y);
}

int TQPainterCanvas::TextWidth(const QString& Text) { return QFontMetrics(m_qfont).horizontalAdvance(Text); }

// Rows of text follow Qt's font height (ascent + descent), which is not the same number
// as the height the system's canvas gives; the difference is accepted.
int TQPainterCanvas::TextHeight(const QString& /*Text*/) { return QFontMetrics(m_qfont).height(); }

int TQPainterCanvas::AverageCharWidth() { return QFontMetrics(m_qfont).averageCharWidth(); }

void TQPainterCanvas::StretchDraw(const QRect& Rect, const QImage& Picture, bool AndMode)
{
    // The size is right - left, not QRect::width(): Rect (0,0)-(100,50) draws 100 x 50 where
    // width() would give 101 x 51.
    const QRect target(Rect.topLeft(), QSize(Rect.right() - Rect.left(), Rect.bottom() - Rect.top()));
    if (!AndMode) {
        m_painter.drawImage(target,
                            Picture.hasAlphaChannel() ? Picture.convertToFormat(QImage::Format_RGB32) : Picture);
        return;
    }
    // Raster engines AND the picture into the page; the composition mode is put back afterwards so
    // later drawing copies normally.
    if (m_rasterOps) {
        const QPainter::CompositionMode mode = m_painter.compositionMode();
        m_painter.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
        m_painter.drawImage(target, Picture.convertToFormat(QImage::Format_RGB32));
        m_painter.setCompositionMode(mode);
    } else {
        m_painter.drawImage(target, whiteTransparent(Picture));
    }
}

void TQPainterCanvas::PlayPicture(const QRect& Rect, const QPicture& Picture)
{
    // A picture with an empty bounding rectangle draws nothing, which also keeps the scale below
    // from dividing by zero.
    const QRect br = Picture.boundingRect();
    if (br.width() <= 0 || br.height() <= 0)
        return;
    m_painter.save();
    // Maps the picture's bounding box onto Rect: a 200 x 100 picture at (0,0) into
    // (10,10)-(110,60) is scaled by 0.5 both ways and shifted to (10,10).
    m_painter.translate(Rect.left(), Rect.top());
    m_painter.scale(double(Rect.right() - Rect.left()) / br.width(), double(Rect.bottom() - Rect.top()) / br.height());
    m_painter.translate(-br.left(), -br.top());
    m_painter.drawPicture(0, 0, Picture);
    m_painter.restore();
}

void TQPainterCanvas::DrawChart(const QRect& Rect, int Index)
{
    m_painter.save();
    // Resets to the device mapping so the chart ignores the zoom; the restore in the catch keeps
    // save and restore paired when the chart host throws.
    m_painter.setWorldTransform(m_base);
    try {
        DrawChartPanel(m_painter, Rect, Index);
    } catch (...) {
        m_painter.restore();
        throw;
    }
    m_painter.restore();
}

// ---- recording ----

TRecordingCanvas::Call& TRecordingCanvas::record(const QString& Op, const QRect& Rect)
{
    // Each call carries a snapshot of the current pen, brush, font and background state; the
    // per-call fields are cleared. The returned reference lets the caller fill Text or Extra and
    // stays valid only until the next call is appended.
    Call c = m_state;
    c.Op = Op;
    c.Rect = Rect;
    c.Text.clear();
    c.Extra = 0;
    m_calls << c;
    return m_calls.last();
}

// Zoom is recorded as a call with the value in Extra, not kept in the state snapshot.
void TRecordingCanvas::SetZoom(int Zoom) { record(QStringLiteral("SetZoom"), {}).Extra = Zoom; }

void TRecordingCanvas::SetBrush(TColor Color, int Style)
{
    m_state.BrushColor = Color;
    m_state.BrushStyle = Style;
}

void TRecordingCanvas::SetBackground(bool Opaque, TColor BackgroundColor)
{
    m_state.Opaque = Opaque;
    m_state.BackgroundColor = BackgroundColor;
}

void TRecordingCanvas::MoveTo(int X, int Y)
{
    m_pos = QPoint(X, Y);
    record(QStringLiteral("MoveTo"), QRect(m_pos, m_pos));
}

void TRecordingCanvas::LineTo(int X, int Y)
{
    record(QStringLiteral("LineTo"), QRect(m_pos, QPoint(X, Y)));
    m_pos = QPoint(X, Y);
}

void TRecordingCanvas::Rectangle(int X1, int Y1, int X2, int Y2)
{
    record(QStringLiteral("Rectangle"), QRect(QPoint(X1, Y1), QPoint(X2, Y2)));
}

void TRecordingCanvas::RoundRect(int X1, int Y1, int X2, int Y2, int CornerW, int CornerH)
{
    // Example: corners 20 and 10 give Extra 200010; both parts can be read back only while the
    // corner height stays below 10000.
    record(QStringLiteral("RoundRect"), QRect(QPoint(X1, Y1), QPoint(X2, Y2))).Extra = CornerW * 10000 + CornerH;
}

void TRecordingCanvas::Ellipse(int X1, int Y1, int X2, int Y2)
{
    record(QStringLiteral("Ellipse"), QRect(QPoint(X1, Y1), QPoint(X2, Y2)));
}

void TRecordingCanvas::FillRect(int X1, int Y1, int X2, int Y2)
{
    record(QStringLiteral("FillRect"), QRect(QPoint(X1, Y1), QPoint(X2, Y2)));
}

void TRecordingCanvas::TextOut(int X, int Y, const QString& Text)
{
    // The recorded rectangle ends at the text's right and bottom: Height 13 and "AB" give width 6
    // + 6 = 12, so (X,Y)-(X+12,Y+13), and the position moves to X + 12.
    const qint64 right = saturated(qint64(X) + TextWidth(Text));
    record(QStringLiteral("TextOut"),
           QRect(QPoint(X, Y), QPoint(int(right), int(saturated(qint64(Y) + TextHeight(Text))))))
        .Text = Text;
    m_pos = QPoint(int(right), Y);
}

int TRecordingCanvas::TextWidth(const QString& Text)
{
    // Counted in 64 bits and kept within the integers: a huge font measures at most as wide
    // as an int holds, never a wrapped-round number.
    const qint64 h = m_state.Font.Height;
    const qint64 cw = m_state.Font.CharWidth;
    qint64 w = 0;
    for (const QChar ch : Text) {
        // A surrogate pair is counted once, by its high surrogate.
        if (ch.isLowSurrogate())
            continue;
        const bool half = CharCellWidth(ch) == 1;
        // Example with Height 13: "A漢" is 6 + 13 = 19; with CharWidth 5 it is 5 + 10 = 15. Height
        // / 2 truncates, so odd heights lose half a unit per half-width character.
        w = saturated(w + (cw > 0 ? (half ? cw : 2 * cw) : (half ? h / 2 : h)));
    }
    return int(w);
}

int TRecordingCanvas::TextHeight(const QString& /*Text*/) { return m_state.Font.Height; }

int TRecordingCanvas::AverageCharWidth() { return m_state.Font.Height / 2; }

void TRecordingCanvas::StretchDraw(const QRect& Rect, const QImage& Picture, bool AndMode)
{
    // Only the picture's size and the copy mode are kept, not its pixels.
    Call& c = record(QStringLiteral("StretchDraw"), Rect);
    c.Text = QStringLiteral("%1x%2").arg(Picture.width()).arg(Picture.height());
    c.Extra = AndMode ? 1 : 0;
}

void TRecordingCanvas::PlayPicture(const QRect& Rect, const QPicture& Picture)
{
    record(QStringLiteral("PlayPicture"), Rect).Text =
        QStringLiteral("%1x%2").arg(Picture.boundingRect().width()).arg(Picture.boundingRect().height());
}

void TRecordingCanvas::DrawChart(const QRect& Rect, int Index)
{
    record(QStringLiteral("DrawChart"), Rect).Text = QString::number(Index);
    // The chart host paints on a scratch surface: what it is handed is what counts here.
    QImage scratch(1, 1, QImage::Format_RGB32);
    // The 1 x 1 image is thrown away; the real call still reaches the chart host, and its
    // exceptions pass to the caller after the call has been recorded.
    QPainter p(&scratch);
    DrawChartPanel(p, Rect, Index);
}

QList<TRecordingCanvas::Call> TRecordingCanvas::CallsOf(const QString& Op) const
{
    QList<Call> out;
    for (const Call& c : m_calls)
        if (c.Op == Op)
            out << c;
    return out;
}

QStringList TRecordingCanvas::Texts() const
{
    QStringList out;
    for (const Call& c : m_calls)
        if (c.Op == QLatin1String("TextOut"))
            out << c.Text;
    return out;
}
