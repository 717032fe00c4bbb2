// The program's printers: the virtual PDF printer beside the CUPS queues.

#include "print/QtPrinterBackend.h"
#include "print/PrinterObject.h"

#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>

#include <gtest/gtest.h>

namespace {

using namespace platform;

// The PDF printer is listed last and exactly once. It is the default only when Qt reports no
// default printer; otherwise the default index points at Qt's default name. The branch depends on
// the machine's print queues.
TEST(QtPrinterBackendTest, TheVirtualPdfPrinterIsAlwaysListedAndTheDefaultWhenCupsNamesNone)
{
    QtPrinterBackend backend;
    const QStringList names = backend.printerNames();
    ASSERT_FALSE(names.isEmpty());
    EXPECT_EQ(names.last(), kPdfPrinterName);
    EXPECT_EQ(names.count(kPdfPrinterName), 1);
    if (QPrinterInfo::defaultPrinterName().isEmpty())
        EXPECT_EQ(backend.defaultPrinter(), names.size() - 1);
    else
        EXPECT_EQ(names.at(backend.defaultPrinter()), QPrinterInfo::defaultPrinterName());
}

TEST(QtPrinterBackendTest, TheVirtualPrinterHasTheEnginesPapersAt600Dpi)
{
    QtPrinterBackend backend;
    // The PDF printer is always last, so its index is the list size minus one.
    const int pdf = static_cast<int>(backend.printerNames().size()) - 1;
    EXPECT_EQ(backend.resolution(pdf), 600);
    const QList<PaperInfo> papers = backend.papers(pdf);
    QList<int> numbers;
    for (const PaperInfo& p : papers)
        numbers << p.number;
    // Paper numbers come in ascending order, and sizes are in tenths of a millimetre: A4 (9) is
    // 2100 by 2970 and A3 (8) is 2970 by 4200.
    EXPECT_EQ(numbers, (QList<int>{8, 9, 11, 12, 13, 16, 17, 44, 45, 46, 90}));
    EXPECT_EQ(papers.at(1), (PaperInfo{9, QStringLiteral("A4"), 2100, 2970}));
    EXPECT_EQ(papers.at(0), (PaperInfo{8, QStringLiteral("A3"), 2970, 4200}));

    // Its default device mode is A4 portrait at 600 dpi. Its field mask marks paper size and
    // collation but not duplex.
    const DeviceMode m = backend.defaultDeviceMode(pdf);
    EXPECT_EQ(m.dmDeviceName, kPdfPrinterName);
    EXPECT_EQ(m.dmPaperSize, 9);
    EXPECT_EQ(m.dmOrientation, DMORIENT_PORTRAIT);
    EXPECT_EQ(m.dmYResolution, 600);
    EXPECT_TRUE(m.dmFields & DM_PAPERSIZE);
    EXPECT_TRUE(m.dmFields & DM_COLLATE);
    EXPECT_FALSE(m.dmFields & DM_DUPLEX);
}

TEST(QtPrinterBackendTest, ConfiguresAPdfJobFromTheSettings)
{
    QtPrinterBackend backend;
    const int pdf = static_cast<int>(backend.printerNames().size()) - 1;
    // configure maps paper 12 to JIS B4, keeps landscape and the copy and collate settings, sets
    // zero margins and writes PDF to the given file.
    DeviceMode m = backend.defaultDeviceMode(pdf);
    m.dmPaperSize = 12;
    m.dmOrientation = DMORIENT_LANDSCAPE;
    m.dmCopies = 2;
    m.dmCollate = 1;
    QPrinter printer;
    backend.configure(pdf, m, QStringLiteral("/tmp/out.pdf"), printer);
    EXPECT_EQ(printer.outputFormat(), QPrinter::PdfFormat);
    EXPECT_EQ(printer.outputFileName(), QStringLiteral("/tmp/out.pdf"));
    EXPECT_EQ(printer.resolution(), 600);
    EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::JisB4);
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_EQ(printer.pageLayout().margins(), QMarginsF());
    EXPECT_EQ(printer.copyCount(), 2);
    EXPECT_TRUE(printer.collateCopies());

    // With the length and width flags set, those values replace the paper number: 1000 by 1500
    // tenths give a custom 100 by 150 mm page in portrait.
    m.dmFields |= DM_PAPERLENGTH | DM_PAPERWIDTH;
    m.dmPaperLength = 1500;
    m.dmPaperWidth = 1000;
    m.dmOrientation = DMORIENT_PORTRAIT;
    backend.configure(pdf, m, QString(), printer);
    const QSizeF mm = printer.pageLayout().pageSize().size(QPageSize::Millimeter);
    EXPECT_NEAR(mm.width(), 100.0, 0.01);
    EXPECT_NEAR(mm.height(), 150.0, 0.01);
}

// Landscape A4 reports 297 by 210 mm. getPrinter returns the device name with an empty port, and
// setPrinter's third argument becomes the port while the orientation is kept.
TEST(QtPrinterBackendTest, ThePrinterObjectSelectsPrintersWithTheirOwnSettings)
{
    QtPrinterBackend backend;
    PrinterObject printer(backend);
    const int pdf = static_cast<int>(printer.printers().indexOf(kPdfPrinterName));
    printer.setPrinterIndex(pdf);
    printer.setOrientation(DMORIENT_LANDSCAPE);
    EXPECT_NEAR(printer.paperSizeMM().width(), 297.0, 0.01);
    EXPECT_NEAR(printer.paperSizeMM().height(), 210.0, 0.01);
    QString device, driver, port;
    DeviceMode m;
    printer.getPrinter(device, driver, port, m);
    EXPECT_EQ(device, kPdfPrinterName);
    EXPECT_TRUE(port.isEmpty());
    printer.setPrinter(device, driver, QStringLiteral("/tmp/a.pdf"), nullptr);
    EXPECT_EQ(printer.port(), QStringLiteral("/tmp/a.pdf"));
    EXPECT_EQ(printer.orientation(), DMORIENT_LANDSCAPE);
    printer.setPrinterIndex(pdf); // selecting again starts from the printer's own settings and port
    EXPECT_TRUE(printer.port().isEmpty());
    EXPECT_EQ(printer.orientation(), DMORIENT_PORTRAIT);
    // An index one past the last printer and an unknown printer name both throw PrinterError.
    EXPECT_THROW(printer.setPrinterIndex(pdf + 1), PrinterError);
    EXPECT_THROW(printer.setPrinter(QStringLiteral("no such printer"), QString(), QString(), nullptr), PrinterError);
}

} // namespace
