#pragma once

// The message sink of a program without screens: every message written out as lines.

#include "platform/MessageSink.h"

#include <cstdio>

namespace platform {

// Every message as lines on a stream (standard error), prefixed with the program's name and
// the message's kind; a question is answered with its escape result, as if the operator had
// closed the box. The command-line tools install it; a program that installs no sink and
// has no screens writes its messages so.
class StreamMessageSink : public MessageSink {
public:
    StreamMessageSink(const char* program, std::FILE* stream = stderr) : m_program(program), m_stream(stream) {}
    int show(const MessageRequest& request) override;

private:
    const char* m_program;
    std::FILE* m_stream;
};

} // namespace platform
