/*
 * Keeps the installed engine in one file-local pointer, not owned. balanceEngineSeams throws
 * ENotAvailable while no engine is installed.
 */
#include "data/BalanceEngineSeams.h"

namespace {
IBalanceEngineSeams* g_engine = nullptr;
}

void installBalanceEngineSeams(IBalanceEngineSeams* AEngine) { g_engine = AEngine; }

IBalanceEngineSeams& balanceEngineSeams()
{
    if (!g_engine)
        throw ENotAvailable(
            QStringLiteral(u"決算書のレイアウトと資金繰り区分の設定は、このバージョンではまだ利用できません。"));
    return *g_engine;
}
