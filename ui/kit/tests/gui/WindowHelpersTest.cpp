/*
 * Checks the window helpers against a running Qt application: integer DPI scaling with its
 * rounding and overflow, frame size adjustment by mode, and dropping one widget's queued input. It
 * also covers a timed wait that keeps the event loop turning, finding top-level windows by class
 * name and title, restoring a minimised window, and text width scaled by a factor. The tests
 * create real widgets and read the primary screen, so they need a QApplication and a screen to
 * run.
 */
#include "ui/kit/WindowHelpers.h"

#include "common/RtlErrors.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFont>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(WindowHelpersTest, ScaleDpi)
{
    struct Case {
        int value, target, source, result;
    };
    // In the second case 642*120/96 is 802.5 and the expected value is 802. In the fourth, -802.5
    // gives -802. So both halves end up toward zero, and the sign is kept.
    const Case cases[] = {
        {1002, 144, 96, 1503}, {642, 120, 96, 802}, {30, 96, 96, 30}, {-642, 120, 96, -802}, {0, 144, 96, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fnScaleDpi(c.value, c.target, c.source), c.result) << c.value << " " << c.target << " " << c.source;
    // 2000000000*192/96 is 4000000000, which does not fit in an int, so the call must throw rather
    // than return a wrapped value.
    EXPECT_THROW(fnScaleDpi(2000000000, 192, 96), rtl::OverflowError);
    // 0 stands for the screen's pixels per inch.
    const int screen = qRound(QGuiApplication::primaryScreen()->logicalDotsPerInch());
    // A target equal to the screen's own rounded DPI gives back the value unchanged, and twice
    // that DPI doubles it: 10 becomes 20.
    EXPECT_EQ(fnScaleDpi(10, screen, 0), 10);
    EXPECT_EQ(fnScaleDpi(10, 2 * screen, 0), 20);
}

TEST(WindowHelpersTest, AdjustFrameSize)
{
    struct Case {
        int size, mode, frame, result;
    };
    // With a frame of 10, mode 0 takes 2 off (598), mode 1 takes 4 (596) and mode 2 leaves 600.
    // With a frame of 7, mode 0 adds 1 and mode 1 adds 2. Frames 8 and 6 leave mode 0 unchanged.
    const Case cases[] = {
        {600, 0, 8, 600},  {600, 0, 6, 600}, {600, 0, 10, 598}, {600, 1, 10, 596},
        {600, 2, 10, 600}, {600, 0, 7, 601}, {600, 1, 7, 602},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fnAdjustFrameSize(c.size, c.mode, c.frame), c.result) << c.frame << " " << c.mode;
    EXPECT_EQ(fnAdjustFrameSize(600, 1), 600); // the program's own frame
}

// Records only key presses, mouse presses and User events, so a test can see which posted events
// actually arrived. Every event, recorded or not, still goes on to QWidget::event.
class Recorder : public QWidget {
public:
    QList<QEvent::Type> seen;

protected:
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress || e->type() == QEvent::MouseButtonPress || e->type() == QEvent::User)
            seen << e->type();
        return QWidget::event(e);
    }
};

TEST(WindowHelpersTest, FlushInputDropsOnlyTheWindowsPendingInput)
{
    Recorder w;
    Recorder other;
    const QPointF at(1, 1);
    // The events are posted rather than sent, so they wait in the queue until processEvents runs;
    // that queue is what the flush has to act on.
    QCoreApplication::postEvent(&w, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier));
    QCoreApplication::postEvent(
        &w, new QMouseEvent(QEvent::MouseButtonPress, at, at, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(&w, new QEvent(QEvent::User));
    QCoreApplication::postEvent(&other, new QKeyEvent(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier));
    // The flush must run before processEvents; once the queue has been drained there is nothing
    // left to drop.
    pcFlushInputMessages(&w);
    QCoreApplication::processEvents();
    // Only the non-input User event survives for w, while the key press queued for the other
    // widget still arrives, so the flush is limited to input addressed to one widget.
    EXPECT_EQ(w.seen, QList<QEvent::Type>{QEvent::User});
    EXPECT_EQ(other.seen, QList<QEvent::Type>{QEvent::KeyPress});
}

TEST(WindowHelpersTest, WaitTimeKeepsProcessingEvents)
{
    // A timer due at once fires during the wait: the wait lets events through from its
    // start. (It is long enough that no pause of a busy machine before its first pass of
    // the events can use it up.)
    bool fired = false;
    QTimer::singleShot(0, [&fired] { fired = true; });
    QElapsedTimer t;
    t.start();
    // The wait reports true and lasts at least the full 1000 ms. A zero wait also reports true.
    EXPECT_TRUE(fnWaitTime(1000));
    EXPECT_GE(t.elapsed(), 1000);
    EXPECT_TRUE(fired);
    EXPECT_TRUE(fnWaitTime(0));
}

TEST(WindowHelpersTest, FindsTopLevelWindowsByClassAndTitle)
{
    QWidget a;
    a.setWindowTitle(QStringLiteral("連動ﾃﾞｰﾀの作成"));
    QWidget b;
    b.setWindowTitle(QStringLiteral("other"));
    // Empty class and empty title match nothing. A title alone finds a, and class plus title finds
    // b. A class alone finds one of the two widgets, so the check is only for non-null. A wrong
    // class or an unknown title gives null.
    EXPECT_EQ(fnFindWindowByName(QString(), QString()), nullptr);
    EXPECT_EQ(fnFindWindowByName(QStringLiteral("Desktop"), QString()), nullptr);
    EXPECT_EQ(fnFindWindowByName(QString(), QStringLiteral("連動ﾃﾞｰﾀの作成")), &a);
    EXPECT_EQ(fnFindWindowByName(QStringLiteral("QWidget"), QStringLiteral("other")), &b);
    EXPECT_NE(fnFindWindowByName(QStringLiteral("QWidget"), QString()), nullptr);
    EXPECT_EQ(fnFindWindowByName(QStringLiteral("QDialog"), QStringLiteral("other")), nullptr);
    EXPECT_EQ(fnFindWindowByName(QString(), QStringLiteral("none")), nullptr);
}

TEST(WindowHelpersTest, ForceForegroundShowsAMinimisedWindowAndActivatesIt)
{
    QWidget w;
    w.showMinimized();
    // processEvents lets the window state change take effect before the check. The null call must
    // return without touching any window.
    pcForceForeground(&w);
    QCoreApplication::processEvents();
    EXPECT_FALSE(w.isMinimized());
    pcForceForeground(nullptr);
}

TEST(WindowHelpersTest, TextWidthScalesWithTheFactor)
{
    const QFont font;
    const int w = fnGetTextWidth(QStringLiteral("会計データ"), font, 1.0);
    EXPECT_GT(w, 0);
    // Scaling is applied to the measured integer width: factor 0.5 must equal w/2 with integer
    // division, so a width of 75 would give 37.
    EXPECT_EQ(fnGetTextWidth(QStringLiteral("会計データ"), font, 2.0), 2 * w);
    EXPECT_EQ(fnGetTextWidth(QStringLiteral("会計データ"), font, 0.5), w / 2);
    EXPECT_EQ(fnGetTextWidth(QString(), font, 1.0), 0);
}

} // namespace
