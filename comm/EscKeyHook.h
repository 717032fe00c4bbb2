#pragma once

#include <QObject>

class QEvent;

// Discards the Escape key for the whole application while a transfer package is packed
// (send) or unpacked (receive), so that no dialog of the program is cancelled halfway.
// The callers install the hook right before the package step and remove it right after
// it; their final clean-up removes it as well when it is still installed.

// Installs the hook unless one is installed; true when this call installed it.
bool InstallEscKeyHook();
// Removes the installed hook (nothing when none is).
void RemoveEscKeyHook();
bool EscKeyHookInstalled();

// The hook itself: an application-wide event filter.
class TEscKeyHook : public QObject {
public:
    // True (the event is discarded) for a press, release or shortcut check of Escape.
    static bool EscKeyHookProc(QEvent* AEvent);

protected:
    bool eventFilter(QObject* AObject, QEvent* AEvent) override;
};
