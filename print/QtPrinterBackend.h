#pragma once

// The printers of the program: the CUPS queues as Qt PrintSupport lists them, and a virtual
// PDF printer that is always there, so that printing works (and can be tested) on a machine
// without a printer.

#include "platform/PrinterBackend.h"

namespace platform {

// The name the print library looks for when it prints to a PDF file; the virtual printer
// carries it.
inline const QString kPdfPrinterName = QStringLiteral("Microsoft Print to PDF");
// The virtual printer: 600 dpi, the whole sheet printable.
inline constexpr int kPdfPrinterResolution = 600;

// The papers of the virtual printer: the paper numbers the print engine knows, named and
// sized as Qt's page sizes for these numbers.
QList<PaperInfo> pdfPrinterPapers();

class QtPrinterBackend : public PrinterBackend {
public:
    // The CUPS queues (without one of the virtual printer's name), then the virtual printer.
    QStringList printerNames() override;
    // The CUPS default queue, else the virtual printer.
    int defaultPrinter() override;
    QString driverName(int index) override;
    DeviceMode defaultDeviceMode(int index) override;
    QList<PaperInfo> papers(int index) override;
    int resolution(int index) override;
    void configure(int index, const DeviceMode& mode, const QString& port, QPrinter& printer) override;

private:
    QStringList queues();
    bool isVirtual(int index);
};

} // namespace platform
