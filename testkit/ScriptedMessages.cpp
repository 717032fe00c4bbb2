/*
 * Installs itself as the message sink while it lives, records each request shown, and answers
 * consent boxes and buttons from its two queues in order.
 */
#include "testkit/ScriptedMessages.h"

namespace testkit {

ScriptedMessages::ScriptedMessages()
{
    m_previous = &platform::messageSink();
    platform::setMessageSink(this);
}

ScriptedMessages::~ScriptedMessages() { platform::setMessageSink(nullptr); }

int ScriptedMessages::show(const platform::MessageRequest& request)
{
    m_messages.push_back(request);
    if (request.consentResult) {
        // With no queued consent, the box is reported in the state the request showed it in.
        bool checked = request.consentChecked;
        if (!m_consent.empty()) {
            checked = m_consent.front();
            m_consent.pop_front();
        }
        *request.consentResult = checked;
        m_messages.back().consentResult = nullptr; // the caller's variable may not outlive the call
    }
    if (!m_answers.empty()) {
        const int r = m_answers.front();
        m_answers.pop_front();
        return r;
    }
    // Without a queued answer: the default button, else the first button, else MbOk for a request
    // with no buttons.
    if (request.defaultButton != platform::MbNone)
        return request.defaultButton;
    return request.buttons.empty() ? platform::MbOk : request.buttons.front();
}

QStringList ScriptedMessages::texts() const
{
    QStringList out;
    for (const auto& m : m_messages)
        out << m.text;
    return out;
}

} // namespace testkit
