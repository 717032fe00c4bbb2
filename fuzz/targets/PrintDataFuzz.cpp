// A print data file as the preview and the print job take it: pages counted and numbered,
// the orientation of each page, a page found and then drawn, command by command, onto the
// recording canvas (the interpreter's own path without a printer or a window). The first two
// bytes pick the definition's switches and the device; the rest is the file. At most
// kDrawnPages pages are drawn, the first also as a form page.
#include "common/TextFile.h"
#include "fuzz/PrintFuzzSupport.h"
#include "print/ImageOut.h"
#include "print/PageServices.h"
#include "print/PrintCanvas.h"

#include <algorithm>

namespace {

constexpr int kDrawnPages = 6;

struct Device {
    int dpi;
    double xr;
    double yr;
};

// The preview at 96 dpi, a 600 dpi printer, and the tests' one unit per tenth of a millimetre.
constexpr Device kDevices[] = {{96, 96 / 254.0, 96 / 254.0}, {600, 600 / 254.0, 600 / 254.0}, {72, 1, 1}};

void drawPage(const QString& Path, const QString& Kind, int Page, bool Wrap, TPrintCanvas& Canvas, const Device& D,
              int Zoom)
{
    TextFile f;
    if (!OpenPrintFile(f, Path))
        return;
    if (SkipToPage(f, Page, Wrap))
        DrawPrintPage(Kind, f, Canvas, D.dpi, D.xr, D.yr, Zoom, Page % 2 == 0,
                      Kind == QLatin1String("FOM") ? Page - 1 : 0, 0, 0);
    f.Close();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    printfuzz::setUp();
    if (size < 2)
        return 0;
    printfuzz::freshState();
    const std::uint8_t switches = data[0];
    PrintDef.PageBango.Switch = switches & 1;
    PrintDef.FORMPRINT = switches & 2;
    PrintDef.GrayScale = switches & 4;
    const bool printing = switches & 8;
    const bool rasterOps = switches & 16;
    PrintDef.PageBango.Left = 1000;
    PrintDef.PageBango.Top = 2800;
    PrintDef.PageBango.FontSize = 10;
    PrintDef.PageBango.Format = switches & 32 ? QStringLiteral("%03d") : QStringLiteral("(%d/%d)");
    PrintDef.PageBango.ParamCount = switches & 32 ? 1 : 2;
    const Device& device = kDevices[(data[1] & 3) % 3];
    const int zoom = 5 + (data[1] >> 2) % 16;

    const QString path = fuzz::writeScratch(QStringLiteral("PRINT.DAT"), data + 2, size - 2);
    PrintEngine.DataFileName = path;
    SetTotalPages();
    QStringList orientations;
    GetOrientationList(path, PrintDef.Orientation, orientations);

    TRecordingCanvas canvas(printing, rasterOps);
    const int pages = std::min(PrintEngine.TotalPages, kDrawnPages);
    for (int page = 1; page <= pages; ++page) {
        PrintEngine.PrintPage = page;
        drawPage(path, QStringLiteral("DAT"), page, false, canvas, device, zoom);
    }
    drawPage(path, QStringLiteral("FOM"), 2, true, canvas, device, zoom);
    return 0;
}
