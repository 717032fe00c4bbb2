// The printer-device object over the printer object of the platform.

#include "print/VdbPrint.h"

#include "platform/DeviceMode.h"
#include "print/PrintError.h"
#include "print/PrintErrorLog.h"
#include "print/PrinterObject.h"

#include <exception>

using platform::DeviceMode;

namespace {

// Reads and changes the settings block of the printer that the platform's printer object has
// selected. Each public operation except the DefPrintErr accessor wraps its body in guarded.
// guarded turns any exception into a "tag:message" line in the error log and a false result, so
// the caller keeps its preset default. Changes go through changeDeviceMode, which reads device,
// driver, port and block, lets a lambda alter the block and writes all of it back. A
// NoDefaultPrinter error in the constructor sets FDefPrintErr, and those operations check it
// first.
void logError(const char* tag, const QString& message)
{
    WritePrintErrorLog(QStringLiteral("%1:%2").arg(QLatin1String(tag), message));
}

// Runs one operation; any error becomes the operation's log line.
template <class F>
bool guarded(const char* tag, F&& body)
{
    try {
        // A return inside body still counts as success; only a thrown exception gives false.
        body();
        return true;
    } catch (const std::exception& e) {
        logError(tag, PrintErrorText(e));
    } catch (...) {
        logError(tag, QStringLiteral("unknown error"));
    }
    return false;
}

// Reads the selected printer's block, lets change() alter it and hands it back.
template <class F>
void changeDeviceMode(F&& change)
{
    platform::PrinterObject& printer = platform::printerObject();
    QString device, driver, port;
    DeviceMode mode;
    // The same device, driver and port go back, so only the block members that change() touched
    // differ.
    printer.getPrinter(device, driver, port, mode);
    change(mode);
    printer.setPrinter(device, driver, port, &mode);
}

DeviceMode currentDeviceMode()
{
    QString device, driver, port;
    DeviceMode mode;
    platform::printerObject().getPrinter(device, driver, port, mode);
    return mode;
}

} // namespace

TVDBPrint::TVDBPrint()
{
    FErrCnt = 0;
    FDefPrintErr = false;
    try {
        platform::PrinterObject& printer = platform::printerObject();
        // Index -1 is passed to select the default printer before its block is read.
        printer.setPrinterIndex(-1);
        changeDeviceMode([](DeviceMode& m) { m.dmTTOption = 1; });
    } catch (const platform::PrinterError& e) {
        // Only a missing default printer disables the object; other failures are logged and later
        // operations still try.
        if (e.kind() == platform::PrinterError::NoDefaultPrinter)
            FDefPrintErr = true;
        logError("Vdb.Create", e.message());
    } catch (const std::exception& e) {
        logError("Vdb.Create", PrintErrorText(e));
    } catch (...) {
        logError("Vdb.Create", QStringLiteral("unknown error"));
    }
}

void TVDBPrint::SetPdfName(const QString& PdfFileName)
{
    if (FDefPrintErr)
        return;
    guarded("Vdb.SetPdfName", [&] {
        platform::PrinterObject& printer = platform::printerObject();
        // value() gives an empty name for an index outside the list, and an empty name then fails
        // the test below.
        const QString name = printer.printers().value(printer.printerIndex());
        if (!name.contains(QStringLiteral("Microsoft Print to PDF")))
            return;
        QString device, driver, port;
        DeviceMode mode;
        printer.getPrinter(device, driver, port, mode);
        // The PDF file name is passed in the port's place.
        printer.setPrinter(device, driver, PdfFileName, nullptr);
    });
}

int TVDBPrint::GetPaperNumber(const QString& PNAME, int PLength, int PWidth, int DEFNO)
{
    if (FDefPrintErr)
        return 0;
    int result = DEFNO;
    guarded("Vdb.GetPaperNumber", [&] {
        const QList<platform::PaperInfo> papers = platform::printerObject().papers();
        // A name match wins over a size match, even when a paper earlier in the list matches by
        // size.
        if (!PNAME.isEmpty()) {
            for (const platform::PaperInfo& p : papers) {
                if (p.name == PNAME) {
                    result = p.number;
                    return;
                }
            }
        }
        if (PLength > 0 && PWidth > 0) {
            for (const platform::PaperInfo& p : papers) {
                // The bounds are exclusive, so a paper matches within 9 of each value: with
                // PLength 2970, lengths 2961 to 2979 match.
                if (p.length > PLength - 10 && p.length < PLength + 10 && p.width > PWidth - 10 &&
                    p.width < PWidth + 10) {
                    result = p.number;
                    return;
                }
            }
        }
    });
    // After an exception result is still DEFNO, because it is set only on a match.
    return result;
}

