// The program's one message sink: the installed one, the plain one, or the error output.
#include "platform/MessageSink.h"

#include "platform/StreamMessageSink.h"

namespace platform {

namespace {

MessageSink* g_sink = nullptr;
MessageSink* g_plain = nullptr;

} // namespace

MessageSink& messageSink()
{
    static StreamMessageSink written("velmar");
    if (g_sink)
        return *g_sink;
    return g_plain ? *g_plain : written;
}

void setMessageSink(MessageSink* sink) { g_sink = sink; }

void setPlainMessageSink(MessageSink* sink) { g_plain = sink; }

int showMessage(MessageKind kind, const QString& text, std::vector<int> buttons, int defaultButton, QWidget* parent)
{
    MessageRequest r;
    r.kind = kind;
    r.text = text;
    r.buttons = std::move(buttons);
    r.defaultButton = defaultButton;
    r.parent = parent;
    return messageSink().show(r);
}

} // namespace platform
