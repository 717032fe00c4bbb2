// The database layer's error: the engine's status vector and the lost-connection test.
#include "platform/firebird/Error.h"

#include <algorithm>

namespace fb {

// Keeps the engine's gds codes in their status-vector order, so gdsCode() returns the first one
// and an empty list reads as 0.
Error::Error(const QString& text, std::vector<std::intptr_t> gdsCodes, int sqlCode)
    : platform::Error(text), m_codes(std::move(gdsCodes)), m_sqlCode(sqlCode)
{
}

bool Error::hasGdsCode(std::intptr_t code) const
{
    return std::find(m_codes.begin(), m_codes.end(), code) != m_codes.end();
}

// True when any of the seven listed codes appears anywhere in the vector, not only in first place.
bool Error::isConnectionLost() const
{
    static constexpr std::intptr_t lost[] = {gds::networkError,     gds::netReadError, gds::netWriteError,
                                             gds::lostDbConnection, gds::connLost,     gds::shutdown,
                                             gds::attShutdown};
    return std::any_of(std::begin(lost), std::end(lost), [this](std::intptr_t c) { return hasGdsCode(c); });
}

} // namespace fb
