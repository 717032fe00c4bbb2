#pragma once

#include "data/FailureReport.h"
#include "platform/firebird/Transaction.h"

#include <QString>

#include <exception>

namespace masterlist {

// The fill of the account, sub-account and department lists: the statement's transaction
// is started when it is not active; a failure is reported (tag and text) only when the
// fill started it, which is then committed; the error is raised again in every case.
template <class F>
void runFill(fb::Transaction* ATransaction, const QString& ATag, const QString& AText, F&& ABody)
{
    // A transaction that was not active, even one that could not be started, is the fill's.
    const bool started = !ATransaction->inTransaction();
    try {
        fb::runInTransaction(*ATransaction, fb::EndRule::Commit, ABody);
    } catch (const std::exception& e) {
        if (started)
            pcReportFailure(e, ATag, AText);
        throw;
    }
}

// A short operation of a list in the statement's transaction, started when not active
// and committed when started here, failure or not; the body's answer, or AOnError after
// a failure (nothing is reported).
template <class T, class F>
T runQuiet(fb::Transaction* ATransaction, T AOnError, F&& ABody)
{
    try {
        fb::TransactionGuard guard(*ATransaction, fb::EndRule::Commit);
        return ABody();
    } catch (const std::exception&) {
        return AOnError;
    }
}

} // namespace masterlist
