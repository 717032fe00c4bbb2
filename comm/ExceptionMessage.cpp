// The communication screens' message of a failure, built on the one kind text of the
// project's errors.
#include "comm/ExceptionMessage.h"

#include "platform/Error.h"

QString exceptionMessage(const QString& AHeading, const std::exception& AError)
{
    return AHeading + platform::kindText(AError) + QStringLiteral(" error , with message : ") +
           platform::detailText(AError);
}
