// The data module's look-ups whose transaction handling was brought to the guard: a failing
// database step inside each leaves no transaction of its own active.
#include "BranchData.h"

#include "data/SitenList.h"

#include <functional>

namespace {

class FailedStepTransactionTest : public SettingsDbTest {};

TEST_F(FailedStepTransactionTest, AFailingStepLeavesNoTransactionOfItsOwnActive)
{
    connectDataSet();
    branchdata::general(dat());
    // Every step below fails on a table that is gone.
    dat().executeImmediate(QStringLiteral("DROP TABLE SISETUGROUPLIST"));
    dat().executeImmediate(QStringLiteral("ALTER TABLE SISETUMST ALTER COLUMN BUMEX TO BUMEX_GONE"));
    const struct {
        const char* name;
        std::function<void()> step;
    } cases[] = {
        {"a branch's department switch (handed over on success)", [] { DM->fnGetBumEX(QStringLiteral("01")); }},
        {"the basic branch list",
         [] {
             TSitenList list;
             list.setReadType(TBrSitenListSet{brslGroup});
             list.Execute(10010);
         }},
        {"the medical branch list",
         [] {
             AccInf.ZaimuDataType = brztDunholt;
             TSitenList list;
             list.setReadType(TBrSitenListSet{brslGroup});
             list.Execute(10010);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(DM->IBTransactionDAT.inTransaction());
        EXPECT_THROW(c.step(), fb::Error);
        EXPECT_FALSE(DM->IBTransactionDAT.inTransaction());
    }
}

} // namespace