int TVDBPrint::GetDuplex()
{
    if (FDefPrintErr)
        return 1;
    int result = 1;
    // result is set only after the block is read, so a failure leaves 1.
    guarded("Vdb.GetDuplex", [&] { result = currentDeviceMode().dmDuplex; });
    return result;
}

int TVDBPrint::GetPaperSize()
{
    if (FDefPrintErr)
        return 9;
    int result = 9;
    if (!guarded("Vdb.GetPaper", [&] { result = currentDeviceMode().dmPaperSize; }))
        return 9;
    return result;
}

void TVDBPrint::SetPaperSize(int Value)
{
    if (FDefPrintErr)
        return;
    guarded("Vdb.SetPaper", [&] { changeDeviceMode([&](DeviceMode& m) { m.dmPaperSize = platform::lo16(Value); }); });
}

int TVDBPrint::GetTTOption()
{
    if (FDefPrintErr)
        return 0;
    int result = 0;
    if (!guarded("Vdb.GetTTOption", [&] { result = currentDeviceMode().dmTTOption; }))
        return 0;
    return result;
}

void TVDBPrint::SetTTOption(int Value)
{
    if (FDefPrintErr)
        return;
    guarded("Vdb.SetTTOption", [&] { changeDeviceMode([&](DeviceMode& m) { m.dmTTOption = platform::lo16(Value); }); });
}

void TVDBPrint::SetUserPaperSize(int Length, int Width)
{
    if (FDefPrintErr)
        return;
    guarded("Vdb.SetUserPaperSize", [&] {
        changeDeviceMode([&](DeviceMode& m) {
            // The flags mark the length and width members as set, together with the paper size.
            m.dmFields |= platform::DM_PAPERSIZE | platform::DM_PAPERLENGTH | platform::DM_PAPERWIDTH;
            m.dmPaperLength = platform::lo16(Length);
            m.dmPaperWidth = platform::lo16(Width);
        });
    });
}

void TVDBPrint::ResetUserPaperSize()
{
    if (FDefPrintErr)
        return;
    guarded("Vdb.ResetUserPaperSize", [&] {
        changeDeviceMode([&](DeviceMode& m) {
            // Only the length and width flags are cleared; the paper size flag and number stay.
            m.dmFields &= ~static_cast<std::uint32_t>(platform::DM_PAPERLENGTH | platform::DM_PAPERWIDTH);
            m.dmPaperLength = 0;
            m.dmPaperWidth = 0;
        });
    });
}

void TVDBPrint::SetDevMode(const TTarvelloDEF& TarvelloPARA)
{
    if (FDefPrintErr)
        return;
    guarded("Vdb.SetDevMode", [&] {
        changeDeviceMode([&](DeviceMode& m) {
            m.dmFields |= platform::DM_COLLATE;
            m.dmScale = platform::lo16(TarvelloPARA.Scale);
            m.dmCopies = platform::lo16(TarvelloPARA.Copies);
            // A zero Color, Duplex or PrintQuality keeps the printer's value; Scale, Copies and
            // Collate are written even when they are 0.
            if (TarvelloPARA.Color != 0)
                m.dmColor = platform::lo16(TarvelloPARA.Color);
            if (TarvelloPARA.Duplex != 0)
                m.dmDuplex = platform::lo16(TarvelloPARA.Duplex);
            m.dmCollate = platform::lo16(TarvelloPARA.Collate);
            if (TarvelloPARA.PrintQuality != 0)
                m.dmPrintQuality = platform::lo16(TarvelloPARA.PrintQuality);
        });
    });
}

void TVDBPrint::GetDevMode(TTarvelloDEF& TarvelloPARA)
{
    if (FDefPrintErr)
        return;
    guarded("Vdb.GetDevMode", [&] {
        platform::PrinterObject& printer = platform::printerObject();
        const DeviceMode m = currentDeviceMode();
        // Working on a copy that is assigned at the end leaves TarvelloPARA unchanged if any read
        // throws.
        TTarvelloDEF d = TarvelloPARA;
        d.DeviceName = m.dmDeviceName.left(32);
        d.FormName = m.dmFormName.left(32);
        d.PRINTERNUM = printer.printerIndex();
        d.PaperLength = m.dmPaperLength;
        d.PaperWidth = m.dmPaperWidth;
        // The value is stored one below the device value, so 1 becomes 0.
        d.Orientation = m.dmOrientation - 1;
        d.Scale = m.dmScale;
        d.Copies = m.dmCopies;
        d.PrintQuality = m.dmPrintQuality;
        d.Duplex = m.dmDuplex;
        d.Collate = m.dmCollate;
        d.BINNUM = m.dmDefaultSource;
        d.YResolution = m.dmYResolution;
        d.Fields = m.dmFields;
        TarvelloPARA = d;
    });
}
