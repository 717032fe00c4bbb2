/*
 * Tests runRegisteredForm against a registry that holds a double selection screen and a plain
 * widget. It checks that the option lines pass through with FormStyle appended from the second
 * argument, and that names which cannot be run give the error message and -1. It also checks that
 * nothing opens while a wait cursor is set. SetUp clears the registry and resets the double's
 * static recorders, so each test starts with no options, answer 1 and no showing.
 */
#include "../SelectionDoubles.h"

#include "app/ScreenLauncher.h"
#include "testkit/ScriptedMessages.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

namespace {

// A screen without the launch interface: the launcher finds its name but cannot run it.
class PlainScreen : public QWidget {
public:
    explicit PlainScreen(QWidget* owner) : QWidget(owner) {}
};

class LauncherTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PlugInFormRegistry().Clear();
        RegisterPlugInForm<DoubleSelectionScreen>(QStringLiteral("BrDataSenkaku"));
        RegisterPlugInForm<PlainScreen>(QStringLiteral("BrPlain"));
        DoubleSelectionScreen::lastOptions.clear();
        DoubleSelectionScreen::answer = 1;
        DoubleSelectionScreen::shown = 0;
    }
    void TearDown() override { PlugInFormRegistry().Clear(); }
    testkit::ScriptedMessages messages;
};

TEST_F(LauncherTest, ScreenGetsTheOptionLinesAndTheFormStyle)
{
    EXPECT_EQ(runRegisteredForm(QStringLiteral("BrDataSenkaku"), 1, QStringLiteral("SyoriType=3")), 1);
    EXPECT_EQ(DoubleSelectionScreen::lastOptions, (QStringList{"SyoriType=3", "FormStyle=2"}));
    DoubleSelectionScreen::answer = 2;
    // The name is found regardless of case. The second argument becomes FormStyle=0, appended
    // after the lines from dataSelectionOptions, and the double's answer is returned.
    EXPECT_EQ(runRegisteredForm(QStringLiteral("brdatasenkaku"), 0, dataSelectionOptions(QStringLiteral("17"))), 2);
    EXPECT_EQ(DoubleSelectionScreen::lastOptions, (QStringList{"SyoriType=3", "JyokenSet=1", "DataType=-13",
                                                               "CodeType=0", "DataVerMajor=17", "FormStyle=0"}));
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr); // the hour-glass is gone again
}

TEST_F(LauncherTest, UnknownNameOrScreenWithoutTheInterfaceGivesTheMessageAndMinusOne)
{
    const QString text = QStringLiteral(
        "処理を起動するためのインターフェースが実装されていません。\rライブラリのロードに失敗した可能性があります。");
    EXPECT_EQ(runRegisteredForm(QStringLiteral("BrNothing"), 1, QString()), -1);
    EXPECT_EQ(runRegisteredForm(QStringLiteral("BrPlain"), 1, QString()), -1);
    EXPECT_EQ(messages.texts(), (QStringList{text, text}));
    EXPECT_EQ(messages.messages().front().kind, platform::MessageKind::Error);
    // An empty name gives -1 without a message, so the count stays at two.
    EXPECT_EQ(runRegisteredForm(QString(), 1, QString()), -1);
    EXPECT_EQ(messages.texts().size(), 2);
}

TEST_F(LauncherTest, HourGlassKeepsTheScreenClosed)
{
    // While an override cursor is set, the launcher returns -1 and never shows the screen.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    EXPECT_EQ(runRegisteredForm(QStringLiteral("BrDataSenkaku"), 1, QString()), -1);
    QGuiApplication::restoreOverrideCursor();
    EXPECT_EQ(DoubleSelectionScreen::shown, 0);
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(LauncherTest, HostMenuHookAnswersZero)
{
    // hostMenuHook answers 0 for each of these commands.
    for (int command : {4, 10, 11})
        EXPECT_EQ(hostMenuHook(command, QStringLiteral("BelloraMenu")), 0);
}

} // namespace
