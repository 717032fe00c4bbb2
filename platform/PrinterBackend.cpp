// The printer layer's error.

#include "platform/PrinterBackend.h"

namespace platform {

PrinterError::PrinterError(const QString& message, Kind kind)
    : std::runtime_error(message.toStdString()), m_message(message), m_kind(kind)
{
}

} // namespace platform
