// The failure report of the program's "guard + report" operations.

#include "common/TransactionOrReport.h"

#include "platform/Error.h"
#include "platform/firebird/Error.h"

void pcReportFailure(const std::exception& E, const TFailureReport& AReport)
{
    if (const auto* db = dynamic_cast<const fb::Error*>(&E)) {
        pcFbErrorReport(*db, AReport.Tag, AReport.Text, true);
        return;
    }
    pcShowErrorDetail(AReport.Text, AReport.Detail ? platform::detailText(E) : QString());
}
