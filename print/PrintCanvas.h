#pragma once

// The drawing surface the print-data interpreter draws on: a small GDI-like canvas with a
// current position, pen, brush, font, background and copy mode, addressed in logical units
// that an isotropic zoom (10 = 100 %) maps to the device. Two kinds: TQPainterCanvas over a
// QPainter (printer, PDF, image, widget) and TRecordingCanvas, which keeps every call in
// logical units with fixed fake font metrics so that tests can check exact numbers.

#include "print/PrintRecord.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPicture>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTransform>

class QPainter;

// Pen styles as print data files number them.
enum TPrintPenStyle : int { psSolid = 0, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
// Brush styles as print data files number them.
enum TPrintBrushStyle : int {
    bsSolid = 0,
    bsClear,
    bsHorizontal,
    bsVertical,
    bsFDiagonal,
    bsBDiagonal,
    bsCross,
    bsDiagCross
};

// Font style bits.
enum : int { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

struct TPrintFontSpec {
    QString Name;      // face as the file names it after mapping; "@" in front: vertical face
    int Height = 13;   // character height in logical units (the size of the em)
    int Style = 0;     // fs... bits
    int CharWidth = 0; // average character width of a narrowed font; 0 the face's own
    int Charset = 0;
    bool FixedPitch = true;

    bool operator==(const TPrintFontSpec&) const = default;
};

struct TPrintPenSpec {
    TColor Color = 0;
    int Width = 1;
    int Style = psSolid;
    bool Geometric = false; // flat ends and mitred joins

    bool operator==(const TPrintPenSpec&) const = default;
};

class TPrintCanvas {
public:
    virtual ~TPrintCanvas() = default;

    // True on the printer's canvas (a print job); false on the preview and other targets.
    virtual bool Printing() const = 0;
    // True when the target applies raster operations (AND) itself: images and screens. PDF
    // and printer engines do not.
    virtual bool RasterOps() const = 0;

    // The isotropic mapping: window extent 10 x 10, viewport extent Zoom x Zoom.
    virtual void SetZoom(int Zoom) = 0;
    virtual void SetPen(const TPrintPenSpec& Pen) = 0;
    virtual void SetBrush(TColor Color, int Style) = 0;
    virtual void SetFont(const TPrintFontSpec& Font) = 0;
    virtual TPrintFontSpec Font() const = 0;
    virtual void SetFontColor(TColor Color) = 0;
    // Opaque: gaps of hatches and dashes take BackgroundColor, and a text's cell is filled
    // with the brush colour when the brush is solid.
    virtual void SetBackground(bool Opaque, TColor BackgroundColor) = 0;
    virtual void SetBackgroundMode(bool Opaque) = 0;
    // AND (true) or copy (false) for pictures.
    virtual void SetCopyMode(bool AndMode) = 0;

    virtual void MoveTo(int X, int Y) = 0;
    virtual void LineTo(int X, int Y) = 0;
    virtual QPoint CurrentPos() const = 0;
    // Shapes cover X1..X2 - 1 and Y1..Y2 - 1, as the system's canvas does.
    virtual void Rectangle(int X1, int Y1, int X2, int Y2) = 0;
    virtual void RoundRect(int X1, int Y1, int X2, int Y2, int CornerW, int CornerH) = 0;
    virtual void Ellipse(int X1, int Y1, int X2, int Y2) = 0;
    // Fills with the brush, no outline.
    virtual void FillRect(int X1, int Y1, int X2, int Y2) = 0;
    // Draws Text with its top-left at (X, Y); the current position becomes (X + width, Y).
    virtual void TextOut(int X, int Y, const QString& Text) = 0;
    virtual int TextWidth(const QString& Text) = 0;
    virtual int TextHeight(const QString& Text) = 0;
    // The average character width of the current font (the base of a narrowed font).
    virtual int AverageCharWidth() = 0;
    // Stretches the whole picture into the rectangle with the copy mode (AND: white shows
    // what lies under it).
    virtual void StretchDraw(const QRect& Rect, const QImage& Picture, bool AndMode) = 0;
    // A vector picture (the chart pictures the writer saves) stretched into the rectangle.
    virtual void PlayPicture(const QRect& Rect, const QPicture& Picture) = 0;
    // Chart panel Index of the chart host into Rect, in device units (outside the zoom).
    virtual void DrawChart(const QRect& Rect, int Index) = 0;
};

// A colour of a print data file as a QColor; system colours (high byte set, index in the low
// byte) become the palette's colours.
QColor PrintColorToQColor(TColor Color);

// The canvas over a painter. Printing says whether it is a print job's canvas. The painter's
// world transform at construction is the device mapping the zoom is applied on.
class TQPainterCanvas : public TPrintCanvas {
public:
    TQPainterCanvas(QPainter& Painter, bool Printing);

