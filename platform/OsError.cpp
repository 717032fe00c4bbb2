// The error raised when the operating system refuses something.
#include "platform/OsError.h"

namespace platform {

OsError::OsError(const QString& message, const QString& path, int code)
    : platform::Error(message), m_message(message), m_path(path), m_code(code)
{
}

OsError OsError::openFailed(const QString& path, const QString& reason)
{
    return OsError(QStringLiteral("Cannot open file \"%1\". %2").arg(path, reason), path);
}

} // namespace platform
