// A print data file as the preview and the print job take it: pages counted and numbered,
// the orientation of each page, a page found and then drawn, command by command, onto the
// recording canvas (the interpreter's own path without a printer or a window). The first two
// bytes pick the definition's switches and the device; the rest is the file. At most
// kDrawnPages pages are drawn, and page 2 as a form page (a one-page form serves it again
// from its start). The same bytes then go in as the text file the writer copies into a data
// file line by line, and the interpreter's reader must find exactly those lines after the
// header.
#include "common/TextEncoding.h"
#include "common/TextFile.h"
#include "fuzz/PrintFuzzSupport.h"
#include "print/ImageOut.h"
#include "print/PageServices.h"
#include "print/PreviewFiles.h"
#include "print/PrintCanvas.h"
#include "print/PrintDataFile.h"
#include "print/Tarvello.h"

#include <QStringDecoder>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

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

// The text of a copied file: a byte-order mark selects its encoding, otherwise Shift_JIS.
QString copiedText(const QByteArray& Bytes)
{
    if (Bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(Bytes.mid(3));
    if (Bytes.startsWith("\xFF\xFE"))
        return QStringDecoder(QStringDecoder::Utf16LE)(Bytes.mid(2));
    if (Bytes.startsWith("\xFE\xFF"))
        return QStringDecoder(QStringDecoder::Utf16BE)(Bytes.mid(2));
    return TextEncoding(TextEncoding::ShiftJis).decode(Bytes);
}

// Its lines: split at CR LF, CR or LF, a break at the very end opening no further line. What
// UTF-8 cannot hold (a lone surrogate) is what the data file can hold of it.
QStringList copiedLines(const QString& Text)
{
    QStringList lines;
    QString current;
    bool open = false;
    for (qsizetype i = 0; i < Text.size(); ++i) {
        const QChar c = Text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            lines << QString::fromUtf8(current.toUtf8());
            current.clear();
            open = false;
            if (c == QLatin1Char('\r') && i + 1 < Text.size() && Text.at(i + 1) == QLatin1Char('\n'))
                ++i;
        } else {
            current += c;
            open = true;
        }
    }
    if (open)
        lines << QString::fromUtf8(current.toUtf8());
    return lines;
}

void copyIntoDataFile(const QString& Source, const QByteArray& Bytes)
{
    TTarvello writer;
    writer.DataFile = fuzz::scratchDir() + QStringLiteral("/COPY.DAT");
    writer.BeginDoc(false);
    writer.FormatFileName(Source, true, false, 0, 0);
    writer.EndDoc();
    const QStringList read = LoadPrintFileLines(writer.DataFile);
    const qsizetype header = PrintDataHeaderLines(TPrintDataHeader{}).size();
    const QStringList expected = copiedLines(copiedText(Bytes));
    if (read.mid(header) != expected) {
        std::fprintf(stderr, "the lines copied into a data file do not read back the same\n");
        for (qsizetype i = 0; i < std::max(read.size() - header, expected.size()); ++i)
            if (read.value(header + i) != expected.value(i))
                std::fprintf(stderr, "  line %d: copied \"%s\", read \"%s\"\n", int(i), qPrintable(expected.value(i)),
                             qPrintable(read.value(header + i)));
        std::abort();
    }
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

    copyIntoDataFile(path, QByteArray(reinterpret_cast<const char*>(data + 2), static_cast<qsizetype>(size - 2)));
    return 0;
}
