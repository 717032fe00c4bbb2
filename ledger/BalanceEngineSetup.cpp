// The engine's answers to the data module's calls, and the engine the operations run on.
#include "ledger/BalanceEngineSetup.h"

#include "data/BalanceEngineSeams.h"
#include "ledger/BalanceEngineOperations.h"
#include "ledger/shared/FundCategoryTable.h"
#include "ledger/shared/LayoutTables.h"

namespace {

// The data module speaks of a medical flag; the engine's routines take the flag byte, in
// which 1 means medical.
class TBalanceEngineSetup final : public IBalanceEngineSeams {
public:
    void pcSetLayoutTables(bool AMedical) override { ::pcSetLayoutTables(AMedical ? 1 : 0); }
    void SetSikinguriRecord(bool AMedical) override { ::SetSikinguriRecord(AMedical ? 1 : 0); }
};

IBalanceEngine* g_installedEngine = nullptr;

} // namespace

void installBalanceEngine()
{
    static TBalanceEngineSetup hooks;
    installBalanceEngineSeams(&hooks);
    static TBalanceEngine engine;
    g_installedEngine = &engine;
}

IBalanceEngine* installedBalanceEngine() { return g_installedEngine; }

void replaceBalanceEngineOperations(IBalanceEngine* AEngine) { g_installedEngine = AEngine; }
