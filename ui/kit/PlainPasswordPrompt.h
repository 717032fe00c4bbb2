#pragma once

// The plain password prompt of a program with screens, until the common dialogs' input
// dialog is installed.

#include "data/InputDlgSeams.h"

#include <memory>

// A platform input dialog in password mode with the caption, its colour, the length limit
// and the character filter of the properties. installScreenDefaults makes it the data
// module's plain prompt.
std::unique_ptr<IInputDlgBox> newPlainPasswordPrompt();
