#pragma once

// The drawing of one page by the interpreter: the page's state and one handler per command.
// Internal to the print library (DrawPrintPage in print/ImageOut.h is the way in).

#include "print/ImageOut.h"
#include "print/PrintDataFile.h"

#include <QPoint>
#include <QString>
#include <QStringList>

#include <cstdint>

class TPageDrawer {
public:
    TPageDrawer(const QString& Kind, TPrintCanvas& Canvas, int DPI, double XRatio, double YRatio, int Zoom,
                bool EvenPage, int FormPageIndex, int SubOffsetX, int SubOffsetY);

    // Draws the page's lines; errors are logged and end the drawing.
    void Draw(const QStringList& Lines);

private:
    // Reading the current line.
    QString field();
    int num(int Default = 0) { return FieldToInt(field(), Default); }
    TColor colorField(const QString& Kind);

    // Coordinates.
    int ConvertX(std::int64_t V) const;
    int ConvertY(std::int64_t V) const;
    void SetPageOrigin();
    int rx(double V) const { return RoundToInt(V * m_xr); }
    int ry(double V) const { return RoundToInt(V * m_yr); }
    QPoint P(int X, int Y) const;
    int fontHeight(int Size) const;
    int plainHeight(int Size) const { return MulDiv(Size, m_dpi, 72); }

    void dispatch(const QString& Word, const QString& Line);

    // Texts.
    struct TextLine {
        QString Word;
        int X = 0, Y = 0;
        QString Text, FontName;
        int FontSize = 10;
        QString Option;
        TColor Color = 0;
        TColor Background = 1;
        int Align = 0;
        int Width = 0;
        int CharPos = 0;
        int RowShift = 0;  // device units
        int RowsBelow = 0; // rows of text height the text goes down (a field without a pitch)
    };
    void textCommand(const QString& Word);
    void fieldCommand();
    void drawText(TextLine& T);
    void drawSpread(TextLine& T, int Xd, int Yd, int Shift);
    void drawVertical(TextLine& T, int Xd, int Yd, int Shift);
    void drawCondensed(TextLine& T, int Xd, int Yd, int Shift);
    double spreadPitch(const QString& Text, int Width, bool PairAsW);
    int condenseRatio(const QString& Text, int Width);
    void endText();
    void memoCommand();
    void circleTextCommand(bool Second);

    // Lines and shapes.
    void lineCommand(bool Hundredths);
    void boxCommand();
    void roundRectCommand();
    void ellipseCommand();
    void fillRectCommand(int Pass);
    void basePointCommand();
    void lineToBaseCommand();
    void separatorCommand();
    TPrintPenSpec pen(int Width, int Style, TColor Color, bool Geometric) const;

    // Pictures, charts, sub-forms, margins.
    void imageCommand();
    void chartCommand();
    void formCommand();
    void marginCommand(bool Left);
    void messageCommand();

    QString m_kind;
    TPrintCanvas& m_canvas;
    int m_dpi;
    double m_xr;
    double m_yr;
    int m_zoom;
    bool m_even;
    int m_bank;
    int m_subX;
    int m_subY;
    int m_dx = 0;
    int m_dy = 0;
    int m_bottom = 0;
    int m_offsetX0 = 0;
    int m_offsetY0 = 0;
    TFieldCursor m_cursor{QString()};
    bool m_reportedMissing = false;

    friend bool DrawPrintPage(const QString&, TextFile&, TPrintCanvas&, int, double, double, int, bool, int, int, int);
};
