/*
 * Holds the three host display callbacks; resetHostDisplaySeams empties all three.
 */
#include "comm/HostDisplaySeams.h"

THostRefreshHook HostRefreshHook;
THostDataInfoHook HostDataInfoHook;
THostMenuHook HostMenuDisplayHook;

void resetHostDisplaySeams()
{
    HostRefreshHook = nullptr;
    HostDataInfoHook = nullptr;
    HostMenuDisplayHook = nullptr;
}
