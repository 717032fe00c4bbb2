#pragma once

// The callbacks through which a host menu refreshes its display after a reconnection.

#include <QString>

#include <functional>

// The display callbacks through which a host menu could refresh what it shows after the
// communication form reconnected a data set. Nothing in this program installs them; the
// form calls each one only when it is set.

// Refresh of the host's display (one Integer argument).
using THostRefreshHook = std::function<void(int AKind)>;
// The data set's information on the host (a kind, a text, an Integer and a text).
using THostDataInfoHook = std::function<void(int AKind, const QString& AText, int AValue, const QString& AText2)>;
// The host's menu state (two Integers).
using THostMenuHook = std::function<void(int AKind, int AValue)>;

extern THostRefreshHook HostRefreshHook;
extern THostDataInfoHook HostDataInfoHook;
extern THostMenuHook HostMenuDisplayHook;

// Tests: the three callbacks cleared.
void resetHostDisplayCallbacks();
