#pragma once

#include <exception>

// Stops an operation silently: a control that has already told the operator what is
// wrong (and put the focus on the field to correct) ends the operation that read its
// value with it. The caller catches it where the operator's action began (an OK button's
// handler) and does nothing more; it never passes through the event loop.
class SilentAbort : public std::exception {
public:
    const char* what() const noexcept override { return "operation aborted"; }
};
