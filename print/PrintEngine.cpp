// The print engine's shared state and start-up.

#include "print/PrintEngine.h"

#include "print/PrintError.h"
#include "print/PrintErrorLog.h"

#include <QGuiApplication>

// The one record every print unit shares through the extern declaration; it holds no
// printer-device object and is not ready until PrintEngineStart succeeds.
TPrintEngineState PrintEngine;

namespace {

// The start left to the engine's first use (PrintEngineStartAtFirstUse), not made yet.
bool startPending = false;

} // namespace

// Assigning a fresh record releases the printer-device object through its unique_ptr and puts
// every field back to its default, so PrintEngineReady ends false.
void TPrintEngineState::reset() { *this = TPrintEngineState{}; }

bool PrintEngineStart(const FontFamilySource& Fonts)
{
    // Clearing the deferred start first means a start that fails is not tried again by
    // PrintEngineReadyNow; that call then just reports false.
    startPending = false;
    try {
        // Resetting before the check keeps an object left by an earlier start from surviving a
        // failed one.
        PrintEngine.reset();
        // A bare QCoreApplication, or no application, gives a null cast here, so the start throws
        // and the catch below logs it.
        if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            throw EPrintError(QStringLiteral("ImageOut.Start"),
                              QStringLiteral("the print engine needs the application to exist"));
        PrintEngine.WorkList.clear();
        PrintEngine.FontLists = LoadFontLists(Fonts);
        PrintEngine.VdbPrint = std::make_unique<TVDBPrint>();
        PrintEngine.VdbPrint->SetTTOption(2);
        // Set last, so it is true only when every step above got through.
        PrintEngine.PrintEngineReady = true;
    } catch (const std::exception& e) {
        PrintEngine.PrintEngineReady = false;
        WritePrintErrorLog(QStringLiteral("ImageOut.Start:") + PrintErrorText(e));
    } catch (...) {
        PrintEngine.PrintEngineReady = false;
        WritePrintErrorLog(QStringLiteral("ImageOut.Start:unknown error"));
    }
    return PrintEngine.PrintEngineReady;
}

void PrintEngineStartAtFirstUse()
{
    PrintEngine.reset();
    startPending = true;
}

bool PrintEngineReadyNow()
{
    // Starts with the installed fonts; PrintEngineStart clears startPending, so only the first
    // call after PrintEngineStartAtFirstUse starts the engine.
    if (startPending)
        PrintEngineStart();
    return PrintEngine.PrintEngineReady;
}
