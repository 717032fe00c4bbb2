#include "data/FailureReport.h"

#include "common/FbErrorReport.h"
#include "data/DataModuleSeams.h"
#include "platform/firebird/Error.h"

void pcReportFailure(const std::exception& AError, const QString& ATag, const QString& AText)
{
    if (const auto* fe = dynamic_cast<const fb::Error*>(&AError))
        pcFbErrorReport(*fe, ATag, AText, true);
    else if (const auto* na = dynamic_cast<const ENotAvailable*>(&AError))
        pcShowErrorDetail(AText, na->text());
    else
        pcShowErrorDetail(AText, QString::fromStdString(AError.what()));
}
