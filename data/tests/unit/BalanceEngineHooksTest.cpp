// The seam through which the data module prepares the balance engine.

#include "data/BalanceEngineHooks.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

// Records each call as a line, with the bool printed as 1 or 0 by arg, so the test can check both
// the order and the argument.
class SpyEngine : public IBalanceEngineHooks {
public:
    QStringList calls;
    void pcSetLayoutTables(bool AMedical) override { calls << QStringLiteral("layout %1").arg(AMedical); }
    void SetSikinguriRecord(bool AMedical) override { calls << QStringLiteral("fund %1").arg(AMedical); }
};

TEST(BalanceEngineHooksTest, WithoutAnEngineTheCallFailsClearly)
{
    // Clears any engine left installed by another test.
    setBalanceEngineHooks(nullptr);
    try {
        balanceEngineHooks().pcSetLayoutTables(true);
        FAIL() << "no error";
    } catch (const ENotAvailable& e) {
        // Getting the hooks already throws ENotAvailable, carrying this fixed message.
        EXPECT_EQ(e.text(), QStringLiteral(u"決算書のレイアウトと資金繰り区分の設定は、このバージョンではまだ利用できません。"));
    }
}

TEST(BalanceEngineHooksTest, CallsReachTheInstalledEngineUntilItIsRemoved)
{
    SpyEngine spy;
    setBalanceEngineHooks(&spy);
    balanceEngineHooks().pcSetLayoutTables(true);
    balanceEngineHooks().SetSikinguriRecord(true);
    balanceEngineHooks().pcSetLayoutTables(false);
    EXPECT_EQ(spy.calls, (QStringList{QStringLiteral("layout 1"), QStringLiteral("fund 1"), QStringLiteral("layout 0")}));
    setBalanceEngineHooks(nullptr);
    // After removal the accessor itself throws, before any method is called.
    EXPECT_THROW(balanceEngineHooks(), ENotAvailable);
}

} // namespace
