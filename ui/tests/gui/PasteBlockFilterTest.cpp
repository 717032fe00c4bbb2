// The paste block of the system's edits: which events it keeps from the edit, and only
// while its rule says so.
#include "ui/PasteBlockFilter.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// An edit that counts the events of each kind its handlers see.
class CountingEdit : public QLineEdit {
public:
    // One counter per overridden handler; each case reads one of them to see whether its event got
    // through the filter to the edit.
    int presses = 0, releases = 0, menus = 0;

protected:
    // Each handler only counts and accepts, and never calls QLineEdit's handler, so no paste,
    // selection or popup menu can run during the test.
    void mousePressEvent(QMouseEvent* e) override
    {
        ++presses;
        e->accept();
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        ++releases;
        e->accept();
    }
    void contextMenuEvent(QContextMenuEvent* e) override
    {
        ++menus;
        e->accept();
    }
};

// One way of sending a paste-related event to the edit; the name is printed on failure.
struct Case {
    const char* name;
    std::function<void(CountingEdit&)> act;
    // What the edit itself sees: without the block, with it.
    std::function<int(const CountingEdit&)> seen;
    // The count expected in the edit when the rule returns false and when it returns true.
    int unblocked;
    int blocked;
};

TEST(PasteBlockFilter, KeepsEveryWayOfPastingFromTheEditOnlyWhileBlocked)
{
    // Builds an action that clicks the given button at (5,5), which lies inside the 100 by 24
    // edit.
    const auto click = [](Qt::MouseButton b) {
        return [b](CountingEdit& e) { QTest::mouseClick(&e, b, Qt::NoModifier, QPoint(5, 5)); };
    };
    const auto presses = [](const CountingEdit& e) { return e.presses; };
    const auto releases = [](const CountingEdit& e) { return e.releases; };
    // Only the right button and the middle release are expected to be kept; the middle press and
    // the left click reach the edit either way.
    const std::vector<Case> cases{
        {"right press", click(Qt::RightButton), presses, 1, 0},
        {"right release", click(Qt::RightButton), releases, 1, 0},
        {"middle release (selection paste)", click(Qt::MiddleButton), releases, 1, 0},
        {"middle press is not a paste", click(Qt::MiddleButton), presses, 1, 1},
        {"left click is not a paste", click(Qt::LeftButton), releases, 1, 1},
        {"context menu",
         [](CountingEdit& e) {
             // Sent directly, with a mouse reason, at the point's global position, as a real right
             // click would deliver it.
             QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(5, 5), e.mapToGlobal(QPoint(5, 5)));
             QApplication::sendEvent(&e, &menu);
         },
         [](const CountingEdit& e) { return e.menus; }, 1, 0},
    };
    for (const Case& c : cases) {
        for (const bool block : {false, true}) {
            // A fresh edit on each pass starts its counters at zero and carries no filter from the
            // previous pass.
            CountingEdit edit;
            edit.resize(100, 24);
            // The rule captures block by reference, so the filter reads this pass's value each
            // time it asks.
            new TPasteBlockFilter(&edit, [&] { return block; });
            c.act(edit);
            EXPECT_EQ(c.seen(edit), block ? c.blocked : c.unblocked) << c.name << (block ? " blocked" : "");
        }
    }
}

TEST(PasteBlockFilter, PasteKeysPasteNothingWhileBlocked)
{
    // The clipboard holds "34", so each paste that gets through adds those two characters.
    QGuiApplication::clipboard()->setText(QStringLiteral("34"));
    for (const bool block : {false, true}) {
        QLineEdit edit(QStringLiteral("12"));
        new TPasteBlockFilter(&edit, [&] { return block; });
        edit.end(false);
        QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(&edit, Qt::Key_Insert, Qt::ShiftModifier);
        QTest::keyClick(&edit, Qt::Key_5);
        // Unblocked, Ctrl+V and Shift+Insert each insert "34" before the 5, giving
        // "12"+"34"+"34"+"5" = "1234345"; blocked, only the typed 5 lands, giving "125".
        EXPECT_EQ(edit.text(), block ? QStringLiteral("125") : QStringLiteral("1234345")) << block;
    }
}

} // namespace
