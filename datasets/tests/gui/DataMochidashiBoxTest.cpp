// The carry-out and carry-in choice: what is preselected and offered for the lock and the
// choice on entry, what OK answers, and that Cancel, Esc and the function keys leave the
// choice alone.
#include "datasets/selection/DataMochidashiBox.h"
#include "common/ProcessValues.h"
#include "common/SystemDef.h"
#include "testkit/Patience.h"
#include "testkit/ScriptedMessages.h"
#include "ui/KeyStyleControls.h"
#include "ui/PlButton.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

namespace {

class DataMochidashiBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetProcessValues();
        resetSystemDef();
        box = std::make_unique<TDataMochidashiBox>();
    }
    void TearDown() override
    {
        box.reset();
        QApplication::processEvents();
    }

    // Shows the dialog modally with the values on entry; AAct runs once it is up.
    int run(int ALock, int ASyori, const std::function<void(TDataMochidashiBox&)>& AAct)
    {
        box->DataLockKbn = ALock;
        box->DataSyoriKbn = ASyori;
        box->SetPrepar(true);
        QTimer::singleShot(0, qApp, [this, AAct] {
            (void)QTest::qWaitFor([this] { return QApplication::activeModalWidget() == box.get(); },
                                  testkit::kPatienceMs);
            EXPECT_EQ(QApplication::activeModalWidget(), box.get());
            AAct(*box);
            // A step that went wrong must not leave the dialog waiting (a step that goes right
            // ends it long before, however busy the machine).
            QTimer::singleShot(testkit::kPatienceMs, box.get(), [this] {
                if (box->isVisible())
                    box->done(9);
            });
        });
        return box->exec();
    }

    testkit::ScriptedMessages messages;
    std::unique_ptr<TDataMochidashiBox> box;
};

TEST_F(DataMochidashiBoxTest, TheLockAndTheChoiceOnEntryDecideWhatIsOffered)
{
    struct Case {
        int lock, syori;
        bool outEnabled, inChecked;
        QString focus;
        int answer;
    };
    const Case cases[] = {
        {0, 0, true, false, QStringLiteral("btnMochidashi"), 0},
        {0, 1, true, true, QStringLiteral("btnMochidashi"), 1},
        {1, 0, false, true, QStringLiteral("btnMochikaeri"), 1},
        {1, 1, false, true, QStringLiteral("btnMochikaeri"), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("lock %1, choice %2").arg(c.lock).arg(c.syori).toStdString());
        const int result = run(c.lock, c.syori, [&c](TDataMochidashiBox& d) {
            EXPECT_EQ(d.btnMochidashi->isEnabled(), c.outEnabled);
            EXPECT_TRUE(d.btnMochikaeri->isEnabled());
            EXPECT_EQ(d.btnMochikaeri->isChecked(), c.inChecked);
            EXPECT_EQ(d.btnMochidashi->isChecked(), !c.inChecked);
            EXPECT_EQ(d.focusWidget() ? d.focusWidget()->objectName() : QString(), c.focus);
            d.btnOK->click();
        });
        EXPECT_EQ(result, 1);
        EXPECT_EQ(box->DataSyoriKbn, c.answer);
    }
    EXPECT_EQ(box->windowTitle(), QStringLiteral(u"データの持ち出し／持ち帰り"));
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(DataMochidashiBoxTest, OkAnswersTheCheckedChoice)
{
    EXPECT_EQ(run(0, 0,
                  [](TDataMochidashiBox& d) {
                      QTest::keyClick(d.btnMochikaeri, Qt::Key_Space);
                      EXPECT_TRUE(d.btnMochikaeri->isChecked());
                      d.btnOK->click();
                  }),
              1);
    EXPECT_EQ(box->DataSyoriKbn, 1);
    EXPECT_EQ(run(0, 1,
                  [](TDataMochidashiBox& d) {
                      d.btnMochidashi->click();
                      d.btnOK->click();
                  }),
              1);
    EXPECT_EQ(box->DataSyoriKbn, 0);
}

TEST_F(DataMochidashiBoxTest, CancelEscAndTheFunctionKeysLeaveTheChoiceOnEntry)
{
    // Cancel after another choice.
    EXPECT_EQ(run(0, 1,
                  [](TDataMochidashiBox& d) {
                      d.btnMochidashi->click();
                      d.btnCancel->click();
                  }),
              2);
    EXPECT_EQ(box->DataSyoriKbn, 1);
    // Esc.
    EXPECT_EQ(run(0, 0,
                  [](TDataMochidashiBox& d) {
                      d.btnMochikaeri->click();
                      QTest::keyClick(d.focusWidget() ? d.focusWidget() : &d, Qt::Key_Escape);
                  }),
              2);
    EXPECT_EQ(box->DataSyoriKbn, 0);
    // F1 to F8 and F12 do nothing (F12 would press OK in other dialogs); Esc then closes.
    EXPECT_EQ(run(1, 0,
                  [](TDataMochidashiBox& d) {
                      for (int key : {Qt::Key_F1, Qt::Key_F2, Qt::Key_F5, Qt::Key_F8, Qt::Key_F12})
                          QTest::keyClick(d.focusWidget() ? d.focusWidget() : &d, static_cast<Qt::Key>(key));
                      QApplication::processEvents();
                      EXPECT_TRUE(d.isVisible());
                      EXPECT_EQ(d.result(), 0);
                      QTest::keyClick(d.focusWidget() ? d.focusWidget() : &d, Qt::Key_Escape);
                  }),
              2);
    EXPECT_EQ(box->DataSyoriKbn, 0);
}

} // namespace
