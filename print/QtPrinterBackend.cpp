// The CUPS queues through Qt PrintSupport, and the virtual PDF printer.

#include "print/QtPrinterBackend.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>

#include <cmath>

namespace platform {

namespace {

// The numbers of the papers the print engine has sizes for.
constexpr int kPdfPaperNumbers[] = {8, 9, 11, 12, 13, 16, 17, 44, 45, 46, 90};

// Sizes are turned into tenths of a millimetre, rounded. A4 at 210 x 297 mm becomes 2100 x 2970.
PaperInfo paperOf(int number, const QPageSize& page)
{
    const QSizeF mm = page.size(QPageSize::Millimeter);
    return PaperInfo{number, page.name(), static_cast<int>(std::lround(mm.width() * 10.0)),
                     static_cast<int>(std::lround(mm.height() * 10.0))};
}

// The Qt page size for a settings block: a user size when it carries one, else the paper
// number through Qt's mapping of those numbers (A4 when Qt does not know the number).
QPageSize pageSizeOf(const DeviceMode& mode)
{
    // This follows the same rule as PrinterObject::paperSizeMM. ExactMatch keeps the user size as
    // given instead of letting Qt snap it to a nearby standard size.
    if ((mode.dmFields & DM_PAPERLENGTH) && (mode.dmFields & DM_PAPERWIDTH) && mode.dmPaperLength > 0 &&
        mode.dmPaperWidth > 0)
        return QPageSize(QSizeF(mode.dmPaperWidth / 10.0, mode.dmPaperLength / 10.0), QPageSize::Millimeter, QString(),
                         QPageSize::ExactMatch);
    // Qt returns Custom for a paper number it does not map.
    const QPageSize::PageSizeId id = QPageSize::id(mode.dmPaperSize);
    if (id == QPageSize::Custom)
        return QPageSize(QPageSize::A4);
    return QPageSize(id);
}

// These are the members every default settings block marks as valid. Colour and duplex are added
// per printer in defaultDeviceMode.
constexpr std::uint32_t kStoredFields = DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH | DM_SCALE |
                                        DM_COPIES | DM_DEFAULTSOURCE | DM_PRINTQUALITY | DM_YRESOLUTION | DM_TTOPTION |
                                        DM_COLLATE | DM_FORMNAME;

} // namespace

// The list follows the order of kPdfPaperNumbers, each number passed through Qt's mapping.
QList<PaperInfo> pdfPrinterPapers()
{
    QList<PaperInfo> out;
    for (int n : kPdfPaperNumbers)
        out << paperOf(n, QPageSize(QPageSize::id(n)));
    return out;
}

QStringList QtPrinterBackend::queues()
{
    // A CUPS queue that carries the virtual printer's name is dropped here. That name then appears
    // exactly once, as the last entry of printerNames.
    QStringList names = QPrinterInfo::availablePrinterNames();
    names.removeAll(kPdfPrinterName);
    return names;
}

QStringList QtPrinterBackend::printerNames()
{
    QStringList names = queues();
    // The virtual printer is always last, so its index equals queues().size().
    names << kPdfPrinterName;
    return names;
}

// The queue list is read again on every call. Indices can therefore shift if queues are added or
// removed between two calls.
bool QtPrinterBackend::isVirtual(int index) { return index == queues().size(); }

int QtPrinterBackend::defaultPrinter()
{
    const QStringList names = queues();
    const QString def = QPrinterInfo::defaultPrinterName();
    // For example, with queues [A, B] a default of "B" gives 1. An empty default, or one not in
    // the list, gives 2, the virtual printer, so the result is never negative.
    const int i = def.isEmpty() ? -1 : static_cast<int>(names.indexOf(def));
    return i >= 0 ? i : static_cast<int>(names.size());
}

QString QtPrinterBackend::driverName(int index)
{
    if (isVirtual(index))
        return QStringLiteral("PDF");
    // The driver of a real queue is reported as its make and model.
    return QPrinterInfo::printerInfo(queues().value(index)).makeAndModel();
}

DeviceMode QtPrinterBackend::defaultDeviceMode(int index)
{
    DeviceMode m;
    // The resolution is taken first, for both kinds of printer.
    m.dmYResolution = lo16(resolution(index));
    // The virtual printer always starts with A4 in colour, with colour marked valid.
    if (isVirtual(index)) {
        m.dmDeviceName = kPdfPrinterName;
        m.dmFields = kStoredFields | DM_COLOR;
        m.dmPaperSize = DMPAPER_A4;
        m.dmColor = DMCOLOR_COLOR;
        m.dmFormName = QPageSize(QPageSize::A4).name();
        return m;
    }
    const QPrinterInfo info = QPrinterInfo::printerInfo(queues().value(index));
    m.dmDeviceName = info.printerName();
    m.dmFields = kStoredFields;
    const QPageSize page = info.defaultPageSize();
    // A page without a paper number (windowsId 0), or an invalid one, is recorded as the A4
    // number. The form name still comes from the page when it is valid.
    m.dmPaperSize = lo16(page.isValid() && page.windowsId() > 0 ? page.windowsId() : DMPAPER_A4);
    m.dmFormName = page.isValid() ? page.name() : QPageSize(QPageSize::A4).name();
    // Colour is marked valid only on a printer that supports it. A printer without colour is set
    // to monochrome without the DM_COLOR flag.
    if (info.supportedColorModes().contains(QPrinter::Color)) {
        m.dmFields |= DM_COLOR;
        m.dmColor = info.defaultColorMode() == QPrinter::GrayScale ? DMCOLOR_MONOCHROME : DMCOLOR_COLOR;
    } else {
        m.dmColor = DMCOLOR_MONOCHROME;
    }
    // Duplex is marked valid only when more than one duplex mode is offered.
    if (info.supportedDuplexModes().size() > 1) {
        m.dmFields |= DM_DUPLEX;
        switch (info.defaultDuplexMode()) {
        case QPrinter::DuplexLongSide: m.dmDuplex = DMDUP_VERTICAL; break;
        case QPrinter::DuplexShortSide: m.dmDuplex = DMDUP_HORIZONTAL; break;
        default: m.dmDuplex = DMDUP_SIMPLEX; break;
        }
    }
    return m;
}

QList<PaperInfo> QtPrinterBackend::papers(int index)
{
    if (isVirtual(index))
        return pdfPrinterPapers();
    QList<PaperInfo> out;
    // A size Qt has no paper number for is listed with its windowsId, which can be 0.
    for (const QPageSize& page : QPrinterInfo::printerInfo(queues().value(index)).supportedPageSizes())
        out << paperOf(page.windowsId(), page);
    return out;
}

int QtPrinterBackend::resolution(int index)
{
    if (isVirtual(index))
        return kPdfPrinterResolution;
    // The resolution comes from a high-resolution QPrinter built for the queue.
    QPrinter p(QPrinterInfo::printerInfo(queues().value(index)), QPrinter::HighResolution);
    return p.resolution();
}

void QtPrinterBackend::configure(int index, const DeviceMode& mode, const QString& port, QPrinter& printer)
{
    // The virtual printer writes a PDF file at the path passed as the port, over the whole sheet.
    if (isVirtual(index)) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setResolution(kPdfPrinterResolution);
        printer.setOutputFileName(port);
        printer.setFullPage(true);
    } else {
        printer.setOutputFormat(QPrinter::NativeFormat);
        printer.setPrinterName(queues().value(index));
    }
    const QPageLayout::Orientation orientation =
        mode.dmOrientation == DMORIENT_LANDSCAPE ? QPageLayout::Landscape : QPageLayout::Portrait;
    // A real queue keeps the margins its QPrinter reports. The virtual printer has none.
    const QMarginsF margins = isVirtual(index) ? QMarginsF() : printer.pageLayout().margins();
    printer.setPageLayout(QPageLayout(pageSizeOf(mode), orientation, margins));
    // A copy count of zero or less prints one copy.
    printer.setCopyCount(mode.dmCopies > 0 ? mode.dmCopies : 1);
    printer.setCollateCopies(mode.dmCollate != 0);
    // Without the DM_DUPLEX flag the QPrinter's own duplex setting is left untouched.
    if (mode.dmFields & DM_DUPLEX) {
        switch (mode.dmDuplex) {
        case DMDUP_VERTICAL: printer.setDuplex(QPrinter::DuplexLongSide); break;
        case DMDUP_HORIZONTAL: printer.setDuplex(QPrinter::DuplexShortSide); break;
        default: printer.setDuplex(QPrinter::DuplexNone); break;
        }
    }
    // Any colour value other than monochrome, 0 included, prints in colour.
    printer.setColorMode(mode.dmColor == DMCOLOR_MONOCHROME ? QPrinter::GrayScale : QPrinter::Color);
}

} // namespace platform
