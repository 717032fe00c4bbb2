// The one report of a failure of the data module and the master lists.
#include "data/FailureReport.h"

#include "common/FbErrorReport.h"
#include "platform/Error.h"
#include "platform/firebird/Error.h"

void pcReportFailure(const std::exception& AError, const QString& ATag, const QString& AText)
{
    if (const auto* fe = dynamic_cast<const fb::Error*>(&AError))
        pcFbErrorReport(*fe, ATag, AText, true);
    else
        pcShowErrorDetail(AText, platform::detailText(AError));
}
