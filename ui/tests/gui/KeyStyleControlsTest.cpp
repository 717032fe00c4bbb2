/*
 * Checks how key-style controls turn Enter and the arrow keys into focus moves within a FocusForm,
 * and when they leave Enter to a default button instead. make builds any of the five kinds with
 * content and the styles under test, so one table can run every combination on a fresh form per
 * row. The later tests cover default-button handling and a radio group's own Down navigation.
 */
#include "FocusForm.h"

#include "testkit/Patience.h"
#include "ui/KeyComboBox.h"
#include "ui/KeyEdit.h"
#include "ui/KeyStyleControls.h"

#include <QButtonGroup>

#include <functional>

namespace {

enum Kind { CheckBox, RadioButton, MaskEdit, Edit, ComboBox };

// Every kind gets content, so the edits have a caret to move and the combo box has items to step
// through; the caller's parent takes ownership.
QWidget* make(Kind kind, QWidget* parent, TKeyStyles styles)
{
    switch (kind) {
    case CheckBox: {
        auto* c = new TxCheckBox(QStringLiteral("同意する"), parent);
        c->SetKeyStyles(styles);
        return c;
    }
    case RadioButton: {
        auto* c = new TxRadioButton(QStringLiteral("法人"), parent);
        c->SetKeyStyles(styles);
        return c;
    }
    case MaskEdit: {
        auto* c = new TxMaskEdit(parent);
        c->setInputMask(QStringLiteral("9999/99/99"));
        c->SetKeyStyles(styles);
        return c;
    }
    case Edit: {
        auto* c = new TxEdit(parent);
        c->setText(QStringLiteral("abc"));
        c->SetKeyStyles(styles);
        return c;
    }
    case ComboBox: {
        auto* c = new TxComboBox(parent);
        c->addItems({QStringLiteral("01:現金"), QStringLiteral("02:預金")});
        c->SetKeyStyles(styles);
        return c;
    }
    }
    // Reached only for a value outside Kind.
    return nullptr;
}

const char* kindName(Kind k)
{
    // Indexed by Kind, so the order here has to match the enum.
    static const char* names[] = {"check box", "radio button", "mask edit", "edit", "combo box"};
    return names[k];
}

struct NavCase {
    Kind kind;
    TKeyStyles styles;
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    FocusForm::Where expected;
};

// The default styles include Enter and Up, as the first table rows show.
const TKeyStyles kDefault = kDefaultKeyStyles;
// kAll adds Left, Right and Down on top of Enter and Up.
const TKeyStyles kAll = TKeyStyles(ksEnter) | ksLeft | ksUp | ksRight | ksDown;
const TKeyStyles kNone = TKeyStyles();

TEST(KeyStyleControls, NavigationTable)
{
    // Enter moves on with Shift too but not with Control, and Up with Shift stays. Left and Down
    // on a mask edit need their styles, and even then Down with Alt or Control stays, leaving
    // those combinations to the control.
    const NavCase cases[] = {
        // The default styles: Enter moves on, Up moves back.
        {CheckBox, kDefault, Qt::Key_Return, Qt::NoModifier, FocusForm::Next},
        {CheckBox, kDefault, Qt::Key_Enter, Qt::KeypadModifier, FocusForm::Next},
        {CheckBox, kDefault, Qt::Key_Return, Qt::ShiftModifier, FocusForm::Next},
        {CheckBox, kDefault, Qt::Key_Return, Qt::ControlModifier, FocusForm::Same},
        {CheckBox, kDefault, Qt::Key_Up, Qt::NoModifier, FocusForm::Previous},
        {CheckBox, kDefault, Qt::Key_Up, Qt::ShiftModifier, FocusForm::Same},
        {CheckBox, kNone, Qt::Key_Return, Qt::NoModifier, FocusForm::Same},
        {RadioButton, kDefault, Qt::Key_Return, Qt::NoModifier, FocusForm::Next},
        {RadioButton, kDefault, Qt::Key_Up, Qt::NoModifier, FocusForm::Previous},
        {RadioButton, kAll, Qt::Key_Right, Qt::NoModifier, FocusForm::Next},
        {RadioButton, kAll, Qt::Key_Left, Qt::NoModifier, FocusForm::Previous},
        {MaskEdit, kDefault, Qt::Key_Return, Qt::NoModifier, FocusForm::Next},
        {MaskEdit, kDefault, Qt::Key_Up, Qt::NoModifier, FocusForm::Previous},
        {MaskEdit, kDefault, Qt::Key_Left, Qt::NoModifier, FocusForm::Same},
        {MaskEdit, kDefault, Qt::Key_Down, Qt::NoModifier, FocusForm::Same},
        {MaskEdit, kAll, Qt::Key_Down, Qt::NoModifier, FocusForm::Next},
        {MaskEdit, kAll, Qt::Key_Down, Qt::AltModifier, FocusForm::Same},
        {Edit, kDefault, Qt::Key_Return, Qt::NoModifier, FocusForm::Next},
        {Edit, kDefault, Qt::Key_Up, Qt::NoModifier, FocusForm::Previous},
        {Edit, kAll, Qt::Key_Down, Qt::NoModifier, FocusForm::Next},
        {Edit, kNone, Qt::Key_Up, Qt::NoModifier, FocusForm::Same},
        {ComboBox, kDefault, Qt::Key_Return, Qt::NoModifier, FocusForm::Next},
        {ComboBox, kDefault, Qt::Key_Up, Qt::NoModifier, FocusForm::Previous},
        {ComboBox, kDefault, Qt::Key_Down, Qt::NoModifier, FocusForm::Same},
        {ComboBox, kAll, Qt::Key_Down, Qt::NoModifier, FocusForm::Next},
        {ComboBox, kAll, Qt::Key_Down, Qt::ControlModifier, FocusForm::Same},
    };
    int row = 0;
    for (const NavCase& c : cases) {
        ++row;
        FocusForm form;
        // make gets the dialog as parent before build adds the control to the form.
        form.build(make(c.kind, &form.dialog, c.styles));
        QTest::keyClick(form.control, c.key, c.mods);
        EXPECT_EQ(form.where(), c.expected) << "row " << row << ": " << kindName(c.kind) << " key "
                                            << QTest::toString(c.key) << " went to " << whereName(form.where());
    }
}

TEST(KeyStyleControls, EnterOnARadioButtonMovesOnInsteadOfPressingTheDefaultButton)
{
    FocusForm form;
    auto* radio = new TxRadioButton(QStringLiteral("個人"), &form.dialog);
    form.build(radio, true);
    QTest::keyClick(radio, Qt::Key_Return);
    EXPECT_EQ(form.where(), FocusForm::Next);
    // A radio button with the default styles takes Enter as a move, so the default button is never
    // pressed and the dialog stays open.
    EXPECT_EQ(form.defaultClicks, 0);
    EXPECT_TRUE(form.dialog.isVisible());
}

TEST(KeyStyleControls, WithoutEnterStyleTheDefaultButtonTakesEnter)
{
    FocusForm form;
    auto* box = new TxCheckBox(QStringLiteral("同意する"), &form.dialog);
    // Only Up is enabled, so Enter is not a move key here and falls through to the default button.
    box->SetKeyStyles(ksUp);
    form.build(box, true);
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(form.defaultClicks, 1);
}

TEST(KeyStyleControls, EditsLeaveEnterToADefaultButton)
{
    // Unlike the check box and radio button, these controls pass Enter to the default button even
    // with the default styles, which include Enter.
    for (Kind kind : {MaskEdit, Edit, ComboBox}) {
        FocusForm form;
        form.build(make(kind, &form.dialog, kDefault), true);
        QTest::keyClick(form.control, Qt::Key_Return);
        EXPECT_EQ(form.defaultClicks, 1) << kindName(kind);
    }
}

TEST(KeyStyleControls, DownWithoutItsStyleWalksTheRadioGroup)
{
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* a = new TxRadioButton(QStringLiteral("法人"), &dialog);
    auto* b = new TxRadioButton(QStringLiteral("個人"), &dialog);
    layout->addWidget(a);
    layout->addWidget(b);
    // Neither button has ksDown in the default styles, so Down is left to the radio buttons
    // themselves, which move focus to b and check it.
    a->setChecked(true);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    // Focus and key handling need an active window, so the test waits for activation before
    // pressing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog, testkit::kPatienceMs));
    a->setFocus();
    QTest::keyClick(a, Qt::Key_Down);
    EXPECT_EQ(dialog.focusWidget(), b);
    EXPECT_TRUE(b->isChecked());
}

} // namespace
