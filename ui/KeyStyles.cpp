/*
 * Translates a key event into one of the navigation styles and answers the questions each
 * control's key handler asks before moving the focus: which modifiers are held, whether Enter
 * gives a carriage return, which way the style moves, and whether a dialog's default button would
 * take Enter first.
 */
#include "ui/KeyStyles.h"

#include <QDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPushButton>

namespace keystyle {

TKeyStyle StyleOfKey(const QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return ksEnter;
    case Qt::Key_Left: return ksLeft;
    case Qt::Key_Up: return ksUp;
    case Qt::Key_Right: return ksRight;
    case Qt::Key_Down: return ksDown;
    default: return TKeyStyle(0);
    }
}

bool ShiftStateEmpty(const QKeyEvent* e)
{
    // The keypad flag is dropped so the keypad's arrows and Enter count as unmodified; a mouse
    // button held down also blocks the move.
    const auto mods = e->modifiers() & ~Qt::KeypadModifier;
    return mods == Qt::NoModifier && QGuiApplication::mouseButtons() == Qt::NoButton;
}

bool GivesCarriageReturn(const QKeyEvent* e)
{
    if (!IsEnter(e))
        return false;
    // Shift is ignored here, so Shift+Enter passes as well as plain Enter.
    const auto mods = e->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    return mods == Qt::NoModifier;
}

bool MovesForward(TKeyStyle s) { return s == ksEnter || s == ksRight || s == ksDown; }

bool DefaultButtonTakesEnter(const QWidget* w)
{
    const auto* dialog = qobject_cast<const QDialog*>(w ? w->window() : nullptr);
    if (!dialog)
        return false;
    const auto buttons = dialog->findChildren<QPushButton*>();
    for (const QPushButton* b : buttons)
        if (b->isDefault() && b->isVisible() && b->window() == dialog)
            return true;
    return false;
}

} // namespace keystyle
