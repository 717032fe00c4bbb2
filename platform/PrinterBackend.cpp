// The printer layer's error.

#include "platform/PrinterBackend.h"

namespace platform {

PrinterError::PrinterError(const QString& message, Kind kind)
    : platform::Error(message), m_message(message), m_kind(kind)
{
}

} // namespace platform
