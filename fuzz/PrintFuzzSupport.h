#pragma once
// What the print readers' fuzz targets share: a home folder inside the scratch folder (the
// print library's error log goes to the Documents folder, and must neither leave the scratch
// folder nor grow from input to input), a message sink that answers every box with its first
// button instead of showing it, a machine without printers, and a print definition and engine state put back before each
// input, so that one input cannot change what the next one sees.
#include "fuzz/FuzzSupport.h"
#include "platform/MessageSink.h"
#include "platform/PrinterBackend.h"
#include "print/PrintEngine.h"
#include "print/PrintErrorLog.h"
#include "print/PrintRecord.h"
#include "print/PrinterObject.h"

#include <QDir>
#include <QFile>

#include <cstdlib>

namespace printfuzz {

class FirstButtonSink : public platform::MessageSink {
public:
    int show(const platform::MessageRequest& request) override
    {
        return request.buttons.empty() ? platform::MbOk : request.buttons.front();
    }
};

// A machine without printers: the print document writer asks for them when it is made, and
// the platform's own backend would ask the print system.
class NoPrinters : public platform::PrinterBackend {
public:
    QStringList printerNames() override { return {}; }
    int defaultPrinter() override { return -1; }
    QString driverName(int) override { return {}; }
    platform::DeviceMode defaultDeviceMode(int) override { return {}; }
    QList<platform::PaperInfo> papers(int) override { return {}; }
    int resolution(int) override { return 600; }
    void configure(int, const platform::DeviceMode&, const QString&, QPrinter&) override {}
};

// Once per process, after fuzz::setUp.
inline void setUp()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    fuzz::setUp();
    const QString home = fuzz::scratchDir() + QStringLiteral("/home");
    QDir().mkpath(home + QStringLiteral("/.config"));
    setenv("HOME", qPrintable(home), 1);
    setenv("XDG_CONFIG_HOME", qPrintable(home + QStringLiteral("/.config")), 1);
    setenv("TMPDIR", qPrintable(home), 1);
    static FirstButtonSink sink;
    platform::setMessageSink(&sink);
    static NoPrinters printers;
    platform::setPrinterBackend(&printers);
}

// Before each input: the definition and engine state of a fresh process, no error log.
inline void freshState()
{
    ResetPrintDef();
    PrintEngine.reset();
    const QString log = PrintErrorLogPath();
    if (!log.isEmpty())
        QFile::remove(log);
}

} // namespace printfuzz
