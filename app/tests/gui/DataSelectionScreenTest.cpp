// The launcher opens the real data-selection screen with the wizard's option lines; the
// keyboard alone chooses a data set and F12 hands its folder back.
#include "datasets/tests/gui/SelectionDialogFixture.h"

#include "app/ScreenLauncher.h"
#include "ui/PlugInFormRegistry.h"

namespace {

class DataSelectionScreenTest : public SelectionDialogFixture {
protected:
    void SetUp() override
    {
        SelectionDialogFixture::SetUp();
        PlugInFormRegistry().Clear();
        installDataSelectionScreen();
    }
    void TearDown() override
    {
        PlugInFormRegistry().Clear();
        SelectionDialogFixture::TearDown();
    }
};

TEST_F(DataSelectionScreenTest, LauncherOpensTheDialogAndF12ReturnsTheFolder)
{
    addDozen();
    QPointer<TDataSentakuBox> shown;
    QStringList listed;
    QTimer::singleShot(0, [&] {
        shown = qobject_cast<TDataSentakuBox*>(QApplication::activeModalWidget());
        ASSERT_TRUE(shown);
        box = shown; // the fixture's helpers look at it
        listed = codes();
        QTest::keyClick(shown->cxGridView1, Qt::Key_Home);
        QTest::keyClick(shown->cxGridView1, Qt::Key_Down);
        QTest::keyClick(shown->cxGridView1, Qt::Key_F12);
    });
    EXPECT_EQ(runRegisteredForm(QStringLiteral("BrDataSenkaku"), 1, dataSelectionOptions(QStringLiteral("17"))), 1);
    box = nullptr; // the screen frees itself
    EXPECT_EQ(listed, (QStringList{"A001", "M100", "A123", "B010", "Z900", "M200", "A124", "C300"}));
    EXPECT_EQ(SystemDef.IBPATHDAT, folderOf(2));
    EXPECT_TRUE(messages.texts().isEmpty());
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(shown.isNull());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

} // namespace
