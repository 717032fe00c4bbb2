#include "data/BalanceEngineHooks.h"

namespace {
IBalanceEngineHooks* g_hooks = nullptr;
}

EBalanceEngineNotInstalled::EBalanceEngineNotInstalled()
    : std::logic_error("the balance engine is not installed: its layout and fund tables cannot be set up")
{
}

void setBalanceEngineHooks(IBalanceEngineHooks* AHooks)
{
    g_hooks = AHooks;
}

IBalanceEngineHooks& balanceEngineHooks()
{
    if (!g_hooks)
        throw EBalanceEngineNotInstalled();
    return *g_hooks;
}
