#pragma once

// The signal that an operation stops because the operator has already been told why.

#include "platform/Error.h"

// Stops an operation silently: a control that has already told the operator what is
// wrong (and put the focus on the field to correct) ends the operation that read its
// value with it. The caller catches it where the operator's action began (an OK button's
// handler) and does nothing more; it never passes through the event loop.
class SilentAbort : public platform::Error {
public:
    SilentAbort() : platform::Error(QStringLiteral("operation aborted")) {}
};
