/*
 * Remembers whether the variable was set and its bytes, then sets or unsets it; the destructor
 * puts those bytes back, or unsets it again.
 */
#include "testkit/ScopedEnv.h"

namespace testkit {

ScopedEnv::ScopedEnv(const char* name, const std::optional<QString>& value) : m_name(name)
{
    // A variable set to an empty value counts as set and is restored as empty.
    if (qEnvironmentVariableIsSet(name))
        m_previous = qgetenv(name);
    if (value)
        qputenv(name, value->toLocal8Bit());
    else
        qunsetenv(name);
}

ScopedEnv::~ScopedEnv()
{
    if (m_previous)
        qputenv(m_name.constData(), *m_previous);
    else
        qunsetenv(m_name.constData());
}

} // namespace testkit
