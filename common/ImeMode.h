#pragma once

// The input-method mode a control asks for. Linux input methods expose no conversion
// modes, so controls map these onto Qt's input-method attribute and hints: imDisable
// and imClose ask for no input method (Latin input), imHira and the other "open" modes
// allow it, imDontCare leaves the control as it is.
enum class TImeMode { imDisable, imClose, imOpen, imDontCare, imSAlpha, imAlpha, imHira, imSKata, imKata };
