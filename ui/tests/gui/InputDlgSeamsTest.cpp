// The data module asks for the data password through the input dialog once it is
// installed at start-up.
#include "ModalScript.h"

#include "common/AccInf.h"
#include "common/ProcessValues.h"
#include "common/SystemDef.h"
#include "data/DataModule.h"
#include "testkit/ScriptedMessages.h"
#include "ui/InputDlgSetup.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Resets the process, system, account and data module state before each test, sets a known data
// password and installs the input dialog as the data module's way of asking. TearDown uninstalls
// the dialog, deletes DM and resets the account info.
class InputDlgSeamsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetProcessValues();
        resetSystemDef();
        resetAccInf();
        resetDataModule();
        AccInf.DataPassword = QStringLiteral("abc123");
        installInputDlgBox();
    }
    void TearDown() override
    {
        uninstallInputDlgBox();
        delete DM;
        DM = nullptr;
        resetAccInf();
    }

    // Typing goes through key clicks, so the dialog's character filter applies before OK is
    // pressed. ASSERT_NE returns only from this helper, not from the test.
    static void type(QWidget& ADialog, const QString& AText)
    {
        auto* edit = ADialog.findChild<QLineEdit*>(QStringLiteral("txtInput"));
        ASSERT_NE(edit, nullptr);
        QTest::keyClicks(edit, AText);
        QTest::mouseClick(ADialog.findChild<QAbstractButton*>(QStringLiteral("btnOK")), Qt::LeftButton);
    }

    testkit::ScriptedMessages messages;
};

TEST_F(InputDlgSeamsTest, TheDataPasswordIsAskedThroughTheInputDialog)
{
    QString firstCaption, secondCaption;
    QColor secondColour;
    // There are two scripted showings. The first answer is wrong, so the data module asks again
    // with a red "enter the correct password" caption and an emptied field limited to 8
    // characters.
    ModalScript script("TInputDlgBox", {[&](QWidget& w) {
                                            EXPECT_EQ(w.windowTitle(), QStringLiteral(u"パスワードの確認"));
                                            firstCaption = w.findChild<QLabel*>(QStringLiteral("lblMain"))->text();
                                            EXPECT_EQ(w.findChild<QLineEdit*>(QStringLiteral("txtInput"))->echoMode(),
                                                      QLineEdit::Password);
                                            type(w, QStringLiteral("wrong"));
                                        },
                                        [&](QWidget& w) {
                                            auto* caption = w.findChild<QLabel*>(QStringLiteral("lblMain"));
                                            secondCaption = caption->text();
                                            secondColour = caption->palette().color(QPalette::WindowText);
                                            auto* edit = w.findChild<QLineEdit*>(QStringLiteral("txtInput"));
                                            EXPECT_TRUE(edit->text().isEmpty());
                                            EXPECT_EQ(edit->maxLength(), 8);
                                            // The filter drops "$" and "-", so "abc123" reaches
                                            // the check and matches the password set in SetUp.
                                            type(w, QStringLiteral("ab$c1-23")); // letters and digits only
                                        }});
    // IsDataPassword blocks while the scripted dialogs run. It is true only once the second answer
    // matches.
    EXPECT_TRUE(DM->IsDataPassword(0));
    EXPECT_EQ(script.Ran(), 2u);
    EXPECT_EQ(firstCaption, QStringLiteral(u"パスワードを入力して下さい。"));
    EXPECT_EQ(secondCaption, QStringLiteral(u"正しいパスワードを入力して下さい。"));
    EXPECT_EQ(secondColour, QColor(Qt::red));
    // The wrong password is reported only through the caption, never through a message box.
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(InputDlgSeamsTest, AnEmptyPasswordIsRefusedAndCancelGivesUp)
{
    ModalScript script(
        "TInputDlgBox", {[&](QWidget& w) {
            // An empty answer shows the information message and leaves the dialog open, so the
            // same step can go on to press Cancel.
            type(w, QString());
            EXPECT_EQ(messages.texts(), QStringList{QStringLiteral(u"入力してから[OK]ボタンを押して下さい。")});
            QTest::mouseClick(w.findChild<QAbstractButton*>(QStringLiteral("btnCancel")), Qt::LeftButton);
        }});
    // Cancel gives up: the result is false, and Ran() of 1 shows the dialog was not asked again.
    EXPECT_FALSE(DM->IsDataPassword(0));
    EXPECT_EQ(script.Ran(), 1u);
}

} // namespace
