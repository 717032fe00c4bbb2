// The message dialog driven offscreen while it is shown modally.
#include "ScreenForms.h"

#include "common/ProcessValues.h"
#include "common/SystemDef.h"
#include "testkit/ScriptedMessages.h"
#include "ui/KeyStyleControls.h"
#include "ui/MessageBoxDialog.h"
#include "ui/PlButton.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QTimer>

#include <functional>

namespace {

// Runs AStep on the message dialog once its modal loop runs.
void whileShown(const std::function<void(TMessageBox&)>& AStep)
{
    // A zero-delay timer fires only once an event loop runs, here the modal loop started by
    // ShowMessageBox or exec, so the step sees the dialog while it is shown.
    QTimer::singleShot(0, [AStep] {
        auto* box = qobject_cast<TMessageBox*>(QApplication::activeModalWidget());
        // ASSERT_NE returns only from this lambda; the step is skipped, and the dialog stays open.
        ASSERT_NE(box, nullptr);
        AStep(*box);
    });
}

class MessageBoxDialogTest : public ::testing::Test {
protected:
    // Process values and system definitions are reset before each test, so settings from one test
    // cannot change another's dialog.
    void SetUp() override
    {
        resetProcessValues();
        resetSystemDef();
    }
    // Collects any messages shown during the test; the OK and Cancel test expects none.
    testkit::ScriptedMessages messages;
};

TEST_F(MessageBoxDialogTest, RecordDefaults)
{
    TMessageInfoRec rec;
    rec.MessageType = 3;
    rec.MessageCaption << QStringLiteral("x");
    // Initialisation overwrites earlier contents: the type goes back to 0, the caption list is
    // emptied and the position is centred on the owner form.
    InitMessageInfoRec(rec);
    EXPECT_EQ(rec.MessageType, 0);
    EXPECT_EQ(rec.MainCaptionColor, 0x0000FF);
    EXPECT_TRUE(rec.MessageCaption.isEmpty());
    EXPECT_TRUE(rec.WindowTitle.isEmpty());
    EXPECT_EQ(rec.WindowPosition, poOwnerFormCenter);
}

TEST_F(MessageBoxDialogTest, OKAndCancelWithTheMessageLines)
{
    TMessageInfoRec rec;
    InitMessageInfoRec(rec);
    rec.WindowTitle = QStringLiteral(u"選択データの状態");
    rec.MainCaption = QStringLiteral(u"共有データの取得を中止します。");
    rec.MessageCaption << QStringLiteral(u"【データフォルダ】") << QStringLiteral(u"　/data/0001");
    // Set inside the step, so the test can tell that the checks really ran while the dialog was
    // shown.
    bool checked = false;
    whileShown([&](TMessageBox& box) {
        checked = true;
        EXPECT_EQ(box.windowTitle(), QStringLiteral(u"選択データの状態"));
        EXPECT_EQ(box.lblMain->text(), QStringLiteral(u"共有データの取得を中止します。"));
        // The main caption is drawn in red.
        EXPECT_EQ(box.lblMain->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        EXPECT_TRUE(box.MessageArea->isVisible());
        EXPECT_EQ(box.MessageArea->toPlainText(), QStringLiteral(u"【データフォルダ】\n　/data/0001"));
        EXPECT_FALSE(box.cboxAgree->isVisible());
        EXPECT_TRUE(box.btnOK->isVisible());
        EXPECT_EQ(ButtonCaption(box.btnCancel), QStringLiteral(u"キャンセル"));
        // This is the full size with message lines; the shrink test subtracts the memo's height
        // from it.
        EXPECT_EQ(box.size(), QSize(504, 293));
        // Focus starts on Cancel, not on OK.
        EXPECT_EQ(box.focusWidget(), box.btnCancel);
        QTest::mouseClick(box.btnOK, Qt::LeftButton);
    });
    // ShowMessageBox returns 1 for OK and 2 for Cancel.
    EXPECT_EQ(ShowMessageBox(rec), 1);
    EXPECT_TRUE(checked);

    whileShown([](TMessageBox& box) { QTest::mouseClick(box.btnCancel, Qt::LeftButton); });
    EXPECT_EQ(ShowMessageBox(rec), 2);
    // Escape and the window's close box answer Cancel; F12 clicks OK.
    whileShown([](TMessageBox& box) { QTest::keyClick(box.btnCancel, Qt::Key_Escape); });
    EXPECT_EQ(ShowMessageBox(rec), 2);
    whileShown([](TMessageBox& box) { box.close(); });
    EXPECT_EQ(ShowMessageBox(rec), 2);
    whileShown([](TMessageBox& box) { QTest::keyClick(box.btnCancel, Qt::Key_F12); });
    EXPECT_EQ(ShowMessageBox(rec), 1);
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(MessageBoxDialogTest, ASingleOKButtonSitsWhereCancelIs)
{
    TMessageInfoRec rec;
    InitMessageInfoRec(rec);
    // Type 1 hides OK and shows only the Cancel button, captioned OK, which still answers 1.
    rec.MessageType = 1;
    rec.MainCaption = QStringLiteral(u"お知らせ");
    whileShown([](TMessageBox& box) {
        EXPECT_FALSE(box.btnOK->isVisible());
        EXPECT_TRUE(box.btnCancel->isVisible());
        EXPECT_EQ(ButtonCaption(box.btnCancel), QStringLiteral("OK"));
        EXPECT_EQ(box.btnCancel->x(), 399);
        QTest::mouseClick(box.btnCancel, Qt::LeftButton);
    });
    EXPECT_EQ(ShowMessageBox(rec), 1);
}

TEST_F(MessageBoxDialogTest, WithoutLinesTheMemoGoesAndTheDialogShrinks)
{
    TMessageBox box;
    box.ManualFree = true;
    box.MainCaption = QStringLiteral(u"確認");
    // SetPrepare applies the fields set on the box to its widgets, so it is called again after
    // lines are added.
    box.SetPrepare(true);
    EXPECT_FALSE(box.MessageArea->isVisibleTo(&box));
    // Without lines the memo is hidden and the dialog is 156 lower: 293 - 156 = 137.
    EXPECT_EQ(box.height(), 293 - 156);
    box.MessageCaption << QStringLiteral("line");
    box.SetPrepare(true);
    EXPECT_TRUE(box.MessageArea->isVisibleTo(&box));
    EXPECT_EQ(box.height(), 293);
}

TEST_F(MessageBoxDialogTest, ConsentMustBeGivenBeforeOK)
{
    TMessageBox box;
    box.ManualFree = true;
    // Type 2 shows the consent box and keeps OK disabled until it is ticked.
    box.ProcType = 2;
    box.AgreeCaption = QStringLiteral(u"内容を確認しました");
    box.MessageCaption << QStringLiteral(u"注意事項");
    box.SetPrepare(true);
    QStringList seen;
    whileShown([&](TMessageBox& b) {
        EXPECT_TRUE(b.cboxAgree->isVisible());
        EXPECT_EQ(b.cboxAgree->text(), QStringLiteral(u"内容を確認しました"));
        EXPECT_FALSE(b.btnOK->isEnabled());
        // F12 does nothing while OK is disabled.
        QTest::keyClick(b.btnCancel, Qt::Key_F12);
        EXPECT_TRUE(b.isVisible());
        b.cboxAgree->setChecked(true);
        EXPECT_TRUE(b.btnOK->isEnabled());
        b.cboxAgree->setChecked(false);
        EXPECT_FALSE(b.btnOK->isEnabled());
        b.cboxAgree->setChecked(true);
        // Cancel works whatever the box says.
        QTest::mouseClick(b.btnCancel, Qt::LeftButton);
    });
    // exec returns the same codes as ShowMessageBox, 2 for Cancel.
    EXPECT_EQ(box.exec(), 2);
    // The box's last state is read after the dialog closed.
    EXPECT_TRUE(box.AgreeCheck());

    // Type 3 shows the box without holding OK back.
    box.ProcType = 3;
    box.SetPrepare(true);
    whileShown([](TMessageBox& b) {
        EXPECT_TRUE(b.cboxAgree->isVisible());
        EXPECT_TRUE(b.btnOK->isEnabled());
        QTest::mouseClick(b.btnOK, Qt::LeftButton);
    });
    EXPECT_EQ(box.exec(), 1);
}

// The screens keep one dialog for their life and ask through it again and again: consent
// given to one question, then cancelled, must not stand for the next one.
TEST_F(MessageBoxDialogTest, KeptDialogAsksForConsentAnewAtEveryShowing)
{
    for (const int type : {2, 3}) {
        SCOPED_TRACE(type);
        TMessageBox box;
        box.ManualFree = true;
        // Each question sets every field again and calls SetPrepare on the same box, as a screen
        // keeping the dialog would.
        const auto ask = [&](const QString& AWhat, const std::function<void(TMessageBox&)>& AStep) {
            box.ProcType = type;
            box.WindowTitle = AWhat;
            box.AgreeCaption = AWhat + QStringLiteral(u"に同意します");
            box.MessageCaption = {QStringLiteral(u"会社名に違いがありました")};
            box.SetPrepare(true);
            whileShown(AStep);
            return box.exec();
        };
        EXPECT_EQ(ask(QStringLiteral(u"データの削除"),
                      [](TMessageBox& b) {
                          EXPECT_FALSE(b.cboxAgree->isChecked());
                          QTest::mouseClick(b.cboxAgree, Qt::LeftButton, {}, QPoint(8, b.cboxAgree->height() / 2));
                          EXPECT_TRUE(b.cboxAgree->isChecked());
                          EXPECT_TRUE(b.btnOK->isEnabled());
                          QTest::mouseClick(b.btnCancel, Qt::LeftButton);
                      }),
                  2);
        // After cancelling, the box still reads as ticked, so the next question has to clear it.
        EXPECT_TRUE(box.AgreeCheck());
        bool ticked = true;
        bool okEnabled = true;
        const int answer = ask(QStringLiteral(u"データの復元"), [&](TMessageBox& b) {
            ticked = b.cboxAgree->isChecked();
            okEnabled = b.btnOK->isEnabled();
            QTest::mouseClick(b.btnOK, Qt::LeftButton); // held back for type 2
            // For type 2 the OK click is ignored and the result is still 0, so Cancel is clicked
            // to end the modal loop.
            if (b.isVisible() && b.result() == 0)
                QTest::mouseClick(b.btnCancel, Qt::LeftButton);
        });
        EXPECT_FALSE(ticked);
        EXPECT_EQ(okEnabled, type != 2);
        // Type 2 answers 2 because only Cancel could close it; type 3 lets OK through and answers
        // 1.
        EXPECT_EQ(answer, type == 2 ? 2 : 1);
        EXPECT_FALSE(box.AgreeCheck());
    }
}

} // namespace
