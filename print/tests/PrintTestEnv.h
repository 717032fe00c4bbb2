#pragma once

// What the print library's tests share: a fake printer backend and a test environment with a
// home folder of its own (so the error log lands in a temporary Documents folder), a pinned
// log clock and fresh engine state.

#include "platform/PrinterBackend.h"
#include "print/PrintEngine.h"
#include "print/PrintErrorLog.h"
#include "print/PrintRecord.h"
#include "print/PrinterObject.h"
#include "testkit/ScopedEnv.h"
#include "testkit/TempDir.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace printtest {

// Printers as a test sets them up; throwing names the operations that fail
// ("papers", "defaultDeviceMode", "printerNames", ...).
class FakePrinterBackend : public platform::PrinterBackend {
public:
    struct Printer {
        QString name;
        QList<platform::PaperInfo> papers;
        platform::DeviceMode mode;
    };
    QList<Printer> printers;
    int defaultIndex = 0;
    QSet<QString> throwing;

    void fail(const char* what)
    {
        if (throwing.contains(QLatin1String(what)))
            throw platform::PrinterError(QStringLiteral("fake failure in %1").arg(QLatin1String(what)));
    }
    QStringList printerNames() override
    {
        fail("printerNames");
        QStringList out;
        for (const Printer& p : printers)
            out << p.name;
        return out;
    }
    int defaultPrinter() override { return defaultIndex; }
    QString driverName(int) override { return QStringLiteral("fake"); }
    platform::DeviceMode defaultDeviceMode(int index) override
    {
        fail("defaultDeviceMode");
        return printers.at(index).mode;
    }
    QList<platform::PaperInfo> papers(int index) override
    {
        fail("papers");
        return printers.at(index).papers;
    }
    int resolution(int) override { return 300; }
    void configure(int, const platform::DeviceMode&, const QString&, QPrinter&) override {}

    // One printer with a paper list that the paper look-up tests need.
    static Printer standardPrinter(const QString& name)
    {
        Printer p;
        p.name = name;
        p.papers = {{8, QStringLiteral("A3"), 2970, 4200},
                    {70, QStringLiteral("A4 Wide"), 2105, 2975},
                    {9, QStringLiteral("A4"), 2100, 2970},
                    {71, QStringLiteral("A4 Long"), 2100, 2980},
                    {12, QStringLiteral("B4 (JIS)"), 2570, 3640}};
        p.mode.dmDeviceName = name;
        p.mode.dmFields = platform::DM_ORIENTATION | platform::DM_PAPERSIZE | platform::DM_COPIES | platform::DM_COLOR |
                          platform::DM_DUPLEX | platform::DM_FORMNAME;
        p.mode.dmPaperSize = 9;
        p.mode.dmColor = 2;
        p.mode.dmDuplex = 1;
        p.mode.dmPrintQuality = 600;
        p.mode.dmYResolution = 600;
        p.mode.dmFormName = QStringLiteral("A4");
        return p;
    }
};

// A home folder of its own, the fake backend installed, PrintDef and the engine fresh and the
// log clock pinned at 2026-03-04 05:06:07.
class PrintTest : public ::testing::Test {
protected:
    PrintTest()
        : m_home("HOME", home.path()), m_config("XDG_CONFIG_HOME", home.file(QStringLiteral(".config"))),
          m_tmp("TMPDIR", home.path())
    {
        backend.printers = {FakePrinterBackend::standardPrinter(QStringLiteral("Office Laser")),
                            FakePrinterBackend::standardPrinter(QStringLiteral("Microsoft Print to PDF"))};
        platform::setPrinterBackend(&backend);
        ResetPrintDef();
        PrintEngine.reset();
        SetPrintErrorLogClock([this] { return clock; });
    }
    ~PrintTest() override
    {
        SetPrintErrorLogClock({});
        PrintEngine.reset();
        ResetPrintDef();
        platform::setPrinterBackend(nullptr);
    }

    QString documents() const { return home.file(QStringLiteral("Documents")); }
    QString logPath() const { return documents() + QStringLiteral("/Tarvello_Error.log"); }
    QStringList logLines() const
    {
        QFile f(logPath());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList lines = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"));
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }
    // The text of the log lines after their time stamp.
    QStringList logTexts() const
    {
        QStringList out;
        for (const QString& l : logLines())
            out << l.mid(19);
        return out;
    }

    testkit::TempDir home;
    FakePrinterBackend backend;
    QDateTime clock{QDate(2026, 3, 4), QTime(5, 6, 7)};

private:
    testkit::ScopedEnv m_home;
    testkit::ScopedEnv m_config;
    testkit::ScopedEnv m_tmp;
};

} // namespace printtest
