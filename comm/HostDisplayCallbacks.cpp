// The host menu's display callbacks, empty until a host sets them.
#include "comm/HostDisplayCallbacks.h"

THostRefreshHook HostRefreshHook;
THostDataInfoHook HostDataInfoHook;
THostMenuHook HostMenuDisplayHook;

void resetHostDisplayCallbacks()
{
    HostRefreshHook = nullptr;
    HostDataInfoHook = nullptr;
    HostMenuDisplayHook = nullptr;
}
