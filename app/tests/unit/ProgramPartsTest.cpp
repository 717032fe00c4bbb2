// After the start-up installation every upward seam of the lower libraries is served; before
// it each one refuses with its "not available yet" error and a Japanese text.
#include "app/ProgramParts.h"
#include "common/ProgramSeams.h"
#include "data/BalanceEngineSeams.h"
#include "data/DataModuleSeams.h"
#include "data/DataModuleSteps.h"
#include "ledger/BalanceEngineSetup.h"
#include "platform/MessageSink.h"
#include "ui/InputDlgSetup.h"
#include "ui/PlugInFormRegistry.h"

#include <functional>

#include <gtest/gtest.h>

namespace {

struct PartCase {
    const char* name;
    std::function<void()> use; // throws ENotAvailable while the part is not installed
};

const PartCase kParts[] = {
    {"the data module's data-list rows", [] { (void)newDataListRows(); }},
    {"the data module's balance-engine set-up", [] { (void)balanceEngineSeams(); }},
    {"the data module's data-set information", [] { (void)newDataInfomation(); }},
};

// The screens that lower libraries open by name.
const char* const kScreens[] = {"BrDataSenkaku", "BrDataTusin", "BrTusinSettei"};

class ProgramPartsTest : public ::testing::Test {
protected:
    void SetUp() override { uninstall(); }
    void TearDown() override { uninstall(); }
    static void uninstall()
    {
        resetDataModuleSeams();
        installBalanceEngineSeams(nullptr);
        replaceBalanceEngineOperations(nullptr);
        PlugInFormRegistry().Clear();
        installProgramSeams({});
        platform::setMessageSink(nullptr);
        uninstallInputDlgBox();
    }
};

TEST_F(ProgramPartsTest, EverySeamIsServedAfterTheStartUpInstallation)
{
    for (const PartCase& c : kParts) {
        SCOPED_TRACE(c.name);
        try {
            c.use();
            ADD_FAILURE() << "served before the installation";
        } catch (const ENotAvailable& e) {
            EXPECT_TRUE(e.text().contains(QStringLiteral(u"まだ利用できません"))) << e.text().toStdString();
        }
    }
    for (const char* id : kScreens)
        EXPECT_EQ(PlugInFormRegistry().IndexOf(QLatin1String(id)), -1) << id;
    EXPECT_EQ(installedBalanceEngine(), nullptr);

    installProgramParts(TProgramKind::Console);

    for (const PartCase& c : kParts) {
        SCOPED_TRACE(c.name);
        EXPECT_NO_THROW(c.use());
    }
    EXPECT_NE(installedBalanceEngine(), nullptr);
    // A program without windows registers no screen; the wizard registers them all.
    for (const char* id : kScreens)
        EXPECT_EQ(PlugInFormRegistry().IndexOf(QLatin1String(id)), -1) << id;
    installProgramParts(TProgramKind::Windows);
    for (const char* id : kScreens)
        EXPECT_GE(PlugInFormRegistry().IndexOf(QLatin1String(id)), 0) << id;
}

// The program's own seams (host menu, screen launcher, data validation) are those of the
// windowed program; a program without windows leaves them out, so that its lower parts
// say the launcher and the validation are not available rather than open a window.
TEST_F(ProgramPartsTest, TheProgramSeamsComeWithTheWindows)
{
    installProgramParts(TProgramKind::Console);
    EXPECT_FALSE(programSeams().Menu || programSeams().Launcher || programSeams().ValidateData);

    installProgramParts(TProgramKind::Windows);
    const TProgramSeams& seams = programSeams();
    ASSERT_TRUE(seams.Menu && seams.Launcher && seams.ValidateData);
    // No menu application above this program: no other process is ever reported open.
    EXPECT_FALSE(otherProcessesOpen());
    EXPECT_EQ(seams.Menu(11, QStringLiteral("BelloraMenu")), 0);
    // An empty screen name opens nothing.
    EXPECT_EQ(seams.Launcher(QString(), 1, QString()), -1);
    EXPECT_FALSE(seams.Zoom);
}

} // namespace
