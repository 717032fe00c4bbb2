// The print library's exception and the text of an error for the error log.

#include "print/PrintError.h"

#include "platform/OsError.h"
#include "platform/PrinterBackend.h"

EPrintError::EPrintError(const QString& Tag, const QString& Message) : platform::Error(Message), m_tag(Tag) {}

QString PrintErrorText(const std::exception& E)
{
    if (const auto* p = dynamic_cast<const EPrintError*>(&E))
        return p->text();
    if (const auto* p = dynamic_cast<const platform::PrinterError*>(&E))
        return p->message();
    if (const auto* p = dynamic_cast<const platform::OsError*>(&E))
        return p->message();
    return platform::detailText(E);
}