    bool Printing() const override { return m_printing; }
    bool RasterOps() const override { return m_rasterOps; }
    void SetZoom(int Zoom) override;
    void SetPen(const TPrintPenSpec& Pen) override;
    void SetBrush(TColor Color, int Style) override;
    void SetFont(const TPrintFontSpec& Font) override;
    TPrintFontSpec Font() const override { return m_font; }
    void SetFontColor(TColor Color) override { m_fontColor = Color; }
    void SetBackground(bool Opaque, TColor BackgroundColor) override;
    void SetBackgroundMode(bool Opaque) override;
    void SetCopyMode(bool AndMode) override { m_andMode = AndMode; }
    void MoveTo(int X, int Y) override { m_pos = QPoint(X, Y); }
    void LineTo(int X, int Y) override;
    QPoint CurrentPos() const override { return m_pos; }
    void Rectangle(int X1, int Y1, int X2, int Y2) override;
    void RoundRect(int X1, int Y1, int X2, int Y2, int CornerW, int CornerH) override;
    void Ellipse(int X1, int Y1, int X2, int Y2) override;
    void FillRect(int X1, int Y1, int X2, int Y2) override;
    void TextOut(int X, int Y, const QString& Text) override;
    int TextWidth(const QString& Text) override;
    int TextHeight(const QString& Text) override;
    int AverageCharWidth() override;
    void StretchDraw(const QRect& Rect, const QImage& Picture, bool AndMode) override;
    void PlayPicture(const QRect& Rect, const QPicture& Picture) override;
    void DrawChart(const QRect& Rect, int Index) override;

private:
    QFont qtFont(const TPrintFontSpec& Spec) const;
    void applyPen();
    QRectF shapeRect(int X1, int Y1, int X2, int Y2) const;

    QPainter& m_painter;
    bool m_printing;
    bool m_rasterOps;
    QTransform m_base;
    int m_zoom = 10;
    QPoint m_pos;
    TPrintPenSpec m_pen;
    TColor m_brushColor = 0xFFFFFF;
    int m_brushStyle = bsSolid;
    TPrintFontSpec m_font;
    QFont m_qfont;
    TColor m_fontColor = 0;
    bool m_opaque = true;
    TColor m_bkColor = 0xFFFFFF;
    bool m_andMode = false;
};

// The canvas that records. Font metrics are fixed: a half-width character (one display
// column) is Height / 2 wide, any other Height; a narrowed font makes them CharWidth and
// 2 x CharWidth; a text is Height high; the average character width is Height / 2.
class TRecordingCanvas : public TPrintCanvas {
public:
    struct Call {
        QString Op;    // "MoveTo", "LineTo", "Rectangle", "RoundRect", "Ellipse", "FillRect",
                       // "TextOut", "StretchDraw", "PlayPicture", "DrawChart", "SetZoom"
        QRect Rect;    // the points: (X1, Y1)-(X2, Y2) as left/top and right/bottom coordinates
        QString Text;  // TextOut: the text; StretchDraw: the picture's size; DrawChart: the index
        int Extra = 0; // RoundRect: corner width * 10000 + corner height; StretchDraw: AND mode
        TPrintPenSpec Pen;
        TColor BrushColor = 0;
        int BrushStyle = 0;
        TPrintFontSpec Font;
        TColor FontColor = 0;
        bool Opaque = true;
        TColor BackgroundColor = 0;
        bool AndMode = false;
    };

    explicit TRecordingCanvas(bool Printing = false, bool RasterOps = true)
        : m_printing(Printing), m_rasterOps(RasterOps)
    {
    }

    bool Printing() const override { return m_printing; }
    bool RasterOps() const override { return m_rasterOps; }
    void SetZoom(int Zoom) override;
    void SetPen(const TPrintPenSpec& Pen) override { m_state.Pen = Pen; }
    void SetBrush(TColor Color, int Style) override;
    void SetFont(const TPrintFontSpec& Font) override { m_state.Font = Font; }
    TPrintFontSpec Font() const override { return m_state.Font; }
    void SetFontColor(TColor Color) override { m_state.FontColor = Color; }
    void SetBackground(bool Opaque, TColor BackgroundColor) override;
    void SetBackgroundMode(bool Opaque) override { m_state.Opaque = Opaque; }
    void SetCopyMode(bool AndMode) override { m_state.AndMode = AndMode; }
    void MoveTo(int X, int Y) override;
    void LineTo(int X, int Y) override;
    QPoint CurrentPos() const override { return m_pos; }
    void Rectangle(int X1, int Y1, int X2, int Y2) override;
    void RoundRect(int X1, int Y1, int X2, int Y2, int CornerW, int CornerH) override;
    void Ellipse(int X1, int Y1, int X2, int Y2) override;
    void FillRect(int X1, int Y1, int X2, int Y2) override;
    void TextOut(int X, int Y, const QString& Text) override;
    int TextWidth(const QString& Text) override;
    int TextHeight(const QString& Text) override;
    int AverageCharWidth() override;
    void StretchDraw(const QRect& Rect, const QImage& Picture, bool AndMode) override;
    void PlayPicture(const QRect& Rect, const QPicture& Picture) override;
    void DrawChart(const QRect& Rect, int Index) override;

    const QList<Call>& Calls() const { return m_calls; }
    // The calls of one kind, in order.
    QList<Call> CallsOf(const QString& Op) const;
    // The texts of the TextOut calls, in order.
    QStringList Texts() const;
    void Clear() { m_calls.clear(); }

private:
    Call& record(const QString& Op, const QRect& Rect);

    bool m_printing;
    bool m_rasterOps;
    QPoint m_pos;
    Call m_state;
    QList<Call> m_calls;
};
