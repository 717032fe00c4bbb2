/*
 * Keeps one process-wide replacement for the exit request. pcTerminateApplication calls it when
 * set; otherwise it posts a queued QCoreApplication::exit(0), and does nothing when no application
 * object exists.
 */
#include "common/AppTerminate.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace {
std::function<void()>& handler()
{
    static std::function<void()> h;
    return h;
}
} // namespace

void pcTerminateApplication()
{
    if (handler()) {
        handler()();
        return;
    }
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(
            app, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

void setTerminateApplicationHandler(std::function<void()> h) { handler() = std::move(h); }
