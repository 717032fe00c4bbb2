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
    QString detail;
    if (AReport.Detail) {
        const auto* own = dynamic_cast<const platform::Error*>(&E);
        detail = own ? own->fullText() : QString::fromUtf8(E.what());
    }
    pcShowErrorDetail(AReport.Text, detail);
}
