/*
 * Tests TUpPasswordBox. Its title and current-password field switch on whether a current password
 * is set, and its new-password field filters keys. OK runs the checks in a fixed order, giving the
 * first failure as a warning and staying open. Each table row builds its own box and scripted
 * messages, so no warning carries over.
 */
#include "app/UpPasswordBox.h"

#include "testkit/ScriptedMessages.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

TEST(UpPasswordBox, WithoutCurrentPasswordItIsASetting)
{
    TUpPasswordBox box;
    box.SetNowPassword(QString());
    EXPECT_EQ(box.windowTitle(), QStringLiteral("パスワードの設定"));
    EXPECT_EQ(box.Label1->text(), QStringLiteral("パスワードを設定します。"));
    EXPECT_TRUE(box.txtPasswordNow->isHidden());
    box.SetNowPassword(QStringLiteral("Abc"));
    EXPECT_EQ(box.windowTitle(), QStringLiteral("パスワードの変更"));
    EXPECT_FALSE(box.txtPasswordNow->isHidden());
}

TEST(UpPasswordBox, KeysOutsideLettersAndDigitsAreDiscardedAndTenIsTheLongest)
{
    TUpPasswordBox box;
    box.show();
    // Only letters and digits are kept, up to ten characters: a, b, C and 9 are kept, then the
    // digits 0 to 5 fill it up to ten.
    QTest::keyClicks(box.txtPasswordNew1, QStringLiteral("a b-C9_!0123456789"));
    EXPECT_EQ(box.txtPasswordNew1->text(), QStringLiteral("abC9012345"));
}

// The table runs the checks in order: the current password missing, then wrong (abc against Abc,
// so the comparison is case-sensitive), then a new password missing, then the two new ones
// differing. With no stored password the current field is not checked.
TEST(UpPasswordBox, ChecksInOrderAndComparesExactly)
{
    const struct {
        const char* now;
        const char* current;
        const char* new1;
        const char* new2;
        const char* warning; // empty: accepted
    } cases[] = {
        {"Abc", "", "x", "x", "現在のパスワードが入力されていません。"},
        {"Abc", "abc", "x", "x", "現在のパスワードが入力されたパスワードと一致しません。"},
        {"Abc", "Abc", "x", "", "新しいパスワードが入力されていません。両方のボックスに入力して下さい。"},
        {"", "", "Pass1", "pass1", "入力されたパスワードは一致しません。"},
        {"", "", "Pass1", "Pass1", ""},
        {"Abc", "Abc", "New", "New", ""},
    };
    for (const auto& c : cases) {
        testkit::ScriptedMessages messages;
        TUpPasswordBox box;
        box.SetNowPassword(QString::fromUtf8(c.now));
        box.txtPasswordNow->setText(QString::fromUtf8(c.current));
        box.txtPasswordNew1->setText(QString::fromUtf8(c.new1));
        box.txtPasswordNew2->setText(QString::fromUtf8(c.new2));
        // The operator's click on OK while the dialog runs; a refused OK leaves it open.
        bool stillOpen = false;
        // The click is queued before exec(), so it lands inside the dialog's own loop. A refused
        // OK leaves the box visible, and reject() ends the loop; without it exec() would never
        // return.
        QTimer::singleShot(0, &box, [&] {
            QTest::mouseClick(box.btnOk, Qt::LeftButton);
            stillOpen = box.isVisible();
            if (stillOpen)
                box.reject();
        });
        const int shown = box.exec();
        // The box stays open exactly when the row expects a warning.
        EXPECT_EQ(stillOpen, *c.warning != '\0') << c.new1;
        EXPECT_EQ(shown, box.result());
        if (*c.warning) {
            ASSERT_EQ(messages.texts(), QStringList{QString::fromUtf8(c.warning)});
            EXPECT_EQ(messages.messages().front().kind, platform::MessageKind::Warning);
            EXPECT_EQ(box.result(), 0);
            // A refused OK leaves no new password behind.
            EXPECT_TRUE(box.NewPassword().isEmpty());
        } else {
            EXPECT_TRUE(messages.texts().isEmpty());
            EXPECT_EQ(box.result(), QDialog::Accepted);
            EXPECT_EQ(box.NewPassword(), QString::fromUtf8(c.new1));
        }
    }
}

} // namespace
