#pragma once

#include <QFlags>

class QKeyEvent;
class QWidget;

// The system's screens are keyboard-driven: besides Tab, Enter and the arrow keys move
// the focus. Each control says which of these keys move it through `KeyStyles`.
enum TKeyStyle {
    ksEnter = 0x01,
    ksLeft = 0x02,
    ksUp = 0x04,
    ksRight = 0x08,
    ksDown = 0x10,
};
Q_DECLARE_FLAGS(TKeyStyles, TKeyStyle)
Q_DECLARE_OPERATORS_FOR_FLAGS(TKeyStyles)

// The default of every control: Enter moves on, Up moves back.
inline constexpr TKeyStyles kDefaultKeyStyles = TKeyStyles(ksEnter) | ksUp;

namespace keystyle {

// Which style a key belongs to (Enter, Left, Up, Right, Down); 0 for any other key.
TKeyStyle StyleOfKey(const QKeyEvent* e);
inline bool IsEnter(const QKeyEvent* e) { return StyleOfKey(e) == ksEnter; }
// True when no Shift, Ctrl, Alt (or Meta) is held and no mouse button is down.
bool ShiftStateEmpty(const QKeyEvent* e);
// True when the key gives the carriage-return character (Enter alone or with Shift).
bool GivesCarriageReturn(const QKeyEvent* e);
// Left and Up move to the previous control, Right, Down and Enter to the next.
bool MovesForward(TKeyStyle s);
// True when the window is a dialog whose default push button takes Enter before the
// focused edit sees it.
bool DefaultButtonTakesEnter(const QWidget* w);

} // namespace keystyle
