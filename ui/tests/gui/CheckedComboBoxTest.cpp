/*
 * Drives a TxCheckedComboBox inside a FocusForm dialog and checks its texts, callbacks, list
 * sizing and placement, and its mouse and key handling. ComboForm counts how often OnChange,
 * OnClickCheck and OnCloseUp fire, and each test compares those counts with the calls it made.
 * clickCheck flips an item's state in the combo's list widget directly. The counts show that such
 * a flip raises OnClickCheck as well as OnChange, while SetChecked raises only OnChange. Each test
 * sets items and options first and calls build last, because build shows and activates the dialog
 * and gives the combo focus.
 */
#include "FocusForm.h"

#include "ui/CheckedComboBox.h"

#include <QListWidget>
#include <QScreen>

namespace {

// Returns n labels numbered from one, so letters(3) gives "Item 1", "Item 2" and "Item 3"; an n of
// zero or less gives an empty list.
QStringList letters(int n)
{
    QStringList out;
    for (int i = 0; i < n; ++i)
        out << QStringLiteral("Item %1").arg(i + 1);
    return out;
}

// Ticks or clears an item's box as the operator's click does.
void clickCheck(TxCheckedComboBox* c, int row)
{
    // The item pointer is used without a check, so row must lie within the list's count.
    QListWidgetItem* item = c->ListBox()->item(row);
    item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

// The combo is parented to the dialog, as build requires. The three counters start at zero and are
// raised only by the callbacks installed in the constructor, which capture this.
struct ComboForm : FocusForm {
    TxCheckedComboBox* combo = new TxCheckedComboBox(&dialog);
    int changes = 0, clickChecks = 0, closeUps = 0;
    ComboForm()
    {
        combo->OnChange = [this](QObject*) { ++changes; };
        combo->OnClickCheck = [this](QObject*) { ++clickChecks; };
        combo->OnCloseUp = [this](QObject*) { ++closeUps; };
    }
};

TEST(CheckedComboBox, CountTextsAndEvents)
{
    ComboForm f;
    f.combo->SetItems({u"A"_qs, u"B"_qs, u"C"_qs});
    f.build(f.combo);
    // With nothing checked the display shows the empty-selection text; a single checked item shows
    // its own text.
    EXPECT_EQ(f.combo->DisplayText(), QStringLiteral(u"未選択"));
    clickCheck(f.combo, 2);
    EXPECT_EQ(f.combo->DisplayText(), QStringLiteral("C"));
    clickCheck(f.combo, 0);
    clickCheck(f.combo, 1);
    // Three checked items switch the display to the count form. GetText keeps the order of
    // checking (C,A,B), while CheckedItems follows list order (A,B,C).
    EXPECT_EQ(f.combo->DisplayText(), QStringLiteral(u"3件選択"));
    EXPECT_EQ(f.combo->GetText(), QStringLiteral("C,A,B"));
    EXPECT_EQ(f.combo->CheckedItems(), QStringList({u"A"_qs, u"B"_qs, u"C"_qs}));
    // Each of the three flips raised OnClickCheck once and OnChange once.
    EXPECT_EQ(f.clickChecks, 3);
    EXPECT_EQ(f.changes, 3);
    f.combo->SetDispStyle(dsItems);
    EXPECT_EQ(f.combo->DisplayText(), QStringLiteral("C,A,B"));
    // Sorting changes only the display; the quoted GetText below still follows the order of
    // checking.
    f.combo->SetSortDisplay(true);
    EXPECT_EQ(f.combo->DisplayText(), QStringLiteral("A,B,C"));
    f.combo->SetQuoteStyle(qsSingle);
    EXPECT_EQ(f.combo->GetText(), QStringLiteral("'C','A','B'"));

    // Programmatic changes raise OnChange only.
    f.combo->SetChecked(0, false);
    EXPECT_EQ(f.clickChecks, 3);
    EXPECT_EQ(f.changes, 4);
    EXPECT_FALSE(f.combo->GetChecked(0));
    // Asking for index 7 of a three-item list returns false rather than failing.
    EXPECT_FALSE(f.combo->GetChecked(7));
    f.combo->SetChecked(7, true); // beyond the items: nothing
    EXPECT_EQ(f.changes, 4);
}

TEST(CheckedComboBox, SingleSelect)
{
    ComboForm f;
    f.combo->SetItems({u"A"_qs, u"B"_qs, u"C"_qs});
    f.combo->SetMultiSelect(false);
    f.build(f.combo);
    clickCheck(f.combo, 0);
    clickCheck(f.combo, 1);
    // Checking B cleared A, so in single-select mode at most one item stays checked.
    EXPECT_FALSE(f.combo->IsChecked(0));
    EXPECT_TRUE(f.combo->IsChecked(1));
    EXPECT_EQ(f.combo->CheckedCount(), 1);
    EXPECT_EQ(f.combo->GetText(), QStringLiteral("B"));
    f.combo->SetChecked(2, true);
    EXPECT_EQ(f.combo->CheckedItems(), QStringList({u"C"_qs}));
    f.combo->SetCheckedAll(); // nothing in single-select mode
    EXPECT_EQ(f.combo->CheckedCount(), 1);
    // Unchecking everything still works in single-select mode, unlike SetCheckedAll.
    f.combo->SetUnCheckedAll();
    EXPECT_EQ(f.combo->CheckedCount(), 0);
}

TEST(CheckedComboBox, KeyPartsAndReplacedItems)
{
    ComboForm f;
    f.combo->SetItems({u"01:東京"_qs, u"02:大阪"_qs, u"03:福岡"_qs});
    f.combo->SetKeyUse(true);
    f.build(f.combo);
    f.combo->SetChecked(1, true);
    f.combo->SetChecked(0, true);
    // With SetKeyUse on, CheckedItems returns only the part before the colon, in list order rather
    // than the order of checking (1, then 0).
    EXPECT_EQ(f.combo->CheckedItems(), QStringList({u"01"_qs, u"02"_qs}));
    f.combo->SetCheckedAll();
    // GetText still returns the full item texts, key and name together.
    EXPECT_EQ(f.combo->GetText(), QStringLiteral(u"01:東京,02:大阪,03:福岡"));
    // Replacing the items drops every check, so the display returns to the empty-selection text.
    f.combo->SetItems({u"X"_qs, u"Y"_qs});
    EXPECT_EQ(f.combo->DisplayText(), QStringLiteral(u"未選択"));
    EXPECT_EQ(f.combo->CheckedCount(), 0);
    EXPECT_FALSE(f.combo->IsChecked(0));
    f.combo->Clear();
    // Clear empties the list widget itself, not only the checks.
    EXPECT_EQ(f.combo->ListBox()->count(), 0);
}

TEST(CheckedComboBox, ListHeightFollowsTheLines)
{
    struct Case {
        int items, columns, lines;
    };
    // Each case gives the item count, the column count and the expected visible lines. Thirty
    // items in one column are capped at 15 lines, and three items show all 3.
    for (const Case& c : {Case{30, 0, 15}, Case{3, 0, 3}, Case{30, 2, 16}}) {
        ComboForm f;
        f.combo->SetItems(letters(c.items));
        f.combo->SetColumns(c.columns);
        f.build(f.combo);
        f.combo->DropDown();
        ASSERT_TRUE(f.combo->Dropped());
        const int itemHeight = f.combo->ItemHeight();
        EXPECT_EQ(f.combo->ListBox()->visualItemRect(f.combo->ListBox()->item(0)).height(), itemHeight);
        // The list form is the lines' height plus 4 pixels; with an item height of 20 and 15 lines
        // that is 304.
        EXPECT_EQ(f.combo->ListForm()->height(), itemHeight * c.lines + 4) << c.items << " " << c.columns;
        // The list may be wider than the combo but never narrower.
        EXPECT_GE(f.combo->ListForm()->width(), f.combo->width());
        f.combo->CloseUp();
    }
}

TEST(CheckedComboBox, SecondClickOnTheImageCloses)
{
    ComboForm f;
    f.combo->SetItems(letters(5));
    f.build(f.combo);
    QTest::mouseClick(f.combo->ButtonDown(), Qt::LeftButton);
    ASSERT_TRUE(f.combo->Dropped());
    // While the list is open the drop-down image shows its pressed state.
    EXPECT_EQ(f.combo->ButtonImage(), QStringLiteral("DROPDOWN_PRESS"));
    // The press outside the list goes to the list first (it holds the mouse) and closes
    // it; then the same press reaches the image, which does not open the list again.
    const QPoint onImage = f.combo->ButtonDown()->rect().center();
    QTest::mousePress(f.combo->ListForm(), Qt::LeftButton, {},
                      f.combo->ListForm()->mapFromGlobal(f.combo->ButtonDown()->mapToGlobal(onImage)));
    EXPECT_FALSE(f.combo->Dropped());
    QTest::mouseClick(f.combo->ButtonDown(), Qt::LeftButton, {}, onImage);
    EXPECT_FALSE(f.combo->Dropped());
    // Only the outside press closed the list, so OnCloseUp fired once and the image returned to
    // normal.
    EXPECT_EQ(f.closeUps, 1);
    EXPECT_EQ(f.combo->ButtonImage(), QStringLiteral("DROPDOWN_NORMAL"));
    QTest::mouseClick(f.combo->ButtonDown(), Qt::LeftButton);
    EXPECT_TRUE(f.combo->Dropped());
    // Closing another way leaves the next click on the image free to open the list.
    QTest::keyClick(f.combo->ListBox(), Qt::Key_Escape);
    QTest::mouseClick(f.combo->ButtonDown(), Qt::LeftButton, {}, onImage);
    EXPECT_TRUE(f.combo->Dropped());
    f.combo->CloseUp();
}

TEST(CheckedComboBox, OpensAboveNearTheBottomOfTheScreen)
{
    ComboForm f;
    f.combo->SetItems(letters(10));
    f.build(f.combo);
    const QRect screen = f.combo->screen()->geometry();
    // The dialog is placed so its bottom sits five pixels above the screen's bottom, leaving no
    // room below the combo for ten items.
    f.dialog.move(f.dialog.x(), screen.bottom() - f.dialog.height() - 5);
    QCoreApplication::processEvents();
    f.combo->DropDown();
    ASSERT_TRUE(f.combo->Dropped());
    const QPoint top = f.combo->mapToGlobal(QPoint(0, 0));
    // geometry().bottom() is inclusive, so bottom() + 1 is the first row below the list; it equals
    // the combo's top, meaning the list opens directly above it.
    EXPECT_EQ(f.combo->ListForm()->geometry().bottom() + 1, top.y());
    f.combo->CloseUp();

    f.dialog.move(f.dialog.x(), screen.top() + 10);
    QCoreApplication::processEvents();
    f.combo->DropDown();
    // Near the top of the screen the list opens below instead, its top at the combo's bottom edge.
    EXPECT_EQ(f.combo->ListForm()->y(), f.combo->mapToGlobal(QPoint(0, f.combo->height())).y());
    f.combo->CloseUp();
}

TEST(CheckedComboBox, Keys)
{
    ComboForm f;
    f.combo->SetItems(letters(4));
    int buttonClicks = 0;
    f.combo->OnButtonClick = [&](QObject*) { ++buttonClicks; };
    f.build(f.combo);
    // F4 opens the list and also counts as a button click.
    QTest::keyClick(f.combo, Qt::Key_F4);
    ASSERT_TRUE(f.combo->Dropped());
    EXPECT_EQ(buttonClicks, 1);
    QTest::keyClick(f.combo->ListBox(), Qt::Key_Escape);
    EXPECT_FALSE(f.combo->Dropped());
    // Escape closes the list and gives focus back to the combo.
    EXPECT_EQ(QApplication::focusWidget(), f.combo);

    QTest::keyClick(f.combo, Qt::Key_F4);
    // Space in the open list toggles the current item.
    QTest::keyClick(f.combo->ListBox(), Qt::Key_Space);
    EXPECT_EQ(f.combo->CheckedCount(), 1);
    // Return closes the list and moves focus on to the following edit.
    QTest::keyClick(f.combo->ListBox(), Qt::Key_Return);
    EXPECT_FALSE(f.combo->Dropped());
    EXPECT_EQ(f.where(), FocusForm::Next);

    // Focus is set again because the previous step moved it to the next edit.
    f.combo->setFocus(Qt::TabFocusReason);
    QTest::keyClick(f.combo, Qt::Key_F4);
    // Backtab from the open list closes it and sends focus to the edit before the combo.
    QTest::keyClick(f.combo->ListBox(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(f.where(), FocusForm::Previous);

    f.combo->setFocus(Qt::TabFocusReason);
    // Return on the closed combo also moves to the next edit.
    QTest::keyClick(f.combo, Qt::Key_Return);
    EXPECT_EQ(f.where(), FocusForm::Next);
}

TEST(CheckedComboBox, EmptyListStaysClosed)
{
    ComboForm f;
    f.build(f.combo);
    // With no items, DropDown leaves the list closed.
    f.combo->DropDown();
    EXPECT_FALSE(f.combo->Dropped());
    f.combo->setEnabled(false);
    // The button image follows the enabled state: gray while disabled and normal again once
    // enabled.
    EXPECT_EQ(f.combo->ButtonImage(), QStringLiteral("DROPDOWN_GRAY"));
    f.combo->setEnabled(true);
    EXPECT_EQ(f.combo->ButtonImage(), QStringLiteral("DROPDOWN_NORMAL"));
}

} // namespace

namespace {

// An empty value set before the control was shown once kept showing "未選択".
TEST(CheckedComboBox, DestroyedWhileDroppedDown)
{
    // The counter lives outside the inner scope and is captured by reference, so it can still be
    // read after ComboForm is destroyed.
    int closeUps = 0;
    {
        ComboForm f;
        f.combo->SetItems({u"A"_qs});
        f.combo->OnCloseUp = [&](QObject*) { ++closeUps; };
        f.build(f.combo);
        f.combo->DropDown();
        ASSERT_TRUE(f.combo->Dropped());
    }
    // Destroying the form while the list is open raises no OnCloseUp.
    EXPECT_EQ(closeUps, 0);
}

TEST(CheckedComboBox, EmptyValueSetBeforeShowing)
{
    ComboForm f;
    f.combo->SetItems({u"A"_qs});
    f.combo->SetEmptyValue(QStringLiteral(u"全て"));
    f.build(f.combo);
    // An empty value set before build replaces the empty-selection text once the control is shown.
    EXPECT_EQ(f.combo->DisplayText(), QStringLiteral(u"全て"));
}

} // namespace
