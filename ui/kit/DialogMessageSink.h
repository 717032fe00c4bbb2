#pragma once

// The plain message box of a program with screens.

#include "platform/MessageSink.h"

// The plain sink: QMessageBox, Japanese button captions. installScreenDefaults makes it the
// program's plain sink.
class DialogMessageSink : public platform::MessageSink {
public:
    int show(const platform::MessageRequest& request) override;
};
