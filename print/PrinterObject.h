#pragma once

// The printer object: which printer is selected and the settings block it prints with. It
// stands where the print library expects the platform's printer object (printer index,
// device, driver and port, the settings block handed out and back).

#include "platform/DeviceMode.h"
#include "platform/PrinterBackend.h"

#include <QSizeF>
#include <QString>
#include <QStringList>

class QPrinter;

namespace platform {

class PrinterObject {
public:
    explicit PrinterObject(PrinterBackend& backend);

    PrinterBackend& backend() { return m_backend; }

    // The printers by name.
    QStringList printers();
    // The selected printer; selects the default printer first when none is selected (and
    // raises PrinterError NoDefaultPrinter when there is none).
    int printerIndex();
    // Selects a printer; -1 selects the default. The printer starts with its own settings and
    // its own port: what was changed before does not follow, not even on the same printer. An index outside
    // the list raises PrinterError BadIndex, -1 without a default NoDefaultPrinter.
    void setPrinterIndex(int index);

    // The selected printer's device name, driver, port and a copy of its settings block.
    void getPrinter(QString& device, QString& driver, QString& port, DeviceMode& mode);
    // Hands them back: the printer named device is selected (keeping its settings when it is
    // the selected one), its port becomes port and, when mode is given, its settings become
    // mode. A device that is not in the list raises PrinterError BadIndex.
    void setPrinter(const QString& device, const QString& driver, const QString& port, const DeviceMode* mode);

    // The selected printer's settings, papers and resolution.
    const DeviceMode& deviceMode();
    QList<PaperInfo> papers();
    int resolution();
    QString port();

    // Orientation (DMORIENT_PORTRAIT or DMORIENT_LANDSCAPE) and copies of the settings.
    int orientation();
    void setOrientation(int value);
    int copies();
    void setCopies(int value);

    // The size of the selected paper in millimetres as it lies in the printer (width across,
    // length down, the orientation applied); a user size when the settings carry one.
    QSizeF paperSizeMM();

    // Prepares a QPrinter for a job on the selected printer with its settings.
    void configure(QPrinter& printer);

    // Forgets the selection and every printer's settings.
    void reset();

private:
    void ensureSelected();

    PrinterBackend& m_backend;
    int m_index = -1;
    DeviceMode m_mode;
    QString m_port;
};

// The process's printer object, on the installed backend (the CUPS queues with the virtual
// PDF printer unless a test installed another one).
PrinterObject& printerObject();
// Installs a backend (not owned) for the printer object, or with nullptr the program's own;
// the printer object starts afresh on it.
void setPrinterBackend(PrinterBackend* backend);

} // namespace platform
