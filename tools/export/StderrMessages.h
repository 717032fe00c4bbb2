#pragma once

#include "platform/MessageSink.h"

#include <cstdio>

namespace exporttool {

// The message sink of the command-line tools: every message as lines on a stream
// (standard error), prefixed with the program's name and the message's kind; a question is
// answered with its escape result, as if the operator had closed the box.
class StreamMessageSink : public platform::MessageSink {
public:
    StreamMessageSink(const char* program, std::FILE* stream = stderr) : m_program(program), m_stream(stream) {}
    int show(const platform::MessageRequest& request) override;

private:
    const char* m_program;
    std::FILE* m_stream;
};

} // namespace exporttool
