#include "ui/KeyStyleControls.h"

#include <QKeyEvent>

namespace {

// The navigation of a check box or radio button: the key of a set style is the
// control's own (it never reaches the window's key handling); it moves the focus when
// nothing is held (Enter also with Shift, as Shift+Enter still types a carriage return).
// Answers false when the key is not one of the control's.
template <class Control>
bool buttonNavigation(Control* c, TKeyStyles styles, QKeyEvent* e, bool& forward, bool& move)
{
    const TKeyStyle s = keystyle::StyleOfKey(e);
    if (s == 0 || !(styles & s))
        return false;
    forward = keystyle::MovesForward(s);
    move = s == ksEnter ? keystyle::GivesCarriageReturn(e) : keystyle::ShiftStateEmpty(e);
    if (c->isWindow())
        move = false;
    e->accept();
    return true;
}

} // namespace

TxCheckBox::TxCheckBox(QWidget* AParent) : QCheckBox(AParent) {}
TxCheckBox::TxCheckBox(const QString& ACaption, QWidget* AParent) : QCheckBox(ACaption, AParent) {}

void TxCheckBox::keyPressEvent(QKeyEvent* e)
{
    bool forward = false, move = false;
    if (!buttonNavigation(this, FKeyStyles, e, forward, move)) {
        QCheckBox::keyPressEvent(e);
        return;
    }
    if (move)
        focusNextPrevChild(forward);
}

TxRadioButton::TxRadioButton(QWidget* AParent) : QRadioButton(AParent) {}
TxRadioButton::TxRadioButton(const QString& ACaption, QWidget* AParent) : QRadioButton(ACaption, AParent) {}

void TxRadioButton::keyPressEvent(QKeyEvent* e)
{
    bool forward = false, move = false;
    if (!buttonNavigation(this, FKeyStyles, e, forward, move)) {
        QRadioButton::keyPressEvent(e);
        return;
    }
    if (move)
        focusNextPrevChild(forward);
}

TxMaskEdit::TxMaskEdit(QWidget* AParent) : QLineEdit(AParent) {}

void TxMaskEdit::keyPressEvent(QKeyEvent* e)
{
    const TKeyStyle s = keystyle::StyleOfKey(e);
    if (s != 0 && (FKeyStyles & s) && !isWindow()) {
        if (s == ksEnter) {
            if (!keystyle::DefaultButtonTakesEnter(this) && keystyle::GivesCarriageReturn(e)) {
                e->accept();
                focusNextPrevChild(true);
                return;
            }
        } else if (keystyle::ShiftStateEmpty(e)) {
            e->accept();
            focusNextPrevChild(keystyle::MovesForward(s));
            return;
        }
    }
    QLineEdit::keyPressEvent(e);
}
