/*
 * Tests TxPlButton through a dialog fixture holding an OK button with modal result 1 and a cancel
 * button with modal result 2. Each button's click handler records its name and the form's modal
 * result at that moment, so the tests can tell whether the button set the result before or after
 * the handler ran. The keyboard tests check which keys click which button, and whether the dialog
 * then closes. The remaining tests use a lone button to check the painted gradient, the rounded
 * clip region, the kinds of picture it keeps, and the centring flags.
 */
#include "ui/PlButton.h"
#include "testkit/Patience.h"
#include "ui/FormModalResult.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The dialog is declared before the buttons, so it already exists when the member initialisers
// create the buttons with it as their parent; reordering these members would hand the buttons an
// unconstructed parent.
struct ButtonDialog {
    QDialog dialog;
    TxPlButton* ok = new TxPlButton(&dialog);
    TxPlButton* cancel = new TxPlButton(&dialog);
    // Both lists get one entry per clicked signal, in the same order, so each index pairs a button
    // name with the modal result it saw.
    QStringList clicks;
    QList<int> resultAtClick;

    ButtonDialog()
    {
        auto* layout = new QHBoxLayout(&dialog);
        layout->addWidget(ok);
        layout->addWidget(cancel);
        ok->CaptionA()->SetCaption(QStringLiteral("OK"));
        ok->SetModalResult(1);
        cancel->CaptionA()->SetCaption(QStringLiteral("キャンセル"));
        cancel->SetModalResult(2);
        // Marks this button as the one Escape clicks, whichever widget has the focus (see
        // EscapeClicksTheCancelButtonWhereverTheFocusIs).
        cancel->SetCancel(true);
        QObject::connect(ok, &QAbstractButton::clicked, [this] {
            clicks << QStringLiteral("ok");
            // Reading the form's result inside the handler shows whether the button stored its
            // modal result before emitting clicked.
            resultAtClick << FormModalResult(&dialog);
        });
        QObject::connect(cancel, &QAbstractButton::clicked, [this] {
            clicks << QStringLiteral("cancel");
            resultAtClick << FormModalResult(&dialog);
        });
        dialog.show();
        // The key tests send keys to the buttons, which only act as in a live dialog once the
        // dialog is the active window.
        QApplication::setActiveWindow(&dialog);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog, testkit::kPatienceMs));
    }
};

TEST(PlButton, ClickSetsTheFormsModalResultBeforeTheClickHandler)
{
    ButtonDialog d;
    QTest::mouseClick(d.ok, Qt::LeftButton);
    EXPECT_EQ(d.clicks, QStringList{QStringLiteral("ok")});
    // A 1 here rather than 0 shows the modal result was already set when the handler ran.
    EXPECT_EQ(d.resultAtClick, QList<int>{1});
    // The dialog closes after the click returns, so the test polls rather than checking straight
    // away.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !d.dialog.isVisible(); }, testkit::kPatienceMs));
    EXPECT_EQ(d.dialog.result(), 1);
}

TEST(PlButton, ClickHandlerCanTakeTheCloseBack)
{
    ButtonDialog d;
    // This connection is made after the fixture's, so it runs second and resets the modal result
    // to 0 after the button has set it to 1.
    QObject::connect(d.ok, &QAbstractButton::clicked, [&] { SetFormModalResult(&d.dialog, 0); });
    QTest::mouseClick(d.ok, Qt::LeftButton);
    // What the click left to the event loop has run: the dialog is still there.
    QCoreApplication::sendPostedEvents();
    // Posted events are sent and the queue is drained so that any close the click left pending
    // would already have taken effect.
    QCoreApplication::processEvents();
    EXPECT_TRUE(d.dialog.isVisible());
}

TEST(PlButton, EscapeClicksTheCancelButtonWhereverTheFocusIs)
{
    ButtonDialog d;
    d.ok->setFocus();
    QTest::keyClick(d.ok, Qt::Key_Escape);
    EXPECT_EQ(d.clicks, QStringList{QStringLiteral("cancel")});
    // Escape went to the OK button but clicked cancel, and the result reaches 2 only once the
    // dialog has closed, hence the wait.
    EXPECT_TRUE(QTest::qWaitFor([&] { return d.dialog.result() == 2; }, testkit::kPatienceMs));
}

TEST(PlButton, EnterClicksOnlyTheFocusedButton)
{
    ButtonDialog d;
    d.cancel->setFocus();
    QTest::keyClick(d.cancel, Qt::Key_Return);
    EXPECT_EQ(d.clicks, QStringList{QStringLiteral("cancel")});
    EXPECT_EQ(d.resultAtClick, QList<int>{2});
}

