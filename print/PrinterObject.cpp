// The printer object over the installed printer backend.

#include "print/PrinterObject.h"

#include "print/QtPrinterBackend.h"

#include <QPageSize>

#include <memory>

namespace platform {

// The backend is held by reference, so it must outlive this object. No printer is selected
// (m_index is -1) until a method that needs one runs.
PrinterObject::PrinterObject(PrinterBackend& backend) : m_backend(backend) {}

QStringList PrinterObject::printers() { return m_backend.printerNames(); }

// Selects the default printer on first use. Every method that calls this can therefore raise
// PrinterError NoDefaultPrinter, even one that only reads.
void PrinterObject::ensureSelected()
{
    if (m_index < 0)
        setPrinterIndex(-1);
}

int PrinterObject::printerIndex()
{
    ensureSelected();
    return m_index;
}

// The count is read from the backend on every call. For example, with names [A, B, PDF] the count
// is 3, so index 3 raises BadIndex.
void PrinterObject::setPrinterIndex(int index)
{
    const int count = static_cast<int>(m_backend.printerNames().size());
    if (index == -1) {
        index = m_backend.defaultPrinter();
        if (index < 0 || index >= count)
            throw PrinterError(kNoDefaultPrinterText, PrinterError::NoDefaultPrinter);
    } else if (index < 0 || index >= count) {
        throw PrinterError(QStringLiteral("プリンタのインデックスが範囲外です (%1)").arg(index),
                           PrinterError::BadIndex);
    }
    // The settings are fetched before m_index changes. A throwing backend therefore leaves the
    // previous selection and settings as they were.
    DeviceMode mode = m_backend.defaultDeviceMode(index);
    m_index = index;
    m_mode = std::move(mode);
    // The port is cleared even when the same index is selected again.
    m_port.clear();
}

void PrinterObject::getPrinter(QString& device, QString& driver, QString& port, DeviceMode& mode)
{
    ensureSelected();
    // value() yields an empty name if the list has shrunk below the selected index since it was
    // chosen.
    device = m_backend.printerNames().value(m_index);
    driver = m_backend.driverName(m_index);
    port = m_port;
    mode = m_mode;
}

void PrinterObject::setPrinter(const QString& device, const QString& /*driver*/, const QString& port,
                               const DeviceMode* mode)
{
    // The device is found by exact name, and the first match wins. The driver argument plays no
    // part.
    const int index = static_cast<int>(m_backend.printerNames().indexOf(device));
    if (index < 0)
        throw PrinterError(QStringLiteral("プリンタ \"%1\" がありません").arg(device), PrinterError::BadIndex);
    // Only a different printer is reselected. Reselecting the same one would discard the settings
    // and port it already carries.
    if (index != m_index)
        setPrinterIndex(index);
    // The port is set after setPrinterIndex because that call clears it.
    m_port = port;
    if (mode)
        m_mode = *mode;
}

const DeviceMode& PrinterObject::deviceMode()
{
    ensureSelected();
    return m_mode;
}

QList<PaperInfo> PrinterObject::papers()
{
    ensureSelected();
    return m_backend.papers(m_index);
}

int PrinterObject::resolution()
{
    ensureSelected();
    return m_backend.resolution(m_index);
}

QString PrinterObject::port()
{
    ensureSelected();
    return m_port;
}

int PrinterObject::orientation() { return deviceMode().dmOrientation; }

void PrinterObject::setOrientation(int value)
{
    ensureSelected();
    m_mode.dmOrientation = lo16(value);
    // Setting the flag marks the member as valid for whoever reads dmFields, such as
    // DevModeMemberTest or the backend's configure.
    m_mode.dmFields |= DM_ORIENTATION;
}

int PrinterObject::copies() { return deviceMode().dmCopies; }

void PrinterObject::setCopies(int value)
{
    ensureSelected();
    m_mode.dmCopies = lo16(value);
    m_mode.dmFields |= DM_COPIES;
}

QSizeF PrinterObject::paperSizeMM()
{
    const DeviceMode& m = deviceMode();
    QSizeF size;
    // A user size is used only when both flags are set and both lengths are positive. These are
    // tenths of a millimetre, so 2100 x 2970 gives 210 x 297 mm.
    if ((m.dmFields & DM_PAPERLENGTH) && (m.dmFields & DM_PAPERWIDTH) && m.dmPaperLength > 0 && m.dmPaperWidth > 0) {
        size = QSizeF(m.dmPaperWidth / 10.0, m.dmPaperLength / 10.0);
    } else {
        // Otherwise Qt's mapping of the paper number is used. A number that gives no valid page
        // falls back to A4.
        const QPageSize page(QPageSize::id(m.dmPaperSize));
        size = page.isValid() ? page.size(QPageSize::Millimeter) : QPageSize(QPageSize::A4).size(QPageSize::Millimeter);
    }
    // Landscape swaps the sides, so A4 comes out as 297 x 210.
    if (m.dmOrientation == DMORIENT_LANDSCAPE)
        size.transpose();
    return size;
}

void PrinterObject::configure(QPrinter& printer)
{
    ensureSelected();
    m_backend.configure(m_index, m_mode, m_port, printer);
}

// Only the selection is dropped. The next call that needs a printer selects the default again.
void PrinterObject::reset()
{
    m_index = -1;
    m_mode = DeviceMode{};
    m_port.clear();
}

namespace {

// own is the program's backend, created on demand. It is kept even while a test backend is
// installed, so that nullptr can return to it.
struct PrinterSlot {
    std::unique_ptr<QtPrinterBackend> own;
    std::unique_ptr<PrinterObject> object;
};

PrinterSlot& slot()
{
    static PrinterSlot s;
    return s;
}

} // namespace

// The object and, when needed, the program's backend are created on first use.
PrinterObject& printerObject()
{
    PrinterSlot& s = slot();
    if (!s.object) {
        if (!s.own)
            s.own = std::make_unique<QtPrinterBackend>();
        s.object = std::make_unique<PrinterObject>(*s.own);
    }
    return *s.object;
}

// Every call builds a new object, so the selection, settings and port are lost. A backend passed
// in must stay alive for as long as the object uses it.
void setPrinterBackend(PrinterBackend* backend)
{
    PrinterSlot& s = slot();
    if (backend) {
        s.object = std::make_unique<PrinterObject>(*backend);
    } else {
        if (!s.own)
            s.own = std::make_unique<QtPrinterBackend>();
        s.object = std::make_unique<PrinterObject>(*s.own);
    }
}

} // namespace platform
