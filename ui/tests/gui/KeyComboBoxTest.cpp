/*
 * Tests the combo box that finds an item by its leading code. Typing remembers the first item
 * whose text starts with what was typed, without selecting it. Leaving the box (focus moved to
 * `after`) makes the remembered item the selection, or leaves none. ComboForm builds each case on
 * a FocusForm dialog with three coded items, nothing selected and an empty edit. The tests also
 * cover Delete at the start of the text, the non-editable list style and the drop-down width.
 */
#include "FocusForm.h"

#include "ui/KeyComboBox.h"

#include <QAbstractItemView>
#include <QLineEdit>

namespace {

// Item index -1 and an empty edit text make every case start with nothing chosen and nothing
// remembered.
struct ComboForm : FocusForm {
    TxComboBox* combo = new TxComboBox(&dialog);
    explicit ComboForm(TComboBoxStyle style = TComboBoxStyle::csDropDown, int keyLen = 2)
    {
        combo->SetStyle(style);
        combo->addItems({QStringLiteral("01:現金"), QStringLiteral("02:預金"), QStringLiteral("10:売掛金")});
        combo->SetKeyLen(keyLen);
        combo->SetItemIndex(-1);
        combo->setEditText(QString());
        build(combo);
    }
};

TEST(KeyComboBox, TypedCodeFindsItsItem)
{
    struct Case {
        const char* typed;
        int remembered;   // after typing
        int itemIndex;    // after typing
        QString text;     // after typing
        QString leftText; // after leaving
        int leftIndex;
    };
    // The remembered item follows each prefix typed so far. "1" finds "10:売掛金", item 2. "9"
    // matches nothing from the start, so leaving gives empty text and index -1. Typing never
    // selects: the index stays -1 until focus leaves.
    const Case cases[] = {
        {"02", 1, -1, QStringLiteral("02"), QStringLiteral("02:預金"), 1},
        {"1", 2, -1, QStringLiteral("1"), QStringLiteral("10:売掛金"), 2},
        // "0" already found the first item; "09" finds nothing and keeps that one.
        {"09", 0, -1, QStringLiteral("09"), QStringLiteral("01:現金"), 0},
        {"9", -1, -1, QStringLiteral("9"), QString(), -1},
        {"0", 0, -1, QStringLiteral("0"), QStringLiteral("01:現金"), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        ComboForm form;
        QTest::keyClicks(form.combo, QString::fromLatin1(c.typed));
        EXPECT_EQ(form.combo->RememberedItem(), c.remembered);
        EXPECT_EQ(form.combo->ItemIndex(), c.itemIndex);
        EXPECT_EQ(form.combo->Text(), c.text);
        // The caret is left after the typed code, so typing can go on.
        EXPECT_EQ(form.combo->lineEdit()->cursorPosition(), c.text.size());
        form.after->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(form.combo->Text(), c.leftText);
        EXPECT_EQ(form.combo->ItemIndex(), c.leftIndex);
    }
}

TEST(KeyComboBox, UnknownCodeKeepsTheItemRememberedAtEntry)
{
    ComboForm form;
    form.after->setFocus(Qt::TabFocusReason);
    form.combo->SetItemIndex(1);
    form.combo->setFocus(Qt::TabFocusReason);
    form.combo->lineEdit()->selectAll();
    // On entry the selected item 1 is remembered. "09" replaces the selected text and matches
    // nothing, so leaving restores "02:預金".
    QTest::keyClicks(form.combo, QStringLiteral("09"));
    EXPECT_EQ(form.combo->ItemIndex(), -1);
    EXPECT_EQ(form.combo->Text(), QStringLiteral("09"));
    form.after->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(form.combo->Text(), QStringLiteral("02:預金"));
}

TEST(KeyComboBox, DeleteAtTheStartChoosesTheFirstItem)
{
    ComboForm form;
    form.combo->SetItemIndex(2);
    form.combo->lineEdit()->setCursorPosition(0);
    // With the caret at 0, Delete selects and remembers item 0 instead of deleting a character.
    QTest::keyClick(form.combo, Qt::Key_Delete);
    EXPECT_EQ(form.combo->ItemIndex(), 0);
    EXPECT_EQ(form.combo->Text(), QStringLiteral("01:現金"));
    EXPECT_EQ(form.combo->RememberedItem(), 0);

    // Elsewhere in the text Delete deletes.
    form.combo->SetItemIndex(2);
    form.combo->lineEdit()->setCursorPosition(1);
    QTest::keyClick(form.combo, Qt::Key_Delete);
    EXPECT_EQ(form.combo->Text(), QStringLiteral("1:売掛金"));
}

TEST(KeyComboBox, ListStyleSearchesByTheChosenItem)
{
    ComboForm form(TComboBoxStyle::csOwnerDrawFixed);
    EXPECT_FALSE(form.combo->isEditable());
    form.combo->SetItemIndex(0);
    // In the non-editable list style, Down steps the selection and the remembered item together,
    // and focus does not move.
    QTest::keyClick(form.combo, Qt::Key_Down); // Down is not a navigation key by default
    EXPECT_EQ(form.where(), FocusForm::Same);
    EXPECT_EQ(form.combo->ItemIndex(), 1);
    EXPECT_EQ(form.combo->RememberedItem(), 1);
    // Delete goes back to the first item here as well.
    QTest::keyClick(form.combo, Qt::Key_Delete);
    EXPECT_EQ(form.combo->ItemIndex(), 0);
}

TEST(KeyComboBox, DropDownWidthWidensTheList)
{
    ComboForm form;
    form.combo->resize(80, form.combo->height());
    form.combo->SetDropDownWidth(300);
    form.combo->showPopup();
    // The list view widens to the set drop-down width even though the box is 80 wide. The 4-pixel
    // slack allows for the view's frame.
    EXPECT_GE(form.combo->view()->width(), 300 - 4);
    form.combo->hidePopup();
}

} // namespace
