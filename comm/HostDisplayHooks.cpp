/*
 * Holds the three host display callbacks; resetHostDisplayHooks empties all three.
 */
#include "comm/HostDisplayHooks.h"

THostRefreshHook HostRefreshHook;
THostDataInfoHook HostDataInfoHook;
THostMenuHook HostMenuDisplayHook;

void resetHostDisplayHooks()
{
    HostRefreshHook = nullptr;
    HostDataInfoHook = nullptr;
    HostMenuDisplayHook = nullptr;
}
