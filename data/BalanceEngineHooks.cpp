/*
 * Holds one process-wide hooks pointer, which it does not own. balanceEngineHooks throws
 * ENotAvailable until setBalanceEngineHooks installs one.
 */
#include "data/BalanceEngineHooks.h"

namespace {
IBalanceEngineHooks* g_hooks = nullptr;
}

void setBalanceEngineHooks(IBalanceEngineHooks* AHooks)
{
    g_hooks = AHooks;
}

IBalanceEngineHooks& balanceEngineHooks()
{
    if (!g_hooks)
        throw ENotAvailable(
            QStringLiteral(u"決算書のレイアウトと資金繰り区分の設定は、このバージョンではまだ利用できません。"));
    return *g_hooks;
}
