#pragma once

// The printers this machine offers, as the printer object sees them: their names, which one
// is the default, their papers, resolution and settings block. The program uses the CUPS
// queues with the virtual PDF printer (QtPrinterBackend); tests install a fake.

#include "platform/DeviceMode.h"
#include "platform/Error.h"

#include <QList>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <stdexcept>

class QPrinter;

namespace platform {

// What the printer layer raises: a printer that cannot be selected or set up. The message
// is the one the operator or the log sees.
class PrinterError : public platform::Error {
public:
    QString kindText() const override { return QStringLiteral(u"印刷エラー"); }
    enum Kind { Failed, NoDefaultPrinter, BadIndex };
    explicit PrinterError(const QString& message, Kind kind = Failed);
    const QString& message() const { return m_message; }
    Kind kind() const { return m_kind; }

private:
    QString m_message;
    Kind m_kind;
};

// The platform's text for a machine without a default printer.
inline const QString kNoDefaultPrinterText = QStringLiteral("デフォルトのプリンタが現在選択されていません");

// One paper a printer offers: its number (the Windows paper numbers, 9 = A4), its name and
// its size in tenths of a millimetre (width across, length down, portrait).
struct PaperInfo {
    int number = 0;
    QString name;
    int width = 0;
    int length = 0;
    bool operator==(const PaperInfo&) const = default;
};

class PrinterBackend {
public:
    virtual ~PrinterBackend() = default;
    // The printers by name, in a stable order; the index into this list is the printer
    // index of the printer object.
    virtual QStringList printerNames() = 0;
    // The index of the default printer, -1 when the machine has none.
    virtual int defaultPrinter() = 0;
    // The driver text of a printer (informational).
    virtual QString driverName(int index) = 0;
    // The settings a printer starts with when it is selected.
    virtual DeviceMode defaultDeviceMode(int index) = 0;
    // The papers a printer offers, in its own order.
    virtual QList<PaperInfo> papers(int index) = 0;
    // Resolution in dots per inch.
    virtual int resolution(int index) = 0;
    // Prepares a QPrinter to print on this printer with these settings; port is the output
    // file where the printer writes to a file (the virtual PDF printer).
    virtual void configure(int index, const DeviceMode& mode, const QString& port, QPrinter& printer) = 0;
};

} // namespace platform
