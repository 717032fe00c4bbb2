#include "app/BalanceEngine.h"

namespace {

// Every call: "not available yet".
class UnavailableEngine : public IBalanceEngine {
public:
    int fnBalanceRecMax() override { throw EBalanceEngineUnavailable(); }
    void pcCalcPeriods(TBalanceRecArray&, int, int, int, int, int) override { throw EBalanceEngineUnavailable(); }
    void pcReadKessanSisanhyo(TBalanceRecArray&, TQSortArray&, int, int, int, int) override
    {
        throw EBalanceEngineUnavailable();
    }
    void pcReadSisanhyo(TBalanceRecArray&, TQSortArray&, const QString&, const QString&, int, int, int, int, int, int,
                        int) override
    {
        throw EBalanceEngineUnavailable();
    }
    void pcReadZandaka(TBalanceRecArray&, TQSortArray&, const QString&, const QString&, int, int, int, int, int, int,
                       int, int) override
    {
        throw EBalanceEngineUnavailable();
    }
};

IBalanceEngine* g_engine = nullptr;

} // namespace

IBalanceEngine& balanceEngine()
{
    static UnavailableEngine unavailable;
    return g_engine ? *g_engine : unavailable;
}

void setBalanceEngine(IBalanceEngine* engine) { g_engine = engine; }
