#pragma once

#include "platform/MessageSink.h"

#include <deque>

namespace testkit {

// A message sink for tests: records every message and answers from a queue of results
// (when the queue is empty: the default button, or the first one). Installed for the
// life of the object.
class ScriptedMessages : public platform::MessageSink {
public:
    ScriptedMessages();
    ~ScriptedMessages() override;

    int show(const platform::MessageRequest& request) override;

    void answer(int result) { m_answers.push_back(result); }
    // The state of the consent box for the next message that asks for it (otherwise
    // the box keeps the state it was shown with).
    void answerConsent(bool checked) { m_consent.push_back(checked); }
    const std::vector<platform::MessageRequest>& messages() const { return m_messages; }
    QStringList texts() const;
    void clear() { m_messages.clear(); }

private:
    platform::MessageSink* m_previous = nullptr;
    std::deque<int> m_answers;
    std::deque<bool> m_consent;
    std::vector<platform::MessageRequest> m_messages;
};

} // namespace testkit