TEST(PlButton, EnterWithShiftRunsOnlyTheClickHandler)
{
    ButtonDialog d;
    d.ok->setFocus();
    QTest::keyClick(d.ok, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(d.clicks, QStringList{QStringLiteral("ok")});
    // The handler saw 0, so Shift+Enter emits clicked without storing the modal result, and the
    // dialog therefore stays open.
    EXPECT_EQ(d.resultAtClick, QList<int>{0});
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_TRUE(d.dialog.isVisible());
}

TEST(PlButton, SpaceDoesNotClick)
{
    ButtonDialog d;
    d.ok->setFocus();
    QTest::keyClick(d.ok, Qt::Key_Space);
    EXPECT_TRUE(d.clicks.isEmpty());
}

TEST(PlButton, DisabledCancelButtonIgnoresEscape)
{
    ButtonDialog d;
    d.cancel->setEnabled(false);
    d.ok->setFocus();
    QTest::keyClick(d.ok, Qt::Key_Escape);
    EXPECT_FALSE(d.clicks.contains(QStringLiteral("cancel")));
}

// With the flat no-frame style the first row is expected white and the last row 0xC0 grey; x is
// scaled by the device pixel ratio because grab returns device pixels.
TEST(PlButton, GradationRunsFromTopToBottom)
{
    TxPlButton b;
    b.SetButtonStyle(TxPlButtonStyle::bsFlatNoFrame);
    b.resize(75, 26);
    const QImage img = b.grab().toImage();
    const qreal dpr = img.devicePixelRatio();
    EXPECT_EQ(QColor(img.pixel(int(5 * dpr), 0)), QColor(0xFF, 0xFF, 0xFF));
    EXPECT_EQ(QColor(img.pixel(int(5 * dpr), img.height() - 1)), QColor(0xC0, 0xC0, 0xC0));
}

TEST(PlButton, RoundStylesAreClippedToARoundedRegionThatFollowsResizing)
{
    TxPlButton b;
    b.resize(75, 26);
    b.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&b, testkit::kPatienceMs));
    // The default style sets no clip region at all.
    EXPECT_TRUE(b.ButtonRegion().isEmpty());
    b.SetButtonStyle(TxPlButtonStyle::bsRoundRect);
    // At 75 by 26: the corner (0,0) falls outside the rounding, the centre (37,13) is inside,
    // (5,0) on the top edge lies past the corner curve, and (110,20) is beyond the width.
    EXPECT_FALSE(b.ButtonRegion().contains(QPoint(0, 0)));
    EXPECT_TRUE(b.ButtonRegion().contains(QPoint(37, 13)));
    EXPECT_TRUE(b.ButtonRegion().contains(QPoint(5, 0)));
    EXPECT_FALSE(b.ButtonRegion().contains(QPoint(110, 20)));
    b.resize(120, 40);
    // The region is rebuilt after the resize, which may happen on a later event, so the test waits
    // until (110,20) falls inside at 120 by 40.
    EXPECT_TRUE(QTest::qWaitFor([&] { return b.ButtonRegion().contains(QPoint(110, 20)); }, testkit::kPatienceMs));
    // Both new corners, (119,0) and (0,39), must be cut away by the rounding.
    EXPECT_FALSE(b.ButtonRegion().contains(QPoint(119, 0)));
    EXPECT_FALSE(b.ButtonRegion().contains(QPoint(0, 39)));
    b.SetButtonStyle(TxPlButtonStyle::bsFlat);
    // Going back to a square style clears the region again.
    EXPECT_TRUE(b.ButtonRegion().isEmpty());
}

TEST(PlButton, OnlyBitmapsAndIconsAreKept)
{
    TxPlButton b;
    QPixmap pix(16, 16);
    pix.fill(Qt::red);
    b.Image()->SetPicture(TxPlBtnGraphic::bitmap(pix));
    EXPECT_FALSE(b.Image()->Picture().isEmpty());
    // A picture of Kind::Other is dropped even though the pixmap is valid, leaving the picture
    // empty.
    b.Image()->SetPicture({TxPlBtnGraphic::Kind::Other, pix}); // a JPEG picture, say
    EXPECT_TRUE(b.Image()->Picture().isEmpty());
    b.Image()->SetPicture(TxPlBtnGraphic::icon(pix));
    EXPECT_EQ(b.Image()->Picture().kind, TxPlBtnGraphic::Kind::Icon);
}

// Setting an explicit left, top or caption top turns the matching centring flag off.
TEST(PlButton, ImagePositionAndCaptionTopSwitchOffCentring)
{
    TxPlButton b;
    b.Image()->SetLeft(4);
    EXPECT_FALSE(b.Image()->HorzCenter());
    b.Image()->SetTop(2);
    EXPECT_FALSE(b.Image()->VertCenter());
    b.SetCaptionTop(5);
    EXPECT_FALSE(b.CaptionVertCenter());
}

} // namespace
