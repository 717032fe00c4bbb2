// The plain password prompt that asks for the data set's password until the common
// dialogs install their input dialog.
#include "common/AccInf.h"
#include "common/ProcessValues.h"
#include "common/SystemDef.h"
#include "data/DataModule.h"
#include "data/InputDlgSeams.h"
#include "testkit/Patience.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <gtest/gtest.h>

namespace {

// Runs `step` on the modal dialog once it shows.
void onModal(std::function<void(QInputDialog&)> step)
{
    // The zero-delay timer runs the step from the event loop, which only turns once the call under
    // test has opened its modal dialog; run at once, the step would find no dialog.
    QTimer::singleShot(0, [step] {
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<QInputDialog*>(QApplication::activeModalWidget()) != nullptr,
                                 testkit::kPatienceMs);
        step(*qobject_cast<QInputDialog*>(QApplication::activeModalWidget()));
    });
}

// Resets the globals and installs no input dialog, so the plain prompt is what asks.
class PlainPasswordPromptTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetProcessValues();
        resetSystemDef();
        resetAccInf();
        resetDataModule();
        installInputDlgSeams(nullptr);
    }
    void TearDown() override
    {
        delete DM;
        DM = nullptr;
        resetAccInf();
    }
};

TEST_F(PlainPasswordPromptTest, AsksWithTheDialogsPropertiesAndTakesWhatWasTyped)
{
    AccInf.DataPassword = QStringLiteral("Pw12");
    QStringList seen;
    onModal([&](QInputDialog& d) {
        auto* edit = d.findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr);
        seen << d.windowTitle() << d.labelText();
        EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
        EXPECT_EQ(edit->maxLength(), 8);
        EXPECT_FALSE(edit->testAttribute(Qt::WA_InputMethodEnabled));
        QTest::keyClicks(edit, QStringLiteral("x-y_z"));
        EXPECT_EQ(edit->text(), QStringLiteral("xyz")); // letters and digits only
        d.accept();
        // Registered inside the first step, so it catches the second prompt that follows the
        // accepted wrong password.
        onModal([&](QInputDialog& again) {
            auto* e = again.findChild<QLineEdit*>();
            seen << again.labelText();
            EXPECT_TRUE(e->text().isEmpty());
            EXPECT_EQ(again.findChild<QLabel*>()->palette().color(QPalette::WindowText), QColor(Qt::red));
            QTest::keyClicks(e, QStringLiteral("Pw12345678"));
            // The limit of 8 cuts the ten typed characters to the first eight.
            EXPECT_EQ(e->text(), QStringLiteral("Pw123456"));
            e->setText(QStringLiteral("Pw12"));
            again.accept();
        });
    });
    // Opens the prompts queued above and answers true once the typed text matches the password.
    EXPECT_TRUE(DM->IsDataPassword(0));
    EXPECT_EQ(seen, (QStringList{QStringLiteral(u"パスワードの確認"), QStringLiteral(u"パスワードを入力して下さい。"),
                                 QStringLiteral(u"正しいパスワードを入力して下さい。")}));
}

TEST_F(PlainPasswordPromptTest, CancelEndsTheTries)
{
    AccInf.DataPassword = QStringLiteral("Pw12");
    int shown = 0;
    onModal([&](QInputDialog& d) {
        ++shown;
        d.reject();
    });
    EXPECT_FALSE(DM->IsDataPassword(0));
    // Cancel stops the asking after a single prompt.
    EXPECT_EQ(shown, 1);
}

} // namespace
