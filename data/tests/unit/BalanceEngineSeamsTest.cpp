// The seam through which the data module prepares the balance engine.

#include "data/BalanceEngineSeams.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

// Logs each call with its bool argument, printed as 1 or 0, in the order the calls arrive.
class SpyEngine : public IBalanceEngineSeams {
public:
    QStringList calls;
    void pcSetLayoutTables(bool AMedical) override { calls << QStringLiteral("layout %1").arg(AMedical); }
    void SetSikinguriRecord(bool AMedical) override { calls << QStringLiteral("fund %1").arg(AMedical); }
};

TEST(BalanceEngineSeamsTest, WithoutAnEngineTheCallFailsClearly)
{
    // Uninstalling first makes the result independent of earlier tests.
    installBalanceEngineSeams(nullptr);
    try {
        balanceEngineSeams().pcSetLayoutTables(true);
        FAIL() << "no error";
    } catch (const ENotAvailable& e) {
        // The seam throws ENotAvailable with this fixed text when no engine is installed.
        EXPECT_EQ(e.text(),
                  QStringLiteral(u"決算書のレイアウトと資金繰り区分の設定は、このバージョンではまだ利用できません。"));
    }
}

TEST(BalanceEngineSeamsTest, CallsReachTheInstalledEngineUntilItIsRemoved)
{
    SpyEngine spy;
    installBalanceEngineSeams(&spy);
    balanceEngineSeams().pcSetLayoutTables(true);
    balanceEngineSeams().SetSikinguriRecord(true);
    balanceEngineSeams().pcSetLayoutTables(false);
    // Calls are forwarded one by one, in order, with their argument unchanged.
    EXPECT_EQ(spy.calls,
              (QStringList{QStringLiteral("layout 1"), QStringLiteral("fund 1"), QStringLiteral("layout 0")}));
    installBalanceEngineSeams(nullptr);
    // Once the engine is removed, even obtaining the seam throws.
    EXPECT_THROW(balanceEngineSeams(), ENotAvailable);
}

} // namespace
