// Drawing and saving the charts of the chart host.

#include "print/ChartPanels.h"

#include "common/RtlErrors.h"
#include "print/PrintErrorLog.h"

TChartHost* ChartHost = nullptr;

namespace {

// Answers null while no host is set. With a host set, at() throws std::out_of_range outside 0..9,
// so callers check the index first.
IChartPanel* panel(int index) { return ChartHost ? ChartHost->Panels.at(static_cast<size_t>(index)) : nullptr; }

} // namespace

void DrawChartPanel(QPainter& Canvas, const QRect& Rect, int Index)
{
    // The range check comes before the host lookup, so a bad index raises even when no host is
    // set.
    if (Index < 0 || Index > 9)
        throw rtl::RangeError(QStringLiteral("DrawChartPanel: panel %1 outside 0..9").arg(Index));
    IChartPanel* p = panel(Index);
    if (!p) {
        WritePrintErrorLog(QStringLiteral("Chart.DrawChartPanel:グラフがありません (%1)").arg(Index));
        return;
    }
    p->PaintTo(Canvas, Rect);
}

void SaveChartMetafile(const QString& FileName)
{
    IChartPanel* p = panel(0);
    if (!p) {
        WritePrintErrorLog(QStringLiteral("Chart.SaveChartMetafile:グラフがありません (%1)").arg(FileName));
        return;
    }
    p->SavePicture(FileName);
}

bool ChartFileExists(const QString& /*FileName*/) { return true; }
