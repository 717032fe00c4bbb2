#pragma once

// Charts that an embedding application hands to the print library: ten chart panels that
// paint themselves into a rectangle or save themselves as a picture. No part of this system
// provides them, so the host stays empty and drawing or saving a chart logs one line and
// does nothing.

#include <QRect>
#include <QString>

#include <array>

class QPainter;

class IChartPanel {
public:
    virtual ~IChartPanel() = default;
    virtual void PaintTo(QPainter& Canvas, const QRect& Rect) = 0;
    virtual void SavePicture(const QString& FileName) = 0;
};

// The form of the embedding application that carries the ten panels, numbered 0 to 9.
struct TChartHost {
    std::array<IChartPanel*, 10> Panels{};
};

// Nothing in this system sets it.
extern TChartHost* ChartHost;

// Panel Index paints itself into Rect of Canvas; an Index outside 0..9 raises
// rtl::RangeError.
void DrawChartPanel(QPainter& Canvas, const QRect& Rect, int Index);
// Panel 0 saves itself as a picture to FileName.
void SaveChartMetafile(const QString& FileName);
// True whatever the file: the CHART command draws in any case.
bool ChartFileExists(const QString& FileName);
