/*
 * Keeps at most one application-wide Escape filter: InstallEscKeyHook creates it in g_hook and
 * registers it on qApp, eventFilter drops what EscKeyHookProc matches, and RemoveEscKeyHook
 * unregisters and destroys it. A second install while one is held, or an install with no
 * application, returns false.
 */
#include "comm/EscKeyHook.h"

#include <QApplication>
#include <QKeyEvent>

#include <memory>

namespace {

// The one hook of the process; null when none is installed.
std::unique_ptr<TEscKeyHook> g_hook;

} // namespace

bool TEscKeyHook::EscKeyHookProc(QEvent* AEvent)
{
    switch (AEvent->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride: return static_cast<QKeyEvent*>(AEvent)->key() == Qt::Key_Escape;
    default: return false;
    }
}

bool TEscKeyHook::eventFilter(QObject* AObject, QEvent* AEvent)
{
    if (EscKeyHookProc(AEvent))
        return true;
    return QObject::eventFilter(AObject, AEvent);
}

bool InstallEscKeyHook()
{
    if (g_hook || !qApp)
        return false;
    g_hook = std::make_unique<TEscKeyHook>();
    qApp->installEventFilter(g_hook.get());
    return true;
}

void RemoveEscKeyHook()
{
    if (!g_hook)
        return;
    if (qApp)
        qApp->removeEventFilter(g_hook.get());
    g_hook.reset();
}

bool EscKeyHookInstalled() { return g_hook != nullptr; }
