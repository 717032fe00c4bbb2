/*
 * Exercises the period panels with 16, 12 and 4 buttons: captions, selection clamping and
 * ordering, colours for selected and confirmed periods, keyboard runs with Shift, mouse drags, and
 * the mouse-up report that ends a selection. captions and look flatten a panel's buttons into
 * strings, so one comparison checks all of them. PanelForm lays a focusable 16-button panel out on
 * an April-to-March year. The selection is a Stno..Edno button range that setters, keys and drags
 * clamp to the usable periods and keep in order once a range is finished.
 */
#include "FocusForm.h"

#include "ui/KikanPanel12.h"
#include "ui/KikanPanel16.h"
#include "ui/KikanPanel4.h"
#include "ui/Today.h"

#include <QMouseEvent>

namespace {

QString captions(const TxKikanPanelBase& p)
{
    QStringList out;
    for (int i = 0; i < p.ButtonCount(); ++i)
        out << (p.ButtonCaption(i).isEmpty() ? QStringLiteral("_") : p.ButtonCaption(i));
    return out.join(QLatin1Char(' '));
}

// The colours of each button: "S" selected, "-" plain, "K" confirmed.
QString look(const TxKikanPanelBase& p)
{
    QString out;
    for (int i = 0; i < p.ButtonCount(); ++i) {
        // A button painted in the panel's back colour counts as selected; a button in the exact
        // orange counts as confirmed, and anything else is plain.
        if (p.ButtonColor(i) == p.BackColor())
            out += QLatin1Char('S');
        else if (p.ButtonColor(i) == QColor(0xFF, 0x80, 0x40))
            out += QLatin1Char('K');
        else
            out += QLatin1Char('-');
    }
    return out;
}

void sendMouse(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    // The global position is mapped from the widget, so handlers that read either coordinate see
    // the same point.
    QMouseEvent e(type, QPointF(pos), w->mapToGlobal(QPointF(pos)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// A form with a 16-button panel laid out on an April year, its mouse-up events counted.
struct PanelForm : FocusForm {
    TxKikanPanel16* panel = new TxKikanPanel16(&dialog);
    int mouseUps = 0;
    explicit PanelForm(const QDate& kaisi = QDate(2024, 4, 1))
    {
        // The year is fixed and only the start date varies; that date sets the selection the panel
        // opens with.
        panel->SetKikan(QDate(2024, 4, 1), QDate(2025, 3, 31), kaisi, 99);
        // Counting every OnMouseUp lets tests check that a finished selection is reported exactly
        // once.
        panel->OnMouseUp = [this](QObject*, Qt::MouseButton, Qt::KeyboardModifiers, QPoint) { ++mouseUps; };
        build(panel);
    }
};

TEST(KikanPanel16, DefaultConstructionShowsTheCalendarYear)
{
    // Without SetKikan the panel lays out the calendar year of the fixed today, starting 1 January
    // 2025, with all 16 buttons selected.
    const uiclock::FixedToday today(QDate(2025, 6, 15));
    TxKikanPanel16 p;
    // Each quarter of three months is followed by a ・ slot, and the year ends with the 決 button,
    // giving 16 slots.
    EXPECT_EQ(captions(p), QStringLiteral(u"1 2 3 ・ 4 5 6 ・ 7 8 9 ・ 10 11 12 決"));
    EXPECT_EQ(p.Stno(), 0);
    EXPECT_EQ(p.Edno(), 15);
    EXPECT_EQ(p.LastNo(), 15);
    EXPECT_EQ(p.Kishu(), QDate(2025, 1, 1));
    EXPECT_EQ(p.StMonthNo(), 0);
    EXPECT_EQ(p.EdMonthNo(), 15);
    EXPECT_EQ(look(p), QString(16, QLatin1Char('S')));
}

TEST(KikanPanel16, SettersClampAndSwitch)
{
    TxKikanPanel16 p;
    // A six-month year from April ends at slot 7, so LastNo is 7 and Edno cannot go past it.
    p.SetKikan(QDate(2024, 4, 1), QDate(2024, 9, 30), QDate(2024, 4, 1), 99);
    EXPECT_EQ(p.LastNo(), 7);
    p.SetEdno(12);
    EXPECT_EQ(p.Edno(), 7);
    EXPECT_EQ(p.EdMonthNo(), 15); // the year-end closing button
    // SetStno(2) keeps Edno at 7, so slots 2 to 7 show as selected.
    p.SetStno(2);
    EXPECT_EQ(look(p), QStringLiteral("--SSSSSS--------"));
    // Switching off KikanMove collapses the range to its start, leaving one period.
    p.SetKikanMove(false);
    EXPECT_EQ(p.Edno(), 2);
    EXPECT_EQ(look(p), QStringLiteral("--S-------------"));

    TxKikanPanel16 q;
    // Without the closing period the last slot is disabled and blank, and Kikan drops from 15 to
    // 14.
    q.SetKessan(false);
    EXPECT_EQ(q.Kikan(), 14);
    EXPECT_FALSE(q.ButtonEnabled(15));
    EXPECT_EQ(q.ButtonCaption(15), QString());
    q.SetKessan(true);
    EXPECT_EQ(q.Kikan(), 15);
    EXPECT_TRUE(q.ButtonEnabled(15));
    EXPECT_EQ(q.ButtonCaption(15), QStringLiteral(u"決"));
}

TEST(KikanPanel16, ConfirmedPeriodsOutsideTheSelection)
{
    TxKikanPanel16 p;
    p.SetStno(4);
    p.SetEdno(6);
    // Periods up to 6 are confirmed, but only those before the selection show the confirmed
    // colour; the selected 4 to 6 keep the selected look, and the rest are plain.
    p.SetKakuteiMNo(6);
    p.SetKakuteiMode(true);
    EXPECT_EQ(look(p), QStringLiteral("KKKKSSS---------"));
    // Disabled, the panel greys everything: the selected button 5 takes a darker grey than the
    // unselected ones, whose text turns grey.
    p.setEnabled(false);
    EXPECT_EQ(p.ButtonColor(5), QColor(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(p.ButtonColor(0), QColor(0xF0, 0xF0, 0xF0));
    EXPECT_EQ(p.ButtonFontColor(0), QColor(0x80, 0x80, 0x80));
}

TEST(KikanPanel16, KeySequences)
{
    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        bool release; // a key release instead of a press
    };
    struct Case {
        const char* name;
        QDate kaisi;
        int startAt; // Stno = Edno before the keys (-1: as laid out)
        std::vector<Step> steps;
        int stno, edno;
    };
    const auto L = Qt::Key_Left, R = Qt::Key_Right;
    const Qt::KeyboardModifiers none = Qt::NoModifier, shift = Qt::ShiftModifier;
    // With a start of 1 August the panel opens on 5..15, and Left at the start period moves
    // nothing; after one Right, the following Lefts stop at 5. While Shift is held the range can
    // run backwards (6..5), and it is put in order only when Shift is released. A plain arrow
    // after a range collapses it to the period beside its start.
    const Case cases[] = {
        {"left from 6", {2024, 4, 1}, 6, {{L, none, false}}, 5, 5},
        {"left at the start period keeps the run", {2024, 8, 1}, -1, {{L, none, false}, {L, none, false}}, 5, 15},
        {"left stops at the start period",
         {2024, 8, 1},
         -1,
         {{R, none, false}, {L, none, false}, {L, none, false}, {L, none, false}},
         5,
         5},
        {"right stops at the year end",
         {2024, 4, 1},
         14,
         {{R, none, false}, {R, none, false}, {R, none, false}},
         15,
         15},
        {"shift+left while held", {2024, 4, 1}, 6, {{L, shift, false}}, 6, 5},
        {"shift released", {2024, 4, 1}, 6, {{L, shift, false}, {Qt::Key_Shift, none, true}}, 5, 6},
        {"shift+right twice",
         {2024, 4, 1},
         6,
         {{R, shift, false}, {R, shift, false}, {Qt::Key_Shift, none, true}},
         6,
         8},
        {"left after a range",
         {2024, 4, 1},
         6,
         {{R, shift, false}, {Qt::Key_Shift, none, true}, {L, none, false}},
         5,
         5},
    };
    for (const Case& c : cases) {
        PanelForm form(c.kaisi);
        TxKikanPanel16* p = form.panel;
        if (c.startAt >= 0) {
            // The keyboard starts from the selection the owner sets.
            p->SetStno(c.startAt);
            p->SetEdno(c.startAt);
        }
        for (const Step& s : c.steps) {
            // Release steps matter only for Shift, whose release ends a reversed range.
            if (s.release)
                QTest::keyRelease(p, s.key, s.mods);
            else
                QTest::keyPress(p, s.key, s.mods);
        }
        EXPECT_EQ(p->Stno(), c.stno) << c.name;
        EXPECT_EQ(p->Edno(), c.edno) << c.name;
    }
}

TEST(KikanPanel16, KeyboardSelectionEndsOnceWhenLeavingOrWithEnter)
{
    {
        PanelForm form;
        // While the arrows move the selection nothing is reported, and the panel shows the darker
        // grey until Tab takes focus away.
        QTest::keyClick(form.panel, Qt::Key_Right);
        QTest::keyClick(form.panel, Qt::Key_Right);
        EXPECT_EQ(form.mouseUps, 0);
        EXPECT_EQ(form.panel->Color(), QColor(0x80, 0x80, 0x80));
        QTest::keyClick(form.panel, Qt::Key_Tab);
        EXPECT_EQ(form.where(), FocusForm::Next);
        // Leaving after arrow keys fires OnMouseUp once, as a finished click would.
        EXPECT_EQ(form.mouseUps, 1);
        EXPECT_EQ(form.panel->Color(), QColor(0xF0, 0xF0, 0xF0));
        form.panel->setFocus(Qt::TabFocusReason);
        QTest::keyClick(form.after, Qt::Key_Tab);
        EXPECT_EQ(form.mouseUps, 1); // no arrow key: leaving reports nothing
    }
    {
        PanelForm form;
        QTest::keyClick(form.panel, Qt::Key_Right);
        // Enter reports the selection and moves on, and the departure that follows does not report
        // it again.
        QTest::keyClick(form.panel, Qt::Key_Return);
        EXPECT_EQ(form.mouseUps, 1);
        EXPECT_EQ(form.where(), FocusForm::Next);
        EXPECT_EQ(form.mouseUps, 1);
    }
    {
        PanelForm form;
        QTest::keyClick(form.panel, Qt::Key_Up);
        EXPECT_EQ(form.where(), FocusForm::Previous);
    }
}

TEST(KikanPanel16, DragSelectsARun)
{
    PanelForm form;
    TxKikanPanel16* p = form.panel;
    TxKikanButton* start = p->Button(2);
    // Pressing a few pixels in from the button's left edge keeps the point inside it whatever its
    // width.
    const QPoint in(3, start->height() / 2);
    sendMouse(start, QEvent::MouseButtonPress, in, Qt::LeftButton, Qt::LeftButton);
    // The press also gives the panel focus and starts a one-period run at button 2.
    EXPECT_TRUE(p->hasFocus());
    EXPECT_TRUE(p->Dragging());
    EXPECT_EQ(look(*p), QStringLiteral("--S-------------"));
    // The pressed button keeps the mouse: positions come in its own coordinates.
    const QPoint over5 = start->mapFrom(p, p->Button(5)->geometry().center());
    sendMouse(start, QEvent::MouseMove, over5, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(p->MovingNo(), 5);
    EXPECT_EQ(look(*p), QStringLiteral("--SSSS----------"));
    const QPoint over0 = start->mapFrom(p, p->Button(0)->geometry().center());
    sendMouse(start, QEvent::MouseMove, over0, Qt::NoButton, Qt::LeftButton);
    // Dragging back past the start shows the run as 0 to 2, with start and end in order.
    EXPECT_EQ(look(*p), QStringLiteral("SSS-------------"));
    // The release fixes Stno and Edno from the run and reports one mouse-up.
    sendMouse(start, QEvent::MouseButtonRelease, over0, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(p->Stno(), 0);
    EXPECT_EQ(p->Edno(), 2);
    EXPECT_FALSE(p->Dragging());
    EXPECT_EQ(form.mouseUps, 1);
}

TEST(KikanPanel16, DragWithoutKikanMoveKeepsOnePeriod)
{
    PanelForm form;
    TxKikanPanel16* p = form.panel;
    p->SetKikanMove(false);
    TxKikanButton* start = p->Button(4);
    // With KikanMove off, a drag to button 8 cannot widen the selection, which stays on the
    // pressed period.
    sendMouse(start, QEvent::MouseButtonPress, QPoint(3, 3), Qt::LeftButton, Qt::LeftButton);
    sendMouse(start, QEvent::MouseMove, start->mapFrom(p, p->Button(8)->geometry().center()), Qt::NoButton,
              Qt::LeftButton);
    sendMouse(start, QEvent::MouseButtonRelease, QPoint(3, 3), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(p->Stno(), 4);
    EXPECT_EQ(p->Edno(), 4);
}

TEST(KikanPanel16, PressingAButtonBeyondTheYearKeepsTheSelection)
{
    PanelForm form;
    TxKikanPanel16* p = form.panel;
    p->SetKessan(false); // the last button lies beyond the selectable periods now
    p->SetStno(3);
    p->SetEdno(5);
    // The handlers are called directly, at a point in button 15's own coordinates; no drag starts
    // on a slot beyond the selectable periods, and the 3..5 selection stands.
    p->ButtonMouseDown(p->Button(15), Qt::LeftButton, Qt::NoModifier, QPoint(1, 1));
    EXPECT_FALSE(p->Dragging());
    p->ButtonMouseUp(p->Button(15), Qt::LeftButton, Qt::NoModifier, QPoint(1, 1));
    EXPECT_EQ(p->Stno(), 3);
    EXPECT_EQ(p->Edno(), 5);
}

TEST(KikanPanel12, MonthsWithTheirSixteenPeriodSlots)
{
    TxKikanPanel12 p;
    p.SetKikan(QDate(2024, 4, 1), QDate(2025, 3, 31), QDate(2024, 4, 1), 99);
    // Twelve buttons carry the months alone, in year order from April.
    EXPECT_EQ(captions(p), QStringLiteral("4 5 6 7 8 9 10 11 12 1 2 3"));
    p.SetStno(3);
    p.SetEdno(9);
    // Button numbers map to the 16-slot numbering by adding one slot per completed quarter: button
    // 3 (July) is slot 3 + 1 = 4, and button 9 (January) is 9 + 3 = 12.
    EXPECT_EQ(p.StMonNo(), 4);
    EXPECT_EQ(p.EdMonNo(), 12);
    // The selection stays in order and within the year.
    p.SetEdno(1);
    EXPECT_EQ(p.Stno(), 1);
    EXPECT_EQ(p.Edno(), 3);
    // Out-of-range values clamp to the first and last buttons, 0 and 11.
    p.SetStno(-4);
    EXPECT_EQ(p.Stno(), 0);
    p.SetEdno(40);
    EXPECT_EQ(p.Edno(), 11);
}

TEST(KikanPanel12, ShiftRangeOverTwelveButtons)
{
    FocusForm form;
    auto* p = new TxKikanPanel12(&form.dialog);
    p->SetKikan(QDate(2024, 4, 1), QDate(2025, 3, 31), QDate(2024, 4, 1), 99);
    form.build(p);
    // Six Right clicks move a single period to button 6 before the range starts.
    for (int i = 0; i < 6; ++i)
        QTest::keyClick(p, Qt::Key_Right);
    // Shift+Left twice stretches the range back to 4, while Stno stays at 6 until Shift is
    // released.
    QTest::keyPress(p, Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyPress(p, Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(p->Stno(), 6);
    EXPECT_EQ(p->Edno(), 4);
    QTest::keyRelease(p, Qt::Key_Shift, Qt::NoModifier);
    EXPECT_EQ(p->Stno(), 4);
    EXPECT_EQ(p->Edno(), 6);
}

TEST(KikanPanel4, QuartersHalvesAndKeys)
{
    FocusForm form;
    auto* p = new TxKikanPanel4(&form.dialog);
    form.build(p);
    EXPECT_EQ(captions(*p), QStringLiteral("1 2 3 4"));
    // A start in July leaves the first quarter unused, so the panel selects quarter 1 and disables
    // button 0.
    p->SetKikan(QDate(2024, 4, 1), QDate(2025, 3, 31), QDate(2024, 7, 1), 99);
    EXPECT_EQ(p->Stno(), 1);
    EXPECT_EQ(p->Edno(), 1);
    EXPECT_FALSE(p->ButtonEnabled(0));
    QTest::keyClick(p, Qt::Key_Left); // the first quarter in use is the lower bound
    EXPECT_EQ(p->Stno(), 1);
    QTest::keyClick(p, Qt::Key_Right);
    QTest::keyClick(p, Qt::Key_Right);
    EXPECT_EQ(p->Stno(), 3);
    // Right from the last quarter wraps to the first quarter in use, not to button 0.
    QTest::keyClick(p, Qt::Key_Right); // from the last back to the first
    EXPECT_EQ(p->Stno(), 1);
    EXPECT_EQ(p->Edno(), 1);

    // Two buttons switch the captions to halves and hide the other two; the whole year, 0 to 1, is
    // selected, and the width stays even.
    p->SetBtnCnt(2);
    EXPECT_EQ(captions(*p), QStringLiteral(u"上 下 _ _"));
    EXPECT_FALSE(p->Button(2)->isVisible());
    EXPECT_FALSE(p->Button(3)->isVisible());
    EXPECT_EQ(p->Stno(), 0);
    EXPECT_EQ(p->Edno(), 1);
    EXPECT_EQ(p->width() % 2, 0);
    p->SetBtnCnt(3); // ignored
    EXPECT_EQ(p->BtnCnt(), 2);
}

} // namespace
